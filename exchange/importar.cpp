#include "exchange/importar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "core/modelo.h"
#include "core/nombres_dias.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "platform/codigos.h"
#include "platform/codigos_guardados.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "platform/periodos.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "tables/definiciones.h"

namespace vardes::intercambio {

namespace {

const std::string CUADRO_LIBRE(200, '.');

// N of the row k of a table: 1, 2, 3 ... or 10, 20, 30 ...
long long NumeroFila(std::size_t k, bool dePaso10) {
  const long long n = static_cast<long long>(k) + 1;
  return dePaso10 ? 10 * n : n;
}

Fila Inicio(std::size_t k, bool dePaso10) {
  return {{"N", NumeroFila(k, dePaso10)}, {"ID", static_cast<long long>(k)}};
}

std::string Primeros(const std::string& s, std::size_t n) {
  return s.substr(0, std::min(n, s.size()));
}

// Whole hours of a line: the number truncated toward zero, at least 1.
long long HorasEnteras(const std::string& texto) {
  const double h = DecimalTexto(texto).value_or(0.0);
  const long long n = static_cast<long long>(std::trunc(h));
  return n < 1 ? 1 : n;
}

// A subject name row of the exchange formats: palette colour, no font colour,
// brush 5, weight 1.
Fila FilaNomAsg(std::size_t k, const std::string& nombre, const std::string& abrev, const std::string& abrev8) {
  Fila f = Inicio(k, false);
  f.insert(f.end(), {{"NOMBRE", nombre},
                     {"ABREV", abrev},
                     {"ABREV8", abrev8},
                     {"COLORFONDO", std::to_string(ColorPaleta(static_cast<int>(k)))},
                     {"COLORFUENT", std::string("0")},
                     {"ESTILOFOND", 5LL},
                     {"POND", 1LL}});
  return f;
}

}  // namespace

std::string ValorFila(const Fila& f, const std::string& campo) {
  for (const auto& [c, v] : f)
    if (c == campo)
      return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::to_string(std::get<long long>(v));
  return "<ninguno>";
}

namespace {

// A field a row sets, now set to `valor`.
void CambiarValor(Fila& f, const std::string& campo, const std::string& valor) {
  for (auto& [c, v] : f)
    if (c == campo) v = valor;
}

// The codes of one kind: the field of its own table and the fields of other
// tables that name its records.
struct CodigosDeUnTipo {
  const char* nombre;  // as the message names the kind
  FilasTabla Importacion::*tabla;
  const char* campo;
  std::vector<std::pair<FilasTabla Importacion::*, const char*>> referencias;
};

// The codes of a kind ANCHO_CODIGO characters long, no two records that had
// different codes given the same one; the names of those cut go to
// `imp.codigosAcortados`. Without `distingueMayusculas` a code that another
// has in other letter case ("REL" beside "rel") is taken as that one and gets
// a code of its own too, named in `imp.codigosRepetidos`.
void AcortarCodigosDeTipo(Importacion& imp, const CodigosDeUnTipo& tipo, bool distingueMayusculas) {
  // Every code once, the records' own first: a line naming a code no record
  // has keeps it apart from the others too.
  std::vector<std::string> codigos;
  std::set<std::string> vistos;
  bool largo = false;
  auto anotar = [&](const FilasTabla& t, const char* campo) {
    for (const Fila& f : t.filas) {
      const std::string c = ValorFila(f, campo);
      // A pattern ("*", "MAT*") stands for codes, it is none itself.
      if (c == "<ninguno>" || c.find('*') != std::string::npos || !vistos.insert(c).second) continue;
      codigos.push_back(c);
      largo = largo || c.size() > ANCHO_CODIGO;
    }
  };
  anotar(imp.*tipo.tabla, tipo.campo);
  for (const auto& [tabla, campo] : tipo.referencias) anotar(imp.*tabla, campo);
  if (!largo && distingueMayusculas) return;
  const std::vector<std::string> cortos = codigos::ClavesCortas(codigos, ANCHO_CODIGO, distingueMayusculas);
  std::map<std::string, std::string> nuevo;
  for (std::size_t i = 0; i < codigos.size(); ++i)
    if (cortos[i] != codigos[i]) {
      nuevo[codigos[i]] = cortos[i];
      (codigos[i].size() > ANCHO_CODIGO ? imp.codigosAcortados : imp.codigosRepetidos)
          .push_back(text::cp1252ToUtf8(codigos[i]) + " → " + text::cp1252ToUtf8(cortos[i]) + " (" + tipo.nombre + ")");
    }
  auto cambiar = [&](FilasTabla& t, const char* campo) {
    for (Fila& f : t.filas) {
      const std::string c = ValorFila(f, campo);
      if (auto it = nuevo.find(c); it != nuevo.end())
        CambiarValor(f, campo, it->second);
      else if (c != "<ninguno>" && c.size() > ANCHO_CODIGO)
        CambiarValor(f, campo, c.substr(0, ANCHO_CODIGO));
    }
  };
  cambiar(imp.*tipo.tabla, tipo.campo);
  for (const auto& [tabla, campo] : tipo.referencias) cambiar(imp.*tabla, campo);
}

// The data set keeps one character of a group's letter ("AA", the 27th group
// of a course the organizer names, would read "A" like the first). A longer
// letter becomes one no other group of its course has, letter case aside
// (A-Z, then 0-9, then other capitals; figures first for numbered groups),
// or its first character when none is left; each change goes
// to `imp.letrasDeGrupoCambiadas`. The longer letters of a course take theirs
// in the order the organizer names groups (AA, AB ... AZ, BA ...; 10, 11 ...),
// not in GRUPOST's row order: the same groups get the same letters however a
// program wrote the table.
void AcortarLetrasDeGrupo(Importacion& imp) {
  auto curso = [](const Fila& f) {
    return ValorFila(f, "TURNO") + "|" + ValorFila(f, "NIVEL") + "|" + ValorFila(f, "CURSO");
  };
  std::map<std::string, std::set<char>> usadas;
  for (const Fila& f : imp.grup.filas)
    if (const std::string g = ValorFila(f, "GRUPO"); g.size() == 1) usadas[curso(f)].insert(text::toUpper1252(g[0]));
  // After the letters and figures, Ñ, Ç and the other capitals of the code
  // page (Windows-1252), so that a course of 62 groups still has one each.
  static const std::string kMas = [] {
    std::string r = "\xD1\xC7";
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7 && c != 0xD1 && c != 0xC7) r += static_cast<char>(c);
    return r;
  }();
  static const std::string kLetras = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" + kMas,
                           kCifras = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" + kMas;
  std::vector<Fila*> largas;
  for (Fila& f : imp.grup.filas)
    if (const std::string g = ValorFila(f, "GRUPO"); g != "<ninguno>" && g.size() > 1) largas.push_back(&f);
  std::stable_sort(largas.begin(), largas.end(), [&](const Fila* a, const Fila* b) {
    const std::string ga = ValorFila(*a, "GRUPO"), gb = ValorFila(*b, "GRUPO");
    return std::forward_as_tuple(curso(*a), ga.size(), ga) < std::forward_as_tuple(curso(*b), gb.size(), gb);
  });
  for (Fila* largo : largas) {
    Fila& f = *largo;
    const std::string g = ValorFila(f, "GRUPO");
    std::set<char>& ocupadas = usadas[curso(f)];
    std::string nueva(1, g[0]);
    // Groups numbered 1, 2, 3 ... go on with figures first.
    const bool cifras = std::all_of(g.begin(), g.end(), [](char c) { return c >= '0' && c <= '9'; });
    for (const char c : cifras ? kCifras : kLetras)
      if (!ocupadas.count(c)) {
        nueva = std::string(1, c);
        break;
      }
    ocupadas.insert(text::toUpper1252(nueva[0]));
    CambiarValor(f, "GRUPO", nueva);
    imp.letrasDeGrupoCambiadas.push_back(text::cp1252ToUtf8(ValorFila(f, "ABREV")) + " (" + text::cp1252ToUtf8(g) +
                                         " → " + text::cp1252ToUtf8(nueva) + ")");
  }
}

// The subject a code names: the one of that code, else the first one that
// has it in other letter case; none when no subject has it.
class AsignaturaDeCodigo {
 public:
  explicit AsignaturaDeCodigo(const FilasTabla& nomasg) {
    for (const Fila& x : nomasg.filas) {
      const std::string c = ValorFila(x, "ABREV");
      registradas_.insert(c);
      porMayusculas_.try_emplace(text::toUpper1252(c), c);
    }
  }
  std::optional<std::string> operator()(const std::string& c) const {
    if (registradas_.count(c)) return c;
    if (const auto it = porMayusculas_.find(text::toUpper1252(c)); it != porMayusculas_.end()) return it->second;
    return std::nullopt;
  }

