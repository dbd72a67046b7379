// The mode drivers: a full run, the walks, stop and skip, time limits, the
// review phases and the end of a run.
#include <gtest/gtest.h>

#include "generation/nucleo.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {
namespace {

struct Escuela {
  std::unique_ptr<Modelo> modelo = NuevoModelo();
  Modelo& m = *modelo;
  sintetica::Escuela e;
  explicit Escuela(bool completa, uint32_t semilla = 3, int sesiones = 180) {
    sintetica::OpcionesEscuela o;
    o.Grupos = sesiones / 25;
    o.Profes = o.Grupos * 3 / 2;
    o.Aulas = o.Grupos + 1;
    o.Sesiones = sesiones;
    o.Semilla = semilla;
    o.HorarioCompleto = completa;
    e = sintetica::ConstruirEscuela(m, o);
    sintetica::AjustarEscuelaFactible(m, e);
  }
  std::vector<int32_t> Inicios() const {
    std::vector<int32_t> v;
    for (int i = 0; i <= m.UltimaSesion; ++i) v.push_back(m.ListaSesiones[i].Inicio);
    return v;
  }
  int Colocadas() const {
    int n = 0;
    for (int i = 0; i <= m.UltimaSesion; ++i) n += SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio >= 0;
    return n;
  }
  int Reales() const {
    int n = 0;
    for (int i = 0; i <= m.UltimaSesion; ++i) n += SesionReal(m.ListaSesiones[i]);
    return n;
  }
};

void Preparar(Generador& g, std::string_view modo, uint64_t semilla = 1, int potencia = 3) {
  g.Ajustes.Parametros.Potencia = static_cast<uint8_t>(potencia);
  g.Ajustes.Parametros.TiempoParada = 0;
  g.IniciarAzar(semilla);
  g.Ajustes.ModoGeneracion = std::string(modo);
  g.FormCreate();
}

// ---------------------------------------------------------------------------
// Full run

TEST(PonerTodas, ColocaUnaEscuelaFactibleYLaMismaSemillaDaElMismoHorario) {
  std::vector<int32_t> primero;
  for (int vez = 0; vez < 2; ++vez) {
    Escuela esc(false);
    PreparacionGeneracion prep;
    AnfitrionPrueba h;
    Generador g(esc.m, h, ServiciosDelNucleo(prep));
    Preparar(g, ModoPonerTodas, 5);
    g.Ejecutar();
    EXPECT_TRUE(g.Estado.Terminada);
    EXPECT_EQ(esc.Colocadas(), esc.Reales());
    EXPECT_EQ(esc.Reales(), 180);
    EXPECT_TRUE(RejillasCoherentes(esc.m));
    ASSERT_EQ(h.respaldos.size(), 1u);
    EXPECT_EQ(h.respaldos[0].filename(), "RESPALDO.DAT");
    EXPECT_EQ(h.botones, (EstadoBotones{false, true, false, false}));
    if (vez == 0) {
      primero = esc.Inicios();
    } else {
      EXPECT_EQ(esc.Inicios(), primero);
    }
  }
}

TEST(PonerTodas, ElRespaldoNoDaLaSolucionPorGuardada) {
  Escuela esc(false);
  PreparacionGeneracion prep;
  AnfitrionPrueba h;
  esc.m.DatosModificados = 1;
  // A writer that clears the flags as a save would.
  h.alGuardarRespaldo = [&] { esc.m.DatosModificados = esc.m.SolucionModificada = 0; };
  Generador g(esc.m, h, ServiciosDelNucleo(prep));
  g.Ajustes.CarpetaRespaldo = "/carpeta";
  g.Ajustes.NombreRespaldo = "COPIA";
  Preparar(g, ModoPonerTodas);
  g.Ejecutar();
  ASSERT_TRUE(g.Estado.Terminada);
  ASSERT_EQ(h.respaldos.size(), 1u);
  EXPECT_EQ(h.respaldos[0], std::filesystem::path("/carpeta/COPIA.DAT"));
  EXPECT_EQ(esc.m.SolucionModificada, 1);
  EXPECT_EQ(esc.m.DatosModificados, 1);
}

TEST(PonerTodas, UnPasoQueFallaDevuelveLaSolucionAnterior) {
  for (int paso = 0; paso < 3; ++paso) {
    Escuela esc(true);
    esc.m.ListaTextosCelda[0].Posicion = 4;
    esc.m.ListaTextosCelda[0].IndGrupo = 0;
    text::copyToField(esc.m.ListaTextosCelda[0].Texto[0], "Recreo");
    // Sessions still to be rebuilt after an edit stay so: the window rebuilds
    // them before it shows or moves them.
    esc.m.SesionesAlDia = 0;
    const FotoSolucion antes(esc.m);
    PreparacionGeneracion prep;
    AnfitrionPrueba h;
    ServiciosNucleo serv = ServiciosDelNucleo(prep);
    auto falla = [](Modelo&) { return 0; };
    if (paso == 0) serv.AsignaClav = falla;
    if (paso == 1) serv.Numerar = falla;
    if (paso == 2) serv.Apila = falla;
    Generador g(esc.m, h, serv);
    Preparar(g, ModoPonerTodas);
    g.BGenerarClick();
    EXPECT_TRUE(FotoSolucion(esc.m) == antes) << paso;
    EXPECT_EQ(esc.m.ListaTextosCelda[0].Posicion, 4) << paso;
    EXPECT_STREQ(esc.m.ListaTextosCelda[0].Texto[0], "Recreo");
    EXPECT_EQ(esc.m.HaySolucion, 1);
    EXPECT_EQ(esc.m.SesionesAlDia, 0) << paso;
    EXPECT_FALSE(g.Estado.Terminada);
    if (paso == 0) {
      EXPECT_EQ(h.botones, (EstadoBotones{true, true, false, false}));
    } else {
      EXPECT_TRUE(g.Estado.Cerrada) << paso;
    }
  }
}

TEST(PonerTodas, PreguntaSiSalvarUnaSolucionModificada) {
  Escuela esc(true);
  esc.m.SolucionModificada = 1;
  const auto antes = esc.Inicios();
  PreparacionGeneracion prep;
  AnfitrionPrueba h;
  h.respuesta = Respuesta::Cancelar;
  Generador g(esc.m, h, ServiciosDelNucleo(prep));
  Preparar(g, ModoPonerTodas);
  g.BGenerarClick();
  ASSERT_EQ(h.mensajes.size(), 1u);
  EXPECT_EQ(h.mensajes[0], "Solución actual ha sido modificada. ¿Salvar?");
  EXPECT_EQ(esc.Inicios(), antes);
  EXPECT_EQ(h.botones, (EstadoBotones{true, true, false, false}));
}

TEST(PonerTodas, GenerarDentroDeUnaBusquedaNoEmpiezaOtraGeneracion) {
  std::vector<int32_t> sin, con;
  for (bool pulsar : {false, true}) {
    Escuela esc(false);
    PreparacionGeneracion prep;
    AnfitrionPrueba h;
    Generador g(esc.m, h, ServiciosDelNucleo(prep));
    g.Ajustes.IntervaloBombeo = 1;
    if (pulsar) h.alBombear = [](Generador& gen) { gen.BGenerarClick(); };
    Preparar(g, ModoPonerTodas, 9);
    g.Ejecutar();
    EXPECT_TRUE(g.Estado.Terminada);
    (pulsar ? con : sin) = esc.Inicios();
  }
  EXPECT_EQ(con, sin);
}

// ---------------------------------------------------------------------------
// Stop, skip and time limits

TEST(Parar, TrasKBombeosConservaLoColocadoYSigueDespues) {
  Escuela esc(false);
  AnfitrionPrueba h;
  h.pararTras = 150;
  Generador g(esc.m, h);
  g.Ajustes.IntervaloBombeo = 1;
  Preparar(g, ModoPonerNoColocadas);
  g.Ejecutar();
  EXPECT_EQ(h.bombeos, 150);
  EXPECT_EQ(g.Estado.ParadaDefinitiva, 1);
  EXPECT_FALSE(g.Estado.Terminada);
  const int colocadas = esc.Colocadas();
  EXPECT_GT(colocadas, 0);
  EXPECT_LT(colocadas, esc.Reales());
  EXPECT_TRUE(RejillasCoherentes(esc.m));
  // "&Generar" again goes on downward from there; the block that was being
  // searched (and any block like it) is stepped over, as after a failure.
  const int interrumpido = g.Estado.BloqueIntentado;
  h.pararTras = -1;
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_GT(esc.Colocadas(), colocadas);
  for (int i = 0; i <= esc.m.UltimaSesion; ++i) {
    if (SesionReal(esc.m.ListaSesiones[i]) && esc.m.ListaSesiones[i].Inicio < 0) {
      EXPECT_EQ(BloquesEquivalentes(esc.m, interrumpido, i), 1) << i;
    }
  }
  EXPECT_TRUE(RejillasCoherentes(esc.m));
}

TEST(Parar, ElLimiteDeTiempoPorSesionSaltaLaSesion) {
  // The highest block can only go to the last hour of the week: its group is
  // taken by fixed blocks everywhere else. Every feasibility test costs 20
  // virtual seconds, so its search passes the one-minute limit.
  Escenario e;
  const int g0 = e.Grupo("1A"), mat = e.Materia("MAT");
  for (int d = 0; d < 5; ++d)
    for (int hh = 0; hh < 6; ++hh) {
      if (d == 4 && hh == 5) continue;
      const int s = e.Bloque(e.Linea(mat, g0, e.Profe("F")));
      e.Poner(s, d, hh);
      e.m.ListaSesiones[s].Marcas = MARCA_FIJA;
    }
  const int a = e.Bloque(e.Linea(e.Materia("A"), e.Grupo("1B"), e.Profe("PA")));
  const int b = e.Bloque(e.Linea(e.Materia("B"), e.Grupo("1C"), e.Profe("PB")));
  const int dificil = e.Bloque(e.Linea(e.Materia("D"), g0, e.Profe("PD")));
  AnfitrionPrueba h;
  h.pasoPorBombeo = 20;
  Generador g(e.m, h);
  g.Ajustes.IntervaloBombeo = 1;
  g.Ajustes.Parametros.TiempoMaxSesion = 1;
  Preparar(g, ModoPonerNoColocadas, 1, 2);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_EQ(e.m.ListaSesiones[dificil].Inicio, -1);
  EXPECT_GE(e.m.ListaSesiones[a].Inicio, 0);
  EXPECT_GE(e.m.ListaSesiones[b].Inicio, 0);
  EXPECT_EQ(g.Estado.Metricas.Reanudaciones, 1u);
  // Without the limit the block finds its hour.
  QuitarSesion(e.m, a);
  QuitarSesion(e.m, b);
  Generador sinLimite(e.m, h);
  Preparar(sinLimite, ModoPonerNoColocadas, 1, 2);
  sinLimite.Ejecutar();
  EXPECT_EQ(e.m.ListaSesiones[dificil].Inicio, e.Celda(4, 5));
}

TEST(Parar, ElLimiteDeLaGeneracionParaYConservaLoColocado) {
  Escuela esc(false);
  AnfitrionPrueba h;
  h.pasoPorBombeo = 1;
  Generador g(esc.m, h);
  g.Ajustes.IntervaloBombeo = 1;
  g.Ajustes.LimiteTotal = 100;
  Preparar(g, ModoPonerNoColocadas);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.LimiteAlcanzado);
  EXPECT_FALSE(g.Estado.Terminada);
  EXPECT_GT(esc.Colocadas(), 0);
  EXPECT_LT(esc.Colocadas(), esc.Reales());
  EXPECT_LE(h.reloj, 102);
  EXPECT_TRUE(RejillasCoherentes(esc.m));
}

