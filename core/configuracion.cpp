#include "core/configuracion.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/bytes_archivo.h"
#include "core/companeros.h"
#include "core/historia.h"
#include "core/hoja.h"
#include "core/traduccion.h"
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
// The reserved bytes of the first cell layout's record (record offset 500,
// 80 bytes): where a mark of the program's own goes.
constexpr std::size_t kInicioMarca = TAM_FIRMA_CONFIG + 500;
constexpr std::size_t kTamMarca = 80;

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

// A name the code page cannot hold ("Łódź/Szkoła.DAT") is kept in UTF-8
// behind this mark, which no Windows-1252 name starts with ("ï»¿").
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// A UTF-8 name for a fixed Windows-1252 field: in the code page when it holds
// every character, else in UTF-8 behind the mark; empty when it does not fit
// whole (a cut path would name another file).
std::string campoNombre(const std::string& utf8, std::size_t n) {
  std::string b = text::utf8ToCp1252(utf8);
  if (text::cp1252ToUtf8(b) != utf8) b = std::string(kMarcaUtf8) + utf8;
  return b.size() < n ? b : std::string();
}

// The name a field holds, as campoNombre wrote it.
std::string nombreDeCampo(std::string_view campo) {
  if (campo.starts_with(kMarcaUtf8)) {
    const std::string_view utf8 = campo.substr(kMarcaUtf8.size());
    if (text::firstInvalidUtf8(utf8) == std::string_view::npos) return std::string(utf8);
  }
  return text::cp1252ToUtf8(campo);
}

// The settings files' own field calls: labels written up to their
// terminator, file names kept in UTF-8, flags, bounded numbers, and groups of
// fields that a reader takes only when the file holds them whole (a shorter
// file changes only the groups it holds).
class EscritorConfig : public Escritor {
 public:
  using Escritor::Escritor;

  template <std::size_t N>
  void etiqueta(const char (&t)[N]) {
    texto(text::fieldView(t), N);
  }
  void nombre(const std::string& utf8, std::size_t n, const char* = nullptr) { texto(campoNombre(utf8, n), n); }
  void bandera(int32_t v) { u8(v ? 1 : 0); }
  void acotado(double v, double, double) { f64(v); }
  template <class F>
  void grupo(std::size_t, F&& campos) {
    campos();
  }
};

class LectorConfig : public Lector {
 public:
  using Lector::Lector;

  template <std::size_t N>
  void etiqueta(char (&t)[N]) {
    campo(t);
  }
  // A name; `siVacio` replaces an empty one.
  void nombre(std::string& utf8, std::size_t n, const char* siVacio = nullptr) {
    utf8 = nombreDeCampo(texto(n));
    if (utf8.empty() && siVacio) utf8 = siVacio;
  }
  void bandera(int32_t& v) { v = u8() ? 1 : 0; }
  // A number brought into [minimo, maximo] (NaN becomes minimo).
  void acotado(double& v, double minimo, double maximo) {
    double x = f64();
    if (!(x >= minimo)) x = minimo;
    if (x > maximo) x = maximo;
    v = x;
  }
  // The fields of `campos`, when the file holds their n bytes and every group
  // before them; otherwise nothing more is read.
  template <class F>
  void grupo(std::size_t n, F&& campos) {
    if (parado_ || !disponible(n)) {
      parado_ = true;
      return;
    }
    campos();
  }

 private:
  bool parado_ = false;
};

// Elements are in use but none has a box to be drawn in.
bool ElementosSinSitio(const TConfCelda& c) {
  bool enUso = false;
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    if (!ClaveEnUso(c.ClavesCelda[i])) continue;
    enUso = true;
    const TRectangulo& r = c.RectCelda[i];
    if (r.Derecha > r.Izquierda && r.Abajo > r.Arriba) return false;
  }
  return enUso;
}

template <class IO, archivo::De<Fuente> F>
void CamposFuente(IO& io, F& f) {
  io.i32(f.Color);
  io.etiqueta(f.Nombre);
  io.i32(f.Tamano);
  io.u8(f.Estilo);
  io.relleno(3);
}

