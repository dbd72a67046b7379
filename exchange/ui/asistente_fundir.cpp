/*
 * Runs a three-step wizard that merges two timetable files into one data set. PasoActual drives
 * it: the buttons change it, and MostrarPaso then shows the matching page and does that step's
 * work on entry. Paso2 reads the headers and sets the hour counts and starts, EdComChange alters
 * the starts, and MostrarCombinadas and Choques derive the merged range and the clashes from them.
 * Paso3 passes the paths and starts to FundirHorarios. The caller finds the outcome in Resultado
 * and Tag once the dialog has closed, and may replace the function members with its own dialogs.
 */
#include "exchange/ui/asistente_fundir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/traduccion.h"
#include "exchange/ui/panel_asistente.h"

namespace vardes::intercambio::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
QString T(const char* s) {
  return QString::fromUtf8(s);
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, bool ajustar = false) {
  auto* l = new QLabel(T(texto), padre);
  l->setObjectName(nombre);
  l->setWordWrap(ajustar);
  return l;
}

// The message of a refused file, as the data-set commands word it.
QString TextoFallo(FalloLectura f, const std::filesystem::path& ruta) {
  // Only a file that could not be opened is named in its message; a failure other than the first
  // two cases falls to the incompatible-file text.
  switch (f) {
    case FalloLectura::NoAbre:
      return U(Mensaje("SImposibleAbrir", "Imposible abrir archivo.")) + " (" + QString::fromStdString(ruta.string()) +
             ")";
    case FalloLectura::NoCabe:
      return U(Mensaje("SArchivNoCabe", "Este archivo no cabe en la memoria."));
    default:
      return U(Mensaje("SArchivNoComp", "Archivo incompatible."));
  }
}

}  // namespace

