/*
 * Shows the courses table in a grid and turns the row left selected into the current course of the
 * wizard. The constructor opens the table, attaches its rules, then builds the grid over it and
 * looks for the course already current. The table and the grid have separate cursors:
 * SincronizarCursor takes the table to the grid's row and SeguirCursor does the reverse, so the
 * right one is needed before reading a row. Cerrar hands the result over through the shared state.
 */
#include "organizer/ui/cursos_form.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "organizer/cursos_alumnos.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

// Appends one column for each group number, so callers add their fixed columns first. With k = 1
// it pairs the field given by Campo("NMAXAL", 1) with the heading "G1".
void AnadirColumnasCapacidad(std::vector<ColumnaRejilla>& columnas) {
  for (int k = 1; k <= NUM_GRUPOS_MAX; ++k) columnas.push_back({Campo("NMAXAL", k), 3, "G" + QString::number(k)});
}

QWidget* TextoAyuda(QWidget* padre, const QStringList& lineas) {
  auto* t = new QTextEdit(padre);
  t->setObjectName("RichEdit1");
  t->setReadOnly(true);
  QStringList todas = lineas;
  todas << "Para continuar, pulse \"Siguiente\"; para volver, \"Anterior\"; para ir a otra pantalla, \"Ir a ...\".";
  t->setPlainText(todas.join('\n'));
  // The height allows two lines more than the text has. The courses window passes 6 lines, the
  // closing one makes 7, and the limit is 9 line heights.
  t->setMaximumHeight(t->fontMetrics().height() * (static_cast<int>(todas.size()) + 2));
  return t;
}

TCursosForm::TCursosForm(ControlGrupos& control)
    : VentanaPaso(control, "TCursosForm", "Cursos"), cursos_(NuevaTabla()) {
  AbrirTabla(cursos_, control.Estado().CarpetaDatos, CURSOS);
  // The insertion number is asked for through a function, so its value is read when a rule needs
  // it and not when the window opens.
  ReglasCursos(cursos_, [&control] { return control.Ordenes().NumeroInsercion(); });
  // A course with students is deleted, renamed or given fewer groups after a question, then everywhere.
  ReglasCursosConAlumnos(
      cursos_, control.Estado().CarpetaDatos,
      [this](const std::string& pregunta) {
        return control_.Dialogos().Mensaje(this, QString::fromStdString(pregunta), "Atención",
                                           BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion);
      },
      [this](const std::string& aviso) { Atencion(control_.Dialogos(), this, QString::fromStdString(aviso)); });
  RenumerarPor(cursos_, "ABREV", ClaveCursoAlDia);

  std::vector<ColumnaRejilla> columnas = {{"N", 3, "Nº", true},
                                          {"ABREV", 7, "Abrev."},
                                          {"TURNO", 5, "Turno"},
                                          {"NIVEL", 7, "Nivel"},
                                          {"CURSO", 6, "Curso"},
                                          {"NGRUP", 6, "Num. de~grupos"},
                                          {"MAXALUM", 10, "Max. Alum~por grupo"}};
  AnadirColumnasCapacidad(columnas);
  rejilla_ = new RejillaGrupos(cursos_, columnas, "DBGridCursos", this);
  PrepararRejilla(rejilla_);
  connect(rejilla_, &RejillaGrupos::FilaCambiada, this, [this] {
    // The table is moved first because the title is read from its current row, not from the grid.
    rejilla_->SincronizarCursor();
    PonerTitulo(cursos_.isEmpty() ? std::string() : cursos_.row().asString("TNC"));
  });

  auto* capa = new QVBoxLayout(this);
  auto* cabecera = new QLabel("Número máximo de alumnos en cada grupo", this);
  cabecera->setAlignment(Qt::AlignRight);
  capa->addWidget(cabecera);
  capa->addWidget(rejilla_, 1);
  capa->addWidget(TextoAyuda(this, {"Seleccione el curso en el que quiere organizar los grupos.",
                                    "Si alguna de la abreviaturas está repetida, debe cambiarla.", "",
                                    "En esta pantalla y en todas las listas análogas, dispone de ",
                                    "un menú contextual que permite borrar e insertar líneas.", ""}));
  resize(587, 429);
  // The grid starts on the current course (the first when it has none), which
  // closing the window keeps: the title names the row the grid is on.
  rejilla_->setCurrentIndex(rejilla_->model()->index(0, 1));
  const std::string& actual = control.Estado().Curso.TNC;
  // With no current course the loop does not run. If the course is not found, the table ends past
  // its last row while the grid stays on the first; FormActivate brings them together again.
  for (cursos_.first(); !cursos_.eof() && !actual.empty(); cursos_.next())
    if (cursos_.row().asString("TNC") == actual) {
      rejilla_->SeguirCursor();
      break;
    }
}

void TCursosForm::FormActivate() {
  // Undoes any difference left by the constructor's search before the title is read. An empty
  // table, or one past its end, gives a title without a course.
  rejilla_->SincronizarCursor();
  PonerTitulo(cursos_.isEmpty() || cursos_.eof() ? std::string() : cursos_.row().asString("TNC"));
  Colocar();
}

void TCursosForm::PonerTitulo(const std::string& tnc) {
  setWindowTitle("Cursos [" + QString::fromStdString(control_.Estado().TextoCarpeta) + "] " + DesdeTabla(tnc));
}

void TCursosForm::FilaRecuperada(dbf::Table& t) {
  // The main window reports a recovered row whatever its table, so other tables are ignored here.
  if (&t != &cursos_) return;
  // The course put back takes its Nº by abbreviation, and comes back named when it is empty.
  std::string aviso;
  // An empty aviso means there is nothing to tell, which is also the case when CursoRecuperado
  // fails and Proteger has taken care of the error.
  Proteger(control_.Dialogos(), this, [&] { aviso = CursoRecuperado(cursos_, control_.Estado().CarpetaDatos); });
  if (!aviso.empty()) Atencion(control_.Dialogos(), this, QString::fromStdString(aviso));
}

void TCursosForm::Cerrar() {
  // A line inserted and left empty is no course: the one it was inserted at is current.
  if (cursos_.state() == dbf::Table::State::Insert)
    cursos_.cancel();
  else
    rejilla_->SincronizarCursor();
  // The row has to be read before the table closes. The main window checks its guards after this
  // call, so the course stored here decides whether the later steps open.
  control_.Estado().Curso = CursoDeFila(cursos_);
  cursos_.close();
}

}  // namespace vardes::grupos::ui
