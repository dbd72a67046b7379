/*
 * Keeps the record numbers of a table's live rows sorted by one tag's key and answers positions
 * and ranges by binary search. Text keys are read in place from the Records passed to each call,
 * while numeric keys are parsed once into numbers_. Appended rows wait in pending_ until settle,
 * which the lookups call first, builds the order or merges them in. To change a row's key, call
 * remove while the old bytes are still there and reinsert once the new ones are written; otherwise
 * the list is no longer sorted and searches miss rows.
 */
#include "platform/dbf/index.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/error.h"

namespace vardes::dbf::detail {

namespace {

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

TagIndex::TagIndex(TagDef def, const Layout& layout, const std::string& table) : def_(std::move(def)) {
  if (def_.expression.empty()) def_.expression = def_.name;
  auto fail = [&](const std::string& what) { throw Error("table " + table + ", tag " + def_.name + ": " + what); };
  if (def_.name.empty()) fail("the tag has no name");
  std::vector<int> fields;
  std::string_view rest = def_.expression;
  // Takes one name per pass: "TURNO+NIVEL" yields two parts. A trailing or doubled '+' leaves an
  // empty name, which is refused as an unknown field.
  while (true) {
    std::size_t plus = rest.find('+');
    std::string_view name = trimSpaces(rest.substr(0, plus));
    int f = layout.find(name);
    if (name.empty() || f < 0) fail("unknown field \"" + std::string(name) + "\" in \"" + def_.expression + "\"");
    fields.push_back(f);
    if (plus == std::string_view::npos) break;
    rest.remove_prefix(plus + 1);
  }
  for (int f : fields) {
    const FieldInfo& info = layout[f];
    if (info.type == FieldType::Memo) fail("memo field " + info.name + " cannot be indexed");
    bool number = info.type == FieldType::Numeric || info.type == FieldType::Float;
    if (number && fields.size() > 1)
      fail("numeric field " + info.name + " cannot be joined in \"" + def_.expression + "\"");
    // Numbers are refused in joined keys, so a numeric tag has exactly one part. numberOf and
    // makeKey rely on this when they look only at the first.
    numeric_ = number;
    parts_.push_back({info.offset, info.width});
  }
}

double TagIndex::numberOf(const char* rec) const {
  double v = 0;
  std::string_view field(rec + parts_[0].offset, static_cast<std::size_t>(parts_[0].width));
  // A field that does not parse to a value counts as 0 and sorts among the real zeros.
  return encoding::parseNumber(field, v) == encoding::Parsed::Value ? v : 0.0;
}

std::string TagIndex::keyBytes(const char* rec) const {
  std::string key;
  for (const Part& p : parts_) key.append(rec + p.offset, static_cast<std::size_t>(p.width));
  return key;
}

int TagIndex::keyWidth() const {
  int w = 0;
  for (const Part& p : parts_) w += p.width;
  return w;
}

// numbers_ is indexed by record number, so an appended record lengthens it. It must be current
// before the row is compared, as compareKeys and compareToKey do not parse the field again.
void TagIndex::storeNumber(std::uint32_t rec, const Records& r) {
  if (!numeric_) return;
  if (numbers_.size() <= rec) numbers_.resize(static_cast<std::size_t>(rec) + 1);
  numbers_[rec] = numberOf(r.rec(rec));
}

int TagIndex::compareKeys(std::uint32_t a, std::uint32_t b, const Records& r) const {
  int c = 0;
  if (numeric_) {
    double x = numbers_[a], y = numbers_[b];
    c = x < y ? -1 : (y < x ? 1 : 0);
  } else {
    const char* ra = r.rec(a);
    const char* rb = r.rec(b);
    for (const Part& p : parts_) {
      c = std::memcmp(ra + p.offset, rb + p.offset, static_cast<std::size_t>(p.width));
      if (c != 0) break;
    }
  }
  return def_.descending ? -c : c;
}

bool TagIndex::less(std::uint32_t a, std::uint32_t b, const Records& r) const {
  int c = compareKeys(a, b, r);
  // The tie on record number stays outside the descending flip, so equal keys keep record order
  // both ways. It also means no two rows compare equal, so lower_bound lands exactly on a given
  // record.
  return c != 0 ? c < 0 : a < b;
}

void TagIndex::invalidate() {
  built_ = false;
  order_.clear();
  pending_.clear();
  numbers_.clear();
}

void TagIndex::build(const Records& r) {
  built_ = true;
  order_.clear();
  pending_.clear();
  numbers_.clear();
  order_.reserve(r.count);
  if (numeric_) numbers_.resize(r.count);
  for (std::uint32_t i = 0; i < r.count; ++i) {
    // Deleted rows get a number too, which keeps numbers_ aligned with record numbers, though only
    // live rows enter the order.
    if (numeric_) numbers_[i] = numberOf(r.rec(i));
    if (!r.deleted(i)) order_.push_back(i);
  }
  if (numeric_) {
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return less(a, b, r); });
    return;
  }
  // Text keys: sort on the first 8 key bytes as one number, comparing whole keys
  // only where those are equal.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(order_.size());
  for (std::uint32_t rec : order_) keyed.emplace_back(keyPrefix(r.rec(rec)), rec);
  bool desc = def_.descending;
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return desc ? a.first > b.first : a.first < b.first;
    // Equal prefixes prove nothing about longer keys, so less compares them whole and settles ties
    // by record number.
    return less(a.second, b.second, r);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) order_[i] = keyed[i].second;
}

