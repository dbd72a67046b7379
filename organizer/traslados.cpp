#include "organizer/traslados.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/organizador_datos.h"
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
  explicit Origen(const FilaDeTipos& f) : Opcion(f.Opcion), Repite(f.Repite), Slots(f.Asignaturas) {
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
// the subjects some group has in a division or a connection. A class in a
// division its subject no longer has (`fuera`: its number of divisions
// lowered since) takes nobody new: it is left out of DelGrupo and kept in
// Fuera, (subject in upper case, division).
struct ClasesDelCurso {
  std::map<std::string, std::vector<Clase>> DelGrupo;
  std::set<std::string> ConDivisiones;
  std::set<std::pair<std::string, std::string>> Fuera;
  // The classes each subject has in the course (rows with students): its
  // division letters, and the groups with a class of it without a division.
  std::map<std::string, std::set<std::string>> Letras, GruposSinLetra;

  ClasesDelCurso(dbf::Table& tipgrup2, const std::string& grupo,
                 const std::function<bool(const std::string& asig, const std::string& div)>& fuera) {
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
        if (nalum > 0)
          (c.Div.empty() ? GruposSinLetra[asig] : Letras[asig]).insert(c.Div.empty() ? f.asString("GRUPO") : c.Div);
        if (!c.Div.empty() || !c.Con.empty()) ConDivisiones.insert(asig);
        if (!delGrupo) continue;
        if (!c.Div.empty() && fuera(asig, c.Div)) {
          Fuera.insert({asig, c.Div});
          continue;
        }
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
// attends one class at a time; a class without a connection meets no other),
// each in N order. With `conSitio` only classes with room for `m` more under
// their subject's MAXALUM are taken; without, those with room come first.
// Nothing when no such choice exists.
std::optional<std::vector<const Clase*>> ElegirClases(const Opciones& opciones, const std::vector<std::string>& slots,
                                                      int m, const std::map<std::string, int>& maximos, bool conSitio) {
  std::vector<std::vector<const Clase*>> orden(opciones.size());
  for (std::size_t k = 0; k < opciones.size(); ++k) {
    if (!opciones[k]) continue;
    const int tope = Maximo(maximos, slots[k]);
    for (const bool cabe : {true, false})
      for (const Clase& x : *opciones[k])
        if ((tope <= 0 || x.Alumnos + m <= tope) == cabe && (cabe || !conSitio)) orden[k].push_back(&x);
  }
  std::vector<const Clase*> elegidas(opciones.size(), nullptr);
  std::set<std::string> ocupadas;
  std::function<bool(std::size_t)> elegir = [&](std::size_t k) {
    if (k == orden.size()) return true;
    if (!opciones[k]) return elegir(k + 1);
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

// Why no choice exists: the fewest subjects whose classes cannot all be in
// different connections, and those connections.
std::string SinEleccion(const Opciones& opciones, const std::vector<std::string>& slots, const std::string& grupo) {
  auto posible = [&](const std::vector<std::size_t>& tomadas) {
    Opciones o(opciones.size(), nullptr);
    for (std::size_t k : tomadas) o[k] = opciones[k];
    return ElegirClases(o, slots, 0, {}, false).has_value();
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

// The class a row's subject meets in: the group's class of it, counted in ClasesDelCurso.
Clase* ClaseDe(ClasesDelCurso& clases, const std::string& asig, const Clase& c) {
  const auto it = clases.DelGrupo.find(text::toUpper1252(asig));
  if (it == clases.DelGrupo.end()) return nullptr;
  const auto x = std::find(it->second.begin(), it->second.end(), c);
  return x == it->second.end() ? nullptr : &*x;
}

// A class the students would take past its subject's MAXALUM.
struct ClaseLlena {
  std::string Nombre;  // "BG.b" (UTF-8)
  int Alumnos = 0, Maximo = 0;
};

// The classes of `elegidas` (per slot of `slots`) that `m` more students would take past their maximum.
template <class PunteroClase>
std::vector<ClaseLlena> Llenas(const std::vector<PunteroClase>& elegidas, const std::vector<std::string>& slots, int m,
                               const std::map<std::string, int>& maximos) {
  std::vector<ClaseLlena> llenas;
  for (std::size_t k = 0; k < elegidas.size(); ++k) {
    const Clase* x = elegidas[k];
    const int tope = Maximo(maximos, slots[k]);
    if (x && tope > 0 && x->Alumnos + m > tope)
      llenas.push_back({text::cp1252ToUtf8(slots[k] + (x->Div.empty() ? "" : "." + x->Div)), x->Alumnos + m, tope});
  }
  return llenas;
}

std::string MensajeLlenas(const std::vector<ClaseLlena>& llenas, const std::string& grupo) {
  std::vector<std::string> partes;
  for (const ClaseLlena& c : llenas)
    partes.push_back(c.Nombre + " tendría " + std::to_string(c.Alumnos) + " alumnos, más de los " +
                     std::to_string(c.Maximo) + " que admite");
  return "No se puede trasladar al grupo " + text::cp1252ToUtf8(grupo) + ": " +
         (llenas.size() == 1 ? "la clase " : "las clases ") + Enumerar(partes) +
         ". Traslade menos alumnos, elija otro grupo o cambie el máximo de alumnos de la asignatura en \"4 - "
         "Asignaturas del curso\".";
}

// Where the students of one sub-type go in the group: the group's row of their
// kind (its N) or a new row with the classes chosen for it, one per slot (none:
// the group has no class of its subject).
struct DestinoEnGrupo {
  int Fila = 0;  // N of the row joined; 0: a new row
  std::vector<const Clase*> Elegidas;
};

// Chooses, before anything moves, where `m` students of `s` go in the group,
// and counts them in the classes they join for the next choice: the first row
// of their kind whose classes have room for them, else a new row whose classes
// have room, no two in one connection. Refused, naming the classes, when the
// group's row of their kind or every choice of classes would pass a subject's
// MAXALUM, or when their subjects' classes cannot be in different connections.
DestinoEnGrupo ElegirParaGrupo(dbf::Table& tipgrup2, ClasesDelCurso& clases, const Origen& s, int m,
                               const std::string& grupo, const std::map<std::string, int>& maximos) {
  DestinoEnGrupo d;
  std::vector<ClaseLlena> llenas;
  std::vector<Clase*> contadas;
  for (tipgrup2.first(); !tipgrup2.eof() && d.Fila == 0; tipgrup2.next()) {
    const dbf::RowView f = tipgrup2.row();
    if (f.asString("GRUPO") != grupo || !s.Igual(f)) continue;
    bool enFuera = false;
    for (int k = 1; k <= NUM_ASIG; ++k)
      enFuera = enFuera ||
                clases.Fuera.count({text::toUpper1252(f.asString(Campo("ASIG", k))), f.asString(Campo("DIV", k))}) > 0;
    if (enFuera) continue;
    std::vector<Clase*> suyas;
    std::vector<std::string> asignaturas;
    for (int k = 1; k <= NUM_ASIG; ++k) {
      asignaturas.push_back(f.asString(Campo("ASIG", k)));
      suyas.push_back(ClaseDe(clases, asignaturas.back(), {f.asString(Campo("DIV", k)), f.asString(Campo("CON", k))}));
    }
    const std::vector<ClaseLlena> pasan = Llenas(suyas, asignaturas, m, maximos);
    if (llenas.empty()) llenas = pasan;
    if (!pasan.empty()) continue;
    d.Fila = static_cast<int>(f.asInt("N"));
    contadas = suyas;
  }
  if (d.Fila == 0 && !llenas.empty()) throw ErrorGrupos(MensajeLlenas(llenas, grupo));
  if (d.Fila == 0) {
    const Opciones opciones = OpcionesDeClase(s, clases);
    std::optional<std::vector<const Clase*>> elegidas = ElegirClases(opciones, s.Slots, m, maximos, true);
    if (!elegidas) {
      if (const auto cualquiera = ElegirClases(opciones, s.Slots, m, maximos, false))
        throw ErrorGrupos(MensajeLlenas(Llenas(*cualquiera, s.Slots, m, maximos), grupo));
      throw ErrorGrupos(SinEleccion(opciones, s.Slots, grupo));
    }
    d.Elegidas = *elegidas;
    for (std::size_t k = 0; k < d.Elegidas.size(); ++k)
      contadas.push_back(d.Elegidas[k] ? ClaseDe(clases, s.Slots[k], *d.Elegidas[k]) : nullptr);
  }
  for (Clase* c : contadas)
    if (c) c->Alumnos += m;
  return d;
}

// Adds `m` students of `s` to the group's row chosen for them, or to a new row
// that takes the classes chosen for it.
// Whether a class without a division of `asig` in `grupo` is one more than
// the subject's divisions: its students have no class the organizer gives.
bool SinLetraDeMas(const ClasesDelCurso& clases, const std::string& asig, const std::string& grupo,
                   const std::map<std::string, int>& divisiones) {
  const std::string a = text::toUpper1252(asig);
  const auto d = divisiones.find(a);
  if (d == divisiones.end() || d->second < 1) return false;
  const auto l = clases.Letras.find(a);
  std::set<std::string> grupos;
  if (const auto g = clases.GruposSinLetra.find(a); g != clases.GruposSinLetra.end()) grupos = g->second;
  grupos.insert(grupo);
  return (l == clases.Letras.end() ? 0 : static_cast<int>(l->second.size())) + static_cast<int>(grupos.size()) >
         d->second;
}

void AnadirAGrupo(dbf::Table& tipgrup2, const Origen& s, int m, const std::string& grupo, const std::string& tnc,
                  ContadoresTipos& c, const ClasesDelCurso& clases, const DestinoEnGrupo& destino, SinDivision& sin,
                  const std::map<std::string, int>& divisiones) {
  // Students joining a class without a division that is one more than its
  // subject's divisions are named as having no class of it.
  const auto sinClase = [&](const std::string& asig) {
    if (!EnLista(sin.Asignaturas, asig)) sin.Asignaturas.push_back(asig);
  };
  if (destino.Fila != 0 && tipgrup2.findKey({destino.Fila})) {
    bool sinLetra = false;
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (const std::string asig = tipgrup2.row().asString(Campo("ASIG", k));
          !asig.empty() && tipgrup2.row().asString(Campo("DIV", k)).empty() &&
          SinLetraDeMas(clases, asig, grupo, divisiones)) {
        sinClase(asig);
        sinLetra = true;
      }
    if (sinLetra) sin.Alumnos += m;
    return SumarAlumnos(tipgrup2, m);
  }
  const std::vector<const Clase*>& elegida = destino.Elegidas;
  tipgrup2.append();
  tipgrup2.field("N").setInt(++c.UltimoNTipGrup);
  tipgrup2.field("NALUM").setInt(m);
  tipgrup2.field("OPCION").setString(s.Opcion);
  tipgrup2.field("REPITE").setBool(s.Repite);
  tipgrup2.field("GRUPO").setString(grupo);
  tipgrup2.field("TNC").setString(tnc);
  tipgrup2.field("TNCG").setString(tnc + grupo);
  bool conFalta = false;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const std::string& asig = s.Slots[static_cast<std::size_t>(k - 1)];
    if (asig.empty()) continue;
    tipgrup2.field(Campo("ASIG", k)).setString(asig);
    const Clase* x = elegida[static_cast<std::size_t>(k - 1)];
    if (!x || x->Div.empty()) {
      // The group has no class of it, or one without a division: a fault
      // where the course teaches the subject in divisions, or where that
      // class is one more than the subject's divisions.
      if ((!x && clases.ConDivisiones.count(text::toUpper1252(asig))) ||
          SinLetraDeMas(clases, asig, grupo, divisiones)) {
        conFalta = true;
        sinClase(asig);
      }
      if (!x) continue;
    }
    tipgrup2.field(Campo("DIV", k)).setString(x->Div);
    tipgrup2.field(Campo("CON", k)).setString(x->Con);
  }
  if (conFalta) sin.Alumnos += m;
  tipgrup2.post();
}

// The course's group a typed name stands for, in any letter case ("b" is B);
// refused when the course has no such group (past its number of groups).
std::string GrupoDelCurso(const std::string& escrito, int grupos, Alfabeto letras) {
  for (int g = 0; g < grupos && g < LETRAS_ALFABETO; ++g)
    if (text::equalsNoCase1252(NombreGrupo(g, letras), escrito)) return NombreGrupo(g, letras);
  const std::string ultimo = NombreGrupo(std::min(grupos, LETRAS_ALFABETO) - 1, letras);
  throw ErrorGrupos("El curso tiene " + std::to_string(grupos) + (grupos == 1 ? " grupo" : " grupos") +
                    (grupos > 0 ? " (" + NombreGrupo(0, letras) + (grupos > 1 ? " a " + ultimo : "") + ")" : "") +
                    ": no tiene el grupo " + text::cp1252ToUtf8(escrito) +
                    ". Escriba uno de sus grupos, o cambie su número de grupos en \"2 - Seleccionar curso\".");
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
// The divisions each subject of the course has, by its code in upper case
// (NDIV; below 1, one per group as the organizer deals them).
std::map<std::string, int> DivisionesDeAsignaturas(const fs::path& carpeta, const std::string& tnc, int grupos) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  std::map<std::string, int> divisiones;
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const int n = static_cast<int>(asigcur.row().asInt("NDIV"));
    divisiones.emplace(text::toUpper1252(asigcur.row().asString("ASIG")), n < 1 ? grupos : n);
  }
  return divisiones;
}

int Total(dbf::Table& t, const char* campo, const std::string& valor) {
  int total = 0;
  for (t.first(); !t.eof(); t.next())
    if (t.row().asString(campo) == valor) total += static_cast<int>(t.row().asInt("NALUM"));
  return total;
}

}  // namespace

const char* const SIN_GRUPO = "No se ha especificado grupo";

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
                            const std::string& grupoEscrito, ContadoresTipos& contadores,
                            std::optional<Alfabeto> letras) {
  SinDivision sin;
  const std::optional<PropuestaTraslado> p = ProponerAGrupo(carpetaDatos, s);
  if (!p) return sin;
  ComprobarNumero(numero, p->Maximo);
  std::string grupo(text::trim(grupoEscrito));
  // Students without a group letter would be in no group of the exchange.
  if (grupo.empty()) throw ErrorGrupos(SIN_GRUPO);
  const std::map<std::string, int> maximos = MaximosDeAsignaturas(carpetaDatos, tnc);
  const LimitesCurso limites = Limites(carpetaDatos, tnc);
  dbf::Table tipos2, tipgrup2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipos2.setTag("N");
  tipgrup2.setTag("N");
  // A group the course has, typed in other letter case, is that group: no two
  // groups of a course have names that differ only in case. A group past the
  // course's number would be taken from its students by the next run.
  const Alfabeto letrasGrupos = letras.value_or(NumeracionDelCurso(carpetaDatos, tnc).Grupos);
  grupo = GrupoDelCurso(grupo, limites.Grupos, letrasGrupos);
  // The course's maximum, or the group's own when it is smaller.
  const int indice = IndiceGrupo(grupo, letrasGrupos), maximo = limites.MaximoDelGrupo(indice);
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
                        " alumnos, más de los " + std::to_string(maximo) +
                        (limites.PropioDelGrupo(indice) ? " que admite." : " que el curso admite por grupo."));
    // The classes of each sub-type's new row, chosen as the sub-types before it had joined theirs.
    // A division past its subject's number (lowered since its students were placed) takes nobody new.
    const std::map<std::string, int> divisiones = DivisionesDeAsignaturas(carpetaDatos, tnc, limites.Grupos);
    const Alfabeto letrasDiv = NumeracionDelCurso(carpetaDatos, tnc).Divisiones;
    ClasesDelCurso clases(tipgrup2, grupo, [&](const std::string& asig, const std::string& div) {
      const auto it = divisiones.find(asig);
      return it != divisiones.end() && LeerLetra(div, letrasDiv) >= it->second;
    });
    std::vector<DestinoEnGrupo> elecciones;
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
      AnadirAGrupo(tipgrup2, origen, toma, grupo, tnc, contadores, clases, elecciones[i], sin, divisiones);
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

std::vector<FilaDeTipos> FilasDeTipos(const fs::path& carpetaDatos, const char* tabla) {
  dbf::Table t;
  AbrirTabla(t, carpetaDatos, tabla);
  std::vector<FilaDeTipos> filas;
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView f = t.row();
    FilaDeTipos& x = filas.emplace_back();
    x.N = static_cast<int>(f.asInt("N"));
    x.Alumnos = static_cast<int>(f.asInt("NALUM"));
    if (t.fieldIndex("GRUPO") >= 0) x.Grupo = f.asString("GRUPO");
    x.Opcion = f.asString("OPCION");
    x.Repite = f.asBool("REPITE");
    for (int k = 1; k <= NUM_ASIG; ++k) x.Asignaturas.push_back(f.asString(Campo("ASIG", k)));
  }
  return filas;
}

int DevolverFilasBorradas(const fs::path& carpetaDatos, const std::string& tnc, const char* tabla,
                          const std::vector<FilaDeTipos>& antes, ContadoresTipos& contadores, const ListasTipos& listas,
                          std::vector<std::string>* noRecuperadas) {
  // By kind, the students the rows kept and deleted no longer count: a row
  // deleted and put back in the same edit (under another N) lost none.
  auto clave = [](const FilaDeTipos& f) {
    const Origen o(f);
    return ClaveTipo(o.Opcion, o.Repite, o.Asignaturas);
  };
  std::map<std::string, int> libres;
  std::set<int> estaban, quedan;
  for (const FilaDeTipos& f : antes) {
    estaban.insert(f.N);
    libres[clave(f)] += f.Alumnos;
  }
  const std::vector<FilaDeTipos> ahora = FilasDeTipos(carpetaDatos, tabla);
  for (const FilaDeTipos& f : ahora) {
    quedan.insert(f.N);
    if (estaban.count(f.N)) libres[clave(f)] -= f.Alumnos;
  }
  dbf::Table tipos2, t;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  tipos2.setTag("N");
  const bool enGrupos = std::string_view(tabla) == TIPGRUP2;
  if (enGrupos) {
    AbrirTabla(t, carpetaDatos, tabla);
    t.setTag("N");
  }
  dbf::Table& filas = enGrupos ? t : tipos2;
  int devueltos = 0;
  ConTabla(tipos2.path(), [&] {
    // Rows put back: their students, from the deleted rows of the kind, then from the types.
    for (const FilaDeTipos& f : ahora) {
      if (estaban.count(f.N)) continue;
      int& libre = libres[clave(f)];
      int falta = f.Alumnos;
      const int deBorradas = std::clamp(libre, 0, falta);
      libre -= deBorradas;
      falta -= deBorradas;
      const Origen origen(f);
      for (tipos2.first(); !tipos2.eof() && falta > 0; tipos2.next()) {
        const int n = static_cast<int>(tipos2.row().asInt("N"));
        if ((!enGrupos && !estaban.count(n)) || !origen.Igual(tipos2.row())) continue;
        const int toma = std::min(falta, static_cast<int>(tipos2.row().asInt("NALUM")));
        SumarAlumnos(tipos2, -toma);
        falta -= toma;
      }
      if (falta <= 0 || !filas.findKey({f.N})) continue;
      if (noRecuperadas)
        noRecuperadas->push_back((f.Grupo.empty() ? std::string() : "grupo " + text::cp1252ToUtf8(f.Grupo) + ", ") +
                                 "fila " + std::to_string(f.N) + ": " + std::to_string(f.Alumnos - falta) + " de " +
                                 std::to_string(f.Alumnos) + " alumnos");
      if (falta >= f.Alumnos)
        filas.deleteRow();
      else
        SumarAlumnos(filas, -falta);
    }
    // Rows deleted: their students not put back go back to their types.
    for (const FilaDeTipos& f : antes) {
      int& libre = libres[clave(f)];
      const int vuelven = std::min(f.Alumnos, libre);
      if (quedan.count(f.N) || vuelven < 1) continue;
      AnadirATipos(tipos2, Origen(f), vuelven, tnc, contadores, listas);
      libre -= vuelven;
      devueltos += vuelven;
    }
  });
  return devueltos;
}

std::string AvisoFilasNoRecuperadas(const std::vector<std::string>& noRecuperadas) {
  if (noRecuperadas.empty()) return {};
  std::string texto =
      "Las filas recuperadas solo recogen a los alumnos de su tipo que siguen sin colocar; no vuelven enteras:";
  for (const std::string& f : noRecuperadas) texto += "\n" + f;
  return texto;
}

}  // namespace vardes::grupos
