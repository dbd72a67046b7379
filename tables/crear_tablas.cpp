#include "tables/crear_tablas.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tables/definiciones.h"

namespace vardes {

namespace {

using tablas::DefinicionTabla;

std::string SinExtension(std::string_view archivo) {
  return std::string(archivo.substr(0, archivo.rfind('.')));
}

// Deletes a table file (every spelling of it) and, unless told otherwise, its
// index file of the older programs. A deletion that fails is left for the
// creation to report.
void BorrarTabla(const fs::path& carpeta, std::string_view archivo, bool indice = true) {
  for (const fs::path& p : paths::findAllNoCase(carpeta, archivo)) {
    try {
      dbf::Table::remove(p);
    } catch (const dbf::Error&) {
    }
  }
  if (!indice) return;
  std::error_code ec;
  for (const fs::path& p : paths::findAllNoCase(carpeta, SinExtension(archivo) + ".mdx")) fs::remove(p, ec);
}

void CrearTabla(const fs::path& carpeta, const DefinicionTabla& d) {
  BorrarTabla(carpeta, d.Archivo, !d.Tags.empty());
  dbf::Table::create(carpeta / d.Archivo, d.Campos, d.Tags);
}

std::string Formato(std::string patron, std::string_view valor) {
  std::size_t p = patron.find("%s");
  if (p != std::string::npos) patron.replace(p, 2, valor);
  return patron;
}

// Runs one step; a failure is told to the user and remembered.
template <class F>
void Paso(TDataMod& dm, bool& ok, std::string_view tabla, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ok = false;
    dm.Av().Advertencia(Formato(dm.Av().Traducir("SErrorCrearTabla", "No se ha podido crear la tabla %s."), tabla) +
                        "\n" + TextoError(e));
  }
}

// The exchange folder, created when missing; empty when it cannot be used.
fs::path CarpetaIntercambio(TDataMod& dm) {
  fs::path vtemp = paths::exchangeFolder();
  std::error_code ec;
  if (fs::is_directory(vtemp, ec)) return vtemp;
  fs::create_directories(vtemp, ec);
  if (fs::is_directory(vtemp, ec)) return vtemp;
  dm.Av().Advertencia(Formato(dm.Av().Traducir("SSinCarpetaIntercambio",
                                               "No se ha podido crear la carpeta de intercambio "
                                               "%s. Las copias de trabajo se han hecho en la "
                                               "carpeta del programa."),
                              vtemp.string()));
  return {};
}

// Copies a table file for a work copy; a failure says, in Spanish, which
// file could not be copied where and why.
void CopiarTabla(const fs::path& destino, const fs::path& origen) {
  std::string error;
  std::error_code ec;
  if (!fs::is_regular_file(origen, ec))
    error = files::systemErrorText(fs::exists(origen, ec) ? files::ERROR_NO_REGULAR : ENOENT);
  else if (files::copyFile(origen, destino, true, &error))
    return;
  throw std::runtime_error("No se ha podido copiar " + origen.string() + " en " + destino.string() +
                           (error.empty() ? std::string() : " (" + error + ")"));
}

// Derives the work copy of an entity table: the freshly created table is copied
// into the exchange folder, renamed there as a table, and copied back under the
// work name. Without an exchange folder it is copied straight.
void DerivarCopia(const fs::path& programa, const fs::path& vtemp, const tablas::CopiaTrabajo& c) {
  const std::string base = SinExtension(c.Base->Archivo);
  BorrarTabla(programa, c.Archivo);
  const fs::path origen = paths::resolveNoCase(programa, c.Base->Archivo);
  if (vtemp.empty()) {
    CopiarTabla(programa / c.Archivo, origen);
    return;
  }
  BorrarTabla(vtemp, c.Archivo);
  const fs::path copia = paths::resolveNoCase(vtemp, c.Base->Archivo);
  CopiarTabla(copia, origen);
  CopiarArchivo(paths::resolveNoCase(vtemp, base + ".mdx"), paths::resolveNoCase(programa, base + ".mdx"));
  dbf::Table::rename(vtemp / c.Primero, c.Segundo);
  const fs::path renombrada = paths::resolveNoCase(vtemp, c.Archivo);
  CopiarTabla(programa / c.Archivo, renombrada);
}

// Keeps the import templates: copies of the entity tables where missing, and the
// subject-line template in its older layout unless it has TIPOCON already.
// False, once the user is told why, when their folder cannot be made.
bool RefrescarPlantillas(TDataMod& dm, const fs::path& programa) {
  const fs::path import = paths::resolveNoCase(programa, "Import");
  std::error_code ec;
  fs::create_directory(import, ec);
  if (!fs::is_directory(import)) {
    // The system's reason; a file that takes the folder's name leaves none.
    const int causa = fs::exists(import) ? ENOTDIR : ec ? ec.value() : EIO;
    dm.Av().Advertencia(
        Formato(dm.Av().Traducir("SErrorCrearCarpeta", "No se ha podido crear la carpeta %s."), import.string()) +
        "\n" + TextoCausa(ErrorArchivo::Causa::Sistema, causa));
    return false;
  }
  for (const char* ext : {".dbf", ".mdx"}) {
    for (const char* base : {"nomasg", "prof", "grup", "aula", "asig"}) {
      const std::string nombre = std::string(base) + ext;
      if (paths::findNoCase(import, nombre)) continue;
      for (const fs::path& p : paths::findAllNoCase(programa, nombre))
        if (fs::is_regular_file(p, ec)) CopiarArchivo(import / p.filename(), p);
    }
  }
  const fs::path plantilla = paths::resolveNoCase(import, "Asig.dbf");
  if (dbf::Table::exists(plantilla)) {
    try {
      dbf::Table t(plantilla);
      if (t.fieldIndex("TIPOCON") >= 0) return true;
    } catch (const dbf::Error& e) {
      // A template that cannot be read is the user's: leave it and say so.
      dm.Av().Advertencia(
          Formato(dm.Av().Traducir("SErrorCrearTabla", "No se ha podido crear la tabla %s."), "Import/asig.dbf") +
          "\n" + TextoError(e));
      return true;
    }
  }
  const DefinicionTabla& d = tablas::AsigImportacion();
  BorrarTabla(import, d.Archivo);
  dbf::Table::create(import / d.Archivo, d.Campos, d.Tags);
  return true;
}

}  // namespace

