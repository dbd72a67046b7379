/*
 * Drives both directions of the XADE transfer from one window. An export is spread over several
 * clicks that share exportacion_: BExportarClick starts it with the chosen folder and shows the
 * convocatorias, BitBtn1Click continues with the one selected and shows the courses, and
 * FinalRecogida accepts the levels, then either asks the user to go back to them or concludes. A
 * grid's model holds the table between clicks and is closed before the next step runs. An import
 * is a single call, which also receives the incomplete-levels flag of the last export.
 */
#include "transfer/xade/ui/tmform.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/text.h"
#include "transfer/common/ui/marco_ventana.h"
#include "transfer/common/ui/rejilla.h"
#include "transfer/xade/ui/control_plantilla.h"

namespace vardes::transfer::xade::ui {

using transfer::ui::ColumnaRejilla;

// Answers the run's template check with a dialog, where the version without windows applies the
// answers file.
class InterlocutorVentanas : public transfer::ui::InterlocutorQt<InterlocutorXade> {
 public:
  using InterlocutorQt::InterlocutorQt;
  void ComprobarPlantilla(const std::filesystem::path& plantilla) override {
    // The busy state is lifted so that the user can work in the dialog, then put back to what it
    // was before, not simply switched on.
    bool estaba = ocupado_;
    Ocupado(false);
    // A local object: the dialog, its grid and its model are gone before the run goes on.
    TControlPlantilla d(plantilla, ventana_);
    dialogos_.Ejecutar(&d);
    Ocupado(estaba);
  }
};

namespace {

// puntos is added to the default size, not used as a size itself: with a 10-point font, 3 gives
// 13. With neither bold nor points the font is left alone.
QLabel* Etiqueta(QWidget* padre, const QString& texto, bool negrita = false, int puntos = 0) {
  auto* l = new QLabel(texto, padre);
  l->setWordWrap(true);
  if (negrita || puntos) {
    QFont f = l->font();
    f.setBold(negrita);
    f.setPointSize(f.pointSize() + puntos);
    l->setFont(f);
  }
  return l;
}

// The button already exists; adding it to this layout makes it a child of the panel, so showing or
// hiding the panel does the same to the button.
QWidget* PanelDireccion(QWidget* padre, const char* nombre, const QString& texto, QPushButton* boton) {
  auto* panel = new transfer::ui::PanelDegradado(padre);
  panel->setObjectName(nombre);
  auto* capa = new QVBoxLayout(panel);
  auto* etiqueta = Etiqueta(panel, texto, true, 2);
  etiqueta->setAlignment(Qt::AlignCenter);
  capa->addWidget(etiqueta);
  capa->addWidget(boton, 0, Qt::AlignCenter);
  return panel;
}

// Replaces whatever grid a placeholder holds by a new one.
transfer::ui::Rejilla* PonerRejilla(QWidget* hueco, transfer::ui::ModeloTabla* modelo, const char* nombre) {
  for (QObject* hijo : hueco->children()) delete qobject_cast<QWidget*>(hijo);
  auto* rejilla = new transfer::ui::Rejilla(modelo, hueco);
  // The callers create the model without a parent. Owned by the grid, it is destroyed when the
  // next call here deletes that grid. The old grid pointer is dead from then on, so callers must
  // store the one returned.
  modelo->setParent(rejilla);
  rejilla->setObjectName(nombre);
  hueco->layout()->addWidget(rejilla);
  return rejilla;
}

}  // namespace

TMForm::TMForm(const LineaOrdenes& linea, transfer::ui::Dialogos& dialogos, QWidget* padre)
    : VentanaHerramienta(linea, dialogos, padre) {
  setWindowTitle("Exportar e importar datos entre Vardewin y XADE (Formato CSV)");
  // Must exist before a run starts, since ExportacionXade is given a reference to it. Members are
  // destroyed in reverse order of declaration, so exportacion_, declared after io_, goes first.
  io_ = std::make_unique<InterlocutorVentanas>(this, dialogos_);
  auto* capa = new QVBoxLayout(this);
  auto* direcciones = new QHBoxLayout;
  // Has to come before the two panels, which take BExportar and BImportar as arguments.
  CrearBotonesDirecciones();
  Draw3D2 = PanelDireccion(this, "Draw3D2", "Transformar datos desde XADE hacia Vardewin ", BExportar);
  Draw3D3 = PanelDireccion(this, "Draw3D3", "Transformar datos desde Vardewin hacia XADE", BImportar);
  direcciones->addWidget(Draw3D2);
  direcciones->addWidget(Draw3D3);
  capa->addLayout(direcciones);
  PanelCarpeta = CrearPanelCarpeta();
  PanelConvocatoria = CrearPanelConvocatoria();
  PanelNiveles = CrearPanelNiveles();
  capa->addWidget(PanelCarpeta, 1);
  capa->addWidget(PanelConvocatoria, 1);
  capa->addWidget(PanelNiveles, 1);
  // Both step panels stay hidden until an export reaches them.
  PanelConvocatoria->hide();
  PanelNiveles->hide();

  capa->addWidget(CrearPie("TransVardeWinXADE para VT12 V-1.1", "F1 AYUDA"));

  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });

  // Started by the generator, only the direction it asked for is offered.
  MostrarDirecciones(true);
  resize(760, 560);
}

