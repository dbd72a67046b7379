#pragma once
// Reading exported tables back as a reader of the file finds them: the rows of a
// CSV file, of the first sheet of an Excel workbook and of an HTML page,
// through small Python programs; the sheets of the binary spreadsheets through
// Debian's readers of them (python3-xlrd, Gnumeric's ssconvert), and the texts
// of the metafiles through their converters to SVG (emf2svg-conv, libwmf's
// wmf2svg). A reader that is missing gives no rows.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vardes::prueba {

// The rows a reader of the file finds: one line per row, cells separated by a
// unit separator, printed by a small Python program.
inline std::vector<std::vector<std::string>> Filas(const std::string& salida) {
  std::vector<std::vector<std::string>> r;
  std::size_t i = 0;
  while (i < salida.size()) {
    std::size_t fin = salida.find('\x1e', i);
    std::string linea = salida.substr(i, fin - i);
    std::vector<std::string> celdas;
    std::size_t j = 0;
    while (true) {
      std::size_t k = linea.find('\x1f', j);
      celdas.push_back(linea.substr(j, k - j));
      if (k == std::string::npos) break;
      j = k + 1;
    }
    r.push_back(celdas);
    if (fin == std::string::npos) break;
    i = fin + 1;
  }
  return r;
}

inline std::vector<std::vector<std::string>> LeerCsv(const std::filesystem::path& p) {
  return Filas(test::runCommand(
      "/usr/bin/python3 -c \"import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
      "sys.stdout.write(chr(30).join(chr(31).join(r) for r in rows))\" '" +
      p.string() + "'"));
}

// Cells of the first sheet: shared strings and inline strings as text, numbers
// in their shortest form; empty cells between filled ones as "".
inline std::vector<std::vector<std::string>> LeerXlsx(const std::filesystem::path& p) {
  const char* programa = R"PY(
import sys, zipfile, re
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
out = []
for row in sheet.find('m:sheetData', ns).findall('m:row', ns):
    r = int(row.get('r')) - 1
    while len(out) < r: out.append([])
    cells = []
    for c in row.findall('m:c', ns):
        col = 0
        for ch in re.match('[A-Z]+', c.get('r')).group(0): col = col * 26 + ord(ch) - 64
        while len(cells) < col - 1: cells.append('')
        v = c.find('m:v', ns)
        if c.get('t') == 's': cells.append(shared[int(v.text)])
        else:
            x = float(v.text)
            cells.append(str(int(x)) if x == int(x) else repr(x))
    out.append(cells)
sys.stdout.write(chr(30).join(chr(31).join(r) for r in out))
)PY";
  test::writeFileBytes(p.parent_path() / "leer_xlsx.py", programa);
  return Filas(
      test::runCommand("/usr/bin/python3 '" + (p.parent_path() / "leer_xlsx.py").string() + "' '" + p.string() + "'"));
}

// A program on the search path, or Debian's Python with a module of its own.
inline bool HayPrograma(const std::string& programa) {
  return !test::runCommand("command -v " + programa + " 2>/dev/null").empty();
}
inline bool HayXlrd() {
  return test::runCommand("/usr/bin/python3 -c 'import xlrd; print(1)' 2>/dev/null") == "1\n";
}

// The rows of the first sheet as xlrd reads them: numbers in their shortest
// form, texts as they are.
inline std::vector<std::vector<std::string>> LeerXls(const std::filesystem::path& p) {
  const char* programa = R"PY(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
out = []
for r in range(s.nrows):
    cells = []
    for c in range(s.ncols):
        v = s.cell(r, c)
        if v.ctype == xlrd.XL_CELL_NUMBER:
            cells.append(str(int(v.value)) if v.value == int(v.value) else repr(v.value))
        else:
            cells.append(v.value)
    while cells and cells[-1] == '': cells.pop()
    out.append(cells)
sys.stdout.write(chr(30).join(chr(31).join(r) for r in out))
)PY";
  test::writeFileBytes(p.parent_path() / "leer_xls.py", programa);
  return Filas(
      test::runCommand("/usr/bin/python3 '" + (p.parent_path() / "leer_xls.py").string() + "' '" + p.string() + "'"));
}

