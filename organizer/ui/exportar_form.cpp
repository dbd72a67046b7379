/*
 * Asks for confirmation, runs the export and turns its result into one message for the user. The
 * constructor builds the dialog, whose export button calls `BOKClick` and then closes it.
 * `BOKClick` runs `Exportar` under `Proteger` and, when that succeeds, reads the
 * `ResultadoExportacion` field by field, adding a paragraph for each thing left out, kept,
 * replaced or restored. The decision whether the export was complete comes from the result itself;
 * the code here only words it.
 */
#include "organizer/ui/exportar_form.h"

#include <algorithm>

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

#include "organizer/exportar.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

TExportarForm::TExportarForm(ControlGrupos& control) : QDialog(&control), control_(control) {
  setObjectName("TExportarForm");
  setWindowTitle("Exportar");
  auto* capa = new QVBoxLayout(this);
  auto* texto = new QTextEdit(this);
  texto->setObjectName("Memo1");
  texto->setReadOnly(true);
  // Set as plain text, so that characters such as "<" or "&" in the folder's path are shown as
  // they are.
  texto->setPlainText("Cuando pulse Exportar, se efectuará una exportación a la carpeta '" +
                      QString::fromStdString(control.CarpetaIntercambio().string()) +
                      "'.\n\nLos datos exportados los usarán el generador de horarios y el programa de gestión del "
                      "centro.");
  capa->addWidget(texto);
  auto* exportar = new QPushButton("&Exportar", this);
  exportar->setObjectName("BOK");
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BCancelar");
  capa->addWidget(exportar);
  capa->addWidget(cancelar);
  // The dialog closes after `BOKClick` whatever the outcome, since that method returns nothing; by
  // then its messages have been answered.
  connect(exportar, &QPushButton::clicked, this, [this] {
    BOKClick();
    accept();
  });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 240);
}

