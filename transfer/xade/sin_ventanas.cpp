/*
 * Runs the XADE transfer from an answers file, with its messages sent to the terminal.
 * transfer::EjecutarSinVentanas is given a callback that takes the verb and the answers:
 * "exportar" goes to Exportar, any other verb to ImportarXade. An export is one ExportacionXade
 * taken through Empezar, Continuar and Aceptar in that order; the convocatoria is looked up before
 * Continuar and the levels are written to the course table before Aceptar. The answers are handled
 * as UTF-8 and the tables as CP1252, so text is converted wherever the two meet.
 */
#include "transfer/xade/sin_ventanas.h"

#include <map>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/respuestas.h"
#include "transfer/xade/xade.h"

namespace vardes::transfer::xade {

namespace {

// Holds the answers by reference, so they must outlive it; the callback in EjecutarSinVentanas
// creates one for each run.
class InterlocutorRespuestas : public InterlocutorXade {
 public:
  explicit InterlocutorRespuestas(const Respuestas& r) : r_(r) {}

  void Informar(const std::string& texto) override { MostrarEnTerminal(texto, false); }
  void Advertir(const std::string& texto) override { MostrarEnTerminal(texto, true); }

  // The start times the [Plantilla] section gives, by class-hour number.
  void ComprobarPlantilla(const std::filesystem::path& plantilla) override {
    // Without a [Plantilla] section the template is not even opened.
    auto horas = r_.Seccion("Plantilla");
    if (horas.empty()) return;
    dbf::Table t(plantilla);
    for (const auto& [hora, inicio] : horas) {
      bool hecha = false;
      // Each answer searches the table again from its first row, so the section and the table may
      // be in different orders. HORA is compared as a plain decimal number: for hour 1 the key "1"
      // matches, with or without blanks around it, but "01" does not.
      for (t.first(); !t.eof() && !hecha; t.next())
        if (std::to_string(t.field("HORA").asInt()) == QuitarBlancos(hora)) {
          t.edit();
          t.field("HORAINI").setString(text::utf8ToCp1252(QuitarBlancos(inicio)));
          t.post();
          hecha = true;
        }
      // An hour the template lacks gives a warning and the remaining answers are still applied.
      if (!hecha)
        Advertir("La plantilla horaria no tiene la hora " + hora + " de [Plantilla] del " + r_.Nombre() + ".");
    }
  }

 private:
  const Respuestas& r_;
};

// The convocatoria answered, or the first listed, as the grid starts on it.
std::optional<std::string> Convocatoria(const std::filesystem::path& tabla, const Respuestas& r, Interlocutor& io) {
  // With no answer, pedida is empty and the first row is returned at once. The value returned
  // keeps the table's CP1252, the form in which Continuar is also called from the window.
  auto pedida = r.Valor("Xade", "Convocatoria");
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next()) {
    std::string c = t.field("CONVOCATORIA").asString();
    if (!pedida || c == text::utf8ToCp1252(*pedida)) return c;
  }
  if (pedida)
    io.Advertir("La convocatoria «" + *pedida + "» del " + r.Nombre() + " no está en convocatoriasCentro.csv.");
  else
    io.Advertir("El archivo convocatoriasCentro.csv no tiene ninguna convocatoria.");
  return std::nullopt;
}

// TURNO, NIVEL and CURSO of the courses the [Niveles] section names by their XADE codes.
void PonerNiveles(const ExportacionXade& x, const Respuestas& r, Interlocutor& io) {
  // Entries are removed as their course is found, so what is left after the loop is exactly what
  // needs a warning.
  std::map<std::string, std::string> niveles;
  for (auto& [codigo, valor] : r.Seccion("Niveles")) niveles[text::utf8ToCp1252(codigo)] = text::utf8ToCp1252(valor);
  dbf::Table t(x.TablaCursos());
  for (t.first(); !t.eof(); t.next()) {
    // The answers name courses by XADE code while the table holds CODCURSO, hence the translation
    // before the lookup. Courses without an answer keep their values.
    auto it = niveles.find(x.CodigoXade(t.field("CODCURSO").asString()));
    if (it == niveles.end()) continue;
    std::vector<std::string> partes;
    std::string resto = it->second;
    // Cuts at each comma: "M,ESO,1" yields "M" and leaves "ESO,1", then yields "ESO" and leaves
    // "1", which is added after the loop because no comma follows it.
    for (std::size_t coma; (coma = resto.find(',')) != std::string::npos; resto.erase(0, coma + 1))
      partes.push_back(QuitarBlancos(resto.substr(0, coma)));
    partes.push_back(QuitarBlancos(resto));
    // Makes the three indexes below valid whatever was written: "M,ESO" gets an empty CURSO, and a
    // fourth piece is dropped.
    partes.resize(3);
    t.edit();
    t.field("TURNO").setString(partes[0]);
    t.field("NIVEL").setString(partes[1]);
    t.field("CURSO").setString(partes[2]);
    t.post();
    niveles.erase(it);
  }
  for (const auto& [codigo, valor] : niveles)
    io.Advertir("El curso " + text::cp1252ToUtf8(codigo) + " de [Niveles] del " + r.Nombre() +
                " no está entre los cursos de la convocatoria.");
}

// The courses still without NIVEL or CURSO, for the message.
std::string CursosSinNivel(const std::filesystem::path& tabla) {
  // Each course starts with a line break, so the list can be appended directly to kAvisoNiveles.
  // An empty TURNO does not put a course on it.
  std::string lista;
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next())
    if (t.field("NIVEL").asString().empty() || t.field("CURSO").asString().empty())
      lista += "\n- " + text::cp1252ToUtf8(t.field("CODCURSO").asString() + " " + t.field("NOMECURSO").asString());
  return lista;
}

