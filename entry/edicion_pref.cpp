/*
 * Loads the availability strings and preference texts of a subject line, group, teacher and room
 * into four section buffers, takes edits by cell or by text, and writes them back to the model's
 * records. Loading fills a section's key, text and own string; Actualizar then derives the grids,
 * titles and counts, and has to run before cells can be edited, because it sets PrefCargada. A
 * cell edit travels from Edicion to Propio to the record, while a text passes through the grammar
 * into a code and ends in a refresh. Both run inside Vigilar, which can take them back.
 */
#include "entry/edicion_pref.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/comprobaciones_previas.h"
#include "core/cuadros.h"
#include "core/medidas.h"
#include "core/preferencias.h"
#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The order is the cycle of the space key and the set is the section's alphabet, so '.' leads to
// 'p' and 'o' leads back to '.'; for rooms 'o' leads to '1' and '9' to '.'.
constexpr std::string_view kCiclo = ".pxzado";
constexpr std::string_view kCicloAula = ".pxzado123456789";
// TextoPref holds 100 bytes, terminator included.
constexpr std::size_t kLongTexto = 100;

std::size_t Ind(SeccionPref s) {
  return static_cast<std::size_t>(s);
}

// A record's text field may fill its whole array with no terminator, so the length is capped at n.
std::string Campo(const char* c, std::size_t n) {
  return std::string(c, strnlen(c, n));
}

std::string TextoDeCodigo(const char* codigo) {
  char texto[kLongTexto];
  PrefATexto(codigo, texto, sizeof texto);
  return texto;
}

// The line section has no resource kind and would come out as Aula here, so callers rule out Asig
// first, as SlotDe does.
TipoRecurso TipoDe(SeccionPref s) {
  return s == SeccionPref::Prof ? TipoRecurso::Profe : s == SeccionPref::Grup ? TipoRecurso::Grupo : TipoRecurso::Aula;
}
SeccionPref SeccionDe(TipoRecurso t) {
  return t == TipoRecurso::Profe ? SeccionPref::Prof : t == TipoRecurso::Grupo ? SeccionPref::Grup : SeccionPref::Aula;
}

// Removes the clause that holds text[pos] together with one comma that joins
// it to its neighbours, so that the clauses around it still read.
void QuitarClausula(std::string& t, std::size_t desde, std::size_t hasta) {
  // hasta: one past the clause's last character.
  if (hasta < t.size() && t[hasta] == ',')
    ++hasta;
  else if (desde > 0 && t[desde - 1] == ',')
    --desde;
  // One comma goes with the clause: taking b out of "a,b,c" leaves "a,c", and taking c out of
  // "a,c" leaves "a".
  t.erase(desde, hasta - desde);
}

// These characters stop the walk back from a capacity digit to the start of its clause.
bool EsSeparador(char c) {
  return c == ',' || c == '\r' || c == '\n' || c == ' ';
}

}  // namespace

std::string_view CicloCodigos(SeccionPref s) {
  return s == SeccionPref::Aula ? kCicloAula : kCiclo;
}

bool CodigoValido(SeccionPref s, char c) {
  return c != 0 && CicloCodigos(s).find(c) != std::string_view::npos;
}

