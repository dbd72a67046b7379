/*
 * Turns the bytes of a table's header into a checked Header, and field and tag definitions into
 * the header bytes of an empty table. Reading takes two steps: headerSizeOf needs just the 32
 * fixed bytes and tells how many to load, then parseHeader walks them all, and the first fault met
 * ends it with an Error. Building runs the other way and tries each tag on a TagIndex over the new
 * fields before any byte is laid out. Both directions share the width and type checks, though
 * reading then accepts some widths that building refuses. No state is kept between calls.
 */
#include "platform/dbf/header.h"

#include <cstring>
#include <set>
#include <string_view>

#include "platform/dbf/error.h"
#include "platform/dbf/io.h"

namespace vardes::dbf::detail {

namespace {

constexpr char kTagMagic[] = "VDTAGS1\n";
// sizeof also counts the literal's closing zero, which does not follow the mark in the file, so
// the length is 8.
constexpr std::size_t kTagMagicLen = sizeof kTagMagic - 1;
constexpr std::size_t kDescriptor = 32;
constexpr int kMaxFields = 255;

const unsigned char* ubytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

[[noreturn]] void damaged(const std::string& file, const std::string& fault) {
  throw Error(Error::Causa::Danada, file, "table " + file + " is damaged: " + fault, fault);
}

bool knownType(char t) {
  return t == 'C' || t == 'N' || t == 'F' || t == 'L' || t == 'D' || t == 'M';
}

// Checks width and decimals of a field; empty when they are fine, else the fault.
std::string widthFault(FieldType type, int width, int decimals) {
  switch (type) {
    case FieldType::Character:
      if (width < 1 || width > 254) return "width " + std::to_string(width) + " (1 to 254)";
      break;
    case FieldType::Numeric:
    case FieldType::Float:
      if (width < 1 || width > 20) return "width " + std::to_string(width) + " (1 to 20)";
      // With decimals, the point and at least one digit before it need two places: width 5 takes
      // up to 3 decimals, widths 1 and 2 take none.
      if (decimals < 0 || decimals > 15 || (decimals > 0 && decimals > width - 2))
        return "width " + std::to_string(width) + " with " + std::to_string(decimals) + " decimals";
      break;
    case FieldType::Logical:
      if (width != 1) return "width " + std::to_string(width) + " (1)";
      break;
    case FieldType::Date:
      if (width != 8) return "width " + std::to_string(width) + " (8)";
      break;
    case FieldType::Memo:
      if (width != 10) return "width " + std::to_string(width) + " (10)";
      break;
  }
  // An unknown type also ends here as fine, so callers must have passed the type through knownType
  // first.
  return {};
}

std::string typeName(char t) {
  return std::string(1, t);
}

// Splits one line, without its newline, at the first two tabs and fills tag along the way; after a
// fault, tag may be half filled. "CLAVE\tTURNO+NIVEL\tDU" gives a descending unique tag. A third
// tab would land in the flags and be refused as an unknown option.
std::string tagLineFault(const std::string& line, TagDef& tag) {
  std::size_t t1 = line.find('\t');
  // A missing first tab is carried over as npos, so one test covers both. Searching from npos + 1
  // would wrap to 0 and start again at the front.
  std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
  if (t2 == std::string::npos) return "a tag line lacks its fields";
  tag.name = line.substr(0, t1);
  tag.expression = line.substr(t1 + 1, t2 - t1 - 1);
  std::string flags = line.substr(t2 + 1);
  if (tag.name.empty() || tag.expression.empty()) return "a tag has no name or expression";
  for (char f : flags) {
    if (f == 'D')
      tag.descending = true;
    else if (f == 'U')
      tag.unique = true;
    else
      return "tag " + tag.name + " has an unknown option";
  }
  return {};
}

}  // namespace

// Runs on the first 32 bytes alone, before the caller knows how long the header is. The version is
// tested ahead of the sizes, so a file of another kind is reported as not dBase instead of as
// damaged.
std::uint16_t headerSizeOf(const std::string& bytes, std::uint64_t fileSize, const std::string& file) {
  if (fileSize < kHeaderFixed || bytes.size() < kHeaderFixed)
    damaged(file, "the file has " + std::to_string(fileSize) + " bytes, shorter than the 32-byte header");
  unsigned char version = ubytes(bytes)[0];
  if (version != 0x03 && version != 0x83 && version != 0x8B) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", version);
    throw Error(Error::Causa::NoEsDbase, file,
                "table " + file + " is not a dBase III or IV table (version byte " + hex + ")",
                std::string("version byte ") + hex);
  }
  std::uint16_t size = getLE16(ubytes(bytes) + 8);
  // The smallest header that passes is 33 bytes, the fixed part and the end mark. parseHeader
  // still requires a field after that.
  if (size < kHeaderFixed + 1) damaged(file, "header size " + std::to_string(size) + " is too small");
  if (size > fileSize)
    damaged(file, "header size " + std::to_string(size) + " runs past the end of the file (" +
                      std::to_string(fileSize) + " bytes)");
  return size;
}

