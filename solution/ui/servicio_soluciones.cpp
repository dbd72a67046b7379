/*
 * Sets up the engine and the manual editing that the solution windows share, and connects both to
 * the user interface. Engine messages and questions pass through Anfitrion to the dialog service,
 * while working texts and session lines go to the links in Enlaces. Those links are tested at each
 * call, so they may be set after construction. The model, settings and dialogs are references and
 * must outlive the service.
 */
#include "solution/ui/servicio_soluciones.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <chrono>

#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes::ui {

namespace {
QString U(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

// The engine's host while it checks and diagnoses a manual change: its
// messages become message boxes of the main window, its texts come from the
// language file. No run is made through it.
class ServicioSoluciones::Anfitrion : public AnfitrionGeneracion {
 public:
  explicit Anfitrion(ServicioSoluciones& c) : c_(c) {}
  double Ahora() override {
    // A steady clock does not jump when the system time is changed. Its origin is arbitrary, so
    // only differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion i) override {
    const Icono icono = i == IconoGeneracion::Parada     ? Icono::Error
                        : i == IconoGeneracion::Pregunta ? Icono::Pregunta
                                                         : Icono::Exclamacion;
    c_.Preguntas.mensaje(c_.Principal, U(texto), U(titulo), ui::Botones::Aceptar, icono);
  }
  // The icon asked for is ignored: a question icon is always shown. Button sets other than Aceptar
  // and SiNo become SiNoCancelar, and an answer not matched below counts as Cancelar.
  vardes::Respuesta Preguntar(const char*, const std::string& titulo, const std::string& texto, BotonesPregunta b,
                              IconoGeneracion) override {
    const ui::Botones botones = b == BotonesPregunta::Aceptar ? ui::Botones::Aceptar
                                : b == BotonesPregunta::SiNo  ? ui::Botones::SiNo
                                                              : ui::Botones::SiNoCancelar;
    switch (c_.Preguntas.mensaje(c_.Principal, U(texto), U(titulo), botones, Icono::Pregunta)) {
      case Respuesta::Aceptar:
        return vardes::Respuesta::Aceptar;
      case Respuesta::Si:
        return vardes::Respuesta::Si;
      case Respuesta::No:
        return vardes::Respuesta::No;
      case Respuesta::Cancelar:
        break;
    }
    return vardes::Respuesta::Cancelar;
  }
  std::string Traducir(const char* clave, const char* defecto) override { return vardes::Mensaje(clave, defecto); }

 private:
  ServicioSoluciones& c_;
};

ServicioSoluciones::ServicioSoluciones(Modelo& m, Configuracion& cfg, Dialogos& preguntas, QWidget* principal)
    : M(m), Cfg(cfg), Preguntas(preguntas), Principal(principal) {
  // Each object is handed a reference to an earlier one, so this order matters. The members are
  // declared in the same order and so destroyed in reverse, the editing first and the host last.
  anfitrion_ = std::make_unique<Anfitrion>(*this);
  generador_ = std::make_unique<Generador>(m, *anfitrion_);
  DialogosManual d;
  // Qt stacks override cursors, so each one set must be restored once. The flag espera sees to
  // this: the texts "A", "B" and "" set the cursor once and restore it once.
  d.Trabajando = [this, espera = false](const std::string& texto) mutable {
    if (Enlaces.Estado) Enlaces.Estado(U(texto));
    if (!texto.empty() && !espera) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (texto.empty() && espera) QApplication::restoreOverrideCursor();
    espera = !texto.empty();
  };
  d.LineaSesion = [this](const std::string& texto) {
    if (Enlaces.LineaSesion) Enlaces.LineaSesion(U(texto));
  };
  edicion_ = std::make_unique<EdicionManual>(m, *generador_, d);
}

// Defined here because the unique_ptr needs the complete Anfitrion, which the header only
// declares.
ServicioSoluciones::~ServicioSoluciones() = default;

EdicionManual& ServicioSoluciones::Ed() {
  // The names are copied on each call, so a reference kept from an earlier call shows new names
  // only after Ed runs again.
  for (std::size_t i = 0; i < MAX_DIAS; ++i)
    edicion_->NombresDias[i] = std::string(text::fieldView(Cfg.NombresDias[i]));
  return *edicion_;
}

std::vector<FilaEntidad> ServicioSoluciones::Filas(TipoRecurso tipo) const {
  if (Enlaces.Filas) return Enlaces.Filas(tipo);
  return FilasDelModelo(M, tipo);
}

Respuesta ServicioSoluciones::Mensaje(const QString& texto, Botones b, Icono i) {
  // The qualified name is needed: a plain Mensaje would find this method instead of the
  // translation function.
  return Preguntas.mensaje(Principal, texto, U(vardes::Mensaje("SAtencion", "Atención")), b, i);
}

QPushButton* BotonesAceptar(QDialog* d, QBoxLayout* capa, const char* ok, const char* cancelar) {
  auto* fila = new QHBoxLayout;
  auto* bok = new QPushButton(ok, d);
  bok->setObjectName("BOK");
  bok->setDefault(true);
  auto* bcancelar = new QPushButton(cancelar, d);
  bcancelar->setObjectName("BCancelar");
  // The stretch comes first and takes the spare width, which pushes both buttons to the right.
  fila->addStretch(1);
  fila->addWidget(bok);
  fila->addWidget(bcancelar);
  capa->addLayout(fila);
  QObject::connect(bok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(bcancelar, &QPushButton::clicked, d, &QDialog::reject);
  return bok;
}

}  // namespace vardes::ui
