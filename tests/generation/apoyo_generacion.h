#pragma once
// Support of the generator tests: a scripted host with a virtual clock and a
// builder of small models whose rings are laid out as stacking lays them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "generation/generador.h"
#include "platform/text.h"
#include "tests/core/modelo_prueba.h"

namespace vardes::prueba {

// A host that records what the run shows and answers as told.
struct AnfitrionPrueba : AnfitrionGeneracion {
  double reloj = 0;          // virtual seconds
  double pasoPorBombeo = 0;  // the clock advances this much at every pump
  int bombeos = 0;
  int pararTras = -1;  // presses "&Parar" at this pump
  std::function<void(Generador&)> alBombear;
  std::function<void(const ProgresoSesion&)> alProgresar;
  Respuesta respuesta = Respuesta::No;
  int alternativa = 0;
  std::vector<std::pair<int, std::string>> incidencias;
  std::vector<std::pair<int, std::string>> reposiciones;  // blocks that could not go back
  std::vector<std::string> mensajes, banners;
  std::vector<std::filesystem::path> respaldos;
  std::function<void()> alGuardarRespaldo;
  int sonidos = 0, cierres = 0;
  EstadoBotones botones;

  double Ahora() override { return reloj; }
  void Bombear(Generador& g) override {
    ++bombeos;
    reloj += pasoPorBombeo;
    if (bombeos == pararTras) g.BPararClick();
    if (alBombear) alBombear(g);
  }
  bool Esperar(Generador&, double s) override {
    reloj += s + 0.001;
    return true;
  }
  void Progreso(const ProgresoSesion& p) override {
    if (alProgresar) alProgresar(p);
  }
  void Banner(const std::string& t) override { banners.push_back(t); }
  void Botones(const EstadoBotones& b) override { botones = b; }
  void Sonar(SonidoGeneracion) override { ++sonidos; }
  void Mensaje(const std::string&, const std::string& t, IconoGeneracion) override { mensajes.push_back(t); }
  Respuesta Preguntar(const char*, const std::string&, const std::string& t, BotonesPregunta,
                      IconoGeneracion) override {
    mensajes.push_back(t);
    return respuesta;
  }
  int ElegirAlternativa(const Generador&) override { return alternativa; }
  void Incidencia(int nasig, const std::string& t) override { incidencias.push_back({nasig, t}); }
  void ReposicionFallida(int s, const std::string& t) override { reposiciones.push_back({s, t}); }
  bool GuardarRespaldo(const std::filesystem::path& ruta, std::string*) override {
    respaldos.push_back(ruta);
    if (alGuardarRespaldo) alGuardarRespaldo();
    return true;
  }
  void Cerrar() override { ++cierres; }
};

// A small model: a week of `dias` x `horas`, entities and lines added one by
// one, sessions stacked into blocks and connection columns.
struct Escenario {
  std::unique_ptr<Modelo> modelo = NuevoModelo();
  Modelo& m = *modelo;
  int sesiones = 0;  // sessions made so far
  int bloques = 0;

