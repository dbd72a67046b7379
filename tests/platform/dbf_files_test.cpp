// Table files: opening by any case, exclusive use, shared cursors, emptying, packing,
// renaming and deleting with the memo file, tags kept with the table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::readFileBytes;
using vardes::test::TempDir;

namespace {

// The memo field makes every table built from this list come with a .dbt file, which the tests
// below follow through renaming, emptying and deleting.
const std::vector<FieldDef> kFields = {smallIntField("N"), charField("ABREV", 10), memoField("NOTA")};
const std::vector<TagDef> kTags = {tag("N"), tag("ABREV")};

// Appends rows with N running from 0 and texts derived from it, such as R2 and "nota 2". The table
// closes on return, so calls that need it unopened can follow.
void fill(const fs::path& file, int rows) {
  Table t(file);
  for (int i = 0; i < rows; ++i) {
    t.append();
    t.field("N").setInt(i);
    t.field("ABREV").setString("R" + std::to_string(i));
    t.field("NOTA").setString("nota " + std::to_string(i));
    t.post();
  }
}

// Catches only Error; any other exception goes on to the test. The fixed text for success makes a
// search for an expected message fail with something readable.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::size_t headerSize(const fs::path& file) {
  std::string b = readFileBytes(file);
  return static_cast<std::size_t>(static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8);
}

}  // namespace

TEST(DbfFiles, ExclusiveOpenRefusesASecondOpenWithAClearError) {
  TempDir dir;
  Table::create(dir / "prof.dbf", kFields, kTags);
  Table a(dir / "PROF.DBF", OpenMode::Exclusive);
  Table b;
  // The path differs in case and has no extension, yet it must be recognised as the same table.
  // The message is expected to use the spelling on disk.
  std::string msg = messageOf([&] { b.open(dir / "Prof", OpenMode::Exclusive); });
  EXPECT_NE(msg.find("prof.dbf"), std::string::npos) << msg;
  EXPECT_NE(msg.find("already open exclusively"), std::string::npos) << msg;
  // A shared open is refused as well while a holds the table.
  EXPECT_NE(messageOf([&] { b.open(dir / "prof.dbf"); }).find("already open exclusively"), std::string::npos);
  a.close();
  b.open(dir / "prof.dbf", OpenMode::Exclusive);
  EXPECT_TRUE(b.exclusive());
  b.close();
  // Two shared cursors get along, but either is enough to refuse an exclusive open.
  Table c(dir / "prof.dbf"), d(dir / "prof.dbf");
  EXPECT_THROW(b.open(dir / "prof.dbf", OpenMode::Exclusive), Error);
}

