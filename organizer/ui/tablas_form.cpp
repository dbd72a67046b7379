/*
 * Shows the small lists of the course data, each window being one dBase table in one grid.
 * TFormaTabla does the work from a Forma: it opens the table, sets its events, orders it by N and
 * builds the grid, while the derived windows supply the table, sizes and columns. User changes set
 * cambiada_, and Cerrar then renumbers by ABREV before closing. Subjects add rules of their own;
 * groups are rebuilt first and shown read-only.
 */
#include "organizer/ui/tablas_form.h"

#include <QVBoxLayout>

#include "organizer/cursos_alumnos.h"
#include "organizer/exportar.h"
#include "organizer/nombres_asignaturas.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

namespace {

// The groups list is made again from the types in groups before the window shows it.
const TFormaTabla::Forma& Reconstruida(const fs::path& carpeta, const TFormaTabla::Forma& forma) {
  EscribirGrupos(carpeta, GruposDeTipos(carpeta));
  return forma;
}

}  // namespace

TFormaTabla::TFormaTabla(ControlGrupos& control, const Forma& forma)
    : VentanaPaso(control, forma.Clase, forma.Titulo), tabla_(NuevaTabla()) {
  // The table is opened before the grid exists, because the model looks up its field indexes when
  // it is built.
  AbrirTabla(tabla_, control.Estado().CarpetaDatos, forma.Tabla);
  // The rows are numbered by abbreviation once the user has changed them:
  // opening and closing a grid writes nothing.
  if (forma.Editable) {
    // A new row takes its N from the control's insertion number, and with it its place in the
    // grid, which is ordered by N.
    tabla_.events.newRecord = [&control](dbf::Table& t) { t.field("N").setInt(control.Ordenes().NumeroInsercion()); };
    tabla_.events.afterPost = [this](dbf::Table&) { cambiada_ = true; };
    tabla_.events.afterDelete = [this](dbf::Table&) { cambiada_ = true; };
  }
  tabla_.setTag("N");
  rejilla_ = new RejillaGrupos(tabla_, forma.Columnas, forma.Rejilla, this);
  rejilla_->Modelo().PermitirEdicion(forma.Editable);
  PrepararRejilla(rejilla_);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(rejilla_);
  resize(forma.Ancho, forma.Alto);
}

// The handlers go first, so that rows posted while renumbering do not call back into this window
// or count as user changes. The table closes last, since the renumbering still needs it open.
void TFormaTabla::Cerrar() {
  tabla_.events.afterPost = nullptr;
  tabla_.events.afterDelete = nullptr;
  if (cambiada_) RenumerarPor(tabla_, "ABREV");
  tabla_.close();
}

// The base constructor has opened the table by the time the rules are attached to it. Both
// callbacks capture this window, so they are valid only while it exists.
TNomAsgForm::TNomAsgForm(ControlGrupos& control)
    : TFormaTabla(
          control,
          {"TNomAsgForm",
           "Nombres de asignaturas",
           500,
           501,
           NOMASG,
           "DBGridNomAsg",
           {{"N", 3, "Nº"}, {"ABREV", 5, "Abrev."}, {"ABREV8", 10, "Abrev. larga"}, {"NOMBRE", 39, "Nombre"}}}) {
  // A subject the courses have keeps its code everywhere: changed after a question, and not deleted.
  ReglasNombresAsignaturas(
      tabla_, control.Estado().CarpetaDatos,
      [this](const std::string& pregunta) {
        return control_.Dialogos().Mensaje(this, QString::fromStdString(pregunta), "Atención",
                                           BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion);
      },
      [this](const std::string& aviso) { Atencion(control_.Dialogos(), this, QString::fromStdString(aviso)); });
}

// Cerrar renumbers by ABREV and the grid is ordered by N, so an editable table has to hold both
// fields.
TProfesForm::TProfesForm(ControlGrupos& control)
    : TFormaTabla(control,
                  {"TProfesForm",
                   "Profesores",
                   617,
                   345,
                   PROF,
                   "DBGridProfes",
                   {{"N", 3, "Nº"}, {"ABREV", 5, "Abrev."}, {"NOMBRE", 39, "Nombre"}, {"DEPART", 32, "DEPART"}}}) {}

TAulasForm::TAulasForm(ControlGrupos& control)
    : TFormaTabla(control,
                  {"TAulasForm",
                   "Aulas",
                   400,
                   480,
                   AULAS,
                   "DBGridNomAsg",
                   {{"N", 3, "Nº"}, {"ABREV", 4, "Abrev"}, {"NOMBRE", 39, "Nombre"}, {"EDIFICIO", 6, "Edificio"}}}) {}

// Reconstruida runs while the base's arguments are worked out, so the list is rewritten before
// AbrirTabla opens it. The reference it returns is to a temporary Forma that lives until the base
// constructor ends. The closing false turns editing off, so no change events are set.
TGrupForm::TGrupForm(ControlGrupos& control)
    : TFormaTabla(control, Reconstruida(control.Estado().CarpetaDatos, {"TGrupForm",
                                                                        "Grupos",
                                                                        400,
                                                                        480,
                                                                        GRUPOS,
                                                                        "DBGridGrupos",
                                                                        {{"N", 3, "Nº"},
                                                                         {"ABREV", 5, "Abrev"},
                                                                         {"TURNO", 5, "Turno"},
                                                                         {"NIVEL", 5, "Nivel"},
                                                                         {"CURSO", 5, "Curso"},
                                                                         {"GRUPO", 4, "Grupo"}},
                                                                        false})) {}

}  // namespace vardes::grupos::ui
