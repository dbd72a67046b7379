// Copies of a full-capacity model between the model and the working tables:
// 2000 subject names, 1000 teachers, groups and rooms, 10000 subject lines, 1000
// subjects-of-teachers and department lines, 20000 sessions. Prints the time of
// each table's rebuild (model -> tables) and of the whole-model read
// (tables -> model, key assignment included) that runs before every generation.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/text.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"
#include "testing/synthetic_school.h"

using namespace vardes;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

namespace {

// Gives fractional milliseconds since `desde`. The clock is steady, so a change of the system time
// during a run cannot distort a reading.
double Ms(Reloj::time_point desde) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - desde).count();
}

// Fills every array of the model to its capacity on top of the synthetic school.
void Completar(Modelo& m) {
  // Starts after the names the school already has, so those stay. Once the loop ends, the indices
  // 0 to 19 that the rows below take with `i % 20` all exist.
  for (int i = m.NumNomAsg; i < MaxNomAsg; ++i) {
    TNomAsg& n = m.ListaNomAsg[i];
    n.Id = i;
    text::copyToField(n.Abrev, "N" + std::to_string(i));
    text::copyToField(n.Nombre, "Materia " + std::to_string(i));
    n.Pond = 1;
    n.ColorFondo = ColorPaleta(i);
  }
  m.NumNomAsg = MaxNomAsg;
  // Fixed before the loop because the new lines repeat the school's own in turn, by `i % base`;
  // the school must therefore have at least one line.
  const int base = m.NumAsig;
  for (int i = base; i < MaxAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    // The copy keeps the texts, indices and connection number of its source; only Id changes,
    // since it has to name the line's own slot.
    std::memcpy(&a, &m.ListaAsig[i % base], sizeof a);
    a.Id = i;
  }
  m.NumAsig = MaxAsig;
  for (int i = 0; i < MaxAsigProf; ++i) {
    TAsigProf& p = m.ListaAsigProf[i];
    p.Id = i;
    p.IndNomAsg = i % 20;
    text::copyToField(p.Asig, text::fieldView(m.ListaNomAsg[i % 20].Abrev));
    text::copyToField(p.Nivel, "ESO");
    text::copyToField(p.Curso, std::to_string(1 + i % 4));
    for (int k = 0; k < 3; ++k) {
      // Hands out teachers three at a time and wraps round: with 1000 teachers row 0 takes 0, 1, 2
      // and row 333 takes 999, 0, 1.
      const int t = (i * 3 + k) % m.NumProfes;
      p.IndProfes[k] = t;
      text::copyToField(p.Pr[k], text::fieldView(m.ListaProfes[t].Abrev));
      p.NGr[k] = 2;
    }
  }
  m.NumAsigProf = MaxAsigProf;
  for (int i = 0; i < MaxAsigDepart; ++i) {
    TAsigDepart& d = m.ListaAsigDepart[i];
    d.Id = i;
    d.Marca = 1;
    // 15 departments against 20 subjects: the same pair comes back every 60 rows.
    text::copyToField(d.Depart, "Departamento " + std::to_string(i % 15));
    d.IndNomAsg = i % 20;
    text::copyToField(d.Asig, text::fieldView(m.ListaNomAsg[i % 20].Abrev));
    text::copyToField(d.NHoras, "4");
    text::copyToField(d.Sesi, "22");
    d.NGrupos = 4;
    d.THoras = 16;
    const int t = i % m.NumProfes;
    d.IndProfes[0] = t;
    text::copyToField(d.Pr[0], text::fieldView(m.ListaProfes[t].Abrev));
    d.NGr[0] = 4;
  }
  m.NumAsigDepart = MaxAsigDepart;
  for (int i = 0; i < m.NumAsig; ++i) {
    const int n = m.ListaAsig[i].NCon;
    // Copied lines share their source's connection, so the first line to name one without a list
    // creates it, holding just -1, and lists already there are kept.
    if (n > 0 && n < MAX_CONEXIONES && !m.ListaConexiones[n].Lineas) {
      m.ListaConexiones[n].Lineas = std::make_unique<int32_t[]>(1);
      m.ListaConexiones[n].Lineas[0] = -1;
    }
  }
}

}  // namespace

int main() {
  // The process id keeps two simultaneous runs out of each other's tables.
  const fs::path carpeta = fs::temp_directory_path() / ("bench_tables_" + std::to_string(::getpid()));
  fs::create_directories(carpeta / "programa");
  ::setenv("VARDES_ROOT", carpeta.c_str(), 1);

  auto m = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o;
  o.Grupos = MaxGrupos;
  o.Profes = MaxProfes;
  o.Aulas = MaxAulas;
  o.Dias = 5;
  o.Horas = 6;
  o.Sesiones = MaxSesiones;
  o.HorarioCompleto = true;
  const sintetica::Escuela escuela = sintetica::ConstruirEscuela(*m, o);
  Completar(*m);
  std::printf(
      "model: %d subject names, %d teachers, %d groups, %d rooms, %d lines, %d subjects of "
      "teachers, %d department lines, %d sessions (%d rings placed)\n",
      m->NumNomAsg, m->NumProfes, m->NumGrupos, m->NumAulas, m->NumAsig, m->NumAsigProf, m->NumAsigDepart,
      escuela.Sesiones, escuela.Colocados);

  {
    // The inner block closes the tables before their folder is removed below.
    TDataMod dm(carpeta / "programa");
    auto t0 = Reloj::now();
    if (!CrearTablas(dm)) {
      std::fprintf(stderr, "the working tables could not be created\n");
      return 1;
    }
    std::printf("create the working tables      %9.1f ms\n", Ms(t0));

    MarcoDatosTablas marco(dm, *m);
    const auto ida = Reloj::now();
    // The steps run in the order of their list. The total taken after the loop also includes
    // printing these lines.
    for (const auto& p : MarcoDatosTablas::PasosCarga()) {
      auto t = Reloj::now();
      (marco.*p.Cargar)();
      std::printf("  model -> %-22s %9.1f ms\n", p.Nombre, Ms(t));
    }
    const double msIda = Ms(ida);

    // Read back into a fresh model.
    const int lineas = m->NumAsig;
    *m = Modelo();
    // The reset above dropped the arrays and the week's size, so both are put back before reading.
    ReservarMemoria(*m);
    m->Dias = o.Dias;
    m->Horas = o.Horas;
    // As before a run: the lines are read with their keys assigned.
    Preparacion prep;
    // `marco` keeps only a pointer, so `prep` has to outlive the read.
    marco.Prep = &prep;
    // Marks the keys as pending, so that assigning them falls inside the timed read.
    m->ClavesPendientes = 1;
    const auto vuelta = Reloj::now();
    marco.LeerTablas();
    const double msVuelta = Ms(vuelta);
    std::printf("model -> tables (all rebuilds) %9.1f ms\n", msIda);
    std::printf(
        "tables -> model (LeerTablas)   %9.1f ms   (%d of %d lines read back, keys "
        "assigned)\n",
        msVuelta, m->NumAsig, lineas);
  }
  std::error_code ec;
  // With an error code, a folder that cannot be removed neither throws nor changes the exit
  // status.
  fs::remove_all(carpeta, ec);
  return 0;
}
