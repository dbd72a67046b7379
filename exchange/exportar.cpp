#include "exchange/exportar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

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

}  // namespace

std::vector<FilaSoluc> FilasSolucion(const Modelo& m, bool conTarea) {
  std::vector<FilaSoluc> filas;
  const int celdasDia = 2 * m.Horas;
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
    if (s.Inicio >= 0 && celdasDia > 0) {
      f.dia = s.Inicio / celdasDia + 1;
      f.hora = (s.Inicio % celdasDia + 2) * 0.5;
    }
    f.sesiones = s.Duracion * 0.5;
    filas.push_back(std::move(f));
  }
  return filas;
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

void Exportar(const fs::path& carpetaPrograma, const Modelo& m) {
  const fs::path carpeta = paths::resolveNoCase(carpetaPrograma, "Export");
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  files::StagedFolder preparada(carpeta);
  for (const char* nombre : {"nomasg.dbf", "prof.dbf", "grup.dbf", "aula.dbf", "asig.dbf"})
    CopiarAPreparada(carpetaPrograma, nombre, preparada.path());
  for (const char* nombre : {"prof.dbf", "aula.dbf"})
    if (auto p = paths::findNoCase(preparada.path(), nombre)) ConArchivo(nombre, [&] { QuitarIndeterminados(*p); });
  ConArchivo("Soluc.dbf", [&] { EscribirSoluc(preparada.path() / "Soluc.dbf", FilasSolucion(m, false)); });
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

void ActualizarDiasHoras(const fs::path& ruta, const Modelo& m, const Configuracion& c) {
  // A school's own day plan numbers hours: its rows take each hour's texts
  // (those of its first half-hour row) whether or not there are half hours.
  const auto leida = LeerTabla(ruta.parent_path(), ruta.filename().string(), {});
  const bool porPeriodo = leida && TienePeriodos(*leida);
  dbf::Table t(ruta, dbf::OpenMode::Exclusive);
  const bool textoHor = t.fieldIndex("TEXTOHOR") >= 0;
  const int paso = m.MediasHoras && !porPeriodo ? 1 : 2;
  for (int d = 0; d < m.Dias && d < MAX_DIAS; ++d)
    for (int h = 0; h < 2 * m.Horas && h < NUM_TEXTOS_HORAS; h += paso) {
      const std::string dia = std::to_string(d + 1), hora = std::to_string(h / paso + 1);
      const TTextoHora& th = c.TextosHoras[h];
      const std::string inicio = Texto(th.Inicio), minutos = Texto(th.Minutos);
      const std::string hasta = HoraHasta(inicio, minutos);
      // Periods that start together (a recess and its guard) share the day
      // and hour: each keeps its own label, which one hour row cannot hold.
      int filas = 0;
      for (t.first(); !t.eof(); t.next())
        if (t.row().asString("DIA") == dia && t.row().asString("HORA") == hora) ++filas;
      const bool hallada = filas > 0;
      for (t.first(); !t.eof(); t.next()) {
        if (t.row().asString("DIA") != dia || t.row().asString("HORA") != hora) continue;
        t.edit();
        t.field("TEXTODIA").setString(Texto(c.NombresDias[d]));
        if (textoHor && (filas == 1 || t.row().asString("TEXTOHOR").empty()))
          t.field("TEXTOHOR").setString(Texto(th.Etiqueta));
        t.field("HORADESDE").setString(ConCero(inicio));
        if (!hasta.empty()) t.field("HORAHASTA").setString(ConCero(hasta));
        t.field("MINUTOS").setString(minutos);
        t.post();
      }
      if (hallada) continue;
      t.append();
      t.field("DIA").setString(dia);
      t.field("HORA").setString(hora);
      t.field("DIHO").setString(dia + hora);
      t.field("TEXTODIA").setString(Texto(c.NombresDias[d]));
      t.field("HORADESDE").setString(inicio);
      if (!hasta.empty()) t.field("HORAHASTA").setString(hasta);
      t.field("MINUTOS").setString(minutos);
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
  ConArchivo("SOLUC.DBF", [&] { EscribirSoluc(preparada.path() / "SOLUC.DBF", FilasSolucion(m, true)); });
  if (CopiarAPreparada(carpetaIntercambio, "DIASHORAST.DBF", preparada.path()))
    ConArchivo("DIASHORAST.DBF",
               [&] { ActualizarDiasHoras(*paths::findNoCase(preparada.path(), "DIASHORAST.DBF"), m, config); });
  std::string error;
  if (!preparada.commit(&error)) throw std::runtime_error(error);
}

}  // namespace vardes::intercambio
