// The "exportar" direction of the Yedra tool: the readers of the Yedra XML
// file, each building its exchange table in memory, then written together.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/lectura.h"
#include "transfer/common/tablas.h"
#include "transfer/yedra/documento.h"
#include "transfer/yedra/yedra.h"

namespace vardes::transfer::yedra {

namespace fs = std::filesystem;

namespace {

// The characters of PROFT's department.
constexpr std::size_t kAnchoDepart = 40;

// The most minutes a week a subject line takes: 14 sessions of 9 hours.
constexpr long long kMaxMinutosSemana = 14 * 9 * 60;

// Stored values are cut to their field as the table would cut them, so that
// the look-ups below compare what the table holds.
std::string C(std::string_view s, std::size_t ancho) {
  return Primeros(s, ancho);
}

class Lector {
 public:
  Lector(const DocumentoYedra& doc, const fs::path& nivelcan, InterlocutorYedra& io)
      : doc_(doc), nivelcan_(nivelcan), io_(io) {}

  void Leer() {
    LeerMaterias();
    LeerActividades();
    LeerEmpleados();
    LeerDependencias();
    LeerCursosYUnidades();
    LeerAsignaciones();
    LeerJornadas();
  }
  void Escribir(const fs::path& carpeta) const;

 private:
  // The records of a kind with at least two fields (the others are skipped),
  // each checked to hold the `necesarios` fields the reader uses.
  std::vector<Registro> Registros(const char* tipo, std::size_t necesarios, bool todos = false) const;
  // Refuses the file naming the line of field `campo` (of the record when none).
  [[noreturn]] void Rechazar(const Registro& r, const char* tipo, const std::string& que, int campo = -1) const;
  long long Entero(const Registro& r, const char* tipo, std::size_t campo) const;
  // A key Yedra gets back as it sent it: whole, refused when longer than the
  // tables keep.
  std::string Clave(const Registro& r, const char* tipo, std::size_t campo) const;

  void LeerMaterias();
  void LeerActividades();
  void LeerEmpleados();
  void LeerDependencias();
  void LeerCursosYUnidades();
  void LeerAsignaciones();
  void LeerJornadas();
  std::string ElegirPlan(const std::vector<Registro>& jornadas) const;

  const DocumentoYedra& doc_;
  fs::path nivelcan_;
  InterlocutorYedra& io_;

  std::vector<FilaAsignomt> asignomt_;
  std::vector<FilaAsignomt2> asignomt2_;
  std::vector<FilaProft> proft_;
  std::vector<FilaAulat> aulat_;
  std::vector<FilaCursost> cursost_;
  std::vector<FilaGrupost> grupost_;
  std::vector<FilaAsigt> asigt_;
  std::vector<FilaDiasHoras> diashoras2_, diashoras_;
  std::vector<FilaPeriodos> periodos_;
  bool hay513_ = false;
  // Subject and activity codes given out (ASIGNOMT's COD), in any letter
  // case: two codes differing only in case are twins on every other road.
  ListaCodigos codigosAsignatura_{false};
  // The whole code as read of each subject row of ASIGNOMT (a row is found
  // by its whole code, never by the code cut to its field).
  std::vector<std::string> codigoEntero_;
  // The subject (ASIGNOMT's COD) each offer read (subject key, course-offer
  // key) belongs to.
  std::map<std::string, std::string> asignaturaDeOferta_;