// base_ is a reference, so the Modelo passed in must outlive the dialog. carpetaDatos only serves
// as the folder in which the file chooser opens.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(const Modelo& base, std::filesystem::path carpetaDatos,
                                                           QWidget* padre)
    : QDialog(padre), base_(base), carpetaDatos_(std::move(carpetaDatos)) {
  setObjectName("AsistenteFundirHorarios");
  setWindowTitle(T("Asistente para combinar horarios"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Wide and tall enough for each day by the clock and the note on hours
  // put out of time.
  setFixedSize(560, 272);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x00, 0xD4, 0xD5));  // 14013696 as 0x00BBGGRR
  setPalette(pal);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  // The pages must be added in step order: MostrarPaso shows index PasoActual - 1, so step 1 is
  // index 0 and step 3 is index 2.
  Paneles = new QStackedWidget(this);
  raiz->addWidget(Paneles, 1);

  auto* p1 = new QWidget(Paneles);
  p1->setObjectName("Draw3D1");
  auto* l1 = new QGridLayout(p1);
  l1->addWidget(Etiqueta(p1, "LTexto11", "Seleccione los horarios que quiere combinar"), 0, 0, 1, 2);
  BHorario1 = new QPushButton(T("&Horario &1"), p1);
  BHorario1->setObjectName("BHorario1");
  BHorario2 = new QPushButton(T("&Horario &2"), p1);
  BHorario2->setObjectName("BHorario2");
  LHorario11 = Etiqueta(p1, "LHorario11", "");
  LHorario12 = Etiqueta(p1, "LHorario12", "");
  l1->addWidget(BHorario1, 1, 0);
  l1->addWidget(LHorario11, 1, 1);
  l1->addWidget(BHorario2, 2, 0);
  l1->addWidget(LHorario12, 2, 1);
  l1->addWidget(Etiqueta(p1, "LTexto12",
                         "Los horarios deben haber sido confeccionados con Vardewin T6 o versiones posteriores. Si "
                         "han sido realizados con alguna versión anterior,  pueden ser cargados y salvados de  nuevo "
                         "con esta vesión.",
                         true),
                3, 0, 1, 2);
  l1->setColumnStretch(1, 1);
  Paneles->addWidget(p1);

  auto* p2 = new QWidget(Paneles);
  p2->setObjectName("Draw3D2");
  auto* l2 = new QGridLayout(p2);
  l2->setContentsMargins(8, 4, 8, 2);
  l2->setVerticalSpacing(2);
  l2->addWidget(Etiqueta(p2, "LTexto21",
                         "Compruebe o modifique las horas de comienzo. Tenga en cuenta que se perderán  las horas por "
                         "encima de la nº 20.",
                         true),
                0, 0, 1, 5);
  l2->addWidget(Etiqueta(p2, "LTitHorario", "Horario"), 1, 0);
  l2->addWidget(Etiqueta(p2, "LTitDias", "Días"), 1, 1);
  l2->addWidget(Etiqueta(p2, "LTitHoras", "Horas"), 1, 2);
  l2->addWidget(Etiqueta(p2, "LTitReloj", "Reloj"), 1, 3);
  l2->addWidget(Etiqueta(p2, "LTitComienzo", "Comienzo"), 1, 4);
  LHorario21 = Etiqueta(p2, "LHorario21", "");
  LHorario22 = Etiqueta(p2, "LHorario22", "");
  LDias1 = Etiqueta(p2, "LDias1", "");
  LDias2 = Etiqueta(p2, "LDias2", "");
  LnHoras1 = Etiqueta(p2, "LnHoras1", "");
  LnHoras2 = Etiqueta(p2, "LnHoras2", "");
  LReloj1 = Etiqueta(p2, "LReloj1", "");
  LReloj2 = Etiqueta(p2, "LReloj2", "");
  EdCom1 = new QLineEdit(p2);
  EdCom1->setObjectName("EdCom1");
  EdCom2 = new QLineEdit(p2);
  EdCom2->setObjectName("EdCom2");
  for (QLineEdit* e : {EdCom1, EdCom2}) e->setMaximumWidth(60);
  l2->addWidget(LHorario21, 2, 0);
  l2->addWidget(LDias1, 2, 1);
  l2->addWidget(LnHoras1, 2, 2);
  l2->addWidget(LReloj1, 2, 3);
  l2->addWidget(EdCom1, 2, 4);
  l2->addWidget(LHorario22, 3, 0);
  l2->addWidget(LDias2, 3, 1);
  l2->addWidget(LnHoras2, 3, 2);
  l2->addWidget(LReloj2, 3, 3);
  l2->addWidget(EdCom2, 3, 4);
  l2->addWidget(Etiqueta(p2, "LTitCombinado", "Horario combinado"), 4, 0);
  // The merged week: its days, then its first and last hour.
  LComDias = Etiqueta(p2, "LComDias", "");
  auto* comb = new QHBoxLayout;
  comb->setSpacing(6);
  comb->addWidget(LComDias);
  comb->addStretch();
  comb->addWidget(Etiqueta(p2, "LTitComHor", "Comienzo"));
  LComHor = Etiqueta(p2, "LComHor", "");
  comb->addWidget(LComHor);
  comb->addWidget(Etiqueta(p2, "LTitFinHor", "Final"));
  LFinHor = Etiqueta(p2, "LFinHor", "");
  comb->addWidget(LFinHor);
  l2->addLayout(comb, 4, 1, 1, 4);
  // Hours of the two sets that the starts put at one time of day, in maroon.
  LAvisoHoras = Etiqueta(p2, "LAvisoHoras", "", true);
  LAvisoHoras->setStyleSheet("color: #800000;");
  l2->addWidget(LAvisoHoras, 5, 0, 1, 5);
  l2->addWidget(
      Etiqueta(p2, "LTexto22",
               "Si coinciden conexiones en los dos horarios, se cambiarán los números de las del segundo .", true),
      6, 0, 1, 5);
  l2->setColumnStretch(1, 1);
  Paneles->addWidget(p2);

  auto* p3 = new QWidget(Paneles);
  p3->setObjectName("Draw3D3");
  auto* l3 = new QVBoxLayout(p3);
  auto* texto3 = Etiqueta(p3, "LTexto3", "Combinando horarios");
  texto3->setAlignment(Qt::AlignCenter);
  l3->addWidget(texto3);
  Paneles->addWidget(p3);

  const PanelAsistente pa = CrearPanelAsistente(this, T("Asistente para combinar horarios"), "&Cerrar", 70, true);
  LTitulo = pa.LTitulo;
  BAnterior = pa.BAnterior;
  BSiguiente = pa.BSiguiente;
  BAyuda = pa.BAyuda;
  BCerrar = pa.BCerrar;
  raiz->addWidget(pa.panel);

  connect(BHorario1, &QPushButton::clicked, this, [this] { BHorario1Click(1); });
  connect(BHorario2, &QPushButton::clicked, this, [this] { BHorario1Click(2); });
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAnteriorClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BCerrarClick);
  // textEdited fires for the user's typing but not for setText, so the values that Paso2 writes
  // and those that EdComChange puts back do not call EdComChange again.
  connect(EdCom1, &QLineEdit::textEdited, this, &TFormAsistenteFundirHorarios::EdComChange);
  connect(EdCom2, &QLineEdit::textEdited, this, &TFormAsistenteFundirHorarios::EdComChange);
  ElegirArchivo = [this](const QString& carpeta) {
    return QFileDialog::getOpenFileName(this, T("Seleccionar archivo"), carpeta, T("Archivos Vardes (*.dat)"));
  };
  Error = [this](const QString& t) { QMessageBox::critical(this, U(Mensaje("SAtencion", "Atención")), t); };
  Preguntar = [this](const QString& t) {
    return QMessageBox::question(this, U(Mensaje("SAtencion", "Atención")), t) == QMessageBox::Yes;
  };
  MostrarPaso();
}

