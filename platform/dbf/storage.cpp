/*
 * Keeps a whole table in memory, shares it between the cursors of the process and writes changes
 * back to the file. open looks in a registry of weak pointers first and calls load when no live
 * instance exists. Changes go to the record image and the tags, then markDirty widens one range of
 * rows still to be written. flush writes that range, then the header's date and count, then the
 * production index unless a batch is running. zap and pack renumber the records, so they also
 * raise generation_.
 */
#include "platform/dbf/storage.h"

#include <sys/file.h>
#include <sys/mman.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/dbf/error.h"
#include "platform/dbf/production_index.h"
#include "platform/files.h"

namespace vardes::dbf::detail {

namespace fs = std::filesystem;

namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
// Weak pointers let a table close when its last cursor goes; the registry itself never keeps one
// open. Access needs registryMutex held.
std::map<std::string, std::weak_ptr<TableData>>& registry() {
  static std::map<std::string, std::weak_ptr<TableData>> r;
  return r;
}

constexpr std::uint32_t kNearDirty = 64;  // records; farther changes flush the pending ones first

}  // namespace

// Atomic, so tables changed on different threads still draw different numbers. The first one
// handed out is 1.
std::uint64_t TableData::nextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

void TableData::bumpVersion() {
  version_ = nextVersion();
}

RecordImage::~RecordImage() {
  if (data_) ::munmap(data_, capacity_);
}

// Grows the mapping to hold at least n bytes and may move it, so pointers into the image, such as
// those in records(), must be fetched again afterwards. data_ and capacity_ are set after the
// system calls have succeeded; a throw leaves both as they were.
void RecordImage::reserve(std::size_t n) {
  if (n <= capacity_) return;
  constexpr std::size_t kSmall = std::size_t(1) << 16, kHuge = std::size_t(1) << 21;
  auto roundUp = [](std::size_t v, std::size_t unit) { return (v + unit - 1) / unit * unit; };
  // Doubling keeps the number of remaps small over a long run of appends. A first need of 100
  // bytes rounds up to 65536; one byte past that asks for 131072.
  std::size_t cap = std::max(n, capacity_ * 2);
  if (cap < kHuge) {
    cap = roundUp(cap, kSmall);
    void* p = data_ ? ::mremap(data_, capacity_, cap, MREMAP_MAYMOVE)
                    : ::mmap(nullptr, cap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    // One call maps the new pages instead of one fault per page.
    ::madvise(static_cast<char*>(p) + capacity_, cap - capacity_, MADV_POPULATE_WRITE);
#endif
    data_ = static_cast<char*>(p);
    capacity_ = cap;
    return;
  }
  // A large image lives on 2 MB boundaries so the kernel can back it with huge
  // pages: far fewer page faults when a big table is read or filled. The pages
  // already filled move into the new place; none is copied.
  cap = roundUp(cap, kHuge);
  // The extra 2 MB guarantee an aligned stretch of cap bytes somewhere inside the reservation.
  // Without access rights the range is address space alone until mprotect opens the part that is
  // kept.
  void* reserved = ::mmap(nullptr, cap + kHuge, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) throw std::bad_alloc();
  char* raw = static_cast<char*>(reserved);
  // If raw lies 0.5 MB past a boundary, aligned is raw + 1.5 MB and the tail to give back is 0.5
  // MB. The outer remainder covers a raw already on a boundary: it moves by 0 and the tail is the
  // full 2 MB.
  char* aligned = raw + (kHuge - reinterpret_cast<std::uintptr_t>(raw) % kHuge) % kHuge;
  if (aligned > raw) ::munmap(raw, static_cast<std::size_t>(aligned - raw));
  std::size_t tail = static_cast<std::size_t>(raw + cap + kHuge - (aligned + cap));
  if (tail > 0) ::munmap(aligned + cap, tail);
  // The old pages replace the first capacity_ bytes of the new range, and the rest stays fresh.
  // mremap also takes away the old address range, so no munmap of it follows.
  if (::mprotect(aligned, cap, PROT_READ | PROT_WRITE) != 0 ||
      (data_ && ::mremap(data_, capacity_, capacity_, MREMAP_MAYMOVE | MREMAP_FIXED, aligned) == MAP_FAILED)) {
    ::munmap(aligned, cap);
    throw std::bad_alloc();
  }
  ::madvise(aligned, cap, MADV_HUGEPAGE);
  data_ = aligned;
  capacity_ = cap;
}

void RecordImage::resize(std::size_t n) {
  // Shrinking changes size_ alone; the mapping stays for later growth.
  reserve(n);
  size_ = n;
}

void RecordImage::append(const char* bytes, std::size_t n) {
  // bytes must not point into this same image, because growing may move it before the copy is
  // made.
  reserve(size_ + n);
  std::memcpy(data_ + size_, bytes, n);
  size_ += n;
}

void RecordImage::swap(RecordImage& o) noexcept {
  std::swap(data_, o.data_);
  std::swap(size_, o.size_);
  std::swap(capacity_, o.capacity_);
}

// Resolving links and relative parts makes different spellings of a path meet in one registry
// entry. When that fails, the plain absolute path serves as the key.
std::string registryKey(const fs::path& path) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(path, ec);
  return (ec ? fs::absolute(path) : c).string();
}

