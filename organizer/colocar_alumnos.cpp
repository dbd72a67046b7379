#include "organizer/colocar_alumnos.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// A type in group with places left: its group and the division of each subject.
struct Plazas {
  int Libres = 0;
  std::string Grupo;
  int N = 0;                                                    // of the row
  std::vector<std::pair<std::string, std::string>> Divisiones;  // (ASIGj, DIVj) in slot order
};

std::string ClaveColocacion(const dbf::RowView& f) {
  return ClaveTipo(text::trim(f.asString("OPCION")), f.asBool("REPITE"), AsignaturasDeFila(f));
}

std::string Linea(int numero, const dbf::RowView& alumno) {
  return std::to_string(numero) + " - " + alumno.asString("NOMBRE");
}

// The students of the course that `elegido` accepts, as list lines.
std::vector<std::string> Lineas(const fs::path& carpeta, const std::string& tnc,
                                const std::function<bool(const dbf::RowView&)>& elegido) {
  dbf::Table alum;
  AbrirTabla(alum, carpeta, ALUM);
  FiltrarCurso(alum, tnc);
  std::vector<std::string> lineas;
  for (alum.first(); !alum.eof(); alum.next())
    if (elegido(alum.row())) lineas.push_back(Linea(static_cast<int>(lineas.size()) + 1, alum.row()));
  return lineas;
}

// The subjects of a row kept for the type list: optional ones of the course
// (TIPO 1), and counting ones only for a type group.
std::vector<std::string> Reducidas(const std::vector<std::string>& asignaturas, const std::set<std::string>& validas) {
  std::vector<std::string> r;
  for (const std::string& a : asignaturas)
    if (validas.count(a)) r.push_back(a);
  return r;
}

}  // namespace

namespace {

// The division a type in group keeps for a subject (its first slot of it).
std::string DivisionDe(const Plazas& p, const std::string& asig) {
  for (const auto& [a, div] : p.Divisiones)
    if (a == asig) return div;
  return {};
}

// A student as read: its key, its subjects, its group and divisions before.
// An annulled student takes no place: it is given none and counts in no type.
struct Alumno {
  std::string Clave, Grupo, Nombre, Opcion;
  bool Anulado = false, Repite = false;
  std::array<std::string, NUM_ASIG> Asig, Div;
  Plazas* Destino = nullptr;
};

// Whether a type in group holds the student where it is now.
bool DondeEsta(const Plazas& p, const Alumno& a) {
  if (p.Grupo != a.Grupo) return false;
  for (std::size_t k = 0; k < a.Asig.size(); ++k)
    if (!a.Asig[k].empty() && DivisionDe(p, a.Asig[k]) != a.Div[k]) return false;
  return true;
}

// Where each student of the course goes: read from alum.dbf and the types in
// groups of `tabla` (tipgrup2.dbf or tipgrup.dbf), nothing written. With
// `rellenar` false only the students placed before are given back their
// place (ConservarColocados), and the places left are free.
struct Reparto {
  std::deque<Plazas> plazas;
  std::vector<Alumno> alumnos;
  std::unordered_map<std::string, std::vector<Plazas*>> porClave;

