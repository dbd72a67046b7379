// The "importar" direction of the Yedra tool: the teachers' regular
// timetables from the solution table and the exchange tables.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/periodos.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/lectura.h"
#include "transfer/yedra/documento.h"
#include "transfer/yedra/yedra.h"

namespace vardes::transfer::yedra {

namespace fs = std::filesystem;

namespace {

// The characters of an activity code SOLUC.DBF keeps (TAREA).
constexpr std::size_t kAnchoTarea = 4;

const char* const kProfesoresIncompletos =
    "¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n"
    "Este proceso se dentendrá y deberá volver a ejecutar\n"
    "la Importación, para poder corregir la incidencia";

// The exchange tables the run reads, whole.
struct Tablas {
  TablaLeida soluc, grupost, proft, asignomt, asignomt2, diashorast, asigt, periodos, aulat;

  explicit Tablas(const fs::path& c)
      : soluc(LeerTabla(c, "SOLUC.DBF", {"PROF", "DIA", "HORA", "SESIONES", "ASIG", "CODGRUPO", "TAREA", "AULA"})),
        grupost(LeerTabla(c, "GRUPOST.DBF", {"ABREV", "CLAVE", "CLAVECURSO"})),
        proft(LeerTabla(c, "PROFT.DBF", {"ABREV", "X_EMPLEADO", "F_TOMAPOS"})),
        asignomt(LeerTabla(c, "ASIGNOMT.DBF", {"COD", "CODTAREA", "ESTAREA"})),
        asignomt2(LeerTabla(c, "ASIGNOMT2.DBF", {"COD", "OFERTAMATRI", "MATERIA"})),
        diashorast(LeerTabla(c, "DIASHORAST.DBF", {"DIHO", "DIA", "CODDIHO", "HORADESDE", "HORAHASTA"})),
        asigt(LeerTabla(c, "ASIGT.DBF", {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO", "CTAREA"})),
        periodos(LeerTabla(c, "PERIODOS.DBF", {"FECINI", "FECFIN"})),
        aulat(LeerTabla(c, "AULAT.DBF", {"ABREV", "DEPCENTRO"})) {
    // The other tables of the run must be there too, though no field of
    // theirs is written out.
    LeerTabla(c, "CURSOST.DBF", {});
    for (int s = 0; s < soluc.Filas(); ++s) posiciones.push_back(LeerPosicion(soluc, s));
  }
  std::vector<PosicionSesion> posiciones;  // of SOLUC's rows, checked
};

// The first row of a table for each key.
IndicePrimero Indice(const TablaLeida& t, const char* campo) {
  return IndicePrimero(t.Filas(), [&](int i) { return t.Texto(i, campo); });
}
IndicePrimero Indice(const TablaLeida& t, const char* a, const char* b) {
  return IndicePrimero(t.Filas(), [&](int i) { return Clave2(t.Texto(i, a), t.Texto(i, b)); });
}

// A row of PROFT lacks X_EMPLEADO or F_TOMAPOS.
bool HayProfesorIncompleto(const fs::path& carpeta) {
  TablaLeida p = LeerTabla(carpeta, "PROFT.DBF", {"X_EMPLEADO", "F_TOMAPOS"});
  for (int i = 0; i < p.Filas(); ++i)
    if (SinBlancosNiControles(p.Texto(i, "X_EMPLEADO")).empty() ||
        SinBlancosNiControles(p.Texto(i, "F_TOMAPOS")).empty())
      return true;
  return false;
}

// Minutes after midnight of a time text "HH:MM" ("8:30" reads as "08:30"; an
// empty text as 0); none when it has not that form.
std::optional<long long> LeerMinutos(std::string t) {
  if (t.size() < 5) t = "0" + t;
  long long h = 0, m = 0;
  if (!text::parseInt(t.substr(0, 2), h) || !text::parseInt(t.substr(t.size() - std::min<std::size_t>(t.size(), 2)), m))
    return std::nullopt;
  return h * 60 + m;
}

// The same as text; a time of another form refuses the table.
std::string MinutosDe(const std::string& t, const std::string& donde) {
  const std::optional<long long> m = LeerMinutos(t);
  if (!m)
    throw ErrorTabla("La tabla «DIASHORAST.DBF», " + donde + ": la hora «" + text::cp1252ToUtf8(t) +
                     "» no tiene la forma HH:MM.");
  return std::to_string(*m);
}

// The periods (DIHO) too short for a class: a recess and the guard that
// shares it. Of the periods of one DIHO the longest counts.
std::unordered_set<std::string> PeriodosSinClase(const TablaLeida& dh) {
  std::unordered_map<std::string, int> minutos;
  for (int i = 0; i < dh.Filas(); ++i) {
    const auto desde = LeerMinutos(dh.Texto(i, "HORADESDE")), hasta = LeerMinutos(dh.Texto(i, "HORAHASTA"));
    if (!desde || !hasta || *hasta <= *desde || *hasta - *desde > 24 * 60) continue;
    int& m = minutos[dh.Texto(i, "DIHO")];
    m = std::max(m, static_cast<int>(*hasta - *desde));
  }
  std::vector<int> duraciones;
  for (const auto& [diho, m] : minutos) duraciones.push_back(m);
  const int clase = periodos::MinutosDeClase(duraciones);
  std::unordered_set<std::string> r;
  for (const auto& [diho, m] : minutos)
    if (periodos::SinClase(m, clase)) r.insert(diho);
  return r;
}

std::string FechaActual() {
  std::time_t ahora = std::time(nullptr);
  std::tm tm{};
  localtime_r(&ahora, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%d/%m/%Y %H:%M:%S", &tm);
  return b;
}

class Escritor {
 public:
  // A class hour a session books: its SOLUC row, the hour and the DIASHORAST
  // row of the hour's period.
  struct HoraSesion {
    int fila;
    long long hora;
    int periodo;
  };
  Escritor(const Tablas& t, pugi::xml_node bloque)
      : t_(t),
        bloque_(bloque),
        asigt_(Indice(t.asigt, "CASIG", "CGRUP")),
        tarea_(Indice(t.asignomt, "COD")),
        periodo_(Indice(t.diashorast, "DIHO")),
        grupo_(Indice(t.grupost, "ABREV")),
        materia_(Indice(t.asignomt2, "COD", "OFERTAMATRI")),
        profesor_(Indice(t.proft, "ABREV")),
        aula_(Indice(t.aulat, "ABREV")),
        sinClase_(PeriodosSinClase(t.diashorast)) {
    for (int i = 0; i < t.asignomt.Filas(); ++i) {
      if (t.asignomt.Texto(i, "COD") == "513") hay513_ = true;
      if (t.asignomt.Logico(i, "ESTAREA") && !t.asignomt.Texto(i, "CODTAREA").empty())
        actividades_.push_back(t.asignomt.Texto(i, "CODTAREA"));
    }
    for (int i = 0; i < t.aulat.Filas(); ++i) clavesAula_ = clavesAula_ || !t.aulat.Texto(i, "DEPCENTRO").empty();
    if (t.periodos.Filas() > 0) {
      fecIni_ = t.periodos.Texto(0, "FECINI");
      fecFin_ = t.periodos.Texto(0, "FECFIN");
    }
    // One activity per class hour a placed session books, in the period of
    // that hour; a session shorter than an hour lies in one period and goes
    // to it. A class (a session of a group) never goes to a period shorter
    // than a class hour: a recess holds only guards. A session is the rows of
    // its half hours joined. What cannot go to Yedra is named in the closing
    // message.
    for (const SesionSoluc& sesion : UnirSesiones(t.soluc, t.posiciones)) {
      const int i = sesion.fila;
      const PosicionSesion& p = sesion.pos;
      ++colocadas_;
      const std::string& prof = t.soluc.Texto(i, "PROF");
      if (SinBlancosNiControles(prof).empty()) {
        Omitir(sesion, "Yedra guarda el horario de cada profesor");
        continue;
      }
      if (profesor_.Buscar(prof) < 0) {
        Omitir(sesion, "el profesor no está en PROFT.DBF");
        continue;
      }
      const std::optional<std::string> actividad = ActividadEntera(i);
      if (!actividad) {
        Omitir(sesion, "su actividad llega cortada («" + text::cp1252ToUtf8(t.soluc.Texto(i, "TAREA")) +
                           "», las cuatro letras que guarda SOLUC.DBF) y no es la de una sola actividad de Yedra");
        continue;
      }
      actividad_[i] = *actividad;
      // A class goes with the keys Yedra gave its group and subject: a code
      // the generator gave a record since (renamed or new) has none in the
      // exchange tables, and Yedra could not place the class. A room without
      // one goes out blank. Judged at the first class hour that has a period.
      const std::string& grupo = t.soluc.Texto(i, "CODGRUPO");
      auto sinClave = [&]() -> std::optional<std::string> {
        if (SinBlancosNiControles(grupo).empty()) return std::nullopt;
        const Claves claves = ClavesDe(i);
        if (SinBlancosNiControles(claves.unidad).empty())
          return "el grupo no tiene clave de Yedra en GRUPOST.DBF (un grupo nuevo, o renombrado en el generador)";
        if (!EsActividad(i) && SinBlancosNiControles(claves.materia).empty())
          return "la asignatura no tiene clave de materia de Yedra para ese grupo en ASIGT.DBF ni en ASIGNOMT2.DBF "
                 "(una asignatura nueva, o renombrada en el generador)";
        return std::nullopt;
      };
      bool juzgada = false;
      const HorasDeClase h = HorasDeSesion(p);
      if (h.media && h.cuantas > 0) ++mediasHoras_;  // one shorter than an hour simply takes its period
      const long long cuantas = p.sesiones > 0 ? std::max(h.cuantas, 1LL) : 0;
      if (cuantas == 0) Omitir(sesion, "no dura nada");
      for (long long k = h.primera; k < h.primera + cuantas; ++k) {
        const std::string diho = std::to_string(p.dia) + std::to_string(k);
        const int periodo = periodo_.Buscar(diho);
        if (periodo < 0) {
          Omitir(sesion, "ningún tramo de Yedra cubre la hora " + std::to_string(k) + " de ese día");
          continue;
        }
        if (h.cuantas > 0 && !SinBlancosNiControles(t.soluc.Texto(i, "CODGRUPO")).empty() && sinClase_.count(diho)) {
          const TablaLeida& dh = t.diashorast;
          Omitir(sesion, "la hora " + std::to_string(k) + " cae en el tramo " +
                             text::cp1252ToUtf8(dh.Texto(periodo, "CODDIHO")) + " (" + dh.Texto(periodo, "HORADESDE") +
                             " a " + dh.Texto(periodo, "HORAHASTA") + "), más corto que una hora de clase");
          continue;
        }
        if (!juzgada) {
          juzgada = true;
          if (const std::optional<std::string> motivo = sinClave()) {
            Omitir(sesion, *motivo);
            break;
          }
          const std::string& aula = t.soluc.Texto(i, "AULA");
          if (clavesAula_ && !SinBlancosNiControles(aula).empty() && Dependencia(i).empty())
            sinDependencia_.push_back(DescribirSesion(t.soluc, i, p) + ": el aula " + text::cp1252ToUtf8(aula) +
                                      " no tiene clave de Yedra en AULAT.DBF (Yedra no le dio ninguna, o es un aula "
                                      "nueva o renombrada en el generador)");
        }
        sesiones_[prof].push_back({i, k, periodo});
        ++escritas_;
      }
    }
  }

  // One element per teacher, in PROFT's order, under "HORARIOS_REGULARES".
  void Escribir() {
    pugi::xml_node regulares = bloque_.append_child("grupo_datos");
    regulares.append_attribute("seq") = "HORARIOS_REGULARES";
    regulares.append_attribute("registros") = std::to_string(t_.proft.Filas()).c_str();
    for (int p = 0; p < t_.proft.Filas(); ++p) Profesor(regulares, p);
  }
  int MediasHoras() const { return mediasHoras_; }
  int Colocadas() const { return colocadas_; }
  int Escritas() const { return escritas_; }
  // The class hours that could not be written, each with why.
  const std::vector<std::string>& Omitidas() const { return omitidas_; }
  // The classes written without their room, which has no key of Yedra.
  const std::vector<std::string>& SinDependencia() const { return sinDependencia_; }

 private:
  void Omitir(const SesionSoluc& s, const std::string& motivo) {
    omitidas_.push_back(DescribirSesion(t_.soluc, s.fila, s.pos) + ": " + motivo);
  }

  // The whole activity code of SOLUC's row `i`, which keeps its first four
  // characters: a shorter one is whole; one of four is the session's own
  // activity that begins so (its subject's when the subject is an activity,
  // or its line's in ASIGT), else the one activity of ASIGNOMT that begins
  // so. None when no activity, or more than one, does: the code cannot be
  // sent.
  std::optional<std::string> ActividadEntera(int i) const {
    const std::string tarea = SinBlancosNiControles(t_.soluc.Texto(i, "TAREA"));
    if (tarea.size() < kAnchoTarea) return tarea;
    auto unica = [&](const std::vector<std::string>& codigos) {
      std::set<std::string> enteras;
      for (const std::string& c : codigos)
        if (const std::string codigo = SinBlancosNiControles(c); codigo.compare(0, tarea.size(), tarea) == 0)
          enteras.insert(codigo);
      return enteras;
    };
    std::vector<std::string> propias;
    if (int a = tarea_.Buscar(t_.soluc.Texto(i, "ASIG")); a >= 0) propias.push_back(t_.asignomt.Texto(a, "CODTAREA"));
    if (int a = asigt_.Buscar(Clave2(t_.soluc.Texto(i, "ASIG"), t_.soluc.Texto(i, "CODGRUPO"))); a >= 0)
      propias.push_back(t_.asigt.Texto(a, "CTAREA"));
    std::set<std::string> enteras = unica(propias);
    if (enteras.empty()) {
      propias.insert(propias.end(), actividades_.begin(), actividades_.end());
      enteras = unica(propias);
    }
    if (enteras.size() != 1) return std::nullopt;
    return *enteras.begin();
  }

  // The room's key as Yedra sent it (AULAT's DEPCENTRO; blank for a blank
  // key); a table of an older run, which kept no keys, sends the room's code.
  std::string Dependencia(int s) const {
    const std::string& aula = t_.soluc.Texto(s, "AULA");
    if (!clavesAula_) return SinBlancosNiControles(aula);
    const int a = aula_.Buscar(aula);
    return a >= 0 ? SinBlancosNiControles(t_.aulat.Texto(a, "DEPCENTRO")) : std::string();
  }

  static void Dato(pugi::xml_node padre, const char* nombre, const std::string& texto1252) {
    pugi::xml_node d = padre.append_child("dato");
    d.append_attribute("nombre_dato") = nombre;
    d.text().set(text::cp1252ToUtf8(texto1252).c_str());
  }

  void Profesor(pugi::xml_node regulares, int p) {
    static const std::vector<HoraSesion> ninguna;
    auto it = sesiones_.find(t_.proft.Texto(p, "ABREV"));
    const std::vector<HoraSesion>& suyas = it == sesiones_.end() ? ninguna : it->second;
    pugi::xml_node prof = regulares.append_child("grupo_datos");
    prof.append_attribute("seq") = ("HORARIO_REGULAR_PROFESOR_" + std::to_string(p + 1)).c_str();
    prof.append_attribute("registros") = std::to_string(suyas.size()).c_str();
    Dato(prof, "X_EMPLEADO", t_.proft.Texto(p, "X_EMPLEADO"));
    Dato(prof, "F_TOMAPOS", t_.proft.Texto(p, "F_TOMAPOS"));
    for (std::size_t k = 0; k < suyas.size(); ++k) Actividad(prof, k + 1, suyas[k]);
  }

  // The keys of Yedra a session's class goes with: its subject line's (ASIGT)
  // subject and course offer, its group's unit (and course offer when the
  // line gives none), and the subject of that offer (ASIGNOMT2) when the
  // line gives none.
  struct Claves {
    std::string materia, oferta, unidad;
  };
  Claves ClavesDe(int s) const {
    const TablaLeida& so = t_.soluc;
    const std::string &asig = so.Texto(s, "ASIG"), &grupo = so.Texto(s, "CODGRUPO");
    Claves c;
    if (int a = asigt_.Buscar(Clave2(asig, grupo)); a >= 0) {
      c.materia = t_.asigt.Texto(a, "CLAVE");
      c.oferta = t_.asigt.Texto(a, "CLAVECURSO");
    }
    if (int g = grupo_.Buscar(grupo); g >= 0) {
      c.unidad = t_.grupost.Texto(g, "CLAVE");
      if (c.oferta.empty()) c.oferta = t_.grupost.Texto(g, "CLAVECURSO");
    }
    if (SinBlancosNiControles(c.materia).empty())
      if (int m = materia_.Buscar(Clave2(asig, c.oferta)); m >= 0) c.materia = t_.asignomt2.Texto(m, "MATERIA");
    return c;
  }
  // The session's subject is an activity (a guard, a meeting): it has no
  // subject key in Yedra.
  bool EsActividad(int s) const {
    const int a = tarea_.Buscar(t_.soluc.Texto(s, "ASIG"));
    return a >= 0 && t_.asignomt.Logico(a, "ESTAREA");
  }

  void Actividad(pugi::xml_node prof, std::size_t n, HoraSesion hs) {
    const TablaLeida& so = t_.soluc;
    const int s = hs.fila;
    const std::string& asig = so.Texto(s, "ASIG");
    std::string dia = std::to_string(t_.posiciones[static_cast<std::size_t>(s)].dia);
    std::string horaTexto = std::to_string(hs.hora);

    const Claves claves = ClavesDe(s);
    const std::string &materia = claves.materia, &oferta = claves.oferta, &unidad = claves.unidad;
    std::string actividad = actividad_.at(s);
    if (SinBlancosNiControles(actividad).empty()) {
      int a = tarea_.Buscar(asig);
      actividad = a >= 0 ? t_.asignomt.Texto(a, "CODTAREA") : "";
    }
    const TablaLeida& dh = t_.diashorast;
    const std::string &diaSemana = dh.Texto(hs.periodo, "DIA"), &tramo = dh.Texto(hs.periodo, "CODDIHO"),
                      &desde = dh.Texto(hs.periodo, "HORADESDE"), &hasta = dh.Texto(hs.periodo, "HORAHASTA");
    if (SinBlancosNiControles(actividad).empty() && hay513_) actividad = "513";

    pugi::xml_node act = prof.append_child("grupo_datos");
    act.append_attribute("seq") = ("ACTIVIDAD_" + std::to_string(n)).c_str();
    const std::string fila = "fila del día " + dia + " y hora " + horaTexto;
    Dato(act, "N_DIASEMANA", diaSemana);
    Dato(act, "X_TRAMO", tramo);
    Dato(act, "X_DEPENDENCIA", Dependencia(s));
    Dato(act, "X_UNIDAD", unidad);
    Dato(act, "X_OFERTAMATRIG", oferta);
    Dato(act, "X_MATERIAOMG", materia);
    Dato(act, "F_INICIO", fecIni_);
    Dato(act, "F_FIN", fecFin_);
    Dato(act, "N_HORINI", MinutosDe(desde, fila));
    Dato(act, "N_HORFIN", MinutosDe(hasta, fila));
    Dato(act, "X_ACTIVIDAD", actividad);
  }

  const Tablas& t_;
  pugi::xml_node bloque_;
  IndicePrimero asigt_, tarea_, periodo_, grupo_, materia_, profesor_, aula_;
  std::vector<std::string> actividades_;                               // CODTAREA of ASIGNOMT's activities
  std::unordered_map<int, std::string> actividad_;                     // whole activity code of each SOLUC row written
  bool clavesAula_ = false;                                            // AULAT keeps Yedra's keys of the rooms
  std::unordered_set<std::string> sinClase_;                           // DIHO of the periods too short for a class
  std::unordered_map<std::string, std::vector<HoraSesion>> sesiones_;  // class hours of each teacher
  std::vector<std::string> omitidas_, sinDependencia_;
  std::string fecIni_, fecFin_;
  bool hay513_ = false;
  int mediasHoras_ = 0, colocadas_ = 0, escritas_ = 0;
};

// Keeps what precedes the root (declaration, instructions, comments) and puts
// a new root with the school year in place of the old one.
pugi::xml_node NuevoBloque(DocumentoYedra& doc, const std::string& anno) {
  pugi::xml_document& x = doc.Xml();
  pugi::xml_node viejo = x.child("SERVICIO");
  viejo.remove_child("BLOQUE_DATOS");
  x.remove_child(viejo);
  pugi::xml_node raiz = x.append_child("SERVICIO");
  raiz.append_attribute("modulo") = "HORARIOS";
  raiz.append_attribute("tipo") = "I";
  raiz.append_attribute("autor") = "HORARIOS";
  raiz.append_attribute("fecha") = FechaActual().c_str();
  pugi::xml_node bloque = raiz.append_child("BLOQUE_DATOS");
  pugi::xml_node curso = bloque.append_child("grupo_datos");
  curso.append_attribute("seq") = "ANNO_ACADEMICO";
  pugi::xml_node d = curso.append_child("dato");
  d.append_attribute("nombre_dato") = "C_ANNO";
  d.text().set(text::cp1252ToUtf8(anno).c_str());
  return bloque;
}

// The completeness loop: the dialog once, then the run stops if a teacher
// still lacks an identifier.
bool ProfesoresCompletos(const fs::path& carpeta, InterlocutorYedra& io) {
  bool ok = true;
  while (HayProfesorIncompleto(carpeta)) {
    if (!ok) {
      io.Advertir(kProfesoresIncompletos);
      return false;
    }
    ok = io.CompletarProfesores(paths::resolveNoCase(carpeta, "PROFT.DBF"));
  }
  return true;
}

}  // namespace

fs::path ArchivoResultado(const fs::path& xml) {
  return xml.parent_path() / ("ResultadoVardes" + xml.filename().string());
}

Resultado ImportarYedra(const fs::path& xml, InterlocutorYedra& io) {
  std::error_code ec;
  if (xml.empty() || !fs::is_regular_file(xml, ec)) {
    io.Advertir("No existe archivo");
    return Resultado::FaltaEntrada;
  }
  std::string fin = "Proceso finalizado";
  try {
    CursorOcupado cursor(io);
    fs::path carpeta = CarpetaIntercambio();
    if (!paths::findNoCase(carpeta, "PERIODOS.DBF")) {
      io.Advertir("ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.");
      return Resultado::FaltaTabla;
    }
    DocumentoYedra doc;
    std::string error;
    if (!doc.Cargar(xml, error)) throw ErrorEntrada(error);
    { Tablas previas(carpeta); }  // every table and field is there before the user is asked anything
    pugi::xml_node bloque = NuevoBloque(doc, Primeros(doc.TextoPrimerHijoBloque(), 4));
    if (!ProfesoresCompletos(carpeta, io)) return Resultado::Incompleto;
    Tablas tablas(carpeta);
    Escritor escritor(tablas, bloque);
    // A file of teachers without one activity is no timetable: nothing is
    // written, and the message says why.
    if (escritor.Escritas() == 0)
      throw ErrorEntrada(NadaQueEscribir(ArchivoResultado(xml).filename().string(), escritor.Colocadas(), "Yedra",
                                         escritor.Omitidas(), "horas de clase"));
    escritor.Escribir();
    if (!files::writeFileAtomic(ArchivoResultado(xml), doc.Serializar(), &error))
      throw std::runtime_error("No se ha podido escribir el archivo «" + ArchivoResultado(xml).string() +
                               "»: " + error);
    fin += ListaNoEscritas(escritor.Omitidas(), "horas de clase");
    fin += ListaNoEscritas(escritor.SinDependencia(), "horas de clase", "Se han escrito sin su dependencia");
    if (escritor.MediasHoras() > 0)
      fin += "\n\n" + std::to_string(escritor.MediasHoras()) +
             " sesiones empiezan o acaban a media hora; se han escrito desde el tramo de la hora en que empiezan, uno "
             "por cada hora entera que duran.";
  } catch (const ErrorEntrada& e) {
    io.Advertir(e.what());
    return Resultado::EntradaErronea;
  } catch (const ErrorTabla& e) {
    // The solution or an exchange table refused: input the run cannot take.
    io.Advertir(e.what());
    return Resultado::EntradaErronea;
  } catch (const std::exception& e) {
    io.Advertir(e.what());
    return Resultado::Fallo;
  }
  io.Informar(fin);
  return Resultado::Hecho;
}

}  // namespace vardes::transfer::yedra
