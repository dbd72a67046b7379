// Report rendering: the PDF of one timetable page per teacher of a 150-teacher
// school (the size of the school's printed timetables), laid out on the page
// model and drawn to PDF. Each page is a weekly grid like a teacher's printed
// timetable: a header, the day headings, one row per hour with a framed cell per
// day holding the session's lines (a subject-coloured background, four element
// texts each), and the list of the teacher's subjects.
//
//   bench_reports [--profes N] [--veces N] [--write FILE.pdf] [--muestras DIR]
//
// --muestras writes a PDF of every list report of the same school into DIR, to
// look at.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "testing/synthetic_school.h"
#include "platform/text.h"
#include "reports/fuentes.h"
#include "reports/listas_datos.h"
#include "reports/listas_soluc.h"
#include "reports/paginador.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"

using namespace vardes;
using namespace vardes::informes;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

namespace {

double Ms(Reloj::time_point desde) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - desde).count();
}

std::string Campo(const char* c, std::size_t n) {
  return text::cp1252ToUtf8(text::trimRight(text::fieldView(c, n)));
}
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Campo(c, N);
}

Texto Rotulo(const std::string& s, double x, double y, double ancho, double alto, const FuenteInforme& f) {
  Texto t;
  t.Caja = {x, y, ancho, alto};
  t.Cadena = s;
  t.Fuente = f;
  return t;
}

// The timetable grid of one teacher: 20 mm for the hour column, the rest shared by
// the days; a cell holds up to two session lines.
class PaginaHorario {
 public:
  PaginaHorario(const Modelo& m, const Metricas& medidor) : m_(m), medidor_(medidor) {
    elem_ = FuenteInforme{};
    elem_.Puntos = 7;
    cabecera_ = EnNegrita(ConPuntos(elem_, 12));
  }

