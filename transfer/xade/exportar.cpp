// The "exportar" direction of the XADE tool: the readers of the CSV files.
#include <map>
#include <optional>
#include <set>

#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "transfer/common/codigos.h"
#include "transfer/common/lectura.h"
#include "transfer/common/tablas.h"
#include "transfer/xade/archivos.h"
#include "transfer/xade/xade.h"

namespace vardes::transfer::xade {

namespace fs = std::filesystem;

namespace {

constexpr Herramienta kXade = Herramienta::Xade;
using A = ArchivosXade;

struct FilaCurso {
  std::string turno, nivel, curso, nomecurso, codcurso;
};

std::string C(std::string_view s, std::size_t ancho) {
  return Primeros(s, ancho);
}

// What the commit deletes besides replacing the tables: their index files,
// the tables only the Yedra tool writes (its day plan and periods), the
// previous school's solution and the group organizer's result made from it,
// so that nothing of another school stays beside this one's.
std::vector<DefinicionTabla> TablasEscritas() {
  return {TablaConvocaxade(),    TablaCursost(kXade), TablaGrupost(kXade), TablaAsignomt(kXade),
          TablaAsignomt2(kXade), TablaProft(kXade),   TablaAulat(kXade),   TablaAsigt(kXade)};
}

std::vector<std::string> ArchivosQueSobran() {
  std::vector<std::string> r = ArchivosDeLaSolucion();
  for (const std::string& a : ArchivosDelOrganizador()) r.push_back(a);
  r.push_back("JORNADAS.DBF");
  for (const auto& def : TablasEscritas()) r.push_back(ArchivoIndice(def.archivo));
  for (const auto& def : {TablaDiashorast(), TablaDiashorast2(), TablaPeriodos()}) {
    r.push_back(def.archivo);
    r.push_back(ArchivoIndice(def.archivo));
  }
  return r;
}

}  // namespace

struct ExportacionXade::Estado {
  fs::path carpeta;
  ArchivosXade archivos;
  std::optional<files::StagedFolder> staged;
  std::string convocatoria;
  bool faltan = false;  // a source file was missing: nothing is moved in

  std::vector<FilaCurso> cursos;
  std::vector<FilaGrupost> grupost;
  std::vector<FilaAsignomt> asignomt;
  std::vector<FilaAsignomt2> asignomt2;
  std::vector<FilaProft> proft;
  std::vector<FilaAulat> aulat;
  std::vector<FilaAsigt> asigt;
  // Codes longer than the tables keep, each given one of its own and named.
  CodigosLargos largos;
  // XADE's code of each course by the one CURSOST holds (another only for a long one).
  std::map<std::string, std::string> xadeDeCurso;
  // The code each activity read has in ASIGNOMT, by XADE's code.
  std::map<std::string, std::string> tareas;

  bool Falta(Interlocutor& io, const char* archivo, const char* mensaje) {
    if (archivos.Existe(archivo)) return false;
    io.Advertir(mensaje);
    faltan = true;
    return true;
  }

