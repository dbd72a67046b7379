#pragma once
// The shared state of one open table file: its header, its records in memory, its
// index tags and its memo file. Every cursor (Table) on the same file in the process
// shares one TableData, so a row posted through one cursor is seen by all.
//
// Records are read whole when the file opens (tables stay small). Changes go to the
// in-memory image and are written back in place: the changed records as one write,
// then the header's date and record count. Writes are flushed after every post,
// delete and close, or when a Batch ends.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/header.h"
#include "platform/dbf/index.h"
#include "platform/dbf/io.h"
#include "platform/dbf/memo.h"

namespace vardes::dbf::detail {

// Record bytes in one block of mapped memory that grows by remapping its pages
// (mremap), never by copying them, so appending row after row stays cheap.
class RecordImage {
 public:
  RecordImage() = default;
  ~RecordImage();
  RecordImage(const RecordImage&) = delete;
  RecordImage& operator=(const RecordImage&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  void resize(std::size_t n);  // added bytes are unspecified
  void append(const char* bytes, std::size_t n);
  void clear() { size_ = 0; }
  void swap(RecordImage& o) noexcept;

 private:
  void reserve(std::size_t n);
  char* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

class TableData {
 public:
  // Opens (or joins the process's open instance of) a resolved table path. Throws
  // Error when the file is missing, damaged, or held in a conflicting mode.
  static std::shared_ptr<TableData> open(const std::filesystem::path& path, bool exclusive,
                                         const std::vector<TagDef>& extraTags);
  // Whether the process has the table open.
  static bool isOpen(const std::filesystem::path& path);
  // The process's open instance of a table, or null.
  static std::shared_ptr<TableData> findOpen(const std::filesystem::path& path);
  // Reads the file at its path again: another file put in its place (a whole
  // replacement by rename) with the same fields and stored tags. Its rows,
  // memo file and tags are the new file's; what was still to be written is
  // dropped; every cursor loses its row, as after pack. Throws Error when the
  // new file is missing, damaged or of other fields (the open one is kept).
  void reload();
  ~TableData();
  TableData(const TableData&) = delete;
  TableData& operator=(const TableData&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& name() const { return name_; }
  bool exclusive() const { return exclusive_; }
  bool readOnly() const { return readOnly_; }
  const Layout& layout() const { return layout_; }
  MemoFile* memo() const { return memo_.get(); }
  std::uint32_t count() const { return count_; }
  std::uint32_t live() const { return live_; }
  Records records() const { return {image_.data(), static_cast<std::size_t>(layout_.recordSize()), count_}; }
  const char* record(std::uint32_t i) const { return records().rec(i); }
  bool deleted(std::uint32_t i) const { return record(i)[0] == '*'; }
  // Changed by every change / by every renumbering of records (empty, pack). The
  // versions of all tables come from one counter, so a table closed and opened
  // again never repeats a value a grid may have kept.
  std::uint64_t version() const { return version_; }
  std::uint64_t generation() const { return generation_; }

  int tagCount() const { return static_cast<int>(tags_.size()); }
  TagIndex& tag(int i) { return *tags_[static_cast<std::size_t>(i)]; }
  int findTag(std::string_view name) const;  // -1 when none
  int addTag(const TagDef& def);             // index of the new (or identical) tag

  void checkWritable() const;
  std::uint32_t appendRecord(const char* bytes);
  void replaceRecord(std::uint32_t rec, const char* bytes);
  // Marks a record deleted; when no live row is left the table is emptied.
  void deleteRecord(std::uint32_t rec);
  void zap();
  void pack();
  void flush();
  void flushUnlessBatched() {
    if (batchDepth_ == 0) flush();
  }
  void beginBatch() { ++batchDepth_; }
  void endBatch();
  // Writes the table's production index file (.mdx) from its stored tags (for a
  // table written elsewhere, which stores none here, the tags it was opened
  // with) and its live rows, when its header says it has one; without any tag
  // the file is left as it is. flush() calls it whenever the rows changed.
  void rewriteProductionIndex();

  // Cursors on this data; emptying and packing need a single one.
  int cursors = 0;
  // Locks the file against every other program for the duration of a call.
  class ExclusiveLock {
   public:
    explicit ExclusiveLock(TableData& d);
    ~ExclusiveLock();

   private:
    TableData& d_;
  };

 private:
  TableData() = default;
  static std::uint64_t nextVersion();
  // A table read from its file, not yet in the registry.
  static std::shared_ptr<TableData> load(const std::filesystem::path& path, const std::string& key, bool exclusive);
  void markDirty(std::uint32_t rec);
  void rebuildTags();

  std::filesystem::path path_;
  std::string name_;
  std::string key_;
  bool registered_ = false;
  FileHandle file_;
  bool exclusive_ = false;
  bool readOnly_ = false;
  Header header_;
  Layout layout_;
  RecordImage image_;
  std::uint32_t count_ = 0;
  std::uint32_t live_ = 0;
  std::vector<std::unique_ptr<TagIndex>> tags_;
  std::unique_ptr<MemoFile> memo_;
  void bumpVersion();

  std::uint64_t version_ = nextVersion();
  std::uint64_t generation_ = 1;
  int batchDepth_ = 0;
  std::uint32_t dirtyLo_ = 0, dirtyHi_ = 0;
  bool headerDirty_ = false;
  bool indexDirty_ = false;
};

// Memo file path of a table path (same stem, ".dbt"), found without regard to case.
std::filesystem::path memoPathFor(const std::filesystem::path& table);
// Key of a table file in the process's registry of open tables.
std::string registryKey(const std::filesystem::path& path);
// Throws Error when another program holds the (existing) file open.
void checkNotLocked(const std::filesystem::path& path, const std::string& what);

}  // namespace vardes::dbf::detail
