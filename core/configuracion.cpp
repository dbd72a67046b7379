#include "core/configuracion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/bytes_archivo.h"
#include "core/historia.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;
using archivo::Escritor;
using archivo::Lector;

namespace {

// Filler bytes after the signature, as the program has always written them.
constexpr unsigned char kRellenoFirma[6] = {0x0D, 0x0A, 0x00, 0x2C, 0x00, 0x41};
constexpr std::size_t kTamRegistroConf = 704;
constexpr std::size_t kTamBloqueFuente = 64;
constexpr int kNumBloquesFuente = 24;
constexpr std::size_t kTamTextoHora = 47;
constexpr std::size_t kTamHistoria = 260;
constexpr std::size_t kTamNombreRespaldo = 256;
constexpr std::size_t kTamCarpeta = 81;
constexpr std::size_t kTamIdioma = 41;

// The slot of each font block, in file order.
int slotBloque(int k) {
  if (k < 4) return FUENTE_OTROS + k;
  int i = (k - 4) / 2;
  return (k - 4) % 2 == 0 ? i : 11 + i;
}

template <std::size_t N>
void poner(char (&campo)[N], const char* s) {
  text::copyToField(campo, N, s);
}

void rect(TRectangulo& r, int a, int b, int c, int d) {
  r = {a, b, c, d};
}

// A UTF-8 name for a fixed Windows-1252 field: empty when it does not fit
// whole or holds characters the code page lacks (a cut or altered path would
// name another file).
std::string campoNombre(const std::string& utf8, std::size_t n) {
  std::string b = text::utf8ToCp1252(utf8);
  if (b.size() >= n || text::cp1252ToUtf8(b) != utf8) return {};
  return b;
}

void escribirFuente(Escritor& w, const Fuente& f) {
  w.i32(f.Color);
  w.texto(text::fieldView(f.Nombre), LON_CARA_FUENTE);
  w.i32(f.Tamano);
  w.u8(f.Estilo);
  w.ceros(3);
}

Fuente leerFuente(Lector& r) {
  Fuente f{};
  f.Color = r.i32();
  r.bytes(f.Nombre, LON_CARA_FUENTE);
  archivo::terminar(f.Nombre);
  f.Tamano = r.i32();
  f.Estilo = r.u8();
  r.saltar(3);
  return f;
}

void escribirRect(Escritor& w, const TRectangulo& r) {
  w.i32(r.Izquierda);
  w.i32(r.Arriba);
  w.i32(r.Derecha);
  w.i32(r.Abajo);
}

TRectangulo leerRect(Lector& r) {
  TRectangulo x;
  x.Izquierda = r.i32();
  x.Arriba = r.i32();
  x.Derecha = r.i32();
  x.Abajo = r.i32();
  return x;
}

void escribirConfCelda(Escritor& w, const TConfCelda& c) {
  w.i32(c.Lineas);
  w.i32(c.AltoCelda);
  w.i32(c.AnchoCelda);
  w.i32(c.AltoCabecera);
  w.i32(c.AnchoCabecera);
  for (const auto& k : c.ClavesCelda) w.texto(text::fieldView(k), LON_CLAVE_ELEMENTO);
  for (const auto& k : c.ClavesCabecera) w.texto(text::fieldView(k), LON_CLAVE_ELEMENTO);
  for (const auto& r : c.RectCelda) escribirRect(w, r);
  for (const auto& r : c.RectCabecera) escribirRect(w, r);
  w.i32(c.PrimeraHora);
  w.i32(c.UltimaHora);
  for (uint8_t b : {c.DibujarLineas, c.Borrador, c.VerEnColor, c.ListaProfesores, c.Comentarios, c.UnHorarioPorHoja,
                    c.AjustarAltura, c.AcumularGrupos, c.EscribirTodas, c.OcultarColumna0})
    w.u8(b);
  w.ceros(2);
  w.i32(c.CursorMedia);
  w.i32(c.Papel);
  w.i32(c.Orientacion);
  w.f32(c.AnchoPapel);
  w.f32(c.AltoPapel);
  w.i32(c.ColumnasHoja);
  w.f32(c.MargenArriba);
  w.f32(c.MargenIzquierda);
  w.f32(c.MargenAbajo);
  w.f32(c.MargenDerecha);
  w.ceros(80 + 4);  // reserved; offset 580 has no meaning in the file
  w.i32(c.CursorFila);
  w.i32(c.CursorDia);
  w.i32(c.CursorFranja);
  w.i32(c.CursorSesion);
  w.ceros(NUM_FUENTES_CONF * 4);  // font slots: no meaning in the file
  for (int k = 0; k < kNumBloquesFuente; ++k) escribirFuente(w, c.Fuentes[slotBloque(k)]);
}

// Reads one layout with its font blocks; a record cut short leaves the layout
// as it was, font blocks cut short leave their fonts at the platform default.
void leerConfCelda(Lector& r, TConfCelda& c) {
  if (!r.disponible(kTamRegistroConf)) {
    r.saltar(r.restante());
    return;
  }
  TConfCelda n = c;
  n.Lineas = r.i32();
  n.AltoCelda = r.i32();
  n.AnchoCelda = r.i32();
  n.AltoCabecera = r.i32();
  n.AnchoCabecera = r.i32();
  for (auto& k : n.ClavesCelda) {
    r.bytes(k, LON_CLAVE_ELEMENTO);
    archivo::terminar(k);
  }
  for (auto& k : n.ClavesCabecera) {
    r.bytes(k, LON_CLAVE_ELEMENTO);
    archivo::terminar(k);
  }
  for (auto& x : n.RectCelda) x = leerRect(r);
  for (auto& x : n.RectCabecera) x = leerRect(r);
  n.PrimeraHora = r.i32();
  n.UltimaHora = r.i32();
  for (uint8_t* b : {&n.DibujarLineas, &n.Borrador, &n.VerEnColor, &n.ListaProfesores, &n.Comentarios,
                     &n.UnHorarioPorHoja, &n.AjustarAltura, &n.AcumularGrupos, &n.EscribirTodas, &n.OcultarColumna0})
    *b = r.u8();
  r.saltar(2);
  n.CursorMedia = r.i32();
  n.Papel = r.i32();
  n.Orientacion = r.i32();
  n.AnchoPapel = r.f32();
  n.AltoPapel = r.f32();
  n.ColumnasHoja = r.i32();
  n.MargenArriba = r.f32();
  n.MargenIzquierda = r.f32();
  n.MargenAbajo = r.f32();
  n.MargenDerecha = r.f32();
  r.saltar(84);
  n.CursorFila = r.i32();
  n.CursorDia = r.i32();
  n.CursorFranja = r.i32();
  n.CursorSesion = r.i32();
  r.saltar(NUM_FUENTES_CONF * 4);
  for (int s = 0; s < NUM_FUENTES_CONF; ++s)
    if (s != 10 && s != 21) n.Fuentes[s] = FuentePorDefecto();
  for (int k = 0; k < kNumBloquesFuente && r.disponible(kTamBloqueFuente); ++k) {
    Fuente f = leerFuente(r);
    // A block whose colour is 0 leaves the slot at the platform default.
    if (f.Color != 0) n.Fuentes[slotBloque(k)] = f;
  }
  c = n;
}

void escribirTextoHora(Escritor& w, const TTextoHora& t) {
  w.bytes(t.Hora, sizeof t.Hora);
  w.bytes(t.Etiqueta, sizeof t.Etiqueta);
  w.u8(t.LonInicio);
  w.bytes(t.Inicio, sizeof t.Inicio);
  w.u8(t.LonMinutos);
  w.bytes(t.Minutos, sizeof t.Minutos);
}

TTextoHora leerTextoHora(Lector& r) {
  TTextoHora t{};
  r.bytes(t.Hora, sizeof t.Hora);
  archivo::terminar(t.Hora);
  r.bytes(t.Etiqueta, sizeof t.Etiqueta);
  archivo::terminar(t.Etiqueta);
  t.LonInicio = r.u8();
  r.bytes(t.Inicio, sizeof t.Inicio);
  archivo::terminar(t.Inicio);
  t.LonMinutos = r.u8();
  r.bytes(t.Minutos, sizeof t.Minutos);
  archivo::terminar(t.Minutos);
  return t;
}

// File order of the printed words: timetable, teacher, group, room.
constexpr int kOrdenTitulos[4] = {TituloHorario, TituloProfesor, TituloGrupo, TituloAula};

}  // namespace

