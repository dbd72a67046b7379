#include "entry/propagacion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/claves.h"
#include "core/colocacion.h"
#include "core/comprobaciones_previas.h"
#include "core/medidas.h"
#include "core/traduccion.h"
#include "entry/filtros_lineas.h"
#include "entry/renumerar.h"
#include "platform/text.h"

namespace vardes {

namespace {

template <std::size_t N>
bool Copiar(char (&destino)[N], std::string_view texto) {
  if (text::fieldView(destino) == texto) return false;
  text::copyToField(destino, texto);
  return true;
}

int NumAsig(const Modelo& m) {
  return std::clamp<int>(m.NumAsig, 0, MaxAsig);
}
int NumAsigProf(const Modelo& m) {
  return std::clamp<int>(m.NumAsigProf, 0, MaxAsigProf);
}

bool Insertando(TablaDatos& t) {
  return t.Active() && t->state() == dbf::Table::State::Insert;
}

}  // namespace

bool RenombrarNomAsgEnLineas(Modelo& m, int slot) {
  if (slot < 0 || slot >= MaxNomAsg) return false;
  const std::string_view abrev = text::fieldView(m.ListaNomAsg[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsig(m); ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    if (a.IndNomAsg == slot) cambio = Copiar(a.Asig, abrev) || cambio;
    // The activity keeps naming the same subject under its new abbreviation.
    if (a.IndActiv == slot) cambio = Copiar(a.Activ, abrev) || cambio;
  }
  return cambio;
}

bool RenombrarNomAsgEnAsigProf(Modelo& m, int slot) {
  if (slot < 0 || slot >= MaxNomAsg) return false;
  const std::string_view abrev = text::fieldView(m.ListaNomAsg[slot].Abrev);
  bool cambio = false;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id != VACIO && p.IndNomAsg == slot) cambio = Copiar(p.Asig, abrev) || cambio;
  }
  return cambio;
}

namespace {

// Whether lines naming `codigo` named the record in `slot`: the code is not
// empty and no record of the kind before it has it (a code resolves to the
// first record that has it).
bool CodigoDelRegistro(const Modelo& m, TipoRecurso tipo, int slot, std::string_view codigo) {
  if (codigo.empty()) return false;
  const TRecurso* lista = m.Lista(tipo);
  for (int i = 0; i < slot; ++i)
    if (lista[i].Id != VACIO && text::fieldView(lista[i].Abrev) == codigo) return false;
  return true;
}

}  // namespace

bool RenombrarRecursoEnLineas(Modelo& m, TipoRecurso tipo, int slot, std::string_view antiguo) {
  if (slot < 0 || slot >= Modelo::MaxRecursos(tipo)) return false;
  const std::string_view abrev = text::fieldView(m.Lista(tipo)[slot].Abrev);
  if (abrev == antiguo || !CodigoDelRegistro(m, tipo, slot, antiguo)) return false;
  bool cambio = false;
  for (int i = 0; i < NumAsig(m); ++i) {
    TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    switch (tipo) {
      case TipoRecurso::Profe:
        if (text::fieldView(a.Prof) == antiguo) cambio = Copiar(a.Prof, abrev) || cambio;
        break;
      case TipoRecurso::Grupo:
        if (text::fieldView(a.Grup) == antiguo) cambio = Copiar(a.Grup, abrev) || cambio;
        break;
      case TipoRecurso::Aula:
        // Wherever the room stands among the line's rooms.
        for (auto& aula : a.Aula)
          if (text::fieldView(aula) == antiguo) cambio = Copiar(aula, abrev) || cambio;
        break;
    }
  }
  return cambio;
}

bool RenombrarProfeEnAsigProf(Modelo& m, int slot, std::string_view antiguo) {
  if (slot < 0 || slot >= MaxProfes) return false;
  const std::string_view abrev = text::fieldView(m.ListaProfes[slot].Abrev);
  if (abrev == antiguo || !CodigoDelRegistro(m, TipoRecurso::Profe, slot, antiguo)) return false;
  bool cambio = false;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k)
      if (text::fieldView(p.Pr[k]) == antiguo) cambio = Copiar(p.Pr[k], abrev) || cambio;
  }
  return cambio;
}

