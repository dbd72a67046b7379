/*
 * Builds the dialog that asks what to exchange in a timetable, without changing the model itself.
 * One tab takes two day and hour positions plus patterns for teacher, group and room; the other
 * takes two classes, each given by subject, group and teacher. The choices stay in the member
 * widgets. Each tab has its own OK button, and the one for teachers closes the dialog with its own
 * result code, so the caller can tell them apart.
 */
#include "solution/ui/form_intercambiar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/traduccion.h"
#include "platform/text.h"
#include "solution/ui/lista_consulta.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString Tr(const char* clave, const char* defecto) {
  return QString::fromStdString(vardes::Mensaje(clave, defecto));
}

// A lookup of a kind: `primera` first ("*" in a pattern, nothing in a
// class), then the rows.
QComboBox* Patron(QWidget* padre, const char* nombre, const Modelo& m, TipoRecurso tipo, const QString& primera = "*") {
  const bool grupo = tipo == TipoRecurso::Grupo;
  // Any kind other than group or teacher gets the title for rooms.
  const QString titulo = grupo                        ? Tr("SListaGrup", "Lista de grupos")
                         : tipo == TipoRecurso::Profe ? Tr("SListaProf", "Lista de profesores")
                                                      : Tr("SListaAulas", "Lista de aulas");
  return ListaConsulta(padre, nombre, titulo, primera, FilasRecurso(m, tipo, ColumnasGrupo::TurnoNivelCursoGrupo));
}

}  // namespace