 private:
  std::set<std::string> registradas_;
  std::map<std::string, std::string> porMayusculas_;
};

// A line naming a subject's code in other letter case (and no subject by
// that code) is that subject's line.
void LineasConSuAsignatura(Importacion& imp) {
  const AsignaturaDeCodigo registrada(imp.nomasg);
  for (Fila& f : imp.asig.filas) {
    const std::string c = ValorFila(f, "ASIG");
    if (c == "<ninguno>") continue;
    if (const std::optional<std::string> suya = registrada(c); suya && *suya != c) CambiarValor(f, "ASIG", *suya);
  }
}

// The codes of every kind ANCHO_CODIGO characters long, and subject codes
// alike but for letter case made distinct (a line's code in other letter case
// than one subject's being that subject's): every road in takes them so.
void AcortarCodigos(Importacion& imp) {
  LineasConSuAsignatura(imp);
  const std::vector<CodigosDeUnTipo> tipos{
      {"asignatura", &Importacion::nomasg, "ABREV", {{&Importacion::asig, "ASIG"}}},
      {"abreviatura larga", &Importacion::nomasg, "ABREV8", {}},
      {"grupo", &Importacion::grup, "ABREV", {{&Importacion::asig, "GRUP"}}},
      {"profesor", &Importacion::prof, "ABREV", {{&Importacion::asig, "PROF"}, {&Importacion::grup, "TUTOR"}}},
      {"aula",
       &Importacion::aula,
       "ABREV",
       {{&Importacion::asig, "AULA0"},
        {&Importacion::asig, "AULA1"},
        {&Importacion::asig, "AULA2"},
        {&Importacion::asig, "AULA3"},
        {&Importacion::asig, "AULA4"}}},
  };
  for (const CodigosDeUnTipo& t : tipos) AcortarCodigosDeTipo(imp, t, &t != &tipos[0]);
  AcortarLetrasDeGrupo(imp);
}

}  // namespace

