// Tag order, keyed search, ranges, filters and bookmarks on a few thousand rows with
// duplicate keys, checked against std::stable_sort of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::TempDir;

namespace {

// The test's own copy of a table row. Deleted rows stay in rows_ with live set to false, so a
// record number keeps pointing at the same element.
struct Row {
  long rec;  // dBase record number
  std::string turno, nivel, curso, grupo;
  int n;
  double nota;
  bool live = true;
  // Builds the TNCG key by filling each value with spaces to its field width, 1+5+3+1 = 10
  // characters. D, ESO, 2, B gives "DESO  2  B". The widths must match the fields created in
  // SetUp.
  std::string tncg() const {
    auto pad = [](std::string s, std::size_t w) {
      s.resize(w, ' ');
      return s;
    };
    return pad(turno, 1) + pad(nivel, 5) + pad(curso, 3) + pad(grupo, 1);
  }
};

// File has no case of its own in the comparator of expected(), which then treats all rows as equal
// and leaves them in record order.
enum class By { File, Tncg, N, NDesc, NivelDesc };

class DbfOrder : public ::testing::Test {
 protected:
  // Adds 3000 rows in a batch, deletes or changes some of them, then adds 100 more outside the
  // batch, so the tags have to follow inserts, deletes and key changes. rows_ is updated at each
  // step.
  void SetUp() override {
    Table::create(dir_ / "grup.dbf",
                  {charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1),
                   smallIntField("N"), floatField("NOTA")},
                  {expressionTag("TNCG", "TURNO+NIVEL+CURSO+GRUPO"), tag("N"), expressionTag("NDESC", "N", true),
                   expressionTag("NIVELD", "NIVEL", true), TagDef{"NIVELU", "NIVEL", false, true}});
    t_.open(dir_ / "grup.dbf");
    // Every tag in use from the start: kept up to date while rows change, not only
    // built on first use (reopening below checks that way).
    for (const char* name : {"N", "NDESC", "NIVELD", "NIVELU", "TNCG"}) t_.setTag(name);
    {
      // The inner block ends the batch before the deletes and edits begin.
      Table::Batch batch(t_);
      for (int i = 0; i < 3000; ++i) add();
    }
    // Deleted rows and changed keys after the tags were built.
    t_.setTag("");
    for (Row& r : rows_) {
      // The delete is tested first, so record 91, a multiple of both 7 and 13, is deleted and not
      // edited. Of the first 3000 rows 428 go, which leaves 2672 live once the last 100 are added.
      if (r.rec % 7 == 0) {
        ASSERT_TRUE(t_.gotoBookmark(markOf(r)));
        ASSERT_TRUE(t_.deleteRow());
        r.live = false;
      } else if (r.rec % 13 == 0) {
        ASSERT_TRUE(t_.gotoBookmark(markOf(r)));
        t_.edit();
        r.n = pick(-40, 120);
        // CFGM comes only from this edit, as add() does not offer it. A tag that finds it has
        // taken in a changed key.
        r.nivel = pickOf({"ESO", "BACH", "FP", "CFGM"});
        t_.field("N").setInt(r.n);
        t_.field("NIVEL").setString(r.nivel);
        ASSERT_TRUE(t_.post());
      }
    }
    for (int i = 0; i < 100; ++i) add();
  }

