#pragma once
// Index tags held in memory: the order of a table's live rows by a key expression.
//
// A tag's expression names one field ("N") or several character fields joined with
// '+' ("TURNO+NIVEL+CURSO+GRUPO"); a joined key is the fields' stored bytes side by
// side, blanks included, as dBase builds it. A single numeric field orders by value.
// Text orders by unsigned byte value. Rows with equal keys keep record order, in
// descending tags too. A unique tag shows only the first row of each key, as dBase's
// UNIQUE does (it refuses nothing).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/field.h"

namespace vardes::dbf {

struct TagDef {
  std::string name;
  std::string expression;  // empty: the field named like the tag
  bool descending = false;
  bool unique = false;
};

// A tag keyed by the field of the same name.
inline TagDef tag(std::string name) {
  return {std::move(name), {}, false, false};
}
inline TagDef descendingTag(std::string name) {
  return {std::move(name), {}, true, false};
}
// Tags keyed by the fields of the same names, in order.
inline std::vector<TagDef> tags(std::initializer_list<const char*> names) {
  std::vector<TagDef> t;
  for (const char* n : names) t.push_back(tag(n));
  return t;
}
inline TagDef expressionTag(std::string name, std::string expression, bool descending = false) {
  return {std::move(name), std::move(expression), descending, false};
}

// One part of a search key: text (Windows-1252 bytes) or a number. Text given for a
// numeric tag is read as a number; a number given for a text part becomes its text.
class KeyValue {
 public:
  KeyValue(std::string_view text) : text_(text) {}
  KeyValue(const char* text) : text_(text) {}
  KeyValue(const std::string& text) : text_(text) {}
  KeyValue(int v) : number_(v), isNumber_(true) {}
  KeyValue(long v) : number_(static_cast<double>(v)), isNumber_(true) {}
  KeyValue(long long v) : number_(static_cast<double>(v)), isNumber_(true) {}
  KeyValue(double v) : number_(v), isNumber_(true) {}

  bool isNumber() const { return isNumber_; }
  const std::string& text() const { return text_; }
  double number() const { return number_; }

 private:
  std::string text_;
  double number_ = 0;
  bool isNumber_ = false;
};
using Key = std::vector<KeyValue>;

namespace detail {

// Read access to the record image of a table: record i starts at base + i * size.
struct Records {
  const char* base = nullptr;
  std::size_t size = 0;
  std::uint32_t count = 0;
  const char* rec(std::uint32_t i) const { return base + static_cast<std::size_t>(i) * size; }
  bool deleted(std::uint32_t i) const { return rec(i)[0] == '*'; }
};

// A search key built for one tag: the padded bytes of the first `parts` key parts,
// or the number of a numeric tag.
struct SearchKey {
  int parts = 0;
  std::string bytes;
  double number = 0;
};

class TagIndex {
 public:
  // Throws Error (naming `table`) when the expression names unknown fields, joins
  // a numeric, logical or memo field, or indexes a memo field.
  TagIndex(TagDef def, const Layout& layout, const std::string& table);

  const TagDef& def() const { return def_; }
  bool unique() const { return def_.unique; }
  bool numeric() const { return numeric_; }
  int partCount() const { return static_cast<int>(parts_.size()); }

  // Full rebuild from the live rows.
  void build(const Records& r);
  // Built again from the rows when next needed (tags cost nothing until used).
  void invalidate();
  void clear();
  // A row appended at the end: merged into the order when next needed.
  void added(std::uint32_t rec, const Records& r);
  // A row leaves the order (deleted, or before its key changes).
  void remove(std::uint32_t rec, const Records& r);
  // A row whose key changed goes back into the order.
  void reinsert(std::uint32_t rec, const Records& r);
  bool sameKey(const char* a, const char* b) const;
  // The key of a record as an index file stores it: the bytes of a text key side
  // by side (keyWidth() of them), or the value of a numeric one.
  std::string keyBytes(const char* rec) const;
  double keyNumber(const char* rec) const { return numberOf(rec); }
  int keyWidth() const;

  // The order of live rows, first to last.
  const std::vector<std::uint32_t>& order(const Records& r);
  // Index in order() of `rec`, or where it would stand.
  std::size_t position(std::uint32_t rec, const Records& r);
  // Rows i and i-1 of order() have the same key.
  bool sameKeyAsPrevious(std::size_t i, const Records& r);

  SearchKey makeKey(const Key& key, const std::string& table) const;
  // First index whose key does not come before `key` / comes after `key`, comparing
  // only the parts the key gives.
  std::size_t lowerBound(const SearchKey& key, const Records& r);
  std::size_t upperBound(const SearchKey& key, const Records& r);
  // <0, 0, >0: the row's key before, at, after `key` in the tag's order.
  int compareToKey(std::uint32_t rec, const SearchKey& key, const Records& r) const;

 private:
  struct Part {
    int offset;
    int width;
  };
  int compareKeys(std::uint32_t a, std::uint32_t b, const Records& r) const;
  bool less(std::uint32_t a, std::uint32_t b, const Records& r) const;
  void settle(const Records& r);
  double numberOf(const char* rec) const;
  std::uint64_t keyPrefix(const char* rec) const;  // first 8 key bytes, big-endian
  void storeNumber(std::uint32_t rec, const Records& r);

  TagDef def_;
  std::vector<Part> parts_;
  bool numeric_ = false;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> pending_;
  std::vector<double> numbers_;  // numeric tags: key of each record
  bool built_ = false;
};

}  // namespace detail

}  // namespace vardes::dbf