void LeerTablasBasicas(const fs::path& carpeta, Importacion& imp) {
  if (auto t = LeerTabla(carpeta, "ASIGNOMT.DBF", {"NOMBRE", "COD", "CODLARGO"})) {
    imp.nomasg.presente = true;
    const bool tarea = t->Tiene("ESTAREA");
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = FilaNomAsg(k, t->Valor(k, "NOMBRE"), t->Valor(k, "COD"), t->Valor(k, "CODLARGO"));
      f.push_back({"ACTIV", (tarea && t->Logico(k, "ESTAREA")) ? 1LL : 0LL});
      imp.nomasg.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "GRUPOST.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})) {
    imp.grup.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) f.push_back({c, t->Valor(k, c)});
      f.insert(f.end(), {{"MAXALUM", 0LL}, {"CUAD1", CUADRO_LIBRE}, {"CUAD2", CUADRO_LIBRE}});
      for (const char* c : {"DESCRIP", "TUTOR"})
        if (t->Tiene(c)) f.push_back({c, t->Valor(k, c)});
      imp.grup.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "PROFT.DBF", {"ABREV", "NOMBRE", "DEPART"})) {
    imp.prof.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "NOMBRE", "DEPART"}) f.push_back({c, t->Valor(k, c)});
      f.insert(f.end(), {{"MAXHDIA", 5LL}, {"MINHDIA", 2LL}, {"CUAD1", CUADRO_LIBRE}, {"CUAD2", CUADRO_LIBRE}});
      imp.prof.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "AULAT.DBF", {"ABREV", "NOMBRE", "EDIFICIO"})) {
    imp.aula.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "NOMBRE", "EDIFICIO"}) f.push_back({c, t->Valor(k, c)});
      f.insert(f.end(), {{"MAXALUM", 0LL}, {"CUAD1", CUADRO_LIBRE}, {"CUAD2", CUADRO_LIBRE}});
      imp.aula.filas.push_back(std::move(f));
    }
  }
}

Importacion LeerDatosGestion(const fs::path& carpeta) {
  // A tool killed while moving its tables in left them half moved: completed first.
  files::completePendingCommits(carpeta);
  Importacion imp;
  LeerTablasBasicas(carpeta, imp);
  if (auto t = LeerTabla(carpeta, "ASIGT.DBF", {"CASIG", "CPROF", "CGRUP", "CAULA", "HORAS", "SESIONES"})) {
    imp.asig.presente = true;
    const bool tarea = t->Tiene("CTAREA");
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, false);
      f.insert(f.end(), {{"ASIG", t->Valor(k, "CASIG")},
                         {"PROF", t->Valor(k, "CPROF")},
                         {"GRUP", t->Valor(k, "CGRUP")},
                         {"AULA0", t->Valor(k, "CAULA")},
                         {"ACTIV", tarea ? t->Valor(k, "CTAREA") : std::string()},
                         {"NALUM", std::string("0")},
                         {"NHORAS", std::to_string(HorasEnteras(t->Valor(k, "HORAS")))},
                         {"SESI", Primeros(t->Valor(k, "SESIONES"), 14)}});
      imp.asig.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "DIASHORAST.DBF", {"DIA", "TEXTODIA", "HORA", "HORADESDE", "MINUTOS"})) {
    const bool textoHora = t->Tiene("TEXTOHOR");
    imp.horasPorPeriodo = TienePeriodos(*t);
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      const auto dia = EnteroTexto(t->Valor(k, "DIA"));
      if (dia && *dia >= 1 && *dia <= 7 && !t->Valor(k, "TEXTODIA").empty())
        imp.nombresDias[static_cast<std::size_t>(*dia - 1)] = t->Valor(k, "TEXTODIA");
      const auto hora = EnteroTexto(t->Valor(k, "HORA"));
      if (!hora || *hora < 1 || *hora > NUM_TEXTOS_HORAS) continue;
      TextoHoraImportado th;
      if (dia && *dia >= 1 && *dia <= 7) th.dia = static_cast<int>(*dia);
      th.hora = static_cast<int>(*hora);
      if (textoHora && !t->Valor(k, "TEXTOHOR").empty()) th.etiqueta = t->Valor(k, "TEXTOHOR");
      if (!t->Valor(k, "HORADESDE").empty()) th.inicio = t->Valor(k, "HORADESDE");
      if (!t->Valor(k, "MINUTOS").empty()) th.minutos = t->Valor(k, "MINUTOS");
      imp.textosHoras.push_back(std::move(th));
    }
  }
  AcortarCodigos(imp);
  return imp;
}

std::string PatronSesiones(double horas, int dias) {
  const long long n = std::max(0LL, static_cast<long long>(std::trunc(horas)));
  if (dias >= horas) return std::string(static_cast<std::size_t>(std::min(n, 14LL)), '1');
  std::string s(static_cast<std::size_t>(std::min(n / 2, 14LL)), '2');
  if (n % 2) s += '1';
  return s;
}

namespace {

// Weekly hours as the subject-line field holds them: whole numbers as such,
// others with a decimal point, cut to the field's three characters.
std::string TextoHoras(double h) {
  if (h == std::trunc(h)) return std::to_string(static_cast<long long>(h));
  return Primeros(text::formatFixed(h, 1), 3);
}

// The group organizer keeps four characters of a subject code: its import makes
// the ASIGNOMT codes short and unique in record order (codigos::ClavesCortas)
// and keeps the whole code of each short one, which its export leaves beside
// TIPGRUP.DBF as CODIGOS.DBF (rows of TABLA "ASIGNOMT": CORTO, CODIGO). ASIGNOMT
// may have been written anew since, in another order: the kept codes hold.
// Without them (an older organizer) the same making over ASIGNOMT gives them back.
codigos::CodigosDeClaves CodigosAsignatura(const FilasTabla& nomasg, const std::optional<TablaLeida>& guardados) {
  codigos::ParesCodigos pares;
  for (std::size_t i = 0; guardados && i < guardados->filas.size(); ++i)
    if (guardados->Valor(i, "TABLA") == "ASIGNOMT")
      pares.emplace_back(guardados->Valor(i, "CORTO"), guardados->Valor(i, "CODIGO"));
  std::vector<std::string> cods;
  for (const Fila& f : nomasg.filas) cods.push_back(ValorFila(f, "ABREV"));
  return codigos::CodigosDeClaves(pares, cods);
}

}  // namespace

