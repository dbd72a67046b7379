#pragma once
// The table file's header: every byte of it is read and written here.
//
//   0      version: 0x03 (no memo), 0x83 (dBase III memo), 0x8B (dBase IV memo)
//   1-3    date of last update: year - 1900, month, day
//   4-7    record count (little-endian)
//   8-9    header size, 10-11 record size (deletion flag + fields)
//   28     0x01 when the table has a production index file (.mdx, production_index.h)
//   29     language driver: 0x57, Windows-1252
//   32...  one 32-byte descriptor per field: name (11 bytes, zero-padded), type,
//          4 reserved, width, decimals, 13 reserved, and 0x01 in its last byte
//          when a tag of the production index is keyed on the field; then 0x0D
//   then   the layer's tag definitions (see below), inside the header size
//   records follow the header; 0x1A ends the file.
//
// Tag definitions live in the header after the 0x0D, where dBase readers skip to
// the header size: "VDTAGS1\n", then per tag "NAME\tEXPRESSION\tFLAGS\n" (flags 'D'
// descending, 'U' unique), then a zero byte.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/index.h"

namespace vardes::dbf::detail {

inline constexpr unsigned char kLanguage1252 = 0x57;
inline constexpr std::size_t kHeaderFixed = 32;

struct Header {
  unsigned char version = 0x03;
  std::uint32_t recordCount = 0;
  std::uint16_t headerSize = 0;
  std::uint16_t recordSize = 0;
  std::vector<FieldInfo> fields;
  std::vector<TagDef> tags;
  bool productionIndex = false;
  bool dbase4Memo() const { return version == 0x8B; }
};

// Reads and checks a header from the first bytes of a file of `fileSize` bytes.
// `bytes` holds at least min(fileSize, headerSize) bytes (the caller reads 32 first,
// then the whole header). Throws Error naming `file` and the fault.
std::uint16_t headerSizeOf(const std::string& bytes, std::uint64_t fileSize, const std::string& file);
Header parseHeader(const std::string& bytes, std::uint64_t fileSize, const std::string& file);

// The header of a new table, without records. Checks the definitions (names, types,
// widths); throws Error naming `file`. With `productionIndex` the header says that
// the tags are also in the table's .mdx file.
std::string buildHeader(const std::vector<FieldDef>& fields, const std::vector<TagDef>& tags, const std::string& file,
                        bool productionIndex = false);

// Bytes 1-7: today's date and the record count.
void putDateAndCount(unsigned char* header7, std::uint32_t count);

}  // namespace vardes::dbf::detail
