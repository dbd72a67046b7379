/*
 * Defines the field kinds, computes where each field lies in a record, and converts numbers and
 * text to and from the fixed-width bytes of a field. Layout assigns offsets and finds fields by
 * their normalized names. The put functions write into a field's bytes in place, and the parse
 * functions tell a blank field from a bad one and set their output only when a value was read.
 */
#include "platform/dbf/field.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vardes::dbf {

FieldDef charField(std::string name, int width) {
  return {std::move(name), FieldType::Character, width, 0};
}
FieldDef smallIntField(std::string name) {
  // Six characters hold "-32768", the longest 16-bit value with its sign.
  return {std::move(name), FieldType::Numeric, 6, 0};
}
FieldDef intField(std::string name) {
  // Eleven characters hold "-2147483648", the longest 32-bit value with its sign.
  return {std::move(name), FieldType::Numeric, 11, 0};
}
FieldDef floatField(std::string name) {
  // Four decimals and the point leave 15 characters for the sign and the integer digits.
  return {std::move(name), FieldType::Numeric, 20, 4};
}
FieldDef numericField(std::string name, int width, int decimals) {
  return {std::move(name), FieldType::Numeric, width, decimals};
}
FieldDef logicalField(std::string name) {
  return {std::move(name), FieldType::Logical, 1, 0};
}
FieldDef dateField(std::string name) {
  return {std::move(name), FieldType::Date, 8, 0};
}
FieldDef memoField(std::string name) {
  return {std::move(name), FieldType::Memo, 10, 0};
}

std::string upperAscii(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string normalizeFieldName(std::string_view name) {
  // Cutting here and in Layout::find lets a long name still match: "OBSERVACIONES" is stored and
  // looked up as "OBSERVACIO".
  return upperAscii(name.substr(0, kMaxFieldName));
}

Layout::Layout(std::vector<FieldInfo> fields) : fields_(std::move(fields)) {
  // Offsets start after the deletion flag: widths 8, 4 and 50 give offsets 1, 9 and 13 and a
  // record size of 63.
  int offset = 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i].offset = offset;
    offset += fields_[i].width;
    if (fields_[i].type == FieldType::Memo) hasMemo_ = true;
    // When two names are alike after normalizing, emplace keeps the first, so find() gives the
    // earlier field.
    byName_.emplace(normalizeFieldName(fields_[i].name), static_cast<int>(i));
  }
  recordSize_ = offset;
}

int Layout::find(std::string_view name) const {
  auto it = byName_.find(normalizeFieldName(name));
  return it == byName_.end() ? -1 : it->second;
}

namespace encoding {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Right-aligns `len` bytes of text in the field; false when they do not fit.
bool putRight(char* field, int width, const char* text, int len) {
  // A number that is too long is refused, not cut, because losing digits would store another
  // value.
  if (len > width) return false;
  std::memset(field, ' ', static_cast<std::size_t>(width - len));
  std::memcpy(field + (width - len), text, static_cast<std::size_t>(len));
  return true;
}

// Text of `scaled` / 10^decimals, where scaled is an exact integer.
int scaledText(char* out, unsigned long long magnitude, bool negative, int decimals) {
  char digits[32];
  auto res = std::to_chars(digits, digits + sizeof digits, magnitude);
  int n = static_cast<int>(res.ptr - digits);
  int len = 0;
  // A negative value that rounds to zero gets no sign: -0.001 with two decimals is written "0.00".
  if (negative && magnitude != 0) out[len++] = '-';
  if (decimals == 0) {
    std::memcpy(out + len, digits, static_cast<std::size_t>(n));
    return len + n;
  }
  // With two decimals, 1234 has two integer digits and becomes "12.34"; 5 has -1, so one zero is
  // filled in and it becomes "0.05".
  int intDigits = n - decimals;
  if (intDigits <= 0) {
    out[len++] = '0';
    out[len++] = '.';
    for (int i = 0; i < -intDigits; ++i) out[len++] = '0';
    std::memcpy(out + len, digits, static_cast<std::size_t>(n));
    return len + n;
  }
  std::memcpy(out + len, digits, static_cast<std::size_t>(intDigits));
  len += intDigits;
  out[len++] = '.';
  std::memcpy(out + len, digits + intDigits, static_cast<std::size_t>(decimals));
  return len + decimals;
}

bool isBlank(char c) {
  return c == ' ' || c == '\0' || c == '\t';
}

// The number text of a field without blanks; empty when blank or all '*'.
std::string_view numberSlice(std::string_view f) {
  std::size_t b = 0, e = f.size();
  while (b < e && isBlank(f[b])) ++b;
  while (e > b && isBlank(f[e - 1])) --e;
  std::string_view s = f.substr(b, e - b);
  // Only a field made wholly of asterisks counts as empty; "**5" is passed on and parseNumber
  // finds it bad.
  if (!s.empty() && s[0] == '*' && s.find_first_not_of('*') == std::string_view::npos) return {};
  return s;
}

}  // namespace

