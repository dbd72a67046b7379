// The row rules of the data module: new-row defaults and the deletion and posting
// rules. A new row reserves the model slot it mirrors (its ID); a deletion frees
// the slot and detaches every reference to it. Bulk writers set CopiandoTablas so
// that the new-row rules stay out.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/aulas_lineas.h"
#include "core/colocacion.h"
#include "core/incumplimientos.h"
#include "tables/campos.h"
#include "tables/definiciones.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace vardes {

using namespace campos;

// Where the sessions of a deleted subject line were placed.
struct ColocacionBorrada {
  int32_t slot = -1;                        // the slot it left
  TAsig linea;                              // the line as it left
  std::vector<TSesion> sesiones;            // its sessions as they were, cells included
  SemanaDatos semana;                       // the week those cells belong to
  std::map<int32_t, std::string> nombres;   // each start cell as a message named it then
  std::vector<Incumplimiento> incumplidas;  // the breaks its sessions took part in
};

namespace {

constexpr int32_t kNumComentarios = MaxGrupos + MaxProfes + MaxAulas + 2;

TipoRecurso Tipo(int tipo) {
  return static_cast<TipoRecurso>(tipo);
}

char LetraRecurso(TipoRecurso t) {
  switch (t) {
    case TipoRecurso::Profe:
      return 'P';
    case TipoRecurso::Grupo:
      return 'G';
    case TipoRecurso::Aula:
      break;
  }
  return 'A';
}

// --- Freeing slots.

void LiberarRecurso(TRecurso& r, TipoRecurso tipo) {
  int32_t* ocupacion = r.Ocupacion;
  r = TRecurso{};
  r.Ocupacion = ocupacion;
  r.Id = VACIO;
  std::memset(r.Cuadro, '.', sizeof r.Cuadro);
  if (ocupacion) std::fill_n(ocupacion, (tipo == TipoRecurso::Aula ? CAPAS_AULA : 1) * MAX_CELDAS, -1);
}

void LiberarAsig(TAsig& a) {
  a = LineaVacia();
}

template <class R>
void LiberarFilaPlan(R& a) {
  a = R{};
  a.Id = a.IndNomAsg = VACIO;
  std::fill(std::begin(a.IndProfes), std::end(a.IndProfes), VACIO);
}

// The highest slot in use + 1, scanning down from the top.
template <class F>
int32_t Recontar(int capacidad, F&& usado) {
  for (int i = capacidad - 1; i >= 0; --i)
    if (usado(i)) return i + 1;
  return 0;
}

// The comment and the cell texts of an entity belong to its slot: a freed slot
// keeps none, so the next entity in it starts without them.
void SoltarAnotaciones(Modelo& m, TipoRecurso tipo, int slot) {
  if (m.ListaComentarios) {
    const char letra = LetraRecurso(tipo);
    for (int k = 0; k < kNumComentarios; ++k) {
      TComentario& c = m.ListaComentarios[k];
      if (c.Tipo == letra && c.IdRecurso == slot) {
        c = TComentario{};
        c.IdRecurso = VACIO;
      }
    }
  }
  for (int k = 0; k < MaxTextosCelda; ++k) {
    TTextoCelda* t = DameTextoCelda(m, k);
    if (!t || t->Posicion < 0) continue;
    int32_t& ind = tipo == TipoRecurso::Profe ? t->IndProfe : tipo == TipoRecurso::Grupo ? t->IndGrupo : t->IndAula;
    if (ind != slot) continue;
    ind = VACIO;
    if (t->IndProfe == VACIO && t->IndGrupo == VACIO && t->IndAula == VACIO) {
      *t = TTextoCelda{};
      t->IndProfe = t->IndGrupo = t->IndAula = VACIO;
      t->Posicion = -1;
    }
  }
}

// The fields of a session that name an entity of the kind.
std::vector<int32_t*> CamposSesion(TSesion& x, TipoRecurso tipo) {
  switch (tipo) {
    case TipoRecurso::Profe:
      return {&x.IndProfe, &x.IndProfeElegido, &x.IndProfeGuardado, &x.IndProfeReasig};
    case TipoRecurso::Grupo:
      return {&x.IndGrupo, &x.IndGrupoReasig};
    case TipoRecurso::Aula:
      break;
  }
  return {&x.IndAula, &x.IndAulaElegida, &x.IndAulaGuardada, &x.IndAulaReasig};
}

int UltimaSesion(const Modelo& m) {
  return std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
}

bool SesionUsa(TSesion& x, TipoRecurso tipo, int slot) {
  for (int32_t* c : CamposSesion(x, tipo))
    if (*c == slot) return true;
  return false;
}

int32_t& IndiceLinea(TAsig& a, TipoRecurso tipo) {
  switch (tipo) {
    case TipoRecurso::Profe:
      return a.IndProfe;
    case TipoRecurso::Grupo:
      return a.IndGrupo;
    case TipoRecurso::Aula:
      break;
  }
  return a.IndAula;
}

// A line names the room by its abbreviation in one of its room columns.
bool NombraAula(const TAsig& a, std::string_view abrev) {
  if (abrev.empty()) return false;
  for (const auto& aula : a.Aula)
    if (text::fieldView(aula) == abrev) return true;
  return false;
}

// Rows were added or deleted: the frame's flags, and the data set differs from
// its file.
void Marcar(MarcoDatosTablas& marco) {
  marco.RegistrosCambiados = marco.CambiosPendientes = 1;
  marco.Datos().DatosModificados = 1;
}

std::string Formato(std::string patron, long long valor) {
  const std::size_t p = patron.find("%d");
  if (p != std::string::npos) patron.replace(p, 2, std::to_string(valor));
  return patron;
}

// Same line text and resolved names: a recovered line is the deleted one
// (`otraCelda`: but for its teacher and group, the cross table's cell it is
// pasted into).
bool MismaLinea(const TAsig& a, const TAsig& b, bool otraCelda) {
  auto igual = [](const auto& x, const auto& y) { return text::fieldView(x) == text::fieldView(y); };
  for (int k = 0; k < 5; ++k)
    if (!igual(a.Aula[k], b.Aula[k])) return false;
  if (!otraCelda &&
      (!igual(a.Grup, b.Grup) || !igual(a.Prof, b.Prof) || a.IndGrupo != b.IndGrupo || a.IndProfe != b.IndProfe))
    return false;
  return igual(a.Asig, b.Asig) && igual(a.Activ, b.Activ) && igual(a.NHoras, b.NHoras) && igual(a.Sesi, b.Sesi) &&
         igual(a.SesiCon, b.SesiCon) && a.NCon == b.NCon && a.NConFlex == b.NConFlex && a.IndNomAsg == b.IndNomAsg &&
         a.IndAula == b.IndAula;
}

// Calls f(i) for the members of s's ring, s first, until f returns true (then
// true); stops at a broken link and never walks more steps than there are
// sessions.
template <class F>
bool RecorrerAnillo(const Modelo& m, int s, F&& f) {
  const int ultima = std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
  int i = s;
  for (int paso = 0; paso <= ultima && i >= 0 && i <= ultima; ++paso) {
    if (f(i)) return true;
    i = m.ListaSesiones[i].Siguiente;
    if (i == s) break;
  }
  return false;
}

// The placed members of the ring of s that belong to other lines than
// `linea` (the parallel sessions of a connection).
std::vector<int32_t> CompanerasColocadas(const Modelo& m, int s, int32_t linea) {
  std::vector<int32_t> v;
  RecorrerAnillo(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    if (SesionReal(x) && x.Inicio >= 0 && x.IndAsig != linea) v.push_back(i);
    return false;
  });
  return v;
}

