#include "core/archivo_datos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/archivo_datos_interno.h"
#include "core/archivo_legado.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/conexiones.h"
#include "core/cuadros.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;
using archivo::Escritor;
using archivo::Lector;
using namespace datos_interno;

namespace {

constexpr int kEnterosCabecera = 30;
constexpr int kEnterosCabeceraAntigua = 15;

// ---------------------------------------------------------------------------
// Writing, one record at a time in the layout of format "O".

void escribirNomAsg(Escritor& w, const TNomAsg& n) {
  w.i32(n.Id);
  w.bytes(n.Nombre, sizeof n.Nombre);
  w.bytes(n.Abrev, sizeof n.Abrev);
  w.bytes(n.Abrev8, sizeof n.Abrev8);
  w.i8(n.Pond);
  w.i32(n.ColorFondo);
  w.i32(n.EstiloFond);
  w.i32(n.ColorFuent);
  w.i32(n.Activ);
}

void escribirRecurso(Escritor& w, const TRecurso& r) {
  w.i32(r.Id);
  w.i32(r.N);
  w.bytes(r.Nombre, sizeof r.Nombre);
  w.bytes(r.Abrev, sizeof r.Abrev);
  w.i32(r.MaxHDia);
  w.i32(r.MinHDia);
  w.bytes(r.Depart, sizeof r.Depart);
  w.bytes(r.Pref, sizeof r.Pref);
  w.bytes(r.Cuadro, sizeof r.Cuadro);
  w.ceros(2 + 4);  // padding and the grid pointer
  w.i32(r.Reservado[0]);
  w.i32(r.Reservado[1]);
}

void escribirAsig(Escritor& w, const TAsig& a) {
  w.i32(a.Id);
  w.bytes(a.Asig, sizeof a.Asig);
  w.bytes(a.Grup, sizeof a.Grup);
  w.bytes(a.Prof, sizeof a.Prof);
  w.bytes(a.Aula, sizeof a.Aula);
  w.bytes(a.Activ, sizeof a.Activ);
  w.ceros(1);
  w.i32(a.IndNomAsg);
  w.i32(a.IndGrupo);
  w.i32(a.IndProfe);
  w.i32(a.IndAula);
  w.i32(a.IndActiv);
  w.c(a.Edificio);
  w.bytes(a.NHoras, sizeof a.NHoras);
  w.bytes(a.Sesi, sizeof a.Sesi);
  w.i16(a.NAlum);
  w.c(a.Tipo);
  w.ceros(1);
  w.i16(a.NCon);
  w.i16(a.NConFlex);
  w.c(a.TipoConexAntiguo);
  w.ceros(1);
  w.i16(a.NivelCon);
  w.bytes(a.SesiCon, sizeof a.SesiCon);
  w.bytes(a.Pref, sizeof a.Pref);
  w.bytes(a.Cuadro, sizeof a.Cuadro);
}

void escribirAsigProf(Escritor& w, const TAsigProf& a) {
  w.i32(a.Id);
  w.i32(a.IndNomAsg);
  w.bytes(a.Asig, sizeof a.Asig);
  w.bytes(a.Nivel, sizeof a.Nivel);
  w.bytes(a.Curso, sizeof a.Curso);
  w.ceros(3);
  for (int32_t p : a.IndProfes) w.i32(p);
  w.bytes(a.Pr, sizeof a.Pr);
  for (int8_t g : a.NGr) w.i8(g);
  for (uint8_t g : a.NGrUsados) w.u8(g);
  w.ceros(2);
}

void escribirAsigDepart(Escritor& w, const TAsigDepart& a) {
  w.i32(a.Id);
  w.u8(a.Marca);
  w.bytes(a.Depart, sizeof a.Depart);
  w.ceros(2);
  w.i32(a.IndNomAsg);
  w.bytes(a.Asig, sizeof a.Asig);
  w.bytes(a.Nivel, sizeof a.Nivel);
  w.bytes(a.Curso, sizeof a.Curso);
  w.bytes(a.NHoras, sizeof a.NHoras);
  w.bytes(a.Sesi, sizeof a.Sesi);
  w.c(a.Tipo);
  w.ceros(1);
  w.i32(a.NGrupos);
  w.i32(a.THoras);
  w.bytes(a.TextoGrupos, sizeof a.TextoGrupos);
  w.u8(a.ProfIndeterminado);
  w.ceros(2);
  for (int32_t p : a.IndProfes) w.i32(p);
  w.bytes(a.Pr, sizeof a.Pr);
  w.ceros(2);
  for (int32_t g : a.NGr) w.i32(g);
  w.bytes(a.Gr, sizeof a.Gr);
  w.ceros(2);
}

void escribirCabeceraConexion(Escritor& w, const TConexion& c, int32_t filas, int32_t columnas) {
  w.ceros(4);  // member list pointer
  w.i32(c.ColorFondo);
  w.i32(c.EstiloFond);
  w.i32(c.ColorFuent);
  w.i32(c.TipoDistrib);
  w.ceros(4);  // matrix pointer
  w.i32(filas);
  w.i32(columnas);
}

void escribirCelda(Escritor& w, const TCeldaConex& c) {
  w.i32(c.IndAsig);
  w.u8(c.Duracion);
  w.ceros(1);
  w.i16(c.PosBloque);
  w.i16(c.LongBloque);
  w.i16(c.ColBloque);
  w.i16(c.NCon);
  w.i16(c.IdBloque);
  w.i32(c.Inicio);
  w.i32(c.IndSesion);
}

void escribirSesion(Escritor& w, const TSesion& s) {
  for (int32_t v : {s.IndAsig, s.IndNomAsg, s.IndGrupo, s.IndProfe, s.IndProfeElegido, s.IndProfeGuardado, s.IndAula,
                    s.IndAulaElegida, s.IndAulaGuardada, s.IndGrupoReasig, s.IndProfeReasig, s.IndAulaReasig,
                    s.IndAsigProf, s.Siguiente})
    w.i32(v);
  w.u8(s.Marcas);
  w.ceros(3);
  w.i32(s.Inicio);
  w.i8(s.Duracion);
  w.ceros(3);
  w.i32(s.NAlum);
  w.c(s.Tipo);
  w.ceros(1);
  w.i16(s.ColBloque);
  w.i16(s.PosBloque);
  w.i16(s.LongBloque);
  w.i16(s.IdBloque);
  w.c(s.Edificio);
  w.ceros(1);
  w.i16(s.NCon);
  w.i16(s.NConFlex);
  w.i16(s.NivelCon);
  w.u8(s.Disgregada);
  w.u8(s.FilaConex);
  w.u8(s.ColConex);
  w.ceros(3);
  w.i32(s.Emparejada);
}

void escribirTextoCelda(Escritor& w, const TTextoCelda& t) {
  w.i16(t.Posicion);
  w.ceros(2);
  w.i32(t.IndProfe);
  w.i32(t.IndGrupo);
  w.i32(t.IndAula);
  w.bytes(t.Texto, sizeof t.Texto);
  w.ceros(2);
}

void escribirComentario(Escritor& w, const TComentario& c) {
  w.c(c.Tipo);
  w.ceros(3);
  w.i32(c.IdRecurso);
  w.bytes(c.Texto, sizeof c.Texto);
}

// The stored width of a connection: 1 + the last column (over the member rows)
// holding a subject line, at least 1.
int32_t columnasUsadas(const TConexion& c) {
  int32_t ultima = -1;
  for (int32_t f = 0; f < c.Filas; ++f)
    for (int32_t k = 0; k < c.Columnas; ++k) {
      int32_t a = c.Matriz[static_cast<std::size_t>(f) * c.Columnas + k].IndAsig;
      if (a >= 0 && a < MaxAsig && k > ultima) ultima = k;
    }
  return ultima + 1 > 0 ? ultima + 1 : 1;
}

bool tieneCeldas(const TConexion& c) {
  return c.Filas > 0 && c.Columnas > 0 && c.Matriz != nullptr;
}

// ---------------------------------------------------------------------------
// Reading format "O", one record at a time.

void leerNomAsg(Lector& r, TNomAsg& n) {
  n.Id = r.i32();
  LeerCampo(r, n.Nombre);
  LeerCampo(r, n.Abrev);
  LeerCampo(r, n.Abrev8);
  n.Pond = r.i8();
  n.ColorFondo = r.i32();
  n.EstiloFond = r.i32();
  n.ColorFuent = r.i32();
  n.Activ = r.i32();
}

void leerRecurso(Lector& r, TRecurso& x) {
  x.Id = r.i32();
  x.N = r.i32();
  r.bytes(x.Nombre, sizeof x.Nombre);  // groups keep five texts here
  archivo::terminar(x.Nombre);
  LeerCampo(r, x.Abrev);
  x.MaxHDia = r.i32();
  x.MinHDia = r.i32();
  LeerCampo(r, x.Depart);
  LeerCampo(r, x.Pref);
  r.bytes(x.Cuadro, sizeof x.Cuadro);
  r.saltar(2 + 4);
  x.Reservado[0] = r.i32();
  x.Reservado[1] = r.i32();
}

void leerAsig(Lector& r, TAsig& a) {
  a.Id = r.i32();
  LeerCampo(r, a.Asig);
  LeerCampo(r, a.Grup);
  LeerCampo(r, a.Prof);
  for (auto& au : a.Aula) LeerCampo(r, au);
  LeerCampo(r, a.Activ);
  r.saltar(1);
  a.IndNomAsg = r.i32();
  a.IndGrupo = r.i32();
  a.IndProfe = r.i32();
  a.IndAula = r.i32();
  a.IndActiv = r.i32();
  a.Edificio = r.c();
  LeerCampo(r, a.NHoras);
  LeerCampo(r, a.Sesi);
  a.NAlum = r.i16();
  a.Tipo = r.c();
  r.saltar(1);
  a.NCon = r.i16();
  a.NConFlex = r.i16();
  a.TipoConexAntiguo = r.c();
  r.saltar(1);
  a.NivelCon = r.i16();
  LeerCampo(r, a.SesiCon);
  LeerCampo(r, a.Pref);
  r.bytes(a.Cuadro, sizeof a.Cuadro);
}

void leerAsigProf(Lector& r, TAsigProf& a) {
  a.Id = r.i32();
  a.IndNomAsg = r.i32();
  LeerCampo(r, a.Asig);
  LeerCampo(r, a.Nivel);
  LeerCampo(r, a.Curso);
  r.saltar(3);
  for (auto& p : a.IndProfes) p = r.i32();
  for (auto& p : a.Pr) LeerCampo(r, p);
  for (auto& g : a.NGr) g = r.i8();
  for (auto& g : a.NGrUsados) g = r.u8();
  r.saltar(2);
}

void leerAsigDepart(Lector& r, TAsigDepart& a) {
  a.Id = r.i32();
  a.Marca = r.u8();
  LeerCampo(r, a.Depart);
  r.saltar(2);
  a.IndNomAsg = r.i32();
  LeerCampo(r, a.Asig);
  LeerCampo(r, a.Nivel);
  LeerCampo(r, a.Curso);
  LeerCampo(r, a.NHoras);
  LeerCampo(r, a.Sesi);
  a.Tipo = r.c();
  r.saltar(1);
  a.NGrupos = r.i32();
  a.THoras = r.i32();
  LeerCampo(r, a.TextoGrupos);
  a.ProfIndeterminado = r.u8();
  r.saltar(2);
  for (auto& p : a.IndProfes) p = r.i32();
  for (auto& p : a.Pr) LeerCampo(r, p);
  r.saltar(2);
  for (auto& g : a.NGr) g = r.i32();
  for (auto& g : a.Gr) LeerCampo(r, g);
  r.saltar(2);
}

void leerCelda(Lector& r, TCeldaConex& c) {
  c.IndAsig = r.i32();
  c.Duracion = r.u8();
  r.saltar(1);
  c.PosBloque = r.i16();
  c.LongBloque = r.i16();
  c.ColBloque = r.i16();
  c.NCon = r.i16();
  c.IdBloque = r.i16();
  c.Inicio = r.i32();
  c.IndSesion = r.i32();
}

void leerSesion(Lector& r, TSesion& s) {
  for (int32_t* v : {&s.IndAsig, &s.IndNomAsg, &s.IndGrupo, &s.IndProfe, &s.IndProfeElegido, &s.IndProfeGuardado,
                     &s.IndAula, &s.IndAulaElegida, &s.IndAulaGuardada, &s.IndGrupoReasig, &s.IndProfeReasig,
                     &s.IndAulaReasig, &s.IndAsigProf, &s.Siguiente})
    *v = r.i32();
  s.Marcas = r.u8();
  r.saltar(3);
  s.Inicio = r.i32();
  s.Duracion = r.i8();
  r.saltar(3);
  s.NAlum = r.i32();
  s.Tipo = r.c();
  r.saltar(1);
  s.ColBloque = r.i16();
  s.PosBloque = r.i16();
  s.LongBloque = r.i16();
  s.IdBloque = r.i16();
  s.Edificio = r.c();
  r.saltar(1);
  s.NCon = r.i16();
  s.NConFlex = r.i16();
  s.NivelCon = r.i16();
  s.Disgregada = r.u8();
  s.FilaConex = r.u8();
  s.ColConex = r.u8();
  r.saltar(3);
  s.Emparejada = r.i32();
}

void leerTextoCelda(Lector& r, TTextoCelda& t) {
  t.Posicion = r.i16();
  r.saltar(2);
  t.IndProfe = r.i32();
  t.IndGrupo = r.i32();
  t.IndAula = r.i32();
  for (auto& l : t.Texto) LeerCampo(r, l);
  r.saltar(2);
}

void leerComentario(Lector& r, TComentario& c) {
  c.Tipo = r.c();
  r.saltar(3);
  c.IdRecurso = r.i32();
  LeerCampo(r, c.Texto);
}

// ---------------------------------------------------------------------------
// Conversions of the letters "H" to "N".

void leerNomAsgHN(Lector& r, TNomAsg& n, bool conActiv) {
  n = TNomAsg{};
  n.Id = r.i32();
  LeerCampo(r, n.Nombre, sizeof n.Nombre, 41);
  LeerCampo(r, n.Abrev, sizeof n.Abrev, 5);
  LeerCampo(r, n.Abrev8, sizeof n.Abrev8, 9);
  n.Pond = r.i8();
  n.ColorFondo = r.i32();
  n.EstiloFond = r.i32();
  n.ColorFuent = r.i32();
  n.Activ = conActiv ? r.i32() : 0;
}

// Entity records of 432 (letters "H" to "J") or 440 bytes ("K" to "N").
void leerRecursoHN(Lector& r, TRecurso& x, bool conReservados) {
  int32_t* ocupacion = x.Ocupacion;
  std::memset(static_cast<void*>(&x), 0, sizeof x);
  x.Ocupacion = ocupacion;
  x.Id = r.i32();
  x.N = r.i32();
  r.bytes(x.Nombre, 41);  // the text area, groups' five texts included
  x.Nombre[40] = 0;
  LeerCampo(r, x.Abrev, sizeof x.Abrev, 5);
  r.saltar(2);
  x.MaxHDia = r.i32();
  x.MinHDia = r.i32();
  LeerCampo(r, x.Depart, sizeof x.Depart, 41);
  LeerCampo(r, x.Pref, sizeof x.Pref, 41);
  r.bytes(x.Cuadro, sizeof x.Cuadro);
  r.saltar(6);
  if (conReservados) {
    x.Reservado[0] = r.i32();
    x.Reservado[1] = r.i32();
  }
}

// Subject-line records of 188 ("M", "N"), 168 ("K", "L") or 156 bytes ("H" to "J").
void leerAsigHN(Lector& r, TAsig& a, std::size_t tam) {
  a = TAsig{};
  std::size_t base = r.pos();
  a.Id = r.i32();
  LeerCampo(r, a.Asig, sizeof a.Asig, 5);
  LeerCampo(r, a.Grup, sizeof a.Grup, 5);
  LeerCampo(r, a.Prof, sizeof a.Prof, 5);
  LeerCampo(r, a.Aula[0], sizeof a.Aula[0], 5);
  std::size_t edificio;
  if (tam == 188) {
    for (int k = 1; k < 5; ++k) LeerCampo(r, a.Aula[k], sizeof a.Aula[k], 5);
    LeerCampo(r, a.Activ, sizeof a.Activ, 5);
    edificio = 72;
  } else if (tam == 168) {
    LeerCampo(r, a.Activ, sizeof a.Activ, 5);
    edificio = 52;
  } else {
    edificio = 40;
  }
  r.saltar(base + edificio - r.pos());
  a.Edificio = r.c();
  LeerColaAsigAntigua(r, a);
  a.IndActiv = VACIO;
  std::memset(a.Cuadro, '.', sizeof a.Cuadro);
}

void leerAsigProfHN(Lector& r, TAsigProf& a) {
  a = TAsigProf{};
  a.Id = r.i32();
  a.IndNomAsg = r.i32();
  LeerCampo(r, a.Asig, sizeof a.Asig, 5);
  LeerCampo(r, a.Nivel, sizeof a.Nivel, 6);
  LeerCampo(r, a.Curso, sizeof a.Curso, 4);
  r.saltar(1);
  for (auto& p : a.IndProfes) p = r.i32();
  for (auto& p : a.Pr) LeerCampo(r, p, sizeof p, 5);
  for (auto& g : a.NGr) g = r.i8();
  for (auto& g : a.NGrUsados) g = r.u8();
  r.saltar(2);
}

void leerAsigDepartLN(Lector& r, TAsigDepart& a) {
  a = TAsigDepart{};
  a.Id = r.i32();
  a.Marca = r.u8();
  r.saltar(43);  // bytes 5 to 47 are not taken over
  a.IndNomAsg = r.i32();
  LeerCampo(r, a.Asig, sizeof a.Asig, 5);
  LeerCampo(r, a.Nivel, sizeof a.Nivel, 6);
  LeerCampo(r, a.Curso, sizeof a.Curso, 4);
  LeerCampo(r, a.NHoras, sizeof a.NHoras, 4);
  LeerCampo(r, a.Sesi, sizeof a.Sesi, 29);
  a.Tipo = r.c();
  r.saltar(3);
  a.NGrupos = r.i32();
  a.THoras = r.i32();
  LeerCampo(r, a.TextoGrupos, sizeof a.TextoGrupos, 41);
  a.ProfIndeterminado = r.u8();
  r.saltar(2);
  for (auto& p : a.IndProfes) p = r.i32();
  for (auto& p : a.Pr) LeerCampo(r, p, sizeof p, 5);
  r.saltar(2);
  for (auto& g : a.NGr) g = r.i32();
  for (auto& g : a.Gr) {
    LeerCampo(r, g, sizeof g, 11);
    r.saltar(10);
  }
  r.saltar(2);
}

// Cell text of letter "H": teacher, group and room by abbreviation.
void leerTextoCeldaH(Lector& r, const Modelo& m, TTextoCelda& t) {
  t.Posicion = r.i16();
  char prof[6], grup[6], aula[6];
  LeerCampo(r, prof, 5);
  LeerCampo(r, grup, 5);
  LeerCampo(r, aula, 5);
  for (auto& l : t.Texto) LeerCampo(r, l);
  r.saltar(1);
  t.IndProfe = BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(prof), -1);
  t.IndGrupo = BuscarRecurso(m, TipoRecurso::Grupo, text::fieldView(grup), -1);
  t.IndAula = BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(aula), -1);
}

