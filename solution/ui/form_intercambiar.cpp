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
#include "solution/filas.h"
#include "solution/ui/contexto.h"

namespace vardes::ui {

namespace {

QComboBox* Patron(QWidget* padre, const char* nombre, const Modelo& m, TipoRecurso tipo, const char* clave,
                  const char* titulo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->setToolTip(QString::fromStdString(vardes::Mensaje(clave, titulo)));
  c->addItem("*");
  for (const FilaEntidad& f : FilasDelModelo(m, tipo))
    c->addItem(QString::fromStdString(text::cp1252ToUtf8(f.Abrev)));
  c->setCurrentIndex(0);
  return c;
}

}  // namespace

TFormIntercambiar::TFormIntercambiar(QWidget* padre, const Modelo& m, TipoRecurso tipo, int entidad)
    : QDialog(padre) {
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
  wwDBLookupComboDlgProfes =
      Patron(pagina, "wwDBLookupComboDlgProfes", m, TipoRecurso::Profe, "SListaProf", "Lista de profesores");
  wwDBLookupComboDlgGrupos =
      Patron(pagina, "wwDBLookupComboDlgGrupos", m, TipoRecurso::Grupo, "SListaGrup", "Lista de grupos");
  wwDBLookupComboDlgAulas =
      Patron(pagina, "wwDBLookupComboDlgAulas", m, TipoRecurso::Aula, "SListaAulas", "Lista de aulas");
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
  if (entidad >= 0 && entidad < m.NumRecursos(tipo))
    propia->setEditText(QString::fromStdString(text::cp1252ToUtf8(text::fieldView(m.Lista(tipo)[entidad].Abrev))));
  QPushButton* ok = BotonesAceptar(this, capa, "&OK", "&Cancelar");
  ok->setObjectName("BOKdh");
  if (auto* c = findChild<QPushButton*>("BCancelar")) c->setObjectName("BCancelardh");
}

}  // namespace vardes::ui
