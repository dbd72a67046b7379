// The list pages of the solution window: the sessions unplaced and placed,
// "Otros informes" (fixed, marked, reassigned, against a prohibition, a
// preference or the alternation; the teacher reports) and the comments page.
// Each list is rebuilt into its working table whenever its page is shown; the
// row commands act on the session of the current row.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <string_view>

#include "core/traduccion.h"
#include "core/ui/limite_texto.h"
#include "core/ui/traducir_form.h"
#include "generation/edicion.h"
#include "platform/dbf/field.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/informes.h"
#include "solution/listas.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/servicio_soluciones.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}

// Set while a list table is being refilled: the row changes of the fill do
// not reach the inspector one by one.
bool ListaLlenandose = false;
// The table component and field the lists were last sorted by through a
// title click (one for every window).
std::string ColumnaOrdenada;

constexpr int K_INFOPROF = 8, K_PROFDISP = 9;
// The sub-pages of "Otros informes": page i shows grid i + 2.
constexpr int PRIMERA_OTROS = 2;

TablaDatos& TablaRejilla(TDataMod& dm, int k) {
  if (k == K_INFOPROF) return dm.TablaInfoProf;
  if (k == K_PROFDISP) return dm.TablaProfDisp;
  return TablaDeLista(dm, static_cast<ListaSoluc>(k));
}

// A read-only column of a list, `ancho` characters wide; the columns of
// abbreviations are as wide as the widest code they hold.
ColumnaRejilla ColumnaLista(const char* campo, int ancho) {
  ColumnaRejilla c{campo, ancho, campo, true};
  for (const char* codigo : {"ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR"})
    if (std::string_view(campo) == codigo) c.Codigo = true;
  return c;
}

// Columns of the grids (widths in characters).
std::vector<ColumnaRejilla> ColumnasSesiones() {
  std::vector<ColumnaRejilla> c;
  const std::pair<const char*, int> campos[] = {
      {"NUM", 4},    {"ASIG", 10},  {"PROF", 10}, {"PROFR", 10}, {"GRUP", 10},   {"GRUPR", 10},   {"AULA", 10},
      {"AULAR", 10}, {"SESION", 4}, {"TIPO", 3},  {"CON", 4},    {"CONFLEX", 5}, {"NIVELCON", 5}, {"DIAHORA", 15}};
  for (const auto& [campo, ancho] : campos) c.push_back(ColumnaLista(campo, ancho));
  return c;
}

std::vector<ColumnaRejilla> ColumnasInfoProf() {
  std::vector<ColumnaRejilla> c;
  const std::pair<const char*, int> campos[] = {{"NUM", 5},       {"PROF", 10},     {"NOMPROF", 50},
                                                {"PUESTAS", 8},   {"SINPONER", 9},  {"HUECOS", 8},
                                                {"PERMANEN", 13}, {"HDISPEXT", 10}, {"MAXMIN", 14}};
  for (const auto& [campo, ancho] : campos) c.push_back(ColumnaLista(campo, ancho));
  return c;
}

std::vector<ColumnaRejilla> ColumnasProfDisp() {
  std::vector<ColumnaRejilla> c{ColumnaLista("NUM", 4), ColumnaLista("PROF", 10), ColumnaLista("NOMPROF", 50)};
  for (int d = 0; d < MAX_DIAS; ++d)
    for (int h = 0; h < MAX_HORAS; ++h) {
      const std::string n = ColumnaProfDisp(d, h);
      c.push_back({n, h < 9 ? 2 : 3, U(n), true});
    }
  return c;
}

}  // namespace

