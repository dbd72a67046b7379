// What whole-file reads accept (regular files of a bounded size, never a pipe
// or a device), where atomic writes go (through symbolic links, never over a
// read-only file), and what a killed write leaves for the next one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes;
using test::readFileBytes;
using test::TempDir;
using test::writeFileBytes;

namespace {

// The names in a folder, hidden ones included.
std::vector<std::string> Nombres(const fs::path& carpeta) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(carpeta)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

double Segundos(std::chrono::steady_clock::time_point desde) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

}  // namespace

// ---------------------------------------------------------------------------
// Reads

TEST(FilesRead, OnlyRegularFilesAreReadAndNothingWaitsOnAPipe) {
  TempDir dir;
  fs::create_directories(dir / "carpeta");
  ASSERT_EQ(::mkfifo((dir / "tubo").c_str(), 0600), 0);
  struct Caso {
    const char* que;
    fs::path ruta;
    int causa;
  } casos[] = {
      {"folder", dir / "carpeta", EISDIR},
      {"pipe without a writer", dir / "tubo", files::ERROR_NO_REGULAR},
      {"endless device", "/dev/zero", files::ERROR_NO_REGULAR},
      {"empty device", "/dev/null", files::ERROR_NO_REGULAR},
      {"missing", dir / "no", ENOENT},
  };
  for (const auto& caso : casos) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string bytes = "sin tocar", error;
    EXPECT_EQ(files::readFileLimited(caso.ruta, bytes, 1 << 20, &error), caso.causa) << caso.que;
    EXPECT_EQ(bytes, "sin tocar") << caso.que;
    EXPECT_NE(error.find(caso.ruta.string()), std::string::npos) << error;
    EXPECT_NE(error.find(files::systemErrorText(caso.causa)), std::string::npos) << error;
    EXPECT_LT(Segundos(t0), 1.0) << caso.que;
    // A copy from it is refused as well, and a table does not open on it.
    EXPECT_FALSE(files::copyFile(caso.ruta, dir / "copia", true, &error)) << caso.que;
    EXPECT_FALSE(fs::exists(dir / "copia")) << caso.que;
    EXPECT_THROW({ dbf::Table t(caso.ruta); }, dbf::Error) << caso.que;
    EXPECT_LT(Segundos(t0), 1.0) << caso.que;
  }
  EXPECT_EQ(files::systemErrorText(files::ERROR_NO_REGULAR), "no es un archivo normal");
  EXPECT_EQ(files::systemErrorText(EISDIR), "es una carpeta");
}

TEST(FilesRead, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  writeFileBytes(dir / "diez", "0123456789");
  // A sparse file far beyond the usual limit costs no disk.
  {
    const int fd = ::open((dir / "enorme").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(files::LIMITE_LECTURA + 1)), 0);
    ::close(fd);
  }
  struct Caso {
    fs::path ruta;
    std::uintmax_t limite;
    int causa;
  } casos[] = {
      {dir / "diez", 10, 0},
      {dir / "diez", 9, files::ERROR_DEMASIADO_GRANDE},
      {dir / "diez", 0, files::ERROR_DEMASIADO_GRANDE},
      {dir / "enorme", files::LIMITE_LECTURA, files::ERROR_DEMASIADO_GRANDE},
  };
  for (const auto& caso : casos) {
    std::string bytes = "antes", error;
    EXPECT_EQ(files::readFileLimited(caso.ruta, bytes, caso.limite, &error), caso.causa)
        << caso.ruta << " " << caso.limite;
    EXPECT_EQ(bytes, caso.causa ? "antes" : "0123456789");
    if (caso.causa) {
      EXPECT_NE(error.find("es demasiado grande"), std::string::npos) << error;
    }
  }
  std::string bytes;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(files::readFile(dir / "enorme", bytes));
  EXPECT_LT(Segundos(t0), 1.0);
}

