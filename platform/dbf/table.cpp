/*
 * Implements a cursor over a DBF table: it walks the rows in physical or tag order, narrows them
 * by range and filter, and edits one row at a time in a private buffer. Cursors on the same file
 * share one TableData, which holds the records. A position is a record number, good for one
 * generation of that data; derived results are cached under the data's version and the cursor's
 * own configuration count. Moves first settle a pending edit with checkBrowseMode(), then call
 * sync(), then search. The setters need edit() or append() before them, and post() stores the
 * result.
 */
#include "platform/dbf/table.h"

#include <cstring>
#include <exception>

#include "platform/dbf/production_index.h"
#include "platform/dbf/storage.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vardes::dbf {

namespace fs = std::filesystem;
using detail::TableData;

namespace {

// Marks the absence of a current record. Record numbers count from 0 in here; recordNumber() adds
// one for callers.
constexpr std::uint32_t kNone = UINT32_MAX;

// Returns a view into the caller's text, so that text must outlive the result. Input made of
// blanks gives an empty view, which setString() takes as null for number, logical and date fields.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Looks first for a TableData that has the file open, then for a lock on it. `what` is a bare verb
// such as "delete", because it is placed inside the message.
void requireClosed(const fs::path& path, const std::string& what) {
  if (TableData::isOpen(path))
    throw Error(Error::Causa::Abierta, path.string(), "cannot " + what + " table " + path.string() + ": it is open",
                "cannot " + what + ": open");
  detail::checkNotLocked(path, what);
}

}  // namespace

// ---------------------------------------------------------------- Field

const FieldInfo& Field::info() const {
  // This is the one accessor that tests the binding; those below use table_ directly and need a
  // handle obtained from Table::field().
  if (!table_) throw Error("field handle not bound to a table");
  return table_->fieldInfo(index_);
}
// Reading goes through row(), so during an edit or insert the handle shows the buffered values,
// not the stored ones.
std::string Field::asString() const {
  return table_->row().asString(index_);
}
long long Field::asInt() const {
  return table_->row().asInt(index_);
}
double Field::asDouble() const {
  return table_->row().asDouble(index_);
}
bool Field::asBool() const {
  return table_->row().asBool(index_);
}
std::optional<std::chrono::year_month_day> Field::asDate() const {
  return table_->row().asDate(index_);
}
bool Field::isNull() const {
  return table_->row().isNull(index_);
}
// Writing needs the table in edit or insert state and changes the buffer; the stored record
// follows at post().
void Field::setString(std::string_view v) const {
  table_->setString(index_, v);
}
void Field::setInt(long long v) const {
  table_->setInt(index_, v);
}
void Field::setDouble(double v) const {
  table_->setDouble(index_, v);
}
void Field::setBool(bool v) const {
  table_->setBool(index_, v);
}
void Field::setDate(const std::chrono::year_month_day& v) const {
  table_->setDate(index_, v);
}
void Field::setNull() const {
  table_->setNull(index_);
}

// ---------------------------------------------------------------- files

fs::path Table::resolve(const fs::path& file) {
  std::string name = file.filename().string();
  // A name without a dot gets the extension: clientes becomes clientes.dbf, while clientes.old
  // stays as given.
  if (name.find('.') == std::string::npos) name += ".dbf";
  fs::path folder = file.parent_path();
  // The lookup needs a folder, so "." stands in for it; taking the file name afterwards keeps the
  // result relative, as the caller wrote it.
  if (folder.empty()) return paths::resolveNoCase(".", name).filename();
  return paths::resolveNoCase(folder, name);
}

// The error_code overload turns a failed query into false instead of an exception.
bool Table::exists(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(resolve(file), ec);
}

// The header is built before anything touches the disk, so definitions it rejects leave existing
// files alone. The memo and index files come next and the table last: if one of them fails, no new
// table is left without its companions.
void Table::create(const fs::path& file, const std::vector<FieldDef>& fields, const std::vector<TagDef>& tags,
                   IndexFile index) {
  fs::path path = resolve(file);
  const bool production = index == IndexFile::Production;
  std::string header = detail::buildHeader(fields, tags, path.string(), production);
  requireClosed(path, "create");
  fs::path memoPath = detail::memoPathFor(path);
  // The first header byte tells whether the fields call for a memo file, so the field list need
  // not be searched again.
  bool memo = static_cast<unsigned char>(header[0]) == 0x83;
  std::string error;
  int causa = 0;
  std::error_code ec;
  if (memo) {
    requireClosed(memoPath, "create");
    if (!files::writeFileAtomic(memoPath, detail::MemoFile::emptyFileBytes(), &error, &causa))
      throw Error(Error::Causa::Sistema, memoPath.string(),
                  "cannot create memo file " + memoPath.string() + ": " + error, "create", causa);
  } else if (fs::exists(memoPath, ec)) {
    fs::remove(memoPath, ec);  // a stale memo file of an earlier layout
  }
  if (production) {
    // The header just built is parsed back to get the field offsets and tags in the form the index
    // builder takes. The empty record set makes an index without entries.
    const detail::Header h = detail::parseHeader(header, header.size(), path.string());
    const fs::path indexPath = detail::productionIndexPathFor(path);
    const std::string bytes =
        detail::productionIndexBytes(path.stem().string(), h.tags, Layout(h.fields), {}, indexPath.string());
    if (!files::writeFileAtomic(indexPath, bytes, &error, &causa))
      throw Error(Error::Causa::Sistema, indexPath.string(),
                  "cannot create index file " + indexPath.string() + ": " + error, "create", causa);
  }
  // The end-of-file mark comes directly after the header because there are no rows yet.
  header.push_back('\x1A');
  if (!files::writeFileAtomic(path, header, &error, &causa))
    throw Error(Error::Causa::Sistema, path.string(), "cannot create table " + path.string() + ": " + error, "create",
                causa);
}

