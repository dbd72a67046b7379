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

// Texts on the character grid, `izquierda` mm from the sheet's edge at its
// first column; the lines from the first text's to the last one's.
std::string Renglones(const std::vector<const Texto*>& textos, double izquierda, const Metricas& med) {
  std::map<long, std::vector<std::string>> lineas;  // by line number, one string per character
  for (const Texto* t : textos) {
    std::vector<std::string> letras = Letras(t->Cadena);
    if (t->Recortar && !t->Ajustar) letras.resize(LetrasVisibles(letras, *t, med));
    while (!letras.empty() && letras.back() == " ") letras.pop_back();
    if (letras.empty()) continue;
    double x = t->Caja.x - izquierda;
    double ancho = static_cast<double>(letras.size()) * kAnchoCaracter;
    if (t->Alinear == Alineacion::Derecha) x = t->Caja.Derecha() - izquierda - ancho;
    if (t->Alinear == Alineacion::Centro) x = t->Caja.x - izquierda + (t->Caja.ancho - ancho) / 2;
    long fila = std::lround(t->Caja.y / kAltoLinea);
    auto col = static_cast<std::size_t>(std::max(0L, std::lround(x / kAnchoCaracter)));
    std::vector<std::string>& l = lineas[fila];
    // Never over another text: after it, one blank apart.
    std::size_t ocupado = l.size();
    while (ocupado > 0 && l[ocupado - 1] == " ") --ocupado;
    if (ocupado > 0 && col < ocupado + 1) col = ocupado + 1;
    if (l.size() < col + letras.size()) l.resize(col + letras.size(), " ");
    std::copy(letras.begin(), letras.end(), l.begin() + static_cast<long>(col));
  }
  std::string r;
  if (lineas.empty()) return r;
  long primera = lineas.begin()->first, ultima = lineas.rbegin()->first;
  for (long f = primera; f <= ultima; ++f) {
    auto it = lineas.find(f);
    if (it != lineas.end()) {
      std::vector<std::string>& l = it->second;
      while (!l.empty() && l.back() == " ") l.pop_back();
      for (const std::string& c : l) r += c;
    }
    r += '\n';
  }
  return r;
}

// A page on the character grid. A sheet of several report columns is read
// column by column (the page header first, the footer last), a blank line
// between them, so that the lines of two timetables side by side never run
// into one line.
std::string PaginaEnTexto(const Pagina& p, const Metricas& med) {
  const std::vector<const Texto*> textos = TextosEnOrden(p);
  if (p.Columnas.size() < 2) return Renglones(textos, 0, med);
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
  std::vector<std::string> bloques{Renglones(arriba, 0, med)};
  for (std::size_t c = 0; c < columnas.size(); ++c)
    bloques.push_back(Renglones(columnas[c], p.Columnas[c].x - p.Columnas.front().x, med));
  bloques.push_back(Renglones(abajo, 0, med));
  std::string r;
  for (const std::string& b : bloques)
    if (!b.empty()) r += (r.empty() ? "" : "\n") + b;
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
  std::string r;
  for (std::size_t i = 0; i < d.Paginas.size(); ++i) {
    if (i > 0) r += '\f';
    r += PaginaEnTexto(d.Paginas[i], med);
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
  for (const FilaDatos& f : FilasDeTabla(d)) {
    if (f.Tipo == TipoFila::Titulo) {
      r += "{\\pard\\plain\\f0\\b\\fs24 " + Rtf(TextoTitulo(f)) + "\\par}\n";
      continue;
    }
    if (f.Tipo == TipoFila::Rotulos) {
      std::string p;
      for (const std::string& c : f.Celdas)
        if (!c.empty()) p += (p.empty() ? "" : "\\tab ") + Rtf(c);
      if (!p.empty()) r += "{" + parrafo + " " + p + "\\par}\n";
      continue;
    }
    if (f.Celdas.empty()) continue;
    r += "\\trowd\\trgaph57";
    for (std::size_t i = 1; i <= f.Celdas.size(); ++i) r += "\\cellx" + std::to_string(ancho * static_cast<long>(i));
    r += "\n";
    bool negrita = f.Tipo != TipoFila::Detalle;
    for (const std::string& c : f.Celdas)
      r += parrafo + "\\intbl" + (negrita ? "\\b " : " ") + Rtf(c) + (negrita ? "\\b0" : "") + "\\cell ";
    r += "\\row\n";
  }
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
