/*
 * Works in two stages: PrepararDistribucion fixes the kind and size of the grid, then CeldaDe
 * derives one cell at a time from the model and that descriptor. For a connection the first stage
 * also updates the matrix cells that the second reads, so it has to run first, and again after the
 * sessions change. SesionDeCelda answers clicks from the same data.
 */
#include "solution/distribucion.h"

#include <algorithm>
#include <cstring>

#include "core/conexiones.h"
#include "core/preferencias.h"
#include "platform/text.h"

namespace vardes {

namespace {

// A non-null result also guarantees a subject line in range, so callers index ListaAsig with it
// unchecked.
const TSesion* Real(const Modelo& m, int s) {
  if (!m.ListaSesiones || s < 0 || s > m.UltimaSesion || s >= MaxSesiones) return nullptr;
  const TSesion& x = m.ListaSesiones[s];
  return x.IndAsig >= 0 && x.IndAsig < MaxAsig ? &x : nullptr;
}

// The subject of a line, null when the line or its subject is not real.
const TNomAsg* Materia(const Modelo& m, int32_t linea) {
  if (linea < 0 || linea >= MaxAsig) return nullptr;
  const int32_t n = m.ListaAsig[linea].IndNomAsg;
  return n >= 0 && n < MaxNomAsg ? &m.ListaNomAsg[n] : nullptr;
}

void Colores(CeldaDistribucion& c, const TNomAsg& n) {
  c.Pintada = true;
  c.Fondo = n.ColorFondo;
  c.Letra = n.ColorFuent;
  // The bounded length does not rely on a terminator: MAT gives MA, and a single letter stays
  // single.
  c.Texto.assign(n.Abrev, strnlen(n.Abrev, std::min<std::size_t>(2, sizeof n.Abrev)));
}

int Conexion(const TSesion& x) {
  return x.NConFlex != int16_t(VACIO) ? x.NConFlex : x.NCon;
}

}  // namespace

DistribucionSesiones PrepararDistribucion(Modelo& m, int s, bool completa) {
  DistribucionSesiones d;
  d.Sesion = s;
  const TSesion* x = Real(m, s);
  if (x == nullptr) return d;
  d.Conexion = Conexion(*x);
  if (d.Conexion != int16_t(VACIO) && d.Conexion >= 0 && d.Conexion < MAX_CONEXIONES) {
    AnotarSesionesConex(m, d.Conexion, completa);
    const TConexion& c = m.ListaConexiones[d.Conexion];
    // The extra row holds the group marks and is the only one when the connection has no matrix.
    d.Filas = (c.Matriz ? c.Filas : 0) + 1;
    d.Columnas = UltimaColumnaConex(m, d.Conexion) + 1;
    d.Visible = d.Columnas > 0;
    return d;
  }
  d.Conexion = VACIO;
  d.Filas = 1;
  // The width comes from the line's hours, not from counting sessions, so a column may find no
  // session and keep -1.
  d.Columnas = LeerHoras(text::fieldView(m.ListaAsig[x->IndAsig].NHoras)) / m.UnidadSesion();
  d.Visible = true;
  return d;
}

int SesionDeLinea(const Modelo& m, int linea, int c) {
  if (c < 0 || !m.ListaSesiones) return -1;
  // The countdown moves only on sessions of this line: with c = 2, the third match is returned.
  for (int s = 0; s <= m.UltimaSesion && s < MaxSesiones; ++s)
    if (m.ListaSesiones[s].IndAsig == linea && c-- == 0) return s;
  return -1;
}

CeldaDistribucion CeldaDe(const Modelo& m, const DistribucionSesiones& d, int fila, int columna) {
  CeldaDistribucion c;
  const TSesion* x = Real(m, d.Sesion);
  if (x == nullptr || fila < 0 || columna < 0 || fila >= d.Filas || columna >= d.Columnas) return c;
  if (!d.DeConexion()) {
    if (const TNomAsg* n = Materia(m, x->IndAsig)) Colores(c, *n);
    c.Sesion = SesionDeLinea(m, x->IndAsig, columna);
    if (c.Sesion >= 0) {
      const TSesion& y = m.ListaSesiones[c.Sesion];
      // In a block of 3, positions 0 and 1 reach into the next cell and position 2 ends the bar.
      c.Extender = y.PosBloque < y.LongBloque - 1;
      c.Colocada = y.Inicio >= 0;
    }
    return c;
  }
  const TConexion& k = m.ListaConexiones[d.Conexion];
  if (fila == 0) {
    // The column groups: grey without one, white for odd numbers, black for even.
    c.Marca = c.Pintada = true;
    // The group numbers sit in the Duracion of the row after the matrix's last one, at index
    // k.Filas.
    const TCeldaConex* marca = DameCeldaConex(m, d.Conexion, k.Filas, columna);
    const TCeldaConex* siguiente = DameCeldaConex(m, d.Conexion, k.Filas, columna + 1);
    const int grupo = marca ? marca->Duracion : 255;
    c.Fondo = grupo == 255 ? 0x808080 : grupo % 2 ? 0xFFFFFF : 0;
    // Equal neighbours join, two columns marked 255 included; the grid's last column does not
    // extend even if the matrix goes on.
    c.Extender = marca && siguiente && siguiente->Duracion == marca->Duracion && columna + 1 < d.Columnas;
    return c;
  }
  // The marks row shifts the matrix down by one: grid row 1 is matrix row 0.
  const TCeldaConex* celda = DameCeldaConex(m, d.Conexion, fila - 1, columna);
  if (celda == nullptr) return c;
  const TNomAsg* n = Materia(m, celda->IndAsig);
  if (n == nullptr) return c;
  Colores(c, *n);
  c.Extender = celda->PosBloque < celda->LongBloque - 1;
  c.Colocada = celda->Inicio >= 0;
  c.Sesion = celda->IndSesion >= 0 && celda->IndSesion <= m.UltimaSesion ? celda->IndSesion : -1;
  return c;
}

int SesionDeCelda(const Modelo& m, const DistribucionSesiones& d, int fila, int columna) {
  const TSesion* x = Real(m, d.Sesion);
  if (x == nullptr) return -1;
  // The session itself decides that the line is plain, and the row is then ignored.
  if (x->NCon == int16_t(VACIO) && x->NConFlex == int16_t(VACIO)) return SesionDeLinea(m, x->IndAsig, columna);
  if (fila == 0 || !d.DeConexion()) return -1;
  return CeldaDe(m, d, fila, columna).Sesion;
}

}  // namespace vardes
