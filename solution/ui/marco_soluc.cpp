#include "solution/ui/marco_soluc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/regenerar.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/estadisticas.h"
#include "solution/intercambio.h"
#include "solution/permutacion.h"
#include "solution/portapapeles.h"
#include "solution/ui/form_conf_celda.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/form_intercambiar.h"
#include "solution/ui/form_permutar.h"
#include "solution/ui/form_selec_clip.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}
QString U8(std::string_view cp1252) {
  return U(text::cp1252ToUtf8(cp1252));
}

int IndiceTipo(TipoRecurso t) {
  return t == TipoRecurso::Profe ? 0 : t == TipoRecurso::Grupo ? 1 : 2;
}
TipoRecurso TipoIndice(int i) {
  return i == 0 ? TipoRecurso::Profe : i == 1 ? TipoRecurso::Grupo : TipoRecurso::Aula;
}
// The one-entity view of a kind.
int VistaUna(TipoRecurso t) {
  return t == TipoRecurso::Profe ? VISTA_PROFE : t == TipoRecurso::Grupo ? VISTA_GRUPO : VISTA_AULA;
}

// The navigator's text for an entity: its abbreviation, then the group's
// shift, level, course and letter or the teacher's or room's name.
QString TextoEntidad(const Modelo& m, TipoRecurso tipo, int e) {
  if (e < 0 || e >= m.NumRecursos(tipo)) return {};
  const TRecurso& r = m.Lista(tipo)[e];
  QString texto = U8(text::fieldView(r.Abrev));
  if (tipo == TipoRecurso::Grupo) {
    for (std::string_view parte : {std::string_view(r.Turno(), 2), std::string_view(r.Nivel(), 6),
                                   std::string_view(r.Curso(), 4), std::string_view(r.Grupo(), 2)})
      texto += "   " + U8(text::fieldView(parte.data(), parte.size()));
  } else {
    texto += "   " + U8(text::fieldView(r.Nombre));
  }
  return texto;
}

}  // namespace

TMarcoSoluc::TMarcoSoluc(ServicioSoluciones& c, QWidget* padre) : QWidget(padre), C(c) {
  setObjectName("MarcoSoluc");
  setWindowTitle("Soluciones");
  for (int v = 1; v <= 6; ++v) {
    vistas_[static_cast<std::size_t>(v - 1)] = std::make_unique<VistaSolucion>(C.M, C.Cfg, v);
    Vista(v).Permutacion = &C.Permutacion;
  }
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  capa->addWidget(PageControl);
  CrearPagina(VISTA_PROFE, "TabProfe", "DrawGridProf", "Prof.");
  CrearPagina(VISTA_GRUPO, "TabGrupo", "DrawGridGrup", "Grupo");
  CrearPagina(VISTA_AULA, "TabAula", "DrawGridAula", "Aula");
  CrearPagina(VISTA_PROFES, "TabProfes", "DrawGridProfes", "Profes.");
  CrearPagina(VISTA_GRUPOS, "TabGrupos", "DrawGridGrupos", "Grupos");
  CrearPagina(VISTA_AULAS, "TabAulas", "DrawGridAulas", "Aulas");
  CrearMenu();
  CrearPaginasListas();
  for (int i = 0; i < 3; ++i) {
    LeerFilas(TipoIndice(i));
    ActualizarNavegador(TipoIndice(i));
  }
  // A new window starts with nothing picked and no marks; a session taken off
  // the timetable to be put back ("Sesión almacenada") stays kept.
  C.Permutacion.fill({});
  C.M.SesionActual = -1;
  if (!SesionAlmacenada(C.M, C.M.SesionEditada)) C.M.SesionEditada = -1;
  C.Ed().SesionMostrada = -1;
  C.Ed().MostrarSesionEditada(C.M.SesionEditada);
  C.Marcos.push_back(this);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  PageControl->tabBar()->installEventFilter(this);
  PageControl->setCurrentIndex(0);
  PageControlChange();
  ConectarActivacion();
}

TMarcoSoluc::~TMarcoSoluc() {
  auto& m = C.Marcos;
  m.erase(std::remove_if(m.begin(), m.end(), [this](const QPointer<TMarcoSoluc>& p) { return !p || p == this; }),
          m.end());
}

