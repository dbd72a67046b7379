// The grids of the data-entry frame: renumbering, sorting by a column title and
// the sorted column's red title, cell colours, row selection and the commands
// that depend on it, the record panels (sort buttons, navigators, the
// department of a saved teacher, the add buttons), the lower grids entering and
// leaving focus, and the height of the error pane.
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "entry/propagacion.h"
#include "entry/renumerar.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

// ---------------------------------------------------------------- renumbering

void TMarcoDatos::Renumerar() {
  TablaDatos* t = tablas_->TablaActual;
  if (!t || !t->Active()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  DesactivarControles(*t);
  vardes::Renumerar(*t);
  ActivarControles(*t);
  QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- sorting by a title

std::string* TMarcoDatos::CampoOrdenDe(PaginaDatos p) {
  switch (p) {
    case PaginaDatos::NomAsg:
      return &CampoOrdenNomAsg;
    case PaginaDatos::Asig:
      return &CampoOrdenAsig;
    case PaginaDatos::Grupos:
      return &CampoOrdenGrupos;
    case PaginaDatos::Profes:
      return &CampoOrdenProfes;
    case PaginaDatos::Aulas:
      return &CampoOrdenAulas;
    case PaginaDatos::Conex:
      return &CampoOrdenConex;
    case PaginaDatos::AsigProf:
      return &CampoOrdenAsigProf;
    case PaginaDatos::Depart:
      return &CampoOrdenDepart;
    default:
      return nullptr;
  }
}

std::string TMarcoDatos::CampoOrdenPagina(PaginaDatos p) const {
  const std::string* c = const_cast<TMarcoDatos*>(this)->CampoOrdenDe(p);
  return c ? *c : std::string();
}

void TMarcoDatos::DBGridTitleButtonClick(RejillaDatos* rejilla, const std::string& pulsado) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos* t = tablas_->TablaActual;
  if (!t || pulsado.empty() || pulsado == "N" || rejilla != gridActual_) return;
  const bool lineas = EsTablaLineas(t, dm);
  if (lineas) rejilla->IrACampo("EDIFICIO");
  const PaginaDatos p = PaginaActual();
  std::string campo = pulsado;
  if (lineas) {
    // Clicking the teacher, group or room title again switches between the
    // order by abbreviation and the order by slot.
    const std::string actual = CampoOrdenPagina(p);
    for (const auto& [abrev, numero] : {std::pair{"PROF", "PROFN"}, {"GRUP", "GRUPN"}, {"AULA0", "AULAN"}})
      if (campo == abrev) campo = actual == abrev ? numero : abrev;
  }
  if (!OrdenarPor(*t, campo)) return;
  if (std::string* orden = CampoOrdenDe(p)) *orden = campo;
  // The checks number the lines in the subject-lines page's order.
  comprobacion_->IndiceAsig = CampoOrdenAsig;
  if (lineas) TitulosLineas(rejilla);
  Renumerar();
  // The sorted table's faults are numbered anew as it is read again; the
  // other tables' stay listed.
  QuitarErroresDe(lineas                     ? TABLA_ASIG
                  : t == &dm.TablaNomAsg     ? TABLA_NOMASG
                  : t == &dm.TablaAsigProf   ? TABLA_ASIGPROF
                  : t == &dm.TablaAsigDepart ? TABLA_DEPART
                                             : std::string_view{});
  ventana_.AjustarPaneles();
  ReleerTrasOrdenar(*t);
  ResaltarOrden(rejilla);
  ventana_.Datos().SesionesAlDia = 0;
  // The list shows what the check found, ready for a double click.
  AjustarPaneles();
}

void TMarcoDatos::ReleerTrasOrdenar(TablaDatos& t) {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  dbf::Table& tabla = t.T();
  const dbf::Bookmark marca = tabla.bookmark();
  auto leer = [&](int capacidad, int32_t& cuenta, void (MarcoDatosTablas::*leerReg)(int)) {
    DesactivarControles(t);
    cuenta = 0;
    for (tabla.first(); !tabla.eof(); tabla.next()) {
      const long long id = tabla.row().asInt("ID");
      if (id >= 0 && id < capacidad) ((*tablas_).*leerReg)(static_cast<int>(id));
    }
    ActivarControles(t);
  };
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (&t == &dm.TablaAsig || &t == &dm.TablaAsigEstruct) {
    TablaDatos& otra = &t == &dm.TablaAsig ? dm.TablaAsigEstruct : dm.TablaAsig;
    otra.Close();
    leer(MaxAsig, m.NumAsig, &MarcoDatosTablas::LeerRegAsig);
    otra.Open();
    comprobacion_->ComprobarAsig();
    if (&t == &dm.TablaAsig) {
      tabla.gotoBookmark(marca);
      if (dm.TablaAsig.Filtrado()) ReglaFiltro();
    } else {
      tabla.first();
    }
  } else if (&t == &dm.TablaNomAsg) {
    leer(MaxNomAsg, m.NumNomAsg, &MarcoDatosTablas::LeerRegNomAsg);
    comprobacion_->ComprobarNomAsg();
    tabla.gotoBookmark(marca);
  } else if (&t == &dm.TablaAsigProf) {
    leer(MaxAsigProf, m.NumAsigProf, &MarcoDatosTablas::LeerRegAsigProf);
    comprobacion_->ComprobarAsigProf();
    tabla.gotoBookmark(marca);
  } else if (&t == &dm.TablaAsigDepart) {
    leer(MaxAsigDepart, m.NumAsigDepart, &MarcoDatosTablas::LeerRegAsigDepart);
    tabla.gotoBookmark(marca);
  }
  QGuiApplication::restoreOverrideCursor();
}

void TMarcoDatos::ResaltarOrden(RejillaDatos* r) {
  if (!r) return;
  PaginaDatos p = PaginaActual();
  if (r == DBGridNomAsg) p = PaginaDatos::NomAsg;
  std::string campo = CampoOrdenPagina(p);
  // The teacher, group and room columns show the order by abbreviation and by slot.
  if (campo == "PROFN") campo = "PROF";
  if (campo == "GRUPN") campo = "GRUP";
  if (campo == "AULAN") campo = "AULA0";
  r->Modelo().ResaltarCampo(campo);
}

// ---------------------------------------------------------------- cell colours

bool TMarcoDatos::ColoresCelda(RejillaDatos* r, int fila, int columna, const dbf::RowView& v, QColor& fondo,
                               QColor& letra) {
  if (!gridActual_ || !v.valid()) return false;
  const std::string campo = r->Modelo().CampoDe(columna);
  const QModelIndex actual = r->currentIndex();
  const bool enfocada = actual.isValid() && actual.row() == fila && actual.column() == columna;
  if (r == gridActual_ && campo != "N" && !enfocada && r->Seleccionada(fila)) {
    fondo = QColor(Qt::blue);
    letra = QColor(Qt::white);
    return true;
  }
  const Modelo& m = ventana_.Datos();
  if (campo == "ASIG" && r != DBGridNomAsg) {
    const int s = BuscarNomAsg(m, v.view(v.fieldIndex("ASIG")), -1);
    if (s < 0 || s >= MaxNomAsg) return false;
    fondo = ColorDe(m.ListaNomAsg[s].ColorFondo);
    letra = ColorDe(m.ListaNomAsg[s].ColorFuent);
    return true;
  }
  if (campo == "NCON" || campo == "NCONFLEX") {
    const std::string texto(text::trim(v.view(v.fieldIndex(campo))));
    if (texto.empty()) return false;
    const int n = std::atoi(texto.c_str());
    if (n < 1 || n >= MAX_CONEXIONES) return false;
    fondo = ColorDe(m.ListaConexiones[n].ColorFondo);
    letra = ColorDe(m.ListaConexiones[n].ColorFuent);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- row selection

void TMarcoDatos::DBGridSeleccion(RejillaDatos* r) {
  if (r != gridActual_) return;
  const bool lineasRecurso = tablas_->TablaActual == &ventana_.DataMod().TablaAsigEstruct;
  if (lineasRecurso) r->Seleccion.clear();
  const bool hay = !r->Seleccion.empty();
  for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Borrar}) Habilitar(o, hay);
  Habilitar(Orden::EnviarDepart, hay && FabricaPaginaDepart != nullptr);
  if (!lineasRecurso) ColumnasOpcionales();
}

// ---------------------------------------------------------------- record panels

void TMarcoDatos::BOrdenarClick(TipoRecurso tipo, const char* indice) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  TablaDatos& lista = tipo == TipoRecurso::Profe   ? dm.TablaProfList
                      : tipo == TipoRecurso::Grupo ? dm.TablaGrupList
                                                   : dm.TablaAulaList;
  TablaDatos& temp = tipo == TipoRecurso::Profe   ? dm.TablaProfTemp
                     : tipo == TipoRecurso::Grupo ? dm.TablaGrupTemp
                                                  : dm.TablaAulaTemp;
  for (TablaDatos* t : {&tabla, &lista, &temp}) {
    try {
      t->SetIndice(indice);
    } catch (const dbf::Error&) {
      // A work copy without that index keeps its order.
    }
  }
  QuitarErroresDe(tipo == TipoRecurso::Profe ? TABLA_PROFES : tipo == TipoRecurso::Grupo ? TABLA_GRUPOS : TABLA_AULAS);
  TablaDatos* actual = tablas_->TablaActual;
  tablas_->TablaMaestra = &tabla;
  switch (tipo) {
    case TipoRecurso::Profe:
      tablas_->LeerProf();
      break;
    case TipoRecurso::Grupo:
      tablas_->LeerGrup();
      break;
    case TipoRecurso::Aula:
      tablas_->LeerAula();
      break;
  }
  tablas_->TablaActual = actual;
  ventana_.AjustarPaneles();
  paneles_->MostrarPref();
  FichaRegistro* ficha = FichaDe(tipo);
  ficha->Mostrar();
  const std::string abrev = tabla.Active() ? tabla->row().asString("ABREV") : std::string();
  const char* foco = tipo == TipoRecurso::Profe   ? (abrev != "*" ? "N" : "ABREV")
                     : tipo == TipoRecurso::Grupo ? "N"
                                                  : (abrev != "*" ? "N" : nullptr);
  if (foco && ficha->Caja(foco)) ficha->Caja(foco)->setFocus();
}

