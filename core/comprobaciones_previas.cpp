#include "core/comprobaciones_previas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/cuadros.h"
#include "core/preferencias.h"
#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes {

// ---------------------------------------------------------------------------
// Messages

std::string ArgumentoMensaje::ComoTexto() const {
  switch (tipo_) {
    case Tipo::Entero:
      return std::to_string(entero_);
    case Tipo::Real:
      return text::formatFixed(real_, 6);
    case Tipo::Texto:
      break;
  }
  return texto_;
}

long long ArgumentoMensaje::ComoEntero() const {
  switch (tipo_) {
    case Tipo::Entero:
      return entero_;
    case Tipo::Real:
      return static_cast<long long>(real_);
    case Tipo::Texto:
      break;
  }
  return std::strtoll(texto_.c_str(), nullptr, 10);
}

double ArgumentoMensaje::ComoReal() const {
  switch (tipo_) {
    case Tipo::Entero:
      return static_cast<double>(entero_);
    case Tipo::Real:
      return real_;
    case Tipo::Texto:
      break;
  }
  double v = 0;
  return text::parseNumber(texto_, v) ? v : 0.0;
}

std::string FormatearMensaje(std::string_view plantilla, std::initializer_list<ArgumentoMensaje> valores) {
  std::string salida;
  auto siguiente = valores.begin();
  std::size_t i = 0;
  while (i < plantilla.size()) {
    const char c = plantilla[i];
    if (c != '%') {
      salida += c;
      ++i;
      continue;
    }
    if (i + 1 < plantilla.size() && plantilla[i + 1] == '%') {
      salida += '%';
      i += 2;
      continue;
    }
    // %[-][width][.precision]conversion
    std::size_t j = i + 1;
    const bool izquierda = j < plantilla.size() && plantilla[j] == '-';
    if (izquierda) ++j;
    int ancho = 0, precision = -1;
    while (j < plantilla.size() && plantilla[j] >= '0' && plantilla[j] <= '9' && ancho < 100)
      ancho = ancho * 10 + (plantilla[j++] - '0');
    if (j < plantilla.size() && plantilla[j] == '.') {
      precision = 0;
      ++j;
      while (j < plantilla.size() && plantilla[j] >= '0' && plantilla[j] <= '9' && precision < 20)
        precision = precision * 10 + (plantilla[j++] - '0');
    }
    const char conv = j < plantilla.size() ? plantilla[j] : '\0';
    const bool conocida = conv == 'd' || conv == 'i' || conv == 's' || conv == 'f';
    if (!conocida || siguiente == valores.end()) {
      const std::size_t fin = std::min(plantilla.size(), j + 1);
      salida.append(plantilla.substr(i, fin - i));
      i = fin;
      continue;
    }
    std::string pieza;
    if (conv == 's')
      pieza = siguiente->ComoTexto();
    else if (conv == 'f')
      pieza = text::formatFixed(siguiente->ComoReal(), precision < 0 ? 6 : precision);
    else
      pieza = std::to_string(siguiente->ComoEntero());
    ++siguiente;
    if (static_cast<int>(pieza.size()) < ancho) {
      const std::string relleno(static_cast<std::size_t>(ancho) - pieza.size(), ' ');
      pieza = izquierda ? pieza + relleno : relleno + pieza;
    }
    salida += pieza;
    i = j + 1;
  }
  return salida;
}

// ---------------------------------------------------------------------------
// Defaults of the environment

int EntornoComprobaciones::RenumerarAsig(Modelo& m, const std::function<int()>& asignar, bool segunda) {
  (void)segunda;
  if (!asignar()) return 0;
  if (m.ListaClavesAsig) {
    const int num = std::clamp(m.NumAsig, 0, MaxAsig);
    int32_t n = 0;
    for (int i = 0; i < num; ++i)
      if (m.ListaAsig[i].Id != VACIO) m.ListaClavesAsig[i].N = ++n;
  }
  return 1;
}

std::string EntornoComprobaciones::NombreDia(int d) {
  if (d < 0 || d >= 7) return {};
  return Mensaje(DIAS_SEMANA[d].clave, DIAS_SEMANA[d].defecto);
}

