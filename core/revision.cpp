#include "core/revision.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/conjunto_datos.h"
#include "core/incumplimientos.h"
#include "core/integridad.h"
#include "core/reglas.h"
#include "core/semana.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes {

namespace {

namespace fs = std::filesystem;

// A code field as the messages show it.
template <std::size_t N>
std::string Utf8(const char (&campo)[N]) {
  return text::cp1252ToUtf8(text::trimRight(text::fieldView(campo)));
}

std::string NombreDia(const std::vector<std::string>& dias, int d) {
  return DiaNombrado(d >= 0 && d < static_cast<int>(dias.size()) ? dias[std::size_t(d)] : std::string(), d);
}

// "LUNES (2.0)": a start cell as the messages name it.
std::string Donde(const Modelo& m, const std::vector<std::string>& dias, int celda) {
  const int porDia = std::max(1, m.CeldasDia());
  return DiaYHoraCelda(NombreDia(dias, celda / porDia), celda, porDia);
}

std::string Celdas(const Modelo& m, const std::vector<std::string>& dias, const std::vector<int32_t>& v) {
  std::string t;
  for (int32_t c : v) t += (t.empty() ? "" : ", ") + Donde(m, dias, c);
  return "{" + t + "}";
}

// A field's bytes up to its end mark, as the user typed them.
template <std::size_t N>
void Campo(std::string& s, const char (&c)[N]) {
  s += text::trimRight(text::fieldView(c));
  s += '\x1f';
}
template <class T>
void Numero(std::string& s, T v) {
  s += std::to_string(v);
  s += '\x1f';
}
void Cuadro(std::string& s, const Modelo& m, const char* c) {
  s.append(c, static_cast<std::size_t>(std::clamp(m.CeldasSemana(), 0, MAX_CELDAS)));
  s += '\x1f';
}

// The fields of a line's data before its rules and availability (which
// the week shapes, and which come last).
constexpr int kCamposSinSemana = 18;

// What the user wrote of a line: its codes, pattern, kind, connection and
// rules; not the indices the codes resolve to.
std::string DatosLinea(const Modelo& m, const TAsig& a) {
  std::string s;
  Campo(s, a.Asig);
  Campo(s, a.Grup);
  Campo(s, a.Prof);
  for (const auto& aula : a.Aula) Campo(s, aula);
  Campo(s, a.Activ);
  Numero(s, int(a.Edificio));
  Campo(s, a.NHoras);
  Campo(s, a.Sesi);
  Numero(s, a.NAlum);
  Numero(s, int(a.Tipo));
  Numero(s, a.NCon);
  Numero(s, a.NConFlex);
  Numero(s, a.NivelCon);
  Campo(s, a.SesiCon);
  Campo(s, a.Pref);
  Cuadro(s, m, a.Cuadro);
  return s;
}

// The rest of the data: the week, the records with their rules and limits,
// the subjects.
std::string RestoDatos(const Modelo& m) {
  std::string s;
  const ParametrosGenerales& p = m;
  s.append(reinterpret_cast<const char*>(&p), sizeof p);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
    for (int i = 0; i < n; ++i) {
      const TRecurso& r = m.Lista(t)[i];
      if (r.Id == VACIO) continue;
      Numero(s, i);
      Campo(s, r.Abrev);
      Numero(s, r.MaxHDia);
      Numero(s, r.MinHDia);
      Campo(s, r.Pref);
      Cuadro(s, m, r.Cuadro);
    }
    s += '\x1e';
  }
  const int n = std::clamp(m.NumNomAsg, 0, MaxNomAsg);
  for (int i = 0; i < n; ++i)
    if (m.ListaNomAsg[i].Id != VACIO) {
      Numero(s, i);
      Campo(s, m.ListaNomAsg[i].Abrev);
    }
  return s;
}

// A ring's name: its lowest member.
int NombreAnillo(const Modelo& m, int s) {
  const int ultima = std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
  int menor = s;
  for (int j = m.ListaSesiones[s].Siguiente, paso = 0; j >= 0 && j <= ultima && j != s && paso <= ultima;
       j = m.ListaSesiones[j].Siguiente, ++paso)
    menor = std::min(menor, j);
  return menor;
}