  Reparto(const fs::path& carpetaDatos, const char* tabla, const std::string& tnc, Recolocar modo,
          bool rellenar = true) {
    dbf::Table tipgrup, alum;
    AbrirTabla(tipgrup, carpetaDatos, tabla);
    AbrirTabla(alum, carpetaDatos, ALUM);
    tipgrup.setTag("N");
    FiltrarCurso(tipgrup, tnc);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) {
      const dbf::RowView f = tipgrup.row();
      Plazas& p = plazas.emplace_back(
          Plazas{static_cast<int>(f.asInt("NALUM")), f.asString("GRUPO"), static_cast<int>(f.asInt("N")), {}});
      for (int j = 1; j <= NUM_ASIG; ++j)
        p.Divisiones.emplace_back(f.asString(Campo("ASIG", j)), f.asString(Campo("DIV", j)));
      porClave[ClaveColocacion(f)].push_back(&p);
    }
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView f = alum.row();
      Alumno& a = alumnos.emplace_back();
      a.Clave = ClaveColocacion(f);
      a.Grupo = f.asString("GRUPO");
      a.Nombre = f.asString("NOMBRE");
      a.Anulado = f.asBool("ANULAR");
      a.Opcion = f.asString("OPCION");
      a.Repite = f.asBool("REPITE");
      for (int k = 1; k <= NUM_ASIG; ++k) {
        a.Asig[static_cast<std::size_t>(k - 1)] = f.asString(Campo("ASIG", k));
        a.Div[static_cast<std::size_t>(k - 1)] = f.asString(Campo("DIV", k));
      }
    }
    auto colocar = [&](Alumno& a, const std::function<bool(const Plazas&)>& vale) {
      const auto it = porClave.find(a.Clave);
      if (it == porClave.end()) return;
      for (Plazas* p : it->second)
        if (p->Libres > 0 && vale(*p)) {
          --p->Libres;
          a.Destino = p;
          return;
        }
    };
    // Students placed before keep their place while a type in group still holds it.
    if (modo == Recolocar::ConservarColocados)
      for (Alumno& a : alumnos)
        if (!a.Anulado && !a.Grupo.empty()) colocar(a, [&a](const Plazas& p) { return DondeEsta(p, a); });
    if (!rellenar) return;
    for (Alumno& a : alumnos)
      if (!a.Anulado && !a.Destino) colocar(a, [](const Plazas&) { return true; });
  }
};

// The group a student is given, and the division of its slot k.
std::string GrupoDado(const Alumno& a) {
  return a.Destino ? a.Destino->Grupo : std::string();
}
std::string DivisionDada(const Alumno& a, std::size_t k) {
  return a.Destino && !a.Asig[k].empty() ? DivisionDe(*a.Destino, a.Asig[k]) : std::string();
}

// An active student that had a group and is given another group or other divisions, or none.
bool Movido(const Alumno& a) {
  return !a.Anulado && !a.Grupo.empty() && !(a.Destino && DondeEsta(*a.Destino, a));
}

}  // namespace

ColocacionAlumnos ColocarAlumnosEnGrupos(const fs::path& carpetaDatos, const std::string& tnc, Recolocar modo) {
  const Reparto reparto(carpetaDatos, TIPGRUP2, tnc, modo);
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  ColocacionAlumnos r;
  ConTabla(alum.path(), [&] {
    dbf::Table::Batch lote(alum);
    std::size_t i = 0;
    for (alum.first(); !alum.eof() && i < reparto.alumnos.size(); alum.next(), ++i) {
      const Alumno& a = reparto.alumnos[i];
      alum.edit();
      alum.field("GRUPO").setString(GrupoDado(a));
      for (int k = 1; k <= NUM_ASIG; ++k)
        alum.field(Campo("DIV", k)).setString(DivisionDada(a, static_cast<std::size_t>(k - 1)));
      if (a.Destino) ++r.Colocados;
      if (Movido(a)) {
        ++r.Movidos;
        r.NombresMovidos.push_back(text::cp1252ToUtf8(a.Nombre));
      }
      alum.post();
    }
  });
  return r;
}

