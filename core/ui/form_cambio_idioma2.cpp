/*
 * Edits a language file, an INI file in code page 1252, through a grid of keys and texts, and
 * switches the program from one such file to another. Text is converted for the widgets when read
 * and converted back when written. AplicarTextos is the centre: changing section, changing
 * language and leaving by the exit button each call it first, so that the rows are stored in the
 * file and section they were read from before either changes. SeccionActual, which belongs to the
 * caller, names that section.
 */
#include "core/ui/form_cambio_idioma2.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "core/ui/ventana_principal.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace vardes::ui {

namespace fs = std::filesystem;

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}
QString De1252(const std::string& s) {
  return U(text::cp1252ToUtf8(s));
}
std::string A1252(const QString& s) {
  return text::utf8ToCp1252(s.toStdString());
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(nombre);
  return l;
}

}  // namespace

TFormCambioIdioma2::TFormCambioIdioma2(VentanaPrincipal& principal, std::string& seccionActual)
    : QDialog(principal.Ventana()), principal_(principal), SeccionActual(seccionActual) {
  setObjectName("FormCambioIdioma2");
  setWindowTitle("Cambio de idioma");
  resize(820, 600);

  labIdioma = Etiqueta(this, "labIdioma", "");
  QFont negrita = labIdioma->font();
  negrita.setBold(true);
  labIdioma->setFont(negrita);
  ComboBoxIdiomas = new QComboBox(this);
  ComboBoxIdiomas->setObjectName("ComboBoxIdiomas");
  ComboBoxIdiomas->setMinimumWidth(200);
  ComboBoxSecciones = new QComboBox(this);
  ComboBoxSecciones->setObjectName("ComboBoxSecciones");
  ComboBoxSecciones->setMinimumWidth(200);
  ComboBoxSecciones->setMaxVisibleItems(20);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(Etiqueta(this, "LIdiomaActual", "Idioma actual: "), 0, 0);
  rejilla->addWidget(labIdioma, 0, 1);
  rejilla->addWidget(Etiqueta(this, "LParaCambiar", "Para cambiar a otro idioma, despliegue la siguiente lista:"), 1,
                     0);
  rejilla->addWidget(ComboBoxIdiomas, 1, 1);
  rejilla->addWidget(Etiqueta(this, "LSelecSeccion", "Seleccione la sección (pantalla) cuyos textos quiere cambiar:"),
                     2, 0);
  rejilla->addWidget(ComboBoxSecciones, 2, 1);
  rejilla->setColumnStretch(2, 1);

  auto* BRecuperar = new QPushButton(QString::fromUtf8("&Recuperar línea"), this);
  BRecuperar->setObjectName("BRecuperar");
  auto* BSalir = new QPushButton("&Salir", this);
  BSalir->setObjectName("BSalir");
  auto* botones = new QVBoxLayout;
  botones->addWidget(BRecuperar);
  botones->addWidget(BSalir);
  botones->addStretch(1);
  auto* arriba = new QHBoxLayout;
  arriba->addLayout(rejilla, 1);
  arriba->addLayout(botones);

  ValueListEditor1 = new QTableWidget(0, 2, this);
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setColumnWidth(0, 160);
  ValueListEditor1->setColumnWidth(1, 496);
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setAlternatingRowColors(true);

  auto* capa = new QVBoxLayout(this);
  capa->addLayout(arriba);
  capa->addWidget(ValueListEditor1, 1);

  TitularColumnas();
  FormCreate();

  // textActivated comes from a choice made by the user, not from filling the lists in code, and it
  // comes too when the entry already shown is picked again.
  connect(ComboBoxSecciones, &QComboBox::textActivated, this, &TFormCambioIdioma2::ComboBoxSeccionesChange);
  connect(ComboBoxIdiomas, &QComboBox::textActivated, this, &TFormCambioIdioma2::ComboBoxIdiomasChange);
  connect(BRecuperar, &QPushButton::clicked, this, &TFormCambioIdioma2::BRecuperarClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormCambioIdioma2::BSalirClick);
}

// Runs again after AplicarTextos translates the dialog, because the titles come from Mensaje and
// have to follow the language file in use.
void TFormCambioIdioma2::TitularColumnas() {
  ValueListEditor1->setHorizontalHeaderLabels({U(Mensaje("SElemento", "Elemento")), U(Mensaje("STexto", "Texto"))});
}

void TFormCambioIdioma2::LlenarSecciones() {
  QSignalBlocker b(ComboBoxSecciones);
  ComboBoxSecciones->clear();
  IniFile ini(RutaFicheroIdioma());
  for (const std::string& s : ini.readSections()) ComboBoxSecciones->addItem(De1252(s));
  // Adding to an empty list makes the first entry current; without this line the box would name a
  // section whose texts the grid does not show.
  ComboBoxSecciones->setCurrentIndex(-1);
}