void TMarcoSoluc::CrearPaginasListas() {
  // The timetable commands' short-cuts belong to the timetable pages, so the
  // list commands can take the same keys on the list grids.
  for (QAction* a : PopupMenuSol->actions()) {
    removeAction(a);
    for (QWidget* t : Tabs) t->addAction(a);
  }
  struct Item {
    const char* nombre;
    const char* texto;
    Qt::Key tecla;
    std::function<void()> orden;
  };
  // The wizard, on the current session: placed from the unplaced list,
  // moved from the others.
  auto asistente = [this](InicioAsistente inicio) {
    return [this, inicio] {
      if (C.Enlaces.AsistenteGenerar) C.Enlaces.AsistenteGenerar(inicio);
    };
  };
  const auto asistentePoner = asistente(InicioAsistente::PonerActual);
  const auto asistenteMover = asistente(InicioAsistente::MoverActual);
  auto menu = [this](const char* nombre, const std::vector<Item>& items) {
    auto* m = new QMenu(this);
    m->setObjectName(nombre);
    for (const Item& it : items) {
      QAction* a = m->addAction(it.texto);
      a->setObjectName(it.nombre);
      a->setShortcut(QKeySequence(Qt::CTRL | it.tecla));
      a->setShortcutContext(Qt::WidgetShortcut);
      connect(a, &QAction::triggered, this, it.orden);
    }
    return m;
  };
  PopupMenuSinColocar =
      menu("PopupMenuSinColocar", {{"MCopiar1", "&Copiar", Qt::Key_C, [this] { MCopiar1Click(); }},
                                   {"MEditar2", "&Editar", Qt::Key_E, [this] { MEditar2Click(); }},
                                   {"MPonerGenerar", "&Poner (Generar)", Qt::Key_G, [this] { MPonerGenerarClick(); }},
                                   {"MAsistentePonerGenerar", "&Asistente (Generar)", Qt::Key_A, asistentePoner}});
  PopupMenuOtrosInformes = menu("PopupMenuOtrosInformes",
                                {{"MCopiar2", "&Copiar", Qt::Key_C, [this] { MCopiar1Click(); }},
                                 {"MEditar1", "&Editar", Qt::Key_E, [this] { MEditar2Click(); }},
                                 {"MMoverGenerar1", "&Mover (Generar)", Qt::Key_G, [this] { MMoverGenerarClick(); }},
                                 {"MAsistenteMoverGenerar", "&Asistente (Generar)", Qt::Key_A, asistenteMover}});
  connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, [this] { PopupMenuSinColocarPopup(); });
  connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this, [this] { PopupMenuOtrosInformesPopup(); });

  auto pagina = [](QTabWidget* control, const char* nombre, const char* titulo) {
    auto* p = new QWidget(control);
    p->setObjectName(nombre);
    auto* capa = new QVBoxLayout(p);
    capa->setContentsMargins(2, 2, 2, 2);
    control->addTab(p, titulo);
    return p;
  };
  TabSinColocar = pagina(PageControl, "TabSinColocar", "Sin colocar");
  CrearRejillaLista(0, TabSinColocar, "DBGridSinColocar");
  TabColocadas = pagina(PageControl, "TabColocadas", "Colocadas");
  CrearRejillaLista(1, TabColocadas, "DBGridColocadas");
  TabOtros = pagina(PageControl, "TabOtros", "Otros informes");
  PageControlOtros = new QTabWidget(TabOtros);
  PageControlOtros->setObjectName("PageControlOtros");
  PageControlOtros->setDocumentMode(true);
  TabOtros->layout()->addWidget(PageControlOtros);
  const struct {
    const char* tab;
    const char* titulo;
    const char* rejilla;
  } otras[] = {{"TabFijas", "Fijas", "DBGridFijas"},
               {"TabMarcadas", "Marcadas", "DBGridMarcadas"},
               {"TabLibres", "Reasignadas", "DBGridReasig"},
               {"TabNoProhib", "No cumplen prohib.", "DBGridNoProhib"},
               {"TabNoPrefer", "No cumplen prefer.", "DBGridNoPref"},
               {"TabNoAlter", "No cumplen alter.", "DBGridNoAlter"},
               {"TabInfHorProf", "Info. prof", "DBGridInfoProf"},
               {"TabProfDisp", "Prof. disp", "DBGridProfDisp"}};
  int k = PRIMERA_OTROS;
  for (const auto& o : otras) CrearRejillaLista(k++, pagina(PageControlOtros, o.tab, o.titulo), o.rejilla);

  // The comments page.
  TabComent = pagina(PageControl, "TabComent", "Comentarios");
  auto* capa = static_cast<QVBoxLayout*>(TabComent->layout());
  auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(texto, TabComent);
    l->setObjectName(nombre);
    return l;
  };
  capa->addWidget(etiqueta("LComentSoluc", "Comentarios privados a toda la solución"));
  MemoComent = new QPlainTextEdit(TabComent);
  MemoComent->setObjectName("MemoComent");
  LimitarBytes(MemoComent, MAX_TEXTO_COMENTARIO_DATOS);
  MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoComent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoComent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  capa->addWidget(MemoComent, 2);
  capa->addWidget(etiqueta("LComentHor", "Comentarios individuales a un horario (pueden aparecer al imprimir)"));
  MemoComentIndiv = new QPlainTextEdit(TabComent);
  MemoComentIndiv->setObjectName("MemoComentIndiv");
  LimitarBytes(MemoComentIndiv, LON_COMENTARIO - 1);
  capa->addWidget(MemoComentIndiv, 1);
  auto* fila = new QHBoxLayout;
  fila->addWidget(etiqueta("LAplicar", "Aplicar a:"));
  EdAplicar = new QLineEdit(TabComent);
  EdAplicar->setObjectName("EdAplicar");
  EdAplicar->setMaxLength(10);
  fila->addWidget(EdAplicar);
  fila->addStretch(1);
  capa->addLayout(fila);

  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PaginaListasMostrada(); });
  connect(PageControlOtros, &QTabWidget::currentChanged, this, [this] {
    // Changing the inner page hides the inspector; the new page shows itself.
    C.OcultarInspector();
    if (PageControl->currentWidget() == TabOtros) PaginaOtrosMostrada();
  });
  // Leaving the comments page, by another page or by the focus going
  // elsewhere, stores it.
  connect(qApp, &QApplication::focusChanged, TabComent, [this](QWidget* antes, QWidget* ahora) {
    if (!ahora || !antes || !isVisible() || !TabComent->isAncestorOf(antes) || TabComent->isAncestorOf(ahora)) return;
    TabComentExit();
  });
  TitularListas();
}