Header parseHeader(const std::string& bytes, std::uint64_t fileSize, const std::string& file) {
  Header h;
  h.headerSize = headerSizeOf(bytes, fileSize, file);
  // From here on reads are bounded by headerSize alone, which holds only because that many bytes
  // are known to be present.
  if (bytes.size() < h.headerSize) damaged(file, "the header could not be read whole");
  const unsigned char* b = ubytes(bytes);
  h.version = b[0];
  h.recordCount = getLE32(b + 4);
  h.recordSize = getLE16(b + 10);
  h.productionIndex = b[28] == 0x01;

  std::size_t pos = kHeaderFixed;
  std::set<std::string> names;
  // Starts at 1 for the deletion flag in front of the fields: widths 10 and 5 make a record of 16
  // bytes.
  int sum = 1;
  while (true) {
    // The order of these tests matters: the position is checked before its byte is read, and the
    // one-byte end mark is looked for before a whole descriptor is required.
    if (pos >= h.headerSize) damaged(file, "the field descriptors run past the header (no end mark)");
    if (b[pos] == 0x0D) break;
    int n = static_cast<int>(h.fields.size()) + 1;
    if (pos + kDescriptor > h.headerSize)
      damaged(file, "field descriptor " + std::to_string(n) + " runs past the header");
    if (n > kMaxFields) damaged(file, "more than 255 field descriptors");
    const unsigned char* d = b + pos;
    // A name that fills all 11 bytes has no closing zero, so the length is bounded as well as
    // ended by a zero.
    std::size_t len = 0;
    while (len < 11 && d[len] != 0) ++len;
    std::string name(reinterpret_cast<const char*>(d), len);
    if (name.empty()) damaged(file, "field descriptor " + std::to_string(n) + " has no name");
    // Blanks and control characters are refused, but bytes from 0x80 up pass: reading is more
    // lenient than buildHeader, which takes only letters, digits and underscores.
    for (unsigned char c : std::basic_string_view<unsigned char>(d, len))
      if (c <= 0x20 || c == 0x7F) damaged(file, "field descriptor " + std::to_string(n) + " has a bad name");
    char t = static_cast<char>(d[11]);
    if (!knownType(t))
      damaged(file, "field " + name + " has unknown type " +
                        (t >= 0x21 && t < 0x7F ? "'" + typeName(t) + "'" : std::to_string(d[11])));
    FieldInfo f;
    f.name = name;
    f.type = static_cast<FieldType>(t);
    f.width = d[16];
    // The decimals byte is ignored for text, so whatever a writer left there cannot fail the
    // check.
    f.decimals = f.type == FieldType::Character ? 0 : d[17];
    // Judged first by the limits for new tables, then relaxed below for what can still be read. A
    // numeric field of width 25 with 10 decimals passes here, while buildHeader refuses it.
    std::string fault = widthFault(f.type, f.width, f.decimals);
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
      // Other writers may use wider numbers than we create; accept them when readable.
      if (f.width >= 1 && f.width <= 32 && f.decimals < f.width) fault.clear();
    }
    if (f.type == FieldType::Character && f.width == 255) fault.clear();
    if (!fault.empty()) damaged(file, "field " + name + " (" + typeName(t) + ") has " + fault);
    // Duplicates are sought in the normalized form, while the field keeps its name as the file
    // spells it.
    if (!names.insert(normalizeFieldName(name)).second) damaged(file, "field " + name + " appears twice");
    sum += f.width;
    h.fields.push_back(f);
    pos += kDescriptor;
  }
  if (h.fields.empty()) damaged(file, "the table has no fields");
  if (sum != h.recordSize)
    damaged(file, "record size " + std::to_string(h.recordSize) + " does not match the fields (" + std::to_string(sum) +
                      " bytes)");
  // Widened before multiplying, since a 32-bit count times the record size can overflow 32 bits. A
  // header of 97 bytes with 10 records of 16 needs 257. A longer file is accepted, as more bytes
  // may follow the records.
  std::uint64_t need = h.headerSize + static_cast<std::uint64_t>(h.recordCount) * h.recordSize;
  if (need > fileSize)
    damaged(file, "record count " + std::to_string(h.recordCount) + " needs " + std::to_string(need) +
                      " bytes, the file has " + std::to_string(fileSize));

  // Our tag definitions, when present after the end mark.
  std::size_t t = pos + 1;
  // The length is tested before the comparison so it cannot read past the header. Without the mark
  // the table simply has no tags, which is no fault.
  if (t + kTagMagicLen <= h.headerSize && std::memcmp(b + t, kTagMagic, kTagMagicLen) == 0) {
    t += kTagMagicLen;
    std::set<std::string> tagNames;
    while (true) {
      if (t >= h.headerSize) damaged(file, "the tag definitions run past the header");
      if (b[t] == 0) break;
      const void* nl = std::memchr(b + t, '\n', h.headerSize - t);
      if (!nl) damaged(file, "the tag definitions run past the header");
      std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(nl) - b);
      TagDef tag;
      std::string fault = tagLineFault(bytes.substr(t, end - t), tag);
      if (!fault.empty()) damaged(file, fault);
      // Tag names are compared in upper case, so names differing only in ASCII case count as the
      // same tag.
      if (!tagNames.insert(upperAscii(tag.name)).second) damaged(file, "tag " + tag.name + " appears twice");
      h.tags.push_back(tag);
      t = end + 1;
    }
  }
  return h;
}

