#pragma once
// The memo file (.dbt) of a table: memo texts in blocks, addressed by block number
// from the memo fields of the records.
//
// Written dBase III style: 512-byte blocks, block 0 a header whose first four bytes
// hold the next free block, each text ended by two 0x1A bytes. dBase IV memo files
// (block size in the header, each text behind an 8-byte block header) are read and
// written in their own style.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/io.h"

namespace vardes::dbf::detail {

class MemoFile {
 public:
  // Opens and checks the header; a damaged header throws Error naming the file.
  static std::unique_ptr<MemoFile> open(const std::filesystem::path& path, bool dbase4);
  // The bytes of a new, empty memo file.
  static std::string emptyFileBytes();

  const std::filesystem::path& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  // A block number that a memo field may point at.
  bool validBlock(std::uint32_t block) const;
  std::string read(std::uint32_t block) const;
  // Stores text; reuses the old block run when the text fits there. Returns the block.
  std::uint32_t write(std::string_view text, std::uint32_t oldBlock);
  // Back to an empty memo file (the header only).
  void clear();

 private:
  MemoFile() = default;
  std::uint32_t storedLength(std::uint32_t block) const;  // bytes the stored text occupies
  void writeNextFree();

  std::filesystem::path path_;
  FileHandle file_;
  bool readOnly_ = false;
  bool dbase4_ = false;
  std::uint32_t blockSize_ = 512;
  std::uint32_t nextFree_ = 1;
  std::uint64_t size_ = 0;
};

// The block number in a memo field: false when the field is not blank or digits.
// Blank (and 0) mean no memo.
bool memoBlock(std::string_view field, std::uint32_t& block);

}  // namespace vardes::dbf::detail