// Only EnCurso lets the run go on to its next step; any other result is returned as it is.
// Incomplete levels add a warning that names the courses, but do not alter the result Aceptar
// gave.
Resultado Exportar(const Respuestas& r, Interlocutor& io) {
  ExportacionXade x(io);
  Resultado res = x.Empezar(r.Ruta("Xade", "Carpeta"));
  if (res != Resultado::EnCurso) return res;
  auto convocatoria = Convocatoria(x.TablaConvocatorias(), r, io);
  if (!convocatoria) return Resultado::EntradaErronea;
  res = x.Continuar(*convocatoria);
  if (res != Resultado::EnCurso) return res;
  PonerNiveles(x, r, io);
  res = x.Aceptar();
  if (x.NivelesIncompletos()) io.Advertir(kAvisoNiveles + CursosSinNivel(x.TablaCursos()));
  return res;
}

}  // namespace

int EjecutarSinVentanas(const LineaOrdenes& linea) {
  return transfer::EjecutarSinVentanas(linea, "transvardesxadecsv", [](const std::string& verbo, const Respuestas& r) {
    InterlocutorRespuestas io(r);
    // The warning does not end the run: the empty path still goes to Empezar or ImportarXade, and
    // their result is what counts.
    if (r.Ruta("Xade", "Carpeta").empty()) io.Advertir("Falta la clave Carpeta de [Xade] en el " + r.Nombre() + ".");
    if (verbo == "exportar") return Exportar(r, io);
    // The window passes its nivelesIncompletos_ as the last argument; here no earlier export is
    // remembered, so it is false.
    return ImportarXade(r.Ruta("Xade", "Carpeta"), io, false);
  });
}

std::string Ayuda() {
  return transfer::Ayuda(
      {"transvardesxadecsv", "los archivos CSV de una exportación de XADE",
       "los archivos CSV de XADE a las tablas de intercambio",
       "la solución (VTEMP/SOLUC.DBF) a HORARIO.CSV, en la carpeta de los CSV",
       "      [Xade] Carpeta=csv                   la carpeta de los CSV de XADE; HORARIO.CSV va en ella\n"
       "      [Xade] Convocatoria=2024             la convocatoria (si falta, la primera)\n"
       "      [Niveles] 30003=M,ESO,1              TURNO, NIVEL y CURSO de un curso, por su código de XADE\n"
       "      [Plantilla] 1=08:30                  hora de comienzo de una hora de clase de la plantilla\n"});
}

}  // namespace vardes::transfer::xade
