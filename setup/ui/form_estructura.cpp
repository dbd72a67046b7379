/*
 * Shows the dialog that inserts or deletes an hour or a day of the week grid, and afterwards a
 * second one listing what the edit took out. The buttons turn the number in their combo into an
 * index from 0. The plan of a deletion and the blocks an hour would split are worked out on the
 * unchanged model, since Ejecutar alters it. Ejecutar keeps the outcome in resultado_ and accepts
 * the dialog, and the modal function at the end reads that outcome through Resultado(). With
 * Preguntas unset, questions count as answered yes and notices are skipped.
 */
#include "setup/ui/form_estructura.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "core/cambio_semana.h"
#include "core/incumplimientos.h"
#include "core/nombres_dias.h"
#include "core/preparacion.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "platform/text.h"

namespace vardes::ui {

namespace {

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  return b;
}

// A section of the dialog: a label, the numbers 1..n and two buttons.
QFrame* Seccion(QWidget* padre, const char* nombre, const char* etiqueta, const char* nombreEtiqueta, QComboBox*& combo,
                const char* nombreCombo, int n, QPushButton* insertar, QPushButton* eliminar) {
  auto* f = new QFrame(padre);
  f->setObjectName(nombre);
  f->setFrameShape(QFrame::StyledPanel);
  // The selector carries the frame's object name because a QLabel is a QFrame too: with the bare
  // type the gradient would also be painted on the label inside.
  f->setStyleSheet(QString("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #dfe6f2, "
                           "stop:1 #f7f9fc); }")
                       .arg(nombre));
  auto* l = new QLabel(QString::fromUtf8(etiqueta), f);
  l->setObjectName(nombreEtiqueta);
  // combo refers to the caller's pointer, so this assignment fills CBHora or CBDia in the dialog.
  combo = new QComboBox(f);
  combo->setObjectName(nombreCombo);
  for (int k = 1; k <= n; ++k) combo->addItem(QString::number(k));
  combo->setCurrentIndex(0);
  // The buttons arrive as children of the dialog and pass to the frame, which owns them from here
  // on.
  insertar->setParent(f);
  eliminar->setParent(f);
  auto* capa = new QHBoxLayout(f);
  capa->addWidget(l);
  capa->addWidget(combo);
  capa->addStretch();
  capa->addWidget(insertar);
  capa->addWidget(eliminar);
  return f;
}

}  // namespace

TFormModifEstructHorario::TFormModifEstructHorario(Modelo& m, Preparacion& p, QWidget* padre, Configuracion* c)
    : QDialog(padre), m_(m), p_(p), c_(c) {
  setObjectName("ModifEstructHorario");
  setWindowTitle(QString::fromUtf8("Modificar la estructura del horario"));
  auto* LTexto = new QLabel(QString::fromUtf8("Puede cambiar  el número de días y de horas, pero tenga en cuenta que "
                                              "algunas sesiones pueden ser  quitadas. Es conveniente guardar el "
                                              "archivo antes de ejecutar esta acción"),
                            this);
  LTexto->setObjectName("LTexto");
  LTexto->setWordWrap(true);
  LTexto->setStyleSheet("color: maroon;");
  auto* BInsertarHora = Boton(this, "BInsertarHora", "Insertar ");
  auto* BEliminarHora = Boton(this, "BEliminarHora", "Eliminar");
  auto* BInsertarDia = Boton(this, "BInsertarDia", "Insertar ");
  auto* BEliminarDia = Boton(this, "BEliminarDia", "Eliminar");
  // One number more than there are hours is offered, so that an hour can go in after the last:
  // with 6 hours the list ends at 7, which becomes index 6, just past the last index 5. The days
  // below follow the same rule.
  auto* horas = Seccion(this, "Draw3D1", "Hora:", "LHora", CBHora, "CBHora", m.Horas + 1, BInsertarHora, BEliminarHora);
  auto* dias = Seccion(this, "Draw3D2", "Dia:", "LDia", CBDia, "CBDia", m.Dias + 1, BInsertarDia, BEliminarDia);
  auto* BCancelar = Boton(this, "BCancelar", "Cancelar");
  connect(BInsertarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarHoraClick);
  connect(BEliminarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarHoraClick);
  connect(BInsertarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarDiaClick);
  connect(BEliminarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarDiaClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(LTexto);
  capa->addWidget(horas);
  capa->addWidget(dias);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BCancelar);
  capa->addLayout(pie);
  setFixedWidth(430);
  // Texts in use, counted over every slot.
  m_.NumTextosCelda = setup::ContarTextosCelda(m_);
}