// A font block of a cell layout: one whose colour is 0 leaves the slot at the
// platform default.
template <class IO, archivo::De<Fuente> F>
void CamposBloqueFuente(IO& io, F& f) {
  if constexpr (IO::lee) {
    Fuente leida{};
    CamposFuente(io, leida);
    if (leida.Color != 0) f = leida;
  } else {
    CamposFuente(io, f);
  }
}

template <class IO, archivo::De<TRectangulo> R>
void CamposRect(IO& io, R& r) {
  io.i32(r.Izquierda);
  io.i32(r.Arriba);
  io.i32(r.Derecha);
  io.i32(r.Abajo);
}

// The hours' identities in the reserved bytes of a cell layout's record (80
// bytes): a tag, the last identity given and one per hour (0: its number,
// as hours that went back to their numbers keep the last identity given).
// A week never edited writes zeros, as the program always has; a reader
// takes them only behind the tag, each hour with an identity of its own.
constexpr char kMarcaIdentHoras[8] = {'I', 'D', 'H', 'O', 'R', 'A', 'S', '1'};
constexpr std::size_t kTamReservado = 80;

bool IdentHorasPropias(const uint16_t (&id)[NUM_HORAS_CONF], uint16_t ultima) {
  auto ident = [&](int h) { return id[h] != 0 ? int{id[h]} : h + 1; };
  for (int h = 0; h < NUM_HORAS_CONF; ++h) {
    if (ident(h) > std::max<int>(ultima, NUM_HORAS_CONF)) return false;
    for (int k = 0; k < h; ++k)
      if (ident(k) == ident(h)) return false;
  }
  return true;
}

template <class IO, class C>
void CamposIdentHoras(IO& io, C& c) {
  if constexpr (IO::lee) {
    char marca[sizeof kMarcaIdentHoras];
    io.bytes(marca, sizeof marca);
    uint16_t id[NUM_HORAS_CONF];
    const uint16_t ultima = io.u16();
    for (auto& x : id) x = io.u16();
    io.relleno(kTamReservado - sizeof kMarcaIdentHoras - 2 - 2 * NUM_HORAS_CONF);
    const bool propias = std::memcmp(marca, kMarcaIdentHoras, sizeof marca) == 0 && IdentHorasPropias(id, ultima);
    for (int h = 0; h < NUM_HORAS_CONF; ++h) c.IdentHoras[h] = propias ? id[h] : 0;
    c.UltimaIdentHora = propias ? ultima : 0;
  } else {
    bool propias = c.UltimaIdentHora != 0;
    for (uint16_t x : c.IdentHoras) propias = propias || x != 0;
    if (!propias) return io.relleno(kTamReservado);
    io.bytes(kMarcaIdentHoras, sizeof kMarcaIdentHoras);
    io.u16(c.UltimaIdentHora);
    for (uint16_t x : c.IdentHoras) io.u16(x);
    io.relleno(kTamReservado - sizeof kMarcaIdentHoras - 2 - 2 * NUM_HORAS_CONF);
  }
}

// The weekdays of a changed week in the reserved bytes of a cell layout's
// record: a tag and one byte per place. A week never changed writes zeros;
// a reader takes them only behind the tag, no weekday given to two places.
constexpr char kMarcaDiasSemana[8] = {'D', 'I', 'A', 'S', 'E', 'M', 'A', '1'};

bool DiasSemanaValidos(const uint8_t (&d)[7]) {
  for (int i = 0; i < 7; ++i) {
    if (d[i] > 7 && d[i] != DIA_SIN_SEMANA) return false;
    for (int k = 0; k < i; ++k)
      if (d[i] != 0 && d[i] != DIA_SIN_SEMANA && d[k] == d[i]) return false;
  }
  return true;
}