RejillaTabla* TMarcoSoluc::CrearRejillaLista(int k, QWidget* pagina, const char* nombre) {
  if (!C.Tablas) return nullptr;
  std::vector<ColumnaRejilla> columnas = k == K_INFOPROF   ? ColumnasInfoProf()
                                         : k == K_PROFDISP ? ColumnasProfDisp()
                                                           : ColumnasSesiones();
  auto* g = new RejillaTabla(TablaRejilla(*C.Tablas, k).T(), std::move(columnas), nombre, pagina);
  // The program's grid font, rows and titles.
  if (C.Cfg.FuenteRejillas.Nombre[0]) {
    g->setFont(QFontDe(C.Cfg.FuenteRejillas));
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  }
  RejillasListas[static_cast<std::size_t>(k)] = g;
  g->Modelo().PermitirEdicion(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setAlternatingRowColors(true);
  pagina->layout()->addWidget(g);
  if (k != K_INFOPROF) {
    g->PonerMenuFilas(k == 0 ? PopupMenuSinColocar : PopupMenuOtrosInformes);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { MEditar2Click(); });
  }
  connect(g, &RejillaTabla::TituloPulsado, this,
          [this](const QString& campo) { DBGridSinColocarTitleButtonClick(campo); });
  if (k < K_INFOPROF) {
    connect(g, &RejillaTabla::FilaCambiada, this, [this] { DataSourceInformesDataChange(); });
    connect(g, &RejillaTabla::Entrada, this, [this] { DBGridInformesEnter(); });
  }
  return g;
}

bool TMarcoSoluc::PaginaHorario() const {
  return VistaHorario(PageControl->currentIndex() + 1);
}

void TMarcoSoluc::PaginaListasMostrada() {
  QWidget* p = PageControl->currentWidget();
  if (paginaAnterior_ == TabComent && p != TabComent) TabComentExit();
  paginaAnterior_ = p;
  if (p == TabSinColocar)
    MostrarLista(ListaSoluc::SinColocar);
  else if (p == TabColocadas)
    MostrarLista(ListaSoluc::Colocadas);
  else if (p == TabOtros)
    PaginaOtrosMostrada();
  else if (p == TabComent)
    TabComentShow();
}

void TMarcoSoluc::PaginaOtrosMostrada() {
  const int k = PageControlOtros->currentIndex() + PRIMERA_OTROS;
  if (k == K_INFOPROF)
    TabInfHorProfShow();
  else if (k == K_PROFDISP)
    TabProfDispShow();
  else if (k >= PRIMERA_OTROS && k < K_INFOPROF)
    MostrarLista(static_cast<ListaSoluc>(k));
}

// ---------------------------------------------------------------------------
// Filling the lists