// Runs the operation on the index behind the number shown (3 gives 2) and closes the dialog with
// OK even when the result says nothing changed. Whoever needs to know that must look at
// resultado_.Cambiado, not at the dialog code.
void TFormModifEstructHorario::Ejecutar(Operacion op, QComboBox* combo) {
  resultado_ = op(m_, p_, t_, combo->currentText().toInt() - 1, c_);
  accept();
}

// An index outside 0 to MAX_DIAS - 1 gives an empty name. Without a configuration the name comes
// from the language's own list, which is in code page 1252 and has to be converted.
std::string TFormModifEstructHorario::NombreDia(int d) const {
  if (d < 0 || d >= MAX_DIAS) return std::string();
  // The qualified name reaches the free function; a plain NombreDia would find this method
  // instead.
  if (c_) return vardes::NombreDia(*c_, d);
  return DiaNombrado(text::cp1252ToUtf8(NombresDelIdioma()[std::size_t(d)]), d);
}

bool TFormModifEstructHorario::SeguirConPartidos() {
  const int hora = CBHora->currentText().toInt() - 1;
  const std::vector<setup::BloquePartido> partidos = setup::BloquesPartidos(m_, hora, true);
  if (partidos.empty() || !Preguntas) return true;
  const std::string lista = ListaAcotada(setup::LineasPartidos(m_, partidos, [this](int d) { return NombreDia(d); }));
  const QString texto = QString::fromStdString(
      Mensaje("SPartirInsertando",
              "Insertar la hora %1 parte en dos estas clases de varias horas, que quedarán con la hora nueva en "
              "medio:\n\n") +
      lista + Mensaje("SSeguirPartiendo", "\n¿Seguir?"));
  // hora counts from 0, so 1 is added back: for a choice of 3 the question speaks of hour 3.
  return Preguntas->mensaje(this, texto.arg(hora + 1), QString::fromStdString(Mensaje("SAtencion", "Atención")),
                            Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
}

// The blocks are fetched before the insertion because they describe the grid as it was; once the
// hour is in, they are already in pieces. The copy is kept for AvisarPartidos, which has to run on
// the changed model.
void TFormModifEstructHorario::BInsertarHoraClick() {
  const std::vector<setup::BloquePartido> partidos =
      setup::BloquesPartidos(m_, CBHora->currentText().toInt() - 1, true);
  if (!SeguirConPartidos()) return;
  Ejecutar(setup::InsertarHora, CBHora);
  if (resultado_.Cambiado) AvisarPartidos(partidos);
}

void TFormModifEstructHorario::AvisarPartidos(const std::vector<setup::BloquePartido>& partidos) {
  if (partidos.empty() || !Preguntas) return;
  // The pieces of a split class are blocks of their own: what they break now
  // (their subject twice on the group's day, above all) is named.
  std::set<int32_t> lineas;
  // Two split blocks of the same line leave one entry in the set. The check below then covers the
  // sessions whose IndAsig is in it, not just the pieces themselves.
  for (const setup::BloquePartido& b : partidos) lineas.insert(b.Linea);
  const std::vector<Incumplimiento> rotas =
      Incumplimientos(m_, [&lineas](const TSesion& x) { return lineas.count(x.IndAsig) > 0; });
  if (rotas.empty()) return;
  const std::vector<std::string> texto = LineasIncumplimientos(m_, rotas, [this](int d) { return NombreDia(d); });
  const QString cabecera = QString::fromStdString(Mensaje(
      "SQuedanIncumpliendo", "Con este cambio, estas sesiones colocadas quedan incumpliendo una condición:\n\n"));
  const QString titulo = QString::fromStdString(Mensaje("SAtencion", "Atención"));
  const QString lista = QString::fromStdString(ListaAcotada(texto));
  // A long list is shown shortened, with all its lines as the detail. The message hangs from the
  // parent window because this dialog has already been accepted by now.
  if (texto.size() > kLineasAcotadas)
    Preguntas->mensajeConDetalle(parentWidget(), cabecera + lista,
                                 QString::fromStdString(ListaAcotada(texto, texto.size())), titulo, Botones::Aceptar,
                                 Icono::Exclamacion);
  else
    Preguntas->mensaje(parentWidget(), cabecera + lista, titulo, Botones::Aceptar, Icono::Exclamacion);
}

// The plan must come from the model as it still is, since its sessions and texts are looked up in
// m_ to name them. An empty plan goes ahead without a question.
bool TFormModifEstructHorario::SeguirEliminando(const setup::PlanEliminar& plan) {
  if (plan.Vacio() || !Preguntas) return true;
  auto dia = [this](int d) { return NombreDia(d); };
  const std::string texto = TextoQuitarDeLaSemana(
      LineasSesiones(m_, plan.Sesiones, dia), LineasTextosCelda(m_, plan.Textos, dia), LineasClausulas(plan.Clausulas));
  return Preguntas->mensaje(this, QString::fromStdString(texto),
                            QString::fromStdString(Mensaje("SAtencion", "Atención")), Botones::SiNo,
                            Icono::Pregunta) == Respuesta::Si;
}

void TFormModifEstructHorario::BEliminarHoraClick() {
  const int hora = CBHora->currentText().toInt() - 1;
  if (!SeguirEliminando(setup::PlanearEliminarHora(m_, hora))) return;
  // A block across the deleted hour keeps its pieces outside it, each a class
  // of its own: what they break now is named, as after an inserted hour.
  // So is each line whose pieces come side by side again and stay split.
  std::vector<setup::BloquePartido> partidos = setup::BloquesPartidos(m_, hora, false);
  Ejecutar(setup::EliminarHora, CBHora);
  // AvisarPartidos reads just the line of an entry, so -1 fills the other value. A line that is
  // already in partidos does no harm, as the set there drops repeats.
  for (int32_t linea : resultado_.SinUnir) partidos.push_back({linea, -1});
  if (resultado_.Cambiado) AvisarPartidos(partidos);
}
// Goes ahead without a question and names nothing afterwards, unlike the other three actions.
void TFormModifEstructHorario::BInsertarDiaClick() {
  Ejecutar(setup::InsertarDia, CBDia);
}
void TFormModifEstructHorario::BEliminarDiaClick() {
  if (SeguirEliminando(setup::PlanearEliminarDia(m_, CBDia->currentText().toInt() - 1)))
    Ejecutar(setup::EliminarDia, CBDia);
}

TFormQuitadoEstructura::TFormQuitadoEstructura(const std::vector<std::string>& liberadas,
                                               const std::vector<std::string>& clausulas, QWidget* padre)
    : QDialog(padre) {
  setObjectName("QuitadoEstructura");
  setWindowTitle(QString::fromStdString(Mensaje("SAtencion", "Atención")));
  auto* capa = new QVBoxLayout(this);
  std::vector<QListWidget*> listas;
  auto seccion = [&](const char* nombre, const char* titulo, const std::vector<std::string>& lineas) {
    // An empty list gets neither title nor box, so the lists measured further down have at least
    // one row.
    if (lineas.empty()) return;
    auto* l = new QLabel(QString::fromUtf8(titulo), this);
    l->setObjectName(QString("L") + nombre);
    l->setWordWrap(true);
    auto* lista = new QListWidget(this);
    lista->setObjectName(nombre);
    for (const std::string& x : lineas) lista->addItem(QString::fromStdString(x));
    capa->addWidget(l);
    // The number of lines is the stretch factor: lists of 10 and 5 lines share spare height two to
    // one, within their minimum and maximum heights.
    capa->addWidget(lista, static_cast<int>(lineas.size()));
    listas.push_back(lista);
  };
  seccion("ListaLiberadas", setup::kTituloLiberadas, liberadas);
  seccion("ListaClausulas", setup::kTituloClausulas, clausulas);
  auto* BAceptar = new QPushButton(QString::fromUtf8("Aceptar"), this);
  BAceptar->setObjectName("BAceptar");
  BAceptar->setDefault(true);
  connect(BAceptar, &QPushButton::clicked, this, &QDialog::accept);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BAceptar);
  capa->addLayout(pie);

  // Each list as tall as its lines as long as the dialog fits in two thirds
  // of the screen; past that the lists share the room and scroll.
  const QScreen* pantalla = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
  const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 800);
  int ancho = 0, contenido = 0, sugerido = 0;
  for (QListWidget* lista : listas) {
    // With rows of 18 pixels and a frame of 1, marco is 6. Ten lines then need 186 pixels, and the
    // minimum height is four rows, 78; a list of two lines has 42 as both minimum and maximum.
    const int fila = std::max(lista->sizeHintForRow(0), 1), marco = 2 * lista->frameWidth() + 4;
    const int alto = fila * lista->count() + marco;
    lista->setMinimumHeight(std::min(alto, fila * 4 + marco));
    lista->setMaximumHeight(alto);
    // Adds up what the layout counts for each list in its own size hint, which is the list's hint
    // held between its minimum and maximum. It is taken out again below.
    sugerido += std::clamp(lista->sizeHint().height(), lista->minimumHeight(), alto);
    contenido += alto;
    // The scroll bar's width is included even if none is needed, so that its appearance does not
    // cover the end of the widest line.
    ancho = std::max(ancho, lista->sizeHintForColumn(0) + marco + lista->verticalScrollBar()->sizeHint().width());
  }
  const QSize capaSugerida = capa->sizeHint();
  // Swaps the lists' suggested heights for their full ones and keeps the rest (titles, button,
  // margins). A hint of 300 with 192 for the lists leaves 108; with 366 of content the dialog
  // wants 474.
  const int alto = capaSugerida.height() - sugerido + contenido;
  resize(std::clamp(std::max(ancho + 2 * capa->contentsMargins().left(), capaSugerida.width()), 360,
                    libre.width() * 2 / 3),
         std::min(alto, libre.height() * 2 / 3));
}

// Preguntas has to be set before the dialog runs, or the edit would go on without asking. The
// result is read by reference from f, which therefore has to outlive the second dialog.
bool EjecutarModifEstructHorario(QWidget* padre, Modelo& m, Preparacion& p, Configuracion& c, Dialogos& d) {
  TFormModifEstructHorario f(m, p, padre, &c);
  f.Preguntas = &d;
  TraducirForm(&f);
  if (d.ejecutar(&f) != QDialog::Accepted) return false;
  // m.Horas is read after the edit, so the layouts get the new last hour. This runs after any OK,
  // also when the operation changed nothing, and replaces a narrower range set earlier.
  for (TConfCelda& conf : c.ConfCelda) {
    conf.PrimeraHora = 1;
    conf.UltimaHora = m.Horas;
  }
  const setup::ResultadoEstructura& r = f.Resultado();
  if (!r.Liberadas.empty() || !r.ClausulasQuitadas.empty()) {
    TFormQuitadoEstructura q(r.LineasLiberadas(m), r.LineasClausulas(), padre);
    TraducirForm(&q);
    d.ejecutar(&q);
  }
  return true;
}

}  // namespace vardes::ui
