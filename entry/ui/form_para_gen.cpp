/*
 * Edits a copy of the general parameters in boxes and stores it in the model only after the checks
 * and the user's answers allow it. The constructor fills the boxes from the pending values or from
 * the model, and BOKClick reads them, validates, asks and applies. A structure edit changes the
 * model first, merges the new week into what was typed and then goes through the same OK path. The
 * functions at the end show the dialog anew while its result is 3, carrying the typed values from
 * one instance to the next.
 */
#include "entry/ui/form_para_gen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/configuracion.h"
#include "core/incumplimientos.h"
#include "core/semana.h"
#include "core/ui/dialogos.h"
#include "core/ui/traducir_form.h"
#include "entry/ui/marco_comun.h"
#include "platform/text.h"

namespace vardes::ui {

using namespace marco;

// Shared by all instances. It has to be set before a dialog is built, because the constructor
// decides then whether the structure button is enabled.
std::function<int(QWidget*)> TFormParaGen::EditorEstructura;

namespace {

// The range also bounds values set by code: a QSpinBox with 0..20 given 25 holds 20, so LeerCajas
// cannot return a number outside the limits.
QSpinBox* Caja(QWidget* padre, const char* nombre, int desde, int hasta) {
  auto* c = new QSpinBox(padre);
  c->setObjectName(nombre);
  c->setRange(desde, hasta);
  c->setFixedWidth(60);
  return c;
}

QCheckBox* Opcion(QWidget* padre, const char* nombre, const char* texto) {
  auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
  c->setObjectName(nombre);
  return c;
}

// The buddy makes the label's & shortcut move the focus to the box, so the box has to exist before
// its label.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, QWidget* caja) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(nombre);
  l->setBuddy(caja);
  return l;
}

}  // namespace

