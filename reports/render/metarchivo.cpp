#include "reports/render/metarchivo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/text.h"
#include "reports/render/binario.h"
#include "reports/render/salida.h"

namespace vardes::informes {

namespace {

using binario::Bytes;

// The drawing objects and calls both formats share (Windows GDI's).
constexpr unsigned kPlumaSolida = 0, kPlumaPunteada = 2, kPlumaNula = 5;
constexpr unsigned kPincelSolido = 0, kPincelNulo = 1, kPincelTrama = 2;
constexpr unsigned kAlinearIzquierda = 0, kAlinearDerecha = 2, kAlinearCentro = 6;  // all from the top
constexpr unsigned kRecortado = 4;
constexpr unsigned kFondoTransparente = 1;

struct PlumaGdi {
  unsigned estilo = kPlumaSolida;
  int ancho = 0;
  std::uint32_t color = 0;
  friend bool operator==(const PlumaGdi&, const PlumaGdi&) = default;
};

struct PincelGdi {
  unsigned estilo = kPincelSolido;
  std::uint32_t color = 0;
  unsigned trama = 0;
  friend bool operator==(const PincelGdi&, const PincelGdi&) = default;
};

struct FuenteGdi {
  int alto = 0;  // negative: the em, in logical units
  int peso = 400;
  bool cursiva = false, subrayado = false, tachado = false;
  std::string cara;
  friend bool operator==(const FuenteGdi&, const FuenteGdi&) = default;
};

struct RectL {
  int izq = 0, arriba = 0, der = 0, abajo = 0;
};

std::uint32_t ColorGdi(const Color& c) {
  return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
         (static_cast<std::uint32_t>(c.b) << 16);
}

// The records of one of the formats. Objects live in numbered slots.
class Grabador {
 public:
  virtual ~Grabador() = default;
  virtual void Pluma(int ranura, const PlumaGdi& p) = 0;
  virtual void Pincel(int ranura, const PincelGdi& p) = 0;
  virtual void Fuente(int ranura, const FuenteGdi& f) = 0;
  virtual void Seleccionar(int ranura) = 0;
  virtual void Borrar(int ranura) = 0;
  virtual void ColorTexto(std::uint32_t color) = 0;
  virtual void AlinearTexto(unsigned modo) = 0;
  virtual void Rectangulo(const RectL& r) = 0;
  virtual void Linea(int x1, int y1, int x2, int y2) = 0;
  // Whether the format stores the advance of each character of a text (measured
  // for it alone: a line's every prefix is measured).
  virtual bool GuardaAvances() const { return false; }
  // `avances`: the advance of each character in logical units (empty when the
  // format stores none).
  virtual void Texto(int x, int y, unsigned opciones, const RectL& caja, std::string_view utf8,
                     const std::vector<int>& avances) = 0;
  // The file's bytes; `ranuras`: the most slots in use at once.
  virtual std::string Cerrar(int ranuras) = 0;
};

// ------------------------------------------------------------------ EMF

// Logical units and the reference device are both hundredths of a millimetre.
class Emf : public Grabador {
 public:
  Emf(double anchoMm, double altoMm) {
    const int w = static_cast<int>(std::lround(anchoMm * 100)), h = static_cast<int>(std::lround(altoMm * 100));
    b_.U32(1);
    b_.U32(108);
    for (int v : {0, 0, w - 1, h - 1}) b_.I32(v);  // bounds, device units
    for (int v : {0, 0, w - 1, h - 1}) b_.I32(v);  // frame, hundredths of a millimetre
    b_.U32(0x464D4520);                            // " EMF"
    b_.U32(0x00010000);
    b_.U32(0);  // bytes, records, handles: at the end
    b_.U32(0);
    b_.U16(0);
    b_.U16(0);
    b_.U32(0);  // no description
    b_.U32(0);
    b_.U32(0);  // no palette
    b_.I32(w);  // the reference device in pixels and millimetres
    b_.I32(h);
    b_.I32(static_cast<int>(std::lround(anchoMm)));
    b_.I32(static_cast<int>(std::lround(altoMm)));
    b_.U32(0);  // no pixel format, no OpenGL
    b_.U32(0);
    b_.U32(0);
    b_.I32(w * 10);  // micrometres
    b_.I32(h * 10);
    registros_ = 1;
    Entero(17, 1);  // map mode: logical units are device units
    Entero(18, kFondoTransparente);
  }

