/*
 * Turns a table's tags into the bytes of one index file, and separately checks a file already on
 * disk. Tag definitions become TagIndex objects, whose row order and keys are encoded into
 * IndexTag lists; buildTree makes those into node blocks, and the first productionIndexBytes joins
 * them with the headers. Pages refer to one another by number, so page numbers are handed out
 * before any header is written, and the blocks must then be appended in that same order. The
 * builders only return bytes, and checkProductionIndex relies on none of their state.
 */
#include "platform/dbf/production_index.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "platform/dbf/error.h"
#include "platform/dbf/io.h"
#include "platform/files.h"

namespace vardes::dbf::detail {

namespace fs = std::filesystem;

namespace {

// 47 entries of 32 bytes after the first 544 bytes end at 2048, exactly four pages.
constexpr std::size_t kTagTable = 544;
constexpr std::size_t kTagEntry = 32;
constexpr std::size_t kNodeHead = 8;
constexpr std::uint32_t kPagesPerBlock = kIndexBlock / kIndexPage;
constexpr std::uint32_t kFirstTagPage = 4;  // header and tag table fill pages 0-3

unsigned char* at(std::string& s, std::size_t offset) {
  return reinterpret_cast<unsigned char*>(s.data()) + offset;
}

// Four pointer bytes plus the key, rounded up to a multiple of four: a 10-byte key takes 16 bytes,
// a 100-byte key 104.
int itemLength(int keyLength) {
  return (4 + keyLength + 3) / 4 * 4;
}

// Most keys in a node, leaving room for the 4 bytes after the last item.
int keysPerNode(int item) {
  // 1012 bytes are left for items: 63 of 16 bytes, or 9 of 104.
  return static_cast<int>((kIndexBlock - kNodeHead - 4) / static_cast<std::size_t>(item));
}

// The nodes of one tag, built level by level from its sorted keys.
struct TagTree {
  std::vector<std::string> blocks;  // node blocks, in file order
  std::uint32_t rootPage = 0;
};

// Expects the keys already sorted; it only cuts them into nodes. Leaves come first, then each
// level of branches, so the root is the last block. firstPage is the page where the first leaf
// will lie, and every child pointer depends on it.
TagTree buildTree(const IndexTag& t, std::uint32_t firstPage) {
  TagTree tree;
  const int item = itemLength(t.keyLength);
  const std::size_t per = static_cast<std::size_t>(keysPerNode(item));
  auto pageOf = [&](std::size_t block) { return firstPage + static_cast<std::uint32_t>(block) * kPagesPerBlock; };
  // Hands back an index, not a reference, because adding a later block may move the strings.
  auto newBlock = [&] {
    tree.blocks.emplace_back(kIndexBlock, '\0');
    return tree.blocks.size() - 1;
  };
  auto putItem = [&](std::string& b, std::size_t i, std::uint32_t pointer, const std::string& key) {
    const std::size_t off = kNodeHead + i * static_cast<std::size_t>(item);
    putLE32(at(b, off), pointer);
    // A key shorter than keyLength keeps zero bytes behind it, and a longer one is cut, so it
    // cannot run into the next item.
    std::memcpy(at(b, off + 4), key.data(), std::min<std::size_t>(key.size(), static_cast<std::size_t>(t.keyLength)));
  };

  // A node of one level: its block and its last key.
  struct Child {
    std::size_t block;
    std::string last;
  };
  std::vector<Child> level;
  // The level.empty() test makes one pass even without keys, giving a tag of an empty table a
  // single empty leaf as its root.
  for (std::size_t from = 0; from < t.keys.size() || level.empty(); from += per) {
    const std::size_t b = newBlock();
    const std::size_t n = std::min(per, t.keys.size() - std::min(from, t.keys.size()));
    for (std::size_t i = 0; i < n; ++i) putItem(tree.blocks[b], i, t.keys[from + i].second, t.keys[from + i].first);
    // The four bytes after the last item stay zero from newBlock, and that zero is what tells a
    // leaf from a branch.
    putLE32(at(tree.blocks[b], 0), static_cast<std::uint32_t>(n));
    level.push_back({b, n ? t.keys[from + n - 1].first : std::string()});
    if (t.keys.empty()) break;
  }
  // Branches: each holds up to `per` keys and one child more; the children are
  // shared out evenly, so that no branch is left with a single child.
  while (level.size() > 1) {
    std::vector<Child> up;
    // Rounds up, as a branch takes per + 1 children. With 63 keys a node, 130 leaves need 3
    // branches, which get 44, 43 and 43 children.
    const std::size_t branches = (level.size() + per) / (per + 1);
    std::size_t from = 0;
    for (std::size_t k = 0; k < branches; ++k) {
      const std::size_t children = level.size() / branches + (k < level.size() % branches ? 1 : 0);
      const std::size_t b = newBlock();
      const std::size_t n = children - 1;
      for (std::size_t i = 0; i < n; ++i)
        putItem(tree.blocks[b], i, pageOf(level[from + i].block), level[from + i].last);
      putLE32(at(tree.blocks[b], 0), static_cast<std::uint32_t>(n));
      // The last child has a pointer but no key here: whatever sorts after the last key belongs to
      // it.
      putLE32(at(tree.blocks[b], kNodeHead + n * static_cast<std::size_t>(item)), pageOf(level[from + n].block));
      // That child's last key goes up instead, as the highest key of the whole branch, and the
      // next level uses it as its separator.
      up.push_back({b, level[from + n].last});
      from += children;
    }
    level = std::move(up);
  }
  // A single leaf skips the loop above and is its own root.
  tree.rootPage = pageOf(level.front().block);
  return tree;
}

// Entry numbers (from 1) of the tags as a binary tree by name, in table order:
// for each tag its entries before and after, and the one above it.
struct Thread {
  unsigned char less = 0, more = 0, up = 0;
};
// Plain insertion in table order, without balancing, so the first tag is the top. Tags B, A, C
// give B the links less 2 and more 3, and both others up 1. Numbers stay within a byte because the
// caller has already limited the tags to 47.
std::vector<Thread> threads(const std::vector<IndexTag>& tags) {
  std::vector<Thread> th(tags.size());
  for (std::size_t i = 1; i < tags.size(); ++i) {
    std::size_t node = 0;
    while (true) {
      // A reference into the parent's links, so filling it in below attaches the new tag there.
      unsigned char& next = tags[i].name < tags[node].name ? th[node].less : th[node].more;
      if (next == 0) {
        next = static_cast<unsigned char>(i + 1);
        th[i].up = static_cast<unsigned char>(node + 1);
        break;
      }
      node = next - 1u;
    }
  }
  return th;
}

[[noreturn]] void damaged(const std::string& file, const std::string& fault) {
  throw Error(Error::Causa::Danada, file, "index file " + file + " is damaged: " + fault, fault);
}

}  // namespace

// Works from the number printed with ten decimals, so finer differences vanish. -12.5 leaves the
// digits 125 with two whole ones and becomes 0x36 0x8D 0x12 0x50, then zeros. 0.05 has one zero
// after the point, so it begins with 0x33, then 0x05 0x50.
std::string numericIndexKey(double value) {
  std::string key(12, '\0');
  unsigned char* k = reinterpret_cast<unsigned char*>(key.data());
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", std::fabs(value));
  std::string digits;
  int whole = 0;
  bool point = false;
  for (const char* c = text; *c; ++c) {
    if (*c == '.') {
      point = true;
      continue;
    }
    digits.push_back(*c);
    if (!point) ++whole;
  }
  // Leading zeros shift the point; trailing zeros say nothing.
  std::size_t first = digits.find_first_not_of('0');
  // Anything that rounds to zero at ten decimals ends here, without a sign, so small negative
  // values share the key of 0.
  if (first == std::string::npos) {
    k[0] = 0x34;
    k[1] = 0x01;
    return key;
  }
  whole -= static_cast<int>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  // Twenty digits fill the ten bytes left in the key. The count then gives at most 0x51 in the
  // next byte, clear of the sign bit 0x80.
  if (digits.size() > 20) digits.resize(20);
  k[0] = static_cast<unsigned char>(0x34 + whole);
  k[1] = static_cast<unsigned char>(digits.size() << 2 | 0x01 | (value < 0 ? 0x80 : 0));
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const unsigned char d = static_cast<unsigned char>(digits[i] - '0');
    // The first digit of each pair takes the high half; an odd count leaves the last low half
    // zero.
    k[2 + i / 2] |= static_cast<unsigned char>(i % 2 == 0 ? d << 4 : d);
  }
  return key;
}

