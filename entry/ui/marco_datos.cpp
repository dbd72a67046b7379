// The data-entry frame: its components, creation, activation and closing, the
// page commit and the page control.
#include "entry/ui/marco_datos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "core/archivo_datos.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/ui/form_buscar.h"
#include "core/ui/traducir_form.h"
#include "entry/propagacion.h"
#include "entry/renumerar.h"
#include "entry/teclas.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/panel_errores.h"
#include "entry/ui/reglas_celda.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/paths.h"

namespace vardes::ui {

using namespace marco;

TMarcoDatos::FabricaPagina TMarcoDatos::FabricaPaginaDepart;
TMarcoDatos::FabricaPagina TMarcoDatos::FabricaPaginaPGA;
TMarcoDatos::FabricaPagina TMarcoDatos::FabricaPaginaResPref;
std::function<std::unique_ptr<PanelesMarco>(TMarcoDatos&)> TMarcoDatos::FabricaPaneles;
std::function<bool(TMarcoDatos&, TipoRecurso)> TMarcoDatos::DialogoAnadir;

std::string TMarcoDatos::CampoOrdenNomAsg = "ABREV";
std::string TMarcoDatos::CampoOrdenAsig = "ASIG";
std::string TMarcoDatos::CampoOrdenProfes = "ASIG";
std::string TMarcoDatos::CampoOrdenGrupos = "ASIG";
std::string TMarcoDatos::CampoOrdenAulas = "ASIG";
std::string TMarcoDatos::CampoOrdenConex = "ASIG";
std::string TMarcoDatos::CampoOrdenAsigProf = "ASIG";
std::string TMarcoDatos::CampoOrdenDepart = "ASIG";

namespace {

TMarcoDatos* marcoEnUso = nullptr;

struct Pagina {
  PaginaDatos pagina;
  const char* nombre;
  const char* titulo;
};
const Pagina PAGINAS[] = {
    {PaginaDatos::NomAsg, "TabNomAsg", "Nombres de asig"},
    {PaginaDatos::Profes, "TabProfes", "Profes."},
    {PaginaDatos::Grupos, "TabGrupos", "Grupos"},
    {PaginaDatos::Aulas, "TabAulas", "Aulas"},
    {PaginaDatos::Depart, "TabDepart", "Depart."},
    {PaginaDatos::PGA, "TabPGA", "Pr/Gr/As"},
    {PaginaDatos::Asig, "TabAsig", "Asignaturas"},
    {PaginaDatos::AsigProf, "TabAsigProf", "Asig. de prof."},
    {PaginaDatos::Conex, "TabConex", "Conex."},
    {PaginaDatos::ResPref, "TabResPref", "Resumen de pref."},
    {PaginaDatos::Coment, "TabComent", "Coment."},
};

int Indice(PaginaDatos p) {
  return static_cast<int>(p);
}

}  // namespace

TMarcoDatos* MarcoDatos() {
  return marcoEnUso;
}

// ---------------------------------------------------------------- construction

TMarcoDatos::TMarcoDatos(VentanaDatos& ventana, QWidget* padre) : QWidget(padre), ventana_(ventana) {
  setObjectName("MarcoDatos");
  setWindowTitle("Datos");
  Modelo& m = ventana_.Datos();
  TDataMod& dm = ventana_.DataMod();
  tablas_ = std::make_unique<MarcoDatosTablas>(dm, m, this);
  tablas_->Prep = &ventana_.Prep();
  errores_ = std::make_unique<PanelErrores>(m, dm.TablaErrores);
  comprobacion_ = std::make_unique<ComprobacionDatos>(m, errores_->Lista(), tablas_.get(), this);
  comprobacion_->Prep = &ventana_.Prep();
  comprobacion_->IndiceAsig = CampoOrdenAsig;
  paneles_ = FabricaPaneles ? FabricaPaneles(*this) : std::make_unique<PanelesMarco>();
  propagacion_ = std::make_unique<PropagacionCambios>(*tablas_, ventana_.Prep());
  propagacion_->Sincronizar = [this] { ventana_.Sincronizar(); };
  propagacion_->ConexFiltrada = [this] { DBGridConex->Modelo().Refrescar(); };
  propagacion_->SesionesRehechas = [this] { ventana_.SesionesRehechas(); };
  propagacion_->AvisarQuitadas = [this](const std::vector<SesionesQuitadas>& q) { AvisarSesionesQuitadas(q); };
  propagacion_->CodigoRenombradoFuera = [this](TipoCodigo t, std::string_view antiguo, std::string_view nuevo) {
    RenombrarEnPortapapeles(Portapapeles(), t, antiguo, nuevo);
    ventana_.DataMod().RenombrarEnColocaciones([&](TAsig& a) { RenombrarEnLinea(a, t, antiguo, nuevo); });
  };
  propagacion_->AvisarIncumplidas = [this](const std::vector<Incumplimiento>& v) { AvisarIncumplidas(v, false); };
  busqueda_ = CrearBusqueda();
  marcoEnUso = this;
  ConexActual.clear();
  MarcoTraducido = 0;
  CrearComponentes();
  FormCreate();
}

QWidget* TMarcoDatos::RejillaInicial() const {
  return DBGridNomAsg;
}

QWidget* TMarcoDatos::RejillaErrores() const {
  return errores_->Rejilla();
}

std::vector<QWidget*> TMarcoDatos::RejillasConFuente() const {
  std::vector<QWidget*> r;
  for (QWidget* w : std::initializer_list<QWidget*>{DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                                                    DBGridAsig, DBGridAsigDeProf, DBGridConex, MemoComent})
    if (w) r.push_back(w);
  return r;
}

QAction* TMarcoDatos::AccionEnviarDepart() const {
  auto i = popup_.find(Orden::EnviarDepart);
  return i == popup_.end() ? nullptr : i->second;
}

QWidget* TMarcoDatos::PaginaHecha(PaginaDatos p) const {
  QWidget* tab = tabs_[static_cast<std::size_t>(p)];
  QLayoutItem* i = tab && tab->layout() && tab->layout()->count() > 0 ? tab->layout()->itemAt(0) : nullptr;
  QWidget* w = i ? i->widget() : nullptr;
  // The wide pages sit inside a scroll area: the page is what it shows.
  if (auto* desplazable = qobject_cast<QScrollArea*>(w)) return desplazable->widget();
  return w;
}

TMarcoDatos::~TMarcoDatos() {
  // Nothing of the frame answers any more while its widgets go: focus moving
  // out of a dying box must not commit or filter.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  for (QObject* o : findChildren<QObject*>()) {
    QObject::disconnect(qApp, nullptr, o, nullptr);
    o->blockSignals(true);
  }
  // FormDestroy: the floating windows go with the frame; the tables stay for
  // the next frame, closed.
  delete formBuscar_.data();
  if (matIB_) matIB_->close();
  if (marcoEnUso == this) marcoEnUso = nullptr;
  paneles_.reset();
  TDataMod& dm = ventana_.DataMod();
  for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct}) t->SetFiltrado(false);
}

