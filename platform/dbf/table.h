#pragma once
// A cursor on a dBase table: open, walk in file or tag order, search by key, limit
// to a range or a predicate, and edit rows with the events the table components of
// the suite rely on.
//
//   Table t(folder / "asig.dbf");               // name matched without regard to case
//   t.setTag("GRUP");
//   for (t.first(); !t.eof(); t.next()) use(t.field("ASIG").asString());
//   t.append(); t.field("N").setInt(1); t.post();
//
// Several cursors on one file in the process share its rows: a row posted through
// one is seen by the others. Rows marked deleted are never shown. Moving the cursor
// while a row is being edited posts it when it was modified, and drops it otherwise;
// if a before-post hook aborts, that Abort propagates out of the move.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/error.h"
#include "platform/dbf/field.h"
#include "platform/dbf/index.h"
#include "platform/dbf/row.h"

namespace vardes::dbf {

namespace detail {
class TableData;
}

enum class OpenMode {
  Shared,     // other cursors of the process may open the table too (not exclusively)
  Exclusive,  // the only cursor; a second open in the process fails
};

// Whether a new table gets a dBase IV production index file (.mdx) holding its
// tags, kept up to date whenever the table is written (for tables that other
// dBase programs read; the suite itself keeps tags in memory).
enum class IndexFile { None, Production };

// A row's place that stays valid while other rows are added, changed or deleted.
struct Bookmark {
  std::uint32_t record = UINT32_MAX;
  std::uint64_t generation = 0;
  bool empty() const { return record == UINT32_MAX; }
  bool operator==(const Bookmark&) const = default;
};

class Table;

// One field of a cursor's current row (the row being edited, while editing).
class Field {
 public:
  Field() = default;
  Field(Table* table, int index) : table_(table), index_(index) {}

  int index() const { return index_; }
  const FieldInfo& info() const;
  const std::string& name() const { return info().name; }

  std::string asString() const;
  long long asInt() const;
  double asDouble() const;
  bool asBool() const;
  std::optional<std::chrono::year_month_day> asDate() const;
  bool isNull() const;

  void setString(std::string_view value) const;
  void setInt(long long value) const;
  void setDouble(double value) const;
  void setBool(bool value) const;
  void setDate(const std::chrono::year_month_day& value) const;
  void setNull() const;

 private:
  Table* table_ = nullptr;
  int index_ = -1;
};

// Hooks run inside the operations that fire them. A hook may throw Abort to cancel
// its operation silently: before-insert and new-row cancel the insertion, before-post
// keeps the row in edit, before-delete keeps the row.
struct Events {
  std::function<void(Table&)> beforeInsert;
  std::function<void(Table&)> newRecord;  // the new row's defaults, before anyone sees it
  std::function<void(Table&)> beforePost;
  std::function<void(Table&)> afterPost;
  std::function<void(Table&)> beforeDelete;
  std::function<void(Table&)> afterDelete;
};

class Table {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  using Filter = std::function<bool(const RowView&)>;

  // --- Files. A name without extension gets ".dbf"; an existing file of any
  // letter case is used. The memo file (.dbt) goes along with its table.

  static std::filesystem::path resolve(const std::filesystem::path& file);
  static bool exists(const std::filesystem::path& file);
  // Creates an empty table, replacing one of that name (which must not be open).
  static void create(const std::filesystem::path& file, const std::vector<FieldDef>& fields,
                     const std::vector<TagDef>& tags = {}, IndexFile index = IndexFile::None);
  // Deletes a table, its memo file and its index file; false when there was none.
  static bool remove(const std::filesystem::path& file);
  // Renames a table, its memo file and its index file within their folder; the
  // new name must be free.
  static void rename(const std::filesystem::path& file, std::string_view newName);
  // Removes every row; fails when any cursor or program holds the table open.
  static void emptyFile(const std::filesystem::path& file);
  // Another file put in place of a table the process has open (a whole
  // replacement by rename), with the same fields: every cursor of the process
  // on it reads the new file; their rows and edits are dropped, as after pack.
  // False when the process does not have it open. Throws Error when the new
  // file cannot be read (the cursors keep the old one).
  static bool reloadOpen(const std::filesystem::path& file);

  // --- Opening. Tags stored with the table are built on open; `extraTags` adds
  // more for this process (held in memory only).

  Table();
  explicit Table(const std::filesystem::path& file, OpenMode mode = OpenMode::Shared,
                 const std::vector<TagDef>& extraTags = {});
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  void open(const std::filesystem::path& file, OpenMode mode = OpenMode::Shared,
            const std::vector<TagDef>& extraTags = {});
  // Drops an unposted edit, writes what is pending and closes.
  void close();
  bool isOpen() const { return data_ != nullptr; }
  const std::filesystem::path& path() const;
  bool exclusive() const;
  bool readOnly() const;

  // --- Fields.

  int fieldCount() const;
  const FieldInfo& fieldInfo(int index) const;
  int fieldIndex(std::string_view name) const;  // -1 when none
  Field field(int index);
  Field field(std::string_view name);  // throws Error when there is none

  // --- Tags and order.

  std::vector<TagDef> tags() const;
  void addTag(const TagDef& tag);
  // Walks in the tag's order from now on ("" for file order); drops the range and
  // stays on the current row.
  void setTag(std::string_view name);
  std::string activeTag() const;

