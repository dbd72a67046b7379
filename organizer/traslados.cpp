#include "organizer/traslados.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The values of a row that a find-or-add needs, taken before the row changes.
struct Origen {
  std::string Opcion;
  bool Repite = false;
  std::vector<std::string> Slots;  // ASIG1..ASIG20 as stored, empty ones included
  std::vector<std::string> Asignaturas;

  explicit Origen(const dbf::RowView& f)
      : Opcion(f.asString("OPCION")), Repite(f.asBool("REPITE")), Asignaturas(AsignaturasDeFila(f)) {
    for (int k = 1; k <= NUM_ASIG; ++k) Slots.push_back(f.asString(Campo("ASIG", k)));
  }
  explicit Origen(const FilaTipoEnGrupo& f) : Opcion(f.Opcion), Repite(f.Repite), Slots(f.Asignaturas) {
    for (const std::string& a : Slots)
      if (!a.empty()) Asignaturas.push_back(a);
  }
  bool Igual(const dbf::RowView& f) const {
    return f.asString("OPCION") == Opcion && f.asBool("REPITE") == Repite &&
           MismoConjunto(AsignaturasDeFila(f), Asignaturas);
  }
};

void SumarAlumnos(dbf::Table& t, long long cambio) {
  t.edit();
  t.field("NALUM").setInt(t.row().asInt("NALUM") + cambio);
  t.post();
}

// A class of a subject: the division and connection letters of its rows.
struct Clase {
  std::string Div, Con;
  int Alumnos = 0;  // a lettered division: its students of every group; no letter: of the group
  bool operator==(const Clase& o) const { return Div == o.Div && Con == o.Con; }
};

// The classes group `grupo` has of each subject (upper case) in N order, and
// the subjects some group has in a division or a connection.
struct ClasesDelCurso {
  std::map<std::string, std::vector<Clase>> DelGrupo;
  std::set<std::string> ConDivisiones;

  ClasesDelCurso(dbf::Table& tipgrup2, const std::string& grupo) {
    std::map<std::pair<std::string, std::string>, int> porDivision;  // (subject, letter) over every group
    for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
      const dbf::RowView f = tipgrup2.row();
      const bool delGrupo = f.asString("GRUPO") == grupo;
      const int nalum = static_cast<int>(f.asInt("NALUM"));
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const std::string asig = text::toUpper1252(f.asString(Campo("ASIG", k)));
        if (asig.empty()) continue;
        const Clase c{f.asString(Campo("DIV", k)), f.asString(Campo("CON", k))};
        if (!c.Div.empty()) porDivision[{asig, c.Div}] += nalum;
        if (!c.Div.empty() || !c.Con.empty()) ConDivisiones.insert(asig);
        if (!delGrupo) continue;
        std::vector<Clase>& clases = DelGrupo[asig];
        auto it = std::find(clases.begin(), clases.end(), c);
        if (it == clases.end()) it = clases.insert(clases.end(), c);
        if (c.Div.empty()) it->Alumnos += nalum;
      }
    }
    for (auto& [asig, clases] : DelGrupo)
      for (Clase& c : clases)
        if (!c.Div.empty()) c.Alumnos = porDivision[{asig, c.Div}];
  }
};

// The students each subject may hold in a division (MAXALUM; 0: no limit).
std::map<std::string, int> MaximosDeAsignaturas(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  std::map<std::string, int> maximos;
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    maximos.emplace(text::toUpper1252(asigcur.row().asString("ASIG")),
                    static_cast<int>(asigcur.row().asInt("MAXALUM")));
  return maximos;
}

// The classes a new row's subjects may join: per slot, the group's classes of
// its subject (none: the group has no class of it).
using Opciones = std::vector<const std::vector<Clase>*>;

