#include "reports/render/exportar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/files.h"
#include "platform/text.h"
#include "reports/render/binario.h"
#include "reports/render/metarchivo.h"
#include "reports/render/metricas_qt.h"
#include "reports/render/salida.h"

namespace vardes::informes {

namespace {

using binario::Letras;

// ------------------------------------------------------------------ CSV

std::string CampoCsv(const std::string& s) {
  bool comillas =
      s.find_first_of(",\"\r\n") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' '));
  if (!comillas) return s;
  std::string r = "\"";
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

// ------------------------------------------------------------------ plain text

// The character grid of the plain text: 1.8 mm a character, 4.2 mm a line.
constexpr double kAnchoCaracter = 1.8;
constexpr double kAltoLinea = 4.2;

// How many letters of a text the drawn page shows in its box: those whose
// middle lies inside it, measured in the text's own font as it is drawn.
std::size_t LetrasVisibles(const std::vector<std::string>& letras, const Texto& t, const Metricas& med) {
  std::string prefijo;
  double antes = 0;
  for (std::size_t k = 0; k < letras.size(); ++k) {
    prefijo += letras[k];
    const double hasta = med.Ancho(t.Fuente, prefijo);
    if ((antes + hasta) / 2 > t.Caja.ancho) return k;
    antes = hasta;
  }
  return letras.size();
}

// What a text shows on the grid: its letters (one string each), without the
// blanks around them, and its box, `izquierda` mm from the sheet's edge at
// the first column of its block.
struct Pieza {
  std::vector<std::string> letras;
  double izq, der, y, alto;
  Alineacion alinear;
};

// The texts of a page read together (the page header, one report column,
// the footer), in reading order.
using Bloque = std::vector<Pieza>;

Bloque PiezasDe(const std::vector<const Texto*>& textos, double izquierda, const Metricas& med) {
  Bloque r;
  for (const Texto* t : textos) {
    std::vector<std::string> letras = Letras(t->Cadena);
    if (t->Recortar && !t->Ajustar) letras.resize(LetrasVisibles(letras, *t, med));
    while (!letras.empty() && letras.back() == " ") letras.pop_back();
    // The blanks a text begins with take no room of the grid: the text
    // starts where its box does.
    std::size_t blancos = 0;
    while (blancos < letras.size() && letras[blancos] == " ") ++blancos;
    letras.erase(letras.begin(), letras.begin() + static_cast<long>(blancos));
    if (letras.empty()) continue;
    const double izq = t->Caja.x - izquierda;
    r.push_back(
        {std::move(letras), izq, std::max(izq, t->Caja.Derecha() - izquierda), t->Caja.y, t->Caja.alto, t->Alinear});
  }
  return r;
}

// The blocks of a page. A sheet of several report columns is read column by
// column (the page header first, the footer last), so that the lines of two
// timetables side by side never run into one line; each column's texts are
// placed from its own left edge.
std::vector<Bloque> BloquesDe(const Pagina& p, const Metricas& med) {
  const std::vector<const Texto*> textos = TextosEnOrden(p);
  if (p.Columnas.size() < 2) return {PiezasDe(textos, 0, med)};
  std::vector<std::vector<const Texto*>> columnas(p.Columnas.size());
  std::vector<const Texto*> arriba, abajo;
  for (const Texto* t : textos) {
    std::size_t c = 0;
    while (c < p.Columnas.size() && !(t->Caja.x >= p.Columnas[c].x - 1e-6 && t->Caja.x < p.Columnas[c].Derecha() &&
                                      t->Caja.y >= p.Columnas[c].y - 1e-6 && t->Caja.y < p.Columnas[c].Abajo()))
      ++c;
    if (c < p.Columnas.size())
      columnas[c].push_back(t);
    else
      (t->Caja.y < p.Columnas.front().y ? arriba : abajo).push_back(t);
  }
  std::vector<Bloque> r{PiezasDe(arriba, 0, med)};
  for (std::size_t c = 0; c < columnas.size(); ++c)
    r.push_back(PiezasDe(columnas[c], p.Columnas[c].x - p.Columnas.front().x, med));
  r.push_back(PiezasDe(abajo, 0, med));
  return r;
}

// The columns of the grid, one for the whole document, so that a timetable
// that runs on over a page keeps its days' columns. Each edge of a text's box
// takes the grid's column of its place, moved right by as much as any box
// ending at it or before needed to hold its text and a blank: where the
// printed letters are narrower than the grid's, the grid stretches, and
// whatever stands further right moves with it. Texts keep the order of the
// page's edges, so the texts of a timetable's cell stand under its day's
// heading and never under the next day's.
class Rejilla {
 public:
  explicit Rejilla(const std::vector<std::vector<Bloque>>& paginas) {
    for (const auto& bloques : paginas)
      for (const Bloque& b : bloques)
        for (const Pieza& p : b) {
          bordes_.push_back(p.izq);
          bordes_.push_back(p.der);
        }
    std::sort(bordes_.begin(), bordes_.end());
    bordes_.erase(std::unique(bordes_.begin(), bordes_.end()), bordes_.end());
    // The most letters and blank each edge must leave after the one a box
    // begins at: the widest text of the boxes between them.
    std::vector<std::map<std::size_t, long>> necesitan(bordes_.size());
    for (const auto& bloques : paginas)
      for (const Bloque& b : bloques)
        for (const Pieza& p : b) {
          if (p.der <= p.izq) continue;
          long& n = necesitan[Indice(p.der)][Indice(p.izq)];
          n = std::max(n, static_cast<long>(p.letras.size()) + 1);
        }
    columnas_.resize(bordes_.size());
    long desplazado = 0;
    for (std::size_t b = 0; b < bordes_.size(); ++b) {
      const long base = Base(bordes_[b]);
      for (const auto& [desde, n] : necesitan[b]) desplazado = std::max(desplazado, columnas_[desde] + n - base);
      columnas_[b] = base + desplazado;
    }
  }
  long Columna(double x) const { return columnas_[Indice(x)]; }

