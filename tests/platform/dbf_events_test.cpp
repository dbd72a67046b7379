// Row events and guards: new-row defaults before the row is visible, silent aborts,
// posting rules, and guards restored on every way out.
#include <gtest/gtest.h>

#include "platform/dbf/guard.h"
#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::readFileBytes;
using vardes::test::TempDir;

namespace {

class DbfEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(file_, {smallIntField("N"), smallIntField("ID"), charField("ABREV", 10), smallIntField("POND")},
                  {tag("N"), tag("ABREV")});
    t_.open(file_);
    list_.open(file_);  // a second cursor, as a lookup list on the same file
    list_.setTag("ABREV");
  }
  void addRow(const char* abrev) {
    ASSERT_TRUE(t_.append());
    t_.field("ABREV").setString(abrev);
    ASSERT_TRUE(t_.post());
  }

  TempDir dir_;
  fs::path file_ = dir_ / "nomasg.dbf";
  Table t_, list_;
};

}  // namespace

TEST_F(DbfEvents, NewRowHookSetsDefaultsBeforeTheRowIsVisible) {
  addRow("LEN");
  int seenByOthers = -1;
  t_.events.newRecord = [&](Table& t) {
    seenByOthers = list_.rowCount();
    t.field("N").setInt(t.rowCount() + 1);
    t.field("POND").setInt(1);
  };
  ASSERT_TRUE(t_.append());
  EXPECT_EQ(seenByOthers, 1);
  EXPECT_EQ(t_.field("N").asInt(), 2);  // the defaults are there while the row is edited
  EXPECT_EQ(t_.field("POND").asInt(), 1);
  EXPECT_EQ(list_.rowCount(), 1);
  t_.field("ABREV").setString("MAT");
  ASSERT_TRUE(t_.post());
  ASSERT_TRUE(list_.findKey({"MAT"}));
  EXPECT_EQ(list_.field("N").asInt(), 2);
  EXPECT_EQ(list_.field("POND").asInt(), 1);

  // Defaults alone do not keep a row: moving away drops it.
  ASSERT_TRUE(t_.append());
  t_.first();
  EXPECT_EQ(t_.recordCount(), 2);
}

TEST_F(DbfEvents, NewRowHookCanAbandonRefuseOrPostTheRow) {
  addRow("LEN");
  t_.events.newRecord = [](Table& t) { t.first(); };  // abandoning: move away untouched
  EXPECT_FALSE(t_.append());
  t_.events.newRecord = [](Table&) { throw Abort(); };  // refusing
  EXPECT_FALSE(t_.append());
  EXPECT_EQ(t_.state(), Table::State::Browse);
  t_.events.beforeInsert = [](Table&) { throw Abort(); };
  EXPECT_FALSE(t_.append());
  EXPECT_EQ(t_.recordCount(), 1);

  t_.events.beforeInsert = nullptr;
  t_.events.newRecord = [](Table& t) {  // stores the row itself, as the teacher rule does
    t.field("ABREV").setString("10");
    t.post();
  };
  EXPECT_TRUE(t_.append());
  EXPECT_EQ(t_.state(), Table::State::Browse);
  EXPECT_EQ(t_.recordCount(), 2);
  EXPECT_EQ(t_.field("ABREV").asString(), "10");
}

TEST_F(DbfEvents, BeforeDeleteCanAbortSilentlyAndKeepTheRow) {
  addRow("*");
  addRow("MAT");
  int afterDeletes = 0;
  t_.events.beforeDelete = [](Table& t) {
    if (t.field("ABREV").asString() == "*") throw Abort();
  };
  t_.events.afterDelete = [&](Table&) { ++afterDeletes; };
  std::string bytes = readFileBytes(file_);
  t_.first();
  EXPECT_FALSE(t_.deleteRow());
  EXPECT_EQ(t_.field("ABREV").asString(), "*");
  EXPECT_EQ(readFileBytes(file_), bytes);
  EXPECT_EQ(afterDeletes, 0);
  t_.next();
  EXPECT_TRUE(t_.deleteRow());
  EXPECT_EQ(afterDeletes, 1);
  EXPECT_EQ(list_.rowCount(), 1);
  EXPECT_TRUE(list_.findKey({"*"}));
}

TEST_F(DbfEvents, BeforePostCanRefuseADuplicateAndKeepTheRowInEdit) {
  addRow("MAT");
  int afterPosts = 0;
  t_.events.beforePost = [&](Table& t) {
    if (t.state() == Table::State::Insert && list_.findKey({t.field("ABREV").asString()})) throw Abort();
  };
  t_.events.afterPost = [&](Table& t) {
    ++afterPosts;
    EXPECT_EQ(t.state(), Table::State::Browse);  // the stored row is current
  };
  ASSERT_TRUE(t_.append());
  t_.field("ABREV").setString("MAT");
  EXPECT_FALSE(t_.post());
  EXPECT_EQ(t_.state(), Table::State::Insert);
  EXPECT_EQ(t_.field("ABREV").asString(), "MAT");
  EXPECT_THROW(t_.next(), Abort);  // a move that must post reports the refusal
  EXPECT_EQ(t_.state(), Table::State::Insert);
  t_.field("ABREV").setString("LEN");
  EXPECT_TRUE(t_.post());
  EXPECT_EQ(afterPosts, 1);
  EXPECT_EQ(t_.recordCount(), 2);
}

TEST_F(DbfEvents, MovingAwayPostsAModifiedRow) {
  ASSERT_TRUE(t_.append());
  t_.field("ABREV").setString("FIS");
  t_.setTag("N");  // changing the order posts the pending row, as moving does
  EXPECT_EQ(t_.state(), Table::State::Browse);
  EXPECT_TRUE(list_.findKey({"FIS"}));
  t_.edit();
  t_.field("POND").setInt(3);
  t_.first();
  EXPECT_EQ(list_.field("POND").asInt(), 3);
}

TEST_F(DbfEvents, GuardIsRestoredOnEveryWayOut) {
  int copying = 0;
  t_.events.newRecord = [&](Table& t) {
    if (copying) return;  // rows written by code get no defaults
    t.field("POND").setInt(1);
  };
  // Bulk copy that may stop early or fail part way.
  auto copy = [&](int rows, int stopAt, int failAt) {
    Guard guard(copying, 1);
    for (int i = 0; i < rows; ++i) {
      if (i == stopAt) return;
      t_.append();
      t_.field("N").setInt(i == failAt ? 1000000 : i);  // does not fit N(6): throws
      t_.post();
    }
  };
  copy(3, -1, -1);
  EXPECT_EQ(copying, 0);
  copy(5, 2, -1);
  EXPECT_EQ(copying, 0);
  EXPECT_THROW(copy(5, -1, 3), Error);
  EXPECT_EQ(copying, 0);
  t_.cancel();
  EXPECT_EQ(t_.recordCount(), 3 + 2 + 3);
  for (t_.first(); !t_.eof(); t_.next()) EXPECT_TRUE(t_.field("POND").isNull());
  {
    Guard outer(copying, 1);
    { Guard inner(copying, 1); }
    EXPECT_EQ(copying, 1);  // the inner guard puts back what it found
  }
  EXPECT_EQ(copying, 0);
  bool flag = false;
  try {
    Guard g(flag, true);
    throw Abort();
  } catch (const Abort&) {
  }
  EXPECT_FALSE(flag);
}