void TMarcoDatos::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  QSplitter* division = errores_->CrearDivision(this);
  capa->addWidget(division);
  PageControl = new QTabWidget(division);
  PageControl->setObjectName("PageControl");
  CrearMenu();

  QWidget* contenido[11] = {CrearPaginaNomAsg(),
                            CrearPaginaRecurso(TipoRecurso::Profe),
                            CrearPaginaRecurso(TipoRecurso::Grupo),
                            CrearPaginaRecurso(TipoRecurso::Aula),
                            FabricaPaginaDepart ? FabricaPaginaDepart(*this) : nullptr,
                            FabricaPaginaPGA ? FabricaPaginaPGA(*this) : nullptr,
                            CrearPaginaAsig(),
                            CrearPaginaAsigProf(),
                            CrearPaginaConex(),
                            FabricaPaginaResPref ? FabricaPaginaResPref(*this) : nullptr,
                            CrearPaginaComent()};
  for (const Pagina& p : PAGINAS) {
    QWidget* tab = new QWidget(PageControl);
    tab->setObjectName(p.nombre);
    auto* c = new QVBoxLayout(tab);
    c->setContentsMargins(2, 2, 2, 2);
    // The pages made by other windows (departments, cross table, summary)
    // are the widest: narrower than their contents they scroll, so that they
    // do not set the frame's minimum width and leave the side panels too
    // little room on a small screen.
    const bool ajena =
        p.pagina == PaginaDatos::Depart || p.pagina == PaginaDatos::PGA || p.pagina == PaginaDatos::ResPref;
    if (QWidget* w = contenido[Indice(p.pagina)]; w && !ajena) {
      c->addWidget(w);
    } else if (w) {
      auto* desplazable = new QScrollArea(tab);
      desplazable->setFrameShape(QFrame::NoFrame);
      desplazable->setWidgetResizable(true);
      desplazable->setWidget(w);
      // The window's background shows through, as on a page without one.
      w->setAutoFillBackground(false);
      desplazable->viewport()->setAutoFillBackground(false);
      c->addWidget(desplazable);
    }
    tabs_[static_cast<std::size_t>(Indice(p.pagina))] = tab;
    PageControl->addTab(tab, QString::fromUtf8(p.titulo));
    // A page whose window does not exist yet is not offered.
    PageControl->setTabVisible(Indice(p.pagina), contenido[Indice(p.pagina)] != nullptr);
  }

  errores_->CrearRejilla([this] { gridErroresDblClick(); });

  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (cambiandoPagina_) return;
    PageControlChanging();
    PageControlChange();
  });
  PageControl->tabBar()->installEventFilter(this);
  ConectarTeclasPagina();
  ConectarFoco();
  ConectarReglasCelda(*this, *tablas_);
  setFocusPolicy(Qt::StrongFocus);
}

