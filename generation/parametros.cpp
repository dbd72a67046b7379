/*
 * Carries the run conditions between three forms: the byte stream of a tree file, the checked
 * options of the tree in memory, and the pairs of levels in the parameters. CargarCondiciones goes
 * from parameters to tree and LeerParametros goes back, so their option tables have to mirror each
 * other. Nodes are found by key text, and a node or option the tree lacks is passed over. The
 * wizard's presets change the window, and LeerParametros then takes those settings into the
 * parameters and picks the weights of the current record.
 */
#include "generation/parametros.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes {

namespace {

// Key texts (Windows-1252) and option captions of the ten conditions.
struct DefCondicion {
  // Serves both as the caption and as the key by which the node is searched.
  const char* clave;
  // The position here is the option number that Elegir, MarcarOpcion and LeerParametros work with,
  // so reordering the captions changes their meaning.
  std::vector<const char*> opciones;
  // Runs parallel to opciones: ArbolDisenado reads one image per option, so both lists need the
  // same length.
  std::vector<int32_t> imagenes;
};

// The enum value is the row index, so the rows must stay in the order of Condicion. The table is
// built on the first call and then shared.
const DefCondicion& Definicion(Condicion c) {
  static const DefCondicion defs[NUM_CONDICIONES] = {
      {"Ponderaci\xF3n", {"No", "Si", "Obligatoria"}, {0, 1, 2}},
      {"Alternancia", {"No", "Si", "Obligatoria", "Absoluta"}, {0, 1, 2, 7}},
      {"Contig\xFCidad", {"No", "Si", "Obligatoria"}, {0, 1, 2}},
      {"Preferencias", {"No", "Si", "Obligatoria"}, {0, 1, 2}},
      {"Prohibiciones", {"No", "Si"}, {0, 1}},
      {"Mostrar Cambios", {"No", "Si"}, {0, 1}},
      {"Asig. con ponderaci\xF3n alta", {"?", "Principio", "Final", "Alternas"}, {3, 4, 5, 6}},
      {"Sesiones en mitad de una hora", {"No", "Si"}, {0, 1}},
      {"Cambio de edificio solo en cortes", {"No", "Si"}, {0, 1}},
      {"M\xEDnimo de sesiones por profesor", {"No", "Si"}, {0, 1}},
  };
  return defs[static_cast<int>(c)];
}

// --- stream reading ---

class Lector {
 public:
  // Holds only a view, so the bytes must outlive the reader. A read that fails leaves the position
  // where it was.
  explicit Lector(std::string_view b) : b_(b) {}
  bool Int(int32_t& v) {
    // No method moves pos_ past the end, so this unsigned subtraction cannot wrap.
    if (b_.size() - pos_ < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(b_.data() + pos_);
    // Puts the value together low byte first, whatever the host's byte order: the bytes 27 00 00
    // 00 (hex) give 39.
    v = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    pos_ += 4;
    return true;
  }
  bool Byte(uint8_t& v) {
    if (pos_ >= b_.size()) return false;
    v = static_cast<uint8_t>(b_[pos_++]);
    return true;
  }
  bool Texto(std::size_t n, std::string& s) {
    if (b_.size() - pos_ < n) return false;
    s.assign(b_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Saltar(std::size_t n) {
    if (b_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  std::size_t Resto() const { return b_.size() - pos_; }

 private:
  std::string_view b_;
  std::size_t pos_ = 0;
};

// Limits the nodes of a whole tree, and also a single count before memory is reserved for it.
constexpr int32_t kMaxNodos = 10000;
// Bounds the recursion of LeerNodo; top nodes are at depth 0.
constexpr int kMaxProfundidad = 32;

// Reads a node and then its whole subtree, in preorder: fixed part, caption, key, second text,
// children. `total` is shared by the recursion, so the node limit holds across branches and not
// per branch.
bool LeerNodo(Lector& l, NodoCondicion& n, int profundidad, int& total, std::string& error) {
  if (++total > kMaxNodos || profundidad > kMaxProfundidad) {
    error = "too many nodes";
    return false;
  }
  int32_t tam = 0, lonClave = 0, lonTexto2 = 0, hijos = 0;
  uint8_t relleno = 0, lonTitulo = 0;
  // The size leaves out its own four bytes and the key and second text. It covers the 39 fixed
  // bytes and the caption: seven 4-byte integers, four 4-byte image fields among them, and
  // eleven... single bytes, so a caption "No" gives 41.
  if (!l.Int(tam) || tam < 39) {
    error = "bad node size";
    return false;
  }
  if (!l.Int(n.Imagen) || !l.Int(n.ImagenSel) || !l.Int(n.ImagenEstado) || !l.Int(n.Superpuesta) ||
      !l.Byte(n.TipoCheck) || !l.Byte(n.Marcas) || !l.Byte(n.Expandido) || !l.Byte(relleno) || !l.Byte(relleno) ||
      !l.Byte(relleno) || !l.Int(n.Datos) || !l.Int(lonClave) || !l.Int(lonTexto2) || !l.Int(hijos) ||
      !l.Byte(lonTitulo)) {
    error = "truncated node";
    return false;
  }
  // The size is compared first, so the length to skip cannot go below zero. With size 45 and a
  // 2-byte caption, 4 unknown bytes are skipped and the key is read from the right place.
  if (tam < 39 + lonTitulo || !l.Texto(lonTitulo, n.Titulo) || !l.Saltar(std::size_t(tam) - 39 - lonTitulo)) {
    error = "truncated node caption";
    return false;
  }
  // Negative lengths are ruled out before the casts, which would turn them into huge unsigned
  // values.
  if (lonClave < 0 || lonTexto2 < 0 || std::size_t(lonClave) > l.Resto() || !l.Texto(std::size_t(lonClave), n.Clave) ||
      std::size_t(lonTexto2) > l.Resto() || !l.Texto(std::size_t(lonTexto2), n.Texto2)) {
    error = "truncated node texts";
    return false;
  }
  if (hijos < 0 || hijos > kMaxNodos) {
    error = "bad child count";
    return false;
  }
  // The children get their final slots before being read, so the references used by the recursion
  // stay valid.
  n.Hijos.resize(std::size_t(hijos));
  for (auto& h : n.Hijos)
    if (!LeerNodo(l, h, profundidad + 1, total, error)) return false;
  return true;
}

// Counterpart of Lector::Int. Shifting the unsigned form gives negative values such as -1 a
// defined byte pattern.
void EscribirInt(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// Must write the fields in exactly the order LeerNodo reads them.
void EscribirNodo(std::string& out, const NodoCondicion& n) {
  // The caption's length is stored in one byte, so longer captions are cut at 255; the size field
  // counts the cut length.
  const std::size_t lonTitulo = std::min<std::size_t>(n.Titulo.size(), 255);
  EscribirInt(out, int32_t(39 + lonTitulo));
  EscribirInt(out, n.Imagen);
  EscribirInt(out, n.ImagenSel);
  EscribirInt(out, n.ImagenEstado);
  EscribirInt(out, n.Superpuesta);
  out.push_back(static_cast<char>(n.TipoCheck));
  out.push_back(static_cast<char>(n.Marcas));
  out.push_back(static_cast<char>(n.Expandido));
  // Three filler bytes, which LeerNodo reads and drops.
  out.append(3, '\0');
  EscribirInt(out, n.Datos);
  EscribirInt(out, int32_t(n.Clave.size()));
  EscribirInt(out, int32_t(n.Texto2.size()));
  EscribirInt(out, int32_t(n.Hijos.size()));
  out.push_back(static_cast<char>(lonTitulo));
  out.append(n.Titulo, 0, lonTitulo);
  out += n.Clave;
  out += n.Texto2;
  for (const auto& h : n.Hijos) EscribirNodo(out, h);
}

// Keys compare without regard to case; the spelling of the designed tree is
// tried first, it being the usual one.
bool MismaClave(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a == b || text::equalsNoCase1252(a, b));
}

// Depth first: a node is tried before its children, and those before its next sibling, so the
// first of several equal keys wins. The pointer refers into the vectors and is lost when they are
// resized or replaced.
NodoCondicion* Buscar(std::vector<NodoCondicion>& nodos, std::string_view clave) {
  for (auto& n : nodos) {
    if (MismaClave(n.Clave, clave)) return &n;
    if (NodoCondicion* h = Buscar(n.Hijos, clave)) return h;
  }
  return nullptr;
}

// The top node of every condition, as BuscarCondicion finds each (the first
// in preorder whose key matches), in one walk of the tree.
using NodosCondiciones = std::array<const NodoCondicion*, NUM_CONDICIONES>;

void BuscarTodas(const std::vector<NodoCondicion>& nodos, NodosCondiciones& hallados, int& faltan) {
  // Built once; the views point at string literals, which last as long as the program.
  static const auto claves = [] {
    std::array<std::string_view, NUM_CONDICIONES> k;
    for (int c = 0; c < NUM_CONDICIONES; ++c) k[std::size_t(c)] = ClaveCondicion(Condicion(c));
    return k;
  }();
  for (const auto& n : nodos) {
    // Option nodes have no key: nothing to compare.
    for (std::size_t c = 0; c < claves.size() && !n.Clave.empty(); ++c) {
      // A condition already found keeps its first node, so a duplicate key further on neither
      // replaces it nor lowers `faltan` twice.
      if (hallados[c] || !MismaClave(n.Clave, claves[c])) continue;
      hallados[c] = &n;
      --faltan;
    }
    // Tested before going down and again after coming back, so the whole recursion unwinds as soon
    // as the last condition is found.
    if (faltan == 0) return;
    BuscarTodas(n.Hijos, hallados, faltan);
    if (faltan == 0) return;
  }
}

// Conditions the tree lacks stay null. The pointers hold only while the tree's vectors are neither
// resized nor replaced.
NodosCondiciones BuscarCondiciones(const ArbolCondiciones& arbol) {
  NodosCondiciones hallados{};
  int faltan = NUM_CONDICIONES;
  BuscarTodas(arbol.Nodos, hallados, faltan);
  return hallados;
}

// Nodes without children keep their flag as it was. No vector is resized.
void Expandir(std::vector<NodoCondicion>& nodos) {
  for (auto& n : nodos) {
    if (!n.Hijos.empty()) n.Expandido = 1;
    Expandir(n.Hijos);
  }
}

// Checks the option and gives the condition node the image.
void Elegir(ArbolCondiciones& a, Condicion c, int opcion, int32_t imagen) {
  NodoCondicion* n = BuscarCondicion(a, c);
  // Option -1, or one the loaded tree does not have, leaves both the checks and the image as they
  // were.
  if (!n || opcion < 0 || opcion >= int(n->Hijos.size())) return;
  MarcarOpcion(*n, opcion);
  n->Imagen = n->ImagenSel = imagen;
}

// Unlike Elegir, it leaves the condition node's own image alone.
void ElegirSiExiste(ArbolCondiciones& a, Condicion c, int opcion) {
  NodoCondicion* n = BuscarCondicion(a, c);
  if (n && opcion >= 0 && opcion < int(n->Hijos.size())) MarcarOpcion(*n, opcion);
}

std::string ListaPesos(const PesosGen& p) {
  // Printed in the order gaps, prohibitions, preferences, alternation, ponderation.
  return "(" + std::to_string(p.Huecos) + "," + std::to_string(p.Prohib) + "," + std::to_string(p.Prefer) + "," +
         std::to_string(p.Alter) + "," + std::to_string(p.Ponder) + ")";
}

}  // namespace

const char* ClaveCondicion(Condicion c) {
  return Definicion(c).clave;
}

// The stream is a count of top nodes followed by the nodes. A non-empty `err` marks failure, and
// then the partly filled tree is dropped and not returned.
std::optional<ArbolCondiciones> LeerArbolCondiciones(std::string_view bytes, std::string* error) {
  Lector l(bytes);
  int32_t n = 0;
  std::string err;
  ArbolCondiciones a;
  if (!l.Int(n) || n < 0 || n > kMaxNodos) {
    err = "bad node count";
  } else {
    a.Nodos.resize(std::size_t(n));
    int total = 0;
    for (auto& nodo : a.Nodos)
      if (!LeerNodo(l, nodo, 0, total, err)) break;
  }
  if (!err.empty()) {
    if (error) *error = "damaged conditions tree: " + err;
    return std::nullopt;
  }
  return a;
}

std::string EscribirArbolCondiciones(const ArbolCondiciones& arbol) {
  std::string out;
  EscribirInt(out, int32_t(arbol.Nodos.size()));
  for (const auto& n : arbol.Nodos) EscribirNodo(out, n);
  return out;
}

std::optional<ArbolCondiciones> LeerArchivoCondiciones(const std::filesystem::path& ruta, std::string* error) {
  std::string bytes;
  if (!files::readFile(ruta, bytes, error)) return std::nullopt;
  auto a = LeerArbolCondiciones(bytes, error);
  // Puts the path before the tree reader's reason; the reason of a failed readFile is passed on
  // without this prefix.
  if (!a && error) *error = ruta.string() + ": " + *error;
  return a;
}

bool EscribirArchivoCondiciones(const std::filesystem::path& ruta, const ArbolCondiciones& arbol, std::string* error) {
  return files::writeFileAtomic(ruta, EscribirArbolCondiciones(arbol), error);
}

ArbolCondiciones ArbolDisenado() {
  ArbolCondiciones a;
  for (int i = 0; i < NUM_CONDICIONES; ++i) {
    const DefCondicion& d = Definicion(static_cast<Condicion>(i));
    NodoCondicion n;
    // Only the condition node gets a key. Its options keep an empty one, so searches by key pass
    // them over.
    n.Titulo = n.Clave = d.clave;
    n.Expandido = 1;
    for (std::size_t k = 0; k < d.opciones.size(); ++k) {
      NodoCondicion o;
      o.Titulo = d.opciones[k];
      // Makes the option a radio item; its Marcas stay 0, so nothing is checked yet.
      o.TipoCheck = 2;
      o.Imagen = o.ImagenSel = d.imagenes[k];
      n.Hijos.push_back(std::move(o));
    }
    a.Nodos.push_back(std::move(n));
  }
  return a;
}

// Both built-in trees have the same content; the normal and advanced trees differ only once files
// have been loaded over them.
ArbolCondiciones ArbolNodos1() {
  return ArbolDisenado();
}
ArbolCondiciones ArbolNodos2() {
  return ArbolDisenado();
}

NodoCondicion* BuscarCondicion(ArbolCondiciones& arbol, Condicion c) {
  return Buscar(arbol.Nodos, ClaveCondicion(c));
}
const NodoCondicion* BuscarCondicion(const ArbolCondiciones& arbol, Condicion c) {
  // The cast lets both overloads share Buscar, which does not write to the nodes; the result is
  // const again.
  return Buscar(const_cast<std::vector<NodoCondicion>&>(arbol.Nodos), ClaveCondicion(c));
}

// Changes bit 0 only, so a greyed option stays greyed: Marcas 2 becomes 3 when checked and 2 again
// when unchecked. A position out of range, such as -1, unchecks every option.
void MarcarOpcion(NodoCondicion& condicion, int opcion) {
  for (int k = 0; k < int(condicion.Hijos.size()); ++k) {
    auto& h = condicion.Hijos[std::size_t(k)];
    h.Marcas = static_cast<uint8_t>(k == opcion ? (h.Marcas | 1) : (h.Marcas & ~1));
  }
}

int OpcionMarcada(const NodoCondicion& condicion) {
  for (int k = 0; k < int(condicion.Hijos.size()); ++k)
    if (condicion.Hijos[std::size_t(k)].Marcado()) return k;
  return -1;
}

// The order fixes the record numbers, so the window's initial record 0 is the Prueba preset.
std::vector<RegistroConfGen> ConfGenInicial() {
  std::vector<RegistroConfGen> r;
  for (Preajuste p : {Preajuste::Prueba, Preajuste::Media1, Preajuste::Media2, Preajuste::Alta}) {
    const DatosPreajuste d = DatosDePreajuste(p);
    r.push_back({d.Descrip, d.Pesos});
  }
  return r;
}

void CargarCondiciones(ArbolCondiciones& a, const ParametrosGeneracion& p) {
  // The sum of the pair is the option number: (0, 0) gives 0, (1, 0) gives 1, (1, 1) gives 2.
  // Higher levels are held at 2, the last option.
  const int pond = std::min(p.PonderacionDesde + p.PonderacionHasta, 2);
  Elegir(a, Condicion::Ponderacion, pond, pond);
  const int pref = std::min(p.PreferenciasDesde + p.PreferenciasHasta, 2);
  Elegir(a, Condicion::Preferencias, pref, pref);
  // Returns the position of the pair in the list, which is the option number, or -1 when it is not
  // listed. For alternation, (2, 2) gives 2.
  auto par = [](int d, int h, std::initializer_list<std::pair<int, int>> pares) {
    int k = 0;
    for (auto [pd, ph] : pares) {
      if (d == pd && h == ph) return k;
      ++k;
    }
    return -1;
  };
  const int alter = par(p.AlternanciaDesde, p.AlternanciaHasta, {{0, 0}, {2, 0}, {2, 2}, {3, 3}});
  Elegir(a, Condicion::Alternancia, alter, alter);
  const int contig = par(p.ContiguidadDesde, p.ContiguidadHasta, {{0, 0}, {2, 0}, {2, 2}});
  Elegir(a, Condicion::Contiguidad, contig, contig);  // another pair checks nothing
  Elegir(a, Condicion::Prohibiciones, p.RespetarProhibiciones ? 1 : 0, p.RespetarProhibiciones ? 1 : 0);
  Elegir(a, Condicion::MostrarCambios, p.MostrarCambiosGen ? 1 : 0, p.MostrarCambiosGen ? 1 : 0);
  Elegir(a, Condicion::SesionesMitadHora, p.SesionesMitadHora ? 1 : 0, p.SesionesMitadHora ? 1 : 0);
  Elegir(a, Condicion::CambioEdificioCortes, p.CambioEdificioCortes ? 1 : 0, p.CambioEdificioCortes ? 1 : 0);
  Elegir(a, Condicion::MinimoSesionesProf, p.MinimoSesionesProf ? 1 : 0, p.MinimoSesionesProf ? 1 : 0);
  const int asig = p.AsigPondAlta == 'P' ? 1 : p.AsigPondAlta == 'F' ? 2 : p.AsigPondAlta == 'A' ? 3 : 0;
  // The images of these options start at 3, so 'P' selects option 1 with image 4.
  Elegir(a, Condicion::AsigPondAlta, asig, 3 + asig);
}

void CargarCondiciones(VentanaGeneracion& v, const ParametrosGeneracion& p) {
  // Copies the whole tree: checks made in the old one are lost and pointers into it become
  // invalid. Nodos1 and Nodos2 themselves stay as loaded.
  v.Arbol = v.GenAvanzada ? v.Nodos2 : v.Nodos1;
  CargarCondiciones(v.Arbol, p);
}

// The switch must be set before the reload, which picks the tree by it, and MostrarCambiosGen
// cleared before it too, so that the new tree shows the cleared value.
void CambiarAvanzada(VentanaGeneracion& v, ParametrosGeneracion& p, bool avanzada) {
  v.GenAvanzada = avanzada;
  if (!avanzada) p.MostrarCambiosGen = 0;
  CargarCondiciones(v, p);
}

// A condition that is missing from the tree or has no option checked leaves its parameter at the
// previous value. The window is changed as well: nodes are expanded, times are brought into range
// and the advanced switch may be turned on.
void LeerParametros(VentanaGeneracion& v, ParametrosGeneracion& p, PesosGen& pesos, int faseRepaso,
                    std::string_view modo, int mediasHoras) {
  p.Potencia = static_cast<uint8_t>(faseRepaso != 0 ? 1 : std::clamp(v.Potencia, 1, 6));
  Expandir(v.Arbol.Nodos);
  // These pointers lead into v.Arbol, so `opcion` may be used only until CambiarAvanzada replaces
  // that tree near the end.
  const NodosCondiciones nodos = BuscarCondiciones(v.Arbol);
  auto opcion = [&](Condicion c) {
    const NodoCondicion* n = nodos[std::size_t(c)];
    return n ? OpcionMarcada(*n) : -1;
  };
  auto fijar = [](uint8_t& desde, uint8_t& hasta, int d, int h) {
    desde = static_cast<uint8_t>(d);
    hasta = static_cast<uint8_t>(h);
  };
  // The first number is the level tried first, the second the most relaxed one allowed. "Si" gives
  // (1, 0), which may be relaxed to nothing; "Obligatoria" gives (1, 1), which leaves no room.
  switch (opcion(Condicion::Ponderacion)) {
    case 0:
      fijar(p.PonderacionDesde, p.PonderacionHasta, 0, 0);
      break;
    case 1:
      fijar(p.PonderacionDesde, p.PonderacionHasta, 1, 0);
      break;
    case 2:
      fijar(p.PonderacionDesde, p.PonderacionHasta, 1, 1);
      break;
    default:
      break;
  }
  // The pairs must match the list in CargarCondiciones, or a reload would check a different
  // option.
  switch (opcion(Condicion::Alternancia)) {
    case 0:
      fijar(p.AlternanciaDesde, p.AlternanciaHasta, 0, 0);
      break;
    case 1:
      fijar(p.AlternanciaDesde, p.AlternanciaHasta, 2, 0);
      break;
    case 2:
      fijar(p.AlternanciaDesde, p.AlternanciaHasta, 2, 2);
      break;
    case 3:
      fijar(p.AlternanciaDesde, p.AlternanciaHasta, 3, 3);
      break;
    default:
      break;
  }
  // Review phase 2 sets its own pair, whatever the tree has checked.
  if (faseRepaso == 2) {
    fijar(p.ContiguidadDesde, p.ContiguidadHasta, 2, 1);
  } else {
    switch (opcion(Condicion::Contiguidad)) {
      case 0:
        fijar(p.ContiguidadDesde, p.ContiguidadHasta, 0, 0);
        break;
      case 1:
        // When moving sessions the condition is relaxed only down to 1: "MoverEditada" gives (2,
        // 1), while "PonerTodas" gives (2, 0).
        fijar(p.ContiguidadDesde, p.ContiguidadHasta, 2, ModoMover(modo) ? 1 : 0);
        break;
      case 2:
        fijar(p.ContiguidadDesde, p.ContiguidadHasta, 2, 2);
        break;
      default:
        break;
    }
  }
  switch (opcion(Condicion::Preferencias)) {
    case 0:
      fijar(p.PreferenciasDesde, p.PreferenciasHasta, 0, 0);
      break;
    case 1:
      fijar(p.PreferenciasDesde, p.PreferenciasHasta, 1, 0);
      break;
    case 2:
      fijar(p.PreferenciasDesde, p.PreferenciasHasta, 1, 1);
      break;
    default:
      break;
  }
  // Generic because the fields differ in type, uint8_t or int32_t. An option other than 0 or 1,
  // including -1 for none, leaves the field alone.
  auto binario = [&](Condicion c, auto& campo) {
    const int o = opcion(c);
    if (o == 0 || o == 1) campo = static_cast<std::remove_reference_t<decltype(campo)>>(o);
  };
  binario(Condicion::Prohibiciones, p.RespetarProhibiciones);
  binario(Condicion::MostrarCambios, p.MostrarCambiosGen);
  binario(Condicion::SesionesMitadHora, p.SesionesMitadHora);
  binario(Condicion::CambioEdificioCortes, p.CambioEdificioCortes);
  binario(Condicion::MinimoSesionesProf, p.MinimoSesionesProf);
  switch (opcion(Condicion::AsigPondAlta)) {
    case 0:
      p.AsigPondAlta = '?';
      break;
    case 1:
      p.AsigPondAlta = 'P';
      break;
    case 2:
      p.AsigPondAlta = 'F';
      break;
    case 3:
      p.AsigPondAlta = 'A';
      break;
    default:
      break;
  }
  // Without the half-hour flag the option is forced to "No" in the parameters and in the tree.
  // This has to follow the reading above, which could otherwise set it to 1 again.
  if (mediasHoras == 0) {
    p.SesionesMitadHora = 0;
    ElegirSiExiste(v.Arbol, Condicion::SesionesMitadHora, 0);
  }
  // The limited value goes back into the window too, so both agree: 75 becomes 59 and -3 becomes
  // 0.
  v.TiempoMaxSesion = std::clamp(v.TiempoMaxSesion, 0, 59);
  p.TiempoMaxSesion = v.TiempoMaxSesion;
  v.TiempoParada = std::max(v.TiempoParada, 0);
  p.TiempoParada = v.TiempoParada;
  // Showing changes brings the advanced search with it. The tree is reloaded from `p`, so this
  // must wait until the options have been read; passing true keeps MostrarCambiosGen at 1.
  if (p.MostrarCambiosGen == 1 && !v.GenAvanzada) CambiarAvanzada(v, p, true);
  // Taken after the step above, which may have changed the switch.
  p.GeneracionAvanzada = v.GenAvanzada ? 1 : 0;
  // With no valid current record, the caller's weights stay as they were.
  if (v.RegistroActual >= 0 && v.RegistroActual < int(v.ConfGen.size()))
    pesos = v.ConfGen[std::size_t(v.RegistroActual)].Pesos;
}

DatosPreajuste DatosDePreajuste(Preajuste p) {
  // UTF-8, unlike the Windows-1252 keys of the tree.
  static const std::string fuerte =
      "M\xC3\xADnimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
      "preferencias con alternancia y ponderaci\xC3\xB3n ";
  DatosPreajuste d{};
  switch (p) {
    case Preajuste::Prueba:
      d = {"Prueba", 1, 0, 2, false, {100, 0, 0, 0, 0}, "M\xC3\xADnimo de huecos "};
      break;
    case Preajuste::Media1:
      d = {"Media1", 1, 0, 3, true, {100, 100, 0, 0, 0}, "M\xC3\xADnimo de huecos y prohibiciones "};
      break;
    case Preajuste::Media2:
      d = {"Media2", 0, 0, 4, true, {100, 80, 50, 50, 100}, fuerte};
      break;
    case Preajuste::Alta:
      d = {"Alta", 0, 0, 6, true, {100, 100, 25, 25, 100}, fuerte};
      break;
  }
  // Adds the weights to the text; for Media2 and Alta, which share the same sentence, this is what
  // tells their descriptions apart.
  d.Descrip += ListaPesos(d.Pesos);
  return d;
}

std::optional<Preajuste> PreajustePorNombre(std::string_view nombre) {
  for (Preajuste p : {Preajuste::Prueba, Preajuste::Media1, Preajuste::Media2, Preajuste::Alta})
    if (text::equalsNoCase1252(nombre, DatosDePreajuste(p).Nombre)) return p;
  return std::nullopt;
}

namespace {

// The message about a file of the window not read: missing, or damaged (its
// reader's reason).
std::string NoLeido(const std::string& nombre, const std::string* motivo) {
  // A null reason means the file was not found; otherwise it is the reader's explanation.
  if (!motivo) return "No se encuentra el archivo " + nombre + " en la carpeta del programa: se usa la copia interna.";
  return "El archivo " + nombre + " de la carpeta del programa no se puede leer (" + *motivo +
         "): se usa la copia interna y el archivo no se modifica.";
}

}  // namespace

// Replaces the stored trees and the table but not v.Arbol, which takes up the new trees only at
// the next CargarCondiciones on the window.
std::vector<std::string> CargarArchivosVentana(VentanaGeneracion& v, const std::filesystem::path& carpeta) {
  std::vector<std::string> avisos;
  struct Arbol {
    const char* nombre;
    // A reference to the window's own tree, so assigning to it changes the window directly.
    ArbolCondiciones& destino;
    ArbolCondiciones (*interno)();
  };
  for (const Arbol& a : {Arbol{"nodos1.tvw", v.Nodos1, ArbolNodos1}, Arbol{"nodos2.tvw", v.Nodos2, ArbolNodos2}}) {
    // The built-in tree goes in first, so a missing or damaged file still leaves a complete one,
    // and nothing remains from an earlier load.
    a.destino = a.interno();
    const auto ruta = paths::findNoCase(carpeta, a.nombre);
    if (!ruta) {
      avisos.push_back(NoLeido(a.nombre, nullptr));
      continue;
    }
    std::string error;
    if (auto arbol = LeerArchivoCondiciones(*ruta, &error))
      a.destino = std::move(*arbol);
    else
      avisos.push_back(NoLeido(a.nombre, &error));
  }

  v.ConfGen = ConfGenInicial();
  // The path is set again only after the table has been read, so AplicarAsistente does not append
  // to a file that failed to load.
  v.ArchivoConfGen.clear();
  if (const auto ruta = paths::findNoCase(carpeta, ARCHIVO_CONFGEN)) {
    std::string error;
    if (auto registros = LeerConfGen(*ruta, &error)) {
      v.ConfGen = std::move(*registros);
      v.ArchivoConfGen = *ruta;
    } else {
      avisos.push_back(NoLeido(ARCHIVO_CONFGEN, &error));
    }
  } else {
    avisos.push_back(NoLeido(ARCHIVO_CONFGEN, nullptr));
  }
  // The table may now be shorter: record 5 of a four-record table falls back to 0, while a number
  // that still fits is kept.
  if (v.RegistroActual < 0 || v.RegistroActual >= static_cast<int>(v.ConfGen.size())) v.RegistroActual = 0;
  return avisos;
}

bool AplicarAsistente(VentanaGeneracion& v, ParametrosGeneracion& p, Preajuste preajuste, bool mostrarCambios,
                      std::string* error) {
  const DatosPreajuste d = DatosDePreajuste(preajuste);
  Expandir(v.Arbol.Nodos);
  // Must come before the options are chosen, since the reload replaces the tree and its checks.
  // When the switch already matches, the present checks are kept.
  if (v.GenAvanzada != d.Avanzada) CambiarAvanzada(v, p, d.Avanzada);
  ElegirSiExiste(v.Arbol, Condicion::MostrarCambios, 0);
  ElegirSiExiste(v.Arbol, Condicion::AsigPondAlta, 0);
  ElegirSiExiste(v.Arbol, Condicion::SesionesMitadHora, 0);
  ElegirSiExiste(v.Arbol, Condicion::CambioEdificioCortes, 0);
  ElegirSiExiste(v.Arbol, Condicion::MinimoSesionesProf, 1);
  // Comes after the default "No" set above, which it overrides.
  if (mostrarCambios) ElegirSiExiste(v.Arbol, Condicion::MostrarCambios, 1);
  v.TiempoMaxSesion = d.MinutosSesion;
  v.TiempoParada = d.SegundosParada;
  v.Potencia = d.Potencia;
  // Prueba turns these five conditions off; the other presets leave them as they are checked.
  if (preajuste == Preajuste::Prueba)
    for (Condicion c : {Condicion::Ponderacion, Condicion::Alternancia, Condicion::Contiguidad, Condicion::Preferencias,
                        Condicion::Prohibiciones})
      ElegirSiExiste(v.Arbol, c, 0);
  // Only the weights are compared, so a record with another description is reused and no duplicate
  // is added.
  for (std::size_t k = 0; k < v.ConfGen.size(); ++k)
    if (v.ConfGen[k].Pesos == d.Pesos) {
      v.RegistroActual = int(k);
      return true;
    }
  v.ConfGen.push_back({d.Descrip, d.Pesos});
  v.RegistroActual = int(v.ConfGen.size()) - 1;
  // The record is already in memory and current before the file is written, so a failed write does
  // not undo it. With no file the result is true and nothing is written.
  return v.ArchivoConfGen.empty() || AnadirConfGen(v.ArchivoConfGen, v.ConfGen.back(), error);
}

}  // namespace vardes