// A reassignment noted "group/teacher/room" (slots, as FotografiarRevision
// writes it) as a deletion leaves it: a record the model no longer has is
// emptied from it, the others stay. Empty when nothing of it is left.
std::string ReasignadaSinBorrados(const Modelo& m, const std::string& indices) {
  int k[3] = {VACIO, VACIO, VACIO};
  if (std::sscanf(indices.c_str(), "%d/%d/%d", &k[0], &k[1], &k[2]) != 3) return indices;
  const TipoRecurso tipos[3] = {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula};
  bool queda = false;
  for (int j = 0; j < 3; ++j) {
    if (k[j] < 0 || k[j] >= std::min<int32_t>(VARIOS, Modelo::MaxRecursos(tipos[j]))) continue;
    if (m.Lista(tipos[j])[k[j]].Id == VACIO)
      k[j] = VACIO;
    else
      queda = true;
  }
  return queda ? std::to_string(k[0]) + "/" + std::to_string(k[1]) + "/" + std::to_string(k[2]) : std::string();
}

bool LineaEnUso(const Modelo& m, int l) {
  return l >= 0 && l < std::clamp(m.NumAsig, 0, MaxAsig) && m.ListaAsig[l].Id != VACIO;
}

// Whether a room is one the line allows: its code matches a room field of
// the line (a code, a pattern or a list), as the generator chooses rooms.
bool AulaPermitida(const Modelo& m, const TAsig& a, int aula) {
  return AulaAdmitida(a, text::fieldView(m.ListaAulas[aula].Abrev));
}
bool LineaConAulas(const TAsig& a) {
  for (const auto& patron : a.Aula)
    if (!text::trim(text::fieldView(patron)).empty()) return true;
  return false;
}

// Whether a line of the messages names the place: each piece appears in one
// line of text.
bool Nombrado(const std::string& mensajes, std::initializer_list<std::string> piezas) {
  std::size_t inicio = 0;
  while (inicio <= mensajes.size()) {
    std::size_t fin = mensajes.find('\n', inicio);
    if (fin == std::string::npos) fin = mensajes.size();
    const std::string_view linea(mensajes.data() + inicio, fin - inicio);
    bool todas = true;
    for (const std::string& p : piezas) todas = todas && !p.empty() && linea.find(p) != std::string_view::npos;
    if (todas) return true;
    inicio = fin + 1;
  }
  return false;
}

}  // namespace

bool Ruptura::operator<(const Ruptura& o) const {
  return std::tie(regla, linea, indice, celda) < std::tie(o.regla, o.linea, o.indice, o.celda);
}

