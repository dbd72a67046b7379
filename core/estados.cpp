/*
 * Finds, names and deletes the numbered snapshot files kept beside a data set. The folder is the
 * only record: ListarEstados reads it afresh on each call, and both the search for a free number
 * and the deletion of every state build on that listing. LineaEstado and NumeroDeLineaEstado form
 * a pair, the two leading digits of the text carrying the number back.
 */
#include "core/estados.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "core/companeros.h"

namespace vardes {

namespace fs = std::filesystem;

namespace {

// A bare file name has an empty parent path, which cannot be listed, so the current folder is
// used.
fs::path carpetaDe(const fs::path& archivo) {
  fs::path c = archivo.parent_path();
  return c.empty() ? fs::path(".") : c;
}

// The number of a kept state of the data set, or 0 when the file is not one.
int numeroEstado(const fs::path& archivo, const NombreDeDatos& datos) {
  std::string ext = archivo.extension().string();
  if (ext.size() < 2 || (ext[1] != 'V' && ext[1] != 'v')) return 0;
  if (!datos.Nombra(archivo.stem().string())) return 0;
  // The decimal value of the rest, as atoi reads it.
  long v = std::strtol(ext.c_str() + 2, nullptr, 10);
  // ".V07" and ".V7" both give 7; ".V", ".V0" and ".V100" are rejected. Callers index arrays with
  // this number and rely on the range.
  return v >= 1 && v <= MAX_ESTADOS ? static_cast<int>(v) : 0;
}

}  // namespace

bool ListarEstados(const fs::path& archivoDatos, std::vector<EstadoConservado>& estados) {
  estados.clear();
  const NombreDeDatos datos(archivoDatos);
  std::error_code ec;
  fs::directory_iterator it(carpetaDe(archivoDatos), ec), fin;
  if (ec) return false;
  for (; it != fin; it.increment(ec)) {
    if (ec) break;
    // A separate error code keeps trouble with one file from ending the loop, which stops on `ec`.
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    int n = numeroEstado(it->path(), datos);
    if (!n) continue;
    EstadoConservado e;
    e.numero = n;
    e.ruta = it->path();
    e.fecha = fs::last_write_time(it->path(), e2);
    estados.push_back(e);
  }
  return true;
}

int PrimerEstadoLibre(const fs::path& archivoDatos) {
  std::vector<EstadoConservado> estados;
  if (!ListarEstados(archivoDatos, estados)) return -1;
  bool usado[MAX_ESTADOS + 1] = {};
  for (const auto& e : estados) usado[e.numero] = true;
  for (int n = 1; n <= MAX_ESTADOS; ++n)
    if (!usado[n]) return n;
  return 0;
}

fs::path RutaEstado(const fs::path& archivoDatos, int n) {
  char ext[16];
  std::snprintf(ext, sizeof ext, ".V%02d", n);
  return NombreDeDatos(archivoDatos).Archivo(ext);
}

// Here -1 means every state, so the -1 with which PrimerEstadoLibre and NumeroDeLineaEstado report
// failure must not be passed on. 0 and other negative numbers do nothing.
void BorrarEstado(const fs::path& archivoDatos, int n) {
  std::error_code ec;
  if (n > 0) {
    fs::path r = RutaEstado(archivoDatos, n);
    if (fs::exists(r, ec)) fs::remove(r, ec);
    return;
  }
  if (n != -1) return;
  // A pass that removes nothing ends the loop, so a file that cannot be deleted does not keep it
  // running.
  for (bool borrado = true; borrado;) {
    borrado = false;
    std::vector<EstadoConservado> estados;
    if (!ListarEstados(archivoDatos, estados)) return;
    for (const auto& e : estados)
      if (fs::remove(e.ruta, ec)) borrado = true;
  }
}

std::string LineaEstado(const EstadoConservado& e) {
  // The file clock may count from another epoch, so the time is converted before the calendar
  // functions use it.
  auto sys = std::chrono::file_clock::to_sys(e.fecha);
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(sys));
  std::tm tm{};
  localtime_r(&t, &tm);
  char fecha[32];
  std::strftime(fecha, sizeof fecha, "%Y-%m-%d  %H:%M:%S", &tm);
  char linea[64];
  std::snprintf(linea, sizeof linea, "%02d   %s", e.numero, fecha);
  return linea;
}

int NumeroDeLineaEstado(const std::string& linea) {
  if (linea.size() < 2 || linea[0] < '0' || linea[0] > '9' || linea[1] < '0' || linea[1] > '9') return -1;
  return (linea[0] - '0') * 10 + (linea[1] - '0');
}

}  // namespace vardes