  void Imprimir(Paginador& pag, int profe) {
    const TRecurso& p = m_.ListaProfes[profe];
    const Geometria& g = pag.Geo();
    anchoDia_ = (g.AnchoColumna() - 20) / m_.Dias;
    pag.NuevaPagina();
    Banda cab;
    cab.Alto = 24;
    cab.Anadir(Rotulo("VardeWin T12", 0, 0, 40, 5, elem_));
    cab.Anadir(Rotulo("IES Sintético", 60, 0, 80, 6, EnNegrita(elem_)));
    cab.Anadir(Rotulo("HORARIO - PROFESOR", 0, 7, 120, 7, cabecera_));
    cab.Anadir(Rotulo(Campo(p.Abrev) + "  " + Campo(p.Nombre), 0, 15, 150, 6, EnNegrita(ConPuntos(elem_, 10))));
    pag.Anadir(cab);
    Banda dias;
    dias.Alto = 6;
    const char* nombres[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    for (int d = 0; d < m_.Dias; ++d) {
      Texto t = Rotulo(nombres[d], 20 + d * anchoDia_, 0.5, anchoDia_ - 1, 5, EnNegrita(elem_));
      t.Opaco = true;
      t.Fondo = PLATA;
      dias.Anadir(t);
    }
    pag.Anadir(dias);
    std::set<int> asignaturas;
    for (int h = 0; h < m_.Horas; ++h) pag.Anadir(FilaHora(profe, h, asignaturas));
    for (int a : asignaturas) {
      Banda b;
      b.Alto = 4;
      const TNomAsg& n = m_.ListaNomAsg[a];
      b.Anadir(Rotulo(Campo(n.Abrev), 0, 0, 15, 4, elem_));
      b.Anadir(Rotulo(Campo(n.Nombre), 16, 0, 80, 4, elem_));
      pag.Anadir(b);
    }
  }

 private:
  Banda FilaHora(int profe, int h, std::set<int>& asignaturas) {
    Banda b;
    const double altoLinea = 9;
    b.Alto = 2 * altoLinea + 2;
    Texto hora = Rotulo(std::to_string(h + 1), 1, 1, 17, 5, EnNegrita(ConPuntos(elem_, 9)));
    hora.Opaco = true;
    hora.Fondo = PLATA;
    b.Anadir(hora);
    for (int d = 0; d < m_.Dias; ++d) {
      double x = 20 + d * anchoDia_;
      Caja marco;
      marco.Area = {x, 0.5, anchoDia_ - 1, b.Alto - 1};
      marco.Rellenar = false;
      b.Anadir(marco);
      int celda = d * m_.Horas * 2 + 2 * h;
      int s = m_.ListaProfes[profe].Ocupacion[celda];
      // An empty cell still carries its availability mark; a session fills two lines.
      for (int linea = 0; linea < 2; ++linea) {
        double y = 1 + linea * altoLinea;
        Caja fondo;
        fondo.Area = {x + 0.5, y, anchoDia_ - 2, altoLinea - 0.5};
        fondo.ConMarco = false;
        if (s < 0) {
          b.Anadir(fondo);
          if (linea == 0) b.Anadir(Rotulo(".", x + 1, y, 4, 4, elem_));
          continue;
        }
        const TSesion& ses = m_.ListaSesiones[s];
        const TNomAsg& n = m_.ListaNomAsg[ses.IndNomAsg];
        asignaturas.insert(ses.IndNomAsg);
        fondo.Fondo.Tinta = ColorDeTColor(n.ColorFondo);
        fondo.Fondo.Estilo = linea == 0 ? Trama::Solida : TramaDeEstilo(n.EstiloFond);
        b.Anadir(fondo);
        std::string grupo =
            ses.IndGrupo >= 0 && ses.IndGrupo < MaxGrupos ? Campo(m_.ListaGrupos[ses.IndGrupo].Abrev) : "";
        std::string aula = ses.IndAula >= 0 && ses.IndAula < MaxAulas ? Campo(m_.ListaAulas[ses.IndAula].Abrev) : "";
        double w = (anchoDia_ - 3) / 2;
        b.Anadir(Rotulo(Campo(n.Abrev), x + 1, y, w, 4, EnNegrita(elem_)));
        b.Anadir(Rotulo(grupo, x + 1 + w, y, w, 4, elem_));
        b.Anadir(Rotulo(aula, x + 1, y + 4, w, 4, elem_));
        b.Anadir(Rotulo(Campo(n.Abrev8), x + 1 + w, y + 4, w, 4, elem_));
      }
    }
    return b;
  }

  const Modelo& m_;
  const Metricas& medidor_;
  FuenteInforme elem_, cabecera_;
  double anchoDia_ = 30;
};

// A PDF of every list report of the school, in `carpeta`.
void Muestras(Modelo& m, const fs::path& carpeta, const Metricas& medidor) {
  fs::create_directories(carpeta);
  fs::path trabajo = fs::temp_directory_path() / ("bench_reports_" + std::to_string(::getpid()));
  fs::create_directories(trabajo / "raiz");
  ::setenv("VARDES_ROOT", (trabajo / "raiz").c_str(), 1);
  {
    TDataMod dm(trabajo / "programa");
    fs::create_directories(trabajo / "programa");
    if (!CrearTablas(dm)) std::fprintf(stderr, "no se pudieron crear las tablas\n");
    MarcoDatosTablas marco(dm, m);
    marco.CargarNomAsg();
    marco.CargarProf();
    marco.CargarGrup();
    marco.CargarAula();
    marco.CargarAsig();
    marco.CargarConex();
    dm.CerrarTablas();
    EntornoInforme e;
    e.Medidor = &medidor;
    e.NombreCentro = "IES Sintético";
    EleccionPapel apaisado{false, Orientacion::Apaisada};
    auto escribir = [&carpeta](const Documento& d, const char* nombre) {
      std::string error;
      if (!EscribirPdf(d, carpeta / nombre, &error)) std::fprintf(stderr, "%s: %s\n", nombre, error.c_str());
      std::printf("%-22s %3zu pages\n", nombre, d.Paginas.size());
    };
    escribir(TFormListas(e, {}, dm, FuenteListas::Prof).Preparar(), "profesores.pdf");
    escribir(TFormListas(e, apaisado, dm, FuenteListas::Asig).Preparar(), "asignaturas.pdf");
    escribir(TFormListas(e, {}, dm, FuenteListas::Grup).Preparar(), "grupos.pdf");
    escribir(TFormConexPrint(e, {}, dm, m).Preparar(), "conexiones.pdf");
    escribir(TFormEstructPr(e, {}, dm, PaginaEstruct::Profes).Preparar(), "estructura.pdf");
    CuadroPGA c;
    for (int i = 0; i < m.NumProfes; ++i) c.Profes.push_back(i);
    for (int i = 0; i < m.NumGrupos; ++i) c.Grupos.push_back(i);
    c.CeldaPGA = [&m](int fila, int columna) {
      for (int a = 0; a < m.NumAsig; ++a)
        if (m.ListaAsig[a].IndProfe == fila - 1 && m.ListaAsig[a].IndGrupo == columna - 1) return a;
      return VACIO;
    };
    escribir(TFormListasc(e, {true, Orientacion::Apaisada}, m, c).Preparar(), "cuadro.pdf");
  }
  fs::remove_all(trabajo);
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  int profes = 150, veces = 3;
  std::string escribir, muestras;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string o = argv[i];
    if (o == "--profes") profes = std::atoi(argv[i + 1]);
    if (o == "--veces") veces = std::max(1, std::atoi(argv[i + 1]));
    if (o == "--write") escribir = argv[i + 1];
    if (o == "--muestras") muestras = argv[i + 1];
  }
  auto m = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela op;
  op.Profes = profes;
  op.Grupos = profes * 2 / 3;
  op.Aulas = profes * 2 / 3;
  op.Horas = 7;
  op.HorarioCompleto = true;
  sintetica::Escuela esc = sintetica::ConstruirEscuela(*m, op);
  std::printf("school: %d teachers, %d groups, %d sessions, %d rings placed\n", m->NumProfes, m->NumGrupos,
              esc.Sesiones, esc.Colocados);