fs::path memoPathFor(const fs::path& table) {
  return companionPathFor(table, "DBT");
}

void checkNotLocked(const fs::path& path, const std::string& what) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  bool ro = false;
  FileHandle f = openFile(path, ro);
  // The lock is tried without waiting. flock ties a lock to the opened handle, not to the process,
  // so a table this process has open itself conflicts here too. A file that does not exist passes
  // above.
  if (::flock(f.fd(), LOCK_EX | LOCK_NB) != 0)
    throw Error(Error::Causa::EnUso, path.string(),
                "cannot " + what + " table " + path.string() + ": it is in use by another program", "locked");
}

bool TableData::isOpen(const fs::path& path) {
  std::lock_guard<std::mutex> lock(registryMutex());
  auto it = registry().find(registryKey(path));
  return it != registry().end() && !it->second.expired();
}

std::shared_ptr<TableData> TableData::load(const fs::path& path, const std::string& key, bool exclusive) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw Error(Error::Causa::NoExiste, path.string(), "table " + path.string() + " does not exist", "");

  std::shared_ptr<TableData> d(new TableData());
  d->path_ = path;
  d->name_ = path.string();
  d->key_ = key;
  d->exclusive_ = exclusive;
  d->file_ = openFile(path, d->readOnly_);
  int fd = d->file_.fd();
  // Shared opens in several programs coexist, while an exclusive one conflicts with them all.
  // LOCK_NB turns a conflict into an error at once instead of a wait.
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
    throw Error(Error::Causa::EnUso, d->name_, "table " + d->name_ + " is in use by another program", "locked");

  std::uint64_t size = fileSize(fd, path);
  // The header is read twice: the fixed part tells how long the whole is, then the whole is read.
  // The last resize cuts head to the bytes really read, so parseHeader sees a short file as short.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderFixed)), '\0');
  readAt(fd, head.data(), head.size(), 0, path);
  std::uint16_t headerSize = headerSizeOf(head, size, d->name_);
  head.resize(headerSize);
  head.resize(readAt(fd, head.data(), head.size(), 0, path));
  d->header_ = parseHeader(head, size, d->name_);
  d->layout_ = Layout(d->header_.fields);
  d->count_ = d->header_.recordCount;
  // Widening count_ before the multiplication keeps the product from wrapping at 32 bits.
  std::size_t bytes = static_cast<std::size_t>(d->count_) * d->header_.recordSize;
  d->image_.resize(bytes);
  if (readAt(fd, d->image_.data(), bytes, headerSize, path) != bytes)
    throw Error(Error::Causa::Danada, d->name_,
                "table " + d->name_ + " is damaged: its records could not be read whole",
                "records could not be read whole");
  for (std::uint32_t i = 0; i < d->count_; ++i)
    if (!d->deleted(i)) ++d->live_;

  if (d->layout_.hasMemo()) {
    fs::path memoPath = memoPathFor(path);
    if (!fs::is_regular_file(memoPath, ec))
      throw Error(Error::Causa::Danada, d->name_,
                  "table " + d->name_ + " is damaged: its memo file " + memoPath.filename().string() + " is missing",
                  "memo file " + memoPath.filename().string() + " missing");
    d->memo_ = MemoFile::open(memoPath, d->header_.dbase4Memo());
    // Memo pointers of live rows are checked once here, so damage shows on opening and not at a
    // later read. Deleted rows are skipped, and block 0 means the field has no memo. Messages
    // count records from 1, the loop from 0.
    for (std::uint32_t i = 0; i < d->count_; ++i) {
      if (d->deleted(i)) continue;
      for (const FieldInfo& f : d->layout_.fields()) {
        if (f.type != FieldType::Memo) continue;
        std::uint32_t block = 0;
        std::string_view raw(d->record(i) + f.offset, static_cast<std::size_t>(f.width));
        std::string where = "record " + std::to_string(i + 1) + ", field " + f.name + ": ";
        if (!memoBlock(raw, block))
          throw Error(Error::Causa::Danada, d->name_,
                      "table " + d->name_ + " is damaged: " + where + "bad memo pointer", where + "bad memo pointer");
        if (block != 0 && !d->memo_->validBlock(block))
          throw Error(Error::Causa::Danada, d->name_,
                      "table " + d->name_ + " is damaged: " + where + "memo block " + std::to_string(block) +
                          " is past the end of the memo file " + memoPath.filename().string(),
                      where + "memo block past the end");
      }
    }
  }
  // The stored tags go in first and in header order. reload and rewriteProductionIndex rely on
  // tags_[i] belonging to header_.tags[i].
  for (const TagDef& t : d->header_.tags) {
    try {
      d->tags_.push_back(std::make_unique<TagIndex>(t, d->layout_, d->name_));
    } catch (const Error& e) {
      throw Error(Error::Causa::Danada, d->name_,
                  "table " + d->name_ + " is damaged: a stored tag does not fit its fields (" + e.what() + ")",
                  "stored tag does not fit its fields");
    }
  }
  return d;
}