std::string NormalizarTextoPref(SeccionPref s, std::string texto, char* codigo, int dias, int horas) {
  // The cut comes before any clause is struck, so a clause that crosses the limit loses its tail
  // even if an earlier one is about to go.
  if (texto.size() > kLongTextoPref) texto.resize(kLongTextoPref);
  if (s == SeccionPref::Asig) {
    // A line takes no alternation clause: the keyword goes, the clauses
    // around it stay.
    for (std::size_t i = 0; i + 3 <= texto.size();) {
      const std::string tres = texto.substr(i, 3);
      if (std::tolower(static_cast<unsigned char>(tres[0])) == 'a' &&
          std::tolower(static_cast<unsigned char>(tres[1])) == 'l' &&
          std::tolower(static_cast<unsigned char>(tres[2])) == 't') {
        QuitarClausula(texto, i, i + 3);
        // Striking can join the characters on both sides into a new keyword: "aaltlt" becomes
        // "alt". The scan therefore starts again, and it ends because each strike shortens the
        // text.
        i = 0;
        continue;
      }
      ++i;
    }
  } else if (s == SeccionPref::Aula) {
    // A room's capacity is its availability string's business: a clause whose
    // code is a capacity digit goes, the clauses around it stay.
    for (std::size_t i = 1; i < texto.size(); ++i) {
      // The digit must stand right before the parenthesis, which is why the scan starts at 1. In
      // "x(a),3(b),z(c)" the hit is at 6, the clause spans 5 to 8, and "x(a),z(c)" remains.
      if (texto[i] != '(' || texto[i - 1] < '1' || texto[i - 1] > '9') continue;
      std::size_t desde = i - 1;
      while (desde > 0 && !EsSeparador(texto[desde - 1])) --desde;
      std::size_t hasta = texto.find(')', i);
      // Without a closing parenthesis the clause runs to the end of the text.
      hasta = hasta == std::string::npos ? texto.size() : hasta + 1;
      QuitarClausula(texto, desde, hasta);
      i = 0;
    }
  }
  // A caller that wants just the text may pass a null codigo; the code then goes to this local
  // buffer.
  char propio[LON_PREF];
  if (codigo == nullptr) codigo = propio;
  TextoAPref(codigo, texto, dias, horas);
  // The text returned is printed from the code, not from the input, so it shows what the grammar
  // understood.
  return TextoDeCodigo(codigo);
}

// Vaciar resets keys, slots, texts and own strings but not Edicion and Pref, so those are blanked
// here along with the clipboard and the combined view.
EdicionPref::EdicionPref(Modelo& m) : m_(m) {
  std::fill(std::begin(portaCuadro_), std::end(portaCuadro_), '.');
  std::fill(std::begin(CuadroCombinado), std::end(CuadroCombinado), '.');
  Vaciar();
  for (SeccionBuffers& b : sec_) {
    std::fill(std::begin(b.Edicion), std::end(b.Edicion), '.');
    std::fill(std::begin(b.Pref), std::end(b.Pref), '.');
  }
}

// The visible state, the grids and the counts stay as they were until the next Actualizar; the
// clipboard is kept too.
void EdicionPref::Vaciar() {
  TipoPref = -1;
  AsigPref = -1;
  for (SeccionBuffers& b : sec_) {
    b.Nombre.clear();
    b.Slot = -1;
    b.Texto.clear();
    std::fill(std::begin(b.Propio), std::end(b.Propio), '.');
  }
}

void EdicionPref::CargarRecurso(TipoRecurso tipo, std::string_view abrev) {
  SeccionBuffers& b = sec_[Ind(SeccionDe(tipo))];
  b.Nombre = std::string(abrev);
  // The key is stored even when it matches no single record. The text and own string then keep
  // their earlier contents, so a blank section needs Vaciar beforehand.
  b.Slot = -1;
  const int i = BuscarRecurso(m_, tipo, abrev, -1);
  if (i < 0 || i >= VARIOS) return;
  CargarRegistro(tipo, i);
}

void EdicionPref::CargarRegistro(TipoRecurso tipo, int slot) {
  if (slot < 0 || slot >= Modelo::MaxRecursos(tipo) || m_.Lista(tipo)[slot].Id == VACIO) return;
  SeccionBuffers& b = sec_[Ind(SeccionDe(tipo))];
  const TRecurso& r = m_.Lista(tipo)[slot];
  b.Nombre = Campo(r.Abrev, sizeof r.Abrev);
  // Keeping the slot ties later writes to this very record when two records share an abbreviation.
  b.Slot = slot;
  b.Texto = TextoDeCodigo(r.Pref);
  std::memcpy(b.Propio, r.Cuadro, static_cast<std::size_t>(m_.CeldasSemana()));
}