std::vector<Ruptura> Rupturas(const Modelo& m, const std::vector<std::string>& dias) {
  std::vector<Ruptura> v;
  if (!m.Reservado() || m.CeldasDia() <= 0) return v;
  const int porDia = m.CeldasDia(), semana = m.CeldasSemana();
  auto dia = [&](int d) { return NombreDia(dias, d); };
  // Cells, clauses and the teachers' days, as an edit of the data names them.
  const std::vector<Incumplimiento> inc = Incumplimientos(m);
  const std::vector<std::string> textos = LineasIncumplimientos(m, inc, dia);
  for (std::size_t k = 0; k < inc.size(); ++k) {
    const Incumplimiento& x = inc[k];
    // The same subject twice a day is judged below, by subject code.
    if (x.Regla == ReglaIncumplida::MateriaRepetida) continue;
    Ruptura r;
    switch (x.Regla) {
      case ReglaIncumplida::CeldaProhibida:
        r.regla = ReglaAbsoluta::Celda;
        break;
      case ReglaIncumplida::Clausula:
        r.regla = ReglaAbsoluta::Clausula;
        break;
      case ReglaIncumplida::Corte:
        r.regla = ReglaAbsoluta::Corte;
        break;
      case ReglaIncumplida::CapacidadAula:
        r.regla = ReglaAbsoluta::Capacidad;
        break;
      case ReglaIncumplida::SinAula:
        r.regla = ReglaAbsoluta::SinAula;
        break;
      case ReglaIncumplida::SinProfesor:
        r.regla = ReglaAbsoluta::SinProfesor;
        break;
      default:
        r.regla = ReglaAbsoluta::HorasDia;
        break;
    }
    r.linea = x.Linea;
    r.indice = x.Regla == ReglaIncumplida::HorasDiaProfesor ? x.Indice : int32_t(x.Dueno) * MaxAsig + x.Indice;
    r.celda = x.Celda;
    r.texto = k < textos.size() ? textos[k] : std::string();
    if (r.regla == ReglaAbsoluta::Corte)
      r.texto = NombreLinea(m, x.Linea) + ", " + Donde(m, dias, x.Celda) + ": cruza el corte del día";
    if (x.Regla == ReglaIncumplida::HorasDiaProfesor) {
      r.donde = Utf8(m.ListaProfes[x.Indice].Abrev);
      r.dia = x.Celda;
    } else {
      r.donde = NombreLinea(m, x.Linea);
      r.dia = x.Celda / porDia;
    }
    v.push_back(std::move(r));
  }
  // The blocks: their span, day, group and subject.
  const int ultima = std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
  // Per group and day, the rings of each subject (by the line's subject code).
  std::map<std::tuple<int, int, std::string>, std::vector<std::pair<int, int32_t>>> materias;
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.Inicio >= semana || !LineaEnUso(m, x.IndAsig)) continue;
    const TAsig& a = m.ListaAsig[x.IndAsig];
    const int anillo = NombreAnillo(m, i);
    const int d = x.Inicio / porDia;
    // The rooms the line allows.
    const int aula = AulaEfectiva(x);
    if (!(x.IndAulaReasig >= 0 && x.IndAulaReasig < VARIOS)) {
      const bool conAulas = LineaConAulas(a);
      const bool mal = aula >= 0 ? (conAulas && !AulaPermitida(m, a, aula)) : false;
      if (mal)
        v.push_back({ReglaAbsoluta::Aula, x.IndAsig, aula, x.Inicio,
                     NombreLinea(m, x.IndAsig) + ", " + Donde(m, dias, x.Inicio) + ": en el aula " +
                         Utf8(m.ListaAulas[aula].Abrev) + ", que la línea no admite",
                     NombreLinea(m, x.IndAsig), d});
    }
    const int g = GrupoEfectivo(x);
    // A line with no subject ("-") has none to repeat.
    if (g >= 0 && a.IndNomAsg != VACIO) materias[{g, d, Utf8(a.Asig)}].push_back({anillo, x.IndAsig});
  }
  // One block of a subject a day for a group, unless both blocks' lines are
  // of kind "B" (or both "G"): a "B" block beside one of another kind breaks
  // the rule, as the list of breaches and a run weigh it.
  for (const auto& [clave, anillos] : materias) {
    std::map<int, int32_t> distintos;
    for (const auto& [anillo, linea] : anillos) distintos.emplace(anillo, linea);
    if (distintos.size() < 2) continue;
    for (const auto& [anillo, linea] : distintos) {
      const char tipo = m.ListaAsig[linea].Tipo;
      bool choca = false;
      for (const auto& [otro, lineaOtra] : distintos) {
        const char otroTipo = m.ListaAsig[lineaOtra].Tipo;
        if (otro != anillo && MateriaRepetidaChoca(tipo, otroTipo)) choca = true;
      }
      if (!choca) continue;
      const int inicio = m.ListaSesiones[PrimeraDelBloque(m, anillo)].Inicio;
      v.push_back({ReglaAbsoluta::MateriaRepetida, linea, std::get<0>(clave), inicio,
                   NombreLinea(m, linea) + ", " + Donde(m, dias, inicio) + ": la asignatura " + std::get<2>(clave) +
                       " ya tiene otro bloque ese día en el grupo",
                   NombreLinea(m, linea), std::get<1>(clave)});
    }
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::string DatosSinSemana(std::string_view datos) {
  std::size_t fin = 0;
  for (int k = 0; k < kCamposSinSemana; ++k) {
    const std::size_t p = datos.find('\x1f', fin);
    if (p == std::string_view::npos) return std::string(datos);
    fin = p + 1;
  }
  return std::string(datos.substr(0, fin));
}

FotoRevision FotografiarRevision(const Modelo& m, const std::vector<std::string>& dias) {
  FotoRevision f;
  if (!m.Reservado()) return f;
  f.mediasHoras = m.MediasHoras;
  const int n = std::clamp(m.NumAsig, 0, MaxAsig);
  for (int l = 0; l < n; ++l)
    if (m.ListaAsig[l].Id != VACIO) {
      f.lineas[l] = DatosLinea(m, m.ListaAsig[l]);
      f.nombres[l] = NombreLinea(m, l);
      const TAsig& a = m.ListaAsig[l];
      f.codigos[l] = {text::cp1252ToUtf8(text::fieldView(a.Asig)), text::cp1252ToUtf8(text::fieldView(a.Grup)),
                      text::cp1252ToUtf8(text::fieldView(a.Prof))};
    }
  f.resto = RestoDatos(m);
  f.colocacion = Colocacion(m);
  for (int c = 0; m.ListaConexiones && c < MAX_CONEXIONES; ++c) {
    const TConexion& x = m.ListaConexiones[c];
    if (!x.Matriz || x.Filas <= 0 || x.Columnas <= 0) continue;
    std::string& d = f.disposiciones[c];
    for (int r = 0; r < x.Filas; ++r)
      for (int col = 0; col < x.Columnas; ++col) {
        const TCeldaConex& celda = x.Matriz[std::size_t(r) * std::size_t(x.Columnas) + std::size_t(col)];
        if (celda.IndAsig == VACIO) continue;
        Numero(d, r);
        Numero(d, col);
        Numero(d, celda.IndAsig);
        Numero(d, celda.PosBloque);
        Numero(d, celda.LongBloque);
      }
  }
  f.rupturas = Rupturas(m, dias);
  const int ultima = std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x)) continue;
    for (int j = x.Siguiente, paso = 0; j >= 0 && j <= ultima && j != i && paso <= ultima;
         j = m.ListaSesiones[j].Siguiente, ++paso)
      if (SesionReal(m.ListaSesiones[j]) && m.ListaSesiones[j].IndAsig != x.IndAsig)
        f.companeras[x.IndAsig].insert(m.ListaSesiones[j].IndAsig);
    auto codigo = [&](TipoRecurso t, int32_t k) {
      return k >= 0 && k < std::min<int32_t>(VARIOS, Modelo::MaxRecursos(t)) ? Utf8(m.Lista(t)[k].Abrev)
                                                                             : std::string();
    };
    const std::string r = codigo(TipoRecurso::Grupo, x.IndGrupoReasig) + "/" +
                          codigo(TipoRecurso::Profe, x.IndProfeReasig) + "/" +
                          codigo(TipoRecurso::Aula, x.IndAulaReasig);
    if (r != "//")
      f.reasignadas[x.IndAsig].insert({std::to_string(x.IndGrupoReasig) + "/" + std::to_string(x.IndProfeReasig) + "/" +
                                           std::to_string(x.IndAulaReasig),
                                       r});
  }
  return f;
}