std::optional<int> FilaTextoHora(int hora, const Rejilla& rejilla) {
  const int paso = rejilla.mediasHoras ? 1 : 2;
  if (hora < 1 || hora > 2 * rejilla.horas / paso) return std::nullopt;
  return (hora - 1) * paso;
}

namespace {

// The week grid the hour rows of DIASHORAST name rows of: a school's day
// plan numbers hours, so its HORA names the first half-hour row of an hour
// with half hours too.
Rejilla RejillaDeHoras(const Importacion& imp, Rejilla rejilla) {
  if (imp.horasPorPeriodo) rejilla.mediasHoras = 0;
  return rejilla;
}

}  // namespace

namespace {

// Minutes after midnight of a start "H:MM" or "HH:MM"; none when it is not one.
std::optional<long long> MinutoDelDia(const std::optional<std::string>& inicio) {
  if (!inicio) return std::nullopt;
  const std::optional<int> m = vardes::MinutoDelDia(*inicio);
  return m ? std::optional<long long>(*m) : std::nullopt;
}

// Whether the hour rows are the half-hour rows the generator's export writes
// for a week with half hours (a school's day plan, with period keys, numbers
// hours): most rows last half an hour, a row lasting until the next row of
// its day starts, or its MINUTOS when that does not tell.
bool FilasDeMediaHora(const Importacion& imp) {
  if (imp.horasPorPeriodo) return false;
  std::map<std::pair<int, int>, const TextoHoraImportado*> filas;  // (day, hour) -> its first row
  for (const TextoHoraImportado& th : imp.textosHoras) filas.try_emplace({th.dia, th.hora}, &th);
  int conDuracion = 0, deMedia = 0;
  for (const auto& [clave, th] : filas) {
    std::optional<long long> dura;
    const auto siguiente = filas.find({clave.first, clave.second + 1});
    const auto desde = MinutoDelDia(th->inicio);
    if (siguiente != filas.end() && desde)
      if (const auto hasta = MinutoDelDia(siguiente->second->inicio); hasta && *hasta > *desde) dura = *hasta - *desde;
    if (!dura && th->minutos)
      if (const auto m = EnteroTexto(*th->minutos); m && *m > 0) dura = *m;
    if (!dura) continue;
    ++conDuracion;
    if (*dura <= 30) ++deMedia;
  }
  return 2 * deMedia > conDuracion;
}

}  // namespace

namespace {

// The weekdays DIASHORAST names (0 Monday .. 6 Sunday).
std::set<int> DiasNombrados(const Importacion& imp) {
  std::set<int> nombrados;
  for (const TextoHoraImportado& th : imp.textosHoras)
    if (th.dia >= 1 && th.dia <= 7) nombrados.insert(th.dia - 1);
  for (std::size_t d = 0; d < imp.nombresDias.size(); ++d)
    if (imp.nombresDias[d]) nombrados.insert(static_cast<int>(d));
  return nombrados;
}

}  // namespace

std::vector<int> DiasImportados(const Importacion& imp, int dias) {
  std::set<int> semana;
  for (const int w : DiasNombrados(imp))
    if (static_cast<int>(semana.size()) < dias) semana.insert(w);
  for (int w = 0; w < 7 && static_cast<int>(semana.size()) < dias; ++w) semana.insert(w);
  return {semana.begin(), semana.end()};
}

std::optional<SemanaDescrita> SemanaDeIntercambio(const Importacion& imp) {
  if (imp.textosHoras.empty()) return std::nullopt;
  SemanaDescrita s;
  s.mediasHoras = FilasDeMediaHora(imp);
  for (const TextoHoraImportado& th : imp.textosHoras) s.horas = std::max(s.horas, th.hora);
  // Half-hour rows: HORA 11 and 12 are the two halves of the sixth hour.
  if (s.mediasHoras) s.horas = (s.horas + 1) / 2;
  s.horas = std::min(s.horas, MAX_HORAS);
  if (const std::size_t dias = DiasNombrados(imp).size(); dias > 0 && dias < 7) s.dias = static_cast<int>(dias);
  return s;
}

namespace {

// The day of the imported week of `dias` days that weekday DIA `dia` (1
// Monday .. 7 Sunday) is; -1 when the week has none.
int DiaImportado(const Importacion& imp, int dias, int dia) {
  const std::vector<int> semana = DiasImportados(imp, dias);
  const auto i = std::find(semana.begin(), semana.end(), dia - 1);
  return i == semana.end() ? -1 : static_cast<int>(i - semana.begin());
}

}  // namespace