void TMarcoSoluc::CrearPagina(int vista, const char* tab, const char* rejilla, const char* titulo) {
  auto* pagina = new QWidget(PageControl);
  pagina->setObjectName(tab);
  auto* capa = new QVBoxLayout(pagina);
  capa->setContentsMargins(2, 2, 2, 2);
  capa->setSpacing(2);
  if (!VistaGeneral(vista)) {
    // The navigator over the rows of the entity table, and the current row.
    const TipoRecurso tipo = TipoDeVista(vista);
    const char* que = tipo == TipoRecurso::Profe ? "profesor" : tipo == TipoRecurso::Grupo ? "grupo" : "aula";
    const QString plural = tipo == TipoRecurso::Profe ? "profesores" : tipo == TipoRecurso::Grupo ? "grupos" : "aulas";
    auto* barra = new QHBoxLayout;
    // Moves by a step; then mark the row shown, go back to the marked row,
    // search a row by name.
    struct Boton {
      const char* texto;
      QString pista;
      std::function<void()> orden;
    };
    auto paso = [this, tipo](int n) { return [this, tipo, n] { Navegar(tipo, n); }; };
    const Boton botones[] = {{"|<", QString("Primer %1").arg(que), paso(-1000000)},
                             {"<<", QString("Retroceder 10 %1").arg(plural), paso(-10)},
                             {"<", QString("Anterior %1").arg(que), paso(-1)},
                             {">", QString("Siguiente %1").arg(que), paso(1)},
                             {">>", QString("Avanzar 10 %1").arg(plural), paso(10)},
                             {">|", QString("Último %1").arg(que), paso(1000000)},
                             {"M", QString("Marcar %1").arg(que), [this, tipo] { MarcarFila(tipo); }},
                             {"->M", "Ir a la marca", [this, tipo] { IrAMarca(tipo); }},
                             {"?", QString("Buscar %1").arg(que), [this, tipo] { BuscarFila(tipo); }}};
    int k = 0;
    for (const Boton& b : botones) {
      auto* t = new QToolButton(pagina);
      t->setObjectName(QString("Navegador%1%2").arg(tab).arg(k++));
      t->setText(b.texto);
      t->setToolTip(b.pista);
      t->setAutoRaise(true);
      connect(t, &QToolButton::clicked, this, b.orden);
      barra->addWidget(t);
    }
    auto* etiqueta = new QLabel(pagina);
    etiqueta->setObjectName(QString("labEntidad%1").arg(tab));
    etiqueta->setTextFormat(Qt::PlainText);
    QFont f = etiqueta->font();
    f.setBold(true);
    etiqueta->setFont(f);
    etiquetas_[static_cast<std::size_t>(IndiceTipo(tipo))] = etiqueta;
    barra->addSpacing(8);
    barra->addWidget(etiqueta, 1);
    capa->addLayout(barra);
  }
  auto* grid = new RejillaHorario(Vista(vista), pagina);
  grid->setObjectName(rejilla);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->viewport()->installEventFilter(this);
  grid->AlPulsar = [this](QMouseEvent* e) {
    DrawGridMouseDown(e->position().toPoint());
    // A right press picks the cell the popup then acts on; it drags nothing.
    if (e->button() == Qt::RightButton) {
      unsetCursor();
      EstadoArrastre = 0;
    }
  };
  grid->AlSoltar = [this](QMouseEvent* e) { DrawGridMouseUp(e->position().toPoint()); };
  grid->AlDobleClic = [this](QMouseEvent*) {
    // The editor opens and no drag starts. The second press of a double
    // click arrives as this event, so no press is left to ignore: the next
    // press is a new click (the release, when the editor did not take it,
    // finds the drag idle).
    MEditarClick();
    unsetCursor();
    EstadoArrastre = 0;
  };
  grid->AlPulsarTecla = [this](QKeyEvent* e) { return DrawGridKeyDown(e->key()); };
  grid->AlSoltarTecla = [this](QKeyEvent*) { DrawGridKeyUp(); };
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& p) {
    PopupMenuSolPopup();
    PopupMenuSol->exec(grid->mapToGlobal(p));
  });
  capa->addWidget(grid, 1);
  Tabs[static_cast<std::size_t>(vista - 1)] = pagina;
  Rejillas[static_cast<std::size_t>(vista - 1)] = grid;
  PageControl->addTab(pagina, titulo);
}