namespace {

// How the messages name a record of the kind: "el profesor nº 3 (Ana
// Núñez)", "el grupo nº 2", "el aula nº 1 (Aula de música)"; capitalised
// at the start of a sentence.
std::string RegistroNombrado(const Modelo& m, TipoRecurso tipo, int slot, bool inicio) {
  const TRecurso& r = m.Lista(tipo)[slot];
  std::string s = tipo == TipoRecurso::Profe   ? Mensaje("SElProfesor", "el profesor")
                  : tipo == TipoRecurso::Grupo ? Mensaje("SElGrupo", "el grupo")
                                               : Mensaje("SElAula", "el aula");
  if (inicio && !s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  s += " nº " + std::to_string(r.N);
  const std::string_view nombre = text::trim(text::fieldView(r.Nombre));
  if (tipo != TipoRecurso::Grupo && !nombre.empty()) s += " (" + text::cp1252ToUtf8(nombre) + ")";
  return s;
}

// Lines, subjects-of-teachers entries and sessions that name the record in
// `slot` by `codigo` or by its slot.
int Usos(const Modelo& m, TipoRecurso tipo, int slot, std::string_view codigo, int& lineas) {
  lineas = 0;
  const bool suyo = CodigoDelRegistro(m, tipo, slot, codigo);
  for (int i = 0; i < NumAsig(m); ++i) {
    const TAsig& a = *DameAsig(m, i);
    if (a.Id == VACIO) continue;
    bool usa = false;
    switch (tipo) {
      case TipoRecurso::Profe:
        usa = a.IndProfe == slot || (suyo && text::fieldView(a.Prof) == codigo);
        break;
      case TipoRecurso::Grupo:
        usa = a.IndGrupo == slot || (suyo && text::fieldView(a.Grup) == codigo);
        break;
      case TipoRecurso::Aula:
        usa = a.IndAula == slot;
        for (const auto& aula : a.Aula) usa = usa || (suyo && text::fieldView(aula) == codigo);
        break;
    }
    lineas += usa ? 1 : 0;
  }
  int otros = 0;
  if (tipo == TipoRecurso::Profe)
    for (int i = 0; i < NumAsigProf(m); ++i) {
      const TAsigProf& p = m.ListaAsigProf[i];
      if (p.Id == VACIO) continue;
      for (int k = 0; k < NUM_PR; ++k)
        otros += p.IndProfes[k] == slot || (suyo && text::fieldView(p.Pr[k]) == codigo) ? 1 : 0;
    }
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; m.ListaSesiones && i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const int32_t campos[3][3] = {{x.IndProfe, x.IndProfeElegido, x.IndProfeReasig},
                                  {x.IndGrupo, x.IndGrupo, x.IndGrupoReasig},
                                  {x.IndAula, x.IndAulaElegida, x.IndAulaReasig}};
    const auto& c = campos[tipo == TipoRecurso::Profe ? 0 : tipo == TipoRecurso::Grupo ? 1 : 2];
    otros += SesionReal(x) && (c[0] == slot || c[1] == slot || c[2] == slot) ? 1 : 0;
  }
  return lineas + otros;
}

}  // namespace

