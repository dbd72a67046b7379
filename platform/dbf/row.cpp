/*
 * Turns the fixed-width bytes of one record into text, numbers, booleans and dates. A read goes
 * through info, which rejects a bad field number, then raw, which cuts the field's bytes out of
 * the record, then trimming and parsing by field type. Memo text takes a longer way: a pending
 * edit wins, otherwise the block number stored in the row leads to the memo file. Unreadable
 * numbers and dates end in badValue, which names the table and field.
 */
#include "platform/dbf/row.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/dbf/error.h"
#include "platform/dbf/storage.h"

namespace vardes::dbf {

namespace {

bool blank(char c) {
  return c == ' ' || c == '\0';
}

std::string_view trimRightBlank(std::string_view s) {
  // Eight blanks at a time: wide text fields are mostly padding.
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + n - 8, 8);
    // The constant is eight spaces, the same in either byte order. NULs do not match it and are
    // left to the byte loop below. "AB" padded to 20 goes 20, 12, 4 here, and the byte loop then
    // brings it to 2.
    if (word != 0x2020202020202020ull) break;
    n -= 8;
  }
  while (n > 0 && blank(s[n - 1])) --n;
  return s.substr(0, n);
}
std::string_view trimBlank(std::string_view s) {
  s = trimRightBlank(s);
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}

bool isNumberType(FieldType t) {
  return t == FieldType::Numeric || t == FieldType::Float;
}

}  // namespace

std::optional<std::chrono::year_month_day> parseDate(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return std::nullopt;
    v[i] = c - '0';
  }
  // "20240229" gives 2024, 2, 29 and passes ok(). "20230229" is eight digits too but no calendar
  // day, so ok() turns it away.
  std::chrono::year_month_day d{std::chrono::year(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3]),
                                std::chrono::month(static_cast<unsigned>(v[4] * 10 + v[5])),
                                std::chrono::day(static_cast<unsigned>(v[6] * 10 + v[7]))};
  if (!d.ok()) return std::nullopt;
  return d;
}

std::string dateText(const std::chrono::year_month_day& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return buf;
}

// The view owns nothing it points to. memoEdits is indexed by field number without a bounds check,
// so a non-null list must reach at least to the last memo field.
RowView::RowView(const detail::TableData* data, const char* record,
                 const std::vector<std::optional<std::string>>* memoEdits)
    : data_(data), layout_(data ? &data->layout() : nullptr), rec_(record), memoEdits_(memoEdits) {}

int RowView::fieldCount() const {
  return layout_ ? layout_->count() : 0;
}

int RowView::fieldIndex(std::string_view name) const {
  int i = data_ ? data_->layout().find(name) : -1;
  if (i < 0)
    throw Error(Error::Causa::FaltaCampo, data_ ? data_->name() : std::string(),
                "table " + (data_ ? data_->name() : std::string("(none)")) + " has no field " + std::string(name),
                "no field " + std::string(name));
  return i;
}

void RowView::noField(int field) const {
  throw Error("table " + (data_ ? data_->name() : std::string("(none)")) + " has no field number " +
              std::to_string(field));
}

void RowView::badValue(int field, const std::string& what) const {
  // info throws first for a bad field number. Once it returns, layout_ is set and therefore data_
  // is too, which the name() calls below depend on.
  const FieldInfo& f = info(field);
  throw Error(Error::Causa::Valor, data_->name(), "table " + data_->name() + ", field " + f.name + ": " + what,
              "field " + f.name + ": " + what);
}

std::string_view RowView::view(int field) const {
  const FieldInfo& f = info(field);
  std::string_view r = raw(field);
  switch (f.type) {
    case FieldType::Character:
      return trimRightBlank(r);
    case FieldType::Numeric:
    case FieldType::Float: {
      std::string_view t = trimBlank(r);
      // A number field of nothing but asterisks, the customary mark for a value too wide for its
      // field, reads as empty like a blank one: "***" gives "", while "**5" comes back whole.
      return t.find_first_not_of('*') == std::string_view::npos ? std::string_view() : t;
    }
    case FieldType::Memo:
      badValue(field, "a memo field is read with asString");
    default:
      return trimBlank(r);
  }
}