bool Table::remove(const fs::path& file) {
  fs::path path = resolve(file);
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  requireClosed(path, "delete");
  files::contarLlamada();
  // fs::remove also returns false without an error when the file has vanished meanwhile, so both
  // results are tested.
  if (!fs::remove(path, ec) || ec)
    throw Error(Error::Causa::Sistema, path.string(), "cannot delete table " + path.string() + ": " + ec.message(),
                "delete", ec.value());
  for (const fs::path& companion : {detail::memoPathFor(path), detail::productionIndexPathFor(path)}) {
    if (!fs::exists(companion, ec)) continue;
    files::contarLlamada();
    if (!fs::remove(companion, ec) || ec)
      throw Error(Error::Causa::Sistema, companion.string(),
                  "cannot delete " + companion.string() + ": " + ec.message(), "delete", ec.value());
  }
  return true;
}

// Works in three stages: choose the target names and refuse any that are taken, rename the table
// and then its companions, and finally rewrite the index under the new name. The conflicts are all
// looked for before the first file is renamed.
void Table::rename(const fs::path& file, std::string_view newName) {
  fs::path from = resolve(file);
  std::error_code ec;
  if (!fs::is_regular_file(from, ec))
    throw Error(Error::Causa::NoExiste, from.string(), "cannot rename table " + from.string() + ": it does not exist",
                "rename");
  fs::path folder = from.parent_path();
  fs::path to = resolve(folder / fs::path(std::string(newName)));
  bool sameFile = fs::equivalent(from, to, ec);
  // The lookup ignores letter case, so renaming clientes.dbf to CLIENTES finds the old file and
  // `to` comes back in its old spelling. Without this step the rename would change nothing.
  if (sameFile) {  // only the letter case changes: take the spelling given
    std::string name(newName);
    if (name.find('.') == std::string::npos) name += ".dbf";
    to = folder / name;
  }
  if (!sameFile && fs::exists(to, ec))
    throw Error(Error::Causa::YaExiste, to.string(),
                "cannot rename table " + from.string() + ": " + to.string() + " already exists", "rename");
  requireClosed(from, "rename");
  // The memo and index files go along, under the new name in its letter case;
  // none may replace a file already there.
  struct Companion {
    fs::path from, to;
    bool index;  // the production index, else the memo file
  };
  std::vector<Companion> companions;
  // The memo comes first and the index last; the rewrite at the end relies on this when it looks
  // at companions.back().
  for (const bool index : {false, true}) {
    const char* ext = index ? "MDX" : "DBT";
    fs::path companionFrom = detail::companionPathFor(from, ext);
    if (!fs::exists(companionFrom, ec)) continue;
    fs::path companionTo = to.parent_path() / detail::companionName(to, ext);
    // A target that is the companion itself is allowed, which happens when just the letter case
    // changes.
    if (!fs::equivalent(companionFrom, companionTo, ec) && fs::exists(companionTo, ec))
      throw Error(Error::Causa::YaExiste, companionTo.string(),
                  "cannot rename table " + from.string() + ": " + companionTo.string() + " already exists", "rename");
    companions.push_back({std::move(companionFrom), std::move(companionTo), index});
  }
  files::contarLlamada();
  fs::rename(from, to, ec);
  if (ec)
    throw Error(Error::Causa::Sistema, from.string(),
                "cannot rename table " + from.string() + " to " + to.string() + ": " + ec.message(), "rename",
                ec.value());
  for (std::size_t i = 0; i < companions.size(); ++i) {
    files::contarLlamada();
    fs::rename(companions[i].from, companions[i].to, ec);
    if (ec) {
      // Keep the table and its files together: put back what was renamed.
      std::error_code back;
      // Undoes the finished renames in reverse: if the second companion fails (i = 1), companion 0
      // goes back, then the table. Errors of the undo go to `back`, so `ec` still holds the cause
      // to report.
      for (std::size_t j = i; j-- > 0;) fs::rename(companions[j].to, companions[j].from, back);
      fs::rename(to, from, back);
      throw Error(Error::Causa::Sistema, companions[i].from.string(),
                  std::string("cannot rename ") + (companions[i].index ? "index" : "memo") + " file " +
                      companions[i].from.string() + ": " + ec.message(),
                  "rename", ec.value());
    }
  }
  // The index file names its table: it is written again for the new name.
  if (!companions.empty() && companions.back().index && Table::exists(to)) {
    // Exclusive mode keeps other users out while the index is rewritten; the cursor closes at the
    // end of the block.
    Table t(to, OpenMode::Exclusive);
    t.data().rewriteProductionIndex();
  }
}

// The explicit close() lets write errors reach the caller, since the destructor swallows them.
void Table::emptyFile(const fs::path& file) {
  Table t(file, OpenMode::Exclusive);
  t.empty();
  t.close();
}

// Acts on the data shared by the cursors that have the file open, and returns false when there are
// none. Cursors find out through the generation at their next sync().
bool Table::reloadOpen(const fs::path& file) {
  std::shared_ptr<detail::TableData> d = detail::TableData::findOpen(resolve(file));
  if (!d) return false;
  d->reload();
  return true;
}

// ---------------------------------------------------------------- opening

Table::Table() = default;

Table::Table(const fs::path& file, OpenMode mode, const std::vector<TagDef>& extraTags) {
  open(file, mode, extraTags);
}

Table::~Table() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; call close() to see write errors.
  }
}

