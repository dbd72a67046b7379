// The line commands of the data-entry frame: cut, copy, paste, clear, insert,
// delete and recover a line, duplicate and replicate a line, through the row
// deposit; the subject-line filter dialog, the search dialog, and the switching
// of the edit commands.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QToolButton>
#include <cstring>
#include <map>
#include <string>

#include "core/busquedas.h"
#include "core/cambio_semana.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/ui/form_buscar.h"
#include "core/ui/traducir_form.h"
#include "entry/renumerar.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "tables/campos.h"

namespace vardes::ui {

using namespace marco;

// ---------------------------------------------------------------- switching commands

// The cross-table page when it is the one shown (its commands act on its
// active cell), else null.
TPaginaPGA* TMarcoDatos::PaginaPGAActiva() {
  if (PaginaActual() != PaginaDatos::PGA) return nullptr;
  return tabs_[static_cast<std::size_t>(PaginaDatos::PGA)]->findChild<TPaginaPGA*>();
}

int32_t TMarcoDatos::LineaActivaPGA() {
  TPaginaPGA* pga = PaginaPGAActiva();
  return pga ? pga->LineaActiva() : VACIO;
}

void TMarcoDatos::Habilitar(Orden o, bool si) {
  // Sending rows to the departments needs the departments page.
  if (o == Orden::EnviarDepart && !FabricaPaginaDepart) si = false;
  if (auto it = popup_.find(o); it != popup_.end()) it->second->setEnabled(si);
  ventana_.HabilitarOrden(o, si);
}

bool TMarcoDatos::OrdenHabilitada(Orden o) const {
  auto it = popup_.find(o);
  return it != popup_.end() && it->second->isEnabled();
}

void TMarcoDatos::InhabilitarEdicion() {
  for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Pegar, Orden::Filtro, Orden::Buscar, Orden::Borrar,
                  Orden::Suprimir, Orden::Insertar, Orden::Duplicar, Orden::Recuperar, Orden::EnviarDepart})
    Habilitar(o, false);
  if (MReplicarLinea) MReplicarLinea->setEnabled(false);
}

// The rows numbered 1, 2, 3 ... in the order the grid shows them, at once
// after rows came or went; the current row stays current.
void TMarcoDatos::RenumerarEnSitio(TablaDatos& t) {
  dbf::Table& tabla = t.T();
  const bool hayFila = !tabla.eof() && tabla.recordNumber() > 0;
  const dbf::Bookmark actual = hayFila ? tabla.bookmark() : dbf::Bookmark{};
  vardes::Renumerar(t);
  if (hayFila) tabla.gotoBookmark(actual);
}

// ---------------------------------------------------------------- slots and the deposit