void TMarcoSoluc::CrearMenu() {
  PopupMenuSol = new QMenu(this);
  PopupMenuSol->setObjectName("PopupMenuSol");
  struct Item {
    const char* nombre;
    const char* texto;
    QKeySequence atajo;
    void (TMarcoSoluc::*orden)();
  };
  const Item items[] = {
      {"MCopiar", "C&opiar", QKeySequence(Qt::CTRL | Qt::Key_C), &TMarcoSoluc::MCopiarClick},
      {"MQuitar", "&Cortar (Quitar)", QKeySequence(Qt::CTRL | Qt::Key_X), &TMarcoSoluc::MQuitarClick},
      {"MPoner", "&Pegar (Poner)", QKeySequence(Qt::CTRL | Qt::Key_V), &TMarcoSoluc::MPonerClick},
      {"MEditar", "&Editar", QKeySequence(Qt::CTRL | Qt::Key_E), &TMarcoSoluc::MEditarClick},
      {"MFijar", "&Fijar", QKeySequence(Qt::CTRL | Qt::Key_F), &TMarcoSoluc::MFijarClick},
      {"MFijarTodo", "Fijar &todo", QKeySequence(Qt::CTRL | Qt::Key_T), &TMarcoSoluc::MFijartodoClick},
      {"MFijarHorario", "Fijar &horario", QKeySequence(Qt::CTRL | Qt::Key_H), &TMarcoSoluc::MFijarhorarioClick},
      {"MMarcar", "&Marcar", QKeySequence(Qt::CTRL | Qt::Key_M), &TMarcoSoluc::MMarcarClick},
      {"MMarcarTodo", "Marcar t&odo", QKeySequence(Qt::CTRL | Qt::Key_O), &TMarcoSoluc::MMarcartodoClick},
      {"MPermutar", "Perm&utar", QKeySequence(Qt::CTRL | Qt::Key_U), &TMarcoSoluc::MPermutarClick},
      {"MIntercambiar", "&Intercambiar", QKeySequence(Qt::CTRL | Qt::Key_I), &TMarcoSoluc::MIntercambiarClick},
      {"MConfigurarcelda", "Conf. &celda", QKeySequence(Qt::CTRL | Qt::Key_D), &TMarcoSoluc::MConfCeldaClick},
      {"MMoverGenerar", "Mover (&Generar)", QKeySequence(Qt::CTRL | Qt::Key_G), &TMarcoSoluc::MMoverGenerarClick},
      {"MAsistenteMoverGenerar2", "&Asistente (Generar)", QKeySequence(Qt::CTRL | Qt::Key_A), nullptr},
  };
  for (const Item& it : items) {
    QAction* a = PopupMenuSol->addAction(it.texto);
    a->setObjectName(it.nombre);
    a->setShortcut(it.atajo);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    if (it.orden) connect(a, &QAction::triggered, this, it.orden);
  }
  if (QAction* a = findChild<QAction*>("MAsistenteMoverGenerar2"))
    connect(a, &QAction::triggered, this, [this] {
      if (C.Enlaces.AsistenteGenerar) C.Enlaces.AsistenteGenerar(InicioAsistente::MoverActual);
    });
}

void TMarcoSoluc::PopupMenuSolPopup() {
  const bool si = C.M.HaySolucion && !C.M.HayErrores;
  for (const char* n : {"MQuitar", "MPoner", "MEditar", "MFijar", "MFijarTodo", "MFijarHorario", "MMarcar",
                        "MMarcarTodo", "MPermutar", "MIntercambiar", "MConfigurarcelda", "MMoverGenerar"})
    if (QAction* a = findChild<QAction*>(n)) a->setEnabled(si);
}

RejillaHorario* TMarcoSoluc::RejillaActual() const {
  return VistaHorario(VistaActual) ? Rejillas[static_cast<std::size_t>(VistaActual - 1)] : nullptr;
}

TipoRecurso TMarcoSoluc::TipoActual() const {
  return TipoDeVista(VistaActual);
}

void TMarcoSoluc::MostrarVista(int vista) {
  if (VistaHorario(vista)) PageControl->setCurrentIndex(vista - 1);
}

void TMarcoSoluc::PageControlChange() {
  const int v = PageControl->currentIndex() + 1;
  if (VistaHorario(v)) {
    VistaActual = v;
    VistaSolucion& vista = Vista(v);
    const TipoRecurso tipo = TipoDeVista(v);
    if (VistaGeneral(v)) {
      vista.ConstruirFilas(C.Filas(tipo));
    } else {
      LeerFilas(tipo);
      ActualizarNavegador(tipo);
    }
    vista.Actualizar();
    RejillaActual()->ConfigurarRejilla();
  }
  // The popup's commands (and their short-cuts) follow the data's state.
  PopupMenuSolPopup();
  // In the frame entered the main window's buttons follow the page.
  if (entrado_ && C.Activo == this && C.Enlaces.PaginaMostrada) C.Enlaces.PaginaMostrada(this);
}

void TMarcoSoluc::LeerFilas(TipoRecurso tipo) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  auto& filas = filas_[k];
  // The row shown is kept by the entity it names, not by its place: the rows
  // may come back in another order (the data grid sorted by another column),
  // with rows added or removed, or with the entity renamed.
  std::optional<int32_t> actual;
  if (fila_[k] >= 0 && fila_[k] < static_cast<int>(filas.size())) actual = filas[static_cast<std::size_t>(fila_[k])].Id;
  filas = C.Filas(tipo);
  // Rows named "*" (the indeterminate teacher or room) are never shown.
  filas.erase(std::remove_if(filas.begin(), filas.end(),
                             [tipo](const FilaEntidad& f) { return tipo != TipoRecurso::Grupo && f.Abrev == "*"; }),
              filas.end());
  if (!actual) return;
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (filas[i].Id == *actual) {
      fila_[k] = static_cast<int>(i);
      return;
    }
}

void TMarcoSoluc::ActualizarNavegador(TipoRecurso tipo) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  auto& filas = filas_[k];
  int& i = fila_[k];
  i = filas.empty() ? 0 : std::clamp(i, 0, static_cast<int>(filas.size()) - 1);
  VistaSolucion& vista = Vista(VistaUna(tipo));
  vista.SeguirFila(filas.empty() ? std::string_view() : std::string_view(filas[static_cast<std::size_t>(i)].Abrev));
  if (QLabel* l = etiquetas_[k]) l->setText(TextoEntidad(C.M, tipo, vista.EntidadActual));
}

