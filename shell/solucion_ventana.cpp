// The main window's side of the solution frames: the shared solution state,
// the maker of the frames, the solution tool buttons and menu items that act
// on the current frame, and the frames following the data frame's teacher,
// group or room.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <optional>

#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/regenerar.h"
#include "core/traduccion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "generation/ui/form_generar.h"
#include "shell/estado_soluciones.h"
#include "shell/lado_datos.h"
#include "shell/main_form.h"
#include "solution/filas.h"
#include "solution/ui/contexto.h"
#include "solution/ui/marco_soluc.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

// The menu items of generation: the solution side offers them all.
constexpr Mando ORDENES_GENERACION[] = {
    Comando::MAsistenteGenerar,   Comando::MPonerTodas,    MenuVentana::MMover,     Comando::MPonerNoColocadas,
    Comando::MPonerEditada,       Comando::MMoverNoCondic, Comando::MMoverMarcadas, Comando::MMoverEditada,
    Comando::MReorganizarSistema, Comando::MPonerActual};

// The solution buttons that only the timetable pages show.
constexpr BotonVentana BOTONES_HORARIO[] = {
    BotonVentana::SpeedButtonQuitar,     BotonVentana::SpeedButtonPoner,        BotonVentana::SpeedButtonFijar,
    BotonVentana::SpeedButtonfijartodo,  BotonVentana::SpeedButtonFijarhorario, BotonVentana::SpeedButtonMarcar,
    BotonVentana::SpeedButtonMarcartodo, BotonVentana::SpeedButtonPermutar,     BotonVentana::SpeedButtonIntercambiar,
    BotonVentana::SpeedButtonConfCelda,  BotonVentana::SpeedButtonCopiaClip};

// The data frame's side panels in the information panel.
constexpr const char* PANELES_DATOS[] = {"FormPref", "FormColorNomAsg", "FormDistriConex"};

TMarcoSoluc* Actual(TMainForm& v) {
  return qobject_cast<TMarcoSoluc*>(v.MarcoSoluc.data());
}

TablaDatos& TablaDe(TDataMod& d, TipoRecurso t) {
  return t == TipoRecurso::Profe ? d.TablaProf : t == TipoRecurso::Grupo ? d.TablaGrup : d.TablaAula;
}

}  // namespace