// Gives the row being inserted into `t` the first free slot of its model array,
// stores it and copies it into the slot. A full array refuses the row with a
// message (rows must never share an id).
bool TMarcoDatos::DarSlot(TablaDatos& t) {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  int capacidad = 0;
  std::function<bool(int)> libre;
  void (MarcoDatosTablas::*leer)(int) = nullptr;
  if (&t == &dm.TablaNomAsg) {
    capacidad = MaxNomAsg;
    libre = [&m](int s) { return m.ListaNomAsg[s].Id == VACIO; };
    leer = &MarcoDatosTablas::LeerRegNomAsg;
  } else if (&t == &dm.TablaAsig || &t == &dm.TablaAsigEstruct) {
    capacidad = MaxAsig;
    libre = [&m](int s) { return DameAsig(m, s)->Id == VACIO; };
    leer = &MarcoDatosTablas::LeerRegAsig;
  } else if (&t == &dm.TablaAsigProf) {
    capacidad = MaxAsigProf;
    libre = [&m](int s) { return m.ListaAsigProf[s].Id == VACIO; };
    leer = &MarcoDatosTablas::LeerRegAsigProf;
  } else if (&t == &dm.TablaAsigDepart) {
    capacidad = MaxAsigDepart;
    libre = [&m](int s) { return m.ListaAsigDepart[s].Id == VACIO; };
    leer = &MarcoDatosTablas::LeerRegAsigDepart;
  } else {
    t->post();
    return true;
  }
  // A slot named by a row of the file but not yet in the model is taken too.
  std::vector<char> enTabla(static_cast<std::size_t>(capacidad), 0);
  {
    dbf::Table filas(t.Ruta());
    const int id = filas.fieldIndex("ID");
    for (filas.first(); id >= 0 && !filas.eof(); filas.next()) {
      const long long v = filas.row().asInt(id);
      if (v >= 0 && v < capacidad) enTabla[static_cast<std::size_t>(v)] = 1;
    }
  }
  auto disponible = [&](long long s) { return s >= 0 && s < capacidad && !enTabla[std::size_t(s)] && libre(int(s)); };
  // A row coming back (cut and pasted, deleted and recovered) takes its own
  // slot again while it is free: a line another one left takes nothing of
  // it, and a line duplicated stays where it was, its copy in a new slot.
  const long long propio = t->row().asInt("ID");
  int slot = disponible(propio) ? static_cast<int>(propio) : -1;
  // A duplicate's copy goes after the line it copies, where a slot is free.
  for (long long s = duplicando_ + 1; duplicando_ >= 0 && s < capacidad && slot < 0; ++s)
    if (disponible(s)) slot = static_cast<int>(s);
  for (int s = 0; s < capacidad && slot < 0; ++s)
    if (disponible(s)) slot = s;
  if (slot < 0) {
    t->cancel();
    QString texto = Tr("STablaLlena", "No caben más filas en esta tabla: el máximo es %d.");
    texto.replace("%d", QString::number(capacidad));
    ventana_.Preguntas().mensaje(this, texto, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
    return false;
  }
  t->field("ID").setInt(slot);
  if (!t->post()) {
    t->cancel();
    return false;
  }
  TablaDatos* antes = tablas_->TablaActual;
  tablas_->TablaActual = &t;
  ((*tablas_).*leer)(slot);
  tablas_->TablaActual = antes;
  return true;
}

void TMarcoDatos::PrepararDeposito() {
  if (TablaDatos* t = tablas_->TablaActual) Portapapeles().Cortadas.Preparar(*t);
}

void TMarcoDatos::GuardarReglas(DepositoFilas& deposito, TablaDatos& t) {
  TDataMod& dm = ventana_.DataMod();
  if (!EsTablaLineas(&t, dm) || t->recordNumber() <= 0) return;
  const long long id = t->row().asInt("ID");
  const TAsig* a = id >= 0 && id < MaxAsig ? DameAsig(ventana_.Datos(), static_cast<int32_t>(id)) : nullptr;
  if (a && a->Id != VACIO) deposito.PonerReglas(ReglasDeLinea(*a, dm.SemanaActual()));
}

void TMarcoDatos::LineaAlPortapapeles(const TAsig& a, int64_t marca) {
  PortapapelesLineas& p = Portapapeles();
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  if (!dm.TablaAsig.Active()) dm.TablaAsig.Open();
  p.Cortadas.Preparar(dm.TablaAsig);
  dbf::Table& t = p.Cortadas.Tabla();
  if (t.append()) {
    EscribirFilaLinea(t, m, a, m.CeldasSemana());
    t.field("ID").setInt(a.Id);
    if (!t.post()) t.cancel();
  }
  p.Cortadas.Marcar(marca);
  p.Cortadas.PonerReglas(ReglasDeLinea(a, dm.SemanaActual()));
}

std::vector<std::string> TMarcoDatos::DarReglas(TAsig& a, const ReglasLinea& reglas) {
  // A week changed since the line left: each cell and each clause by its
  // weekday and hour.
  std::memcpy(a.Pref, reglas.Pref, sizeof a.Pref);
  std::memcpy(a.Cuadro, reglas.Cuadro, sizeof a.Cuadro);
  return ReglasEnOtraSemana(a.Pref, a.Cuadro, reglas.Semana, ventana_.DataMod().SemanaActual());
}

bool TMarcoDatos::LineaDelPortapapeles(TAsig& a, std::vector<std::string>* clausulasFuera, int64_t* marca) {
  PortapapelesLineas& p = Portapapeles();
  if (marca) *marca = p.Cortadas.Marca(0);
  if (p.Cortadas.Filas() <= 0) return false;
  dbf::Table& t = p.Cortadas.Tabla();
  // Rows of another table (subject names, teachers' subjects) are no line.
  if (t.fieldIndex("SESICON") < 0 || t.fieldIndex("ID") < 0) return false;
  const dbf::RowView fila = t.rowAt(0);
  a = LineaVacia();
  if (const ReglasLinea* r = p.Cortadas.Reglas(0)) {
    std::vector<std::string> quitadas = DarReglas(a, *r);
    if (clausulasFuera) *clausulasFuera = std::move(quitadas);
  }
  LeerFilaLinea(ventana_.Datos(), fila, a);
  const long long id = fila.asInt("ID");
  a.Id = id >= 0 && id < MaxAsig ? static_cast<int32_t>(id) : VACIO;
  return !text::fieldView(a.Asig).empty();
}

void TMarcoDatos::AvisarFueraDeLaSemana(const std::vector<CambioLinea>& vuelven) {
  std::string sesiones, clausulas;
  const Modelo& m = ventana_.Datos();
  auto lista = [&](std::string& a, const std::vector<std::string>& v, int32_t slot) {
    if (v.empty()) return;
    std::string donde;
    for (const std::string& x : v) donde += (donde.empty() ? "" : ", ") + x;
    a += "  " + NombreLinea(m, slot) + ": " + donde + "\n";
  };
  for (const CambioLinea& c : vuelven) {
    lista(sesiones, c.FueraDeLaSemana, c.Slot);
    lista(clausulas, c.ClausulasFuera, c.Slot);
  }
  if (sesiones.empty() && clausulas.empty()) return;
  QString texto;
  if (!sesiones.empty())
    texto += Tr("SFueraDeLaSemana",
                "Estas sesiones vuelven sin colocar: su día o su hora ya no están en el "
                "horario.\n\n") +
             QString::fromStdString(sesiones);
  if (!clausulas.empty())
    texto += (texto.isEmpty() ? QString() : QString("\n")) +
             Tr("SClausulasFueraDeLaSemana",
                "Estas condiciones de preferencia no vuelven con su línea: su día o su hora ya no están en el "
                "horario.\n\n") +
             QString::fromStdString(clausulas);
  ventana_.Preguntas().mensaje(this, texto, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
}

bool TMarcoDatos::DepositoCompatible() {
  TablaDatos* t = tablas_->TablaActual;
  return t && Portapapeles().Cortadas.Compatible(*t);
}

void TMarcoDatos::HabilitarDepositos() {
  PortapapelesLineas& p = Portapapeles();
  if (PaginaPGAActiva()) {
    TAsig linea;
    Habilitar(Orden::Pegar, LineaDelPortapapeles(linea));
    return;
  }
  TablaDatos* t = tablas_->TablaActual;
  const bool rejilla = gridActual_ && t && t->Active();
  Habilitar(Orden::Pegar, rejilla && p.Cortadas.Ofrece(*t));
  Habilitar(Orden::Recuperar, rejilla && t != &ventana_.DataMod().TablaNomAsg && p.Suprimida.Ofrece(*t));
}

void TMarcoDatos::TrasCambioConexion() {
  if (gridActual_ != DBGridConex) return;
  AsignaClav(ventana_.Datos(), ventana_.Prep());
  paneles_->RepintarDistriConex();
}

// ---------------------------------------------------------------- cut, copy, paste, clear

void TMarcoDatos::Cortar() {
  if (TPaginaPGA* pga = PaginaPGAActiva()) {
    pga->Cortar();
    return;
  }
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active()) return;
  if (t->T().rowCount() == 0) {
    InhabilitarEdicion();
    Habilitar(Orden::Pegar, false);
    return;
  }
  Volcar();
  PrepararDeposito();
  const dbf::Bookmark actual = t->T().bookmark();
  DesactivarControles(*t);
  // Each row cut keeps the mark of its line, to come back with its own cells.
  TDataMod& dm = ventana_.DataMod();
  for (const dbf::Bookmark& b : gridActual_->Seleccion) {
    if (!t->T().gotoBookmark(b)) continue;
    Portapapeles().Cortadas.Guardar(*t);
    GuardarReglas(Portapapeles().Cortadas, *t);
    dm.TomarMarca();
    const bool cortada = t->T().deleteRow();
    Portapapeles().Cortadas.Marcar(dm.TomarMarca());
    if (!cortada) break;  // a rule refused it: the command ends there
  }
  gridActual_->Seleccion.clear();
  if (!t->T().gotoBookmark(actual)) t->T().first();
  RenumerarEnSitio(*t);
  ActivarControles(*t);
  TrasApartarLineas(true);
  for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::EnviarDepart}) Habilitar(o, false);
  HabilitarDepositos();
  ventana_.Datos().DatosModificados = 1;
}

