// The edited item's display (CamposSesion, the status line and the session
// inspector's label) and the two lookups over the session array.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/medidas.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"

namespace vardes {

using manual::Abrev;
using manual::U8;

namespace {

// Text fields of CamposSesion emptied (the start is left).
void VaciarCampos(TCamposSesion& c) {
  // Inicio is saved across the reset because assigning a fresh TCamposSesion overwrites the whole
  // struct, not just its texts. Both branches of MostrarSesionEditada then set Inicio themselves.
  const int32_t inicio = c.Inicio;
  c = TCamposSesion{};
  c.Inicio = inicio;
}

// Taking the array by reference keeps its length in the type, so a field of another length does
// not compile. The view points into the field and changes with it.
std::string_view Campo(const char (&campo)[LON_CAMPO_SESION]) {
  return text::fieldView(campo);
}

}  // namespace

// Fills CamposSesion first, in Windows-1252, then builds the status line and the inspector label
// from those fields in UTF-8. LeerCamposSesion later reads the same fields as the typed request,
// so what is shown here is also the starting point of a lookup.
void EdicionManual::MostrarSesionEditada(int s) {
  TCamposSesion& c = CamposSesion;
  std::string reGrupo, reProfe, reAula;
  // The range test must come first, since SesionReal reads the array element. A placeholder counts
  // as no session.
  const bool valida = s >= 0 && s <= M.UltimaSesion && SesionReal(M.ListaSesiones[s]);
  if (!valida) {
    VaciarCampos(c);
    c.Inicio = -1;
    // Nothing is edited any more: a placement must not take the previous session.
    SesionMostrada = -1;
  } else {
    SesionMostrada = s;
    const TSesion& x = M.ListaSesiones[s];
    VaciarCampos(c);
    if (x.IndNomAsg >= 0 && x.IndNomAsg < MaxNomAsg) text::copyToField(c.Asig, manual::AbrevMateria(M, x.IndNomAsg));
    // A teacher set shows its chosen member; with none chosen Prof stays empty and only the "*" of
    // ConjuntoProf tells that there is a set.
    if (x.IndProfe < VARIOS)
      text::copyToField(c.Prof, Abrev(M.ListaProfes.get(), x.IndProfe, MaxProfes));
    else if (x.IndProfeElegido < VARIOS)
      text::copyToField(c.Prof, Abrev(M.ListaProfes.get(), x.IndProfeElegido, MaxProfes));
    if (x.IndProfe == VARIOS) text::copyToField(c.ConjuntoProf, "*");
    text::copyToField(c.Grup, Abrev(M.ListaGrupos.get(), x.IndGrupo, MaxGrupos));
    if (x.IndAula < VARIOS)
      text::copyToField(c.Aula, Abrev(M.ListaAulas.get(), x.IndAula, MaxAulas));
    else if (x.IndAulaElegida < VARIOS)
      text::copyToField(c.Aula, Abrev(M.ListaAulas.get(), x.IndAulaElegida, MaxAulas));
    // The room field can hold only one room, so the list's pattern, the first Aula entry of the
    // line, goes to its own field.
    if (x.IndAula == VARIOS) text::copyToField(c.ListaAulas, text::fieldView(M.ListaAsig[x.IndAsig].Aula[0]));
    // Reassigned resources appear in parentheses after the original, and only in the two texts:
    // they are not written to CamposSesion, so a lookup does not search by them.
    auto reasignado = [](const TRecurso* lista, int32_t i, int32_t max) -> std::string {
      return IndiceReal(i, max) ? "(" + U8(Abrev(lista, i, max)) + ")" : std::string{};
    };
    reGrupo = reasignado(M.ListaGrupos.get(), x.IndGrupoReasig, MaxGrupos);
    reProfe = reasignado(M.ListaProfes.get(), x.IndProfeReasig, MaxProfes);
    reAula = reasignado(M.ListaAulas.get(), x.IndAulaReasig, MaxAulas);
    // The block length in half-hours: 3 gives "1" plus the half sign, 4 gives "2", and 1 gives "0"
    // plus the half sign. The sign is the single Windows-1252 byte, as the field expects.
    const int u = x.LongBloque * M.UnidadSesion();
    std::string horas = std::to_string(u / 2);
    if (u % 2) horas += '\xBD';
    text::copyToField(c.Horas, horas);
    if (x.Tipo) {
      const char tipo[2] = {x.Tipo, 0};
      text::copyToField(c.Tipo, tipo);
    }
    c.Inicio = x.Inicio;
    text::copyToField(c.Lugar, text::utf8ToCp1252(Lugar(x.Inicio)));
  }
  LimpiarTextoCelda(TextoMostrado);

  std::string estado, inspector;
  // Without a subject both texts stay empty, and Mostrar then gets two empty strings.
  if (c.Asig[0]) {
    const std::string asig = U8(Campo(c.Asig)), grup = U8(Campo(c.Grup)), prof = U8(Campo(c.Prof)),
                      aula = U8(Campo(c.Aula)), horas = U8(Campo(c.Horas)), tipo = U8(Campo(c.Tipo)),
                      lugar = U8(text::fieldView(c.Lugar));
    estado = Tr("SAsig", "Asig") + ": " + asig + "  " + Tr("SGrup", "Grup") + ": " + grup + reGrupo + "  " +
             Tr("SProf", "Prof") + ": " + prof + reProfe + "  " + Tr("SAula", "Aula") + ": " + aula + reAula + "  " +
             Tr("SSes", "Ses") + ": " + horas + "  " + Tr("STipo", "Tipo") + ": " + tipo + " (" + lugar + ")";
    inspector = asig + " " + grup + reGrupo + " " + prof + reProfe + " " + aula + reAula + "  " + horas + "  " + tipo +
                "  \n" + lugar;
  }
  Mostrar(estado, inspector);
}

void EdicionManual::MostrarTextoEditado(int t) {
  TCamposSesion& c = CamposSesion;
  if (t < 0 || t >= MaxTextosCelda) {
    c.Inicio = -1;
    c.Lugar[0] = 0;
  } else {
    // A cell text and a session are not edited at once: showing one drops the other.
    SesionMostrada = -1;
    TextoMostrado = M.ListaTextosCelda[t];
    c.Inicio = TextoMostrado.Posicion;
    text::copyToField(c.Lugar, text::utf8ToCp1252(Lugar(c.Inicio)));
  }
  std::string estado, inspector;
  // Also false for a text whose own position is negative, which therefore shows nothing.
  if (c.Inicio >= 0) {
    const TTextoCelda& x = TextoMostrado;
    const std::string grup = U8(Abrev(M.ListaGrupos.get(), x.IndGrupo, MaxGrupos)),
                      prof = U8(Abrev(M.ListaProfes.get(), x.IndProfe, MaxProfes)),
                      aula = U8(Abrev(M.ListaAulas.get(), x.IndAula, MaxAulas)),
                      linea = U8(text::fieldView(x.Texto[0])), lugar = U8(text::fieldView(c.Lugar));
    estado = Tr("SGrup", "Grup") + ": " + grup + "  " + Tr("SProf", "Prof") + ": " + prof + "  " + Tr("SAula", "Aula") +
             ": " + aula + "  " + Tr("STexto", "Texto") + ": " + linea + "  (" + lugar + ")";
    inspector = grup + " " + prof + " " + aula + " " + linea + " \n" + lugar;
  }
  Mostrar(estado, inspector);
}

// Turns the typed names into indices. Returns 0 when all typed names are known, or 1 after warning
// the user, so a caller need not warn again.
int EdicionManual::LeerCamposSesion(int32_t& asig, int32_t& grupo, int32_t& profe, int32_t& aula) {
  // VACIO stays in an output whose field is empty, and Coincide takes it as "not asked for".
  asig = grupo = profe = aula = VACIO;
  const TCamposSesion& c = CamposSesion;
  std::string problema;
  if (!c.Asig[0]) {
    problema = Tr("SEscriAsig", "Se debe escribir un nombre de asignatura.");
  } else if ((asig = BuscarNomAsg(M, Campo(c.Asig), -1)) == VACIO) {
    problema = Tr("SAsigDesc", "Asignatura desconocida.");
  } else if (c.Grup[0] && (grupo = BuscarRecurso(M, TipoRecurso::Grupo, Campo(c.Grup), -1)) == VACIO) {
    problema = "Grupo desconocido.";
  } else if (c.Prof[0] && (profe = BuscarRecurso(M, TipoRecurso::Profe, Campo(c.Prof), -1)) == VACIO) {
    problema = Tr("SProfDesc", "Profesor desconocido.");
  } else if (c.Aula[0] && (aula = BuscarRecurso(M, TipoRecurso::Aula, Campo(c.Aula), -1)) == VACIO) {
    problema = Tr("SAulaDesc", "Aula desconocida.");
  }
  if (problema.empty()) return 0;
  Aviso(IconoGeneracion::Parada, problema);
  return 1;
}

namespace {

// What a lookup asks for: the typed names as indices (VACIO where none was
// typed) and the typed length in half-hours.
struct Buscada {
  int32_t asig, grupo, profe, aula;
  int horas;
};

// A set session answers for a typed member: the one chosen for it, or while
// none is chosen any member of its row. A typed pattern answers for every set
// session.
bool CoincideProfe(const Modelo& m, const TSesion& x, int32_t profe) {
  const bool linea = x.IndAsig >= 0 && x.IndAsig < MaxAsig;
  // The row index is checked before ListaAsigProf is read. A set session with an index out of
  // range falls through to the last line, where it answers for whichever teacher was typed.
  const bool fila = x.IndAsigProf >= 0 && x.IndAsigProf < MaxAsigProf;
  if (x.IndProfe == VARIOS && linea && fila) {
    if (profe == VARIOS) return true;
    bool pasa = x.IndProfeElegido == profe;
    if (!IndiceReal(x.IndProfeElegido, MaxProfes)) {
      const TAsigProf& f = m.ListaAsigProf[x.IndAsigProf];
      for (int j = 0; j < NUM_PR && !pasa; ++j) pasa = f.IndProfes[j] == profe;
    }
    return pasa;
  }
  return x.IndProfe == VARIOS || x.IndProfe == profe;
}

// A session with a room list answers when the typed room matches the list's pattern.
bool CoincideAula(const Modelo& m, const TSesion& x, int32_t aula, const TCamposSesion& c) {
  if (x.IndAula == VARIOS && x.IndAsig >= 0 && x.IndAsig < MaxAsig)
    return CoincideComodin(text::fieldView(m.ListaAsig[x.IndAsig].Aula[0]), Campo(c.Aula), 0);
  return x.IndAula == aula;
}

bool Coincide(const Modelo& m, const TCamposSesion& c, const Buscada& b, const TSesion& x, bool soloSinColocar) {
  if (x.IndNomAsg != b.asig) return false;
  if (b.grupo != VACIO && x.IndGrupo != b.grupo) return false;
  if (b.profe != VACIO && !CoincideProfe(m, x, b.profe)) return false;
  if (b.aula != VACIO && !CoincideAula(m, x, b.aula, c)) return false;
  // The length is compared only at a block's first session and only when it is not Disgregada;
  // other sessions pass whatever length was typed.
  if (x.PosBloque == 0 && !x.Disgregada && c.Horas[0] && x.LongBloque * m.UnidadSesion() != b.horas) return false;
  if (c.Tipo[0] && x.Tipo != c.Tipo[0]) return false;
  return !soloSinColocar || x.Inicio < 0;
}

// The first matching session from `inicio` on, round the array; from the
// start an unplaced one is looked for first. -1 when none; `ultima` the last
// session looked at.
int BuscarDesde(const Modelo& m, const TCamposSesion& c, const Buscada& b, int inicio, int& ultima) {
  const int n = m.UltimaSesion + 1;
  for (int pasada = 1; pasada <= 2; ++pasada)
    for (int i = inicio; i <= inicio + n; ++i) {
      const int k = i % n;
      ultima = k;
      if (Coincide(m, c, b, m.ListaSesiones[k], pasada == 1 && inicio == 0)) return k;
    }
  return -1;
}

// An unplaced session with a room list takes the typed room (or none) for the
// members of the typed teacher.
void ElegirAulaBuscada(Modelo& m, int encontrada, const Buscada& b) {
  const TSesion& x = m.ListaSesiones[encontrada];
  if (x.Inicio >= 0 || x.IndAula != VARIOS) return;
  // No typed room, or one that is not a real index, gives VACIO, which clears an earlier choice.
  const int32_t elegida = IndiceReal(b.aula, MaxAulas) ? b.aula : VACIO;
  anillo::Recorrer(m, encontrada, [&](int i) {
    TSesion& y = m.ListaSesiones[i];
    // Compares the member's own IndProfe, not its chosen teacher, so with no teacher typed the
    // members whose IndProfe is VACIO are the ones changed.
    if (y.IndProfe == b.profe && y.IndAula == VARIOS) y.IndAulaElegida = elegida;
  });
}

}  // namespace

int EdicionManual::BuscarSesion(int inicio) {
  Buscada b{};
  if (LeerCamposSesion(b.asig, b.grupo, b.profe, b.aula)) {
    SesionMostrada = -1;
    return -1;
  }
  b.horas = DecodificarSesion(Campo(CamposSesion.Horas), 0);
  int ultima = -1;
  // A negative start becomes 0 and so also gets the search for unplaced sessions first.
  const int encontrada = BuscarDesde(M, CamposSesion, b, std::max(inicio, 0), ultima);
  SesionMostrada = ultima;
  if (encontrada < 0) {
    text::copyToField(CamposSesion.Lugar, text::utf8ToCp1252(Tr("SSesDesc", "Sesión desconocida")));
    Aviso(IconoGeneracion::Exclamacion, Tr("SSesNoExiste", "Esta sesión no existe en los datos"));
    SesionMostrada = -1;
    return -1;
  }
  ElegirAulaBuscada(M, encontrada, b);
  // On success the last session looked at is the one found, so this equals encontrada.
  return SesionMostrada;
}

// Steps to the next block with the same subject and group as session a. A negative a is returned
// untouched, without changing SesionMostrada; an index past the end gives -1.
int EdicionManual::SiguienteSesionClase(int a) {
  if (a < 0) return a;
  if (a > M.UltimaSesion) {
    SesionMostrada = -1;
    return -1;
  }
  const TSesion* ses = M.ListaSesiones.get();
  const TSesion& r = ses[a];
  const int32_t materia = r.IndNomAsg, grupo = r.IndGrupo;
  // For a teacher set the member chosen for session a stands in for its teacher.
  const int32_t profe = r.IndProfe == VARIOS ? r.IndProfeElegido : r.IndProfe;
  const int n = M.UltimaSesion + 1;
  int tomada = -1, ultima = a;
  // Once round the array, ending with session a itself.
  for (int i = a + 1; i <= a + n && tomada < 0; ++i) {
    const int k = i % n;
    ultima = k;
    const TSesion& x = ses[k];
    // Only the first session of a block is taken, so a longer block is visited once.
    if (x.IndNomAsg != materia || x.PosBloque != 0) continue;
    if (grupo != VACIO && x.IndGrupo != grupo) continue;
    if (profe < VARIOS && x.IndProfe == VARIOS && x.IndProfeElegido != profe) continue;
    tomada = k;
  }
  SesionMostrada = ultima;
  if (tomada < 0) {
    text::copyToField(CamposSesion.Lugar, text::utf8ToCp1252(Tr("SSesDesc", "Sesión desconocida")));
    SesionMostrada = -1;
    return -1;
  }
  const int inicio = ses[tomada].Inicio;
  // The day is shown counting from 1: a DiaCelda of 0 reads "Dia: 1". A negative start means the
  // session is unplaced and has no cell to convert.
  std::string lugar = inicio >= 0 ? "Dia: " + std::to_string(manual::DiaCelda(M, inicio) + 1) +
                                        ", Hora: " + manual::HoraCelda(M, inicio)
                                  : Tr("SSinColocar", "Sin colocar");
  text::copyToField(CamposSesion.Lugar, text::utf8ToCp1252(lugar));
  return SesionMostrada;
}

}  // namespace vardes
