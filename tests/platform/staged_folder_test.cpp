// Sets of files written together into a folder: a commit changes the folder
// whole or not at all, also when the program dies half-way; the hidden
// folders of programs that ended go at once, those of live ones stay. And
// the Spanish text of a failure on a file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/staged_folder.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes;
using test::readFileBytes;
using test::TempDir;
using test::writeFileBytes;

namespace {

// The files of a folder and their contents (with `ocultas`, the hidden
// folders of staged files too).
std::map<std::string, std::string> Contenido(const fs::path& carpeta, bool ocultas = false) {
  std::map<std::string, std::string> c;
  for (const auto& e : fs::directory_iterator(carpeta)) {
    const std::string n = e.path().filename().string();
    if (!ocultas && n.rfind(".staging-", 0) == 0) continue;
    c[n] = e.is_directory() ? std::string("<carpeta>") : readFileBytes(e.path());
  }
  return c;
}

// Runs `f` in a child process that then ends at once, without clean-up, as a
// killed program does.
template <class F>
void EnProcesoQueMuere(F&& f) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    f();
    ::_exit(0);
  }
  int estado = 0;
  ::waitpid(pid, &estado, 0);
}

std::map<std::string, std::string> Viejos() {
  return {{"A.DBF", "viejo A"}, {"B.DBF", "viejo B"}, {"C.DBF", "viejo C"}, {"c.mdx", "indice"}};
}

void Escribir(const fs::path& carpeta, const std::map<std::string, std::string>& archivos) {
  for (const auto& [n, b] : archivos) writeFileBytes(carpeta / n, b);
}

void PrepararNuevos(const files::StagedFolder& s) {
  for (const char* n : {"A.DBF", "B.DBF", "C.DBF"}) writeFileBytes(s.path() / n, std::string("nuevo ") + n[0]);
}

const std::map<std::string, std::string> kNuevos = {{"A.DBF", "nuevo A"}, {"B.DBF", "nuevo B"}, {"C.DBF", "nuevo C"}};

}  // namespace

// A program killed in the middle of a commit (after each possible step):
// the next one that looks at the folder finds all the new files, or (killed
// before the commit began) all the old ones; never a mix, no hidden folder.
TEST(StagedFolder, ACommitCutByAKillIsCompletedWhole) {
  for (int pasos = 0; pasos <= 4; ++pasos) {
    TempDir d;
    Escribir(d.path(), Viejos());
    EnProcesoQueMuere([&] {
      files::StagedFolder s(d.path());
      PrepararNuevos(s);
      int hechos = 0;
      files::StagedFolder::afterStepForTest = [&] {
        if (++hechos == pasos) ::_exit(0);
      };
      if (pasos == 0) ::_exit(0);
      s.commit({"C.MDX"});
    });
    files::completePendingCommits(d.path());
    auto esperado = pasos == 0 ? Viejos() : kNuevos;
    EXPECT_EQ(Contenido(d.path(), true), esperado) << pasos;
  }
}

// A commit that fails half-way (a file cannot be replaced) puts back every
// file it had already replaced.
TEST(StagedFolder, ACommitThatFailsLeavesTheFolderAsItWas) {
  TempDir d;
  Escribir(d.path(), Viejos());
  fs::create_directories(d / "D.DBF" / "dentro");  // a folder in the way of the last file
  const auto antes = Contenido(d.path());
  files::StagedFolder s(d.path());
  PrepararNuevos(s);
  writeFileBytes(s.path() / "D.DBF", "nuevo D");
  std::string error;
  EXPECT_FALSE(s.commit({"c.mdx"}, &error));
  EXPECT_NE(error.find("D.DBF"), std::string::npos) << error;
  EXPECT_EQ(Contenido(d.path()), antes);
}

// The hidden folder of a program that ended goes at once; that of a live one
// stays while it lives.
TEST(StagedFolder, FoldersOfEndedProgramsGoAtOnce) {
  TempDir d;
  EnProcesoQueMuere([&] {
    files::StagedFolder s(d.path());
    writeFileBytes(s.path() / "A.DBF", "a medias");
    ::_exit(0);
  });
  fs::create_directory(d / ".staging-viejo1");  // left by an older version, without a lock
  ASSERT_EQ(Contenido(d.path(), true).size(), 2u);
  files::StagedFolder vivo(d.path());
  EXPECT_EQ(Contenido(d.path(), true).size(), 1u);
  {
    files::StagedFolder otro(d.path());
    EXPECT_TRUE(fs::exists(vivo.path()));
  }
  EXPECT_EQ(Contenido(d.path(), true).size(), 1u);
}

// Each cause of a failure on a file has one Spanish text; the file and the
// technical detail follow.
TEST(TextoError, UnTextoEnEspanolPorCausa) {
  TempDir d;
  writeFileBytes(d / "ASIGT.DBF", std::string("g") + std::string(40, '\0'));
  try {
    dbf::Table t(d / "ASIGT.DBF");
    FAIL();
  } catch (const dbf::Error& e) {
    EXPECT_EQ(TextoError(e),
              "no es una tabla dBase III ni IV (" + (d / "ASIGT.DBF").string() + ") [version byte 0x67]");
    EXPECT_EQ(TextoError(e, false), "no es una tabla dBase III ni IV [version byte 0x67]");
  }
  dbf::Table::create(d / "PROF.DBF", {dbf::charField("ABREV", 10)});
  dbf::Table abierta(d / "PROF.DBF");
  try {
    dbf::Table::create(d / "PROF.DBF", {dbf::charField("ABREV", 10)});
    FAIL();
  } catch (const dbf::Error& e) {
    EXPECT_EQ(TextoError(e).rfind("la tabla está abierta (", 0), 0u) << TextoError(e);
  }
  try {
    files::StagedFolder s(d / "no-existe");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(TextoError(e), "no existe (" + (d / "no-existe").string() + ")");
  }
}