// Whether a real member of the ring of s is placed.
bool AnilloColocado(const Modelo& m, int s) {
  return RecorrerAnillo(m, s, [&](int i) {
    const TSesion& x = m.ListaSesiones[i];
    return SesionReal(x) && x.Inicio >= 0;
  });
}

}  // namespace

// ---------------------------------------------------------------- connection

namespace {

using Regla = void (TDataMod::*)(dbf::Table&);

std::function<void(dbf::Table&)> Hook(TDataMod* dm, Regla f) {
  return [dm, f](dbf::Table& t) { (dm->*f)(t); };
}

}  // namespace

void TDataMod::InstalarReglasPlantilla() {
  TablaNomAsgPl.Eventos().newRecord = Hook(this, &TDataMod::TablaNomAsgPlNewRecord);
  TablaNomAsgPl.Eventos().beforePost = Hook(this, &TDataMod::TablaNomAsgPlBeforePost);
  TablaNivCurPl.Eventos().beforePost = Hook(this, &TDataMod::TablaNivCurPlBeforePost);
  TablaAsigCurPl.Eventos().newRecord = Hook(this, &TDataMod::TablaAsigCurPlNewRecord);
  TablaAsigCurPl.Eventos().beforePost = Hook(this, &TDataMod::TablaAsigCurPlBeforePost);
}

void TDataMod::Conectar(MarcoDatosTablas& marco) {
  Desconectar();
  marco_ = &marco;
  const struct {
    TablaDatos& tabla;
    Regla nueva;
    Regla borrado;
  } reglas[] = {
      {TablaNomAsg, &TDataMod::TablaNomAsgNewRecord, &TDataMod::TablaNomAsgBeforeDelete},
      {TablaProf, &TDataMod::TablaProfNewRecord, &TDataMod::TablaProfBeforeDelete},
      {TablaGrup, &TDataMod::TablaGrupNewRecord, &TDataMod::TablaGrupBeforeDelete},
      {TablaAula, &TDataMod::TablaAulaNewRecord, &TDataMod::TablaAulaBeforeDelete},
      {TablaAsig, &TDataMod::TablaAsigNewRecord, &TDataMod::TablaAsigBeforeDelete},
      {TablaAsigEstruct, &TDataMod::TablaAsigEstructNewRecord, &TDataMod::TablaAsigEstructBeforeDelete},
      {TablaAsigProf, &TDataMod::TablaAsigProfNewRecord, &TDataMod::TablaAsigProfBeforeDelete},
      {TablaAsigDepart, &TDataMod::TablaAsigDepartNewRecord, &TDataMod::TablaAsigDepartBeforeDelete},
  };
  for (const auto& r : reglas) {
    r.tabla.Eventos().newRecord = Hook(this, r.nueva);
    r.tabla.Eventos().beforeDelete = Hook(this, r.borrado);
  }
}

void TDataMod::Desconectar() {
  for (TablaDatos* t : {&TablaNomAsg, &TablaProf, &TablaGrup, &TablaAula, &TablaAsig, &TablaAsigEstruct, &TablaAsigProf,
                        &TablaAsigDepart})
    t->Eventos() = dbf::Events{};
  marco_ = nullptr;
  // The placements of deleted lines stay for the frame built next: the line
  // in the clipboard still comes back to its cells.
  apartadas_.clear();
}

void TDataMod::OlvidarColocaciones() {
  colocaciones_.clear();
  marcaPorTomar_ = 0;
  lineasApartadas_.clear();
}

// ---------------------------------------------------------------- shared pieces

int TDataMod::SlotLibre(TablaDatos& tabla, int capacidad, const std::function<bool(int)>& libreEnModelo) {
  // A row posted but not yet copied into the model holds its slot as well.
  std::vector<char> enTabla(static_cast<std::size_t>(capacidad), 0);
  {
    dbf::Table filas(tabla.Ruta());
    const int id = filas.fieldIndex("ID");
    for (filas.first(); id >= 0 && !filas.eof(); filas.next()) {
      const long long v = filas.row().asInt(id);
      if (v >= 0 && v < capacidad) enTabla[static_cast<std::size_t>(v)] = 1;
    }
  }
  for (int s = 0; s < capacidad; ++s)
    if (!enTabla[static_cast<std::size_t>(s)] && libreEnModelo(s)) return s;
  return -1;
}