// The rows of the first sheet as Gnumeric reads the file (any of its kinds),
// through its CSV export; a row ends at its last filled cell.
inline std::vector<std::vector<std::string>> LeerConGnumeric(const std::filesystem::path& p) {
  const std::filesystem::path csv = p.string() + ".csv";
  test::runCommand("ssconvert --export-type=Gnumeric_stf:stf_csv '" + p.string() + "' '" + csv.string() +
                   "' >/dev/null 2>&1");
  if (!std::filesystem::exists(csv)) return {};
  std::vector<std::vector<std::string>> r = LeerCsv(csv);
  for (auto& f : r)
    while (!f.empty() && f.back().empty()) f.pop_back();
  while (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}

// The rows of an HTML page as a reader finds them: each table row its cells
// (th and td); each heading, paragraph and line of text outside the tables a
// row of one cell. Character references are read as the characters they name.
inline std::vector<std::vector<std::string>> LeerHtml(const std::filesystem::path& p) {
  const char* programa = R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []; self.row = None; self.cell = None; self.loose = ''; self.skip = 0
    def flush(self):
        if self.loose.strip(): self.rows.append([' '.join(self.loose.split())])
        self.loose = ''
    def handle_starttag(self, tag, attrs):
        if tag in ('title', 'style'): self.skip += 1
        elif tag == 'tr': self.flush(); self.row = []
        elif tag in ('td', 'th'): self.cell = ''
        elif tag == 'br':
            if self.cell is not None: self.cell += ' '
            else: self.flush()
        elif tag in ('p', 'h1', 'h2', 'h3', 'table', 'div'): self.flush()
    def handle_endtag(self, tag):
        if tag in ('title', 'style'): self.skip -= 1
        elif tag in ('td', 'th'):
            if self.row is not None and self.cell is not None: self.row.append(' '.join(self.cell.split()))
            self.cell = None
        elif tag == 'tr':
            if self.row is not None: self.rows.append(self.row)
            self.row = None
        elif tag in ('p', 'h1', 'h2', 'h3', 'table', 'div', 'body'): self.flush()
    def handle_data(self, d):
        if self.skip: return
        if self.cell is not None: self.cell += d
        elif self.row is None: self.loose += d
p = P(); p.feed(open(sys.argv[1], encoding='utf-8', errors='replace').read()); p.flush()
sys.stdout.write(chr(30).join(chr(31).join(r) for r in p.rows))
)PY";
  test::writeFileBytes(p.parent_path() / "leer_html.py", programa);
  return Filas(
      test::runCommand("/usr/bin/python3 '" + (p.parent_path() / "leer_html.py").string() + "' '" + p.string() + "'"));
}

// The texts of a metafile in the order drawn, as its converter to SVG writes
// them (every <text> element whole). wmf2svg copies the bytes of the texts as
// the metafile has them, in the font's character set (Windows-1252 here).
inline std::vector<std::string> TextosMetarchivo(const std::filesystem::path& p, bool emf) {
  const std::filesystem::path svg = p.string() + ".svg";
  test::runCommand(emf ? "emf2svg-conv -i '" + p.string() + "' -o '" + svg.string() + "' >/dev/null 2>&1"
                       : "wmf2svg -o '" + svg.string() + "' '" + p.string() + "' >/dev/null 2>&1");
  if (!std::filesystem::exists(svg)) return {};
  const char* programa = R"PY(
import sys, xml.etree.ElementTree as ET
datos = open(sys.argv[1], 'rb').read()
t = ET.fromstring(datos.decode('cp1252', 'replace') if sys.argv[2] == 'wmf' else datos)
out = [''.join(e.itertext()) for e in t.iter() if e.tag.split('}')[-1] == 'text']
sys.stdout.write(chr(30).join(out))
)PY";
  test::writeFileBytes(p.parent_path() / "leer_svg.py", programa);
  std::vector<std::string> r;
  for (const auto& f : Filas(test::runCommand("/usr/bin/python3 '" + (p.parent_path() / "leer_svg.py").string() +
                                              "' '" + svg.string() + "' " + (emf ? "emf" : "wmf"))))
    r.push_back(f.front());
  return r;
}

}  // namespace vardes::prueba
