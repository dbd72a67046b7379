// Scores and alternatives of the advanced search, and the session text.
#include <gtest/gtest.h>

#include "generation/confgen.h"
#include "generation/entrada.h"
#include "tests/generation/apoyo_generacion.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {
namespace {

TEST(TextoSesion, ColumnasFijas) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), e.Aula("A12"), "2");
  e.m.ListaAsig[l].Tipo = 'G';
  e.m.ListaAsig[l].NCon = 7;
  const int s = e.Bloque(l, 2);
  // Each text column is padded to 5 characters, which puts the length at position 20. Type and
  // number take 3 each, so the row has 31 characters.
  EXPECT_EQ(TextoSesion(e.m, s), "MAT  1A   PEP  A12  2.0  G  7  ");
  EXPECT_EQ(TextoSesion(e.m, s).size(), 31u);
  // A block of 2 takes two sessions in a row. The first shows the whole length, 2.0, and the
  // second shows 1.0.
  EXPECT_EQ(TextoSesion(e.m, s + 1).substr(20, 3), "1.0");
  // A session without a subject line gives an empty text, not a row of blanks.
  e.m.ListaSesiones[s].IndAsig = VACIO;
  EXPECT_EQ(TextoSesion(e.m, s), "");
}

TEST(Puntuacion, SinPesosSoloCuentanLasClausulasEspeciales) {
  Escenario e;
  const int t = e.Profe("PEP");
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), t, -1, "5");
  // One class on each of the five days, an hour later each time, so no day is left free.
  for (int d = 0; d < 5; ++d) e.Poner(e.Bloque(l), d, d);
  // Two free days asked of the teacher's mornings: every day is taken.
  const char codigo[] = {'2', 'x', '0', char('0' + 12), 0};
  // The size includes the closing 0, so the code ends there whatever Pref held before.
  std::memcpy(e.m.ListaProfes[t].Pref, codigo, sizeof codigo);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  // With all five weights at 0 the other parts of the score drop out, and the total is 100 times
  // Especiales.
  gen.Ajustes.PesosGenActuales = {0, 0, 0, 0, 0};
  gen.PuntuacionHorario();
  const Combinacion& c = gen.Estado.Combinaciones[COMB_ACTUAL];
  EXPECT_GT(c.Especiales, 0.0f);
  EXPECT_FLOAT_EQ(c.Total, 100.0f * c.Especiales);
}

// A tree of node blocks with `n` moves of sessions 0, 1, 2, ...
struct Arbol {
  // Owns the blocks. They are held by pointer, so their addresses stay good while the vector
  // grows, as the links between blocks require.
  std::vector<std::unique_ptr<BloqueNodos>> bloques;
  // Returns the first block of a chain that holds the n moves in order. Each call frees the blocks
  // of the call before, so an earlier root must not be used again. At least one block is made,
  // even for n = 0.
  BloqueNodos* Raiz(int n) {
    bloques.clear();
    int s = 0;
    BloqueNodos* padre = nullptr;
    while (s < n || bloques.empty()) {
      bloques.push_back(std::make_unique<BloqueNodos>());
      BloqueNodos* b = bloques.back().get();
      // Session s goes from s * 2 to s * 2 + 2: session 0 from 0 to 2, session 1 from 2 to 4.
      // Entries past the last move keep their defaults.
      for (auto& nodo : b->Nodo)
        if (s < n) nodo = NodoBusqueda{s, s * 2, s * 2 + 2, nullptr, padre}, ++s;
      // The chain goes on through entry 9 of each block, so a path longer than one block is
      // followed from there.
      if (padre) padre->Nodo[9].Hijo = b;
      padre = b;
    }
    return bloques[0].get();
  }
};