void TDataMod::ArrayLleno(int capacidad) {
  Av().Advertencia(
      Formato(Av().Traducir("STablaLlena", "No caben más filas en esta tabla: el máximo es %d."), capacidad));
  throw dbf::Abort();
}

// ---------------------------------------------------------------- new rows

void TDataMod::TablaNomAsgNewRecord(dbf::Table& t) {
  if (CopiandoTablas || !marco_) return;
  Modelo& m = marco_->Datos();
  if (m.NoNuevosNomasgProfGrupAula) throw dbf::Abort();
  const int slot = SlotLibre(TablaNomAsg, MaxNomAsg, [&](int s) { return m.ListaNomAsg[s].Id == VACIO; });
  if (slot < 0) ArrayLleno(MaxNomAsg);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, 1);
    NRegistroNuevo = t.recordCount() + 1;
    PonerEntero(t, "N", NRegistroNuevo);
    PonerEntero(t, "ID", slot);
    PonerEntero(t, "POND", 1);
    Poner(t, "COLORFONDO", std::to_string(ColorPaleta(NRegistroNuevo)));
    PonerEntero(t, "ESTILOFOND", 4);
    Poner(t, "COLORFUENT", "0");
  }
  // The row offered to an empty table is no change until something is typed
  // into it (which marks the data set).
  marco_->RegistrosCambiados = 1;
}

void TDataMod::TablaProfNewRecord(dbf::Table& t) {
  NuevoRecurso(t, int(TipoRecurso::Profe));
}
void TDataMod::TablaGrupNewRecord(dbf::Table& t) {
  NuevoRecurso(t, int(TipoRecurso::Grupo));
}
void TDataMod::TablaAulaNewRecord(dbf::Table& t) {
  NuevoRecurso(t, int(TipoRecurso::Aula));
}

void TDataMod::NuevoRecurso(dbf::Table& t, int tipoEntero) {
  if (CopiandoTablas || !marco_) return;
  const TipoRecurso tipo = Tipo(tipoEntero);
  Modelo& m = marco_->Datos();
  if (m.NoNuevosNomasgProfGrupAula) throw dbf::Abort();
  TablaDatos& tabla = tipo == TipoRecurso::Profe ? TablaProf : tipo == TipoRecurso::Grupo ? TablaGrup : TablaAula;
  TRecurso* lista = m.Lista(tipo);
  const int max = Modelo::MaxRecursos(tipo);
  const int slot = SlotLibre(tabla, max, [&](int s) { return lista[s].Id == VACIO; });
  if (slot < 0 || t.recordCount() >= max) ArrayLleno(max);
  // The slot starts as a never used one: no preference, everything available,
  // no comment or cell text of an earlier entity.
  LiberarRecurso(lista[slot], tipo);
  SoltarAnotaciones(m, tipo, slot);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, slot);
    int32_t alto = INT32_MIN;
    const int n = std::clamp<int>(m.NumRecursos(tipo), 0, max);
    for (int s = 0; s < n; ++s)
      if (lista[s].Id != VACIO) alto = std::max(alto, lista[s].N);
    const int32_t orden = (alto == INT32_MIN ? 0 : alto) + 10;
    PonerEntero(t, "N", orden);
    PonerEntero(t, "ID", slot);
    Poner(t, "ABREV", std::to_string(orden));
    if (tipo == TipoRecurso::Profe) {
      PonerEntero(t, "MAXHDIA", m.MaxHoras);
      PonerEntero(t, "MINHDIA", m.MinHoras);
    } else {
      PonerEntero(t, "MAXALUM", 0);
    }
    const std::string puntos(tablas::ANCHO_CUAD, '.');
    Poner(t, "CUAD1", puntos);
    Poner(t, "CUAD2", puntos);
    marco_->Enlace().ActualizarPref();
    if (!t.post()) throw dbf::Abort();
  }
  Marcar(*marco_);
  switch (tipo) {
    case TipoRecurso::Profe:
      marco_->LeerRegProf(slot);
      break;
    case TipoRecurso::Grupo:
      marco_->LeerRegGrup(slot);
      break;
    case TipoRecurso::Aula:
      marco_->LeerRegAula(slot);
      break;
  }
}

void TDataMod::TablaAsigNewRecord(dbf::Table& t) {
  if (CopiandoTablas || !marco_) return;
  Modelo& m = marco_->Datos();
  const int slot = SlotLibre(TablaAsig, MaxAsig, [&](int s) { return DameAsig(m, s)->Id == VACIO; });
  if (slot < 0) ArrayLleno(MaxAsig);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, slot);
    NRegistroNuevo = t.recordCount() + 1;
    PonerEntero(t, "ID", slot);
    PonerEntero(t, "N", NRegistroNuevo);
    Poner(t, "ASIG", ".");
    EnlaceMarco& e = marco_->Enlace();
    // A new line satisfies the quick filters, so it stays in the filtered grid.
    const std::pair<FiltroRapido, const char*> filtros[] = {{FiltroRapido::CBAsigFiltro, "ASIG"},
                                                            {FiltroRapido::CBProfFiltro, "PROF"},
                                                            {FiltroRapido::CBGrupFiltro, "GRUP"},
                                                            {FiltroRapido::CBAulaFiltro, "AULA0"}};
    for (const auto& [combo, campo] : filtros) {
      const std::string texto = text::utf8ToCp1252(e.TextoFiltro(combo));
      if (!text::trim(texto).empty()) Poner(t, campo, texto);
    }
    // The connection filter: a number of a connection goes to NCON or, for a
    // flexible connection, to NCONFLEX; any other text sets nothing.
    const std::string conex = text::utf8ToCp1252(e.TextoFiltro(FiltroRapido::CBConexFiltro));
    long long n = 0;
    if (!text::trim(conex).empty() && NumeroEntero(conex, n) && n >= 1 && n <= 999)
      Poner(t, m.ListaConexiones[n].TipoDistrib != 0 ? "NCONFLEX" : "NCON", conex);
    // Ordering by N stores the new line at once (but not the first of a table).
    if (NRegistroNuevo > 1) TablaAsig.SetIndice("N");
  }
  Marcar(*marco_);
}