  // Both ends are included: for -40 and 120 the remainder is taken by 161, giving 0 to 160 before
  // lo is added. hi must not be below lo, or the divisor could be zero.
  int pick(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1)); }
  // The list must hold at least one option, since pick() would otherwise divide by zero.
  std::string pickOf(std::initializer_list<const char*> options) {
    return *(options.begin() + pick(0, static_cast<int>(options.size()) - 1));
  }

  void add() {
    Row r;
    r.turno = pickOf({"D", "T"});
    r.nivel = pickOf({"ESO", "BACH", "FP"});
    r.curso = pickOf({"1", "2", "3"});
    r.grupo = pickOf({"A", "B", "C"});
    r.n = pick(-40, 120);
    // Two decimals from 0.00 to 10.00. The edit test relies on this limit when it writes 77.5 as a
    // value no other row can have.
    r.nota = pick(0, 1000) / 100.0;
    ASSERT_TRUE(t_.append());
    t_.field("TURNO").setString(r.turno);
    t_.field("NIVEL").setString(r.nivel);
    t_.field("CURSO").setString(r.curso);
    t_.field("GRUPO").setString(r.grupo);
    t_.field("N").setInt(r.n);
    t_.field("NOTA").setDouble(r.nota);
    ASSERT_TRUE(t_.post());
    // The number is read after the post and must be one more than the rows held so far. row() and
    // markOf() depend on that match.
    r.rec = t_.recordNumber();
    ASSERT_EQ(r.rec, static_cast<long>(rows_.size()) + 1);
    rows_.push_back(r);
  }

  // Takes a bookmark from the table's first visible row and replaces its record, which counts from
  // 0 while Row::rec counts from 1. Calling it moves the cursor, so callers go to the bookmark
  // straight afterwards.
  Bookmark markOf(const Row& r) {
    t_.first();
    Bookmark b = t_.bookmark();
    b.record = static_cast<std::uint32_t>(r.rec - 1);
    return b;
  }

  // Record numbers of the live rows accepted by `keep`, in the order `by`.
  template <class Keep>
  std::vector<long> expected(By by, Keep keep) const {
    // Filled in record order, which the stable sort below then keeps among equal keys.
    std::vector<Row> live;
    for (const Row& r : rows_)
      if (r.live && keep(r)) live.push_back(r);
    auto cmp = [by](const Row& a, const Row& b) {
      switch (by) {
        case By::Tncg:
          return a.tncg() < b.tncg();
        case By::N:
          return a.n < b.n;
        case By::NDesc:
          return a.n > b.n;
        case By::NivelDesc:
          // Characters 1 to 5 of the padded key are NIVEL, so the comparison sees the field with
          // its spaces, as stored.
          return a.tncg().substr(1, 5) > b.tncg().substr(1, 5);
        default:
          return false;
      }
    };
    // Rows with equal keys stay in ascending record order, under the descending orders too: only
    // the keys are reversed, not the duplicates.
    std::stable_sort(live.begin(), live.end(), cmp);
    std::vector<long> out;
    for (const Row& r : live) out.push_back(r.rec);
    return out;
  }
  std::vector<long> expected(By by) const {
    return expected(by, [](const Row&) { return true; });
  }

  std::vector<long> walk() {
    std::vector<long> out;
    for (t_.first(); !t_.eof(); t_.next()) out.push_back(t_.recordNumber());
    return out;
  }
  // Collected from last to first and then reversed, so the result can be compared with the same
  // list as walk().
  std::vector<long> walkBack() {
    std::vector<long> out;
    for (t_.last(); !t_.bof(); t_.prior()) out.push_back(t_.recordNumber());
    std::reverse(out.begin(), out.end());
    return out;
  }
  const Row& row(long rec) const { return rows_[static_cast<std::size_t>(rec - 1)]; }

  // Declared before the table, so the table is destroyed first, while its directory object still
  // exists.
  TempDir dir_;
  Table t_;
  std::vector<Row> rows_;
  // The fixed seed gives the same rows on each run. One more or one fewer draw changes all the
  // values drawn after it.
  std::mt19937 rng_{12345};
};

}  // namespace

TEST_F(DbfOrder, WalksInTagOrderLikeAStableSort) {
  struct Case {
    const char* tag;
    By by;
  };
  // "ndesc" is in lower case on purpose of the check: the tag was created as NDESC and must be
  // found whatever the case.
  for (const Case& c : {Case{"", By::File}, Case{"TNCG", By::Tncg}, Case{"N", By::N}, Case{"ndesc", By::NDesc},
                        Case{"NIVELD", By::NivelDesc}}) {
    t_.setTag(c.tag);
    std::vector<long> want = expected(c.by);
    // Guards against comparing two nearly empty lists; the fixture leaves 2672 live rows.
    ASSERT_GT(want.size(), 2500u);
    EXPECT_EQ(walk(), want) << c.tag;
    EXPECT_EQ(walkBack(), want) << c.tag;
    // Reopened: the stored tags are rebuilt from the file.
    Table again(dir_ / "GRUP.DBF");
    again.setTag(c.tag);
    std::vector<long> seen;
    for (again.first(); !again.eof(); again.next()) seen.push_back(again.recordNumber());
    EXPECT_EQ(seen, want) << c.tag << " after reopening";
  }
}

