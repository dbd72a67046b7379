/*
 * Reads a UTF-8 file whole, cuts it into lines and splits each into values; quote() does the
 * reverse for a single value. Lines are cut before quotes are looked at, so a quoted value cannot
 * run on to the next line.
 */
#include "platform/csv.h"

#include <cstring>

#include "platform/files.h"
#include "platform/text.h"

namespace vardes::csv {

namespace {

bool isBlankOrControl(char c) {
  // Without the cast, bytes of UTF-8 letters could be negative where char is signed and would be
  // trimmed as controls.
  return static_cast<unsigned char>(c) <= ' ';
}

// Reads a quoted value starting at line[i] (the opening quote); leaves i after
// the closing quote, or at the end when the quote is never closed.
std::string readQuoted(std::string_view line, std::size_t& i) {
  // For "a""b" the doubled quote adds one quote and reading goes on, giving a"b.
  std::string value;
  ++i;
  while (i < line.size()) {
    char c = line[i++];
    if (c != '"') {
      value += c;
    } else if (i < line.size() && line[i] == '"') {
      value += '"';
      ++i;
    } else {
      break;
    }
  }
  return value;
}

std::string_view trimBlanksAndControls(std::string_view s) {
  while (!s.empty() && isBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> splitLine(std::string_view line, char delimiter) {
  std::vector<std::string> values;
  // A blank line ends here with no values, while a lone comma gives two empty ones.
  if (trimBlanksAndControls(line).empty()) return values;
  std::size_t i = 0;
  // The skip below stops at the delimiter because a tab delimiter is itself a control character,
  // and passing it would lose an empty value.
  while (true) {
    while (i < line.size() && isBlankOrControl(line[i]) && line[i] != delimiter) ++i;
    std::string value;
    if (i < line.size() && line[i] == '"') value = readQuoted(line, i);
    std::size_t end = line.find(delimiter, i);
    if (end == std::string_view::npos) end = line.size();
    // Text after a closing quote is joined on trimmed: "a" b,c gives ab and c.
    value += trimBlanksAndControls(line.substr(i, end - i));
    values.push_back(std::move(value));
    // After a final delimiter i equals the line size, so one more round adds the empty last value.
    if (end >= line.size()) break;
    i = end + 1;
  }
  return values;
}

std::string quote(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

bool readFile(const std::filesystem::path& path, std::vector<Line>& lines, ReadError& error) {
  std::string bytes;
  error = ReadError{};
  if (!files::readFile(path, bytes, &error.detail)) {
    error.kind = ReadError::Unreadable;
    return false;
  }
  std::string_view rest(bytes);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  std::vector<Line> read;
  int number = 0;
  while (!rest.empty()) {
    std::size_t eol = rest.find('\n');
    std::string_view text = rest.substr(0, eol);
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    // Blank lines are counted too, so the numbers match the file.
    ++number;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // A zero byte is valid UTF-8, so the encoding check would not catch it.
    if (std::memchr(text.data(), 0, text.size())) {
      error = {ReadError::NotText, number, {}};
      return false;
    }
    if (text::firstInvalidUtf8(text) != std::string_view::npos) {
      error = {ReadError::BadEncoding, number, {}};
      return false;
    }
    auto values = splitLine(text);
    if (!values.empty()) read.push_back({number, std::move(values)});
  }
  // The caller's lines are replaced only on success; a refused file leaves them as they were.
  lines = std::move(read);
  return true;
}

}  // namespace vardes::csv
