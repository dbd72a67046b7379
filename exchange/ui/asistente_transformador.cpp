/*
 * Drives a two-step hand-over to or from another program; the two subclasses at the end only
 * supply the list, verb, texts and direction. BSiguienteClick may first ask about sessions without
 * a teacher, then MostrarPaso enters step 2, where Paso2 stores the choice in Tag and starts the
 * program or a bare wait through EsperaTransformador. Its Terminada signal reaches FinEspera,
 * which keeps the answer and accepts. Step 1 resets the stored answer, and going back, Cerrar and
 * closing the window cancel the wait.
 */
#include "exchange/ui/asistente_transformador.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/traduccion.h"
#include "exchange/exportar.h"
#include "exchange/ui/espera_transformador.h"
#include "exchange/ui/panel_asistente.h"

namespace vardes::intercambio::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The colour 0x00BBGGRR of the window definitions.
QColor ColorVcl(unsigned v) {
  // The red byte is the lowest: 16773546 is 0xFFF1AA, which gives red 0xAA, green 0xF1 and blue
  // 0xFF.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

}  // namespace

// lista is kept by reference and verbo as a pointer, so both must outlive the dialog. An elegido
// of -1 starts with nothing chosen.
AsistenteTransformador::AsistenteTransformador(const char* nombre, const QString& titulo, const QString& texto11,
                                               QSize tamano, const std::vector<ElementoLista>& lista, int elegido,
                                               const char* verbo, bool importacion, Opciones opciones, QWidget* padre)
    : QDialog(padre), lista_(lista), verbo_(verbo), importacion_(importacion), opciones_(std::move(opciones)) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(tamano);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorVcl(16773546));
  setPalette(pal);
  espera_ = new EsperaTransformador(opciones_.carpetaPrograma, this);
  connect(espera_, &EsperaTransformador::Terminada, this, &AsistenteTransformador::FinEspera);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* arriba = new QVBoxLayout;
  arriba->setContentsMargins(16, 12, 16, 8);
  LTexto11 = new QLabel(texto11, this);
  LTexto11->setObjectName("LTexto11");
  LTexto11->setWordWrap(true);
  QFont negrita = LTexto11->font();
  negrita.setBold(true);
  LTexto11->setFont(negrita);
  LTexto11->setStyleSheet("color: #800000;");
  arriba->addWidget(LTexto11);
  RadioGroup1 = new QGroupBox(QString::fromUtf8("Seleccione su programa de gestión de centros"), this);
  RadioGroup1->setObjectName("RadioGroup1");
  Elementos = new QButtonGroup(this);
  auto* rejilla = new QGridLayout(RadioGroup1);
  rejilla->setVerticalSpacing(1);
  // Two columns filled downwards, with the row count rounded up: 7 items give 4 rows, and item 5
  // lands in row 1, column 1. An empty list never reaches the division by filas.
  const int filas = static_cast<int>((lista_.size() + 1) / 2);
  for (std::size_t i = 0; i < lista_.size(); ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(lista_[i].texto), RadioGroup1);
    b->setObjectName(QString("RadioGroup1_%1").arg(i));
    // The button id is the index in lista_; Paso2, SeguirSinProfesores and Tag rely on that.
    Elementos->addButton(b, static_cast<int>(i));
    rejilla->addWidget(b, static_cast<int>(i) % filas, static_cast<int>(i) / filas);
  }
  if (elegido >= 0) Elementos->button(elegido)->setChecked(true);
  arriba->addWidget(RadioGroup1, 1);
  LEspera = new QLabel(this);
  LEspera->setObjectName("LEspera");
  LEspera->setWordWrap(true);
  LEspera->setAlignment(Qt::AlignCenter);
  arriba->addWidget(LEspera, 1);
  raiz->addLayout(arriba, 1);

  const PanelAsistente pa = CrearPanelAsistente(this, titulo, importacion ? "Cerrar" : "&Cerrar", 52);
  LTitulo = pa.LTitulo;
  BAnterior = pa.BAnterior;
  BSiguiente = pa.BSiguiente;
  BAyuda = pa.BAyuda;
  BCerrar = pa.BCerrar;
  raiz->addWidget(pa.panel);

  connect(BSiguiente, &QPushButton::clicked, this, &AsistenteTransformador::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &AsistenteTransformador::BAnteriorClick);
  connect(BCerrar, &QPushButton::clicked, this, &AsistenteTransformador::BCerrarClick);
  connect(BAyuda, &QPushButton::clicked, this, &AsistenteTransformador::BAyudaClick);
  // Siguiente waits for a choice: step 2 without one would wait for nothing.
  connect(Elementos, &QButtonGroup::idToggled, this, [this] { BSiguiente->setEnabled(Elementos->checkedId() >= 0); });
  // The choice made above came before the connection, so the button's first state is set by hand.
  BSiguiente->setEnabled(Elementos->checkedId() >= 0);
  Informar = [this](const QString& t) { QMessageBox::information(this, U(Mensaje("SInformacion", "Información")), t); };
  Preguntar = [this](const QString& t) {
    return QMessageBox::question(this, U(Mensaje("SAtencion", "Atención")), t) == QMessageBox::Yes;
  };
  MostrarPaso();
}

