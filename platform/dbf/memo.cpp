/*
 * Keeps memo texts in whole blocks of one file and finds them again by block number. A record's
 * field goes through memoBlock to a number, which read turns into a byte offset; write returns the
 * number where the text now lies, which differs from the old one when the text outgrows its
 * blocks. size_ and nextFree_ mirror the file on disk, so write and clear change them along with
 * it. open comes first, as it settles the block size from which the offsets are computed.
 */
#include "platform/dbf/memo.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/error.h"

namespace vardes::dbf::detail {

namespace {

constexpr std::uint32_t kBlock3 = 512;
constexpr unsigned char kBlock4Mark[4] = {0xFF, 0xFF, 0x08, 0x00};

}  // namespace

// Leading blanks, then digits, then blanks: "  12 " gives 12, while "1 2" is refused. A field of
// blanks alone succeeds with block 0. `block` is left untouched when the result is false.
bool memoBlock(std::string_view field, std::uint32_t& block) {
  std::uint64_t v = 0;
  bool digits = false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c == ' ' || c == '\0') {
      if (digits) {  // only blanks may follow the digits
        for (std::size_t j = i; j < field.size(); ++j)
          if (field[j] != ' ' && field[j] != '\0') return false;
        break;
      }
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so v cannot overflow 64 bits however long the field is, and the
    // cast below loses nothing.
    if (v > 0xFFFFFFFFull) return false;
  }
  block = static_cast<std::uint32_t>(v);
  return true;
}

std::string MemoFile::emptyFileBytes() {
  std::string bytes(kBlock3, '\0');
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  putLE32(p, 1);
  p[16] = 0x03;
  return bytes;
}

std::unique_ptr<MemoFile> MemoFile::open(const std::filesystem::path& path, bool dbase4) {
  // The constructor is private, which std::make_unique could not call.
  std::unique_ptr<MemoFile> m(new MemoFile());
  m->path_ = path;
  m->dbase4_ = dbase4;
  m->file_ = openFile(path, m->readOnly_);
  m->size_ = fileSize(m->file_.fd(), path);
  auto damaged = [&](const std::string& fault) {
    throw Error(Error::Causa::Danada, path.string(), "memo file " + path.string() + " is damaged: " + fault, fault);
  };
  unsigned char head[24] = {};
  if (m->size_ < sizeof head) damaged("the header is shorter than 24 bytes");
  readAt(m->file_.fd(), head, sizeof head, 0, path);
  m->nextFree_ = getLE32(head);
  if (dbase4) {
    std::uint32_t bs = getLE16(head + 20);
    // A stored size of 0 stands for 512. dBase III files skip this branch and keep the member's
    // default, also 512.
    m->blockSize_ = bs == 0 ? kBlock3 : bs;
    if (m->blockSize_ < 32) damaged("block size " + std::to_string(bs));
  }
  return m;
}

bool MemoFile::validBlock(std::uint32_t block) const {
  // Block 0 is the header, so it holds no text. The product is taken in 64 bits because a large
  // block number times the block size can pass 32 bits. Only the start has to lie inside the file.
  return block >= 1 && static_cast<std::uint64_t>(block) * blockSize_ < size_;
}

std::uint32_t MemoFile::storedLength(std::uint32_t block) const {
  std::uint64_t offset = static_cast<std::uint64_t>(block) * blockSize_;
  if (dbase4_) {
    unsigned char head[8];
    if (readAt(file_.fd(), head, 8, offset, path_) == 8 && std::memcmp(head, kBlock4Mark, 4) == 0) {
      std::uint64_t len = getLE32(head + 4);
      // The length in the block header counts its own 8 bytes. Cutting it at the end of the file
      // keeps a wrong length from making the old run look larger than it can be.
      return static_cast<std::uint32_t>(std::min<std::uint64_t>(len, size_ - offset));
    }
  }
  // Text up to the first 0x1A, plus the end marks.
  char buf[4096];
  // Also reached by a dBase IV block that lacks the mark, which is then measured as plain text.
  std::uint64_t pos = offset;
  while (pos < size_) {
    std::size_t n = readAt(file_.fd(), buf, sizeof buf, pos, path_);
    if (n == 0) break;
    const void* hit = std::memchr(buf, 0x1A, n);
    // A mark found 100 bytes into the text gives 102, both end marks included.
    if (hit)
      return static_cast<std::uint32_t>(pos - offset + (static_cast<std::size_t>(static_cast<const char*>(hit) - buf)) +
                                        2);
    pos += n;
  }
  return static_cast<std::uint32_t>(pos - offset);
}