void TMarcoDatos::CrearMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // The keys of the commands belong to the main window's Edit menu; the popup
  // shows them beside its items.
  auto item = [&](Orden o, const char* nombre, const char* texto, const char* teclas, void (TMarcoDatos::*f)()) {
    QString t = QString::fromUtf8(texto);
    if (*teclas) t += QString("\t") + teclas;
    auto* a = new QAction(t, this);
    a->setObjectName(nombre);
    PopupMenu1->addAction(a);
    popup_[o] = a;
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  item(Orden::Cortar, "MCortar", "Cor&tar", "Ctrl+X", &TMarcoDatos::Cortar);
  item(Orden::Copiar, "MCopiar", "&Copiar", "Ctrl+C", &TMarcoDatos::Copiar);
  item(Orden::Pegar, "MPegar", "&Pegar", "Ctrl+V", &TMarcoDatos::Pegar);
  item(Orden::Borrar, "MBorrar", "&Borrar", "Ctrl+Supr", &TMarcoDatos::Borrar);
  PopupMenu1->addSeparator();
  item(Orden::Insertar, "MInsertar", "&Insertar línea", "Ins", &TMarcoDatos::InsertarLinea);
  item(Orden::Suprimir, "MSuprimirLinea", "&Suprimir línea", "Ctrl+S", &TMarcoDatos::MSuprimirLineaClick);
  item(Orden::Recuperar, "MRecuperarLinea", "&Recuperar línea", "Ctrl+R", &TMarcoDatos::RecuperarLinea);
  item(Orden::Duplicar, "MDuplicarLinea", "Duplicar línea", "Ctrl+D", &TMarcoDatos::MDuplicarLineaClick);
  QMenu* replicar = PopupMenu1->addMenu(QString::fromUtf8("Replicar línea"));
  replicar->setObjectName("MReplicarLineaMenu");
  MReplicarLinea = replicar->menuAction();
  MReplicarLinea->setObjectName("MReplicarLinea");
  auto* profes = replicar->addAction("En todos los profesores");
  profes->setObjectName("MReplicarLineaProfes");
  connect(profes, &QAction::triggered, this, [this] { ReplicarLinea(1); });
  auto* grupos = replicar->addAction("En todos los grupos");
  grupos->setObjectName("MReplicarLineaGrupos");
  connect(grupos, &QAction::triggered, this, [this] { ReplicarLinea(2); });
  PopupMenu1->addSeparator();
  item(Orden::Filtro, "MFiltro", "&Filtro", "Ctrl+F", &TMarcoDatos::FiltrarAsig);
  item(Orden::Buscar, "MBuscar", "B&uscar", "Ctrl+U", &TMarcoDatos::MBuscarClick);
  PopupMenu1->addSeparator();
  item(Orden::EnviarDepart, "MEnviaraDepart", "&Enviar selección a Departamentos", "",
       &TMarcoDatos::InhabilitarEdicion);
  for (auto& [o, a] : popup_) a->setEnabled(false);
  MReplicarLinea->setEnabled(false);
  // Ctrl+D duplicates the line where the focus is in this frame; in a
  // solution frame the same key is its "Conf. celda".
  auto* duplicar = new QAction(this);
  duplicar->setObjectName("MDuplicarLineaTecla");
  duplicar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  duplicar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(duplicar);
  connect(duplicar, &QAction::triggered, this, [this] {
    if (OrdenHabilitada(Orden::Duplicar)) MDuplicarLineaClick();
  });
}

RejillaDatos* TMarcoDatos::CrearRejillaLineas(TablaDatos& t, const char* nombre, QWidget* padre) {
  std::vector<ColumnaRejilla> columnas = {{"N", 4, "Nº"},
                                          {"ASIG", 5, "Asig."},
                                          {"GRUP", 5, "Grupo"},
                                          {"PROF", 5, "Prof."},
                                          {"AULA0", 5, "Aula1"},
                                          {"AULA1", 5, "Aula2"},
                                          {"AULA2", 5, "Aula3"},
                                          {"AULA3", 5, "Aula4"},
                                          {"AULA4", 5, "Aula5"},
                                          {"ACTIV", 5, "Activ."},
                                          {"EDIFICIO", 2, "Edif"},
                                          {"NALUM", 3, "Nº~Alum"},
                                          {"NHORAS", 3, "Nº~Hor"},
                                          {"SESI", 8, "Sesiones"},
                                          {"TIPO", 2, "Tipo"},
                                          {"NCON", 3, "Conex"},
                                          {"SESICON", 8, "Sesiones~Conexión"},
                                          {"NCONFLEX", 3, "Conex~Flex"},
                                          {"NIVELCON", 3, "Nivel~CFlex"}};
  auto* r = new RejillaDatos(t.T(), columnas, nombre, padre);
  r->ConMascaras = true;
  PrepararRejilla(r, t);
  return r;
}