void putText(char* field, int width, std::string_view text) {
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(width));
  if (n > 0) std::memcpy(field, text.data(), n);  // an empty view may have no data
  std::memset(field + n, ' ', static_cast<std::size_t>(width) - n);
}

bool putNumber(char* field, int width, int decimals, double value) {
  // The limit of 18 decimals is the last index of kPow10.
  if (!std::isfinite(value) || decimals < 0 || decimals > 18) return false;
  // The longest finite double has 309 integer digits; with sign, point and 18 decimals it still
  // fits.
  char buf[400];
  int len;
  double scaled = std::fabs(value) * kPow10[decimals];
  // Below this bound, just under 2^53, the scaled value can be rounded to an exact integer: 2.5
  // with two decimals becomes 250, then "2.50". Larger values are formatted directly.
  if (scaled < 9.0e15) {
    auto magnitude = static_cast<unsigned long long>(std::llround(scaled));
    len = scaledText(buf, magnitude, value < 0, decimals);
  } else {
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return false;
    len = static_cast<int>(res.ptr - buf);
  }
  return putRight(field, width, buf, len);
}

bool putInteger(char* field, int width, int decimals, long long value) {
  if (decimals < 0 || decimals > 18) return false;
  char buf[64];
  // Negating in unsigned arithmetic also works for the lowest long long, whose positive
  // counterpart does not fit the signed type.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  int len;
  if (decimals == 0) {
    len = scaledText(buf, magnitude, value < 0, 0);
  } else {
    // Integer part, point, zeros: avoids overflow of value * 10^decimals.
    len = scaledText(buf, magnitude, value < 0, 0);
    buf[len++] = '.';
    for (int i = 0; i < decimals; ++i) buf[len++] = '0';
  }
  return putRight(field, width, buf, len);
}

Parsed parseNumber(std::string_view field, double& value) {
  std::string_view s = numberSlice(field);
  if (s.empty()) return Parsed::Empty;
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (s.front() == '+') s.remove_prefix(1);
  // Digits, point, sign and exponent only: no "inf", "nan" or hexadecimal.
  if (s.empty() || s.find_first_not_of("0123456789.-+eE") != std::string_view::npos) return Parsed::Bad;
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "1.2.3" stops at the second point and is bad.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return Parsed::Bad;
  value = v;
  return Parsed::Value;
}

Parsed parseInteger(std::string_view field, long long& value) {
  std::string_view s = numberSlice(field);
  if (s.empty()) return Parsed::Empty;
  if (s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  // Whole numbers are tried as integers first, because going through double would lose digits
  // beyond 2^53. "3.7" stops at the point here, is read again as a double and rounds to 4.
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
    value = v;
    return Parsed::Value;
  }
  double d = 0;
  if (parseNumber(s, d) != Parsed::Value) return Parsed::Bad;
  d = std::round(d);
  // Converting a double outside the range of long long is undefined, so it is refused before the
  // cast.
  if (!(d >= -9.2e18 && d <= 9.2e18)) return Parsed::Bad;
  value = static_cast<long long>(d);
  return Parsed::Value;
}

std::string numberText(double value) {
  char buf[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same double.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace encoding

}  // namespace vardes::dbf
