#include "shell/solucion_ventana.h"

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
#include "shell/generacion_ventana.h"
#include "shell/lado_datos.h"
#include "solution/filas.h"
#include "solution/ui/contexto.h"
#include "solution/ui/marco_soluc.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

// The solution buttons that only the timetable pages show.
constexpr BotonVentana BOTONES_HORARIO[] = {
    BotonVentana::SpeedButtonQuitar,     BotonVentana::SpeedButtonPoner,        BotonVentana::SpeedButtonFijar,
    BotonVentana::SpeedButtonfijartodo,  BotonVentana::SpeedButtonFijarhorario, BotonVentana::SpeedButtonMarcar,
    BotonVentana::SpeedButtonMarcartodo, BotonVentana::SpeedButtonPermutar,     BotonVentana::SpeedButtonIntercambiar,
    BotonVentana::SpeedButtonConfCelda,  BotonVentana::SpeedButtonCopiaClip};

// The data frame's side panels in the information panel.
constexpr const char* PANELES_DATOS[] = {"FormPref", "FormColorNomAsg", "FormDistriConex"};

TMarcoSoluc* Actual(VentanaSoluciones& v) {
  return qobject_cast<TMarcoSoluc*>(v.MarcoSoluc().data());
}

TablaDatos& TablaDe(TDataMod& d, TipoRecurso t) {
  return t == TipoRecurso::Profe ? d.TablaProf : t == TipoRecurso::Grupo ? d.TablaGrup : d.TablaAula;
}

}  // namespace