  // --- Walking the visible rows (in order, inside the range, passing the filter).

  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty();
  // Live rows of the file, whatever the range and filter.
  int recordCount() const;
  // dBase record number (1-based) of the current row; 0 when there is none.
  long recordNumber() const;

  // For grid models: the visible rows counted and reached by position.
  int rowCount();
  bool moveToRow(int row);
  int rowIndex();  // position of the current row, -1 when it is not visible
  // The visible row at a position, read without moving the cursor: the row being
  // edited shows its unposted values; a position out of range reads blank.
  RowView rowAt(int row);
  // The bookmark of the visible row at a position (empty out of range), and the
  // position of a bookmarked row (-1 when it is not visible); neither moves.
  Bookmark bookmarkAt(int row);
  int rowOf(const Bookmark& mark);

  // --- Keys, ranges, filters (key parts in the active tag's order; a shorter key
  // matches every row that begins with it).

  // Moves to the first visible row with this key; false (cursor unmoved) when none.
  bool findKey(const Key& key);
  // Moves to the first visible row whose key is not before `key`; when none, to the
  // last visible row and returns false.
  bool findNearest(const Key& key);
  // Limits the rows to keys from `start` to `end` (either may be empty) and moves
  // to the first.
  void setRange(const Key& start, const Key& end);
  void cancelRange();
  bool hasRange() const { return rangeOn_; }
  // Shows only rows the predicate accepts, and moves to the first. A predicate
  // reading outside state must be set again when that state changes.
  void setFilter(Filter filter);
  void clearFilter();
  const Filter& filter() const { return filter_; }

  // --- Bookmarks.

  Bookmark bookmark() const;
  bool bookmarkValid(const Bookmark& mark);
  bool gotoBookmark(const Bookmark& mark);  // false (cursor unmoved) when not valid

  // --- The current row and editing.

  RowView row() const;
  State state() const { return data_ ? state_ : State::Inactive; }
  bool modified() const { return modified_; }
  // Starts a new row: before-insert, then the new-row hook; the row is seen by
  // others once posted. False when a hook cancelled it.
  bool append();
  void edit();
  // Writes the edited row: before-post (Abort: false, still editing), after-post.
  bool post();
  void cancel();
  // Deletes the current row (before-delete may abort: false) and moves to the next;
  // while a new row is being inserted, drops it instead (false). A before-delete
  // hook that put a file without the row in the table's place (reloadOpen) has
  // deleted it: true, the cursor on no row.
  bool deleteRow();

  void setString(int field, std::string_view value);  // cut at the field's width
  void setInt(int field, long long value);
  void setDouble(int field, double value);
  void setBool(int field, bool value);
  void setDate(int field, const std::chrono::year_month_day& value);
  void setNull(int field);

  // --- Whole-table writes (only cursor on the file in the process).

  void empty();
  void pack();
  void flush();
  // Changed by every change of the file's rows, and never the same for another
  // opening of the file: a grid model compares it.
  std::uint64_t changeCount() const;
  // Changed whenever this cursor's order, range or filter changes (or it opens).
  std::uint64_t settingsCount() const { return config_; }

  // Defers writing to the file until the batch ends (writes happen then, or when
  // an exception leaves the scope, without reporting a write error twice).
  class Batch {
   public:
    explicit Batch(Table& table);
    ~Batch() noexcept(false);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    std::shared_ptr<detail::TableData> data_;
    int uncaught_;
  };

  Events events;

 private:
  struct Bounds {
    std::size_t lo = 0, hi = 0;
  };
  detail::TableData& data() const;
  void sync();
  void checkBrowseMode();
  const FieldInfo& requireEditing(int field);
  void requireTag(const char* what) const;
  bool runHook(const std::function<void(Table&)>& hook);
  void dropEdit();
  void writeMemos(std::uint32_t oldRec);
  char* editField(int field);

  std::size_t orderSize();
  std::uint32_t at(std::size_t i);
  Bounds bounds();
  bool visibleAt(std::size_t i);
  // Index in the active order of the current row; `exact` when it stands there.
  std::size_t locate(bool& exact);
  void setCurrent(std::uint32_t rec);
  void setCurrentAt(std::size_t idx);
  bool seekForward(std::size_t from);
  bool seekBackward(std::size_t from);  // from: one past the first candidate
  void ensureVisibleRows();
  void configChanged() { ++config_; }

  std::shared_ptr<detail::TableData> data_;
  int tag_ = -1;
  bool rangeOn_ = false;
  detail::SearchKey rangeStart_, rangeEnd_;
  Filter filter_;
  std::uint32_t rec_ = UINT32_MAX;
  bool bof_ = true, eof_ = true;
  std::uint64_t generation_ = 0;

  State state_ = State::Browse;
  bool modified_ = false;
  bool insertPosted_ = false;
  std::uint32_t editRec_ = UINT32_MAX;
  std::string buffer_;
  std::vector<std::optional<std::string>> memoEdits_;

  std::uint64_t config_ = 0;
  // Where the current row stands in the active order, while nothing changed.
  std::uint32_t posRec_ = UINT32_MAX;
  std::size_t posIdx_ = 0;
  std::uint64_t posVersion_ = 0, posConfig_ = 0;
  std::uint64_t boundsVersion_ = 0, boundsConfig_ = UINT64_MAX;
  Bounds bounds_;
  std::uint64_t rowsVersion_ = 0, rowsConfig_ = UINT64_MAX;
  std::vector<std::uint32_t> rows_;
  std::vector<int> rowOf_;
};

}  // namespace vardes::dbf