std::vector<HallazgoRevision> RevisarPaso(const Modelo& m, const FotoRevision& antes, const PasoRevisado& p,
                                          int maximo) {
  std::vector<HallazgoRevision> h;
  auto anotar = [&](FaltaRevision f, std::string t) {
    if (static_cast<int>(h.size()) < maximo) h.push_back({f, std::move(t)});
  };
  OpcionesIntegridad oi;
  oi.TodasLasLineas = true;
  for (HallazgoIntegridad& x : ComprobarIntegridad(m, oi)) anotar(FaltaRevision::Integridad, std::move(x.texto));
  if (p.reemplaza || !m.Reservado()) return h;

  const FotoRevision despues = FotografiarRevision(m, p.dias);
  auto nombre = [&](int32_t l) {
    const auto a = antes.nombres.find(l), d = despues.nombres.find(l);
    return "línea " + std::to_string(l) + " (" +
           (d != despues.nombres.end() ? d->second
            : a != antes.nombres.end() ? a->second
                                       : std::string()) +
           ")";
  };
  // The names a line may go by in a message of the step: each code as the
  // step found it or as it leaves it. A step may rename a record (a code
  // typed earlier and taken when the user moves on) and then take the line's
  // sessions off: the message names the line as it stood in between.
  auto nombresPosibles = [&](int32_t l) {
    std::set<std::string> v;
    const auto a = antes.codigos.find(l), d = despues.codigos.find(l);
    if (a == antes.codigos.end() && d == despues.codigos.end()) return v;
    const auto& x = a != antes.codigos.end() ? a->second : d->second;
    const auto& y = d != despues.codigos.end() ? d->second : a->second;
    for (int k = 0; k < 8; ++k) v.insert((k & 1 ? y : x)[0] + " " + (k & 2 ? y : x)[1] + " " + (k & 4 ? y : x)[2]);
    return v;
  };
  // Whether a message of the step names a start cell of the line.
  auto avisada = [&](int32_t l, int32_t celda) {
    const std::string donde = Donde(m, p.dias, celda);
    for (const std::string& n : nombresPosibles(l))
      if (Nombrado(p.mensajes, {n, donde})) return true;
    return false;
  };
  auto inicios = [](const ColocacionLineas& c, int32_t l) {
    const auto it = c.Inicios.find(l);
    return it == c.Inicios.end() ? std::vector<int32_t>{} : it->second;
  };

  if (!p.libre) {
    const bool otrosDatos = antes.resto != despues.resto;
    std::set<int32_t> lineas;
    for (const auto* c : {&antes.colocacion, &despues.colocacion})
      for (const auto& [l, v] : c->Inicios) lineas.insert(l);
    // A line deleted and brought back in the step (in its slot or another)
    // is the line it was: the new slot is judged against the old one.
    std::map<int32_t, int32_t> vuelta;  // new slot -> old slot
    {
      std::map<std::string, std::vector<int32_t>> idas;
      for (const auto& [l, datos] : antes.lineas)
        if (!despues.lineas.count(l)) idas[datos].push_back(l);
      for (const auto& [l, datos] : despues.lineas) {
        if (antes.lineas.count(l)) continue;
        auto it = idas.find(datos);
        if (it == idas.end() || it->second.empty()) continue;
        vuelta[l] = it->second.front();
        it->second.erase(it->second.begin());
      }
    }
    for (const auto& [nueva, vieja] : vuelta) lineas.insert(nueva);
    // The connection each line is in now, for a line that joins one.
    auto conexion = [&](int32_t l) { return LineaEnUso(m, l) ? m.ListaAsig[l].NCon : int16_t(VACIO); };
    for (int32_t l : lineas) {
      const auto da = antes.lineas.find(l), dd = despues.lineas.find(l);
      const bool existia = da != antes.lineas.end(), existe = dd != despues.lineas.end();
      // A line the step deleted takes its sessions with it.
      if (existia && !existe) continue;
      const auto vuelve = vuelta.find(l);
      const int32_t origen = vuelve != vuelta.end() ? vuelve->second : l;
      const bool cambiada = vuelve == vuelta.end() && (!existia || da->second != dd->second);
      const std::vector<int32_t> a = inicios(antes.colocacion, origen), d = inicios(despues.colocacion, l);
      if (a == d) continue;
      // A line brought back may take the cells it had; a line in a
      // connection, the cells where a partner stood and still stands.
      std::vector<int32_t> permitidas = a;
      if (auto it = p.recuperadas.find(l); it != p.recuperadas.end())
        permitidas.insert(permitidas.end(), it->second.begin(), it->second.end());
      if (cambiada && conexion(l) != int16_t(VACIO))
        for (const auto& [q, celdas] : despues.colocacion.Inicios)
          if (q != l && conexion(q) == conexion(l))
            for (int32_t c : celdas) {
              const std::vector<int32_t> qa = inicios(antes.colocacion, q);
              if (std::count(qa.begin(), qa.end(), c)) permitidas.push_back(c);
            }
      std::vector<int32_t> nuevas, perdidas;
      std::multiset<int32_t> quedan(d.begin(), d.end());
      for (int32_t c : d)
        if (!std::count(permitidas.begin(), permitidas.end(), c)) nuevas.push_back(c);
      for (int32_t c : a) {
        auto it = quedan.find(c);
        if (it == quedan.end())
          perdidas.push_back(c);
        else
          quedan.erase(it);
      }
      std::size_t tope = a.size();
      // A line that joins a placed connection block stands in it.
      if (cambiada && conexion(l) != int16_t(VACIO) && nuevas.empty()) tope = std::max(tope, d.size());
      if (auto it = p.recuperadas.find(l); it != p.recuperadas.end()) tope = std::max(tope, it->second.size());
      // A line that shared a ring with a line the step changed leaves with it.
      bool arrastrada = false;
      if (auto it = antes.companeras.find(origen); it != antes.companeras.end())
        for (int32_t q : it->second) {
          const auto qa = antes.lineas.find(q), qd = despues.lineas.find(q);
          arrastrada = arrastrada || qa == antes.lineas.end() || qd == despues.lineas.end() || qa->second != qd->second;
        }
      // So does a line whose ring the step built anew with other lines (a
      // connection edited earlier, its sessions built again only now).
      {
        static const std::set<int32_t> ninguna;
        const auto ca = antes.companeras.find(origen), cd = despues.companeras.find(l);
        arrastrada = arrastrada || (ca == antes.companeras.end() ? ninguna : ca->second) !=
                                       (cd == despues.companeras.end() ? ninguna : cd->second);
      }
      // A line whose connection was laid out anew leaves where its column
      // moved, named.
      bool reordenada = false;
      if (LineaEnUso(m, l))
        for (const int16_t c : {m.ListaAsig[l].NCon, m.ListaAsig[l].NConFlex}) {
          const auto era = antes.disposiciones.find(c), es = despues.disposiciones.find(c);
          const bool habia = era != antes.disposiciones.end(), hay = es != despues.disposiciones.end();
          reordenada = reordenada || habia != hay || (habia && era->second != es->second);
        }
      if (!cambiada && (!nuevas.empty() || d.size() > a.size() || (!otrosDatos && !arrastrada && !reordenada))) {
        anotar(FaltaRevision::LineaQuieta, "La " + nombre(l) + ", cuyos datos el paso no cambia, pasa de " +
                                               Celdas(m, p.dias, a) + " a " + Celdas(m, p.dias, d) + ".");
        continue;
      }
      if (!nuevas.empty())
        anotar(FaltaRevision::CeldaNueva, "La " + nombre(l) + " pasa de " + Celdas(m, p.dias, a) + " a " +
                                              Celdas(m, p.dias, d) + ": " + Celdas(m, p.dias, nuevas) +
                                              " no eran suyas.");
      if (d.size() > tope)
        anotar(FaltaRevision::MasColocadas, "La " + nombre(l) + " tenía " + std::to_string(a.size()) +
                                                " sesiones colocadas y ahora " + std::to_string(d.size()) + " " +
                                                Celdas(m, p.dias, d) + ".");
      // Sessions the line no longer makes leave with the edit that took
      // them; but a line left with no session at all (its pattern emptied)
      // loses its classes only with a message naming them.
      auto total = [&](const ColocacionLineas& c, int32_t linea) {
        const auto s = c.SinColocar.find(linea);
        return inicios(c, linea).size() + std::size_t(s == c.SinColocar.end() ? 0 : std::max(0, s->second));
      };
      const std::size_t hechasAntes = total(antes.colocacion, origen), hechas = total(despues.colocacion, l);
      std::size_t sobrantes = cambiada && hechas > 0 && hechasAntes > hechas ? hechasAntes - hechas : 0;
      std::vector<int32_t> calladas;
      for (int32_t c : perdidas)
        if (!avisada(l, c)) {
          if (sobrantes > 0)
            --sobrantes;
          else
            calladas.push_back(c);
        }
      if (!calladas.empty())
        anotar(FaltaRevision::QuitadaSinAviso,
               "La " + nombre(l) + " deja " + Celdas(m, p.dias, calladas) + " y ningún mensaje del paso lo dice.");
    }
  }

  // A move by hand takes off only what its messages name.
  if (p.libre && p.mueveAMano)
    for (const auto& [l, a] : antes.colocacion.Inicios) {
      const std::vector<int32_t> d = inicios(despues.colocacion, l);
      const auto n = antes.nombres.find(l);
      if (d.size() < a.size() && n != antes.nombres.end() && !Nombrado(p.mensajes, {n->second}))
        anotar(FaltaRevision::QuitadaSinAviso, "La " + nombre(l) + " pasa de " + Celdas(m, p.dias, a) + " a " +
                                                   Celdas(m, p.dias, d) + " y ningún mensaje del paso lo dice.");
    }

  // What the user reassigned stays with the sessions of a line whose data did
  // not change, whatever moves.
  if (!p.reasigna)
    for (const auto& [l, antesR] : antes.reasignadas) {
      const auto da = antes.lineas.find(l), dd = despues.lineas.find(l);
      if (da == antes.lineas.end() || dd == despues.lineas.end() || da->second != dd->second) continue;
      const auto it = despues.reasignadas.find(l);
      const std::multiset<std::pair<std::string, std::string>> ahora =
          it == despues.reasignadas.end() ? std::multiset<std::pair<std::string, std::string>>{} : it->second;
      // Sessions built in another unit are more or fewer for the same
      // hours: then what counts is which records the line's classes are
      // given to, not how many sessions.
      const bool otraUnidad = antes.mediasHoras != m.MediasHoras;
      // A group, teacher or room deleted by the step leaves the sessions
      // that name it, as its question says (`vigentes`); what else the user
      // reassigned with it stays (an empty group, teacher or room is the
      // line's own).
      auto registros = [&](const std::multiset<std::pair<std::string, std::string>>& r, bool vigentes) {
        std::multiset<std::string> s;
        for (const auto& x : r) {
          const std::string k = vigentes ? ReasignadaSinBorrados(m, x.first) : x.first;
          if (!k.empty() && (!otraUnidad || !s.count(k))) s.insert(k);
        }
        return s;
      };
      const std::multiset<std::string> quedan = registros(ahora, false);
      if (quedan == registros(antesR, false) || quedan == registros(antesR, true)) continue;
      std::string a, d;
      for (const auto& x : antesR) a += (a.empty() ? "" : ", ") + x.second;
      for (const auto& x : ahora) d += (d.empty() ? "" : ", ") + x.second;
      anotar(FaltaRevision::Reasignacion,
             "La " + nombre(l) + " tenía sesiones reasignadas (grupo/profesor/aula) {" + a + "} y ahora {" + d + "}.");
    }

  // The rules the data state: what the step leaves broken that was not, and
  // no message named.
  std::vector<Ruptura> nuevas;
  if (p.estructura) {
    std::multiset<std::tuple<ReglaAbsoluta, int32_t, int32_t>> habia;
    for (const Ruptura& r : antes.rupturas) habia.insert({r.regla, r.linea, r.indice});
    for (const Ruptura& r : despues.rupturas) {
      const auto it = habia.find({r.regla, r.linea, r.indice});
      if (it == habia.end())
        nuevas.push_back(r);
      else
        habia.erase(it);
    }
  } else {
    std::set_difference(despues.rupturas.begin(), despues.rupturas.end(), antes.rupturas.begin(), antes.rupturas.end(),
                        std::back_inserter(nuevas));
  }
  for (const Ruptura& r : nuevas)
    if (!Nombrado(p.mensajes, {r.donde, NombreDia(p.dias, r.dia)}))
      anotar(FaltaRevision::ReglaIncumplida, "Queda sin aviso: " + r.texto + ".");
  return h;
}