OrdenesSoluciones::OrdenesSoluciones(RegistroOrdenes& registro, VentanaSoluciones& ventana,
                                     OrdenesGeneracion& generacion)
    : ordenes_(registro),
      v_(ventana),
      generacion_(generacion),
      estado_(std::make_shared<EstadoSoluciones>(ventana.Datos(), ventana.Config(), ventana.Preguntas(),
                                                 ventana.Ventana())) {
  VentanaSoluciones& v = v_;
  EstadoSoluciones* estado = estado_.get();
  ContextoSoluciones& c = estado->C;
  // The frame's list pages, the inspector's free-room list and the editor's
  // line grid work on the working tables.
  c.Tablas = v.DataMod();
  EnlacesSoluciones& e = c.Enlaces;
  e.Estado = [&v](const QString& t) { v.TextoEstado(t); };
  e.LineaSesion = [&v](const QString& t) { v.LineaSesion(t); };
  e.Filas = [&v](TipoRecurso t) {
    // The rows in the order of the data-entry grid: its table and index.
    TablaDatos& tabla = TablaDe(*v.DataMod(), t);
    std::string error;
    auto filas = LeerFilasTabla(tabla.Ruta(), tabla.Indice(), &error);
    if (filas.empty()) filas = FilasDelModelo(v.Datos(), t);
    return filas;
  };
  e.Modificado = [&v] { v.ActualizarTitulo(); };
  e.SalvarEstado = [&v] { v.SalvarEstado(); };
  // The lists' items open the wizard on the current session.
  e.AsistenteGenerar = [this](InicioAsistente inicio) { generacion_.Asistente(inicio); };
  // Runs in the run window (generacion_ventana.cpp), with the blocks the
  // last manual change displaced (kept by the frames' engine).
  e.EjecutarGeneracion = [this, &c](const std::string& modo) {
    generacion_.Ejecutar(modo, c.G().Ajustes.SesionesDesplazadas);
  };
  // The main window turns to the solution side: its tool buttons, the data
  // menu without the Edit menu, every generation item.
  e.Activado = [this, &v](TMarcoSoluc* m) {
    v.MarcoSoluc() = m;
    v.Parte(Pieza::PanelSBGuardar).show();
    v.Parte(Pieza::PanelSBSoluc).show();
    v.Parte(Pieza::PanelSBDatos).hide();
    v.Parte(Pieza::MenuInicio).hide();
    v.Parte(Pieza::MenuDatos).show();
    ordenes_.Menu(MenuVentana::MEditar).menuAction()->setVisible(false);
    generacion_.Habilitar();
    v.ActualizarTitulo();
  };
  e.Desactivado = [&v](TMarcoSoluc*) { v.ActualizarTitulo(); };
  e.PaginaMostrada = [this, &v](TMarcoSoluc* m) {
    // The editing buttons belong to the timetables; Edit and Copy also serve
    // the lists; the comments page has nothing to edit, copy or print.
    const bool horario = m->PaginaHorario();
    const bool comentarios = m->PageControl->currentWidget() == m->TabComent;
    for (BotonVentana b : BOTONES_HORARIO) ordenes_.Boton(b).setVisible(horario);
    for (BotonVentana b : {BotonVentana::SpeedButtonEditar, BotonVentana::SpeedButtonCopiar})
      ordenes_.Boton(b).setVisible(!comentarios);
    for (Mando imprimir : {Mando(BotonVentana::SpeedButton9), Mando(Comando::MImprimir)})
      ordenes_.HabilitarMando(imprimir, !comentarios && ordenes_.OrdenDisponible(imprimir));
    v.ActualizarTitulo();
  };
  e.SalirDatos = [&v] { DejarLadoDatos(v.MarcoDatos(), v.Parte(Pieza::PanelSBDatos)); };
  e.EntrarDatos = [&v] {
    auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos());
    if (!marco) return;
    QWidget* foco = marco->GridActual();
    (foco && foco->isVisible() ? foco : static_cast<QWidget*>(marco))->setFocus();
    marco->PageControlEnter();
  };
  e.PrepararTablas = [&v] {
    TDataMod& d = *v.DataMod();
    for (TablaDatos* t : {&d.TablaProf, &d.TablaGrup, &d.TablaAula, &d.TablaAsig})
      if (t->Active()) t->T().flush();
  };
  e.Regenerar = [&v, estado] {
    // The subject-line grid stays on its row, not redrawn meanwhile.
    auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos());
    TablaDatos& asig = v.DataMod()->TablaAsig;
    std::optional<dbf::Bookmark> fila;
    if (marco && asig.Active()) {
      fila = asig->bookmark();
      marco->DesactivarControles(asig);
    }
    // What an edit set apart from its connection stays apart: its partners
    // keep their cells.
    OpcionesRegenerar o;
    o.ConservarApartadas = true;
    const bool hecho = Regenerar(v.Datos(), v.PreparacionClaves(), estado->TrabajoRegenerar, nullptr, o) == 1;
    if (fila) {
      asig->gotoBookmark(*fila);
      marco->ActivarControles(asig);
    }
    return hecho;
  };
  e.OcultarPanelesDatos = [&v] {
    bool alguno = false;
    for (QWidget* w : v.PanelInfo().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (std::find(std::begin(PANELES_DATOS), std::end(PANELES_DATOS), w->objectName()) != std::end(PANELES_DATOS))
        w->hide();
      alguno = alguno || !w->isHidden();
    }
    if (!alguno) v.MostrarPanelInfo(0);
  };
  e.LineasCambiadas = [&v](const std::vector<int>&) {
    // The subject-lines table is rebuilt from the model, so that the lines'
    // new teachers are not lost at the next copy of the tables.
    if (auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos())) marco->Tablas().CargarAsig();
  };
  e.MostrarInspector = [&v](QWidget* w) {
    QWidget& panel = v.PanelInfo();
    if (panel.layout()->indexOf(w) < 0) {
      w->setParent(&panel);
      // It takes the width the data side leaves; it never widens the window.
      w->setMinimumWidth(200);
      panel.layout()->addWidget(w);
    }
    if (!panel.isHidden()) return;
    // The kept width, widened to the inspector's controls where there is room.
    const int libre = v.AnchoLibreInfo();
    const int guardado = v.AnchoPanelInfo();
    const int ancho = std::max(guardado > 5 ? guardado : 300, w->minimumSizeHint().width());
    v.MostrarPanelInfo(std::max(200, std::min(ancho, libre)));
  };
  e.Cerrado = [&v](TMarcoSoluc* m) {
    QPointer<QWidget>& actual = v.MarcoSoluc();
    QWidget* primero = v.MarcosSoluc()[0];
    if (actual == m) actual = primero != m ? primero : nullptr;
  };
  // The alternatives of a run's advanced search ("Mostrar cambios.") are
  // browsed in the change dialog, announced by the run window's sound twice.
  TFormGenerar::DialogoCambios = [vivo = std::weak_ptr<EstadoSoluciones>(estado_)](QWidget* padre, const Generador& g) {
    const std::shared_ptr<EstadoSoluciones> vigente = vivo.lock();
    if (!vigente) return 0;
    if (auto* f = qobject_cast<TFormGenerar*>(padre))
      for (int i = 0; i < 2; ++i) f->Sonar(SonidoGeneracion::Eureka);
    return vigente->C.ElegirAlternativa(padre, g);
  };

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
    connect(&ordenes_.Boton(o.boton), &QToolButton::clicked, this, [&v, f = o.orden] {
      if (TMarcoSoluc* m = Actual(v)) (m->*f)();
    });
  // Edit and Copy act on the cell of a timetable page, else on the list row.
  const struct {
    BotonVentana boton;
    void (TMarcoSoluc::*celda)();
    void (TMarcoSoluc::*fila)();
  } porPagina[] = {{BotonVentana::SpeedButtonEditar, &TMarcoSoluc::MEditarClick, &TMarcoSoluc::MEditar2Click},
                   {BotonVentana::SpeedButtonCopiar, &TMarcoSoluc::MCopiarClick, &TMarcoSoluc::MCopiar1Click}};
  for (const auto& o : porPagina)
    connect(&ordenes_.Boton(o.boton), &QToolButton::clicked, this, [&v, o] {
      if (TMarcoSoluc* m = Actual(v)) (m->*(m->PaginaHorario() ? o.celda : o.fila))();
    });
  connect(&ordenes_.Accion(Comando::MMarcoSoluciones), &QAction::triggered, this, [&v] { v.AbrirMarcoSoluc(); });
  // ConfigurarceldaClick: the cell layout of the current view, as the
  // frame's menu and Ctrl+D edit it; the layout is the data set's, saved
  // with it.
  connect(&ordenes_.Boton(BotonVentana::SpeedButtonConfCelda), &QToolButton::clicked, this, [&v] {
    if (TMarcoSoluc* m = Actual(v)) m->MConfCeldaClick();
  });
  // Place or move the picked session by a generation run.
  auto porGeneracion = [&v, &c](const char* modo) {
    Modelo& m = v.Datos();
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
    connect(&ordenes_.Accion(g.accion), &QAction::triggered, this, [porGeneracion, g] { porGeneracion(g.modo); });
  // "Sesión actual": the current frame's row (or cell) session.
  const struct {
    Comando accion;
    void (TMarcoSoluc::*orden)();
  } actual[] = {{Comando::MPonerActual, &TMarcoSoluc::MPonerGenerarClick},
                {Comando::MMoverActual, &TMarcoSoluc::MMoverGenerarClick}};
  for (const auto& o : actual)
    connect(&ordenes_.Accion(o.accion), &QAction::triggered, this, [&v, o] {
      if (TMarcoSoluc* m = Actual(v)) (m->*o.orden)();
    });
  ordenes_.OrdenesConVentana(
      {Comando::MMarcoSoluciones, BotonVentana::SpeedButtonEditar, BotonVentana::SpeedButtonCopiar,
       BotonVentana::SpeedButtonQuitar, BotonVentana::SpeedButtonPoner, BotonVentana::SpeedButtonFijar,
       BotonVentana::SpeedButtonfijartodo, BotonVentana::SpeedButtonFijarhorario, BotonVentana::SpeedButtonMarcar,
       BotonVentana::SpeedButtonMarcartodo, BotonVentana::SpeedButtonPermutar, BotonVentana::SpeedButtonIntercambiar,
       BotonVentana::SpeedButtonConfCelda, BotonVentana::SpeedButtonCopiaClip, Comando::MPonerEditada,
       Comando::MMoverEditada, Comando::MPonerActual, Comando::MMoverActual});
  // The menu item is enabled once a solution frame has been opened.
  ordenes_.Accion(Comando::MMarcoSoluciones).setEnabled(false);
}