void TDataMod::TablaAsigEstructNewRecord(dbf::Table& t) {
  if (CopiandoTablas || !marco_) return;
  Modelo& m = marco_->Datos();
  const int slot = SlotLibre(TablaAsigEstruct, MaxAsig, [&](int s) { return DameAsig(m, s)->Id == VACIO; });
  if (slot < 0) ArrayLleno(MaxAsig);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, slot);
    SinControles controles(marco_->Enlace(), TablaAsigEstruct);
    PonerEntero(t, "ID", slot);
    PonerEntero(t, "N", NRegistroNuevo);
    Poner(t, "ASIG", ".");
    auto abrevDe = [](TablaDatos& maestra, const char* campo) {
      return maestra.Active() ? maestra->row().asString(campo) : std::string();
    };
    switch (marco_->Enlace().PaginaActiva()) {
      case PaginaMarco::TabProfes:
        Poner(t, "PROF", abrevDe(TablaProf, "ABREV"));
        break;
      case PaginaMarco::TabGrupos:
        Poner(t, "GRUP", abrevDe(TablaGrup, "ABREV"));
        break;
      case PaginaMarco::TabAulas: {
        const std::string aula = abrevDe(TablaAula, "ABREV");
        Poner(t, "AULA0", aula);
        for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) Poner(t, c, "");
        if (aula == "*") PonerEntero(t, "AULAN", VARIOS);
        break;
      }
      case PaginaMarco::TabConex: {
        const std::string abrev = abrevDe(TablaConex, "ABREV");
        const long long n = NumeroInicial(abrev);
        const bool flexible = n >= 0 && n < MAX_CONEXIONES && m.ListaConexiones[n].TipoDistrib != 0;
        Poner(t, flexible ? "NCONFLEX" : "NCON", abrev);
        break;
      }
      case PaginaMarco::Otra:
        break;
    }
    TablaAsigEstruct.SetIndice("N");
  }
  Marcar(*marco_);
}

void TDataMod::TablaAsigProfNewRecord(dbf::Table& t) {
  if (CopiandoTablas || !marco_) return;
  Modelo& m = marco_->Datos();
  if (TablaNomAsgList.Active()) TablaNomAsgList->first();
  const int slot = SlotLibre(TablaAsigProf, MaxAsigProf, [&](int s) { return m.ListaAsigProf[s].Id == VACIO; });
  if (slot < 0) ArrayLleno(MaxAsigProf);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, slot);
    NRegistroNuevo = t.recordCount() + 1;
    PonerEntero(t, "ID", slot);
    PonerEntero(t, "N", NRegistroNuevo);
    Poner(t, "ASIG", ".");
  }
  Marcar(*marco_);
}

void TDataMod::TablaAsigDepartNewRecord(dbf::Table& t) {
  if (CopiandoTablas || !marco_) return;
  Modelo& m = marco_->Datos();
  const int slot = SlotLibre(TablaAsigDepart, MaxAsigDepart, [&](int s) { return m.ListaAsigDepart[s].Id == VACIO; });
  if (slot < 0) ArrayLleno(MaxAsigDepart);
  {
    auto nuevo = dbf::Guard<int32_t>(RegistroNuevo, 1);
    if (NRegistroNuevo < 1) NRegistroNuevo = t.recordCount() + 1;
    t.field("MARCA").setBool(true);
    Poner(t, "DEPART", TablaDepart.Active() ? TablaDepart->row().asString("DEP") : std::string());
    PonerEntero(t, "ID", slot);
    PonerEntero(t, "N", NRegistroNuevo);
    Poner(t, "ASIG", ".");
  }
  if (!t.post()) throw dbf::Abort();
  Marcar(*marco_);
  t.edit();  // the user goes on editing the stored line
}

void TDataMod::TablaNomAsgPlNewRecord(dbf::Table& t) {
  PonerEntero(t, "N", NRegistroNuevo);
  PonerEntero(t, "POND", 1);
  Poner(t, "COLORFONDO", std::to_string(ColorPaleta(std::max(NRegistroNuevo, 0))));
  PonerEntero(t, "ESTILOFOND", 4);
  Poner(t, "COLORFUENT", "0");
}

void TDataMod::TablaAsigCurPlNewRecord(dbf::Table& t) {
  PonerEntero(t, "N", NRegistroNuevo);
  Poner(t, "NIVCUR", TablaNivCurPl.Active() ? TablaNivCurPl->row().asString("NIVCUR") : std::string());
}

// ---------------------------------------------------------------- deletions