namespace {

// The hours of the rows of DIASHORAST that `tomar` takes, each as its HORA and
// its first label: "7 («6ª hora»)" (UTF-8), in HORA order.
template <class Tomar>
std::vector<std::string> HorasNombradas(const Importacion& imp, Tomar tomar) {
  std::map<int, std::string> horas;  // HORA -> its first label
  for (const TextoHoraImportado& th : imp.textosHoras) {
    if (!tomar(th)) continue;
    std::string& etiqueta = horas[th.hora];
    if (etiqueta.empty() && th.etiqueta) etiqueta = *th.etiqueta;
  }
  std::vector<std::string> r;
  for (const auto& [hora, etiqueta] : horas)
    r.push_back(std::to_string(hora) + (etiqueta.empty() ? "" : " («" + text::cp1252ToUtf8(etiqueta) + "»)"));
  return r;
}

// The periods of a school's day plan too short for a class (a recess and the
// guard that starts with it), as (DIA, HORA). Of the periods of one day and
// HORA the longest counts: a class period that starts with a guard holds
// classes.
std::set<std::pair<int, int>> Recreos(const Importacion& imp) {
  std::map<std::pair<int, int>, int> minutos;
  if (imp.horasPorPeriodo)
    for (const TextoHoraImportado& th : imp.textosHoras) {
      const auto n = th.minutos ? EnteroTexto(*th.minutos) : std::nullopt;
      if (th.dia && n && *n > 0 && *n <= 24 * 60) {
        int& m = minutos[{th.dia, th.hora}];
        m = std::max(m, static_cast<int>(*n));
      }
    }
  std::vector<int> duraciones;
  for (const auto& [periodo, n] : minutos) duraciones.push_back(n);
  const int clase = periodos::MinutosDeClase(duraciones);
  std::set<std::pair<int, int>> r;
  for (const auto& [periodo, n] : minutos)
    if (periodos::SinClase(n, clase)) r.insert(periodo);
  return r;
}

}  // namespace

std::vector<std::string> HorasFuera(const Importacion& imp, const Rejilla& rejilla) {
  return HorasNombradas(
      imp, [&](const TextoHoraImportado& th) { return !FilaTextoHora(th.hora, RejillaDeHoras(imp, rejilla)); });
}

std::vector<std::string> HorasDeRecreo(const Importacion& imp, const Rejilla& rejilla) {
  const std::set<std::pair<int, int>> recreos = Recreos(imp);
  return HorasNombradas(imp, [&](const TextoHoraImportado& th) {
    return DiaImportado(imp, rejilla.dias, th.dia) >= 0 && recreos.count({th.dia, th.hora}) &&
           FilaTextoHora(th.hora, RejillaDeHoras(imp, rejilla));
  });
}