void TMarcoDatos::Copiar() {
  if (TPaginaPGA* pga = PaginaPGAActiva()) {
    pga->Copiar();
    return;
  }
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active()) return;
  Volcar();
  PrepararDeposito();
  const dbf::Bookmark actual = t->T().bookmark();
  DesactivarControles(*t);
  for (const dbf::Bookmark& b : gridActual_->Seleccion)
    if (t->T().gotoBookmark(b)) {
      Portapapeles().Cortadas.Guardar(*t);
      GuardarReglas(Portapapeles().Cortadas, *t);
    }
  t->T().gotoBookmark(actual);
  ActivarControles(*t);
  HabilitarDepositos();
}

void TMarcoDatos::Pegar() {
  if (TPaginaPGA* pga = PaginaPGAActiva()) {
    pga->Pegar();
    return;
  }
  TablaDatos* t = tablas_->TablaActual;
  DepositoFilas& deposito = Portapapeles().Cortadas;
  if (!gridActual_ || !t || !deposito.Preparado() || !DepositoCompatible()) return;
  Volcar();
  const std::string n = t->T().recordNumber() > 0 ? t->T().row().asString("N") : std::string();
  DesactivarControles(*t);
  const int filas = deposito.Filas();
  std::vector<CambioLinea> nuevas;
  for (int k = 0; k < filas; ++k) {
    deposito.PonerN(k, n);
    auto copiando = ventana_.DataMod().Copiando();
    if (!t->T().append()) break;
    deposito.CopiarEn(k, *t);
    if (!DarFilaLinea(*t, nuevas, deposito.Marca(k), deposito.Reglas(k))) break;
  }
  ActivarControles(*t);
  // The pasted lines have their sessions; cut ones their cells, where the
  // rules allow and the week still has them.
  for (CambioLinea& c : nuevas) c.Vuelve = true;
  AvisarFueraDeLaSemana(nuevas);
  LineasEditadas(std::move(nuevas));
  HabilitarDepositos();
  ventana_.Datos().DatosModificados = 1;
}