// With si false both panels are hidden. With si true, a window the generator started for
// "exportar" shows Draw3D2 and keeps Draw3D3 hidden, and the reverse for "importar"; a window
// started on its own shows both.
void TMForm::MostrarDirecciones(bool si) {
  Draw3D2->setVisible(si && !(linea_.delGenerador && linea_.verbo == "importar"));
  Draw3D3->setVisible(si && !(linea_.delGenerador && linea_.verbo == "exportar"));
}

// Defined here and not in the header, because unique_ptr needs the complete InterlocutorVentanas
// to delete it and the header only declares that class.
TMForm::~TMForm() = default;

QWidget* TMForm::CrearPanelCarpeta() {
  auto* panel = new QWidget(this);
  panel->setObjectName("PanelCarpeta");
  auto* capa = new QVBoxLayout(panel);
  auto* linea = new QHBoxLayout;
  linea->addWidget(Etiqueta(panel, "PRIMERO ==>", true));
  linea->addWidget(Etiqueta(panel, "Seleccione la Carpeta en la que se encuentran los Ficheros CSV de XADE"), 1);
  capa->addLayout(linea);
  auto* ruta = new QHBoxLayout;
  ruta->addWidget(Etiqueta(panel, "Ruta Actual:", true));
  LRutaActual = Etiqueta(panel, QString());
  LRutaActual->setObjectName("LRutaActual");
  ruta->addWidget(LRutaActual, 1);
  capa->addLayout(ruta);

  Unidades = new QComboBox(panel);
  Unidades->setObjectName("Unidades");
  // The root and home folders come first; a mounted volume is added only if it is ready and not
  // listed yet, so the volume mounted at the root does not appear twice.
  QStringList raices{QDir::rootPath(), QDir::homePath()};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && !raices.contains(v.rootPath())) raices << v.rootPath();
  Unidades->addItems(raices);
  capa->addWidget(Unidades);

  carpetas_ = new QFileSystemModel(panel);
  carpetas_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  carpetas_->setRootPath(QDir::rootPath());
  Directorios = new QTreeView(panel);
  Directorios->setObjectName("Directorios");
  Directorios->setModel(carpetas_);
  // Column 0 is the folder name; the file model's other columns are hidden.
  for (int c = 1; c < carpetas_->columnCount(); ++c) Directorios->hideColumn(c);
  Directorios->header()->hide();
  capa->addWidget(Directorios, 1);

  // Connected after the list is filled, so adding the first item does not move the tree's root;
  // only a later change of the selection does.
  connect(Unidades, &QComboBox::currentTextChanged, this,
          [this](const QString& raiz) { Directorios->setRootIndex(carpetas_->index(raiz)); });
  // The folder list shows the current folder once its branch has been read.
  connect(carpetas_, &QFileSystemModel::directoryLoaded, this,
          [this] { Directorios->scrollTo(Directorios->currentIndex(), QAbstractItemView::PositionAtCenter); });
  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(Directorios->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& actual) { LRutaActual->setText(carpetas_->filePath(actual)); });
  ElegirCarpeta(QString::fromStdString(paths::programFolder().string()));
  return panel;
}

QWidget* TMForm::CrearPanelConvocatoria() {
  auto* panel = new transfer::ui::PanelDegradado(this);
  panel->setObjectName("PanelConvocatoria");
  auto* capa = new QVBoxLayout(panel);
  capa->addWidget(Etiqueta(panel, "Seleccionar la Convocatoria a importar:", true, 1));
  // An empty placeholder: the grid needs a table that exists only once the run has started.
  // PonerRejilla puts it in later through the layout created here, so the placeholder must have
  // one.
  huecoConvocatorias_ = new QWidget(panel);
  new QVBoxLayout(huecoConvocatorias_);
  huecoConvocatorias_->layout()->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(huecoConvocatorias_, 1);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), "Continuar", panel);
  BitBtn1->setObjectName("BitBtn1");
  capa->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  return panel;
}

