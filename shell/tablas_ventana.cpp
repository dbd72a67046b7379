// The working-table side of the main window: the rows a read adds to the
// departments and cell-text tables.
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

}  // namespace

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