void TFormCambioIdioma2::FormCreate() {
  LlenarSecciones();
  QSignalBlocker b(ComboBoxIdiomas);
  std::error_code ec;
  std::vector<QString> idiomas;
  // Errors land in ec instead of being thrown: a folder that cannot be read leaves the list empty,
  // and an error on the way ends it with the names found so far.
  for (fs::directory_iterator it(principal_.CarpetaDelPrograma(), ec), fin; !ec && it != fin; it.increment(ec)) {
    std::string nombre = it->path().filename().string();
    // "Ingles.idi" is listed as "ingles"; a file named just ".idi" has no name left and is passed
    // over.
    if (nombre.size() > 4 && text::equalsNoCase1252(nombre.substr(nombre.size() - 4), ".IDI"))
      idiomas.push_back(U(nombre.substr(0, nombre.size() - 4)).toLower());
  }
  for (const QString& i : idiomas) ComboBoxIdiomas->addItem(i);
  labIdioma->setText(U(principal_.ConfiguracionActual().Idioma));
  ComboBoxIdiomas->setCurrentText(U(principal_.ConfiguracionActual().Idioma));
}

void TFormCambioIdioma2::ComboBoxSeccionesChange() {
  // Has to come before SeccionActual changes: the rows still in the grid belong to the old section
  // and are written under its name.
  AplicarTextos();
  ValueListEditor1->setRowCount(0);
  SeccionActual = ComboBoxSecciones->currentText().toStdString();
  IniFile ini(RutaFicheroIdioma());
  for (const std::string& linea : ini.readSectionValues(text::utf8ToCp1252(SeccionActual))) {
    // Only the first equals sign separates: "LTotal=a=b" gives the key "LTotal" and the text
    // "a=b". The key is trimmed, the text keeps its spaces.
    std::size_t igual = linea.find('=');
    if (igual == std::string::npos) continue;
    int fila = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(fila);
    auto* clave = new QTableWidgetItem(De1252(std::string(text::trim(std::string_view(linea).substr(0, igual)))));
    // Keys are read-only, since the rows are written back under them.
    clave->setFlags(clave->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(fila, 0, clave);
    ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(De1252(linea.substr(igual + 1))));
  }
}

// The order matters. The edits go into the old file while it is still the open one, and the grid
// is emptied before the new one opens; otherwise the last AplicarTextos would write the old
// language's rows into the new file. With no rows, that last call writes nothing and just
// translates the windows.
void TFormCambioIdioma2::ComboBoxIdiomasChange() {
  AplicarTextos();
  CerrarFicheroIdioma();
  ValueListEditor1->setRowCount(0);
  std::string& idioma = principal_.ConfiguracionActual().Idioma;
  // The list names the files in lower case: the language in use chosen again
  // keeps the spelling the settings have.
  const std::string elegido = ComboBoxIdiomas->currentText().toStdString();
  if (!text::equalsNoCase1252(text::utf8ToCp1252(elegido), text::utf8ToCp1252(idioma))) idioma = elegido;
  labIdioma->setText(U(idioma));
  AbrirFicheroIdioma(RutaIdioma(principal_.CarpetaDelPrograma(), idioma));
  LlenarSecciones();
  AplicarTextos();
}

// Takes the line's text from the delivered file, the one RutaIdioma gives for "INI", and changes
// the grid only; the text reaches the language file with the next AplicarTextos.
void TFormCambioIdioma2::BRecuperarClick() {
  int fila = ValueListEditor1->currentRow();
  if (fila < 0) return;
  QTableWidgetItem* clave = ValueListEditor1->item(fila, 0);
  if (!clave) return;
  IniFile entregado(RutaIdioma(principal_.CarpetaDelPrograma(), principal_.ConfiguracionActual().Idioma, "INI"));
  const std::string seccion = text::utf8ToCp1252(SeccionActual), k = A1252(clave->text());
  // A line the delivered file does not hold keeps its text.
  if (!entregado.valueExists(seccion, k)) return;
  QString valor = De1252(entregado.readString(seccion, k, ""));
  if (QTableWidgetItem* texto = ValueListEditor1->item(fila, 1))
    texto->setText(valor);
  else
    ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(valor));
}

void TFormCambioIdioma2::BSalirClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AplicarTextos();
  principal_.GuardarConfiguraciones();
  QApplication::restoreOverrideCursor();
  // The edits have been applied by now; reject() just closes the dialog, and its result code does
  // not mean they were dropped.
  reject();
}

void TFormCambioIdioma2::AplicarTextos() {
  std::vector<std::pair<std::string, std::string>> valores;
  for (int fila = 0; fila < ValueListEditor1->rowCount(); ++fila) {
    QTableWidgetItem* clave = ValueListEditor1->item(fila, 0);
    QTableWidgetItem* texto = ValueListEditor1->item(fila, 1);
    if (!clave || clave->text().isEmpty()) continue;
    // A row without a text cell counts as an empty text, so its key is not lost from the section.
    valores.emplace_back(A1252(clave->text()), texto ? A1252(texto->text()) : std::string());
  }
  // No rows, no write: after opening, SeccionActual may still name the section of the last time
  // while the grid is empty, and writing would wipe that section.
  if (!valores.empty() && !SeccionActual.empty()) {
    IniFile ini(RutaFicheroIdioma());
    const std::string seccion = text::utf8ToCp1252(SeccionActual);
    // The grid holds every key of the section: the rows go back as the
    // whole section, in one write; every other section stays as it is.
    ini.writeSection(seccion, valores);
    // The reload comes before the translation below, which would otherwise still work with the old
    // texts.
    RecargarFicheroIdioma();
  }
  TraducirForm(this);
  TitularColumnas();
  ValueListEditor1->viewport()->update();
  principal_.Retraducir();
}

}  // namespace vardes::ui