// ---------------------------------------------------------------------------
// Walks

TEST(Modos, LasFijasNoSeMuevenEnNingunModo) {
  for (std::string_view modo : {ModoPonerNoColocadas, ModoMoverNoCondic, ModoMoverMarcadas}) {
    Escuela esc(true);
    // A third of the rings fixed, another third taken out, the rest marked.
    std::vector<int> fijas;
    for (std::size_t r = 0; r < esc.e.Anillos.size(); ++r) {
      const int s = esc.e.Anillos[r];
      for (int i = s; i <= esc.m.ListaSesiones[s].Siguiente; ++i) {
        if (r % 3 == 0) esc.m.ListaSesiones[i].Marcas = MARCA_FIJA;
        if (r % 3 == 2) esc.m.ListaSesiones[i].Marcas = MARCA_MARCADA;
      }
      if (r % 3 == 0) fijas.push_back(s);
      if (r % 3 == 1 && modo == ModoPonerNoColocadas) QuitarSesion(esc.m, s);
    }
    const auto antes = esc.Inicios();
    AnfitrionPrueba h;
    Generador g(esc.m, h);
    g.Ajustes.Parametros.ContiguidadDesde = 2;  // many sessions fail "MoverNoCondic"'s conditions
    Preparar(g, modo);
    g.Ejecutar(20);
    for (int s : fijas)
      for (int i = s; i <= esc.m.ListaSesiones[s].Siguiente; ++i)
        EXPECT_EQ(esc.m.ListaSesiones[i].Inicio, antes[std::size_t(i)]) << modo << " session " << i;
    EXPECT_TRUE(RejillasCoherentes(esc.m)) << modo;
    EXPECT_NE(esc.Inicios(), antes) << modo << " moved nothing";
  }
}