// A cual of 1 means the first file and any other value the second. The file is not opened here; a
// bad one is found out when step 2 reads its header.
void TFormAsistenteFundirHorarios::FijarArchivo(int cual, const QString& ruta) {
  (cual == 1 ? ruta1_ : ruta2_) = ruta;
  (cual == 1 ? LHorario11 : LHorario12)->setText(ruta);
}

void TFormAsistenteFundirHorarios::BHorario1Click(int cual) {
  const QString r = ElegirArchivo(QString::fromStdString(carpetaDatos_.string()));
  // A cancelled file dialog returns an empty string; the file chosen before then stays.
  if (!r.isEmpty()) FijarArchivo(cual, r);
}

// PasoActual must be set before the call. Entering step 2 runs Paso2 again each time, and step 3
// ends the dialog from inside this call, so code placed after it cannot count on the dialog
// staying open.
void TFormAsistenteFundirHorarios::MostrarPaso() {
  Paneles->setCurrentIndex(PasoActual - 1);
  BAnterior->setEnabled(PasoActual == 2);
  // Step 2 needs both files.
  BSiguiente->setEnabled(PasoActual < 3);
  if (PasoActual == 2) Paso2();
  if (PasoActual == 3) Paso3();
}

// Reads one header into cabeceras_: cual 1 goes to slot 0, cual 2 to slot 1. On failure the user
// is told and the slot is left as it was, which is empty because Paso2 clears both first.
bool TFormAsistenteFundirHorarios::LeerCabecera(const QString& ruta, int cual) {
  const std::filesystem::path p = ruta.toStdString();
  CabeceraHorario c = LeerCabeceraHorario(p);
  if (!c.ok()) {
    Error(TextoFallo(c.fallo, p));
    return false;
  }
  cabeceras_[cual - 1] = std::move(c);
  return true;
}