void EdicionPref::CargarLinea(int slot, int aula) {
  if (slot < 0 || slot >= std::min(m_.NumAsig, MaxAsig)) return;
  const TAsig& a = m_.ListaAsig[slot];
  if (a.Id == VACIO) return;
  SeccionBuffers& b = sec_[Ind(SeccionPref::Asig)];
  b.Nombre = Campo(a.Asig, sizeof a.Asig);
  b.Texto = TextoDeCodigo(a.Pref);
  std::memcpy(b.Propio, a.Cuadro, static_cast<std::size_t>(m_.CeldasSemana()));
  AsigPref = slot;
  // Group, teacher and room: only an abbreviation that names one record.
  auto entidad = [&](TipoRecurso t, const char* abrev, std::size_t n) {
    const std::string clave = Campo(abrev, n);
    // The search comes before CargarRecurso because that method stores the key whatever it finds;
    // here an ambiguous or unknown abbreviation leaves the section untouched.
    const int i = BuscarRecurso(m_, t, clave, -1);
    if (i >= 0 && i < VARIOS) CargarRecurso(t, clave);
  };
  entidad(TipoRecurso::Grupo, a.Grup, sizeof a.Grup);
  entidad(TipoRecurso::Profe, a.Prof, sizeof a.Prof);
  // A room index outside 0 to 4 falls back to the first room.
  const int k = aula >= 0 && aula < 5 ? aula : 0;
  entidad(TipoRecurso::Aula, a.Aula[k], sizeof a.Aula[k]);
}

void EdicionPref::Actualizar() {
  const int celdas = m_.CeldasSemana();
  SeccionBuffers& linea = sec_[Ind(SeccionPref::Asig)];
  // The line's grid string starts blank at each refresh because it holds just the codes typed
  // since; what the panel shows for the line is CuadroCombinado.
  std::fill(std::begin(linea.Edicion), std::end(linea.Edicion), '.');
  PrefCargada = false;
  for (SeccionBuffers& b : sec_) b.Visible = false;
  char codigo[LON_PREF];
  if (!linea.Nombre.empty()) {
    std::fill(std::begin(linea.Pref), std::end(linea.Pref), '.');
    std::fill(std::begin(CuadroCombinado), std::end(CuadroCombinado), '.');
    // The grammar works on a copy, so reading the text cannot alter the section's Texto.
    std::string t = linea.Texto;
    TextoAPref(codigo, t, m_.Dias, m_.Horas);
    AplicarPref(m_, linea.Pref, codigo, 1);
    // The combined view is built from the model's record, not from Propio, so an edit has to reach
    // the record before this shows it.
    if (AsigPref >= 0) CuadroAsig(m_, m_.ListaAsig[AsigPref], CuadroCombinado, 2);
    PrefCargada = true;
    linea.Visible = true;
  }
  for (SeccionPref s : {SeccionPref::Grup, SeccionPref::Prof, SeccionPref::Aula}) {
    SeccionBuffers& b = sec_[Ind(s)];
    // A teacher or room key that starts with '*' stays hidden, while a group key of that form is
    // still shown.
    if (b.Nombre.empty() || (s != SeccionPref::Grup && b.Nombre[0] == '*')) continue;
    std::fill(std::begin(b.Pref), std::end(b.Pref), '.');
    std::string t = b.Texto;
    TextoAPref(codigo, t, m_.Dias, m_.Horas);
    AplicarPref(m_, b.Pref, codigo, 1);
    std::memcpy(b.Edicion, b.Pref, sizeof b.Edicion);
    // Clause codes win and the own string fills the gaps: Pref "p." over Propio "xz" gives "pz".
    for (int i = 0; i < celdas; ++i)
      if (b.Edicion[i] == '.') b.Edicion[i] = b.Propio[i];
    PrefCargada = true;
    b.Visible = true;
  }
  Recuentos();
}

char EdicionPref::CodigoMostrado(SeccionPref s, int celda) const {
  // The limit is the size of the buffers, not the cells of the current week.
  if (celda < 0 || celda >= MAX_CELDAS) return 0;
  return s == SeccionPref::Asig ? CuadroCombinado[celda] : sec_[Ind(s)].Edicion[celda];
}