  // An extended pen: as wide as it is drawn whatever its style, flat ends.
  void Pluma(int ranura, const PlumaGdi& p) override {
    Bytes c;
    c.U32(Indice(ranura));
    c.U32(0);  // no pattern bitmap
    c.U32(0);
    c.U32(0);
    c.U32(0);
    c.U32(0x00010000 | 0x00000200 | p.estilo);  // geometric, flat ends
    c.U32(static_cast<std::uint32_t>(p.ancho));
    c.U32(kPincelSolido);
    c.U32(p.color);
    c.U32(0);
    c.U32(0);  // no dash pattern of its own
    Registro(95, c);
  }
  void Pincel(int ranura, const PincelGdi& p) override {
    Bytes c;
    c.U32(Indice(ranura));
    c.U32(p.estilo);
    c.U32(p.color);
    c.U32(p.trama);
    Registro(39, c);
  }
  void Fuente(int ranura, const FuenteGdi& f) override {
    Bytes c;
    c.U32(Indice(ranura));
    c.I32(f.alto);
    c.I32(0);
    c.I32(0);
    c.I32(0);
    c.I32(f.peso);
    c.U8(f.cursiva);
    c.U8(f.subrayado);
    c.U8(f.tachado);
    c.U8(1);  // default character set
    c.U8(0);
    c.U8(0);
    c.U8(0);
    c.U8(0);
    std::u16string cara = binario::Utf16(f.cara);
    cara.resize(31);
    for (char16_t ch : cara) c.U16(ch);
    c.U16(0);
    c.Ceros(320 - 92);  // the rest of the font description, unused
    Registro(82, c);
  }
  void Seleccionar(int ranura) override { Entero(37, Indice(ranura)); }
  void Borrar(int ranura) override { Entero(40, Indice(ranura)); }
  void ColorTexto(std::uint32_t color) override { Entero(24, color); }
  void AlinearTexto(unsigned modo) override { Entero(22, modo); }
  void Rectangulo(const RectL& r) override {
    Bytes c;
    Rect(c, r);
    Registro(43, c);
  }
  void Linea(int x1, int y1, int x2, int y2) override {
    Bytes c;
    c.I32(x1);
    c.I32(y1);
    Registro(27, c);
    c = {};
    c.I32(x2);
    c.I32(y2);
    Registro(54, c);
  }
  bool GuardaAvances() const override { return true; }
  void Texto(int x, int y, unsigned opciones, const RectL& caja, std::string_view utf8,
             const std::vector<int>& avances) override {
    const std::u16string u = binario::Utf16(utf8);
    const std::size_t cadena = (2 * u.size() + 3) / 4 * 4;
    Bytes c;
    Rect(c, {0, 0, -1, -1});  // bounds not computed
    c.U32(1);                 // compatible graphics mode
    c.F32(1);                 // page units are hundredths of a millimetre
    c.F32(1);
    c.I32(x);
    c.I32(y);
    c.U32(static_cast<std::uint32_t>(u.size()));
    c.U32(76);
    c.U32(opciones);
    Rect(c, caja);
    c.U32(static_cast<std::uint32_t>(76 + cadena));
    for (char16_t ch : u) c.U16(ch);
    c.Ceros(cadena - 2 * u.size());
    for (std::size_t i = 0; i < u.size(); ++i) c.I32(i < avances.size() ? avances[i] : 0);
    Registro(84, c);
  }
  std::string Cerrar(int ranuras) override {
    Bytes c;
    c.U32(0);
    c.U32(16);
    c.U32(20);
    Registro(14, c);
    b_.PonerU32(48, static_cast<std::uint32_t>(b_.Tam()));
    b_.PonerU32(52, registros_);
    b_.PonerU16(56, static_cast<unsigned>(ranuras + 1));
    return b_.Datos();
  }

