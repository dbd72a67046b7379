// The organizer's save: equal students become one type record again, the
// connections are numbered as their connected components, divisions that
// separate nothing are dropped, and the course's rows of tipos.dbf and
// tipgrup.dbf are replaced, both tables at once.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/organizador.h"
#include "organizer/tipos.h"
#include "platform/files.h"

namespace vardes::grupos {

namespace {

std::string ClaveRegistro(const RegTipo& t) {
  std::string c = std::to_string(t.GRUPO) + '|' + std::string(1, t.OPCION) + (t.REPITE ? "|1" : "|0");
  for (const RanuraTipo& s : t.R) c += '|' + s.ASIG + ',' + std::to_string(s.DIV) + ',' + std::to_string(s.CON);
  return c;
}

// The slots of the types that took part in the search, by (ASIG, group, division).
using Ranuras = std::vector<std::pair<std::size_t, std::size_t>>;  // (type, slot)

}  // namespace

void Organizador::Guardar(const fs::path& carpetaDatos, const std::string& tnc, const Numeracion& escritura) {
  // Without a run there are no placements to save.
  if (!corrido_) return;
  corrido_ = false;
  CompactarTipos();
  NumerarConexiones();
  d_.Clav.clear();
  d_.Filas.clear();
  EscribirResultado(carpetaDatos, tnc, escritura);
}

void Organizador::CompactarTipos() {
  // The connection each class (group, subject, division) of the subjects the
  // search does not place runs in, as the students placed before have it: a
  // student the run puts into the group joins the class, in its connection.
  std::map<std::tuple<int, std::string, int>, int> conexionDeClase;
  for (const RegTipo& r : d_.TiposEnGrupos)
    if (r.GRUPO >= 0 && r.NALUM > 0)
      for (const RanuraTipo& s : r.R)
        if (!s.ASIG.empty()) conexionDeClase.emplace(std::tuple{r.GRUPO, s.ASIG, s.DIV}, s.CON);
  std::vector<RegTipo> registros;
  for (const FilaAlumno& f : d_.Filas) {
    RegTipo t;
    t.NUMERO = f.Tipo;
    t.NALUM = f.NALUM;
    t.GRUPO = f.GRUPO;
    t.OPCION = f.OPCION;
    t.REPITE = f.REPITE;
    std::size_t q = 0;
    for (const RanuraFila& r : f.R)
      if (r.Asig >= 0 && q < t.R.size()) t.R[q++] = {d_.A(r.Asig).ASIG, r.DIV, r.CON, true};
    // The subjects that took no part in the search travel as they came.
    for (const RanuraTipo& s : d_.TiposEnGrupos[static_cast<std::size_t>(f.Origen)].R) {
      const bool buscada = !s.ASIG.empty() && EnLista(optativasCuentan_, s.ASIG) && d_.AsigDe(s.ASIG) >= 0;
      if (s.ASIG.empty() || buscada || q >= t.R.size()) continue;
      const auto clase = t.GRUPO < 0 ? conexionDeClase.end() : conexionDeClase.find({t.GRUPO, s.ASIG, s.DIV});
      t.R[q++] = {s.ASIG, s.DIV, clase == conexionDeClase.end() ? s.CON : clase->second, false};
    }
    for (RanuraTipo& s : t.R)
      if (const int a = s.ASIG.empty() ? -1 : d_.AsigDe(s.ASIG); a >= 0 && s.DIV >= d_.A(a).NDIV) s.DIV = -1;
    registros.push_back(t);
  }
  // Equal students of one group become one record.
  d_.Tipos.clear();
  std::unordered_map<std::string, std::size_t> primero;
  for (RegTipo& t : registros) {
    if (t.NUMERO < 0) continue;
    auto [it, nuevo] = primero.emplace(ClaveRegistro(t), d_.Tipos.size());
    if (!nuevo) {
      d_.Tipos[it->second].NALUM += t.NALUM;
      continue;
    }
    t.NUMERO = static_cast<int>(d_.Tipos.size()) + 1;
    d_.Tipos.push_back(t);
  }
}

namespace {

// The cell of a searched slot of a placed type: (subject, index), or subject -1.
std::pair<int, std::size_t> CeldaDe(const DatosOrganizador& d, const RegTipo& t, const RanuraTipo& s) {
  const int a = d.AsigDe(s.ASIG);
  if (a < 0 || t.GRUPO < 0) return {-1, 0};
  const ClavAsig& c = d.C(a);
  return {a, static_cast<std::size_t>(c.Celda(s.DIV < 0 ? c.NDIV : s.DIV, t.GRUPO))};
}

// Every searched slot of a placed type takes the number of its cell.
void ConexionesDeCeldas(DatosOrganizador& d) {
  for (RegTipo& t : d.Tipos)
    for (RanuraTipo& s : t.R) {
      if (!s.Busqueda) continue;
      s.CON = -1;
      const auto [a, x] = CeldaDe(d, t, s);
      if (a >= 0 && d.C(a).Alumnos[x] != 0) s.CON = d.C(a).Marcas[x];
    }
}

// The connections the classes placed before the run came with that new class
// (s, x) is linked to in its component, nearest first: through its division
// in other groups and its option block in its group, and on from those.
std::vector<int> LetrasCercanas(const DatosOrganizador& d, const std::vector<std::vector<int>>& componente, int s,
                                int x) {
  const int comp = componente[static_cast<std::size_t>(s)][static_cast<std::size_t>(x)];
  std::vector<int> letras;
  std::set<std::pair<int, int>> vistas{{s, x}};
  std::vector<std::pair<int, int>> cola{{s, x}};
  const auto visitar = [&](int t, int i) {
    if (componente[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] != comp || !vistas.emplace(t, i).second)
      return;
    cola.emplace_back(t, i);
    if (const int l = d.C(t).Letra[static_cast<std::size_t>(i)];
        l >= 0 && std::find(letras.begin(), letras.end(), l) == letras.end())
      letras.push_back(l);
  };
  for (std::size_t k = 0; k < cola.size(); ++k) {
    const auto [t, i] = cola[k];
    const int e = i / d.NGRUP(), h = i % d.NGRUP();
    if (e < d.NDIV(t))
      for (int g = 0; g < d.NGRUP(); ++g) visitar(t, d.C(t).Celda(e, g));
    int u = t;
    do {
      for (int f = 0; f <= d.NDIV(u); ++f) visitar(u, d.C(u).Celda(f, h));
      u = d.C(u).Siguiente;
    } while (u >= 0 && u != t);
  }
  return letras;
}

// After a run that kept the students placed before (Letra): the classes they
// are in keep the connection they came with, none for those that came without;
// a new class linked to such a class (`componente`, the components of the
// committed values) takes its connection (when it links classes of several,
// which keep theirs, that of the nearest whose connection no other class of
// its group runs in, so that no student is put in two classes at once); the
// other new classes take new connections, one for each number of `Marcas`
// (by block or by component), the first ones no class came with (`usadas`).
// The numbers go into `Marcas`; returns the highest number in use.
int ConexionesConservadas(DatosOrganizador& d, const std::vector<std::vector<int>>& componente,
                          const std::set<int>& usadas) {
  std::map<int, int> letraDe;  // component -> the connection a class of it came with
  std::set<int> varias;        // components whose classes came with several
  // By group: the connections its classes run in, with their components.
  std::vector<std::set<std::pair<int, int>>> delGrupo(static_cast<std::size_t>(d.NGRUP()));
  for (std::size_t s = 0; s < d.Clav.size(); ++s)
    for (std::size_t x = 0; x < componente[s].size(); ++x)
      if (const int l = d.Clav[s].Letra[x]; l >= 0) {
        delGrupo[x % delGrupo.size()].emplace(l, componente[s][x]);
        if (componente[s][x] < 0) continue;
        const auto [it, nueva] = letraDe.try_emplace(componente[s][x], l);
        if (!nueva && it->second != l) varias.insert(componente[s][x]);
        it->second = std::min(it->second, l);
      }
  const auto libre = [&](std::size_t g, int letra, int comp) {
    return std::none_of(delGrupo[g].begin(), delGrupo[g].end(),
                        [&](const std::pair<int, int>& o) { return o.first == letra && o.second != comp; });
  };
  std::map<std::pair<int, std::size_t>, int> elegida;  // (subject, cell) -> connection of a new class
  for (std::size_t s = 0; s < d.Clav.size(); ++s) {
    const ClavAsig& c = d.Clav[s];
    for (std::size_t x = 0; x < c.Marcas.size(); ++x) {
      if (c.Alumnos[x] == 0 || c.Letra[x] != CLASE_NUEVA || !varias.count(componente[s][x])) continue;
      const std::vector<int> letras = LetrasCercanas(d, componente, static_cast<int>(s), static_cast<int>(x));
      const std::size_t g = x % delGrupo.size();
      const auto l =
          std::find_if(letras.begin(), letras.end(), [&](int letra) { return libre(g, letra, componente[s][x]); });
      const int letra = l != letras.end() ? *l : letraDe.at(componente[s][x]);
      elegida[{static_cast<int>(s), x}] = letra;
      delGrupo[g].emplace(letra, componente[s][x]);
    }
  }
  std::map<int, int> nueva;  // number of Marcas -> new connection
  for (std::size_t s = 0; s < d.Clav.size(); ++s) {
    const ClavAsig& c = d.Clav[s];
    for (std::size_t x = 0; x < c.Marcas.size(); ++x)
      if (c.Alumnos[x] != 0 && c.Letra[x] == CLASE_NUEVA && !letraDe.count(componente[s][x]) && c.Marcas[x] >= 0)
        nueva.emplace(c.Marcas[x], -1);
  }
  int mayor = usadas.empty() ? -1 : *usadas.rbegin();
  int siguiente = 0;
  for (auto& [numero, conexion] : nueva) {
    while (usadas.count(siguiente)) ++siguiente;
    conexion = siguiente++;
    mayor = std::max(mayor, conexion);
  }
  for (std::size_t s = 0; s < d.Clav.size(); ++s) {
    ClavAsig& c = d.Clav[s];
    for (std::size_t x = 0; x < c.Marcas.size(); ++x) {
      if (c.Alumnos[x] == 0) continue;
      if (c.Letra[x] != CLASE_NUEVA)
        c.Marcas[x] = c.Letra[x] >= 0 ? c.Letra[x] : -1;
      else if (const auto e = elegida.find({static_cast<int>(s), x}); e != elegida.end())
        c.Marcas[x] = e->second;
      else if (const auto l = letraDe.find(componente[s][x]); l != letraDe.end())
        c.Marcas[x] = l->second;
      else if (c.Marcas[x] >= 0)
        c.Marcas[x] = nueva.at(c.Marcas[x]);
    }
  }
  return mayor;
}

// One class (subject, group, division) has one connection: its slots in
// different types share a number, a new one after `mayor` when none has one.
// With `conservadas`, the classes of students placed before keep theirs.
void UnaConexionPorClase(DatosOrganizador& d, int& mayor, bool conservadas) {
  std::map<std::tuple<std::string, int, int>, Ranuras> clases;
  for (std::size_t t = 0; t < d.Tipos.size(); ++t)
    for (std::size_t q = 0; q < NUM_ASIG; ++q) {
      const RanuraTipo& s = d.Tipos[t].R[q];
      if (!s.Busqueda || d.Tipos[t].GRUPO < 0) continue;
      if (const auto [a, x] = CeldaDe(d, d.Tipos[t], s); conservadas && a >= 0 && d.C(a).Letra[x] != CLASE_NUEVA)
        continue;
      clases[{s.ASIG, d.Tipos[t].GRUPO, s.DIV}].emplace_back(t, q);
    }
  for (auto& [clase, ranuras] : clases)
    for (std::size_t p = 0; p < ranuras.size(); ++p)
      for (std::size_t n = p + 1; n < ranuras.size(); ++n) {
        if (ranuras[p].first == ranuras[n].first) continue;
        int& cp = d.Tipos[ranuras[p].first].R[ranuras[p].second].CON;
        int& cn = d.Tipos[ranuras[n].first].R[ranuras[n].second].CON;
        if (cp >= 0 && cn >= 0) continue;
        if (cp < 0 && cn < 0) cp = ++mayor;
        if (cp < 0) cp = cn;
        cn = cp;
      }
}

// The subjects that took no part in the search keep the connections they
// came with: the search's connections take the other numbers, in their
// order, so that a student is never put by the numbering in one connection
// with a class it takes of such a subject.
void ApartarDeConexionesAjenas(DatosOrganizador& d) {
  std::set<int> ajenas, propias;
  for (const RegTipo& t : d.Tipos)
    for (const RanuraTipo& s : t.R)
      if (s.CON >= 0 && !s.ASIG.empty()) (s.Busqueda ? propias : ajenas).insert(s.CON);
  if (ajenas.empty()) return;
  std::map<int, int> numero;
  int siguiente = 0;
  for (const int v : propias) {
    while (ajenas.count(siguiente)) ++siguiente;
    numero[v] = siguiente++;
  }
  for (RegTipo& t : d.Tipos)
    for (RanuraTipo& s : t.R)
      if (s.Busqueda && s.CON >= 0) s.CON = numero.at(s.CON);
}

// The searched slots of each subject.
std::map<std::string, Ranuras> RanurasPorAsignatura(const DatosOrganizador& d) {
  std::map<std::string, Ranuras> porAsignatura;
  for (std::size_t t = 0; t < d.Tipos.size(); ++t)
    for (std::size_t q = 0; q < NUM_ASIG; ++q)
      if (d.Tipos[t].R[q].Busqueda) porAsignatura[d.Tipos[t].R[q].ASIG].emplace_back(t, q);
  return porAsignatura;
}

// The division of slot (t, q) separates something: the class is shared with
// another group or division through its connection, or the group takes the
// subject in several connections.
bool DivisionSepara(const DatosOrganizador& d, std::size_t t, const RanuraTipo& s, const Ranuras& mismaAsignatura) {
  for (const auto& [u, qu] : mismaAsignatura) {
    if (u == t) continue;
    const RanuraTipo& o = d.Tipos[u].R[qu];
    const bool mismoGrupo = d.Tipos[u].GRUPO == d.Tipos[t].GRUPO;
    if ((o.CON == s.CON && s.CON != -1 && o.DIV >= 0 && (!mismoGrupo || o.DIV != s.DIV)) ||
        (o.CON != s.CON && mismoGrupo))
      return true;
  }
  return false;
}

// The classes (subject, group, division) that hold a student placed before
// the run, and the subjects those students have in a division: the run keeps
// them as they were, letters included.
struct ClasesFijas {
  std::set<std::tuple<std::string, int, int>> Clases;
  std::set<std::string> Asignaturas;

