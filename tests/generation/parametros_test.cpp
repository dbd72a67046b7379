// Run parameters: the conditions tree and its files, reading the window, the
// weight presets.
#include <gtest/gtest.h>

#include <fstream>

#include "generation/parametros.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes {
namespace {

// Levels picked by hand for the tests that need known values. PonderacionHasta and
// MostrarCambiosGen are not set here and keep the defaults of the struct.
ParametrosGeneracion Fuertes() {
  ParametrosGeneracion p;
  p.PonderacionDesde = 1;
  p.AlternanciaDesde = 3;
  p.AlternanciaHasta = 3;
  p.ContiguidadDesde = 2;
  p.ContiguidadHasta = 2;
  p.PreferenciasDesde = 1;
  p.PreferenciasHasta = 1;
  p.RespetarProhibiciones = 0;
  p.AsigPondAlta = 'F';
  p.SesionesMitadHora = 1;
  p.CambioEdificioCortes = 0;
  p.MinimoSesionesProf = 1;
  return p;
}

// Compares the levels that travel through the conditions tree. Potencia, the time limits and
// GeneracionAvanzada are left out, so a test that cares about them has to check them itself. A new
// level must be added here, or a loss on the way through the tree goes unnoticed.
bool MismosNiveles(const ParametrosGeneracion& a, const ParametrosGeneracion& b) {
  return a.PonderacionDesde == b.PonderacionDesde && a.PonderacionHasta == b.PonderacionHasta &&
         a.AlternanciaDesde == b.AlternanciaDesde && a.AlternanciaHasta == b.AlternanciaHasta &&
         a.ContiguidadDesde == b.ContiguidadDesde && a.ContiguidadHasta == b.ContiguidadHasta &&
         a.PreferenciasDesde == b.PreferenciasDesde && a.PreferenciasHasta == b.PreferenciasHasta &&
         a.RespetarProhibiciones == b.RespetarProhibiciones && a.AsigPondAlta == b.AsigPondAlta &&
         a.SesionesMitadHora == b.SesionesMitadHora && a.CambioEdificioCortes == b.CambioEdificioCortes &&
         a.MinimoSesionesProf == b.MinimoSesionesProf && a.MostrarCambiosGen == b.MostrarCambiosGen;
}

TEST(ArbolCondiciones, EscritoYLeidoDaLosMismosNiveles) {
  const ParametrosGeneracion p = Fuertes();
  ArbolCondiciones a = ArbolDisenado();
  CargarCondiciones(a, p);
  const std::string bytes = EscribirArbolCondiciones(a);
  auto leido = LeerArbolCondiciones(bytes);
  ASSERT_TRUE(leido);
  // Writing the tree that was just read must give the same bytes, so the reader may not drop or
  // change anything the writer puts out.
  EXPECT_EQ(EscribirArbolCondiciones(*leido), bytes);
  VentanaGeneracion v;
  v.Arbol = *leido;
  ParametrosGeneracion q;
  PesosGen w;
  // q starts from the defaults, so its levels can match p only by way of the tree. The last
  // argument has to be 1: with 0 the reading turns SesionesMitadHora off, and Fuertes has it at 1.
  LeerParametros(v, q, w, 0, "PonerTodas", 1);
  EXPECT_TRUE(MismosNiveles(p, q));
  const NodoCondicion* n = BuscarCondicion(*leido, Condicion::AsigPondAlta);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Imagen, 5);  // "Final"
  EXPECT_EQ(n->Hijos.size(), 4u);
}

TEST(ArbolCondiciones, SeSaltanLosBytesDeMasDeUnNodo) {
  // One top node with a caption of 2 bytes and 3 bytes the reader does not know.
  std::string b;
  // Appends the four bytes as they lie in memory, so the stream takes the byte order of the
  // machine running the test.
  auto i32 = [&](int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  i32(1);
  // The record size counts what follows this number: four ints (16), six single bytes (22), four
  // more ints (38) and the caption length (39), then the caption of 2 and the 3 extra bytes, 44 in
  // all. The key text comes after the record and is not counted.
  i32(39 + 2 + 3);
  i32(1);
  i32(1);
  i32(-1);
  i32(-1);
  b += '\0';
  b += '\1';
  b += '\1';
  b.append(3, '\0');
  i32(0);
  i32(2);
  i32(0);
  i32(0);
  b += '\2';
  b += "Ab";
  // The reader must move on by the record size and not by the fields it knows. If it stopped after
  // the caption, the key would start at "xy" instead of "Mo".
  b += "xyz";
  b += "Mo";  // the key text
  auto a = LeerArbolCondiciones(b);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->Nodos.size(), 1u);
  EXPECT_EQ(a->Nodos[0].Titulo, "Ab");
  EXPECT_EQ(a->Nodos[0].Clave, "Mo");
  EXPECT_TRUE(a->Nodos[0].Marcado());
}

