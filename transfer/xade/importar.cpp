// The "importar" direction of the XADE tool: the solution as "HORARIO.CSV",
// one line per class hour of each placed session.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/csv.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/lectura.h"
#include "transfer/common/tablas.h"
#include "transfer/xade/xade.h"

namespace vardes::transfer::xade {

namespace fs = std::filesystem;

namespace {

// The default template: one class hour an hour from 08:00 to 24:00; the
// rows after those (17 to 20) are left without times for the school to fill
// in, since the next hours would run past midnight.
constexpr long long kPrimeraHoraPlantilla = 8;
void CrearPlantilla(const fs::path& carpeta) {
  EscribirTabla(carpeta, TablaPlantilla(), static_cast<std::size_t>(kHorasDia), [](dbf::Table& t, std::size_t fila) {
    const long long i = static_cast<long long>(fila) + 1;
    const long long s = i + kPrimeraHoraPlantilla - 1;
    t.field("HORA").setInt(i);
    if (s + 1 > 24) return;
    t.field("HORAINI").setString(DosCifras(s) + ":00");
    t.field("HORAFIN").setString(DosCifras(s + 1) + ":00");
  });
}

// The template the user checks, in `staged`: a copy of the school's, or the
// default one when the exchange folder has none yet. It goes into the folder
// with the timetable table.
fs::path PrepararPlantilla(const fs::path& intercambio, const fs::path& staged) {
  const std::string archivo = TablaPlantilla().archivo;
  const auto actual = paths::findNoCase(intercambio, archivo);
  if (!actual) {
    CrearPlantilla(staged);
    return staged / archivo;
  }
  const fs::path copia = staged / actual->filename();
  std::string error;
  if (!files::copyFile(*actual, copia, true, &error)) throw std::runtime_error(error);
  return copia;
}

// Start times of the class hours in the order of HORA.
std::vector<std::string> HorasDePlantilla(const fs::path& carpeta) {
  TablaLeida t = LeerTabla(carpeta, "PLANTILLA.DBF", {"HORA", "HORAINI"});
  std::vector<std::pair<long long, std::string>> filas;
  for (int i = 0; i < t.Filas(); ++i) filas.emplace_back(t.Entero(i, "HORA", 1, kHorasDia), t.Texto(i, "HORAINI"));
  std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> horas;
  for (auto& f : filas) horas.push_back(std::move(f.second));
  return horas;
}

class Horario {
 public:
  explicit Horario(const fs::path& c)
      : soluc_(LeerTabla(c, "SOLUC.DBF", {"ASIG", "PROF", "CODGRUPO", "AULA", "TAREA", "DIA", "HORA", "SESIONES"})),
        grupost_(LeerTabla(c, "GRUPOST.DBF", {"ABREV", "NOMEABREVSUBGRUXADE", "NOMEABREVGRUPXADE", "CODCURSOXADE"})),
        proft_(LeerTabla(c, "PROFT.DBF", {"ABREV", "NOMBRE"})),
        aulat_(LeerTabla(c, "AULAT.DBF", {"ABREV", "NOMBRE"})),
        asignomt2_(LeerTabla(c, "ASIGNOMT2.DBF", {"COD", "CODCURSO", "ABREVXADE"})),
        prof_(proft_.Filas(), [&](int i) { return proft_.Texto(i, "ABREV"); }),
        grupo_(grupost_.Filas(), [&](int i) { return grupost_.Texto(i, "ABREV"); }),
        aula_(aulat_.Filas(), [&](int i) { return aulat_.Texto(i, "ABREV"); }),
        materia_(asignomt2_.Filas(),
                 [&](int i) { return Clave2(asignomt2_.Texto(i, "COD"), asignomt2_.Texto(i, "CODCURSO")); }) {
    // Every row is checked before anything is written.
    for (int s = 0; s < soluc_.Filas(); ++s) posiciones_.push_back(LeerPosicion(soluc_, s));
    // A session is the rows of its half hours joined; what it needs of the
    // tables is looked up now, its class hours once the template is checked.
    for (const SesionSoluc& s : UnirSesiones(soluc_, posiciones_)) Sesion(s);
  }