bool operator==(const Fuente& a, const Fuente& b) {
  return a.Color == b.Color && a.Tamano == b.Tamano && a.Estilo == b.Estilo &&
         text::fieldView(a.Nombre) == text::fieldView(b.Nombre);
}

Fuente FuentePorDefecto() {
  Fuente f{};
  f.Color = COLOR_TEXTO_VENTANA;
  text::copyToField(f.Nombre, "Arial");
  f.Tamano = 8;
  f.Estilo = 0;
  return f;
}

Fuente FuenteArial(int tamano) {
  Fuente f = FuentePorDefecto();
  f.Tamano = tamano;
  return f;
}

void ConfCeldaPorDefecto(TConfCelda& c, int vista, int parte, int horas) {
  if (parte == 0 || parte == 1) {
    c.Lineas = 2;
    for (auto& k : c.ClavesCelda) poner(k, ".");
    poner(c.ClavesCelda[0], "As4");
    poner(c.ClavesCelda[1], "Pr4");
    poner(c.ClavesCelda[2], "Gr");
    for (auto& r : c.RectCelda) r = {0, 0, 0, 0};
    c.CursorSesion = -11;
    c.DibujarLineas = 1;
    c.Borrador = 0;
    c.VerEnColor = 1;
    c.ListaProfesores = c.Comentarios = c.UnHorarioPorHoja = c.AjustarAltura = 0;
    c.AcumularGrupos = c.EscribirTodas = c.OcultarColumna0 = 0;
    c.PrimeraHora = 1;
    c.UltimaHora = horas;
    c.CursorMedia = 0;
    c.CursorFranja = 0;
    c.CursorDia = 0;
    c.AltoCelda = 24;
    c.AnchoCelda = 92;
    c.Fuentes[FUENTE_OTROS] = FuenteArial(10);
    for (int i = 0; i < 10; ++i) c.Fuentes[i] = FuenteArial(10);
  }
  if (parte == 0 || parte == 2) {
    for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
      poner(c.ClavesCabecera[i], ".");
      c.RectCabecera[i] = {0, 0, 0, 0};
    }
    auto item = [&](int i, const char* k, int a, int b, int d, int e) {
      poner(c.ClavesCabecera[i], k);
      rect(c.RectCabecera[i], a, b, d, e);
    };
    item(0, "VWT", 0, 0, 100, 18);
    item(1, "Cen", 120, 0, 420, 18);
    item(2, "Tit", 0, 20, 150, 38);
    item(3, "Pag", 200, 20, 280, 38);
    if (vista == VistaGrupo || vista == VistaProfe || vista == VistaAula) {
      item(4, "Num", 0, 40, 50, 58);
      item(5, "Abr", 60, 40, 120, 58);
    }
    if (vista == VistaProfe || vista == VistaAula) item(6, "Nom", 130, 40, 430, 58);
    if (vista == VistaGrupo) {
      item(7, "TNCG", 130, 40, 300, 58);
      item(9, "Tut", 0, 60, 200, 78);
    }
    if (vista == VistaProfe) item(8, "Dep", 0, 60, 200, 78);
    c.AltoCabecera = (vista == VistaGrupo || vista == VistaProfe) ? 80 : vista == VistaAula ? 60 : 40;
    c.AnchoCabecera = 700;
    c.Papel = 7;
    c.AnchoPapel = 210.0f;
    c.AltoPapel = 297.0f;
    c.ColumnasHoja = 1;
    c.MargenArriba = c.MargenIzquierda = c.MargenAbajo = c.MargenDerecha = 10.0f;
    for (int s : {FUENTE_FILA0, FUENTE_COLUMNA0, FUENTE_LISTADOS}) c.Fuentes[s] = FuenteArial(10);
    for (int i = 11; i <= 20; ++i) c.Fuentes[i] = FuenteArial(10);
  }
}