void AsistenteTransformador::MostrarPaso() {
  RadioGroup1->hide();
  LTexto11->hide();
  LEspera->hide();
  BAnterior->setVisible(PasoActual != 1);
  BSiguiente->setVisible(PasoActual != 2);
  if (PasoActual == 1) {
    EncimaDeTodo(true);
    RadioGroup1->show();
    LTexto11->show();
    // Zero means no answer. Without this reset, an answer left from an earlier run would end the
    // next wait at its first reading.
    EscribirTransformado(opciones_.carpetaPrograma, 0);
    return;
  }
  Paso2();
}

// Tag is set before anything is started, so it holds the list index whichever way the step ends,
// unless BCerrarClick clears it.
void AsistenteTransformador::Paso2() {
  const int elegido = Elementos->checkedId();
  if (elegido < 0) return;
  Tag = elegido;
  const ElementoLista& e = lista_[static_cast<std::size_t>(elegido)];
  if (importacion_ && e.borraMatib) BorrarMatib(opciones_.carpetaIntercambio);
  // While another program answers, its windows (file dialogs, messages) must
  // come up over the wizard: it is no longer kept on top. The handle the
  // program gets is taken after that change, which may make a new window.
  if (e.accion != AccionElemento::Cerrar) EncimaDeTodo(false);
  const quint64 ventana = static_cast<quint64>(winId());
  LEspera->setText(QString::fromUtf8("Esperando la respuesta de %1 . . .").arg(QString::fromUtf8(e.texto)));
  switch (e.accion) {
    case AccionElemento::Cerrar:
      if (!importacion_) Informar(U(Mensaje("SProcesoFin", "Proceso terminado")));
      accept();
      return;
    case AccionElemento::Lanzar:
    case AccionElemento::LanzarIes: {
      const auto carpeta = e.accion == AccionElemento::LanzarIes ? CarpetaVardeIes() : opciones_.carpetaPrograma;
      // On failure the reason replaces the waiting text and the wizard stays in step 2, from which
      // Anterior leads back to the list.
      if (!espera_->Lanzar(e.programa, verbo_, ventana, carpeta)) LEspera->setText(espera_->Error());
      break;
    }
    case AccionElemento::Esperar:
      espera_->EsperarSinPrograma();
      break;
  }
  LEspera->show();
}

void AsistenteTransformador::EncimaDeTodo(bool encima) {
  // A shown window changes in place: the widget's own flags would hide it
  // (ending its modal loop) and make a new native window.
  if (QWindow* w = windowHandle(); w && isVisible())
    w->setFlag(Qt::WindowStaysOnTopHint, encima);
  else
    setWindowFlag(Qt::WindowStaysOnTopHint, encima);
}