// The previous table is closed first, so a failed open leaves the cursor closed rather than on the
// old table. Tag, range and filter are reset, but the event hooks stay. configChanged() must come
// before first(), which would otherwise meet caches made for the previous table.
void Table::open(const fs::path& file, OpenMode mode, const std::vector<TagDef>& extraTags) {
  close();
  auto d = TableData::open(resolve(file), mode == OpenMode::Exclusive, extraTags);
  data_ = std::move(d);
  ++data_->cursors;
  generation_ = data_->generation();
  tag_ = -1;
  rangeOn_ = false;
  filter_ = nullptr;
  state_ = State::Browse;
  modified_ = false;
  configChanged();
  first();
}

// An edit not yet posted is discarded, not saved. The cursor lets go of its data and lowers the
// cursor count before flushing, so if flush() throws the cursor is already closed and a second
// close() does nothing.
void Table::close() {
  if (!data_) return;
  dropEdit();
  auto d = std::move(data_);
  data_.reset();
  --d->cursors;
  rec_ = kNone;
  bof_ = eof_ = true;
  rows_.clear();
  rowOf_.clear();
  d->flush();
}

// Methods that call data() as a bare statement do it for this check and then use data_ directly.
detail::TableData& Table::data() const {
  if (!data_) throw Error("the table is not open");
  return *data_;
}

const fs::path& Table::path() const {
  return data().path();
}
bool Table::exclusive() const {
  return data().exclusive();
}
bool Table::readOnly() const {
  return data().readOnly();
}

// ---------------------------------------------------------------- fields

int Table::fieldCount() const {
  return data().layout().count();
}

const FieldInfo& Table::fieldInfo(int index) const {
  if (index < 0 || index >= fieldCount())
    throw Error("table " + data().name() + " has no field number " + std::to_string(index));
  return data().layout()[index];
}

int Table::fieldIndex(std::string_view name) const {
  return data().layout().find(name);
}

Field Table::field(int index) {
  // Called for its range check; the result is not needed.
  fieldInfo(index);
  return Field(this, index);
}

Field Table::field(std::string_view name) {
  int i = fieldIndex(name);
  if (i < 0)
    throw Error(Error::Causa::FaltaCampo, data().name(),
                "table " + data().name() + " has no field " + std::string(name), "no field " + std::string(name));
  return Field(this, i);
}

// ---------------------------------------------------------------- tags

std::vector<TagDef> Table::tags() const {
  std::vector<TagDef> out;
  for (int i = 0; i < data().tagCount(); ++i) out.push_back(data_->tag(i).def());
  return out;
}

void Table::addTag(const TagDef& tag) {
  data().addTag(tag);
}

// An empty name goes back to physical order. The current record is kept, so changing the order
// leaves the user on the same row; first() is used when there is none. An unknown name throws
// before anything changes, apart from a pending edit that was posted.
void Table::setTag(std::string_view name) {
  data();
  checkBrowseMode();
  int t = -1;
  if (!name.empty()) {
    t = data_->findTag(name);
    if (t < 0) throw Error("table " + data_->name() + " has no tag " + std::string(name));
  }
  tag_ = t;
  // The range bounds are keys of the previous tag and mean nothing under another one.
  rangeOn_ = false;
  configChanged();
  sync();
  if (rec_ == kNone)
    first();
  else
    bof_ = eof_ = false;
}

std::string Table::activeTag() const {
  return tag_ < 0 ? std::string() : data().tag(tag_).def().name;
}

void Table::requireTag(const char* what) const {
  if (tag_ < 0) throw Error(std::string(what) + " on table " + data().name() + " needs an active tag");
}

// ---------------------------------------------------------------- order

void Table::sync() {
  // Record numbers are comparable within one generation only. When it has changed, the position is
  // lost and an edit is dropped, but an insert survives because its buffer does not come from a
  // stored record.
  if (generation_ == data_->generation()) return;
  generation_ = data_->generation();
  rec_ = kNone;
  bof_ = eof_ = true;
  if (state_ == State::Edit) dropEdit();  // its row no longer exists
}

// Without a tag, positions are record numbers and deleted records count too; visibleAt() filters
// them out later.
std::size_t Table::orderSize() {
  if (tag_ < 0) return data_->count();
  return data_->tag(tag_).order(data_->records()).size();
}

// Turns a position in the active order into a record number; `i` must be below orderSize().
std::uint32_t Table::at(std::size_t i) {
  if (tag_ < 0) return static_cast<std::uint32_t>(i);
  return data_->tag(tag_).order(data_->records())[i];
}

// Gives the half-open span [lo, hi) of positions inside the range. It is recomputed when the
// data's version or the cursor's configuration changes.
Table::Bounds Table::bounds() {
  if (boundsVersion_ == data_->version() && boundsConfig_ == config_) return bounds_;
  Bounds b{0, orderSize()};
  if (rangeOn_ && tag_ >= 0) {
    auto& t = data_->tag(tag_);
    auto r = data_->records();
    // A key without parts leaves its end of the range open.
    if (rangeStart_.parts > 0) b.lo = t.lowerBound(rangeStart_, r);
    if (rangeEnd_.parts > 0) b.hi = t.upperBound(rangeEnd_, r);
    // A start key beyond the end key must give an empty span: with keys 10, 20, 30, 40, start 35
    // and end 15 give lo = 3 and hi = 1, and hi is raised to 3.
    if (b.hi < b.lo) b.hi = b.lo;
  }
  bounds_ = b;
  boundsVersion_ = data_->version();
  boundsConfig_ = config_;
  return b;
}