bool faltan(Lector& r, std::size_t n, ResultadoLectura& res, const char* bloque) {
  if (r.disponible(n)) return false;
  Rechazar(res, FalloLectura::Incompatible, std::string("archivo truncado en ") + bloque);
  return true;
}

// Letters "H" to "O".
void leerDatosHO(std::string_view datos, const Cabecera& cab, const std::string* kom, Modelo& m, ResultadoLectura& res,
                 const std::function<void(int)>& progreso) {
  const char L = LetraEfectiva(res.letra);
  const auto& e = cab.enteros;
  m.Dias = e[0];
  m.Horas = e[1];
  m.NumNomAsg = e[2];
  m.NumGrupos = e[3];
  m.NumProfes = e[4];
  m.NumAulas = e[5];
  m.NumAsig = e[6];
  m.NumAsigProf = e[7];
  m.UltimaSesion = e[8];
  m.NumTextosCelda = e[9];
  for (int i = 0; i < 6; ++i) m.Cortes[i] = e[10 + i];
  m.MaxHoras = e[16];
  m.MinHoras = e[17];
  m.MediasHoras = e[18];
  m.SesionesMitadHora = e[19];
  m.PrGrAs = e[20];
  m.ProfIndet = e[21];
  m.AulaIndet = e[22];
  m.ConexFlex = e[23];
  m.MacrosPref = e[24];
  m.NoNuevosNomasgProfGrupAula = e[25];
  m.NumAsigDepart = e[26];

  if (!CapacidadesBasicas(m, res)) return;
  if (m.NumAsigProf < 0 || m.NumAsigDepart < 0 || m.UltimaSesion < 0 || m.NumTextosCelda < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
    return;
  }
  if (m.NumAsigProf > MaxAsigProf || m.NumAsigDepart > MaxAsigDepart || m.UltimaSesion >= MaxSesiones ||
      m.NumTextosCelda > MaxTextosCelda) {
    Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
    return;
  }
  if (!RejillaValida(m, res)) return;

  Lector r(datos, cab.inicioBloques);

  // 1. Subject names.
  const std::size_t tamNom = L >= 'O' ? TAM_REG_NOMASG : L >= 'K' ? 76 : 72;
  if (faltan(r, static_cast<std::size_t>(m.NumNomAsg) * tamNom, res, "asignaturas")) return;
  for (int i = 0; i < m.NumNomAsg; ++i) {
    if (L >= 'O')
      leerNomAsg(r, m.ListaNomAsg[i]);
    else
      leerNomAsgHN(r, m.ListaNomAsg[i], L >= 'K');
  }

  // 2-4. Groups, teachers, rooms.
  const std::size_t tamRec = L >= 'O' ? TAM_REG_RECURSO : L >= 'K' ? 440 : 432;
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    if (faltan(r, static_cast<std::size_t>(m.NumRecursos(t)) * tamRec, res, "grupos, profesores o aulas")) return;
    TRecurso* lista = m.Lista(t);
    for (int i = 0; i < m.NumRecursos(t); ++i) {
      if (L >= 'O')
        leerRecurso(r, lista[i]);
      else
        leerRecursoHN(r, lista[i], L >= 'K');
    }
    SanearCuadros(m, t);
  }

  // 5. Subject lines.
  const std::size_t tamAsig = L >= 'O' ? TAM_REG_ASIG : L >= 'M' ? 188 : L >= 'K' ? 168 : 156;
  if (faltan(r, static_cast<std::size_t>(m.NumAsig) * tamAsig, res, "líneas de asignaturas")) return;
  for (int i = 0; i < m.NumAsig; ++i) {
    if (L >= 'O')
      leerAsig(r, m.ListaAsig[i]);
    else
      leerAsigHN(r, m.ListaAsig[i], tamAsig);
  }

  // 6. Subjects of teachers.
  const std::size_t tamAP = L >= 'O' ? TAM_REG_ASIGPROF : 136;
  if (faltan(r, static_cast<std::size_t>(m.NumAsigProf) * tamAP, res, "asignaturas de profesores")) return;
  for (int i = 0; i < m.NumAsigProf; ++i) {
    if (L >= 'O')
      leerAsigProf(r, m.ListaAsigProf[i]);
    else
      leerAsigProfHN(r, m.ListaAsigProf[i]);
  }

  // 7. Department planning (from letter "L").
  if (L >= 'L') {
    const std::size_t tamAD = L >= 'O' ? TAM_REG_ASIGDEPART : 500;
    if (faltan(r, static_cast<std::size_t>(m.NumAsigDepart) * tamAD, res, "planificación")) return;
    for (int i = 0; i < m.NumAsigDepart; ++i) {
      if (L >= 'O')
        leerAsigDepart(r, m.ListaAsigDepart[i]);
      else
        leerAsigDepartLN(r, m.ListaAsigDepart[i]);
    }
  }

  if (!IdsValidos(m, res)) return;

  // Departments and the subject lines' own rules.
  Departamentos(m, res);
  VaciarLineasSinAsignatura(m);
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    if (L < 'O' && a.Id != VACIO) {
      // Converted records carry no indices: take them from the texts.
      ResolverIndicesLinea(m, a);
      NormalizarConexiones(a);
      continue;
    }
    int aulas = 0;
    for (const auto& au : a.Aula)
      if (au[0]) ++aulas;
    a.IndAula = aulas > 1 ? VARIOS : BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(a.Aula[0]), -1);
  }
  BanderasDeLineas(m);
  if (UsaMediasHoras(m)) m.MediasHoras = 1;
  MacrosDePreferencias(m);

  RecontarAsigProf(m);
  if (L >= 'L') {
    m.NumAsigDepart = 0;
    for (int i = MaxAsigDepart - 1; i >= 0; --i)
      if (m.ListaAsigDepart[i].Id != VACIO) {
        m.NumAsigDepart = i + 1;
        break;
      }
  }
  if (!IndicesDatosValidos(m, res)) return;

  // 8-9. Connections: the 1000 headers, then the cells (from letter "K").
  if (faltan(r, MAX_CONEXIONES * TAM_REG_CONEXION, res, "conexiones")) return;
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    TConexion& c = m.ListaConexiones[n];
    r.saltar(4);
    c.ColorFondo = r.i32();
    c.EstiloFond = r.i32();
    c.ColorFuent = r.i32();
    c.TipoDistrib = r.i32();
    r.saltar(4);
    c.Filas = r.i32();
    c.Columnas = r.i32();
    c.Lineas.reset();
    c.Matriz.reset();
  }
  if (L >= 'K') {
    const int32_t W = m.Dias * m.Horas * (m.MediasHoras + 1);
    for (int n = 0; n < MAX_CONEXIONES; ++n) {
      TConexion& c = m.ListaConexiones[n];
      if (c.Filas <= 0 || c.Columnas <= 0) {
        if (c.Filas < 0 || c.Columnas < 0) {
          Rechazar(res, FalloLectura::Incompatible, "tamaño negativo de una conexión");
          return;
        }
        continue;
      }
      if (c.Filas > MAX_LINEAS_CONEXION || c.Columnas > W) {
        Rechazar(res, FalloLectura::Incompatible, "conexión " + std::to_string(n) + " mayor que la semana");
        return;
      }
      const int32_t R = c.Filas, C = c.Columnas;
      if (faltan(r, static_cast<std::size_t>(R + 1) * (C + 1) * TAM_REG_CELDA_CONEX, res, "celdas de conexión")) return;
      const std::size_t total = static_cast<std::size_t>(R + 1) * W + 1;
      c.Matriz = std::make_unique<TCeldaConex[]>(total);
      for (std::size_t k = 0; k < total; ++k) IniciarCeldaConex(c.Matriz[k]);
      // Each stored row is C + 1 cells at the start of a row of W cells;
      // the cell past a full row is the next row's first (or the spare).
      for (int32_t f = 0; f <= R; ++f)
        for (int32_t k = 0; k <= C; ++k) leerCelda(r, c.Matriz[static_cast<std::size_t>(f) * W + k]);
      c.Columnas = W;
      for (std::size_t k = 0; k < total; ++k) {
        const TCeldaConex& x = c.Matriz[k];
        if (!IndiceValido(x.IndAsig, MaxAsig) || !IndiceValido(x.IndSesion, MaxSesiones, true) ||
            !ConexionValida(x.NCon)) {
          Rechazar(res, FalloLectura::Incompatible, "índice fuera de rango en la conexión " + std::to_string(n));
          return;
        }
      }
    }
  }

  // 10. Data-set comment.
  if (faltan(r, LON_COMENTARIO_DATOS, res, "comentario de datos")) return;
  r.bytes(m.ComentarioDatos, LON_COMENTARIO_DATOS);
  archivo::terminar(m.ComentarioDatos);

  // 11. Sessions.
  const int numSesiones = m.UltimaSesion + 1;
  if (faltan(r, static_cast<std::size_t>(numSesiones) * TAM_REG_SESION, res, "sesiones")) return;
  for (int i = 0; i < numSesiones; ++i) leerSesion(r, m.ListaSesiones[i]);
  if (!SesionesValidas(m, res)) return;

  // 12. Solution comment.
  if (faltan(r, LON_COMENTARIO_DATOS, res, "comentario de la solución")) return;
  r.bytes(m.ComentarioSoluc, LON_COMENTARIO_DATOS);
  archivo::terminar(m.ComentarioSoluc);

  // 13. Cell texts.
  if (faltan(r, static_cast<std::size_t>(m.NumTextosCelda) * TAM_REG_TEXTO_CELDA, res, "textos de celda")) return;
  for (int i = 0; i < m.NumTextosCelda; ++i) {
    if (L >= 'I')
      leerTextoCelda(r, m.ListaTextosCelda[i]);
    else
      leerTextoCeldaH(r, m, m.ListaTextosCelda[i]);
  }
  if (!TextosCeldaValidos(m, m.NumTextosCelda, res)) return;

  // 14. Comments: the ".KOM" file first, then the block (a file that ends
  // before it, or within it, keeps what the ".KOM" file gave).
  if (kom) LeerComentariosKom(*kom, m);
  const int numComentarios = m.NumProfes + m.NumGrupos + m.NumAulas;
  for (int i = 0; i < numComentarios && r.disponible(TAM_REG_COMENTARIO); ++i) leerComentario(r, m.ListaComentarios[i]);

  // The session pass writes the grids once everything is known to be sound.
  ColocarSesionesLeidas(m, true, progreso);
  TextosParaTablas(m, m.NumTextosCelda, res);
  EstadoTrasLectura(m, true);
}

}  // namespace

