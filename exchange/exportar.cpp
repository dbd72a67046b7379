#include "exchange/exportar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/semana.h"
#include "exchange/tablas_intercambio.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tables/definiciones.h"

namespace vardes::intercambio {

namespace {

std::string Texto(const char* campo, std::size_t tam) {
  return std::string(text::fieldView(campo, tam));
}
template <std::size_t N>
std::string Texto(const char (&campo)[N]) {
  return Texto(campo, N);
}

bool Nombra(int32_t i, int32_t max) {
  return i >= 0 && i < VARIOS && i < max;
}

// The first index of the list that names a record of the kind.
const TRecurso* Primero(const Modelo& m, TipoRecurso t, std::initializer_list<int32_t> indices) {
  for (int32_t i : indices)
    if (Nombra(i, Modelo::MaxRecursos(t))) return &m.Lista(t)[i];
  return nullptr;
}

// Whether the school gave some hour of its day a start time.
bool ConHorasPropias(const Modelo& m, const Configuracion& c) {
  for (int h = 0; h < m.Horas && h < MAX_HORAS; ++h)
    if (InicioPropio(c, 2 * h)) return true;
  return false;
}

}  // namespace

SemanaExportada SemanaDeExportacion(const Modelo& m, const Configuracion& config, const fs::path& carpetaIntercambio) {
  SemanaExportada s;
  const std::array<int, 7> semana = DiasDeLaSemana(config, m.Dias);
  for (int d = 0; d < m.Dias && d < MAX_DIAS; ++d) {
    const auto i = static_cast<std::size_t>(d);
    if (semana[i] >= 0) {
      s.dia[i] = semana[i] + 1;
      continue;
    }
    // A day put between two weekdays that follow each other is none.
    s.motivoDia[i] = "«" + NombreDia(config, d) + "» no es ningún día de la semana";
  }
  // The periods of a school's day plan, by the minute they start.
  std::map<int, int> periodos;
  if (!carpetaIntercambio.empty())
    if (const auto dh = LeerTabla(carpetaIntercambio, "DIASHORAST.DBF", {"HORA", "HORADESDE"});
        dh && TienePeriodos(*dh)) {
      s.plan = true;
      for (std::size_t f = 0; f < dh->filas.size(); ++f) {
        const auto hora = EnteroTexto(dh->Valor(f, "HORA"));
        const auto inicio = MinutoDelDia(dh->Valor(f, "HORADESDE"));
        if (hora && *hora >= 1 && *hora <= MAX_HORAS && inicio) periodos.try_emplace(*inicio, static_cast<int>(*hora));
      }
    }
  const bool conHoras = ConHorasPropias(m, config);
  for (int h = 0; h < m.Horas && h < MAX_HORAS; ++h) {
    const auto i = static_cast<std::size_t>(h);
    if (!s.plan || !conHoras) {
      s.hora[i] = h + 1;
      continue;
    }
    const std::optional<int> inicio = InicioPropio(config, 2 * h);
    const auto p = inicio ? periodos.find(*inicio) : periodos.end();
    if (p != periodos.end()) {
      s.hora[i] = p->second;
      continue;
    }
    s.motivoHora[i] = inicio ? "ningún tramo del horario de DIASHORAST.DBF empieza a las " +
                                   text::cp1252ToUtf8(text::trim(text::fieldView(config.TextosHoras[2 * h].Inicio)))
                             : "la hora no tiene hora de comienzo y las demás sí";
  }
  return s;
}

namespace {

// The day (from 0) a placed session is on and the half-hour slots of that day
// it covers, [primera, fin); none when it is not placed in the week.
struct Lugar {
  int dia, primera, fin;
};
std::optional<Lugar> LugarSesion(const Modelo& m, const TSesion& s) {
  const int celdasDia = 2 * m.Horas;
  if (s.Inicio < 0 || celdasDia <= 0 || s.Inicio >= m.CeldasSemana()) return std::nullopt;
  const int primera = s.Inicio % celdasDia;
  return Lugar{s.Inicio / celdasDia, primera, std::min(celdasDia, primera + std::max<int>(s.Duracion, 1))};
}

// Why `semana` cannot place a session at `l` (its day, or an hour it covers);
// empty when it can.
std::string SinSitio(const SemanaExportada& semana, const Lugar& l) {
  const auto d = static_cast<std::size_t>(l.dia);
  if (d >= semana.dia.size()) return "fuera de la semana";
  if (semana.dia[d] == 0) return semana.motivoDia[d];
  for (int f = l.primera; f < l.fin; ++f) {
    const auto h = static_cast<std::size_t>(f / 2);
    if (h >= semana.hora.size()) return "fuera de la semana";
    if (semana.hora[h] == 0) return semana.motivoHora[h];
  }
  return {};
}

// The half-hour slot of the exchange's day that slot `f` of the school's day is.
int FranjaIntercambio(const SemanaExportada& semana, int f) {
  return 2 * (semana.hora[static_cast<std::size_t>(f / 2)] - 1) + f % 2;
}

}  // namespace

std::vector<FilaSoluc> FilasSolucion(const Modelo& m, bool conTarea, const SemanaExportada& semana) {
  std::vector<FilaSoluc> filas;
  for (int i = 0; i <= m.UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = *DameSesion(m, i);
    if (s.IndAsig == VACIO) continue;
    FilaSoluc f;
    if (Nombra(s.IndNomAsg, MaxNomAsg)) f.asig = Texto(m.ListaNomAsg[s.IndNomAsg].Abrev);
    if (const TRecurso* p = Primero(m, TipoRecurso::Profe, {s.IndProfeReasig, s.IndProfe, s.IndProfeElegido}))
      f.prof = Texto(p->Abrev);
    if (const TRecurso* g = Primero(m, TipoRecurso::Grupo, {s.IndGrupoReasig, s.IndGrupo})) {
      f.codGrupo = Texto(g->Abrev);
      f.turno = Texto(g->Turno(), TRecurso::LON_TURNO);
      f.nivel = Texto(g->Nivel(), TRecurso::LON_NIVEL_G);
      f.curso = Texto(g->Curso(), TRecurso::LON_CURSO_G);
      f.grupo = Texto(g->Grupo(), TRecurso::LON_GRUPO);
    }
    if (const TRecurso* a = Primero(m, TipoRecurso::Aula, {s.IndAulaReasig, s.IndAula, s.IndAulaElegida}))
      f.aula = Texto(a->Abrev);
    if (conTarea)
      if (const TAsig* a = DameAsig(m, s.IndAsig)) f.tarea = Texto(a->Activ).substr(0, 4);
    f.sesiones = s.Duracion * 0.5;
    const std::optional<Lugar> l = LugarSesion(m, s);
    if (!l || !SinSitio(semana, *l).empty()) {
      filas.push_back(std::move(f));
      continue;
    }
    // One row for each run of the session's slots that follow each other in
    // the exchange's day too: a session over a recess the school's day does
    // not have goes as the two parts it has there.
    f.dia = semana.dia[static_cast<std::size_t>(l->dia)];
    for (int a = l->primera; a < l->fin;) {
      int b = a + 1;
      while (b < l->fin && FranjaIntercambio(semana, b) == FranjaIntercambio(semana, b - 1) + 1) ++b;
      FilaSoluc parte = f;
      parte.hora = (FranjaIntercambio(semana, a) + 2) * 0.5;
      if (a != l->primera || b != l->fin) parte.sesiones = (b - a) * 0.5;
      filas.push_back(std::move(parte));
      a = b;
    }
  }
  return filas;
}

std::vector<std::string> SesionesSinSitio(const Modelo& m, const Configuracion& config, const SemanaExportada& semana) {
  std::vector<std::string> r;
  for (int i = 0; i <= m.UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = *DameSesion(m, i);
    if (s.IndAsig == VACIO) continue;
    const std::optional<Lugar> l = LugarSesion(m, s);
    if (!l) continue;
    const std::string motivo = SinSitio(semana, *l);
    if (motivo.empty()) continue;
    std::string codigos;
    if (Nombra(s.IndNomAsg, MaxNomAsg)) codigos = Texto(m.ListaNomAsg[s.IndNomAsg].Abrev);
    for (const TRecurso* x : {Primero(m, TipoRecurso::Grupo, {s.IndGrupoReasig, s.IndGrupo}),
                              Primero(m, TipoRecurso::Profe, {s.IndProfeReasig, s.IndProfe, s.IndProfeElegido})})
      if (x) codigos += (codigos.empty() ? "" : " ") + Texto(x->Abrev);
    r.push_back(text::cp1252ToUtf8(codigos) + " (" + NombreDiaHora(config, l->dia, l->primera / 2) + "): " + motivo);
  }
  return r;
}

namespace {

void EscribirSoluc(const fs::path& ruta, const std::vector<FilaSoluc>& filas) {
  const auto& d = tablas::Soluc();
  dbf::Table::create(ruta, d.Campos, d.Tags);
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  dbf::Table::Batch lote(t);
  for (const FilaSoluc& f : filas) {
    t.append();
    t.field("ASIG").setString(f.asig);
    t.field("PROF").setString(f.prof);
    t.field("CODGRUPO").setString(f.codGrupo);
    t.field("TURNO").setString(f.turno);
    t.field("NIVEL").setString(f.nivel);
    t.field("CURSO").setString(f.curso);
    t.field("GRUPO").setString(f.grupo);
    t.field("AULA").setString(f.aula);
    t.field("TAREA").setString(f.tarea);
    t.field("DIA").setInt(f.dia);
    t.field("HORA").setDouble(f.hora);
    t.field("SESIONES").setDouble(f.sesiones);
    t.post();
  }
}

// Deletes every row whose ABREV is exactly "*".
void QuitarIndeterminados(const fs::path& ruta) {
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  t.first();
  while (!t.eof()) {
    if (t.row().asString("ABREV") == "*")
      t.deleteRow();
    else
      t.next();
  }
}

// Copies a file into the staging folder under its own name; false when absent.
bool CopiarAPreparada(const fs::path& carpeta, const std::string& nombre, const fs::path& preparada) {
  const auto origen = paths::findNoCase(carpeta, nombre);
  if (!origen || !fs::is_regular_file(*origen)) return false;
  std::string error;
  if (!files::copyFile(*origen, preparada / origen->filename(), true, &error))
    throw std::runtime_error(origen->filename().string() + ": " + error);
  return true;
}

template <class F>
void ConArchivo(const std::string& archivo, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    throw std::runtime_error(archivo + ": " + TextoError(e, false));
  }
}

}  // namespace

