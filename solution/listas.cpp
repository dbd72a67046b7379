/*
 * Sorts the timetable's sessions into eight lists, turns each hit into a row of display text and
 * stores the rows in the list's table. The constant array kListas ties a list's enum value to its
 * window name and its table component. SesionEnLista decides membership, FilaDeSesion formats a
 * row, and FilasListaSoluc joins the two in session order, so the rows are complete before
 * EscribirListaSoluc touches a table. The prohibition and clause checks arrive as callbacks, which
 * lets the filter work from a bare model. Column titles and the sorting rule for title clicks
 * stand apart from that path.
 */
#include "solution/listas.h"

#include <cstdio>

#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "generation/manual.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "solution/reconstruir.h"

namespace vardes {

namespace {

struct Lista {
  ListaSoluc Id;
  const char* Nombre;
  // A pointer to member, so the same constant entry serves whichever TDataMod the caller passes.
  TablaDatos TDataMod::*Tabla;
};
// The rows must stand in the order of the enum, because DeLista uses the enum value as the index.
// A new list needs its row at the matching position and a larger NUM_LISTAS_SOLUC.
const Lista kListas[NUM_LISTAS_SOLUC] = {
    {ListaSoluc::SinColocar, "sincolocar", &TDataMod::TablaSinColocar},
    {ListaSoluc::Colocadas, "colocadas", &TDataMod::TablaColocadas},
    {ListaSoluc::Fijas, "fijas", &TDataMod::TablaFijas},
    {ListaSoluc::Marcadas, "marcadas", &TDataMod::TablaMarcadas},
    {ListaSoluc::Libres, "libres", &TDataMod::TablaReasig},
    {ListaSoluc::NoProhib, "noprohib", &TDataMod::TablaNoProhib},
    {ListaSoluc::NoPref, "nopref", &TDataMod::TablaNoPref},
    {ListaSoluc::NoAlter, "noalter", &TDataMod::TablaNoAlter},
};

const Lista& DeLista(ListaSoluc l) {
  return kListas[static_cast<int>(l)];
}

// True when v names one actual resource: negative values, those past the list and those from
// VARIOS up are rejected, so the result can be used as an index.
bool Real(int32_t v, int32_t max) {
  return v >= 0 && v < max && v < VARIOS;
}

std::string Abrev(const TRecurso* lista, int32_t i, int32_t max) {
  return Real(i, max) ? std::string(text::fieldView(lista[i].Abrev)) : std::string();
}

// The marker is narrowed to 16 bits before comparing because the field holds it in that width. An
// empty value gives a blank text, while a zero is printed as "0".
std::string Numero(int16_t v) {
  return v == static_cast<int16_t>(VACIO) ? std::string() : std::to_string(v);
}

// Codes outside this group and the one of NoDeseada count for neither list.
bool Prohibicion(int codigo) {
  return codigo == CeldaProhibGrupo || codigo == CeldaProhibProfe || codigo == CeldaProhibAula ||
         codigo == CeldaProhibAsig;
}
bool NoDeseada(int codigo) {
  return codigo == CeldaNoDeseGrupo || codigo == CeldaNoDeseProfe || codigo == CeldaNoDeseAula ||
         codigo == CeldaNoDeseAsig;
}
// A placed session whose subject comes 2 to Dias - 2 times a week to its group
// and which breaks the alternation of its days.
bool RompeAlternancia(const Modelo& m, const TSesion& x) {
  const TClaveAsig* clave = DameClaveAsig(m, x.IndAsig);
  const int h = clave ? clave->SesionesSemana : 0;
  if (h < 2 || h > m.Dias - 2) return false;
  // With five days, three sessions a week pass 1 and two sessions pass 2. A result of zero or less
  // counts as broken. The start must be a real cell, so the caller tests that the session is
  // placed first.
  return EstadoAlternancia(m, x, x.Inicio, h == m.Dias - 2 ? 1 : 2) <= 0;
}

}  // namespace

const char* NombreLista(ListaSoluc l) {
  return DeLista(l).Nombre;
}

// The match is exact, including case; an unknown name gives no value instead of a default list.
std::optional<ListaSoluc> ListaDeNombre(std::string_view nombre) {
  for (const Lista& l : kListas)
    if (nombre == l.Nombre) return l.Id;
  return std::nullopt;
}

TablaDatos& TablaDeLista(TDataMod& dm, ListaSoluc l) {
  return dm.*(DeLista(l).Tabla);
}

bool SesionEnLista(const Modelo& m, ListaSoluc l, int s, const ComprobarProhibicionesFn& prohibiciones,
                   const ClausulaRotaFn& clausulas) {
  if (s < 0 || s > m.UltimaSesion || s >= MaxSesiones) return false;
  const TSesion& x = m.ListaSesiones[s];
  // Later members of a block are dropped here, which keeps a block of three units down to one row.
  if (x.IndAsig == VACIO || x.IndAsig < 0 || x.IndAsig >= MaxAsig || x.PosBloque > 0) return false;
  const bool puesta = x.Inicio != -1;
  switch (l) {
    case ListaSoluc::SinColocar:
      return !puesta;
    case ListaSoluc::Colocadas:
      return puesta;
    case ListaSoluc::Fijas:
      return puesta && (x.Marcas & MARCA_FIJA);
    case ListaSoluc::Marcadas:
      return puesta && (x.Marcas & MARCA_MARCADA);
    case ListaSoluc::Libres:
      // The only list that does not look at the placement: a reassigned session appears whether
      // placed or not.
      return Real(x.IndProfeReasig, MaxProfes) || Real(x.IndGrupoReasig, MaxGrupos) || Real(x.IndAulaReasig, MaxAulas);
    case ListaSoluc::NoProhib:
    case ListaSoluc::NoPref: {
      // Without the prohibition callback both lists stay empty, even for sessions that break a
      // clause or cross a cut.
      if (!puesta || !prohibiciones) return false;
      const int codigo = prohibiciones(s, x.Inicio);
      // A clause the session takes part in breaking is listed too: where it
      // binds as a prohibition with the forbidden cells, else with the
      // unwanted ones.
      const int clausula = clausulas ? clausulas(s, x.Inicio) : 0;
      // A block across a cut of the day breaks a rule of the data as well.
      const bool corte = SobreCorte(m, x);
      // The two lists exclude each other. An unwanted teacher cell together with a clause result
      // of 2 goes to "noprohib" only; the same cell with a clause result of 0 or 1 and no cut goes
      // to "nopref".
      return l == ListaSoluc::NoProhib
                 ? Prohibicion(codigo) || clausula == 2 || corte
                 : !Prohibicion(codigo) && clausula != 2 && !corte && (NoDeseada(codigo) || clausula == 1);
    }
    case ListaSoluc::NoAlter:
      return puesta && RompeAlternancia(m, x);
  }
  return false;
}

// The index s is not checked here; callers pass one that SesionEnLista has accepted.
FilaListaSoluc FilaDeSesion(const Modelo& m, int s, int fila, const NombresSemana& dias) {
  FilaListaSoluc f;
  const TSesion& x = m.ListaSesiones[s];
  const TAsig* linea = DameAsig(m, x.IndAsig);
  f.Posicion = s;
  f.Num = fila + 1;
  if (Real(x.IndNomAsg, MaxNomAsg)) f.Asig = text::fieldView(m.ListaNomAsg[x.IndNomAsg].Abrev);
  // The subject line has priority over the session's own teacher. When neither the line nor the
  // session names a single one, the teacher chosen for the session is shown; the room below
  // follows the same rule.
  const int32_t profe = linea ? linea->IndProfe : x.IndProfe;
  f.Prof = Abrev(m.ListaProfes.get(), Real(profe, MaxProfes) ? profe : x.IndProfeElegido, MaxProfes);
  f.ProfR = Abrev(m.ListaProfes.get(), x.IndProfeReasig, MaxProfes);
  f.Grup = Abrev(m.ListaGrupos.get(), x.IndGrupo, MaxGrupos);
  f.GrupR = Abrev(m.ListaGrupos.get(), x.IndGrupoReasig, MaxGrupos);
  const int32_t aula = linea ? linea->IndAula : x.IndAula;
  f.Aula = Abrev(m.ListaAulas.get(), Real(aula, MaxAulas) ? aula : x.IndAulaElegida, MaxAulas);
  f.AulaR = Abrev(m.ListaAulas.get(), x.IndAulaReasig, MaxAulas);
  // The block's hours from this session on: its own length when it is longer
  // than a unit, else the units left in the block.
  const int unidad = m.UnidadSesion();
  // Lengths are in half hours. With a unit of 2, the first session of a block of three gives (3 -
  // 0) * 2 = 6, shown as "3.0"; a session whose own length is 4 gives "2.0".
  const int medias = x.Duracion > unidad ? x.Duracion : (x.LongBloque - x.PosBloque) * unidad;
  if (medias > 0) f.Sesion = text::formatFixed(medias * 0.5, 1);
  // A zero type must stay an empty string, or the text would hold a NUL character.
  if (x.Tipo) f.Tipo.assign(1, x.Tipo);
  if (linea) {
    f.Con = Numero(linea->NCon);
    f.ConFlex = Numero(linea->NConFlex);
    f.NivelCon = Numero(linea->NivelCon);
  }
  const int n = m.CeldasDia();
  // The test on n also protects the division below from a week without cells.
  if (x.Inicio == -1 || n <= 0) {
    f.DiaHora = ".......";
  } else {
    const int dia = x.Inicio / n;
    // The row's texts are the table's (CP1252); the cell is named in UTF-8.
    f.DiaHora = text::utf8ToCp1252(DiaYHoraCelda(
        dia >= 0 && dia < MAX_DIAS ? text::cp1252ToUtf8(dias[static_cast<std::size_t>(dia)]) : std::string(), x.Inicio,
        n));
  }
  return f;
}

// The row number is the count of rows so far, so NUM runs 1, 2, 3 without gaps although the
// session indices skip.
std::vector<FilaListaSoluc> FilasListaSoluc(const Modelo& m, ListaSoluc l, const NombresSemana& dias,
                                            const ComprobarProhibicionesFn& prohibiciones,
                                            const ClausulaRotaFn& clausulas) {
  std::vector<FilaListaSoluc> filas;
  if (!m.Reservado()) return filas;
  for (int s = 0; s <= m.UltimaSesion && s < MaxSesiones; ++s)
    if (SesionEnLista(m, l, s, prohibiciones, clausulas))
      filas.push_back(FilaDeSesion(m, s, static_cast<int>(filas.size()), dias));
  return filas;
}

std::vector<FilaListaSoluc> FilasListaSoluc(EdicionManual& ed, ListaSoluc l) {
  NombresSemana dias;
  for (std::size_t d = 0; d < dias.size(); ++d) dias[d] = ed.NombresDias[d];
  // The lambdas hold ed by reference, which is sound because they are used only until this call
  // returns.
  return FilasListaSoluc(
      ed.M, l, dias, [&ed](int s, int inicio) { return ed.ComprobarProhibiciones(s, inicio); },
      [&ed](int s, int inicio) { return ed.ClausulaRotaEn(s, inicio); });
}

void EscribirListaSoluc(TDataMod& dm, ListaSoluc l, const std::vector<FilaListaSoluc>& filas) {
  TablaDatos& t = TablaDeLista(dm, l);
  ReconstruirTabla(dm, t, tablas::FilaListaSoluc(t.Archivo()), [&](dbf::Table& tabla) {
    for (const FilaListaSoluc& f : filas) {
      tabla.append();
      tabla.field("POSICION").setInt(f.Posicion);
      tabla.field("NUM").setInt(f.Num);
      // The pointers lead into the current row f, so the array is rebuilt for each row and must
      // not outlive it.
      const std::pair<const char*, const std::string*> textos[] = {
          {"ASIG", &f.Asig},      {"PROF", &f.Prof}, {"PROFR", &f.ProfR},     {"GRUP", &f.Grup},
          {"GRUPR", &f.GrupR},    {"AULA", &f.Aula}, {"AULAR", &f.AulaR},     {"SESION", &f.Sesion},
          {"TIPO", &f.Tipo},      {"CON", &f.Con},   {"CONFLEX", &f.ConFlex}, {"NIVELCON", &f.NivelCon},
          {"DIAHORA", &f.DiaHora}};
      for (const auto& [campo, valor] : textos) tabla.field(campo).setString(*valor);
      tabla.post();
    }
  });
}

// ---------------------------------------------------------------------------
// Titles

std::vector<TituloColumna> TitulosListas() {
  // Masks of TablasTitulo bits: ocho is 1, the session lists alone, and diez is 1 + 2 + 4 = 7, for
  // columns found in all three kinds of table.
  const int ocho = TituloSesiones, diez = TituloSesiones | TituloInfoProf | TituloProfDisp;
  const std::string reasig = "~" + Mensaje("SReasig", "Reasig");
  return {
      {"NUM", Mensaje("SNum", "Nº"), diez},
      {"ASIG", Mensaje("SAsig", "Asig."), ocho},
      {"PROF", Mensaje("SProf", "Prof."), diez},
      {"NOMPROF", Mensaje("SNombre", "Nombre"), TituloInfoProf | TituloProfDisp},
      {"PROFR", Mensaje("SProf", "Prof.") + reasig, ocho},
      {"GRUP", Mensaje("SGrup", "Grup."), ocho},
      {"GRUPR", Mensaje("SGrup", "Grup.") + reasig, ocho},
      {"AULA", Mensaje("SAula", "Aula"), ocho},
      {"AULAR", Mensaje("SAula", "Aula") + reasig, ocho},
      {"SESION", Mensaje("SSesiones", "Sesiones"), ocho},
      {"TIPO", Mensaje("STipo", "Tipo"), ocho},
      {"CON", Mensaje("SConexion", "Conexión"), ocho},
      {"CONFLEX", Mensaje("SConex", "Conex") + "~" + Mensaje("SFlexible", "Flexible"), ocho},
      {"NIVELCON", Mensaje("SNivel", "Nivel") + "~" + Mensaje("SConexion", "Conexion"), ocho},
      {"DIAHORA", Mensaje("SDia", "Dia") + " (" + Mensaje("SHora", "Hora") + ")", ocho},
      {"PUESTAS", Mensaje("SPuestas", "Puestas"), TituloInfoProf},
      {"SINPONER", Mensaje("SSinPoner", "Sin poner"), TituloInfoProf},
      {"HUECOS", Mensaje("SHuecos", "Huecos"), TituloInfoProf},
      {"PERMANEN", Mensaje("SPermanencia", "Permanencia"), TituloInfoProf},
      {"HDISPEXT", Mensaje("SHDispExt", "H.Disp.Exteriores"), TituloInfoProf},
      {"MAXMIN", Mensaje("SMinSesProf", "Cumple Max/Min.Ses.Prof"), TituloInfoProf},
  };
}

std::vector<std::string> ColumnasListaSoluc(const Modelo& m) {
  std::vector<std::string> c;
  for (const char* campo : {"NUM", "ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR", "SESION", "TIPO", "CON",
                            "CONFLEX", "NIVELCON", "DIAHORA"}) {
    // The view makes the comparisons below compare text; on the bare pointers they would compare
    // addresses.
    const std::string_view v(campo);
    if (!m.ConexFlex && (v == "CONFLEX" || v == "NIVELCON")) continue;
    c.emplace_back(campo);
  }
  return c;
}

bool ColumnaOrdenable(std::string_view lista, std::string_view campo) {
  if (lista != "profdisp" || campo.size() < 2) return true;
  // The position of the letter is the day number, from L = 0 to D = 6.
  const std::string_view dias = "LMXJVSD";
  const std::size_t dia = dias.find(campo[0]);
  long long hora = 0;
  // Columns that are not a day letter followed by a number, such as "NUM", are sortable.
  if (dia == std::string_view::npos || !text::parseInt(campo.substr(1), hora)) return true;
  // "J8" is day 3, hour 8 and sorts; "J9" fails on the hour and "S1" on the day, which is 5.
  return dia < 5 && hora <= 8;
}

}  // namespace vardes
