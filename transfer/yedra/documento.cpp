/*
 * Loads an XML file into a pugixml tree held as UTF-8 and hands its records out as Windows-1252
 * text with their line numbers. Cargar has to succeed first, because it fills the tree, the table
 * of line starts and the single-byte flag that the other methods read. Registros and
 * TextoPrimerHijoBloque gather text through TextoDe, Linea looks node offsets up in the table, and
 * Serializar picks its output encoding by the flag.
 */
#include "transfer/yedra/documento.h"

#include <algorithm>
#include <sstream>

#include "platform/files.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"

namespace vardes::transfer::yedra {

namespace {

// Dato and Crudo return references, so their empty result must be an object that outlives the
// call.
const std::string kVacio;

std::string Nombre(const std::filesystem::path& p) {
  return "«" + p.filename().string() + "»";
}

// The encoding named in the XML declaration, in lower case; empty when none.
std::string CodificacionDeclarada(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  std::string_view decl = bytes.substr(0, bytes.find("?>"));
  std::size_t p = decl.find("encoding");
  if (p == std::string_view::npos) return {};
  p = decl.find_first_of("\"'", p);
  if (p == std::string_view::npos) return {};
  // The value ends at the same kind of quote that opened it, single or double.
  std::size_t q = decl.find(decl[p], p + 1);
  if (q == std::string_view::npos) return {};
  return text::toLower1252(decl.substr(p + 1, q - p - 1));
}

int LineaDeOffset(const std::vector<std::size_t>& inicios, std::size_t offset) {
  auto it = std::upper_bound(inicios.begin(), inicios.end(), offset);
  return static_cast<int>(it - inicios.begin());
}

}  // namespace

const std::string& Registro::Dato(std::size_t i) const {
  return i < datos.size() ? datos[i] : kVacio;
}
const std::string& Registro::Crudo(std::size_t i) const {
  return i < crudos.size() ? crudos[i] : kVacio;
}

int Registro::Linea(std::size_t i) const {
  return i < lineas.size() ? lineas[i] : linea;
}

// Recurses into child elements, so a<b>c</b>d gives "acd"; comments and processing instructions
// add nothing.
std::string TextoDe(const pugi::xml_node& nodo) {
  std::string t;
  for (pugi::xml_node n = nodo.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
      t += n.value();
    else if (n.type() == pugi::node_element)
      t += TextoDe(n);
  }
  return t;
}

bool DocumentoYedra::Cargar(const std::filesystem::path& archivo, std::string& error) {
  archivo_ = archivo;
  std::string bytes, motivo;
  if (!files::readFile(archivo, bytes, &motivo)) {
    error = "No se puede leer el archivo " + Nombre(archivo) + ": " + motivo;
    return false;
  }
  // Tested before the zero bytes, which UTF-16 text normally contains, so that such a file gets
  // the message about its encoding.
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    error = "El archivo " + Nombre(archivo) + " está en UTF-16; expórtelo de nuevo en UTF-8 o ISO-8859-1.";
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    error = "El archivo " + Nombre(archivo) + " no es un archivo de texto XML.";
    return false;
  }
  // The mark goes before the declaration is looked for, which must start at byte 0, and before
  // line starts are counted.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
  std::string cod = CodificacionDeclarada(bytes);
  unByte_ = cod == "iso-8859-1" || cod == "latin1" || cod == "iso-8859-15" || cod == "windows-1252" || cod == "cp1252";
  // A file that declares no encoding passes here and is treated as UTF-8.
  if (!unByte_ && !cod.empty() && cod != "utf-8" && cod != "utf8") {
    error = "El archivo " + Nombre(archivo) + " declara la codificación «" + text::cp1252ToUtf8(cod) +
            "», que no se puede leer.";
    return false;
  }
  // The parser reads UTF-8: a single-byte file is converted first (which adds
  // no line breaks, so lines stay where they were).
  if (unByte_) bytes = text::cp1252ToUtf8(bytes);
  // Built from the converted bytes, since the parser's offsets count in that text and not in the
  // file as read.
  inicioLineas_.assign(1, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') inicioLineas_.push_back(i + 1);
  // pugixml does not reject malformed UTF-8 itself, so it is checked here.
  if (std::size_t malo = text::firstInvalidUtf8(bytes); malo != std::string::npos) {
    error = "El archivo " + Nombre(archivo) + ", línea " + std::to_string(LineaDeOffset(inicioLineas_, malo)) +
            ": el texto no está en UTF-8, la codificación que declara.";
    return false;
  }
  // The extra flags keep the declaration, comments and processing instructions, which the default
  // parse drops and Serializar would then lose.
  pugi::xml_parse_result r = xml_.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi,
      pugi::encoding_utf8);
  if (!r) {
    error = "El archivo " + Nombre(archivo) + " no es un XML válido (línea " +
            std::to_string(LineaDeOffset(inicioLineas_, static_cast<std::size_t>(r.offset))) + "): " + r.description() +
            ".";
    return false;
  }
  if (!xml_.child("SERVICIO").child("BLOQUE_DATOS")) {
    error = "El archivo " + Nombre(archivo) +
            " no es un archivo XML de Yedra: le falta el elemento SERVICIO con BLOQUE_DATOS.";
    return false;
  }
  return true;
}

// Gives 0, never a real line, when pugixml has no offset for the node, as with one added after
// loading.
int DocumentoYedra::Linea(const pugi::xml_node& nodo) const {
  std::ptrdiff_t off = nodo.offset_debug();
  return off < 0 ? 0 : LineaDeOffset(inicioLineas_, static_cast<std::size_t>(off));
}

std::vector<Registro> DocumentoYedra::Registros(std::string_view tipo) const {
  std::vector<Registro> registros;
  pugi::xml_node bloque = xml_.child("SERVICIO").child("BLOQUE_DATOS");
  for (pugi::xml_node grupo : bloque.children("grupo_datos")) {
    if (tipo != grupo.attribute("seq").value()) continue;
    for (pugi::xml_node reg : grupo.children("grupo_datos")) {
      Registro r;
      r.linea = Linea(reg);
      for (pugi::xml_node dato : reg.children("dato")) {
        std::string crudo = text::utf8ToCp1252(TextoDe(dato));
        // The trimmed copy is taken before crudo is moved away; the three vectors grow together,
        // so one index serves them all.
        r.datos.push_back(SinBlancosNiControles(crudo));
        r.crudos.push_back(std::move(crudo));
        r.lineas.push_back(Linea(dato));
      }
      registros.push_back(std::move(r));
    }
  }
  return registros;
}

std::string DocumentoYedra::TextoPrimerHijoBloque() const {
  pugi::xml_node bloque = xml_.child("SERVICIO").child("BLOQUE_DATOS");
  return text::utf8ToCp1252(TextoDe(bloque.first_child()));
}

std::string DocumentoYedra::Serializar() const {
  std::ostringstream out;
  xml_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  // The tree is always UTF-8, so a file that came in a single-byte encoding is converted back to
  // match its kept declaration.
  return unByte_ ? text::utf8ToCp1252(out.str()) : out.str();
}

}  // namespace vardes::transfer::yedra