// ---------------------------------------------------------------------------
// Writes

TEST(FilesWrite, ALinkIsWrittenThroughToTheFileItNames) {
  TempDir dir;
  fs::create_directories(dir / "datos");
  fs::create_directories(dir / "enlaces");
  writeFileBytes(dir / "datos" / "a.dat", "viejo");
  struct Caso {
    const char* que;
    fs::path enlace;
    fs::path apunta;   // as the link holds it
    fs::path archivo;  // the file that must change
  } casos[] = {
      {"absolute link", dir / "enlaces" / "abs.dat", dir / "datos" / "a.dat", dir / "datos" / "a.dat"},
      {"relative link", dir / "enlaces" / "rel.dat", "../datos/a.dat", dir / "datos" / "a.dat"},
      {"link to a link", dir / "enlaces" / "doble.dat", "abs.dat", dir / "datos" / "a.dat"},
      {"link to a missing file", dir / "enlaces" / "nuevo.dat", "../datos/b.dat", dir / "datos" / "b.dat"},
  };
  int n = 0;
  for (const auto& caso : casos) {
    fs::create_symlink(caso.apunta, caso.enlace);
    const std::string contenido = "nuevo " + std::to_string(++n);
    std::string error;
    ASSERT_TRUE(files::writeFileAtomic(caso.enlace, contenido, &error)) << caso.que << ": " << error;
    EXPECT_TRUE(fs::is_symlink(caso.enlace)) << caso.que;
    EXPECT_EQ(fs::read_symlink(caso.enlace), caso.apunta) << caso.que;
    EXPECT_EQ(readFileBytes(caso.archivo), contenido) << caso.que;
    // A copy goes the same way.
    writeFileBytes(dir / "fuente", contenido + " copiado");
    ASSERT_TRUE(files::copyFile(dir / "fuente", caso.enlace, true, &error)) << caso.que << ": " << error;
    EXPECT_TRUE(fs::is_symlink(caso.enlace)) << caso.que;
    EXPECT_EQ(readFileBytes(caso.archivo), contenido + " copiado") << caso.que;
  }
  // No temporary file stays in either folder.
  EXPECT_EQ(Nombres(dir / "datos"), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(Nombres(dir / "enlaces"), (std::vector<std::string>{"abs.dat", "doble.dat", "nuevo.dat", "rel.dat"}));
}

TEST(FilesWrite, ATargetThatMayNotBeWrittenIsRefusedWithTheReason) {
  TempDir dir;
  writeFileBytes(dir / "solo.dat", "protegido");
  ::chmod((dir / "solo.dat").c_str(), 0444);
  fs::create_directories(dir / "carpeta.dat");
  fs::create_symlink(dir / "solo.dat", dir / "enlace.dat");
  struct Caso {
    const char* que;
    fs::path destino;
    int causa;
  } casos[] = {
      {"read-only file", dir / "solo.dat", files::ERROR_SOLO_LECTURA},
      {"link to a read-only file", dir / "enlace.dat", files::ERROR_SOLO_LECTURA},
      {"folder", dir / "carpeta.dat", EISDIR},
      {"missing folder", dir / "no" / "a.dat", ENOENT},
      {"a file as folder", dir / "solo.dat" / "a.dat", ENOTDIR},
  };
  for (const auto& caso : casos) {
    std::string error;
    int causa = 0;
    EXPECT_FALSE(files::writeFileAtomic(caso.destino, "nuevo", &error, &causa)) << caso.que;
    EXPECT_EQ(causa, caso.causa) << caso.que << ": " << error;
    EXPECT_NE(error.find(caso.destino.string()), std::string::npos) << error;
    EXPECT_NE(error.find(files::systemErrorText(caso.causa)), std::string::npos) << error;
    std::string otro;
    int otraCausa = 0;
    EXPECT_FALSE(files::checkWritable(caso.destino, &otro, &otraCausa)) << caso.que;
    EXPECT_EQ(otraCausa, caso.causa) << caso.que << ": " << otro;
  }
  EXPECT_EQ(readFileBytes(dir / "solo.dat"), "protegido");
  EXPECT_TRUE(fs::is_directory(dir / "carpeta.dat"));
  EXPECT_EQ(Nombres(dir.path()), (std::vector<std::string>{"carpeta.dat", "enlace.dat", "solo.dat"}));
  EXPECT_EQ(files::systemErrorText(files::ERROR_SOLO_LECTURA), "es de solo lectura");
  // A folder the user may not write (root may write every folder).
  if (::geteuid() != 0) {
    fs::create_directories(dir / "cerrada");
    ::chmod((dir / "cerrada").c_str(), 0555);
    int causa = 0;
    EXPECT_FALSE(files::writeFileAtomic(dir / "cerrada" / "a.dat", "x", nullptr, &causa));
    EXPECT_EQ(causa, EACCES);
    ::chmod((dir / "cerrada").c_str(), 0755);
  }
  // A writable target passes the check and leaves nothing behind.
  EXPECT_TRUE(files::checkWritable(dir / "libre.dat"));
  EXPECT_EQ(Nombres(dir.path()), (std::vector<std::string>{"carpeta.dat", "enlace.dat", "solo.dat"}));
}

// A write killed before its rename leaves its hidden temporary file; its lock
// dies with it, and the next write into that folder removes the file, whatever
// target that write has. A temporary file whose writer still runs (its lock
// held) is left alone, and so is every name that is no temporary file.
TEST(FilesWrite, TheNextWriteRemovesTheTemporaryFileOfAKilledWrite) {
  TempDir dir;
  writeFileBytes(dir / "a.dat", "original");
  const fs::path dejado = dir / ".a.dat.tmp-Xk3p9Q";
  int aviso[2];
  ASSERT_EQ(::pipe(aviso), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    // A writer in the middle of its write: temporary file made and locked.
    const int fd = ::open(dejado.c_str(), O_CREAT | O_RDWR, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "a medias", 8) != 8) ::_exit(1);
    if (::write(aviso[1], "x", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(aviso[1]);
  char c;
  ASSERT_EQ(::read(aviso[0], &c, 1), 1);
  ::close(aviso[0]);
  // Names like it that are no temporary files.
  for (const char* otro : {".a.dat.tmp-corto", "a.dat.tmp-Xk3p9Q"}) writeFileBytes(dir / otro, "ajeno");

  // Another target's write in the folder leaves the running one's file.
  ASSERT_TRUE(files::writeFileAtomic(dir / "b.dat", "otro"));
  EXPECT_TRUE(fs::exists(dejado)) << "the writer still runs";
  fs::remove(dir / "b.dat");
  ASSERT_TRUE(files::writeFileAtomic(dir / "a.dat", "segundo"));
  EXPECT_TRUE(fs::exists(dejado)) << "the writer still runs";

  ::kill(hijo, SIGKILL);
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  ASSERT_TRUE(WIFSIGNALED(estado));
  EXPECT_EQ(readFileBytes(dir / "a.dat"), "segundo");
  // Once it is gone, a write of another target removes its file.
  ASSERT_TRUE(files::writeFileAtomic(dir / "b.dat", "tercero"));
  EXPECT_EQ(readFileBytes(dir / "a.dat"), "segundo");
  EXPECT_EQ(Nombres(dir.path()), (std::vector<std::string>{".a.dat.tmp-corto", "a.dat", "a.dat.tmp-Xk3p9Q", "b.dat"}));
  // A copy over it clears them the same way.
  writeFileBytes(dejado, "otra vez");
  writeFileBytes(dir / "fuente", "copiado");
  ASSERT_TRUE(files::copyFile(dir / "fuente", dir / "a.dat"));
  EXPECT_FALSE(fs::exists(dejado));
}