  explicit ClasesFijas(const DatosOrganizador& d) {
    for (const FilaAlumno& f : d.Filas) {
      if (!f.Fija || f.GRUPO < 0) continue;
      for (const RanuraFila& r : f.R) {
        if (r.Asig < 0) continue;
        const std::string& asig = d.A(r.Asig).ASIG;
        Clases.emplace(asig, f.GRUPO, r.DIV);
        if (r.DIV >= 0) Asignaturas.insert(asig);
      }
    }
  }
};

// A division is kept only where it separates something, and always in a class
// of students placed before the run.
void QuitarDivisionesSobrantes(DatosOrganizador& d, std::map<std::string, Ranuras>& porAsignatura,
                               const ClasesFijas& fijas) {
  for (std::size_t t = 0; t < d.Tipos.size(); ++t)
    for (std::size_t q = 0; q < NUM_ASIG; ++q) {
      RanuraTipo& s = d.Tipos[t].R[q];
      if (!s.Busqueda || s.DIV < 0 || d.Tipos[t].GRUPO < 0) continue;
      if (fijas.Clases.count({s.ASIG, d.Tipos[t].GRUPO, s.DIV})) continue;
      if (!DivisionSepara(d, t, s, porAsignatura[s.ASIG])) s.DIV = -1;
    }
}

// The divisions of each subject are renumbered 0, 1, 2 ... in order, except
// those of a subject that students placed before the run have in a division:
// their letters stay.
void RenumerarDivisiones(DatosOrganizador& d, std::map<std::string, Ranuras>& porAsignatura, const ClasesFijas& fijas) {
  for (const std::string& abrev : d.NombresAsig) {
    if (fijas.Asignaturas.count(abrev)) continue;
    std::map<int, int> nuevas;
    for (const auto& [t, q] : porAsignatura[abrev])
      if (const int dv = d.Tipos[t].R[q].DIV; dv >= 0) nuevas.emplace(dv, 0);
    int n = 0;
    for (auto& [vieja, nueva] : nuevas) nueva = n++;
    for (const auto& [t, q] : porAsignatura[abrev])
      if (int& dv = d.Tipos[t].R[q].DIV; dv >= 0) dv = nuevas[dv];
  }
}

}  // namespace

void Organizador::NumerarConexiones() {
  // A course left with students to place (a stopped run, a batch not placed, a
  // selection) has not joined its classes yet: it is saved as the search left
  // it, each option block's classes in the connection of their value and every
  // placed student in its division, so that the next run goes on from there.
  const bool aMedias =
      parado_ || std::any_of(d_.Filas.begin(), d_.Filas.end(), [](const FilaAlumno& f) { return f.GRUPO < 0; });
  // A run that kept the students placed before keeps the connections their
  // classes run in: they are what the generator receives.
  const bool conservadas = modo_ != ModoOrganizar::Todos;
  std::vector<std::vector<int>> componente;
  if (conservadas) {
    NumerarComponentes(d_);
    for (const ClavAsig& c : d_.Clav) componente.push_back(c.Marcas);
  }
  const int numero = aMedias ? NumerarPorBloque(d_) : NumerarComponentes(d_);
  int mayor = numero - 1;
  if (conservadas) {
    std::set<int> usadas;
    for (const RegTipo& r : d_.TiposEnGrupos)
      if (r.GRUPO >= 0)
        for (const RanuraTipo& s : r.R)
          if (s.CON >= 0) usadas.insert(s.CON);
    mayor = ConexionesConservadas(d_, componente, usadas);
  }
  ConexionesDeCeldas(d_);
  UnaConexionPorClase(d_, mayor, conservadas);
  // (The connections kept and the new ones are already apart from those of the subjects the run did not place.)
  if (!conservadas) ApartarDeConexionesAjenas(d_);
  std::map<std::string, Ranuras> porAsignatura = RanurasPorAsignatura(d_);
  const ClasesFijas fijas(d_);
  if (!aMedias) QuitarDivisionesSobrantes(d_, porAsignatura, fijas);
  RenumerarDivisiones(d_, porAsignatura, fijas);
  // The classes that had no division letter before the run keep none.
  for (const auto& [s, dv, g] : sinLetra_)
    for (RegTipo& t : d_.Tipos)
      if (t.GRUPO == g)
        for (RanuraTipo& x : t.R)
          if (x.Busqueda && x.DIV == dv && x.ASIG == d_.A(s).ASIG) x.DIV = -1;
  for (RegTipo& t : d_.Tipos)
    for (RanuraTipo& s : t.R)
      if (s.ASIG.empty()) s.DIV = s.CON = -1;
}

namespace {

// The copy of a stored table that takes the course's new rows.
struct CopiaTabla {
  std::string Nombre;  // of the file in the work folder
  fs::path Original;
  dbf::Table Tabla;
  int SiguienteN = 1;
};

void PrepararCopia(CopiaTabla& c, const fs::path& carpeta, const char* nombre, const fs::path& trabajo,
                   const std::string& tnc) {
  c.Nombre = Definicion(nombre).Archivo();
  c.Original = RutaTabla(carpeta, nombre);
  const fs::path copia = trabajo / c.Nombre;
  std::string error;
  if (!files::copyFile(c.Original, copia, true, &error))
    throw ErrorEscritura("No se ha podido copiar la tabla " + NombreCitado(c.Original) + " (" + error + ").");
  ConTabla(c.Original, [&] {
    c.Tabla.open(copia, dbf::OpenMode::Exclusive, Definicion(nombre).Tags);
    c.Tabla.setTag("TNC");
    {
      dbf::Table::Batch lote(c.Tabla);
      for (c.Tabla.first(); !c.Tabla.eof();)
        if (c.Tabla.row().asString("TNC") == tnc)
          c.Tabla.deleteRow();
        else
          c.Tabla.next();
    }
    // The course's old rows go from the file: the stored table does not grow.
    Compactar(c.Tabla);
    // New rows are numbered above every number in use.
    for (c.Tabla.first(); !c.Tabla.eof(); c.Tabla.next())
      c.SiguienteN = std::max(c.SiguienteN, static_cast<int>(c.Tabla.row().asInt("N")) + 1);
  });
}

void EscribirRanuras(dbf::Table& t, const RegTipo& r, const Numeracion* letras) {
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const RanuraTipo& s = r.R[static_cast<std::size_t>(k - 1)];
    t.field(Campo("ASIG", k)).setString(s.ASIG);
    if (!letras) continue;
    t.field(Campo("DIV", k)).setString(EscribirLetra(s.DIV, letras->Divisiones));
    t.field(Campo("CON", k)).setString(EscribirLetra(s.CON, letras->Conexiones));
  }
}

}  // namespace