std::string FirmaDatos(const Modelo& m) {
  if (!m.Reservado()) return {};
  std::string s;
  auto bytes = [&s](const auto& x) { s.append(reinterpret_cast<const char*>(&x), sizeof x); };
  // The records whole (their grids aside), the lines as the user wrote them.
  const int nNom = std::clamp(m.NumNomAsg, 0, MaxNomAsg);
  for (int i = 0; i < nNom; ++i) bytes(m.ListaNomAsg[i]);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
    for (int i = 0; i < n; ++i) {
      TRecurso r = m.Lista(t)[i];
      r.Ocupacion = nullptr;
      bytes(r);
    }
  }
  const int nAsig = std::clamp(m.NumAsig, 0, MaxAsig);
  // The lines by what they say, whatever their slots; a line the user has
  // not filled in yet is no line (a file reads it as a free slot).
  std::vector<std::string> lineas;
  std::map<int32_t, std::string> porSlot;
  for (int l = 0; l < nAsig; ++l)
    if (m.ListaAsig[l].Id != VACIO && !LineaEnBlanco(m.ListaAsig[l])) {
      porSlot[l] = DatosLinea(m, m.ListaAsig[l]);
      lineas.push_back(porSlot[l]);
    }
  std::sort(lineas.begin(), lineas.end());
  for (const std::string& x : lineas) s += x + "\n";
  for (int i = 0; i < std::clamp(m.NumAsigProf, 0, MaxAsigProf); ++i) bytes(m.ListaAsigProf[i]);
  for (int i = 0; i < std::clamp(m.NumAsigDepart, 0, MaxAsigDepart); ++i) bytes(m.ListaAsigDepart[i]);
  s += RestoDatos(m);
  s.append(m.ComentarioDatos, strnlen(m.ComentarioDatos, sizeof m.ComentarioDatos));
  s += '\x1e';
  s.append(m.ComentarioSoluc, strnlen(m.ComentarioSoluc, sizeof m.ComentarioSoluc));
  s += '\x1e';
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) bytes(m.ListaTextosCelda[i]);
  const int comentarios = std::clamp(m.NumProfes + m.NumGrupos + m.NumAulas, 0, MaxGrupos + MaxProfes + MaxAulas);
  for (int i = 0; i < comentarios; ++i)
    if (m.ListaComentarios[i].IdRecurso != VACIO) {
      s += std::string(1, m.ListaComentarios[i].Tipo) + std::to_string(m.ListaComentarios[i].IdRecurso);
      s.append(m.ListaComentarios[i].Texto, strnlen(m.ListaComentarios[i].Texto, sizeof m.ListaComentarios[i].Texto));
      s += '\x1f';
    }
  // The timetable: by line, where each session stands, how long, its marks
  // and what it was given (teacher, group, room reassigned or chosen), by code.
  std::vector<std::string> sesiones;
  const int ultima = std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
  auto codigo = [&](TipoRecurso t, int32_t i) {
    return i >= 0 && i < Modelo::MaxRecursos(t) ? std::string(text::fieldView(m.Lista(t)[i].Abrev)) : std::string("-");
  };
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x)) continue;
    const auto linea = porSlot.find(x.IndAsig);
    sesiones.push_back((linea == porSlot.end() ? std::to_string(x.IndAsig) : linea->second) + " " +
                       std::to_string(x.Inicio) + " " + std::to_string(x.Duracion) + " " +
                       std::to_string(x.Marcas & (MARCA_FIJA | MARCA_MARCADA)) + " " +
                       codigo(TipoRecurso::Grupo, x.IndGrupoReasig) + " " +
                       codigo(TipoRecurso::Profe, x.IndProfeReasig) + " " + codigo(TipoRecurso::Aula, x.IndAulaReasig) +
                       " " + codigo(TipoRecurso::Profe, x.Inicio >= 0 ? x.IndProfeElegido : VACIO) + " " +
                       codigo(TipoRecurso::Aula, x.Inicio >= 0 ? x.IndAulaElegida : VACIO));
  }
  std::sort(sesiones.begin(), sesiones.end());
  for (const std::string& x : sesiones) s += x + "\n";
  return s;
}

