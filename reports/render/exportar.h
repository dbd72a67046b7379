#pragma once
// The exports of a report from its preview: the formats offered, and the writers
// of the formats that are tables of text (CSV, plain text, HTML and XHTML, RTF,
// DIF, SYLK, Excel) rather than pictures (salida.h).
//
// The table formats write the document's rows: the title, the column titles, the
// master rows and the detail rows, one line or table row each. Plain text is the
// pages themselves on a grid of characters, a form feed between pages.
#include <filesystem>
#include <string>
#include <vector>

#include "reports/pagina.h"

namespace vardes::informes {

namespace fs = std::filesystem;

enum class FormatoExport { Pdf, Rtf, Html, Xhtml, Excel, Texto, Csv, Dif, Sylk, Jpeg, Bmp, Png, Svg };

struct DescripcionFormato {
  FormatoExport Formato;
  const char* Nombre;     // as the export menu shows it
  const char* Extension;  // without the dot
};

// The formats in the order of the export menu.
const std::vector<DescripcionFormato>& FormatosExportacion();
const DescripcionFormato& Descripcion(FormatoExport f);

// Writes the document in a format: one file, or one per page for the images (the
// first at `destino`). False with `error` when nothing could be written.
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

// Whether a cell text is a plain decimal number (no leading zeros, no blanks),
// written as a number by the spreadsheet formats.
bool EsNumero(const std::string& s);

}  // namespace vardes::informes
