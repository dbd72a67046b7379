/*
 * Checks how Windows-style names are turned into real paths and how whole files are read, written
 * and copied. Path tests build a small folder tree, point environment variables at it and compare
 * the path that comes back; they need a file system that tells upper from lower case. File tests
 * check the bytes of the target after each success and each refusal, and some count the folder's
 * entries to catch leftover temporary files. Each test works in its own temporary folder, so they
 * share no files, only the process environment.
 */
#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes;
using test::readFileBytes;
using test::TempDir;
using test::writeFileBytes;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The value is copied into a string because the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one set to an empty string, so the destructor knows
  // whether to restore or remove it.
  bool had_ = false;
};

}  // namespace

TEST(Paths, DriveRootPathsMapUnderTheRoot) {
  TempDir root;
  EnvVar env("VARDES_ROOT", root.path().string());
  fs::create_directories(root / "vtemp");
  struct Case {
    const char* windows;
    fs::path expected;
  };
  const Case cases[] = {
      {"\\VTEMP", root / "vtemp"},  // existing folder, other case
      {"C:\\VTEMP\\Asig.dbf", root / "vtemp" / "Asig.dbf"},
      {"c:\\vardeies", root / "vardeies"},  // missing: spelling as given
      {"c:/Otro/x.txt", root / "Otro" / "x.txt"},
      {"Import\\asig.dbf", fs::path("Import") / "asig.dbf"},  // relative stays relative
  };
  for (const Case& c : cases) EXPECT_EQ(paths::mapWindowsPath(c.windows), c.expected) << c.windows;
  // The exchange folder is the same one that "\VTEMP" maps to, found here in its existing
  // lower-case spelling.
  EXPECT_EQ(paths::exchangeFolder(), root / "vtemp");
}

TEST(Paths, RootDefaultsToHomeAndWorkingFolderToVardes) {
  TempDir home;
  EnvVar h("HOME", home.path().string());
  // Both must be absent for the defaults under HOME to apply.
  unsetenv("VARDES_ROOT");
  unsetenv("VARDES_HOME");
  // The fresh home holds no such folder in any spelling, so the name keeps its capitals.
  EXPECT_EQ(paths::exchangeFolder(), home / "VTEMP");
  EXPECT_EQ(paths::vardesHome(), home / "Vardes");
  EnvVar v("VARDES_HOME", (home / "w").string());
  EXPECT_EQ(paths::vardesHome(), home / "w");
}

TEST(Paths, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  writeFileBytes(dir / "NomAsg.dbf", "x");
  EXPECT_EQ(paths::findNoCase(dir.path(), "nomasg.DBF"), dir / "NomAsg.dbf");
  EXPECT_EQ(paths::findNoCase(dir.path(), "NomAsg.dbf"), dir / "NomAsg.dbf");
  EXPECT_FALSE(paths::findNoCase(dir.path(), "prof.dbf").has_value());
  EXPECT_FALSE(paths::findNoCase(dir / "nofolder", "x").has_value());
  // Where findNoCase gives no value, this gives the path as spelled by the caller, which suits a
  // file about to be created.
  EXPECT_EQ(paths::resolveNoCase(dir.path(), "prof.dbf"), dir / "prof.dbf");
  fs::create_directories(dir / "Import");
  writeFileBytes(dir / "Import" / "ASIG.DBF", "y");
  // Every part of the path is matched, the folder as well as the file name.
  EXPECT_EQ(paths::resolvePathNoCase(dir.path(), "import/asig.dbf"), dir / "Import" / "ASIG.DBF");
}

// Several spellings of one name: all of them in byte order, whatever the
// listing order; the exact spelling wins a single lookup, else the first.
TEST(Paths, EverySpellingOfANameInByteOrder) {
  TempDir dir;
  for (const char* n : {"asig.dbf", "ASIG.DBF", "Asig.Dbf", "asig.mdx", "asigx.dbf"}) writeFileBytes(dir / n, "x");
  // A folder counts as a match too, so it appears in the expected list.
  fs::create_directories(dir / "ASIG.dbf");
  // Capitals sort before small letters in byte order: "ASIG" precedes "Asig" because 'S' is 0x53
  // and 's' is 0x73.
  const std::vector<fs::path> esperadas = {dir / "ASIG.DBF", dir / "ASIG.dbf", dir / "Asig.Dbf", dir / "asig.dbf"};
  EXPECT_EQ(paths::findAllNoCase(dir.path(), "aSiG.dBf"), esperadas);
  EXPECT_EQ(paths::findNoCase(dir.path(), "aSiG.dBf"), dir / "ASIG.DBF");
  EXPECT_EQ(paths::findNoCase(dir.path(), "Asig.Dbf"), dir / "Asig.Dbf");
  EXPECT_TRUE(paths::findAllNoCase(dir.path(), "..").empty());
  EXPECT_TRUE(paths::findAllNoCase(dir / "nofolder", "asig.dbf").empty());
}