std::string buildHeader(const std::vector<FieldDef>& defs, const std::vector<TagDef>& tags, const std::string& file,
                        bool productionIndex) {
  // Throws with cause Interna, because here the fault lies in the definitions passed in and not in
  // a file.
  auto bad = [&](const std::string& what) {
    throw Error(Error::Causa::Interna, file, "cannot create table " + file + ": " + what, what);
  };
  if (defs.empty()) bad("no fields");
  if (defs.size() > static_cast<std::size_t>(kMaxFields)) bad("more than 255 fields");
  std::vector<FieldInfo> fields;
  std::set<std::string> names;
  bool memo = false;
  long recordSize = 1;
  for (const FieldDef& d : defs) {
    FieldInfo f;
    f.name = normalizeFieldName(d.name);
    f.type = d.type;
    f.width = d.width;
    f.decimals = d.decimals;
    if (f.name.empty()) bad("a field has no name");
    for (std::size_t i = 0; i < f.name.size(); ++i) {
      char c = f.name[i];
      // The first character must be a letter; digits and underscores may follow. Lower case passes
      // only if normalizeFieldName has already raised it.
      bool letter = c >= 'A' && c <= 'Z';
      if (!(letter || (i > 0 && ((c >= '0' && c <= '9') || c == '_')))) bad("bad field name \"" + d.name + "\"");
    }
    if (!knownType(static_cast<char>(f.type))) bad("field " + f.name + " has an unknown type");
    // These types have one possible width, so whatever the definition gives is overwritten instead
    // of checked.
    if (f.type == FieldType::Logical) f.width = 1;
    if (f.type == FieldType::Date) f.width = 8;
    if (f.type == FieldType::Memo) f.width = 10;
    if (f.type != FieldType::Numeric && f.type != FieldType::Float) f.decimals = 0;
    std::string fault = widthFault(f.type, f.width, f.decimals);
    if (!fault.empty()) bad("field " + f.name + " has " + fault);
    if (!names.insert(f.name).second) bad("two fields are named " + f.name + " (names are cut to 10 characters)");
    memo = memo || f.type == FieldType::Memo;
    recordSize += f.width;
    fields.push_back(f);
  }
  if (recordSize > 65535) bad("records longer than 65535 bytes");

  Layout layout(fields);
  std::string tagBlock;
  std::set<std::string> tagNames;
  std::set<int> keyed;  // fields a one-field tag is keyed on
  for (const TagDef& tag : tags) {
    // The tag's expression may be empty; the TagIndex fills in the tag's name, so the lines below
    // store check.def().expression and not the one given.
    TagIndex check(tag, layout, file);  // throws on a bad expression
    if (check.partCount() == 1) keyed.insert(layout.find(check.def().expression));
    // Tabs, newlines and zeros delimit the tag block and would break its parsing. The length 3 is
    // given because the literal itself contains a zero.
    for (const std::string* s : {&tag.name, &check.def().expression})
      if (s->find_first_of(std::string("\t\n\0", 3)) != std::string::npos) bad("bad tag " + tag.name);
    if (!tagNames.insert(upperAscii(tag.name)).second) bad("two tags named " + tag.name);
    tagBlock +=
        tag.name + '\t' + check.def().expression + '\t' + (tag.descending ? "D" : "") + (tag.unique ? "U" : "") + '\n';
  }
  if (!tags.empty()) tagBlock = kTagMagic + tagBlock + '\0';

  // Two fields without tags make 32 + 64 + 1 = 97 bytes. The size must fit the 16-bit number at
  // byte 8.
  std::size_t headerSize = kHeaderFixed + fields.size() * kDescriptor + 1 + tagBlock.size();
  if (headerSize > 65535) bad("the header would exceed 65535 bytes");
  // Filling with zeros up front settles the reserved bytes. The replace calls below put in as many
  // bytes as they take out, so the computed length holds.
  std::string out(headerSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  p[0] = memo ? 0x83 : 0x03;
  putDateAndCount(p + 1, 0);
  putLE16(p + 8, static_cast<std::uint16_t>(headerSize));
  putLE16(p + 10, static_cast<std::uint16_t>(recordSize));
  p[28] = productionIndex ? 0x01 : 0x00;
  p[29] = kLanguage1252;
  std::size_t pos = kHeaderFixed;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldInfo& f = fields[i];
    out.replace(pos, f.name.size(), f.name);  // the rest of the name's 11 bytes stays zero
    p[pos + 11] = static_cast<unsigned char>(f.type);
    p[pos + 16] = static_cast<unsigned char>(f.width);
    p[pos + 17] = static_cast<unsigned char>(f.decimals);
    if (productionIndex && keyed.count(static_cast<int>(i))) p[pos + 31] = 0x01;
    pos += kDescriptor;
  }
  p[pos++] = 0x0D;
  out.replace(pos, tagBlock.size(), tagBlock);  // the block ends the header, its zero included
  return out;
}

// p is byte 1 of the header, not byte 0, so the count written at p + 3 falls on byte 4, where
// parseHeader reads it.
void putDateAndCount(unsigned char* p, std::uint32_t count) {
  putToday(p);
  putLE32(p + 3, count);
}

}  // namespace vardes::dbf::detail