void TMarcoSoluc::Navegar(TipoRecurso tipo, int paso) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  const int n = static_cast<int>(filas_[k].size());
  if (n == 0) return;
  fila_[k] = static_cast<int>(std::clamp(static_cast<long>(fila_[k]) + paso, 0L, static_cast<long>(n - 1)));
  ActualizarNavegador(tipo);
  Vista(VistaUna(tipo)).Actualizar();
  RefrescarSolucion();
}

void TMarcoSoluc::IrAFila(TipoRecurso tipo, int fila) {
  fila_[static_cast<std::size_t>(IndiceTipo(tipo))] = fila;
  Navegar(tipo, 0);
}

void TMarcoSoluc::MarcarFila(TipoRecurso tipo) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  if (!filas_[k].empty()) marca_[k] = filas_[k][static_cast<std::size_t>(fila_[k])].Abrev;
}

void TMarcoSoluc::IrAMarca(TipoRecurso tipo) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  if (!marca_[k]) return;
  const auto& filas = filas_[k];
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (filas[i].Abrev == *marca_[k]) IrAFila(tipo, static_cast<int>(i));
}

void TMarcoSoluc::BuscarFila(TipoRecurso tipo) {
  // The rows by abbreviation and name; the one chosen is shown.
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  const auto& filas = filas_[k];
  QStringList opciones;
  for (const FilaEntidad& f : filas) {
    QString texto = U8(f.Abrev);
    const int e = BuscarRecurso(C.M, tipo, f.Abrev, -1);
    if (e >= 0 && e < C.M.NumRecursos(tipo) && tipo != TipoRecurso::Grupo)
      texto += "  " + U8(text::fieldView(C.M.Lista(tipo)[e].Nombre));
    opciones << texto;
  }
  QInputDialog d(this);
  d.setObjectName(tipo == TipoRecurso::Profe   ? "wwSearchDialogProf"
                  : tipo == TipoRecurso::Grupo ? "wwSearchDialogGrup"
                                               : "wwSearchDialogAula");
  // The titles the window gives its search dialogs when it is made.
  d.setWindowTitle(U(tipo == TipoRecurso::Profe   ? vardes::Mensaje("SListaProf", "Lista de profesores")
                     : tipo == TipoRecurso::Grupo ? vardes::Mensaje("SListaGrup", "Lista de grupos")
                                                  : vardes::Mensaje("SListaAulas", "Lista de aulas")));
  d.setLabelText(U(vardes::Mensaje("SwwBuscarPor", "Buscar &por")).remove('&'));
  d.setComboBoxItems(opciones);
  d.setComboBoxEditable(true);
  if (!filas.empty()) d.setTextValue(opciones[fila_[k]]);
  if (C.Preguntas.ejecutar(&d) != QDialog::Accepted) return;
  // A typed text takes the first row that starts with it (letter case ignored).
  const QString buscado = d.textValue().trimmed();
  if (buscado.isEmpty()) return;
  for (qsizetype i = 0; i < opciones.size(); ++i)
    if (opciones[i].startsWith(buscado, Qt::CaseInsensitive)) {
      IrAFila(tipo, static_cast<int>(i));
      return;
    }
}

void TMarcoSoluc::SeguirEntidad(TipoRecurso tipo, std::string_view abrev) {
  const std::size_t k = static_cast<std::size_t>(IndiceTipo(tipo));
  LeerFilas(tipo);
  auto& filas = filas_[k];
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (filas[i].Abrev == abrev) {
      fila_[k] = static_cast<int>(i);
      break;
    }
  ActualizarNavegador(tipo);
  RefrescarSolucion();
}

void TMarcoSoluc::RefrescarSolucion() {
  PopupMenuSolPopup();
  for (int v = 1; v <= 6; ++v) Vista(v).Actualizar();
  // The timetable shown follows the data's codes (one typed longer widens
  // its cells); the others are laid out when their page is shown.
  if (RejillaHorario* r = RejillaActual()) r->SeguirDatos();
  // The navigators name their entities as the model does now (a renamed one
  // by its new name).
  for (int k = 0; k < 3; ++k)
    if (QLabel* l = etiquetas_[static_cast<std::size_t>(k)])
      l->setText(TextoEntidad(C.M, TipoIndice(k), Vista(VistaUna(TipoIndice(k))).EntidadActual));
  for (RejillaHorario* r : Rejillas) r->viewport()->update();
  // The inspector shows the statistics of the active frame's timetable; on a
  // list page those of the selected row's (none without a row).
  if (!C.Inspector.isNull() && C.Activo == this) {
    const QString t = TextoEstadistica();
    if (!t.isEmpty() || !HorarioMostrado()) C.EstadisticaInspector(t);
  }
}