TEST_F(DbfOrder, UniqueTagShowsTheFirstRowOfEachKey) {
  t_.setTag("NIVELU");
  std::vector<long> want;
  // The values are listed in ascending key order, the order the tag should show. Each contributes
  // its live row with the lowest record number, and a value without live rows is skipped.
  for (const char* nivel : {"BACH", "CFGM", "ESO", "FP"}) {
    auto all = expected(By::File, [&](const Row& r) { return r.nivel == nivel; });
    if (!all.empty()) want.push_back(all.front());
  }
  EXPECT_EQ(walk(), want);
}

TEST_F(DbfOrder, FindKeyExactAndOnPartialKeys) {
  t_.setTag("TNCG");
  struct Case {
    Key key;
    std::string prefix;  // of TURNO+NIVEL+CURSO+GRUPO, padded
  };
  // Each prefix spells out its key with every given field padded in full: T and BACH become "TBACH
  // ", six characters. Fields left out of the key match anything.
  for (const Case& c : {Case{{"D", "ESO", "2", "B"}, "DESO  2  B"}, Case{{"T", "BACH"}, "TBACH "}, Case{{"T"}, "T"},
                        Case{{"D", "FP", "3"}, "DFP   3  "}}) {
    auto want = expected(By::Tncg, [&](const Row& r) { return r.tncg().rfind(c.prefix, 0) == 0; });
    ASSERT_FALSE(want.empty());
    ASSERT_TRUE(t_.findKey(c.key)) << c.prefix;
    EXPECT_EQ(t_.recordNumber(), want.front()) << c.prefix;
  }
  // The two failed searches below must leave the cursor on the row found last.
  long before = t_.recordNumber();
  EXPECT_FALSE(t_.findKey({"D", "ES"}));  // "ES" is padded: no partial match inside a field
  EXPECT_FALSE(t_.findKey({"X"}));
  EXPECT_EQ(t_.recordNumber(), before);
  // The tag's expression has four fields, so a fifth value is an error and not just a key that is
  // not found.
  EXPECT_THROW(t_.findKey({"D", "ESO", "1", "A", "extra"}), Error);

  for (const char* tagName : {"N", "NDESC"}) {
    t_.setTag(tagName);
    By by = std::string(tagName) == "N" ? By::N : By::NDesc;
    for (int n : {-40, 0, 17, 120}) {
      auto want = expected(by, [&](const Row& r) { return r.n == n; });
      // A value may have no live row, so the result is compared with the model instead of being
      // expected true.
      ASSERT_EQ(t_.findKey({n}), !want.empty()) << n;
      if (!want.empty()) {
        EXPECT_EQ(t_.recordNumber(), want.front());
      }
    }
    EXPECT_TRUE(t_.findKey({"17"}));  // text for a numeric tag
    EXPECT_FALSE(t_.findKey({500}));
  }
}

TEST_F(DbfOrder, FindNearestGoesToTheFirstRowNotBeforeTheKey) {
  t_.setTag("N");
  // No row holds 16.5, so the ascending tag stops at the first row of 17 or more, and the
  // descending one below at the first of 16 or less.
  EXPECT_TRUE(t_.findNearest({16.5}));
  EXPECT_EQ(t_.recordNumber(), expected(By::N, [](const Row& r) { return r.n >= 17; }).front());
  t_.setTag("NDESC");
  EXPECT_TRUE(t_.findNearest({16.5}));
  EXPECT_EQ(t_.recordNumber(), expected(By::NDesc, [](const Row& r) { return r.n <= 16; }).front());
  t_.setTag("TNCG");
  // EZ sorts after ESO and before FP, so the search passes the D rows with ESO and stops at the
  // next key.
  EXPECT_TRUE(t_.findNearest({"D", "EZ"}));
  EXPECT_EQ(t_.recordNumber(), expected(By::Tncg, [](const Row& r) { return r.tncg() >= "DEZ"; }).front());
  EXPECT_FALSE(t_.findNearest({"Z"}));  // past every key: on the last row
  EXPECT_EQ(t_.recordNumber(), expected(By::Tncg).back());
  EXPECT_FALSE(t_.eof());
}