// Deletion is tested in physical order only, so a tag's order is relied on to list live rows. A
// unique tag shows the first row of each key: with keys A, A, B, positions 0 and 2 are visible.
// The filter sees the stored record, not an edit in progress.
bool Table::visibleAt(std::size_t i) {
  std::uint32_t rec = at(i);
  if (tag_ < 0) {
    if (data_->deleted(rec)) return false;
  } else if (data_->tag(tag_).unique() && data_->tag(tag_).sameKeyAsPrevious(i, data_->records())) {
    return false;
  }
  return !filter_ || filter_(RowView(data_.get(), data_->record(rec)));
}

// Finds where rec_ stands in the active order. `exact` is false when the record is not there, for
// example after its deletion under a tag; the result is then the place it would take.
std::size_t Table::locate(bool& exact) {
  if (tag_ < 0) {
    exact = rec_ < data_->count();
    return rec_;
  }
  // The position saved by setCurrentAt() spares a search during a sequential walk. It holds while
  // record, version and configuration are all unchanged.
  if (posRec_ == rec_ && posVersion_ == data_->version() && posConfig_ == config_) {
    exact = true;
    return posIdx_;
  }
  auto& t = data_->tag(tag_);
  auto r = data_->records();
  std::size_t idx = t.position(rec_, r);
  const auto& order = t.order(r);
  exact = idx < order.size() && order[idx] == rec_;
  return idx;
}

void Table::setCurrentAt(std::size_t idx) {
  setCurrent(at(idx));
  posRec_ = rec_;
  posIdx_ = idx;
  posVersion_ = data_->version();
  posConfig_ = config_;
}

// Clears both end flags; callers that land on an edge set theirs afterwards.
void Table::setCurrent(std::uint32_t rec) {
  rec_ = rec;
  bof_ = eof_ = false;
}

// Moves to the first visible row at or after `from`, within the range. When there is none the
// cursor stays where it was, which next() uses to remain on the last row.
bool Table::seekForward(std::size_t from) {
  Bounds b = bounds();
  for (std::size_t i = std::max(from, b.lo); i < b.hi; ++i) {
    if (visibleAt(i)) {
      setCurrentAt(i);
      return true;
    }
  }
  return false;
}

// `from` is exclusive, and testing i - 1 keeps the unsigned counter from passing below zero. For a
// span [2, 5) and from = SIZE_MAX, it tries positions 4, 3 and 2.
bool Table::seekBackward(std::size_t from) {
  Bounds b = bounds();
  for (std::size_t i = std::min(from, b.hi); i > b.lo; --i) {
    if (visibleAt(i - 1)) {
      setCurrentAt(i - 1);
      return true;
    }
  }
  return false;
}

// bof_ is set while standing on the first row; both flags together, with no current record, mean
// that no row is visible.
void Table::first() {
  data();
  checkBrowseMode();
  sync();
  if (seekForward(0)) {
    bof_ = true;
  } else {
    rec_ = kNone;
    bof_ = eof_ = true;
  }
}

void Table::last() {
  data();
  checkBrowseMode();
  sync();
  if (seekBackward(SIZE_MAX)) {
    eof_ = true;
  } else {
    rec_ = kNone;
    bof_ = eof_ = true;
  }
}

void Table::next() {
  data();
  checkBrowseMode();
  sync();
  if (rec_ == kNone) {
    eof_ = true;
    return;
  }
  bool exact = false;
  std::size_t idx = locate(exact);
  // If the record is missing from the order, the row at idx is already its successor; adding one
  // would skip it. At the end the row stays current and eof_ is set.
  if (!seekForward(exact ? idx + 1 : idx)) eof_ = true;
}

void Table::prior() {
  data();
  checkBrowseMode();
  sync();
  if (rec_ == kNone) {
    bof_ = true;
    return;
  }
  bool exact = false;
  std::size_t idx = locate(exact);
  // The exclusive bound makes idx right in both cases: the search starts just before it, whether
  // or not the record itself stands there.
  if (!seekBackward(idx)) bof_ = true;
}

// Honours range, filter and unique tag, and stops at the first visible row. It does not post a
// pending edit.
bool Table::isEmpty() {
  data();
  sync();
  Bounds b = bounds();
  for (std::size_t i = b.lo; i < b.hi; ++i)
    if (visibleAt(i)) return false;
  return true;
}

// Counts live rows of the whole table, ignoring range and filter; rowCount() is the one that
// honours them.
int Table::recordCount() const {
  return static_cast<int>(data().live());
}

// Being const it cannot sync, so a position from an older generation is reported as 0, the same as
// no row.
long Table::recordNumber() const {
  if (!data_ || rec_ == kNone || generation_ != data_->generation()) return 0;
  return static_cast<long>(rec_) + 1;
}

// Builds the two maps between visible rows and records. With four records, the second deleted and
// no tag, rows_ is {0, 2, 3} and rowOf_ is {0, -1, 1, 2}. This runs the filter over the whole
// range, so the result is kept until version or configuration changes.
void Table::ensureVisibleRows() {
  if (rowsVersion_ == data_->version() && rowsConfig_ == config_) return;
  rows_.clear();
  Bounds b = bounds();
  for (std::size_t i = b.lo; i < b.hi; ++i)
    if (visibleAt(i)) rows_.push_back(at(i));
  rowOf_.assign(data_->count(), -1);
  for (std::size_t k = 0; k < rows_.size(); ++k) rowOf_[rows_[k]] = static_cast<int>(k);
  rowsVersion_ = data_->version();
  rowsConfig_ = config_;
}

int Table::rowCount() {
  data();
  sync();
  ensureVisibleRows();
  return static_cast<int>(rows_.size());
}

bool Table::moveToRow(int row) {
  data();
  // A pending edit is posted before the rows are counted, because storing it can move, show or
  // hide rows.
  checkBrowseMode();
  sync();
  ensureVisibleRows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return false;
  setCurrent(rows_[static_cast<std::size_t>(row)]);
  bof_ = row == 0;
  return true;
}