// ---------------------------------------------------------------------------

char LetraEfectiva(char letra) {
  return static_cast<unsigned char>(letra) > 'O' ? 'O' : letra;
}

bool SerializarDatos(Modelo& m, std::string& salida, std::string* error) {
  auto mal = [&](const char* que) {
    if (error) *error = que;
    return false;
  };
  if (!m.Reservado()) return mal("modelo sin reservar");
  bool rejilla = m.Dias >= 1 && m.Dias <= MAX_DIAS && m.Horas >= 1 && m.Horas <= MAX_HORAS &&
                 (m.MediasHoras == 0 || m.MediasHoras == 1);
  for (int32_t c : m.Cortes) rejilla = rejilla && c >= 0 && c <= MAX_HORAS;
  if (!rejilla) return mal("rejilla fuera de rango");
  if (m.NumNomAsg < 0 || m.NumNomAsg > MaxNomAsg || m.NumGrupos < 0 || m.NumGrupos > MaxGrupos || m.NumProfes < 0 ||
      m.NumProfes > MaxProfes || m.NumAulas < 0 || m.NumAulas > MaxAulas || m.NumAsig < 0 || m.NumAsig > MaxAsig ||
      m.NumAsigProf < 0 || m.NumAsigProf > MaxAsigProf || m.NumAsigDepart < 0 || m.NumAsigDepart > MaxAsigDepart ||
      m.UltimaSesion < 0 || m.UltimaSesion >= MaxSesiones)
    return mal("cuenta fuera de la capacidad");

  // The cell texts in use.
  int textos = 0;
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) ++textos;
  m.NumTextosCelda = textos;

  salida.clear();
  salida.reserve(
      512 + static_cast<std::size_t>(m.NumNomAsg) * TAM_REG_NOMASG +
      static_cast<std::size_t>(m.NumGrupos + m.NumProfes + m.NumAulas) * (TAM_REG_RECURSO + TAM_REG_COMENTARIO) +
      static_cast<std::size_t>(m.NumAsig) * TAM_REG_ASIG + static_cast<std::size_t>(m.NumAsigProf) * TAM_REG_ASIGPROF +
      static_cast<std::size_t>(m.NumAsigDepart) * TAM_REG_ASIGDEPART + MAX_CONEXIONES * TAM_REG_CONEXION +
      2 * LON_COMENTARIO_DATOS + static_cast<std::size_t>(m.UltimaSesion + 1) * TAM_REG_SESION +
      static_cast<std::size_t>(textos) * TAM_REG_TEXTO_CELDA);
  char cab[512];
  int n = std::snprintf(cab, sizeof cab, "%s", FIRMA_DATOS);
  const int32_t enteros[kEnterosCabecera] = {m.Dias,
                                             m.Horas,
                                             m.NumNomAsg,
                                             m.NumGrupos,
                                             m.NumProfes,
                                             m.NumAulas,
                                             m.NumAsig,
                                             m.NumAsigProf,
                                             m.UltimaSesion,
                                             m.NumTextosCelda,
                                             m.Cortes[0],
                                             m.Cortes[1],
                                             m.Cortes[2],
                                             m.Cortes[3],
                                             m.Cortes[4],
                                             m.Cortes[5],
                                             m.MaxHoras,
                                             m.MinHoras,
                                             m.MediasHoras,
                                             m.SesionesMitadHora,
                                             m.PrGrAs,
                                             m.ProfIndet,
                                             m.AulaIndet,
                                             m.ConexFlex,
                                             m.MacrosPref,
                                             m.NoNuevosNomasgProfGrupAula,
                                             m.NumAsigDepart,
                                             0,
                                             0,
                                             0};
  n += std::snprintf(cab + n, sizeof cab - n, " ");
  for (int32_t v : enteros) n += std::snprintf(cab + n, sizeof cab - n, "%d ", v);
  salida.append(cab, static_cast<std::size_t>(n));

  Escritor w(salida);
  for (int i = 0; i < m.NumNomAsg; ++i) escribirNomAsg(w, m.ListaNomAsg[i]);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i) escribirRecurso(w, m.Lista(t)[i]);
  for (int i = 0; i < m.NumAsig; ++i) escribirAsig(w, *DameAsig(m, i));
  for (int i = 0; i < m.NumAsigProf; ++i) escribirAsigProf(w, m.ListaAsigProf[i]);
  for (int i = 0; i < m.NumAsigDepart; ++i) escribirAsigDepart(w, m.ListaAsigDepart[i]);

  // Connection headers with the stored widths, then the cells. A connection
  // with rows and columns but no matrix is written as empty: the reader
  // would otherwise look for cells that are not there.
  // A matrix left from a longer week (before key assignment rebuilds it) is
  // cut to the week, so that the reader finds rows it can hold.
  const int32_t W = m.Dias * m.Horas * (m.MediasHoras + 1);
  std::vector<int32_t> anchos(MAX_CONEXIONES, 0);
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    if (tieneCeldas(c) && c.Filas > MAX_LINEAS_CONEXION) return mal("conexión con demasiadas filas");
  }
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    int32_t filas = std::max(c.Filas, 0), columnas = std::max(c.Columnas, 0);
    if (tieneCeldas(c)) {
      columnas = std::min(columnasUsadas(c), W);
      anchos[k] = columnas;
    } else if (filas > 0 && columnas > 0) {
      filas = columnas = 0;
    }
    escribirCabeceraConexion(w, c, filas, columnas);
  }
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    if (!anchos[k]) continue;
    const int32_t filas = c.Filas;
    for (int32_t f = 0; f <= filas; ++f)
      for (int32_t col = 0; col <= anchos[k]; ++col)
        escribirCelda(w, c.Matriz[static_cast<std::size_t>(f) * c.Columnas + col]);
  }

  w.bytes(m.ComentarioDatos, LON_COMENTARIO_DATOS);
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    TSesion& s = m.ListaSesiones[i];
    s.Marcas &= (MARCA_FIJA | MARCA_MARCADA);
    escribirSesion(w, s);
  }
  w.bytes(m.ComentarioSoluc, LON_COMENTARIO_DATOS);
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) escribirTextoCelda(w, m.ListaTextosCelda[i]);
  const int comentarios = m.NumProfes + m.NumGrupos + m.NumAulas;
  for (int i = 0; i < comentarios; ++i) escribirComentario(w, m.ListaComentarios[i]);
  return true;
}