void TDataMod::TablaNomAsgBeforeDelete(dbf::Table& t) {
  if (!marco_) return;
  Modelo& m = marco_->Datos();
  if (m.NoNuevosNomasgProfGrupAula) throw dbf::Abort();
  const long long id = t.row().asInt("ID");
  if (id < 0 || id >= MaxNomAsg) return;  // the row mirrors no slot
  const int s = static_cast<int>(id);
  m.ListaNomAsg[s] = TNomAsg{};
  m.ListaNomAsg[s].Id = VACIO;
  m.NumNomAsg = Recontar(MaxNomAsg, [&](int i) { return m.ListaNomAsg[i].Id != VACIO; });
  marco_->RegistrosCambiados = 1;
  m.DatosModificados = 1;

  const int numAsig = std::clamp<int>(m.NumAsig, 0, MaxAsig);
  for (int i = 0; i < numAsig; ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.IndNomAsg == s) {
      text::copyToField(a.Asig, "-");
      a.IndNomAsg = VACIO;
    }
    if (a.IndActiv == s) {
      text::copyToField(a.Activ, "-");
      a.IndActiv = VACIO;
    }
  }
  marco_->CargarAsig();
  const int numAsigProf = std::clamp<int>(m.NumAsigProf, 0, MaxAsigProf);
  for (int i = 0; i < numAsigProf; ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.IndNomAsg != s) continue;
    text::copyToField(p.Asig, "-");
    p.IndNomAsg = VACIO;
  }
  marco_->CargarAsigProf();
  for (int i = 0; i <= UltimaSesion(m); ++i)
    if (m.ListaSesiones[i].IndNomAsg == s) m.ListaSesiones[i].IndNomAsg = VACIO;
  // Department lines keep what the user planned, and name the subject as the
  // lines do: "-", no subject.
  const int numDepart = std::clamp<int>(m.NumAsigDepart, 0, MaxAsigDepart);
  bool depart = false;
  for (int i = 0; i < numDepart; ++i) {
    TAsigDepart& d = m.ListaAsigDepart[i];
    if (d.Id == VACIO || d.IndNomAsg != s) continue;
    text::copyToField(d.Asig, "-");
    d.IndNomAsg = VACIO;
    depart = true;
  }
  if (depart) marco_->CargarAsigDepart();
}

void TDataMod::TablaProfBeforeDelete(dbf::Table& t) {
  BorrarRecurso(t, int(TipoRecurso::Profe));
}
void TDataMod::TablaGrupBeforeDelete(dbf::Table& t) {
  BorrarRecurso(t, int(TipoRecurso::Grupo));
}
void TDataMod::TablaAulaBeforeDelete(dbf::Table& t) {
  BorrarRecurso(t, int(TipoRecurso::Aula));
}

namespace {

// The deletion of the teacher, group or room in slot s, step by step
// (BorrarRecurso): whether anything names it, freeing the slot, and detaching
// the sessions, lines and teacher-plan rows that name it.
struct BorradoRecurso {
  Modelo& m;
  const TipoRecurso tipo;
  const int s;
  const int max;
  TRecurso* const lista;
  const std::string abrev;  // the slot's abbreviation, else the row's
  const int numAsig, numAsigProf, numDepart;

  BorradoRecurso(Modelo& modelo, TipoRecurso t, int slot, const std::string& abrevFila)
      : m(modelo),
        tipo(t),
        s(slot),
        max(Modelo::MaxRecursos(t)),
        lista(modelo.Lista(t)),
        abrev(text::fieldView(lista[slot].Abrev).empty() ? std::string_view(abrevFila)
                                                         : text::fieldView(lista[slot].Abrev)),
        numAsig(std::clamp<int>(modelo.NumAsig, 0, MaxAsig)),
        numAsigProf(std::clamp<int>(modelo.NumAsigProf, 0, MaxAsigProf)),
        numDepart(std::clamp<int>(modelo.NumAsigDepart, 0, MaxAsigDepart)) {}

  template <class Fila>
  bool FilaPlanUsa(const Fila& fila) const {
    return std::find(std::begin(fila.IndProfes), std::end(fila.IndProfes), s) != std::end(fila.IndProfes);
  }
  bool LineaUsa(TAsig& a) const {
    return IndiceLinea(a, tipo) == s || (tipo == TipoRecurso::Aula && NombraAula(a, abrev));
  }

  // Whether a session, a line or (for a teacher) a teacher-plan row names it.
  bool Usado() const {
    bool usado = false;
    for (int i = 0; i <= UltimaSesion(m) && !usado; ++i) usado = SesionUsa(m.ListaSesiones[i], tipo, s);
    for (int i = 0; i < numAsig && !usado; ++i) usado = LineaUsa(*DameAsig(m, i));
    if (tipo == TipoRecurso::Profe) {
      for (int i = 0; i < numAsigProf && !usado; ++i) usado = FilaPlanUsa(m.ListaAsigProf[i]);
      for (int i = 0; i < numDepart && !usado; ++i) usado = FilaPlanUsa(m.ListaAsigDepart[i]);
    }
    return usado;
  }

  // The slot is freed with its comment and cell texts, and the kind counted again.
  void Liberar(MarcoDatosTablas& marco) {
    SoltarAnotaciones(m, tipo, s);
    LiberarRecurso(lista[s], tipo);
    m.NumRecursos(tipo) = Recontar(max, [&](int i) { return lista[i].Id != VACIO; });
    Marcar(marco);
  }

  // Sessions that name the entity leave the timetable (with their rings, which
  // are no longer fixed) while the grids still hold them, then lose the entity.
  void QuitarDeSesiones() {
    for (int i = 0; i <= UltimaSesion(m); ++i) {
      TSesion& x = m.ListaSesiones[i];
      if (!SesionUsa(x, tipo, s)) continue;
      QuitarDelHorario(m, i);
      for (int32_t* c : CamposSesion(x, tipo))
        if (*c == s) *c = VACIO;
    }
  }

  // Lines lose the entity (its text and index; a room, every room column that
  // names it, not only the first), and the lines are counted again.
  void QuitarDeLineas() {
    for (int i = 0; i < numAsig; ++i) {
      TAsig& a = *DameAsig(m, i);
      if (!LineaUsa(a)) continue;
      int32_t& ind = IndiceLinea(a, tipo);
      if (ind == s) {
        char* texto = tipo == TipoRecurso::Profe ? a.Prof : tipo == TipoRecurso::Grupo ? a.Grup : a.Aula[0];
        std::memset(texto, 0, LON_ABREV);
        ind = VACIO;
      }
      if (tipo == TipoRecurso::Aula) {
        for (auto& aula : a.Aula)
          if (text::fieldView(aula) == abrev) std::memset(aula, 0, LON_ABREV);
        ResolverAulas(m, a);
      }
    }
    m.NumAsig = Recontar(MaxAsig, [&](int i) { return DameAsig(m, i)->Id != VACIO; });
  }