void Organizador::EscribirResultado(const fs::path& carpeta, const std::string& tnc,
                                    const Numeracion& escritura) const {
  GuardadoEntero trabajo(carpeta);
  CopiaTabla tipos, tipgrup;
  PrepararCopia(tipos, carpeta, TIPOS, trabajo.Ruta(), tnc);
  PrepararCopia(tipgrup, carpeta, TIPGRUP, trabajo.Ruta(), tnc);
  ConTabla(tipos.Original, [&] {
    dbf::Table::Batch lote(tipos.Tabla);
    for (const RegTipo& r : d_.Tipos) {
      tipos.Tabla.append();
      tipos.Tabla.field("N").setInt(tipos.SiguienteN++);
      tipos.Tabla.field("NALUM").setInt(r.GRUPO >= 0 ? 0 : r.NALUM);
      tipos.Tabla.field("TNC").setString(tnc);
      tipos.Tabla.field("OPCION").setString(r.OPCION ? std::string(1, r.OPCION) : std::string());
      tipos.Tabla.field("REPITE").setBool(r.REPITE);
      EscribirRanuras(tipos.Tabla, r, nullptr);
      tipos.Tabla.post();
    }
  });
  ConTabla(tipgrup.Original, [&] {
    dbf::Table::Batch lote(tipgrup.Tabla);
    for (const RegTipo& r : d_.Tipos) {
      if (r.GRUPO < 0) continue;
      const std::string grupo = NombreGrupo(r.GRUPO, escritura.Grupos);
      tipgrup.Tabla.append();
      tipgrup.Tabla.field("N").setInt(tipgrup.SiguienteN++);
      tipgrup.Tabla.field("NALUM").setInt(r.NALUM);
      tipgrup.Tabla.field("TNC").setString(tnc);
      tipgrup.Tabla.field("GRUPO").setString(grupo);
      tipgrup.Tabla.field("TNCG").setString(tnc + grupo);
      tipgrup.Tabla.field("OPCION").setString(r.OPCION ? std::string(1, r.OPCION) : std::string());
      tipgrup.Tabla.field("REPITE").setBool(r.REPITE);
      EscribirRanuras(tipgrup.Tabla, r, &escritura);
      tipgrup.Tabla.post();
    }
  });
  for (CopiaTabla* c : {&tipos, &tipgrup}) ConTabla(c->Original, [&] { c->Tabla.close(); });
  // Both complete: they take the place of the stored tables together.
  trabajo.Confirmar({tipos.Nombre, tipgrup.Nombre});
}

}  // namespace vardes::grupos