bool EscribirArchivoDatos(Modelo& m, const fs::path& ruta, std::string* error) {
  std::string bytes;
  if (!SerializarDatos(m, bytes, error)) return false;
  return files::writeFileAtomic(ruta, bytes, error);
}

ResultadoLectura LeerDatosBytes(std::string_view datos, const std::string* kom, Modelo& m,
                                const std::function<void(int)>& progreso) {
  ResultadoLectura res;
  m.HaySolucion = 0;
  m.HayErrores = 0;
  LimpiarDatos(m);
  LimpiarSesiones(m, 1);

  Cabecera cab;
  if (!LeerCabecera(datos, kEnterosCabeceraAntigua, cab)) {
    Rechazar(res, FalloLectura::Incompatible, "la cabecera no es de un archivo de datos");
    return res;
  }
  GuardarFirma(m, cab.firma);
  res.letra = cab.firma.size() > 8 ? cab.firma[8] : 0;
  if (!FirmaCompatible(cab.firma, '2')) {
    Rechazar(res, FalloLectura::Incompatible, "firma desconocida");
    return res;
  }
  if (static_cast<unsigned char>(res.letra) >= 'H') {
    if (!LeerCabecera(datos, kEnterosCabecera, cab)) {
      Rechazar(res, FalloLectura::Incompatible, "cabecera incompleta");
      return res;
    }
    leerDatosHO(datos, cab, kom, m, res, progreso);
  } else {
    LeerDatosAntiguos(datos, cab, m, res);
  }
  return res;
}