TFormIntercambiar::TFormIntercambiar(QWidget* padre, const Modelo& m, TipoRecurso tipo, int entidad) : QDialog(padre) {
  setObjectName("FormIntercambiar");
  setWindowTitle("Intercambiar");
  auto* capa = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  capa->addWidget(PageControl);
  auto* pagina = new QWidget(PageControl);
  pagina->setObjectName("TabDiasHoras");
  PageControl->addTab(pagina, QString::fromUtf8("Días y horas"));
  auto* g = new QGridLayout(pagina);
  auto spin = [pagina](const char* nombre, int maximo) {
    auto* s = new QSpinBox(pagina);
    s->setObjectName(nombre);
    // The range starts at 0 because 0 stands for the whole band. In a week of 5 days the day box
    // takes 0 to 5, and day 0 with hour 3 means hour 3 of every day.
    s->setRange(0, maximo);
    s->setValue(0);
    return s;
  };
  // The day's maximum is the week's days.
  EdDia1 = spin("EdDia1", m.Dias);
  EdHora1 = spin("EdHora1", 20);
  EdDia2 = spin("EdDia2", m.Dias);
  EdHora2 = spin("EdHora2", 20);
  g->addWidget(new QLabel(QString::fromUtf8("Día:"), pagina), 0, 0);
  g->addWidget(EdDia1, 0, 1);
  g->addWidget(new QLabel("Hora:", pagina), 0, 2);
  g->addWidget(EdHora1, 0, 3);
  g->addWidget(new QLabel("con", pagina), 1, 0);
  g->addWidget(new QLabel(QString::fromUtf8("Día:"), pagina), 2, 0);
  g->addWidget(EdDia2, 2, 1);
  g->addWidget(new QLabel("Hora:", pagina), 2, 2);
  g->addWidget(EdHora2, 2, 3);
  auto* nota = new QLabel("Poner 0 en días o en horas para que el cambio afecte a toda la banda", pagina);
  nota->setWordWrap(true);
  g->addWidget(nota, 3, 0, 1, 4);
  g->addWidget(new QLabel("para:", pagina), 4, 0);
  wwDBLookupComboDlgProfes = Patron(pagina, "wwDBLookupComboDlgProfes", m, TipoRecurso::Profe);
  wwDBLookupComboDlgGrupos = Patron(pagina, "wwDBLookupComboDlgGrupos", m, TipoRecurso::Grupo);
  wwDBLookupComboDlgAulas = Patron(pagina, "wwDBLookupComboDlgAulas", m, TipoRecurso::Aula);
  g->addWidget(new QLabel("Prof:", pagina), 5, 0);
  g->addWidget(wwDBLookupComboDlgProfes, 5, 1, 1, 3);
  g->addWidget(new QLabel("Grupo:", pagina), 6, 0);
  g->addWidget(wwDBLookupComboDlgGrupos, 6, 1, 1, 3);
  g->addWidget(new QLabel("Aula:", pagina), 7, 0);
  g->addWidget(wwDBLookupComboDlgAulas, 7, 1, 1, 3);
  // The view's entity in the pattern of its kind.
  QComboBox* propia = tipo == TipoRecurso::Profe   ? wwDBLookupComboDlgProfes
                      : tipo == TipoRecurso::Grupo ? wwDBLookupComboDlgGrupos
                                                   : wwDBLookupComboDlgAulas;
  // The range is checked before the list is indexed; outside it all three patterns keep their
  // first entry. Opened from the view of group 4, the group box holds that group's abbreviation
  // and the others stay at \"*\".
  if (entidad >= 0 && entidad < m.NumRecursos(tipo))
    propia->setEditText(QString::fromStdString(text::cp1252ToUtf8(text::fieldView(m.Lista(tipo)[entidad].Abrev))));
  auto* vdh = new QVBoxLayout;
  g->addLayout(vdh, 8, 0, 1, 4);
  QPushButton* ok = BotonesAceptar(this, vdh, "&OK", "&Cancelar");
  ok->setObjectName("BOKdh");
  // The second pair of buttons below brings another BCancelar. Renaming this one now keeps the
  // names distinct and leaves only the new one for the later search.
  if (auto* c = findChild<QPushButton*>("BCancelar")) c->setObjectName("BCancelardh");

  auto* profes = new QWidget(PageControl);
  profes->setObjectName("TabTextoLibre");
  PageControl->addTab(profes, "Profesores");
  auto* gp = new QGridLayout(profes);
  for (int k = 0; k < 2; ++k) {
    auto& clase = k == 0 ? Clase1 : Clase2;
    const QString n = QString::number(k + 1);
    // The bytes of the built name live only until the call returns, so the pointer is good just
    // for the duration of the call. The same holds for the two lookups below.
    clase[0] = ListaConsulta(profes, ("wwDBLookupComboDlgNomAsg" + n).toUtf8().constData(),
                             Tr("SListaNomAsig", "Lista de nombres de asignaturas"), {}, FilasNomAsg(m));
    clase[1] = Patron(profes, ("wwDBLookupComboDlgGrupos" + n).toUtf8().constData(), m, TipoRecurso::Grupo, {});
    clase[2] = Patron(profes, ("wwDBLookupComboDlgProfes" + n).toUtf8().constData(), m, TipoRecurso::Profe, {});
    // Each class takes three rows: 0 to 2 for the first and 4 to 6 for the second, with row 3
    // between them for \"con\".
    const int fila = k * 4;
    gp->addWidget(new QLabel("Asignatura:", profes), fila, 0);
    gp->addWidget(clase[0], fila, 1);
    gp->addWidget(new QLabel("Grupo:", profes), fila + 1, 0);
    gp->addWidget(clase[1], fila + 1, 1);
    gp->addWidget(new QLabel("de profesor:", profes), fila + 2, 0);
    gp->addWidget(clase[2], fila + 2, 1);
    if (k == 0) gp->addWidget(new QLabel("con", profes), 3, 0);
  }
  auto* vp = new QVBoxLayout;
  gp->addLayout(vp, 8, 0, 1, 2);
  QPushButton* okProfes = BotonesAceptar(this, vp, "&OK", "&Cancelar");
  okProfes->setObjectName("BOKProfes");
  // Cuts the button's existing connections to the dialog, so a click ends only with result 6,
  // which differs from QDialog::Accepted. It must come before the connect below, whose context is
  // also this dialog and which would be cut as well.
  disconnect(okProfes, nullptr, this, nullptr);
  connect(okProfes, &QPushButton::clicked, this, [this] { done(6); });
  for (QPushButton* b : findChildren<QPushButton*>("BCancelar")) b->setObjectName("BCancelarProfes");
}

}  // namespace vardes::ui