Opciones OpcionesDeClase(const Origen& s, const ClasesDelCurso& clases) {
  Opciones o;
  for (const std::string& asig : s.Slots) {
    const auto it = asig.empty() ? clases.DelGrupo.end() : clases.DelGrupo.find(text::toUpper1252(asig));
    o.push_back(it == clases.DelGrupo.end() ? nullptr : &it->second);
  }
  return o;
}

// One class for each slot that has some, no two in one connection (a student
// attends one class at a time; a class without a connection meets no other);
// for each slot in turn the classes with room for `m` more come first, then
// the others, each in N order. Nothing when the connections allow no choice.
std::optional<std::vector<const Clase*>> ElegirClases(const Opciones& opciones, const std::vector<std::string>& slots,
                                                      int m, const std::map<std::string, int>& maximos) {
  std::vector<std::vector<const Clase*>> orden(opciones.size());
  for (std::size_t k = 0; k < opciones.size(); ++k) {
    if (!opciones[k]) continue;
    const auto maximo = maximos.find(text::toUpper1252(slots[k]));
    const int tope = maximo == maximos.end() ? 0 : maximo->second;
    for (const bool cabe : {true, false})
      for (const Clase& x : *opciones[k])
        if ((tope <= 0 || x.Alumnos + m <= tope) == cabe) orden[k].push_back(&x);
  }
  std::vector<const Clase*> elegidas(opciones.size(), nullptr);
  std::set<std::string> ocupadas;
  std::function<bool(std::size_t)> elegir = [&](std::size_t k) {
    if (k == orden.size()) return true;
    if (orden[k].empty()) return elegir(k + 1);
    for (const Clase* x : orden[k]) {
      if (!x->Con.empty() && ocupadas.count(x->Con)) continue;
      if (!x->Con.empty()) ocupadas.insert(x->Con);
      elegidas[k] = x;
      if (elegir(k + 1)) return true;
      if (!x->Con.empty()) ocupadas.erase(x->Con);
    }
    elegidas[k] = nullptr;
    return false;
  };
  if (!elegir(0)) return std::nullopt;
  return elegidas;
}

// "A", "A y B", "A, B y C".
std::string Enumerar(const std::vector<std::string>& v) {
  std::string t;
  for (std::size_t i = 0; i < v.size(); ++i) t += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
  return t;
}

// Why no choice exists: the fewest subjects whose classes cannot all be in
// different connections, and those connections.
std::string SinEleccion(const Opciones& opciones, const std::vector<std::string>& slots, const std::string& grupo) {
  auto posible = [&](const std::vector<std::size_t>& tomadas) {
    Opciones o(opciones.size(), nullptr);
    for (std::size_t k : tomadas) o[k] = opciones[k];
    return ElegirClases(o, slots, 0, {}).has_value();
  };
  std::vector<std::size_t> tomadas;
  for (std::size_t k = 0; k < opciones.size() && posible(tomadas); ++k)
    if (opciones[k]) tomadas.push_back(k);
  // The last one taken is needed; each of the others is left out when the rest still fail.
  for (std::size_t i = tomadas.empty() ? 0 : tomadas.size() - 1; i-- > 0;) {
    std::vector<std::size_t> sin;
    for (std::size_t j = 0; j < tomadas.size(); ++j)
      if (j != i) sin.push_back(tomadas[j]);
    if (!posible(sin)) tomadas = sin;
  }
  std::vector<std::string> asignaturas;
  std::set<std::string> conexiones;
  for (std::size_t k : tomadas) {
    asignaturas.push_back(text::cp1252ToUtf8(slots[k]));
    for (const Clase& x : *opciones[k])
      if (!x.Con.empty()) conexiones.insert(text::cp1252ToUtf8(x.Con));
  }
  const bool una = conexiones.size() == 1;
  return "No se puede trasladar al grupo " + text::cp1252ToUtf8(grupo) + ": sus clases de " + Enumerar(asignaturas) +
         (una ? " están todas en la conexión " : " solo están en las conexiones ") +
         Enumerar({conexiones.begin(), conexiones.end()}) +
         ", y un alumno no puede ir a dos clases a la vez. Elija otro grupo o cambie esas clases con \"Editar\".";
}

