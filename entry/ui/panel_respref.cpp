/*
 * Counts, for each half hour of the week, how often records matching four patterns are free or
 * forbidden, and shows the counts in a grid. The constructor builds the widgets, and each time the
 * page is shown the pattern lists are filled again from the model. Pressing a kind button reads
 * the patterns, has RecuentoPreferencias fill a flat table and writes that table cell by cell. The
 * patterns and the grid are the only state kept between presses.
 */
#include "entry/ui/panel_respref.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "core/configuracion.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;

// The order of these arrays fixes the index of each box in Patrones: 0 subject, 1 group, 2
// teacher, 3 room. TabResPrefShow fills the boxes and BResPrefClick passes their texts by the same
// indexes, so a new order must be made in all three places.
TabResPref::TabResPref(TMarcoDatos& marco, QWidget* padre) : QWidget(padre), marco_(marco) {
  setObjectName("PaginaResPref");
  auto* capa = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  const char* nombres[] = {"wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgGrupos1", "wwDBLookupComboDlgProfes1",
                           "wwDBLookupComboDlgAulas1"};
  const char* etiquetas[] = {"Asig:", "Grupo:", "Profesor:", "Aula:"};
  for (std::size_t i = 0; i < Patrones.size(); ++i) {
    auto* l = new QLabel(etiquetas[i], this);
    Patrones[i] = new QComboBox(this);
    Patrones[i]->setObjectName(nombres[i]);
    Patrones[i]->setEditable(true);
    Patrones[i]->setMinimumWidth(90);
    Patrones[i]->setEditText("*");
    l->setBuddy(Patrones[i]);
    arriba->addWidget(l);
    arriba->addWidget(Patrones[i]);
  }
  arriba->addStretch(1);
  capa->addLayout(arriba);
  auto* tipos = new QGroupBox("Preferencias de:", this);
  tipos->setObjectName("RGPrefDe");
  auto* h = new QHBoxLayout(tipos);
  const std::pair<const char*, const char*> botones[] = {
      {"BPrefAsig", "Asignaturas"}, {"BPrefGrup", "Grupos"}, {"BPrefProf", "Profesores"}, {"BPrefAula", "Aulas"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(botones[i].second, tipos);
    b->setObjectName(botones[i].first);
    b->setProperty("Tag", i + 1);
    // The lambda takes i by value, since the loop variable is gone when the click comes. Button 0
    // sends 1 and button 3 sends 4.
    connect(b, &QPushButton::clicked, this, [this, i] { BResPrefClick(i + 1); });
    h->addWidget(b);
  }
  h->addStretch(1);
  capa->addWidget(tipos);
  SGResPref = new QTableWidget(this);
  SGResPref->setObjectName("SGResPref");
  SGResPref->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGResPref->horizontalHeader()->hide();
  SGResPref->verticalHeader()->hide();
  capa->addWidget(SGResPref, 1);
}

void TabResPref::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  TabResPrefShow();
}

void TabResPref::TabResPrefShow() {
  marco_.Tablas().TablaActual = nullptr;
  marco_.InhabilitarEdicion();
  marco_.Paneles().OcultarPaneles();
  const Modelo& m = marco_.Ventana().Datos();
  // The lists offer the abbreviations of the model.
  auto llenar = [](QComboBox* c, std::vector<QString> v) {
    // Signals stay blocked until the lambda returns, so nothing connected to the box reacts to the
    // half-filled list.
    QSignalBlocker b(c);
    c->clear();
    c->addItem("*");
    for (const QString& s : v) c->addItem(s);
    c->setEditText("*");
  };
  std::vector<QString> asig, grup, prof, aula;
  // Both bounds are needed: the count says how many entries are in use, and the maximum keeps the
  // index inside the array. Entries with Id VACIO are skipped and leave no blank item.
  for (int i = 0; i < m.NumNomAsg && i < MaxNomAsg; ++i)
    if (m.ListaNomAsg[i].Id != VACIO) asig.push_back(DesdeTabla(m.ListaNomAsg[i].Abrev));
  auto recursos = [&](TipoRecurso t, std::vector<QString>& v) {
    for (int i = 0; i < m.NumRecursos(t) && i < Modelo::MaxRecursos(t); ++i)
      if (m.Lista(t)[i].Id != VACIO) v.push_back(DesdeTabla(m.Lista(t)[i].Abrev));
  };
  recursos(TipoRecurso::Grupo, grup);
  recursos(TipoRecurso::Profe, prof);
  recursos(TipoRecurso::Aula, aula);
  llenar(Patrones[0], asig);
  llenar(Patrones[1], grup);
  llenar(Patrones[2], prof);
  llenar(Patrones[3], aula);
}