 private:
  static long Base(double x) { return std::max(0L, std::lround(x / kAnchoCaracter)); }
  std::size_t Indice(double x) const {
    return static_cast<std::size_t>(std::lower_bound(bordes_.begin(), bordes_.end(), x) - bordes_.begin());
  }
  std::vector<double> bordes_;
  std::vector<long> columnas_;
};

// A block on the grid, from its first text's line to its last one's. Texts
// whose tops lie within half a line of the topmost text of a line share it
// (the labels of a row and the first line of its cells, drawn a few points
// apart); each line comes below the one before.
std::string Renglones(const Bloque& piezas, const Rejilla& rejilla) {
  std::string r;
  if (piezas.empty()) return r;
  std::vector<std::size_t> orden(piezas.size());
  for (std::size_t k = 0; k < orden.size(); ++k) orden[k] = k;
  std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return piezas[a].y < piezas[b].y; });
  std::map<long, std::vector<std::pair<long, std::size_t>>> lineas;  // by line number: column and piece
  long linea = 0;
  double alcance = 0;
  for (std::size_t i = 0; i < orden.size(); ++i) {
    const Pieza& p = piezas[orden[i]];
    if (i == 0 || p.y >= alcance) {
      const long propia = std::lround(p.y / kAltoLinea);
      linea = i == 0 ? propia : std::max(linea + 1, propia);
      alcance = p.y + std::max(0.1, std::min(p.alto, kAltoLinea) / 2);
    }
    const long izq = rejilla.Columna(p.izq), der = rejilla.Columna(p.der);
    const auto n = static_cast<long>(p.letras.size());
    long col = izq;
    if (p.alinear == Alineacion::Derecha) col = std::max(izq, der - n);
    if (p.alinear == Alineacion::Centro) col = izq + std::max(0L, (der - izq - n) / 2);
    lineas[linea].emplace_back(col, orden[i]);
  }
  for (long f = lineas.begin()->first; f <= lineas.rbegin()->first; ++f) {
    if (auto it = lineas.find(f); it != lineas.end()) {
      std::sort(it->second.begin(), it->second.end());
      std::vector<std::string> l;  // one string per character
      for (const auto& [columna, k] : it->second) {
        const std::vector<std::string>& letras = piezas[k].letras;
        auto col = static_cast<std::size_t>(columna);
        // Never over another text: after it, one blank apart.
        std::size_t ocupado = l.size();
        while (ocupado > 0 && l[ocupado - 1] == " ") --ocupado;
        if (ocupado > 0 && col < ocupado + 1) col = ocupado + 1;
        if (l.size() < col + letras.size()) l.resize(col + letras.size(), " ");
        std::copy(letras.begin(), letras.end(), l.begin() + static_cast<long>(col));
      }
      while (!l.empty() && l.back() == " ") l.pop_back();
      for (const std::string& c : l) r += c;
    }
    r += '\n';
  }
  return r;
}

// ------------------------------------------------------------------ HTML