  MetricasQt medidor;
  double mejorMaquetar = 1e18, mejorPdf = 1e18;
  Documento d;
  for (int v = 0; v < veces; ++v) {
    auto t0 = Reloj::now();
    Paginador pag(Geometria{});
    PaginaHorario horario(*m, medidor);
    for (int p = 0; p < m->NumProfes; ++p) horario.Imprimir(pag, p);
    d = Documento{};
    d.Titulo = "Horarios de profesores";
    d.Paginas = pag.Terminar();
    double maquetar = Ms(t0);
    auto t1 = Reloj::now();
    fs::path pdf = escribir.empty()
                       ? fs::temp_directory_path() / ("bench_reports_" + std::to_string(::getpid()) + ".pdf")
                       : fs::path(escribir);
    std::string error;
    if (!EscribirPdf(d, pdf, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    double escribirPdf = Ms(t1);
    std::uintmax_t bytes = fs::file_size(pdf);
    if (escribir.empty()) fs::remove(pdf);
    mejorMaquetar = std::min(mejorMaquetar, maquetar);
    mejorPdf = std::min(mejorPdf, escribirPdf);
    std::size_t elementos = 0;
    for (const Pagina& p : d.Paginas) elementos += p.Elementos.size();
    std::printf("run %d: %zu pages, %zu elements, layout %.0f ms, PDF %.0f ms, total %.0f ms, %ju bytes\n", v + 1,
                d.Paginas.size(), elementos, maquetar, escribirPdf, maquetar + escribirPdf, bytes);
  }
  std::printf("best: layout %.0f ms, PDF %.0f ms, total %.0f ms (target: under 5000 ms)\n", mejorMaquetar, mejorPdf,
              mejorMaquetar + mejorPdf);
  if (!muestras.empty()) Muestras(*m, muestras, medidor);
  return 0;
}
