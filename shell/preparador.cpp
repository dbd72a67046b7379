/*
 * Runs key assignment, numbering and stacking on a model through the core functions, handing each
 * the one Preparacion kept in Estado. Whatever a step reports goes through the Avisos adapter in
 * it to the window's callbacks, where an unset one drops the text or progress. Numbering and
 * stacking also share one TrabajoNumeracion, kept between calls.
 */
#include "shell/preparador.h"

#include "core/apilado.h"
#include "core/claves.h"
#include "core/comprobaciones_previas.h"
#include "core/numeracion.h"
#include "core/traduccion.h"
#include "entry/comprobacion_datos.h"
#include "entry/entorno_previas.h"

namespace vardes::ui {

namespace {

class AvisosVentana : public Avisos {
 public:
  explicit AvisosVentana(Preparador::Salidas& s) : s_(s) {}
  std::string Traducir(std::string_view clave, std::string_view defecto) override {
    // The qualification is needed: the member Mensaje below hides the free function of that name.
    return vardes::Mensaje(clave, defecto);
  }
  void Mensaje(std::string_view texto, IconoMensaje icono) override {
    if (!s_.mensaje) return;
    Icono i = icono == IconoMensaje::Error         ? Icono::Error
              : icono == IconoMensaje::Exclamacion ? Icono::Exclamacion
              : icono == IconoMensaje::Pregunta    ? Icono::Pregunta
                                                   : Icono::Informacion;
    s_.mensaje(std::string(texto), i);
  }
  void Estado(std::string_view texto) override {
    if (s_.estado) s_.estado(std::string(texto));
  }
  void Progreso(int porcentaje) override {
    if (s_.progreso) s_.progreso(porcentaje);
  }
  std::string NombreDia(int d) override { return s_.dia ? s_.dia(d) : Avisos::NombreDia(d); }

 private:
  Preparador::Salidas& s_;
};

}  // namespace

// Member order matters: avisos keeps a reference to salidas, and preparacion points at avisos, so
// an Estado must stay at one address.
struct Preparador::Estado {
  explicit Estado(Salidas s) : salidas(std::move(s)), avisos(salidas) { preparacion.avisos = &avisos; }
  Salidas salidas;
  AvisosVentana avisos;
  Preparacion preparacion;
  TrabajoNumeracion trabajo;
};

Preparador::Preparador(Salidas salidas) : e_(std::make_unique<Estado>(std::move(salidas))) {}

Preparador::~Preparador() = default;

Preparacion& Preparador::Prep() {
  return e_->preparacion;
}

int Preparador::AsignaClav(Modelo& m) {
  return vardes::AsignaClav(m, e_->preparacion);
}

int Preparador::Numerar(Modelo& m, ComprobacionDatos& datos, const std::function<bool(const std::string&)>& pregunta) {
  const Salidas& s = e_->salidas;
  EntornoPrevias entorno(datos);
  // The caller's question wins over the window's. No copy is made, and both outlive the lambda's
  // use within this call. With neither set, entorno.Pregunta is left unassigned.
  const auto& preguntar = pregunta ? pregunta : s.pregunta;
  if (preguntar) entorno.Pregunta = [&preguntar](std::string_view t) { return preguntar(std::string(t)); };
  entorno.Paneles = s.paneles;
  entorno.Dia = s.dia;
  ComprobacionesPrevias previas(entorno);
  return vardes::Numerar(m, e_->preparacion, e_->trabajo, &previas);
}

int Preparador::Apila(Modelo& m) {
  return vardes::Apila(m, e_->preparacion, e_->trabajo);
}

}  // namespace vardes::ui