std::shared_ptr<TableData> TableData::open(const fs::path& path, bool exclusive, const std::vector<TagDef>& extraTags) {
  std::string key = registryKey(path);
  // Held through load as well, so two threads opening the same path cannot both read it and end up
  // with separate instances.
  std::lock_guard<std::mutex> lock(registryMutex());
  auto found = registry().find(key);
  if (found != registry().end()) {
    if (auto existing = found->second.lock()) {
      if (existing->exclusive())
        throw Error(Error::Causa::Abierta, path.string(),
                    "table " + path.string() + " is already open exclusively; it cannot be opened again",
                    "already open exclusively");
      if (exclusive)
        throw Error(Error::Causa::Abierta, path.string(),
                    "table " + path.string() + " is already open; it cannot be opened exclusively", "already open");
      for (const TagDef& t : extraTags) existing->addTag(t);
      return existing;
    }
  }
  std::shared_ptr<TableData> d = load(path, key, exclusive);
  for (const TagDef& t : extraTags) d->addTag(t);
  d->rebuildTags();
  // Registered after everything that can reject the table, so a failed open leaves no new entry.
  // An expired entry under the same key is overwritten.
  registry()[key] = d;
  d->registered_ = true;
  return d;
}

std::shared_ptr<TableData> TableData::findOpen(const fs::path& path) {
  std::lock_guard<std::mutex> lock(registryMutex());
  auto it = registry().find(registryKey(path));
  return it == registry().end() ? nullptr : it->second.lock();
}