void ConfigPorDefecto(Configuracion& c, const fs::path& carpetaActual, const DimensionesVentana& v) {
  c.Dias = 5;
  c.Horas = 6;
  for (auto& x : c.Cortes) x = 0;
  c.MaxHoras = 5;
  c.MinHoras = 2;
  c.Sincro = 1;
  c.ReorganizarAutomat = 1;
  std::string carpeta = carpetaActual.generic_string();
  if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
  c.CarpetaDatos = carpeta;
  poner(c.TitulosImpresion[TituloProfesor], "PROFESOR");
  poner(c.TitulosImpresion[TituloGrupo], "GRUPO");
  poner(c.TitulosImpresion[TituloAula], "AULA");
  poner(c.TitulosImpresion[TituloHorario], "HORARIO");
  const char* dias[7] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) poner(c.NombresDias[d], dias[d]);
  char b[32];
  for (int i = 0; i < NUM_TEXTOS_HORAS; ++i) {
    TTextoHora& t = c.TextosHoras[i];
    t = TTextoHora{};
    int h = i / 2 + 1;
    bool par = i % 2 == 0;
    std::snprintf(b, sizeof b, par ? "%d" : "%d\xBD", h);
    poner(t.Hora, b);
    poner(t.Etiqueta, b);
    std::snprintf(b, sizeof b, par ? "%02d:00" : "%02d:30", h);
    poner(t.Inicio, b);
    poner(t.Minutos, par ? "60" : "30");
    t.LonInicio = static_cast<uint8_t>(std::strlen(t.Inicio));
    t.LonMinutos = static_cast<uint8_t>(std::strlen(t.Minutos));
  }
  for (int d = 0; d < 7; ++d)
    for (int s = 0; s < NUM_TEXTOS_HORAS; ++s) {
      std::snprintf(b, sizeof b, s % 2 == 0 ? "%d-%d" : "%d-%d\xBD", d + 1, s / 2 + 1);
      poner(c.TextosCeldas[d][s], b);
    }
  c.AnchoPanelInfo = v.Ancho - 500;
  c.AltoPanelSol = v.AltoPantalla / 2;
  c.DivisoresPlanti[0] = 450;
  c.DivisoresPlanti[1] = 540;
  const int pesos[5] = {50, 20, 10, 5, 50};
  for (int i = 0; i < 5; ++i) c.PesosGenActuales[i] = pesos[i];
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista) ConfCeldaPorDefecto(c.ConfCelda[vista], vista, 0, c.Horas);
  for (int vista : {VistaGrupo, VistaGrupos}) {
    TConfCelda& x = c.ConfCelda[vista];
    poner(x.ClavesCelda[2], ".");
    rect(x.RectCelda[0], 4, 4, vista == VistaGrupo ? 44 : 42, 20);
    rect(x.RectCelda[1], 48, 4, 88, 20);
  }
  for (int vista : {VistaProfe, VistaProfes}) {
    TConfCelda& x = c.ConfCelda[vista];
    poner(x.ClavesCelda[1], ".");
    rect(x.RectCelda[0], 4, 4, 44, 20);
    rect(x.RectCelda[2], 48, 4, 88, 20);
  }
  for (int vista : {VistaAula, VistaAulas}) {
    TConfCelda& x = c.ConfCelda[vista];
    rect(x.RectCelda[0], 4, 4, 44, 20);
    rect(x.RectCelda[1], 48, 4, 88, 20);
    rect(x.RectCelda[2], 92, 4, 132, 20);
    x.AnchoCelda = 136;
  }
  c.NombreRespaldo = "RESPALDO";
  c.IntervaloRespaldo = 10;
  c.Idioma = "Castellano";
  for (auto& h : c.Historia) h.clear();
}