void TMarcoDatos::PrepararRejilla(RejillaDatos* r, TablaDatos& t) {
  r->PonerMenuFilas(PopupMenu1);
  r->setFont(ventana_.FuenteRejillas());
  r->Modelo().CampoCambiado = [this, &t](const std::string& campo) { CampoCambiado(t, campo); };
  r->Modelo().AlFallar = [this](const QString& texto) {
    ventana_.Preguntas().mensaje(this, texto, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
  };
  r->Modelo().Colores = [this, r](int fila, int columna, const dbf::RowView& v, QColor& fondo, QColor& letra) {
    return ColoresCelda(r, fila, columna, v, fondo, letra);
  };
  r->Lista = [this, r](const std::string& campo) { return ListaDe(r, campo); };
  r->ListaCerrada = [](const std::string& campo) { return campo == "TIPO" || campo == "NIVELCON"; };
  // Down past the last row adds a line where "Insertar línea" may.
  r->AbajoDesdeLaUltima = [this, r] {
    if (r == gridActual_ && popup_.count(Orden::Insertar) && popup_[Orden::Insertar]->isEnabled()) AnadirLineaAlFinal();
  };
  r->MascaraRechazada = [this, r](const std::string& campo, const QString& texto) {
    const int c = r->Modelo().ColumnaDe(campo);
    const QString titulo = c >= 0
                               ? QString(r->Modelo().Columnas()[static_cast<std::size_t>(c)].Titulo).replace('~', ' ')
                               : QString::fromStdString(campo);
    const QString plantilla =
        Tr("SValorNoValido", "El valor «%s» no vale en la columna «%s»: admite %s. Corríjalo o pulse Esc.");
    QString mensaje = plantilla;
    for (const QString& v : {texto, titulo, QString::fromStdString(DescripcionMascara(campo))})
      mensaje.replace(mensaje.indexOf("%s"), 2, v);
    ventana_.Preguntas().mensaje(this, mensaje, Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
  };
  connect(r, &RejillaTabla::TituloPulsado, this,
          [this, r](const QString& campo) { DBGridTitleButtonClick(r, campo.toStdString()); });
  connect(r, &RejillaDatos::SeleccionTocada, this, [this, r] { DBGridSeleccion(r); });
  ResaltarOrden(r);
}

// ---------------------------------------------------------------- creation

void TMarcoDatos::FormCreate() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  // 1. Guards clear, hourglass, working text.
  dm.CopiandoTablas = dm.Comprobando = dm.Sincronizando = 0;
  tablas_->TablaActual = nullptr;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ventana_.TextoEstado(Tr("STrabajando", " - Trabajando . . ."));
  // 2. Tables of the pages that read them at once; every record counts as
  // changed for what is worked out from them (sessions a day), while the data
  // set itself is changed only by what the user edits next.
  dm.TablaAsigProf.Open();
  dm.TablaConex.Open();
  dm.TablaDepart.Open();
  tablas_->RegistrosCambiados = 1;
  ConexActual = "001";
  // 3. No filter left on the subject lines.
  dm.TablaAsig.Open();
  dm.TablaAsig.SetFiltrado(false);
  if (wwFilterDialogAsig) wwFilterDialogAsig->Limpiar();
  dm.TablaAsig.Close();
  // 4. Model to tables, or (after an import) tables to model.
  if (ventana_.TagImportacion() == 0) {
    tablas_->CargarTablas();
  } else {
    LeerTablasImportadas();
  }
  for (TablaDatos* t : {&dm.TablaNomAsg, &dm.TablaNomAsgList, &dm.TablaProf, &dm.TablaProfList, &dm.TablaGrup,
                        &dm.TablaGrupList, &dm.TablaAula, &dm.TablaAulaList, &dm.TablaAsig, &dm.TablaAsigEstruct})
    t->Open();
  // 5. An empty error list.
  VaciarErrores();
  ventana_.AjustarPaneles();
  ventana_.TextoEstado(QString());
  QGuiApplication::restoreOverrideCursor();
  // 6. The subject-names page.
  cambiandoPagina_ = true;
  PageControl->setCurrentIndex(Indice(PaginaDatos::NomAsg));
  cambiandoPagina_ = false;
  paginaDejada_ = PaginaDatos::NomAsg;
  gridActual_ = nullptr;
  TabNomAsgShow();
  // 7. The data font; 8. captions.
  MemoComent->setFont(ventana_.FuenteRejillas());
  TraducirMarco();
  // 9. Checks on; the title.
  m.ComprobacionActiva = 1;
  ventana_.ActualizarTitulo();
  // 10. The optional subject list of the exchange folder.
  AbrirMatIB();
}

void TMarcoDatos::LeerTablasImportadas() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  MarcoDatosTablas& t = *tablas_;
  for (TablaDatos* x : {&dm.TablaNomAsg, &dm.TablaNomAsgList, &dm.TablaProf, &dm.TablaProfList, &dm.TablaGrup,
                        &dm.TablaGrupList, &dm.TablaAula, &dm.TablaAulaList, &dm.TablaAsig, &dm.TablaAsigEstruct})
    x->Open();
  m.ComprobacionActiva = 0;
  t.TablaActual = &dm.TablaNomAsg;
  t.TablaMaestra = nullptr;
  t.LeerNomAsg();
  const struct {
    int tag;
    TablaDatos* maestra;
    void (MarcoDatosTablas::*leer)();
  } recursos[] = {{1, &dm.TablaProf, &MarcoDatosTablas::LeerProf},
                  {2, &dm.TablaGrup, &MarcoDatosTablas::LeerGrup},
                  {3, &dm.TablaAula, &MarcoDatosTablas::LeerAula}};
  for (const auto& r : recursos) {
    dm.TablaAsigEstruct.SetFiltrado(false);
    dm.TablaAsigEstruct.Open();
    t.TablaActual = &dm.TablaAsigEstruct;
    dm.TablaAsigEstruct.Tag = r.tag;
    t.TablaMaestra = r.maestra;
    (t.*r.leer)();
    if (r.tag == 1) DepartamentosDeProfes();
  }
  t.TablaMaestra = nullptr;
  t.TablaActual = &dm.TablaAsig;
  dm.TablaAsig.Open();
  t.LeerAsig();
  AsignaClav(m, ventana_.Prep());
  // A subject name's activity mark depends on the lines now in the model.
  t.TablaActual = &dm.TablaNomAsg;
  t.LeerNomAsg();
  t.TablaActual = &dm.TablaAsig;
  dm.TablaAsig.Open();
  t.LeerAsig();
  AsignaClav(m, ventana_.Prep());
  t.CargarAsig();
}