// Gives -1 when there is no current row or when range, filter or unique tag hide it.
int Table::rowIndex() {
  data();
  sync();
  ensureVisibleRows();
  if (rec_ == kNone || rec_ >= rowOf_.size()) return -1;
  return rowOf_[rec_];
}

RowView Table::rowAt(int row) {
  data();
  sync();
  ensureVisibleRows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return RowView(data_.get(), nullptr);
  const std::uint32_t rec = rows_[static_cast<std::size_t>(row)];
  // The row being edited is shown with its unsaved values; the view points into the buffer and is
  // good while the edit lasts. A row number out of range gives a view without a record.
  if (state_ == State::Edit && rec == editRec_) return RowView(data_.get(), buffer_.data(), &memoEdits_);
  return RowView(data_.get(), data_->record(rec));
}

Bookmark Table::bookmarkAt(int row) {
  data();
  sync();
  ensureVisibleRows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  return {rows_[static_cast<std::size_t>(row)], generation_};
}

int Table::rowOf(const Bookmark& mark) {
  data();
  sync();
  ensureVisibleRows();
  // A mark from an older generation could name another row by now, so it counts as not found.
  if (mark.empty() || mark.generation != data_->generation() || mark.record >= rowOf_.size()) return -1;
  return rowOf_[mark.record];
}

// ---------------------------------------------------------------- keys, ranges, filters

bool Table::findKey(const Key& key) {
  data();
  requireTag("findKey");
  checkBrowseMode();
  sync();
  auto& t = data_->tag(tag_);
  auto r = data_->records();
  detail::SearchKey k = t.makeKey(key, data_->name());
  Bounds b = bounds();
  // Equal keys stand together, so the walk starts at the first of them, or at the range start if
  // that is later, and ends at the first different key. Hidden rows among them are skipped. A miss
  // leaves the cursor in place.
  for (std::size_t i = std::max(t.lowerBound(k, r), b.lo); i < b.hi; ++i) {
    if (t.compareToKey(at(i), k, r) != 0) break;
    if (visibleAt(i)) {
      setCurrent(at(i));
      return true;
    }
  }
  return false;
}

// True means a visible row at or after the key was found, not that its key is equal. Otherwise the
// cursor goes to the last visible row and returns false.
bool Table::findNearest(const Key& key) {
  data();
  requireTag("findNearest");
  checkBrowseMode();
  sync();
  auto& t = data_->tag(tag_);
  detail::SearchKey k = t.makeKey(key, data_->name());
  if (seekForward(t.lowerBound(k, data_->records()))) return true;
  last();
  // last() sets eof_, but here the row is a result to be used, so a loop that tests for the end
  // must not stop on it.
  if (rec_ != kNone) eof_ = false;
  return false;
}

void Table::setRange(const Key& start, const Key& end) {
  data();
  requireTag("setRange");
  checkBrowseMode();
  auto& t = data_->tag(tag_);
  rangeStart_ = t.makeKey(start, data_->name());
  rangeEnd_ = t.makeKey(end, data_->name());
  rangeOn_ = true;
  // Makes the cached bounds, rows and position stale before first() walks the new range.
  configChanged();
  first();
}

void Table::cancelRange() {
  data();
  checkBrowseMode();
  rangeOn_ = false;
  configChanged();
  sync();
  // Lifting the range cannot hide the current row, so the cursor moves only when it had none.
  // clearFilter() follows the same rule.
  if (rec_ == kNone) first();
}

void Table::setFilter(Filter filter) {
  data();
  checkBrowseMode();
  filter_ = std::move(filter);
  configChanged();
  // The new filter may hide the current row, so the cursor starts again at the first one that
  // passes.
  first();
}

void Table::clearFilter() {
  data();
  checkBrowseMode();
  filter_ = nullptr;
  configChanged();
  sync();
  if (rec_ == kNone) first();
}

// ---------------------------------------------------------------- bookmarks

Bookmark Table::bookmark() const {
  if (!data_ || rec_ == kNone || generation_ != data_->generation()) return {};
  return {rec_, generation_};
}

// True when the marked row still exists and is visible under the present tag, range and filter.
// The cursor does not move.
bool Table::bookmarkValid(const Bookmark& mark) {
  data();
  sync();
  if (mark.empty() || mark.generation != data_->generation() || mark.record >= data_->count() ||
      data_->deleted(mark.record))
    return false;
  std::uint32_t saved = rec_;
  // locate() works on rec_, so the marked record is put there for the call and the real position
  // restored right after.
  rec_ = mark.record;
  bool exact = false;
  std::size_t idx = locate(exact);
  rec_ = saved;
  Bounds b = bounds();
  return exact && idx >= b.lo && idx < b.hi && visibleAt(idx);
}

bool Table::gotoBookmark(const Bookmark& mark) {
  data();
  // Comes before the check because posting a pending edit can change whether the marked row is
  // visible.
  checkBrowseMode();
  if (!bookmarkValid(mark)) return false;
  setCurrent(mark.record);
  return true;
}

// ---------------------------------------------------------------- current row, editing

RowView Table::row() const {
  // Chooses what the field accessors read: the edit buffer with its memo texts first, then the
  // stored record. Without a valid position the view has no record; on a closed cursor it has no
  // table either.
  if (!data_) return {};
  if (state_ == State::Edit || state_ == State::Insert) return RowView(data_.get(), buffer_.data(), &memoEdits_);
  if (rec_ == kNone || generation_ != data_->generation() || rec_ >= data_->count())
    return RowView(data_.get(), nullptr);
  return RowView(data_.get(), data_->record(rec_));
}

