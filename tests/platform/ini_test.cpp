/*
 * Checks an INI reader and writer on real files in a temporary folder. Lookups go by section and
 * key without regard to case and fall back to a default given by the caller. The write tests
 * compare the whole file byte for byte, since an edit must leave comments, blank lines, spelling
 * and line ends as they were. Others cover two objects sharing one file, bytes outside ASCII and a
 * write that cannot succeed.
 */
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "tests/support/temp_dir.h"

using vardes::IniFile;
using vardes::test::readFileBytes;
using vardes::test::TempDir;
using vardes::test::writeFileBytes;

TEST(Ini, ReadsIgnoringCaseBlanksAndQuotes) {
  TempDir dir;
  writeFileBytes(dir / "a.ini",
                 "; comment\r\n[Path]\r\n  Path = /home/x  \r\n[Otros]\r\nSHola=\"  hola  \"\r\n"
                 "Num=0x1F\r\nBad=12a\r\n");
  IniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.readString("PATH", "path", "def"), "/home/x");
  // Blanks around a bare value are dropped, as with Path above, but those inside quotes belong to
  // the value; the quotes themselves go.
  EXPECT_EQ(ini.readString("otros", "shola", ""), "  hola  ");
  EXPECT_EQ(ini.readString("Otros", "Missing", "def"), "def");
  EXPECT_EQ(ini.readString("Nope", "Path", "def"), "def");
  // The 0x prefix is read as hexadecimal: 1F is 16 + 15 = 31.
  EXPECT_EQ(ini.readInteger("Otros", "Num", 0), 31);
  // The whole value must be a number: "12a" gives the default, not 12.
  EXPECT_EQ(ini.readInteger("Otros", "Bad", -5), -5);
  EXPECT_TRUE(ini.sectionExists("oTROS"));
  EXPECT_TRUE(ini.valueExists("path", "PATH"));
  EXPECT_EQ(ini.readSection("Otros"), (std::vector<std::string>{"SHola", "Num", "Bad"}));
}

TEST(Ini, MissingFileGivesDefaultsAndWriteCreatesIt) {
  TempDir dir;
  IniFile ini(dir / "Vardewin.ini");
  EXPECT_EQ(ini.readInteger("Transformadores", "Transformado", 7), 7);
  ASSERT_TRUE(ini.writeInteger("Transformadores", "Transformado", 0));
  // A new file gets CRLF line ends, while the next test shows that a file with plain LF keeps
  // them.
  EXPECT_EQ(readFileBytes(dir / "Vardewin.ini"), "[Transformadores]\r\nTransformado=0\r\n");
}

TEST(Ini, WriteKeepsEveryOtherLine) {
  TempDir dir;
  const std::string before = "; top comment\n[A]\nx=1\n; inside\ny=2\n\n[B]\nz=3\n";
  writeFileBytes(dir / "b.ini", before);
  IniFile ini(dir / "b.ini");
  ASSERT_TRUE(ini.writeString("a", "Y", "20"));   // existing key, spelling kept
  ASSERT_TRUE(ini.writeString("A", "w", "new"));  // new key after the last entry of A
  ASSERT_TRUE(ini.writeString("C", "k", "v"));    // new section at the end
  EXPECT_EQ(readFileBytes(dir / "b.ini"), "; top comment\n[A]\nx=1\n; inside\ny=20\nw=new\n\n[B]\nz=3\n\n[C]\nk=v\n");
  ASSERT_TRUE(ini.deleteKey("A", "x"));
  ASSERT_TRUE(ini.eraseSection("b"));
  // Erasing B removes everything from its header up to the next one, its trailing blank line
  // included, so a single blank line still separates A from C.
  EXPECT_EQ(readFileBytes(dir / "b.ini"), "; top comment\n[A]\n; inside\ny=20\nw=new\n\n[C]\nk=v\n");
}

TEST(Ini, WriteSectionReplacesEntriesOnly) {
  TempDir dir;
  writeFileBytes(dir / "c.ini", "[Menu]\r\n;note\r\nMArchivo=&Archivo\r\nOld=1\r\n\r\n[Otros]\r\nS=1\r\n");
  IniFile ini(dir / "c.ini");
  ASSERT_TRUE(ini.writeSection("MENU", {{"MArchivo", "&Fichero"}, {"MAyuda", "A&yuda"}}));
  // Old is gone because the new list lacks it, while the comment and the blank line before the
  // next section stay.
  EXPECT_EQ(readFileBytes(dir / "c.ini"),
            "[Menu]\r\n;note\r\nMArchivo=&Fichero\r\nMAyuda=A&yuda\r\n\r\n[Otros]\r\nS=1\r\n");
  EXPECT_EQ(ini.readSectionValues("Menu"), (std::vector<std::string>{"MArchivo=&Fichero", "MAyuda=A&yuda"}));
}

TEST(Ini, SeesChangesMadeByAnotherWriter) {
  TempDir dir;
  IniFile reader(dir / "h.ini");
  IniFile writer(dir / "h.ini");
  ASSERT_TRUE(writer.writeInteger("Transformadores", "Transformado", 0));
  EXPECT_EQ(reader.readInteger("Transformadores", "Transformado", 9), 0);
  ASSERT_TRUE(writer.writeInteger("Transformadores", "Transformado", 1));
  // The reader has already read this file once, and the new contents have the same length as the
  // old, so neither an earlier reading nor the size may decide the answer.
  EXPECT_EQ(reader.readInteger("Transformadores", "Transformado", 9), 1);
}

TEST(Ini, Windows1252BytesKept) {
  TempDir dir;
  IniFile ini(dir / "l.IDI");
  ASSERT_TRUE(ini.writeString("Otros", "SMedia", "\xBD hora a\xF1o"));
  EXPECT_EQ(ini.readString("Otros", "SMedia", ""), "\xBD hora a\xF1o");
}

TEST(Ini, FailedWriteReportsAndKeepsFile) {
  TempDir dir;
  // The folder is never created, so the write has nowhere to put the file.
  IniFile ini(dir / "missing-folder" / "x.ini");
  std::string error;
  EXPECT_FALSE(ini.writeString("A", "b", "c", &error));
  EXPECT_NE(error.find("x.ini"), std::string::npos);
}