std::string Html(std::string_view s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// ------------------------------------------------------------------ RTF

std::string Rtf(std::string_view utf8) {
  std::string r;
  for (const std::string& l : Letras(utf8)) {
    const char32_t c = binario::Codigo(l);
    if (c == '\\' || c == '{' || c == '}') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c == '\n') {
      r += "\\line ";
    } else if (c >= 0x20 && c < 0x7F) {
      r += static_cast<char>(c);
    } else if (std::string b = text::utf8ToCp1252(l); b != "?") {
      char x[8];
      std::snprintf(x, sizeof x, "\\'%02x", static_cast<unsigned char>(b[0]));
      r += x;
    } else if (c <= 0xFFFF) {
      r += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(c))) + "?";
    } else {
      r += '?';
    }
  }
  return r;
}

// ------------------------------------------------------------------ DIF and SYLK

std::string Cp1252(const std::string& s) {
  return text::utf8ToCp1252(s);
}

std::string Duplicar(const std::string& s, char c) {
  std::string r;
  for (char x : s) {
    if (x == c) r += c;
    r += (x == '\r' || x == '\n') ? ' ' : x;
  }
  return r;
}

bool EscribirTexto(const std::string& bytes, const fs::path& destino, std::string* error) {
  return files::writeFileAtomic(destino, bytes, error);
}

}  // namespace

bool EsNumero(const std::string& s) {
  if (s.empty() || s.size() > 15) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  std::size_t inicio = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  std::size_t enteros = i - inicio;
  if (enteros == 0 || (enteros > 1 && s[inicio] == '0')) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  std::size_t punto = ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  // "1.0" or "2.50" as a number would show as 1 or 2.5: they stay texts.
  return i == s.size() && i > punto && s.back() != '0';
}

std::string TextoCsv(const Documento& d) {
  std::string r;
  for (const FilaDatos& f : FilasDeTabla(d)) {
    for (std::size_t i = 0; i < f.Celdas.size(); ++i) {
      if (i > 0) r += ',';
      r += CampoCsv(f.Celdas[i]);
    }
    r += "\r\n";
  }
  return r;
}

std::string TextoPlano(const Documento& d) {
  const MetricasQt med;
  std::vector<std::vector<Bloque>> paginas;
  for (const Pagina& p : d.Paginas) paginas.push_back(BloquesDe(p, med));
  const Rejilla rejilla(paginas);
  std::string r;
  for (std::size_t i = 0; i < paginas.size(); ++i) {
    if (i > 0) r += '\f';
    // The blocks of a page, a blank line between them.
    std::string pagina;
    for (const Bloque& b : paginas[i]) {
      const std::string t = Renglones(b, rejilla);
      if (!t.empty()) pagina += (pagina.empty() ? "" : "\n") + t;
    }
    r += pagina;
  }
  return r;
}

std::string TextoHtml(const Documento& d, bool xhtml) {
  std::string r;
  if (xhtml) {
    r += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"es\" lang=\"es\">\n<head>\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n";
  } else {
    r += "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n";
  }
  r += "<title>" + Html(d.Titulo) + "</title>\n";
  r += "<style type=\"text/css\">table{border-collapse:collapse}td,th{border:1px solid #999;padding:1px 4px;"
       "text-align:left;vertical-align:top}tr.grupo td{font-weight:bold}</style>\n</head>\n<body>\n";
  // The page header's lines over everything; the document's title heads the
  // page; every other title row (the entity of each timetable) heads its own
  // table, with the lines printed beside it (number, department...) under it.
  auto rotulos = [](const FilaDatos& f) {
    std::string p;
    for (const std::string& c : f.Celdas)
      if (!c.empty()) p += (p.empty() ? "" : " &#160; ") + Html(c);
    return p.empty() ? p : "<p class=\"rotulos\">" + p + "</p>\n";
  };
  if (!d.Cabecera.empty()) r += rotulos({TipoFila::Rotulos, d.Cabecera});
  bool h1 = !d.Titulo.empty();
  if (h1) r += "<h1>" + Html(d.Titulo) + "</h1>\n";
  std::string tabla;
  auto cerrarTabla = [&] {
    if (!tabla.empty()) r += "<table>\n" + tabla + "</table>\n";
    tabla.clear();
  };
  for (const FilaDatos& f : d.Filas) {
    if (f.Tipo == TipoFila::Rotulos) {
      cerrarTabla();
      r += rotulos(f);
      continue;
    }
    if (f.Tipo == TipoFila::Titulo) {
      const std::string t = TextoTitulo(f);
      if (t.empty() || t == d.Titulo) continue;
      cerrarTabla();
      r += (h1 ? "<h2>" : "<h1>") + Html(t) + (h1 ? "</h2>\n" : "</h1>\n");
      h1 = true;
      continue;
    }
    const char* celda = f.Tipo == TipoFila::Encabezado ? "th" : "td";
    tabla += f.Tipo == TipoFila::Grupo ? "<tr class=\"grupo\">" : "<tr>";
    for (const std::string& c : f.Celdas) tabla += std::string("<") + celda + ">" + Html(c) + "</" + celda + ">";
    tabla += "</tr>\n";
  }
  cerrarTabla();
  r += "</body>\n</html>\n";
  return r;
}