  // A line whose rooms are a list or a pattern may have admitted the room
  // without naming it: it resolves its rooms again (a pattern that matched
  // only this room now names none). True when a line changed.
  bool ResolverListasDeAulas() {
    bool cambiada = false;
    for (int i = 0; i < numAsig; ++i) {
      TAsig& a = *DameAsig(m, i);
      if (a.Id == VACIO || a.IndAula != VARIOS) continue;
      ResolverAulas(m, a);
      cambiada = cambiada || a.IndAula != VARIOS;
    }
    return cambiada;
  }

  // The teacher leaves the first n teacher-plan rows; true when a row named it.
  template <class Filas>
  bool QuitarDeFilasPlan(Filas& filas, int n) const {
    bool quitado = false;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < NUM_PR; ++k)
        if (filas[i].IndProfes[k] == s) {
          std::memset(filas[i].Pr[k], 0, LON_ABREV);
          filas[i].IndProfes[k] = VACIO;
          quitado = true;
        }
    return quitado;
  }
};

}  // namespace

void TDataMod::BorrarRecurso(dbf::Table& t, int tipoEntero) {
  if (!marco_) return;
  const TipoRecurso tipo = Tipo(tipoEntero);
  Modelo& m = marco_->Datos();
  if (m.NoNuevosNomasgProfGrupAula) throw dbf::Abort();
  const long long id = t.row().asInt("ID");
  const std::string abrevFila = t.row().asString("ABREV");
  if (tipo != TipoRecurso::Grupo && abrevFila == "*" && id == VARIOS) throw dbf::Abort();
  if (id < 0 || id >= Modelo::MaxRecursos(tipo)) return;  // the row mirrors no slot
  BorradoRecurso b(m, tipo, static_cast<int>(id), abrevFila);
  if (!b.Usado()) {
    b.Liberar(*marco_);
    QuitarDeColocaciones(tipoEntero, static_cast<int>(id));
    if (tipo == TipoRecurso::Aula && b.ResolverListasDeAulas()) {
      SesionesSegunAulasDeLineas(m);
      marco_->CargarAsig();
      TablaAsigEstruct.Open();
    }
    return;
  }
  const std::string pregunta =
      Av().Traducir("SAsigUsada",
                    "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede cambiar "
                    "la abreviatura. ¿Borrar?");
  if (!Av().PreguntarSiNo(pregunta)) throw dbf::Abort();
  b.QuitarDeSesiones();
  QuitarDeColocaciones(tipoEntero, static_cast<int>(id));
  b.Liberar(*marco_);
  b.QuitarDeLineas();
  // A line that lost a room of its list or pattern may have one room left, or
  // none: its sessions follow it.
  if (tipo == TipoRecurso::Aula) {
    b.ResolverListasDeAulas();
    SesionesSegunAulasDeLineas(m);
  }
  marco_->CargarAsig();
  TablaAsigEstruct.Open();
  if (tipo != TipoRecurso::Profe) return;
  b.QuitarDeFilasPlan(m.ListaAsigProf, b.numAsigProf);
  marco_->CargarAsigProf();
  if (b.QuitarDeFilasPlan(m.ListaAsigDepart, b.numDepart)) marco_->CargarAsigDepart();
}

namespace {

// Sessions kept in another unit (half hours switched on or off since) as
// sessions of the unit `u` now, on the same cells: an hour of whole hours is
// two halves in a row; of two halves of a block, the one that starts its
// hour stands for the hour.
std::vector<TSesion> EnUnidad(const std::vector<TSesion>& v, int u) {
  std::vector<TSesion> r;
  for (const TSesion& x : v) {
    if (u <= 0 || x.Duracion <= 0 || x.Duracion == u) {
      r.push_back(x);
    } else if (x.Duracion > u) {
      const int n = x.Duracion / u;
      for (int k = 0; k < n; ++k) {
        TSesion y = x;
        y.Duracion = static_cast<int8_t>(u);
        y.PosBloque = static_cast<int16_t>(x.PosBloque * n + k);
        y.LongBloque = static_cast<int16_t>(x.LongBloque * n);
        if (x.Inicio >= 0) y.Inicio = x.Inicio + k * u;
        r.push_back(y);
      }
    } else if (const int n = u / x.Duracion; x.PosBloque % n == 0) {
      TSesion y = x;
      y.Duracion = static_cast<int8_t>(u);
      y.PosBloque = static_cast<int16_t>(x.PosBloque / n);
      y.LongBloque = static_cast<int16_t>(std::max(1, x.LongBloque / n));
      r.push_back(y);
    }
  }
  return r;
}

}  // namespace

void TDataMod::TablaAsigBeforeDelete(dbf::Table& t) {
  if (!marco_) return;
  const long long id = t.row().asInt("ID");
  if (id < 0 || id >= MaxAsig) return;
  ApartarLinea(static_cast<int32_t>(id));
}

SemanaDatos TDataMod::SemanaActual() {
  const Modelo& m = marco_->Datos();
  return Ajustes ? SemanaDeAjustes(*Ajustes, m.Dias, m.Horas) : SemanaPorDefecto(m.Dias, m.Horas);
}

