/*
 * Shows the students of the current course in a grid that edits the student table directly. The
 * constructor opens and filters the table, sets its rules and builds the grid on it. The buttons
 * make their bulk changes to that same table through Boton, and a click on a column title switches
 * its active tag. When the window closes, the table is closed first and the course is then
 * adjusted to the students as they were left.
 */
#include "organizer/ui/alum_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "organizer/cursos_alumnos.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"
#include "organizer/ui/cursos_form.h"

namespace vardes::grupos::ui {

// The order of the calls matters: the table must be open to be filtered, and the course filter is
// in place before the rows are numbered by name. The insertion number is passed as a callback, so
// it is asked for when a rule needs it and not fixed here.
TAlumForm::TAlumForm(ControlGrupos& control) : VentanaPaso(control, "TAlumForm", "Alumnos"), alum_(NuevaTabla()) {
  const EstadoGrupos& e = control.Estado();
  setWindowTitle("Alumnos de [" + QString::fromStdString(e.TextoCarpeta) + "] " + DesdeTabla(e.Curso.TNC));
  AbrirTabla(alum_, e.CarpetaDatos, ALUM);
  FiltrarCurso(alum_, e.Curso.TNC);
  ReglasAlumnos(alum_, e.Curso.TNC, [&control] { return control.Ordenes().NumeroInsercion(); });
  RenumerarPor(alum_, "NOMBRE");

  std::vector<ColumnaRejilla> columnas = {{"N", 4, "Nº"},           {"ANULAR", 5, "Anular"}, {"EXPED", 10, "Exped"},
                                          {"NOMBRE", 33, "Nombre"}, {"OPCION", 3, "Op"},     {"REPITE", 4, "Rep"},
                                          {"GRUPO", 2, "Gru"}};
  // Each subject adds its division right beside it: after the seven fixed columns (0 to 6), ASIG1
  // and DIV1 are columns 7 and 8, ASIG2 and DIV2 columns 9 and 10.
  for (int k = 1; k <= NUM_ASIG; ++k) {
    columnas.push_back({Campo("ASIG", k), 5, "As" + QString::number(k)});
    columnas.push_back({Campo("DIV", k), 2, "D"});
  }
  rejilla_ = new RejillaGrupos(alum_, columnas, "DBGridAlum", this);
  PrepararRejilla(rejilla_);
  rejilla_->Modelo().ResaltarCampo("N");
  rejilla_->Modelo().CampoCambiado = [this](const std::string& campo) {
    // A group or division typed here would not be the student's place: refused, saying where it changes.
    if (const std::optional<std::string> no = RechazoCampoAlumno(alum_, campo)) {
      Atencion(control_.Dialogos(), this, QString::fromStdString(*no));
      // The throw leaves the callback before AlumnoCambiado, so a refused value has no follow-up
      // on the rest of the row.
      throw dbf::Abort();
    }
    AlumnoCambiado(alum_, campo);
  };
  connect(rejilla_, &RejillaGrupos::TituloPulsado, this, &TAlumForm::DBGridAlumTitleButtonClick);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(CrearBotones());
  auto* cabecera = new QLabel("Asignaturas y divisiones", this);
  cabecera->setAlignment(Qt::AlignCenter);
  capa->addWidget(cabecera);
  capa->addWidget(rejilla_, 1);
  capa->addWidget(TextoAyuda(
      this, {"Alumnos del curso actual. ",
             "Inmediatamente después de importar desde una Gestión de Centros, los grupos y las divisiones de las "
             "asignaturas están vacíos.",
             "Después de colocar a los alumnos en los grupos, la columna \"Gru\" muestra el grupo de cada alumno",
             "y las columnas a la derecha de las asignaturas, las divisiones."}));
  // Columns count from 0 (N, ANULAR, EXPED, NOMBRE), so the cursor starts on the first student's
  // name. A column added before NOMBRE would shift this index.
  rejilla_->setCurrentIndex(rejilla_->model()->index(0, 3));
}

QWidget* TAlumForm::CrearBotones() {
  auto* fila = new QWidget(this);
  auto* capa = new QHBoxLayout(fila);
  capa->setContentsMargins(0, 0, 0, 0);
  auto boton = [&](const char* nombre, const QString& texto, void (TAlumForm::*f)()) {
    auto* b = new QPushButton(texto, fila);
    b->setObjectName(nombre);
    connect(b, &QPushButton::clicked, this, f);
    capa->addWidget(b);
    return b;
  };
  boton("BLimpiarGyD", "&Limpiar grupos y divisiones", &TAlumForm::BLimpiarGyDClick)
      ->setToolTip("Limpia los grupos de los alumnos y las divisiones de las asignaturas");
  boton("BLimpiarAnular", "L&impiar anular", &TAlumForm::BLimpiarAnularClick);
  boton("BInvertirAnular", "&Invertir anular", &TAlumForm::BInvertirAnularClick);
  boton("BAnular", "&Anular alumnos con asignatura ->", &TAlumForm::BAnularClick);
  // Created after the last button so that it stands to its right, where the arrow in the caption
  // points.
  edAsig_ = new QLineEdit(fila);
  edAsig_->setObjectName("EdAsig");
  edAsig_->setFixedWidth(49);
  capa->addWidget(edAsig_);
  capa->addStretch(1);
  return fila;
}

// Common path of the buttons: the change runs on the table, then the grid is read again and the
// cursor goes to the first row.
void TAlumForm::Boton(const std::function<void(dbf::Table&)>& cambio) {
  Proteger(control_.Dialogos(), this, [&] { cambio(alum_); });
  rejilla_->Modelo().Refrescar();
  // With no current cell the column is -1, which max turns into 0; otherwise the cursor keeps its
  // column.
  rejilla_->setCurrentIndex(rejilla_->model()->index(0, std::max(0, rejilla_->currentIndex().column())));
}

void TAlumForm::BLimpiarGyDClick() {
  Boton(LimpiarGruposYDivisiones);
}
void TAlumForm::BLimpiarAnularClick() {
  Boton(LimpiarAnular);
}
void TAlumForm::BInvertirAnularClick() {
  Boton(InvertirAnular);
}

void TAlumForm::BAnularClick() {
  const std::string asig = ParaTabla(edAsig_->text());
  if (asig.empty()) return;
  // The reference to asig relies on Boton running the change before it returns.
  Boton([&asig](dbf::Table& t) { AnularConAsignatura(t, asig); });
}

void TAlumForm::DBGridAlumTitleButtonClick(const QString& campo) {
  const std::string tag = TagDeCampo(alum_, campo.toStdString());
  // Nothing happens for a field without a tag or for the order already active; tag names are
  // compared without regard to letter case.
  if (tag.empty() || dbf::upperAscii(tag) == dbf::upperAscii(alum_.activeTag())) return;
  rejilla_->SincronizarCursor();
  alum_.setTag(tag);
  rejilla_->Modelo().ResaltarCampo(campo.toStdString());
  rejilla_->Modelo().Refrescar();
}

void TAlumForm::FilaRecuperada(dbf::Table& t) {
  if (&t != &alum_) return;
  // The student put back takes its place in the list by name: no two rows show the same Nº.
  const std::string orden = alum_.activeTag();
  // Tag and row are both kept because numbering goes by NOMBRE. The tag is put back before the
  // row, so the user returns to the same student in the order chosen.
  const dbf::Bookmark fila = alum_.bookmark();
  RenumerarPor(alum_, "NOMBRE");
  alum_.setTag(orden);
  alum_.gotoBookmark(fila);
}

void TAlumForm::Cerrar() {
  alum_.close();
  // Students annulled (or deleted, or given other subjects) here leave their
  // types and groups at once: the export and the runs see the course as it is.
  const EstadoGrupos& e = control_.Estado();
  std::vector<std::string> sinSuSitio;
  // The list is declared outside the lambda so that the names it collects can still be shown after
  // Proteger returns.
  Proteger(control_.Dialogos(), this, [&] { AjustarCursoAAlumnos(e.CarpetaDatos, e.Curso.TNC, &sinSuSitio); });
  // A student put back whose place has no room left is named, not left out in silence.
  if (!sinSuSitio.empty()) Atencion(control_.Dialogos(), this, QString::fromStdString(AvisoMovidos(sinSuSitio)));
}

}  // namespace vardes::grupos::ui