Importacion LeerDatosGrupos(const fs::path& carpeta) {
  files::completePendingCommits(carpeta);
  Importacion imp;
  LeerTablasBasicas(carpeta, imp);
  std::vector<std::string> tipgrupCampos{"TNC", "TNCG"};
  for (int k = 1; k <= 20; ++k)
    for (const char* c : {"ASIG", "DIV", "CON"}) tipgrupCampos.push_back(c + std::to_string(k));
  auto tipgrup = LeerTabla(carpeta, "TIPGRUP.DBF", tipgrupCampos);
  if (!tipgrup) {
    AcortarCodigos(imp);
    return imp;
  }
  // The organizer leaves the four tables together; one missing is a broken export.
  auto exigir = [&](const char* nombre, const std::vector<std::string>& campos) {
    auto t = LeerTabla(carpeta, nombre, campos);
    if (!t) throw ErrorImportacion({nombre, "no existe en la carpeta de intercambio"});
    return std::move(*t);
  };
  const TablaLeida conex = exigir("CONEX.DBF", {"TNCCON", "NCON"});
  const TablaLeida grupost = exigir("GRUPOST.DBF", {"TURNO", "NIVEL", "CURSO", "GRUPO", "ABREV"});
  const TablaLeida asigcurt = exigir("ASIGCURT.DBF", {"NIVEL", "CURSO", "ASIG", "HORAS"});

  // Connections renumbered 1, 2, 3 ... in TNCCON order; from the 1000th on they
  // keep their number.
  std::vector<std::size_t> orden(conex.filas.size());
  std::iota(orden.begin(), orden.end(), 0);
  std::stable_sort(orden.begin(), orden.end(),
                   [&](std::size_t a, std::size_t b) { return conex.Valor(a, "TNCCON") < conex.Valor(b, "TNCCON"); });
  std::vector<std::optional<long long>> ncon(conex.filas.size());
  {
    long long numero = 0;
    const std::string* anterior = nullptr;
    for (std::size_t i : orden) {
      const std::string& clave = conex.Valor(i, "TNCCON");
      if (!anterior || clave != *anterior) {
        ++numero;
        anterior = &clave;
      }
      if (numero > 999) break;
      ncon[i] = numero;
    }
  }
  // The number of a connection key after renumbering (the first row in order).
  auto numeroConexion = [&](const std::string& clave) -> std::optional<long long> {
    for (std::size_t i : orden)
      if (conex.Valor(i, "TNCCON") == clave) {
        if (ncon[i]) return ncon[i];
        const auto n = EnteroTexto(conex.Valor(i, "NCON"));
        return n ? n : std::optional<long long>(0);
      }
    return std::nullopt;
  };
  imp.nconRenumerado = ncon;

  const codigos::CodigosDeClaves asignaturas =
      CodigosAsignatura(imp.nomasg, LeerTabla(carpeta, "CODIGOS.DBF", {"TABLA", "CORTO", "CODIGO"}));
  // The code a subject key stands for; itself when ASIGNOMT gives none.
  auto codigoDe = [&asignaturas](const std::string& cod) { return asignaturas.Codigo(cod).value_or(cod); };
  std::vector<std::string> asigCurso(asigcurt.filas.size());
  for (std::size_t c = 0; c < asigcurt.filas.size(); ++c) asigCurso[c] = codigoDe(asigcurt.Valor(c, "ASIG"));

  imp.asig.presente = true;
  const AsignaturaDeCodigo registrada(imp.nomasg);
  // One line per group, subject and division: the group as the organizer
  // wrote it ("a" is not "A"); the subject of ASIGNOMT the code names, so
  // that two subjects whose codes differ only in letter case ("rel", "REL")
  // keep a line each (and get codes of their own below), and a code no
  // subject has without regard to case; the division without regard to
  // case. A slot joined to the line of a subject or division written in
  // other letters is named, as is a group that GRUPOST does not have.
  std::map<std::string, std::string> usadas;  // key -> the subject and division that made the line
  std::set<std::string> sinGrupo, unidas;
  for (std::size_t r = 0; r < tipgrup->filas.size(); ++r) {
    const std::string& tncg = tipgrup->Valor(r, "TNCG");
    const std::string& tnc = tipgrup->Valor(r, "TNC");
    bool conGrupo = false;
    for (std::size_t g = 0; g < grupost.filas.size(); ++g) {
      const std::string claveGrupo =
          grupost.Valor(g, "TURNO") + grupost.Valor(g, "NIVEL") + grupost.Valor(g, "CURSO") + grupost.Valor(g, "GRUPO");
      if (claveGrupo != tncg) continue;
      conGrupo = true;
      for (int k = 1; k <= 20; ++k) {
        const std::string& cod = tipgrup->Valor(r, "ASIG" + std::to_string(k));
        const std::string& con = tipgrup->Valor(r, "CON" + std::to_string(k));
        const std::string& div = tipgrup->Valor(r, "DIV" + std::to_string(k));
        if (cod.empty()) continue;
        const std::string escrita = codigoDe(cod);
        const std::optional<std::string> suya = registrada(escrita);
        // A line of a subject is written with its code as ASIGNOMT has it.
        const std::string asig = suya.value_or(escrita);
        const std::string linea = escrita + (div.empty() ? "" : "." + div);
        const auto [usada, nueva] = usadas.try_emplace(
            claveGrupo + '\x1f' + (suya ? *suya : text::toUpper1252(escrita)) + '\x1f' + text::toUpper1252(div), linea);
        if (!nueva) {
          if (usada->second != linea && unidas.insert(claveGrupo + '\x1f' + linea).second)
            imp.lineasNoImportadas.push_back("grupo " + text::cp1252ToUtf8(grupost.Valor(g, "ABREV")) + ": " +
                                             text::cp1252ToUtf8(linea) + " va en la línea de " +
                                             text::cp1252ToUtf8(usada->second));
          continue;
        }
        Fila f = Inicio(imp.asig.filas.size(), false);
        std::optional<double> horasLinea;
        f.insert(f.end(), {{"ASIG", asig},
                           {"PROF", std::string()},
                           {"GRUP", grupost.Valor(g, "ABREV")},
                           {"AULA0", std::string()},
                           {"NALUM", std::string("0")}});
        for (std::size_t c = 0; c < asigcurt.filas.size(); ++c) {
          if (asigcurt.Valor(c, "NIVEL") != grupost.Valor(g, "NIVEL") ||
              asigcurt.Valor(c, "CURSO") != grupost.Valor(g, "CURSO") || asigCurso[c] != escrita)
            continue;
          horasLinea = DecimalTexto(asigcurt.Valor(c, "HORAS")).value_or(0.0);
          f.push_back({"NHORAS", TextoHoras(*horasLinea)});
          if (!con.empty())
            if (const auto n = numeroConexion(tnc + con)) f.push_back({"NCON", std::to_string(*n)});
          break;
        }
        imp.asig.filas.push_back(std::move(f));
        imp.horasPatron.push_back(horasLinea);
      }
    }
    if (!conGrupo && sinGrupo.insert(tncg).second)
      imp.lineasNoImportadas.push_back("grupo " + text::cp1252ToUtf8(tncg) +
                                       ": no está en GRUPOST.DBF y sus asignaturas no dan líneas");
  }
  AcortarCodigos(imp);
  return imp;
}

namespace {

// An availability field copied from an older table: empty (or absent) gives
// every cell free.
std::string Cuadro(const TablaLeida& t, std::size_t k, const char* campo) {
  const std::string& v = t.Valor(k, campo);
  return v.empty() ? CUADRO_LIBRE : v;
}

void AnadirPrefCuadros(Fila& f, const TablaLeida& t, std::size_t k) {
  f.push_back({"PREF", t.Valor(k, "PREF")});
  f.push_back({"CUAD1", Cuadro(t, k, "CUAD1")});
  f.push_back({"CUAD2", Cuadro(t, k, "CUAD2")});
}

long long Entero(const TablaLeida& t, std::size_t k, const char* campo) {
  return EnteroTexto(t.Valor(k, campo)).value_or(0);
}

}  // namespace