// Any tag is accepted: it is clamped to 1..4 before becoming the zero-based kind, so 3 gives 2, 0
// gives 0 and 9 gives 3.
void TabResPref::BResPrefClick(int tag) {
  const Modelo& m = marco_.Ventana().Datos();
  const TipoRecuento tipo = static_cast<TipoRecuento>(std::clamp(tag, 1, 4) - 1);
  std::array<std::string, 4> pat;
  // The cut to ten characters comes before the trim, so leading blanks use up places: two blanks
  // and ten letters leave a pattern of eight letters.
  for (std::size_t i = 0; i < pat.size(); ++i) pat[i] = ParaTabla(Patrones[i]->currentText().left(10).trimmed());
  // The counting function gets a bare pointer and no size, so the buffer has the full MAX_RECUENTO
  // entries whatever the length of the week.
  std::vector<TRecuentoHora> tabla(MAX_RECUENTO);
  marco_.Ventana().TextoEstado(Tr("SCalculando", " - Trabajando . . ."));
  RecuentoPreferencias(m, pat[0], pat[1], pat[2], pat[3], tipo, tabla.data());
  marco_.Ventana().TextoEstado(QString());
  const int dias = m.Dias, horas = m.Horas;
  SGResPref->clear();
  SGResPref->setFont(marco_.Ventana().FuenteRejillas());
  // One column for the hour and two for each day, with three heading rows above the hours: 5 days
  // of 8 hours make 11 columns and 11 rows.
  SGResPref->setColumnCount(2 * dias + 1);
  SGResPref->setRowCount(horas + 3);
  const int ancho = QFontMetrics(SGResPref->font()).horizontalAdvance("O0000000");
  for (int c = 0; c <= 2 * dias; ++c) {
    SGResPref->setColumnWidth(c, ancho);
    // Without half hours the second column of each day (2, 4, 6...) is hidden but still filled.
    // Column 0 is even too, hence the test c > 0.
    SGResPref->setColumnHidden(c, m.MediasHoras == 0 && c > 0 && c % 2 == 0);
  }
  auto poner = [&](int f, int c, const QString& t) {
    auto* item = new QTableWidgetItem(t);
    if (f < 3 || c == 0) item->setBackground(SGResPref->palette().color(QPalette::Button));
    SGResPref->setItem(f, c, item);
  };
  const Configuracion& conf = marco_.Ventana().Principal().ConfiguracionActual();
  for (int d = 0; d < dias; ++d) {
    // Day d owns columns 2d+1 and 2d+2: day 0 has 1 and 2, day 4 has 9 and 10.
    poner(0, 2 * d + 1, QString::fromStdString(NombreDia(conf, d)));
    poner(0, 2 * d + 2, QString());
    if (m.MediasHoras) {
      poner(1, 2 * d + 1, QString::fromUtf8("1ª/2"));
      poner(1, 2 * d + 2, QString::fromUtf8("2ª/2"));
    }
    poner(2, 2 * d + 1, ".p/xz");
    poner(2, 2 * d + 2, ".p/xz");
  }
  poner(1, 0, Tr("SHora", "Hora"));
  for (int h = 0; h < horas; ++h) {
    poner(h + 3, 0, QString::asprintf("%2d", h + 1));
    for (int d = 0; d < dias; ++d) {
      // The table runs day by day with the model's hours as the stride: with 8 hours, day 2 and
      // hour 3 (both from zero) are entry 19. RecuentoPreferencias must fill it with this same
      // stride.
      const TRecuentoHora& r = tabla[static_cast<std::size_t>(std::ptrdiff_t{d} * horas + h)];
      poner(h + 3, 2 * d + 1, QString::asprintf("%d/%d", r.LibresPrimera, r.ProhibidasPrimera));
      poner(h + 3, 2 * d + 2, QString::asprintf("%d/%d", r.LibresSegunda, r.ProhibidasSegunda));
    }
  }
}

}  // namespace vardes::ui