TEST_F(DbfOrder, RangesLimitTheWalkAndTheRowCount) {
  t_.setTag("TNCG");
  // The same partial key at both ends takes in every CURSO and GRUPO under D and ESO.
  t_.setRange({"D", "ESO"}, {"D", "ESO"});
  auto want = expected(By::Tncg, [](const Row& r) { return r.turno == "D" && r.nivel == "ESO"; });
  EXPECT_EQ(walk(), want);
  EXPECT_EQ(t_.rowCount(), static_cast<int>(want.size()));
  EXPECT_FALSE(t_.findKey({"T"}));  // outside the range
  t_.setTag("N");                   // a new tag drops the range
  EXPECT_EQ(t_.rowCount(), static_cast<int>(expected(By::N).size()));
  t_.setRange({10}, {20});
  EXPECT_EQ(walk(), expected(By::N, [](const Row& r) { return r.n >= 10 && r.n <= 20; }));
  // An empty lower key leaves that end open, so the range starts at the first row of the tag.
  t_.setRange({}, {-30});
  EXPECT_EQ(walk(), expected(By::N, [](const Row& r) { return r.n <= -30; }));
  t_.setTag("NDESC");
  t_.setRange({20}, {10});  // in the tag's own order
  EXPECT_EQ(walk(), expected(By::NDesc, [](const Row& r) { return r.n >= 10 && r.n <= 20; }));
  t_.setRange({5}, {6});
  t_.cancelRange();
  EXPECT_EQ(walk(), expected(By::NDesc));
}

TEST_F(DbfOrder, PredicateFiltersCombineWithTagsAndRanges) {
  t_.setTag("TNCG");
  t_.setFilter([](const RowView& r) { return r.asDouble("NOTA") > 5.0; });
  EXPECT_EQ(walk(), expected(By::Tncg, [](const Row& r) { return r.nota > 5.0; }));
  t_.setRange({"T"}, {"T"});
  auto want = expected(By::Tncg, [](const Row& r) { return r.nota > 5.0 && r.turno == "T"; });
  EXPECT_EQ(walk(), want);
  EXPECT_EQ(walkBack(), want);
  EXPECT_EQ(t_.rowCount(), static_cast<int>(want.size()));
  // The key names no CURSO or GRUPO, so several rows can match; the one found must also pass the
  // filter.
  ASSERT_TRUE(t_.findKey({"T", "FP"}));
  EXPECT_GT(t_.field("NOTA").asDouble(), 5.0);
  // Clearing the filter leaves the range in place: the count goes up to all the live T rows, not
  // to the whole table.
  t_.clearFilter();
  EXPECT_EQ(t_.rowCount(), static_cast<int>(expected(By::Tncg, [](const Row& r) { return r.turno == "T"; }).size()));
}

TEST_F(DbfOrder, GridPositionsFollowTheVisibleOrder) {
  t_.setTag("NDESC");
  t_.setFilter([](const RowView& r) { return r.asString("GRUPO") != "C"; });
  auto want = expected(By::NDesc, [](const Row& r) { return r.grupo != "C"; });
  ASSERT_EQ(t_.rowCount(), static_cast<int>(want.size()));
  // Checks every 37th position: moving there, reading the position back, and stepping on to the
  // next row from it.
  for (std::size_t i = 0; i < want.size(); i += 37) {
    ASSERT_TRUE(t_.moveToRow(static_cast<int>(i)));
    EXPECT_EQ(t_.recordNumber(), want[i]);
    EXPECT_EQ(t_.rowIndex(), static_cast<int>(i));
    t_.next();
    if (i + 1 < want.size()) {
      EXPECT_EQ(t_.recordNumber(), want[i + 1]);
    }
  }
  EXPECT_FALSE(t_.moveToRow(static_cast<int>(want.size())));
}

TEST_F(DbfOrder, RowsReadByPositionLeaveTheCursorAndShowTheEditedRow) {
  t_.setTag("NDESC");
  t_.setFilter([](const RowView& r) { return r.asString("GRUPO") != "C"; });
  auto want = expected(By::NDesc, [](const Row& r) { return r.grupo != "C"; });
  ASSERT_TRUE(t_.moveToRow(5));
  const long here = t_.recordNumber();
  // Reading rows and bookmarks by position must leave this count alone, while clearing the filter
  // at the end must change it.
  const std::uint64_t settings = t_.settingsCount();
  for (std::size_t i = 0; i < want.size(); i += 41)
    EXPECT_EQ(t_.rowAt(static_cast<int>(i)).asInt("N"), row(want[i]).n) << i;
  EXPECT_FALSE(t_.rowAt(static_cast<int>(want.size())).valid());
  // Bookmarks by position and positions of bookmarks, both ways.
  for (std::size_t i = 0; i < want.size(); i += 53) {
    const Bookmark b = t_.bookmarkAt(static_cast<int>(i));
    EXPECT_EQ(b.record + 1, static_cast<std::uint32_t>(want[i]));
    EXPECT_EQ(t_.rowOf(b), static_cast<int>(i));
  }
  EXPECT_TRUE(t_.bookmarkAt(static_cast<int>(want.size())).empty());
  EXPECT_EQ(t_.rowOf(Bookmark{}), -1);
  EXPECT_FALSE(t_.rowAt(-1).valid());
  EXPECT_EQ(t_.recordNumber(), here);
  EXPECT_EQ(t_.settingsCount(), settings);
  // The row being edited reads with its unposted value, and only that row.
  t_.edit();
  // NOTA is in neither the tag nor the filter, so the edited row stays at position 5.
  t_.field("NOTA").setDouble(77.5);
  EXPECT_DOUBLE_EQ(t_.rowAt(5).asDouble("NOTA"), 77.5);
  EXPECT_NE(t_.rowAt(6).asDouble("NOTA"), 77.5);
  t_.cancel();
  EXPECT_DOUBLE_EQ(t_.rowAt(5).asDouble("NOTA"), row(here).nota);
  t_.clearFilter();
  EXPECT_NE(t_.settingsCount(), settings);
}