Importacion LeerDatosGestionT10(const fs::path& carpeta) {
  Importacion imp;
  if (auto t = LeerTabla(
          carpeta, "ASIG.DBF",
          {"ASIG", "PROF", "GRUP", "AULA", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF"})) {
    imp.asig.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, false);
      for (const char* c : {"ASIG", "PROF", "GRUP"}) f.push_back({c, t->Valor(k, c)});
      f.insert(f.end(), {{"AULA0", t->Valor(k, "AULA")},
                         {"NALUM", std::string("0")},
                         {"NHORAS", std::to_string(HorasEnteras(t->Valor(k, "NHORAS")))},
                         {"SESI", Primeros(t->Valor(k, "SESI"), 14)},
                         {"TIPO", t->Valor(k, "TIPO")},
                         {"NCON", t->Valor(k, "NCON")},
                         {"SESICON", Primeros(t->Valor(k, "SESICON"), 14)}});
      if (t->Tiene("NCONFLEX")) f.push_back({"NCONFLEX", t->Valor(k, "NCONFLEX")});
      f.push_back({"EDIFICIO", t->Valor(k, "EDIFICIO")});
      AnadirPrefCuadros(f, *t, k);
      imp.asig.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "NOMASG.DBF", {"NOMBRE", "ABREV", "ABREV8"})) {
    imp.nomasg.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k)
      imp.nomasg.filas.push_back(FilaNomAsg(k, t->Valor(k, "NOMBRE"), t->Valor(k, "ABREV"), t->Valor(k, "ABREV8")));
  }
  if (auto t = LeerTabla(carpeta, "GRUP.DBF", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF"})) {
    imp.grup.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) f.push_back({c, t->Valor(k, c)});
      f.push_back({"MAXALUM", Entero(*t, k, "MAXALUM")});
      AnadirPrefCuadros(f, *t, k);
      if (t->Tiene("DESCRIP")) f.push_back({"DESCRIP", t->Valor(k, "DESCRIP")});
      imp.grup.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "PROF.DBF", {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF"})) {
    imp.prof.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "NOMBRE", "DEPART"}) f.push_back({c, t->Valor(k, c)});
      const long long maxh = Entero(*t, k, "MAXHDIA"), minh = Entero(*t, k, "MINHDIA");
      f.push_back({"MAXHDIA", maxh == 0 ? 5LL : maxh});
      f.push_back({"MINHDIA", minh == 0 ? 2LL : minh});
      AnadirPrefCuadros(f, *t, k);
      imp.prof.filas.push_back(std::move(f));
    }
  }
  if (auto t = LeerTabla(carpeta, "AULA.DBF", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF"})) {
    imp.aula.presente = true;
    for (std::size_t k = 0; k < t->filas.size(); ++k) {
      Fila f = Inicio(k, true);
      for (const char* c : {"ABREV", "NOMBRE", "EDIFICIO"}) f.push_back({c, t->Valor(k, c)});
      f.push_back({"MAXALUM", Entero(*t, k, "MAXALUM")});
      AnadirPrefCuadros(f, *t, k);
      imp.aula.filas.push_back(std::move(f));
    }
  }
  AcortarCodigos(imp);
  return imp;
}

void AplicarCuadrosYPreferencias(const Importacion& imp, Modelo& m) {
  auto aplicar = [&](const FilasTabla& t, auto&& registro) {
    for (const Fila& f : t.filas) {
      const auto id = EnteroTexto(ValorFila(f, "ID"));
      char* cuadro = nullptr;
      char* pref = nullptr;
      if (!id || !registro(*id, cuadro, pref)) continue;
      const std::string c1 = ValorFila(f, "CUAD1"), c2 = ValorFila(f, "CUAD2");
      if (c1 != "<ninguno>") {
        std::string c = c1.substr(0, std::min<std::size_t>(c1.size(), 200));
        c.resize(200, '.');
        if (c2 != "<ninguno>") c += c2;
        c.resize(MAX_CELDAS, '.');
        std::memcpy(cuadro, c.data(), MAX_CELDAS);
      }
      std::string texto = ValorFila(f, "PREF");
      if (texto != "<ninguno>") TextoAPref(pref, texto, m.Dias, m.Horas);
    }
  };
  for (const auto& [t, tipo] : {std::pair{&imp.grup, TipoRecurso::Grupo}, std::pair{&imp.prof, TipoRecurso::Profe},
                                std::pair{&imp.aula, TipoRecurso::Aula}})
    aplicar(*t, [&, tipo = tipo](long long id, char*& cuadro, char*& pref) {
      if (id < 0 || id >= Modelo::MaxRecursos(tipo) || m.Lista(tipo)[id].Id == VACIO) return false;
      cuadro = m.Lista(tipo)[id].Cuadro;
      pref = m.Lista(tipo)[id].Pref;
      return true;
    });
  aplicar(imp.asig, [&](long long id, char*& cuadro, char*& pref) {
    TAsig* a = DameAsig(m, static_cast<int>(id));
    if (!a || a->Id == VACIO) return false;
    cuadro = a->Cuadro;
    pref = a->Pref;
    return true;
  });
  // A recess of the school's day plan is closed to the groups' classes; the
  // recess guards, which have no group, still go there.
  const Rejilla rejilla = RejillaDeHoras(imp, {m.Dias, m.Horas, m.MediasHoras});
  const int franjas = rejilla.mediasHoras ? 1 : 2;
  for (const auto& [dia, hora] : Recreos(imp)) {
    const std::optional<int> fila = FilaTextoHora(hora, rejilla);
    const int d = DiaImportado(imp, m.Dias, dia);
    if (!fila || d < 0 || d >= m.Dias) continue;
    for (const Fila& f : imp.grup.filas) {
      const auto id = EnteroTexto(ValorFila(f, "ID"));
      if (!id || *id < 0 || *id >= MaxGrupos || m.ListaGrupos[*id].Id == VACIO) continue;
      for (int s = *fila; s < *fila + franjas && s < m.CeldasDia(); ++s)
        m.ListaGrupos[*id].Cuadro[d * m.CeldasDia() + s] = 'z';
    }
  }
}

void ComprobarCapacidades(const Importacion& imp, const std::array<std::string, 5>& archivos) {
  const struct {
    const FilasTabla* t;
    int32_t max;
  } tablas[] = {{&imp.nomasg, MaxNomAsg},
                {&imp.grup, MaxGrupos},
                {&imp.prof, MaxProfes},
                {&imp.aula, MaxAulas},
                {&imp.asig, MaxAsig}};
  for (std::size_t i = 0; i < 5; ++i)
    if (tablas[i].t->filas.size() > static_cast<std::size_t>(tablas[i].max))
      throw ErrorImportacion(
          {archivos[i], std::to_string(tablas[i].t->filas.size()) + " filas; caben " + std::to_string(tablas[i].max)});
}

