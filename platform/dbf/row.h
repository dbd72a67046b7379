#pragma once
// Read access to one row of a table: the current row of a cursor, or a row that a
// filter is asked about. A view is valid until its table changes.
//
// Reading: character fields lose their trailing blanks; numbers read as integers
// (rounded) or doubles; a blank field reads as "", 0, false or no date. A number
// field that holds something other than a number is an Error naming table and field.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/field.h"

namespace vardes::dbf {

namespace detail {
class TableData;
}

class RowView {
 public:
  RowView() = default;  // no row: every field reads blank
  RowView(const detail::TableData* data, const char* record,
          const std::vector<std::optional<std::string>>* memoEdits = nullptr);

  bool valid() const { return rec_ != nullptr; }
  int fieldCount() const;
  // Index of a field by name without regard to case; throws Error when missing.
  int fieldIndex(std::string_view name) const;

  // The stored bytes of a field (memo: the block number).
  std::string_view raw(int field) const {
    const FieldInfo& f = info(field);
    return rec_ ? std::string_view(rec_ + f.offset, static_cast<std::size_t>(f.width)) : std::string_view();
  }
  // Text without trailing blanks (numbers, dates, logicals also without leading
  // ones), pointing into the row; memo fields must be read with asString.
  std::string_view view(int field) const;
  std::string asString(int field) const;
  long long asInt(int field) const;
  double asDouble(int field) const;
  bool asBool(int field) const;
  std::optional<std::chrono::year_month_day> asDate(int field) const;
  bool isNull(int field) const;

  std::string asString(std::string_view name) const { return asString(fieldIndex(name)); }
  long long asInt(std::string_view name) const { return asInt(fieldIndex(name)); }
  double asDouble(std::string_view name) const { return asDouble(fieldIndex(name)); }
  bool asBool(std::string_view name) const { return asBool(fieldIndex(name)); }
  std::optional<std::chrono::year_month_day> asDate(std::string_view name) const { return asDate(fieldIndex(name)); }
  bool isNull(std::string_view name) const { return isNull(fieldIndex(name)); }

 private:
  const FieldInfo& info(int field) const {
    if (!layout_ || field < 0 || field >= layout_->count()) noField(field);
    return (*layout_)[field];
  }
  [[noreturn]] void noField(int field) const;
  [[noreturn]] void badValue(int field, const std::string& what) const;

  const detail::TableData* data_ = nullptr;
  const Layout* layout_ = nullptr;
  const char* rec_ = nullptr;
  const std::vector<std::optional<std::string>>* memoEdits_ = nullptr;
};

// Date text YYYYMMDD <-> date; false / nullopt on anything else.
std::optional<std::chrono::year_month_day> parseDate(std::string_view text);
std::string dateText(const std::chrono::year_month_day& date);

}  // namespace vardes::dbf