bool TMarcoDatos::DarFilaLinea(TablaDatos& t, std::vector<CambioLinea>& nuevas, int64_t marca,
                               const ReglasLinea* reglas) {
  TDataMod& dm = ventana_.DataMod();
  const long long antiguo = t->row().asInt("ID");
  if (!DarSlot(t)) return false;
  if (!EsTablaLineas(&t, dm)) return true;
  CambioLinea c;
  c.Slot = static_cast<int32_t>(t->row().asInt("ID"));
  // A line deleted before (cut, Delete line) comes back with where its
  // sessions stood: those of the line its row held, not of another that
  // left the same slot since.
  if (antiguo >= 0 && antiguo < MaxAsig)
    c.Anteriores = dm.TomarColocacion(marca, c.Slot, &c.Incumplidas, &c.FueraDeLaSemana);
  // Its own rules, which its row does not carry back, and the row's texts
  // of them as they stand now.
  if (TAsig* a = reglas && c.Slot >= 0 && c.Slot < MaxAsig ? DameAsig(ventana_.Datos(), c.Slot) : nullptr) {
    c.ClausulasFuera = DarReglas(*a, *reglas);
    auto copiando = dm.Copiando();
    t->edit();
    campos::PonerPref(t.T(), a->Pref);
    campos::PonerCuadro(t.T(), a->Cuadro, ventana_.Datos().CeldasSemana());
    if (!t->post()) t->cancel();
  }
  nuevas.push_back(std::move(c));
  return true;
}