namespace {

template <std::size_t N>
std::string_view Campo(const char (&campo)[N]) {
  return text::fieldView(campo, N);
}

// An abbreviation of the model (Windows-1252) for a UTF-8 message.
template <std::size_t N>
std::string Abrev(const char (&campo)[N]) {
  return text::cp1252ToUtf8(text::trimRight(Campo(campo)));
}

int Cuenta(int32_t n, int32_t max) {
  return std::clamp(n, 0, max);
}

// A code of an availability string that allows a class ("x", "z" and the
// codes after them do not).
bool Permite(char c) {
  return static_cast<unsigned char>(c) < static_cast<unsigned char>('x');
}

int32_t Posicion(const int32_t* orden, int i) {
  return orden[i] - 1;
}

// Sessions an entity takes at once in a cell: a room its digit "2" to "9"
// there (as the free cells of its gap warning count them), anything else one.
int Simultaneas(TipoRecurso t, const TRecurso& r, int celda) {
  const char c = r.Cuadro[celda];
  return t == TipoRecurso::Aula && c >= '2' && c <= '9' ? c - '0' : 1;
}

// The combined availability of each line ("." merged with CuadroAsig): a line
// of an ordinary connection shares the grid of the whole connection, which is
// made once.
class CuadrosLineas {
 public:
  explicit CuadrosLineas(const Modelo& m) : m_(m) {
    const int num = Cuenta(m.NumAsig, MaxAsig);
    for (int i = 0; i < num; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id != VACIO && a.NCon != static_cast<int16_t>(VACIO)) miembros_[a.NCon].push_back(i);
    }
  }

  // The grid of line i (MAX_CELDAS cells, the week's meaningful).
  const char* De(int i) {
    const TAsig& a = m_.ListaAsig[i];
    if (a.NCon == static_cast<int16_t>(VACIO)) {
      std::memset(propio_, '.', sizeof propio_);
      CuadroAsig(m_, a, propio_, 2);
      return propio_;
    }
    auto [it, nuevo] = conexiones_.try_emplace(a.NCon);
    if (nuevo) {
      std::memset(it->second.data(), '.', MAX_CELDAS);
      for (int j : miembros_[a.NCon]) {
        TAsig sola = m_.ListaAsig[j];  // each member merged on its own
        sola.NCon = static_cast<int16_t>(VACIO);
        CuadroAsig(m_, sola, it->second.data(), 2);
      }
    }
    return it->second.data();
  }

 private:
  const Modelo& m_;
  std::unordered_map<int16_t, std::vector<int>> miembros_;
  std::unordered_map<int16_t, std::array<char, MAX_CELDAS>> conexiones_;
  char propio_[MAX_CELDAS];
};

// The lines whose group, teacher or room text names an entity, in slot order:
// the candidates of the preference count of that entity.
class LineasPorNombre {
 public:
  LineasPorNombre(const Modelo& m, TipoRecurso t) {
    const int num = Cuenta(m.NumAsig, MaxAsig);
    for (int i = 0; i < num; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      if (t == TipoRecurso::Grupo) {
        Anadir(Campo(a.Grup), i);
      } else if (t == TipoRecurso::Profe) {
        Anadir(Campo(a.Prof), i);
      } else {
        for (int k = 0; k < 5; ++k) {
          bool repetida = false;
          for (int q = 0; q < k; ++q) repetida = repetida || Campo(a.Aula[q]) == Campo(a.Aula[k]);
          if (!repetida) Anadir(Campo(a.Aula[k]), i);
        }
      }
    }
  }
  const std::vector<int>& De(std::string_view abrev) const {
    static const std::vector<int> ninguna;
    const auto it = lineas_.find(abrev);
    return it == lineas_.end() ? ninguna : it->second;
  }

 private:
  void Anadir(std::string_view nombre, int i) { lineas_[nombre].push_back(i); }
  std::unordered_map<std::string_view, std::vector<int>> lineas_;
};