template <class IO, class C>
void CamposDiasSemana(IO& io, C& c) {
  if constexpr (IO::lee) {
    char marca[sizeof kMarcaDiasSemana];
    io.bytes(marca, sizeof marca);
    uint8_t d[7];
    for (auto& x : d) io.u8(x);
    io.relleno(kTamReservado - sizeof kMarcaDiasSemana - 7);
    const bool propios = std::memcmp(marca, kMarcaDiasSemana, sizeof marca) == 0 && DiasSemanaValidos(d);
    for (int i = 0; i < 7; ++i) c.DiasSemana[i] = propios ? d[i] : 0;
  } else {
    bool propios = false;
    for (uint8_t x : c.DiasSemana) propios = propios || x != 0;
    if (!propios) return io.relleno(kTamReservado);
    io.bytes(kMarcaDiasSemana, sizeof kMarcaDiasSemana);
    for (uint8_t x : c.DiasSemana) io.u8(x);
    io.relleno(kTamReservado - sizeof kMarcaDiasSemana - 7);
  }
}

// One cell layout (a 704-byte record), then its 24 font blocks. Reading the
// record puts every font slot but 10 and 21 at the platform default first.
// `reservado` reads or writes the record's 80 reserved bytes (zeros when null).
template <class IO, archivo::De<TConfCelda> C, class R = std::nullptr_t>
void CamposConfCelda(IO& io, C& c, R reservado = nullptr) {
  io.grupo(kTamRegistroConf, [&] {
    io.i32(c.Lineas);
    io.i32(c.AltoCelda);
    io.i32(c.AnchoCelda);
    io.i32(c.AltoCabecera);
    io.i32(c.AnchoCabecera);
    for (auto& k : c.ClavesCelda) io.etiqueta(k);
    for (auto& k : c.ClavesCabecera) io.etiqueta(k);
    for (auto& r : c.RectCelda) CamposRect(io, r);
    for (auto& r : c.RectCabecera) CamposRect(io, r);
    io.i32(c.PrimeraHora);
    io.i32(c.UltimaHora);
    for (auto* b : {&c.DibujarLineas, &c.Borrador, &c.VerEnColor, &c.ListaProfesores, &c.Comentarios,
                    &c.UnHorarioPorHoja, &c.AjustarAltura, &c.AcumularGrupos, &c.EscribirTodas, &c.OcultarColumna0})
      io.u8(*b);
    io.relleno(2);
    io.i32(c.CursorMedia);
    io.i32(c.Papel);
    io.i32(c.Orientacion);
    io.f32(c.AnchoPapel);
    io.f32(c.AltoPapel);
    io.i32(c.ColumnasHoja);
    io.f32(c.MargenArriba);
    io.f32(c.MargenIzquierda);
    io.f32(c.MargenAbajo);
    io.f32(c.MargenDerecha);
    if constexpr (std::is_same_v<R, std::nullptr_t>)
      io.relleno(kTamReservado);
    else
      reservado();
    io.relleno(4);  // offset 580 has no meaning in the file
    io.i32(c.CursorFila);
    io.i32(c.CursorDia);
    io.i32(c.CursorFranja);
    io.i32(c.CursorSesion);
    io.relleno(NUM_FUENTES_CONF * 4);  // font slots: no meaning in the file
    if constexpr (IO::lee)
      for (int s = 0; s < NUM_FUENTES_CONF; ++s)
        if (s != 10 && s != 21) c.Fuentes[s] = FuentePorDefecto();
  });
  for (int k = 0; k < kNumBloquesFuente; ++k)
    io.grupo(kTamBloqueFuente, [&] { CamposBloqueFuente(io, c.Fuentes[slotBloque(k)]); });
}

template <class IO, archivo::De<TTextoHora> T>
void CamposTextoHora(IO& io, T& t) {
  io.campo(t.Hora);
  io.campo(t.Etiqueta);
  io.u8(t.LonInicio);
  io.campo(t.Inicio);
  io.u8(t.LonMinutos);
  io.campo(t.Minutos);
}

// File order of the printed words: timetable, teacher, group, room.
constexpr int kOrdenTitulos[4] = {TituloHorario, TituloProfesor, TituloGrupo, TituloAula};