void TableData::reload() {
  // The new file is read into a separate object, so an error up to the swaps below leaves the open
  // table as it is.
  std::shared_ptr<TableData> d = load(path_, key_, exclusive_);
  // The cursors keep their tags by position and read rows by field offset: the
  // new file must have the fields and stored tags of the one open.
  bool same = d->layout_.count() == layout_.count() && d->header_.tags.size() == header_.tags.size();
  for (int i = 0; same && i < layout_.count(); ++i) {
    const FieldInfo &a = layout_[i], &b = d->layout_[i];
    same =
        upperAscii(a.name) == upperAscii(b.name) && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
  }
  for (std::size_t i = 0; same && i < header_.tags.size(); ++i) {
    const TagDef &a = header_.tags[i], &b = d->header_.tags[i];
    same = upperAscii(a.name) == upperAscii(b.name) && upperAscii(a.expression) == upperAscii(b.expression) &&
           a.descending == b.descending && a.unique == b.unique;
  }
  if (!same)
    throw Error(Error::Causa::Danada, name_,
                "table " + name_ + " was replaced by a table with other fields or tags; it cannot be read again",
                "replaced by a table with other fields");
  // The tags the cursors added, in their places.
  for (std::size_t i = header_.tags.size(); i < tags_.size(); ++i) d->addTag(tags_[i]->def());
  d->rebuildTags();
  // What this one had still to write belonged to the file replaced: dropped.
  dirtyLo_ = dirtyHi_ = 0;
  headerDirty_ = indexDirty_ = false;
  // After the swaps d holds the old file, rows and memo and lets them go on return. It has nothing
  // marked dirty, so its destructor writes nothing, and it was never registered. layout_ is not
  // swapped because the check above found the fields equal.
  std::swap(file_, d->file_);
  std::swap(readOnly_, d->readOnly_);
  std::swap(header_, d->header_);
  image_.swap(d->image_);
  std::swap(count_, d->count_);
  std::swap(live_, d->live_);
  std::swap(tags_, d->tags_);
  std::swap(memo_, d->memo_);
  bumpVersion();
  ++generation_;
}

TableData::~TableData() {
  try {
    flush();
  } catch (...) {
    // Nothing can be reported from here; Table::close flushes first and reports.
  }
  if (!registered_) return;  // a failed open, still inside open() and its lock
  std::lock_guard<std::mutex> lock(registryMutex());
  auto it = registry().find(key_);
  // Another thread may have opened the path again between the last reference going and this lock.
  // The entry then belongs to the new instance, is not expired and must stay.
  if (it != registry().end() && it->second.expired()) registry().erase(it);
}

int TableData::findTag(std::string_view name) const {
  std::string want = upperAscii(name);
  for (std::size_t i = 0; i < tags_.size(); ++i)
    if (upperAscii(tags_[i]->def().name) == want) return static_cast<int>(i);
  return -1;
}

int TableData::addTag(const TagDef& def) {
  // Built before the lookup so that a bad definition throws with tags_ untouched, and so that the
  // comparison below uses the expression as TagIndex holds it.
  auto index = std::make_unique<TagIndex>(def, layout_, name_);
  int existing = findTag(def.name);
  if (existing >= 0) {
    const TagDef& have = tags_[static_cast<std::size_t>(existing)]->def();
    if (upperAscii(have.expression) != upperAscii(index->def().expression) || have.descending != def.descending ||
        have.unique != def.unique)
      throw Error("table " + name_ + " already has a different tag " + def.name);
    return existing;
  }
  // New tags go at the end, so positions already handed to cursors keep their meaning.
  tags_.push_back(std::move(index));
  return static_cast<int>(tags_.size()) - 1;
}

// Sorts nothing itself; it tells the tags that the order they hold no longer matches the records.
void TableData::rebuildTags() {
  for (auto& t : tags_) t->invalidate();
}

void TableData::checkWritable() const {
  if (readOnly_) throw Error(Error::Causa::SoloLectura, name_, "table " + name_ + " is read-only", "read-only");
}

void TableData::markDirty(std::uint32_t rec) {
  if (dirtyHi_ > dirtyLo_) {
    // With rows 100 to 109 pending (dirtyLo_ 100, dirtyHi_ 110), 36 to 174 count as near and widen
    // the range; 35 or 175 flushes first, even inside a batch. Rows caught in between are written
    // again with their bytes in memory. Adding to rec instead of subtracting from dirtyLo_ avoids
    // wrapping below zero.
    bool near = rec + kNearDirty >= dirtyLo_ && rec <= dirtyHi_ + kNearDirty;
    if (!near) flush();
  }
  if (dirtyHi_ > dirtyLo_) {
    dirtyLo_ = std::min(dirtyLo_, rec);
    dirtyHi_ = std::max(dirtyHi_, rec + 1);
  } else {
    dirtyLo_ = rec;
    dirtyHi_ = rec + 1;
  }
  // Set last, because the flush above clears it.
  headerDirty_ = true;
}