// Accepts even with 0, which arrives when the program ended without answering; Respuesta() lets
// the caller tell the two apart.
void AsistenteTransformador::FinEspera(long respuesta) {
  respuesta_ = respuesta;
  accept();
}

// Asks only in the export, and only for items that start a program; an import, an empty choice or
// a count of 0 goes on without a question. With 3 sessions the plural text is used, %1 becoming 3
// and %2 the item's text.
bool AsistenteTransformador::SeguirSinProfesores() {
  const int elegido = Elementos->checkedId();
  if (importacion_ || elegido < 0) return true;
  const ElementoLista& e = lista_[static_cast<std::size_t>(elegido)];
  if (e.accion != AccionElemento::Lanzar && e.accion != AccionElemento::LanzarIes) return true;
  const int sinProfesor = SesionesColocadasSinProfesor(opciones_.carpetaIntercambio);
  if (sinProfesor == 0) return true;
  const bool una = sinProfesor == 1;
  return Preguntar(
      QString::fromUtf8(una ? "Hay %1 sesión colocada sin profesor. %2 guarda el horario de cada profesor y "
                              "no recibirá esa sesión.\n\n¿Continuar?"
                            : "Hay %1 sesiones colocadas sin profesor. %2 guarda el horario de cada "
                              "profesor y no recibirá esas sesiones.\n\n¿Continuar?")
          .arg(sinProfesor)
          .arg(QString::fromUtf8(e.texto)));
}

void AsistenteTransformador::BSiguienteClick() {
  if (PasoActual >= 2) return;
  // The administration programs keep each teacher's timetable: the user
  // hears it before the program starts, with the list still there.
  if (!SeguirSinProfesores()) return;
  ++PasoActual;
  MostrarPaso();
}

void AsistenteTransformador::BAnteriorClick() {
  if (PasoActual <= 1) return;
  // Polling and the program are stopped before step 1 resets the answer; a program still running
  // could write over the 0.
  espera_->Cancelar();
  --PasoActual;
  MostrarPaso();
}

void AsistenteTransformador::BCerrarClick() {
  // "IES 2000" imports whatever happens: its Tag stays.
  const int elegido = Tag;
  // Tag is -1 until step 2 has run, so testing elegido >= 0 first keeps lista_ from being indexed
  // with it. The dialog is rejected even when Tag is kept.
  const bool conservar =
      importacion_ && elegido >= 0 && lista_[static_cast<std::size_t>(elegido)].rutina == RutinaImportacion::Siempre;
  if (!conservar) Tag = -1;
  espera_->Cancelar();
  EsperaCancelada = true;
  reject();
}

void AsistenteTransformador::closeEvent(QCloseEvent* e) {
  // The timer belongs to espera_ and does not depend on the window being visible, so without this
  // the polling would go on after the close.
  espera_->Cancelar();
  QDialog::closeEvent(e);
}

// QDialog's own handling of Escape would reject at once, leaving the wait running and Tag as it
// was.
void AsistenteTransformador::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    BCerrarClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(Opciones opciones, QWidget* padre)
    : AsistenteTransformador(
          "AsistenteImportarDatos", QString::fromUtf8("Asistente para importar datos"),
          QString::fromUtf8("Antes de efectuar este proceso, es necesario que exporte desde su programa de gestión."),
          QSize(731, 361), ListaImportacion(), 0, VERBO_IMPORTAR_DATOS, true, std::move(opciones), padre) {}

// The -1 leaves no item chosen, so Siguiente starts disabled here, while the import begins with
// item 0 and can go on at once.
TFormAsistenteExportar::TFormAsistenteExportar(Opciones opciones, QWidget* padre)
    : AsistenteTransformador(
          "AsistenteExportar", QString::fromUtf8("Asistente para exportar "),
          QString::fromUtf8("Después de efectuar este proceso, es necesario que importe desde su programa de gestión."),
          QSize(634, 359), ListaExportacion(), -1, VERBO_EXPORTAR_DATOS, false, std::move(opciones), padre) {}

}  // namespace vardes::intercambio::ui