std::string CodigoRechazado(const Modelo& m, TipoRecurso tipo, int slot, std::string_view nuevo) {
  if (slot < 0 || slot >= Modelo::MaxRecursos(tipo) || m.Lista(tipo)[slot].Id == VACIO) return {};
  const std::string codigo(text::trimRight(nuevo));
  const std::string_view actual = text::fieldView(m.Lista(tipo)[slot].Abrev);
  if (codigo == actual) return {};
  const std::string sigue =
      FormatearMensaje(Mensaje("SCodigoSigue", " El código sigue siendo «%s»."), {text::cp1252ToUtf8(actual)});
  if (codigo.empty()) {
    int lineas = 0;
    if (Usos(m, tipo, slot, actual, lineas) == 0) return {};
    const std::string quien = RegistroNombrado(m, tipo, slot, true);
    return (lineas > 0 ? FormatearMensaje(Mensaje("SCodigoVacioLineas",
                                                  "%s no puede quedar sin código: lo usan %d "
                                                  "líneas."),
                                          {quien, lineas})
                       : FormatearMensaje(Mensaje("SCodigoVacioUsado",
                                                  "%s no puede quedar sin código: lo usan sus "
                                                  "sesiones o las asignaturas de profesores."),
                                          {quien})) +
           sigue;
  }
  if (codigo.front() == '*' || codigo.back() == '*')
    return FormatearMensaje(Mensaje("SCodigoComodin",
                                    "Un código que empieza o acaba en «*» nombra a varios a "
                                    "la vez: no puede ser el de uno solo."),
                            {}) +
           sigue;
  const TRecurso* lista = m.Lista(tipo);
  const int n = std::clamp<int>(m.NumRecursos(tipo), 0, Modelo::MaxRecursos(tipo));
  for (int i = 0; i < n; ++i)
    if (i != slot && lista[i].Id != VACIO && text::fieldView(lista[i].Abrev) == codigo)
      return FormatearMensaje(Mensaje("SCodigoDeOtro",
                                      "El código «%s» ya lo tiene %s: dos no pueden compartirlo, "
                                      "sus líneas se mezclarían."),
                              {text::cp1252ToUtf8(codigo), RegistroNombrado(m, tipo, i, false)}) +
             sigue;
  return {};
}

std::vector<std::string> ResumenAsigProf(const Modelo& m, std::string_view abrev) {
  std::vector<std::string> lineas;
  for (int i = 0; i < NumAsigProf(m); ++i) {
    const TAsigProf& p = m.ListaAsigProf[i];
    if (p.Id == VACIO) continue;
    for (int k = 0; k < NUM_PR; ++k) {
      if (text::fieldView(p.Pr[k]) != abrev) continue;
      const std::string asig(text::fieldView(p.Asig));
      const std::string nivel(text::fieldView(p.Nivel));
      const std::string curso(text::fieldView(p.Curso));
      const double horas = p.NGr[k] * 0.5 * HorasAsigCurso(m, asig, nivel, curso);
      char b[160];
      std::snprintf(b, sizeof b, "%d grups de %s niv %s cur %s (%2.1f h)", p.NGr[k], asig.c_str(), nivel.c_str(),
                    curso.c_str(), horas);
      lineas.emplace_back(b);
    }
  }
  return lineas;
}

// ---------------------------------------------------------------- the frame's propagation

PropagacionCambios::PropagacionCambios(MarcoDatosTablas& tablas, Preparacion& prep)
    : tablas_(tablas), dm_(tablas.DM()), m_(tablas.Datos()), prep_(prep) {}

bool PropagacionCambios::GuardiaComun() const {
  return dm_.CopiandoTablas || dm_.Comprobando || dm_.RegistroNuevo != -1;
}

TablaDatos& PropagacionCambios::Registro(TipoRecurso tipo) {
  return tipo == TipoRecurso::Profe ? dm_.TablaProf : tipo == TipoRecurso::Grupo ? dm_.TablaGrup : dm_.TablaAula;
}

long& PropagacionCambios::RegistroAnterior(TipoRecurso tipo) {
  return tipo == TipoRecurso::Profe ? anteriorProf_ : tipo == TipoRecurso::Grupo ? anteriorGrup_ : anteriorAula_;
}

// ---------------------------------------------------------------- subject names