 private:
  // Slot 0 is the file's own.
  static std::uint32_t Indice(int ranura) { return static_cast<std::uint32_t>(ranura + 1); }
  static void Rect(Bytes& c, const RectL& r) {
    c.I32(r.izq);
    c.I32(r.arriba);
    c.I32(r.der);
    c.I32(r.abajo);
  }
  void Registro(std::uint32_t tipo, const Bytes& cuerpo) {
    b_.U32(tipo);
    b_.U32(static_cast<std::uint32_t>(8 + cuerpo.Tam()));
    b_.Texto(cuerpo.Datos());
    ++registros_;
  }
  void Entero(std::uint32_t tipo, std::uint32_t v) {
    Bytes c;
    c.U32(v);
    Registro(tipo, c);
  }

  Bytes b_;
  std::uint32_t registros_ = 0;
};

// ------------------------------------------------------------------ WMF

// Sixteen-bit coordinates in units of `porPulgada` to the inch; records in
// words, most of their parameters last to first.
class Wmf : public Grabador {
 public:
  Wmf(int ancho, int alto, int porPulgada) {
    b_.U32(0x9AC6CDD7);  // the placeable header: size and units of the picture
    b_.U16(0);
    b_.I16(0);
    b_.I16(0);
    b_.I16(ancho);
    b_.I16(alto);
    b_.U16(static_cast<unsigned>(porPulgada));
    b_.U32(0);
    unsigned suma = 0;
    for (std::size_t i = 0; i < 20; i += 2)
      suma ^= static_cast<unsigned>(static_cast<unsigned char>(b_.Datos()[i])) |
              (static_cast<unsigned>(static_cast<unsigned char>(b_.Datos()[i + 1])) << 8);
    b_.U16(suma);
    b_.U16(1);  // in memory
    b_.U16(9);
    b_.U16(0x0300);
    b_.U32(0);  // size, objects, longest record: at the end
    b_.U16(0);
    b_.U32(0);
    b_.U16(0);
    Palabras(0x0103, {8});  // anisotropic mapping of the window below
    Palabras(0x020B, {0, 0});
    Palabras(0x020C, {alto, ancho});
    Palabras(0x0102, {static_cast<int>(kFondoTransparente)});
  }

  void Pluma(int ranura, const PlumaGdi& p) override {
    (void)ranura;  // a new object takes the lowest free slot, as the slots here are given
    Bytes c;
    c.U16(p.estilo);
    c.I16(p.estilo == kPlumaPunteada ? 0 : Corto(p.ancho));  // only a pen of one pixel is dotted
    c.I16(0);
    c.U32(p.color);
    Registro(0x02FA, c);
  }
  void Pincel(int ranura, const PincelGdi& p) override {
    (void)ranura;
    Bytes c;
    c.U16(p.estilo);
    c.U32(p.color);
    c.U16(p.trama);
    Registro(0x02FC, c);
  }
  void Fuente(int ranura, const FuenteGdi& f) override {
    (void)ranura;
    Bytes c;
    c.I16(Corto(f.alto));
    c.I16(0);
    c.I16(0);
    c.I16(0);
    c.I16(f.peso);
    c.U8(f.cursiva);
    c.U8(f.subrayado);
    c.U8(f.tachado);
    c.U8(0);  // Windows-1252
    c.U8(0);
    c.U8(0);
    c.U8(0);
    c.U8(0);
    std::string cara = text::utf8ToCp1252(f.cara);
    cara.resize(32, '\0');
    cara.back() = '\0';
    c.Texto(cara);
    Registro(0x02FB, c);
  }
  void Seleccionar(int ranura) override { Palabras(0x012D, {ranura}); }
  void Borrar(int ranura) override { Palabras(0x01F0, {ranura}); }
  void ColorTexto(std::uint32_t color) override {
    Bytes c;
    c.U32(color);
    Registro(0x0209, c);
  }
  void AlinearTexto(unsigned modo) override { Palabras(0x012E, {static_cast<int>(modo)}); }
  void Rectangulo(const RectL& r) override { Palabras(0x041B, {r.abajo, r.der, r.arriba, r.izq}); }
  void Linea(int x1, int y1, int x2, int y2) override {
    Palabras(0x0214, {y1, x1});
    Palabras(0x0213, {y2, x2});
  }
  void Texto(int x, int y, unsigned opciones, const RectL& caja, std::string_view utf8,
             const std::vector<int>&) override {
    std::string t = text::utf8ToCp1252(utf8);
    if (t.size() > 8000) t.resize(8000);
    Bytes c;
    c.I16(Corto(y));
    c.I16(Corto(x));
    c.I16(static_cast<int>(t.size()));
    c.U16(opciones);
    if (opciones & kRecortado)
      for (int v : {caja.izq, caja.arriba, caja.der, caja.abajo}) c.I16(Corto(v));
    c.Texto(t);
    if (t.size() % 2) c.U8(0);
    Registro(0x0A32, c);
  }
  std::string Cerrar(int ranuras) override {
    Registro(0x0000, {});
    b_.PonerU32(22 + 6, static_cast<std::uint32_t>((b_.Tam() - 22) / 2));
    b_.PonerU16(22 + 10, static_cast<unsigned>(ranuras));
    b_.PonerU32(22 + 12, mayor_);
    return b_.Datos();
  }