// Everything after the signature: the six cell layouts, then the settings;
// the program file (mode 1) adds the recent files.
template <class IO, archivo::De<Configuracion> C>
void CamposConfig(IO& io, C& c, int modo) {
  // The second layout's reserved bytes keep the hours' identities, the
  // third's the days' weekdays.
  for (int v = 0; v < NUM_VISTAS_CONF; ++v)
    if (v == 1)
      CamposConfCelda(io, c.ConfCelda[v], [&] { CamposIdentHoras(io, c); });
    else if (v == 2)
      CamposConfCelda(io, c.ConfCelda[v], [&] { CamposDiasSemana(io, c); });
    else
      CamposConfCelda(io, c.ConfCelda[v]);
  io.grupo(kTamNombreRespaldo, [&] { io.nombre(c.NombreRespaldo, kTamNombreRespaldo, "RESPALDO"); });
  io.grupo(8, [&] { io.acotado(c.IntervaloRespaldo, 1, 100000); });
  io.grupo(20, [&] {
    io.corto(c.Dias);
    io.corto(c.Horas);
    for (auto& x : c.Cortes) io.corto(x);
    io.corto(c.MaxHoras);
    io.corto(c.MinHoras);
  });
  io.grupo(kTamCarpeta, [&] { io.nombre(c.CarpetaDatos, kTamCarpeta); });
  io.grupo(4 * LON_TITULO_IMPRESION, [&] {
    for (int t : kOrdenTitulos) io.etiqueta(c.TitulosImpresion[t]);
  });
  io.grupo(kTamIdioma, [&] { io.nombre(c.Idioma, kTamIdioma); });
  io.grupo(kTamIdioma, [&] { io.nombre(c.PlantillaActual, kTamIdioma); });
  io.grupo(7 * LON_NOMBRE_DIA, [&] {
    for (auto& d : c.NombresDias) io.etiqueta(d);
  });
  for (auto& t : c.TextosHoras) io.grupo(kTamTextoHora, [&] { CamposTextoHora(io, t); });
  for (auto& dia : c.TextosCeldas)
    io.grupo(NUM_TEXTOS_HORAS * LON_TEXTO_CELDA_CONF, [&] {
      for (auto& t : dia) io.etiqueta(t);
    });
  io.grupo(kTamBloqueFuente, [&] { CamposFuente(io, c.FuenteRejillas); });
  for (auto* v : {&c.ReorganizarAutomat, &c.AnchoPanelInfo, &c.AltoPanelSol}) io.grupo(2, [&] { io.corto(*v); });
  io.grupo(2, [&] { io.relleno(2); });
  for (auto& x : c.DivisoresPlanti) io.grupo(2, [&] { io.corto(x); });
  for (auto& x : c.PesosGenActuales) io.grupo(2, [&] { io.corto(x); });
  io.grupo(2, [&] {
    io.bandera(c.Sincro);
    io.relleno(1);
  });
  if (modo == 1)
    for (auto& h : c.Historia) io.grupo(kTamHistoria, [&] { io.nombre(h, kTamHistoria); });
}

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

void NombreDiaPorDefecto(char (&nombre)[LON_NOMBRE_DIA], int dia) {
  static const char* const dias[7] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  poner(nombre, dia >= 0 && dia < 7 ? dias[dia] : "");
}

TTextoHora TextoHoraPorDefecto(int fila) {
  TTextoHora t{};
  char b[32];
  const int h = fila / 2 + 1;
  const bool par = fila % 2 == 0;
  std::snprintf(b, sizeof b, par ? "%d" : "%d\xBD", h);
  poner(t.Hora, b);
  poner(t.Etiqueta, b);
  std::snprintf(b, sizeof b, par ? "%02d:00" : "%02d:30", h);
  poner(t.Inicio, b);
  poner(t.Minutos, par ? "60" : "30");
  t.LonInicio = static_cast<uint8_t>(std::strlen(t.Inicio));
  t.LonMinutos = static_cast<uint8_t>(std::strlen(t.Minutos));
  return t;
}

void TextoCeldaPorDefecto(char (&texto)[LON_TEXTO_CELDA_CONF], int dia, int franja) {
  char b[32];
  std::snprintf(b, sizeof b, franja % 2 == 0 ? "%d-%d" : "%d-%d\xBD", dia + 1, franja / 2 + 1);
  poner(texto, b);
}