std::string MemoFile::read(std::uint32_t block) const {
  if (!validBlock(block)) return {};
  std::uint64_t offset = static_cast<std::uint64_t>(block) * blockSize_;
  if (dbase4_) {
    unsigned char head[8];
    if (readAt(file_.fd(), head, 8, offset, path_) == 8 && std::memcmp(head, kBlock4Mark, 4) == 0) {
      std::uint64_t len = getLE32(head + 4);
      // Lengths below 8 cannot even cover the block header and count as empty text; without that
      // test the subtraction would wrap round. A stored 13 gives 5 bytes of text.
      len = len < 8 ? 0 : std::min<std::uint64_t>(len - 8, size_ - offset - 8);
      std::string text(static_cast<std::size_t>(len), '\0');
      text.resize(readAt(file_.fd(), text.data(), text.size(), offset + 8, path_));
      return text;
    }
  }
  std::string text;
  char buf[4096];
  std::uint64_t pos = offset;
  while (pos < size_) {
    std::size_t n = readAt(file_.fd(), buf, sizeof buf, pos, path_);
    if (n == 0) break;
    const void* hit = std::memchr(buf, 0x1A, n);
    if (hit) {
      text.append(buf, static_cast<std::size_t>(static_cast<const char*>(hit) - buf));
      break;
    }
    text.append(buf, n);
    pos += n;
  }
  return text;
}

void MemoFile::writeNextFree() {
  unsigned char b[4];
  putLE32(b, nextFree_);
  writeAt(file_.fd(), b, 4, 0, path_);
}

std::uint32_t MemoFile::write(std::string_view text, std::uint32_t oldBlock) {
  if (readOnly_)
    throw Error(Error::Causa::SoloLectura, path_.string(), "memo file " + path_.string() + " is read-only",
                "read-only");
  std::string bytes;
  if (dbase4_) {
    bytes.resize(8);
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(p, kBlock4Mark, 4);
    putLE32(p + 4, static_cast<std::uint32_t>(text.size() + 8));
    bytes.append(text);
  } else {
    bytes.assign(text);
    bytes.append("\x1A\x1A");
  }
  // Rounds up to whole blocks: with 512-byte blocks, 602 bytes take 2.
  auto blocksFor = [&](std::uint64_t n) { return (n + blockSize_ - 1) / blockSize_; };
  std::uint32_t block;
  // Compares blocks, not bytes, so a text may grow within its last block and stay in place. An
  // oldBlock of 0 is not valid and leads to a new run.
  if (validBlock(oldBlock) && blocksFor(bytes.size()) <= blocksFor(storedLength(oldBlock))) {
    block = oldBlock;
  } else {
    // Past both the recorded next free block and whatever the file already holds.
    block = static_cast<std::uint32_t>(std::max<std::uint64_t>({nextFree_, blocksFor(size_), 1}));
  }
  std::uint64_t offset = static_cast<std::uint64_t>(block) * blockSize_;
  std::uint64_t end = offset + blocksFor(bytes.size()) * blockSize_;
  // Inside the file only the text itself is written, and older bytes may remain after it; the end
  // mark or stored length keeps read from returning them.
  if (end > size_) bytes.resize(static_cast<std::size_t>(end - offset), '\0');  // whole blocks at the end
  writeAt(file_.fd(), bytes.data(), bytes.size(), offset, path_);
  size_ = std::max(size_, offset + bytes.size());
  // The text is written before the header moves on. For example, 602 bytes at block 3 start at
  // 1536 and are padded to 2560, so the next free block becomes 5.
  std::uint64_t used = blocksFor(offset + bytes.size());
  if (used > nextFree_) {
    nextFree_ = static_cast<std::uint32_t>(used);
    writeNextFree();
  }
  return block;
}

void MemoFile::clear() {
  if (readOnly_)
    throw Error(Error::Causa::SoloLectura, path_.string(), "memo file " + path_.string() + " is read-only",
                "read-only");
  // Block 0 stays as it is, with any block size it records; only its first four bytes are
  // rewritten below.
  truncateFile(file_.fd(), blockSize_, path_);
  size_ = blockSize_;
  nextFree_ = 1;
  writeNextFree();
}

}  // namespace vardes::dbf::detail