  void LeerCursosEditados();
  void LeerGrupos(Interlocutor& io);
  void LeerSubgrupos(Interlocutor& io);
  void LeerMateriasXade(Interlocutor& io);
  void LeerOferta(const std::vector<LineaCsv>& lineas, bool soloCursos, ListaCodigos& dados, ListaCodigos& leidos);
  void LeerActividades();
  void AjustarTareas();
  void LeerProfesores(Interlocutor& io);
  void LeerAulas(Interlocutor& io);
  void LeerAsignaciones();
  void Escribir(const fs::path& destino) const;
};

ExportacionXade::ExportacionXade(Interlocutor& io) : io_(io) {}
ExportacionXade::~ExportacionXade() = default;

fs::path ExportacionXade::TablaConvocatorias() const {
  return e_ && e_->staged ? e_->staged->path() / TablaConvocaxade().archivo : fs::path();
}

fs::path ExportacionXade::TablaCursos() const {
  return e_ && e_->staged ? e_->staged->path() / TablaCursost(kXade).archivo : fs::path();
}

std::string ExportacionXade::CodigoXade(const std::string& enTabla) const {
  if (!e_) return enTabla;
  const auto it = e_->xadeDeCurso.find(enTabla);
  return it == e_->xadeDeCurso.end() ? enTabla : it->second;
}

Resultado ExportacionXade::Empezar(const fs::path& carpeta) {
  std::error_code ec;
  if (carpeta.empty() || !fs::is_directory(carpeta, ec)) {
    io_.Advertir("No existe la carpeta");
    return Resultado::FaltaEntrada;
  }
  e_ = std::make_unique<Estado>();
  e_->carpeta = carpeta;
  try {
    e_->archivos.Leer(carpeta);
    // A table the run could not replace is refused before the user's steps.
    std::vector<std::string> cambian = ArchivosQueSobran();
    for (const auto& def : TablasEscritas()) cambian.push_back(def.archivo);
    ComprobarReemplazables(CarpetaIntercambio(), cambian);
    e_->staged.emplace(CarpetaIntercambio());
    fs::path convocatorias = CrearTabla(e_->staged->path(), TablaConvocaxade());
    if (e_->Falta(io_, A::kConvocatorias, "No existe archivo de Convocatorias(convocatoriasCentro.CSV)"))
      return Resultado::FaltaArchivo;
    std::vector<LineaCsv> lineas = e_->archivos.Datos(A::kConvocatorias);
    dbf::Table t(convocatorias);
    for (const LineaCsv& l : lineas) {
      t.append();
      t.field("CONVOCATORIA").setString(l.Valor(0));
      t.field("DESCRIPCION").setString(l.Valor(1));
      t.post();
    }
  } catch (const ErrorEntrada& ex) {
    e_.reset();
    io_.Advertir(ex.what());
    return Resultado::EntradaErronea;
  } catch (const std::exception& ex) {
    e_.reset();
    io_.Advertir(std::string("No se han podido escribir las tablas de intercambio: ") + TextoError(ex));
    return Resultado::Fallo;
  }
  return Resultado::EnCurso;
}

// Each course of the convocatoria once, with the course name of its first group.
Resultado ExportacionXade::Continuar(const std::string& convocatoria) {
  if (!e_ || !e_->staged) return Resultado::Fallo;
  e_->convocatoria = C(convocatoria, 10);
  fs::path cursos = CrearTabla(e_->staged->path(), TablaCursost(kXade));
  if (e_->Falta(io_, A::kGrupos, "No existe archivo de Grupos(gruposCentro.CSV)")) return Resultado::EnCurso;
  // Each course once by its whole code; a code longer than CODCURSO keeps
  // gets one of its own there.
  const std::vector<LineaCsv> grupos = e_->archivos.Datos(A::kGrupos);
  std::vector<const LineaCsv*> lineas;
  std::set<std::string> vistos;
  ListaCodigos dados(true);
  for (const LineaCsv& l : grupos)
    if (C(l.Valor(0), 10) == e_->convocatoria && vistos.insert(l.Valor(1)).second) {
      lineas.push_back(&l);
      if (l.Valor(1).size() <= kAnchoCodigo) dados.Anadir(l.Valor(1));
    }
  {
    dbf::Table t(cursos);
    for (const LineaCsv* l : lineas) {
      const std::string& codigo = l->Valor(1);
      const std::string dado = codigo.size() > kAnchoCodigo ? e_->largos.Dar(dados, codigo, "curso") : codigo;
      e_->xadeDeCurso[dado] = codigo;
      t.append();
      t.field("NOMECURSO").setString(l->Valor(4));
      t.field("CODCURSO").setString(dado);
      t.post();
    }
  }
  // A convocatoria without groups would be a school without courses, groups
  // or lines: refused, as a file without rows is, and nothing is written.
  if (vistos.empty()) {
    e_.reset();
    io_.Advertir("El archivo «" + std::string(A::kGrupos) + "» no tiene ningún grupo de la convocatoria «" +
                 text::cp1252ToUtf8(C(convocatoria, 10)) +
                 "»: no hay cursos ni grupos que traspasar. Elija otra convocatoria o exporte de nuevo desde XADE.");
    return Resultado::EntradaErronea;
  }
  return Resultado::EnCurso;
}

Resultado ExportacionXade::Aceptar() {
  if (!e_ || !e_->staged) return Resultado::Fallo;
  try {
    e_->LeerCursosEditados();
    for (const FilaCurso& c : e_->cursos)
      if (c.nivel.empty() || c.curso.empty()) {
        nivelesIncompletos_ = true;
        return Resultado::EnCurso;
      }
    nivelesIncompletos_ = false;
    {
      CursorOcupado cursor(io_);
      e_->LeerGrupos(io_);
      e_->LeerSubgrupos(io_);
      e_->LeerMateriasXade(io_);
      e_->LeerProfesores(io_);
      e_->LeerAulas(io_);
      e_->LeerAsignaciones();
      if (!e_->faltan) {
        // The codes that changed are named before anything is written.
        if (!e_->largos.Vacio()) io_.Informar(e_->largos.Aviso());
        e_->Escribir(e_->staged->path());
        ConfirmarTablas(*e_->staged, ArchivosQueSobran());
      }
    }
  } catch (const std::exception& ex) {
    io_.Advertir(std::string("No se han podido escribir las tablas de intercambio: ") + TextoError(ex));
    return Resultado::Fallo;
  }
  bool faltan = e_->faltan;
  e_.reset();
  if (faltan) {
    io_.Informar("Proceso finalizado\n\nFaltan archivos de XADE: la carpeta de intercambio no se ha modificado.");
    return Resultado::HechoConFaltas;
  }
  io_.Informar("Proceso finalizado");
  return Resultado::Hecho;
}

// The courses as the user left them in the level grid (deleted rows gone).
void ExportacionXade::Estado::LeerCursosEditados() {
  cursos.clear();
  TablaLeida t =
      LeerTabla(staged->path(), TablaCursost(kXade).archivo, {"TURNO", "NIVEL", "CURSO", "NOMECURSO", "CODCURSO"});
  for (int i = 0; i < t.Filas(); ++i) {
    const std::string& codigo = t.Texto(i, "CODCURSO");
    const auto xade = xadeDeCurso.find(codigo);
    cursos.push_back({t.Texto(i, "TURNO"), t.Texto(i, "NIVEL"), t.Texto(i, "CURSO"), t.Texto(i, "NOMECURSO"),
                      xade == xadeDeCurso.end() ? codigo : xade->second});
  }
}

// Groups of the convocatoria whose course is in the level grid. The
// abbreviation is level + course + group name, made unique with a letter.
void ExportacionXade::Estado::LeerGrupos(Interlocutor& io) {
  if (Falta(io, A::kGrupos, "No existe archivo de Grupos (gruposCentro.CSV)")) return;
  ListaCodigos dados(false);
  for (const LineaCsv& l : archivos.Datos(A::kGrupos)) {
    if (C(l.Valor(0), 10) != convocatoria) continue;
    const FilaCurso* curso = nullptr;
    for (const FilaCurso& c : cursos)
      if (c.nomecurso == C(l.Valor(4), 50)) {
        curso = &c;
        break;
      }
    if (!curso) continue;
    std::string candidato = C(curso->nivel + curso->curso + l.Valor(3), 10);
    std::string base = candidato.size() >= 10 ? candidato.substr(0, 9) : candidato;
    std::string abrev = PrimeroLibre(dados, [&](int i) {
      if (i == 0) return candidato;
      if (i <= 25) return base + static_cast<char>('A' + i - 1);
      return Ajustar10(base + std::to_string(i - 25));
    });
    grupost.push_back({abrev, curso->turno, curso->nivel, curso->curso, C(l.Valor(3), 2),
                       C(l.Valor(4) + " / " + l.Valor(3), 80), C(l.Valor(2), 15), "", C(l.Valor(1), 15),
                       C(l.Valor(3), 100), C(l.Valor(5), 100), "", "", C(l.Valor(4), 100)});
  }
}

// Subgroups after their groups: the parent's abbreviation and a number.
void ExportacionXade::Estado::LeerSubgrupos(Interlocutor& io) {
  if (!archivos.Existe(A::kSubgrupos)) {
    io.Advertir("No existe archivo de Sub-Grupos (subgruposCentro.CSV)");
    return;
  }
  ListaCodigos abrevs(true);
  for (const FilaGrupost& g : grupost) abrevs.Anadir(g.abrev);
  for (const LineaCsv& l : archivos.Datos(A::kSubgrupos)) {
    std::string codigo = C(l.Valor(0), 15);
    std::size_t p = 0;
    while (p < grupost.size() && grupost[p].codgru != codigo) ++p;
    if (p == grupost.size()) continue;
    FilaGrupost sub = grupost[p];
    sub.abrev = PrimeroLibre(abrevs, [&](int i) { return Ajustar10(grupost[p].abrev + std::to_string(i + 1)); });
    sub.grupo = sub.abrev.substr(sub.abrev.size() - 1);
    sub.codsubgru = C(l.Valor(1), 15);
    sub.nomesubgru = C(l.Valor(3), 100);
    sub.nomeabrevsubgru = C(l.Valor(4), 100);
    sub.descrip = C(l.Valor(2) + " (" + l.Valor(3) + ")", 80);
    grupost.push_back(std::move(sub));
  }
}

void ExportacionXade::Estado::LeerMateriasXade(Interlocutor& io) {
  if (Falta(io, A::kMateriasCentro, "No existe archivo de Materias Centro (materiasHorarioOfertaCentro.CSV)")) return;
  asignomt.clear();
  asignomt2.clear();
  ListaCodigos dados(false), leidos(true);
  LeerOferta(archivos.Datos(A::kMateriasCentro), false, dados, leidos);
  if (Falta(io, A::kMateriasXeral, "No existe archivo de Materias Generales (materiasHorarioOfertaXeral.CSV)")) return;
  LeerOferta(archivos.Datos(A::kMateriasXeral), true, dados, leidos);
  if (Falta(io, A::kActividades, "No existe archivo de Actividades (actividadesProfesor.CSV)")) return;
  LeerActividades();
  AjustarTareas();
}

// One subject row per subject code as read, one offer row per line.
void ExportacionXade::Estado::LeerOferta(const std::vector<LineaCsv>& lineas, bool soloCursos, ListaCodigos& dados,
                                         ListaCodigos& leidos) {
  std::set<std::string> codigosCurso;
  for (const FilaCurso& c : cursos) codigosCurso.insert(c.codcurso);
  for (const LineaCsv& l : lineas) {
    const std::string &v3 = l.Valor(3), &v4 = l.Valor(4);
    if (soloCursos && !codigosCurso.count(l.Valor(1)) && l.Valor(2) == "0") continue;
    // The activity's whole code, which AjustarTareas makes the one ASIGNOMT gives it.
    std::string tarea = l.Valor(2) == "0" ? "" : l.Valor(2);
    FilaAsignomt2 oferta{"",    C(v3, 10),          C(v4, 80), C(l.Valor(0), 20), C(l.Valor(1), 20),
                         tarea, C(l.Valor(5), 100), false};
    if (leidos.Contiene(v3)) {
      for (const FilaAsignomt& a : asignomt)
        if (a.codlargo2 == C(v3, 50)) {
          oferta.cod = a.cod;
          oferta.codlargo = a.codlargo;
          asignomt2.push_back(oferta);
          break;
        }
      continue;
    }
    // A code longer than COD keeps gets one of its own that keeps its end,
    // as the rooms' and the Yedra tool's do (MATEMATICASESO and
    // MATEMATICASBAC stay apart); one that fits keeps itself unless another
    // subject has it, in any letter case. Each one changed is named.
    if (v3.size() > kAnchoCodigo) {
      oferta.cod = largos.Dar(dados, v3, "asignatura");
    } else {
      std::string codigo = v3;
      if (codigo.size() < 2) codigo = Primeros(v4, 1) + Iniciales(v4);
      if (codigo.size() > 10) codigo = QuitarBlancos(Primeros(codigo, 10));
      oferta.cod = PrimeroLibre(
          dados, [&](int i) { return i == 0 ? codigo : Ajustar10(QuitarBlancos(codigo + std::to_string(i))); });
      if (oferta.cod != codigo) largos.NombrarRepetido(codigo, oferta.cod, "asignatura");
    }
    leidos.Anadir(v3);
    // Its long abbreviation is unique too: the code it was given (its own,
    // unless named above).
    oferta.codlargo = oferta.cod;
    asignomt.push_back({oferta.cod, oferta.codlargo, C(v4, 80), tarea, C(v3, 50), false});
    asignomt2.push_back(oferta);
  }
}

// Activities not yet among the subject codes; the first such line is the
// file's header. An activity is read once by its whole code; one longer than
// COD keeps gets a code of its own, which no other row of ASIGNOMT has.
void ExportacionXade::Estado::LeerActividades() {
  std::set<std::string> codigos;
  ListaCodigos dados(false);
  for (const FilaAsignomt& a : asignomt) {
    codigos.insert(a.cod);
    dados.Anadir(a.cod);
  }
  const std::vector<LineaCsv> lineas = archivos.Todas(A::kActividades);
  for (const LineaCsv& l : lineas)
    if (l.Valor(0).size() <= kAnchoCodigo) dados.Anadir(l.Valor(0));
  bool cabecera = false;
  for (const LineaCsv& l : lineas) {
    const std::string& codigo = l.Valor(0);
    if (codigo.size() <= kAnchoCodigo ? codigos.count(codigo) > 0 : tareas.count(codigo) > 0) continue;
    if (!cabecera) {
      cabecera = true;
      continue;
    }
    const std::string cod = codigo.size() > kAnchoCodigo ? largos.Dar(dados, codigo, "actividad") : codigo;
    asignomt.push_back({cod, C(l.Valor(1), 10), C(l.Valor(2), 80), cod, C(l.Valor(1), 50), true});
    asignomt2.push_back({cod, C(l.Valor(1), 10), C(l.Valor(2), 80), "", "", cod, "", true});
    codigos.insert(cod);
    tareas.emplace(codigo, cod);
  }
}

// The activity of each subject and offer as ASIGNOMT gives it (the first ten
// characters of one no activity row has).
void ExportacionXade::Estado::AjustarTareas() {
  auto ajustar = [&](std::string& tarea) {
    const auto it = tareas.find(tarea);
    tarea = it != tareas.end() ? it->second : C(tarea, 10);
  };
  for (FilaAsignomt& a : asignomt) ajustar(a.codtarea);
  for (FilaAsignomt2& o : asignomt2) ajustar(o.codtarea);
}

// Teachers once per employee key; the abbreviation is the capitals of the name.
void ExportacionXade::Estado::LeerProfesores(Interlocutor& io) {
  if (Falta(io, A::kProfesores, "No existe archivo de profesores (profesoresGrupoCentro.csv)")) return;
  ListaCodigos dados(false), claves(true);
  std::set<std::string> empleados;
  const std::vector<LineaCsv> lineas = archivos.Datos(A::kProfesores);
  for (const LineaCsv& l : lineas)
    if (l.Valor(0).size() <= kAnchoCodigo) claves.Anadir(l.Valor(0));
  for (const LineaCsv& l : lineas) {
    // Once per whole key; a key longer than X_EMPLEADO keeps gets one of its own.
    if (!empleados.insert(l.Valor(0)).second) continue;
    const std::string clave =
        l.Valor(0).size() > kAnchoCodigo ? largos.Dar(claves, l.Valor(0), "clave de profesor") : l.Valor(0);
    // A name without capitals A to Z would give an empty abbreviation, which
    // names no teacher in the generator.
    std::string capitales = SoloMayusculas(l.Valor(2));
    if (capitales.empty()) capitales = "P";
    std::string abrev = PrimeroLibre(dados, [&](int i) {
      return i == 0 ? C(capitales, 10) : Ajustar10(Primeros(capitales, 3) + std::to_string(i));
    });
    if (l.Valor(2).size() > 80) largos.NombrarCortado(l.Valor(2), 80, "profesor");
    proft.push_back({abrev, C(l.Valor(2), 80), clave});
  }
}

// Rooms once per whole code; a code longer than CODAULA keeps gets one of its
// own, which the abbreviation starts from. Each room keeps its own code as
// its abbreviation: one another room already has in other letter case
// ("a103" beside "A103") gets a new one, which no room's own code is, named.
void ExportacionXade::Estado::LeerAulas(Interlocutor& io) {
  if (Falta(io, A::kAulas, "No existe archivo de Aulas (aulasCentro.CSV)")) return;
  ListaCodigos propios(true);
  std::set<std::string> vistos;
  const std::vector<LineaCsv> lineas = archivos.Datos(A::kAulas);
  for (const LineaCsv& l : lineas)
    if (l.Valor(0).size() <= kAnchoCodigo) propios.Anadir(l.Valor(0));
  std::vector<std::pair<std::string, const LineaCsv*>> aulas;  // (code, line), once per whole code
  for (const LineaCsv& l : lineas) {
    if (!vistos.insert(l.Valor(0)).second) continue;
    const std::string codigo = l.Valor(0).size() > kAnchoCodigo ? largos.Dar(propios, l.Valor(0), "aula") : l.Valor(0);
    aulas.emplace_back(codigo, &l);
  }
  // Every room's own code is taken before any other is given out.
  ListaCodigos dados(false), duenos(false);
  for (const auto& [codigo, l] : aulas) dados.Anadir(codigo);
  for (const auto& [codigo, l] : aulas) {
    std::string abrev = codigo;
    if (duenos.Contiene(codigo)) {
      abrev = PrimeroLibre(dados, [&dado = codigo](int i) {
        return i == 0 ? dado : Ajustar10(QuitarBlancos(Primeros(dado, 3) + std::to_string(i)));
      });
      largos.NombrarRepetido(codigo, abrev, "aula");
    }
    duenos.Anadir(codigo);
    if (l->Valor(1).size() > 80) largos.NombrarCortado(l->Valor(1), 80, "aula");
    aulat.push_back({abrev, C(l->Valor(1), 80), codigo});
  }
}

// Every subject offered in a group's course, four one-hour sessions a week.
void ExportacionXade::Estado::LeerAsignaciones() {
  std::set<std::string> actividades, hechas;
  for (const FilaAsignomt& a : asignomt)
    if (a.estarea) actividades.insert(a.cod);
  for (const FilaGrupost& g : grupost) {
    if (!QuitarBlancos(g.codsubgru).empty()) continue;
    for (const FilaAsignomt2& o : asignomt2) {
      if (C(o.codcurso, 15) != g.codcurso || !hechas.insert(Clave2(o.cod, g.abrev)).second) continue;
      asigt.push_back({o.cod, g.abrev, g.turno, g.nivel, g.curso, g.grupo, g.codgru, g.codcurso,
                       actividades.count(o.codtarea) ? o.codtarea : ""});
    }
  }
}

void ExportacionXade::Estado::Escribir(const fs::path& destino) const {
  EscribirFilas(destino, FilasGrupost(), grupost);
  EscribirFilas(destino, FilasAsignomt(), asignomt);
  EscribirFilas(destino, FilasAsignomt2(), asignomt2);
  EscribirFilas(destino, FilasProft(), proft);
  EscribirFilas(destino, FilasAulat(), aulat);
  EscribirFilas(destino, FilasAsigt(), asigt);
}

}  // namespace vardes::transfer::xade
