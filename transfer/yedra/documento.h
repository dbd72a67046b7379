#pragma once
// A Yedra XML file: root SERVICIO, child BLOQUE_DATOS, under it one
// grupo_datos per kind of record (attribute seq names the kind), whose child
// grupo_datos elements are the records and whose dato children are the
// fields, by position.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace vardes::transfer::yedra {

struct Registro {
  int linea = 0;                    // line of the record's element in the file
  std::vector<std::string> datos;   // fields without surrounding blanks and control characters (Windows-1252)
  std::vector<std::string> crudos;  // fields as written (Windows-1252)
  std::vector<int> lineas;          // line of each field's element in the file
  // Field i; empty when the record has fewer fields.
  const std::string& Dato(std::size_t i) const;
  const std::string& Crudo(std::size_t i) const;
  // Line of field i; the record's line when it has fewer fields.
  int Linea(std::size_t i) const;
};

class DocumentoYedra {
 public:
  // Loads and checks the file. False, with a message (UTF-8) naming the file
  // and the line, when it cannot be read, is not well-formed XML, is not in an
  // encoding it declares or that we read (UTF-8, ISO-8859-1, Windows-1252), or
  // is not a Yedra file (no SERVICIO root holding BLOQUE_DATOS).
  bool Cargar(const std::filesystem::path& archivo, std::string& error);

  const std::filesystem::path& Archivo() const { return archivo_; }
  // The records of one kind in document order.
  std::vector<Registro> Registros(std::string_view tipo) const;
  // Text of the first child of BLOQUE_DATOS (Windows-1252).
  std::string TextoPrimerHijoBloque() const;
  // Line of a node of the document in the file.
  int Linea(const pugi::xml_node& nodo) const;

  pugi::xml_document& Xml() { return xml_; }
  // Serialises the document in the encoding the file declared (UTF-8 when it
  // declared none).
  std::string Serializar() const;

 private:
  std::filesystem::path archivo_;
  pugi::xml_document xml_;
  std::vector<std::size_t> inicioLineas_;  // offset of each line's start in the parsed text
  bool unByte_ = false;                    // declared ISO-8859-1 or Windows-1252
};

// Text content of an element: every text and CDATA inside it, in order.
std::string TextoDe(const pugi::xml_node& nodo);

}  // namespace vardes::transfer::yedra