void CrearTablaAsig(TDataMod& dm) {
  CrearTabla(dm.Database.Carpeta, tablas::Asig());
}

bool CrearTablas(TDataMod& dm) {
  dm.CerrarTablas();
  const fs::path programa = dm.Database.Carpeta;
  bool ok = true;
  fs::path vtemp;
  bool vtempBuscada = false;
  auto copias = tablas::CopiasTrabajo();
  for (const DefinicionTabla& d : tablas::TablasDeTrabajo()) {
    const tablas::CopiaTrabajo* copia = nullptr;
    for (const auto& c : copias)
      if (c.Archivo == d.Archivo) copia = &c;
    if (!copia) {
      Paso(dm, ok, d.Archivo, [&] { CrearTabla(programa, d); });
      continue;
    }
    if (!vtempBuscada) {
      vtemp = CarpetaIntercambio(dm);
      vtempBuscada = true;
    }
    Paso(dm, ok, d.Archivo, [&] { DerivarCopia(programa, vtemp, *copia); });
  }
  Paso(dm, ok, "Import", [&] {
    if (!RefrescarPlantillas(dm, programa)) ok = false;
  });
  dm.CerrarTablas();
  return ok;
}

int CopiarArchivo(const fs::path& destino, const fs::path& origen) {
  std::error_code ec;
  if (!fs::is_regular_file(origen, ec)) return 0;
  return files::copyFile(origen, destino, true) ? 1 : 0;
}

bool CopiarFicheroNuevo(const fs::path& origen, const fs::path& destino) {
  std::error_code ec;
  if (fs::exists(destino, ec)) return false;
  return files::copyFile(origen, destino, false);
}

}  // namespace vardes
