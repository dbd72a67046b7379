// The working-table side of the main window: the rows a read adds to the
// departments and cell-text tables, and the tables made again for the data
// set in memory.
#include <QString>
#include <exception>

#include "platform/errores.h"
#include "platform/text.h"
#include "shell/main_form.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {
QString U(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

namespace {

// Appends each text missing from the table's key column (texts in
// Windows-1252, as the data-set reader collects them).
void AnadirFaltantes(TablaDatos& tabla, const char* campo, const std::vector<std::string>& textos, bool unoAlMenos) {
  tabla.Open();
  dbf::Table& t = tabla.T();
  const int f = t.fieldIndex(campo);
  if (f >= 0) {
    for (const std::string& texto : textos) {
      const std::string& b = texto;
      if (b.empty() || t.findKey({dbf::KeyValue(b)})) continue;
      if (t.append()) {
        t.setString(f, b);
        t.post();
      }
    }
    if (unoAlMenos && t.recordCount() == 0 && t.append()) {
      t.setString(f, "-");
      t.post();
    }
  }
  tabla.Close();
}

// The texts of a table's column, row by row (empty when it cannot be read).
std::vector<std::string> Columna(const TablaDatos& tabla, const char* campo) {
  std::vector<std::string> v;
  try {
    dbf::Table t(tabla.Ruta());
    for (t.first(); !t.eof(); t.next()) v.emplace_back(text::trimRight(t.row().asString(campo)));
  } catch (const std::exception&) {
  }
  return v;
}

}  // namespace

void TMainForm::RecrearTablasDeDatos() {
  // The departments and the cell-text lines live only in their tables (the
  // data set keeps them in its records): they are taken along.
  const std::vector<std::string> departamentos = Columna(DataMod->TablaDepart, "DEP");
  const std::vector<std::string> textos = Columna(DataMod->TablaTextosCelda, "TEXTO");
  CrearTablasTrabajo();
  AnadirDepartamentos(departamentos);
  AnadirTextosCelda(textos);
}

void TMainForm::AnadirDepartamentos(const std::vector<std::string>& departamentos) {
  try {
    AnadirFaltantes(DataMod->TablaDepart, "DEP", departamentos, true);
  } catch (const std::exception& e) {
    Mensaje(U(TextoError(e)), TituloAtencion, Botones::Aceptar, Icono::Error);
  }
}

void TMainForm::AnadirTextosCelda(const std::vector<std::string>& textos) {
  try {
    AnadirFaltantes(DataMod->TablaTextosCelda, "TEXTO", textos, false);
  } catch (const std::exception& e) {
    Mensaje(U(TextoError(e)), TituloAtencion, Botones::Aceptar, Icono::Error);
  }
}

}  // namespace vardes::ui