// Ends in one of three ways: a failure, which `Proteger` has already shown; an export to the
// exchange folder, told in one long message; or a missing exchange folder, told in a short
// warning. In the long message `FaltanParaElGenerador` is read as holding one or two names, so a
// third would not be shown.
void TExportarForm::BOKClick() {
  // Keeps its initial state when `Exportar` throws, so it is read below only together with
  // `hecho`.
  ResultadoExportacion r;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // `Proteger` turns a standard exception into a message and a false result, so the wait cursor
  // set above is also taken off after such a failure. Each override must be matched by one
  // restore.
  const bool hecho = Proteger(control_.Dialogos(), this,
                              [&] { r = Exportar(control_.Estado().CarpetaDatos, control_.CarpetaIntercambio()); });
  QApplication::restoreOverrideCursor();
  const QString carpeta = QString::fromStdString(control_.CarpetaIntercambio().string());
  if (hecho && r.CarpetaIntercambio) {
    // The end is said only of an export that carried every class.
    QString texto =
        (r.Completa() ? "Exportación terminada en la carpeta '" : "Exportación incompleta en la carpeta '") + carpeta +
        "'.";
    constexpr int kMostradas = 12;
    // Joins at most `kMostradas` names, so a long list does not make the message box too tall.
    // With 15 names it gives the first 12 and " y 3 más"; with 12 or fewer, `mas` is zero or
    // negative and nothing is added.
    auto lista = [](const std::vector<std::string>& v) {
      QStringList l;
      for (int i = 0; i < static_cast<int>(v.size()) && i < kMostradas; ++i)
        l << QString::fromStdString(v[static_cast<std::size_t>(i)]);
      const int mas = static_cast<int>(v.size()) - kMostradas;
      return l.join(", ") + (mas > 0 ? " y " + QString::number(mas) + " más" : QString());
    };
    // Without the tables the generator reads the groups with, the groups stay out.
    if (!r.FaltanParaElGenerador.empty())
      texto += "\n\nLa carpeta de intercambio no tiene " +
               QString::fromStdString(r.FaltanParaElGenerador.size() == 1
                                          ? r.FaltanParaElGenerador[0]
                                          : r.FaltanParaElGenerador[0] + " ni " + r.FaltanParaElGenerador[1]) +
               ", que el generador de horarios lee con los grupos: los grupos organizados (TIPGRUP.DBF, CONEX.DBF) "
               "no se han exportado, y el generador no podrá importarlos. Se han exportado los nombres de las "
               "asignaturas, los profesores, las aulas y los alumnos con sus grupos. Exporte antes los datos del "
               "centro a esa carpeta desde su programa de gestión y exporte otra vez.";
    // Classes whose subject no code proves are not handed to the generator.
    if (!r.ClasesDejadas.empty())
      texto +=
          "\n\nEstas clases no se han exportado al generador de horarios, porque no se puede asegurar cuál "
          "es su asignatura en la carpeta de intercambio: " +
          lista(r.ClasesDejadas) +
          ".\nEl generador no las recibe; añádalas en él a mano, o importe de nuevo los datos en una carpeta "
          "nueva (\"1 - Abrir o importar datos\", \"Importar datos\"), que guarda los códigos enteros.";
    // Groups of courses another export left are kept beside these: those of
    // courses this folder has with no student are said to be so.
    std::vector<std::string> ajenos;
    // Takes the courses without students out of the kept ones, so that no course is told of in
    // both paragraphs. With A, B and C kept and B without students, `ajenos` is A and C, and B
    // appears in the next paragraph. The order of the result is preserved.
    for (const std::string& c : r.CursosConservados)
      if (std::find(r.CursosConservadosSinAlumnos.begin(), r.CursosConservadosSinAlumnos.end(), c) ==
          r.CursosConservadosSinAlumnos.end())
        ajenos.push_back(c);
    if (!ajenos.empty())
      texto += "\n\nLa carpeta de intercambio ya tenía los grupos de " + lista(ajenos) +
               ", que esta carpeta de datos no organiza; se conservan para el generador junto a los de esta.";
    // The whole sentence is chosen by the count, because the verb, the noun and the pronoun change
    // together: one course gives "ese curso no tiene", two or more "esos cursos no tienen".
    if (const std::vector<std::string>& vacios = r.CursosConservadosSinAlumnos; !vacios.empty())
      texto += "\n\nLa carpeta de intercambio ya tenía los grupos de " + lista(vacios) +
               (vacios.size() == 1 ? ", de una exportación anterior; en esta carpeta de datos ese curso no tiene "
                                     "alumnos"
                                   : ", de una exportación anterior; en esta carpeta de datos esos cursos no tienen "
                                     "alumnos") +
               ": se conservan para el generador junto a los de esta.";
    // Courses of the exchange whose name a course of this folder took left it.
    if (!r.CursosSustituidos.empty())
      texto +=
          "\n\nLa carpeta de intercambio tenía estos cursos, que esta carpeta de datos no tiene, con el nombre "
          "de un curso de esta: " +
          lista(r.CursosSustituidos) +
          ". Han salido de la carpeta de intercambio con sus alumnos, sus grupos y sus asignaturas; el curso "
          "de esta carpeta de datos ocupa su lugar.";
    // Codes the exchange folder lost after the import went back with their whole code.
    if (!r.CodigosRecuperados.empty()) {
      // Joined without `lista`, so each code added to the exchange folder is named, however many
      // there are.
      QStringList codigos;
      for (const std::string& c : r.CodigosRecuperados) codigos << QString::fromStdString(c);
      texto += "\n\nEstos códigos ya no estaban en la carpeta de intercambio y se han vuelto a añadir: " +
               codigos.join(", ") + ".";
    }
    // Rows the export could not prove are the organizer's were left as they were.
    if (!r.FilasDejadas.empty()) {
      // This list does go through `lista`, so after the first 12 rows the user sees only how many
      // more were left untouched.
      texto +=
          "\n\nEsta carpeta de datos no guarda los códigos enteros de las asignaturas, los profesores y las "
          "aulas (se importó con una versión anterior, se convirtió del formato antiguo o la hizo el programa "
          "anterior), y la carpeta de intercambio puede haberse escrito de nuevo desde entonces. No se ha "
          "escrito nada en las filas de las que no se puede asegurar de quién son; se han dejado como estaban: " +
          lista(r.FilasDejadas) +
          ".\nPara exportarlas, importe de nuevo los datos en una carpeta nueva (\"1 - Abrir o importar datos\", "
          "\"Importar datos\"): la carpeta nueva guarda los códigos enteros.";
    }
    // Students of the types still without a group get none in the exchange.
    if (!r.PorColocar.empty())
      texto += "\n\nEstos cursos tienen alumnos sin grupo, que el generador de horarios no recibe en ningún grupo: " +
               lista(r.PorColocar) +
               ". Colóquelos en \"5 - Organizar los grupos\" (a mano o con la organización automática) y exporte "
               "otra vez.";
    // Types in groups without a group letter give no group of the exchange.
    if (!r.SinGrupo.empty()) {
      // Also joined in full: the user is asked to move these students by hand, and a shortened
      // list would hide some of the work.
      QStringList cursos;
      for (const std::string& c : r.SinGrupo) cursos << QString::fromStdString(c);
      texto +=
          "\n\nEstos alumnos están en tipos en grupos sin letra de grupo y no se han exportado en ningún "
          "grupo: " +
          cursos.join(", ") + ". Trasládelos a un grupo en \"5 - Organizar los grupos\" y exporte otra vez.";
    }
    // The icon follows the same `Completa()` as the opening sentence, so the two cannot disagree.
    // A new paragraph above does not alter either; whatever should make an export incomplete has
    // to be reflected in `Completa()`.
    control_.Dialogos().Mensaje(this, texto, "Exportar", BotonesGrupos::Aceptar,
                                r.Completa() ? IconoGrupos::Informacion : IconoGrupos::Exclamacion);
  }
  // Without the exchange folder only the groups were rebuilt: the user is told.
  if (hecho && !r.CarpetaIntercambio)
    Atencion(control_.Dialogos(), this,
             "No existe la carpeta de intercambio '" + carpeta +
                 "': solo se han rehecho los grupos; no se ha exportado nada.");
}

}  // namespace vardes::grupos::ui
