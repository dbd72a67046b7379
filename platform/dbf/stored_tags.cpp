/*
 * Merges new tag definitions into a table file by rebuilding its header in front of the old rows.
 * The whole file is read into memory and its header parsed; the given tags are then appended to
 * the stored ones, and a new header is built from both. The record bytes are copied behind it
 * unchanged. When the header announces a production index, that file is rebuilt from the same rows
 * and written before the table.
 */
#include "platform/dbf/stored_tags.h"

#include <cstring>

#include "platform/dbf/header.h"
#include "platform/dbf/production_index.h"
#include "platform/dbf/storage.h"
#include "platform/dbf/table.h"
#include "platform/files.h"

namespace vardes::dbf {

namespace fs = std::filesystem;

bool addStoredTags(const fs::path& file, const std::vector<TagDef>& tags) {
  fs::path path = Table::resolve(file);
  const std::string name = path.string();
  if (detail::TableData::isOpen(path))
    throw Error(Error::Causa::Abierta, name, "cannot change the tags of table " + name + ": it is open", "open");
  detail::checkNotLocked(path, "change the tags of");
  std::string bytes, error;
  if (const int causa = files::readFileLimited(path, bytes, files::LIMITE_LECTURA, &error))
    throw Error(Error::Causa::Sistema, name, "cannot read table " + name + ": " + error, "read", causa);
  detail::Header h = detail::parseHeader(bytes, bytes.size(), name);

  // The comparison runs over the growing list, so a name repeated within `tags` is also added
  // once: with NAME stored and name, CITY, city given, just CITY is appended.
  std::vector<TagDef> all = h.tags;
  for (const TagDef& t : tags) {
    bool stored = false;
    for (const TagDef& have : all) stored = stored || upperAscii(have.name) == upperAscii(t.name);
    if (!stored) all.push_back(t);
  }
  if (all.size() == h.tags.size()) return false;

  std::vector<FieldDef> fields;
  for (const FieldInfo& f : h.fields) fields.push_back({f.name, f.type, f.width, f.decimals});
  std::string out = detail::buildHeader(fields, all, name, h.productionIndex);
  out[0] = static_cast<char>(h.version);             // keeps the memo flavour of the file
  std::memcpy(out.data() + 1, bytes.data() + 1, 7);  // date of last update and record count
  const std::size_t records = static_cast<std::size_t>(h.recordCount) * h.recordSize;
  // Rows start at the old header size in `bytes` but follow the new, longer header in `out`.
  out.append(bytes, h.headerSize, records);
  out.push_back('\x1A');
  int causa = 0;
  // A table with a production index gets the new tags in its .mdx file too.
  std::string index;
  // The index goes first, so a failure here leaves the table file as it was.
  if (h.productionIndex) {
    const detail::Records r{bytes.data() + h.headerSize, h.recordSize, h.recordCount};
    index = detail::productionIndexBytes(path.stem().string(), all, Layout(h.fields), r, name);
    const fs::path indexPath = detail::productionIndexPathFor(path);
    if (!files::writeFileAtomic(indexPath, index, &error, &causa))
      throw Error(Error::Causa::Sistema, indexPath.string(),
                  "cannot write index file " + indexPath.string() + ": " + error, "write", causa);
  }
  if (!files::writeFileAtomic(path, out, &error, &causa))
    throw Error(Error::Causa::Sistema, name, "cannot rewrite table " + name + ": " + error, "write", causa);
  return true;
}

}  // namespace vardes::dbf
