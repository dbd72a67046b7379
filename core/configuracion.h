#pragma once
// The settings files: the program settings file "VARDEWIN.CFG" in the program
// folder and the data-set settings file "<data set>.CFG" beside each data set.
// Both are fixed-width fields one after the other (little-endian integers, IEEE
// floats, zero-terminated Windows-1252 texts in fixed fields); the data-set
// file is the program file without the recent-files list.
//
// In memory, texts that name files or folders (backup name, data folder,
// language, template, recent files) are UTF-8; labels and font faces stay
// Windows-1252 bytes in fixed fields, as the views and reports use them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardes {

// Signature at the start of both files (13 characters, a zero, 6 filler bytes).
inline constexpr char FIRMA_CONFIG[] = "VARDES-VO.00E";
inline constexpr std::size_t TAM_FIRMA_CONFIG = 20;
// Sizes of the two files as written.
inline constexpr std::size_t TAM_CONFIG_DATOS = 21986;
inline constexpr std::size_t TAM_CONFIG_PROGRAMA = 23546;
// Name of the program settings file.
inline constexpr char ARCHIVO_CONFIG_PROGRAMA[] = "VARDEWIN.CFG";

inline constexpr int NUM_VISTAS_CONF = 6;
inline constexpr int NUM_ELEMENTOS_CELDA = 10;
inline constexpr int NUM_FUENTES_CONF = 26;
inline constexpr int NUM_HISTORIA = 6;
inline constexpr int NUM_TEXTOS_HORAS = 40;
inline constexpr int NUM_HORAS_CONF = NUM_TEXTOS_HORAS / 2;
inline constexpr int LON_TITULO_IMPRESION = 21;
inline constexpr int LON_NOMBRE_DIA = 21;
inline constexpr int LON_TEXTO_CELDA_CONF = 21;
inline constexpr int LON_CARA_FUENTE = 52;
inline constexpr int LON_CLAVE_ELEMENTO = 5;

// The six timetable views, in the order of the six cell layouts.
enum VistaConf : int {
  VistaGrupo = 0,
  VistaGrupos = 1,
  VistaProfe = 2,
  VistaProfes = 3,
  VistaAula = 4,
  VistaAulas = 5
};
// The printed words, in memory order.
enum TituloImpresion : int { TituloProfesor = 0, TituloGrupo = 1, TituloAula = 2, TituloHorario = 3 };
// Font styles.
inline constexpr uint8_t ESTILO_NEGRITA = 1, ESTILO_CURSIVA = 2, ESTILO_SUBRAYADO = 4, ESTILO_TACHADO = 8;
// The system colour of window text (system colours have the top bit set).
inline constexpr int32_t COLOR_TEXTO_VENTANA = static_cast<int32_t>(0x80000008u);

// A font as the settings files keep it.
struct Fuente {
  int32_t Color;                 // TColor value
  char Nombre[LON_CARA_FUENTE];  // face, Windows-1252
  int32_t Tamano;                // points
  uint8_t Estilo;                // ESTILO_* bits
};
bool operator==(const Fuente& a, const Fuente& b);
// The font a newly created font has on this platform.
Fuente FuentePorDefecto();
// "Arial" of the given size, other values as the platform default.
Fuente FuenteArial(int tamano);

struct TRectangulo {
  int32_t Izquierda, Arriba, Derecha, Abajo;
  bool operator==(const TRectangulo&) const = default;
};

// Font slots of a cell layout: 0-9 cell elements, 11-20 print header items,
// 22 other texts, 23 row 0, 24 column 0, 25 lists; 10 and 21 unused.
inline constexpr int FUENTE_OTROS = 22, FUENTE_FILA0 = 23, FUENTE_COLUMNA0 = 24, FUENTE_LISTADOS = 25;