TEST(Modos, MoverMarcadasMueveCadaBloqueMarcado) {
  Escuela esc(true);
  std::vector<int> marcados;
  for (std::size_t r = 0; r < esc.e.Anillos.size(); r += 7) {
    const int s = esc.e.Anillos[r];
    for (int i = s; i <= esc.m.ListaSesiones[s].Siguiente; ++i) esc.m.ListaSesiones[i].Marcas = MARCA_MARCADA;
    marcados.push_back(IdAnillo(esc.m, s));
  }
  const auto antes = esc.Inicios();
  AnfitrionPrueba h;
  Generador g(esc.m, h);
  // Each marked block stands somewhere else right after its own move (a later
  // move may displace it again, even back).
  std::vector<int> movidos;
  int anterior = -1;
  auto comprobar = [&] {
    if (anterior < 0) return;
    const int a = PrimeraDelBloque(esc.m, anterior);
    EXPECT_GE(esc.m.ListaSesiones[a].Inicio, 0);
    EXPECT_NE(esc.m.ListaSesiones[a].Inicio, antes[std::size_t(a)]) << "block " << a;
    movidos.push_back(IdAnillo(esc.m, a));
  };
  h.alProgresar = [&](const ProgresoSesion&) {
    if (g.Estado.BloqueIntentado == anterior) return;
    comprobar();
    anterior = g.Estado.BloqueIntentado;
  };
  Preparar(g, ModoMoverMarcadas);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  comprobar();
  std::sort(movidos.begin(), movidos.end());
  std::sort(marcados.begin(), marcados.end());
  EXPECT_EQ(movidos, marcados);
  EXPECT_EQ(g.Estado.Metricas.BloquesFallidos, 0u);
  EXPECT_EQ(esc.Colocadas(), esc.Reales());
  EXPECT_TRUE(RejillasCoherentes(esc.m));
}

