/*
 * Reads and edits an INI file as a list of lines, each sorted into header, entry or neither while
 * keeping its raw text, so an edit leaves comments, blank lines and unrelated entries as they
 * were. The parsed content is not kept between calls: a read loads the file anew, and a write
 * loads it, changes the list and saves the whole file through writeFileAtomic. Lookups find the
 * section first and then the key within it, ignoring case, and the first match wins.
 */
#include "platform/ini.h"

#include "platform/files.h"
#include "platform/text.h"

namespace vardes {

namespace {

std::string entryText(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

// Sorts one line, given without its line ending. `text` keeps the raw form for saving, while the
// parsed fields serve lookups. A blank line, a `;` comment, a `[` without its `]` and a line
// without `=` keep the default kind, so lookups pass over them.
IniFile::Line IniFile::parseLine(const std::string& raw) {
  Line line;
  line.text = raw;
  std::string_view t = text::trim(raw);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    if (close != std::string_view::npos) {
      line.kind = Line::Header;
      line.section = std::string(text::trim(t.substr(1, close - 1)));
    }
    return line;
  }
  // Splits at the first `=`, so a value may hold more of them: `a = b=c` gives key `a` and value
  // `b=c`.
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = Line::Entry;
  line.key = std::string(text::trim(t.substr(0, eq)));
  std::string_view v = text::trim(t.substr(eq + 1));
  // Strips one matching pair of quotes after trimming, so quotes preserve outer spaces: `" x "`
  // yields ` x ` with its spaces. The size check keeps a lone quote from being taken as both ends
  // of a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  line.value = std::string(v);
  return line;
}

IniFile::Content IniFile::load() const {
  Content c;
  std::string bytes;
  if (!files::readFile(path_, bytes)) return c;
  // Bare newlines are chosen only when the file has no CRLF at all; a mixed file, or one without
  // line breaks, keeps Content's default ending.
  if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos) c.eol = "\n";
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    std::size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    c.lines.push_back(parseLine(bytes.substr(start, stop - start)));
    // Steps past the newline, so a final newline adds no empty line: `a\nb\n` and `a\nb` both load
    // as two lines.
    start = end + 1;
  }
  return c;
}

// Ends every line with the same `eol`, the last one included, so a mixed file comes out uniform
// and a missing final line break is added.
bool IniFile::save(const Content& c, std::string* error) {
  std::string out;
  for (const Line& l : c.lines) {
    out += l.text;
    out += c.eol;
  }
  return files::writeFileAtomic(path_, out, error);
}

// Returns the index of the header line, or -1. With repeated sections only the first is found, so
// the key lookups and edits built on this do not reach the later ones.
long IniFile::findSection(const Content& c, std::string_view section) {
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    if (c.lines[i].kind == Line::Header && text::equalsNoCase1252(c.lines[i].section, section))
      return static_cast<long>(i);
  return -1;
}

// Gives the index just after the section's last non-blank line, so a new entry lands before the
// blank lines that separate it from the next header. With the header at 4, an entry at 5, a
// comment at 6 and blanks at 7 and 8, the result is 7.
std::size_t IniFile::sectionInsertPoint(const Content& c, std::size_t header) {
  std::size_t insert = header + 1;
  for (std::size_t i = header + 1; i < c.lines.size() && c.lines[i].kind != Line::Header; ++i)
    if (c.lines[i].kind == Line::Entry || !text::trim(c.lines[i].text).empty()) insert = i + 1;
  return insert;
}

long IniFile::findKey(const Content& c, std::size_t header, std::string_view key) {
  for (std::size_t i = header + 1; i < c.lines.size() && c.lines[i].kind != Line::Header; ++i)
    if (c.lines[i].kind == Line::Entry && text::equalsNoCase1252(c.lines[i].key, key)) return static_cast<long>(i);
  return -1;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) return std::string(def);
  long k = findKey(c, static_cast<std::size_t>(h), key);
  return k < 0 ? std::string(def) : c.lines[static_cast<std::size_t>(k)].value;
}

// Accepts decimal text or hexadecimal with a `0x` prefix; text that does not parse gives `def`.
long IniFile::readInteger(std::string_view section, std::string_view key, long def) const {
  std::string v = readString(section, key, "");
  std::string_view s = text::trim(v);
  long long n = 0;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    try {
      std::size_t used = 0;
      n = std::stoll(std::string(s.substr(2)), &used, 16);
      // The whole text must be digits: `0x1F` gives 31, but `0x1G` stops after one character of
      // two and gives `def`. A number too large for stoll throws and ends in `def` as well.
      return used == s.size() - 2 ? static_cast<long>(n) : def;
    } catch (...) {
      return def;
    }
  }
  return text::parseInt(s, n) ? static_cast<long>(n) : def;
}