bool ClaveEnUso(const char (&clave)[LON_CLAVE_ELEMENTO]) {
  return text::fieldView(clave).size() >= 2;
}

void ModeloCelda(TConfCelda& c, int vista, bool grande, int horas) {
  ConfCeldaPorDefecto(c, vista, 1, horas);
  // Left and right edge of the box of the k-th element shown.
  const int ancho = grande ? 80 : 40;
  auto izq = [&](int k) { return 4 + k * (ancho + 4); };
  auto der = [&](int k) { return izq(k) + ancho; };
  auto caja = [&](int slot, int izquierda, int derecha) { rect(c.RectCelda[slot], izquierda, 4, derecha, 20); };
  switch (vista) {
    case VistaGrupo:
    case VistaGrupos:
      poner(c.ClavesCelda[2], ".");
      // The all-groups subject box of the small model is two pixels narrower.
      caja(0, izq(0), vista == VistaGrupos && !grande ? der(0) - 2 : der(0));
      caja(1, izq(1), der(1));
      c.AnchoCelda = grande ? 172 : 92;
      break;
    case VistaProfe:
    case VistaProfes:
      poner(c.ClavesCelda[1], ".");
      caja(0, izq(0), der(0));
      caja(2, izq(1), der(1));
      c.AnchoCelda = grande ? 172 : 92;
      break;
    default:
      for (int k = 0; k < 3; ++k) caja(k, izq(k), der(k));
      c.AnchoCelda = grande ? 256 : 136;
      break;
  }
}

void TitulosPorDefecto(Configuracion& c) {
  poner(c.TitulosImpresion[TituloProfesor], "PROFESOR");
  poner(c.TitulosImpresion[TituloGrupo], "GRUPO");
  poner(c.TitulosImpresion[TituloAula], "AULA");
  poner(c.TitulosImpresion[TituloHorario], "HORARIO");
}

void IdentHorasPorDefecto(Configuracion& c) {
  std::fill(std::begin(c.IdentHoras), std::end(c.IdentHoras), uint16_t{0});
  c.UltimaIdentHora = 0;
  std::fill(std::begin(c.DiasSemana), std::end(c.DiasSemana), uint8_t{0});
}