fs::path RutaComentariosKom(const fs::path& archivoDatos) {
  fs::path carpeta = archivoDatos.parent_path();
  if (carpeta.empty()) carpeta = ".";
  return paths::resolveNoCase(carpeta, archivoDatos.stem().string() + ".KOM");
}

ResultadoLectura LeerArchivoDatos(const fs::path& ruta, Modelo& m, const std::function<void(int)>& progreso) {
  std::string datos, error;
  if (!files::readFile(ruta, datos, &error)) {
    ResultadoLectura res;
    Rechazar(res, FalloLectura::NoAbre, error);
    return res;
  }
  std::string kom;
  std::error_code ec;
  fs::path rutaKom = RutaComentariosKom(ruta);
  bool hayKom = fs::is_regular_file(rutaKom, ec) && files::readFile(rutaKom, kom);
  return LeerDatosBytes(datos, hayKom ? &kom : nullptr, m, progreso);
}

// ---------------------------------------------------------------------------
// Shared pieces.

namespace datos_interno {

bool LeerCabecera(std::string_view d, int num, Cabecera& c) {
  auto blanco = [](char x) { return x == ' ' || x == '\t' || x == '\n' || x == '\r' || x == '\v' || x == '\f'; };
  std::size_t p = 0;
  while (p < d.size() && blanco(d[p])) ++p;
  std::size_t q = p;
  while (q < d.size() && !blanco(d[q]) && q - p < LON_FIRMA) ++q;
  if (q == p || q - p >= static_cast<std::size_t>(LON_FIRMA) || q >= d.size()) return false;
  c.firma.assign(d.substr(p, q - p));
  if (c.firma.find('\0') != std::string::npos) return false;
  p = q;
  c.enteros.clear();
  for (int i = 0; i < num; ++i) {
    while (p < d.size() && blanco(d[p])) ++p;
    bool negativo = false;
    if (p < d.size() && (d[p] == '-' || d[p] == '+')) negativo = d[p++] == '-';
    std::size_t inicio = p;
    long long v = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
      v = v * 10 + (d[p] - '0');
      if (v > 2147483648LL) return false;
      ++p;
    }
    if (p == inicio) return false;
    if (negativo) v = -v;
    if (v > 2147483647LL) return false;
    c.enteros.push_back(static_cast<int32_t>(v));
  }
  // The binary blocks start after the one blank that ends the header.
  if (p >= d.size()) return false;
  c.inicioBloques = p + 1;
  return true;
}