// The walk of a full run without rebuilding the sessions, resumed after each
// failure as the window's timer does, until the run ends.
void RecorridoCompleto(Generador& g) {
  g.Ajustes.ModoGeneracion = std::string(ModoPonerTodas);  // the walk of a full run, without rebuilding
  g.ContinuarPonerTodas();
  while (!g.Estado.Terminada && g.Estado.HoraParada != 0) {
    g.Estado.HoraParada = 0;
    g.Estado.EstadoGeneracion = GenParada;
    g.Estado.SesionEnCurso = g.Estado.SesionReanudar;
    g.ContinuarPonerTodas();
  }
}

// 100 sessions, `imposibles` of which cannot go anywhere.
void Repaso(int imposibles, bool esperado) {
  Escenario e;
  const int mat = e.Materia("MAT");
  for (int k = 0; k < 100; ++k) {
    const int g = e.Grupo(("G" + std::to_string(k % 5)).c_str());
    const int l = e.Linea(mat, g, e.Profe(("P" + std::to_string(k)).c_str()));
    e.m.ListaAsig[l].Tipo = 'B';
    e.m.ListaSesiones[e.Bloque(l)].Tipo = 'B';
    if (k % 10 == 5 && k / 10 < imposibles) std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
  }
  if (imposibles == 10) std::memset(e.m.ListaAsig[e.m.NumAsig - 1].Cuadro, 'z', MAX_CELDAS);
  AnfitrionPrueba h;
  Generador g(e.m, h);
  Preparar(g, ModoPonerNoColocadas);
  RecorridoCompleto(g);
  EXPECT_TRUE(g.Estado.Terminada);
  bool repaso = false;
  for (const auto& b : h.banners) repaso = repaso || b.find("R E P A S A N D O   1") != std::string::npos;
  EXPECT_EQ(repaso, esperado) << imposibles;
}