void Exportar(const fs::path& carpetaPrograma, const Modelo& m, const Configuracion& config) {
  const fs::path carpeta = paths::resolveNoCase(carpetaPrograma, "Export");
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  files::StagedFolder preparada(carpeta);
  for (const char* nombre : {"nomasg.dbf", "prof.dbf", "grup.dbf", "aula.dbf", "asig.dbf"})
    CopiarAPreparada(carpetaPrograma, nombre, preparada.path());
  for (const char* nombre : {"prof.dbf", "aula.dbf"})
    if (auto p = paths::findNoCase(preparada.path(), nombre)) ConArchivo(nombre, [&] { QuitarIndeterminados(*p); });
  // The Export folder has no day plan: hours by their number in the school's day.
  const SemanaExportada semana = SemanaDeExportacion(m, config, {});
  ConArchivo("Soluc.dbf", [&] { EscribirSoluc(preparada.path() / "Soluc.dbf", FilasSolucion(m, false, semana)); });
  std::string error;
  if (!preparada.commit(&error)) throw std::runtime_error(error);
}

int SesionesColocadasSinProfesor(const fs::path& carpetaIntercambio) {
  try {
    const auto soluc = LeerTabla(carpetaIntercambio, "SOLUC.DBF", {"DIA", "PROF"});
    if (!soluc) return 0;
    int n = 0;
    for (std::size_t i = 0; i < soluc->filas.size(); ++i)
      if (EnteroTexto(soluc->Valor(i, "DIA")).value_or(0) != 0 && soluc->Valor(i, "PROF").empty()) ++n;
    return n;
  } catch (const ErrorImportacion&) {
    return 0;
  }
}