bool FirmaCompatible(const std::string& firma, char minima) {
  if (firma.size() < 9) return false;
  if (!text::equalsNoCase1252(std::string_view(firma).substr(0, 8), "VARDES-V")) return false;
  return static_cast<unsigned char>(firma[8]) >= static_cast<unsigned char>(minima);
}

void GuardarFirma(Modelo& m, const std::string& firma) {
  text::copyToField(m.FirmaDatos, firma);
}

void LeerCampo(Lector& r, char* campo, std::size_t tam, std::size_t n) {
  std::size_t k = n < tam ? n : tam;
  r.bytes(campo, k);
  if (n > k) r.saltar(n - k);
  std::memset(campo + k, 0, tam - k);
  if (k) campo[k - 1] = 0;
}

bool EnUso(const Modelo& m, TipoRecurso t, int32_t v) {
  return v >= 0 && v < Modelo::MaxRecursos(t) && v < VARIOS && m.Lista(t)[v].Id != VACIO;
}

void Rechazar(ResultadoLectura& res, FalloLectura f, std::string detalle) {
  res.fallo = f;
  res.detalle = std::move(detalle);
}

bool CapacidadesBasicas(const Modelo& m, ResultadoLectura& res) {
  const int32_t cuentas[] = {m.NumNomAsg, m.NumAsig, m.NumGrupos, m.NumProfes, m.NumAulas};
  const int32_t maximos[] = {MaxNomAsg, MaxAsig, MaxGrupos, MaxProfes, MaxAulas};
  for (int i = 0; i < 5; ++i) {
    if (cuentas[i] < 0) {
      Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
      return false;
    }
    if (cuentas[i] > maximos[i]) {
      Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
      return false;
    }
  }
  return true;
}