TEST(ArbolCondiciones, UnFlujoDanadoSeRechaza) {
  const std::string bytes = EscribirArbolCondiciones(ArbolDisenado());
  // Cuts the stream at 0, 7, 14 and so on, always short of the full length. The empty stream is
  // thus the first case, and error is new in each round, so an old message cannot pass for this
  // one.
  for (std::size_t n = 0; n < bytes.size(); n += 7) {
    std::string error;
    EXPECT_FALSE(LeerArbolCondiciones(bytes.substr(0, n), &error)) << n;
    EXPECT_FALSE(error.empty());
  }
  // Setting both the first and the last byte of the leading number makes it huge and positive in
  // either byte order, at least 0x7f000000. The reader has to refuse it although the rest of the
  // stream is intact.
  std::string enorme = bytes;
  enorme[0] = '\x7f';
  enorme[3] = '\x7f';
  EXPECT_FALSE(LeerArbolCondiciones(enorme));
}

TEST(ArbolCondiciones, LosArchivosEntregadosTienenLasDiezCondiciones) {
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"}) {
    std::string error;
    auto a = LeerArchivoCondiciones(std::filesystem::path(VARDES_DATA) / nombre, &error);
    ASSERT_TRUE(a) << nombre << ": " << error;
    for (int c = 0; c < NUM_CONDICIONES; ++c) {
      const NodoCondicion* n = BuscarCondicion(*a, static_cast<Condicion>(c));
      ASSERT_TRUE(n) << nombre << " " << ClaveCondicion(static_cast<Condicion>(c));
      EXPECT_GE(n->Hijos.size(), 2u);
      // The delivered trees have no option marked. The marks come from the levels, through
      // CargarCondiciones.
      EXPECT_EQ(OpcionMarcada(*n), -1);
    }
  }
}

TEST(LeerParametros, ContiguidadSegunModoYFase) {
  VentanaGeneracion v;
  ParametrosGeneracion p;
  p.ContiguidadDesde = 2;
  CargarCondiciones(v, p);  // "Si"
  PesosGen w;
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_EQ(p.ContiguidadDesde, 2);
  EXPECT_EQ(p.ContiguidadHasta, 0);
  // The same tree read in a moving mode raises ContiguidadHasta from 0 to 1, so the mode counts as
  // well as the marked option.
  LeerParametros(v, p, w, 0, "MoverNoCondic", 0);
  EXPECT_EQ(p.ContiguidadHasta, 1);
  // After a moving run the tree shows no option, and the levels stay.
  CargarCondiciones(v, p);
  EXPECT_EQ(OpcionMarcada(*BuscarCondicion(v.Arbol, Condicion::Contiguidad)), -1);
  // With no option marked there is nothing to read, so the levels from the moving run survive even
  // in a placing mode.
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_EQ(p.ContiguidadHasta, 1);
  // Marks an option again so that the next reading takes its levels from the tree instead of
  // keeping the old ones. In phase 2 the upper level is 1, while the first reading, in phase 0,
  // gave 0.
  MarcarOpcion(*BuscarCondicion(v.Arbol, Condicion::Contiguidad), 0);
  LeerParametros(v, p, w, 2, "PonerTodas", 0);
  EXPECT_EQ(p.ContiguidadDesde, 2);
  EXPECT_EQ(p.ContiguidadHasta, 1);
  EXPECT_EQ(p.Potencia, 1);
}

// The conditions are found as BuscarCondicion finds them: keys in any case,
// the first node in preorder when a key stands twice.
TEST(LeerParametros, ClavesSinDistinguirMayusculasYLaPrimeraEnPreorden) {
  VentanaGeneracion v;
  CargarCondiciones(v, Fuertes());
  for (auto& n : v.Arbol.Nodos)
    for (char& c : n.Clave) c = text::toUpper1252(c);
  // This is a copy of the node, so marking option 0 in it leaves the original node at the level of
  // Fuertes, which is 1.
  NodoCondicion otra = *BuscarCondicion(v.Arbol, Condicion::Preferencias);
  otra.Clave = text::toLower1252(ClaveCondicion(Condicion::Preferencias));
  MarcarOpcion(otra, 0);
  // Hung two levels below the first top node, the copy comes before the later top nodes in
  // preorder. A search that went level by level would find the original first.
  v.Arbol.Nodos.front().Hijos.front().Hijos.push_back(otra);
  ASSERT_EQ(OpcionMarcada(*BuscarCondicion(v.Arbol, Condicion::Preferencias)), 0);
  ParametrosGeneracion p = Fuertes();
  // Both levels start at 1, which is also what the original node shows. A 0 after the reading can
  // therefore come only from the copy.
  p.PreferenciasDesde = p.PreferenciasHasta = 1;
  PesosGen w;
  LeerParametros(v, p, w, 0, "PonerTodas", 1);
  ParametrosGeneracion esperados = Fuertes();
  esperados.PreferenciasDesde = esperados.PreferenciasHasta = 0;
  EXPECT_TRUE(MismosNiveles(p, esperados));
}