QString TMarcoSoluc::TextoEstadistica() const {
  if (!VistaHorario(VistaActual)) return {};
  int vista = VistaActual;
  int entidad = vistas_[static_cast<std::size_t>(VistaActual - 1)]->EntidadActual;
  if (!HorarioMostrado()) {
    // A list page: the teacher, group or room (the kind of the timetable page
    // shown last) of the selected row's session.
    const int s = C.M.SesionActual;
    if (s < 0 || s > C.M.UltimaSesion || s >= MaxSesiones) return {};
    const TSesion& x = C.M.ListaSesiones[s];
    const TipoRecurso tipo = TipoDeVista(VistaActual);
    vista = tipo == TipoRecurso::Profe ? VISTA_PROFE : tipo == TipoRecurso::Grupo ? VISTA_GRUPO : VISTA_AULA;
    entidad = tipo == TipoRecurso::Profe   ? ProfesorEfectivo(x)
              : tipo == TipoRecurso::Grupo ? GrupoEfectivo(x)
                                           : AulaEfectiva(x);
    if (entidad < 0) return {};
  }
  auto t = vardes::TextoEstadistica(C.M, vista, entidad);
  return t ? U(*t) : QString();
}

bool TMarcoSoluc::HorarioMostrado() const {
  return VistaHorario(PageControl->currentIndex() + 1);
}

bool TMarcoSoluc::CeldaActual(int& dia, int& franja, int& entidad) const {
  const RejillaHorario* r = RejillaActual();
  // Only the timetable page shown has a current cell.
  if (!r || !HorarioMostrado()) return false;
  return r->Vista.CeldaActual(r->Col(), r->Row(), dia, franja, entidad) == 1;
}

int TMarcoSoluc::SesionEn(int entidad, int dia, int franja) const {
  if (!VistaHorario(VistaActual)) return -1;
  return vistas_[static_cast<std::size_t>(VistaActual - 1)]->SesionCapa0(entidad, dia * C.M.CeldasDia() + franja);
}

void TMarcoSoluc::Cambiado() {
  C.RefrescarTodas();
  if (C.Enlaces.Modificado) C.Enlaces.Modificado();
}

void TMarcoSoluc::Activar() {
  C.Activo = this;
  if (C.Enlaces.Activado) C.Enlaces.Activado(this);
  emit Activado(this);
}

void TMarcoSoluc::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isWindow()) {
    if (isActiveWindow())
      FormActivate();
    else if (entrado_)
      FormDeactivate();
  }
  QWidget::changeEvent(e);
}

void TMarcoSoluc::closeEvent(QCloseEvent* e) {
  // A comment typed on its comments page stays with the data set.
  GuardarPaginaComentarios();
  e->accept();
  C.Ed().MostrarSesionEditada(-1);
  if (C.Enlaces.Cerrado) C.Enlaces.Cerrado(this);
  deleteLater();
}