// The preference count over the lines of one entity (its abbreviation as the
// pattern of its kind, "*" for the others). An abbreviation that is a plain
// text matches itself only, so the candidate lines come from the index; an
// empty one or a pattern takes the whole walk.
void RecuentoEntidad(const Modelo& m, TipoRecurso t, std::string_view abrev, const LineasPorNombre& indice,
                     std::vector<uint8_t>& contados, TRecuentoHora* tabla) {
  const std::string_view g = t == TipoRecurso::Grupo ? abrev : "*";
  const std::string_view p = t == TipoRecurso::Profe ? abrev : "*";
  const std::string_view a = t == TipoRecurso::Aula ? abrev : "*";
  if (abrev.empty() || abrev.find('*') != std::string_view::npos) {
    RecuentoPreferencias(m, "*", g, p, a, TipoRecuento::Asignaturas, tabla);
    return;
  }
  std::memset(tabla, 0, sizeof(TRecuentoHora) * MAX_RECUENTO);
  std::fill(contados.begin(), contados.end(), uint8_t(0));
  char cuadro[MAX_CELDAS];
  for (int i : indice.De(abrev)) {
    if (contados[static_cast<std::size_t>(i)]) continue;
    CuadroRecuento(m, i, g, p, a, cuadro, contados.data());
    SumarRecuento(m, cuadro, tabla);
  }
}

struct Chequeo {
  Modelo& m;
  Preparacion& p;
  TrabajoNumeracion& t;
  EntornoComprobaciones& e;
  int advertencias = 0;  // warning rows written

  void Fila(const std::string& texto, std::string_view tabla, int linea) { e.AnadirError(texto, tabla, linea, -1); }
  // A warning names a row; each one stops the run, whatever position it got.
  void Advertencia(const std::string& texto, std::string_view tabla, int linea) {
    Fila(texto, tabla, linea);
    ++advertencias;
  }

  int Asignar() { return AsignaClav(m, p); }

  // The three kinds of entity the load warnings walk, with their loads and
  // the texts of their two warnings.
  struct Clase {
    TipoRecurso t;
    const char* tabla;
    const std::vector<int32_t>& horas;  // class load in half-slots
    std::vector<float>& carga;
    const int32_t* orden;
    const char* claveHuecos;
    const char* huecos;
    const char* claveMayor;
    const char* mayor;
  };
  std::array<Clase, 3> Clases() {
    return {{{TipoRecurso::Grupo, "GRUPOS", t.HorasClaseGrupo, t.CargaGrupo, m.OrdenGrupos, "SHueHorGrup",
              "Nº de huecos menor que nº de horas de clase en grupo: ", "SNHorClaMayorGrup",
              "Nº de h. de clase mayor que nº de h. permit. en grupo "},
             {TipoRecurso::Profe, "PROFES", t.HorasClaseProfe, t.CargaProfe, m.OrdenProfes, "SHueHorProf",
              "Nº de huecos menor que nº de horas de clase en prof: ", "SNHorClaMayorProf",
              "Nº de h. de clase mayor que nº de h. permit. en prof. "},
             {TipoRecurso::Aula, "AULAS", t.HorasClaseAula, t.CargaAula, m.OrdenAulas, "SHueHorAula",
              "Nº de huecos menor que nº de horas de clase en aula: ", "SNHorClaMayorAula",
              "Nº de h. de clase mayor que nº de h. permit. en aula "}}};
  }

  // Step 15: entities whose classes do not fit their free cells.
  void Huecos() {
    for (const Clase& k : Clases()) {
      const TRecurso* lista = m.Lista(k.t);
      const int n = Cuenta(m.NumRecursos(k.t), Modelo::MaxRecursos(k.t));
      for (int i = 0; i < n; ++i) {
        const TRecurso& r = lista[i];
        if (r.Id == VACIO) continue;
        const int horas = i < static_cast<int>(k.horas.size()) ? k.horas[static_cast<std::size_t>(i)] : 0;
        const int libres = CeldasDisponibles(m, r.Cuadro, r.Pref);
        if (libres > 0 && i < static_cast<int>(k.carga.size()))
          k.carga[static_cast<std::size_t>(i)] = static_cast<float>(horas) / static_cast<float>(libres);
        if (libres <= 0 || horas > libres)
          Advertencia(Mensaje(k.claveHuecos, k.huecos) + " " + Abrev(r.Abrev), k.tabla, Posicion(k.orden, i));
      }
    }
  }

