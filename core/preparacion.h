#pragma once
// What the preparation steps share: the working state a run's preparation
// keeps beside the model (Preparacion), the small interface through which the
// steps talk to the user (Avisos), and the helpers that key assignment
// (core/claves.h) and the connection matrices (core/conexiones.h) both use.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mensajes.h"
#include "core/modelo.h"

namespace vardes {

// ---------------------------------------------------------------------------
// Messages to the user

// What the preparation steps need from the window that runs them. Every
// default does nothing (or returns the Spanish default text), so a headless
// caller may pass none.
struct Avisos {
  virtual ~Avisos() = default;
  // The text of a message key in the current language; `defecto` is the
  // Spanish text used when the key is missing.
  virtual std::string Traducir(std::string_view clave, std::string_view defecto) {
    (void)clave;
    return std::string(defecto);
  }
  // A message box with an OK button under the "Atención" title.
  virtual void Mensaje(std::string_view texto, IconoMensaje icono) {
    (void)texto;
    (void)icono;
  }
  // The first panel of the status line with the hourglass cursor; an empty
  // text clears the panel and restores the default cursor.
  virtual void Estado(std::string_view texto) { (void)texto; }
  // The progress meter, 0 to 100.
  virtual void Progreso(int porcentaje) { (void)porcentaje; }
  // The name of day d (0 Monday) as the week grid labels it; by default the
  // language's name.
  virtual std::string NombreDia(int d);
};

// The message "MEMORIA INSUFICIENTE " followed by the marker of the routine
// that failed (for example "EN APILA"), with the exclamation icon.
void MemoriaInsuficiente(Avisos& avisos, std::string_view marcador);

// ---------------------------------------------------------------------------
// Working state of the preparation

// Shift counters of the rows of a flexible connection kept between calls of
// ReorganizarConexion (rows 1 to 9; entry 0 unused).
inline constexpr int NUM_GIRO_FILAS = 10;

// What key assignment, the connection matrices and stacking keep between
// calls, beside the model. The program owns one for its model.
struct Preparacion {
  // Where messages go; null sends them nowhere.
  Avisos* avisos = nullptr;
  // Member lines of each connection after the last key assignment.
  uint8_t CuentaAsigConex[MAX_CONEXIONES] = {};
  // A connection whose matrix the next key assignment rebuilds from the
  // patterns without taking back the previous arrangement; VACIO for none.
  int32_t ConexionRedistribuir = VACIO;
  // The last block id handed out; restarted for every connection built and
  // continued by stacking.
  int32_t ContadorBloques = -1;
  // Shift counters of ReorganizarConexion; the distribution panel zeroes them.
  int32_t GiroFilas[NUM_GIRO_FILAS] = {};
  // 1 for a column of the connection being reorganised with no placed session.
  int32_t ColumnasLibres[MAX_CELDAS] = {};

  Avisos& Av();
};

// ---------------------------------------------------------------------------
// Helpers shared by the preparation steps

// A connection number that names an array entry (0 to 999); -1 otherwise
// (VACIO and out-of-range values alike).
inline int NumeroConexion(int32_t ncon) {
  return ncon >= 0 && ncon < MAX_CONEXIONES ? static_cast<int>(ncon) : -1;
}
// True for the marks '(' ')' '.' of a decoded pattern (not session lengths).
inline bool EsMarcaPatron(int e) {
  return e == '(' || e == ')' || e == '.';
}
// True for a decoded element that is a session length.
inline bool EsLongitudPatron(int e) {
  return e > 0 && e != '*' && !EsMarcaPatron(e);
}

// Frees the key records.
void LiberarClavesAsig(Modelo& m);

}  // namespace vardes