bool TMarcoSoluc::eventFilter(QObject* o, QEvent* e) {
  // A press in a grid or on the page tabs enters the frame when it is not
  // the current one yet (the focus may not have moved); the press goes no
  // further when the data frame took over instead.
  if (e->type() == QEvent::MouseButtonPress && (!entrado_ || C.Activo != this)) {
    PageControlEnter();
    if (!entrado_) return true;
  }
  return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Commands on the cell under the grid cursor

void TMarcoSoluc::OrdenEnCelda(void (*orden)(Modelo&, TipoRecurso, int, int, int)) {
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  orden(C.M, TipoActual(), e, d, f);
  Cambiado();
}

void TMarcoSoluc::MFijarClick() {
  OrdenEnCelda(CambiarFija);
}

void TMarcoSoluc::MFijartodoClick() {
  OrdenEnCelda(FijarHorarioEntidad);
}

void TMarcoSoluc::MFijarhorarioClick() {
  OrdenEnCelda(FijarSolucion);
}

void TMarcoSoluc::MMarcarClick() {
  OrdenEnCelda(CambiarMarcada);
}

void TMarcoSoluc::MMarcartodoClick() {
  OrdenEnCelda(MarcarHorarioEntidad);
}

void TMarcoSoluc::MCopiarClick() {
  Recoger(false);
}

void TMarcoSoluc::MQuitarClick() {
  Recoger(true);
}

void TMarcoSoluc::Recoger(bool quitar) {
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  Modelo& m = C.M;
  m.SesionEditada = SesionEn(e, d, f);
  m.IndTextoEditado = TextoLibreEn(m, d, f, TipoActual(), e);
  // Cut takes the block out of the timetable, no longer fixed anywhere; a
  // free text stays where it is.
  if (quitar) {
    QuitarBloque(m, TipoActual(), e, d, f);
    SoltarFijada(m, m.SesionEditada);
  }
  if (m.SesionEditada >= 0)
    C.Ed().MostrarSesionEditada(m.SesionEditada);
  else if (m.IndTextoEditado >= 0)
    C.Ed().MostrarTextoEditado(m.IndTextoEditado);
  if (quitar)
    Cambiado();
  else
    RefrescarSolucion();
}

void TMarcoSoluc::MPonerClick() {
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  Modelo& m = C.M;
  EdicionManual& ed = C.Ed();
  C.G().PuntuacionHorario();
  C.G().BorrarListaMovimientos(1);
  ed.SesionMostrada = m.SesionEditada;
  LimpiarTextoCelda(ed.TextoMostrado);
  if (m.SesionEditada < 0 && m.IndTextoEditado >= 0 && m.IndTextoEditado < MaxTextosCelda)
    ed.TextoMostrado = m.ListaTextosCelda[m.IndTextoEditado];
  const int r = ed.ColocarEditada(d, f, EntidadVista{TipoActual(), e});
  if (r == 6 && C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion("PonerDesplazadas");
  Cambiado();
}

void TMarcoSoluc::MEditarClick() {
  RejillaHorario* r = RejillaActual();
  int d, f, e;
  if (!r || !CeldaActual(d, f, e)) return;
  Modelo& m = C.M;
  // An empty cell edits the picked-up session when it is not placed.
  int s = SesionEn(e, d, f);
  if (s < 0 && m.SesionEditada >= 0 && m.SesionEditada <= m.UltimaSesion && m.ListaSesiones[m.SesionEditada].Inicio < 0)
    s = m.SesionEditada;
  m.SesionEditada = s;
  m.IndTextoEditado = TextoLibreEn(m, d, f, TipoActual(), e);
  r->setEnabled(false);
  {
    TFormEditarSesion1 editor(this, C, TipoActual(), e, d, f);
    TraducirForm(&editor);
    C.Preguntas.ejecutar(&editor);
  }
  r->setEnabled(true);
  Cambiado();
}

void TMarcoSoluc::MPermutarClick() {
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  Modelo& m = C.M;
  EdicionManual& ed = C.Ed();
  C.G().PuntuacionHorario();
  C.G().BorrarListaMovimientos(1);
  int s = SesionEn(e, d, f);
  if (s < 0) {
    // An empty cell: the session the edited-session description names.
    const TCamposSesion& cs = ed.CamposSesion;
    if (cs.Asig[0] || cs.Prof[0] || cs.Grup[0] || cs.Aula[0]) {
      const int b = ed.BuscarSesion(0);
      if (b >= 0) s = b;
    }
  }
  if (s < 0) return;
  TFormPermutar dialogo(this);
  TraducirForm(&dialogo);
  const int r = C.Preguntas.ejecutar(&dialogo);
  if (r == 2 || r == QDialog::Rejected) return;
  if (r == 7) {
    LimpiarPermutacion(C.Permutacion);
    C.RefrescarTodas();
    return;
  }
  if (r == 6) {
    MarcarPermutacion(m, C.Permutacion, s);
    C.RefrescarTodas();
    return;
  }
  const int resultado = Permutar(m, ed, C.Permutacion);
  if (resultado == 6 && C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion("PonerDesplazadas");
  ValidarTextosLibres(m);
  Cambiado();
}

void TMarcoSoluc::MIntercambiarClick() {
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  Modelo& m = C.M;
  C.G().PuntuacionHorario();
  C.G().BorrarListaMovimientos(1);
  TFormIntercambiar dialogo(this, m, TipoActual(), e);
  TraducirForm(&dialogo);
  const int resultado = C.Preguntas.ejecutar(&dialogo);
  if (resultado == 6) {
    IntercambiarClases(dialogo);
    return;
  }
  if (resultado != QDialog::Accepted) return;
  BandasIntercambio b;
  b.Dia1 = dialogo.EdDia1->value() - 1;
  b.Hora1 = dialogo.EdHora1->value() - 1;
  b.Dia2 = dialogo.EdDia2->value() - 1;
  b.Hora2 = dialogo.EdHora2->value() - 1;
  auto patron = [](QComboBox* c) { return text::utf8ToCp1252(c->currentText().trimmed().left(10).toStdString()); };
  b.Prof = patron(dialogo.wwDBLookupComboDlgProfes);
  b.Grupo = patron(dialogo.wwDBLookupComboDlgGrupos);
  b.Aula = patron(dialogo.wwDBLookupComboDlgAulas);
  const int r = IntercambiarHoras(m, C.Ed(), b);
  if (r == 6 && C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion("PonerDesplazadas");
  ValidarTextosLibres(m);
  Cambiado();
}

void TMarcoSoluc::IntercambiarClases(const TFormIntercambiar& dialogo) {
  ClasesIntercambio c;
  std::string* campos[] = {&c.Asig1, &c.Grupo1, &c.Prof1, &c.Asig2, &c.Grupo2, &c.Prof2};
  for (std::size_t k = 0; k < 6; ++k) {
    QComboBox* caja = k < 3 ? dialogo.Clase1[k] : dialogo.Clase2[k - 3];
    *campos[k] = text::utf8ToCp1252(caja->currentText().left(10).trimmed().toStdString());
    if (campos[k]->empty()) {
      C.Mensaje(U(vardes::Mensaje("SDatosImcompl", "Datos incompletos")), Botones::Aceptar, Icono::Error);
      return;
    }
  }
  if (c.Prof1 == c.Prof2) {
    C.Mensaje(U(vardes::Mensaje("SMismoProf", "El profesor es el mismo.")), Botones::Aceptar, Icono::Error);
    return;
  }
  std::vector<int> lineas;
  const int r = vardes::IntercambiarClases(C.M, C.Ed(), c, &lineas);
  if (!lineas.empty() && C.Enlaces.LineasCambiadas) C.Enlaces.LineasCambiadas(lineas);
  if (r == 6 && C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion("PonerDesplazadas");
  ValidarTextosLibres(C.M);
  Cambiado();
}

void TMarcoSoluc::MConfCeldaClick() {
  if (!VistaHorario(VistaActual)) return;
  TFormConfCelda f(this, C.Cfg, ConfDeVista(VistaActual), C.M.Horas, C.Preguntas);
  TraducirForm(&f);
  C.Preguntas.ejecutar(&f);
  // OK stored the edits, "Borrar elemento" and the defaults changed the
  // record at once: every grid of the view is laid out again.
  for (auto& m : C.Marcos)
    if (m) m->ConfigurarRejillas();
}

void TMarcoSoluc::ConfigurarRejillas() {
  for (RejillaHorario* r : Rejillas) r->ConfigurarRejilla();
}

void TMarcoSoluc::CopiarPortapapeles() {
  if (!VistaHorario(VistaActual)) return;
  TFormSelecClip f(this, VistaActual);
  // The teacher views copy one department's teachers or every teacher.
  if (VistaActual == VISTA_PROFE || VistaActual == VISTA_PROFES) f.PonerDepartamentos(DepartamentosDeProfes(C.M));
  TraducirForm(&f);
  if (C.Preguntas.ejecutar(&f) != QDialog::Accepted) return;
  // The clipboard changes only once the whole text stands.
  auto texto = TextoPortapapeles(Vista(VistaActual), f.Opciones(), C.Filas(TipoActual()));
  if (texto) QGuiApplication::clipboard()->setText(U(*texto));
}

// ---------------------------------------------------------------------------
// Drag and drop

void TMarcoSoluc::DrawGridMouseDown(const QPoint& p) {
  RejillaHorario* r = RejillaActual();
  if (!r || EstadoArrastre == -1 || !r->CeldaDelRaton(p)) {
    EstadoArrastre = 0;
    return;
  }
  RefrescarSolucion();
  int d, f, e;
  if (!CeldaActual(d, f, e)) return;
  origenDia_ = d;
  origenFranja_ = f;
  origenEntidad_ = e;
  origenSesion_ = SesionEn(e, d, f);
  origenTexto_ = TextoLibreEn(C.M, d, f, TipoActual(), e);
  setCursor(Qt::DragMoveCursor);
  EstadoArrastre = 1;
  C.SincronizarInfoSesion(origenSesion_, origenTexto_);
}

void TMarcoSoluc::DrawGridMouseUp(const QPoint& p) {
  unsetCursor();
  if (VistaActual == 0 || EstadoArrastre == 0) return;
  EstadoArrastre = 0;
  RejillaHorario* rej = RejillaActual();
  int dia, franja, entidad;
  if (!rej || !rej->CeldaDelRaton(p) || !CeldaActual(dia, franja, entidad)) return;
  if (dia == origenDia_ && franja == origenFranja_) return;  // the entity is not compared
  if (origenSesion_ < 0 && origenTexto_ < 0) return;
  Modelo& m = C.M;
  EdicionManual& ed = C.Ed();
  Generador& g = C.G();
  const TipoRecurso tipo = TipoActual();

  int inicioBloque = -1;
  if (origenSesion_ >= 0) {
    // The block is measured from its first cell, whichever of its cells was picked.
    int ancla = origenSesion_;
    anillo::Recorrer(m, origenSesion_, [&](int i) {
      const TSesion& x = m.ListaSesiones[i];
      if (i < ancla) ancla = i;
      if (x.Inicio >= 0 && (inicioBloque < 0 || x.Inicio < inicioBloque)) inicioBloque = x.Inicio;
    });
    if (inicioBloque < 0) return;  // nothing of the ring is placed: nothing to drag
    origenDia_ = inicioBloque / m.CeldasDia();
    origenFranja_ = inicioBloque % m.CeldasDia();
    g.PuntuacionHorario();
    g.BorrarListaMovimientos(1);
    Combinacion& c = g.Estado.Combinaciones[COMB_TRABAJO];
    if (c.NumMovimientos < MAX_MOVIMIENTOS)
      c.Movimientos[c.NumMovimientos++] = Movimiento{UltimaDelBloque(m, ancla), -1, inicioBloque};
  } else {
    g.PuntuacionHorario();
    g.BorrarListaMovimientos(1);
  }
  m.IndTextoEditado = m.IndTextoActual = TextoLibreEn(m, origenDia_, origenFranja_, tipo, origenEntidad_);
  m.SesionEditada = m.SesionActual = SesionEn(origenEntidad_, origenDia_, origenFranja_);
  ed.SesionMostrada = m.SesionEditada;
  LimpiarTextoCelda(ed.TextoMostrado);
  if (m.IndTextoEditado >= 0) ed.TextoMostrado = m.ListaTextosCelda[m.IndTextoEditado];

  // What a refused move gives back: the ring as it stood (chosen rooms and
  // teachers included).
  std::vector<std::pair<int, TSesion>> anillo;
  if (m.SesionEditada >= 0)
    anillo::Recorrer(m, m.SesionEditada, [&](int i) { anillo.push_back({i, m.ListaSesiones[i]}); });
  const int textoOrigen = m.IndTextoEditado;
  const auto modificadaAntes = m.SolucionModificada;
  if (m.SesionEditada >= 0) QuitarBloque(m, tipo, origenEntidad_, origenDia_, origenFranja_);

  const int r = ed.ColocarEditada(dia, franja, EntidadVista{tipo, entidad});
  if (r == 2 || r == 1) {
    if (m.SesionEditada >= 0) {
      // Refused: the block goes back to its first cell as it was.
      for (auto& [i, x] : anillo) {
        TSesion copia = x;
        copia.Inicio = -1;
        m.ListaSesiones[i] = copia;
      }
      if (PonerSesion(m, m.SesionEditada, inicioBloque)) ContarAnillo(m, m.SesionEditada);
      m.SesionEditada = -1;
      ed.SesionMostrada = -1;
      ed.MostrarSesionEditada(-1);
    }
    // A refused text stays in its cell: nothing was taken from it. A refused
    // change leaves the solution as unmodified as it was.
    m.SolucionModificada = modificadaAntes;
  } else {
    if (m.SesionEditada < 0 && textoOrigen >= 0) {
      // A text moves: its old record goes once the copy stands at the target.
      TTextoCelda& viejo = m.ListaTextosCelda[textoOrigen];
      if (viejo.Posicion == origenDia_ * m.CeldasDia() + origenFranja_) LimpiarTextoCelda(viejo);
      m.IndTextoEditado = TextoLibreEn(m, dia, franja, tipo, entidad);
    }
    if (r == 6 && C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion("PonerDesplazadas");
  }
  if (m.SesionEditada >= 0)
    ed.MostrarSesionEditada(m.SesionEditada);
  else if (m.IndTextoEditado >= 0)
    ed.MostrarTextoEditado(m.IndTextoEditado);
  Cambiado();
}

bool TMarcoSoluc::DrawGridKeyDown(int tecla) {
  // With half hours, Up and Down step through both halves of each hour: the
  // row changes only when the cursor leaves the hour.
  RejillaHorario* r = RejillaActual();
  if (!r || !C.M.MediasHoras) return false;
  int32_t& mitad = r->Vista.Conf().CursorMedia;
  if (tecla == Qt::Key_Up) {
    if (mitad == 1) return (mitad = 0), true;
    if (r->Row() > 1) mitad = 1;
  } else if (tecla == Qt::Key_Down) {
    if (mitad == 0) return (mitad = 1), true;
    if (r->Row() < r->Geometria().Filas - 1) mitad = 0;
  }
  return false;
}

void TMarcoSoluc::DrawGridKeyUp() {
  RejillaHorario* r = RejillaActual();
  if (!r) return;
  VistaSolucion& v = r->Vista;
  TConfCelda& c = v.Conf();
  const RangoHoras h = v.Horas();
  const int col = std::max(1, r->Col()), fila = std::max(1, r->Row());
  int entidad = v.EntidadActual;
  if (v.General()) {
    c.CursorDia = (col - 1) / h.Cuantas();
    c.CursorFranja = ((col - 1) % h.Cuantas() + h.Desde - 1) * 2;
    entidad = v.EntidadDeFila(fila);
    if (entidad >= 0) v.EntidadActual = entidad;
  } else {
    c.CursorDia = col - 1;
    c.CursorFranja = (fila + h.Desde - 2) * 2;
  }
  c.CursorFila = entidad;
  if (entidad < 0 || entidad >= v.NumEntidades() || C.M.Lista(v.Tipo())[entidad].Id == VACIO) return;
  c.CursorSesion = v.SesionCapa0(entidad, c.CursorDia * C.M.CeldasDia() + c.CursorFranja + c.CursorMedia);
  RefrescarSolucion();
  C.SincronizarInfoSesion(c.CursorSesion, TextoLibreEn(C.M, c.CursorDia, c.CursorFranja, v.Tipo(), entidad));
}

}  // namespace vardes::ui