// Recomputed from the files on each entry, so going back and forward again drops the starts the
// user typed. By default the second set follows the first: with 6 hours in the first, the starts
// are 1 and 7. If ComienzosPorHoras gives a result, its pair replaces both.
void TFormAsistenteFundirHorarios::Paso2() {
  LHorario21->setText(QFileInfo(ruta1_).fileName());
  LHorario22->setText(QFileInfo(ruta2_).fileName());
  CabecerasLeidas = HorasHorario1 = HorasHorario2 = ComienzoHorario1 = ComienzoHorario2 = 0;
  cabeceras_ = {};
  bool bien = true;
  if (LeerCabecera(ruta1_, 1)) {
    HorasHorario1 = cabeceras_[0].horas;
    ComienzoHorario1 = 1;
    CabecerasLeidas = 1;
  } else {
    bien = false;
  }
  // The second file is read even if the first failed, so each refused file gets its own message.
  // CabecerasLeidas becomes 2 only when both are good; a good second file after a bad first leaves
  // it at 0.
  if (LeerCabecera(ruta2_, 2)) {
    HorasHorario2 = cabeceras_[1].horas;
    ComienzoHorario2 = HorasHorario1 + 1;
    if (bien) CabecerasLeidas = 2;
  } else {
    bien = false;
  }
  // The hours' start times, when both files give them, say where the second
  // set's day falls in the first's.
  if (bien)
    if (const auto porHoras =
            ComienzosPorHoras(*cabeceras_[0].ajustes, HorasHorario1, *cabeceras_[1].ajustes, HorasHorario2)) {
      ComienzoHorario1 = porHoras->first;
      ComienzoHorario2 = porHoras->second;
    }
  const std::array<QLabel*, 2> dias{LDias1, LDias2};
  // A set whose header was not read has no ajustes, and its label is blanked instead of keeping
  // the text of an earlier visit.
  for (std::size_t k = 0; k < 2; ++k)
    dias[k]->setText(cabeceras_[k].ajustes ? U(TextoDias(*cabeceras_[k].ajustes, cabeceras_[k].dias)) : QString());
  LComDias->setText(bien ? U(TextoDias(FundirDias(*cabeceras_[0].ajustes, cabeceras_[0].dias, *cabeceras_[1].ajustes,
                                                  cabeceras_[1].dias)
                                           .nombres))
                         : QString());
  LnHoras1->setText(QString::number(HorasHorario1));
  LnHoras2->setText(QString::number(HorasHorario2));
  const std::array<QLabel*, 2> relojes{LReloj1, LReloj2};
  const std::array<int, 2> horas{HorasHorario1, HorasHorario2};
  for (std::size_t k = 0; k < 2; ++k)
    relojes[k]->setText(cabeceras_[k].ajustes ? U(TextoReloj(*cabeceras_[k].ajustes, horas[k])) : QString());
  // A new visit starts from the defaults.
  EdCom1->setText(QString::number(ComienzoHorario1));
  EdCom2->setText(QString::number(ComienzoHorario2));
  // Needed explicitly, because setText above does not trigger EdComChange.
  MostrarCombinadas();
  // Paso2 runs inside MostrarPaso, itself called from a button's slot, so the closing is queued
  // for the event loop and the step finishes first.
  if (!bien) QTimer::singleShot(0, this, [this] { reject(); });
}

void TFormAsistenteFundirHorarios::MostrarCombinadas() {
  const HorasCombinadas h = CombinarHoras(ComienzoHorario1, HorasHorario1, ComienzoHorario2, HorasHorario2);
  PrimeraHoraComb = h.primera;
  UltimaHoraComb = h.ultima;
  LComHor->setText(QString::number(PrimeraHoraComb));
  LFinHor->setText(QString::number(UltimaHoraComb));
  const std::size_t choques = Choques().size();
  LAvisoHoras->setText(
      choques == 0 ? QString()
                   : U("Las horas no coinciden: con estos comienzos, " + std::to_string(choques) +
                       (choques == 1 ? " hora del segundo horario queda" : " horas del segundo horario quedan") +
                       " a la hora del día de otra del primero o fuera de su orden."));
}