void TMainForm::ConectarSoluciones() {
  soluciones_ = std::make_shared<EstadoSoluciones>(Datos, Config, dialogos(), this);
  EstadoSoluciones* estado = soluciones_.get();
  ContextoSoluciones& c = estado->C;
  // The frame's list pages, the inspector's free-room list and the editor's
  // line grid work on the working tables.
  c.Tablas = DataMod.get();
  EnlacesSoluciones& e = c.Enlaces;
  e.Estado = [this](const QString& t) { TextoEstado(t); };
  e.LineaSesion = [this](const QString& t) {
    if (PanelEstado2) PanelEstado2->setText(t);
  };
  e.Filas = [this](TipoRecurso t) {
    // The rows in the order of the data-entry grid: its table and index.
    TablaDatos& tabla = TablaDe(*DataMod, t);
    std::string error;
    auto filas = LeerFilasTabla(tabla.Ruta(), tabla.Indice(), &error);
    if (filas.empty()) filas = FilasDelModelo(Datos, t);
    return filas;
  };
  e.Modificado = [this] { ActualizarTitulo(); };
  e.SalvarEstado = [this] { MSalvarestadoactualClick(); };
  // The popup items name themselves: the lists' items open the wizard on
  // the current session.
  e.AsistenteGenerar = [this](const QString& emisor) { MAsistenteGenerarClick(emisor); };
  // Runs in the run window (generacion_ventana.cpp), with the blocks the
  // last manual change displaced (kept by the frames' engine).
  e.EjecutarGeneracion = [this, &c](const std::string& modo) {
    EjecutarGeneracion(modo, c.G().Ajustes.SesionesDesplazadas);
  };
  // The main window turns to the solution side: its tool buttons, the data
  // menu without the Edit menu, every generation item.
  e.Activado = [this](TMarcoSoluc* m) {
    MarcoSoluc = m;
    if (PanelSBGuardar) PanelSBGuardar->show();
    if (PanelSBSoluc) PanelSBSoluc->show();
    if (PanelSBDatos) PanelSBDatos->hide();
    MenuInicio->hide();
    MenuDatos->show();
    Menu(MenuVentana::MEditar).menuAction()->setVisible(false);
    HabilitarOrdenesGeneracion();
    ActualizarTitulo();
  };
  e.Desactivado = [this](TMarcoSoluc*) { ActualizarTitulo(); };
  e.PaginaMostrada = [this](TMarcoSoluc* m) {
    // The editing buttons belong to the timetables; Edit and Copy also serve
    // the lists; the comments page has nothing to edit, copy or print.
    const bool horario = m->PaginaHorario();
    const bool comentarios = m->PageControl->currentWidget() == m->TabComent;
    for (BotonVentana b : BOTONES_HORARIO) Boton(b).setVisible(horario);
    for (BotonVentana b : {BotonVentana::SpeedButtonEditar, BotonVentana::SpeedButtonCopiar})
      Boton(b).setVisible(!comentarios);
    for (Mando imprimir : {Mando(BotonVentana::SpeedButton9), Mando(Comando::MImprimir)})
      HabilitarMando(imprimir, !comentarios && OrdenDisponible(imprimir));
    ActualizarTitulo();
  };
  e.SalirDatos = [this] { DejarLadoDatos(*this); };
  e.EntrarDatos = [this] {
    auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
    if (!marco) return;
    QWidget* foco = marco->GridActual();
    (foco && foco->isVisible() ? foco : static_cast<QWidget*>(marco))->setFocus();
    marco->PageControlEnter();
  };
  e.PrepararTablas = [this] {
    for (TablaDatos* t : {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula, &DataMod->TablaAsig})
      if (t->Active()) t->T().flush();
  };
  e.Regenerar = [this, estado] {
    // The subject-line grid stays on its row, not redrawn meanwhile.
    auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
    TablaDatos& asig = DataMod->TablaAsig;
    std::optional<dbf::Bookmark> fila;
    if (marco && asig.Active()) {
      fila = asig->bookmark();
      marco->DesactivarControles(asig);
    }
    const bool hecho = Regenerar(Datos, PreparacionClaves(), estado->TrabajoRegenerar) == 1;
    if (fila) {
      asig->gotoBookmark(*fila);
      marco->ActivarControles(asig);
    }
    return hecho;
  };
  e.OcultarPanelesDatos = [this] {
    bool alguno = false;
    for (QWidget* w : PanelInfo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (std::find(std::begin(PANELES_DATOS), std::end(PANELES_DATOS), w->objectName()) != std::end(PANELES_DATOS))
        w->hide();
      alguno = alguno || !w->isHidden();
    }
    if (!alguno) MostrarPanelInfo(0);
  };
  e.LineasCambiadas = [this](const std::vector<int>&) {
    // The subject-lines table is rebuilt from the model, so that the lines'
    // new teachers are not lost at the next copy of the tables.
    if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data())) marco->Tablas().CargarAsig();
  };
  e.MostrarInspector = [this](QWidget* w) {
    if (PanelInfo->layout()->indexOf(w) < 0) {
      w->setParent(PanelInfo);
      // It takes the width the data side leaves; it never widens the window.
      w->setMinimumWidth(200);
      PanelInfo->layout()->addWidget(w);
    }
    if (!PanelInfo->isHidden()) return;
    // The kept width, widened to the inspector's controls where there is room.
    const int libre = SplitVert->width() - Panel1->minimumSizeHint().width() - SplitVert->handleWidth();
    const int ancho = std::max(AnchoPanelInfo > 5 ? AnchoPanelInfo : 300, w->minimumSizeHint().width());
    MostrarPanelInfo(std::max(200, std::min(ancho, libre)));
  };
  e.Cerrado = [this](TMarcoSoluc* m) {
    if (MarcoSoluc == m) MarcoSoluc = ListaMarcoSoluc[0] != m ? ListaMarcoSoluc[0] : nullptr;
  };
  // The alternatives of a run's advanced search ("Mostrar cambios.") are
  // browsed in the change dialog, announced by the run window's sound twice.
  TFormGenerar::DialogoCambios = [vivo = std::weak_ptr<EstadoSoluciones>(soluciones_)](QWidget* padre,
                                                                                       const Generador& g) {
    const std::shared_ptr<EstadoSoluciones> vigente = vivo.lock();
    if (!vigente) return 0;
    if (auto* f = qobject_cast<TFormGenerar*>(padre))
      for (int i = 0; i < 2; ++i) f->Sonar(SonidoGeneracion::Eureka);
    return vigente->C.ElegirAlternativa(padre, g);
  };
  // A maker put in place before (a test's stand-in) is kept.
  if (!FabricaMarcoSoluc)
    FabricaMarcoSoluc = [](TMainForm& v) -> QWidget* { return new TMarcoSoluc(v.soluciones_->C); };

  // The solution tool buttons act on the current frame.
  struct OrdenMarco {
    BotonVentana boton;
    void (TMarcoSoluc::*orden)();
  };
  const OrdenMarco ordenes[] = {
      {BotonVentana::SpeedButtonQuitar, &TMarcoSoluc::MQuitarClick},
      {BotonVentana::SpeedButtonPoner, &TMarcoSoluc::MPonerClick},
      {BotonVentana::SpeedButtonFijar, &TMarcoSoluc::MFijarClick},
      {BotonVentana::SpeedButtonfijartodo, &TMarcoSoluc::MFijartodoClick},
      {BotonVentana::SpeedButtonFijarhorario, &TMarcoSoluc::MFijarhorarioClick},
      {BotonVentana::SpeedButtonMarcar, &TMarcoSoluc::MMarcarClick},
      {BotonVentana::SpeedButtonMarcartodo, &TMarcoSoluc::MMarcartodoClick},
      {BotonVentana::SpeedButtonPermutar, &TMarcoSoluc::MPermutarClick},
      {BotonVentana::SpeedButtonIntercambiar, &TMarcoSoluc::MIntercambiarClick},
      {BotonVentana::SpeedButtonCopiaClip, &TMarcoSoluc::CopiarPortapapeles},
  };
  for (const OrdenMarco& o : ordenes)
    connect(&Boton(o.boton), &QToolButton::clicked, this, [this, f = o.orden] {
      if (TMarcoSoluc* m = Actual(*this)) (m->*f)();
    });
  // Edit and Copy act on the cell of a timetable page, else on the list row.
  const struct {
    BotonVentana boton;
    void (TMarcoSoluc::*celda)();
    void (TMarcoSoluc::*fila)();
  } porPagina[] = {{BotonVentana::SpeedButtonEditar, &TMarcoSoluc::MEditarClick, &TMarcoSoluc::MEditar2Click},
                   {BotonVentana::SpeedButtonCopiar, &TMarcoSoluc::MCopiarClick, &TMarcoSoluc::MCopiar1Click}};
  for (const auto& o : porPagina)
    connect(&Boton(o.boton), &QToolButton::clicked, this, [this, o] {
      if (TMarcoSoluc* m = Actual(*this)) (m->*(m->PaginaHorario() ? o.celda : o.fila))();
    });
  connect(&Accion(Comando::MMarcoSoluciones), &QAction::triggered, this, &TMainForm::AbrirMarcoSoluc);
  // ConfigurarceldaClick: the cell layout of the current view, then the data
  // set's settings file keeps it.
  connect(&Boton(BotonVentana::SpeedButtonConfCelda), &QToolButton::clicked, this, [this] {
    TMarcoSoluc* m = Actual(*this);
    if (!m) return;
    m->MConfCeldaClick();
    if (Datos.DatosAbiertos && !ArchivoDatos().empty()) SalvarConfig(Config, 2, RutaConfigDatos(ArchivoDatos()));
  });
  // Place or move the picked session by a generation run.
  auto porGeneracion = [this, &c](const char* modo) {
    Modelo& m = Datos;
    if (m.SesionEditada < 0 || m.SesionEditada > m.UltimaSesion) return;
    c.Ed().MostrarSesionEditada(m.SesionEditada);
    if (c.Enlaces.EjecutarGeneracion) c.Enlaces.EjecutarGeneracion(modo);
    c.RefrescarTodas();
  };
  const struct {
    Comando accion;
    const char* modo;
  } generar[] = {{Comando::MPonerEditada, "PonerEditada"}, {Comando::MMoverEditada, "MoverEditada"}};
  for (const auto& g : generar)
    connect(&Accion(g.accion), &QAction::triggered, this, [porGeneracion, g] { porGeneracion(g.modo); });
  // "Sesión actual": the current frame's row (or cell) session.
  const struct {
    Comando accion;
    void (TMarcoSoluc::*orden)();
  } actual[] = {{Comando::MPonerActual, &TMarcoSoluc::MPonerGenerarClick},
                {Comando::MMoverActual, &TMarcoSoluc::MMoverGenerarClick}};
  for (const auto& o : actual)
    connect(&Accion(o.accion), &QAction::triggered, this, [this, o] {
      if (TMarcoSoluc* m = Actual(*this)) (m->*o.orden)();
    });
  OrdenesConVentana({Comando::MMarcoSoluciones, BotonVentana::SpeedButtonEditar, BotonVentana::SpeedButtonCopiar,
                     BotonVentana::SpeedButtonQuitar, BotonVentana::SpeedButtonPoner, BotonVentana::SpeedButtonFijar,
                     BotonVentana::SpeedButtonfijartodo, BotonVentana::SpeedButtonFijarhorario,
                     BotonVentana::SpeedButtonMarcar, BotonVentana::SpeedButtonMarcartodo,
                     BotonVentana::SpeedButtonPermutar, BotonVentana::SpeedButtonIntercambiar,
                     BotonVentana::SpeedButtonConfCelda, BotonVentana::SpeedButtonCopiaClip, Comando::MPonerEditada,
                     Comando::MMoverEditada, Comando::MPonerActual, Comando::MMoverActual});
  // The menu item is enabled once a solution frame has been opened.
  Accion(Comando::MMarcoSoluciones).setEnabled(false);
}

