/*
 * Searches and replaces by moving the cursor of a TablaBusqueda row by row and comparing the field
 * of the grid's selected column. CoincideTexto is the one test of a match, so the search and both
 * replacements agree on what matches. The table's cursor is the state they share: a search leaves
 * it on the row found, where the single replacement can take over, while the replacement of all
 * collects row marks first, writes through them and then returns to the starting row.
 */
#include "core/ui/form_buscar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/traduccion.h"
#include "core/ui/ventana_principal.h"

namespace vardes::ui {

// The dialog keeps references, so the main window and the table have to outlive it. It is not
// modal: the user can go on working in the grid between two searches.
TFormBuscar::TFormBuscar(VentanaPrincipal& principal, TablaBusqueda& tabla)
    : QDialog(principal.Ventana(),
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      principal_(principal),
      tabla_(tabla) {
  setObjectName("FormBuscar");
  setWindowTitle("Buscar");
  setModal(false);

  auto* LBuscar = new QLabel("Buscar:", this);
  LBuscar->setObjectName("LBuscar");
  TextoBuscar = new QLineEdit(this);
  TextoBuscar->setObjectName("TextoBuscar");
  auto* LReemplazar = new QLabel("Reemplazar:", this);
  LReemplazar->setObjectName("LReemplazar");
  TextoReemplazar = new QLineEdit(this);
  TextoReemplazar->setObjectName("TextoReemplazar");

  auto* RBDireccion = new QGroupBox(QString::fromUtf8("Dirección"), this);
  RBDireccion->setObjectName("RBDireccion");
  // Both buttons have the group box as parent, which makes them exclude each other;
  // BuscarSiguiente reads only atras_.
  adelante_ = new QRadioButton(RBDireccion);
  atras_ = new QRadioButton(RBDireccion);
  adelante_->setChecked(true);
  // The two pictures beside the items only mark the directions.
  auto* fcImageBtn1 = new QToolButton(RBDireccion);
  fcImageBtn1->setObjectName("fcImageBtn1");
  fcImageBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  fcImageBtn1->setAutoRaise(true);
  auto* fcImageBtn2 = new QToolButton(RBDireccion);
  fcImageBtn2->setObjectName("fcImageBtn2");
  fcImageBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  fcImageBtn2->setAutoRaise(true);
  auto* capaDir = new QHBoxLayout(RBDireccion);
  capaDir->addWidget(adelante_);
  capaDir->addWidget(fcImageBtn1);
  capaDir->addSpacing(16);
  capaDir->addWidget(atras_);
  capaDir->addWidget(fcImageBtn2);
  capaDir->addStretch(1);

  CBPalabraCompleta = new QCheckBox("Palabra completa", this);
  CBPalabraCompleta->setObjectName("CBPalabraCompleta");
  CBMayoMin = new QCheckBox(QString::fromUtf8("Mayúsculas o minúsculas"), this);
  CBMayoMin->setObjectName("CBMayoMin");
  // Checked means that upper and lower case count as the same; it starts that way.
  CBMayoMin->setChecked(true);

  auto* BBusca = new QPushButton("&Buscar", this);
  BBusca->setObjectName("BBusca");
  BBusca->setDefault(true);
  auto* BReemplazar = new QPushButton("&Reemplazar", this);
  BReemplazar->setObjectName("BReemplazar");
  auto* BReemplazaTodo = new QPushButton("Reemplazar &todo", this);
  BReemplazaTodo->setObjectName("BReemplazaTodo");
  connect(BBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
  connect(BReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
  connect(BReemplazaTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(LBuscar, 0, 0);
  rejilla->addWidget(TextoBuscar, 0, 1);
  rejilla->addWidget(LReemplazar, 1, 0);
  rejilla->addWidget(TextoReemplazar, 1, 1);
  rejilla->addWidget(RBDireccion, 2, 0, 1, 2);
  rejilla->addWidget(CBPalabraCompleta, 3, 0, 1, 2);
  rejilla->addWidget(CBMayoMin, 4, 0, 1, 2);
  auto* botones = new QVBoxLayout;
  botones->addWidget(BBusca);
  botones->addWidget(BReemplazar);
  botones->addWidget(BReemplazaTodo);
  botones->addStretch(1);
  auto* capa = new QHBoxLayout(this);
  capa->addLayout(rejilla, 1);
  capa->addLayout(botones);
  TextoBuscar->setMinimumWidth(220);
}

// Whole mode compares the entire field, not a word in it: with case ignored, "aula" is found in
// "Aula 12" by the partial test but not by the whole one. An empty search text matches nothing in
// partial mode but matches empty fields in whole mode, which makes it possible to fill them in.
int TFormBuscar::CoincideTexto(const QString& campo, const QString& buscado) const {
  QString a = campo, b = buscado;
  if (CBMayoMin->isChecked()) {
    a = a.toUpper();
    b = b.toUpper();
  }
  if (CBPalabraCompleta->isChecked()) return QString::localeAwareCompare(a, b) == 0 ? 1 : 0;
  return !b.isEmpty() && a.contains(b) ? 1 : 0;
}

// Moves first and tests afterwards, so a repeated search does not stop again on the row it already
// found; the starting row itself is not tested. With matches in rows 2 and 4 of 5, a forward
// search from row 2 tests 3 and stops on 4; the next one tests 5, runs into Fin and returns 0 with
// the cursor on row 5. It does not wrap round.
int TFormBuscar::BuscarSiguiente() {
  const QString campo = tabla_.CampoSeleccionado();
  const QString buscado = TextoBuscar->text();
  const bool adelante = !atras_->isChecked();
  bool encontrado = false;
  tabla_.DesactivarControles();
  if (adelante) {
    tabla_.Siguiente();
    while (!tabla_.Fin()) {
      if (CoincideTexto(tabla_.Texto(campo), buscado)) {
        encontrado = true;
        break;
      }
      tabla_.Siguiente();
    }
  } else {
    tabla_.Anterior();
    while (!tabla_.Principio()) {
      if (CoincideTexto(tabla_.Texto(campo), buscado)) {
        encontrado = true;
        break;
      }
      tabla_.Anterior();
    }
  }
  tabla_.ActivarControles();
  // Selecting another column and back makes the grid show the row reached.
  tabla_.SeleccionarCampo("EDIFICIO");
  tabla_.SeleccionarCampo(campo);
  return encontrado ? 1 : 0;
}

void TFormBuscar::BBuscaClick() {
  if (!BuscarSiguiente())
    principal_.AtencionSobre(this, QString::fromStdString(Mensaje("SFinalLista", "Se ha llegado al final de la lista")),
                             Botones::Aceptar, Icono::Informacion);
}

void TFormBuscar::BReemplazarClick() {
  // Only a row that matches is overwritten: "Reemplazar" never touches a row
  // the search did not find.
  const QString campo = tabla_.CampoSeleccionado();
  if (!CoincideTexto(tabla_.Texto(campo), TextoBuscar->text())) return;
  // The replacement takes the place of the whole field, not of the part found: "14" for "12" turns
  // "Aula 12" into "14". The cursor stays where it is; going on to the next match takes another
  // search.
  const QString rechazo = tabla_.PonerTexto(campo, TextoReemplazar->text());
  if (!rechazo.isEmpty()) principal_.AtencionSobre(this, rechazo, Botones::Aceptar, Icono::Exclamacion);
}

std::vector<std::any> TFormBuscar::Coincidencias() {
  const QString campo = tabla_.CampoSeleccionado();
  const QString buscado = TextoBuscar->text();
  std::vector<std::any> filas;
  tabla_.DesactivarControles();
  // The walk moves the table's cursor; this mark brings it back before the grid follows again, so
  // the user sees no movement.
  const std::any actual = tabla_.Marca();
  for (tabla_.Primero(); !tabla_.Fin(); tabla_.Siguiente())
    if (CoincideTexto(tabla_.Texto(campo), buscado)) filas.push_back(tabla_.Marca());
  tabla_.IrAMarca(actual);
  tabla_.ActivarControles();
  return filas;
}

void TFormBuscar::ReemplazaTodo0Click() {
  // Every match of the column loses its whole text to the replacement: the
  // user sees how many fields that is and says yes first, in a box over this
  // window (which stays on top of the main window). With no match nothing
  // is asked. The matches are found first, so that a row the replacement
  // moves in the table's order is neither missed nor changed twice.
  const std::vector<std::any> filas = Coincidencias();
  if (filas.empty()) return;
  // The count goes in before the user's text: in the other order a "%d" typed in the replacement
  // would be taken for the placeholder.
  const QString pregunta = QString::fromStdString(Mensaje("SReemplazarTodo",
                                                          "Se va a sustituir el texto completo de %d campos por "
                                                          "\"%s\". ¿Continuar?"))
                               .replace("%d", QString::number(static_cast<qsizetype>(filas.size())))
                               .replace("%s", TextoReemplazar->text());
  if (principal_.AtencionSobre(this, pregunta, Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
  const QString campo = tabla_.CampoSeleccionado();
  tabla_.DesactivarControles();
  const std::any actual = tabla_.Marca();
  // A row that refuses the text (a code another record has) keeps its own;
  // the user is told once, after the walk, which were kept and why.
  QStringList rechazos;
  int rechazadas = 0;
  for (const std::any& fila : filas) {
    tabla_.IrAMarca(fila);
    const QString rechazo = tabla_.PonerTexto(campo, TextoReemplazar->text());
    if (rechazo.isEmpty()) continue;
    ++rechazadas;
    // Every refusal counts, but a reason is listed once: five rows refused for the same reason
    // give 5 and a single line.
    if (!rechazos.contains(rechazo)) rechazos << rechazo;
  }
  tabla_.IrAMarca(actual);
  tabla_.ActivarControles();
  // Selecting another column and back makes the grid show the row again.
  tabla_.SeleccionarCampo("EDIFICIO");
  tabla_.SeleccionarCampo(campo);
  if (rechazadas > 0) {
    QString texto = QString::fromStdString(Mensaje("SReemplazoRechazado", "%d de %d campos se quedan como estaban:"));
    // Each pass fills the first "%d" still left, so the refused count goes in before the total: 2
    // and 7 give "2 de 7 campos". A translated text with fewer placeholders simply lacks the
    // number.
    for (const qsizetype n : {static_cast<qsizetype>(rechazadas), static_cast<qsizetype>(filas.size())})
      if (const qsizetype i = texto.indexOf("%d"); i >= 0) texto.replace(i, 2, QString::number(n));
    principal_.AtencionSobre(this, texto + "\n\n" + rechazos.join("\n"), Botones::Aceptar, Icono::Exclamacion);
  }
}

void TFormBuscar::closeEvent(QCloseEvent* e) {
  // The event is ignored so that Qt does not complete the close; the texts and options stay for
  // the next use.
  hide();
  e->ignore();
}

}  // namespace vardes::ui