char EdicionPref::Tecla(SeccionPref s, int celda, char tecla) {
  if (celda < 0 || celda >= m_.CeldasSemana()) return 0;
  SeccionBuffers& b = sec_[Ind(s)];
  const std::string_view ciclo = CicloCodigos(s);
  char c = tecla;
  if (c == ' ') {
    // For the line this looks at the codes typed since the refresh, not at the combined view, so
    // the first space on a cell gives 'p' whatever the cell shows.
    const std::size_t p = ciclo.find(b.Edicion[celda]);
    // A code outside the cycle starts it over.
    c = p == std::string_view::npos ? '.' : ciclo[(p + 1) % ciclo.size()];
  } else {
    // strchr also matches the terminator, so a zero key has to be excluded separately.
    if (std::strchr("PXZADO", c) != nullptr && c != 0) c = static_cast<char>(c - 'A' + 'a');
    // A key that is no code (Esc, Backspace, Ctrl+Z, another letter)
    // changes nothing: it never frees a cell.
    if (!CodigoValido(s, c)) return 0;
  }
  // TerminarEdicion does not raise this flag itself, so it is raised where the code is entered,
  // here and in Pintar.
  m_.DatosModificados = 1;
  b.Edicion[celda] = c;
  return c;
}

bool EdicionPref::Pintar(SeccionPref s, int celda, char codigo) {
  if (!PrefCargada || !sec_[Ind(s)].Visible || !CodigoValido(s, codigo)) return false;
  if (celda < 0 || celda >= m_.CeldasSemana()) return false;
  m_.DatosModificados = 1;
  sec_[Ind(s)].Edicion[celda] = codigo;
  // Edicion has to hold the code first, since TerminarEdicion copies from there into the own
  // string.
  return TerminarEdicion(s, celda);
}

bool EdicionPref::TerminarEdicion(SeccionPref s, int celda) {
  if (!PrefCargada || celda < 0 || celda >= m_.CeldasSemana()) return false;
  SeccionBuffers& b = sec_[Ind(s)];
  bool tomado = true;
  const bool sigue = Vigilar(s, [&] {
    if (b.Pref[celda] == '.') {
      b.Propio[celda] = b.Edicion[celda];
      // An even cell is the first half of its hour, so with half hours off cell 6 also sets cell
      // 7. An odd cell sets itself alone.
      if (m_.MediasHoras == 0 && celda % 2 == 0) {
        b.Propio[celda + 1] = b.Edicion[celda];
        if (s != SeccionPref::Asig) b.Edicion[celda + 1] = b.Edicion[celda];
      }
    } else {
      // A clause of the text covers the cell: only the text changes it.
      b.Edicion[celda] = b.Pref[celda];
      tomado = false;
    }
    // This updates the record and the combined view but not the counts, which wait for the next
    // Actualizar.
    EscribirCuadro(s);
  });
  // True needs both: no clause covered the cell, and the edit was not taken back.
  return tomado && sigue;
}

// Runs the change between two lists of broken rules and asks about the difference. The change is
// applied first and undone on refusal, because its effect can be judged only on the edited
// records.
bool EdicionPref::Vigilar(SeccionPref s, const std::function<void()>& cambio) {
  // A nested call, such as one started by Cortar, runs its change directly; the outermost call
  // judges the whole. With no callback set there is nobody to ask.
  if (vigilando_ || !ConfirmarIncumplidas) {
    cambio();
    return true;
  }
  // The sessions whose rules the record sets.
  const TRecurso* registro = Registro(s);
  const int32_t indice = registro ? static_cast<int32_t>(registro - m_.Lista(TipoDe(s))) : AsigPref;
  if (indice < 0) {
    cambio();
    return true;
  }
  FiltroSesiones filtro = [s, indice](const TSesion& x) {
    switch (s) {
      case SeccionPref::Asig:
        return x.IndAsig == indice;
      case SeccionPref::Grup:
        return GrupoEfectivo(x) == indice;
      case SeccionPref::Prof:
        return ProfesorEfectivo(x) == indice;
      case SeccionPref::Aula:
        return AulaEfectiva(x) == indice;
    }
    return false;
  };
  // The flag stays up through the question as well, so an edit made from inside the callback would
  // not raise another.
  vigilando_ = true;
  char cuadro[MAX_CELDAS], pref[LON_PREF];
  char* const cuadroRegistro = registro ? m_.Lista(TipoDe(s))[indice].Cuadro : m_.ListaAsig[indice].Cuadro;
  char* const prefRegistro = registro ? m_.Lista(TipoDe(s))[indice].Pref : m_.ListaAsig[indice].Pref;
  std::memcpy(cuadro, cuadroRegistro, MAX_CELDAS);
  std::memcpy(pref, prefRegistro, LON_PREF);
  // The whole section is copied, because the change may alter its text, own string and grid
  // together.
  const SeccionBuffers seccion = sec_[Ind(s)];
  const uint8_t modificados = m_.DatosModificados;
  // This list has to be taken before the change. Rules already broken then do not count: with two
  // broken before and the same two plus one after, the question names just the new one.
  const std::vector<Incumplimiento> antes = Incumplimientos(m_, filtro);
  cambio();
  const std::vector<Incumplimiento> nuevos = NuevosIncumplimientos(antes, Incumplimientos(m_, filtro));
  bool sigue = true;
  if (!nuevos.empty() && !ConfirmarIncumplidas(nuevos)) {
    std::memcpy(cuadroRegistro, cuadro, MAX_CELDAS);
    std::memcpy(prefRegistro, pref, LON_PREF);
    sec_[Ind(s)] = seccion;
    m_.DatosModificados = modificados;
    // With the record and section restored, the refresh rebuilds what derives from them, including
    // the combined view, so it has to come after the copies above.
    Actualizar();
    sigue = false;
  }
  vigilando_ = false;
  return sigue;
}