void TMarcoSoluc::Rellenar(int k, const char* lista, const std::function<void()>& escribir) {
  ListaMostrada = lista;
  RejillaTabla* g = RejillasListas[static_cast<std::size_t>(k)];
  if (!g) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ListaLlenandose = true;
  QString fallo;
  try {
    escribir();
  } catch (const std::exception& e) {
    fallo = QString::fromLocal8Bit(e.what());
  }
  g->Modelo().Refrescar();
  if (g->Modelo().rowCount() > 0) g->setCurrentIndex(g->Modelo().index(0, 0));
  TitularListas();
  ListaLlenandose = false;
  if (k < K_INFOPROF) DataSourceInformesDataChange();
  QApplication::restoreOverrideCursor();
  // A table that cannot be written is reported; the model is untouched.
  if (!fallo.isEmpty()) C.Mensaje(fallo, Botones::Aceptar, Icono::Error);
}

void TMarcoSoluc::MostrarLista(ListaSoluc l) {
  if (l == ListaSoluc::NoProhib) C.OcultarInspector();
  Rellenar(static_cast<int>(l), NombreLista(l),
           [this, l] { EscribirListaSoluc(*C.Tablas, l, FilasListaSoluc(C.Ed(), l)); });
}

void TMarcoSoluc::TabInfHorProfShow() {
  C.OcultarInspector();
  Rellenar(K_INFOPROF, "infoprof", [this] { EscribirInfoProf(*C.Tablas, FilasInfoProf(C.M)); });
}

void TMarcoSoluc::TabProfDispShow() {
  C.OcultarInspector();
  Rellenar(K_PROFDISP, "profdisp", [this] { EscribirProfDisp(*C.Tablas, FilasProfDisp(C.M)); });
}

void TMarcoSoluc::RefrescarListaMostrada() {
  const auto l = ListaDeNombre(ListaMostrada);
  if (!l) return;
  if (RejillaTabla* g = RejillasListas[static_cast<std::size_t>(*l)]) {
    g->Modelo().Refrescar();
    g->viewport()->update();
  }
}

void TMarcoSoluc::RellenarListaMostrada() {
  QWidget* p = PageControl->currentWidget();
  if (p == TabSinColocar || p == TabColocadas || p == TabOtros) PaginaListasMostrada();
}

void TMarcoSoluc::TitularListas() {
  const auto titulos = TitulosListas();
  for (int k = 0; k < static_cast<int>(RejillasListas.size()); ++k) {
    RejillaTabla* g = RejillasListas[static_cast<std::size_t>(k)];
    if (!g) continue;
    ModeloTabla& modelo = g->Modelo();
    const int tablas = k == K_INFOPROF ? TituloInfoProf : k == K_PROFDISP ? TituloProfDisp : TituloSesiones;
    for (const TituloColumna& t : titulos) {
      const int c = modelo.ColumnaDe(t.Campo);
      if ((t.Tablas & tablas) && c >= 0) modelo.PonerTitulo(c, U(t.Titulo));
    }
    if (k < K_INFOPROF) {
      for (const char* campo : {"CONFLEX", "NIVELCON"})
        if (const int c = modelo.ColumnaDe(campo); c >= 0) g->setColumnHidden(c, !C.M.ConexFlex);
    } else if (k == K_PROFDISP) {
      for (int d = 0; d < MAX_DIAS; ++d)
        for (int h = 0; h < MAX_HORAS; ++h)
          if (const int c = modelo.ColumnaDe(ColumnaProfDisp(d, h)); c >= 0)
            g->setColumnHidden(c, d >= C.M.Dias || h >= C.M.Horas);
    }
    g->AjustarAnchos();
  }
  ResaltarOrden();
}

// ---------------------------------------------------------------------------
// Sorting

void TMarcoSoluc::DBGridSinColocarTitleButtonClick(const QString& campo) {
  int k = -1;
  if (const auto l = ListaDeNombre(ListaMostrada))
    k = static_cast<int>(*l);
  else if (ListaMostrada == "infoprof")
    k = K_INFOPROF;
  else if (ListaMostrada == "profdisp")
    k = K_PROFDISP;
  if (k < 0 || !C.Tablas) return;
  const std::string nombre = campo.toStdString();
  if (!ColumnaOrdenable(ListaMostrada, nombre)) return;
  TablaDatos& t = TablaRejilla(*C.Tablas, k);
  try {
    t.SetIndice(nombre);
  } catch (const std::exception&) {
    return;  // no index by that column: the order stays
  }
  ColumnaOrdenada = t.Nombre() + nombre;
  if (RejillaTabla* g = RejillasListas[static_cast<std::size_t>(k)]) g->Modelo().Refrescar();
  for (auto& m : C.Marcos)
    if (m) m->ResaltarOrden();
}