void TDataMod::ApartarLinea(int32_t s) {
  if (!marco_ || s < 0 || s >= MaxAsig) return;
  Modelo& m = marco_->Datos();
  auto guardada = std::make_shared<ColocacionBorrada>();
  guardada->slot = s;
  guardada->linea = *DameAsig(m, s);
  lineasApartadas_.push_back({s, guardada->linea});
  guardada->semana = SemanaActual();
  const int unidad = m.UnidadSesion();
  std::vector<std::pair<int32_t, int32_t>> companeras;  // a partner of each placed ring, its start
  // What the user had accepted of its cells: the line may keep it when it
  // comes back.
  guardada->incumplidas = Incumplimientos(m, [s](const TSesion& x) { return x.IndAsig == s; });
  // Every session as it stands first: taking one off takes its whole block.
  static const Configuracion sinAjustes{};
  for (int i = 0; i <= UltimaSesion(m); ++i)
    if (const TSesion& x = m.ListaSesiones[i]; x.IndAsig == s) {
      guardada->sesiones.push_back(x);
      if (x.Inicio >= 0) guardada->nombres[x.Inicio] = NombreCelda(Ajustes ? *Ajustes : sinAjustes, m.Horas, x.Inicio);
    }
  for (int i = 0; i <= UltimaSesion(m); ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig != s || x.Inicio < 0) continue;
    const int inicio = x.Inicio - (x.ColBloque + x.PosBloque) * unidad;
    const std::vector<int32_t> otras = CompanerasColocadas(m, i, s);
    if (!otras.empty()) companeras.push_back({otras.front(), inicio});
    QuitarSesion(m, i);
  }
  // The line's members become placeholders of their rings: no subject,
  // group, teacher or room of their own, so that nothing counts them as a
  // use of one. The other members go back where they ran; those that no
  // longer fit there are named.
  for (int i = 0; i <= UltimaSesion(m); ++i) {
    TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig != s) continue;
    x.IndAsig = x.IndNomAsg = x.IndGrupo = x.IndProfe = x.IndProfeElegido = x.IndProfeGuardado = x.IndAula =
        x.IndAulaElegida = x.IndAulaGuardada = x.IndGrupoReasig = x.IndProfeReasig = x.IndAulaReasig = VACIO;
  }
  for (const auto& [c, inicio] : companeras) {
    if (AnilloColocado(m, c) || PonerSesion(m, c, inicio)) continue;
    // Off the timetable, a partner is no longer fixed.
    RecorrerAnillo(m, c, [&](int i) {
      m.ListaSesiones[i].Marcas &= static_cast<uint8_t>(~MARCA_FIJA);
      if (SesionReal(m.ListaSesiones[i])) apartadas_.push_back({i, m.ListaSesiones[i].IndAsig});
      return false;
    });
  }
  // Kept placed or not: an unplaced line comes back unplaced, with what the
  // user set on its sessions (a reassignment), not as a new line would.
  // A mark nobody took (a row cleared, a record's lines deleted) can never
  // be asked for: its placement goes.
  if (marcaPorTomar_ != 0) colocaciones_.erase(marcaPorTomar_);
  marcaPorTomar_ = ++ultimaMarca_;
  colocaciones_[marcaPorTomar_] = std::move(guardada);
  LiberarAsig(*DameAsig(m, s));
  m.NumAsig = Recontar(MaxAsig, [&](int i) { return DameAsig(m, i)->Id != VACIO; });
  Marcar(*marco_);
}

void TDataMod::QuitarDeColocaciones(int tipoEntero, int slot) {
  const TipoRecurso tipo = Tipo(tipoEntero);
  // A line held apart brings back what the user set on its sessions (the
  // teacher or room chosen, a reassignment; the first field is the line's
  // own, which its row brings back): one that names the entity loses it as
  // the sessions on the timetable do, and comes back unplaced, not fixed.
  for (auto& guardada : colocaciones_) {
    if (!guardada.second) continue;
    for (TSesion& x : guardada.second->sesiones) {
      const std::vector<int32_t*> campos = CamposSesion(x, tipo);
      bool usa = false;
      for (std::size_t k = 1; k < campos.size(); ++k)
        if (*campos[k] == slot) {
          *campos[k] = VACIO;
          usa = true;
        }
      if (!usa) continue;
      x.Inicio = -1;
      x.Marcas &= static_cast<uint8_t>(~MARCA_FIJA);
    }
  }
}

void TDataMod::RenombrarEnColocaciones(const std::function<void(TAsig&)>& renombrar) {
  for (auto& guardada : colocaciones_)
    if (guardada.second) renombrar(guardada.second->linea);
}

int64_t TDataMod::TomarMarca() {
  return std::exchange(marcaPorTomar_, 0);
}

std::vector<std::pair<int32_t, int32_t>> TDataMod::TomarSesionesApartadas() {
  std::vector<std::pair<int32_t, int32_t>> v;
  v.swap(apartadas_);
  return v;
}

std::vector<std::pair<int32_t, TAsig>> TDataMod::TomarLineasApartadas() {
  std::vector<std::pair<int32_t, TAsig>> v;
  v.swap(lineasApartadas_);
  return v;
}

std::vector<TSesion> TDataMod::TomarColocacion(int64_t marca, int32_t slotNuevo,
                                               std::vector<Incumplimiento>* incumplidas,
                                               std::vector<std::string>* fuera, bool otraCelda) {
  const auto it = colocaciones_.find(marca);
  if (marca == 0 || it == colocaciones_.end() || !marco_) return {};
  const std::shared_ptr<ColocacionBorrada> c = it->second;
  colocaciones_.erase(it);
  const int32_t slotBorrado = c->slot;
  const Modelo& m = marco_->Datos();
  const TAsig* linea = DameAsig(m, slotNuevo);
  if (!linea || !MismaLinea(*linea, c->linea, otraCelda)) return {};
  // Each cell of the week it left stands for its weekday and hour in this
  // one; a session whose day or hour is gone comes back unplaced, named.
  const SemanaDatos ahora = SemanaActual();
  const bool otraSemana = !(ahora == c->semana);
  std::vector<TSesion> v = c->sesiones;
  for (TSesion& x : v) {
    x.IndAsig = slotNuevo;
    if (!otraSemana || x.Inicio < 0) continue;
    const int celda = CeldaEnOtraSemana(c->semana, ahora, x.Inicio);
    if (celda < 0 && fuera) fuera->push_back(c->nombres[x.Inicio]);
    x.Inicio = celda;
  }
  v = EnUnidad(v, m.UnidadSesion());
  if (incumplidas) {
    *incumplidas = c->incumplidas;
    for (Incumplimiento& b : *incumplidas) {
      if (b.Linea == slotBorrado) b.Linea = slotNuevo;
      if (b.Dueno == DuenoRegla::Linea && b.Indice == slotBorrado) b.Indice = slotNuevo;
    }
  }
  return v;
}