TEST(Modos, ElMotivoDeUnaNoColocadaEsElDelRecorridoNoElDelRepaso) {
  Escenario e;
  const int mat = e.Materia("MAT");
  std::vector<int> imposibles;
  // 30 blocks, two of which cannot go anywhere: few enough for the review.
  for (int k = 0; k < 30; ++k) {
    const int l = e.Linea(mat, e.Grupo(("G" + std::to_string(k)).c_str()), e.Profe(("P" + std::to_string(k)).c_str()));
    const int s = e.Bloque(l);
    if (k % 15 == 3) {
      std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
      imposibles.push_back(s);
    }
  }
  AnfitrionPrueba h;
  Generador g(e.m, h);
  Preparar(g, ModoPonerNoColocadas, 1, 4);
  RecorridoCompleto(g);
  ASSERT_TRUE(g.Estado.Terminada);
  EXPECT_FALSE(g.Estado.CausasRepaso.empty());  // the review phase searched them again
  for (const int s : imposibles) {
    const CuentaCausas* c = g.CausasDe(s);
    ASSERT_NE(c, nullptr);
    bool delRecorrido = false;
    for (const auto& [sesion, causas] : g.Estado.CausasFallidas) delRecorrido = delRecorrido || &causas == c;
    EXPECT_TRUE(delRecorrido) << s;
  }
}

TEST(Modos, ElRepasoSoloConPocasSinColocar) {
  Repaso(9, true);
  Repaso(10, false);
}

TEST(Modos, PonerEditadaColocaLaHermanaSinColocar) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "2");
  const int s1 = e.Bloque(l), s2 = e.Bloque(l);
  e.Poner(s1, 0, 0);
  e.m.SesionEditada = s1;
  AnfitrionPrueba h;
  Generador g(e.m, h);
  Preparar(g, ModoPonerEditada);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_GE(e.m.ListaSesiones[s2].Inicio, 0);
  EXPECT_EQ(e.m.ListaSesiones[s1].Inicio, 0);
}

