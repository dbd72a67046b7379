// Data-set file at full capacity: 20,000 sessions, 10,000 subject lines,
// 1,000 groups, teachers and rooms (with every other array filled too). Prints
// the time of writing and reading it beside a plain write and read of a buffer
// of the same size, and of "vardes-dat resave" when the program is built.
// Then what a way out costs when the change flag is set: the file read back
// and both data sets brought to what they say (ImagenSignificado), for that
// data set and for the file given as the first argument, if any.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "platform/files.h"
#include "platform/text.h"
#include "testing/synthetic_school.h"

namespace {

using namespace vardes;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

double Ms(Reloj::time_point a, Reloj::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Fills what the synthetic school leaves empty up to the capacities.
void Completar(Modelo& m) {
  for (int i = m.NumNomAsg; i < MaxNomAsg; ++i) {
    TNomAsg& n = m.ListaNomAsg[i];
    n.Id = i;
    text::copyToField(n.Abrev, "N" + std::to_string(i));
    text::copyToField(n.Nombre, "Asignatura " + std::to_string(i));
    n.Pond = 1;
  }
  m.NumNomAsg = MaxNomAsg;
  for (int i = m.NumAsig, k = 0; i < MaxAsig; ++i, ++k) {
    m.ListaAsig[i] = m.ListaAsig[k % m.NumAsig];
    m.ListaAsig[i].Id = i;
  }
  m.NumAsig = MaxAsig;
  for (int i = 0; i < MaxAsigProf; ++i) {
    TAsigProf& a = m.ListaAsigProf[i];
    a.Id = i;
    a.IndNomAsg = i % m.NumNomAsg;
    text::copyToField(a.Asig, text::fieldView(m.ListaNomAsg[a.IndNomAsg].Abrev));
    a.IndProfes[0] = i % m.NumProfes;
  }
  m.NumAsigProf = MaxAsigProf;
  for (int i = 0; i < MaxAsigDepart; ++i) {
    TAsigDepart& a = m.ListaAsigDepart[i];
    a.Id = i;
    a.IndNomAsg = i % m.NumNomAsg;
    text::copyToField(a.Depart, "Departamento");
  }
  m.NumAsigDepart = MaxAsigDepart;
  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& t = m.ListaTextosCelda[i];
    t.Posicion = static_cast<int16_t>(i % m.CeldasSemana());
    t.IndGrupo = i % m.NumGrupos;
    text::copyToField(t.Texto[0], "Texto " + std::to_string(i));
  }
  const int comentarios = m.NumGrupos + m.NumProfes + m.NumAulas;
  for (int i = 0; i < comentarios; ++i) {
    TComentario& c = m.ListaComentarios[i];
    c.Tipo = 'G';
    c.IdRecurso = i % m.NumGrupos;
    text::copyToField(c.Texto, std::string(200, 'c'));
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto m = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o;
  o.Grupos = 1000;
  o.Profes = 1000;
  o.Aulas = 1000;
  o.Sesiones = MaxSesiones;
  o.HorarioCompleto = true;
  sintetica::ConstruirEscuela(*m, o);
  Completar(*m);

  const fs::path carpeta = fs::temp_directory_path() / "vardes-bench-datafile";
  fs::create_directories(carpeta);
  const fs::path datos = carpeta / "LLENO.DAT", plano = carpeta / "plano.bin", copia = carpeta / "COPIA.DAT";

  // Writing: the data set, then a buffer of the same size.
  auto t0 = Reloj::now();
  std::string bytes, error;
  if (!SerializarDatos(*m, bytes, &error)) {
    std::fprintf(stderr, "not written: %s\n", error.c_str());
    return 1;
  }
  auto t1 = Reloj::now();
  if (!files::writeFileAtomic(datos, bytes, &error)) return 1;
  auto t2 = Reloj::now();
  std::string buffer(bytes.size(), 'x');
  auto t3 = Reloj::now();
  if (!files::writeFileAtomic(plano, buffer, &error)) return 1;
  auto t4 = Reloj::now();

  // Reading: the data set, then the buffer.
  auto leido = sintetica::NuevoModeloOSalir();
  auto t5 = Reloj::now();
  ResultadoLectura r = LeerArchivoDatos(datos, *leido);
  auto t6 = Reloj::now();
  std::string b2;
  auto t7 = Reloj::now();
  files::readFile(plano, b2);
  auto t8 = Reloj::now();
  if (!r.ok()) {
    std::fprintf(stderr, "refused: %s\n", r.detalle.c_str());
    return 1;
  }
  int colocadas = 0;
  for (int i = 0; i <= leido->UltimaSesion; ++i) colocadas += leido->ListaSesiones[i].Inicio >= 0;

  std::printf("data set: %.1f MB, %d sessions (%d placed), %d lines, %d groups, %d teachers, %d rooms\n",
              static_cast<double>(bytes.size()) / 1e6, leido->UltimaSesion + 1, colocadas, leido->NumAsig,
              leido->NumGrupos, leido->NumProfes, leido->NumAulas);
  std::printf("write data set:  %8.1f ms (records to bytes %.1f ms, atomic write %.1f ms)\n", Ms(t0, t2), Ms(t0, t1),
              Ms(t1, t2));
  std::printf("plain write:     %8.1f ms (atomic write of a buffer of the same size)\n", Ms(t3, t4));
  std::printf("read data set:   %8.1f ms (file, checks, grids)\n", Ms(t5, t6));
  std::printf("plain read:      %8.1f ms\n", Ms(t7, t8));

  // The same through the command-line program, when it is built beside.
  fs::path programa = fs::path(argc > 0 ? argv[0] : "").parent_path() / ".." / "apps" / "vardes-dat" / "vardes-dat";
  std::error_code ec;
  if (fs::exists(programa, ec)) {
    std::string orden = "'" + programa.string() + "' resave '" + datos.string() + "' '" + copia.string() + "'";
    auto t9 = Reloj::now();
    int e = std::system(orden.c_str());
    auto t10 = Reloj::now();
    std::string otra;
    files::readFile(copia, otra);
    std::printf("vardes-dat resave: %6.1f ms (exit %d, %s)\n", Ms(t9, t10), e,
                otra == bytes ? "identical bytes" : "DIFFERENT BYTES");
  }
  auto salida = [&](const fs::path& archivo, Modelo& enMemoria) {
    std::string leidos, a, b;
    auto otro = sintetica::NuevoModeloOSalir();
    auto t11 = Reloj::now();
    bool ok = LeerBytesArchivoDatos(archivo, leidos).ok() && LeerDatosBytes(leidos, nullptr, *otro).ok();
    auto t12 = Reloj::now();
    ok = ok && ImagenSignificado(enMemoria, a) && ImagenSignificado(*otro, b);
    auto t13 = Reloj::now();
    std::printf("way out %s: %6.1f ms (%d sessions: read back %.1f ms, both weighed %.1f ms: %s)\n",
                archivo.filename().c_str(), Ms(t11, t13), enMemoria.UltimaSesion + 1, Ms(t11, t12), Ms(t12, t13),
                !ok      ? "NOT READ"
                : a == b ? "same"
                         : "DIFFERENT");
  };
  salida(datos, *leido);
  if (argc > 1) {
    auto dado = sintetica::NuevoModeloOSalir();
    if (!LeerArchivoDatos(argv[1], *dado).ok()) {
      std::fprintf(stderr, "refused: %s\n", argv[1]);
      return 1;
    }
    salida(argv[1], *dado);
  }
  fs::remove_all(carpeta, ec);
  return 0;
}
