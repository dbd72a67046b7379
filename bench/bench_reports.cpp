// Report rendering: the PDF of every teacher's timetable of a 150-teacher school
// (the school's printed timetables), laid out by the timetable report on the page
// model and drawn to PDF: a header, the day headings, one row per hour with a
// framed cell per day holding the classes' lines (subject-coloured backgrounds,
// the element texts of the small cell model), and the list of the teacher's
// subjects.
//
//   bench_reports [--profes N] [--veces N] [--pdf FILE.pdf] [--muestras DIR]
//   bench_reports --write KIND DATA.DAT FILE [VIEW]
//
// --pdf keeps the PDF of the last run; --muestras writes a PDF of every list
// report of the same school into DIR, to look at. --write writes the first
// teacher's timetable of a data set (placed) in the export kind named by its
// extension (pdf, xlsx, xls, wb1, wk1, emf, wmf, svg... as the preview's export
// menu offers them), with the data set's own settings when it has them;
// VIEW writes instead the first group's or room's timetable (grupo, aula) or
// the overview sheets of all teachers, groups or rooms (profes, grupos, aulas).
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "platform/text.h"
#include "reports/horario_asignatura.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/listas_datos.h"
#include "reports/listas_soluc.h"
#include "reports/render/exportar.h"
#include "reports/render/horario_pdf.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"
#include "solution/conf_celda.h"
#include "solution/filas.h"
#include "solution/vistas.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"
#include "testing/synthetic_school.h"

using namespace vardes;
using namespace vardes::informes;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

namespace {

double Ms(Reloj::time_point desde) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - desde).count();
}

void Muestras(Modelo& m, Configuracion& cfg, const fs::path& carpeta, const Metricas& medidor) {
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
    std::vector<int32_t> profes, grupos;
    for (int i = 0; i < m.NumProfes; ++i) profes.push_back(i);
    for (int i = 0; i < m.NumGrupos; ++i) grupos.push_back(i);
    c.PonerLista('P', profes);
    c.PonerLista('G', grupos);
    c.Llenar(m);
    escribir(TFormListasc(e, {true, Orientacion::Apaisada}, m, c).Preparar(), "cuadro.pdf");
    SeleccionImpresion sel;
    PapelDeConf(cfg.ConfCelda[VistaGrupo], sel);
    cfg.ConfCelda[VistaGrupo].Comentarios = 1;
    cfg.ConfCelda[VistaGrupo].ListaProfesores = 1;
    escribir(InformeHorarios(m, cfg, VISTA_GRUPO, e, sel, FilasDelModelo(m, TipoRecurso::Grupo)),
             "horarios_grupos.pdf");
    sel.AnchoPapel = 420;
    sel.AltoPapel = 297;
    escribir(InformeHorariosGenerales(m, cfg, VISTA_PROFES, e, sel, FilasDelModelo(m, TipoRecurso::Profe)),
             "sabana_profesores.pdf");
    escribir(InformeHorariosGenerales(m, cfg, VISTA_GRUPOS, e, sel, FilasDelModelo(m, TipoRecurso::Grupo)),
             "sabana_grupos.pdf");
    escribir(InformeHorarioAsignatura(cfg, e, ConstruirHorarioAsignatura(m, cfg, 0), m.Dias), "horario_asignatura.pdf");
  }
  fs::remove_all(trabajo);
}

// --write KIND DATA.DAT FILE [VIEW]. Exit 1 when the data set is refused or the
// file not written, 2 for a kind or a view not offered.
int EscribirHorario(const std::string& tipo, const fs::path& datos, const fs::path& archivo,
                    const std::string& nombreVista) {
  const char* const kVistas[] = {"profe", "grupo", "aula", "profes", "grupos", "aulas"};
  int vista = 0;
  for (int v = 0; v < 6; ++v)
    if (nombreVista == kVistas[v]) vista = VISTA_PROFE + v;
  if (vista == 0) {
    std::fprintf(stderr, "%s: not a view; one of: profe grupo aula profes grupos aulas\n", nombreVista.c_str());
    return 2;
  }
  const DescripcionFormato* formato = nullptr;
  for (const DescripcionFormato& f : FormatosExportacion())
    if (tipo == f.Extension && !formato) formato = &f;
  if (!formato) {
    std::fprintf(stderr, "%s: not an export kind; one of:", tipo.c_str());
    for (const DescripcionFormato& f : FormatosExportacion()) std::fprintf(stderr, " %s", f.Extension);
    std::fprintf(stderr, "\n");
    return 2;
  }
  auto m = sintetica::NuevoModeloOSalir();
  const ResultadoLectura r = LeerArchivoDatos(datos, *m);
  if (!r.ok()) {
    std::fprintf(stderr, "%s: %s\n", datos.string().c_str(), r.detalle.c_str());
    return 1;
  }
  Configuracion cfg;
  for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
  // The settings as opening the data set reads them: a stored print value no
  // sheet can use is named and its default printed with.
  AjustesHallados hallados;
  LeerAjustesDeArchivo(cfg, datos, {}, &hallados);
  if (const std::string fuera = AvisoAjustesFueraDeRango(hallados, datos); !fuera.empty())
    std::fprintf(stderr, "%s\n", fuera.c_str());
  std::string error;
  bool escrito = false;
  if (VistaGeneral(vista)) {
    MetricasQt medidor;
    EntornoInforme e;
    e.Medidor = &medidor;
    SeleccionImpresion sel;
    PapelDeConf(cfg.ConfCelda[ConfDeVista(vista)], sel);
    const Documento d =
        InformeHorariosGenerales(*m, cfg, vista, e, sel, FilasDelModelo(*m, TipoDeVista(vista)), &error);
    escrito = error.empty() && Exportar(d, formato->Formato, archivo, &error);
  } else {
    escrito = HorarioAArchivo(*m, cfg, vista, 0, "", formato->Formato, archivo, &error);
  }
  if (!escrito) {
    std::fprintf(stderr, "%s: %s\n", archivo.string().c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--write")
    return EscribirHorario(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "profe");
  int profes = 150, veces = 3;
  std::string escribir, muestras;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string o = argv[i];
    if (o == "--profes") profes = std::atoi(argv[i + 1]);
    if (o == "--veces") veces = std::max(1, std::atoi(argv[i + 1]));
    if (o == "--pdf") escribir = argv[i + 1];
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
  Configuracion cfg;
  for (int v = 0; v < NUM_VISTAS_CONF; ++v) ModeloCelda(cfg.ConfCelda[v], v, false, m->Horas);
  cfg.ConfCelda[VistaProfe].ListaProfesores = 1;
  EntornoInforme entorno;
  entorno.Medidor = &medidor;
  entorno.NombreCentro = "IES Sintético";
  double mejorMaquetar = 1e18, mejorPdf = 1e18;
  Documento d;
  for (int v = 0; v < veces; ++v) {
    auto t0 = Reloj::now();
    SeleccionImpresion sel;
    PapelDeConf(cfg.ConfCelda[VistaProfe], sel);
    d = InformeHorarios(*m, cfg, VISTA_PROFE, entorno, sel, FilasDelModelo(*m, TipoRecurso::Profe));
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
  if (!muestras.empty()) Muestras(*m, cfg, muestras, medidor);
  return 0;
}
