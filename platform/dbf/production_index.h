#pragma once
// The production index file (.mdx) of dBase IV: every byte of it is written and
// checked here, so that other dBase programs find a table's tags in it.
//
// The file is made of 512-byte pages; a block is two pages (1024 bytes), and
// every block number below counts pages.
//
//   page 0   file header
//     0      version 2
//     1-3    date of creation: year - 1900, month, day
//     4-19   name of the table without extension, zero-padded
//     20-21  pages per block (2), 22-23 bytes per block (1024)
//     24     production index flag 1
//     25     entries of the tag table (48), 26 bytes of an entry (32)
//     28-29  tags in use
//     32-35  pages in the file, 36-39 first free page (the end of the file)
//     44-46  date of the last update
//   544...   the tag table, one 32-byte entry per tag (up to 47, so that the
//            header and the table fill pages 0 to 3):
//     0-3    block of the tag's header
//     4-14   tag name, zero-padded
//     15     0x10 when the key is one field, 0x00 when it is an expression
//     16,17  the tags form a binary tree by name: entry number of the tag
//            whose name comes before / after this one's (0: none)
//     18     entry number of the tag above this one in that tree (0: the top)
//     20     key type: 'C' characters, 'N' number
//   tag header block
//     0-3    block of the root node
//     4-7    pages in the file
//     8      key format: 0x10 one field, +0x08 descending, +0x40 unique
//     9      key type
//     12-13  key length: the field bytes side by side (at most 100), 12 for a number
//     14-15  most keys in a node
//     18-19  bytes of a key item: 4 + the key length, rounded up to 4
//     23     0x40 when unique
//     24...  the key expression, ending with a zero byte
//   node block
//     0-3    keys in the node
//     4-7    0
//     8...   key items: 4 bytes then the key. In a leaf the 4 bytes are the
//            record number (from 1) and the 4 bytes after the last item are 0;
//            in a branch they are the block of the child whose keys end with
//            this key, and the 4 bytes after the last item are the block of the
//            child that holds the keys after it.
//
// A character key is the field bytes as stored (blank-padded). A numeric key is
// 12 bytes: 0x34 plus the count of whole digits (minus the zeros that follow
// the decimal point when there are none), then the count of significant digits
// times 4 plus 1 (+0x80 when negative), then the digits packed two to a byte.
//
// The table marks that it has a production index in byte 28 of its header, and
// each field a tag is keyed on in byte 31 of its descriptor (header.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/index.h"

namespace vardes::dbf::detail {

inline constexpr std::size_t kIndexPage = 512;
inline constexpr std::size_t kIndexBlock = 1024;
inline constexpr int kMaxIndexTags = 47;
inline constexpr int kMaxIndexKey = 100;

// One tag as the index file holds it.
struct IndexTag {
  std::string name;        // at most 10 characters
  std::string expression;  // "NOMBRE", "NIVEL+CURSO"
  char type = 'C';         // 'C' or 'N'
  bool oneField = true;
  bool descending = false;
  bool unique = false;
  int keyLength = 0;  // bytes of every key
  // The keys in the tag's order (already encoded, keyLength bytes each) with the
  // record number (from 1) of each.
  std::vector<std::pair<std::string, std::uint32_t>> keys;
};

// The 12-byte key of a number.
std::string numericIndexKey(double value);

// The bytes of the index file of table `tableStem` holding `tags`. Throws Error
// (naming `file`) when a tag does not fit the file (a name longer than 10
// characters, a key longer than 100 bytes, more than 47 tags).
std::string productionIndexBytes(const std::string& tableStem, const std::vector<IndexTag>& tags,
                                 const std::string& file);

// The bytes of the index file of a table (its name without extension, its
// live records) holding `tags` with their keys in the order the tags give them.
std::string productionIndexBytes(const std::string& tableStem, const std::vector<TagIndex*>& tags,
                                 const Records& records, const std::string& file);
// The same for tags given by their definitions on the table's fields.
std::string productionIndexBytes(const std::string& tableStem, const std::vector<TagDef>& tags, const Layout& layout,
                                 const Records& records, const std::string& file);

// The index file of a table: same name, extension ".mdx" (".MDX" beside a ".DBF"),
// an existing file of any letter case found first.
std::filesystem::path productionIndexPathFor(const std::filesystem::path& table);

// Reads an index file and checks that every part of it lies where the file says:
// the header, the tag table, each tag's header, and every node of each tag's tree
// (keys in bounds, children inside the file, no node reached twice, record
// numbers from 1 to `records`). Throws Error (Danada, naming the file) at the
// first fault; a file it accepts can be walked without reading past its end.
void checkProductionIndex(const std::filesystem::path& file, std::uint32_t records);

}  // namespace vardes::dbf::detail