std::uint64_t TagIndex::keyPrefix(const char* rec) const {
  std::uint64_t v = 0;
  int n = 0;
  for (const Part& p : parts_) {
    for (int i = 0; i < p.width && n < 8; ++i, ++n) v = v << 8 | static_cast<unsigned char>(rec[p.offset + i]);
    if (n == 8) break;
  }
  // Short keys move to the top bytes, so "AB" becomes 0x4142 followed by six zero bytes. The key
  // must have at least one byte, because a shift by 64 is undefined.
  return v << (8 * (8 - n));
}

void TagIndex::clear() {
  built_ = true;  // no rows: nothing to build
  order_.clear();
  pending_.clear();
  numbers_.clear();
}

void TagIndex::added(std::uint32_t rec, const Records& r) {
  // An unbuilt tag needs no note of the row: the later build reads it with the rest.
  if (!built_) return;
  storeNumber(rec, r);
  pending_.push_back(rec);
}

void TagIndex::settle(const Records& r) {
  if (!built_) build(r);
  if (pending_.empty()) return;
  auto cmp = [&](std::uint32_t a, std::uint32_t b) { return less(a, b, r); };
  // Few rows are inserted one by one, each moving the tail of the list. Beyond 16, sorting them
  // and merging once avoids moving that tail for each row.
  if (pending_.size() <= 16) {
    for (std::uint32_t rec : pending_) order_.insert(std::lower_bound(order_.begin(), order_.end(), rec, cmp), rec);
  } else {
    std::sort(pending_.begin(), pending_.end(), cmp);
    std::vector<std::uint32_t> merged;
    merged.reserve(order_.size() + pending_.size());
    std::merge(order_.begin(), order_.end(), pending_.begin(), pending_.end(), std::back_inserter(merged), cmp);
    order_.swap(merged);
  }
  pending_.clear();
}

// The record must still hold its old key, since the search finds the row by it. Pending rows are
// settled first, or a row just appended would not be found. A row absent from the order is left
// alone.
void TagIndex::remove(std::uint32_t rec, const Records& r) {
  if (!built_) return;
  settle(r);
  auto it = std::lower_bound(order_.begin(), order_.end(), rec,
                             [&](std::uint32_t a, std::uint32_t b) { return less(a, b, r); });
  if (it != order_.end() && *it == rec) order_.erase(it);
}

// The row must already be out of the order: nothing here looks for an earlier entry, so it would
// be listed twice.
void TagIndex::reinsert(std::uint32_t rec, const Records& r) {
  if (!built_) return;
  storeNumber(rec, r);
  settle(r);
  auto cmp = [&](std::uint32_t a, std::uint32_t b) { return less(a, b, r); };
  order_.insert(std::lower_bound(order_.begin(), order_.end(), rec, cmp), rec);
}