// The group's row of the same kind as `s`, made current; false when it has none.
bool FilaDelGrupo(dbf::Table& tipgrup2, const Origen& s, const std::string& grupo) {
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next())
    if (tipgrup2.row().asString("GRUPO") == grupo && s.Igual(tipgrup2.row())) return true;
  return false;
}

// The classes each new row of the group takes, one per slot (none: the group
// has no class of its subject); nothing when the group has a row of that kind.
using Eleccion = std::optional<std::vector<const Clase*>>;

// Chooses, before anything moves, the classes for `m` students of `s` who
// would need a new row in the group, and counts them in those classes (or in
// the classes of the group's row they join) for the next choice. Refused when
// their subjects' classes cannot be in different connections.
Eleccion ElegirParaGrupo(dbf::Table& tipgrup2, ClasesDelCurso& clases, const Origen& s, int m, const std::string& grupo,
                         const std::map<std::string, int>& maximos) {
  std::vector<Clase*> contadas;
  Eleccion elegidas;
  auto clase = [&](const std::string& asig, const Clase& c) -> Clase* {
    const auto it = clases.DelGrupo.find(text::toUpper1252(asig));
    if (it == clases.DelGrupo.end()) return nullptr;
    const auto x = std::find(it->second.begin(), it->second.end(), c);
    return x == it->second.end() ? nullptr : &*x;
  };
  if (FilaDelGrupo(tipgrup2, s, grupo)) {
    const dbf::RowView f = tipgrup2.row();
    for (int k = 1; k <= NUM_ASIG; ++k)
      contadas.push_back(
          clase(f.asString(Campo("ASIG", k)), {f.asString(Campo("DIV", k)), f.asString(Campo("CON", k))}));
  } else {
    const Opciones opciones = OpcionesDeClase(s, clases);
    elegidas = ElegirClases(opciones, s.Slots, m, maximos);
    if (!elegidas) throw ErrorGrupos(SinEleccion(opciones, s.Slots, grupo));
    for (std::size_t k = 0; k < elegidas->size(); ++k)
      contadas.push_back((*elegidas)[k] ? clase(s.Slots[k], *(*elegidas)[k]) : nullptr);
  }
  for (Clase* c : contadas)
    if (c) c->Alumnos += m;
  return elegidas;
}

// Adds `m` students of `s` to the group's row of the same kind, or to a new row
// that takes the classes chosen for it.
void AnadirAGrupo(dbf::Table& tipgrup2, const Origen& s, int m, const std::string& grupo, const std::string& tnc,
                  ContadoresTipos& c, const ClasesDelCurso& clases, const Eleccion& elegidas, SinDivision& sin) {
  if (FilaDelGrupo(tipgrup2, s, grupo)) return SumarAlumnos(tipgrup2, m);
  const std::vector<const Clase*>& elegida = elegidas.value();  // the group had no row of the kind
  tipgrup2.append();
  tipgrup2.field("N").setInt(++c.UltimoNTipGrup);
  tipgrup2.field("NALUM").setInt(m);
  tipgrup2.field("OPCION").setString(s.Opcion);
  tipgrup2.field("REPITE").setBool(s.Repite);
  tipgrup2.field("GRUPO").setString(grupo);
  tipgrup2.field("TNC").setString(tnc);
  tipgrup2.field("TNCG").setString(tnc + grupo);
  bool sinClase = false;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const std::string& asig = s.Slots[static_cast<std::size_t>(k - 1)];
    if (asig.empty()) continue;
    tipgrup2.field(Campo("ASIG", k)).setString(asig);
    const Clase* x = elegida[static_cast<std::size_t>(k - 1)];
    if (!x) {
      // The group has no class of it: a class of its own, which is a fault only
      // where the course teaches the subject in divisions.
      if (clases.ConDivisiones.count(text::toUpper1252(asig))) {
        sinClase = true;
        if (!EnLista(sin.Asignaturas, asig)) sin.Asignaturas.push_back(asig);
      }
      continue;
    }
    tipgrup2.field(Campo("DIV", k)).setString(x->Div);
    tipgrup2.field(Campo("CON", k)).setString(x->Con);
  }
  if (sinClase) sin.Alumnos += m;
  tipgrup2.post();
}

