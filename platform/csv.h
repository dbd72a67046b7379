#pragma once
// Comma-separated text files as the school-administration systems export them:
// UTF-8 text read line by line, each line split into values.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::csv {

// Splits one line into values separated by `delimiter`. A value that starts
// with a double quote runs to the matching closing quote, two quotes in a row
// standing for one (text after the closing quote, up to the next delimiter, is
// kept with it). Blanks and control characters around an unquoted value are
// dropped; blanks inside it are part of it. An empty value between two
// delimiters, and a delimiter at the end of the line, give an empty value; an
// empty line gives no values.
std::vector<std::string> splitLine(std::string_view line, char delimiter = ',');

// A value in double quotes, with every double quote inside doubled.
std::string quote(std::string_view value);

struct Line {
  int number = 0;  // 1-based line number in the file
  std::vector<std::string> values;
};

struct ReadError {
  enum Kind { None, Unreadable, NotText, BadEncoding } kind = None;
  int line = 0;        // the line at fault (NotText, BadEncoding)
  std::string detail;  // the system's reason (Unreadable)
};

// Reads a UTF-8 text file (an initial byte-order mark is skipped) and splits
// every non-blank line. Values stay UTF-8. Refused as a whole, with `error`
// saying where, when the file cannot be read, holds a zero byte (not a text
// file) or a byte sequence that is not UTF-8.
bool readFile(const std::filesystem::path& path, std::vector<Line>& lines, ReadError& error);

}  // namespace vardes::csv