bool RejillaValida(const Modelo& m, ResultadoLectura& res) {
  bool ok = m.Dias >= 1 && m.Dias <= MAX_DIAS && m.Horas >= 1 && m.Horas <= MAX_HORAS &&
            (m.MediasHoras == 0 || m.MediasHoras == 1);
  for (int32_t c : m.Cortes) ok = ok && c >= 0 && c <= MAX_HORAS;
  if (!ok) Rechazar(res, FalloLectura::Incompatible, "rejilla semanal fuera de rango");
  return ok;
}

bool IdsValidos(const Modelo& m, ResultadoLectura& res) {
  auto mal = [&](const char* que, int i) {
    Rechazar(res, FalloLectura::Incompatible, std::string("identificador erróneo en ") + que + " " + std::to_string(i));
    return false;
  };
  for (int i = 0; i < m.NumNomAsg; ++i)
    if (m.ListaNomAsg[i].Id != i && m.ListaNomAsg[i].Id != VACIO) return mal("asignatura", i);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i)
      if (m.Lista(t)[i].Id != i && m.Lista(t)[i].Id != VACIO) return mal("grupo, profesor o aula", i);
  for (int i = 0; i < m.NumAsig; ++i)
    if (m.ListaAsig[i].Id != i && m.ListaAsig[i].Id != VACIO) return mal("línea", i);
  for (int i = 0; i < m.NumAsigDepart; ++i)
    if (m.ListaAsigDepart[i].Id != i && m.ListaAsigDepart[i].Id != VACIO) return mal("planificación", i);
  return true;
}

bool IndicesDatosValidos(const Modelo& m, ResultadoLectura& res) {
  auto mal = [&](const char* que, int i) {
    Rechazar(res, FalloLectura::Incompatible, std::string("índice fuera de rango en ") + que + " " + std::to_string(i));
    return false;
  };
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (!IndiceValido(a.IndNomAsg, MaxNomAsg) || !IndiceValido(a.IndGrupo, MaxGrupos) ||
        !IndiceValido(a.IndProfe, MaxProfes) || !IndiceValido(a.IndAula, MaxAulas) ||
        !IndiceValido(a.IndActiv, MaxNomAsg) || !ConexionValida(a.NCon) || !ConexionValida(a.NConFlex))
      return mal("línea", i);
  }
  for (int i = 0; i < m.NumAsigProf; ++i) {
    const TAsigProf& a = m.ListaAsigProf[i];
    bool ok = IndiceValido(a.IndNomAsg, MaxNomAsg);
    for (int32_t p : a.IndProfes) ok = ok && IndiceValido(p, MaxProfes);
    if (!ok) return mal("asignatura de profesores", i);
  }
  for (int i = 0; i < m.NumAsigDepart; ++i) {
    const TAsigDepart& a = m.ListaAsigDepart[i];
    bool ok = IndiceValido(a.IndNomAsg, MaxNomAsg);
    for (int32_t p : a.IndProfes) ok = ok && IndiceValido(p, MaxProfes);
    if (!ok) return mal("planificación", i);
  }
  return true;
}

void SanearCuadros(Modelo& m, TipoRecurso t) {
  const int celdas = m.CeldasSemana();
  TRecurso* lista = m.Lista(t);
  for (int i = 0; i < m.NumRecursos(t); ++i) {
    char* c = lista[i].Cuadro;
    for (int k = 0; k < celdas; ++k) {
      char x = c[k];
      bool ok = x == '.' || x == 'p' || x == 'x' || x == 'z' || x == 'o' || x == 'a' || x == 'd';
      if (t == TipoRecurso::Aula && x >= '0' && x <= '9') ok = true;
      if (!ok) c[k] = '.';
    }
  }
}

void VaciarLineasSinAsignatura(Modelo& m) {
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    if (a.Asig[0] != 0) continue;
    a = TAsig{};
    a.Id = a.IndNomAsg = a.IndGrupo = a.IndProfe = a.IndAula = a.IndActiv = VACIO;
    a.NCon = a.NConFlex = a.NivelCon = static_cast<int16_t>(VACIO);
    std::memset(a.Cuadro, '.', sizeof a.Cuadro);
  }
}

void RecontarAsigProf(Modelo& m) {
  // Slots that do not name themselves are freed.
  for (int i = 0; i < MaxAsigProf; ++i) {
    TAsigProf& a = m.ListaAsigProf[i];
    if (a.Id != i && a.Id != VACIO) {
      a = TAsigProf{};
      a.Id = a.IndNomAsg = VACIO;
      for (auto& p : a.IndProfes) p = VACIO;
    }
  }
  m.NumAsigProf = 0;
  for (int i = MaxAsigProf - 1; i >= 0; --i)
    if (m.ListaAsigProf[i].Id != VACIO) {
      m.NumAsigProf = i + 1;
      break;
    }
}

void Departamentos(Modelo& m, ResultadoLectura& res) {
  std::set<std::string> vistos;
  for (int i = 0; i < m.NumProfes; ++i) {
    TRecurso& p = m.ListaProfes[i];
    if (p.Id == VACIO) continue;
    std::string dep(text::trim(text::fieldView(p.Depart)));
    if (dep.empty()) {
      dep = "-";
      text::copyToField(p.Depart, dep);
    }
    if (vistos.insert(dep).second) res.departamentos.push_back(dep);
  }
}

void BanderasDeLineas(Modelo& m) {
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.IndAula == VARIOS) m.AulaIndet = 1;
    if (a.IndProfe == VARIOS) m.ProfIndet = 1;
    if (a.NConFlex < VARIOS) m.ConexFlex = 1;
  }
}

void MacrosDePreferencias(Modelo& m) {
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i)
      if (m.Lista(t)[i].Pref[0]) {
        m.MacrosPref = 1;
        return;
      }
}

void LeerColaAsigAntigua(Lector& r, TAsig& a) {
  LeerCampo(r, a.NHoras, sizeof a.NHoras, 4);
  LeerCampo(r, a.Sesi, sizeof a.Sesi, 29);
  a.NAlum = r.i16();
  a.Tipo = r.c();
  r.saltar(1);
  a.NCon = r.i16();
  a.NConFlex = r.i16();
  a.TipoConexAntiguo = r.c();
  r.saltar(1);
  a.NivelCon = r.i16();
  LeerCampo(r, a.SesiCon, sizeof a.SesiCon, 29);
  LeerCampo(r, a.Pref, sizeof a.Pref, 41);
}