std::uint32_t TableData::appendRecord(const char* bytes) {
  checkWritable();
  // The limit keeps count_ and the exclusive bound rec + 1 within 32 bits.
  if (count_ == 0xFFFFFFFEu) throw Error(Error::Causa::Llena, name_, "table " + name_ + " is full", "");
  std::uint32_t rec = count_;
  image_.append(bytes, static_cast<std::size_t>(layout_.recordSize()));
  ++count_;
  if (bytes[0] != '*') ++live_;
  // A record that arrives already marked deleted is stored but neither indexed nor counted as
  // live. records() is taken after the append, which may have moved the image.
  for (auto& t : tags_)
    if (bytes[0] != '*') t->added(rec, records());
  markDirty(rec);
  bumpVersion();
  return rec;
}

// rec must be below count_, and bytes must carry the same deletion mark as the row they replace,
// since live_ is not adjusted here.
void TableData::replaceRecord(std::uint32_t rec, const char* bytes) {
  checkWritable();
  char* target = image_.data() + static_cast<std::size_t>(rec) * static_cast<std::size_t>(layout_.recordSize());
  std::vector<TagIndex*> moved;
  for (auto& t : tags_)
    if (!t->sameKey(target, bytes)) moved.push_back(t.get());
  // The old entries go while the old bytes are still in the image, and the new ones are added once
  // the new bytes are in place. Tags whose key stays the same are left alone.
  for (TagIndex* t : moved) t->remove(rec, records());
  std::memcpy(target, bytes, static_cast<std::size_t>(layout_.recordSize()));
  for (TagIndex* t : moved) t->reinsert(rec, records());
  markDirty(rec);
  bumpVersion();
}

void TableData::deleteRecord(std::uint32_t rec) {
  checkWritable();
  // A second delete of the same row must not lower live_ again.
  if (deleted(rec)) return;
  for (auto& t : tags_) t->remove(rec, records());
  image_.data()[static_cast<std::size_t>(rec) * static_cast<std::size_t>(layout_.recordSize())] = '*';
  --live_;
  markDirty(rec);
  bumpVersion();
  // With three records, two of them deleted already, deleting the third empties the table and
  // count_ becomes 0. Record numbers held by a caller are then void.
  if (live_ == 0) zap();
}

void TableData::zap() {
  checkWritable();
  image_.clear();
  count_ = live_ = 0;
  // The pending rows are going away, so the flush below has just the header to write.
  dirtyLo_ = dirtyHi_ = 0;
  headerDirty_ = true;
  flush();  // the header says 0 records before the file shrinks
  const unsigned char eof = 0x1A;
  writeAt(file_.fd(), &eof, 1, header_.headerSize, path_);
  truncateFile(file_.fd(), header_.headerSize + 1u, path_);
  if (memo_) memo_->clear();
  for (auto& t : tags_) t->clear();
  bumpVersion();
  ++generation_;
}

void TableData::pack() {
  checkWritable();
  std::size_t rs = static_cast<std::size_t>(layout_.recordSize());
  RecordImage kept;
  for (std::uint32_t i = 0; i < count_; ++i)
    if (!deleted(i)) kept.append(record(i), rs);
  // Equal sizes mean no record was deleted; file, numbering and generation_ then stay as they are.
  if (kept.size() == image_.size()) return;
  // Pending changes are noted under the old record numbers, so they must be written before the
  // image is exchanged.
  flush();
  const char eof = 0x1A;
  writeAt2(file_.fd(), kept.data(), kept.size(), &eof, 1, header_.headerSize, path_);
  image_.swap(kept);
  // Only live rows were kept. Of five records with two deleted, three remain; with a 161-byte
  // header and 50-byte records the file is cut to 161 + 150 + 1 = 312 bytes.
  count_ = live_;
  headerDirty_ = true;
  flush();
  truncateFile(file_.fd(), header_.headerSize + image_.size() + 1, path_);
  // The tags refer to records by number, and the numbers have changed.
  rebuildTags();
  bumpVersion();
  ++generation_;
}