 public:
  // Codes longer than the tables keep, each given one of its own and named.
  CodigosLargos largos;
};

std::vector<Registro> Lector::Registros(const char* tipo, std::size_t necesarios, bool todos) const {
  std::vector<Registro> r;
  for (Registro& reg : doc_.Registros(tipo)) {
    if (!todos && reg.datos.size() < 2) continue;
    if (reg.datos.size() < necesarios)
      Rechazar(reg, tipo,
               "tiene " + std::to_string(reg.datos.size()) + " datos y se necesitan " + std::to_string(necesarios));
    r.push_back(std::move(reg));
  }
  return r;
}

void Lector::Rechazar(const Registro& r, const char* tipo, const std::string& que, int campo) const {
  const int linea = campo < 0 ? r.linea : r.Linea(static_cast<std::size_t>(campo));
  throw ErrorEntrada("El archivo «" + doc_.Archivo().filename().string() + "», línea " + std::to_string(linea) +
                     " (registro de " + tipo + "): " + que + ".");
}

long long Lector::Entero(const Registro& r, const char* tipo, std::size_t campo) const {
  long long v = 0;
  if (!text::parseInt(r.Dato(campo), v))
    Rechazar(
        r, tipo,
        "el dato " + std::to_string(campo) + " («" + text::cp1252ToUtf8(r.Dato(campo)) + "») no es un número entero",
        static_cast<int>(campo));
  return v;
}

std::string Lector::Clave(const Registro& r, const char* tipo, std::size_t campo) const {
  const std::string& v = r.Dato(campo);
  if (v.size() > kAnchoClave)
    Rechazar(r, tipo,
             "la clave «" + text::cp1252ToUtf8(v) + "» tiene más de " + std::to_string(kAnchoClave) +
                 " caracteres, los que guardan las tablas de intercambio para devolvérsela a Yedra",
             static_cast<int>(campo));
  return v;
}

// Subject names and their course offers. A subject read again (same code and
// name) adds only its new offer.
void Lector::LeerMaterias() {
  ListaCodigos& dados = codigosAsignatura_;
  ListaCodigos leidos(true), nombres(true), pares(true);
  std::set<std::string> ofertas;  // MATERIA + OFERTAMATRI present in ASIGNOMT2
  for (const Registro& r : Registros("MATERIAS", 4)) {
    std::string c = r.Dato(3), n = r.Dato(2);
    const std::string m = Clave(r, "MATERIAS", 1), o = Clave(r, "MATERIAS", 0);
    if (c.empty()) c = Primeros(n, 10);
    std::string k = Primeros(c, 10);
    if (nombres.Contiene(MayusculasAZ(n)) && leidos.Contiene(c) && pares.Contiene(c + n)) {
      if (ofertas.count(Clave2(m, o))) continue;
      for (std::size_t i = 0; i < asignomt_.size(); ++i)
        if (codigoEntero_[i] == c && asignomt_[i].nombre == C(n, 80)) {
          asignomt2_.push_back({asignomt_[i].cod, asignomt_[i].codlargo, C(n, 80), m, o});
          ofertas.insert(Clave2(m, o));
          asignaturaDeOferta_.emplace(Clave2(m, o), asignomt_[i].cod);
          break;
        }
      continue;
    }
    nombres.Anadir(MayusculasAZ(n));
    leidos.Anadir(c);
    pares.Anadir(c + n);
    // A code longer than COD keeps gets one of its own, named; so does one
    // another subject already has, in any letter case ("rel" beside "REL").
    std::string cod;
    if (c.size() > kAnchoCodigo) {
      cod = largos.Dar(dados, c, "asignatura");
    } else {
      cod = PrimeroLibre(dados, [&](int i) { return i == 0 ? k : Ajustar10(Primeros(k, 9) + std::to_string(i)); });
      if (QuitarBlancos(cod) != QuitarBlancos(c)) largos.NombrarRepetido(c, cod, "asignatura");
    }
    // Its long abbreviation (CODLARGO) is unique too: the code it was given
    // (its own, unless named above).
    const std::string& codlargo = cod;
    asignomt_.push_back({cod, codlargo, C(n, 80), "", false});
    codigoEntero_.push_back(c);
    asignomt2_.push_back({cod, codlargo, C(n, 80), m, o});
    ofertas.insert(Clave2(m, o));
    asignaturaDeOferta_.emplace(Clave2(m, o), cod);
  }
}

// Activities, each with its code; one longer than COD keeps gets a code of
// its own, which no other row of ASIGNOMT has.
void Lector::LeerActividades() {
  const std::vector<Registro> actividades = Registros("ACTIVIDADES", 3);
  for (const Registro& r : actividades)
    if (r.Dato(1).size() <= kAnchoCodigo) codigosAsignatura_.Anadir(r.Dato(1));
  for (const Registro& r : actividades) {
    const std::string& codigo = r.Dato(1);
    const std::string cod = codigo.size() > kAnchoCodigo ? largos.Dar(codigosAsignatura_, codigo, "actividad") : codigo;
    asignomt_.push_back({cod, C(r.Dato(2), 10), C(r.Dato(2), 80), Clave(r, "ACTIVIDADES", 1), true});
    codigoEntero_.push_back(codigo);
    if (r.Dato(1) == "513") hay513_ = true;
  }
}

// Teachers: the name from its three parts, the abbreviation from their
// initials unless the file gives one.
void Lector::LeerEmpleados() {
  ListaCodigos dados(false);
  const std::vector<Registro> empleados = Registros("EMPLEADOS", 6);
  // A department longer than PROFT keeps goes cut, named; departments that
  // share their first characters are kept apart by a counter.
  std::vector<std::string> departamentos;
  for (const Registro& r : empleados)
    if (std::find(departamentos.begin(), departamentos.end(), r.Dato(2)) == departamentos.end())
      departamentos.push_back(r.Dato(2));
  const std::vector<std::string> cortos = codigos::ClavesCortas(departamentos, kAnchoDepart);
  std::map<std::string, std::string> departamento;
  for (std::size_t i = 0; i < departamentos.size(); ++i) {
    departamento[departamentos[i]] = cortos[i];
    if (cortos[i] != departamentos[i]) largos.NombrarCortado(departamentos[i], cortos[i], "departamento");
  }
  for (const Registro& r : empleados) {
    std::string abrev;
    for (std::size_t i = 3; i <= 5; ++i)
      if (!r.Crudo(i).empty()) abrev += r.Crudo(i)[0];
    if (!r.Dato(6).empty()) abrev = r.Dato(6);
    // One longer than ABREV keeps gets one of its own, named: its end, which
    // tells PROFESORADO1 from PROFESORADO2, stays.
    abrev = abrev.size() > kAnchoCodigo ? largos.Dar(dados, abrev, "profesor") : PrimeroLibre(dados, [&](int i) {
      return i == 0 ? abrev : Ajustar10(Primeros(abrev, 9) + std::to_string(i));
    });
    // The employee key goes back to Yedra as it came.
    proft_.push_back({abrev, C(r.Dato(3) + " " + r.Dato(4) + ", " + r.Dato(5), 80), departamento.at(r.Dato(2)),
                      Clave(r, "EMPLEADOS", 0), C(r.Dato(1), 10)});
  }
}

// A code made unique against `dados`: the base, else its first 9 characters
// and a counter, any result longer than ten characters shortened to 8 + 2.
std::string CodigoUnico(ListaCodigos& dados, const std::string& base) {
  return PrimeroLibre(dados, [&](int i) { return Ajustar10(i == 0 ? base : Primeros(base, 9) + std::to_string(i)); });
}

// Rooms: the abbreviation from Yedra's key (or the name, for a blank key),
// unique in any letter case, each one changed named; the key itself, whole,
// in DEPCENTRO, which the way back sends.
void Lector::LeerDependencias() {
  ListaCodigos dados(false);
  for (const Registro& r : Registros("DEPENDENCIAS", 2)) {
    std::string base = r.Dato(0).empty() ? Primeros(r.Dato(1), 10) : r.Dato(0);
    const std::string abrev = CodigoUnico(dados, base);
    if (base.size() > kAnchoCodigo)
      largos.Nombrar(base, abrev, "aula");
    else if (abrev != base)
      largos.NombrarRepetido(base, abrev, "aula");
    aulat_.push_back({abrev, C(r.Dato(1), 80), Clave(r, "DEPENDENCIAS", 0)});
  }
}

void Lector::LeerCursosYUnidades() {
  struct Nivel {
    std::string abrev, nombre;
  };
  std::unordered_map<long long, Nivel> niveles;
  try {
    dbf::Table t(nivelcan_);
    for (t.first(); !t.eof(); t.next()) {
      dbf::RowView f = t.row();
      niveles.emplace(f.asInt("X_OFERTAMATRIG"), Nivel{f.asString("NIVEL_ABREV"), f.asString("NIVEL")});
    }
  } catch (const dbf::Error& e) {
    throw ErrorTabla("No se puede leer la tabla de niveles «" + nivelcan_.string() + "»: " + TextoError(e, false));
  }
  for (const Registro& r : Registros("CURSOS_DEL_CENTRO", 2)) {
    long long clave = Entero(r, "CURSOS_DEL_CENTRO", 0);
    const std::string& nombre = r.Dato(1);
    std::string nivel = "Niv", estud = nombre;
    if (auto it = niveles.find(clave); it != niveles.end()) {
      nivel = it->second.abrev;
      estud = nombre + " (" + it->second.nombre + ")";
    }
    if (nivel.empty()) nivel = "Niv";
    nivel = C(nivel, 5);
    std::string curso = Primeros(nombre, 1);
    cursost_.push_back(
        {C(nivel.substr(0, 1) + curso, 3), nivel, curso, Clave(r, "CURSOS_DEL_CENTRO", 0), C(estud, 80)});
  }
  ListaCodigos dados(false);
  for (const Registro& r : Registros("UNIDADES", 3)) {
    const std::string& nombre = r.Dato(1);
    const std::string claveCurso = Clave(r, "UNIDADES", 2);
    auto curso =
        std::find_if(cursost_.begin(), cursost_.end(), [&](const FilaCursost& c) { return c.clave == claveCurso; });
    FilaCursost vacio;
    const FilaCursost& cu = curso == cursost_.end() ? vacio : *curso;
    std::string letra = nombre.empty() ? "" : nombre.substr(nombre.size() - 1);
    std::string sinBlancos;
    for (char ch : nombre)
      if (ch != ' ') sinBlancos += ch;
    std::string descrip =
        cu.estud.empty() ? " " + cu.nivel + " " + cu.curso + " " + letra : "(" + nombre + ") " + cu.estud;
    const std::string base = Primeros(sinBlancos, 10), abrev = CodigoUnico(dados, base);
    if (abrev != base) largos.NombrarRepetido(base, abrev, "grupo");
    grupost_.push_back({abrev, cu.nivel, cu.curso, C(letra, 2), Clave(r, "UNIDADES", 0), claveCurso, C(descrip, 80)});
  }
}

// Subject lines: every subject offer for every group of its course. A record
// repeating an offer already read (same subject key and course-offer key)
// adds no lines, as it adds no offer row: its groups would get the subject
// twice.
void Lector::LeerAsignaciones() {
  std::set<std::string> hechas;
  for (const Registro& r : Registros("MATERIAS", 4)) {
    // The subject this offer belongs to, by its whole keys: two subjects of
    // one name keep their own offers.
    const std::string materia = Clave(r, "MATERIAS", 1), claveCurso = Clave(r, "MATERIAS", 0);
    const auto a = asignaturaDeOferta_.find(Clave2(materia, claveCurso));
    if (a == asignaturaDeOferta_.end()) continue;
    if (!hechas.insert(Clave2(materia, claveCurso)).second) continue;
    long long minutos = r.Dato(4).empty() ? 240 : Entero(r, "MATERIAS", 4);
    if (minutos < 1 || minutos > kMaxMinutosSemana)
      Rechazar(r, "MATERIAS",
               "los minutos a la semana («" + text::cp1252ToUtf8(r.Dato(4)) + "») no están entre 1 y " +
                   std::to_string(kMaxMinutosSemana) + " (" + std::to_string(kMaxMinutosSemana / 60) +
                   " horas, lo más que caben en las sesiones de una línea)",
               4);
    long long horas = (minutos + 59) / 60;
    for (const FilaGrupost& g : grupost_) {
      if (g.claveCurso != claveCurso) continue;
      asigt_.push_back({a->second, g.abrev, g.nivel, g.curso, g.grupo, PatronSesiones(horas), materia, claveCurso,
                        hay513_ ? "513" : "", static_cast<double>(horas)});
    }
  }
}

std::string Lector::ElegirPlan(const std::vector<Registro>& jornadas) const {
  if (jornadas.empty())
    throw ErrorEntrada("El archivo «" + doc_.Archivo().filename().string() +
                       "» no tiene ninguna jornada escolar (registros de JORNADAS_ESCOLARES).");
  if (jornadas.size() < 2) return jornadas.front().Dato(0);
  std::vector<Registro> tramos = doc_.Registros("TRAMOS_HORARIOS");
  std::vector<PlanYedra> planes;
  for (const Registro& j : jornadas) {
    PlanYedra p{j.Crudo(0), j.Dato(1), j.Dato(2), j.Dato(3), {}};
    if (tramos.size() > 1)
      for (const Registro& t : tramos)
        if (t.Crudo(4) == p.clave) p.horas.push_back(t.Dato(1));
    planes.push_back(std::move(p));
  }
  return SinBlancosNiControles(io_.ElegirPlan(planes));
}

// The periods of the chosen plan, repeated for the seven days, numbered in
// order of their start.
void Lector::LeerJornadas() {
  std::vector<Registro> jornadas = Registros("JORNADAS_ESCOLARES", 4, true);
  std::string plan = ElegirPlan(jornadas);
  int contador = 1;
  for (const Registro& r : Registros("TRAMOS_HORARIOS", 5)) {
    if (r.Dato(4) == plan) {
      long long desde = Entero(r, "TRAMOS_HORARIOS", 2), hasta = Entero(r, "TRAMOS_HORARIOS", 3);
      if (desde < 0 || hasta < desde || hasta > 24LL * 60)
        Rechazar(r, "TRAMOS_HORARIOS", "el tramo no va de un minuto del día a otro posterior", desde < 0 ? 2 : 3);
      for (int d = 1; d <= 7; ++d)
        diashoras2_.push_back({std::to_string(d), std::to_string(contador), C(r.Dato(1), 15),
                               Clave(r, "TRAMOS_HORARIOS", 0), MinutosAHora(desde), MinutosAHora(hasta),
                               std::to_string(hasta - desde), desde, std::to_string(d) + std::to_string(contador)});
    }
    ++contador;
  }
  std::vector<FilaDiasHoras> orden = diashoras2_;
  std::stable_sort(orden.begin(), orden.end(),
                   [](const FilaDiasHoras& a, const FilaDiasHoras& b) { return a.orden < b.orden; });
  int hora = 1;
  for (std::size_t i = 0; i < orden.size(); ++i) {
    if (i > 0 && orden[i].orden > orden[i - 1].orden) ++hora;
    FilaDiasHoras f = orden[i];
    f.hora = std::to_string(hora);
    f.diho = f.dia + f.hora;
    diashoras_.push_back(f);
  }
  for (const Registro& j : jornadas)
    if (j.Dato(0) == plan)
      periodos_.push_back({C(j.Dato(0), 10), C(j.Dato(1), 40), C(j.Dato(2), 10), C(j.Dato(3), 10)});
}

void Lector::Escribir(const fs::path& carpeta) const {
  EscribirFilas(carpeta, FilasAsignomt(), asignomt_);
  EscribirFilas(carpeta, FilasAsignomt2(), asignomt2_);
  EscribirFilas(carpeta, FilasProft(), proft_);
  EscribirFilas(carpeta, FilasAulat(), aulat_);
  EscribirFilas(carpeta, FilasCursost(), cursost_);
  EscribirFilas(carpeta, FilasGrupost(), grupost_);
  EscribirFilas(carpeta, FilasAsigt(), asigt_);
  EscribirFilas(carpeta, FilasDiashorast(), diashoras_);
  EscribirFilas(carpeta, FilasDiashorast2(), diashoras2_);
  EscribirFilas(carpeta, FilasPeriodos(), periodos_);
}

// What the commit deletes besides replacing the tables: their index files,
// the day-plan table of older versions, the tables only the XADE tool writes
// (its convocatorias and its class-hour template, which no Yedra school
// reads), the previous school's solution and the group organizer's result
// made from it, so that nothing of another school stays beside this one's.
std::vector<std::string> ArchivosQueSobran() {
  std::vector<std::string> r = ArchivosDeLaSolucion();
  for (const std::string& a : ArchivosDelOrganizador()) r.push_back(a);
  r.push_back("JORNADAS.DBF");
  for (const auto& def : {TablaConvocaxade(), TablaPlantilla()}) {
    r.push_back(def.archivo);
    r.push_back(ArchivoIndice(def.archivo));
  }
  for (const auto& def :
       {TablaAsignomt(Herramienta::Yedra), TablaAsignomt2(Herramienta::Yedra), TablaProft(Herramienta::Yedra),
        TablaAulat(Herramienta::Yedra), TablaCursost(Herramienta::Yedra), TablaGrupost(Herramienta::Yedra),
        TablaAsigt(Herramienta::Yedra), TablaDiashorast(), TablaDiashorast2(), TablaPeriodos()})
    r.push_back(ArchivoIndice(def.archivo));
  return r;
}

}  // namespace

std::string MinutosAHora(long long minutos) {
  return DosCifras(minutos / 60) + ":" + DosCifras(minutos % 60);
}

std::string PatronSesiones(long long horas) {
  // One session of one hour each up to 14 sessions; beyond, the first
  // sessions grow (a digit 2 to 9 each) so that the pattern stays 14 digits.
  constexpr std::size_t kSesiones = 14;
  if (horas < static_cast<long long>(kSesiones))
    return std::string(static_cast<std::size_t>(std::max(horas, 0LL)), '1');
  std::string p(kSesiones, '1');
  long long resto = horas - static_cast<long long>(kSesiones);
  for (char& c : p) {
    long long mas = std::min(resto, 8LL);
    c = static_cast<char>('1' + mas);
    resto -= mas;
  }
  return p;
}

std::optional<fs::path> BuscarNivelcan() {
  for (const fs::path& carpeta : {paths::executableFolder(), paths::programFolder()})
    if (auto p = paths::findNoCase(carpeta, "NIVELCAN.DBF")) return p;
  return std::nullopt;
}

Resultado ExportarYedra(const fs::path& xml, InterlocutorYedra& io) {
  std::error_code ec;
  if (xml.empty() || !fs::is_regular_file(xml, ec)) {
    io.Advertir("No existe archivo");
    return Resultado::FaltaEntrada;
  }
  auto nivelcan = BuscarNivelcan();
  if (!nivelcan) {
    io.Advertir("ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSVARDESYEDRA");
    return Resultado::FaltaTabla;
  }
  DocumentoYedra doc;
  std::string error;
  if (!doc.Cargar(xml, error)) {
    io.Advertir(error);
    return Resultado::EntradaErronea;
  }
  try {
    CursorOcupado cursor(io);
    Lector lector(doc, *nivelcan, io);
    lector.Leer();
    // The codes that changed are named before anything is written.
    if (!lector.largos.Vacio()) io.Informar(lector.largos.Aviso());
    files::StagedFolder staged(CarpetaIntercambio());
    lector.Escribir(staged.path());
    ConfirmarTablas(staged, ArchivosQueSobran());
  } catch (const ErrorEntrada& e) {
    io.Advertir(e.what());
    return Resultado::EntradaErronea;
  } catch (const ErrorTabla& e) {
    io.Advertir(e.what());
    return Resultado::Fallo;
  } catch (const std::exception& e) {
    io.Advertir(std::string("No se han podido escribir las tablas de intercambio: ") + TextoError(e));
    return Resultado::Fallo;
  }
  io.Informar("Proceso finalizado");
  return Resultado::Hecho;
}

}  // namespace vardes::transfer::yedra
