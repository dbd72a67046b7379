/*
 * Runs the import or export without windows, taking from an answers file what a user would
 * otherwise choose or type. The class here implements the interface through which the transfer
 * code shows messages and asks questions: messages go to the terminal, the day plan comes from one
 * key, and missing teacher identifiers are written straight into the teachers' table. The entry
 * point builds one such object for each run and hands it to the chosen direction together with the
 * path of the XML file.
 */
#include "transfer/yedra/sin_ventanas.h"

#include <map>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/lectura.h"
#include "transfer/common/respuestas.h"
#include "transfer/yedra/yedra.h"

namespace vardes::transfer::yedra {

namespace {

bool SoloDigitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "##/##/####".
bool EsFecha(std::string_view s) {
  // The length is tested first, so the fixed positions and cuts that follow exist.
  return s.size() == 10 && s[2] == '/' && s[5] == '/' && SoloDigitos(s.substr(0, 2)) && SoloDigitos(s.substr(3, 2)) &&
         SoloDigitos(s.substr(6, 4));
}

class InterlocutorRespuestas : public InterlocutorYedra {
 public:
  explicit InterlocutorRespuestas(const Respuestas& r) : r_(r) {}

  void Informar(const std::string& texto) override { MostrarEnTerminal(texto, false); }
  void Advertir(const std::string& texto) override { MostrarEnTerminal(texto, true); }

  std::string ElegirPlan(const std::vector<PlanYedra>& planes) override {
    auto plan = r_.Valor("Yedra", "Plan");
    // Without a Plan key the first plan is taken, so the list must not be empty.
    if (!plan) return planes.front().clave;
    std::string buscado = text::utf8ToCp1252(*plan);
    // The comparison ignores blanks around the key, but the key is returned exactly as the plan
    // holds it.
    for (const PlanYedra& p : planes)
      if (SinBlancosNiControles(p.clave) == buscado) return p.clave;
    // A plan that is named but not found stops the run instead of falling back to the first.
    throw ErrorEntrada("El plan «" + *plan + "» del " + r_.Nombre() + " no es ninguna jornada del archivo de Yedra.");
  }

  // Fills the identifiers the [Profesores] section gives for the teachers
  // that lack them; true when no teacher lacks one afterwards.
  bool CompletarProfesores(const std::filesystem::path& proft) override {
    std::map<std::string, std::string> datos;
    // Converted to Windows-1252 because the keys are compared with the table's ABREV and the
    // values are written to its fields.
    for (auto& [abrev, valor] : r_.Seccion("Profesores")) datos[text::utf8ToCp1252(abrev)] = text::utf8ToCp1252(valor);
    dbf::Table t(proft);
    bool completos = true;
    for (t.first(); !t.eof(); t.next()) {
      std::string x = SinBlancosNiControles(t.field("X_EMPLEADO").asString());
      std::string f = SinBlancosNiControles(t.field("F_TOMAPOS").asString());
      auto it = datos.find(t.field("ABREV").asString());
      // A teacher who has both identifiers is left alone even if the answers list them; one who
      // lacks either gets both replaced.
      if ((x.empty() || f.empty()) && it != datos.end()) {
        auto coma = it->second.find(',');
        std::string nx = QuitarBlancos(it->second.substr(0, coma));
        // "12345,01/09/2015" splits into 12345 and the date; without a comma the date stays empty,
        // fails EsFecha and leads to the warning.
        std::string nf = coma == std::string::npos ? "" : QuitarBlancos(it->second.substr(coma + 1));
        if (SoloDigitos(nx) && EsFecha(nf)) {
          t.edit();
          t.field("X_EMPLEADO").setString(nx);
          t.field("F_TOMAPOS").setString(nf);
          t.post();
          // The copies follow what was just stored, so the check at the end of the loop counts
          // this teacher as complete.
          x = nx;
          f = nf;
        } else {
          Advertir("Profesor " + text::cp1252ToUtf8(it->first) + ": «" + text::cp1252ToUtf8(it->second) +
                   "» no es X_EMPLEADO (cifras), F_TOMAPOS (DD/MM/AAAA), en [Profesores] del " + r_.Nombre() + ".");
        }
      }
      if (x.empty() || f.empty()) completos = false;
    }
    // On false the rows already filled stay filled; the import then looks at the table again and
    // decides by what it finds there.
    return completos;
  }

 private:
  const Respuestas& r_;
};

}  // namespace

int EjecutarSinVentanas(const LineaOrdenes& linea) {
  return transfer::EjecutarSinVentanas(linea, "transvardesyedra", [](const std::string& verbo, const Respuestas& r) {
    InterlocutorRespuestas io(r);
    std::filesystem::path xml = r.Ruta("Yedra", "Archivo");
    // The run still goes on with the empty path, which ImportarYedra answers with FaltaEntrada.
    if (xml.empty()) io.Advertir("Falta la clave Archivo de [Yedra] en el " + r.Nombre() + ".");
    // Every verb other than "exportar" takes the import branch.
    return verbo == "exportar" ? ExportarYedra(xml, io) : ImportarYedra(xml, io);
  });
}

std::string Ayuda() {
  return transfer::Ayuda(
      {"transvardesyedra", "un archivo XML de Yedra", "el archivo XML de Yedra a las tablas de intercambio",
       "la solución (VTEMP/SOLUC.DBF) a ResultadoVardes<nombre>.xml, junto al archivo XML",
       "      [Yedra] Archivo=horario.xml          el archivo XML de Yedra (las dos direcciones)\n"
       "      [Yedra] Plan=JOR1                    el plan de jornada, si el archivo tiene varios\n"
       "      [Profesores] GLA=12345,01/09/2015    X_EMPLEADO y F_TOMAPOS de un profesor sin ellos\n"});
}

}  // namespace vardes::transfer::yedra