 private:
  static int Corto(int v) { return std::clamp(v, -32768, 32767); }
  void Registro(unsigned funcion, const Bytes& parametros) {
    const auto palabras = static_cast<std::uint32_t>(3 + parametros.Tam() / 2);
    b_.U32(palabras);
    b_.U16(funcion);
    b_.Texto(parametros.Datos());
    mayor_ = std::max(mayor_, palabras);
  }
  void Palabras(unsigned funcion, std::initializer_list<int> valores) {
    Bytes c;
    for (int v : valores) c.I16(Corto(v));
    Registro(funcion, c);
  }

  Bytes b_;
  std::uint32_t mayor_ = 3;
};

// ------------------------------------------------------------------ the page

// Draws the page model through a format's records: objects made when they
// change, the one they replace deleted, slots reused lowest first.
class Dibujante {
 public:
  Dibujante(Grabador& g, double unidadesPorMm, const Metricas& med) : g_(g), k_(unidadesPorMm), med_(med) {}

  void Dibujar(const Pagina& p, double ancho, double alto) {
    Caja fondo;
    fondo.Area = {0, 0, ancho, alto};
    fondo.ConMarco = false;
    DibujarCaja(fondo);
    for (const Elemento& e : p.Elementos) {
      if (const Texto* t = std::get_if<Texto>(&e))
        DibujarTexto(*t);
      else if (const Caja* c = std::get_if<Caja>(&e))
        DibujarCaja(*c);
      else
        DibujarLinea(std::get<Linea>(e));
    }
  }
  int Ranuras() const { return maximo_; }

 private:
  template <class T>
  struct Actual {
    T valor{};
    int ranura = -1;
  };

  int U(double mm) const { return static_cast<int>(std::lround(mm * k_)); }
  RectL R(const Rect& r) const { return {U(r.x), U(r.y), U(r.Derecha()), U(r.Abajo())}; }

  template <class T>
  void Usar(Actual<T>& a, const T& nuevo, void (Grabador::*crear)(int, const T&)) {
    if (a.ranura >= 0 && a.valor == nuevo) return;
    auto libre = std::find(ocupadas_.begin(), ocupadas_.end(), false);
    const int r = static_cast<int>(libre - ocupadas_.begin());
    if (libre == ocupadas_.end())
      ocupadas_.push_back(true);
    else
      *libre = true;
    maximo_ = std::max(maximo_, static_cast<int>(std::count(ocupadas_.begin(), ocupadas_.end(), true)));
    (g_.*crear)(r, nuevo);
    g_.Seleccionar(r);
    if (a.ranura >= 0) {
      g_.Borrar(a.ranura);
      ocupadas_[static_cast<std::size_t>(a.ranura)] = false;
    }
    a = {nuevo, r};
  }