  // Step 17: lines with too few cells, days or room for their longest session.
  void Lineas() {
    if (!m.ListaClavesAsig) return;
    CuadrosLineas cuadros(m);
    const int num = std::min(Cuenta(m.NumAsig, MaxAsig), static_cast<int>(t.OrdenAsig.size()));
    const int horasDia = m.CeldasDia();
    for (int i = 0; i < num; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO) continue;
      const TClaveAsig& k = m.ListaClavesAsig[i];
      const std::string numero = std::to_string(k.N);
      const int linea = k.N - 1;
      const char* cuadro = cuadros.De(i);
      const int horas = LeerHoras(Campo(a.NHoras));
      const int celdas = t.OrdenAsig[static_cast<std::size_t>(i)].Celdas;
      if (celdas <= 0 || celdas < horas)
        Advertencia(Mensaje("SNumHueInsuf", "Nº de huecos insuficiente para asig. nº ") + " " + numero, "ASIG", linea);
      if (a.Tipo != 'B' && a.Tipo != 'G') {
        int dias = 0;
        for (int d = 0; d < m.Dias; ++d) {
          bool alguna = false;
          for (int c = 0; c < horasDia && !alguna; ++c) alguna = Permite(cuadro[d * horasDia + c]);
          dias += alguna ? 1 : 0;
        }
        if (k.GruposCon > dias)
          Advertencia(Mensaje("SNumDiasInsuf", "Nº de dias libres insuf. para las sesiones de asig nº ") + " " + numero,
                      "ASIG", linea);
      }
      // Only session lengths count; the marks "(", ")" and "." are not lengths.
      int larga = 1;
      for (int s = 0; s < m.Dias && s < LON_SESIONES_CLAVE - 1 && k.Sesiones[s] != 0; ++s)
        if (EsLongitudPatron(k.Sesiones[s])) larga = std::max<int>(larga, k.Sesiones[s]);
      if (larga > 1) {
        bool cabe = false;
        for (int d = 0; d < m.Dias && !cabe; ++d) {
          int seguidas = 0;
          for (int c = 0; c < horasDia && !cabe; ++c) {
            seguidas = Permite(cuadro[d * horasDia + c]) ? seguidas + 1 : 0;
            cabe = seguidas >= larga;
          }
        }
        if (!cabe)
          Advertencia(FormatearMensaje(Mensaje("SNoCabeSes", "No cabe la sesión de %s horas de la asig. nº %d"),
                                       {text::formatFixed(larga * 0.5, 1), k.N}),
                      "ASIG", linea);
      }
    }
  }

  // Steps 18 to 21: hours that too few lines allow, and entities with more
  // classes than their lines leave cells for.
  int Recuentos() {
    std::vector<TRecuentoHora> tabla;
    std::vector<uint8_t> contados;
    const char* marcador = "EN PRUEBAS 1";
    try {
      tabla.resize(MAX_RECUENTO);
      marcador = "EN PRUEBAS 2";
      contados.resize(MaxAsig);
      marcador = "EN PRUEBAS 3";
      ContarAsignaturas(tabla.data(), contados);
    } catch (const std::bad_alloc&) {
      MemoriaInsuficiente(p.Av(), marcador);
      return 0;
    }
    return 1;
  }

  void ContarAsignaturas(TRecuentoHora* tabla, std::vector<uint8_t>& contados) {
    const int dias = std::clamp<int>(m.Dias, 1, MAX_DIAS), horas = std::clamp<int>(m.Horas, 1, MAX_HORAS);
    const std::string permitidas =
        Mensaje("SNAsigPermit", "Nº de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d");
    for (const Clase& k : Clases()) {
      const LineasPorNombre indice(m, k.t);
      const TRecurso* lista = m.Lista(k.t);
      const int n = Cuenta(m.NumRecursos(k.t), Modelo::MaxRecursos(k.t));
      for (int i = 0; i < n; ++i) {
        const TRecurso& r = lista[i];
        if (r.Id == VACIO) continue;
        RecuentoEntidad(m, k.t, text::trimRight(Campo(r.Abrev)), indice, contados, tabla);
        int contadas = 0;
        for (int c = 0; c < dias * horas; ++c) {
          const TRecuentoHora& h = tabla[c];
          const bool cuenta =
              k.t == TipoRecurso::Grupo ? h.LibresPrimera > 0 : h.LibresPrimera > 0 || h.ProhibidasPrimera > 0;
          contadas += cuenta ? 2 * Simultaneas(k.t, r, 2 * c) : 0;
        }
        const int linea = Posicion(k.orden, i);
        if (k.t == TipoRecurso::Grupo) {
          for (int d = 0; d < dias; ++d)
            for (int h = 0; h < horas; ++h) {
              const TRecuentoHora& x = tabla[d * horas + h];
              if (Permite(r.Cuadro[d * horas * 2 + 2 * h]) && x.LibresPrimera < 3 && x.ProhibidasPrimera >= 1)
                Advertencia(FormatearMensaje(permitidas, {Abrev(r.Abrev), e.NombreDia(d), h + 1.0, x.LibresPrimera}),
                            k.tabla, linea);
            }
        }
        if (k.t == TipoRecurso::Profe && contadas == 0) continue;
        const int clase = i < static_cast<int>(k.horas.size()) ? k.horas[static_cast<std::size_t>(i)] : 0;
        if (clase > contadas) Advertencia(Mensaje(k.claveMayor, k.mayor) + " " + Abrev(r.Abrev), k.tabla, linea);
      }
    }
  }

  int Ejecutar() {
    e.VaciarErrores();
    e.AjustarPaneles();
    // A data set without subject names goes on to the rows below instead of
    // failing with an empty list: without lines it gets the two rows of an
    // empty data set, with lines the unknown subject of each.
    Fila(Mensaje("SErrores", "ERRORES:"), "", -1);
    if (m.NumAsig < 1) {
      Fila(Mensaje("SNoHayAsig", "No hay asignaturas para colocar."), "", -1);
      m.HayErrores = 1;
      return 0;
    }
    const std::function<int()> asignar = [this] { return Asignar(); };
    if (!e.RenumerarAsig(m, asignar, false)) return 0;

    int faltas = 0;
    faltas += e.ComprobarNomAsg();
    faltas += e.ComprobarAsig();
    e.CompletarAsigProf();
    faltas += e.ComprobarAsigProf();
    faltas += e.ComprobarRecursos("Grup");
    faltas += e.ComprobarRecursos("Prof");
    faltas += e.ComprobarRecursos("Aula");

    if (!CargasNumeracion(m, p, t)) return 0;
    if (faltas != 0) {  // the warnings are not produced
      m.HayErrores = 1;
      return 0;
    }
    if (!m.HacerComprobaciones) return m.HayErrores ? 0 : 1;
    if (!e.PreguntarSiNo(Mensaje("SHacerComprob", " ¿ HACER COMPROBACIONES ? "))) {
      m.HayErrores = 0;
      return 1;
    }

    Avisos& av = p.Av();
    av.Estado(Mensaje("STrabajando", " - Trabajando . . ."));
    struct Limpiar {
      Avisos& av;
      ~Limpiar() { av.Estado({}); }
    } limpiar{av};
    Fila(Mensaje("SADVERTENCIAS", "ADVERTENCIAS"), "", -1);
    m.HayErrores = 0;
    Huecos();
    if (!e.RenumerarAsig(m, asignar, true)) return 0;
    Lineas();
    if (!Recuentos()) return 0;
    if (advertencias > 0) m.HayErrores = 1;
    return m.HayErrores ? 0 : 1;
  }
};

}  // namespace

int ComprobacionesPrevias::Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) {
  if (!m.Reservado()) return 0;
  Chequeo c{m, p, t, e_};
  return c.Ejecutar();
}

}  // namespace vardes