void TDataMod::TablaAsigEstructBeforeDelete(dbf::Table& t) {
  TablaAsigBeforeDelete(t);
}

void TDataMod::TablaAsigProfBeforeDelete(dbf::Table& t) {
  if (!marco_) return;
  Modelo& m = marco_->Datos();
  const long long id = t.row().asInt("ID");
  if (id < 0 || id >= MaxAsigProf) return;
  LiberarFilaPlan(m.ListaAsigProf[id]);
  m.NumAsigProf = Recontar(MaxAsigProf, [&](int i) { return m.ListaAsigProf[i].Id != VACIO; });
  Marcar(*marco_);
}

void TDataMod::TablaAsigDepartBeforeDelete(dbf::Table& t) {
  if (!marco_) return;
  Modelo& m = marco_->Datos();
  const long long id = t.row().asInt("ID");
  if (id < 0 || id >= MaxAsigDepart) return;
  LiberarFilaPlan(m.ListaAsigDepart[id]);
  m.NumAsigDepart = Recontar(MaxAsigDepart, [&](int i) { return m.ListaAsigDepart[i].Id != VACIO; });
  Marcar(*marco_);
}

// ---------------------------------------------------------------- template postings

void TDataMod::TablaNivCurPlBeforePost(dbf::Table& t) {
  if (!TablaNivCurPl.Active() || t.state() != dbf::Table::State::Insert) return;
  const std::string nivel = t.row().asString("NIVEL");
  const std::string curso = t.row().asString("CURSO");
  if (nivel.empty() || curso.empty()) return;
  const std::string clave = nivel + curso;
  dbf::Table otra(TablaNivCurPl.Ruta());
  otra.setTag("NIVCUR");
  if (otra.findKey({clave})) {
    Av().Advertencia(Av().Traducir("SCursoExist", "Este curso ya existe."));
    throw dbf::Abort();
  }
  Poner(t, "NIVCUR", clave);
}

namespace {

// Another row of a template table than the one being stored whose ABREV is
// `abrev` in any letter case (and, with `nivcur`, of that level/course).
bool OtraConAbrev(const std::filesystem::path& ruta, const dbf::Table& t, const std::string& abrev,
                  const std::optional<std::string>& nivcur = std::nullopt) {
  const long propia = t.state() == dbf::Table::State::Edit ? t.recordNumber() : 0;
  dbf::Table otra(ruta);
  for (otra.first(); !otra.eof(); otra.next()) {
    if (propia && otra.recordNumber() == propia) continue;
    if (nivcur && otra.row().asString("NIVCUR") != *nivcur) continue;
    if (text::equalsNoCase1252(text::trim(otra.row().asString("ABREV")), abrev)) return true;
  }
  return false;
}

// A text of figures and "½" (and `mas`), as the template's masks allow.
bool SoloCifrasYMedio(std::string_view s, std::string_view mas = {}) {
  return std::all_of(s.begin(), s.end(), [&](char c) {
    return (c >= '0' && c <= '9') || c == '\xBD' || mas.find(c) != std::string_view::npos;
  });
}

}  // namespace

// The checks of a template row run whenever it is stored: "Insertar línea"
// stores an empty row at once, which the user then types into.
void TDataMod::TablaNomAsgPlBeforePost(dbf::Table& t) {
  if (!TablaNomAsgPl.Active() || CopiandoTablas) return;
  const std::string abrev(text::trim(t.row().asString("ABREV")));
  if (!abrev.empty() && OtraConAbrev(TablaNomAsgPl.Ruta(), t, abrev)) {
    Av().Advertencia(Av().Traducir("SAsigExist", "Esta asignatura ya existe."));
    throw dbf::Abort();
  }
  // The weight is edited from 1 to 5.
  if (!t.row().isNull("POND") && (t.row().asDouble("POND") < 1 || t.row().asDouble("POND") > 5)) {
    Av().Advertencia(Av().Traducir("SPondFuera", "La ponderación va de 1 a 5."));
    throw dbf::Abort();
  }
}

void TDataMod::TablaAsigCurPlBeforePost(dbf::Table& t) {
  if (!TablaAsigCurPl.Active() || CopiandoTablas) return;
  const std::string abrev(text::trim(t.row().asString("ABREV")));
  // A new row belongs to the current level/course; a stored one to its own.
  const std::string nivcur = t.state() == dbf::Table::State::Insert
                                 ? (TablaNivCurPl.Active() ? TablaNivCurPl->row().asString("NIVCUR") : std::string())
                                 : t.row().asString("NIVCUR");
  if (!abrev.empty() && OtraConAbrev(TablaAsigCurPl.Ruta(), t, abrev, nivcur)) {
    Av().Advertencia(Av().Traducir("SAsigExist", "Esta asignatura ya existe."));
    throw dbf::Abort();
  }
  if (!SoloCifrasYMedio(text::trim(t.row().asString("NHORAS")))) {
    Av().Advertencia(Av().Traducir("SHorasPlantilla", "Nº de horas: solo cifras y ½ (hasta 3)."));
    throw dbf::Abort();
  }
  if (!SoloCifrasYMedio(text::trim(t.row().asString("SESIONES")), ".")) {
    Av().Advertencia(Av().Traducir("SSesionesPlantilla", "Sesiones: solo cifras, ½ y '.' (hasta 14)."));
    throw dbf::Abort();
  }
}

}  // namespace vardes