namespace {

void PonerFila(dbf::Table& t, const Fila& f) {
  for (const auto& [campo, valor] : f) {
    const int i = t.fieldIndex(campo);
    if (i < 0) continue;
    if (const auto* s = std::get_if<std::string>(&valor))
      t.setString(i, *s);
    else
      t.setInt(i, std::get<long long>(valor));
  }
}

template <std::size_t N>
void CopiarTexto(char (&campo)[N], const std::string& valor) {
  text::copyToField(campo, valor);
}

// A text with its length in the byte before it, as the hour rows keep them.
template <std::size_t N>
void CopiarConLongitud(uint8_t& lon, char (&campo)[N], const std::string& valor) {
  text::copyToField(campo, valor);
  lon = static_cast<uint8_t>(std::strlen(campo));
}

}  // namespace

void EscribirTablasTrabajo(const Importacion& imp, const Rejilla& rejilla, const fs::path& carpetaPrograma,
                           const fs::path& carpetaIntercambio, Configuracion& config) {
  const struct {
    const FilasTabla* t;
    const tablas::DefinicionTabla* d;
  } tablas[] = {{&imp.nomasg, &tablas::NomAsg()},
                {&imp.grup, &tablas::Grup()},
                {&imp.prof, &tablas::Prof()},
                {&imp.aula, &tablas::Aula()},
                {&imp.asig, &tablas::Asig()}};
  const tablas::DefinicionTabla* actual = nullptr;
  try {
    // Every table is made whole beside the working tables and moved in together.
    files::StagedFolder preparada(carpetaPrograma);
    for (const auto& x : tablas) {
      if (!x.t->presente) continue;
      actual = x.d;
      const fs::path ruta = preparada.path() / x.d->Archivo;
      dbf::Table::create(ruta, x.d->Campos, x.d->Tags);
      dbf::Table t(ruta, dbf::OpenMode::Exclusive);
      dbf::Table::Batch lote(t);
      for (std::size_t i = 0; i < x.t->filas.size(); ++i) {
        t.append();
        PonerFila(t, x.t->filas[i]);
        if (x.t == &imp.asig && i < imp.horasPatron.size() && imp.horasPatron[i]) {
          // The organizer's line: its pattern over the days of the week set.
          const std::string patron = PatronSesiones(*imp.horasPatron[i], rejilla.dias);
          t.setString(t.fieldIndex("SESI"), patron);
          if (ValorFila(x.t->filas[i], "NCON") != "<ninguno>") t.setString(t.fieldIndex("SESICON"), patron);
        }
        t.post();
      }
    }
    actual = nullptr;
    std::string error;
    if (!preparada.commit(&error)) throw ErrorImportacion({"", error});
  } catch (const ErrorImportacion&) {
    throw;
  } catch (const std::exception& e) {
    throw ErrorImportacion({actual ? actual->Archivo : std::string(), TextoError(e, actual != nullptr)});
  }
  if (imp.nconRenumerado) {
    try {
      dbf::Table t(*paths::findNoCase(carpetaIntercambio, "CONEX.DBF"));
      const int campo = t.fieldIndex("NCON");
      dbf::Table::Batch lote(t);
      std::size_t i = 0;
      for (t.first(); !t.eof(); t.next(), ++i) {
        if (i >= imp.nconRenumerado->size() || !(*imp.nconRenumerado)[i]) continue;
        t.edit();
        t.setInt(campo, *(*imp.nconRenumerado)[i]);
        t.post();
      }
    } catch (const std::exception& e) {
      throw ErrorImportacion({"CONEX.DBF", TextoError(e, false)});
    }
  }
  // Each day by the weekday it is, which the settings keep whatever its
  // name: its TEXTODIA, else the language's name.
  const std::vector<int> dias = DiasImportados(imp, rejilla.dias);
  const NombresSemana idioma = NombresDelIdioma();
  std::array<int, 7> semana;
  semana.fill(-1);
  for (std::size_t d = 0; d < dias.size() && d < semana.size(); ++d) {
    const auto w = static_cast<std::size_t>(dias[d]);
    semana[d] = dias[d];
    CopiarTexto(config.NombresDias[d], imp.nombresDias[w] ? *imp.nombresDias[w] : idioma[w]);
  }
  CompletarSemana(config, semana, static_cast<int>(dias.size()));
  // The first row that gives a text of an hour row sets it: periods that
  // start together (a recess and its guard) keep the first one's label.
  std::set<std::pair<int, int>> puestos;  // (hour row, text)
  for (const TextoHoraImportado& th : imp.textosHoras) {
    const std::optional<int> fila = FilaTextoHora(th.hora, RejillaDeHoras(imp, rejilla));
    if (!fila || *fila >= NUM_TEXTOS_HORAS) continue;
    TTextoHora& h = config.TextosHoras[*fila];
    auto primero = [&](int texto) { return puestos.insert({*fila, texto}).second; };
    if (th.etiqueta && primero(0)) CopiarTexto(h.Etiqueta, *th.etiqueta);
    if (th.inicio && primero(1)) CopiarConLongitud(h.LonInicio, h.Inicio, *th.inicio);
    if (th.minutos && primero(2)) CopiarConLongitud(h.LonMinutos, h.Minutos, *th.minutos);
  }
}

}  // namespace vardes::intercambio