  PlumaGdi PlumaDe(const Pluma& p) const {
    return {p.Estilo == EstiloPluma::Punteada ? kPlumaPunteada : kPlumaSolida, std::max(1, U(p.Grosor)),
            ColorGdi(p.Tinta)};
  }

  void Rellenar(const Rect& area, const Relleno& f) {
    static constexpr unsigned kTramas[8] = {0, 0, 0, 1, 2, 3, 4, 5};  // by Trama: horizontal ... diagonal cross
    const bool solido = f.Estilo == Trama::Solida;
    Usar(pluma_, PlumaGdi{kPlumaNula, 0, 0}, &Grabador::Pluma);
    Usar(pincel_,
         PincelGdi{solido ? kPincelSolido : kPincelTrama, ColorGdi(f.Tinta),
                   solido ? 0u : kTramas[static_cast<int>(f.Estilo)]},
         &Grabador::Pincel);
    RectL r = R(area);
    ++r.der;  // without a pen the right and bottom edges stay out
    ++r.abajo;
    g_.Rectangulo(r);
  }

  void Marco(const Rect& area, const Pluma& p) {
    Usar(pluma_, PlumaDe(p), &Grabador::Pluma);
    Usar(pincel_, PincelGdi{kPincelNulo, 0, 0}, &Grabador::Pincel);
    g_.Rectangulo(R(area));
  }

  void DibujarCaja(const Caja& c) {
    if (c.Rellenar && c.Fondo.Estilo != Trama::Vacia) Rellenar(c.Area, c.Fondo);
    if (!c.ConMarco || c.Lados == 0) return;
    if (c.Lados == LADOS_TODOS) {
      Marco(c.Area, c.Trazo);
      return;
    }
    Usar(pluma_, PlumaDe(c.Trazo), &Grabador::Pluma);
    const RectL r = R(c.Area);
    if (c.Lados & LADO_ARRIBA) g_.Linea(r.izq, r.arriba, r.der, r.arriba);
    if (c.Lados & LADO_ABAJO) g_.Linea(r.izq, r.abajo, r.der, r.abajo);
    if (c.Lados & LADO_IZQUIERDA) g_.Linea(r.izq, r.arriba, r.izq, r.abajo);
    if (c.Lados & LADO_DERECHA) g_.Linea(r.der, r.arriba, r.der, r.abajo);
  }

  void DibujarLinea(const Linea& l) {
    Usar(pluma_, PlumaDe(l.Trazo), &Grabador::Pluma);
    g_.Linea(U(l.x1), U(l.y1), U(l.x2), U(l.y2));
  }

  // The lines of a text: its own line breaks, and for a wrapped text the words
  // that fit in the width.
  std::vector<std::string> Renglones(const Texto& t) const {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (true) {
      const std::size_t fin = t.Cadena.find('\n', i);
      const std::string parrafo = t.Cadena.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
      if (!t.Ajustar) {
        r.push_back(parrafo);
      } else {
        std::string linea;
        std::size_t j = 0;
        while (j <= parrafo.size()) {
          std::size_t k = parrafo.find(' ', j);
          if (k == std::string::npos) k = parrafo.size();
          const std::string palabra = parrafo.substr(j, k - j);
          const std::string junto = linea.empty() ? palabra : linea + " " + palabra;
          if (!linea.empty() && med_.Ancho(t.Fuente, junto) > t.Caja.ancho) {
            r.push_back(linea);
            linea = palabra;
          } else {
            linea = junto;
          }
          j = k + 1;
        }
        r.push_back(linea);
      }
      if (fin == std::string::npos) break;
      i = fin + 1;
    }
    return r;
  }

  // The advance of each UTF-16 unit of a line, rounded so that they add up to
  // the measured width.
  std::vector<int> Avances(const FuenteInforme& f, const std::string& linea) const {
    std::vector<int> r;
    std::string prefijo;
    int antes = 0;
    for (const std::string& l : binario::Letras(linea)) {
      prefijo += l;
      const int hasta = U(med_.Ancho(f, prefijo));
      r.push_back(hasta - antes);
      if (binario::Codigo(l) > 0xFFFF) r.push_back(0);  // the second half of a surrogate pair
      antes = hasta;
    }
    return r;
  }