void TMarcoDatos::NavegadorClick(TipoRecurso tipo, AccionNavegador a) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  if (!tabla.Active()) return;
  FichaRegistro* ficha = FichaDe(tipo);
  // The navigator's buttons take no focus: a click while the solution side is
  // active brings the data side forward first, so that the page follows the
  // move at once; and what was typed in a box goes to its row before the
  // cursor leaves it.
  if (!activo_) {
    ficha->setFocus();
    FormActivate();
    PageControlEnter();
  }
  ficha->Confirmar();
  switch (a) {
    case AccionNavegador::Insertar:
      InsertarRecurso(tipo);
      return;
    case AccionNavegador::Borrar:
      BorrarRecurso(tipo);
      return;
    case AccionNavegador::Buscar:
      BuscarRecurso(tipo);
      break;
    default:
      MoverTabla(tabla.T(), a);
      break;
  }
  DataSourceRecursoDataChange(tipo, false);
  // wwDBNavigatorClick: the record's boxes and the preference panel follow
  // the row reached.
  const Modelo& m = ventana_.Datos();
  const std::string abrev = tabla->row().asString("ABREV");
  if (tipo != TipoRecurso::Grupo && abrev != "*") {
    if (m.NoNuevosNomasgProfGrupAula == 0) {
      if (tipo == TipoRecurso::Profe)
        ficha->Habilitar({"ABREV", "N", "NOMBRE", "MAXHDIA", "MINHDIA", "DEPART"}, true);
      else
        ficha->Habilitar({"ABREV", "N", "NOMBRE", "MAXALUM", "EDIFICIO"}, true);
      ficha->Caja("ABREV")->setFocus();
    } else {
      ficha->Caja("N")->setFocus();
    }
  } else if (tipo == TipoRecurso::Grupo) {
    ficha->Caja(m.NoNuevosNomasgProfGrupAula == 0 ? "ABREV" : "N")->setFocus();
  }
  paneles_->VerPref(abrev != "*");
}