TEST(Alternativas, DuplicadasPrefijosYDesbordes) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "30");
  // The moves name sessions up to 209, so that many must exist before an alternative is scored.
  for (int k = 0; k < 230; ++k) e.Bloque(l);
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  Arbol a;
  gen.PuntuacionAlternativa(a.Raiz(210));
  EXPECT_EQ(gen.Estado.NumCombinaciones, 0) << "an alternative of more than 200 moves is not kept";
  // Exactly 200 moves is the longest alternative that is kept.
  gen.PuntuacionAlternativa(a.Raiz(200));
  EXPECT_EQ(gen.Estado.NumCombinaciones, 1);
  EXPECT_EQ(gen.Estado.Combinaciones[0].NumMovimientos, 200);
  gen.PuntuacionAlternativa(a.Raiz(2));
  EXPECT_EQ(gen.Estado.NumCombinaciones, 2);
  gen.PuntuacionAlternativa(a.Raiz(2));
  EXPECT_EQ(gen.Estado.NumCombinaciones, 2) << "the same moves twice";
  gen.PuntuacionAlternativa(a.Raiz(1));
  EXPECT_EQ(gen.Estado.NumCombinaciones, 3) << "a prefix is another alternative";
  EXPECT_EQ(gen.Estado.Combinaciones[2].Movimientos[0].Sesion, 0);
  EXPECT_EQ(gen.Estado.Combinaciones[2].Movimientos[0].Nueva, 2);
  EXPECT_EQ(gen.Estado.Combinaciones[2].Movimientos[0].Antigua, 0);
  // With 1 the count goes back to 0 but the stored moves stay: slot 2 still has its single move.
  // With 0, below, the slot is emptied too.
  gen.BorrarListaMovimientos(1);
  EXPECT_EQ(gen.Estado.NumCombinaciones, 0);
  EXPECT_EQ(gen.Estado.Combinaciones[2].NumMovimientos, 1);
  gen.BorrarListaMovimientos(0);
  EXPECT_EQ(gen.Estado.Combinaciones[2].NumMovimientos, 0);
}

// A block that can go to Monday at 9, 11 or 13 beside its teacher's class at
// 8: one, two or four half-slot pairs of gaps.
struct TresSitios {
  Escenario e;
  // The session that the tests place. The constructor leaves it without a position.
  int s = -1;
  TresSitios() {
    const int t = e.Profe("PEP"), mat = e.Materia("MAT");
    e.Poner(e.Bloque(e.Linea(mat, e.Grupo("1A"), t)), 0, 0);
    // Another group but the same teacher, so the two classes are tied by the teacher's timetable
    // and not by a shared group.
    const int l = e.Linea(mat, e.Grupo("1B"), t);
    s = e.Bloque(l);
    // Closes every cell first and then opens three. Without this the block would have more places
    // to go and the tests would not find exactly three alternatives.
    std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
    for (int hh : {1, 3, 5}) e.Codigo(e.m.ListaAsig[l].Cuadro, 0, hh, '.');
  }
};

TEST(Alternativas, OrdenadasDeMejorAPeorYLaElegidaSeAplicaEntera) {
  // The value -1 runs without the dialog and must take the best alternative. The values 0 and 2
  // show the dialog and pick the first or the third.
  for (int elegida : {-1, 0, 2}) {
    TresSitios t;
    AnfitrionPrueba h;
    // The host answers with the index negated, so -2 picks alternative 2. A positive answer, as in
    // the next test, stops the run.
    h.alternativa = elegida < 0 ? 0 : -elegida;
    Generador gen(t.e.m, h);
    gen.Ajustes.Parametros.GeneracionAvanzada = 1;
    gen.Ajustes.Parametros.MostrarCambiosGen = elegida < 0 ? 0 : 1;
    gen.Ajustes.Parametros.Potencia = 1;
    // Only the first weight counts, so the total is 100 for each empty hour between the two
    // classes. Hours 1, 3 and 5 after a class at hour 0 leave 0, 2 and 4 of them: totals of 0, 200
    // and 400, the lowest first.
    gen.Ajustes.PesosGenActuales = {100, 0, 0, 0, 0};
    gen.Estado.Poniendo = 1;
    gen.Ajustes.ModoGeneracion = std::string(ModoPonerNoColocadas);
    EXPECT_EQ(gen.ColocaSegunModo(t.s, -1), 1);
    ASSERT_EQ(gen.Estado.NumCombinaciones, 3);
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(gen.Estado.Combinaciones[std::size_t(k)].Total, 100.0f * (k == 0 ? 0 : k == 1 ? 2 : 4));
    const int k = std::max(elegida, 0);
    // The session must stand where the chosen alternative says, and not where the last one tried
    // had left it.
    EXPECT_EQ(t.e.m.ListaSesiones[t.s].Inicio, gen.Estado.Combinaciones[std::size_t(k)].Movimientos[0].Nueva);
    EXPECT_EQ(t.e.m.ListaSesiones[t.s].Inicio, t.e.Celda(0, k == 0 ? 1 : k == 1 ? 3 : 5));
    EXPECT_TRUE(RejillasCoherentes(t.e.m));
  }
}