std::string RowView::asString(int field) const {
  const FieldInfo& f = info(field);
  if (f.type == FieldType::Memo) {
    // An edit that is present but empty still wins, so a memo cleared in the edit does not show
    // the text of its old block.
    if (memoEdits_ && (*memoEdits_)[static_cast<std::size_t>(field)])
      return *(*memoEdits_)[static_cast<std::size_t>(field)];
    std::uint32_t block = 0;
    if (!rec_ || !data_->memo() || !detail::memoBlock(raw(field), block) || block == 0) return {};
    return data_->memo()->read(block);
  }
  if (f.type == FieldType::Logical) {
    std::string_view v = view(field);
    if (v.empty()) return {};
    char c = v[0];
    if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return "T";
    if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return "F";
    return {};
  }
  return std::string(view(field));
}

long long RowView::asInt(int field) const {
  const FieldInfo& f = info(field);
  if (f.type == FieldType::Logical) return asBool(field) ? 1 : 0;
  if (f.type == FieldType::Date || f.type == FieldType::Memo) badValue(field, "not a number field");
  long long v = 0;
  std::string_view text = f.type == FieldType::Character ? trimBlank(raw(field)) : raw(field);
  // Only Bad raises the error. For other outcomes v is returned as the parser left it, starting
  // from 0.
  if (encoding::parseInteger(text, v) == encoding::Parsed::Bad)
    badValue(field, "\"" + std::string(trimBlank(raw(field))) + "\" is not a number");
  return v;
}

double RowView::asDouble(int field) const {
  const FieldInfo& f = info(field);
  if (f.type == FieldType::Logical) return asBool(field) ? 1.0 : 0.0;
  if (f.type == FieldType::Date || f.type == FieldType::Memo) badValue(field, "not a number field");
  double v = 0;
  if (encoding::parseNumber(raw(field), v) == encoding::Parsed::Bad)
    badValue(field, "\"" + std::string(trimBlank(raw(field))) + "\" is not a number");
  return v;
}

bool RowView::asBool(int field) const {
  const FieldInfo& f = info(field);
  // asDouble sends logical fields here and this line sends number fields there. The two sets of
  // types do not overlap, so the calls cannot loop.
  if (isNumberType(f.type)) return asDouble(field) != 0.0;
  if (f.type == FieldType::Date || f.type == FieldType::Memo) badValue(field, "not a logical field");
  std::string_view v = trimBlank(raw(field));
  if (v.empty()) return false;
  char c = v[0];
  // The first character decides: "Total" and "10" are both true in a character field. An unknown
  // letter is false, not an error.
  return c == 'T' || c == 't' || c == 'Y' || c == 'y' || (f.type == FieldType::Character && c == '1');
}

std::optional<std::chrono::year_month_day> RowView::asDate(int field) const {
  const FieldInfo& f = info(field);
  if (f.type != FieldType::Date && f.type != FieldType::Character) badValue(field, "not a date field");
  std::string_view v = trimBlank(raw(field));
  if (v.empty()) return std::nullopt;
  // Trimming lets a padded character field hold a date, but what is left must be exactly eight
  // digits: "2024-02-29" is an error.
  auto d = parseDate(v);
  if (!d) badValue(field, "\"" + std::string(v) + "\" is not a date");
  return d;
}

bool RowView::isNull(int field) const {
  const FieldInfo& f = info(field);
  if (f.type == FieldType::Memo) {
    if (memoEdits_ && (*memoEdits_)[static_cast<std::size_t>(field)])
      return (*memoEdits_)[static_cast<std::size_t>(field)]->empty();
    std::uint32_t block = 0;
    // A block number that cannot be decoded counts as null, matching the empty text asString
    // returns for it.
    return !detail::memoBlock(raw(field), block) || block == 0;
  }
  // Going through view makes a field full of asterisks null as well.
  if (isNumberType(f.type)) return view(field).empty();
  return trimBlank(raw(field)).empty();
}

}  // namespace vardes::dbf