void TMarcoSoluc::ResaltarOrden() {
  if (!C.Tablas) return;
  const std::string orden = dbf::upperAscii(ColumnaOrdenada);
  for (int k = 0; k < static_cast<int>(RejillasListas.size()); ++k) {
    RejillaTabla* g = RejillasListas[static_cast<std::size_t>(k)];
    if (!g) continue;
    const std::string tabla = dbf::upperAscii(TablaRejilla(*C.Tablas, k).Nombre());
    std::string campo;
    for (const ColumnaRejilla& c : g->Modelo().Columnas())
      if (tabla + dbf::upperAscii(c.Campo) == orden) campo = c.Campo;
    g->Modelo().ResaltarCampo(campo);
  }
}

// ---------------------------------------------------------------------------
// The row session and its commands

RejillaTabla* TMarcoSoluc::RejillaPaginaActual() const {
  const QWidget* p = PageControl->currentWidget();
  int k = -1;
  if (p == TabSinColocar)
    k = 0;
  else if (p == TabColocadas)
    k = 1;
  else if (p == TabOtros)
    k = PageControlOtros->currentIndex() + PRIMERA_OTROS;
  return k >= 0 && k < K_INFOPROF ? RejillasListas[static_cast<std::size_t>(k)] : nullptr;
}

int TMarcoSoluc::SesionDeFila() {
  RejillaTabla* g = RejillaPaginaActual();
  if (!g || !g->Tabla().isOpen() || g->Modelo().rowCount() == 0) return -1;
  g->SincronizarCursor();
  dbf::Table& t = g->Tabla();
  if (t.eof()) return -1;
  long long s = -1;
  try {
    s = t.field("POSICION").asInt();
  } catch (const std::exception&) {
    return -1;
  }
  // A list read before the data set changed may name a session that no longer exists.
  return s >= 0 && s <= C.M.UltimaSesion && s < MaxSesiones ? static_cast<int>(s) : -1;
}

void TMarcoSoluc::SesionDeLista() {
  C.EstadisticaInspector(QString());
  const int s = SesionDeFila();
  if (s >= 0) C.SincronizarInfoSesion(s, -1);
}

void TMarcoSoluc::DataSourceInformesDataChange() {
  if (!ListaLlenandose) SesionDeLista();
}

void TMarcoSoluc::DBGridInformesEnter() {
  SesionDeLista();
}

void TMarcoSoluc::MCopiar1Click() {
  const int s = SesionDeFila();
  if (s < 0) return;
  C.M.SesionEditada = s;
  C.M.IndTextoEditado = -1;
  C.Ed().MostrarSesionEditada(s);
  if (const auto l = ListaDeNombre(ListaMostrada))
    if (RejillaTabla* g = RejillasListas[static_cast<std::size_t>(*l)]) g->viewport()->update();
}

void TMarcoSoluc::MEditar2Click() {
  const int s = SesionDeFila();
  if (s < 0) return;
  C.M.SesionEditada = s;
  C.M.IndTextoEditado = -1;
  // A list has no cell: the editor gets the window's current entity, day 0, half-slot 0.
  const int v = VistaHorario(VistaActual) ? VistaActual : VISTA_PROFE;
  {
    TFormEditarSesion1 editor(this, C, TipoDeVista(v), Vista(v).EntidadActual, 0, 0);
    TraducirForm(&editor);
    C.Preguntas.ejecutar(&editor);
  }
  MCopiar1Click();
  Cambiado();
}

void TMarcoSoluc::MPonerGenerarClick() {
  if (PageControl->currentWidget() != TabSinColocar) return;
  const int s = SesionDeFila();
  if (s >= 0) GenerarConSesion(s, "PonerEditada");
}

void TMarcoSoluc::MMoverGenerarClick() {
  // On a list of placed sessions the row's session; anywhere else the
  // session of the timetable grid's current cell.
  int s = -1;
  if (PageControl->currentWidget() != TabSinColocar && RejillaPaginaActual()) {
    s = SesionDeFila();
    if (s < 0) return;
  } else {
    int d, f, e;
    if (!CeldaActual(d, f, e)) return;
    s = SesionEn(e, d, f);
  }
  GenerarConSesion(s, "MoverEditada");
}