std::string HoraHasta(const std::string& inicio, const std::string& minutos) {
  const auto dosPuntos = inicio.find(':');
  if (dosPuntos == std::string::npos) return {};
  const auto h = EnteroTexto(inicio.substr(0, dosPuntos));
  const auto mi = EnteroTexto(inicio.substr(dosPuntos + 1));
  if (!h || !mi || *h < 0 || *h > 23 || *mi < 0 || *mi > 59 || (*h == 0 && *mi == 0)) return {};
  const double mas = DecimalTexto(minutos).value_or(0.0);
  constexpr long long kMinutosDia = 24LL * 60;
  long long total = (*h * 60 + *mi + std::llround(mas)) % kMinutosDia;
  if (total < 0) total += kMinutosDia;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", total / 60, total % 60);
  return buf;
}

namespace {

std::string ConCero(std::string s) {
  return s.size() < 5 ? "0" + s : s;
}

// Appends to the exchange table the working rows whose key it lacks.
void FusionarTabla(const fs::path& tablaIntercambio, const fs::path& tablaTrabajo, const char* claveInt,
                   const char* claveTrab, const std::vector<std::pair<const char*, const char*>>& campos,
                   bool sinIndeterminado) {
  dbf::Table dest(tablaIntercambio, dbf::OpenMode::Exclusive);
  std::vector<std::string> claves;
  for (dest.first(); !dest.eof(); dest.next()) claves.push_back(dest.row().asString(claveInt));
  dbf::Table orig(tablaTrabajo);
  for (orig.first(); !orig.eof(); orig.next()) {
    const dbf::RowView r = orig.row();
    const std::string clave = r.asString(claveTrab);
    if (sinIndeterminado && clave == "*") continue;
    if (std::find(claves.begin(), claves.end(), clave) != claves.end()) continue;
    dest.append();
    for (const auto& [d, o] : campos)
      if (dest.fieldIndex(d) >= 0) dest.field(d).setString(r.asString(o));
    dest.post();
    claves.push_back(clave);
  }
}

// The day names and hour rows of the school's own week (no day plan), as
// the school has it now: the rows of each day, by the weekday it is, and
// hour, each written alike (its label, its start and end as "HH:MM" when the
// school gave its hour a start, left empty for an hour that has none, and
// its minutes); the rows of a day or an hour the week no longer has go. A
// day plan's periods are the administration system's own and stay as they
// are.
void ActualizarDiasHoras(const fs::path& ruta, const Modelo& m, const Configuracion& c, const SemanaExportada& s) {
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  const bool textoHor = t.fieldIndex("TEXTOHOR") >= 0;
  const int paso = m.MediasHoras ? 1 : 2;
  const int filasDia = std::min(2 * m.Horas, NUM_TEXTOS_HORAS) / paso;
  // The day of the week each weekday (DIA) is; -1 for one it does not have.
  std::map<std::string, int> dias;
  for (int d = 0; d < m.Dias && d < MAX_DIAS; ++d)
    if (const int w = s.dia[static_cast<std::size_t>(d)]; w > 0) dias.emplace(std::to_string(w), d);
  auto fila = [&](const std::string& hora) {
    const std::optional<long long> h = EnteroTexto(hora);
    return h && *h >= 1 && *h <= filasDia && std::to_string(*h) == hora ? static_cast<int>(*h - 1) * paso : -1;
  };
  for (t.first(); !t.eof();)
    if (!dias.count(t.row().asString("DIA")) || fila(t.row().asString("HORA")) < 0)
      t.deleteRow();
    else
      t.next();
  auto poner = [&](int d, int h, bool etiqueta) {
    const TTextoHora& th = c.TextosHoras[h];
    // In a week of half hours every row keeps its start: the starts half an
    // hour apart are what tell the reader the rows are halves.
    const bool inicio = InicioPropio(c, h).has_value() || m.MediasHoras;
    const std::string desde = inicio ? ConCero(Texto(th.Inicio)) : std::string(), minutos = Texto(th.Minutos);
    const std::string hasta = inicio ? HoraHasta(desde, minutos) : std::string();
    t.field("TEXTODIA").setString(Texto(c.NombresDias[d]));
    if (textoHor && etiqueta) t.field("TEXTOHOR").setString(Texto(th.Etiqueta));
    t.field("HORADESDE").setString(desde);
    t.field("HORAHASTA").setString(hasta.empty() ? hasta : ConCero(hasta));
    t.field("MINUTOS").setString(minutos);
  };
  for (const auto& [dia, d] : dias) {
    for (int h = 0; h / paso < filasDia; h += paso) {
      const std::string hora = std::to_string(h / paso + 1);
      // Periods that start together (a recess and its guard) share the day
      // and hour: each keeps its own label, which one hour row cannot hold.
      int filas = 0;
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("DIA") == dia && t.row().asString("HORA") == hora) ++filas;
      for (t.first(); !t.eof(); t.next()) {
        if (t.row().asString("DIA") != dia || t.row().asString("HORA") != hora) continue;
        t.edit();
        poner(d, h, textoHor && (filas == 1 || t.row().asString("TEXTOHOR").empty()));
        t.post();
      }
      if (filas > 0) continue;
      t.append();
      t.field("DIA").setString(dia);
      t.field("HORA").setString(hora);
      t.field("DIHO").setString(dia + hora);
      poner(d, h, true);
      t.post();
    }
  }
}

