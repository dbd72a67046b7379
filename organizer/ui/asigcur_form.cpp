/*
 * Shows the subjects of the current course in three grids: optional, common and unused. Each grid
 * has its own table object on the same ASIGCUR data, filtered by type, and new rows in all three
 * draw their N from one shared counter. Certain edits to optional subjects are copied over their
 * block or checked against the students' choices. Activation fits the capacity columns to the
 * number of groups, and closing passes that number on once the tables are closed.
 */
#include "organizer/ui/asigcur_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "organizer/asignaturas_curso.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"
#include "organizer/ui/cursos_form.h"

namespace vardes::grupos::ui {

TAsigCurForm::TAsigCurForm(ControlGrupos& control)
    : VentanaPaso(control, "TAsigCurForm", "Asignaturas por curso"),
      opt_(NuevaTabla()),
      com_(NuevaTabla()),
      noUs_(NuevaTabla()) {
  const EstadoGrupos& e = control.Estado();
  setWindowTitle("Asignaturas de [" + QString::fromStdString(e.TextoCarpeta) + "] " + DesdeTabla(e.Curso.TNC));
  // Runs before any grid opens the table. Its result seeds the counter for new rows: if it returns
  // 40, the next row added in any of the grids gets N 41.
  ultimoN_ = PrepararAsignaturasCurso(e.CarpetaDatos, e.Curso.TNC);

  rejillaOpt_ = CrearRejilla(opt_, TipoOptativa, "DBGridAsigCurOpt");
  rejillaCom_ = CrearRejilla(com_, TipoComun, "DBGridAsigCurCom");
  rejillaNoUs_ = CrearRejilla(noUs_, TipoNoUsada, "DBGridAsigCurNoUs");
  // A changed CUENTA or NASALUM goes to the whole block of optional subjects.
  // The grid is read anew once the cell's editor that made the change has
  // closed: read at once, the editor would outlive the rows it was on.
  connect(&rejillaOpt_->Modelo(), &ModeloTabla::CampoGuardado, this, [this](const QString& campo) {
    // The three fields take different paths: CUENTA is copied to the block but not checked, BLOPT
    // is checked but not copied, and NASALUM is both copied and checked. An edit to another field
    // ends here.
    if (campo != "CUENTA" && campo != "NASALUM" && campo != "BLOPT") return;
    // CopiarABloque is given only the table and the field, so the table must stand on the edited
    // row before the copy.
    rejillaOpt_->SincronizarCursor();
    if (campo != "BLOPT")
      Proteger(control_.Dialogos(), this, [&] { CopiarABloque(opt_, campo == "CUENTA" ? "CUENTA" : "NASALUM"); });
    // A zero timer fires on a later pass of the event loop, and having the window as its context
    // cancels the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { rejillaOpt_->Modelo().Refrescar(); });
    // A block the students' choices contradict is named when it is typed, not at the next run.
    if (campo == "CUENTA") return;
    std::string aviso;
    const EstadoGrupos& estado = control_.Estado();
    Proteger(control_.Dialogos(), this,
             [&] { aviso = AvisoBloques(AlumnosContraBloques(estado.CarpetaDatos, estado.Curso.TNC)); });
    if (!aviso.empty()) Atencion(control_.Dialogos(), this, QString::fromStdString(aviso));
  });

  auto* capa = new QGridLayout(this);
  auto titulo = [this](const QString& texto) {
    auto* l = new QLabel(texto, this);
    l->setStyleSheet("font-weight: bold;");
    return l;
  };
  capa->addWidget(titulo("Asignaturas optativas"), 0, 0, 1, 2);
  auto* cabecera = new QLabel("Número máximo de alumnos", this);
  cabecera->setAlignment(Qt::AlignRight);
  // Shares row 0 with the title that spans both columns; right alignment keeps it over the
  // capacity columns, clear of the title's text.
  capa->addWidget(cabecera, 0, 1);
  capa->addWidget(rejillaOpt_, 1, 0, 1, 2);
  capa->addWidget(titulo("Asig. comunes"), 2, 0);
  capa->addWidget(titulo("Asig. no usadas"), 2, 1);
  capa->addWidget(rejillaCom_, 3, 0);
  capa->addWidget(rejillaNoUs_, 3, 1);
  capa->addWidget(
      TextoAyuda(this, {"Asignaturas del curso con el que estamos trabajando.",
                        "En la segunda columna aparecen las horas semanales de cada una.",
                        "En la tercera se marcan las asig. que se usan en el cálculo de los TIPOS. Las no marcadas, "
                        "se muestran en los SUBTIPOS.",
                        "Si se va usar la organización automática, deben llenarse las columnas restantes"}),
      4, 0, 1, 2);
  // The optional grid and the lower pair share the spare height 3 to 2, since only these two rows
  // stretch.
  capa->setRowStretch(1, 3);
  capa->setRowStretch(3, 2);
  resize(752, 603);
}

// Opens one table object for one type of subject and builds its grid. The filter and the rule for
// new rows use the same type, so a row added in a grid belongs to that grid's list.
RejillaGrupos* TAsigCurForm::CrearRejilla(dbf::Table& t, TipoAsignatura tipo, const QString& nombre) {
  const EstadoGrupos& e = control_.Estado();
  AbrirTabla(t, e.CarpetaDatos, ASIGCUR);
  FiltrarTipo(t, e.Curso.TNC, tipo);
  // Optional subjects are listed by their number, which their grid shows; the other two grids have
  // no N column and go by subject.
  t.setTag(tipo == TipoOptativa ? "N" : "ASIG");
  ReglaNuevaFila(t, tipo);
  // A subject the students take is deleted or renamed after a question, then everywhere.
  ReglasAsignaturasCurso(
      t, e.CarpetaDatos, e.Curso.TNC,
      [this](const std::string& pregunta) {
        // Cancel is the default button, so pressing Enter at once does not confirm the deletion or
        // renaming.
        return control_.Dialogos().Mensaje(this, QString::fromStdString(pregunta), "Atención",
                                           BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion);
      },
      [this](const std::string& aviso) { Atencion(control_.Dialogos(), this, QString::fromStdString(aviso)); });
  std::vector<ColumnaRejilla> columnas;
  if (tipo == TipoOptativa) {
    columnas = {{"N", 3, "Nº"},
                {"ASIG", 7, "Asig"},
                {"HORAS", 6, "Horas"},
                {"CUENTA", 11, "Tener en~ cuenta al~ calcular tipos "},
                {"NDIV", 8, "Num. de~divisiones"},
                {"MAXALUM", 8, "Max. alum.~por div."},
                {"NPROF", 8, "Num. de~profes."},
                {"BLOPT", 8, "Bloque~optativas"},
                {"NASALUM", 8, "Asig. cada~alumno"}};
    // FormActivate expects the capacity columns to be consecutive from NMAXAL1, one for each
    // possible group up to NUM_GRUPOS_MAX.
    AnadirColumnasCapacidad(columnas);
  } else {
    columnas = {{"ASIG", 7, "Asig"}, {"HORAS", 6, "Horas"}};
  }
  auto* r = new RejillaGrupos(t, columnas, nombre, this);
  PrepararRejilla(r);
  return r;
}

void TAsigCurForm::ReglaNuevaFila(dbf::Table& t, TipoAsignatura tipo) {
  // Runs for each new record: TNC and TIPO are filled in so that the row passes the filter of the
  // table it was added to.
  t.events.newRecord = [this, tipo](dbf::Table& fila) {
    fila.field("TNC").setString(control_.Estado().Curso.TNC);
    fila.field("N").setInt(++ultimoN_);
    fila.field("TIPO").setInt(tipo);
    fila.field("MOSTRAR").setBool(true);
  };
}

void TAsigCurForm::FormActivate() {
  const EstadoGrupos& e = control_.Estado();
  // The -1 also serves as the answer for a course that is not found; in that case the columns and
  // numeroGrupos_ stay as they were.
  int grupos = -1;
  Proteger(control_.Dialogos(), this, [&] { grupos = NumeroGruposCurso(e.CarpetaDatos, e.Curso.TNC, -1); });
  // Only the capacities of the course's groups are shown (all of them when the course is not found).
  if (grupos >= 0) {
    numeroGrupos_ = grupos;
    const int primera = rejillaOpt_->Modelo().ColumnaDe("NMAXAL1");
    // With 4 groups, the columns of NMAXAL1 to NMAXAL4 are shown and the later ones hidden. Each
    // column is set either way, so one hidden earlier reappears when the course gains groups.
    for (int k = 1; k <= NUM_GRUPOS_MAX; ++k) rejillaOpt_->setColumnHidden(primera + k - 1, k > numeroGrupos_);
  }
  Colocar();
}

// All three tables are closed before CompletarComunes works on the course. The number of groups it
// receives is the one kept by the last activation that found the course.
void TAsigCurForm::Cerrar() {
  for (dbf::Table* t : {&opt_, &com_, &noUs_}) t->close();
  CompletarComunes(control_.Estado().CarpetaDatos, control_.Estado().Curso.TNC, numeroGrupos_);
}

}  // namespace vardes::grupos::ui
