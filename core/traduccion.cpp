// Message and section lookups in the language file.
#include "core/traduccion.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace {

// The open language file, read once: upper-cased section and key to the
// value (Windows-1252); the first section of a name and the first line of a
// key win, as in an INI lookup.
struct TextosIdioma {
  std::filesystem::path ruta;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> secciones;
};

std::unique_ptr<TextosIdioma> ficheroIdioma;

void Leer(TextosIdioma& t) {
  t.secciones.clear();
  const IniFile ini(t.ruta);
  for (const std::string& seccion : ini.readSections()) {
    auto [sitio, nueva] = t.secciones.try_emplace(text::toUpper1252(seccion));
    if (!nueva) continue;
    for (const std::string& linea : ini.readSectionValues(seccion)) {
      const std::size_t igual = linea.find('=');
      if (igual == std::string::npos) continue;
      sitio->second.try_emplace(text::toUpper1252(std::string_view(linea).substr(0, igual)), linea.substr(igual + 1));
    }
  }
}

constexpr std::string_view SECCION_MENSAJES = "Otros";

// Length in bytes of the UTF-8 sequence starting with byte c (1 for stray bytes).
std::size_t LongitudUtf8(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// At most 499 characters of `texto`, and at most tam - 1 bytes, cut at a whole
// character; backslash-n pairs turned into a blank and a line feed.
std::string Recortar(std::string_view texto, std::size_t tam) {
  std::string out;
  if (tam == 0) return out;
  std::size_t limite = tam - 1, caracteres = 0, i = 0;
  while (i < texto.size() && caracteres < MAX_CARACTERES_MENSAJE) {
    std::size_t n = LongitudUtf8(static_cast<unsigned char>(texto[i]));
    if (i + n > texto.size()) n = texto.size() - i;
    if (out.size() + n > limite) break;
    out.append(texto.substr(i, n));
    i += n;
    ++caracteres;
  }
  for (std::size_t k = 0; k + 1 < out.size(); ++k) {
    if (out[k] == '\\' && out[k + 1] == 'n') {
      out[k] = ' ';
      out[k + 1] = '\n';
    }
  }
  return out;
}

// The value of a key as UTF-8, or the default when missing or empty.
std::string Buscar(std::string_view seccion, std::string_view clave, std::string_view porDefecto) {
  if (ficheroIdioma) {
    const auto s = ficheroIdioma->secciones.find(text::toUpper1252(seccion));
    if (s != ficheroIdioma->secciones.end()) {
      const auto v = s->second.find(text::toUpper1252(clave));
      if (v != s->second.end() && !v->second.empty()) return text::cp1252ToUtf8(v->second);
    }
  }
  return std::string(porDefecto);
}

bool EmpiezaPor(std::string_view s, std::string_view prefijo) {
  return s.size() >= prefijo.size() && s.substr(0, prefijo.size()) == prefijo;
}

}  // namespace

void AbrirFicheroIdioma(const std::filesystem::path& ruta) {
  auto t = std::make_unique<TextosIdioma>();
  t->ruta = ruta;
  Leer(*t);
  ficheroIdioma = std::move(t);
}

void RecargarFicheroIdioma() {
  if (ficheroIdioma) Leer(*ficheroIdioma);
}

void CerrarFicheroIdioma() {
  ficheroIdioma.reset();
}

bool FicheroIdiomaAbierto() {
  return ficheroIdioma != nullptr;
}

std::filesystem::path RutaFicheroIdioma() {
  return ficheroIdioma ? ficheroIdioma->ruta : std::filesystem::path();
}

std::filesystem::path RutaIdioma(const std::filesystem::path& carpeta, std::string_view idioma,
                                 std::string_view extension) {
  std::string nombre(idioma);
  nombre += '.';
  nombre += extension;
  return paths::resolveNoCase(carpeta, nombre);
}

std::string FormatearMensaje(std::string texto, std::initializer_list<std::string> valores) {
  std::size_t desde = 0;
  for (const std::string& v : valores) {
    const auto p = texto.find("%s", desde);
    if (p == std::string::npos) break;
    texto.replace(p, 2, v);
    desde = p + v.size();
  }
  return texto;
}

std::string Mensaje(std::string_view clave, std::string_view porDefecto) {
  return Recortar(Buscar(SECCION_MENSAJES, clave, porDefecto), LON_TEXTO_MENSAJE);
}

std::string MensajeSeccion(std::string_view seccion, std::string_view clave, std::string_view porDefecto) {
  return Recortar(Buscar(seccion, clave, porDefecto), LON_TEXTO_MENSAJE);
}

void TraducirCampo(std::string_view clave, std::string_view porDefecto, char* campo, std::size_t tam) {
  text::copyToField(campo, tam, text::utf8ToCp1252(Mensaje(clave, porDefecto)));
}

std::string SeccionDeVentana(std::string_view nombre) {
  if (nombre.empty()) return {};
  if (nombre == "MainForm") return "Menu";
  std::string_view s = nombre.substr(0, nombre.find('_'));
  if (EmpiezaPor(s, "Form")) s = s.substr(4, 50);
  if (EmpiezaPor(s, "Marco")) s = s.substr(5, 50);
  if (s == "Soluc") return "Soluciones";
  return std::string(s);
}

}  // namespace vardes