  // The template's hours are read here: the user may have corrected them
  // after the tables were read.
  void Construir(const fs::path& c) {
    const std::vector<std::string> plantilla = HorasDePlantilla(c);
    for (const Escribible& e : escribibles_) Horas(e, plantilla);
  }
  const std::vector<FilaHorario>& Filas() const { return filas_; }
  const std::vector<std::string>& Omitidas() const { return omitidas_; }
  int Fraccionadas() const { return fraccionadas_; }
  // The placed sessions; whether any has what XADE needs but its class hours.
  int Colocadas() const { return colocadas_; }
  bool HayEscribibles() const { return !escribibles_.empty(); }

 private:
  struct Escribible {
    SesionSoluc sesion;
    HorasDeClase horas;
    FilaHorario fila;
  };

  void Omitir(const SesionSoluc& sesion, const std::string& motivo) {
    omitidas_.push_back(DescribirSesion(soluc_, sesion.fila, sesion.pos) + ": " + motivo);
  }

  void Sesion(const SesionSoluc& sesion) {
    ++colocadas_;
    const int s = sesion.fila;
    const std::string& codigoProf = soluc_.Texto(s, "PROF");
    if (SinBlancosNiControles(codigoProf).empty())
      return Omitir(sesion, "XADE escribe cada hora de clase con su profesor");
    int p = prof_.Buscar(codigoProf);
    if (p < 0) return Omitir(sesion, "el profesor no está en PROFT.DBF");
    int g = grupo_.Buscar(soluc_.Texto(s, "CODGRUPO"));
    std::string etiqueta, curso;
    if (g >= 0) {
      etiqueta = grupost_.Texto(g, "NOMEABREVSUBGRUXADE");
      if (etiqueta.empty()) etiqueta = grupost_.Texto(g, "NOMEABREVGRUPXADE");
      curso = grupost_.Texto(g, "CODCURSOXADE");
    }
    if (etiqueta.empty()) return Omitir(sesion, "el grupo no tiene abreviatura de XADE en GRUPOST.DBF");
    int m = materia_.Buscar(Clave2(soluc_.Texto(s, "ASIG"), curso));
    if (m < 0) return Omitir(sesion, "la materia no se ofrece en el curso del grupo (ASIGNOMT2.DBF)");
    int a = aula_.Buscar(soluc_.Texto(s, "AULA"));

    const HorasDeClase horas = HorasDeSesion(sesion.pos);
    if (horas.media) ++fraccionadas_;
    if (horas.cuantas == 0)
      return Omitir(sesion, "dura menos de una hora y el horario de XADE solo tiene horas de clase enteras");
    escribibles_.push_back({sesion,
                            horas,
                            {DiaSemana(soluc_.Entero(s, "DIA")), "", etiqueta, asignomt2_.Texto(m, "ABREVXADE"),
                             proft_.Texto(p, "NOMBRE"), a >= 0 ? aulat_.Texto(a, "NOMBRE") : ""}});
  }

  // One line per class hour of the session that the template gives a start.
  void Horas(const Escribible& e, const std::vector<std::string>& plantilla) {
    FilaHorario f = e.fila;
    for (long long h = e.horas.primera; h < e.horas.primera + e.horas.cuantas; ++h) {
      if (h < 1 || h > static_cast<long long>(plantilla.size())) {
        Omitir(e.sesion, "la hora " + std::to_string(h) + " no está en la plantilla horaria");
        continue;
      }
      f.horaIni = plantilla[static_cast<std::size_t>(h - 1)];
      if (QuitarBlancos(f.horaIni).empty()) {
        Omitir(e.sesion, "la hora " + std::to_string(h) + " no tiene hora de comienzo en la plantilla horaria");
        continue;
      }
      f.nlin = static_cast<long long>(filas_.size()) + 1;
      filas_.push_back(f);
    }
  }