void NormalizarConexiones(TAsig& a) {
  for (int16_t* c : {&a.NCon, &a.NConFlex})
    if (*c < 0 || *c >= MAX_CONEXIONES) *c = static_cast<int16_t>(VACIO);
}

void ResolverIndicesLinea(Modelo& m, TAsig& a) {
  a.IndNomAsg = a.Asig[0] ? BuscarNomAsg(m, text::fieldView(a.Asig), -1) : VACIO;
  a.IndGrupo = a.Grup[0] ? BuscarRecurso(m, TipoRecurso::Grupo, text::fieldView(a.Grup), -1) : VACIO;
  a.IndProfe = a.Prof[0] ? BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(a.Prof), -1) : VACIO;
  int aulas = 0;
  for (const auto& au : a.Aula)
    if (au[0]) ++aulas;
  a.IndAula = aulas > 1      ? VARIOS
              : a.Aula[0][0] ? BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(a.Aula[0]), -1)
                             : VACIO;
}

void TextosParaTablas(const Modelo& m, int n, ResultadoLectura& res) {
  std::set<std::string> vistos;
  for (int i = 0; i < n; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion == -1) continue;
    for (const auto& l : t.Texto) {
      std::string s(text::fieldView(l));
      if (!s.empty() && vistos.insert(s).second) res.textosCelda.push_back(s);
    }
  }
}

bool TextosCeldaValidos(const Modelo& m, int n, ResultadoLectura& res) {
  for (int i = 0; i < n; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if ((t.Posicion != -1 && (t.Posicion < 0 || t.Posicion >= MAX_CELDAS)) || !IndiceValido(t.IndProfe, MaxProfes) ||
        !IndiceValido(t.IndGrupo, MaxGrupos) || !IndiceValido(t.IndAula, MaxAulas)) {
      Rechazar(res, FalloLectura::Incompatible, "texto de celda erróneo " + std::to_string(i));
      return false;
    }
  }
  return true;
}

bool SesionesValidas(const Modelo& m, ResultadoLectura& res) {
  const int n = m.UltimaSesion + 1;
  std::vector<uint8_t> apuntada(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    bool ok = IndiceValido(s.IndAsig, MaxAsig) && IndiceValido(s.IndNomAsg, MaxNomAsg) &&
              IndiceValido(s.IndGrupo, MaxGrupos) && IndiceValido(s.IndGrupoReasig, MaxGrupos) &&
              IndiceValido(s.IndProfe, MaxProfes) && IndiceValido(s.IndProfeElegido, MaxProfes) &&
              IndiceValido(s.IndProfeGuardado, MaxProfes) && IndiceValido(s.IndProfeReasig, MaxProfes) &&
              IndiceValido(s.IndAula, MaxAulas) && IndiceValido(s.IndAulaElegida, MaxAulas) &&
              IndiceValido(s.IndAulaGuardada, MaxAulas) && IndiceValido(s.IndAulaReasig, MaxAulas) &&
              IndiceValido(s.IndAsigProf, MaxAsigProf, true) && ConexionValida(s.NCon) && ConexionValida(s.NConFlex);
    if (!ok) {
      Rechazar(res, FalloLectura::Incompatible, "índice fuera de rango en la sesión " + std::to_string(i));
      return false;
    }
    if (s.Siguiente < 0 || s.Siguiente >= n || apuntada[s.Siguiente]++) {
      Rechazar(res, FalloLectura::Incompatible, "anillo de sesiones roto en la sesión " + std::to_string(i));
      return false;
    }
  }
  return true;
}

void ColocarSesionesLeidas(Modelo& m, bool comprobarUso, const std::function<void(int)>& progreso) {
  const int n = m.UltimaSesion + 1;
  const int celdas = m.CeldasSemana();
  auto usable = [&](TipoRecurso t, int32_t v) {
    if (comprobarUso) return EnUso(m, t, v);
    return v >= 0 && v < Modelo::MaxRecursos(t);
  };
  auto elegir = [&](TipoRecurso t, int32_t reasig, int32_t propio, int32_t elegido) -> TRecurso* {
    if (usable(t, reasig)) return &m.Lista(t)[reasig];
    if (usable(t, propio)) return &m.Lista(t)[propio];
    if (propio == VARIOS && usable(t, elegido)) return &m.Lista(t)[elegido];
    return nullptr;
  };
  int ultimoPct = -1;
  for (int i = 0; i < n; ++i) {
    TSesion& s = m.ListaSesiones[i];
    if (s.Duracion == 1) m.MediasHoras = 1;
    int pct = static_cast<int>(static_cast<long long>(i) * 100 / n);
    if (progreso && pct % 2 == 0 && pct != ultimoPct) {
      progreso(pct);
      ultimoPct = pct;
    }
    // A session that starts outside the week or runs past its end stays
    // unplaced: its cells would lie beyond the grids.
    const int dur = s.Duracion > 0 ? s.Duracion : 0;
    if (s.Inicio < 0 || s.Inicio >= celdas || s.Inicio + dur > celdas) s.Inicio = -1;
    if (s.Inicio == -1) continue;
    TRecurso* g = elegir(TipoRecurso::Grupo, s.IndGrupoReasig, s.IndGrupo, VACIO);
    TRecurso* p = elegir(TipoRecurso::Profe, s.IndProfeReasig, s.IndProfe, s.IndProfeElegido);
    TRecurso* a = elegir(TipoRecurso::Aula, s.IndAulaReasig, s.IndAula, s.IndAulaElegida);
    const int cap = a ? std::min(CapacidadCuadro(a->Cuadro, s.Inicio, dur), CAPAS_AULA) : 0;
    for (int k = 0; k < dur; ++k) {
      const int c = s.Inicio + k;
      if (g) g->Ocupacion[c] = i;
      if (p) p->Ocupacion[c] = i;
      if (a) {
        bool hueco = false;
        for (int capa = 0; capa < cap; ++capa) {
          int32_t& x = a->Ocupacion[capa * MAX_CELDAS + c];
          if (x == -1) {
            x = i;
            hueco = true;
            break;
          }
          if (MismoBloque(m, x, i)) {
            hueco = true;
            break;
          }
        }
        if (!hueco) {
          QuitarSesion(m, i);
          break;
        }
      }
    }
  }
  // Which teacher of a subjects-of-teachers row each placed session of an
  // indeterminate-teacher line uses, counted on the placement as loaded.
  ContarProfeAsigProfTodas(m);
}

void EstadoTrasLectura(Modelo& m, bool haySolucion) {
  m.DatosAbiertos = 1;
  m.HaySolucion = haySolucion ? 1 : 0;
  m.SolucionModificada = 0;
  m.SesionesAlDia = 0;
  m.DatosModificados = 0;
  m.ClavesPendientes = 1;
  m.HayErrores = 0;
}

}  // namespace datos_interno

}  // namespace vardes