// The pointer leads into the model's own list, so writing through it edits the record in place; it
// is null for the line section.
TRecurso* EdicionPref::Registro(SeccionPref s) {
  const int i = SlotDe(s);
  return i >= 0 ? &m_.Lista(TipoDe(s))[i] : nullptr;
}

int EdicionPref::SlotDe(SeccionPref s) const {
  const SeccionBuffers& b = sec_[Ind(s)];
  if (s == SeccionPref::Asig || b.Nombre.empty()) return -1;
  const TipoRecurso t = TipoDe(s);
  // The record loaded, while it is still the one of that code.
  if (b.Slot >= 0 && b.Slot < Modelo::MaxRecursos(t)) {
    const TRecurso& r = m_.Lista(t)[b.Slot];
    // The slot counts only while its record is in use and still carries the key. After a renaming
    // or removal the search below takes over, and it accepts a single match.
    if (r.Id != VACIO && Campo(r.Abrev, sizeof r.Abrev) == b.Nombre) return b.Slot;
  }
  const int i = BuscarRecurso(m_, t, b.Nombre, -1);
  return i >= 0 && i < VARIOS ? i : -1;
}

void EdicionPref::EscribirCuadro(SeccionPref s) {
  const std::size_t n = static_cast<std::size_t>(m_.CeldasSemana());
  const SeccionBuffers& b = sec_[Ind(s)];
  if (s == SeccionPref::Asig) {
    // The record is written before CuadroAsig runs below, because the combined view is computed
    // from the model.
    if (AsigPref >= 0) std::memcpy(m_.ListaAsig[AsigPref].Cuadro, b.Propio, n);
  } else if (TRecurso* r = Registro(s)) {
    std::memcpy(r->Cuadro, b.Propio, n);
  }
  if (AsigPref >= 0) {
    std::fill(std::begin(CuadroCombinado), std::end(CuadroCombinado), '.');
    CuadroAsig(m_, m_.ListaAsig[AsigPref], CuadroCombinado, 2);
  }
}

void EdicionPref::ConfirmarTexto(SeccionPref s, std::string texto) {
  // Vigilar runs the change exactly once on each of its paths, which is what allows the lambda to
  // move the text out.
  Vigilar(s, [&] { EscribirTexto(s, std::move(texto)); });
}

void EdicionPref::EscribirTexto(SeccionPref s, std::string texto) {
  SeccionBuffers& b = sec_[Ind(s)];
  char codigo[LON_PREF];
  b.Texto = NormalizarTextoPref(s, std::move(texto), codigo, m_.Dias, m_.Horas);
  // The record keeps exactly what the shown text reads as.
  std::string t = b.Texto;
  TextoAPref(codigo, t, m_.Dias, m_.Horas);
  char* destino = nullptr;
  if (s == SeccionPref::Asig) {
    if (AsigPref >= 0) destino = m_.ListaAsig[AsigPref].Pref;
  } else if (TRecurso* r = Registro(s)) {
    destino = r->Pref;
  }
  // With no record behind the section, the new text stays in the buffer and the model is not
  // marked as modified.
  if (destino != nullptr) {
    std::memcpy(destino, codigo, LON_PREF);
    m_.DatosModificados = 1;
  }
  Actualizar();
}