std::string TextoRtf(const Documento& d) {
  std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\fs16\n";
  if (d.AnchoPapel > d.AltoPapel) r += "\\landscape";
  r += "\\paperw" + std::to_string(std::lround(d.AnchoPapel * 56.7)) + "\\paperh" +
       std::to_string(std::lround(d.AltoPapel * 56.7)) + "\\margl567\\margr567\\margt567\\margb567\n";
  long util = std::lround((d.AnchoPapel - 20) * 56.7);
  // The titles and the lines beside them are paragraphs: the table's columns
  // are those of the other rows.
  std::size_t columnas = 1;
  for (const FilaDatos& f : d.Filas)
    if (f.Tipo != TipoFila::Titulo && f.Tipo != TipoFila::Rotulos) columnas = std::max(columnas, f.Celdas.size());
  long ancho = util / static_cast<long>(columnas);
  // Every paragraph and cell sets its letters from the start (\plain, then
  // font and size) rather than from what the one before left.
  const std::string parrafo = "\\pard\\plain\\f0\\fs16";
  // A paragraph after a table's last row leaves the table first: the reset
  // of the paragraph's properties stands outside the paragraph's group, so
  // that a reader who ends a table only there does not read the paragraph
  // into the next table's first cell.
  bool enTabla = false;
  auto fuera = [&] {
    if (enTabla) r += "\\pard\n";
    enTabla = false;
  };
  for (const FilaDatos& f : FilasDeTabla(d)) {
    if (f.Tipo == TipoFila::Titulo) {
      fuera();
      r += "{\\pard\\plain\\f0\\b\\fs24 " + Rtf(TextoTitulo(f)) + "\\par}\n";
      continue;
    }
    if (f.Tipo == TipoFila::Rotulos) {
      std::string p;
      for (const std::string& c : f.Celdas)
        if (!c.empty()) p += (p.empty() ? "" : "\\tab ") + Rtf(c);
      if (!p.empty()) {
        fuera();
        r += "{" + parrafo + " " + p + "\\par}\n";
      }
      continue;
    }
    if (f.Celdas.empty()) continue;
    enTabla = true;
    r += "\\trowd\\trgaph57";
    for (std::size_t i = 1; i <= f.Celdas.size(); ++i) r += "\\cellx" + std::to_string(ancho * static_cast<long>(i));
    r += "\n";
    bool negrita = f.Tipo != TipoFila::Detalle;
    for (const std::string& c : f.Celdas)
      r += parrafo + "\\intbl" + (negrita ? "\\b " : " ") + Rtf(c) + (negrita ? "\\b0" : "") + "\\cell ";
    r += "\\row\n";
  }
  fuera();
  return r + "}\n";
}

std::string TextoDif(const Documento& d) {
  const std::vector<FilaDatos> filas = FilasDeTabla(d);
  std::string r = "TABLE\r\n0,1\r\n\"VardeWin\"\r\n";
  r += "VECTORS\r\n0," + std::to_string(ColumnasMaximas(d)) + "\r\n\"\"\r\n";
  r += "TUPLES\r\n0," + std::to_string(filas.size()) + "\r\n\"\"\r\n";
  r += "DATA\r\n0,0\r\n\"\"\r\n";
  for (const FilaDatos& f : filas) {
    r += "-1,0\r\nBOT\r\n";
    for (const std::string& c : f.Celdas) {
      if (EsNumero(c))
        r += "0," + c + "\r\nV\r\n";
      else
        r += "1,0\r\n\"" + Duplicar(Cp1252(c), '"') + "\"\r\n";
    }
  }
  return r + "-1,0\r\nEOD\r\n";
}