// An Abort from the hook is a veto and gives false; other exceptions pass through to the caller. A
// hook that is not set counts as consent.
bool Table::runHook(const std::function<void(Table&)>& hook) {
  if (!hook) return true;
  try {
    hook(*this);
    return true;
  } catch (const Abort&) {
    return false;
  }
}

// New memo texts live in memoEdits_ until post(), so dropping them here leaves the memo file
// untouched.
void Table::dropEdit() {
  state_ = State::Browse;
  modified_ = false;
  editRec_ = kNone;
  buffer_.clear();
  memoEdits_.clear();
}

// Settles the edit before the cursor moves: changed values are posted, an untouched edit is
// dropped. If beforePost vetoes, Abort is thrown so that the calling move does not go on and the
// edit stays open.
void Table::checkBrowseMode() {
  if (state_ == State::Browse) return;
  if (modified_) {
    if (!post()) throw Abort();
  } else {
    cancel();
  }
}

// Returns true when an insert is left open or when the newRecord hook already posted it, and false
// when a hook refused it.
bool Table::append() {
  data().checkWritable();
  checkBrowseMode();
  sync();
  if (!runHook(events.beforeInsert)) return false;
  // Blanks serve both as null in the fields and as the live mark in the first byte.
  buffer_.assign(static_cast<std::size_t>(data_->layout().recordSize()), ' ');
  memoEdits_.assign(static_cast<std::size_t>(data_->layout().count()), std::nullopt);
  state_ = State::Insert;
  modified_ = false;
  insertPosted_ = false;
  editRec_ = kNone;
  if (events.newRecord) {
    try {
      events.newRecord(*this);
    } catch (const Abort&) {
      if (state_ == State::Insert) dropEdit();
      // The hook may have posted the row before it aborted; post() notes that in insertPosted_,
      // and the row then counts as added.
      return insertPosted_;
    } catch (...) {
      if (state_ == State::Insert) dropEdit();
      throw;
    }
  }
  if (state_ == State::Insert) {
    modified_ = false;  // defaults alone do not make the row worth keeping
    return true;
  }
  return insertPosted_;
}

void Table::edit() {
  data().checkWritable();
  // Calling edit() again during an edit or insert keeps the values typed so far.
  if (state_ != State::Browse) return;
  sync();
  if (rec_ == kNone || rec_ >= data_->count() || data_->deleted(rec_))
    throw Error("table " + data_->name() + " has no current row to edit");
  const char* rec = data_->record(rec_);
  buffer_.assign(rec, rec + data_->layout().recordSize());
  // One slot per field; an unset slot means that memo is unchanged, while an empty string means it
  // was cleared.
  memoEdits_.assign(static_cast<std::size_t>(data_->layout().count()), std::nullopt);
  editRec_ = rec_;
  state_ = State::Edit;
  modified_ = false;
}

// Stores the changed memo texts and puts their block numbers into the record buffer, so it must
// run before the record is written. Pass kNone for a new row.
void Table::writeMemos(std::uint32_t oldRec) {
  const Layout& layout = data_->layout();
  for (int i = 0; i < layout.count(); ++i) {
    auto& edit = memoEdits_[static_cast<std::size_t>(i)];
    if (!edit) continue;
    const FieldInfo& f = layout[i];
    std::uint32_t oldBlock = 0;
    // The earlier block number is read from the stored record, not the buffer, and handed to
    // write() along with the text. It stays 0 when the row is new.
    if (oldRec != kNone)
      detail::memoBlock({data_->record(oldRec) + f.offset, static_cast<std::size_t>(f.width)}, oldBlock);
    char* dst = buffer_.data() + f.offset;
    // An empty text takes no block: the field is blanked.
    if (edit->empty()) {
      std::memset(dst, ' ', static_cast<std::size_t>(f.width));
      continue;
    }
    std::uint32_t block = data_->memo()->write(*edit, oldBlock);
    encoding::putInteger(dst, f.width, 0, block);
  }
}

// Returns false only when beforePost vetoes, which leaves the edit open. With nothing being edited
// it returns true at once.
bool Table::post() {
  data();
  if (state_ != State::Edit && state_ != State::Insert) return true;
  if (!runHook(events.beforePost)) return false;
  if (state_ != State::Edit && state_ != State::Insert) return true;  // the hook ended the edit
  data_->checkWritable();
  bool inserting = state_ == State::Insert;
  // The stored row may have gone since edit(), through another cursor or the hook itself. Writing
  // by number would then hit a different or a deleted row.
  if (!inserting && (generation_ != data_->generation() || editRec_ >= data_->count() || data_->deleted(editRec_))) {
    dropEdit();
    throw Error("table " + data_->name() + ": the row being edited was deleted");
  }
  writeMemos(inserting ? kNone : editRec_);
  // The first byte is the deletion flag; blank means live.
  buffer_[0] = ' ';
  std::uint32_t rec = inserting ? data_->appendRecord(buffer_.data()) : editRec_;
  if (!inserting) data_->replaceRecord(rec, buffer_.data());
  // The edit ends before the flush and the afterPost hook, so that hook finds the cursor browsing
  // on the stored row and may start another edit.
  dropEdit();
  setCurrent(rec);
  if (inserting) insertPosted_ = true;
  data_->flushUnlessBatched();
  // The result is ignored: the row is already stored, so an Abort cannot take it back.
  runHook(events.afterPost);
  return true;
}

void Table::cancel() {
  if (state_ == State::Edit || state_ == State::Insert) dropEdit();
}