void EdicionPref::Copiar(SeccionPref s) {
  const SeccionBuffers& b = sec_[Ind(s)];
  // The own string is copied rather than the grid, so codes painted by clauses travel in the text
  // and do not turn into cells of their own on pasting.
  std::memcpy(portaCuadro_, b.Propio, sizeof portaCuadro_);
  portaTexto_ = b.Texto;
  hayPorta_ = true;
}

void EdicionPref::Cortar(SeccionPref s) {
  Copiar(s);
  // Both writes share one Vigilar, so they bring one question and are undone together. The
  // clipboard was filled before and keeps its contents after a refusal.
  Vigilar(s, [&] {
    SeccionBuffers& b = sec_[Ind(s)];
    std::fill(std::begin(b.Propio), std::end(b.Propio), '.');
    // The record follows at once, as a cell edit would make it.
    EscribirCuadro(s);
    EscribirTexto(s, std::string());
  });
}

void EdicionPref::Pegar(SeccionPref s) {
  if (!hayPorta_) return;
  Vigilar(s, [&] {
    SeccionBuffers& b = sec_[Ind(s)];
    std::memcpy(b.Propio, portaCuadro_, sizeof b.Propio);
    if (s != SeccionPref::Aula) {
      // Room capacities mean nothing elsewhere.
      for (char& c : b.Propio)
        if (c >= '1' && c <= '9') c = '.';
    }
    // EscribirTexto stores the code but not the availability string, so the string needs its own
    // write.
    EscribirCuadro(s);
    // The text is normalised for the receiving section, so a line drops "alt" and a room drops its
    // capacity clauses even when the source had them.
    EscribirTexto(s, portaTexto_);
  });
}