// The texts go in a column beside the grid and the warning and buttons under
// it, so that inside the generator's wizard, which leaves the window about 300
// pixels of height, the grid keeps the height for several rows.
QWidget* TMForm::CrearPanelNiveles() {
  auto* panel = new transfer::ui::PanelDegradado(this);
  panel->setObjectName("PanelNiveles");
  auto* capa = new QHBoxLayout(panel);
  auto* textos = new QVBoxLayout;
  auto* titulo = Etiqueta(panel, "NIVELES DE ESTUDIOS", true, 3);
  titulo->setAlignment(Qt::AlignCenter);
  textos->addWidget(titulo);
  textos->addWidget(Etiqueta(panel,
                             "Escriba las Abreviaturas Turno (1 caracter), Nivel (hasta 5 cars.) y Curso (hasta 2 "
                             "cars.). Servirán para las Abreviaturas de VardeWin."));
  textos->addWidget(Etiqueta(panel,
                             "ATENCIÓN - Los Identificadores o Abreviaturas que luego aparecerán en VardeWin, se "
                             "formarán en función de las  siglas que aquí se introduzcan.",
                             true));
  textos->addStretch();
  auto* columnaTextos = new QWidget(panel);
  columnaTextos->setLayout(textos);
  textos->setContentsMargins(0, 0, 0, 0);
  columnaTextos->setFixedWidth(300);
  capa->addWidget(columnaTextos);
  auto* derecha = new QVBoxLayout;
  capa->addLayout(derecha, 1);
  huecoNiveles_ = new QWidget(panel);
  new QVBoxLayout(huecoNiveles_);
  huecoNiveles_->layout()->setContentsMargins(0, 0, 0, 0);
  derecha->addWidget(huecoNiveles_, 1);
  // The warning and Button2 start hidden. FinalRecogida shows them in place of BAceptar when
  // levels are missing, and Button2Click reverses the exchange.
  LAviso = Etiqueta(panel, QString::fromUtf8(kAvisoNiveles), true);
  LAviso->setObjectName("LAviso");
  LAviso->setStyleSheet("color: red");
  LAviso->hide();
  derecha->addWidget(LAviso);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  Button2 = new QPushButton("Volver a los Datos", panel);
  Button2->setObjectName("Button2");
  Button2->hide();
  BAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "Aceptar", panel);
  BAceptar->setObjectName("BAceptar");
  botones->addWidget(Button2);
  botones->addWidget(BAceptar);
  derecha->addLayout(botones);
  connect(BAceptar, &QPushButton::clicked, this, [this] { FinalRecogida(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  return panel;
}

void TMForm::Mostrar() {
  transfer::ui::MostrarVentana(this, linea_, QPoint(2, 2));
}

// The folder comes from the tree's current item and not from the label. With no current item
// filePath gives an empty text, and the result is an empty path.
std::filesystem::path TMForm::CarpetaElegida() const {
  QString ruta = carpetas_->filePath(Directorios->currentIndex());
  return ruta.isEmpty() ? std::filesystem::path() : std::filesystem::path(ruta.toStdString());
}

void TMForm::ElegirCarpeta(const QString& carpeta) {
  QModelIndex i = carpetas_->index(carpeta);
  Directorios->setCurrentIndex(i);
  Directorios->scrollTo(i);
  // The selection signal is not sent when the folder was already the current one, so the label is
  // also set here.
  LRutaActual->setText(carpeta);
}

void TMForm::BExportarClick() {
  // Each export starts from a new object, which replaces any earlier run.
  exportacion_ = std::make_unique<ExportacionXade>(*io_);
  std::error_code ec;
  std::filesystem::path carpeta = CarpetaElegida();
  // The folder panel and the buttons are put away only for a real folder. Otherwise they stay as
  // they are, and Empezar still receives the path and decides the result. The form with error_code
  // reports a failed check as false instead of throwing.
  if (std::filesystem::is_directory(carpeta, ec)) {
    BExportar->setEnabled(false);
    PanelCarpeta->hide();
    BImportar->setEnabled(false);
  }
  Resultado r = exportacion_->Empezar(carpeta);
  if (r != Resultado::EnCurso) return Rehusada(r);
  auto* modelo = new transfer::ui::ModeloTabla(
      exportacion_->TablaConvocatorias(),
      {ColumnaRejilla{"CONVOCATORIA", "CONVOC.", 10, true, {}}, ColumnaRejilla{"DESCRIPCION", {}, 60, true, {}}});
  rejillaConvocatorias_ = PonerRejilla(huecoConvocatorias_, modelo, "RejillaConvocatorias");
  rejillaConvocatorias_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Makes the first convocatoria current, so "Continuar" has a row to read even if the user
  // touches nothing.
  rejillaConvocatorias_->selectRow(0);
  // The direction's buttons are off until the run ends: their panels give
  // their height to the convocatoria and level panels meanwhile.
  MostrarDirecciones(false);
  PanelConvocatoria->show();
}

void TMForm::BitBtn1Click() {
  QString convocatoria;
  // Column 0 is CONVOCATORIA, so the code is read from there even when the current cell is in
  // DESCRIPCION. It must be read before the model is closed; with no current row the text stays
  // empty.
  if (rejillaConvocatorias_ && rejillaConvocatorias_->currentIndex().isValid())
    convocatoria =
        rejillaConvocatorias_->model()->index(rejillaConvocatorias_->currentIndex().row(), 0).data().toString();
  // The convocatoria is kept by the run; its table moves with the others at the end.
  rejillaConvocatorias_->Modelo()->Cerrar();
  // Qt gives the text as Unicode, while the run expects the tables' CP1252.
  const Resultado r = exportacion_->Continuar(text::utf8ToCp1252(convocatoria.toStdString()));
  PanelConvocatoria->hide();
  if (r != Resultado::EnCurso) return Rehusada(r);
  DatosNivel();
}

// A refused run has written nothing: on its own the window offers the
// folder and both directions again.
void TMForm::Rehusada(Resultado r) {
  // Serves a refusal by Empezar or by Continuar. Everything is shown and enabled without asking
  // how far the run got: after a wrong folder nothing had been hidden or disabled, and these calls
  // change nothing. Concluir comes last, with the window already restored.
  exportacion_.reset();
  PanelCarpeta->show();
  MostrarDirecciones(true);
  BExportar->setEnabled(true);
  BImportar->setEnabled(true);
  Concluir(r);
}

// Builds a new model and grid on each call, because FinalRecogida closes the previous model. It is
// reached from "Continuar" and again from "Volver a los Datos".
void TMForm::DatosNivel() {
  auto* modelo = new transfer::ui::ModeloTabla(
      exportacion_->TablaCursos(),
      {ColumnaRejilla{"CODCURSO", {}, 10, true, {}}, ColumnaRejilla{"NOMECURSO", {}, 30, true, {}},
       ColumnaRejilla{"TURNO", {}, 1, false, {}}, ColumnaRejilla{"NIVEL", {}, 5, false, {}},
       ColumnaRejilla{"CURSO", {}, 3, false, {}}});
  modelo->FilasAlternas(true);
  wwDBGridNIVIMP = PonerRejilla(huecoNiveles_, modelo, "wwDBGridNIVIMP");
  wwDBGridNIVIMP->PermitirBorrarFilas(true);
  wwDBGridNIVIMP->setToolTip("Ctrl+Supr borra el curso: sus grupos no se traspasan.");
  // The course name gives way, so that the columns to fill stay in view.
  wwDBGridNIVIMP->horizontalHeader()->setStretchLastSection(false);
  // Section 1 is NOMECURSO, by its position in the column list above.
  wwDBGridNIVIMP->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  PanelNiveles->show();
}

void TMForm::FinalRecogida() {
  // Any edit in progress is posted, then the grid lets go of the table.
  wwDBGridNIVIMP->setCurrentIndex(QModelIndex());
  wwDBGridNIVIMP->Modelo()->Cerrar();
  Resultado r = exportacion_->Aceptar();
  // Kept in the window because a later BImportarClick passes it on to ImportarXade.
  nivelesIncompletos_ = exportacion_->NivelesIncompletos();
  // The run stays alive in exportacion_ and the panel remains on view, but its table is now
  // closed. The only button left is Button2, whose click opens the table again, so Aceptar can be
  // called once more on the same run.
  if (r == Resultado::EnCurso && nivelesIncompletos_) {
    LAviso->show();
    BAceptar->hide();
    Button2->show();
    return;
  }
  PanelNiveles->hide();
  // The direction panels return, but unlike in Rehusada their buttons are not enabled here, and
  // exportacion_ is kept.
  MostrarDirecciones(true);
  BImportar->setEnabled(false);
  Concluir(r);
}

void TMForm::Button2Click() {
  Button2->hide();
  BAceptar->show();
  LAviso->hide();
  // The grid left on view has a closed model, so a new one is built over the course table.
  DatosNivel();
}

// The whole import is this one call. The flag is false if no export in this window has reached
// FinalRecogida; otherwise it holds the value from the last time "Aceptar" was pressed.
void TMForm::BImportarClick() {
  Concluir(ImportarXade(CarpetaElegida(), *io_, nivelesIncompletos_));
}

}  // namespace vardes::transfer::xade::ui
