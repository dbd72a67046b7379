// The production index (.mdx) of a table, read back by a small reader written
// here from the published dBase IV layout (header page, 32-byte tag entries from
// byte 544, a header block per tag, B-tree nodes of a count, four bytes and
// pointer+key items): every row is found by each tag, the index follows the
// table's later changes, and damaged index files are refused. Where Perl's
// XBase::Index (Debian's libdbd-xbase-perl, its index_dump) is installed, it
// reads the same keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "platform/dbf/production_index.h"
#include "platform/dbf/stored_tags.h"
#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::readFileBytes;
using vardes::test::TempDir;

namespace {

std::uint32_t U32(const std::string& b, std::size_t o) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24;
}
unsigned U16(const std::string& b, std::size_t o) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[o])) |
         static_cast<unsigned>(static_cast<unsigned char>(b[o + 1])) << 8;
}

// A dBase table read from its bytes: the header flag, each field's bytes and its
// index flag, the live rows by record number.
struct DbfLeida {
  bool indice = false;
  std::map<std::string, std::pair<std::size_t, std::size_t>> campos;  // offset, width
  std::map<std::string, bool> marcados;
  std::map<std::uint32_t, std::string> filas;  // record number (from 1) -> record bytes
  std::string Campo(std::uint32_t rec, const std::string& c) const {
    const auto [o, w] = campos.at(c);
    return filas.at(rec).substr(o, w);
  }
};

DbfLeida LeerDbf(const fs::path& p) {
  const std::string b = readFileBytes(p);
  DbfLeida d;
  d.indice = b[28] == 1;
  const std::uint32_t n = U32(b, 4);
  const unsigned cabecera = U16(b, 8), registro = U16(b, 10);
  std::size_t offset = 1;
  for (std::size_t pos = 32; b[pos] != '\x0D'; pos += 32) {
    const std::string nombre = b.substr(pos, 11).c_str();
    const std::size_t ancho = static_cast<unsigned char>(b[pos + 16]);
    d.campos[nombre] = {offset, ancho};
    d.marcados[nombre] = b[pos + 31] == 1;
    offset += ancho;
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::string r = b.substr(cabecera + i * registro, registro);
    if (r[0] != '*') d.filas[i + 1] = r;
  }
  return d;
}