// The XADE tool's class-hour template (PLANTILLA.DBF: HORA, HORAINI,
// HORAFIN), which gives a session's start by its hour's number, in
// `carpeta` (`actual` the copy of the exchange folder's, when it has one):
// each hour of the school's day takes the start the school gave it (an hour
// without one is left without a start, so the tool names the classes in it);
// later rows stay the template's.
void PlantillaDeHoras(const fs::path& carpeta, const std::optional<fs::path>& actual, const Modelo& m,
                      const Configuracion& c) {
  const fs::path ruta = carpeta / (actual ? actual->filename() : fs::path("PLANTILLA.DBF"));
  if (!actual)
    dbf::Table::create(ruta, {dbf::intField("HORA"), dbf::charField("HORAINI", 5), dbf::charField("HORAFIN", 5)},
                       {dbf::tag("HORA")});
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  auto hhmm = [](int minuto) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d:%02d", minuto / 60 % 24, minuto % 60);
    return std::string(b);
  };
  for (int h = 0; h < m.Horas && h < MAX_HORAS; ++h) {
    const std::optional<int> inicio = InicioPropio(c, 2 * h);
    std::string desde, hasta;
    if (inicio) {
      desde = hhmm(*inicio);
      const auto minutos = EnteroTexto(Texto(c.TextosHoras[2 * h].Minutos));
      if (minutos && *minutos > 0 && *minutos < 24 * 60) hasta = hhmm(*inicio + static_cast<int>(*minutos));
    }
    bool hallada = false;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asInt("HORA") == h + 1) {
        hallada = true;
        t.edit();
        break;
      }
    if (!hallada) {
      t.append();
      t.field("HORA").setInt(h + 1);
    }
    t.field("HORAINI").setString(desde);
    t.field("HORAFIN").setString(hasta);
    t.post();
  }
}

}  // namespace

