/*
 * Runs the two Yedra conversions from a window with one button for each direction. A click, or
 * Mostrar when the generator started the tool, asks for the XML file, runs the conversion with an
 * InterlocutorVentanas and hands the outcome to Concluir. Questions that arise during a conversion
 * come back through that object as dialogs over this window.
 */
#include "transfer/yedra/ui/tmform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "transfer/common/ui/marco_ventana.h"
#include "transfer/yedra/ui/control_profesores.h"
#include "transfer/yedra/ui/plantillas.h"
#include "transfer/yedra/yedra.h"

namespace vardes::transfer::yedra::ui {

namespace {

// The questions of a conversion as this tool's dialogs.
class InterlocutorVentanas : public transfer::ui::InterlocutorQt<InterlocutorYedra> {
 public:
  using InterlocutorQt::InterlocutorQt;

  // The busy state is lifted while the dialog waits for the user, then put back as it was, since
  // the conversion goes on afterwards.
  std::string ElegirPlan(const std::vector<PlanYedra>& planes) override {
    bool estaba = ocupado_;
    Ocupado(false);
    TPlantillas d(planes, ventana_);
    dialogos_.Ejecutar(&d);
    Ocupado(estaba);
    return d.Resultado();
  }

  // The answer comes from the dialog's own Resultado, so the value returned by Ejecutar is not
  // needed.
  bool CompletarProfesores(const std::filesystem::path& proft) override {
    bool estaba = ocupado_;
    Ocupado(false);
    TControlProfesores d(proft, ventana_);
    dialogos_.Ejecutar(&d);
    Ocupado(estaba);
    return d.Resultado();
  }
};

// The layout makes the panel the button's parent, so the button must already exist when this is
// called.
QWidget* Panel(QWidget* padre, const char* nombre, const QString& texto, QPushButton* boton) {
  auto* panel = new transfer::ui::PanelDegradado(padre);
  panel->setObjectName(nombre);
  auto* capa = new QVBoxLayout(panel);
  auto* etiqueta = new QLabel(texto, panel);
  etiqueta->setWordWrap(true);
  etiqueta->setAlignment(Qt::AlignCenter);
  QFont f = etiqueta->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  etiqueta->setFont(f);
  capa->addStretch();
  capa->addWidget(etiqueta);
  capa->addSpacing(16);
  capa->addWidget(boton, 0, Qt::AlignCenter);
  capa->addStretch();
  return panel;
}

}  // namespace

TMForm::TMForm(const LineaOrdenes& linea, transfer::ui::Dialogos& dialogos, QWidget* padre)
    : VentanaHerramienta(linea, dialogos, padre) {
  setWindowTitle("Exportar e importar datos entre Vardewin y Yedra");
  auto* capa = new QVBoxLayout(this);
  auto* paneles = new QHBoxLayout;
  CrearBotonesDirecciones();
  paneles->addWidget(Panel(this, "Draw3D2", "Transformar datos desde Yedra hacia Vardewin ", BExportar));
  paneles->addWidget(Panel(this, "Draw3D3", "Transformar datos desde Vardewin hacia Yedra", BImportar));
  capa->addLayout(paneles, 1);

  capa->addWidget(CrearPie("TransVardewinYedra para VT12 V-1.1", "F1 Ayuda"));

  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });
  resize(640, 300);
}

void TMForm::Mostrar() {
  // For example, a 640 x 300 window on a free area of 1920 x 1040 at (0, 0) moves to (959, 519) -
  // (319, 149) = (640, 370).
  if (!transfer::ui::MostrarVentana(this, linea_, QPoint(0, 0)) && screen())
    move(screen()->availableGeometry().center() - rect().center());  // centred on the screen
  if (!linea_.delGenerador) return;
  // The direction runs once the window is on screen, without a click.
  QTimer::singleShot(0, this, [this] {
    // Any other verb starts nothing and leaves the window waiting for a click.
    if (linea_.verbo == "importar")
      BImportarClick();
    else if (linea_.verbo == "exportar")
      BExportarClick();
  });
}

// Cancelling keeps archivoXml_ as it was: the path of the previous run, or empty on the first.
void TMForm::ElegirArchivo() {
  QString elegido = dialogos_.AbrirArchivo(this, "Archivo XML", "*.xml (*.xml)", "xml");
  if (!elegido.isEmpty()) archivoXml_ = elegido.toStdString();
}

void TMForm::BExportarClick() {
  ElegirArchivo();
  InterlocutorVentanas io(this, dialogos_);
  Concluir(ExportarYedra(archivoXml_, io));
}

// The chosen file is the input here too; the timetables go to the path ArchivoResultado derives
// from it.
void TMForm::BImportarClick() {
  ElegirArchivo();
  InterlocutorVentanas io(this, dialogos_);
  Concluir(ImportarYedra(archivoXml_, io));
}

}  // namespace vardes::transfer::yedra::ui