  TablaLeida soluc_, grupost_, proft_, aulat_, asignomt2_;
  std::vector<PosicionSesion> posiciones_;
  IndicePrimero prof_, grupo_, aula_, materia_;
  std::vector<Escribible> escribibles_;
  std::vector<FilaHorario> filas_;
  std::vector<std::string> omitidas_;
  int fraccionadas_ = 0, colocadas_ = 0;
};

// The timetable table in `staged` and the text of HORARIO.CSV made from it,
// as XADE reads it: every value quoted, no header, CRLF, Windows-1252.
std::string PrepararHorario(const fs::path& staged, const std::vector<FilaHorario>& filas) {
  EscribirFilas(staged, FilasHorarioxadecsv(), filas);
  const DefinicionTabla def = TablaHorarioxadecsv();
  std::vector<std::string> campos;
  for (const dbf::FieldDef& c : def.campos) campos.push_back(c.name);
  TablaLeida t = LeerTabla(staged, def.archivo, campos);
  std::string csv;
  for (int i = 0; i < t.Filas(); ++i) {
    for (std::size_t k = 0; k < campos.size(); ++k) {
      if (k) csv += ',';
      csv += csv::quote(t.Texto(i, campos[k]));
    }
    csv += "\r\n";
  }
  return csv;
}

std::string NadaQueEscribir(const Horario& h) {
  return transfer::NadaQueEscribir("HORARIO.CSV", h.Colocadas(), "XADE", h.Omitidas(), "horas de clase");
}

std::string MensajeFinal(const Horario& h) {
  std::string m = "Proceso finalizado" + ListaNoEscritas(h.Omitidas(), "horas de clase");
  if (h.Fraccionadas() > 0)
    m += "\n\n" + std::to_string(h.Fraccionadas()) +
         " sesiones empiezan o acaban a media hora; se han escrito desde la hora de clase en que empiezan, una por "
         "cada hora entera que duran.";
  return m;
}

}  // namespace

std::string DiaSemana(long long dia) {
  static const char* const nombres[] = {"Luns", "Martes", "Mércores", "Xoves", "Venres", "Sábado", "Domingo"};
  return dia >= 1 && dia <= 7 ? text::utf8ToCp1252(nombres[dia - 1]) : "";
}

Resultado ImportarXade(const fs::path& carpeta, InterlocutorXade& io, bool nivelesIncompletos) {
  std::error_code ec;
  if (carpeta.empty() || !fs::is_directory(carpeta, ec)) {
    io.Advertir("No existe la carpeta");
    return Resultado::FaltaEntrada;
  }
  const fs::path archivo = paths::resolveNoCase(carpeta, "HORARIO.CSV");
  std::string mensaje;
  try {
    fs::path intercambio = CarpetaIntercambio();
    // The solution and the tables are read and checked first, and what the
    // run replaces must be replaceable: a refusal leaves every file as it was.
    std::optional<Horario> horario;
    if (!nivelesIncompletos) {
      CursorOcupado cursor(io);
      horario.emplace(intercambio);
      // A timetable without one line is no timetable: the file XADE has stays.
      if (!horario->HayEscribibles()) throw ErrorEntrada(NadaQueEscribir(*horario));
    }
    ComprobarReemplazables(intercambio, {TablaPlantilla().archivo, TablaHorarioxadecsv().archivo});
    std::string error;
    if (!nivelesIncompletos && !files::checkWritable(archivo, &error)) throw std::runtime_error(error);
    // Everything is made in a staging folder and moved in together at the
    // end, HORARIO.CSV last: a run that fails or is stopped before writes
    // nothing.
    files::StagedFolder staged(intercambio);
    io.ComprobarPlantilla(PrepararPlantilla(intercambio, staged.path()));
    if (nivelesIncompletos) {
      ConfirmarTablas(staged, {});
      return Resultado::EnCurso;
    }
    CursorOcupado cursor(io);
    horario->Construir(staged.path());
    if (horario->Filas().empty()) {
      // No class hour of the template has a start: the template as the user
      // left it is kept for the next run, the old file stays.
      ConfirmarTablas(staged, {});
      throw ErrorEntrada(NadaQueEscribir(*horario));
    }
    const std::string csv = PrepararHorario(staged.path(), horario->Filas());
    ConfirmarTablas(staged, {});
    if (!files::writeFileAtomic(archivo, csv, &error)) {
      io.Advertir(
          "Se han escrito la plantilla horaria (PLANTILLA.DBF) y el horario (HORARIOXADECSV.DBF) en la "
          "carpeta de intercambio, pero no el archivo «" +
          archivo.string() + "»: " + error);
      return Resultado::Fallo;
    }
    mensaje = MensajeFinal(*horario);
  } catch (const ErrorEntrada& e) {
    io.Advertir(e.what());
    return Resultado::EntradaErronea;
  } catch (const ErrorTabla& e) {
    // The solution or an exchange table refused: input the run cannot take.
    io.Advertir(e.what());
    return Resultado::EntradaErronea;
  } catch (const std::exception& e) {
    io.Advertir(std::string("No se ha escrito ningún archivo: ") + TextoError(e));
    return Resultado::Fallo;
  }
  io.Informar(mensaje);
  return Resultado::Hecho;
}

}  // namespace vardes::transfer::xade