Configuracion::Configuracion() {
  std::memset(ConfCelda, 0, sizeof ConfCelda);
  std::memset(TitulosImpresion, 0, sizeof TitulosImpresion);
  std::memset(NombresDias, 0, sizeof NombresDias);
  std::memset(TextosHoras, 0, sizeof TextosHoras);
  std::memset(TextosCeldas, 0, sizeof TextosCeldas);
  for (auto& c : ConfCelda)
    for (auto& f : c.Fuentes) f = FuentePorDefecto();
  FuenteRejillas = FuentePorDefecto();
  std::error_code ec;
  ConfigPorDefecto(*this, fs::current_path(ec), DimensionesVentana{});
}

std::string SerializarConfig(const Configuracion& c, int modo) {
  std::string out;
  out.reserve(TAM_CONFIG_PROGRAMA);
  Escritor w(out);
  w.texto(FIRMA_CONFIG, 14);
  w.bytes(kRellenoFirma, sizeof kRellenoFirma);
  for (const auto& cc : c.ConfCelda) escribirConfCelda(w, cc);
  w.texto(campoNombre(c.NombreRespaldo, kTamNombreRespaldo), kTamNombreRespaldo);
  w.f64(c.IntervaloRespaldo);
  w.i16(static_cast<int16_t>(c.Dias));
  w.i16(static_cast<int16_t>(c.Horas));
  for (int x : c.Cortes) w.i16(static_cast<int16_t>(x));
  w.i16(static_cast<int16_t>(c.MaxHoras));
  w.i16(static_cast<int16_t>(c.MinHoras));
  w.texto(campoNombre(c.CarpetaDatos, kTamCarpeta), kTamCarpeta);
  for (int t : kOrdenTitulos) w.texto(text::fieldView(c.TitulosImpresion[t]), LON_TITULO_IMPRESION);
  w.texto(campoNombre(c.Idioma, kTamIdioma), kTamIdioma);
  w.texto(campoNombre(c.PlantillaActual, kTamIdioma), kTamIdioma);
  for (const auto& d : c.NombresDias) w.texto(text::fieldView(d), LON_NOMBRE_DIA);
  for (const auto& t : c.TextosHoras) escribirTextoHora(w, t);
  for (const auto& dia : c.TextosCeldas)
    for (const auto& t : dia) w.texto(text::fieldView(t), LON_TEXTO_CELDA_CONF);
  escribirFuente(w, c.FuenteRejillas);
  w.i16(static_cast<int16_t>(c.ReorganizarAutomat));
  w.i16(static_cast<int16_t>(c.AnchoPanelInfo));
  w.i16(static_cast<int16_t>(c.AltoPanelSol));
  w.i16(0);
  for (int x : c.DivisoresPlanti) w.i16(static_cast<int16_t>(x));
  for (int x : c.PesosGenActuales) w.i16(static_cast<int16_t>(x));
  w.u8(c.Sincro ? 1 : 0);
  w.u8(0);
  if (modo == 1)
    for (const auto& h : c.Historia) w.texto(campoNombre(h, kTamHistoria), kTamHistoria);
  return out;
}