namespace {

// The places DevolverSitios gives back: the active students counted for the
// course's kinds below those it has, each placed one into the type in group
// that holds it where it is, while the group stays within its maximum (the
// course's, or its own when smaller) and each of its classes within its
// subject's.
void DevolverSitios(dbf::Table& tipgrup2, const Reparto& reparto, const std::map<std::string, int>& activos,
                    std::map<std::string, int>& contados, const fs::path& carpetaDatos, const std::string& tnc,
                    AjusteTipos& r) {
  bool falta = false;
  for (const auto& [clave, n] : activos) falta = falta || n > contados[clave];
  if (!falta) return;
  const std::map<std::string, int> maximos = MaximosDeAsignaturas(carpetaDatos, tnc);
  const LimitesCurso limites = Limites(carpetaDatos, tnc);
  const Alfabeto letras = NumeracionDelCurso(carpetaDatos, tnc).Grupos;
  std::map<std::string, int> enGrupo;
  std::map<std::pair<std::string, std::string>, int> enDivision;  // (subject in upper case, division)
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next()) {
    const dbf::RowView f = tipgrup2.row();
    const int n = static_cast<int>(f.asInt("NALUM"));
    enGrupo[f.asString("GRUPO")] += n;
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (const std::string d = f.asString(Campo("DIV", k)); !d.empty())
        enDivision[{text::toUpper1252(f.asString(Campo("ASIG", k))), d}] += n;
  }
  for (const Alumno& a : reparto.alumnos) {
    const auto activo = activos.find(a.Clave);
    if (a.Anulado || a.Grupo.empty() || a.Destino || activo == activos.end() || contados[a.Clave] >= activo->second)
      continue;
    const auto filas = reparto.porClave.find(a.Clave);
    if (filas == reparto.porClave.end()) continue;
    const int porGrupo = limites.MaximoDelGrupo(IndiceGrupo(a.Grupo, letras));
    bool cabe = porGrupo <= 0 || enGrupo[a.Grupo] < porGrupo;
    for (std::size_t k = 0; k < a.Asig.size() && cabe; ++k) {
      const int tope = Maximo(maximos, a.Asig[k]);
      cabe = a.Div[k].empty() || tope <= 0 || enDivision[{text::toUpper1252(a.Asig[k]), a.Div[k]}] < tope;
    }
    if (!cabe) continue;
    for (const Plazas* p : filas->second) {
      if (!DondeEsta(*p, a) || !tipgrup2.findKey({p->N})) continue;
      tipgrup2.edit();
      tipgrup2.field("NALUM").setInt(tipgrup2.row().asInt("NALUM") + 1);
      tipgrup2.post();
      ++enGrupo[a.Grupo];
      for (std::size_t k = 0; k < a.Asig.size(); ++k)
        if (!a.Div[k].empty()) ++enDivision[{text::toUpper1252(a.Asig[k]), a.Div[k]}];
      ++contados[a.Clave];
      ++r.Anadidos;
      break;
    }
  }
}

}  // namespace