std::string TextoSylk(const Documento& d) {
  const std::vector<FilaDatos> filas = FilasDeTabla(d);
  std::string r = "ID;PWXL;N;E\r\n";
  r += "B;Y" + std::to_string(filas.size()) + ";X" + std::to_string(ColumnasMaximas(d)) + "\r\n";
  for (std::size_t y = 0; y < filas.size(); ++y) {
    const FilaDatos& f = filas[y];
    for (std::size_t x = 0; x < f.Celdas.size(); ++x) {
      const std::string& c = f.Celdas[x];
      if (c.empty()) continue;
      r += "C;Y" + std::to_string(y + 1) + ";X" + std::to_string(x + 1) + ";K";
      r += EsNumero(c) ? c : "\"" + Duplicar(Cp1252(c), ';') + "\"";
      r += "\r\n";
    }
  }
  return r + "E\r\n";
}

const std::vector<DescripcionFormato>& FormatosExportacion() {
  static const std::vector<DescripcionFormato> f{
      {FormatoExport::Pdf, "Documento PDF", "pdf"},
      {FormatoExport::Rtf, "Documento RTF", "rtf"},
      {FormatoExport::Html, "Página HTML", "htm"},
      {FormatoExport::Xhtml, "Página XHTML", "xhtml"},
      {FormatoExport::Excel, "Libro de Excel", "xlsx"},
      {FormatoExport::Excel97, "Libro de Excel 97-2003", "xls"},
      {FormatoExport::Texto, "Texto", "txt"},
      {FormatoExport::Csv, "Texto separado por comas (CSV)", "csv"},
      {FormatoExport::QuattroPro, "Hoja de Quattro Pro", "wb1"},
      {FormatoExport::Lotus, "Hoja de Lotus 1-2-3", "wk1"},
      {FormatoExport::Dif, "DIF", "dif"},
      {FormatoExport::Sylk, "SYLK", "slk"},
      {FormatoExport::Jpeg, "Imagen JPEG", "jpg"},
      {FormatoExport::Bmp, "Imagen BMP", "bmp"},
      {FormatoExport::Png, "Imagen PNG", "png"},
      {FormatoExport::Svg, "Dibujo SVG", "svg"},
      {FormatoExport::Emf, "Metarchivo mejorado EMF", "emf"},
      {FormatoExport::Wmf, "Metarchivo de Windows WMF", "wmf"},
  };
  return f;
}

const DescripcionFormato& Descripcion(FormatoExport f) {
  for (const DescripcionFormato& d : FormatosExportacion())
    if (d.Formato == f) return d;
  return FormatosExportacion().front();
}

bool Exportar(const Documento& d, FormatoExport f, const fs::path& destino, std::string* error) {
  // A report that printed nothing (an empty list) has nothing to export, in
  // any kind: no blank sheet, no table of titles alone.
  if (d.Paginas.empty()) {
    if (error) *error = kSinPaginas;
    return false;
  }
  auto paginas = [&](const char* formato) { return !EscribirPaginas(d, destino, formato, 150, error).empty(); };
  switch (f) {
    case FormatoExport::Pdf:
      return EscribirPdf(d, destino, error);
    case FormatoExport::Rtf:
      return EscribirTexto(TextoRtf(d), destino, error);
    case FormatoExport::Html:
      return EscribirTexto(TextoHtml(d, false), destino, error);
    case FormatoExport::Xhtml:
      return EscribirTexto(TextoHtml(d, true), destino, error);
    case FormatoExport::Excel:
      return EscribirXlsx(d, destino, error);
    case FormatoExport::Excel97:
    case FormatoExport::QuattroPro:
    case FormatoExport::Lotus: {
      std::string bytes;
      return BytesHoja(d, f, bytes, error) && EscribirTexto(bytes, destino, error);
    }
    case FormatoExport::Texto:
      return EscribirTexto(TextoPlano(d), destino, error);
    case FormatoExport::Csv:
      return EscribirTexto(TextoCsv(d), destino, error);
    case FormatoExport::Dif:
      return EscribirTexto(TextoDif(d), destino, error);
    case FormatoExport::Sylk:
      return EscribirTexto(TextoSylk(d), destino, error);
    case FormatoExport::Jpeg:
      return paginas("JPG");
    case FormatoExport::Bmp:
      return paginas("BMP");
    case FormatoExport::Png:
      return paginas("PNG");
    case FormatoExport::Svg:
      return paginas("SVG");
    case FormatoExport::Emf:
    case FormatoExport::Wmf:
      return !EscribirMetarchivos(d, destino, f == FormatoExport::Emf ? Metarchivo::Emf : Metarchivo::Wmf, MetricasQt(),
                                  error)
                  .empty();
  }
  return false;
}

}  // namespace vardes::informes