// Cell and print layout of one timetable view (a 704-byte record in the file,
// followed by 24 font blocks).
struct TConfCelda {
  int32_t Lineas;  // text lines of a cell
  int32_t AltoCelda;
  int32_t AnchoCelda;
  int32_t AltoCabecera;  // print header
  int32_t AnchoCabecera;
  char ClavesCelda[NUM_ELEMENTOS_CELDA][LON_CLAVE_ELEMENTO];  // "." = unused
  char ClavesCabecera[NUM_ELEMENTOS_CELDA][LON_CLAVE_ELEMENTO];
  TRectangulo RectCelda[NUM_ELEMENTOS_CELDA];
  TRectangulo RectCabecera[NUM_ELEMENTOS_CELDA];
  int32_t PrimeraHora;  // 1-based
  int32_t UltimaHora;
  uint8_t DibujarLineas;     // "Dibujar líneas"
  uint8_t Borrador;          // "Borrador"
  uint8_t VerEnColor;        // "Ver en color"
  uint8_t ListaProfesores;   // "Añadir lista de profesores"
  uint8_t Comentarios;       // "Añadir comentarios"
  uint8_t UnHorarioPorHoja;  // "Un solo horario en cada hoja"
  uint8_t AjustarAltura;     // "Ajustar celdas en altura"
  uint8_t AcumularGrupos;    // "Acumular grupos en una sola línea"
  uint8_t EscribirTodas;     // "Escribir en todas las celdas (en sesiones múltiples)"
  uint8_t OcultarColumna0;   // "Ocultar la primera columna (horas)"
  int32_t CursorMedia;       // view cursor: second half of the hour row (0 or 1)
  int32_t Papel;             // index into the paper list
  int32_t Orientacion;
  float AnchoPapel, AltoPapel;  // millimetres
  int32_t ColumnasHoja;         // timetables across a sheet
  float MargenArriba, MargenIzquierda, MargenAbajo, MargenDerecha;
  int32_t CursorFila, CursorDia, CursorFranja, CursorSesion;
  Fuente Fuentes[NUM_FUENTES_CONF];
};

// Labels of one half-hour row of the week grid (47 bytes in the file).
struct TTextoHora {
  char Hora[4];
  char Etiqueta[21];
  uint8_t LonInicio;
  char Inicio[10];
  uint8_t LonMinutos;
  char Minutos[10];
};

// Size of the main window, for the panel sizes of the settings.
struct DimensionesVentana {
  int Ancho = 0;
  int Alto = 0;
  int AltoPantalla = 0;
};

// Every setting the two files keep.
struct Configuracion {
  Configuracion();  // the defaults of a missing program settings file

  TConfCelda ConfCelda[NUM_VISTAS_CONF];
  std::string NombreRespaldo;  // backup file name without folder and extension
  double IntervaloRespaldo;    // minutes
  int32_t Dias, Horas, Cortes[6], MaxHoras, MinHoras;
  std::string CarpetaDatos;                        // folder of the data sets
  char TitulosImpresion[4][LON_TITULO_IMPRESION];  // TituloImpresion order
  std::string Idioma;
  std::string PlantillaActual;
  char NombresDias[7][LON_NOMBRE_DIA];
  TTextoHora TextosHoras[NUM_TEXTOS_HORAS];
  char TextosCeldas[7][NUM_TEXTOS_HORAS][LON_TEXTO_CELDA_CONF];
  Fuente FuenteRejillas;
  int32_t ReorganizarAutomat;
  int32_t AnchoPanelInfo;
  int32_t AltoPanelSol;
  int32_t DivisoresPlanti[2];
  int32_t PesosGenActuales[5];  // gaps, prohibitions, preferences, weighting, alternation
  int32_t Sincro;
  std::string Historia[NUM_HISTORIA];  // only the program file keeps them
  // The identity of each hour of the day: a number that stays with its hour
  // when the structure editor inserts or deletes hours before it, so that
  // what was sent out for an hour comes back to it whatever its number is
  // now; 0 where the settings give none (a week never edited, an older
  // file), the hour's number standing for it. `UltimaIdentHora` is the last
  // identity given to a new hour (0: none beyond the hours' numbers). Kept
  // in reserved bytes of the second cell layout's record, which older
  // readers skip.
  uint16_t IdentHoras[NUM_HORAS_CONF];
  uint16_t UltimaIdentHora;
  // The weekday each of the seven places of the week is (1 Monday .. 7
  // Sunday; DIA_SIN_SEMANA a day that is none), kept when the week is
  // changed (a day inserted or deleted, a week imported or merged) so that
  // what goes out for a day goes out for its weekday whatever the day is
  // called; all 0 for a week never changed, whose places are its weekdays.
  // Kept in reserved bytes of the third cell layout's record.
  uint8_t DiasSemana[7];
};

// A day of a changed week that is no weekday (DiasSemana).
inline constexpr uint8_t DIA_SIN_SEMANA = 0xFF;

// Fills one cell layout with its defaults. parte: 0 both halves, 1 the cell
// half, 2 the print half; `vista` decides the print defaults; `horas` is the
// last hour shown.
void ConfCeldaPorDefecto(TConfCelda& c, int vista, int parte, int horas);