AjusteTipos AjustarTiposAAlumnos(const fs::path& carpetaDatos, const std::string& tnc, ContadoresTipos& contadores) {
  AjusteTipos r;
  dbf::Table tipos2, tipgrup2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipos2.setTag("N");
  tipgrup2.setTag("N");
  FiltrarCurso(tipos2, tnc);
  FiltrarCurso(tipgrup2, tnc);
  // A course whose types were never computed is left to "Calcular Tipos".
  if (tipos2.isEmpty() && tipgrup2.isEmpty()) return r;
  // Where the students placed before stay; the places left are free.
  const Reparto reparto(carpetaDatos, TIPGRUP2, tnc, Recolocar::ConservarColocados, false);
  std::map<std::string, int> activos, contados;
  std::map<std::string, const Alumno*> primero;
  for (const Alumno& a : reparto.alumnos)
    if (!a.Anulado && ++activos[a.Clave] == 1) primero[a.Clave] = &a;
  std::map<std::string, std::vector<int>> tiposDe;  // N of the types of each key, in N order
  for (tipos2.first(); !tipos2.eof(); tipos2.next()) {
    const std::string clave = ClaveColocacion(tipos2.row());
    contados[clave] += static_cast<int>(tipos2.row().asInt("NALUM"));
    tiposDe[clave].push_back(static_cast<int>(tipos2.row().asInt("N")));
  }
  for (tipgrup2.first(); !tipgrup2.eof(); tipgrup2.next())
    contados[ClaveColocacion(tipgrup2.row())] += static_cast<int>(tipgrup2.row().asInt("NALUM"));
  // Takes `n` students off a row (found by N); an emptied type in group goes.
  auto quitar = [](dbf::Table& t, int numero, int n, bool borrarVacia) {
    if (n <= 0 || !t.findKey({numero})) return;
    const long long queda = t.row().asInt("NALUM") - n;
    if (queda <= 0 && borrarVacia) {
      t.deleteRow();
      return;
    }
    t.edit();
    t.field("NALUM").setInt(std::max(0LL, queda));
    t.post();
  };
  ConTabla(tipgrup2.path(), [&] {
    dbf::Table::Batch loteTipos(tipos2), loteGrupos(tipgrup2);
    for (auto& [clave, n] : contados) {
      int sobran = n - activos[clave];
      if (sobran <= 0) continue;
      // First the places no student holds, from the last type in group of the kind.
      if (const auto it = reparto.porClave.find(clave); it != reparto.porClave.end())
        for (auto p = it->second.rbegin(); p != it->second.rend() && sobran > 0; ++p) {
          const int toma = std::min((*p)->Libres, sobran);
          quitar(tipgrup2, (*p)->N, toma, true);
          sobran -= toma;
          r.QuitadosDeGrupos += toma;
          r.Quitados += toma;
        }
      // Then students still without a group, from the last type of the kind.
      const std::vector<int>& tipos = tiposDe[clave];
      for (auto t = tipos.rbegin(); t != tipos.rend() && sobran > 0; ++t) {
        if (!tipos2.findKey({*t})) continue;
        const int toma = std::min(static_cast<int>(tipos2.row().asInt("NALUM")), sobran);
        quitar(tipos2, *t, toma, false);
        sobran -= toma;
        r.Quitados += toma;
      }
    }
    // A student alum.dbf has in a group whose place no type in group counts
    // (one put back with "Recuperar línea" after the place was taken away)
    // takes that place again, where its group and classes still have room.
    DevolverSitios(tipgrup2, reparto, activos, contados, carpetaDatos, tnc, r);
    // Active students counted in no type join the first type of their kind, or a new one.
    for (const auto& [clave, n] : activos) {
      const int faltan = n - contados[clave];
      if (faltan <= 0) continue;
      r.Anadidos += faltan;
      if (const auto it = tiposDe.find(clave); it != tiposDe.end() && tipos2.findKey({it->second.front()})) {
        tipos2.edit();
        tipos2.field("NALUM").setInt(tipos2.row().asInt("NALUM") + faltan);
        tipos2.post();
        continue;
      }
      const Alumno& a = *primero.at(clave);
      int mayor = contadores.UltimoNTipos;
      tipos2.clearFilter();
      for (tipos2.first(); !tipos2.eof(); tipos2.next())
        mayor = std::max(mayor, static_cast<int>(tipos2.row().asInt("N")));
      FiltrarCurso(tipos2, tnc);
      contadores.UltimoNTipos = mayor + 1;
      tipos2.append();
      tipos2.field("N").setInt(contadores.UltimoNTipos);
      tipos2.field("NALUM").setInt(faltan);
      tipos2.field("TNC").setString(tnc);
      tipos2.field("OPCION").setString(a.Opcion);
      tipos2.field("REPITE").setBool(a.Repite);
      int k = 0;
      for (const std::string& asig : a.Asig)
        if (!asig.empty()) tipos2.field(Campo("ASIG", ++k)).setString(asig);
      tipos2.post();
    }
  });
  return r;
}