void EdicionPref::Recuentos() {
  AnchoLeyenda = 0;
  for (SeccionBuffers& b : sec_) {
    b.Titulo.clear();
    b.Recuento.clear();
  }
  const std::string& kAsig = sec_[Ind(SeccionPref::Asig)].Nombre;
  const std::string& kProf = sec_[Ind(SeccionPref::Prof)].Nombre;
  const std::string& kGrup = sec_[Ind(SeccionPref::Grup)].Nombre;
  const std::string& kAula = sec_[Ind(SeccionPref::Aula)].Nombre;
  double totProf = 0, totGrup = 0, totAula = 0, totAsig = 0;
  const int num = std::min(m_.NumAsig, MaxAsig);
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m_.ListaAsig[i];
    if (a.Id == VACIO) continue;
    const int h = LeerHoras(std::string_view(a.NHoras, strnlen(a.NHoras, sizeof a.NHoras)));
    const std::string prof = Campo(a.Prof, sizeof a.Prof), grup = Campo(a.Grup, sizeof a.Grup);
    // An empty key also matches lines whose field is blank, but a section without a key returns
    // before its total is shown.
    if (prof == kProf) totProf += h;
    if (grup == kGrup) totGrup += h;
    for (const auto& au : a.Aula)
      if (Campo(au, sizeof au) == kAula) {
        totAula += h;
        // A line that names the same room in several fields counts its hours once.
        break;
      }
    // The line's total adds up the lines that share subject, teacher and group with the keys
    // shown.
    if (Campo(a.Asig, sizeof a.Asig) == kAsig && prof == kProf && grup == kGrup) totAsig += h;
  }
  // The language file gives the words only: they go into a fixed template,
  // never taken as one.
  const std::string palabraTot = Mensaje("STot", "Tot"), palabraReal = Mensaje("SReal", "Real"),
                    palabraDisp = Mensaje("SDisp", "Disp");
  // The figures come in half hours and are shown in hours: a total of 5 prints as 2.5.
  auto cifras = [&](double t, double r, double d) {
    return FormatearMensaje("%s:%3.1f %s:%3.1f %s:%3.1f ", {palabraTot, t / 2, palabraReal, r / 2, palabraDisp, d / 2});
  };
  auto u = [](const char* c, std::size_t n) { return text::cp1252ToUtf8(Campo(c, n)); };
  auto entidad = [&](SeccionPref s, const char* clave, const char* defecto, double tot) {
    SeccionBuffers& b = sec_[Ind(s)];
    if (b.Nombre.empty()) return;
    // The last section with a key decides the width: a room gives 186, but a line, handled
    // afterwards, sets it back to 82.
    AnchoLeyenda = s == SeccionPref::Aula ? 186 : 82;
    const TipoRecurso t = TipoDe(s);
    const int i = SlotDe(s);
    // Without a record the title and count stay empty, as cleared at the start.
    if (i < 0) return;
    const TRecurso& r = m_.Lista(t)[i];
    b.Titulo = Mensaje(clave, defecto) + ":\n" + u(r.Abrev, sizeof r.Abrev) + " >> ";
    if (s == SeccionPref::Grup)
      b.Titulo += u(r.Turno(), TRecurso::LON_TURNO) + " " + u(r.Nivel(), TRecurso::LON_NIVEL_G) + " " +
                  u(r.Curso(), TRecurso::LON_CURSO_G) + " " + u(r.Grupo(), TRecurso::LON_GRUPO);
    else
      b.Titulo += u(r.Nombre, sizeof r.Nombre);
    const int real = s == SeccionPref::Prof   ? HorasProfe(m_, i)
                     : s == SeccionPref::Grup ? HorasGrupo(m_, i)
                                              : HorasAula(m_, i);
    const int disp = CeldasDisponibles(m_, r.Cuadro, r.Pref);
    if (s == SeccionPref::Prof) {
      const int filas = std::min(m_.NumAsigProf, MaxAsigProf);
      for (int f = 0; f < filas; ++f) {
        const TAsigProf& ap = m_.ListaAsigProf[f];
        if (ap.Id == VACIO) continue;
        for (int k = 0; k < NUM_PR; ++k) {
          // There is no break here, so a teacher named in two places of the same row adds hours
          // for both.
          if (Campo(ap.Pr[k], sizeof ap.Pr[k]) != b.Nombre) continue;
          // Each match adds hours times NGr: 10 so far, with 4 and 3, gives 22. Any fraction is
          // cut at each addition, not once at the end.
          tot = static_cast<double>(static_cast<long long>(tot + HorasAsigCurso(m_, Campo(ap.Asig, sizeof ap.Asig),
                                                                                Campo(ap.Nivel, sizeof ap.Nivel),
                                                                                Campo(ap.Curso, sizeof ap.Curso)) *
                                                                     ap.NGr[k]));
        }
      }
    }
    b.Recuento = cifras(tot, real, disp);
  };
  entidad(SeccionPref::Prof, "SProfe", "Profesor", totProf);
  entidad(SeccionPref::Grup, "SGrupo", "Grupo", totGrup);
  entidad(SeccionPref::Aula, "SAula", "Aula", totAula);
  SeccionBuffers& linea = sec_[Ind(SeccionPref::Asig)];
  if (!linea.Nombre.empty()) {
    AnchoLeyenda = 82;
    const int n = BuscarNomAsg(m_, linea.Nombre, -1);
    linea.Titulo = Mensaje("SAsignat", "Asignatura") + ":\n" + text::cp1252ToUtf8(linea.Nombre);
    if (n >= 0 && n < VACIO && n < MaxNomAsg)
      linea.Titulo += " >> " + u(m_.ListaNomAsg[n].Nombre, sizeof m_.ListaNomAsg[n].Nombre);
    // The line's own figures: its hours, and the cells its combined
    // availability leaves open.
    double real = 0, disp = 0;
    if (AsigPref >= 0) {
      const TAsig& a = m_.ListaAsig[AsigPref];
      real = LeerHoras(std::string_view(a.NHoras, strnlen(a.NHoras, sizeof a.NHoras)));
      // This relies on CuadroCombinado being current; Actualizar computes it before calling
      // Recuentos.
      disp = CeldasDisponibles(m_, CuadroCombinado, a.Pref);
    }
    linea.Recuento = cifras(totAsig, real, disp);
  }
}

}  // namespace vardes
