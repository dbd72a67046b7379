// vardes-dat as a program on bad inputs and outputs: each refused with its
// exit status and the reason, the input unchanged, nothing left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "tests/support/programa.h"
#include "tests/support/temp_dir.h"

namespace vardes {
namespace {

namespace fs = std::filesystem;

// Runs the built vardes-dat program on files made in a temporary folder, starting from the bytes
// of one fixture. Each test prepares its inputs, lists the folder, passes a table of cases to
// Comprobar and lists the folder again, so a stray output or temporary file shows up as a changed
// listing. The listing has to be taken after the inputs are made and before the first run.
const fs::path FIXTURE = fs::path(VARDES_FIXTURES) / "datos" / "dat" / "actual_O.dat";

std::vector<std::string> Nombres(const fs::path& carpeta) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(carpeta)) v.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted to make two listings
  // comparable.
  std::sort(v.begin(), v.end());
  return v;
}

struct Caso {
  const char* que;
  std::vector<std::string> args;
  int estado;
  std::string mensaje;  // part of what it says on standard error
};

// Runs one case in carpeta and checks its exit status, its message and its time. The five-second
// limit is for inputs that could keep a reader busy or waiting, such as an endless device or a
// pipe nobody writes to.
void Comprobar(const Caso& caso, const fs::path& carpeta) {
  const auto t0 = std::chrono::steady_clock::now();
  const test::Terminado t = test::ejecutarPrograma(VARDES_DAT_BIN, caso.args, carpeta);
  EXPECT_TRUE(t.salio) << caso.que;
  EXPECT_EQ(t.estado, caso.estado) << caso.que << ": " << t.errores;
  // An empty mensaje is found at position 0 of any text, so such a case checks nothing about
  // standard error.
  EXPECT_NE(t.errores.find(caso.mensaje), std::string::npos) << caso.que << ": " << t.errores;
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0) << caso.que;
}

TEST(VardesDat, WhatIsNotASoundDataSetIsRefusedWithItsReason) {
  test::TempDir dir;
  const std::string golden = test::readFileBytes(FIXTURE);
  fs::create_directories(dir / "carpeta.dat");
  // Opening a FIFO to read normally blocks until a writer appears, and none does here.
  ASSERT_EQ(::mkfifo((dir / "tubo.dat").c_str(), 0600), 0);
  // Dropping the last 100 bytes leaves the header whole, so the refusal comes from the comments
  // near the end.
  test::writeFileBytes(dir / "cortado.dat", golden.substr(0, golden.size() - 100));
  // The third number, 99999999999, has eleven digits and exceeds what 32 bits can hold.
  test::writeFileBytes(dir / "cabecera.dat",
                       "VARDES-VO.00E 5 6 99999999999 1 2 1 2 1 2 1 0 0 0 0 0 0 5 2 0 0 0 0 0 0 1 0 1 0 0 0 ");
  {
    const int fd = ::open((dir / "enorme.dat").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extending by ftruncate gives the file a size one byte over the maximum without writing any
    // data.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(TamMaximoArchivoDatos() + 1)), 0);
    ::close(fd);
  }
  const auto antes = Nombres(dir.path());
  const Caso casos[] = {
      {"endless device",
       {"info", "/dev/zero"},
       1,
       "Imposible abrir archivo. (No se puede abrir \"/dev/zero\": no es un archivo normal)"},
      {"pipe without a writer", {"info", (dir / "tubo.dat").string()}, 1, "no es un archivo normal"},
      {"folder", {"info", (dir / "carpeta.dat").string()}, 1, "es una carpeta"},
      {"cut inside the comments",
       {"info", (dir / "cortado.dat").string()},
       1,
       "Archivo incompatible. (archivo truncado en comentarios de grupos, profesores y aulas)"},
      {"header number too long",
       {"info", (dir / "cabecera.dat").string()},
       1,
       "el número 3 de la cabecera es demasiado largo para su campo"},
      {"beyond the capacities", {"info", (dir / "enorme.dat").string()}, 1, "Este archivo no cabe en la memoria."},
      {"refused input is not written",
       {"resave", (dir / "cortado.dat").string(), (dir / "nuevo.dat").string()},
       1,
       "archivo truncado"},
  };
  for (const Caso& caso : casos) Comprobar(caso, dir.path());
  // nuevo.dat would appear here if the refused resave had created its output.
  EXPECT_EQ(Nombres(dir.path()), antes);
}

TEST(VardesDat, AnOutputThatCannotBeWrittenIsRefusedAndALinkIsWrittenThrough) {
  test::TempDir dir;
  const std::string golden = test::readFileBytes(FIXTURE);
  const fs::path entrada = dir / "entrada.dat";
  test::writeFileBytes(entrada, golden);
  fs::create_directories(dir / "carpeta.dat");
  // The text differs from the data set, so an overwrite would show when the file is read back.
  test::writeFileBytes(dir / "solo.dat", "protegido");
  ::chmod((dir / "solo.dat").c_str(), 0444);
  const auto antes = Nombres(dir.path());
  const Caso casos[] = {
      {"empty output", {"resave", entrada.string(), ""}, 2, "SALIDA no puede estar vacía"},
      {"folder", {"resave", entrada.string(), (dir / "carpeta.dat").string()}, 3, "es una carpeta"},
      {"read-only file", {"resave", entrada.string(), (dir / "solo.dat").string()}, 3, "es de solo lectura"},
      {"missing folder", {"resave", entrada.string(), (dir / "no" / "x.dat").string()}, 3, "no existe"},
  };
  for (const Caso& caso : casos) Comprobar(caso, dir.path());
  EXPECT_EQ(Nombres(dir.path()), antes);
  EXPECT_EQ(test::readFileBytes(entrada), golden);
  EXPECT_EQ(test::readFileBytes(dir / "solo.dat"), "protegido");

  // Through a link to another folder, where a killed write left its
  // temporary file: the link stays, the file it names is written, and the
  // leftover goes.
  fs::create_directories(dir / "otra");
  // A relative target is resolved from the link's own folder, so this names otra/destino.dat,
  // which does not exist until the run writes it.
  fs::create_symlink("otra/destino.dat", dir / "enlace.dat");
  test::writeFileBytes(dir / "otra" / ".destino.dat.tmp-a1B2c3", "a medias");
  Comprobar({"link", {"resave", entrada.string(), (dir / "enlace.dat").string()}, 0, ""}, dir.path());
  EXPECT_TRUE(fs::is_symlink(dir / "enlace.dat"));
  // Resaving the fixture gives back the same bytes, so the output can be compared with the input
  // itself.
  EXPECT_EQ(test::readFileBytes(dir / "otra" / "destino.dat"), golden);
  // The exact list proves both that the old temporary file went and that this run left none of its
  // own.
  EXPECT_EQ(Nombres(dir / "otra"), std::vector<std::string>{"destino.dat"});
}

}  // namespace
}  // namespace vardes
