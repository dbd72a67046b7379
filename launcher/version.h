#pragma once
// The texts of the version check: the installed version in "vi.txt", the echo
// test's body and answer, the version page's answer and the installer's name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vardes::lanzador {

// The installed version, in the launcher's working folder.
inline constexpr const char* kArchivoVersion = "vi.txt";
// Longest version text: vi.txt holds the installed version in its first 7 bytes.
inline constexpr std::size_t kLargoVersion = 7;

// The installed version: the first 7 bytes of vi.txt in `carpeta` (a zero byte
// ends it earlier), as UTF-8. Empty optional when the file is missing or unreadable.
std::optional<std::string> LeerVersionInstalada(const std::filesystem::path& carpeta);

// The echo page's body for the number n ("&tocho=4711"), and whether its
// answer is exactly n in decimal (nothing before or after it).
std::string CuerpoEco(int n);
bool EcoCorrecto(std::string_view respuesta, int n);

// Whether a text is a version text: digits in groups separated by single
// dots ("12.0.05"), at most 7 characters, nothing else.
bool VersionValida(std::string_view respuesta);

// What the version page publishes: the version text, then, separated by
// blanks or line breaks and in any order, the installer's size in bytes and
// its SHA-256 (64 hexadecimal digits), both optional. White space around the
// answer is not part of it.
struct VersionPublicada {
  std::string version;
  long long tamano = -1;  // -1: not published
  std::string sha256;     // lower case; empty: not published
};
// Empty optional when the answer is not of that form.
std::optional<VersionPublicada> LeerPaginaVersion(std::string_view respuesta);

// Whether `ultima` is offered as an update of `instalada`: when both read as
// version texts, only a newer one (groups compared as numbers, a missing
// group counting as 0, so 12.0.5 and 12.0.05 are the same version);
// otherwise any text that differs (capitals counting).
bool OfrecerVersion(std::string_view instalada, std::string_view ultima);

// The installer of a version: "VWT12RE" + its 6th and 7th characters + "G.EXE"
// (12.0.05 gives VWT12RE05G.EXE); a shorter text gives fewer characters.
std::string NombreActualizacion(std::string_view ultima);

}  // namespace vardes::lanzador
