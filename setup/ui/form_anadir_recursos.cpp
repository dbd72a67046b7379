/*
 * Builds one dialog in two variants, teachers or rooms, and leaves the data work to the
 * setup::AnadirRecursos object it owns. The constructor opens the work table before it creates the
 * grid, because the grid shows that same table. From then on the handlers change the table through
 * the logic object or directly, and refresh the grid model afterwards. Where the current row
 * matters, the grid's position is first passed to the table's cursor. The logic reports back with
 * strings, and an empty one means there is nothing to show.
 */
#include "setup/ui/form_anadir_recursos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "entry/ui/marco_comun.h"
#include "platform/dbf/table.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/ui/comun.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;
using setupui::Etiqueta;

// The type is settled here for the life of the dialog: it picks the object names, texts, columns
// and panel fields. Fields of the other variant are not created and their pointers stay null,
// which BAnadirBloqueClick relies on.
TFormAnadirRecursos::TFormAnadirRecursos(TDataMod& dm, const Modelo& m, TipoRecurso tipo, Dialogos& dialogos,
                                         QWidget* padre)
    : QDialog(padre),
      dm_(dm),
      tipo_(tipo),
      dialogos_(dialogos),
      logica_(std::make_unique<setup::AnadirRecursos>(dm, m, tipo)) {
  const bool profes = tipo == TipoRecurso::Profe;
  setObjectName(profes ? "FormAnadirProfes" : "FormAnadirAulas");
  setWindowTitle(QString::fromUtf8(profes ? "Añadir profesores" : "Añadir aulas"));
  auto* instrucciones = Etiqueta(
      this, "Label1",
      profes ? "Se pueden añadir bloques de profesores utilizando el esquema de la izquierda o escribir los "
               "profesores uno a uno."
             : "Se pueden añadir bloques de aulas utilizando el esquema de la izquierda o escribir las aulas una a "
               "una.");
  instrucciones->setWordWrap(true);

  // The block panel.
  auto* bloque = new QGroupBox(this);
  bloque->setObjectName("PanelBloque");
  auto* form = new QFormLayout(bloque);
  EdNumProf = new QSpinBox(bloque);
  EdNumProf->setObjectName("EdNumProf");
  // The spin box holds typed values to this range too, so a block asks for 1 to 99 rows.
  EdNumProf->setRange(1, 99);
  EdNumProf->setValue(5);
  form->addRow(Etiqueta(bloque, "LNumProf", profes ? "Número de profesores:" : "Número de aulas:"), EdNumProf);
  if (profes) {
    wwDBLookupDepartProf = new QComboBox(bloque);
    wwDBLookupDepartProf->setObjectName("wwDBLookupDepartProf");
    // Editable, so a department that is not in the list can be typed as well.
    wwDBLookupDepartProf->setEditable(true);
    {
      // A table object of its own, opened by path and closed at the end of the block, so this walk
      // does not go through the cursor of dm.TablaDepart.
      dbf::Table d(dm.TablaDepart.Ruta());
      d.setTag("DEP");
      for (d.first(); !d.eof(); d.next()) wwDBLookupDepartProf->addItem(DesdeTabla(d.row().asString("DEP")));
    }
    // Adding the first item to an empty combo box selects it, so the text is cleared again. This
    // comes before the connect: otherwise the change handler would run during construction, when
    // the two line edits it writes to are still null.
    wwDBLookupDepartProf->setEditText({});
    // This signal comes for a pick from the list and for each typed letter, so both beginnings are
    // worked out again while the user types.
    connect(wwDBLookupDepartProf, &QComboBox::currentTextChanged, this,
            &TFormAnadirRecursos::wwDBLookupDepartProfChange);
    form->addRow(Etiqueta(bloque, "LDepart", "Departamento:"), wwDBLookupDepartProf);
  }
  EdAbrevEmpieza = new QLineEdit(profes ? "Pr" : "Au", bloque);
  EdAbrevEmpieza->setObjectName("EdAbrevEmpieza");
  form->addRow(Etiqueta(bloque, "LAbrevEmpieza", "Abreviatura empieza con:"), EdAbrevEmpieza);
  EdNombreEmpieza = new QLineEdit(profes ? Tr("SProfe", "Profesor") : Tr("SAula", "Aula"), bloque);
  EdNombreEmpieza->setObjectName("EdNombreEmpieza");
  form->addRow(Etiqueta(bloque, "LNombreEmpieza", "Nombre empieza con:"), EdNombreEmpieza);
  if (!profes) {
    EdEdificio = new QLineEdit(bloque);
    EdEdificio->setObjectName("EdEdificio");
    EdEdificio->setMaxLength(1);
    form->addRow(Etiqueta(bloque, "LEdificio", "Edificio:"), EdEdificio);
    EdMaxAlumAula = new QSpinBox(bloque);
    EdMaxAlumAula->setObjectName("EdMaxAlumAula");
    EdMaxAlumAula->setRange(0, 500);
    EdMaxAlumAula->setValue(40);
    form->addRow(Etiqueta(bloque, "LMaxAlumAula", "Máximo de alumnos por aula: "), EdMaxAlumAula);
  }
  auto* BAnadirBloque = new QPushButton(QString::fromUtf8("Añadir este bloque"), bloque);
  BAnadirBloque->setObjectName("BAnadirBloque");
  form->addRow(BAnadirBloque);
  connect(BAnadirBloque, &QPushButton::clicked, this, &TFormAnadirRecursos::BAnadirBloqueClick);

  // The work copy.
  logica_->Abrir();
  // Each entry gives the table field, a width and the heading. The list has to be complete, with
  // the code flag set, before it is moved into the grid.
  std::vector<ColumnaRejilla> columnas;
  if (profes) {
    columnas = {{"ABREV", 6, "Abrev."},
                {"NOMBRE", 24, "Nombre"},
                {"DEPART", 16, "Departamento"},
                {"MAXHDIA", 6, QString::fromUtf8("Max~Horas Día")},
                {"MINHDIA", 6, QString::fromUtf8("Min~Horas Día")}};
  } else {
    columnas = {{"ABREV", 6, Tr("SAbrev", "Abrev")},
                {"NOMBRE", 24, Tr("SNombre", "Nombre")},
                {"MAXALUM", 6, Tr("SNalum", "Nº~Alum")},
                {"EDIFICIO", 4, Tr("SEdif", "Edif")}};
  }
  // The abbreviations are as wide as the widest code: a block's codes, up
  // to ten letters, read whole.
  columnas.front().Codigo = true;
  rejilla_ =
      new RejillaTabla(logica_->Trabajo().T(), std::move(columnas), profes ? "DBGridProfes" : "DBGridAulas", this);
  // The rows numbered: a refusal on "&OK" names a row by its number.
  rejilla_->Modelo().NumerarFilas(true);
  rejilla_->verticalHeader()->show();
  rejilla_->AjustarAnchos();
  rejilla_->setMinimumWidth(420);
  auto* insertar = new QToolButton(this);
  insertar->setObjectName("BInsertarFila");
  insertar->setText("+");
  insertar->setToolTip(QString::fromUtf8("Insertar"));
  auto* borrar = new QToolButton(this);
  borrar->setObjectName("BBorrarFila");
  borrar->setText("-");
  borrar->setToolTip(QString::fromUtf8("Borrar"));
  // The empty row is posted at once, so it is already a record of the work table when the user
  // starts typing. The refresh comes before the selection follows the table's cursor, since the
  // model must know the new row first.
  connect(insertar, &QToolButton::clicked, this, [this] {
    dbf::Table& t = logica_->Trabajo().T();
    t.append();
    t.post();
    rejilla_->Modelo().Refrescar();
    rejilla_->SeguirCursor();
  });
  // QuitarFila takes no row argument, so the table's cursor must first be brought to the row
  // selected in the grid; without that another row could be the one treated. The grid is refreshed
  // before the message opens.
  connect(borrar, &QToolButton::clicked, this, [this] {
    rejilla_->SincronizarCursor();
    const std::string aviso = logica_->QuitarFila();
    rejilla_->Modelo().Refrescar();
    if (!aviso.empty())
      dialogos_.mensaje(this, QString::fromStdString(aviso), Tr("SAtencion", "Atención"), Botones::Aceptar,
                        Icono::Informacion);
  });

  auto* BOK = new QPushButton("&OK", this);
  BOK->setObjectName("BOK");
  auto* BCancelar = new QPushButton("&Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  // OK goes through BOKClick and not straight to accept, so that a refusal can keep the dialog
  // open. Cancel closes without calling Confirmar.
  connect(BOK, &QPushButton::clicked, this, &TFormAnadirRecursos::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* navegador = new QHBoxLayout;
  navegador->addWidget(insertar);
  navegador->addWidget(borrar);
  navegador->addStretch();
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(rejilla_);
  derecha->addLayout(navegador);
  auto* centro = new QHBoxLayout;
  centro->addWidget(bloque, 0, Qt::AlignTop);
  centro->addLayout(derecha, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BOK);
  pie->addWidget(BCancelar);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(instrucciones);
  capa->addLayout(centro, 1);
  capa->addLayout(pie);
  resize(860, 480);
}

TFormAnadirRecursos::~TFormAnadirRecursos() = default;

// Replaces both beginnings, including what was typed there by hand. It needs the department combo
// box, so it may be called only in the teachers variant.
void TFormAnadirRecursos::wwDBLookupDepartProfChange() {
  const std::string dep = wwDBLookupDepartProf->currentText().toStdString();
  EdAbrevEmpieza->setText(QString::fromStdString(setup::AnadirRecursos::PrefijoDepart(dep)));
  EdNombreEmpieza->setText(
      QString::fromStdString(setup::AnadirRecursos::NombreDepart(Tr("SProfe", "Profesor").toStdString(), dep)));
}

// Gathers the panel into a Bloque and lets the logic append the rows. In the rooms variant with an
// untouched panel, b carries Numero 5, Prefijo "Au" and MaxAlum 40.
void TFormAnadirRecursos::BAnadirBloqueClick() {
  setup::AnadirRecursos::Bloque b;
  b.Numero = EdNumProf->value();
  b.Prefijo = EdAbrevEmpieza->text().toStdString();
  b.NombreInicio = EdNombreEmpieza->text().toStdString();
  // The null tests stand for the variant: a field without a widget keeps the value Bloque gives
  // it.
  if (wwDBLookupDepartProf) b.Depart = wwDBLookupDepartProf->currentText().toStdString();
  if (EdEdificio) b.Edificio = EdEdificio->text().toStdString();
  if (EdMaxAlumAula) b.MaxAlum = EdMaxAlumAula->value();
  rejilla_->SincronizarCursor();
  std::string aviso;
  logica_->AnadirBloque(b, &aviso);
  rejilla_->Modelo().Refrescar();
  // New codes may be longer than those the columns were last fitted to.
  rejilla_->AjustarAnchos();
  // The grid has been refreshed by now whether or not there is a warning, so the user reads it
  // with the current rows in view.
  if (!aviso.empty())
    dialogos_.mensaje(this, QString::fromStdString(aviso), Tr("SAtencion", "Atención"), Botones::Aceptar,
                      Icono::Exclamacion);
}

// An empty string from Confirmar is the only way to accept(); with an error the dialog stays open
// and the rows can be corrected.
void TFormAnadirRecursos::BOKClick() {
  rejilla_->SincronizarCursor();
  const std::string error = logica_->Confirmar();
  if (!error.empty()) {
    // The row the message names is the one the cursor goes to.
    rejilla_->Modelo().Refrescar();
    // A negative row means there is none to point at. The upper check uses the row count after the
    // refresh above, so the index is built only for a row the model has.
    if (const int fila = logica_->FilaRechazada(); fila >= 0 && fila < rejilla_->Modelo().rowCount()) {
      // Keeps the user's column. With no current cell column() is -1 and becomes 0; a current
      // column 2 stays 2.
      const QModelIndex i = rejilla_->Modelo().index(fila, std::max(0, rejilla_->currentIndex().column()));
      rejilla_->setCurrentIndex(i);
      rejilla_->scrollTo(i);
    }
    dialogos_.mensaje(this, QString::fromStdString(error), Tr("SAtencion", "Atención"), Botones::Aceptar,
                      Icono::Exclamacion);
    return;
  }
  accept();
}

}  // namespace vardes::ui