TEST(Paths, FindsProgramsOnTheSearchPathByLowerCaseName) {
  TempDir dir;
  writeFileBytes(dir / "grupos", "#!/bin/sh\n");
  ::chmod((dir / "grupos").c_str(), 0755);
  writeFileBytes(dir / "vardes", "not executable");
  // Replaces the whole search path, so programs installed on the machine cannot affect the result;
  // the folder that does not exist is passed over.
  EnvVar env("PATH", dir.path().string() + ":/nonexistent");
  // The extension is dropped and the rest put in lower case before the search.
  EXPECT_EQ(paths::findProgram("GRUPOS.EXE"), dir / "grupos");
  EXPECT_EQ(paths::findProgram("Grupos"), dir / "grupos");
  // The file is there but has no execute permission, so it is not a program.
  EXPECT_FALSE(paths::findProgram("vardes").has_value());
  EXPECT_FALSE(paths::findProgram("../grupos").has_value());
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  // The same inside a folder whose writes are not flushed to disk.
  for (const bool sinFlush : {false, true}) {
    TempDir dir;
    // Held in an optional so that it covers just the second pass; declared after dir, it is
    // destroyed before the folder is.
    std::optional<files::UnsyncedFolder> guard;
    if (sinFlush) guard.emplace(dir.path());
    writeFileBytes(dir / "a.dat", "old contents");
    // The length is given because a plain literal would end at the zero byte: 3 + 1 + 5 = 9 bytes.
    ASSERT_TRUE(files::writeFileAtomic(dir / "a.dat", std::string("new\0bytes", 9)));
    EXPECT_EQ(readFileBytes(dir / "a.dat"), std::string("new\0bytes", 9));
    ASSERT_TRUE(files::copyFile(dir / "a.dat", dir / "b.dat", false));
    EXPECT_EQ(readFileBytes(dir / "b.dat"), std::string("new\0bytes", 9));
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
    // Just a.dat and b.dat; the iterator lists hidden names too, so a leftover temporary file
    // would make it three.
    EXPECT_EQ(entries, 2) << sinFlush;
  }
}

TEST(Files, AbandonedOrFailedWriteKeepsTheTarget) {
  TempDir dir;
  writeFileBytes(dir / "a.dat", "keep me");
  std::string error;
  EXPECT_FALSE(files::writeFileAtomic(
      dir / "a.dat",
      [](std::string& out) {
        out = "partial";
        return false;
      },
      &error));
  EXPECT_EQ(readFileBytes(dir / "a.dat"), "keep me");
  EXPECT_FALSE(files::writeFileAtomic(dir / "no" / "a.dat", "x", &error));
  EXPECT_NE(error.find("a.dat"), std::string::npos);
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, CopyIsExactAndRefusesWhatItMust) {
  TempDir dir;
  std::string bytes;
  // Since 7 is odd, the values run through all 256 bytes, zero included, before repeating; at i =
  // 37, 259 wraps to 3.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  writeFileBytes(dir / "src", bytes);
  writeFileBytes(dir / "empty", "");
  ASSERT_TRUE(files::copyFile(dir / "src", dir / "dst"));
  EXPECT_EQ(readFileBytes(dir / "dst"), bytes);
  // The target held 200000 bytes, so an empty result shows that nothing of the old contents
  // remains.
  ASSERT_TRUE(files::copyFile(dir / "empty", dir / "dst"));
  EXPECT_EQ(readFileBytes(dir / "dst"), "");

  writeFileBytes(dir / "dst", "target");
  std::string error;
  EXPECT_FALSE(files::copyFile(dir / "missing", dir / "dst", true, &error));
  EXPECT_EQ(readFileBytes(dir / "dst"), "target");
  // With false as the third argument an existing target is refused, while the same call to a new
  // name below succeeds.
  EXPECT_FALSE(files::copyFile(dir / "src", dir / "dst", false, &error));
  EXPECT_EQ(readFileBytes(dir / "dst"), "target");
  EXPECT_TRUE(files::copyFile(dir / "src", dir / "fresh", false));
  EXPECT_EQ(readFileBytes(dir / "fresh"), bytes);
}

TEST(Files, ReadReportsMissingFile) {
  TempDir dir;
  std::string bytes = "unchanged", error;
  EXPECT_FALSE(files::readFile(dir / "nope", bytes, &error));
  // A failed read must not touch the caller's string, not even to clear it.
  EXPECT_EQ(bytes, "unchanged");
  EXPECT_NE(error.find("nope"), std::string::npos);
}
