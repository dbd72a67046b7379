// Adding tags to those a table stores: rows, memo texts and earlier tags stay.
#include <gtest/gtest.h>

#include "platform/dbf/stored_tags.h"
#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::readFileBytes;
using vardes::test::TempDir;

namespace {

// Opens the file anew, so the names come from what is stored on disk; a trailing "-" marks a
// descending tag.
std::vector<std::string> TagNames(const fs::path& file) {
  Table t(file);
  std::vector<std::string> names;
  for (const TagDef& d : t.tags()) names.push_back(d.name + (d.descending ? "-" : ""));
  return names;
}

TEST(StoredTags, AddsTheMissingTagsAndKeepsRowsAndMemoTexts) {
  TempDir dir;
  const fs::path file = dir / "t.dbf";
  Table::create(file, {smallIntField("N"), charField("GRUPO", 2), memoField("NOTA")}, {tag("N")});
  {
    Table t(file);
    for (int i = 0; i < 3; ++i) {
      t.append();
      t.field("N").setInt(i);
      // Gives C, B, A for rows 0, 1, 2, so the order by GRUPO is the reverse of the order of
      // entry.
      t.field("GRUPO").setString(std::string(1, static_cast<char>('C' - i)));
      t.field("NOTA").setString("nota " + std::to_string(i));
      t.post();
    }
  }
  // N is already stored, so only the other two are added, after it; true means that something was
  // added.
  EXPECT_TRUE(addStoredTags(file, {tag("N"), tag("GRUPO"), expressionTag("NDESC", "N", true)}));
  EXPECT_EQ(TagNames(file), (std::vector<std::string>{"N", "GRUPO", "NDESC-"}));
  Table t(file);
  t.setTag("GRUPO");
  std::vector<std::string> seen;
  // Joining the group with the memo text shows that each memo still belongs to its row: the tag
  // visits row 2 first, giving "Anota 2".
  for (t.first(); !t.eof(); t.next()) seen.push_back(t.row().asString("GRUPO") + t.row().asString("NOTA"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Anota 2", "Bnota 1", "Cnota 0"}));
}

TEST(StoredTags, NothingToAddWritesNothingAndAnOpenTableIsRefused) {
  TempDir dir;
  const fs::path file = dir / "t.dbf";
  Table::create(file, {smallIntField("N"), charField("GRUPO", 2)}, {tag("N"), tag("GRUPO")});
  const std::string before = readFileBytes(file);
  // The name matches the stored GRUPO without regard to case. False here means there was nothing
  // to add, not an error, which would throw.
  EXPECT_FALSE(addStoredTags(file, {tag("grupo")}));
  EXPECT_EQ(readFileBytes(file), before);
  Table open(file);
  // OTRO is a new tag, so the call has work to do and meets the table held open by the line above.
  EXPECT_THROW(addStoredTags(file, {expressionTag("OTRO", "N")}), Error);
}

TEST(StoredTags, RefusesATagThatNamesNoFieldAndWritesNothing) {
  TempDir dir;
  const fs::path file = dir / "t.dbf";
  Table::create(file, {smallIntField("N")}, {tag("N")});
  const std::string before = readFileBytes(file);
  EXPECT_THROW(addStoredTags(file, {tag("GRUPO")}), Error);
  // Equal bytes show that the refusal came before any change to the file.
  EXPECT_EQ(readFileBytes(file), before);
}

}  // namespace