void TableData::flush() {
  if (dirtyHi_ > dirtyLo_) {
    std::size_t rs = static_cast<std::size_t>(layout_.recordSize());
    std::uint32_t hi = std::min(dirtyHi_, count_);
    if (hi > dirtyLo_) {
      const char* from = image_.data() + dirtyLo_ * rs;
      std::size_t len = (hi - dirtyLo_) * rs;
      std::uint64_t offset = header_.headerSize + static_cast<std::uint64_t>(dirtyLo_) * rs;
      const char eof = 0x1A;
      // A range that reaches the last record also rewrites the end mark, because appended rows
      // land on top of the old one.
      if (hi == count_)
        writeAt2(file_.fd(), from, len, &eof, 1, offset, path_);
      else
        writeAt(file_.fd(), from, len, offset, path_);
    }
    // Cleared after the write, so if the write throws the range stays pending for the next flush.
    dirtyLo_ = dirtyHi_ = 0;
  }
  if (headerDirty_) {
    // Bytes 1 to 7 of the file: three for the date of the last change, four for the record count.
    unsigned char head[7];
    putDateAndCount(head, count_);
    writeAt(file_.fd(), head, sizeof head, 1, path_);
    headerDirty_ = false;
    indexDirty_ = header_.productionIndex;
  }
  // The index file follows the rows once a batch of changes is written.
  if (indexDirty_ && batchDepth_ == 0) rewriteProductionIndex();
}

void TableData::rewriteProductionIndex() {
  indexDirty_ = false;
  if (!header_.productionIndex) return;
  // The tags the table stores (the first ones it holds, with their orders kept
  // up to date); a table written elsewhere stores none here, and its index then
  // holds the tags this program knows it by (those an index file can hold).
  std::vector<TagIndex*> tags;
  for (std::size_t i = 0; i < header_.tags.size(); ++i) tags.push_back(tags_[i].get());
  if (tags.empty())
    for (const auto& t : tags_)
      if (t->def().name.size() <= 10 && (t->numeric() || t->keyWidth() <= kMaxIndexKey) &&
          tags.size() < static_cast<std::size_t>(kMaxIndexTags))
        tags.push_back(t.get());
  if (tags.empty()) return;
  const fs::path file = productionIndexPathFor(path_);
  const std::string bytes = productionIndexBytes(path_.stem().string(), tags, records(), file.string());
  std::string error;
  int causa = 0;
  if (!files::writeFileAtomic(file, bytes, &error, &causa)) {
    // Marked again so that the next flush outside a batch retries the index.
    indexDirty_ = true;
    throw Error(Error::Causa::Sistema, file.string(), "cannot write index file " + file.string() + ": " + error,
                "write", causa);
  }
}

void TableData::endBatch() {
  // Batches nest: the outermost end does the flush, which also brings the index file up to date.
  // An end without a begin does nothing.
  if (batchDepth_ > 0 && --batchDepth_ == 0) flush();
}

TableData::ExclusiveLock::ExclusiveLock(TableData& d) : d_(d) {
  // An exclusive table already holds this lock. A shared one has its own lock raised on the same
  // handle, which fails at once if another program has the file open.
  if (!d_.exclusive_ && ::flock(d_.file_.fd(), LOCK_EX | LOCK_NB) != 0)
    throw Error(Error::Causa::EnUso, d_.name_, "table " + d_.name_ + " is in use by another program", "locked");
}

TableData::ExclusiveLock::~ExclusiveLock() {
  // Goes back to a shared lock instead of releasing it, so the table still counts as in use for
  // other programs.
  if (!d_.exclusive_) ::flock(d_.file_.fd(), LOCK_SH | LOCK_NB);
}

}  // namespace vardes::dbf::detail