void TMarcoSoluc::GenerarConSesion(int s, const char* modo) {
  C.M.SesionEditada = s;
  if (s < 0) return;
  C.Ed().MostrarSesionEditada(s);
  const int32_t linea = C.M.ListaSesiones[s].IndAsig;
  if (C.Enlaces.EjecutarGeneracion) C.Enlaces.EjecutarGeneracion(modo);
  Cambiado();
  // The status line names the session where the run left it. The rebuild
  // before the run forgets the edited session; the same data number its
  // sessions as before, so the index still names it while it is one of its
  // line.
  if (C.M.SesionEditada < 0 && s <= C.M.UltimaSesion && C.M.ListaSesiones[s].IndAsig == linea) C.M.SesionEditada = s;
  C.Ed().MostrarSesionEditada(C.M.SesionEditada);
  // A list shown keeps up with the run: a session just placed does not stay
  // among the unplaced ones.
  if (!PaginaHorario()) PaginaListasMostrada();
}

void TMarcoSoluc::PopupMenuSinColocarPopup() {
  const bool si = C.M.HaySolucion && !C.M.HayErrores;
  for (const char* n : {"MEditar2", "MPonerGenerar"})
    if (QAction* a = PopupMenuSinColocar->findChild<QAction*>(n)) a->setEnabled(si);
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup() {
  const bool si = C.M.HaySolucion && !C.M.HayErrores;
  for (const char* n : {"MEditar1", "MMoverGenerar1"})
    if (QAction* a = PopupMenuOtrosInformes->findChild<QAction*>(n)) a->setEnabled(si);
}

// ---------------------------------------------------------------------------
// Comments

void TMarcoSoluc::TabComentShow() {
  C.OcultarInspector();
  LeerPaginaComentarios();
}

void TMarcoSoluc::LeerPaginaComentarios() {
  const int v = VistaHorario(VistaActual) ? VistaActual : VISTA_PROFE;
  const PaginaComentarios p = LeerComentarios(C.M, TipoDeVista(v), Vista(v).EntidadActual);
  MemoComent->setPlainText(U(p.Solucion));
  MemoComentIndiv->setPlainText(U(p.Individual));
  EdAplicar->setText(U(p.Aplicar));
  // What the boxes showed when read, as the boxes give it back.
  comentarioLeido_ = true;
  solucionLeida_ = MemoComent->toPlainText();
  individualLeido_ = MemoComentIndiv->toPlainText();
  aplicarLeido_ = EdAplicar->text();
}

bool TMarcoSoluc::ComentariosTecleados() const {
  return comentarioLeido_ && (MemoComent->toPlainText() != solucionLeida_ ||
                              MemoComentIndiv->toPlainText() != individualLeido_ || EdAplicar->text() != aplicarLeido_);
}

void TMarcoSoluc::TabComentExit() {
  // Only what the page read from the model goes back to it, and of that only
  // what was typed here: a box left as it was read gives what the model has
  // now (another frame may have stored its own typing since).
  if (!comentarioLeido_) return;
  const int v = VistaHorario(VistaActual) ? VistaActual : VISTA_PROFE;
  PaginaComentarios p = LeerComentarios(C.M, TipoDeVista(v), Vista(v).EntidadActual);
  if (MemoComent->toPlainText() != solucionLeida_) p.Solucion = MemoComent->toPlainText().toStdString();
  if (MemoComentIndiv->toPlainText() != individualLeido_) p.Individual = MemoComentIndiv->toPlainText().toStdString();
  p.Aplicar = EdAplicar->text().toStdString();
  const bool tecleado = ComentariosTecleados();
  GuardarComentarios(C.M, TipoDeVista(v), p);
  if (!tecleado) return;
  // This frame's boxes now hold the model's text; the other frames on this
  // page with nothing typed show it too.
  LeerPaginaComentarios();
  for (const auto& otro : C.Marcos)
    if (otro && otro != this && otro->PageControl->currentWidget() == otro->TabComent && !otro->ComentariosTecleados())
      otro->LeerPaginaComentarios();
}

void TMarcoSoluc::GuardarPaginaComentarios() {
  if (PageControl->currentWidget() == TabComent) TabComentExit();
}

}  // namespace vardes::ui