// Compares stored bytes even for numeric tags, so " 5" and "05" differ here although compareKeys
// finds them equal.
bool TagIndex::sameKey(const char* a, const char* b) const {
  for (const Part& p : parts_)
    if (std::memcmp(a + p.offset, b + p.offset, static_cast<std::size_t>(p.width)) != 0) return false;
  return true;
}

// The reference is to the live list, so later changes to the tag alter what the caller sees.
const std::vector<std::uint32_t>& TagIndex::order(const Records& r) {
  settle(r);
  return order_;
}

std::size_t TagIndex::position(std::uint32_t rec, const Records& r) {
  settle(r);
  auto it = std::lower_bound(order_.begin(), order_.end(), rec,
                             [&](std::uint32_t a, std::uint32_t b) { return less(a, b, r); });
  return static_cast<std::size_t>(it - order_.begin());
}

bool TagIndex::sameKeyAsPrevious(std::size_t i, const Records& r) {
  settle(r);
  return i > 0 && i < order_.size() && compareKeys(order_[i - 1], order_[i], r) == 0;
}

SearchKey TagIndex::makeKey(const Key& key, const std::string& table) const {
  // Fewer parts than the tag has are allowed and match on the leading fields alone; more are
  // refused.
  if (key.size() > parts_.size())
    throw Error("table " + table + ", tag " + def_.name + ": the key has " + std::to_string(key.size()) +
                " parts, the tag " + std::to_string(parts_.size()));
  SearchKey k;
  k.parts = static_cast<int>(key.size());
  if (numeric_) {
    if (!key.empty()) {
      const KeyValue& v = key[0];
      if (v.isNumber()) {
        k.number = v.number();
      } else if (encoding::parseNumber(v.text(), k.number) == encoding::Parsed::Bad) {
        throw Error("table " + table + ", tag " + def_.name + ": \"" + v.text() + "\" is not a number");
      }
    }
    return k;
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    std::string text = key[i].isNumber() ? encoding::numberText(key[i].number()) : key[i].text();
    // Pads with blanks or cuts to the field's width: for width 4, "AB" becomes "AB  " and "ABCDE"
    // becomes "ABCD". compareToKey steps through the bytes by these widths.
    text.resize(static_cast<std::size_t>(parts_[i].width), ' ');
    k.bytes += text;
  }
  return k;
}

int TagIndex::compareToKey(std::uint32_t rec, const SearchKey& key, const Records& r) const {
  // A key without parts matches each row, so lowerBound gives 0 and upperBound the number of rows.
  if (key.parts == 0) return 0;
  int c = 0;
  if (numeric_) {
    double x = numbers_[rec];
    c = x < key.number ? -1 : (key.number < x ? 1 : 0);
  } else {
    const char* row = r.rec(rec);
    const char* kb = key.bytes.data();
    for (int i = 0; i < key.parts; ++i) {
      const Part& p = parts_[static_cast<std::size_t>(i)];
      c = std::memcmp(row + p.offset, kb, static_cast<std::size_t>(p.width));
      if (c != 0) break;
      kb += p.width;
    }
  }
  return def_.descending ? -c : c;
}

// Together with upperBound this gives a half-open range: for keys A, B, B, C and the key B, 1 and
// 3. Equal results mean no row matches. Both rely on compareToKey following the tag's own
// direction.
std::size_t TagIndex::lowerBound(const SearchKey& key, const Records& r) {
  settle(r);
  auto it = std::partition_point(order_.begin(), order_.end(),
                                 [&](std::uint32_t rec) { return compareToKey(rec, key, r) < 0; });
  return static_cast<std::size_t>(it - order_.begin());
}

std::size_t TagIndex::upperBound(const SearchKey& key, const Records& r) {
  settle(r);
  auto it = std::partition_point(order_.begin(), order_.end(),
                                 [&](std::uint32_t rec) { return compareToKey(rec, key, r) <= 0; });
  return static_cast<std::size_t>(it - order_.begin());
}

}  // namespace vardes::dbf::detail