// A 12-byte numeric key: exponent byte, digit count and sign, packed digits.
double Numero(const std::string& k) {
  const int entero = static_cast<unsigned char>(k[0]) - 0x34;
  const int cifras = (static_cast<unsigned char>(k[1]) & 0x7F) >> 2;
  double v = 0;
  for (int i = 0; i < cifras; ++i) {
    const unsigned char byte = static_cast<unsigned char>(k[2 + static_cast<std::size_t>(i / 2)]);
    v = v * 10 + (i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  }
  v *= std::pow(10.0, entero - cifras);
  return (static_cast<unsigned char>(k[1]) & 0x80) ? -v : v;
}

struct EtiquetaLeida {
  std::string nombre, expresion;
  char tipo = 0;
  std::uint32_t raiz = 0;
  unsigned clave = 0, item = 0, maximo = 0;
};

struct MdxLeido {
  std::string b;
  std::string tabla;
  unsigned bloque = 0;
  std::vector<EtiquetaLeida> etiquetas;

  explicit MdxLeido(const fs::path& p) : b(readFileBytes(p)) {
    tabla = b.substr(4, 16).c_str();
    bloque = U16(b, 22);
    const unsigned largo = static_cast<unsigned char>(b[26]);
    for (unsigned i = 0; i < U16(b, 28); ++i) {
      const std::size_t e = 544 + i * largo;
      EtiquetaLeida t;
      t.nombre = b.substr(e + 4, 11).c_str();
      t.tipo = b[e + 20];
      const std::size_t h = U32(b, e) * 512u;
      t.raiz = U32(b, h);
      t.clave = U16(b, h + 12);
      t.maximo = U16(b, h + 14);
      t.item = U16(b, h + 18);
      t.expresion = b.substr(h + 24, 200).c_str();
      EXPECT_EQ(b[h + 9], t.tipo) << t.nombre;
      etiquetas.push_back(t);
    }
  }
  const EtiquetaLeida& Etiqueta(const std::string& n) const {
    for (const auto& t : etiquetas)
      if (t.nombre == n) return t;
    throw std::runtime_error("no tag " + n);
  }
  // A node: its keys with their pointers, and the pointer after the last (0 in a leaf).
  struct Nodo {
    std::vector<std::pair<std::string, std::uint32_t>> items;
    std::uint32_t despues = 0;
  };
  Nodo LeerNodo(const EtiquetaLeida& t, std::uint32_t pagina) const {
    const std::size_t o = pagina * 512u;
    Nodo n;
    const std::uint32_t cuantas = U32(b, o);
    EXPECT_LE(cuantas, t.maximo);
    for (std::uint32_t i = 0; i < cuantas; ++i) {
      const std::size_t it = o + 8 + i * t.item;
      n.items.emplace_back(b.substr(it + 4, t.clave), U32(b, it));
    }
    const std::size_t tras = o + 8 + cuantas * t.item;
    if (tras + 4 <= o + bloque) n.despues = U32(b, tras);
    return n;
  }
  int Comparar(const EtiquetaLeida& t, const std::string& a, const std::string& c) const {
    if (t.tipo == 'N') return Numero(a) < Numero(c) ? -1 : Numero(c) < Numero(a) ? 1 : 0;
    return a.compare(c) < 0 ? -1 : a.compare(c) > 0 ? 1 : 0;
  }
  // Every key and record of a tag, walking the tree left to right.
  void Recorrer(const EtiquetaLeida& t, std::uint32_t pagina, std::vector<std::pair<std::string, std::uint32_t>>& v,
                int hondo = 0) const {
    ASSERT_LT(hondo, 10);
    const Nodo n = LeerNodo(t, pagina);
    if (n.despues == 0) {
      v.insert(v.end(), n.items.begin(), n.items.end());
      return;
    }
    for (const auto& [clave, hijo] : n.items) Recorrer(t, hijo, v, hondo + 1);
    Recorrer(t, n.despues, v, hondo + 1);
  }
  std::vector<std::pair<std::string, std::uint32_t>> Todas(const std::string& etiqueta) const {
    std::vector<std::pair<std::string, std::uint32_t>> v;
    const EtiquetaLeida& t = Etiqueta(etiqueta);
    Recorrer(t, t.raiz, v);
    return v;
  }
  // The records whose key is `clave`, found by descending the tree: in a branch
  // only the children whose last key is not before it (the first one after it
  // ends the search).
  void Buscar(const EtiquetaLeida& t, std::uint32_t pagina, const std::string& clave, std::vector<std::uint32_t>& v,
              bool& fin) const {
    const Nodo n = LeerNodo(t, pagina);
    if (n.despues == 0) {
      for (const auto& [k, rec] : n.items) {
        const int c = Comparar(t, k, clave);
        if (c == 0) v.push_back(rec);
        if (c > 0) fin = true;
      }
      return;
    }
    for (const auto& [k, hijo] : n.items) {
      if (fin) return;
      if (Comparar(t, k, clave) < 0) continue;
      Buscar(t, hijo, clave, v, fin);
      if (Comparar(t, k, clave) > 0) fin = true;
    }
    if (!fin) Buscar(t, n.despues, clave, v, fin);
  }
  std::vector<std::uint32_t> Buscar(const std::string& etiqueta, const std::string& clave) const {
    std::vector<std::uint32_t> v;
    bool fin = false;
    const EtiquetaLeida& t = Etiqueta(etiqueta);
    Buscar(t, t.raiz, clave, v, fin);
    return v;
  }
};

// The key a reader looks for: the field bytes side by side, or a number's 12 bytes.
std::string ClaveDe(const DbfLeida& d, std::uint32_t rec, const std::string& expresion, char tipo) {
  if (tipo == 'N') {
    std::string numero = d.Campo(rec, expresion);
    return detail::numericIndexKey(std::strtod(numero.c_str(), nullptr));
  }
  std::string clave;
  std::stringstream partes(expresion);
  for (std::string c; std::getline(partes, c, '+');) clave += d.Campo(rec, c);
  return clave;
}

// Every live row found by every tag, and nothing else in the index.
void CadaFilaPorCadaEtiqueta(const fs::path& tabla, const fs::path& indice, std::size_t etiquetas) {
  const DbfLeida d = LeerDbf(tabla);
  ASSERT_TRUE(d.indice);
  const MdxLeido m(indice);
  EXPECT_EQ(m.tabla, tabla.stem().string());
  ASSERT_EQ(m.etiquetas.size(), etiquetas);
  for (const EtiquetaLeida& t : m.etiquetas) {
    SCOPED_TRACE(t.nombre);
    const auto todas = m.Todas(t.nombre);
    EXPECT_EQ(todas.size(), d.filas.size());
    for (std::size_t i = 1; i < todas.size(); ++i) EXPECT_LE(m.Comparar(t, todas[i - 1].first, todas[i].first), 0) << i;
    for (const auto& [rec, bytes] : d.filas) {
      const std::string clave = ClaveDe(d, rec, t.expresion, t.tipo);
      const auto hallados = m.Buscar(t.nombre, clave);
      EXPECT_NE(std::find(hallados.begin(), hallados.end(), rec), hallados.end()) << "record " << rec;
      for (std::uint32_t h : hallados) EXPECT_EQ(ClaveDe(d, h, t.expresion, t.tipo), clave);
    }
  }
}

// Teachers with accented names, ten-letter codes and repeated names, enough
// rows for trees of three levels.
const std::vector<FieldDef>& Campos() {
  static const std::vector<FieldDef> c = {charField("NOMBRE", 40), charField("ABREV", 10), charField("NIVEL", 5),
                                          charField("CURSO", 3), floatField("N")};
  return c;
}
const std::vector<TagDef>& Etiquetas() {
  static const std::vector<TagDef> t = {tag("NOMBRE"), tag("ABREV"), expressionTag("NIVCUR", "NIVEL+CURSO"), tag("N")};
  return t;
}

void Llenar(const fs::path& file, int filas) {
  Table t(file);
  Table::Batch lote(t);
  const char* nombres[] = {
      "N\xFA\xF1"
      "ez Pe\xF1"
      "a, \xC1ngela",
      "\xC1lvarez D\xED"
      "az, Jos\xE9",
      "Zamora Ruiz, \xCD\xF1igo",
      "Ortega S\xE1"
      "ez, Mar\xED"
      "a"};
  for (int i = 0; i < filas; ++i) {
    t.append();
    t.field("NOMBRE").setString(std::string(nombres[i % 4]) + " " + std::to_string(i % 97));
    t.field("ABREV").setString("PROFESOR" + std::to_string(10 + (i * 37) % 90));
    t.field("NIVEL").setString(i % 3 ? "ESO" : "BACH");
    t.field("CURSO").setString(std::to_string(1 + i % 4));
    t.field("N").setDouble(i % 5 == 0 ? -(i * 0.5) : i * 1.25);
    t.post();
  }
}

TEST(ProductionIndex, EveryRowIsFoundByEachTagAndTheHeadersAgree) {
  TempDir dir;
  const fs::path file = dir / "Profe.DBF";
  Table::create(file, Campos(), Etiquetas(), IndexFile::Production);
  const fs::path indice = dir / "Profe.MDX";
  ASSERT_TRUE(fs::exists(indice));
  CadaFilaPorCadaEtiqueta(file, indice, 4);  // empty
  Llenar(file, 1500);
  CadaFilaPorCadaEtiqueta(file, indice, 4);
  const DbfLeida d = LeerDbf(file);
  EXPECT_TRUE(d.marcados.at("NOMBRE"));
  EXPECT_TRUE(d.marcados.at("N"));
  EXPECT_FALSE(d.marcados.at("NIVEL"));  // only inside an expression
  const MdxLeido m(indice);
  EXPECT_EQ(m.Etiqueta("NIVCUR").expresion, "NIVEL+CURSO");
  EXPECT_EQ(m.Etiqueta("N").tipo, 'N');
  EXPECT_EQ(m.Etiqueta("NOMBRE").clave, 40u);
  EXPECT_NO_THROW(detail::checkProductionIndex(indice, 1500));
  // The tree of 1500 names is three levels deep: a branch above branches.
  const MdxLeido::Nodo raiz = m.LeerNodo(m.Etiqueta("NOMBRE"), m.Etiqueta("NOMBRE").raiz);
  ASSERT_NE(raiz.despues, 0u);
  EXPECT_NE(m.LeerNodo(m.Etiqueta("NOMBRE"), raiz.despues).despues, 0u);
}

TEST(ProductionIndex, ATableChangedAfterwardsHasItsIndexRebuilt) {
  TempDir dir;
  const fs::path file = dir / "profe.dbf";
  Table::create(file, Campos(), Etiquetas(), IndexFile::Production);
  Llenar(file, 300);
  {
    Table t(file);
    t.setTag("ABREV");
    ASSERT_TRUE(t.findKey({"PROFESOR47"}));
    t.edit();
    t.field("ABREV").setString("Z\xDA\xD1IGA0001");
    t.field("N").setDouble(12345.5);
    t.post();
    t.first();
    t.deleteRow();
    t.append();
    t.field("NOMBRE").setString(
        "\xC9"
        "boli Sanz, \xDArsula");
    t.field("ABREV").setString("EBOLISANZU");
    t.post();
  }
  CadaFilaPorCadaEtiqueta(file, dir / "profe.mdx", 4);
  const MdxLeido m(dir / "profe.mdx");
  std::string nueva = "EBOLISANZU";
  EXPECT_EQ(m.Buscar("ABREV", nueva).size(), 1u);
  EXPECT_EQ(m.Buscar("ABREV", std::string("Z\xDA\xD1IGA0001")).size(), 1u);
  EXPECT_EQ(m.Buscar("N", detail::numericIndexKey(12345.5)).size(), 1u);

  // A tag added later reaches the index file too.
  EXPECT_TRUE(addStoredTags(file, {tag("CURSO")}));
  CadaFilaPorCadaEtiqueta(file, dir / "profe.mdx", 5);
  // Emptied: an index of no keys.
  Table::emptyFile(file);
  CadaFilaPorCadaEtiqueta(file, dir / "profe.mdx", 5);
}

TEST(ProductionIndex, OnlyTablesThatAskForOneGetAnIndexAndItGoesWithTheTable) {
  TempDir dir;
  Table::create(dir / "sin.dbf", Campos(), Etiquetas());
  Llenar(dir / "sin.dbf", 3);
  EXPECT_FALSE(fs::exists(dir / "sin.mdx"));
  EXPECT_FALSE(LeerDbf(dir / "sin.dbf").indice);

  Table::create(dir / "con.dbf", Campos(), Etiquetas(), IndexFile::Production);
  Llenar(dir / "con.dbf", 3);
  Table::rename(dir / "con.dbf", "otra.dbf");
  EXPECT_FALSE(fs::exists(dir / "con.mdx"));
  CadaFilaPorCadaEtiqueta(dir / "otra.dbf", dir / "otra.mdx", 4);
  EXPECT_TRUE(Table::remove(dir / "otra.dbf"));
  EXPECT_FALSE(fs::exists(dir / "otra.mdx"));
}

// The index file goes with its table as the memo file does: one already under
// the new name stops the rename, and an index file that cannot be moved puts
// the table and its memo file back.
TEST(ProductionIndex, ARenameKeepsTheIndexFileWithItsTableOrRenamesNothing) {
  TempDir dir;
  std::vector<FieldDef> campos = Campos();
  campos.push_back(memoField("NOTA"));
  Table::create(dir / "con.dbf", campos, Etiquetas(), IndexFile::Production);
  Llenar(dir / "con.dbf", 3);
  const std::string tabla = readFileBytes(dir / "con.dbf"), indice = readFileBytes(dir / "con.mdx");
  auto causaAlRenombrar = [&] {
    try {
      Table::rename(dir / "con.dbf", "otra.dbf");
    } catch (const Error& e) {
      return e.causa();
    }
    ADD_FAILURE() << "the rename went through";
    return Error::Causa::Interna;
  };
  auto nadaRenombrado = [&] {
    EXPECT_EQ(readFileBytes(dir / "con.dbf"), tabla);
    EXPECT_TRUE(fs::exists(dir / "con.dbt"));
    EXPECT_FALSE(fs::exists(dir / "otra.dbf"));
    EXPECT_FALSE(fs::exists(dir / "otra.dbt"));
  };

  vardes::test::writeFileBytes(dir / "otra.mdx", "ajeno");
  EXPECT_EQ(causaAlRenombrar(), Error::Causa::YaExiste);
  nadaRenombrado();
  EXPECT_EQ(readFileBytes(dir / "con.mdx"), indice);
  EXPECT_EQ(readFileBytes(dir / "otra.mdx"), "ajeno");

  // A folder cannot take the place of a link: the move of the index fails.
  fs::remove(dir / "otra.mdx");
  fs::create_symlink(dir / "ninguno", dir / "otra.mdx");
  fs::remove(dir / "con.mdx");
  fs::create_directory(dir / "con.mdx");
  EXPECT_EQ(causaAlRenombrar(), Error::Causa::Sistema);
  nadaRenombrado();
  EXPECT_TRUE(fs::is_directory(dir / "con.mdx"));
  EXPECT_TRUE(fs::is_symlink(dir / "otra.mdx"));
}

// A table written by another program stores no tags of ours: its index holds
// the tags it is opened with once it is written.
TEST(ProductionIndex, ATableFromElsewhereGetsTheTagsItIsOpenedWith) {
  TempDir dir;
  const fs::path file = dir / "ajena.dbf";
  Table::create(file, Campos(), {}, IndexFile::Production);
  EXPECT_TRUE(MdxLeido(dir / "ajena.mdx").etiquetas.empty());
  {
    Table t(file, OpenMode::Shared, {tag("NOMBRE"), expressionTag("NIVCUR", "NIVEL+CURSO")});
    t.append();
    t.field("NOMBRE").setString(
        "Ib\xE1\xF1"
        "ez");
    t.post();
  }
  CadaFilaPorCadaEtiqueta(file, dir / "ajena.mdx", 2);
}

TEST(ProductionIndex, DamagedIndexFilesAreRefused) {
  TempDir dir;
  const fs::path file = dir / "profe.dbf";
  Table::create(file, Campos(), Etiquetas(), IndexFile::Production);
  Llenar(file, 400);
  const std::string buena = readFileBytes(dir / "profe.mdx");
  const MdxLeido m(dir / "profe.mdx");
  const std::size_t cabecera = U32(buena, 544) * 512u;
  const std::size_t raiz = m.Etiqueta("NOMBRE").raiz * 512u;
  struct Caso {
    const char* que;
    std::function<void(std::string&)> danar;
  } casos[] = {
      {"cut short", [](std::string& b) { b.resize(300); }},
      {"cut inside the nodes", [](std::string& b) { b.resize(b.size() - 700); }},
      {"a tag header past the end", [](std::string& b) { b[544 + 3] = 0x7F; }},
      {"a root past the end", [&](std::string& b) { b[cabecera + 3] = 0x7F; }},
      {"a key longer than 100 bytes", [&](std::string& b) { b[cabecera + 12] = static_cast<char>(200); }},
      {"a node with too many keys", [&](std::string& b) { b[raiz + 1] = 0x10; }},
      {"a branch pointing at itself",
       [&](std::string& b) {
         const std::uint32_t p = static_cast<std::uint32_t>(raiz / 512);
         for (int i = 0; i < 4; ++i) b[raiz + 8 + static_cast<std::size_t>(i)] = static_cast<char>(p >> (8 * i));
       }},
      {"a block size of 3", [](std::string& b) { b[22] = 3, b[23] = 0; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    std::string b = buena;
    c.danar(b);
    vardes::test::writeFileBytes(dir / "x.mdx", b);
    EXPECT_THROW(detail::checkProductionIndex(dir / "x.mdx", 400), Error);
  }
  // A record number beyond the table.
  EXPECT_THROW(detail::checkProductionIndex(dir / "profe.mdx", 399), Error);
  EXPECT_NO_THROW(detail::checkProductionIndex(dir / "profe.mdx", 400));
}

// Perl's XBase::Index lists a tag's keys and records as the tree holds them.
TEST(ProductionIndex, PerlXBaseReadsTheSameKeys) {
  if (std::system("command -v index_dump >/dev/null 2>&1") != 0) GTEST_SKIP() << "index_dump not installed";
  TempDir dir;
  const fs::path file = dir / "asigdeprof.dbf";
  Table::create(file, Campos(), Etiquetas(), IndexFile::Production);
  Llenar(file, 700);
  const MdxLeido m(dir / "asigdeprof.mdx");
  for (const char* etiqueta : {"NOMBRE", "ABREV", "NIVCUR"}) {
    SCOPED_TRACE(etiqueta);
    const std::string salida = vardes::test::runCommand("index_dump --type=char '" + (dir / "asigdeprof.mdx").string() +
                                                        "' " + etiqueta + " 2>&1");
    std::stringstream lineas(salida);
    std::vector<std::pair<std::string, std::uint32_t>> leidas;
    for (std::string l; std::getline(lineas, l);) {
      const std::size_t corte = l.find_last_of(' ');
      ASSERT_NE(corte, std::string::npos) << l;
      std::string clave = l.substr(0, corte);
      leidas.emplace_back(clave, static_cast<std::uint32_t>(std::stoul(l.substr(corte + 1))));
    }
    auto esperadas = m.Todas(etiqueta);
    ASSERT_EQ(leidas.size(), esperadas.size());
    for (std::size_t i = 0; i < leidas.size(); ++i) {
      EXPECT_EQ(leidas[i].second, esperadas[i].second) << i;
      EXPECT_EQ(leidas[i].first.substr(0, 5), esperadas[i].first.substr(0, 5)) << i;
    }
  }
}

}  // namespace
