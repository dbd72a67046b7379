/*
 * Turns a text list of levels into the dBASE table of levels in two separate steps. The reader
 * parses the list into records whose texts are already in Windows-1252, and the writer stores
 * those records in the same order, so a malformed line throws before any table is touched.
 */
#include "transfer/yedra/nivelcan.h"

#include <stdexcept>

#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"

namespace vardes::transfer::yedra {

std::vector<NivelCan> LeerListaNiveles(const std::filesystem::path& lista) {
  std::string bytes, error;
  if (!files::readFile(lista, bytes, &error)) throw std::runtime_error(error);
  std::vector<NivelCan> niveles;
  std::size_t inicio = 0;
  // The counter also advances on skipped lines, so the number in an error is the line's position
  // in the file.
  for (int numero = 1; inicio < bytes.size(); ++numero) {
    std::size_t fin = bytes.find('\n', inicio);
    // The last line may lack its newline; it then runs to the end of the bytes.
    if (fin == std::string::npos) fin = bytes.size();
    std::string linea = SinBlancosNiControles(std::string_view(bytes).substr(inicio, fin - inicio));
    inicio = fin + 1;
    if (linea.empty() || linea[0] == '#') continue;
    std::size_t a = linea.find(';'), b = a == std::string::npos ? a : linea.find(';', a + 1);
    NivelCan n;
    // Both separators must exist before the key is parsed, so the cuts below always have valid
    // positions.
    if (b == std::string::npos || !text::parseInt(linea.substr(0, a), n.clave))
      throw std::runtime_error(lista.string() + ", line " + std::to_string(numero) +
                               ": expected key;abbreviation;name");
    n.abreviatura = text::utf8ToCp1252(QuitarBlancos(linea.substr(a + 1, b - a - 1)));
    // The name is all that follows the second semicolon, so "7;A;B;C" gives the name "B;C".
    n.nombre = text::utf8ToCp1252(QuitarBlancos(linea.substr(b + 1)));
    niveles.push_back(std::move(n));
  }
  return niveles;
}

void EscribirNivelcan(const std::vector<NivelCan>& niveles, const std::filesystem::path& tabla) {
  dbf::Table::create(tabla,
                     {dbf::intField("X_OFERTAMATRIG"), dbf::charField("NIVEL_ABREV", 10), dbf::charField("NIVEL", 60)});
  dbf::Table t(tabla, dbf::OpenMode::Exclusive);
  for (const NivelCan& n : niveles) {
    t.append();
    t.field("X_OFERTAMATRIG").setInt(n.clave);
    t.field("NIVEL_ABREV").setString(n.abreviatura);
    t.field("NIVEL").setString(n.nombre);
    t.post();
  }
  t.close();
}

}  // namespace vardes::transfer::yedra