void Exportar2(const fs::path& carpetaPrograma, const fs::path& carpetaIntercambio, const Modelo& m,
               const Configuracion& config) {
  std::error_code ec;
  fs::create_directories(carpetaIntercambio, ec);
  files::StagedFolder preparada(carpetaIntercambio);
  const struct {
    const char* intercambio;
    const char* trabajo;
    const char* claveInt;
    std::vector<std::pair<const char*, const char*>> campos;
    bool sinIndeterminado;
  } fusiones[] = {
      {"ASIGNOMT.DBF", "nomasg.dbf", "COD", {{"NOMBRE", "NOMBRE"}, {"COD", "ABREV"}, {"CODLARGO", "ABREV8"}}, false},
      {"GRUPOST.DBF",
       "grup.dbf",
       "ABREV",
       {{"ABREV", "ABREV"}, {"TURNO", "TURNO"}, {"NIVEL", "NIVEL"}, {"CURSO", "CURSO"}, {"GRUPO", "GRUPO"}},
       false},
      {"PROFT.DBF", "prof.dbf", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}}, true},
      {"AULAT.DBF", "aula.dbf", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}, true},
  };
  for (const auto& f : fusiones) {
    if (!CopiarAPreparada(carpetaIntercambio, f.intercambio, preparada.path())) continue;
    const auto trabajo = paths::findNoCase(carpetaPrograma, f.trabajo);
    if (!trabajo) continue;
    ConArchivo(f.intercambio, [&] {
      FusionarTabla(*paths::findNoCase(preparada.path(), f.intercambio), *trabajo, f.claveInt, "ABREV", f.campos,
                    f.sinIndeterminado);
    });
  }
  const SemanaExportada semana = SemanaDeExportacion(m, config, carpetaIntercambio);
  ConArchivo("SOLUC.DBF", [&] { EscribirSoluc(preparada.path() / "SOLUC.DBF", FilasSolucion(m, true, semana)); });
  if (!semana.plan) {
    if (CopiarAPreparada(carpetaIntercambio, "DIASHORAST.DBF", preparada.path()))
      ConArchivo("DIASHORAST.DBF", [&] {
        ActualizarDiasHoras(*paths::findNoCase(preparada.path(), "DIASHORAST.DBF"), m, config, semana);
      });
    // A school that gave its hours no start leaves the template to the tool.
    if (ConHorasPropias(m, config)) {
      CopiarAPreparada(carpetaIntercambio, "PLANTILLA.DBF", preparada.path());
      ConArchivo("PLANTILLA.DBF", [&] {
        PlantillaDeHoras(preparada.path(), paths::findNoCase(preparada.path(), "PLANTILLA.DBF"), m, config);
      });
    }
  }
  std::string error;
  if (!preparada.commit(&error)) throw std::runtime_error(error);
}

}  // namespace vardes::intercambio