// Each tag's keys must come already ordered and encoded. Tags are checked first, then laid out,
// then written, so a tag that does not fit throws before any bytes are built.
std::string productionIndexBytes(const std::string& tableStem, const std::vector<IndexTag>& tags,
                                 const std::string& file) {
  auto bad = [&](const std::string& what) {
    throw Error(Error::Causa::Interna, file, "cannot write index file " + file + ": " + what, what);
  };
  if (tags.size() > static_cast<std::size_t>(kMaxIndexTags)) bad("more than 47 tags");
  std::set<std::string> names;
  for (const IndexTag& t : tags) {
    // Ten characters leave a closing zero in the 11-byte name field of the entry.
    if (t.name.empty() || t.name.size() > 10) bad("tag name \"" + t.name + "\" (1 to 10 characters)");
    if (!names.insert(t.name).second) bad("two tags named " + t.name);
    if (t.keyLength < 1 || t.keyLength > kMaxIndexKey) bad("the key of tag " + t.name + " is longer than 100 bytes");
    // The expression starts at byte 24 of a 1024-byte block and needs a zero byte after it, so 999
    // characters is the limit.
    if (t.expression.size() >= kIndexBlock - 24) bad("the expression of tag " + t.name + " is too long");
  }

  // Pages 0-3: header and tag table; then each tag's header block and nodes.
  std::vector<TagTree> trees;
  std::vector<std::uint32_t> headerPages;
  std::uint32_t page = kFirstTagPage;
  for (const IndexTag& t : tags) {
    // The first tag has its header at page 4 and its nodes from page 6; with three nodes they end
    // at page 11, and the next header goes to page 12.
    headerPages.push_back(page);
    page += kPagesPerBlock;
    trees.push_back(buildTree(t, page));
    page += static_cast<std::uint32_t>(trees.back().blocks.size()) * kPagesPerBlock;
  }
  const std::uint32_t pages = page;

  std::string out(static_cast<std::size_t>(kFirstTagPage) * kIndexPage, '\0');
  out[0] = 2;
  putToday(at(out, 1));
  // Longer table names are cut to 16 characters, as the next field starts at byte 20.
  std::memcpy(at(out, 4), tableStem.data(), std::min<std::size_t>(tableStem.size(), 16));
  putLE16(at(out, 20), static_cast<std::uint16_t>(kPagesPerBlock));
  putLE16(at(out, 22), static_cast<std::uint16_t>(kIndexBlock));
  out[24] = 1;
  out[25] = static_cast<char>(kMaxIndexTags + 1);
  out[26] = static_cast<char>(kTagEntry);
  putLE16(at(out, 28), static_cast<std::uint16_t>(tags.size()));
  putLE32(at(out, 32), pages);
  putLE32(at(out, 36), pages);
  putToday(at(out, 44));
  const std::vector<Thread> th = threads(tags);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    unsigned char* e = at(out, kTagTable + i * kTagEntry);
    putLE32(e, headerPages[i]);
    std::memcpy(e + 4, tags[i].name.data(), tags[i].name.size());
    e[15] = tags[i].oneField ? 0x10 : 0x00;
    e[16] = th[i].less;
    e[17] = th[i].more;
    e[18] = th[i].up;
    e[20] = static_cast<unsigned char>(tags[i].type);
  }
  // Same order as the layout loop: header block, then nodes. Changing one loop without the other
  // would make every stored page number wrong.
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const IndexTag& t = tags[i];
    std::string head(kIndexBlock, '\0');
    unsigned char* h = at(head, 0);
    putLE32(h, trees[i].rootPage);
    putLE32(h + 4, pages);
    h[8] = static_cast<unsigned char>((t.oneField ? 0x10 : 0) | (t.descending ? 0x08 : 0) | (t.unique ? 0x40 : 0));
    h[9] = static_cast<unsigned char>(t.type);
    putLE16(h + 12, static_cast<std::uint16_t>(t.keyLength));
    // The same limit that buildTree filled the nodes by; checkProductionIndex measures each node's
    // count against it.
    putLE16(h + 14, static_cast<std::uint16_t>(keysPerNode(itemLength(t.keyLength))));
    putLE16(h + 18, static_cast<std::uint16_t>(itemLength(t.keyLength)));
    h[23] = t.unique ? 0x40 : 0;
    std::memcpy(h + 24, t.expression.data(), t.expression.size());
    out += head;
    for (const std::string& b : trees[i].blocks) out += b;
  }
  return out;
}

