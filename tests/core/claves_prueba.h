#pragma once
// Small data sets for the tests of the run preparation: subject lines given as
// the user types them (abbreviations and patterns, resolved by key
// assignment), a recorder of the messages to the user, and the usual run
// AsignaClav - Numerar - Apila.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/apilado.h"
#include "core/claves.h"
#include "core/conexiones.h"
#include "core/numeracion.h"
#include "modelo_prueba.h"
#include "platform/text.h"

namespace vardes::prueba {

// Records what the preparation tells the user.
struct AvisosGrabados : Avisos {
  std::vector<std::string> mensajes;
  std::vector<IconoMensaje> iconos;
  std::vector<std::string> estados;
  void Mensaje(std::string_view texto, IconoMensaje icono) override {
    mensajes.emplace_back(texto);
    iconos.push_back(icono);
  }
  void Estado(std::string_view texto) override { estados.emplace_back(texto); }
};

// A subject line as typed. Empty texts stay empty; a connection number of -1
// leaves it unset.
struct DatosLinea {
  const char* asig = "MAT";
  const char* grup = "";
  const char* prof = "";
  const char* aula = "";
  const char* nhoras = "2";
  const char* sesi = "2";
  int ncon = -1;
  const char* sesicon = "";
  int nconflex = -1;
  int nivel = -1;
};

inline int NuevaLinea(Modelo& m, const DatosLinea& d) {
  const int i = m.NumAsig++;
  TAsig& a = m.ListaAsig[i];
  a.Id = i;
  text::copyToField(a.Asig, d.asig);
  text::copyToField(a.Grup, d.grup);
  text::copyToField(a.Prof, d.prof);
  text::copyToField(a.Aula[0], d.aula);
  text::copyToField(a.NHoras, d.nhoras);
  text::copyToField(a.Sesi, d.sesi);
  text::copyToField(a.SesiCon, d.sesicon);
  a.NCon = static_cast<int16_t>(d.ncon >= 0 ? d.ncon : VACIO);
  a.NConFlex = static_cast<int16_t>(d.nconflex >= 0 ? d.nconflex : VACIO);
  a.NivelCon = static_cast<int16_t>(d.nivel >= 0 ? d.nivel : VACIO);
  return i;
}

// A model with the given week, subject "MAT", groups G1..G<g>, teachers
// T1..T<p> and rooms R1..R<r>.
inline std::unique_ptr<Modelo> ModeloBase(int grupos = 2, int profes = 2, int aulas = 2, int dias = 5, int horas = 6) {
  auto m = NuevoModelo();
  m->Dias = dias;
  m->Horas = horas;
  AnadirNomAsg(*m, "MAT");
  AnadirNomAsg(*m, "LEN");
  for (int k = 1; k <= grupos; ++k) AnadirRecurso(*m, TipoRecurso::Grupo, ("G" + std::to_string(k)).c_str());
  for (int k = 1; k <= profes; ++k) AnadirRecurso(*m, TipoRecurso::Profe, ("T" + std::to_string(k)).c_str());
  for (int k = 1; k <= aulas; ++k) AnadirRecurso(*m, TipoRecurso::Aula, ("R" + std::to_string(k)).c_str());
  return m;
}

inline int Claves(Modelo& m, Preparacion& p) {
  m.ClavesPendientes = 1;
  return AsignaClav(m, p);
}

// The generation's sequence: keys, numbering, stacking (sessions emptied
// first). Returns 1 when all three succeed.
inline int Preparar(Modelo& m, Preparacion& p, TrabajoNumeracion& t, Comprobador* comprobador = nullptr) {
  LimpiarSesiones(m, 1);
  if (!Claves(m, p)) return 0;
  m.ClavesPendientes = 0;
  if (!Numerar(m, p, t, comprobador)) return 0;
  return Apila(m, p, t);
}

inline const TCeldaConex& CeldaConex(const Modelo& m, int n, int r, int c) {
  const TCeldaConex* x = DameCeldaConex(m, n, r, c);
  EXPECT_NE(x, nullptr) << "cell " << r << "," << c << " of connection " << n;
  static TCeldaConex vacia{};
  return x ? *x : vacia;
}

// The mark row of connection n as numbers (255 for unmarked columns).
inline std::vector<int> Marcas(const Modelo& m, int n, int columnas) {
  std::vector<int> v;
  const TConexion& c = m.ListaConexiones[n];
  for (int col = 0; col < columnas; ++col) v.push_back(CeldaConex(m, n, c.Filas, col).Duracion);
  return v;
}

}  // namespace vardes::prueba