void TMarcoDatos::AnadirDepartamento(dbf::Table& d, const std::string& dep) {
  if (d.findKey({dbf::KeyValue(dep)}) || !d.append()) return;
  d.field("DEP").setString(dep);
  d.post();
}

void TMarcoDatos::DepartamentosDeProfes() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  dm.TablaDepart.Open();
  dbf::Table& d = dm.TablaDepart.T();
  const int n = std::clamp<int>(m.NumProfes, 0, MaxProfes);
  for (int i = 0; i < n; ++i) {
    TRecurso& p = m.ListaProfes[i];
    if (p.Id == VACIO) continue;
    std::string dep(text::trim(text::fieldView(p.Depart)));
    if (dep.empty()) {
      dep = "-";
      text::copyToField(p.Depart, dep);
    }
    AnadirDepartamento(d, dep);
  }
  if (d.recordCount() == 0) AnadirDepartamento(d, "-");
  dm.TablaDepart.Close();
}

// ---------------------------------------------------------------- activation and closing

void TMarcoDatos::FormActivate() {
  activo_ = true;
  // The record table whose row changes the frame follows: a record page's
  // own, the teachers' on every other page.
  const PaginaDatos pagina = PaginaActual();
  listaRecurso_ = pagina == PaginaDatos::Grupos  ? TipoRecurso::Grupo
                  : pagina == PaginaDatos::Aulas ? TipoRecurso::Aula
                                                 : TipoRecurso::Profe;
  if (MarcoTraducido == 0) {
    TraducirForm(this);
    TraducirMarco();
    MarcoTraducido = 1;
  }
  ventana_.MostrarLadoDatos();
  HabilitarGeneracion(false);
  // In the middle of a page change the new page is not set up yet: its
  // change handler does that, with its panel.
  if (!CambioDePaginaEnCurso()) {
    switch (PaginaActual()) {
      case PaginaDatos::Profes:
      case PaginaDatos::Grupos:
      case PaginaDatos::Aulas:
      case PaginaDatos::Asig:
        paneles_->MostrarPref();
        MostrarPaginaActual();
        break;
      case PaginaDatos::PGA:
      case PaginaDatos::Depart:
        paneles_->MostrarPref();
        break;
      default:
        break;
    }
  }
  ventana_.AjustarPaneles();
}

void TMarcoDatos::FormDeactivate() {
  // What was typed in the record's boxes goes to its row while the page still
  // follows its record (the focus may leave the box only afterwards).
  if (FichaRegistro* ficha = FichaDe(paginaDejada_)) ficha->Confirmar();
  activo_ = false;
  if (!ventana_.HayMarcosSolucionFlotantes()) CerrarPagina();
  listaRecurso_.reset();
}

void TMarcoDatos::FormClose() {
  VaciarErrores();
  CerrarPagina();
  ventana_.AjustarPaneles();
}

void TMarcoDatos::AsentarEdiciones() {
  // A box or cell editor commits as it loses the focus.
  if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco)) foco->clearFocus();
  Volcar();
}

void TMarcoDatos::OcultarBuscar() {
  if (formBuscar_ && formBuscar_->isVisible()) formBuscar_->hide();
}

void TMarcoDatos::HabilitarGeneracion(bool conErrores) {
  static constexpr Orden ORDENES[] = {Orden::AsistenteGenerar, Orden::PonerTodas,   Orden::Mover,
                                      Orden::PonerNoColocadas, Orden::PonerEditada, Orden::MoverNoCondic,
                                      Orden::MoverMarcadas,    Orden::MoverEditada, Orden::ReorganizarSistema,
                                      Orden::PonerActual};
  const Modelo& m = ventana_.Datos();
  // Without a timetable (no session placed: a data set opened without one
  // gets an empty solution) only the wizard and the full run are offered;
  // faulty data (at page entry) leave the wizard only. The full run is how a
  // timetable is made, so its lack never takes the full run away.
  const bool errores = conErrores && m.HayErrores != 0;
  const bool horario = ContarSesiones(m).Colocadas > 0;
  for (Orden o : ORDENES)
    ventana_.HabilitarOrden(o, o == Orden::AsistenteGenerar || (!errores && (horario || o == Orden::PonerTodas)));
}