TFormParaGen::TFormParaGen(QWidget* padre, Modelo& m, Dialogos& dialogos, Configuracion* config,
                           const ParametrosGenerales* pendientes)
    : QDialog(padre), m_(m), dialogos_(dialogos), config_(config) {
  setObjectName("FormParaGen");
  setWindowTitle(QString::fromUtf8("Parámetros generales"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  EdDias = Caja(this, "EdDias", 1, MAX_DIAS);
  EdHoras = Caja(this, "EdHoras", 1, MAX_HORAS);
  for (int k = 0; k < NUM_CORTES; ++k)
    EdCortes[static_cast<std::size_t>(k)] =
        Caja(this, QString("EdCorte%1").arg(k + 1).toUtf8().constData(), 0, MAX_HORAS);
  EdMaxHoras = Caja(this, "EdMaxHoras", 0, MAX_HORAS);
  EdMinHoras = Caja(this, "EdMinHoras", 0, MAX_HORAS);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(Etiqueta(this, "LDias", "Número de &dias (1..7):", EdDias), 0, 0);
  rejilla->addWidget(EdDias, 0, 1);
  rejilla->addWidget(Etiqueta(this, "LHoras", "Número de &horas (1..20):", EdHoras), 1, 0);
  rejilla->addWidget(EdHoras, 1, 1);
  rejilla->addWidget(Etiqueta(this, "LCortes", "Co&rtes (0..20):", EdCortes[0]), 2, 0);
  auto* cortes = new QHBoxLayout;
  for (QSpinBox* c : EdCortes) {
    c->setFixedWidth(50);
    cortes->addWidget(c);
  }
  cortes->addStretch(1);
  rejilla->addLayout(cortes, 2, 1);
  rejilla->addWidget(Etiqueta(this, "LMaxHoras", "Número &máximo de horas por profesor y día (0..20):", EdMaxHoras), 3,
                     0);
  rejilla->addWidget(EdMaxHoras, 3, 1);
  rejilla->addWidget(Etiqueta(this, "LMinHoras", "Número mí&nimo de horas por profesor y día (0..20):", EdMinHoras), 4,
                     0);
  rejilla->addWidget(EdMinHoras, 4, 1);

  CBMediasHoras = Opcion(this, "CBMediasHoras", "Usar medias horas");
  CBPrGrAs = Opcion(this, "CBPrGrAs", "Usar Vista Pr/Gr/As");
  CBProfIndet = Opcion(this, "CBProfIndet", "Usar profesor indeterminado");
  CBAulaIndet = Opcion(this, "CBAulaIndet", "Usar aula indeterminada");
  CBConexFlex = Opcion(this, "CBConexFlex", "Usar Conexiones flexibles");
  CBMacrosPref = Opcion(this, "CBMacrosPref", "Usar macros para definir preferencias");
  CBNoNuevosNomasgProfGrupAula =
      Opcion(this, "CBNoNuevosNomasgProfGrupAula", "Impedir cambiar nombres de asigs, profes, grupos y aulas.");
  auto* opciones = new QVBoxLayout;
  for (QCheckBox* c :
       {CBMediasHoras, CBPrGrAs, CBProfIndet, CBAulaIndet, CBConexFlex, CBMacrosPref, CBNoNuevosNomasgProfGrupAula})
    opciones->addWidget(c);

  LExplicaCEH = new QLabel(QString::fromUtf8("Si ya existe una solución, cambie el nº de días o de horas pulsando "
                                             "este botón. También puede insertar horas o días manteniendo la "
                                             "solución."),
                           this);
  LExplicaCEH->setObjectName("LExplicaCEH");
  LExplicaCEH->setWordWrap(true);
  BEstructHor = new QPushButton("Cambiar la estructura del horario", this);
  BEstructHor->setObjectName("BEstructHor");
  // The structure editor changes the data set in memory: none for a new one.
  BEstructHor->setEnabled(EditorEstructura != nullptr && m_.Reservado());
  connect(BEstructHor, &QPushButton::clicked, this, [this] { BEstructHorClick(); });
  auto* estructura = new QHBoxLayout;
  estructura->addWidget(LExplicaCEH, 1);
  estructura->addWidget(BEstructHor);

  BOK = new QPushButton("&OK", this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BCancelar = new QPushButton("&Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  // Any result other than 3 ends the loop in Ejecutar; 2 leaves the model untouched by this
  // dialog's boxes.
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);

  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(16, 16, 16, 12);
  capa->addLayout(rejilla);
  capa->addSpacing(8);
  capa->addLayout(opciones);
  capa->addSpacing(8);
  capa->addLayout(estructura);
  capa->addSpacing(8);
  capa->addLayout(botones);

  // The values are copied, so the caller's pointer is needed only during construction.
  pendientes_ = pendientes ? *pendientes : ParametrosDe(m_);
  FormCreate();
}

void TFormParaGen::FormCreate() {
  PonerCajas(pendientes_);
}

// Options are stored as integers: any nonzero value checks its box, and LeerCajas gives it back as
// 1.
void TFormParaGen::PonerCajas(const ParametrosGenerales& p) {
  EdDias->setValue(p.Dias);
  EdHoras->setValue(p.Horas);
  for (int k = 0; k < NUM_CORTES; ++k) EdCortes[static_cast<std::size_t>(k)]->setValue(p.Cortes[k]);
  EdMaxHoras->setValue(p.MaxHoras);
  EdMinHoras->setValue(p.MinHoras);
  CBMediasHoras->setChecked(p.MediasHoras != 0);
  CBPrGrAs->setChecked(p.PrGrAs != 0);
  CBProfIndet->setChecked(p.ProfIndet != 0);
  CBAulaIndet->setChecked(p.AulaIndet != 0);
  CBConexFlex->setChecked(p.ConexFlex != 0);
  CBMacrosPref->setChecked(p.MacrosPref != 0);
  CBNoNuevosNomasgProfGrupAula->setChecked(p.NoNuevosNomasgProfGrupAula != 0);
}

ParametrosGenerales TFormParaGen::LeerCajas() const {
  ParametrosGenerales p;
  p.Dias = EdDias->value();
  p.Horas = EdHoras->value();
  for (int k = 0; k < NUM_CORTES; ++k) p.Cortes[k] = EdCortes[static_cast<std::size_t>(k)]->value();
  p.MaxHoras = EdMaxHoras->value();
  p.MinHoras = EdMinHoras->value();
  p.MediasHoras = CBMediasHoras->isChecked() ? 1 : 0;
  p.PrGrAs = CBPrGrAs->isChecked() ? 1 : 0;
  p.ProfIndet = CBProfIndet->isChecked() ? 1 : 0;
  p.AulaIndet = CBAulaIndet->isChecked() ? 1 : 0;
  p.ConexFlex = CBConexFlex->isChecked() ? 1 : 0;
  p.MacrosPref = CBMacrosPref->isChecked() ? 1 : 0;
  p.NoNuevosNomasgProfGrupAula = CBNoNuevosNomasgProfGrupAula->isChecked() ? 1 : 0;
  return p;
}

// The order matters: first the input faults, then the questions, and the model is written only
// when none of them has returned early. Each early return therefore leaves the model as it was.
void TFormParaGen::BOKClick() {
  ParametrosGenerales p = LeerCajas();
  // The options the lines use stay on, silently.
  OpcionesDeLineas(m_, p);
  // Options forced on by the call above are shown and remembered at once, so the boxes and
  // pendientes_ agree if a No keeps the dialog open.
  PonerCajas(p);
  pendientes_ = p;
  const QString titulo = Tr("SAtencion", "Atención");
  const FalloParametros fallo = ValidarParametros(m_, p);
  if (fallo != FalloParametros::Ninguno) {
    const TextoFallo t = TextoDeFallo(fallo);
    dialogos_.mensaje(this, Tr(t.Clave, t.Texto), titulo, Botones::Aceptar, Icono::Exclamacion);
    const bool mediasHoras = fallo == FalloParametros::AsigMediasHoras || fallo == FalloParametros::SesionesEnMedio ||
                             fallo == FalloParametros::TextosEnMedio;
    if (mediasHoras) {
      // Half hours stay on; nothing is stored.
      CBMediasHoras->setChecked(true);
      pendientes_.MediasHoras = 1;
    }
    // A half-hour fault has been settled by putting the option back, so the dialog ends as
    // cancelled. Other faults give 3, and Ejecutar opens the dialog again with pendientes_ for the
    // user to correct.
    done(mediasHoras ? 2 : 3);
    return;
  }
  // A No to a question keeps the dialog open with what was typed.
  const bool cambiaSemana = p.Dias != m_.Dias || p.Horas != m_.Horas;
  // A week of the same size skips this question. With a new size the user is asked only if the
  // plan would take something out.
  if (cambiaSemana) {
    const PlanRedimension plan = PlanearRedimension(m_, p.Dias, p.Horas);
    if (plan.Cambia() && !ConfirmarQuitar(plan)) return;
  }
  // Asked even when the week keeps its size, since a changed cut alone can leave placed blocks
  // across it.
  if (const std::vector<int32_t> sobreCorte = BloquesNuevosSobreCorte(m_, p);
      !sobreCorte.empty() && !ConfirmarCortes(sobreCorte))
    return;
  // cambiaSemana was worked out before this call because the store makes the model's week equal to
  // p. HorasDeVistas comes after it because it reads the new m_.Horas.
  AplicarParametros(m_, p);
  if (cambiaSemana) HorasDeVistas();
  done(1);
}

// The member hides the free function of the same name, hence the vardes:: qualifier. Without a
// configuration the day is named from an empty string and its number.
std::string TFormParaGen::NombreDia(int d) const {
  return config_ ? vardes::NombreDia(*config_, d) : DiaNombrado(std::string(), d);
}

// Only an explicit Yes counts as consent; any other answer makes BOKClick return without storing.
bool TFormParaGen::ConfirmarQuitar(const PlanRedimension& plan) {
  auto dia = [this](int d) { return NombreDia(d); };
  const std::string texto =
      TextoQuitarDeLaSemana(LineasSesiones(m_, plan.SesionesQuitadas, dia),
                            LineasTextosCelda(m_, plan.TextosQuitados, dia), LineasClausulas(plan.ClausulasQuitadas));
  return dialogos_.mensaje(this, QString::fromStdString(texto), Tr("SAtencion", "Atención"), Botones::SiNo,
                           Icono::Pregunta) == Respuesta::Si;
}

// Nothing is moved here: a Yes only accepts that the listed blocks stay where they are, across the
// cut.
bool TFormParaGen::ConfirmarCortes(const std::vector<int32_t>& bloques) {
  const std::string texto = Mensaje("SBloquesSobreCorte", "Estas clases quedan por encima de un corte del día:") +
                            "\n" + ListaAcotada(LineasSesiones(m_, bloques, [this](int d) { return NombreDia(d); })) +
                            Mensaje("SBloquesSobreCorteSiguen",
                                    "Seguirán colocadas donde están, y las listará «No cumplen prohib.». ¿Seguir?");
  return dialogos_.mensaje(this, QString::fromStdString(texto), Tr("SAtencion", "Atención"), Botones::SiNo,
                           Icono::Pregunta) == Respuesta::Si;
}

// Each cell layout goes back to the whole day, so a narrower range of shown hours is lost: with 8
// hours in the model they all become 1..8. The model must already hold the new week.
void TFormParaGen::HorasDeVistas() {
  if (!config_) return;
  for (TConfCelda& c : config_->ConfCelda) {
    c.PrimeraHora = 1;
    c.UltimaHora = m_.Horas;
  }
}

// Compares the week before and after the editor to tell typed boxes from untouched ones. Say the
// model had 5 days and 6 hours, the user typed 7 hours, and the editor leaves 6 days and 8 hours:
// the days box still equals the old 5 and takes 6, while the typed 7 stays. BOKClick then sees 7
// against 8 and treats it as a further change of the week.
void TFormParaGen::BEstructHorClick() {
  if (!EditorEstructura) return;
  const ParametrosGenerales antes = ParametrosDe(m_);
  ParametrosGenerales p = LeerCajas();
  // Both snapshots above are taken before this call because the editor changes the model itself. A
  // result other than 1 leaves the dialog open with its boxes untouched.
  if (EditorEstructura(this) != 1) return;
  // The week has its new shape and the dialog closes as OK does, storing
  // what was typed with it: a box of the week the user left as it was
  // takes the edited week (the cuts as one).
  estructuraCambiada_ = true;
  const ParametrosGenerales despues = ParametrosDe(m_);
  if (p.Dias == antes.Dias) p.Dias = despues.Dias;
  if (p.Horas == antes.Horas) p.Horas = despues.Horas;
  // One changed cut is enough to keep the whole typed set; old and edited cuts are not mixed.
  if (std::equal(std::begin(p.Cortes), std::end(p.Cortes), std::begin(antes.Cortes)))
    std::copy(std::begin(despues.Cortes), std::end(despues.Cortes), std::begin(p.Cortes));
  PonerCajas(p);
  pendientes_ = p;
  // Needed here as well as in BOKClick: when the boxes took the edited week, p equals the model
  // and BOKClick sees no change of week.
  HorasDeVistas();
  BOKClick();
}

namespace {

// `pendientes` goes in and out: empty, the first dialog loads from the model; afterwards it holds
// the values of the last dialog shown, whatever its result.
int Ejecutar(QWidget* padre, Modelo& m, Dialogos& dialogos, Configuracion* config,
             std::optional<ParametrosGenerales>& pendientes) {
  int r = 0;
  bool estructura = false;
  do {
    TFormParaGen d(padre, m, dialogos, config, pendientes ? &*pendientes : nullptr);
    TraducirForm(&d);
    r = dialogos.ejecutar(&d);
    pendientes = d.Pendientes();
    // Each round builds a new dialog whose flag starts false, so an edit made in an earlier round
    // has to be carried along.
    estructura = estructura || d.EstructuraCambiada();
  } while (r == 3);
  // A structure edit has changed the data set whatever the dialog's end.
  return estructura ? 1 : r;
}

}  // namespace

int EjecutarParaGen(QWidget* padre, Modelo& m, Dialogos& dialogos, Configuracion* config) {
  std::optional<ParametrosGenerales> pendientes;
  return Ejecutar(padre, m, dialogos, config, pendientes);
}

std::optional<ParametrosGenerales> PedirParametrosNuevos(QWidget* padre, const ParametrosGenerales& iniciales,
                                                         Dialogos& dialogos) {
  // An empty model without arrays: nothing of it is read but its counts.
  Modelo vacio;
  std::optional<ParametrosGenerales> p = iniciales;
  // The accepted values come back through p. What OK stores goes into the local model, which is
  // dropped on return, and the null configuration means no cell layouts are changed.
  if (Ejecutar(padre, vacio, dialogos, nullptr, p) != 1) return std::nullopt;
  return p;
}

}  // namespace vardes::ui