// The students a group of the course may hold (MAXALUM of cursos.dbf; 0: no limit).
int MaximoPorGrupo(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table cursos;
  AbrirTabla(cursos, carpeta, CURSOS);
  int maximo = 0;
  ConTabla(cursos.path(), [&] {
    FiltrarCurso(cursos, tnc);
    for (cursos.first(); !cursos.eof(); cursos.next()) maximo = static_cast<int>(cursos.row().asInt("MAXALUM"));
  });
  return maximo;
}

// Adds `m` students of `r` to the type of the same kind, or to a new type that
// keeps r's subjects taken by the course's active students, in r's slots.
bool AnadirATipos(dbf::Table& tipos2, const Origen& r, int m, const std::string& tnc, ContadoresTipos& c,
                  const ListasTipos& listas) {
  for (tipos2.first(); !tipos2.eof(); tipos2.next())
    if (r.Igual(tipos2.row())) {
      SumarAlumnos(tipos2, m);
      return false;
    }
  tipos2.append();
  tipos2.field("N").setInt(++c.UltimoNTipos);
  tipos2.field("NALUM").setInt(m);
  tipos2.field("OPCION").setString(r.Opcion);
  tipos2.field("REPITE").setBool(r.Repite);
  tipos2.field("TNC").setString(tnc);
  for (const std::string& s : listas.AsigAlumnosActivos)
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (text::equalsNoCase1252(r.Slots[static_cast<std::size_t>(k - 1)], s))
        tipos2.field(Campo("ASIG", k)).setString(r.Slots[static_cast<std::size_t>(k - 1)]);
  tipos2.post();
  return true;
}

void ComprobarNumero(int numero, int maximo) {
  if (auto error = ErrorNumeroTraslado(numero, maximo)) throw ErrorGrupos(*error);
}

// Sum of NALUM over the rows whose `campo` equals `valor`.
int Total(dbf::Table& t, const char* campo, const std::string& valor) {
  int total = 0;
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString(campo) == valor) total += static_cast<int>(t.row().asInt("NALUM"));
  return total;
}

}  // namespace

std::optional<std::string> ErrorNumeroTraslado(int numero, int maximo) {
  if (numero < 1 || numero > maximo) return "Número de alumnos incorrecto";
  return std::nullopt;
}

std::optional<PropuestaTraslado> ProponerAGrupo(const fs::path& carpetaDatos, SeleccionVista s) {
  dbf::Table tipos2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  tipos2.setTag("N");
  if (!tipos2.findKey({s.N})) return std::nullopt;
  if (!s.Cabecera)
    return PropuestaTraslado{"Trasladar SubTipo a Grupo", tipos2.row().asString("ASIGS"),
                             static_cast<int>(tipos2.row().asInt("NALUM"))};
  const std::string tipo = tipos2.row().asString("ASIGSCU");
  return PropuestaTraslado{"Trasladar Tipo a Grupo", tipo, Total(tipos2, "ASIGSCU", tipo)};
}

std::string AvisoSinDivision(const SinDivision& s, const std::string& grupo) {
  if (s.Alumnos == 0) return {};
  const bool uno = s.Alumnos == 1, una = s.Asignaturas.size() == 1;
  std::string lista;
  for (const std::string& a : s.Asignaturas) lista += (lista.empty() ? "" : ", ") + text::cp1252ToUtf8(a);
  return std::to_string(s.Alumnos) + (uno ? " alumno trasladado al grupo " : " alumnos trasladados al grupo ") +
         text::cp1252ToUtf8(grupo) + (uno ? " queda" : " quedan") + " sin división en " + lista + ": el grupo no " +
         (una ? "tiene clase de esa asignatura" : "tiene clase de esas asignaturas") +
         ". Asígnela con \"Editar\" o con la organización automática.";
}