bool AplicarBytesConfig(Configuracion& destino, std::string_view bytes, int modo) {
  if (bytes.size() < TAM_FIRMA_CONFIG || bytes.substr(0, 9) != std::string_view(FIRMA_CONFIG, 9)) return false;
  Configuracion c = destino;
  Lector r(bytes, TAM_FIRMA_CONFIG);
  // Every field is taken only when the file holds it whole.
  auto hay = [&](std::size_t n) { return r.disponible(n); };
  auto nombre = [&](std::size_t n) { return text::cp1252ToUtf8(r.texto(n)); };
  auto fin = [&] {
    destino = std::move(c);
    return true;
  };

  for (auto& cc : c.ConfCelda) leerConfCelda(r, cc);
  if (!hay(kTamNombreRespaldo)) return fin();
  c.NombreRespaldo = nombre(kTamNombreRespaldo);
  if (c.NombreRespaldo.empty()) c.NombreRespaldo = "RESPALDO";
  if (!hay(8)) return fin();
  double intervalo = r.f64();
  if (!(intervalo >= 1)) intervalo = 1;  // NaN included
  if (intervalo > 100000) intervalo = 100000;
  c.IntervaloRespaldo = intervalo;
  if (!hay(20)) return fin();
  c.Dias = r.i16();
  c.Horas = r.i16();
  for (auto& x : c.Cortes) x = r.i16();
  c.MaxHoras = r.i16();
  c.MinHoras = r.i16();
  if (!hay(kTamCarpeta)) return fin();
  if (modo == 1)
    c.CarpetaDatos = nombre(kTamCarpeta);
  else
    r.saltar(kTamCarpeta);
  if (!hay(4 * LON_TITULO_IMPRESION)) return fin();
  for (int t : kOrdenTitulos) {
    r.bytes(c.TitulosImpresion[t], LON_TITULO_IMPRESION);
    archivo::terminar(c.TitulosImpresion[t]);
  }
  if (!hay(kTamIdioma)) return fin();
  if (modo == 1)
    c.Idioma = nombre(kTamIdioma);
  else
    r.saltar(kTamIdioma);
  if (!hay(kTamIdioma)) return fin();
  c.PlantillaActual = nombre(kTamIdioma);
  if (!hay(7 * LON_NOMBRE_DIA)) return fin();
  for (auto& d : c.NombresDias) {
    r.bytes(d, LON_NOMBRE_DIA);
    archivo::terminar(d);
  }
  for (auto& t : c.TextosHoras) {
    if (!hay(kTamTextoHora)) return fin();
    t = leerTextoHora(r);
  }
  for (auto& dia : c.TextosCeldas) {
    if (!hay(NUM_TEXTOS_HORAS * LON_TEXTO_CELDA_CONF)) return fin();
    for (auto& t : dia) {
      r.bytes(t, LON_TEXTO_CELDA_CONF);
      archivo::terminar(t);
    }
  }
  if (!hay(kTamBloqueFuente)) return fin();
  c.FuenteRejillas = leerFuente(r);
  int32_t* cortos[] = {&c.ReorganizarAutomat,  &c.AnchoPanelInfo,      &c.AltoPanelSol,        nullptr,
                       &c.DivisoresPlanti[0],  &c.DivisoresPlanti[1],  &c.PesosGenActuales[0], &c.PesosGenActuales[1],
                       &c.PesosGenActuales[2], &c.PesosGenActuales[3], &c.PesosGenActuales[4]};
  for (int32_t* p : cortos) {
    if (!hay(2)) return fin();
    int16_t v = r.i16();
    if (p) *p = v;
  }
  if (!hay(2)) return fin();
  c.Sincro = r.u8() ? 1 : 0;
  r.saltar(1);
  if (modo == 1) {
    for (auto& h : c.Historia) {
      if (!hay(kTamHistoria)) break;
      h = nombre(kTamHistoria);
    }
    OrdenarHistoriaLeida(c.Historia);
  }
  return fin();
}