void TMainForm::HabilitarOrdenesGeneracion() {
  const bool horario = ContarSesiones(Datos).Colocadas > 0;
  for (Mando m : ORDENES_GENERACION) {
    const bool si =
        OrdenDisponible(m) && (horario || m == Mando(Comando::MAsistenteGenerar) || m == Mando(Comando::MPonerTodas));
    HabilitarMando(m, si);
  }
}

void TMainForm::SincronizarSoluciones() {
  // The solution frame's single-entity page follows the teacher, group or
  // room selected in the data frame while both show the same kind.
  TMarcoSoluc* marco = Actual(*this);
  auto* datos = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
  if (!CBSincro->isChecked() || !datos || !marco || Datos.HayErrores) return;
  // With floating frames open each keeps the entity the user chose in it.
  for (std::size_t i = 1; i < ListaMarcoSoluc.size(); ++i)
    if (ListaMarcoSoluc[i]) return;
  QTabWidget* paginas = datos->Paginas();
  if (!paginas || !paginas->currentWidget()) return;
  const QString pagina = paginas->currentWidget()->objectName();
  const struct {
    const char* datos;
    int vista;
    TipoRecurso tipo;
  } pares[] = {{"TabProfes", VISTA_PROFE, TipoRecurso::Profe},
               {"TabGrupos", VISTA_GRUPO, TipoRecurso::Grupo},
               {"TabAulas", VISTA_AULA, TipoRecurso::Aula}};
  for (const auto& p : pares) {
    if (pagina != p.datos || marco->VistaActual != p.vista) continue;
    TablaDatos& tabla = TablaDe(*DataMod, p.tipo);
    std::string abrev;
    try {
      if (!tabla.Active() || tabla->eof() || tabla->isEmpty()) return;
      abrev = tabla->field("ABREV").asString();
    } catch (const std::exception&) {
      return;
    }
    while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
    auto guardia = DataMod->EnSincronizacion();
    marco->SeguirEntidad(p.tipo, abrev);
  }
}

}  // namespace vardes::ui