SinDivision TrasladarAGrupo(const fs::path& carpetaDatos, const std::string& tnc, SeleccionVista s, int numero,
                            const std::string& grupoEscrito, ContadoresTipos& contadores) {
  SinDivision sin;
  const std::optional<PropuestaTraslado> p = ProponerAGrupo(carpetaDatos, s);
  if (!p) return sin;
  ComprobarNumero(numero, p->Maximo);
  std::string grupo(text::trim(grupoEscrito));
  const std::map<std::string, int> maximos = MaximosDeAsignaturas(carpetaDatos, tnc);
  const int maximo = MaximoPorGrupo(carpetaDatos, tnc);
  dbf::Table tipos2, tipgrup2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipos2.setTag("N");
  tipgrup2.setTag("N");
  // A group the course has, typed in other letter case, is that group: no two
  // groups of a course have names that differ only in case.
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next())
    if (text::equalsNoCase1252(tipgrup2.row().asString("GRUPO"), grupo)) {
      grupo = tipgrup2.row().asString("GRUPO");
      break;
    }
  ConTabla(tipgrup2.path(), [&] {
    tipos2.findKey({s.N});
    const std::string tipo = tipos2.row().asString("ASIGSCU");
    // The sub-types the students come from, in N order, and how many of each.
    std::vector<std::pair<dbf::Bookmark, int>> tomas;
    int quedan = numero;
    for (s.Cabecera ? tipos2.first() : void(); !tipos2.eof() && quedan > 0; tipos2.next()) {
      const int nalum = static_cast<int>(tipos2.row().asInt("NALUM"));
      if (s.Cabecera && (tipos2.row().asString("ASIGSCU") != tipo || nalum < 1)) continue;
      tomas.emplace_back(tipos2.bookmark(), std::min(nalum, quedan));
      quedan -= tomas.back().second;
      if (!s.Cabecera) break;
    }
    // What the group cannot take is said before anyone moves.
    const int tendria = Total(tipgrup2, "GRUPO", grupo) + numero - quedan;
    if (maximo > 0 && tendria > maximo)
      throw ErrorGrupos("El grupo " + text::cp1252ToUtf8(grupo) + " tendría " + std::to_string(tendria) +
                        " alumnos, más de los " + std::to_string(maximo) + " que el curso admite por grupo.");
    // The classes of each sub-type's new row, chosen as the sub-types before it had joined theirs.
    ClasesDelCurso clases(tipgrup2, grupo);
    std::vector<Eleccion> elecciones;
    for (const auto& [fila, toma] : tomas) {
      tipos2.gotoBookmark(fila);
      elecciones.push_back(ElegirParaGrupo(tipgrup2, clases, Origen(tipos2.row()), toma, grupo, maximos));
    }
    for (std::size_t i = 0; i < tomas.size(); ++i) {
      const auto& [fila, toma] = tomas[i];
      tipos2.gotoBookmark(fila);
      const Origen origen(tipos2.row());
      tipos2.edit();
      tipos2.field("NALUM").setInt(tipos2.row().asInt("NALUM") - toma);
      tipos2.field("TNC").setString(tnc);
      tipos2.post();
      AnadirAGrupo(tipgrup2, origen, toma, grupo, tnc, contadores, clases, elecciones[i], sin);
    }
  });
  return sin;
}