bool PropagacionCambios::NomAsgCambiado(bool modificado) {
  if (GuardiaComun()) return false;
  TablaDatos& t = dm_.TablaNomAsg;
  if (modificado && t.Active() && t->modified()) {
    m_.DatosModificados = 1;
    tablas_.CambiosPendientes = 1;
    const long long id = t->row().asInt("ID");
    if (id >= 0 && id < MaxNomAsg) {
      const int slot = static_cast<int>(id);
      tablas_.LeerRegNomAsg(slot);
      auto copiando = dm_.Copiando();
      if (RenombrarNomAsgEnLineas(m_, slot)) tablas_.CargarAsig();
      if (RenombrarNomAsgEnAsigProf(m_, slot)) {
        tablas_.CargarAsigProf();
        AsignaClav(m_, prep_);
        tablas_.CargarAsigDepart();
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- teachers, groups, rooms

void PropagacionCambios::FiltrarRecurso(TipoRecurso tipo) {
  TablaDatos& registro = *tablas_.TablaMaestra;
  TablaDatos& estruct = dm_.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const bool vacia = !registro.Active() || registro->rowCount() == 0;
  estruct.SetFiltro(FiltroRecurso(tipo, vacia ? std::string() : registro->row().asString("ABREV"), vacia).Predicado);
  estruct.SetFiltrado(true);
}

void PropagacionCambios::RenumerarVisibles(TablaDatos& t) {
  if (!t.Active() || t->rowCount() == 0) return;
  tablas_.Enlace().DesactivarControles(t);
  Renumerar(t);
  tablas_.Enlace().ActivarControles(t);
}

bool PropagacionCambios::RecursoCambiado(TipoRecurso tipo, bool modificado) {
  TablaDatos& registro = Registro(tipo);
  if (tablas_.TablaMaestra != &registro) return false;
  if (GuardiaComun() || Insertando(registro)) return false;
  // 1, 2. The lower grid shows the record's lines, numbered 1, 2, 3 ...
  FiltrarRecurso(tipo);
  RenumerarVisibles(dm_.TablaAsigEstruct);
  // 3, 4. The solution view follows, unless it is the one moving the grids.
  if (dm_.Sincronizando) return false;
  if ((registro->row().asString("ABREV") != "*" || tipo == TipoRecurso::Grupo) && Sincronizar) Sincronizar();
  // 5. Keys, when pending.
  AsignaClav(m_, prep_);
  // 6. A modified row goes into its slot and its new name into the lines.
  if (modificado && registro->modified()) {
    const long long id = registro->row().asInt("ID");
    if (id >= 0 && id < Modelo::MaxRecursos(tipo)) {
      auto copiando = dm_.Copiando();
      m_.DatosModificados = 1;
      tablas_.CambiosPendientes = 1;
      // The lines that named the record by its code until now follow it.
      const std::string antiguo(text::fieldView(m_.Lista(tipo)[id].Abrev));
      switch (tipo) {
        case TipoRecurso::Profe:
          tablas_.LeerRegProf(static_cast<int>(id));
          break;
        case TipoRecurso::Grupo:
          tablas_.LeerRegGrup(static_cast<int>(id));
          break;
        case TipoRecurso::Aula:
          tablas_.LeerRegAula(static_cast<int>(id));
          break;
      }
      RenombrarReferencias(tipo, static_cast<int>(id), antiguo);
      // The solution view names the record by the code it has now.
      if (antiguo != text::fieldView(m_.Lista(tipo)[id].Abrev) && Sincronizar) Sincronizar();
    }
    RenumerarVisibles(dm_.TablaAsigEstruct);
  }
  // 7. Another record than last time: the page's controls follow it.
  const long reg = registro->recordNumber();
  long& anterior = RegistroAnterior(tipo);
  if (reg == anterior) return false;
  anterior = reg;
  return true;
}

void PropagacionCambios::RenombrarReferencias(TipoRecurso tipo, int slot, std::string_view antiguo) {
  bool algo = false;
  if (RenombrarRecursoEnLineas(m_, tipo, slot, antiguo)) {
    algo = true;
    tablas_.CargarAsig();
    dm_.TablaAsigEstruct.Open();
    FiltrarRecurso(tipo);
  }
  if (tipo == TipoRecurso::Profe && RenombrarProfeEnAsigProf(m_, slot, antiguo)) {
    algo = true;
    tablas_.CargarAsigProf();
    tablas_.CargarAsigDepart();
  }
  if (algo) {
    m_.ClavesPendientes = 1;
    AsignaClav(m_, prep_);
  }
}

// ---------------------------------------------------------------- lines, subjects of teachers

void PropagacionCambios::LineaCambiada(TablaDatos& t, bool suya) {
  if (GuardiaComun() || Insertando(t)) return;
  if (!suya || t->rowCount() == 0 || !t->modified()) return;
  m_.DatosModificados = 1;
  tablas_.RegistrosCambiados = 1;
  tablas_.CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  if (id < 0 || id >= MaxAsig) return;
  const int slot = static_cast<int>(id);
  const TAsig linea = *DameAsig(m_, slot);
  TablaDatos* antes = tablas_.TablaActual;
  tablas_.TablaActual = &t;
  tablas_.LeerRegAsig(slot);
  tablas_.TablaActual = antes;
  LineaEditada(slot, linea);
}

bool SesionesAfectadas(const TAsig& a, const TAsig& d) {
  auto igual = [](const auto& x, const auto& y) { return text::fieldView(x) == text::fieldView(y); };
  bool aulas = true;
  for (int k = 0; k < 5; ++k) aulas = aulas && igual(a.Aula[k], d.Aula[k]);
  return !(a.Id == d.Id && a.IndNomAsg == d.IndNomAsg && a.IndGrupo == d.IndGrupo && a.IndProfe == d.IndProfe &&
           a.IndAula == d.IndAula && igual(a.Asig, d.Asig) && igual(a.Grup, d.Grup) && igual(a.Prof, d.Prof) && aulas &&
           igual(a.NHoras, d.NHoras) && igual(a.Sesi, d.Sesi) && igual(a.SesiCon, d.SesiCon) && a.NCon == d.NCon &&
           a.NConFlex == d.NConFlex && a.NivelCon == d.NivelCon && a.Tipo == d.Tipo && a.NAlum == d.NAlum &&
           a.Edificio == d.Edificio);
}

void PropagacionCambios::LineaEditada(int slot, const TAsig& antes) {
  CambioLinea c;
  c.Slot = slot;
  c.Antes = antes;
  LineasEditadas({std::move(c)});
}

void PropagacionCambios::AbrirLote() {
  ++lotes_;
}

void PropagacionCambios::CerrarLote() {
  if (lotes_ > 0 && --lotes_ == 0 && !pendientes_.empty()) {
    std::vector<CambioLinea> cambios;
    cambios.swap(pendientes_);
    LineasEditadas(std::move(cambios));
  }
}

namespace {

// Whether a real session of the array is placed: the data set has a timetable.
bool HayHorario(const Modelo& m) {
  const int ultima = std::min<int>(m.UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i)
    if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio >= 0) return true;
  return false;
}

}  // namespace

void PropagacionCambios::LineasEditadas(std::vector<CambioLinea> cambios) {
  if (lotes_ > 0) {
    // A line edited twice in the batch keeps what it was before the first.
    for (CambioLinea& c : cambios) {
      auto mismo = [&](const CambioLinea& p) { return p.Slot == c.Slot; };
      if (std::none_of(pendientes_.begin(), pendientes_.end(), mismo)) pendientes_.push_back(std::move(c));
    }
    return;
  }
  if (!m_.Reservado()) return;
  OpcionesRegenerar o;
  o.Avisar = false;
  bool afectada = false, anterioresColocadas = false;
  for (CambioLinea& c : cambios) {
    const TAsig* a = DameAsig(m_, c.Slot);
    if (!a) continue;
    const bool movida = c.SlotAnterior != VACIO && c.SlotAnterior != c.Slot;
    afectada = afectada || movida || !c.Anteriores.empty() || SesionesAfectadas(c.Antes, *a);
    o.LineasEditadas.push_back(c.Slot);
    if (movida) o.LineasMovidas.push_back({c.SlotAnterior, c.Slot});
    for (const TSesion& x : c.Anteriores) anterioresColocadas = anterioresColocadas || x.Inicio >= 0;
    o.SesionesAnteriores.insert(o.SesionesAnteriores.end(), c.Anteriores.begin(), c.Anteriores.end());
  }
  // Without a timetable there is nothing to keep: the next run builds the
  // sessions.
  if (!afectada || (!anterioresColocadas && !HayHorario(m_))) return;
  // What stood on the timetable, under the slots the lines have now, and
  // what a line that comes back had.
  ColocacionLineas previa = Colocacion(m_);
  for (const auto& [antiguo, nuevo] : o.LineasMovidas) {
    if (auto it = previa.Inicios.find(antiguo); it != previa.Inicios.end()) {
      auto inicios = std::move(it->second);
      previa.Inicios.erase(it);
      previa.Inicios[nuevo] = std::move(inicios);
    }
    if (auto it = previa.SinColocar.find(antiguo); it != previa.SinColocar.end()) {
      const int n = it->second;
      previa.SinColocar.erase(it);
      previa.SinColocar[nuevo] = n;
    }
  }
  const ColocacionLineas vueltas = Colocacion(o.SesionesAnteriores.data(), int(o.SesionesAnteriores.size()));
  for (const auto& [linea, inicios] : vueltas.Inicios) {
    auto& v = previa.Inicios[linea];
    v.insert(v.end(), inicios.begin(), inicios.end());
    std::sort(v.begin(), v.end());
  }
  for (const auto& [linea, n] : vueltas.SinColocar) previa.SinColocar[linea] += n;

  m_.ClavesPendientes = 1;  // the lines' names are resolved again
  TrabajoNumeracion trabajo;
  if (Regenerar(m_, prep_, trabajo, nullptr, o) != 1) {
    // The sessions could not be built again: those of the edited lines leave
    // the timetable, so that none stands where its line no longer says.
    const int ultima = std::min<int>(m_.UltimaSesion, MaxSesiones - 1);
    for (const CambioLinea& c : cambios)
      for (int i = 0; i <= ultima; ++i) {
        const TSesion& x = m_.ListaSesiones[i];
        const bool suya = x.IndAsig == c.Slot || (c.Antes.Id != VACIO && x.IndAsig == c.Antes.Id) ||
                          (c.SlotAnterior != VACIO && x.IndAsig == c.SlotAnterior);
        if (suya && x.Inicio >= 0) QuitarSesion(m_, i);
      }
  }
  // The old session numbers mean nothing now.
  m_.SesionEditada = m_.SesionActual = -1;
  if (SesionesRehechas) SesionesRehechas();
  const std::vector<SesionesQuitadas> quitadas = Quitadas(previa, Colocacion(m_));
  if (!quitadas.empty() && AvisarQuitadas) AvisarQuitadas(quitadas);
}

void PropagacionCambios::AsigProfCambiada(bool suya) {
  if (dm_.CopiandoTablas || dm_.Comprobando) return;
  TablaDatos& t = dm_.TablaAsigProf;
  if (!suya || !t->modified()) return;
  m_.DatosModificados = 1;
  tablas_.RegistrosCambiados = 1;
  tablas_.CambiosPendientes = 1;
  const long long id = t->row().asInt("ID");
  if (id >= 0 && id < MaxAsigProf) tablas_.LeerRegAsigProf(static_cast<int>(id));
}

// ---------------------------------------------------------------- connections

bool PropagacionCambios::ConexCambiada(const std::string& campoOrden) {
  if (!tablas_.TablaMaestra || GuardiaComun()) return false;
  if (!dm_.TablaConex.Active() || dm_.TablaConex->rowCount() == 0) return false;
  FiltrarLineasConex(campoOrden);
  AsignaClav(m_, prep_);
  return true;
}

bool PropagacionCambios::FiltrarLineasConex(const std::string& campoOrden) {
  if (!dm_.TablaConex.Active() || dm_.TablaConex->rowCount() == 0) return false;
  TablaDatos& estruct = dm_.TablaAsigEstruct;
  estruct.SetFiltrado(false);
  const std::string a = dm_.TablaConex->row().asString("ABREV");
  const int n = std::atoi(a.c_str());
  const bool flexible = n > 0 && n < MAX_CONEXIONES && m_.ListaConexiones[n].TipoDistrib != 0;
  estruct.SetFiltro(FiltroConexion(a, flexible).Predicado);
  estruct.SetFiltrado(true);
  OrdenarPor(estruct, campoOrden);
  estruct->first();
  RenumerarVisibles(estruct);
  estruct->first();
  if (ConexFiltrada) ConexFiltrada();
  return true;
}

}  // namespace vardes