void TextosSemanaPorDefecto(Configuracion& c) {
  for (int d = 0; d < 7; ++d) NombreDiaPorDefecto(c.NombresDias[d], d);
  for (int i = 0; i < NUM_TEXTOS_HORAS; ++i) c.TextosHoras[i] = TextoHoraPorDefecto(i);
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
  TitulosPorDefecto(c);
  TextosSemanaPorDefecto(c);
  IdentHorasPorDefecto(c);
  for (int d = 0; d < 7; ++d)
    for (int s = 0; s < NUM_TEXTOS_HORAS; ++s) TextoCeldaPorDefecto(c.TextosCeldas[d][s], d, s);
  c.AnchoPanelInfo = v.Ancho - 500;
  c.AltoPanelSol = v.AltoPantalla / 2;
  c.DivisoresPlanti[0] = 450;
  c.DivisoresPlanti[1] = 540;
  const int pesos[5] = {50, 20, 10, 5, 50};
  for (int i = 0; i < 5; ++i) c.PesosGenActuales[i] = pesos[i];
  ConfCeldasPorDefecto(c, c.Horas);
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

namespace {

const char* NombreVista(int vista) {
  switch (vista) {
    case VistaGrupo:
      return "horario de un grupo";
    case VistaGrupos:
      return "horarios de grupos";
    case VistaProfe:
      return "horario de un profesor";
    case VistaProfes:
      return "horarios de profesores";
    case VistaAula:
      return "horario de un aula";
    default:
      return "horarios de aulas";
  }
}

MedidasHoja HojaDeConf(const TConfCelda& c) {
  MedidasHoja h;
  h.Ancho = c.AnchoPapel;
  h.Alto = c.AltoPapel;
  h.Columnas = c.ColumnasHoja;
  h.MargenSup = c.MargenArriba;
  h.MargenIzq = c.MargenIzquierda;
  h.MargenInf = c.MargenAbajo;
  h.MargenDer = c.MargenDerecha;
  return h;
}

}  // namespace

std::vector<std::string> CorregirImpresion(TConfCelda& c, int vista, int horas) {
  std::vector<std::string> nombrados;
  TConfCelda defecto = c;
  ConfCeldaPorDefecto(defecto, vista, 0, horas);
  auto nombrar = [&](const std::string& que, const std::string& leido, const std::string& usado) {
    nombrados.push_back(FormatearMensaje(Mensaje("SAjusteFuera", "%s, %s: «%s» no se puede imprimir; se usa %s"),
                                         {NombreVista(vista), que, leido, usado}));
  };
  // The sheet, a value at a time, until what is left is printable.
  for (int vuelta = 0; vuelta < 8; ++vuelta) {
    const FaltaHoja f = ProblemaHoja(HojaDeConf(c));
    if (f.Motivo.empty()) break;
    switch (f.Campo) {
      case CampoHoja::Ancho:
        nombrar("ancho del papel", TextoNumero(c.AnchoPapel), TextoNumero(defecto.AnchoPapel) + " mm");
        c.AnchoPapel = defecto.AnchoPapel;
        break;
      case CampoHoja::Alto:
        nombrar("alto del papel", TextoNumero(c.AltoPapel), TextoNumero(defecto.AltoPapel) + " mm");
        c.AltoPapel = defecto.AltoPapel;
        break;
      case CampoHoja::Columnas:
        nombrar("columnas", std::to_string(c.ColumnasHoja), std::to_string(defecto.ColumnasHoja));
        c.ColumnasHoja = defecto.ColumnasHoja;
        break;
      case CampoHoja::MargenSup:
      case CampoHoja::MargenInf:
        nombrar("márgenes superior e inferior", TextoNumero(c.MargenArriba) + " y " + TextoNumero(c.MargenAbajo),
                TextoNumero(defecto.MargenArriba) + " y " + TextoNumero(defecto.MargenAbajo) + " mm");
        c.MargenArriba = defecto.MargenArriba;
        c.MargenAbajo = defecto.MargenAbajo;
        break;
      case CampoHoja::MargenIzq:
      case CampoHoja::MargenDer:
        nombrar("márgenes izquierdo y derecho", TextoNumero(c.MargenIzquierda) + " y " + TextoNumero(c.MargenDerecha),
                TextoNumero(defecto.MargenIzquierda) + " y " + TextoNumero(defecto.MargenDerecha) + " mm");
        c.MargenIzquierda = defecto.MargenIzquierda;
        c.MargenDerecha = defecto.MargenDerecha;
        break;
    }
  }
  // Margins that leave no room on the paper as read: the paper of the
  // defaults with its margins.
  if (!ProblemaHoja(HojaDeConf(c)).Motivo.empty()) {
    c.AnchoPapel = defecto.AnchoPapel;
    c.AltoPapel = defecto.AltoPapel;
    c.MargenArriba = defecto.MargenArriba;
    c.MargenIzquierda = defecto.MargenIzquierda;
    c.MargenAbajo = defecto.MargenAbajo;
    c.MargenDerecha = defecto.MargenDerecha;
  }
  for (int s = 0; s < NUM_FUENTES_CONF; ++s) {
    if (s == 10 || s == 21 || ProblemaLetra(c.Fuentes[s].Tamano).empty()) continue;
    nombrar("tamaño de letra", std::to_string(c.Fuentes[s].Tamano), std::to_string(defecto.Fuentes[s].Tamano));
    c.Fuentes[s].Tamano = defecto.Fuentes[s].Tamano;
  }
  return nombrados;
}

std::string SerializarConfig(const Configuracion& c, int modo) {
  std::string out;
  out.reserve(TAM_CONFIG_PROGRAMA);
  EscritorConfig w(out);
  w.texto(FIRMA_CONFIG, 14);
  w.bytes(kRellenoFirma, sizeof kRellenoFirma);
  CamposConfig(w, c, modo);
  return out;
}

bool AplicarBytesConfig(Configuracion& destino, std::string_view bytes, int modo,
                        std::vector<std::string>* fueraDeRango) {
  if (bytes.size() < TAM_FIRMA_CONFIG || bytes.substr(0, 9) != std::string_view(FIRMA_CONFIG, 9)) return false;
  Configuracion c = destino;
  LectorConfig r(bytes, TAM_FIRMA_CONFIG);
  CamposConfig(r, c, modo);
  // A layout that would draw every cell blank (and, carried to the next data
  // set, blank that one too) is taken as missing.
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista)
    if (ElementosSinSitio(c.ConfCelda[vista])) ModeloCelda(c.ConfCelda[vista], vista, false, c.Horas);
  // A stored sheet or letter size no printout can use (a blank page called
  // done, a cut one) is not used: its default is, named.
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista)
    for (std::string& t : CorregirImpresion(c.ConfCelda[vista], vista, c.Horas))
      if (fueraDeRango) fueraDeRango->push_back(std::move(t));
  if (modo == 1) {
    // The recent files are tidied when the file reached them (the data-set
    // file is the program file without them).
    if (r.pos() >= TAM_CONFIG_DATOS) OrdenarHistoriaLeida(c.Historia);
  } else {
    c.CarpetaDatos = destino.CarpetaDatos;
    c.Idioma = destino.Idioma;
  }
  destino = std::move(c);
  return true;
}