  explicit Escenario(int dias = 5, int horas = 6) {
    m.Dias = dias;
    m.Horas = horas;
    m.UltimaSesion = 0;
    m.HaySolucion = 1;
  }
  int Grupo(const char* abrev) { return AnadirRecurso(m, TipoRecurso::Grupo, abrev); }
  int Profe(const char* abrev, int maxHDia = 20, int minHDia = 0) {
    const int t = AnadirRecurso(m, TipoRecurso::Profe, abrev);
    m.ListaProfes[t].MaxHDia = maxHDia;
    m.ListaProfes[t].MinHDia = minHDia;
    return t;
  }
  int Aula(const char* abrev, char capacidad = 0) {
    const int a = AnadirRecurso(m, TipoRecurso::Aula, abrev);
    if (capacidad) std::memset(m.ListaAulas[a].Cuadro, capacidad, MAX_CELDAS);
    return a;
  }
  int Materia(const char* abrev, int pond = 1) { return AnadirNomAsg(m, abrev, pond); }
  // A line; profe VARIOS makes a teacher set, aula VARIOS a room list (with
  // the pattern in AULA0).
  int Linea(int materia, int grupo, int profe, int aula = -1, const char* horas = "1",
            const char* patronAula = nullptr) {
    const int l = AnadirLinea(m, materia, grupo, profe, horas);
    TAsig& a = m.ListaAsig[l];
    a.IndAula = aula >= 0 ? aula : VACIO;
    if (aula >= 0 && aula < VARIOS) text::copyToField(a.Aula[0], m.ListaAulas[aula].Abrev);
    if (patronAula) text::copyToField(a.Aula[0], patronAula);
    if (profe == VARIOS) text::copyToField(a.Prof, "*");
    std::memset(a.Cuadro, '.', MAX_CELDAS);
    return l;
  }
  TSesion& Nueva(int linea, int pos, int largo, int duracion) {
    const int i = sesiones++;
    m.UltimaSesion = i;
    TSesion& s = m.ListaSesiones[i];
    const TAsig& a = m.ListaAsig[linea];
    s.IndAsig = linea;
    s.IndNomAsg = a.IndNomAsg;
    s.IndGrupo = a.IndGrupo;
    s.IndProfe = a.IndProfe;
    s.IndAula = a.IndAula;
    s.Duracion = static_cast<int8_t>(duracion);
    s.PosBloque = static_cast<int16_t>(pos);
    s.LongBloque = static_cast<int16_t>(largo);
    s.ColBloque = 0;
    s.NAlum = a.NAlum;
    s.Tipo = a.Tipo;
    s.NCon = a.NCon;
    s.Inicio = -1;
    s.Siguiente = i;
    return s;
  }
  // Links sessions first..first+n-1 as stacking does.
  void Cerrar(int primera, int n) {
    for (int k = 0; k < n; ++k) m.ListaSesiones[primera + k].Siguiente = k == 0 ? primera + n - 1 : primera + k - 1;
  }
  // A block of `unidades` one-unit sessions of the line; returns its first index.
  int Bloque(int linea, int unidades = 1) {
    const int primera = sesiones;
    const int u = m.UnidadSesion();
    const int16_t id = unidades > 1 ? static_cast<int16_t>(bloques++) : int16_t(VACIO);
    for (int k = 0; k < unidades; ++k) Nueva(linea, k, unidades, u).IdBloque = id;
    Cerrar(primera, unidades);
    return primera;
  }
  // One column of a connection: a session of each line at the same time.
  int Columna(const std::vector<int>& lineas) {
    const int primera = sesiones;
    for (int k = 0; k < int(lineas.size()); ++k) {
      TSesion& s = Nueva(lineas[std::size_t(k)], 0, 1, m.UnidadSesion());
      s.IdBloque = int16_t(VACIO);
      s.FilaConex = static_cast<uint8_t>(k);
      s.ColConex = 0;
    }
    Cerrar(primera, int(lineas.size()));
    return primera;
  }
  int Celda(int dia, int hora) const { return dia * m.Horas * 2 + hora * 2; }
  void Poner(int s, int dia, int hora) { ASSERT_EQ(PonerSesion(m, s, Celda(dia, hora)), 1); }
  // Sets the code of one hour (both half-slots) in a string.
  void Codigo(char* cuadro, int dia, int hora, char c) { cuadro[Celda(dia, hora)] = cuadro[Celda(dia, hora) + 1] = c; }
  void CodigoDia(char* cuadro, int dia, char c) {
    for (int h = 0; h < m.Horas; ++h) Codigo(cuadro, dia, h, c);
  }
};

// A copy of what a search may change, to compare before and after.
struct FotoSolucion {
  std::vector<int32_t> inicios, aulas, profes;
  std::vector<uint8_t> marcas;
  std::vector<int32_t> rejillas;  // the grids of the entities in use
  explicit FotoSolucion(const Modelo& m) {
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
      const std::vector<int32_t> celdas = prueba::CeldasRejillas(m, t);
      rejillas.insert(rejillas.end(), celdas.begin(), celdas.end());
    }
    for (int i = 0; i <= m.UltimaSesion; ++i) {
      const TSesion& s = m.ListaSesiones[i];
      inicios.push_back(s.Inicio);
      aulas.push_back(s.IndAulaElegida);
      profes.push_back(s.IndProfeElegido);
      marcas.push_back(static_cast<uint8_t>(s.Marcas & ~MARCA_BUSQUEDA));
    }
  }
  bool operator==(const FotoSolucion&) const = default;
};

}  // namespace vardes::prueba