std::optional<PropuestaTraslado> ProponerATipos(const fs::path& carpetaDatos, SeleccionVista s) {
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipgrup2.setTag("N");
  if (!tipgrup2.findKey({s.N})) return std::nullopt;
  if (!s.Cabecera)
    return PropuestaTraslado{"Trasladar grupo->tipos", tipgrup2.row().asString("ASIGSDCM"),
                             static_cast<int>(tipgrup2.row().asInt("NALUM"))};
  const std::string tncg = tipgrup2.row().asString("TNCG");
  const std::string texto = "Grupo: " + tipgrup2.row().asString("GRUPO");
  return PropuestaTraslado{"Trasladar Grupo a Tipos", texto, Total(tipgrup2, "TNCG", tncg)};
}

bool TrasladarATipos(const fs::path& carpetaDatos, const std::string& tnc, SeleccionVista s, int numero,
                     ContadoresTipos& contadores, const ListasTipos& listas) {
  const std::optional<PropuestaTraslado> p = ProponerATipos(carpetaDatos, s);
  if (!p) return false;
  ComprobarNumero(numero, p->Maximo);
  dbf::Table tipos2, tipgrup2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipos2.setTag("N");
  tipgrup2.setTag("N");
  bool textos = s.Cabecera;
  ConTabla(tipgrup2.path(), [&] {
    tipgrup2.findKey({s.N});
    const std::string tncg = tipgrup2.row().asString("TNCG");
    int quedan = numero;
    for (s.Cabecera ? tipgrup2.first() : void(); !tipgrup2.eof() && quedan > 0;) {
      const int nalum = static_cast<int>(tipgrup2.row().asInt("NALUM"));
      if (s.Cabecera && (tipgrup2.row().asString("TNCG") != tncg || nalum < 1)) {
        tipgrup2.next();
        continue;
      }
      const int toma = std::min(nalum, quedan);
      const Origen origen(tipgrup2.row());
      quedan -= toma;
      if (!s.Cabecera && nalum - toma < 1) {
        tipgrup2.deleteRow();
      } else {
        SumarAlumnos(tipgrup2, -toma);
        tipgrup2.next();
      }
      textos = AnadirATipos(tipos2, origen, toma, tnc, contadores, listas) || textos;
      if (!s.Cabecera) break;
    }
    if (!s.Cabecera) return;
    // The whole group moved: its emptied rows (and any other empty row) go.
    for (tipgrup2.first(); !tipgrup2.eof();)
      if (tipgrup2.row().asInt("NALUM") == 0)
        tipgrup2.deleteRow();
      else
        tipgrup2.next();
  });
  return textos;
}

std::vector<FilaTipoEnGrupo> TiposEnGrupos(const fs::path& carpetaDatos) {
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  std::vector<FilaTipoEnGrupo> filas;
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
    const dbf::RowView f = tipgrup2.row();
    FilaTipoEnGrupo& x = filas.emplace_back();
    x.N = static_cast<int>(f.asInt("N"));
    x.Alumnos = static_cast<int>(f.asInt("NALUM"));
    x.Opcion = f.asString("OPCION");
    x.Repite = f.asBool("REPITE");
    for (int k = 1; k <= NUM_ASIG; ++k) x.Asignaturas.push_back(f.asString(Campo("ASIG", k)));
  }
  return filas;
}

int DevolverFilasBorradas(const fs::path& carpetaDatos, const std::string& tnc,
                          const std::vector<FilaTipoEnGrupo>& antes, ContadoresTipos& contadores,
                          const ListasTipos& listas) {
  std::set<int> quedan;
  for (const FilaTipoEnGrupo& f : TiposEnGrupos(carpetaDatos)) quedan.insert(f.N);
  dbf::Table tipos2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  tipos2.setTag("N");
  int devueltos = 0;
  ConTabla(tipos2.path(), [&] {
    for (const FilaTipoEnGrupo& f : antes) {
      if (quedan.count(f.N) || f.Alumnos < 1) continue;
      AnadirATipos(tipos2, Origen(f), f.Alumnos, tnc, contadores, listas);
      devueltos += f.Alumnos;
    }
  });
  return devueltos;
}

}  // namespace vardes::grupos