// On an unposted insert it just discards the row and returns false. An edit in progress is
// cancelled, not posted. False also comes back when beforeDelete vetoes or when the row is already
// gone after that hook.
bool Table::deleteRow() {
  data().checkWritable();
  if (state_ == State::Insert) {
    cancel();
    return false;
  }
  cancel();
  sync();
  if (rec_ == kNone || rec_ >= data_->count() || data_->deleted(rec_))
    throw Error("table " + data_->name() + " has no current row to delete");
  // Kept to recognise, after the hook, whether the data was replaced and whether this record is
  // still there.
  const std::uint32_t rec = rec_;
  const std::uint64_t generation = data_->generation();
  if (!runHook(events.beforeDelete)) return false;
  if (data_->generation() != generation) {
    // The hook stored the table anew (a whole replacement, read again): the
    // row gone from it was deleted there, with whatever went with it.
    sync();
    if (rec < data_->count() && !data_->deleted(rec)) return false;
    runHook(events.afterDelete);
    return true;
  }
  sync();
  // Tested again because the hook may itself have deleted the row or lost the position.
  if (rec_ == kNone || data_->deleted(rec_)) return false;
  data_->deleteRecord(rec_);
  data_->flushUnlessBatched();
  sync();
  if (rec_ != kNone) {
    bool exact = false;
    std::size_t idx = locate(exact);
    // Moves to the next visible row, else to the previous one. In physical order the deleted
    // record keeps its slot, so the search starts at idx + 1; in a tag order that no longer lists
    // it, idx is already the successor. Deleting the last of A, B, C lands on B.
    if (!seekForward(exact ? idx + 1 : idx) && !seekBackward(idx)) {
      rec_ = kNone;
      bof_ = eof_ = true;
    }
  }
  runHook(events.afterDelete);
  return true;
}

// The field number is checked before the state, so a bad number is reported even when no edit is
// open.
const FieldInfo& Table::requireEditing(int field) {
  const FieldInfo& f = fieldInfo(field);
  if (state_ != State::Edit && state_ != State::Insert)
    throw Error("table " + data_->name() + " is not being edited (call edit or append first)");
  return f;
}

// Marks the row as modified, which makes checkBrowseMode() post it later. Take the pointer only
// when a write follows.
char* Table::editField(int field) {
  modified_ = true;
  return buffer_.data() + data_->layout()[field].offset;
}

namespace {

// Builds one detail text and uses it both alone and with the table name in front, in the style of:
// field PRICE (N 8.2): the value 123456789 does not fit.
[[noreturn]] void doesNotFit(const std::string& table, const FieldInfo& f, const std::string& value) {
  const std::string detalle = "field " + f.name + " (" + std::string(1, static_cast<char>(f.type)) + " " +
                              std::to_string(f.width) + (f.decimals ? "." + std::to_string(f.decimals) : "") +
                              "): the value " + value + " does not fit";
  throw Error(Error::Causa::Valor, table, "table " + table + ", " + detalle, detalle);
}

}  // namespace

void Table::setString(int field, std::string_view value) {
  const FieldInfo& f = requireEditing(field);
  // Text fields take the value as it comes, blanks included; for the number, logical and date
  // types below it is trimmed first.
  if (f.type == FieldType::Character) return encoding::putText(editField(field), f.width, value);
  std::string_view t = trimBlanks(value);
  switch (f.type) {
    case FieldType::Character:
      return;
    case FieldType::Numeric:
    case FieldType::Float: {
      if (t.empty()) return setNull(field);
      long long whole = 0;
      // Whole numbers go through setInt() because a double loses digits beyond 2^53:
      // 9007199254740993 would become 9007199254740992. Text that does not parse as an integer
      // falls through to parseNumber().
      if (t.find_first_of(".eE") == std::string_view::npos &&
          encoding::parseInteger(t, whole) == encoding::Parsed::Value)
        return setInt(field, whole);
      double v = 0;
      if (encoding::parseNumber(t, v) != encoding::Parsed::Value)
        throw Error(Error::Causa::Valor, data_->name(),
                    "table " + data_->name() + ", field " + f.name + ": \"" + std::string(value) + "\" is not a number",
                    "field " + f.name + ": \"" + std::string(value) + "\" is not a number");
      return setDouble(field, v);
    }
    case FieldType::Logical: {
      if (t.empty()) return setNull(field);
      // One character decides: "T" or "y" is true and "0" is false, but "true" is rejected.
      char c = t[0];
      if (t.size() == 1 && std::strchr("TtYy1", c)) return setBool(field, true);
      if (t.size() == 1 && std::strchr("FfNn0", c)) return setBool(field, false);
      throw Error(
          Error::Causa::Valor, data_->name(),
          "table " + data_->name() + ", field " + f.name + ": \"" + std::string(value) + "\" is not a logical value",
          "field " + f.name + ": \"" + std::string(value) + "\" is not a logical value");
    }
    case FieldType::Date: {
      if (t.empty()) return setNull(field);
      auto d = parseDate(t);
      if (!d)
        throw Error(Error::Causa::Valor, data_->name(),
                    "table " + data_->name() + ", field " + f.name + ": \"" + std::string(value) +
                        "\" is not a date (YYYYMMDD)",
                    "field " + f.name + ": \"" + std::string(value) + "\" is not a date (YYYYMMDD)");
      return setDate(field, *d);
    }
    case FieldType::Memo:
      modified_ = true;
      // Uses the untrimmed value. The buffer still holds the old block number until writeMemos()
      // replaces it.
      memoEdits_[static_cast<std::size_t>(field)] = std::string(value);
      return;
  }
}