// A run of one session ("Sesión actual", "Sesión editada") whose session
// finds no place is over: it says so with the failure banner, offers only
// "&Salir" and waits for no resume. Stopped by the user during its search it
// stands stopped, and "&Generar" searches again.
TEST(Modos, UnaSesionSinSitioTerminaLaEjecucionYUnaParadaNo) {
  const struct {
    std::string_view modo;
    bool parar;  // "&Parar" during the search (else its line forbids every other cell)
  } casos[] = {
      {ModoPonerEditada, false}, {ModoMoverEditada, false}, {ModoPonerEditada, true}, {ModoMoverEditada, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + (c.parar ? ", stopped" : ", no place"));
    Escenario e;
    const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"));
    const int s = e.Bloque(l);
    const bool mover = c.modo == ModoMoverEditada;
    if (mover) e.Poner(s, 0, 0);
    // Its line allows only its own cell; with a stop, the week's last hour
    // too, where another class of its group stands: the search has to
    // displace it, and stops first.
    std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
    if (mover) e.Codigo(e.m.ListaAsig[l].Cuadro, 0, 0, '.');
    if (c.parar) {
      e.Codigo(e.m.ListaAsig[l].Cuadro, 4, 5, '.');
      e.Poner(e.Bloque(e.Linea(e.Materia("FIS"), 0, e.Profe("ANA"))), 4, 5);
    }
    e.m.SesionEditada = s;
    AnfitrionPrueba h;
    if (c.parar) h.alBombear = [](Generador& g) { g.BPararClick(); };
    Generador g(e.m, h);
    g.Ajustes.IntervaloBombeo = 1;
    Preparar(g, c.modo);
    g.Ejecutar();
    ASSERT_FALSE(h.banners.empty());
    EXPECT_NE(h.banners.back().find(mover ? "NO PUEDO MOVER" : "NO PUEDO COLOCAR"), std::string::npos)
        << h.banners.back();
    EXPECT_EQ(e.m.ListaSesiones[s].Inicio, mover ? 0 : -1) << "the timetable as it was";
    if (!c.parar) {
      EXPECT_EQ(g.Estado.HoraParada, 0.0) << "no automatic resume";
      EXPECT_TRUE(g.Estado.Terminada);
      EXPECT_TRUE(g.Estado.SinSitio);
      EXPECT_EQ(h.botones, (EstadoBotones{false, true, false, false}));
      continue;
    }
    EXPECT_FALSE(g.Estado.Terminada);
    EXPECT_FALSE(g.Estado.SinSitio);
    EXPECT_EQ(h.botones, (EstadoBotones{true, true, false, false}));
    h.alBombear = nullptr;
    g.BGenerarClick();
    EXPECT_TRUE(g.Estado.Terminada) << "\"&Generar\" searched again";
    EXPECT_FALSE(g.Estado.SinSitio);
    EXPECT_EQ(e.m.ListaSesiones[s].Inicio, e.Celda(4, 5));
  }
}

TEST(Modos, MoverEditadaSinColocarAvisaYPara) {
  Escenario e;
  const int s = e.Bloque(e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP")));
  e.m.SesionEditada = s;
  AnfitrionPrueba h;
  Generador g(e.m, h);
  Preparar(g, ModoMoverEditada);
  g.Ejecutar();
  ASSERT_EQ(h.mensajes.size(), 1u);
  EXPECT_EQ(h.mensajes[0], "La sesi\xC3\xB3n editada no est\xC3\xA1 colocada");
  EXPECT_EQ(g.Estado.ParadaDefinitiva, 1);
  EXPECT_FALSE(g.Estado.Terminada);
  EXPECT_EQ(h.botones, (EstadoBotones{true, true, false, false}));
}

TEST(Modos, PonerDesplazadas) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "3");
  const int otra = e.Bloque(l);
  const int doble = e.Bloque(l, 2);
  AnfitrionPrueba h;
  {
    Generador g(e.m, h);
    Preparar(g, ModoPonerDesplazadas);
    g.BGenerarClick();  // an empty list: nothing to do, the window ready again
    EXPECT_EQ(h.botones, (EstadoBotones{true, true, false, false}));
    EXPECT_EQ(e.m.ListaSesiones[doble].Inicio, -1);
  }
  Generador g(e.m, h);
  g.Ajustes.SesionesDesplazadas = {doble, -1};  // the block's anchor, as the list holds it
  Preparar(g, ModoPonerDesplazadas);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_GE(e.m.ListaSesiones[doble].Inicio, 0);
  EXPECT_EQ(e.m.ListaSesiones[otra].Inicio, -1);  // not in the list
}

// A displaced one-hour block at the last session index is walked first: it is
// placed like any other, not taken for a run already under way.
TEST(Modos, PonerDesplazadasColocaLaUltimaSesion) {
  Escenario e;
  const int l = e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP"), -1, "3");
  const int doble = e.Bloque(l, 2);
  const int ultima = e.Bloque(l);
  ASSERT_EQ(ultima, e.m.UltimaSesion);
  AnfitrionPrueba h;
  Generador g(e.m, h);
  g.Ajustes.SesionesDesplazadas = {ultima, -1};
  Preparar(g, ModoPonerDesplazadas);
  g.Ejecutar();
  EXPECT_TRUE(g.Estado.Terminada);
  EXPECT_GE(e.m.ListaSesiones[ultima].Inicio, 0);
  EXPECT_EQ(e.m.ListaSesiones[doble].Inicio, -1);  // not in the list
}

