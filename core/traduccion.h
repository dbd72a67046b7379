#pragma once
// Translation of messages and window texts through the language file
// "<program folder>/<Idioma>.IDI" (INI syntax, Windows-1252 bytes): section
// "Otros" holds the messages, one section per window holds its captions keyed
// by component name. Every message has its Spanish text in the code as the
// default, so a missing file or key never stops the program.
//
// Texts come out as UTF-8. In message texts the two characters backslash and
// "n" stand for a line break.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vardes {

// Characters a message holds at most.
inline constexpr std::size_t MAX_CARACTERES_MENSAJE = 499;
// Bytes of 499 characters in UTF-8 (a Windows-1252 character takes at most
// three bytes) and a terminating zero: a message holds one byte fewer.
inline constexpr std::size_t LON_TEXTO_MENSAJE = MAX_CARACTERES_MENSAJE * 3 + 1;

// The open language file (`FicheroIdioma`). Opening never fails: with a missing
// file every lookup yields its default. Until it is opened (and after it is
// closed) every lookup yields its default too. Opening reads the file once;
// lookups answer from what was read.
void AbrirFicheroIdioma(const std::filesystem::path& ruta);
// Reads the open language file again, after something wrote to it (the
// language editor, the printed words); nothing while none is open.
void RecargarFicheroIdioma();
void CerrarFicheroIdioma();
bool FicheroIdiomaAbierto();
// The path of the open language file; empty while none is open.
std::filesystem::path RutaFicheroIdioma();

// "<carpeta>/<idioma>.<extension>", an existing file of any letter case when
// there is one, else in the spelling given.
std::filesystem::path RutaIdioma(const std::filesystem::path& carpeta, std::string_view idioma,
                                 std::string_view extension = "IDI");

// The message `clave` of section "Otros", or `porDefecto` when the key is
// missing or its value empty: at most 499 characters (and never more than
// LON_TEXTO_MENSAJE - 1 bytes, cut at a whole character), with every
// backslash-n pair turned into a blank and a line feed.
std::string Mensaje(std::string_view clave, std::string_view porDefecto);
// The same with the section named by the caller.
std::string MensajeSeccion(std::string_view seccion, std::string_view clave, std::string_view porDefecto);
// A message's text with its "%s" replaced by the values in turn.
std::string FormatearMensaje(std::string texto, std::initializer_list<std::string> valores);

// A message put into a fixed Windows-1252 field of `tam` bytes (day names,
// printed words): converted, cut to the field, always zero-terminated.
void TraducirCampo(std::string_view clave, std::string_view porDefecto, char* campo, std::size_t tam);
template <std::size_t N>
inline void TraducirCampo(std::string_view clave, std::string_view porDefecto, char (&campo)[N]) {
  TraducirCampo(clave, porDefecto, campo, N);
}

// A text of section "Otros": its key and its Spanish default.
struct TextoIdioma {
  const char* clave;
  const char* defecto;
};
// The names of the days of the week, Monday first.
inline constexpr TextoIdioma DIAS_SEMANA[7] = {
    {"SLunes", "Lunes"},     {"SMartes", "Martes"}, {"SMiercoles", "Miércoles"}, {"SJueves", "Jueves"},
    {"SViernes", "Viernes"}, {"SSabado", "Sábado"}, {"SDomingo", "Domingo"}};
// The words printed on timetables, in the order of TituloImpresion: teacher,
// group, room, timetable.
inline constexpr TextoIdioma TITULOS_IMPRESION[4] = {
    {"SProfe", "Profesor"}, {"SGrupo", "Grupo"}, {"SAula", "Aula"}, {"SHorario", "Horario"}};

// The section that holds the captions of a window named `nombre`: the part
// before the first "_", without a leading "Form" and then a leading "Marco";
// "Soluc" becomes "Soluciones" and "MainForm" is "Menu". Empty for an empty name.
std::string SeccionDeVentana(std::string_view nombre);

}  // namespace vardes
