#pragma once
// Reading exported tables back as a reader of the file finds them: the rows of a
// CSV file and of the first sheet of an Excel workbook, through small Python
// programs.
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
      "python3 -c \"import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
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
  return Filas(test::runCommand("python3 '" + (p.parent_path() / "leer_xlsx.py").string() + "' '" + p.string() + "'"));
}

}  // namespace vardes::prueba