TEST_F(DbfOrder, AChangeCountIsNeverRepeatedByAnotherOpening) {
  const std::uint64_t before = t_.changeCount();
  t_.close();
  Table::emptyFile(dir_ / "grup.dbf");
  t_.open(dir_ / "grup.dbf");
  // Compared with the count taken before closing, and both are compared again after a post, so a
  // count remembered from an earlier opening cannot match by chance. rows_ no longer describes the
  // table from here on.
  const std::uint64_t emptied = t_.changeCount();
  EXPECT_NE(emptied, before);
  ASSERT_TRUE(t_.append());
  t_.field("N").setInt(1);
  ASSERT_TRUE(t_.post());
  EXPECT_NE(t_.changeCount(), emptied);
  EXPECT_NE(t_.changeCount(), before);
}

TEST_F(DbfOrder, BookmarksSurviveChangesToOtherRows) {
  t_.setTag("TNCG");
  ASSERT_TRUE(t_.findKey({"T", "FP", "2"}));
  Bookmark mark = t_.bookmark();
  long rec = t_.recordNumber();
  for (int i = 0; i < 50; ++i) add();
  int deleted = 0, edited = 0;
  for (Row& r : rows_) {
    // The marked row is left alone, so that only changes around it are tested.
    if (!r.live || r.rec == rec) continue;
    if (deleted < 30 && r.rec % 5 == 1) {
      ASSERT_TRUE(t_.gotoBookmark(markOf(r)));
      ASSERT_TRUE(t_.deleteRow());
      r.live = false;
      ++deleted;
    } else if (edited < 30 && r.rec % 5 == 2) {
      ASSERT_TRUE(t_.gotoBookmark(markOf(r)));
      t_.edit();
      // Rows moved from T to D now sort ahead of the marked row, whose key starts with T, so its
      // position in the tag shifts while its record number does not.
      t_.field("TURNO").setString("D");
      ASSERT_TRUE(t_.post());
      r.turno = "D";
      ++edited;
    }
  }
  t_.setTag("TNCG");
  // Moves away first, so that returning to the bookmark has to move the cursor.
  t_.last();
  ASSERT_TRUE(t_.gotoBookmark(mark));
  EXPECT_EQ(t_.recordNumber(), rec);
  EXPECT_EQ(t_.field("TURNO").asString(), row(rec).turno);
  t_.next();
  auto order = expected(By::Tncg);
  auto at = std::find(order.begin(), order.end(), rec);
  ASSERT_NE(at + 1, order.end());
  EXPECT_EQ(t_.recordNumber(), *(at + 1));

  // A deleted row's bookmark, and one filtered out, lead nowhere.
  ASSERT_TRUE(t_.gotoBookmark(mark));
  ASSERT_TRUE(t_.deleteRow());
  // Taken after the delete, as the cursor is then on another row; the refused bookmark must not
  // move it.
  long now = t_.recordNumber();
  EXPECT_FALSE(t_.bookmarkValid(mark));
  EXPECT_FALSE(t_.gotoBookmark(mark));
  EXPECT_EQ(t_.recordNumber(), now);
  Bookmark other = t_.bookmark();
  // This filter hides every row, so even the bookmark of a row that still exists is refused.
  t_.setFilter([](const RowView&) { return false; });
  EXPECT_FALSE(t_.gotoBookmark(other));
}
