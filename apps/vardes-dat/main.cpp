// vardes-dat: the data-set file from the command line, through the real reader
// and writer.
//   vardes-dat info ARCHIVO          one JSON line: format letter, grid size, counts
//   vardes-dat resave ENTRADA SALIDA reads ENTRADA and writes it to SALIDA in the current format,
//                                    with ENTRADA's settings file beside it (without one, those
//                                    beside SALIDA stay)
// Exit status: 0 done, 1 the file was refused, 2 wrong command line, 3 SALIDA not written.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "apps/comun/mensajes.h"
#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/conjunto_datos.h"
#include "core/modelo.h"
#include "platform/text.h"

namespace {

using namespace vardes;

constexpr const char* ORDEN = "vardes-dat";

std::unique_ptr<Modelo> Leer(const std::string& ruta) {
  std::string error;
  auto m = NuevoModelo(&error);
  if (!m) {
    std::cerr << ORDEN << ": " << error << "\n";
    return nullptr;
  }
  const ResultadoLectura r = LeerArchivoDatos(ruta, *m);
  for (const std::string& a : ordenes::AvisosLectura(r)) std::cerr << ORDEN << ": " << ruta << ": " << a << "\n";
  if (r.ok()) return m;
  std::cerr << ORDEN << ": " << ruta << ": " << ordenes::TextoLectura(r) << "\n";
  return nullptr;
}

// Used slots of a kind, counted as the program counts them.
int Info(const std::string& ruta) {
  auto m = Leer(ruta);
  if (!m) return 1;
  const CuentaSesiones sesiones = ContarSesiones(*m);
  const nlohmann::ordered_json j = {{"archivo", ruta},
                                    {"firma", text::cp1252ToUtf8(m->FirmaDatos)},
                                    {"letra", text::cp1252ToUtf8(std::string(1, m->FirmaDatos[8]))},
                                    {"dias", m->Dias},
                                    {"horas", m->Horas},
                                    {"asignaturas", m->NumNomAsg},
                                    {"grupos", m->NumGrupos},
                                    {"profesores", m->NumProfes},
                                    {"aulas", m->NumAulas},
                                    {"lineas", m->NumAsig},
                                    {"sesiones", sesiones.Sesiones},
                                    {"colocadas", sesiones.Colocadas}};
  std::cout << ordenes::LineaJson(j) << "\n";
  return 0;
}

int Resave(const std::string& entrada, const std::string& salidaDada) {
  auto m = Leer(entrada);
  if (!m) return 1;
  // A file of SALIDA's folder named as SALIDA in other letter case is the one
  // written: its settings file is that data set's, not a new one's.
  const std::filesystem::path salida = ArchivoDatosDestino(salidaDada);
  if (salida != std::filesystem::path(salidaDada))
    std::cerr << ORDEN << ": se escribe " << salida.string() << " (" << salidaDada << " con otras mayúsculas)\n";
  // With the settings that belong to it; without any, those beside SALIDA stay.
  std::string error;
  std::vector<std::string> avisos;
  const bool escrito = EscribirCopiaDeArchivo(*m, entrada, salida, &error, &avisos);
  for (const std::string& a : avisos) std::cerr << ORDEN << ": " << a << "\n";
  if (!escrito) {
    std::cerr << ORDEN << ": " << error << "\n";
    return 3;
  }
  return 0;
}

}  // namespace

// Wrong command lines and unreadable files end in a message and an exit status;
// only what no program handles (memory running out) may leave main.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  CLI::App app("Lee y escribe archivos de datos con el lector y el escritor del programa.", ORDEN);
  ordenes::EnEspanol(app);
  app.footer("Estado de salida: 0 hecho, 1 archivo rechazado, 2 orden incorrecta, 3 no se pudo escribir SALIDA.");
  app.require_subcommand(1);
  std::string archivo, entrada, salida;
  CLI::App* info = app.add_subcommand("info",
                                      "Muestra en una línea JSON la letra del formato, la semana y las "
                                      "cuentas del archivo");
  info->group("Órdenes");
  info->add_option("ARCHIVO", archivo, "El archivo de datos")->type_name("")->required();
  CLI::App* resave = app.add_subcommand("resave", "Lee ENTRADA y la escribe en SALIDA en el formato actual");
  resave->group("Órdenes");
  resave->add_option("ENTRADA", entrada, "El archivo de datos que se lee")->type_name("")->required();
  resave->add_option("SALIDA", salida, "El archivo que se escribe")->type_name("")->required();

  if (auto fin = ordenes::Analizar(app, argc, argv, std::cout, std::cerr)) return *fin;
  if (info->parsed()) return Info(archivo);
  // An empty SALIDA names no file: a wrong command line, before anything is read.
  if (salida.empty()) return ordenes::ErrorDeUso("vardes-dat resave", "SALIDA no puede estar vacía", std::cerr);
  return Resave(entrada, salida);
}