std::string ImagenAjustesDeDatos(const Configuracion& c) {
  std::string out;
  EscritorConfig w(out);
  for (int v = 0; v < NUM_VISTAS_CONF; ++v) {
    TConfCelda cc = c.ConfCelda[v];
    cc.CursorMedia = cc.CursorFila = cc.CursorDia = cc.CursorFranja = cc.CursorSesion = 0;
    if (v == 1)
      CamposConfCelda(w, cc, [&] { CamposIdentHoras(w, c); });
    else if (v == 2)
      CamposConfCelda(w, cc, [&] { CamposDiasSemana(w, c); });
    else
      CamposConfCelda(w, cc);
  }
  for (int t : kOrdenTitulos) w.etiqueta(c.TitulosImpresion[t]);
  for (const auto& d : c.NombresDias) w.etiqueta(d);
  for (const auto& t : c.TextosHoras) CamposTextoHora(w, t);
  for (const auto& dia : c.TextosCeldas)
    for (const auto& t : dia) w.etiqueta(t);
  return out;
}

std::string ImagenEleccionesDeDatos(const Configuracion& c) {
  std::string out;
  EscritorConfig w(out);
  w.corto(c.ReorganizarAutomat);
  for (int32_t x : c.PesosGenActuales) w.corto(x);
  w.nombre(c.PlantillaActual, kTamIdioma);
  w.f64(c.IntervaloRespaldo);
  w.nombre(c.NombreRespaldo, kTamNombreRespaldo);
  CamposFuente(w, c.FuenteRejillas);
  w.corto(c.Sincro);
  return out;
}

void ConfCeldasPorDefecto(Configuracion& c, int horas) {
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista) {
    ConfCeldaPorDefecto(c.ConfCelda[vista], vista, 2, horas);
    ModeloCelda(c.ConfCelda[vista], vista, false, horas);
  }
}

void PonerMarcaConfig(std::string& bytes, std::string_view marca) {
  if (bytes.size() < kInicioMarca + kTamMarca) return;
  std::fill_n(bytes.begin() + kInicioMarca, kTamMarca, '\0');
  bytes.replace(kInicioMarca, std::min(marca.size(), kTamMarca - 1), marca.substr(0, kTamMarca - 1));
}

std::string MarcaConfig(std::string_view bytes) {
  if (bytes.size() < kInicioMarca + kTamMarca || bytes.substr(0, 9) != std::string_view(FIRMA_CONFIG, 9)) return {};
  const std::string_view zona = bytes.substr(kInicioMarca, kTamMarca);
  return std::string(zona.substr(0, zona.find('\0')));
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
  return NombreDeDatos(archivoDatos).Archivo(".CFG");
}

}  // namespace vardes