OrdenesSoluciones::~OrdenesSoluciones() = default;

QWidget* OrdenesSoluciones::NuevoMarco() {
  return new TMarcoSoluc(estado_->C);
}

void OrdenesSoluciones::SesionesRehechas() {
  ContextoSoluciones& c = estado_->C;
  c.G().InvalidarCaches();
  // The session kept aside stays while it is still one off the timetable
  // (a rebuild found it again among the new ones).
  if (!SesionAlmacenada(c.M, c.M.SesionEditada)) c.M.SesionEditada = -1;
  c.M.SesionActual = -1;
  c.Ed().SesionMostrada = -1;
  c.Ed().MostrarSesionEditada(c.M.SesionEditada);
  c.RefrescarTodas();
}

void OrdenesSoluciones::Sincronizar() {
  // The solution frame's single-entity page follows the teacher, group or
  // room selected in the data frame while both show the same kind.
  TMarcoSoluc* marco = Actual(v_);
  auto* datos = qobject_cast<TMarcoDatos*>(v_.MarcoDatos());
  auto* sincro = qobject_cast<QCheckBox*>(&v_.Parte(Pieza::CBSincro));
  if (!sincro->isChecked() || !datos || !marco || v_.Datos().HayErrores) return;
  // With floating frames open each keeps the entity the user chose in it.
  const std::vector<QWidget*> marcos = v_.MarcosSoluc();
  for (std::size_t i = 1; i < marcos.size(); ++i)
    if (marcos[i]) return;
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
    TablaDatos& tabla = TablaDe(*v_.DataMod(), p.tipo);
    std::string abrev;
    try {
      if (!tabla.Active() || tabla->eof() || tabla->isEmpty()) return;
      abrev = tabla->field("ABREV").asString();
    } catch (const std::exception&) {
      return;
    }
    while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
    auto guardia = v_.DataMod()->EnSincronizacion();
    marco->SeguirEntidad(p.tipo, abrev);
  }
}

}  // namespace vardes::ui