TEST(LeerParametros, LimitesYMediasHoras) {
  VentanaGeneracion v;
  ParametrosGeneracion p;
  p.SesionesMitadHora = 1;
  CargarCondiciones(v, p);
  v.TiempoMaxSesion = 75;
  v.TiempoParada = -5;
  v.Potencia = 9;
  PesosGen w;
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_EQ(p.TiempoMaxSesion, 59);
  // The limit is written back to the window too, so the window shows the value in use: 75 becomes
  // 59 in both.
  EXPECT_EQ(v.TiempoMaxSesion, 59);
  EXPECT_EQ(p.TiempoParada, 0);
  EXPECT_EQ(p.Potencia, 6);
  // A last argument of 0 rules half hours out: the level drops from 1 to 0, and the mark in the
  // tree moves to option 0 to agree with it.
  EXPECT_EQ(p.SesionesMitadHora, 0);
  EXPECT_EQ(OpcionMarcada(*BuscarCondicion(v.Arbol, Condicion::SesionesMitadHora)), 0);
  v.TiempoMaxSesion = -3;
  LeerParametros(v, p, w, 0, "PonerTodas", 1);
  EXPECT_EQ(p.TiempoMaxSesion, 0);
}

TEST(LeerParametros, MostrarCambiosEnciendeLaAvanzadaYApagarlaLoQuita) {
  VentanaGeneracion v;
  ParametrosGeneracion p;
  CargarCondiciones(v, p);
  // Only the option in the tree is marked here. The reading must then turn on the advanced search,
  // in the window and in the parameters.
  MarcarOpcion(*BuscarCondicion(v.Arbol, Condicion::MostrarCambios), 1);
  PesosGen w;
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_TRUE(v.GenAvanzada);
  EXPECT_EQ(p.GeneracionAvanzada, 1);
  EXPECT_EQ(OpcionMarcada(*BuscarCondicion(v.Arbol, Condicion::MostrarCambios)), 1);
  CambiarAvanzada(v, p, false);
  EXPECT_EQ(p.MostrarCambiosGen, 0);
  // Reading again shows that the mark in the tree is gone as well. If option 1 were still marked,
  // this reading would turn the advanced search back on.
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_EQ(p.GeneracionAvanzada, 0);
}

TEST(LeerParametros, PesosDelRegistroActual) {
  VentanaGeneracion v;
  ParametrosGeneracion p;
  PesosGen w;
  // The fourth weight is Ponder and the fifth is Alter, as the two checks below show.
  v.ConfGen = {{"una", {1, 2, 3, 50, 100}}};
  v.RegistroActual = 0;
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  EXPECT_EQ(w.Ponder, 50);
  EXPECT_EQ(w.Alter, 100);
}

TEST(Preajustes, MediaDosDosVecesAnadeUnRegistro) {
  VentanaGeneracion v;
  // Starts with an empty table, so the count at the end comes from the presets alone.
  v.ConfGen.clear();
  ParametrosGeneracion p;
  AplicarAsistente(v, p, Preajuste::Media2, false);
  AplicarAsistente(v, p, Preajuste::Media2, false);
  ASSERT_EQ(v.ConfGen.size(), 1u);
  // The text names the last two weights in the other order: the fields hold Ponder 50 and then
  // Alter 100, while the description ends in 100,50.
  EXPECT_EQ(v.ConfGen[0].Pesos, (PesosGen{100, 80, 50, 50, 100}));
  EXPECT_EQ(v.ConfGen[0].Descrip,
            "M\xC3\xADnimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
            "preferencias con alternancia y ponderaci\xC3\xB3n (100,80,50,100,50)");
  EXPECT_EQ(v.Potencia, 4);
  EXPECT_TRUE(v.GenAvanzada);
  EXPECT_EQ(OpcionMarcada(*BuscarCondicion(v.Arbol, Condicion::MinimoSesionesProf)), 1);
}

TEST(Preajustes, PruebaDejaLaAvanzadaApagadaConSusPesos) {
  VentanaGeneracion v;
  ParametrosGeneracion p;
  // Turned on first, so that finding it off afterwards is the work of the preset.
  CambiarAvanzada(v, p, true);
  AplicarAsistente(v, p, Preajuste::Prueba, true);
  EXPECT_FALSE(v.GenAvanzada);
  PesosGen w;
  LeerParametros(v, p, w, 0, "PonerTodas", 0);
  // The weights come from the record of the preset even with the advanced search off.
  EXPECT_EQ(w, (PesosGen{100, 0, 0, 0, 0}));
  EXPECT_EQ(p.RespetarProhibiciones, 0);
  EXPECT_EQ(p.Potencia, 2);
  EXPECT_EQ(p.TiempoMaxSesion, 1);
  // The table was not cleared in this test, so the record is reached through RegistroActual and
  // not by a fixed index.
  EXPECT_EQ(v.ConfGen[std::size_t(v.RegistroActual)].Descrip, "M\xC3\xADnimo de huecos (100,0,0,0,0)");
  // Compares the last 19 characters, the length of the list of weights with its brackets.
  EXPECT_EQ(DatosDePreajuste(Preajuste::Alta).Descrip.substr(DatosDePreajuste(Preajuste::Alta).Descrip.size() - 19),
            "(100,100,25,100,25)");
  EXPECT_EQ(PreajustePorNombre("media1"), Preajuste::Media1);
  EXPECT_FALSE(PreajustePorNombre("Baja"));
}

}  // namespace
}  // namespace vardes