void Table::setInt(int field, long long value) {
  const FieldInfo& f = requireEditing(field);
  switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float:
      if (!encoding::putInteger(editField(field), f.width, f.decimals, value))
        doesNotFit(data_->name(), f, std::to_string(value));
      return;
    case FieldType::Logical:
      return setBool(field, value != 0);
    case FieldType::Date:
      throw Error(Error::Causa::Valor, data_->name(),
                  "table " + data_->name() + ", field " + f.name + ": a date field takes no number",
                  "field " + f.name + ": a date field takes no number");
    default: {
      std::string text = std::to_string(value);
      // setString() makes no length check of its own, so it is done here: 12345 in a text field of
      // width 4 throws.
      if (f.type == FieldType::Character && text.size() > static_cast<std::size_t>(f.width))
        doesNotFit(data_->name(), f, text);
      return setString(field, text);
    }
  }
}

void Table::setDouble(int field, double value) {
  const FieldInfo& f = requireEditing(field);
  switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
      // The number is formatted aside and copied once it fits, so a value too wide leaves the
      // buffer and the modified mark as they were. The field width must stay within this array.
      char scratch[40];
      if (!encoding::putNumber(scratch, f.width, f.decimals, value))
        doesNotFit(data_->name(), f, encoding::numberText(value));
      std::memcpy(editField(field), scratch, static_cast<std::size_t>(f.width));
      return;
    }
    case FieldType::Logical:
      return setBool(field, value != 0.0);
    case FieldType::Date:
      throw Error(Error::Causa::Valor, data_->name(),
                  "table " + data_->name() + ", field " + f.name + ": a date field takes no number",
                  "field " + f.name + ": a date field takes no number");
    default: {
      std::string text = encoding::numberText(value);
      if (f.type == FieldType::Character && text.size() > static_cast<std::size_t>(f.width))
        doesNotFit(data_->name(), f, text);
      return setString(field, text);
    }
  }
}

void Table::setBool(int field, bool value) {
  const FieldInfo& f = requireEditing(field);
  switch (f.type) {
    case FieldType::Logical:
      *editField(field) = value ? 'T' : 'F';
      return;
    case FieldType::Numeric:
    case FieldType::Float:
      return setInt(field, value ? 1 : 0);
    case FieldType::Character:
      return setString(field, value ? "T" : "F");
    // Reached by date and memo fields, which have no form for a logical value.
    default:
      throw Error(Error::Causa::Valor, data_->name(),
                  "table " + data_->name() + ", field " + f.name + ": not a logical field",
                  "field " + f.name + ": not a logical field");
  }
}

void Table::setDate(int field, const std::chrono::year_month_day& value) {
  const FieldInfo& f = requireEditing(field);
  // The stored form has four digits for the year, hence the limits 0 to 9999; ok() rejects days
  // such as 30 February.
  if (!value.ok() || static_cast<int>(value.year()) < 0 || static_cast<int>(value.year()) > 9999)
    throw Error(Error::Causa::Valor, data_->name(),
                "table " + data_->name() + ", field " + f.name + ": not a valid date",
                "field " + f.name + ": not a valid date");
  std::string text = dateText(value);
  // A text field can hold a date if it has room for the eight characters of YYYYMMDD.
  if (f.type == FieldType::Date || (f.type == FieldType::Character && f.width >= 8))
    return encoding::putText(editField(field), f.width, text);
  throw Error(Error::Causa::Valor, data_->name(), "table " + data_->name() + ", field " + f.name + ": not a date field",
              "field " + f.name + ": not a date field");
}

// Null is stored as blanks over the whole field. A memo gets an empty text instead, which
// writeMemos() turns into blanks at post().
void Table::setNull(int field) {
  const FieldInfo& f = requireEditing(field);
  if (f.type == FieldType::Memo) {
    modified_ = true;
    memoEdits_[static_cast<std::size_t>(field)] = std::string();
    return;
  }
  std::memset(editField(field), ' ', static_cast<std::size_t>(f.width));
}

// ---------------------------------------------------------------- whole-table writes

void Table::empty() {
  data().checkWritable();
  // This cursor is one of those counted, so more than one means that somebody else would lose
  // their rows.
  if (data_->cursors > 1)
    throw Error(Error::Causa::Abierta, data_->name(),
                "cannot empty table " + data_->name() + ": another cursor has it open", "empty: open");
  // A pending edit is thrown away, since its row is about to go; pack() posts it instead.
  cancel();
  // The lock lasts until the function returns, so it also covers the sync() that drops the old
  // position.
  TableData::ExclusiveLock lock(*data_);
  data_->zap();
  sync();
}

void Table::pack() {
  data().checkWritable();
  if (data_->cursors > 1)
    throw Error(Error::Causa::Abierta, data_->name(),
                "cannot pack table " + data_->name() + ": another cursor has it open", "pack: open");
  checkBrowseMode();
  TableData::ExclusiveLock lock(*data_);
  data_->pack();
  sync();
  // Packing can renumber the records, so the old position cannot be kept and the cursor starts
  // again at the first row.
  first();
}

void Table::flush() {
  data().flush();
}

// Two equal results mean that cached data from the first call still holds; the caches in this
// class rely on the same number.
std::uint64_t Table::changeCount() const {
  return data().version();
}

// Shares ownership of the data, so the batch can end properly even if the table is closed first.
// The count of exceptions in flight is kept for the destructor to compare.
Table::Batch::Batch(Table& table) : data_(table.data_), uncaught_(std::uncaught_exceptions()) {
  if (!data_) throw Error("the table is not open");
  data_->beginBatch();
}

// Ending the batch can raise an error, hence noexcept(false). If an exception began after
// construction, a second one would terminate the program, so it is swallowed. Comparing counts,
// not testing for zero, lets a batch made during unwinding (1 before, 1 after) still report its
// errors.
Table::Batch::~Batch() noexcept(false) {
  if (std::uncaught_exceptions() > uncaught_) {
    try {
      data_->endBatch();
    } catch (...) {
      // Already unwinding from another error.
    }
    return;
  }
  data_->endBatch();
}

}  // namespace vardes::dbf