// A real second process is needed: two opens within one process give the other message, "already
// open exclusively".
TEST(DbfFiles, AnotherProgramHoldingTheTableKeepsItFromUs) {
  TempDir dir;
  fs::path file = dir / "asignomt.dbf";
  Table::create(file, kFields);
  // ready carries the child's signal that it holds the table, and done carries the parent's
  // permission to let go.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // The parent has no table open at this point, so the child inherits none.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // the other program: holds the table exclusively until told
    Table t(file, OpenMode::Exclusive);
    char c = 1;
    // The read blocks until the parent writes, which keeps the table held. _exit leaves out
    // destructors and exit handlers, so the child does not clean up objects that the parent is
    // still using.
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  char c = 0;
  // Waits until the child has the table open; without this the checks below could run too early.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  std::string msg = messageOf([&] { Table t(file); });
  EXPECT_NE(msg.find("in use by another program"), std::string::npos) << msg;
  EXPECT_THROW(Table::remove(file), Error);
  EXPECT_THROW(Table::create(file, kFields), Error);
  ASSERT_EQ(write(done[1], &c, 1), 1);
  int status = 0;
  // The child must be gone before the exclusive open below can succeed. Status 0 also confirms
  // that both of its pipe transfers worked.
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  Table t(file, OpenMode::Exclusive);
  EXPECT_TRUE(t.isOpen());
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(DbfFiles, CursorsOnOneFileShareTheirRows) {
  TempDir dir;
  Table::create(dir / "grup.dbf", kFields, kTags);
  Table a(dir / "grup.dbf"), b(dir / "GRUP.dbf");
  b.setTag("ABREV");
  a.append();
  a.field("ABREV").setString("1A");
  a.post();
  // b sees the row once a has posted it, without being reopened.
  EXPECT_EQ(b.rowCount(), 1);
  ASSERT_TRUE(b.findKey({"1A"}));
  a.edit();
  a.field("N").setInt(7);
  a.post();
  // b has not moved since findKey, so a post through one cursor shows in the current row of
  // another.
  EXPECT_EQ(b.field("N").asInt(), 7);
}

// Another file renamed over an open table (a whole replacement): its cursors,
// reloaded, show the new rows and memos in their tags' order and write into
// the new file; a file of other fields is refused and the open one kept.
TEST(DbfFiles, CursorsReadATableReplacedOnDiskWhenReloaded) {
  TempDir dir;
  Table::create(dir / "grup.dbf", kFields, kTags);
  fill(dir / "grup.dbf", 3);
  // b carries a tag that is not stored in the file, so the reload has to deal with it besides the
  // stored ones.
  Table a(dir / "grup.dbf"), b(dir / "GRUP.dbf", OpenMode::Shared, {TagDef{"NDESC", "N", true, false}});
  b.setTag("ABREV");
  // Leaves b on the very row that the new file renames.
  ASSERT_TRUE(b.findKey({"R1"}));
  // The new file: R1 renamed, a row added.
  fs::create_directories(dir / "nueva");
  fs::copy_file(dir / "grup.dbf", dir / "nueva" / "grup.dbf");
  fs::copy_file(dir / "grup.dbt", dir / "nueva" / "grup.dbt");
  {
    Table n(dir / "nueva" / "grup.dbf");
    // No tag is chosen in n, so position 1 is the second record, R1.
    ASSERT_TRUE(n.gotoBookmark(n.bookmarkAt(1)));
    n.edit();
    n.field("ABREV").setString("A1");
    n.field("NOTA").setString("nota nueva");
    n.post();
    n.append();
    n.field("N").setInt(9);
    n.field("ABREV").setString("Z9");
    n.post();
  }
  // A rename only swaps the directory entry. Files that are already open keep referring to the old
  // contents, which is why the reload is needed.
  fs::rename(dir / "nueva" / "grup.dbt", dir / "grup.dbt");
  fs::rename(dir / "nueva" / "grup.dbf", dir / "grup.dbf");
  // No cursor is open on this name, so there is nothing to reload and the answer is false rather
  // than an error.
  EXPECT_FALSE(Table::reloadOpen(dir / "otra.dbf"));
  EXPECT_TRUE(Table::reloadOpen(dir / "Grup.dbf"));
  EXPECT_EQ(a.rowCount(), 4);
  // b still follows ABREV, where A1 now sorts ahead of R0.
  b.first();
  EXPECT_EQ(b.field("ABREV").asString(), "A1");
  EXPECT_EQ(b.field("NOTA").asString(), "nota nueva");
  // a has no tag chosen, so its last row is the appended Z9.
  a.last();
  a.edit();
  a.field("ABREV").setString("Z8");
  a.post();
  // Both cursors are closed so that c reads what really reached the new file.
  a.close();
  b.close();
  Table c(dir / "grup.dbf");
  c.setTag("ABREV");
  EXPECT_TRUE(c.findKey({"Z8"}));
  EXPECT_TRUE(c.findKey({"A1"}));
  EXPECT_FALSE(c.findKey({"R1"}));
  // Other fields: refused, the cursors keep reading what they had.
  fs::create_directories(dir / "otra");
  // One field instead of three, so the open cursor could not read this file with its present
  // layout.
  Table::create(dir / "otra" / "grup.dbf", {smallIntField("N")});
  fs::rename(dir / "otra" / "grup.dbf", dir / "grup.dbf");
  EXPECT_NE(messageOf([&] { Table::reloadOpen(dir / "grup.dbf"); }).find("other fields"), std::string::npos);
  EXPECT_EQ(c.rowCount(), 4);
}

TEST(DbfFiles, EmptyingKeepsLayoutAndTagsAndRefusesOpenTables) {
  TempDir dir;
  fs::path file = dir / "asig.dbf";
  Table::create(file, kFields, kTags);
  fill(file, 20);
  {
    Table held(file);
    // emptyFile works by path and refuses while any cursor has the table open. The method empty
    // below is called on an open cursor and refuses because a second one exists.
    EXPECT_THROW(Table::emptyFile(file), Error);
    EXPECT_EQ(held.recordCount(), 20);
    Table other(file);
    EXPECT_THROW(held.empty(), Error);  // another cursor on it
  }
  Table::emptyFile(dir / "ASIG");
  // What remains is the header and the one-byte end mark; the memo file shrinks to its 512-byte
  // header block.
  EXPECT_EQ(fs::file_size(file), headerSize(file) + 1);
  EXPECT_EQ(fs::file_size(dir / "asig.dbt"), 512u);
  Table t(file);
  EXPECT_EQ(t.recordCount(), 0);
  ASSERT_EQ(t.tags().size(), 2u);
  EXPECT_EQ(t.tags()[1].name, "ABREV");
  t.append();
  t.field("ABREV").setString("NUEVO");
  t.post();
  t.setTag("ABREV");
  EXPECT_TRUE(t.findKey({"NUEVO"}));
}

TEST(DbfFiles, PackingDropsDeletedRowsAndDeletingAllShrinksTheFile) {
  TempDir dir;
  fs::path file = dir / "aula.dbf";
  Table::create(file, kFields, kTags);
  fill(file, 10);
  Table t(file);
  t.setTag("N");
  // The rows are found by key because positions shift with every deletion.
  for (int n : {1, 4, 5}) {
    ASSERT_TRUE(t.findKey({n}));
    t.deleteRow();
  }
  // Taken after the deletions, so the smaller size below is the work of pack.
  auto sizeBefore = fs::file_size(file);
  t.pack();
  EXPECT_LT(fs::file_size(file), sizeBefore);
  EXPECT_EQ(t.recordCount(), 7);
  std::vector<long> ns;
  for (t.first(); !t.eof(); t.next()) ns.push_back(t.field("N").asInt());
  EXPECT_EQ(ns, (std::vector<long>{0, 2, 3, 6, 7, 8, 9}));
  // In N order position 3 holds N 6. It was record 7 and is now record 4, and its memo must have
  // come along.
  t.moveToRow(3);
  EXPECT_EQ(t.recordNumber(), 4);  // renumbered
  EXPECT_EQ(t.field("NOTA").asString(), "nota 6");
  t.first();
  while (!t.isEmpty()) t.deleteRow();
  // Deleting the last row shrinks the file without a call to pack.
  EXPECT_EQ(fs::file_size(file), headerSize(file) + 1);
  EXPECT_TRUE(t.eof());
}

TEST(DbfFiles, RenameAndRemoveTakeTheMemoFileAlong) {
  TempDir dir;
  Table::create(dir / "asig.dbf", kFields, kTags);
  fill(dir / "asig.dbf", 3);
  {
    Table open(dir / "asig.dbf");
    // A shared cursor is enough to block the rename.
    EXPECT_THROW(Table::rename(dir / "asig.dbf", "AsigTemp"), Error);
  }
  Table::rename(dir / "ASIG.DBF", "AsigTemp");
  EXPECT_FALSE(fs::exists(dir / "asig.dbf"));
  EXPECT_FALSE(fs::exists(dir / "asig.dbt"));
  ASSERT_TRUE(fs::exists(dir / "AsigTemp.dbf"));
  ASSERT_TRUE(fs::exists(dir / "AsigTemp.dbt"));
  {
    Table t(dir / "asigtemp");
    t.last();
    EXPECT_EQ(t.field("NOTA").asString(), "nota 2");
  }
  Table::create(dir / "prof.dbf", kFields);
  // prof.dbf exists, and names that differ only in case count as the same table.
  EXPECT_THROW(Table::rename(dir / "asigtemp.dbf", "PROF"), Error);
  // Here the name that matches the target is the table itself, which must not be taken for a
  // clash.
  Table::rename(dir / "prof.dbf", "Prof.DBF");  // a change of letter case only
  EXPECT_TRUE(fs::exists(dir / "Prof.DBF"));
  EXPECT_FALSE(fs::exists(dir / "prof.dbf"));
  EXPECT_TRUE(Table::remove(dir / "ASIGTEMP"));
  EXPECT_FALSE(fs::exists(dir / "AsigTemp.dbf"));
  EXPECT_FALSE(fs::exists(dir / "AsigTemp.dbt"));
  // Removing a table that does not exist returns false and does not throw.
  EXPECT_FALSE(Table::remove(dir / "asigtemp.dbf"));
}

TEST(DbfFiles, CreateReplacesAClosedTableInItsOwnSpellingButNotAnOpenOne) {
  TempDir dir;
  Table::create(dir / "ASIG.DBF", kFields);
  fill(dir / "ASIG.DBF", 4);
  {
    Table open(dir / "asig.dbf");
    std::string before = readFileBytes(dir / "ASIG.DBF");
    EXPECT_THROW(Table::create(dir / "Asig", {charField("X", 1)}), Error);
    EXPECT_EQ(readFileBytes(dir / "ASIG.DBF"), before);
  }
  Table::create(dir / "Asig", {charField("X", 1)});
  // Only Asig.dbf is left: the old spelling is gone, and the new table has no memo field and so no
  // .dbt.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // memo gone too
  Table t(dir / "asig.dbf");
  EXPECT_EQ(t.fieldCount(), 1);
  EXPECT_EQ(t.recordCount(), 0);
}

TEST(DbfFiles, TagsAreKeptWithTheTableAndExtraTagsOnlyInMemory) {
  TempDir dir;
  fs::path file = dir / "alum.dbf";
  Table::create(file, {smallIntField("N"), charField("NOMBRE", 20), charField("GRUPO", 2)}, {tag("N"), tag("NOMBRE")});
  EXPECT_THROW(Table::create(dir / "bad", {smallIntField("N")}, {tag("NADA")}), Error);
  // The expression adds a number to a text field, which is refused.
  EXPECT_THROW(Table::create(dir / "bad", {smallIntField("N"), charField("C", 2)}, {expressionTag("X", "N+C")}), Error);
  {
    Table t(file, OpenMode::Shared, {tag("GRUPO")});
    ASSERT_EQ(t.tags().size(), 3u);
    EXPECT_EQ(t.tags()[2].name, "GRUPO");
    // Tag names ignore case, as field names do.
    t.setTag("grupo");
    EXPECT_THROW(t.addTag(descendingTag("N")), Error);  // same name, other definition
    t.addTag(tag("N"));                                 // the same definition again is fine
    EXPECT_THROW(t.setTag("OPCION"), Error);
  }
  Table t(file);
  ASSERT_EQ(t.tags().size(), 2u);
  EXPECT_EQ(t.tags()[0].name, "N");
  EXPECT_EQ(t.tags()[1].name, "NOMBRE");
}

TEST(DbfFiles, BatchDefersWritesUntilItEnds) {
  TempDir dir;
  fs::path file = dir / "soluc.dbf";
  Table::create(file, {smallIntField("N")});
  Table t(file);
  auto size0 = fs::file_size(file);
  try {
    // The batch ends when it is destroyed, so the exception thrown below also ends it and the
    // posted rows are still written.
    Table::Batch batch(t);
    for (int i = 0; i < 10; ++i) {
      t.append();
      t.field("N").setInt(i);
      t.post();
    }
    EXPECT_EQ(fs::file_size(file), size0);
    EXPECT_EQ(t.rowCount(), 10);  // posted rows are in the table already
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  // Ten records of 7 bytes each: the flag and the 6 of N. size0 already counts the end mark.
  EXPECT_EQ(fs::file_size(file), size0 + 10 * 7);
  EXPECT_EQ(static_cast<unsigned char>(readFileBytes(file)[4]), 10);
}