// Focus moving into the frame from elsewhere in the window activates it; moving
// out deactivates it. A dialog or message box taking the focus for a while is
// neither, and neither is the focus passing out and back while a page is
// switched: the frame looks where the focus settled once the events of the
// move are done.
void TMarcoDatos::ConectarFoco() {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
    if (!ahora || ahora->window() != window() || window() == this || focoPendiente_) return;
    focoPendiente_ = true;
    QTimer::singleShot(0, this, [this] {
      focoPendiente_ = false;
      QWidget* foco = QApplication::focusWidget();
      if (!foco || foco->window() != window()) return;
      const bool dentro = foco == this || isAncestorOf(foco);
      if (dentro && !activo_) {
        FormActivate();
        PageControlEnter();
      } else if (!dentro && activo_) {
        PageControlExit();
        FormDeactivate();
      }
    });
  });
}

// ---------------------------------------------------------------- page commit

PaginaDatos TMarcoDatos::PaginaActual() const {
  return static_cast<PaginaDatos>(PageControl->currentIndex());
}

// The subject lines after a commit: keys, the subjects-of-teachers rows the
// indeterminate lines need, the line and subjects-of-teachers checks, and the
// connections table again when asked.
void TMarcoDatos::ComprobarLineas(bool cargarConex) {
  Modelo& m = ventana_.Datos();
  AsignaClav(m, ventana_.Prep());
  CompletarAsigProf(m);
  comprobacion_->ComprobarAsig();
  comprobacion_->ComprobarAsigProf();
  if (cargarConex) tablas_->CargarConex();
}

void TMarcoDatos::CerrarPaginaRecurso(const std::string& campoOrden, const char* tipo, bool cargarConex) {
  TDataMod& dm = ventana_.DataMod();
  if (dm.TablaAsigEstruct.Active() && dm.TablaAsigEstruct->modified()) dm.TablaAsigEstruct->post();
  dm.TablaAsig.Close();
  dm.TablaAsig.Open();
  tablas_->TablaActual = &dm.TablaAsig;
  OrdenarPor(dm.TablaAsig, campoOrden);
  dm.TablaAsigEstruct.Close();
  vardes::Renumerar(dm.TablaAsig);
  dm.TablaAsigEstruct.Open();
  if (tipo) {
    // The keys come first: the check of the kind reads them.
    AsignaClav(ventana_.Datos(), ventana_.Prep());
    comprobacion_->ComprobarRecursos(tipo, -1);
  }
  ComprobarLineas(cargarConex);
}

void TMarcoDatos::CerrarPagina() {
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  // The record's boxes hand over what was typed in them first.
  if (FichaRegistro* ficha = FichaDe(paginaDejada_)) ficha->Confirmar();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int habiaErrores = m.HayErrores;
  TablaDatos* actual = tablas_->TablaActual;
  // The data set counts as changed by the commit only when the commit changed
  // a value of it: opening, saving or merely moving between pages asks nothing.
  const ImagenDatos imagen(m);
  switch (paginaDejada_) {
    case PaginaDatos::NomAsg:
      tablas_->TablaActual = &dm.TablaNomAsg;
      Volcar();
      OrdenarPor(dm.TablaNomAsg, CampoOrdenNomAsg);
      vardes::Renumerar(dm.TablaNomAsg);
      AsignaClav(m, ventana_.Prep());
      comprobacion_->ComprobarNomAsg();
      break;
    case PaginaDatos::Profes:
      CerrarPaginaRecurso(CampoOrdenProfes, "Prof", true);
      break;
    case PaginaDatos::Grupos:
      CerrarPaginaRecurso(CampoOrdenGrupos, "Grup", true);
      break;
    case PaginaDatos::Aulas:
      CerrarPaginaRecurso(CampoOrdenAulas, "Aula", false);
      break;
    case PaginaDatos::PGA:
      tablas_->CargarAsig();
      tablas_->TablaActual = &dm.TablaAsig;
      OrdenarPor(dm.TablaAsig, CampoOrdenAsig);
      vardes::Renumerar(dm.TablaAsig);
      ComprobarLineas(true);
      break;
    case PaginaDatos::Depart:
      if (dm.TablaAsigDepart.Active()) {
        tablas_->LeerAsigDepart();
        tablas_->TablaActual = &dm.TablaAsigDepart;
        OrdenarPor(dm.TablaAsigDepart, CampoOrdenDepart);
        vardes::Renumerar(dm.TablaAsigDepart);
      }
      break;
    case PaginaDatos::Asig:
      tablas_->TablaActual = &dm.TablaAsig;
      Volcar();
      OrdenarPor(dm.TablaAsig, CampoOrdenAsig);
      dm.TablaAsigEstruct.Close();
      vardes::Renumerar(dm.TablaAsig);
      dm.TablaAsigEstruct.Open();
      ComprobarLineas(true);
      break;
    case PaginaDatos::AsigProf:
      if (dm.TablaAsigProf.Active() && dm.TablaAsigProf->modified()) dm.TablaAsigProf->post();
      tablas_->TablaActual = &dm.TablaAsigProf;
      OrdenarPor(dm.TablaAsigProf, CampoOrdenAsigProf);
      vardes::Renumerar(dm.TablaAsigProf);
      AsignaClav(m, ventana_.Prep());
      comprobacion_->ComprobarAsigProf();
      break;
    case PaginaDatos::Conex:
      CerrarPaginaRecurso(CampoOrdenConex, nullptr, false);
      break;
    case PaginaDatos::Coment:
      // The typing went into the model as it came.
      break;
    case PaginaDatos::ResPref:
      break;
  }
  // The page's own table stays the grid's: the commit walked others.
  if (actual && paginaDejada_ != PaginaDatos::Coment) tablas_->TablaActual = actual;
  QGuiApplication::restoreOverrideCursor();
  if (m.HayErrores == 0) {
    tablas_->CambiosPendientes = 0;
    if (imagen.Cambiada(m)) m.DatosModificados = 1;
  }
  if (tablas_->RegistrosCambiados || tablas_->CambiosPendientes) m.SesionesAlDia = 0;
  tablas_->RegistrosCambiados = 0;
  RefrescarErrores();
  if (m.HayErrores != habiaErrores) ventana_.AjustarPaneles();
}

