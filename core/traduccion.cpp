// Message and section lookups in the language file.
#include "core/traduccion.h"

#include <memory>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace {

std::unique_ptr<IniFile> ficheroIdioma;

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
        std::string v = ficheroIdioma->readString(seccion, clave, "");
        if (!v.empty()) return text::cp1252ToUtf8(v);
    }
    return std::string(porDefecto);
}

bool EmpiezaPor(std::string_view s, std::string_view prefijo) {
    return s.size() >= prefijo.size() && s.substr(0, prefijo.size()) == prefijo;
}

}  // namespace

void AbrirFicheroIdioma(const std::filesystem::path& ruta) { ficheroIdioma = std::make_unique<IniFile>(ruta); }

void CerrarFicheroIdioma() { ficheroIdioma.reset(); }

bool FicheroIdiomaAbierto() { return ficheroIdioma != nullptr; }

std::filesystem::path RutaFicheroIdioma() { return ficheroIdioma ? ficheroIdioma->path() : std::filesystem::path(); }

std::filesystem::path RutaIdioma(const std::filesystem::path& carpeta, std::string_view idioma,
                                 std::string_view extension) {
    std::string nombre(idioma);
    nombre += '.';
    nombre += extension;
    return paths::resolveNoCase(carpeta, nombre);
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
