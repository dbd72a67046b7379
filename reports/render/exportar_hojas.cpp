// The binary spreadsheets of the rows: Lotus 1-2-3 (.wk1), Quattro Pro for
// Windows (.wb1) and the Excel 97-2003 workbook (.xls, BIFF8 inside a compound
// file). Each is one sheet whose cells are the document's rows, numbers as
// numbers, as the DIF and SYLK writers give them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/text.h"
#include "reports/metricas.h"
#include "reports/render/binario.h"
#include "reports/render/exportar.h"

namespace vardes::informes {

namespace {

using binario::Bytes;

// Whether the rows fit in a sheet of the format; else the reason.
bool Cabe(const Documento& d, std::size_t filas, std::size_t columnas, const char* formato, std::string* error) {
  const std::size_t ancho = ColumnasMaximas(d);
  if (d.Filas.size() <= filas && ancho <= columnas) return true;
  if (error)
    *error = "el informe tiene " + std::to_string(d.Filas.size()) + " filas y " + std::to_string(ancho) +
             " columnas; una hoja de " + formato + " admite " + std::to_string(filas) + " filas y " +
             std::to_string(columnas) + " columnas";
  return false;
}

// ------------------------------------------------------------------ Lotus 1-2-3 and Quattro Pro

// Both keep records of a type and a length (two bytes each), labels as a
// prefix character ("'" left-aligned) and the text ended by a zero byte, one
// line of at most 240 characters.
constexpr std::size_t kLargoEtiqueta = 240;

void Registro(Bytes& b, unsigned tipo, const Bytes& cuerpo) {
  b.U16(tipo);
  b.U16(static_cast<unsigned>(cuerpo.Tam()));
  b.Texto(cuerpo.Datos());
}

// A label's bytes: one line, cut to the longest label.
std::string Etiqueta(std::string bytes) {
  for (char& c : bytes)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  if (bytes.size() > kLargoEtiqueta) bytes.resize(kLargoEtiqueta);
  return "'" + bytes + std::string(1, '\0');
}

// Lotus writes its labels in the DOS code page 850 (what the readers of .wk1
// files decode); a character it lacks becomes "?".
std::string Cp850(std::string_view utf8) {
  static constexpr char16_t kAlto[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
      0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
      0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
      0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
      0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
      0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
      0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
      0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
      0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
      0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};
  std::string r;
  for (const std::string& l : binario::Letras(utf8)) {
    const char32_t c = binario::Codigo(l);
    if (c < 0x80) {
      r += static_cast<char>(c);
      continue;
    }
    const auto* p = std::find(std::begin(kAlto), std::end(kAlto), static_cast<char16_t>(c));
    r += c <= 0xFFFF && p != std::end(kAlto) ? static_cast<char>(0x80 + (p - std::begin(kAlto))) : '?';
  }
  return r;
}

std::string Wk1(const Documento& d) {
  Bytes b, c;
  c.U16(0x0406);  // Lotus 1-2-3 release 2
  Registro(b, 0x0000, c);
  const std::size_t columnas = ColumnasMaximas(d);
  c = {};
  c.U16(0);
  c.U16(0);
  c.U16(static_cast<unsigned>(columnas > 0 ? columnas - 1 : 0));
  c.U16(static_cast<unsigned>(d.Filas.empty() ? 0 : d.Filas.size() - 1));
  Registro(b, 0x0006, c);  // the sheet's range
  const std::vector<int> anchos = AnchosColumnas(d);
  for (std::size_t x = 0; x < anchos.size(); ++x) {
    c = {};
    c.U16(static_cast<unsigned>(x));
    c.U8(static_cast<unsigned>(anchos[x]));
    Registro(b, 0x0008, c);  // column width, in characters
  }
  for (std::size_t y = 0; y < d.Filas.size(); ++y)
    for (std::size_t x = 0; x < d.Filas[y].Celdas.size(); ++x) {
      const std::string& t = d.Filas[y].Celdas[x];
      if (t.empty()) continue;
      c = {};
      c.U8(0xFF);  // unprotected, the sheet's default format
      c.U16(static_cast<unsigned>(x));
      c.U16(static_cast<unsigned>(y));
      if (EsNumero(t)) {
        c.F64(std::strtod(t.c_str(), nullptr));
        Registro(b, 0x000E, c);
      } else {
        c.Texto(Etiqueta(Cp850(t)));
        Registro(b, 0x000F, c);
      }
    }
  Registro(b, 0x0001, {});
  return b.Datos();
}

// Quattro Pro for Windows 1.0: the notebook's records, then its first page
// between a page's beginning and end, a cell as column, page, row and
// attribute; texts in Windows-1252.
std::string Wb1(const Documento& d) {
  Bytes b, c;
  c.U16(0x1001);
  Registro(b, 0, c);  // beginning of file, version of the .wb1 notebooks
  const std::size_t columnas = ColumnasMaximas(d);
  c = {};
  c.U8(0);
  c.U8(0);
  c.U16(0);
  c.U8(static_cast<unsigned>(columnas > 0 ? columnas - 1 : 0));
  c.U8(0);
  c.U16(static_cast<unsigned>(d.Filas.empty() ? 0 : d.Filas.size() - 1));
  Registro(b, 6, c);  // dimension
  c = {};
  c.U8(0);
  Registro(b, 202, c);  // beginning of page 0
  for (std::size_t y = 0; y < d.Filas.size(); ++y)
    for (std::size_t x = 0; x < d.Filas[y].Celdas.size(); ++x) {
      const std::string& t = d.Filas[y].Celdas[x];
      if (t.empty()) continue;
      c = {};
      c.U8(static_cast<unsigned>(x));
      c.U8(0);
      c.U16(static_cast<unsigned>(y));
      c.U16(0);  // attribute
      if (EsNumero(t)) {
        c.F64(std::strtod(t.c_str(), nullptr));
        Registro(b, 14, c);
      } else {
        c.Texto(Etiqueta(text::utf8ToCp1252(t)));
        Registro(b, 15, c);
      }
    }
  c = {};
  c.U8(0);
  Registro(b, 203, c);  // end of page
  Registro(b, 1, {});
  return b.Datos();
}

// ------------------------------------------------------------------ Excel 97-2003

// BIFF8 records hold at most 8224 bytes; a longer string table goes on in
// CONTINUE records.
constexpr std::size_t kRegistroBiff = 8224;
constexpr unsigned kXfNormal = 15, kXfNegrita = 16;

Bytes Bof(unsigned tipo) {
  Bytes c;
  c.U16(0x0600);  // BIFF8
  c.U16(tipo);    // 5 workbook globals, 0x10 worksheet
  c.U16(0x0DBB);  // build
  c.U16(0x07CC);  // year
  c.U32(0);
  c.U32(6);  // lowest version that reads every record
  return c;
}

void FuenteXls(Bytes& g, bool negrita) {
  Bytes c;
  c.U16(200);  // 10 points, in twentieths
  c.U16(0);
  c.U16(0x7FFF);  // the window text colour
  c.U16(negrita ? 700 : 400);
  c.U16(0);
  c.U8(0);
  c.U8(0);
  c.U8(0);
  c.U8(0);
  c.U8(5);  // "Arial", eight-bit characters
  c.U8(0);
  c.Texto("Arial");
  Registro(g, 0x0031, c);
}

void Xf(Bytes& g, unsigned fuente, bool estilo) {
  Bytes c;
  c.U16(fuente);
  c.U16(0);                         // "General"
  c.U16(estilo ? 0xFFF5 : 0x0001);  // locked; a style's parent is none, a cell's the style "Normal"
  c.U8(0x20);                       // bottom-aligned
  c.U8(0);
  c.U8(0);
  c.U8(estilo ? 0 : 0xF8);  // a cell says all its attributes itself
  c.U32(0);                 // no borders
  c.U32(0);
  c.U16(0x20C0);  // the default pattern colours
  Registro(g, 0x00E0, c);
}

// The string table: every distinct text once, in UTF-16, and the EXTSST
// record pointing at every eighth string (its place in the stream and in its
// record).
void EscribirSst(Bytes& g, const std::vector<std::string>& textos, std::size_t total) {
  const std::size_t porCubo = std::max<std::size_t>(8, (textos.size() + 1026) / 1027);
  Bytes ext;
  ext.U16(static_cast<unsigned>(porCubo));
  Bytes r;
  r.U32(static_cast<std::uint32_t>(total));
  r.U32(static_cast<std::uint32_t>(textos.size()));
  unsigned tipo = 0x00FC;
  auto cerrar = [&] {
    Registro(g, tipo, r);
    r = {};
    tipo = 0x003C;  // CONTINUE
  };
  for (std::size_t i = 0; i < textos.size(); ++i) {
    std::u16string u = binario::Utf16(textos[i]);
    if (u.size() > 32767) u.resize(32767);
    if (r.Tam() + 5 > kRegistroBiff) cerrar();
    if (i % porCubo == 0) {
      ext.U32(static_cast<std::uint32_t>(g.Tam() + 4 + r.Tam()));
      ext.U16(static_cast<unsigned>(4 + r.Tam()));
      ext.U16(0);
    }
    r.U16(static_cast<unsigned>(u.size()));
    r.U8(1);  // sixteen-bit characters
    for (std::size_t k = 0; k < u.size(); ++k) {
      if (r.Tam() + 2 > kRegistroBiff) {
        cerrar();
        r.U8(1);  // a string going on repeats its flags
      }
      r.U16(u[k]);
    }
  }
  cerrar();
  Registro(g, 0x00FF, ext);
}

std::string LibroRegistro(const Documento& d) {
  // The distinct texts in order of first use.
  std::vector<std::string> textos;
  std::map<std::string, std::uint32_t> indices;
  std::size_t total = 0;
  for (const FilaDatos& f : d.Filas)
    for (const std::string& t : f.Celdas)
      if (!t.empty() && !EsNumero(t)) {
        ++total;
        if (indices.try_emplace(t, static_cast<std::uint32_t>(textos.size())).second) textos.push_back(t);
      }

  Bytes g, c;
  Registro(g, 0x0809, Bof(0x0005));
  c.U16(1200);  // code page: UTF-16
  Registro(g, 0x0042, c);
  c = {};
  c.U16(0);
  c.U16(0);
  c.U16(0x4000);
  c.U16(0x2000);
  c.U16(0x0038);
  c.U16(0);
  c.U16(0);
  c.U16(1);
  c.U16(0x0258);
  Registro(g, 0x003D, c);  // the workbook's window
  // Fonts 0 to 3 and 5 (BIFF has no font 4): the last one bold.
  for (int i = 0; i < 4; ++i) FuenteXls(g, false);
  FuenteXls(g, true);
  // Fifteen style formats, the cell format and the bold cell format.
  for (int i = 0; i < 15; ++i) Xf(g, 0, true);
  Xf(g, 0, false);
  Xf(g, 5, false);
  c = {};
  c.U16(0x8000);  // built-in style "Normal" of format 0
  c.U8(0);
  c.U8(0xFF);
  Registro(g, 0x0293, c);
  const std::size_t hoja = g.Tam() + 4;  // where the sheet's position goes
  c = {};
  c.U32(0);
  c.U8(0);
  c.U8(0);
  c.U8(7);
  c.U8(0);
  c.Texto("Informe");
  Registro(g, 0x0085, c);
  EscribirSst(g, textos, total);
  Registro(g, 0x000A, {});
  g.PonerU32(hoja, static_cast<std::uint32_t>(g.Tam()));

  const std::size_t columnas = ColumnasMaximas(d);
  Registro(g, 0x0809, Bof(0x0010));
  const std::vector<int> anchos = AnchosColumnas(d);
  for (std::size_t x = 0; x < anchos.size(); ++x) {
    c = {};
    c.U16(static_cast<unsigned>(x));
    c.U16(static_cast<unsigned>(x));
    c.U16(static_cast<unsigned>(anchos[x] * 256));
    c.U16(kXfNormal);
    c.U16(0);
    c.U16(0);
    Registro(g, 0x007D, c);  // column width, in 1/256 of a character
  }
  c = {};
  c.U32(0);
  c.U32(static_cast<std::uint32_t>(d.Filas.size()));
  c.U16(0);
  c.U16(static_cast<unsigned>(columnas));
  c.U16(0);
  Registro(g, 0x0200, c);  // dimensions
  c = {};
  c.U16(0x06B6);
  c.U16(0);
  c.U16(0);
  c.U32(0x40);
  c.U16(0);
  c.U16(0);
  c.U32(0);
  Registro(g, 0x023E, c);  // the sheet's window
  for (std::size_t y = 0; y < d.Filas.size(); ++y) {
    const FilaDatos& f = d.Filas[y];
    const unsigned xf = f.Tipo == TipoFila::Detalle ? kXfNormal : kXfNegrita;
    for (std::size_t x = 0; x < f.Celdas.size(); ++x) {
      const std::string& t = f.Celdas[x];
      if (t.empty()) continue;
      c = {};
      c.U16(static_cast<unsigned>(y));
      c.U16(static_cast<unsigned>(x));
      c.U16(xf);
      if (EsNumero(t)) {
        c.F64(std::strtod(t.c_str(), nullptr));
        Registro(g, 0x0203, c);
      } else {
        c.U32(indices.at(t));
        Registro(g, 0x00FD, c);
      }
    }
  }
  Registro(g, 0x000A, {});
  return g.Datos();
}

// A compound file (version 3, sectors of 512 bytes) holding one stream. The
// stream is made at least 4096 bytes long so that it lives in ordinary
// sectors, without a mini stream. Empty when it needs more allocation
// sectors than the header lists (streams beyond about 7 MB).
std::string Compuesto(std::string flujo, std::u16string_view nombre) {
  constexpr std::uint32_t kFin = 0xFFFFFFFE, kLibre = 0xFFFFFFFF, kAsignacion = 0xFFFFFFFD;
  if (flujo.size() < 4096) flujo.resize(4096, '\0');
  const std::size_t tam = flujo.size();
  flujo.resize((tam + 511) / 512 * 512, '\0');
  const std::uint32_t n = static_cast<std::uint32_t>(flujo.size() / 512);
  std::uint32_t f = 1;
  while (128 * f < n + 1 + f) ++f;
  if (f > 109) return {};
  const std::uint32_t directorio = n;

  Bytes b;
  b.Texto("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  b.Ceros(16);
  b.U16(0x003E);
  b.U16(0x0003);
  b.U16(0xFFFE);
  b.U16(9);
  b.U16(6);
  b.Ceros(6);
  b.U32(0);
  b.U32(f);
  b.U32(directorio);
  b.U32(0);
  b.U32(4096);
  b.U32(kFin);
  b.U32(0);
  b.U32(kFin);
  b.U32(0);
  for (std::uint32_t i = 0; i < 109; ++i) b.U32(i < f ? n + 1 + i : kLibre);
  b.Texto(flujo);

  auto entrada = [&b](std::u16string_view nombreEntrada, unsigned tipo, std::uint32_t hijo, std::uint32_t inicio,
                      std::uint32_t bytes) {
    const std::size_t desde = b.Tam();
    for (char16_t ch : nombreEntrada) b.U16(ch);
    b.Ceros(64 - 2 * nombreEntrada.size());
    b.U16(nombreEntrada.empty() ? 0 : static_cast<unsigned>(2 * nombreEntrada.size() + 2));
    b.U8(tipo);
    b.U8(tipo == 0 ? 0 : 1);  // black
    b.U32(kLibre);            // no siblings
    b.U32(kLibre);
    b.U32(hijo);
    b.Ceros(16 + 4 + 16);  // class, state, times
    b.U32(inicio);
    b.U32(bytes);
    b.U32(0);
    b.Ceros(128 - (b.Tam() - desde));
  };
  entrada(u"Root Entry", 5, 1, kFin, 0);
  entrada(nombre, 2, kLibre, 0, static_cast<std::uint32_t>(tam));
  entrada({}, 0, kLibre, 0, 0);
  entrada({}, 0, kLibre, 0, 0);

  for (std::uint32_t s = 0; s < 128 * f; ++s) {
    if (s + 1 < n)
      b.U32(s + 1);
    else if (s + 1 == n || s == directorio)
      b.U32(kFin);
    else if (s > directorio && s <= directorio + f)
      b.U32(kAsignacion);
    else
      b.U32(kLibre);
  }
  return b.Datos();
}

}  // namespace

std::size_t ColumnasMaximas(const Documento& d) {
  std::size_t n = 0;
  for (const FilaDatos& f : FilasDeTabla(d)) n = std::max(n, f.Celdas.size());
  return n;
}

namespace {

// The width a text takes in a sheet, in widths of a "0": capitals and signs
// wider, small letters narrower; bold a tenth wider.
double AnchoEnCeros(const std::string& utf8, bool negrita) {
  double ancho = 0;
  for (const std::string& l : binario::Letras(utf8)) {
    const char32_t c = binario::Codigo(l);
    if (c == 'M' || c == 'W' || c == 'm' || c == 'w')
      ancho += 1.5;
    else if (c >= 'A' && c <= 'Z')
      ancho += 1.25;
    else if (std::string_view("ijlt.,:;'|! ").find(static_cast<char>(c < 0x80 ? c : 0)) != std::string_view::npos)
      ancho += 0.5;
    else if (c >= 'a' && c <= 'z')
      ancho += 0.95;
    else if (c >= '0' && c <= '9')
      ancho += 1;
    else
      ancho += 1.25;  // accented capitals and signs, taken at their widest
  }
  return negrita ? ancho * 1.1 : ancho;
}

}  // namespace

std::vector<int> AnchosColumnas(const Documento& d) {
  std::vector<double> anchos;
  for (const FilaDatos& f : FilasDeTabla(d)) {
    if (anchos.size() < f.Celdas.size()) anchos.resize(f.Celdas.size(), 0);
    for (std::size_t x = 0; x < f.Celdas.size(); ++x) {
      // A title runs on over the empty cells after it; one followed by a
      // filled cell (a timetable's title before its entity) shows only in
      // its own column, which is made as wide as it.
      if (f.Tipo == TipoFila::Titulo && (x + 1 >= f.Celdas.size() || f.Celdas[x + 1].empty())) continue;
      anchos[x] = std::max(anchos[x], AnchoEnCeros(f.Celdas[x], f.Tipo != TipoFila::Detalle));
    }
  }
  std::vector<int> r;
  for (double a : anchos) r.push_back(std::clamp(static_cast<int>(std::ceil(a)) + 2, 4, 50));
  return r;
}

Documento SoloFilas(const Documento& d) {
  Documento t;
  t.Titulo = d.Titulo;
  t.AnchoPapel = d.AnchoPapel;
  t.AltoPapel = d.AltoPapel;
  t.Filas = FilasDeTabla(d);
  return t;
}

bool BytesHoja(const Documento& documento, FormatoExport f, std::string& bytes, std::string* error) {
  const Documento d = SoloFilas(documento);
  switch (f) {
    case FormatoExport::Lotus:
      if (!Cabe(d, 8192, 256, "Lotus 1-2-3", error)) return false;
      bytes = Wk1(d);
      return true;
    case FormatoExport::QuattroPro:
      if (!Cabe(d, 8192, 256, "Quattro Pro", error)) return false;
      bytes = Wb1(d);
      return true;
    case FormatoExport::Excel97:
      if (!Cabe(d, 65536, 256, "Excel 97-2003", error)) return false;
      bytes = Compuesto(LibroRegistro(d), u"Workbook");
      if (bytes.empty() && error) *error = "el informe es demasiado grande para un libro de Excel 97-2003";
      return !bytes.empty();
    default:
      if (error) *error = "no es un formato de hoja de cálculo";
      return false;
  }
}

}  // namespace vardes::informes