// Any nonzero number is true; a word that is no number falls back to `def`, carried through as 1
// or 0.
bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value, std::string* error) {
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) {
    // Separates the new section from what precedes it with one blank line, unless the file is
    // empty or already ends in one.
    if (!c.lines.empty() && !text::trim(c.lines.back().text).empty()) c.lines.push_back(parseLine(""));
    c.lines.push_back(parseLine("[" + std::string(section) + "]"));
    c.lines.push_back(parseLine(entryText(key, value)));
    return save(c, error);
  }
  long k = findKey(c, static_cast<std::size_t>(h), key);
  if (k >= 0) {
    // Keep the key's spelling as the file has it.
    Line& l = c.lines[static_cast<std::size_t>(k)];
    // The line is rebuilt as `key=value`, so spacing around the `=` and quotes in the old line are
    // lost unless `value` brings its own quotes.
    l = parseLine(entryText(l.key, value));
  } else {
    std::size_t at = sectionInsertPoint(c, static_cast<std::size_t>(h));
    c.lines.insert(c.lines.begin() + static_cast<long>(at), parseLine(entryText(key, value)));
  }
  return save(c, error);
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, long value, std::string* error) {
  return writeString(section, key, std::to_string(value), error);
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value, std::string* error) {
  return writeString(section, key, value ? "1" : "0", error);
}

bool IniFile::sectionExists(std::string_view section) const {
  return findSection(load(), section) >= 0;
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
  Content c = load();
  long h = findSection(c, section);
  return h >= 0 && findKey(c, static_cast<std::size_t>(h), key) >= 0;
}

std::vector<std::string> IniFile::readSections() const {
  std::vector<std::string> out;
  for (const Line& l : load().lines)
    if (l.kind == Line::Header) out.push_back(l.section);
  return out;
}

std::vector<std::string> IniFile::readSection(std::string_view section) const {
  std::vector<std::string> out;
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) return out;
  for (std::size_t i = static_cast<std::size_t>(h) + 1; i < c.lines.size() && c.lines[i].kind != Line::Header; ++i)
    if (c.lines[i].kind == Line::Entry) out.push_back(c.lines[i].key);
  return out;
}

std::vector<std::string> IniFile::readSectionValues(std::string_view section) const {
  std::vector<std::string> out;
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) return out;
  for (std::size_t i = static_cast<std::size_t>(h) + 1; i < c.lines.size() && c.lines[i].kind != Line::Header; ++i)
    if (c.lines[i].kind == Line::Entry) out.push_back(entryText(c.lines[i].key, c.lines[i].value));
  return out;
}

// Drops the header and everything up to the next header, comments and blank lines included. A
// missing section counts as success and the file is not written.
bool IniFile::eraseSection(std::string_view section, std::string* error) {
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) return true;
  std::size_t end = static_cast<std::size_t>(h) + 1;
  while (end < c.lines.size() && c.lines[end].kind != Line::Header) ++end;
  c.lines.erase(c.lines.begin() + h, c.lines.begin() + static_cast<long>(end));
  return save(c, error);
}

bool IniFile::deleteKey(std::string_view section, std::string_view key, std::string* error) {
  Content c = load();
  long h = findSection(c, section);
  if (h < 0) return true;
  long k = findKey(c, static_cast<std::size_t>(h), key);
  if (k < 0) return true;
  c.lines.erase(c.lines.begin() + k);
  return save(c, error);
}

// Makes `values` the section's only entries, in the order given, adding the section at the end
// when it is missing. An empty list leaves the bare header.
bool IniFile::writeSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values,
                           std::string* error) {
  Content c = load();
  long h = findSection(c, section);
  std::vector<Line> body;
  for (const auto& [k, v] : values) body.push_back(parseLine(entryText(k, v)));
  if (h < 0) {
    if (!c.lines.empty() && !text::trim(c.lines.back().text).empty()) c.lines.push_back(parseLine(""));
    c.lines.push_back(parseLine("[" + std::string(section) + "]"));
    c.lines.insert(c.lines.end(), body.begin(), body.end());
    return save(c, error);
  }
  // Replace the section's entries, keeping its comments and trailing blank lines.
  std::size_t first = static_cast<std::size_t>(h) + 1;
  std::size_t end = first;
  while (end < c.lines.size() && c.lines[end].kind != Line::Header) ++end;
  std::vector<Line> kept;
  for (std::size_t i = first; i < end; ++i)
    if (c.lines[i].kind != Line::Entry) kept.push_back(c.lines[i]);
  // Counts the blank lines at the end of what is kept, so the new entries go in before them. A
  // section of `a=1`, `;c`, `b=2` and a blank, written with `x=9`, becomes `;c`, `x=9` and the
  // blank.
  std::size_t trailing = 0;
  while (trailing < kept.size() && text::trim(kept[kept.size() - 1 - trailing].text).empty()) ++trailing;
  std::vector<Line> section_lines(kept.begin(), kept.end() - static_cast<long>(trailing));
  section_lines.insert(section_lines.end(), body.begin(), body.end());
  section_lines.insert(section_lines.end(), kept.end() - static_cast<long>(trailing), kept.end());
  c.lines.erase(c.lines.begin() + static_cast<long>(first), c.lines.begin() + static_cast<long>(end));
  c.lines.insert(c.lines.begin() + static_cast<long>(first), section_lines.begin(), section_lines.end());
  return save(c, error);
}

}  // namespace vardes