  void DibujarTexto(const Texto& t) {
    if (t.Opaco) Rellenar(t.Caja, {t.Fondo, Trama::Solida});
    if (t.Marco > 0) Marco(t.Caja, Pluma{NEGRO, t.Marco, EstiloPluma::Solida});
    if (t.Cadena.empty()) return;
    const FuenteInforme& f = t.Fuente;
    FuenteGdi fg;
    fg.alto = -std::max(1, U(f.Puntos * MM_POR_PULGADA / 72.0));
    fg.peso = f.Negrita ? 700 : 400;
    fg.cursiva = f.Cursiva;
    fg.subrayado = f.Subrayado;
    fg.tachado = f.Tachado;
    fg.cara = f.Familia;
    Usar(fuente_, fg, &Grabador::Fuente);
    const std::uint32_t tinta = ColorGdi(f.Tinta);
    if (tinta != tinta_) g_.ColorTexto(tinta_ = tinta);
    const unsigned alinear = t.Alinear == Alineacion::Centro    ? kAlinearCentro
                             : t.Alinear == Alineacion::Derecha ? kAlinearDerecha
                                                                : kAlinearIzquierda;
    if (alinear != alinear_) g_.AlinearTexto(alinear_ = alinear);
    const RectL caja = R(t.Caja);
    const int x = t.Alinear == Alineacion::Centro    ? U(t.Caja.x + t.Caja.ancho / 2)
                  : t.Alinear == Alineacion::Derecha ? caja.der
                                                     : caja.izq;
    const double alto = med_.Alto(f);
    const std::vector<std::string> lineas = Renglones(t);
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      const double y = t.Caja.y + static_cast<double>(i) * alto;
      if (t.Recortar && i > 0 && y >= t.Caja.Abajo()) break;
      if (lineas[i].empty()) continue;
      g_.Texto(x, U(y), t.Recortar ? kRecortado : 0, caja, lineas[i],
               g_.GuardaAvances() ? Avances(f, lineas[i]) : std::vector<int>{});
    }
  }

  Grabador& g_;
  double k_;
  const Metricas& med_;
  std::vector<bool> ocupadas_;
  int maximo_ = 0;
  Actual<PlumaGdi> pluma_;
  Actual<PincelGdi> pincel_;
  Actual<FuenteGdi> fuente_;
  std::uint32_t tinta_ = 0;  // the default text colour is black
  unsigned alinear_ = kAlinearIzquierda;
};

}  // namespace

std::string BytesMetarchivo(const Documento& d, const Pagina& p, Metarchivo tipo, const Metricas& med) {
  if (tipo == Metarchivo::Emf) {
    Emf emf(d.AnchoPapel, d.AltoPapel);
    Dibujante dib(emf, 100, med);
    dib.Dibujar(p, d.AnchoPapel, d.AltoPapel);
    return emf.Cerrar(dib.Ranuras());
  }
  // As fine as sixteen bits allow over the sheet, at most twips.
  const double mayor = std::max({d.AnchoPapel, d.AltoPapel, 1.0});
  const int porPulgada = std::min(1440, static_cast<int>(32767 * MM_POR_PULGADA / mayor));
  const double k = porPulgada / MM_POR_PULGADA;
  Wmf wmf(static_cast<int>(std::lround(d.AnchoPapel * k)), static_cast<int>(std::lround(d.AltoPapel * k)), porPulgada);
  Dibujante dib(wmf, k, med);
  dib.Dibujar(p, d.AnchoPapel, d.AltoPapel);
  return wmf.Cerrar(dib.Ranuras());
}

std::vector<fs::path> EscribirMetarchivos(const Documento& d, const fs::path& destino, Metarchivo tipo,
                                          const Metricas& med, std::string* error) {
  return EscribirArchivosDePaginas(
      d, destino, [&](const Pagina& p) { return BytesMetarchivo(d, p, tipo, med); }, error);
}

}  // namespace vardes::informes