// The comment as typed, in the data set's 1200 bytes: at most 1190 characters.
void TMarcoDatos::GuardarComentario() {
  Modelo& m = ventana_.Datos();
  std::memset(m.ComentarioDatos, 0, sizeof m.ComentarioDatos);
  const std::string texto = ParaTabla(MemoComent->toPlainText().replace('\n', "\r\n"));
  std::memcpy(m.ComentarioDatos, texto.data(), std::min<std::size_t>(texto.size(), MAX_TEXTO_COMENTARIO_DATOS));
}

// ---------------------------------------------------------------- page control

void TMarcoDatos::IrAPagina(PaginaDatos p) {
  if (PaginaActual() == p) {
    MostrarPaginaActual();
    return;
  }
  FocoFueraDePagina();
  PageControl->setCurrentIndex(Indice(p));
}

// A page hidden with the focus in one of its boxes or grids passes the focus
// to the next widget of the window, the solution frame's, which would take
// over while the tables are still those of the page left. The page tabs hold
// the focus meanwhile; the new page takes it when it is set up. Leaving the
// box also hands what was typed in it to its row.
void TMarcoDatos::FocoFueraDePagina() {
  QWidget* foco = QApplication::focusWidget();
  QWidget* pagina = PageControl->currentWidget();
  if (foco && pagina && pagina->isAncestorOf(foco)) PageControl->setFocus();
}

bool TMarcoDatos::CambioDePaginaEnCurso() const {
  return PaginaActual() != paginaDejada_;
}

FichaRegistro* TMarcoDatos::FichaDe(PaginaDatos p) const {
  return p == PaginaDatos::Profes   ? fichaProf_
         : p == PaginaDatos::Grupos ? fichaGrup_
         : p == PaginaDatos::Aulas  ? fichaAula_
                                    : nullptr;
}

FichaRegistro* TMarcoDatos::FichaDe(TipoRecurso t) const {
  return t == TipoRecurso::Profe ? fichaProf_ : t == TipoRecurso::Grupo ? fichaGrup_ : fichaAula_;
}

bool TMarcoDatos::eventFilter(QObject* objeto, QEvent* e) {
  // A press or the wheel on a tab changes the page.
  if (objeto == PageControl->tabBar() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Wheel))
    FocoFueraDePagina();
  return QWidget::eventFilter(objeto, e);
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to
// the one before, from anywhere in the frame: a grid would otherwise take the
// keys for its own cells. An X server's keyboard reports Ctrl+Shift+Tab as
// Backtab with Ctrl (the Shift is the Backtab's), so that form is taken too.
void TMarcoDatos::ConectarTeclasPagina() {
  const std::pair<QKeySequence, int> teclas[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [secuencia, paso] : teclas) {
    auto* atajo = new QShortcut(secuencia, this);
    atajo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(atajo, &QShortcut::activated, this, [this, paso = paso] { PaginaVecina(paso); });
  }
}

// The next page offered (its tab shown and enabled) in that direction, round
// from the last page to the first.
void TMarcoDatos::PaginaVecina(int paso) {
  const int n = PageControl->count();
  int i = PageControl->currentIndex();
  for (int k = 0; k < n; ++k) {
    i = (i + paso + n) % n;
    if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i)) break;
  }
  if (i == PageControl->currentIndex()) return;
  FocoFueraDePagina();
  PageControl->setCurrentIndex(i);
}

