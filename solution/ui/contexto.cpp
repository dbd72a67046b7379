#include "solution/ui/contexto.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <QFont>
#include <QLabel>
#include <chrono>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "platform/text.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/form_selec_aula.h"
#include "solution/ui/marco_soluc.h"

namespace vardes::ui {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The engine's host while it checks and diagnoses a manual change: its
// messages become message boxes of the main window, its texts come from the
// language file. No run is made through it.
class ContextoSoluciones::Anfitrion : public AnfitrionGeneracion {
 public:
  explicit Anfitrion(ContextoSoluciones& c) : c_(c) {}
  double Ahora() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion i) override {
    const Icono icono = i == IconoGeneracion::Parada     ? Icono::Error
                        : i == IconoGeneracion::Pregunta ? Icono::Pregunta
                                                         : Icono::Exclamacion;
    c_.Preguntas.mensaje(c_.Principal, U(texto), U(titulo), ui::Botones::Aceptar, icono);
  }
  vardes::Respuesta Preguntar(const char*, const std::string& titulo, const std::string& texto,
                              BotonesPregunta b, IconoGeneracion) override {
    const ui::Botones botones = b == BotonesPregunta::Aceptar ? ui::Botones::Aceptar
                            : b == BotonesPregunta::SiNo  ? ui::Botones::SiNo
                                                          : ui::Botones::SiNoCancelar;
    switch (c_.Preguntas.mensaje(c_.Principal, U(texto), U(titulo), botones, Icono::Pregunta)) {
      case Respuesta::Aceptar: return vardes::Respuesta::Aceptar;
      case Respuesta::Si: return vardes::Respuesta::Si;
      case Respuesta::No: return vardes::Respuesta::No;
      case Respuesta::Cancelar: break;
    }
    return vardes::Respuesta::Cancelar;
  }
  std::string Traducir(const char* clave, const char* defecto) override { return vardes::Mensaje(clave, defecto); }

 private:
  ContextoSoluciones& c_;
};

ContextoSoluciones::ContextoSoluciones(Modelo& m, Configuracion& cfg, Dialogos& preguntas, QWidget* principal)
    : M(m), Cfg(cfg), Preguntas(preguntas), Principal(principal) {
  anfitrion_ = std::make_unique<Anfitrion>(*this);
  generador_ = std::make_unique<Generador>(m, *anfitrion_);
  DialogosManual d;
  d.VerCambios = [this](const MensajesCambios& mensajes) {
    TFormVerCambios f(Principal, *this);
    TraducirForm(&f);
    f.SalvarEstado = Enlaces.SalvarEstado;
    f.Preparar(1, &mensajes);
    return Preguntas.ejecutar(&f);
  };
  d.SeleccionarAula = [this](const PeticionAula& p) {
    TFormSelecAula f(Principal, p);
    TraducirForm(&f);
    RespuestaAula r;
    r.Resultado = Preguntas.ejecutar(&f) == QDialog::Accepted ? 1 : 2;
    r.Aula = f.AulaElegida();
    r.Cualquiera = f.Cualquiera();
    return r;
  };
  d.Trabajando = [this, espera = false](const std::string& texto) mutable {
    if (Enlaces.Estado) Enlaces.Estado(U(texto));
    if (!texto.empty() && !espera) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (texto.empty() && espera) QApplication::restoreOverrideCursor();
    espera = !texto.empty();
  };
  d.LineaSesion = [this](const std::string& texto) {
    if (Enlaces.LineaSesion) Enlaces.LineaSesion(U(texto));
  };
  d.EtiquetaInspector = [this](const std::string& texto) {
    if (Inspector) Inspector->LSesEditada->setText(U(texto));
  };
  edicion_ = std::make_unique<EdicionManual>(m, *generador_, d);
  for (std::size_t i = 0; i < MAX_DIAS; ++i)
    edicion_->NombresDias[i] = std::string(text::fieldView(cfg.NombresDias[i]));
}

ContextoSoluciones::~ContextoSoluciones() = default;

int ContextoSoluciones::ElegirAlternativa(QWidget* padre, const Generador& g) {
  if (Enlaces.Estado) Enlaces.Estado(U(vardes::Mensaje("STrabajando", " - Trabajando . . .")));
  int r = 2;
  {
    TFormVerCambios f(padre, *this, g);
    TraducirForm(&f);
    f.SalvarEstado = Enlaces.SalvarEstado;
    f.Preparar(2, nullptr);
    r = Preguntas.ejecutar(&f);
  }
  if (Enlaces.Estado) Enlaces.Estado(QString());
  if (r == 1) return -Ed().CombinacionActual;
  return r == 3 ? 3 : 2;
}

void ContextoSoluciones::RefrescarTodas() {
  for (auto& m : Marcos)
    if (m) m->RefrescarSolucion();
  // The inspector describes its session as it stands now (a moved one at its
  // new day and hour).
  if (Inspector && !Inspector->isHidden()) Inspector->MostrarSesion();
}

void ContextoSoluciones::SincronizarInfoSesion(int sesion, int texto) {
  const bool deseado = !Activo || Activo->InspectorDeseado(sesion);
  if (!deseado && Inspector) Inspector->hide();
  if (Enlaces.OcultarPanelesDatos) Enlaces.OcultarPanelesDatos();
  if (!deseado) return;
  M.IndTextoActual = texto;
  M.SesionActual = sesion;
  if (!Inspector) {
    if (!Enlaces.MostrarInspector) return;
    Inspector = new TFormInfoSesion(*this);
    TraducirForm(Inspector);
  }
  if (Enlaces.MostrarInspector) Enlaces.MostrarInspector(Inspector);
  Inspector->show();
  Inspector->MostrarSesion();
  if (Activo) Activo->RefrescarSolucion();
}

std::vector<FilaEntidad> ContextoSoluciones::Filas(TipoRecurso tipo) const {
  if (Enlaces.Filas) return Enlaces.Filas(tipo);
  return FilasDelModelo(M, tipo);
}

Respuesta ContextoSoluciones::Mensaje(const QString& texto, Botones b, Icono i) {
  return Preguntas.mensaje(Principal, texto, U(vardes::Mensaje("SAtencion", "Atención")), b, i);
}

QPushButton* BotonesAceptar(QDialog* d, QBoxLayout* capa, const char* ok, const char* cancelar) {
  auto* fila = new QHBoxLayout;
  auto* bok = new QPushButton(ok, d);
  bok->setObjectName("BOK");
  bok->setDefault(true);
  auto* bcancelar = new QPushButton(cancelar, d);
  bcancelar->setObjectName("BCancelar");
  fila->addStretch(1);
  fila->addWidget(bok);
  fila->addWidget(bcancelar);
  capa->addLayout(fila);
  QObject::connect(bok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(bcancelar, &QPushButton::clicked, d, &QDialog::reject);
  return bok;
}

}  // namespace vardes::ui