// Takes the row order from each TagIndex and encodes one key per row kept. A key written here has
// the length set in keyLength: 12 for numbers, the index's key width otherwise.
std::string productionIndexBytes(const std::string& tableStem, const std::vector<TagIndex*>& tags,
                                 const Records& records, const std::string& file) {
  std::vector<IndexTag> out;
  for (TagIndex* index : tags) {
    const TagDef& def = index->def();
    IndexTag t;
    t.name = def.name;
    t.expression = def.expression;
    t.type = index->numeric() ? 'N' : 'C';
    t.oneField = index->partCount() == 1;
    t.descending = def.descending;
    t.unique = def.unique;
    t.keyLength = index->numeric() ? 12 : index->keyWidth();
    const std::vector<std::uint32_t>& order = index->order(records);
    for (std::size_t i = 0; i < order.size(); ++i) {
      // A unique tag keeps the first row of each key, as it shows them.
      if (def.unique && i > 0 && index->sameKeyAsPrevious(i, records)) continue;
      const char* rec = records.rec(order[i]);
      // Rows are counted from 0 in the order and from 1 in the file, hence the + 1 on the record
      // number below.
      t.keys.emplace_back(index->numeric() ? numericIndexKey(index->keyNumber(rec)) : index->keyBytes(rec),
                          order[i] + 1);
    }
    out.push_back(std::move(t));
  }
  return productionIndexBytes(tableStem, out, file);
}