TEST(Modos, SinSolucionNoSeReorganiza) {
  Escenario e;
  e.Bloque(e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP")));
  e.m.HaySolucion = 0;
  AnfitrionPrueba h;
  Generador g(e.m, h);
  Preparar(g, ModoPonerNoColocadas);
  g.Ejecutar();
  ASSERT_EQ(h.mensajes.size(), 1u);
  EXPECT_EQ(h.mensajes[0], "No hay soluci\xC3\xB3n en memoria.");
  EXPECT_TRUE(g.Estado.Cerrada);
  EXPECT_EQ(h.cierres, 1);
}

TEST(Modos, TextosLibresQueNoSeConservan) {
  Escenario e;
  e.Bloque(e.Linea(e.Materia("MAT"), e.Grupo("1A"), e.Profe("PEP")));
  e.m.ListaTextosCelda[7].Posicion = 3;
  e.m.ListaTextosCelda[7].IndGrupo = 0;
  AnfitrionPrueba h;
  h.respuesta = Respuesta::No;
  Generador g(e.m, h);
  Preparar(g, ModoPonerNoColocadas);
  g.Ejecutar();
  EXPECT_EQ(e.m.ListaTextosCelda[7].Posicion, -1);
  EXPECT_TRUE(g.Estado.Terminada);
}

}  // namespace
}  // namespace vardes::prueba

namespace vardes::prueba {
namespace {

TEST(Modos, UnBloqueQueNoPuedeVolverSeInformaNoSePierdeEnSilencio) {
  // The edited block can only try Monday 9, where a fixed block stands; while
  // it searches, something else takes its old cell, so it cannot go back.
  Escenario e;
  const int g = e.Grupo("1A"), mat = e.Materia("MAT");
  const int l = e.Linea(mat, g, e.Profe("PEP"));
  const int s = e.Bloque(l);
  const int fija = e.Bloque(e.Linea(e.Materia("FIS"), g, e.Profe("F")));
  const int intrusa = e.Bloque(e.Linea(e.Materia("QUI"), g, e.Profe("Q")));
  std::memset(e.m.ListaAsig[l].Cuadro, 'z', MAX_CELDAS);
  e.Codigo(e.m.ListaAsig[l].Cuadro, 0, 0, '.');
  e.Codigo(e.m.ListaAsig[l].Cuadro, 0, 1, '.');
  e.Poner(s, 0, 0);
  e.Poner(fija, 0, 1);
  e.m.ListaSesiones[fija].Marcas = MARCA_FIJA;
  e.m.SesionEditada = s;
  AnfitrionPrueba h;
  h.alBombear = [&](Generador&) {
    if (e.m.ListaSesiones[intrusa].Inicio < 0) PonerSesion(e.m, intrusa, 0);
  };
  Generador gen(e.m, h);
  gen.Ajustes.IntervaloBombeo = 1;
  Preparar(gen, ModoMoverEditada);
  gen.Ejecutar();
  EXPECT_EQ(gen.Estado.Metricas.ReposicionesFallidas, 1u);
  EXPECT_EQ(e.m.ListaSesiones[s].Inicio, -1);
  // Said through its own call: it is no incident of the incidents table.
  ASSERT_EQ(h.reposiciones.size(), 1u);
  EXPECT_EQ(h.reposiciones[0].first, s);
  EXPECT_EQ(e.m.ListaSesiones[h.reposiciones[0].first].IndAsig, l);
  EXPECT_NE(h.reposiciones[0].second.find("MAT"), std::string::npos);
  EXPECT_TRUE(h.incidencias.empty());
  ASSERT_EQ(gen.Estado.Motivos.size(), 1u);
  EXPECT_EQ(gen.Estado.Motivos[0].Sesion, s);
  EXPECT_TRUE(RejillasCoherentes(e.m));
}

}  // namespace
}  // namespace vardes::prueba
