#pragma once
// The exports of a report from its preview: the formats offered, and the writers
// of the formats that are tables (CSV, plain text, HTML and XHTML, RTF, DIF,
// SYLK, the spreadsheets of Excel, Quattro Pro and Lotus 1-2-3) rather than
// pictures (salida.h, metarchivo.h).
//
// The table formats write the document's rows: the page header's lines, the
// title, the lines printed beside it, the column titles, the master rows and
// the detail rows, one line or table row each (HTML and RTF write the lines
// as paragraphs, the others as rows). Plain text is the
// pages themselves on a grid of characters, a form feed between pages.
#include <filesystem>
#include <string>
#include <vector>

#include "reports/pagina.h"

namespace vardes::informes {

namespace fs = std::filesystem;

enum class FormatoExport {
  Pdf,
  Rtf,
  Html,
  Xhtml,
  Excel,
  Excel97,
  Texto,
  Csv,
  QuattroPro,
  Lotus,
  Dif,
  Sylk,
  Jpeg,
  Bmp,
  Png,
  Svg,
  Emf,
  Wmf
};

struct DescripcionFormato {
  FormatoExport Formato;
  const char* Nombre;     // as the export menu shows it
  const char* Extension;  // without the dot
};

// The formats in the order of the export menu.
const std::vector<DescripcionFormato>& FormatosExportacion();
const DescripcionFormato& Descripcion(FormatoExport f);

// Why a document without pages (a report that printed nothing) is exported
// in no format.
inline constexpr const char* kSinPaginas = "el informe no tiene páginas: no hay nada que exportar";

// Writes the document in a format: one file, or one per page for the images (the
// first at `destino`). False with `error` when nothing could be written, and
// in every format for a document without pages.
bool Exportar(const Documento& d, FormatoExport f, const fs::path& destino, std::string* error = nullptr);

// The bytes of the text formats.
std::string TextoCsv(const Documento& d);  // RFC 4180, UTF-8, "," between fields, CRLF
// UTF-8, LF, form feed between pages; a text shows what the printed page shows
// of it in its box (measured in its font: needs Qt's application object).
std::string TextoPlano(const Documento& d);
std::string TextoHtml(const Documento& d, bool xhtml);
std::string TextoRtf(const Documento& d);   // Windows-1252 with \u escapes beyond it
std::string TextoDif(const Documento& d);   // Windows-1252
std::string TextoSylk(const Documento& d);  // Windows-1252

// An Excel workbook of one sheet with the rows (numbers as numbers).
bool EscribirXlsx(const Documento& d, const fs::path& destino, std::string* error = nullptr);

// The bytes of a binary spreadsheet of one sheet with the rows (numbers as
// numbers): Excel97 (.xls), QuattroPro (.wb1) or Lotus (.wk1). Texts of one line
// in Quattro Pro and Lotus, at most 240 characters; Lotus keeps code page 850,
// Quattro Pro Windows-1252 (a character they lack becomes "?"). False with
// `error` when the rows do not fit in the format's sheet.
bool BytesHoja(const Documento& d, FormatoExport f, std::string& bytes, std::string* error = nullptr);

// The document as the spreadsheets write it: its rows only, the page
// header's lines as the first one (FilasDeTabla).
Documento SoloFilas(const Documento& d);

// The cells of the widest row of the table (FilasDeTabla).
std::size_t ColumnasMaximas(const Documento& d);

// The width of each column of the spreadsheets, in widths of the sheet
// font's "0": the widest cell of the column, two more, between 4 and 50. A
// title row's cell counts only where the cell after it is filled (elsewhere
// the title runs on over the empty cells).
std::vector<int> AnchosColumnas(const Documento& d);

// Whether a cell text is a plain decimal number (no leading zeros, no blanks,
// no trailing zeros after the point: what a sheet shows back as written),
// written as a number by the spreadsheet formats.
bool EsNumero(const std::string& s);

}  // namespace vardes::informes
