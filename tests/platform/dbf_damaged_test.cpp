// Damaged tables are refused with a message naming the file and the fault, without
// touching the file. Also built with AddressSanitizer (test_dbf_asan).
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using vardes::test::readFileBytes;
using vardes::test::TempDir;
using vardes::test::writeFileBytes;

namespace {

// A sound table with a memo file: fields N (N 6), ABREV (C 10), NOTA (M), two tags.
struct Sample {
  // Whole images of the table and its memo file, held in memory so each case can damage its own
  // copies.
  std::string dbf, dbt;
  std::size_t headerSize = 0, recordSize = 0;
};

// The bytes are read into the result before dir goes out of scope, so nothing returned depends on
// the directory.
Sample makeSample() {
  TempDir dir;
  fs::path file = dir / "tabla.dbf";
  Table::create(file, {smallIntField("N"), charField("ABREV", 10), memoField("NOTA")}, {tag("N"), tag("ABREV")});
  {
    // The inner block closes the table before its files are read back below.
    Table t(file);
    for (int i = 0; i < 3; ++i) {
      t.append();
      t.field("N").setInt(i);
      t.field("ABREV").setString("A" + std::to_string(i));
      // 700 characters exceed one 512-byte memo block, so each note spans two.
      t.field("NOTA").setString(std::string(700, static_cast<char>('a' + i)));
      t.post();
    }
  }
  Sample s{readFileBytes(file), readFileBytes(dir / "tabla.dbt")};
  // The size is stored low byte first. Without the unsigned casts a byte of 0x80 or more would
  // turn negative where char is signed: 0x81 would count as -127 instead of 129.
  s.headerSize =
      static_cast<std::size_t>(static_cast<unsigned char>(s.dbf[8]) | static_cast<unsigned char>(s.dbf[9]) << 8);
  // Deletion flag 1, N 6, ABREV 10 and memo pointer 10 make 27 bytes.
  s.recordSize = 1 + 6 + 10 + 10;
  return s;
}

// Stores v low byte first, so 74 becomes 0x4A 0x00. It overwrites in place: b must already hold at
// + 2 bytes, and v must stay below 65536.
void put16(std::string& b, std::size_t at, std::size_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// Opens the table and reads every field of every row; returns the error, if any.
std::string openAndRead(const fs::path& file) {
  try {
    Table t(file);
    // The pass for -1 uses an empty tag name, so the rows are read even if the table has no tags.
    // The cast keeps the comparison signed; against an unsigned size -1 would become huge and the
    // loop would not run.
    for (int tag = -1; tag < static_cast<int>(t.tags().size()); ++tag) {
      t.setTag(tag < 0 ? "" : t.tags()[static_cast<std::size_t>(tag)].name);
      for (t.first(); !t.eof(); t.next())
        for (int i = 0; i < t.fieldCount(); ++i) {
          // Errors from single fields are swallowed here so that the remaining fields are still
          // read. A fault that openAndRead returns must therefore come from opening the table,
          // choosing a tag or moving between rows.
          try {
            (void)t.field(i).asString();
            (void)t.field(i).asDouble();
          } catch (const Error&) {
            // A value that is not a number: reported, never a crash.
          }
        }
    }
    return {};
  } catch (const Error& e) {
    return e.what();
  }
}

// One way to spoil the sample: apply changes the two images in place, and fault is text the
// resulting message must contain.
struct Damage {
  const char* what;
  std::function<void(std::string& dbf, std::string& dbt, const Sample& s)> apply;
  const char* fault;
};

}  // namespace

TEST(DbfDamaged, EachKindOfDamageIsRefusedAndTheFileLeftAlone) {
  const Sample s = makeSample();
  // Descriptors follow the 32-byte header at 32 bytes each, so ABREV starts at 64. The cases below
  // change its type at +11 and its width at +16.
  std::size_t field2 = 32 + 32;  // descriptor of ABREV
  // Skips the first record, then the flag, N and ABREV of the second: headerSize + 27 + 17.
  std::size_t memoOfRow2 = s.headerSize + s.recordSize + 1 + 6 + 10;
  // The offsets used are 0 for the file kind, 4 for the record count, 8 for the header size and 10
  // for the record size. A header size of 74 ends ten bytes into the second descriptor, while 128
  // ends right after the third and leaves no room for the end mark. Setting the memo image to
  // "(none)" means that no memo file is written.
  const Damage cases[] = {
      {"empty file", [](std::string& b, std::string&, const Sample&) { b.clear(); }, "shorter than the 32-byte header"},
      {"short header", [](std::string& b, std::string&, const Sample&) { b.resize(20); },
       "shorter than the 32-byte header"},
      {"header size past the end", [](std::string& b, std::string&, const Sample&) { put16(b, 8, b.size() + 100); },
       "runs past the end"},
      {"header size too small", [](std::string& b, std::string&, const Sample&) { put16(b, 8, 10); }, "too small"},
      {"record count beyond the file",
       [](std::string& b, std::string&, const Sample&) { b[4] = static_cast<char>(200); }, "record count 200"},
      {"descriptor cut by the header size",
       [](std::string& b, std::string&, const Sample&) { put16(b, 8, 32 + 32 + 10); }, "runs past the header"},
      {"descriptors without end mark", [](std::string& b, std::string&, const Sample&) { put16(b, 8, 32 + 3 * 32); },
       "no end mark"},
      {"unknown field type", [&](std::string& b, std::string&, const Sample&) { b[field2 + 11] = 'X'; },
       "unknown type 'X'"},
      {"zero width", [&](std::string& b, std::string&, const Sample&) { b[field2 + 16] = 0; }, "width 0"},
      {"record size off",
       [](std::string& b, std::string&, const Sample& muestra) { put16(b, 10, muestra.recordSize + 1); },
       "does not match the fields"},
      {"nameless field", [](std::string& b, std::string&, const Sample&) { b.replace(32, 11, 11, '\0'); },
       "has no name"},
      {"duplicate field",
       [&](std::string& b, std::string&, const Sample&) { b.replace(field2, 11, "N\0\0\0\0\0\0\0\0\0\0", 11); },
       "appears twice"},
      {"decimals beyond width", [](std::string& b, std::string&, const Sample&) { b[32 + 17] = 9; }, "decimals"},
      {"memo pointer past the memo file",
       [&](std::string& b, std::string&, const Sample&) { b.replace(memoOfRow2, 10, "      9999"); },
       "memo block 9999 is past the end of the memo file"},
      {"bad memo pointer",
       [&](std::string& b, std::string&, const Sample&) { b.replace(memoOfRow2, 10, "12ab      "); },
       "bad memo pointer"},
      {"memo file missing", [](std::string&, std::string& m, const Sample&) { m = "(none)"; }, "is missing"},
      {"memo header cut", [](std::string&, std::string& m, const Sample&) { m.resize(10); }, "memo file"},
      {"not a dBase file", [](std::string& b, std::string&, const Sample&) { b[0] = 0x30; }, "not a dBase III or IV"},
      {"tag line broken", [](std::string& b, std::string&, const Sample&) { b[b.find("N\tN\t") + 1] = 'x'; }, "tag"},
      {"tag on a missing field",
       [](std::string& b, std::string&, const Sample&) { b[b.find("ABREV\tABREV") + 10] = 'Z'; },
       "stored tag does not fit"},
  };
  for (const Damage& c : cases) {
    TempDir dir;
    // Fresh copies and a fresh directory keep the damage of one case out of the next.
    std::string dbf = s.dbf, dbt = s.dbt;
    c.apply(dbf, dbt, s);
    writeFileBytes(dir / "tabla.dbf", dbf);
    if (dbt != "(none)") writeFileBytes(dir / "tabla.dbt", dbt);
    for (int attempt = 0; attempt < 2; ++attempt) {  // refused the same way again: nothing left open
      std::string msg = openAndRead(dir / "tabla.dbf");
      // The shortened name matches both tabla.dbf and tabla.dbt, since a memo fault may name
      // either file.
      EXPECT_NE(msg.find("tabla.d"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.fault), std::string::npos) << c.what << ": " << msg;
    }
    // The comparison is with the damaged bytes, so even a well-meant repair by the reader would
    // fail here.
    EXPECT_EQ(readFileBytes(dir / "tabla.dbf"), dbf) << c.what;
    if (dbt != "(none)") {
      EXPECT_EQ(readFileBytes(dir / "tabla.dbt"), dbt) << c.what;
    }
  }
}

TEST(DbfDamaged, TruncatedAndScrambledFilesNeverCrashTheReader) {
  const Sample s = makeSample();
  TempDir dir;
  fs::path file = dir / "tabla.dbf";
  // The sound memo file is in place first and stays through the cutting loop, so those refusals
  // are due to the table file alone. The next check runs while that file does not exist yet.
  writeFileBytes(dir / "tabla.dbt", s.dbt);
  EXPECT_EQ(openAndRead(file), "table " + file.string() + " does not exist");
  for (std::size_t len = 0; len < s.dbf.size(); ++len) {
    writeFileBytes(file, s.dbf.substr(0, len));
    std::string msg = openAndRead(file);
    // Cut inside the records: refused. Only a missing end-of-file mark is harmless.
    if (len + 1 < s.dbf.size()) {
      EXPECT_FALSE(msg.empty()) << "length " << len;
    }
  }
  // The fixed seed gives the same damage on every run, so the round number in a failure is enough
  // to repeat it.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::string dbf = s.dbf, dbt = s.dbt;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) {
      // Mostly the header and memo pointers, sometimes anywhere.
      std::size_t at = rng() % 2 ? rng() % s.headerSize : rng() % dbf.size();
      // The new byte may equal the old one, so a round can leave the table sound.
      dbf[at] = static_cast<char>(rng() % 256);
    }
    // Rounds 0, 5, 10 and so on also cut the memo file, always to less than its full length.
    if (round % 5 == 0) dbt.resize(rng() % dbt.size());
    writeFileBytes(file, dbf);
    writeFileBytes(dir / "tabla.dbt", dbt);
    // The message is ignored because some damage only alters text and is harmless. What counts is
    // that the call returns; an exception other than Error would escape and fail the test.
    openAndRead(file);
    ASSERT_EQ(readFileBytes(file), dbf) << "round " << round;
    ASSERT_EQ(readFileBytes(dir / "tabla.dbt"), dbt) << "round " << round;
  }
}