void TMarcoDatos::PageControlChanging() {
  TDataMod& dm = ventana_.DataMod();
  ventana_.HabilitarOrden(Orden::Imprimir, true);
  ventana_.MostrarFuentes(true);
  for (TablaDatos* t : {&dm.TablaNomAsg, &dm.TablaProf, &dm.TablaGrup, &dm.TablaAula})
    if (t->Active()) {
      if (t->T().modified()) t->T().post();
      t->T().flush();
    }
  OcultarBuscar();
  VaciarErrores();
  QuitarLineaVacia(dm.TablaAsig, lineaVaciaAsig_, cambiosLineaVaciaAsig_);
  CerrarPagina();
  ventana_.AjustarPaneles();
  ventana_.HabilitarOrden(Orden::VerSoloSolucion, ventana_.Datos().HayErrores == 0);
  if (paginaDejada_ == PaginaDatos::Conex && dm.TablaConex.Active() && dm.TablaConex->recordNumber() > 0)
    ConexActual = dm.TablaConex->row().asString("ABREV");
}

void TMarcoDatos::PageControlChange() {
  Modelo& m = ventana_.Datos();
  if (MReplicarLinea) MReplicarLinea->setEnabled(false);
  PaginaDatos p = PaginaActual();
  if (p == PaginaDatos::AsigProf && (m.NumNomAsg == 0 || m.NumProfes == 0)) {
    FocoFueraDePagina();
    cambiandoPagina_ = true;
    PageControl->setCurrentIndex(Indice(m.NumNomAsg == 0 ? PaginaDatos::NomAsg : PaginaDatos::Profes));
    cambiandoPagina_ = false;
    p = PaginaActual();
    PageControl->currentWidget()->setFocus();
  }
  paginaDejada_ = p;
  AsignaClav(m, ventana_.Prep());
  MostrarPaginaActual();
  switch (p) {
    case PaginaDatos::NomAsg:
      paneles_->MostrarColorNomAsg();
      break;
    case PaginaDatos::Profes:
    case PaginaDatos::Grupos:
    case PaginaDatos::Aulas:
    case PaginaDatos::PGA:
    case PaginaDatos::Asig:
      paneles_->MostrarPref();
      break;
    case PaginaDatos::Conex:
      paneles_->MostrarDistriConex();
      break;
    default:
      break;
  }
  if (listaRecurso_ == TipoRecurso::Profe) ResumenAsigProf();
  if (p == PaginaDatos::NomAsg) DataSourceNomAsgDataChange(false);
  if (p == PaginaDatos::Conex) DataSourceConexDataChange();
  if (p == PaginaDatos::Asig) {
    MReplicarLinea->setEnabled(true);
    ReglaFiltro();
  }
  ActualizarTitulosLineas(p);
  if (p != PaginaDatos::Depart) ventana_.DataMod().TablaProfList.SetFiltrado(false);
  ventana_.ActualizarTitulo();
  // The focus stays in the frame: on a record page in the record's panel, on
  // the others on the page's grid.
  FichaRegistro* ficha = FichaDe(p);
  if (ficha && ficha->isVisible())
    ficha->setFocus();
  else if (gridActual_ && gridActual_->isVisible())
    gridActual_->setFocus();
  else if (PageControl->currentWidget()->isVisible())
    PageControl->currentWidget()->setFocus();
  ventana_.Sincronizar();
}

void TMarcoDatos::PageControlEnter() {
  ventana_.MostrarLadoDatos();
  HabilitarGeneracion(true);
  // As in FormActivate: a page whose change is under way is set up by the
  // change, not here from the tables of the page left.
  if (!CambioDePaginaEnCurso()) {
    switch (PaginaActual()) {
      case PaginaDatos::NomAsg:
        paneles_->MostrarColorNomAsg();
        break;
      case PaginaDatos::Profes:
      case PaginaDatos::Grupos:
      case PaginaDatos::Aulas:
        paneles_->MostrarPref();
        MostrarPaginaActual();
        break;
      case PaginaDatos::Asig:
        paneles_->MostrarPref();
        MostrarPaginaActual();
        paneles_->VerPref(true);
        break;
      case PaginaDatos::Conex:
        paneles_->MostrarDistriConex();
        MostrarPaginaActual();
        break;
      case PaginaDatos::Depart:
      case PaginaDatos::AsigProf:
        paneles_->MostrarPref();
        MostrarPaginaActual();
        break;
      default:
        break;
    }
  }
  TraducirMarco();
  ventana_.AjustarPaneles();
}

void TMarcoDatos::PageControlExit() {
  Modelo& m = ventana_.Datos();
  OcultarBuscar();
  if (tablas_->CambiosPendientes || tablas_->RegistrosCambiados || m.DatosModificados) m.SesionesAlDia = 0;
  ventana_.HabilitarOrden(Orden::VerSoloSolucion, m.HayErrores == 0);
}

// ---------------------------------------------------------------- events

void TMarcoDatos::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  AjustarPanelErrores(ventana_.Datos().HayErrores);
}

void TMarcoDatos::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    ventana_.Ayuda("marco_datos.html");
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace vardes::ui