TEST(Alternativas, ElDialogoPuedeParar) {
  TresSitios t;
  AnfitrionPrueba h;
  h.alternativa = 3;
  Generador gen(t.e.m, h);
  gen.Ajustes.Parametros.GeneracionAvanzada = 1;
  gen.Ajustes.Parametros.MostrarCambiosGen = 1;
  gen.Estado.Poniendo = 1;
  EXPECT_EQ(gen.ColocaAvanzada(t.s, -1), 0);
  EXPECT_EQ(gen.Estado.ParadaDefinitiva, 1);
  // Stopping from the dialog leaves the session unplaced: no alternative stays applied.
  EXPECT_EQ(t.e.m.ListaSesiones[t.s].Inicio, -1);
}

// ---------------------------------------------------------------------------
// Entry

TEST(Entrada, LosErroresDeLosDatosNoAbrenLaVentana) {
  Escenario e;
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  int vaciadas = 0;
  PasosEntrada pasos;
  // True means that errors were found. The entry must then return before it sets the mode or
  // empties the incidents.
  pasos.ComprobarDatos = [] { return true; };
  pasos.VaciarIncidencias = [&] { ++vaciadas; };
  EXPECT_FALSE(EjecutarGeneracion(gen, ModoPonerTodas, 1, pasos));
  EXPECT_TRUE(gen.Ajustes.ModoGeneracion.empty());
  EXPECT_EQ(vaciadas, 0);
  pasos.ComprobarDatos = [] { return false; };
  EXPECT_TRUE(EjecutarGeneracion(gen, ModoPonerNoColocadas, 1, pasos, Preajuste::Media2));
  // Placing only the unplaced sessions leaves this at 0, while placing all of them, at the end of
  // the test, sets it to 1.
  EXPECT_EQ(e.m.HacerComprobaciones, 0);
  EXPECT_EQ(vaciadas, 1);
  EXPECT_EQ(gen.Ajustes.Ventana.Potencia, 4);
  EXPECT_EQ(gen.Estado.BloqueIntentado, -1);
  EXPECT_TRUE(EjecutarGeneracion(gen, ModoPonerTodas, 1, pasos));
  EXPECT_EQ(e.m.HacerComprobaciones, 1);
}

TEST(Entrada, LaVentanaLeeSusArchivosDeLaCarpetaDelPrograma) {
  namespace fs = std::filesystem;
  test::TempDir carpeta;
  Escenario e;
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  // Without a program folder (the tests, a headless run): the built-in copies.
  gen.FormCreate();
  EXPECT_TRUE(h.mensajes.empty());
  // A program folder without the files: the copies, and each file named.
  gen.Ajustes.CarpetaPrograma = carpeta.path();
  gen.FormCreate();
  // One message for each of the three files. A missing file is reported and does not stop the
  // window from being created.
  ASSERT_EQ(h.mensajes.size(), 3u);
  EXPECT_NE(h.mensajes[0].find("nodos1.tvw"), std::string::npos);
  // With the delivered files: read without a word, and the wizard's preset
  // that the table lacks is appended to the file.
  for (const char* n : {"nodos1.tvw", "nodos2.tvw", "confgen.DBF"})
    fs::copy_file(fs::path(VARDES_DATA) / n, carpeta / n);
  // Replaces the copied table with one of a single record, so that a second record in the file can
  // only be the preset.
  ASSERT_TRUE(CrearConfGen(carpeta / "confgen.DBF", {{"Uno", {1, 2, 3, 4, 5}}}));
  h.mensajes.clear();
  // No step is set, and the entry has to run without them.
  PasosEntrada pasos;
  ASSERT_TRUE(EjecutarGeneracion(gen, ModoPonerTodas, 1, pasos, Preajuste::Alta));
  EXPECT_TRUE(h.mensajes.empty());
  // Read back from the disk and not from the window, to show that the new record reached the file.
  auto registros = LeerConfGen(carpeta / "confgen.DBF");
  ASSERT_TRUE(registros);
  ASSERT_EQ(registros->size(), 2u);
  EXPECT_EQ((*registros)[1].Pesos, DatosDePreajuste(Preajuste::Alta).Pesos);
}

TEST(Entrada, Azar) {
  Escenario e;
  AnfitrionPrueba h;
  Generador gen(e.m, h);
  // The seed comes from the clock, so the numbers change from run to run and only their range can
  // be checked: 0 up to one less than the argument, and 0 when the argument is 0.
  gen.IniciarAzar(SemillaDelReloj());
  for (int k = 0; k < 50; ++k) {
    EXPECT_EQ(gen.Azar(0), 0);
    EXPECT_EQ(gen.Azar(1), 0);
    const int v = gen.Azar(12);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 12);
  }
}

}  // namespace
}  // namespace vardes::prueba