void LimitarPanelesConfig(Configuracion& c, const DimensionesVentana& v) {
  if (v.Ancho > 0 && (c.AnchoPanelInfo <= 0 || c.AnchoPanelInfo >= v.Ancho)) c.AnchoPanelInfo = v.Ancho - 500;
  if (v.Alto > 0 && (c.AltoPanelSol <= 0 || c.AltoPanelSol >= v.Alto)) c.AltoPanelSol = v.Alto / 2;
}

void LeerConfig(Configuracion& c, int modo, const fs::path& ruta, const DimensionesVentana& v,
                const fs::path& carpetaActual) {
  if (modo == 1) {
    fs::path carpeta = carpetaActual;
    if (carpeta.empty()) {
      std::error_code ec;
      carpeta = fs::current_path(ec);
    }
    ConfigPorDefecto(c, carpeta, v);
  }
  std::string bytes;
  std::error_code ec;
  if (fs::is_regular_file(ruta, ec) && files::readFile(ruta, bytes)) {
    // A file with a foreign signature is left alone, never deleted.
    AplicarBytesConfig(c, bytes, modo);
  }
  LimitarPanelesConfig(c, v);
}

bool SalvarConfig(const Configuracion& c, int modo, const fs::path& ruta, std::string* error) {
  return files::writeFileAtomic(ruta, SerializarConfig(c, modo), error);
}

fs::path RutaConfigPrograma(const fs::path& carpetaPrograma) {
  return paths::resolveNoCase(carpetaPrograma, ARCHIVO_CONFIG_PROGRAMA);
}

fs::path RutaConfigDatos(const fs::path& archivoDatos) {
  fs::path carpeta = archivoDatos.parent_path();
  std::string nombre = archivoDatos.stem().string() + ".CFG";
  return carpeta.empty() ? paths::resolveNoCase(".", nombre).filename() : paths::resolveNoCase(carpeta, nombre);
}

}  // namespace vardes