// Builds temporary indexes just for this call. `indexes` owns them and `pointers` only borrows, so
// both must last until the bytes are made.
std::string productionIndexBytes(const std::string& tableStem, const std::vector<TagDef>& tags, const Layout& layout,
                                 const Records& records, const std::string& file) {
  std::vector<std::unique_ptr<TagIndex>> indexes;
  std::vector<TagIndex*> pointers;
  for (const TagDef& def : tags) {
    indexes.push_back(std::make_unique<TagIndex>(def, layout, file));
    pointers.push_back(indexes.back().get());
  }
  return productionIndexBytes(tableStem, pointers, records, file);
}

fs::path productionIndexPathFor(const fs::path& table) {
  return companionPathFor(table, "MDX");
}

// Goes from the outside in: file header, tag table, tag header, nodes. Each size or offset is
// tested before it is used to reach further bytes, so the order of the checks matters.
void checkProductionIndex(const fs::path& file, std::uint32_t records) {
  const std::string name = file.string();
  std::string bytes, error;
  if (const int causa = files::readFileLimited(file, bytes, files::LIMITE_LECTURA, &error))
    throw Error(Error::Causa::Sistema, name, "cannot read index file " + name + ": " + error, "read", causa);
  const std::size_t size = bytes.size();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // From here on the fixed header fields can be read without a further test.
  if (size < kTagTable) damaged(name, "the file has " + std::to_string(size) + " bytes, shorter than its header");
  // Taken from the file rather than assumed to be 1024; any multiple of 512 up to 32768 is
  // accepted, and the node checks below use this value.
  const std::size_t block = getLE16(b + 22);
  if (block < kIndexPage || block % kIndexPage != 0 || block > 32768)
    damaged(name, "block size " + std::to_string(block));
  const std::size_t entry = b[26];
  const std::size_t tags = getLE16(b + 28);
  if (entry < 21 || entry > 64) damaged(name, "tag entries of " + std::to_string(entry) + " bytes");
  if (tags > 48 || kTagTable + tags * entry > size) damaged(name, std::to_string(tags) + " tags do not fit the file");

  // A block that lies whole inside the file, by its page number.
  auto blockAt = [&](std::uint32_t page, const std::string& what) {
    // In 64 bits, as a large page number times 512 would wrap in 32 and seem to lie inside the
    // file. Page 0 is the file header and cannot be a target.
    const std::uint64_t off = static_cast<std::uint64_t>(page) * kIndexPage;
    if (page == 0 || off + block > size)
      damaged(name, what + " at page " + std::to_string(page) + " is outside the file");
    return b + off;
  };
  for (std::size_t i = 0; i < tags; ++i) {
    const unsigned char* e = b + kTagTable + i * entry;
    std::string tag(reinterpret_cast<const char*>(e + 4), 11);
    // Cuts the name at its first zero. The copy ends with a zero of its own, so a name that fills
    // all 11 bytes is handled too.
    tag.resize(std::strlen(tag.c_str()));
    const std::string what = "tag " + (tag.empty() ? std::to_string(i + 1) : tag);
    const unsigned char* h = blockAt(getLE32(e), "the header of " + what);
    const char type = static_cast<char>(h[9]);
    const std::size_t key = getLE16(h + 12), item = getLE16(h + 18), most = getLE16(h + 14);
    if (type != 'C' && type != 'N' && type != 'D') damaged(name, what + " has key type " + std::to_string(h[9]));
    // An item must hold its pointer and the whole key, and at least one item must fit in a block.
    if (key < 1 || key > static_cast<std::size_t>(kMaxIndexKey) || item < key + 4 || kNodeHead + item > block)
      damaged(name, what + " has keys of " + std::to_string(key) + " bytes in items of " + std::to_string(item));
    if (most < 1 || kNodeHead + most * item > block)
      damaged(name, what + " has " + std::to_string(most) + " keys a node");

    // Walk the tree: every node once, no deeper than a tree of that file can be.
    std::set<std::uint32_t> seen;
    // Pages still to visit, with their depth, starting at the root. An explicit stack keeps a
    // damaged tree from causing deep recursion.
    std::vector<std::pair<std::uint32_t, int>> pending{{getLE32(h), 0}};
    while (!pending.empty()) {
      const auto [page, depth] = pending.back();
      pending.pop_back();
      if (depth > 32) damaged(name, what + " has a tree deeper than 32 levels");
      // Also stops a child that points back up the tree, which would otherwise be followed round
      // until the depth limit.
      if (!seen.insert(page).second) damaged(name, what + " reaches page " + std::to_string(page) + " twice");
      const unsigned char* n = blockAt(page, "a node of " + what);
      const std::size_t count = getLE32(n);
      if (count > most || kNodeHead + count * item > block)
        damaged(name,
                what + ": the node at page " + std::to_string(page) + " holds " + std::to_string(count) + " keys");
      const std::size_t after = kNodeHead + count * item;
      // Nonzero means a branch, and is its last child; zero means a leaf. When the items leave
      // fewer than four bytes in the block, the node counts as a leaf.
      const std::uint32_t last = after + 4 <= block ? getLE32(n + after) : 0;
      // The same four bytes are a page in a branch and a record number in a leaf. With `records`
      // at 0, any key in a leaf is a fault.
      for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t pointer = getLE32(n + kNodeHead + k * item);
        if (last != 0)
          pending.push_back({pointer, depth + 1});
        else if (pointer < 1 || pointer > records)
          damaged(name, what + " points at record " + std::to_string(pointer) + " of " + std::to_string(records));
      }
      // The child after the last key has no item of its own, so the loop above does not reach it.
      if (last != 0) pending.push_back({last, depth + 1});
    }
  }
}

}  // namespace vardes::dbf::detail
