// The working-table side of the main window: rebuilding the tables from the
// model while the data-entry frame is not there to do it, and the rows a read
// adds to the departments and cell-text tables.
#include <QString>
#include <exception>

#include "core/traduccion.h"
#include "entry/errores.h"
#include "platform/text.h"
#include "shell/main_form.h"
#include "shell/preparador.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void TMainForm::BorrarTablasMarco::operator()(MarcoDatosTablas* m) const { delete m; }

MarcoDatosTablas& TMainForm::TablasMarco() {
    if (!tablasMarco_) {
        tablasMarco_.reset(new MarcoDatosTablas(*DataMod, Datos));
        tablasMarco_->Prep = &preparador_->Prep();
    }
    return *tablasMarco_;
}

void TMainForm::AvisarErrores() {
    if (!Datos.HayErrores) return;
    // Until the data frame shows the error list, the message carries its rows.
    constexpr std::size_t MAX_FILAS = 20;
    QString texto = U(vardes::Mensaje("SVerErrores",
                                      "Las comprobaciones han encontrado errores en los datos. "
                                      "La lista de errores los recoge:"));
    std::vector<FilaError> filas;
    try {
        filas = Preparador::FilasErrores(Datos, *DataMod);
    } catch (const std::exception&) {
        // The message still says that the data have faults.
    }
    for (std::size_t i = 0; i < filas.size() && i < MAX_FILAS; ++i)
        texto += "\n" + QString(filas[i].Linea < 0 ? "" : "    ") + U(filas[i].Texto);
    if (filas.size() > MAX_FILAS) texto += "\n    ...";
    Mensaje(texto, TituloAtencion, Botones::Aceptar, Icono::Exclamacion);
}

void TMainForm::CargarTablas() {
    try {
        TablasMarco().CargarTablas();
    } catch (const std::exception& e) {
        Mensaje(U(e.what()), TituloAtencion, Botones::Aceptar, Icono::Error);
    }
}

namespace {

// Appends each text missing from the table's key column (texts in UTF-8).
void AnadirFaltantes(TablaDatos& tabla, const char* campo, const std::vector<std::string>& textos,
                     bool unoAlMenos) {
    tabla.Open();
    dbf::Table& t = tabla.T();
    const int f = t.fieldIndex(campo);
    if (f >= 0) {
        for (const std::string& texto : textos) {
            std::string b = text::utf8ToCp1252(texto);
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
        Mensaje(U(e.what()), TituloAtencion, Botones::Aceptar, Icono::Error);
    }
}

void TMainForm::AnadirTextosCelda(const std::vector<std::string>& textos) {
    try {
        AnadirFaltantes(DataMod->TablaTextosCelda, "TEXTO", textos, false);
    } catch (const std::exception& e) {
        Mensaje(U(e.what()), TituloAtencion, Botones::Aceptar, Icono::Error);
    }
}

}  // namespace vardes::ui