void TMarcoDatos::Borrar() {
  if (TPaginaPGA* pga = PaginaPGAActiva()) {
    pga->Borrar();
    return;
  }
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active()) return;
  if (t->T().rowCount() == 0 || gridActual_->Seleccion.empty()) {
    if (t->T().rowCount() == 0) InhabilitarEdicion();
    return;
  }
  Volcar();
  DesactivarControles(*t);
  for (const dbf::Bookmark& b : gridActual_->Seleccion) {
    if (!t->T().gotoBookmark(b)) continue;
    if (!t->T().deleteRow()) break;
  }
  gridActual_->Seleccion.clear();
  t->T().first();
  RenumerarEnSitio(*t);
  ActivarControles(*t);
  TrasApartarLineas(true);
  // The deposits keep what was cut and deleted before: clearing other lines
  // takes nothing of them.
  for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::EnviarDepart}) Habilitar(o, false);
  HabilitarDepositos();
  ventana_.Datos().DatosModificados = 1;
  if (t->T().rowCount() == 0) InhabilitarEdicion();
}

// ---------------------------------------------------------------- lines

void TMarcoDatos::InsertarLinea() {
  InsertarFila(false);
}

void TMarcoDatos::AnadirLineaAlFinal() {
  InsertarFila(true);
}

void TMarcoDatos::InsertarFila(bool alFinal) {
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active()) return;
  // While the tables are being written in bulk the new-row rule, which gives
  // the row its slot, does not run: a row stored then would be read into
  // slot 0 over the record there.
  if (ventana_.DataMod().CopiandoTablas) return;
  // What is typed in a cell goes to its row first, whichever road the command came by.
  gridActual_->TomarEdicion();
  Volcar();
  dbf::Table& tabla = t->T();
  if (alFinal) tabla.last();
  const bool hayFila = tabla.recordNumber() > 0;
  const long long n = hayFila ? tabla.row().asInt("N") + (alFinal ? 1 : 0) : 0;
  const TDataMod& dm = ventana_.DataMod();
  const bool lineas = EsTablaLineas(t, dm);
  DesactivarControles(*t);
  // The new-row rule gives the row its slot, its number and its defaults (and
  // may store it at once); a rule that refuses new rows ends the command
  // silently.
  if (!tabla.append()) {
    ActivarControles(*t);
    return;
  }
  if (tabla.state() == dbf::Table::State::Browse) tabla.edit();
  if (hayFila) tabla.field("N").setInt(n);
  const long long id = tabla.row().asInt("ID");
  if (!tabla.post()) {
    tabla.cancel();
    ActivarControles(*t);
    return;
  }
  t->SetIndice("N");
  // The stored row goes into the slot its rule reserved.
  if (&t->T() == &ventana_.DataMod().TablaNomAsg.T())
    tablas_->LeerRegNomAsg(static_cast<int>(id));
  else if (lineas)
    tablas_->LeerRegAsig(static_cast<int>(id));
  else if (t == &ventana_.DataMod().TablaAsigProf)
    tablas_->LeerRegAsigProf(static_cast<int>(id));
  else if (t == &ventana_.DataMod().TablaAsigDepart)
    tablas_->LeerRegAsigDepart(static_cast<int>(id));
  // The numbers follow the rows at once (the new one shares its neighbour's).
  RenumerarEnSitio(*t);
  ActivarControles(*t);
  // The new row is in the data set at once: a save writes it.
  ventana_.Datos().DatosModificados = 1;
  tablas_->CambiosPendientes = 1;
  if (lineas) gridActual_->IrACampo("EDIFICIO");
}