std::optional<std::string> TipoDeMas(const fs::path& carpetaDatos, const std::string& tnc, int n, int nalum,
                                     std::string_view opcion, bool repite,
                                     const std::vector<std::string>& asignaturas) {
  if (nalum <= 0) return std::nullopt;
  const std::string clave = ClaveTipo(text::trim(opcion), repite, asignaturas);
  int contados = nalum, activos = 0;
  auto sumar = [&](const char* tabla, bool saltarN) {
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, tabla);
    FiltrarCurso(t, tnc);
    for (t.first(); !t.eof(); t.next())
      if ((!saltarN || t.row().asInt("N") != n) && ClaveColocacion(t.row()) == clave)
        contados += static_cast<int>(t.row().asInt("NALUM"));
  };
  sumar(TIPOS2, true);
  sumar(TIPGRUP2, false);
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next())
    if (!alum.row().asBool("ANULAR") && ClaveColocacion(alum.row()) == clave) ++activos;
  if (contados <= activos) return std::nullopt;
  std::string lista;
  for (const std::string& a : asignaturas) lista += (lista.empty() ? "" : " ") + text::cp1252ToUtf8(a);
  const std::string op(text::trim(opcion));
  return "Los tipos de " + (lista.empty() ? std::string("ninguna asignatura") : lista) +
         (op.empty() ? std::string(", sin opción") : ", opción " + text::cp1252ToUtf8(op)) +
         (repite ? ", repetidores," : ", no repetidores,") + " contarían " + CuentaAlumnos(contados) +
         ", y el curso tiene " + std::to_string(activos) + (activos == 1 ? " alumno" : " alumnos") +
         " sin anular así: un tipo no puede contar alumnos que el curso no tiene. Para cambiar las asignaturas de "
         "una fila, ponga antes 0 en \"Alum.\".";
}

int AlumnosSinConcordar(const fs::path& carpetaDatos, const std::string& tnc) {
  const Reparto reparto(carpetaDatos, TIPGRUP, tnc, Recolocar::ConservarColocados);
  int distintos = 0;
  for (const Alumno& a : reparto.alumnos) {
    bool igual = GrupoDado(a) == a.Grupo;
    for (std::size_t k = 0; k < a.Div.size() && igual; ++k) igual = DivisionDada(a, k) == a.Div[k];
    distintos += igual ? 0 : 1;
  }
  return distintos;
}

std::vector<std::string> AlumnosDelGrupo(const fs::path& carpetaDatos, const std::string& tnc,
                                         const std::string& grupo) {
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) { return a.asString("GRUPO") == grupo; });
}

std::vector<std::string> AlumnosDeTipoEnGrupo(const fs::path& carpetaDatos, const std::string& tnc, int n) {
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, carpetaDatos, TIPGRUP2);
  tipgrup2.setTag("N");
  if (!tipgrup2.findKey({n}) || tipgrup2.row().asInt("NALUM") == 0) return {};
  const std::string grupo(text::trim(tipgrup2.row().asString("GRUPO")));
  const std::string clave = ClaveColocacion(tipgrup2.row());
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) {
    return text::trim(a.asString("GRUPO")) == grupo && ClaveColocacion(a) == clave;
  });
}

std::vector<std::string> AlumnosDeTipo(const fs::path& carpetaDatos, const std::string& tnc, int n, bool grupoDeTipos,
                                       const OpcionesTextos& opciones) {
  dbf::Table tipos2, asigcur;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  tipos2.setTag("N");
  if (!tipos2.findKey({n}) || (!grupoDeTipos && tipos2.row().asInt("NALUM") == 0)) return {};
  std::set<std::string> validas;
  FiltrarCurso(asigcur, tnc);
  for (asigcur.first(); !asigcur.eof(); asigcur.next())
    if (asigcur.row().asInt("TIPO") == 1 && (!grupoDeTipos || asigcur.row().asBool("CUENTA")))
      validas.insert(asigcur.row().asString("ASIG"));
  const dbf::RowView t = tipos2.row();
  const std::string opcion(text::trim(t.asString("OPCION")));
  const bool repite = t.asBool("REPITE");
  const std::vector<std::string> referencia = Reducidas(AsignaturasDeFila(t), validas);
  const bool mirarOpcion = !grupoDeTipos || opciones.TenerOpcion;
  const bool mirarRepite = !grupoDeTipos || opciones.TenerRepite;
  return Lineas(carpetaDatos, tnc, [&](const dbf::RowView& a) {
    if (!text::trim(a.asString("GRUPO")).empty()) return false;
    if (mirarRepite && a.asBool("REPITE") != repite) return false;
    if (mirarOpcion && text::trim(a.asString("OPCION")) != opcion) return false;
    return MismoConjunto(Reducidas(AsignaturasDeFila(a), validas), referencia);
  });
}

}  // namespace vardes::grupos