// Computed afresh from the current starts, so the count in the warning and the question in
// BSiguienteClick agree. Empty while either header is missing, since there are no times to
// compare.
std::vector<std::string> TFormAsistenteFundirHorarios::Choques() const {
  if (!cabeceras_[0].ajustes || !cabeceras_[1].ajustes) return {};
  return ChoquesDeHoras(*cabeceras_[0].ajustes, HorasHorario1, ComienzoHorario1, *cabeceras_[1].ajustes, HorasHorario2,
                        ComienzoHorario2, QFileInfo(ruta1_).fileName().toStdString(),
                        QFileInfo(ruta2_).fileName().toStdString());
}

// Checks both boxes, whichever was edited. Text that is not a number, an empty box included, keeps
// the last good start so the user can go on typing; 0 or less is overwritten in the box with that
// start. With a start of 7, clearing the box leaves 7 in force, typing 0 then puts 7 back, and
// typing 9 makes it 9.
void TFormAsistenteFundirHorarios::EdComChange() {
  const struct {
    QLineEdit* caja;
    int* comienzo;
  } cajas[] = {{EdCom1, &ComienzoHorario1}, {EdCom2, &ComienzoHorario2}};
  for (const auto& c : cajas) {
    bool ok = false;
    const int v = c.caja->text().toInt(&ok);
    if (!ok) continue;
    if (v <= 0)
      c.caja->setText(QString::number(*c.comienzo));
    else
      *c.comienzo = v;
  }
  MostrarCombinadas();
}

void TFormAsistenteFundirHorarios::Paso3() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // FundirHorarios is called directly and returns only when the merge is over, so the page is
  // painted at once and not left to the event loop.
  repaint();
  AvisosFusion avisos;
  if (Estado) avisos.estado = [this](const std::string& t) { Estado(U(t)); };
  avisos.progreso = Progreso;
  Resultado =
      FundirHorarios(ruta1_.toStdString(), ComienzoHorario1, ruta2_.toStdString(), ComienzoHorario2, base_, avisos);
  // Undone before any message is shown, so the error box does not appear under the wait cursor;
  // each setOverrideCursor needs its own restore.
  QApplication::restoreOverrideCursor();
  if (Resultado.ok()) {
    Tag = 1;
    accept();
    return;
  }
  Tag = 0;
  Error(TextoFallo(Resultado.fallo, Resultado.archivo));
  reject();
}

// Checks the step being left, then moves on. From step 1 a missing file keeps the wizard there
// without a message; from step 2 any clash needs a yes.
void TFormAsistenteFundirHorarios::BSiguienteClick() {
  if (PasoActual >= 3) return;
  if (PasoActual == 1 && (ruta1_.isEmpty() || ruta2_.isEmpty())) return;
  // Starts that put an hour of one set at the time of day of another hour
  // of the other are merged only when the user says so, each named.
  if (PasoActual == 2)
    if (const std::vector<std::string> choques = Choques(); !choques.empty()) {
      // Keeps the question to a readable length: 23 clashes list 20 and end with "y 3 más".
      constexpr std::size_t kNombradas = 20;
      std::string lista;
      for (std::size_t i = 0; i < choques.size() && i < kNombradas; ++i) lista += "\n- " + choques[i];
      if (choques.size() > kNombradas) lista += "\n  y " + std::to_string(choques.size() - kNombradas) + " más";
      const std::string texto =
          "Con estos comienzos, las horas de los dos horarios no coinciden con su hora del día: un profesor de "
          "los dos horarios podría tener dos clases a la vez." +
          lista + "\n\n¿Combinar de todos modos?";
      // Refusing leaves step 2 as it is, with the typed starts, so they can be corrected.
      if (!Preguntar(U(texto))) return;
    }
  ++PasoActual;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BAnteriorClick() {
  if (PasoActual <= 1) return;
  --PasoActual;
  MostrarPaso();
}

}  // namespace vardes::intercambio::ui
