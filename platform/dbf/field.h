#pragma once
// Field definitions of dBase tables and the byte encoding of field values.
//
// Values are stored as the dBase format has them: character fields left-aligned and
// blank-padded, numbers as right-aligned text with '.' as decimal point, logicals as
// 'T'/'F', dates as YYYYMMDD, memo fields as a block number into the .dbt file. Text is
// stored as the bytes given (Windows-1252); the layer converts nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vardes::dbf {

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Float = 'F',
  Logical = 'L',
  Date = 'D',
  Memo = 'M',
};

// Longest field name of the format; longer names are cut to it (on creation and lookup).
inline constexpr std::size_t kMaxFieldName = 10;

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Character;
  int width = 1;
  int decimals = 0;
};

// The field kinds the suite uses. Small integer, integer and float are numeric fields
// of fixed widths so every table stores them alike.
FieldDef charField(std::string name, int width);
FieldDef smallIntField(std::string name);  // N(6,0)
FieldDef intField(std::string name);       // N(11,0)
FieldDef floatField(std::string name);     // N(20,4)
FieldDef numericField(std::string name, int width, int decimals);
FieldDef logicalField(std::string name);  // L(1)
FieldDef dateField(std::string name);     // D(8)
FieldDef memoField(std::string name);     // M(10)

// The name as stored: ASCII upper case, cut to kMaxFieldName characters.
std::string normalizeFieldName(std::string_view name);
// ASCII upper case of a name (tag names, which are not cut).
std::string upperAscii(std::string_view name);

// One field of an open table: its definition and its place in the record.
struct FieldInfo {
  std::string name;  // as stored
  FieldType type = FieldType::Character;
  int width = 0;
  int decimals = 0;
  int offset = 0;  // from the record start (byte 0 is the deletion flag)
};

// The fields of a table in file order, with name lookup that ignores letter case.
class Layout {
 public:
  Layout() = default;
  explicit Layout(std::vector<FieldInfo> fields);  // offsets are computed here

  int count() const { return static_cast<int>(fields_.size()); }
  const FieldInfo& operator[](int i) const { return fields_[static_cast<std::size_t>(i)]; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  int recordSize() const { return recordSize_; }
  bool hasMemo() const { return hasMemo_; }
  // Index of a field by name without regard to case; -1 when there is none.
  int find(std::string_view name) const;

 private:
  std::vector<FieldInfo> fields_;
  std::unordered_map<std::string, int> byName_;
  int recordSize_ = 1;
  bool hasMemo_ = false;
};

namespace encoding {

// Copies text into a field, cut at the width and blank-padded.
void putText(char* field, int width, std::string_view text);

// Writes a number right-aligned with `decimals` decimals (rounded half away from
// zero). False, and nothing written, when it does not fit the width.
bool putNumber(char* field, int width, int decimals, double value);
bool putInteger(char* field, int width, int decimals, long long value);

enum class Parsed { Value, Empty, Bad };
// Reads a numeric field. Blank (or all '*', as some writers mark a null) is Empty.
Parsed parseNumber(std::string_view field, double& value);
Parsed parseInteger(std::string_view field, long long& value);  // rounds decimals

// Shortest text of a number ("3", "2.5"), '.' as decimal point.
std::string numberText(double value);

}  // namespace encoding

}  // namespace vardes::dbf