bool TMarcoDatos::CrearRegistro(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  if (!tabla.Active()) return false;
  // The new-row rule gives the row its slot, number and defaults and stores it.
  if (tabla->append() && tabla->state() != dbf::Table::State::Browse && !tabla->post()) tabla->cancel();
  DataSourceRecursoDataChange(tipo, false);
  FichaRegistro* ficha = FichaDe(tipo);
  ficha->Mostrar();
  return tabla->recordNumber() > 0;
}

void TMarcoDatos::InsertarRecurso(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  CrearRegistro(tipo);
  FichaRegistro* ficha = FichaDe(tipo);
  if (tipo == TipoRecurso::Grupo || tabla->row().asString("ABREV") != "*") ficha->Caja("N")->setFocus();
}

void TMarcoDatos::BorrarRecurso(TipoRecurso tipo) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  if (!tabla.Active() || tabla->recordNumber() <= 0) return;
  if (ventana_.Preguntas().mensaje(this, Tr("SwwBorrarRegistro", "¿Borrar registro actual?"),
                                   Tr("SAtencion", "Atención"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
    return;
  // The deletion rule frees the slot and detaches the entity, asking first when
  // lines use it; a refusal keeps the row. The sessions it takes off the
  // timetable are named after, by their lines as they were.
  const Modelo& m = ventana_.Datos();
  const ColocacionLineas antes = Colocacion(m);
  std::map<int32_t, std::string> nombres;
  for (const auto& [linea, inicios] : antes.Inicios) nombres[linea] = NombreLinea(m, linea);
  if (!tabla->deleteRow()) return;
  if (tabla->eof()) tabla->last();
  ventana_.Datos().DatosModificados = 1;
  DataSourceRecursoDataChange(tipo, false);
  const std::vector<SesionesQuitadas> quitadas = Quitadas(antes, Colocacion(m));
  if (quitadas.empty()) return;
  ventana_.SesionesRehechas();
  AvisarSesionesQuitadas(quitadas, &nombres);
}

void TMarcoDatos::BuscarRecurso(TipoRecurso tipo) {
  // The teacher navigator's search: the list of abbreviations and names.
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  QStringList opciones;
  std::vector<dbf::Bookmark> marcas;
  const dbf::Bookmark antes = tabla->bookmark();
  for (tabla->first(); !tabla->eof(); tabla->next()) {
    opciones << DesdeTabla(tabla->row().asString("ABREV")) + "  " + DesdeTabla(tabla->row().asString("NOMBRE"));
    marcas.push_back(tabla->bookmark());
  }
  tabla->gotoBookmark(antes);
  QInputDialog d(this);
  d.setObjectName("wwSearchDialogProf");
  d.setWindowTitle(Tr("SListaProf", "Lista de profesores"));
  d.setLabelText(Tr("SwwBuscarPor", "Buscar &por").remove('&'));
  d.setComboBoxItems(opciones);
  d.setComboBoxEditable(true);
  if (ventana_.Preguntas().ejecutar(&d) != QDialog::Accepted) return;
  const int i = static_cast<int>(opciones.indexOf(d.textValue()));
  if (i >= 0) tabla->gotoBookmark(marcas[static_cast<std::size_t>(i)]);
}

void TMarcoDatos::AnadirDesdePlantilla(TipoRecurso tipo) {
  if (!DialogoAnadir) return;
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  TablaDatos& tabla = TablaDe(dm, tipo);
  TablaDatos* actual = tablas_->TablaActual;
  if (tipo == TipoRecurso::Profe) tablas_->LeerProf();
  // The lines a group from a template brings or changes.
  const std::map<int32_t, TAsig> lineas = tipo == TipoRecurso::Grupo ? LineasEnUso(m) : std::map<int32_t, TAsig>{};
  // The codes of the teachers or rooms, which the list may rename.
  std::map<int, std::string> codigos;
  if (tipo != TipoRecurso::Grupo)
    for (int i = 0; i < std::min(m.NumRecursos(tipo), Modelo::MaxRecursos(tipo)); ++i)
      if (m.Lista(tipo)[i].Id != VACIO) codigos[i] = std::string(text::fieldView(m.Lista(tipo)[i].Abrev));
  // What a save would write before the dialog: it changes the data set only
  // when what it wrote, read back, differs.
  const ImagenDatos antes(m);
  DesactivarControles(tabla);
  const bool hecho = DialogoAnadir(*this, tipo);
  ActivarControles(tabla);
  if (!hecho) return;
  tablas_->RegistrosCambiados = 1;
  // A renamed record's code reaches what named it, as on its page.
  auto renombrados = [&] {
    for (const auto& [slot, antiguo] : codigos)
      if (m.Lista(tipo)[slot].Id != VACIO && text::fieldView(m.Lista(tipo)[slot].Abrev) != antiguo)
        propagacion_->RenombrarReferencias(CodigoDe(tipo), slot, antiguo);
  };
  switch (tipo) {
    case TipoRecurso::Profe:
      // A daily maximum lowered under what a teacher already has is named,
      // as on the teacher's page.
      propagacion_->Vigilar([](const TSesion&) { return true; }, [&] { tablas_->LeerProf(); });
      renombrados();
      break;
    case TipoRecurso::Aula:
      tablas_->LeerAula();
      renombrados();
      break;
    case TipoRecurso::Grupo:
      tablas_->TablaActual = &dm.TablaNomAsg;
      tablas_->LeerNomAsg();
      dm.TablaAsig.SetIndice("N");
      tablas_->TablaActual = &dm.TablaAsig;
      tablas_->LeerAsig();
      tablas_->LeerGrup();
      // They have their sessions at once, so that the timetable and a file
      // saved next hold them.
      LineasEscritas(lineas);
      break;
  }
  tablas_->TablaActual = actual;
  if (antes.Cambiada(m)) {
    m.DatosModificados = 1;
    tablas_->CambiosPendientes = 1;
  }
  // The page shows the record as it is now, with its lines: the dialog may
  // have given the page another record (the first group of a data set that
  // had none).
  if (FichaRegistro* ficha = FichaDe(tipo)) ficha->Mostrar();
  if (listaRecurso_ == tipo) {
    propagacion_->RegistroAnterior(tipo) = -1;
    DataSourceRecursoDataChange(tipo, false);
  }
  paneles_->ActualizarPref();
}

// The department of a saved teacher: every department a teacher names exists
// in the departments table; an empty one is "-". The frame's data also counts
// as changed.
void TMarcoDatos::DataSourcesUpdateData() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  m.DatosModificados = 1;
  tablas_->CambiosPendientes = 1;
  if (PaginaActual() != PaginaDatos::Profes || !dm.TablaProf.Active()) return;
  dbf::Table& p = dm.TablaProf.T();
  std::string dep(text::trim(p.row().asString("DEPART")));
  if (dep.empty()) {
    dep = "-";
    if (p.state() != dbf::Table::State::Browse) p.field("DEPART").setString(dep);
    if (QComboBox* c = fichaProf_->Combo("DEPART")) c->setEditText(dep.c_str());
  }
  dm.TablaDepart.Open();
  AnadirDepartamento(dm.TablaDepart.T(), dep);
  RellenarDepartamentos();
}

void TMarcoDatos::RellenarDepartamentos() {
  QComboBox* c = fichaProf_ ? fichaProf_->Combo("DEPART") : nullptr;
  TDataMod& dm = ventana_.DataMod();
  if (!c) return;
  dm.TablaDepart.Open();
  const QString texto = c->currentText();
  QSignalBlocker b(c);
  c->clear();
  dbf::Table d(dm.TablaDepart.Ruta());
  d.setTag("DEP");
  for (d.first(); !d.eof(); d.next()) c->addItem(DesdeTabla(d.row().asString("DEP")));
  c->setEditText(texto);
}

void TMarcoDatos::EditarFicha(TipoRecurso tipo, const std::string& campo, const QString& texto) {
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& tabla = TablaDe(dm, tipo);
  dbf::Table& t = tabla.T();
  if (t.recordNumber() <= 0) return;
  try {
    t.edit();
    t.field(campo).setString(ParaTabla(texto.trimmed()));
  } catch (const dbf::Error&) {
    t.cancel();
    ventana_.Preguntas().mensaje(this, "El valor «" + texto + "» no es válido.", Tr("SAtencion", "Atención"),
                                 Botones::Aceptar, Icono::Exclamacion);
    FichaDe(tipo)->Mostrar();
    return;
  }
  // A code that would merge this record's lines with another's, or leave
  // them without it, is refused as it is typed; the record keeps its own.
  if (const std::string motivo = CodigoRechazadoEnFila(tabla, campo); !motivo.empty()) {
    t.cancel();
    FichaDe(tipo)->Mostrar();
    AvisarCodigoRechazado(motivo);
    return;
  }
  // The row holds the change: the model and the references follow, then the
  // row is stored.
  DataSourcesUpdateData();
  DataSourceRecursoDataChange(tipo, true);
  if (t.state() != dbf::Table::State::Browse && !t.post()) t.cancel();
  FichaRegistro* ficha = FichaDe(tipo);
  ficha->Mostrar();
  // The preference panel names the record by its abbreviation, new or not.
  paneles_->ActualizarPref();
}

std::string TMarcoDatos::CodigoRechazadoEnFila(TablaDatos& t, const std::string& campo) {
  TDataMod& dm = ventana_.DataMod();
  if (!t.Active() || t->recordNumber() <= 0) return {};
  if (&t == &dm.TablaGrup && (campo == "TURNO" || campo == "NIVEL" || campo == "CURSO" || campo == "GRUPO")) {
    const dbf::RowView r = t->row();
    return NivelCursoGrupoRechazado(ventana_.Datos(), static_cast<int>(r.asInt("ID")), r.asString("ABREV"),
                                    r.asString("TURNO"), r.asString("NIVEL"), r.asString("CURSO"), r.asString("GRUPO"));
  }
  if (campo != "ABREV") return {};
  TipoCodigo tipo;
  if (&t == &dm.TablaNomAsg)
    tipo = TipoCodigo::NomAsg;
  else if (&t == &dm.TablaProf)
    tipo = TipoCodigo::Profe;
  else if (&t == &dm.TablaGrup)
    tipo = TipoCodigo::Grupo;
  else if (&t == &dm.TablaAula)
    tipo = TipoCodigo::Aula;
  else
    return {};
  const long long id = t->row().asInt("ID");
  if (id < 0 || id >= MaxNomAsg) return {};
  return CodigoRechazado(ventana_.Datos(), tipo, static_cast<int>(id), t->row().asString("ABREV"));
}

void TMarcoDatos::AvisarCodigoRechazado(const std::string& motivo) {
  ventana_.Preguntas().mensaje(this, QString::fromStdString(motivo), Tr("SAtencion", "Atención"), Botones::Aceptar,
                               Icono::Exclamacion);
}

// ---------------------------------------------------------------- lower grids

void TMarcoDatos::DBGridAsigEstructEnter() {
  TDataMod& dm = ventana_.DataMod();
  EnLineasRecurso = 1;
  InhabilitarEdicion();
  // (Not when the focus passes through the grid while the pages are being
  // rearranged with the tables held: no line can be given its slot then.)
  if (!dm.CopiandoTablas && dm.TablaAsigEstruct.Active() && dm.TablaAsigEstruct->rowCount() == 0 &&
      tablas_->TablaMaestra && tablas_->TablaMaestra->Active() && tablas_->TablaMaestra->T().recordNumber() > 0) {
    // A line to fill in; left untouched, it goes again on leaving the grid.
    InsertarLinea();
    if (dm.TablaAsigEstruct->rowCount() > 0) {
      lineaVacia_ = dm.TablaAsigEstruct->bookmark();
      cambiosLineaVacia_ = dm.TablaAsigEstruct->changeCount();
    }
  }
  if (gridActual_) gridActual_->IrACampo("EDIFICIO");
  for (Orden o : {Orden::Suprimir, Orden::Insertar, Orden::Duplicar}) Habilitar(o, true);
  HabilitarDepositos();
}

bool TMarcoDatos::QuitarLineaVacia(TablaDatos& t, dbf::Bookmark& marca, std::uint64_t cambios) {
  bool quitada = false;
  if (!marca.empty() && t.Active() && t->changeCount() == cambios && t->gotoBookmark(marca)) {
    auto copiando = ventana_.DataMod().Copiando();
    quitada = t->deleteRow();
    ActivarControles(t);
  }
  marca = {};
  return quitada;
}

void TMarcoDatos::DBGridAsigEstructExit() {
  QuitarLineaVacia(ventana_.DataMod().TablaAsigEstruct, lineaVacia_, cambiosLineaVacia_);
  paneles_->PasarAPref();
  paneles_->ActualizarPref();
  EnLineasRecurso = 0;
  if (gridActual_) gridActual_->VaciarSeleccion();
  for (Orden o : {Orden::Pegar, Orden::Cortar, Orden::Copiar, Orden::Recuperar, Orden::EnviarDepart})
    Habilitar(o, false);
}

}  // namespace vardes::ui