// The labels a new settings file holds: the name of day `dia` (0 Monday), row
// `fila` of the hour labels (two rows an hour) and the cell text of half-slot
// `franja` of day `dia`. Each names its own position.
void NombreDiaPorDefecto(char (&nombre)[LON_NOMBRE_DIA], int dia);
TTextoHora TextoHoraPorDefecto(int fila);
// Every day name and hour row of `c` as a new settings file holds them: a new
// school keeps none of the previous one's.
void TextosSemanaPorDefecto(Configuracion& c);
void TextoCeldaPorDefecto(char (&texto)[LON_TEXTO_CELDA_CONF], int dia, int franja);
// The printed words of a new settings file: "PROFESOR", "GRUPO", "AULA", "HORARIO".
void TitulosPorDefecto(Configuracion& c);
// The hours and days of a week never edited: each hour's number is its
// identity, each day's place its weekday.
void IdentHorasPorDefecto(Configuracion& c);

// The cell half of a layout set to its defaults and then to the small or the
// large model of its view (`vista` is the record's index, VistaGrupo ...;
// `horas` the hours of the day). Small: a group cell shows subject and
// teacher, a teacher cell subject and group, a room cell subject, teacher and
// group, in boxes 40 pixels wide; large: the same elements 80 pixels wide.
// The program starts with the small model in every view.
void ModeloCelda(TConfCelda& c, int vista, bool grande, int horas);
// A slot is in use when its key has two characters or more ("." marks a free slot).
bool ClaveEnUso(const char (&clave)[LON_CLAVE_ELEMENTO]);

// The defaults that reading the program settings file starts from (every
// field except PlantillaActual and FuenteRejillas, which keep their values).
// `carpetaActual` gives the default data folder.
void ConfigPorDefecto(Configuracion& c, const std::filesystem::path& carpetaActual, const DimensionesVentana& v);

// The bytes of a settings file: mode 1 the program file, 2 the data-set file.
std::string SerializarConfig(const Configuracion& c, int modo);
// Applies the bytes of a settings file. False, with nothing changed, when the
// signature is wrong. A file shorter than the layout changes only the fields
// it holds whole. Mode 2 leaves the data folder, the language and the recent
// files alone; mode 1 tidies the recent files after reading them. A cell
// layout whose elements have no room (every element in use with an empty
// box) is read as absent: its cell half takes the small model of its view.
// A print value no sheet can use (core/hoja.h) takes its default; each is
// named in `fueraDeRango` (when given).
bool AplicarBytesConfig(Configuracion& c, std::string_view bytes, int modo,
                        std::vector<std::string>* fueraDeRango = nullptr);

// Reads a settings file. Mode 1 first sets the defaults; a missing, unreadable
// or foreign file then changes nothing more (it is never deleted). Both modes
// finish by keeping the panel sizes inside the window (when `v` gives one).
void LeerConfig(Configuracion& c, int modo, const std::filesystem::path& ruta, const DimensionesVentana& v,
                const std::filesystem::path& carpetaActual = {});
// Writes a settings file atomically. False (and `error`) when it cannot be written.
bool SalvarConfig(const Configuracion& c, int modo, const std::filesystem::path& ruta, std::string* error = nullptr);

// The part of the settings that is the data set's own, not the program's: the
// six cell layouts (without the cursor, which follows the user's clicks), the
// printed words, the day names, the hour rows and the cell labels. Two
// settings whose images are equal show and print the data set alike; the
// backup name, the panel sizes, the grid font and the other preferences are
// the program's and take no part.
std::string ImagenAjustesDeDatos(const Configuracion& c);
// The choices the user makes for the data set that its settings file keeps
// and opening it brings back: "Reorganizar automáticamente", the generation
// weights, the template chosen, the backup interval and name, the grid font
// and "Sincro". A change of them is a change of the data set, asked about at every
// way out.
std::string ImagenEleccionesDeDatos(const Configuracion& c);
// The six cell layouts as a new data set of `horas` hours a day has them.
void ConfCeldasPorDefecto(Configuracion& c, int horas);

// A mark in the reserved bytes of a settings file (at most 79 bytes): the
// layout and every field stay as they are, readers ignore it. MarcaConfig
// gives back the mark of a settings file's bytes (empty when none).
void PonerMarcaConfig(std::string& bytes, std::string_view marca);
std::string MarcaConfig(std::string_view bytes);

// Keeps the panel sizes inside the window: a width of 0 or less, or not less
// than the window's, becomes the window width - 500; a height likewise becomes
// half the window height.
void LimitarPanelesConfig(Configuracion& c, const DimensionesVentana& v);

// Paths: the program file in the program folder; the data-set file beside the
// data set with its name and the extension "CFG" (an existing file of any
// letter case is used).
std::filesystem::path RutaConfigPrograma(const std::filesystem::path& carpetaPrograma);
std::filesystem::path RutaConfigDatos(const std::filesystem::path& archivoDatos);

}  // namespace vardes