void TMarcoDatos::SuprimirLinea(int preguntar) {
  SuprimirEn(preguntar, Portapapeles().Suprimida);
}

void TMarcoDatos::SuprimirEn(int preguntar, DepositoFilas& deposito) {
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active()) return;
  gridActual_->TomarEdicion();
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  Volcar();
  dbf::Table& tabla = t->T();
  if (tabla.rowCount() == 0 || tabla.recordNumber() <= 0) {
    InhabilitarEdicion();
    Habilitar(Orden::Recuperar, false);
    return;
  }
  if (EsTablaLineas(t, dm)) gridActual_->IrACampo("EDIFICIO");
  if (t == &dm.TablaNomAsg && preguntar) {
    const long long id = tabla.row().asInt("ID");
    bool usado = false;
    for (int i = 0; i <= m.UltimaSesion && i < MaxSesiones && !usado; ++i) usado = m.ListaSesiones[i].IndNomAsg == id;
    for (int i = 0; i < m.NumAsig && !usado; ++i) {
      const TAsig& a = *DameAsig(m, i);
      usado = a.Id != VACIO && (a.IndNomAsg == id || a.IndActiv == id);
    }
    for (int i = 0; i < m.NumAsigProf && !usado; ++i) usado = m.ListaAsigProf[i].IndNomAsg == id;
    if (usado &&
        ventana_.Preguntas().mensaje(this,
                                     Tr("SAsigUsada",
                                        "Hay asignaturas que usan este nombre. Si lo borra, será eliminado "
                                        "de ellas. Puede cambiar la abreviatura. ¿Borrar?"),
                                     Tr("SAtencion", "Atención"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
      return;
  }
  deposito.Preparar(*t);
  DesactivarControles(*t);
  deposito.Guardar(*t);
  GuardarReglas(deposito, *t);
  bool borrada;
  {
    auto copiando = dm.Copiando();
    dm.TomarMarca();
    borrada = tabla.deleteRow();
  }
  deposito.Marcar(dm.TomarMarca());
  gridActual_->VaciarSeleccion();
  if (borrada) {
    RenumerarEnSitio(*t);
    TrasCambioConexion();
  }
  ActivarControles(*t);
  TrasApartarLineas(preguntar != 0);
  // A deletion the table's rules refused changes nothing: the row stays.
  if (!borrada) return;
  HabilitarDepositos();
  m.DatosModificados = 1;
  tablas_->CambiosPendientes = 1;
}

void TMarcoDatos::TrasApartarLineas(bool avisar) {
  AvisarSesionesApartadas(avisar);
  propagacion_->LineasApartadas();
}

void TMarcoDatos::AvisarSesionesApartadas(bool avisar) {
  const auto apartadas = ventana_.DataMod().TomarSesionesApartadas();
  if (!avisar) return;
  // Those still unplaced, of lines still in the data, by line.
  const Modelo& m = ventana_.Datos();
  std::map<int32_t, int> porLinea;
  for (const auto& [i, linea] : apartadas) {
    if (i < 0 || i > m.UltimaSesion || i >= MaxSesiones) continue;
    const TSesion& x = m.ListaSesiones[i];
    const TAsig* a = DameAsig(m, x.IndAsig);
    if (x.IndAsig == linea && SesionReal(x) && x.Inicio < 0 && a && a->Id != VACIO) ++porLinea[linea];
  }
  if (porLinea.empty()) return;
  std::string lista;
  for (const auto& [linea, n] : porLinea) lista += "  " + NombreLinea(m, linea) + ": " + std::to_string(n) + "\n";
  ventana_.Preguntas().mensaje(
      this,
      Tr("SQuitadoSes", "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n") +
          QString::fromStdString(lista),
      Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
}

void TMarcoDatos::MSuprimirLineaClick() {
  SuprimirLinea(1);
  ColumnasOpcionales();
}

void TMarcoDatos::RecuperarLinea() {
  RecuperarDe(Portapapeles().Suprimida);
}

void TMarcoDatos::RecuperarDe(DepositoFilas& deposito) {
  TablaDatos* t = tablas_->TablaActual;
  if (gridActual_) gridActual_->TomarEdicion();
  // Nothing happens without a prepared deposit that fits, or with an empty one.
  if (!gridActual_ || !t || !deposito.Ofrece(*t)) return;
  Volcar();
  DesactivarControles(*t);
  std::vector<CambioLinea> nuevas;
  {
    auto copiando = ventana_.DataMod().Copiando();
    const std::string n = t->T().recordNumber() > 0 ? t->T().row().asString("N") : std::string();
    deposito.PonerN(0, n);
    if (t->T().append()) {
      deposito.CopiarEn(0, *t);
      DarFilaLinea(*t, nuevas, deposito.Marca(0), deposito.Reglas(0));
    }
  }
  // A deleted line comes back with its sessions where they were placed and
  // the rules allow; a duplicate's copies keep the line's cells as they are.
  if (&deposito == &Portapapeles().Suprimida)
    for (CambioLinea& c : nuevas) c.Vuelve = true;
  AvisarFueraDeLaSemana(nuevas);
  LineasEditadas(std::move(nuevas));
  TrasCambioConexion();
  ActivarControles(*t);
  ventana_.Datos().DatosModificados = 1;
  tablas_->CambiosPendientes = 1;
}

void TMarcoDatos::DuplicarLinea() {
  TablaDatos* t = tablas_->TablaActual;
  if (!gridActual_ || !t || !t->Active() || t->T().recordNumber() <= 0) return;
  // The line is duplicated as typed: the cell being edited goes to it first.
  gridActual_->TomarEdicion();
  dbf::Table& tabla = t->T();
  const int antes = tabla.rowCount();
  const long long n = tabla.row().asInt("N");
  // The sessions are built once, for the two copies. The line goes through
  // a deposit of its own: the line the user deleted stays recoverable.
  Lote lote(*this);
  DepositoFilas duplicada("Duplicada.dbf");
  const long long slot = tabla.row().asInt("ID");
  SuprimirEn(0, duplicada);
  // The line comes back twice, each copy in a slot of its own; a refused
  // deletion leaves the line alone.
  if (tabla.rowCount() == antes) return;
  std::vector<dbf::Bookmark> copias;
  duplicando_ = slot;
  for (int k = 0; k < 2; ++k) {
    RecuperarDe(duplicada);
    if (tabla.rowCount() > antes - 1 + k) copias.push_back(tabla.bookmark());
  }
  duplicando_ = -1;
  // The copies stand where the line stood, before the row that took its
  // number (N - 1 puts them after the row before, among equal numbers the
  // newest rows last), and the rows are numbered 1, 2, 3 ... again at once.
  DesactivarControles(*t);
  {
    auto copiando = ventana_.DataMod().Copiando();
    for (const dbf::Bookmark& b : copias) {
      if (!tabla.gotoBookmark(b)) continue;
      tabla.edit();
      tabla.field("N").setInt(n - 1);
      if (!tabla.post()) tabla.cancel();
    }
  }
  // The last copy stays the current row, as the recovery left it.
  if (!copias.empty()) tabla.gotoBookmark(copias.back());
  RenumerarEnSitio(*t);
  ActivarControles(*t);
  HabilitarDepositos();
}

void TMarcoDatos::MDuplicarLineaClick() {
  DuplicarLinea();
  ColumnasOpcionales();
}

void TMarcoDatos::ReplicarLinea(int tipo) {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  TablaDatos* t = tablas_->TablaActual;
  if (t != &dm.TablaAsig || !t->Active() || t->T().recordNumber() <= 0) return;
  Volcar();
  // The source line goes through a deposit of its own: what the user cut
  // stays in the clipboard.
  DepositoFilas fuente("Replicada.dbf");
  fuente.Preparar(*t);
  dbf::Table& tabla = t->T();
  const dbf::Bookmark origen = tabla.bookmark();
  DesactivarControles(*t);
  fuente.Guardar(*t);
  const char* campo = tipo == 1 ? "PROF" : "GRUP";
  const std::string propio = tabla.row().asString(campo);
  const TRecurso* lista = tipo == 1 ? m.ListaProfes.get() : m.ListaGrupos.get();
  const int n = tipo == 1 ? m.NumProfes : m.NumGrupos;
  std::vector<CambioLinea> nuevas;
  for (int s = 0; s < n; ++s) {
    if (lista[s].Id == VACIO || text::fieldView(lista[s].Abrev) == propio) continue;
    auto copiando = dm.Copiando();
    if (!tabla.append()) break;
    fuente.CopiarEn(0, *t);
    tabla.field(campo).setString(text::fieldView(lista[s].Abrev));
    if (!DarFilaLinea(*t, nuevas)) break;
  }
  m.DatosModificados = 1;
  tablas_->CambiosPendientes = 1;
  tabla.gotoBookmark(origen);
  ActivarControles(*t);
  LineasEditadas(std::move(nuevas));
}

// ---------------------------------------------------------------- filter and search

void TMarcoDatos::FiltrarAsig() {
  TDataMod& dm = ventana_.DataMod();
  if (gridActual_ != DBGridAsig) return;
  wwFilterDialogAsig->setWindowTitle(Tr("SFiltrarAsig", "Filtrar asignaturas"));
  wwFilterDialogAsig->Ejecutar(ventana_.Preguntas());
  QString mensaje;
  if (wwFilterDialogAsig->HayCondiciones()) {
    mensaje = Tr("SFiltAct", "Filtro activado");
    DBGridAsigIButton->setEnabled(true);
    wwFilterDialogAsig->PonerFiltroCombos(nullptr);
    Draw3D8->hide();
  } else {
    mensaje = Tr("SFiltDesAct", "Filtro desactivado");
    DBGridAsigIButton->setEnabled(false);
    Draw3D8->show();
  }
  DBGridAsigIButton->setToolTip(mensaje);
  wwFilterDialogAsig->Aplicar(dm.TablaAsig);
  ventana_.Preguntas().mensaje(this, mensaje, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
  Renumerar();
}

void TMarcoDatos::MBuscarClick() {
  if (!formBuscar_) {
    formBuscar_ = new TFormBuscar(ventana_.Principal(), *busqueda_);
    TraducirForm(formBuscar_);
    formBuscar_->show();
  } else if (!formBuscar_->isVisible()) {
    formBuscar_->show();
  }
  TituloBuscar();
}

void TMarcoDatos::TituloBuscar() {
  if (!formBuscar_ || !formBuscar_->isVisible()) return;
  QString titulo;
  if (gridActual_ && gridActual_->currentIndex().isValid()) {
    const int c = gridActual_->currentIndex().column();
    titulo = QString(gridActual_->Modelo().Columnas()[static_cast<std::size_t>(c)].Titulo).replace('~', ' ');
  }
  formBuscar_->setWindowTitle(Tr("SBuscar", "Buscar") + " " + titulo);
}

}  // namespace vardes::ui