std::string FirmaAjustes(const Configuracion& c, const Modelo& m) {
  // What a save writes of the data set's settings (how it shows and prints,
  // and the user's choices for it: the template, the generation weights, the
  // backup, the grids' font, Sincro), with the automatic reorganisation `m`
  // holds; the panels' sizes and the cursors are the program's.
  Configuracion k = c;
  k.ReorganizarAutomat = m.ReorganizarAutomat;
  return ImagenAjustesDeDatos(k) + '\0' + ImagenEleccionesDeDatos(k);
}

std::vector<HallazgoRevision> RevisarMarca(const Modelo& m, bool difiere) {
  std::vector<HallazgoRevision> h;
  const bool marca = m.DatosModificados || m.SolucionModificada;
  if (difiere && !marca)
    h.push_back({FaltaRevision::MarcaDeCambios,
                 "Los datos difieren de lo último abierto o salvado y nada dice que han cambiado."});
  return h;
}

std::vector<HallazgoRevision> RevisarSalida(bool difiere, bool pregunto, const std::string& salida) {
  std::vector<HallazgoRevision> h;
  if (difiere && !pregunto)
    h.push_back({FaltaRevision::PreguntaDeSalida,
                 salida + " deja unos datos que difieren de lo salvado sin preguntar si salvarlos."});
  if (!difiere && pregunto)
    h.push_back(
        {FaltaRevision::PreguntaDeSalida, salida + " pregunta si salvar unos datos que no difieren de lo salvado."});
  return h;
}

std::vector<HallazgoRevision> RevisarDatos(Modelo& m, const Configuracion& c, const fs::path& carpeta,
                                           const std::vector<std::string>& dias) {
  std::vector<HallazgoRevision> h;
  OpcionesIntegridad oi;
  oi.TodasLasLineas = true;
  for (HallazgoIntegridad& x : ComprobarIntegridad(m, oi)) h.push_back({FaltaRevision::Integridad, x.texto});
  for (HallazgoIntegridad& x : ComprobarReapertura(m, c, carpeta)) h.push_back({FaltaRevision::Integridad, x.texto});
  for (const Ruptura& r : Rupturas(m, dias)) h.push_back({FaltaRevision::ReglaIncumplida, r.texto + "."});
  return h;
}

std::string TextoRevision(const std::vector<HallazgoRevision>& h) {
  std::string t;
  for (const HallazgoRevision& x : h) t += x.texto + "\n";
  return t;
}

}  // namespace vardes
