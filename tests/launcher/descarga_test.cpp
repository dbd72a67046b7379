// The update download from an FTP account started on the loopback interface:
// only a whole file ever takes the installer's place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "launcher/descarga.h"
#include "tests/launcher/apoyo/servidores.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador {
namespace {

using prueba::ServidorPython;

// The same name is used in the account and in the local folder, while the contents differ, so
// reading the local file tells whether it was replaced.
constexpr const char* kNombre = "VWT12RE05G.EXE";
constexpr const char* kViejo = "instalador anterior";

// The SHA-256 of `bytes` by the system's sha256sum, in lower-case hexadecimal.
std::string Sha256(const std::string& bytes) {
  test::TempDir d;
  test::writeFileBytes(d / "f", bytes);
  // The system tool gives a sum that does not depend on the launcher's own code. It prints the sum
  // first and then the file name, so the first 64 characters are enough.
  const std::string orden = "sha256sum '" + (d / "f").string() + "' > '" + (d / "suma").string() + "'";
  EXPECT_EQ(std::system(orden.c_str()), 0);
  return test::readFileBytes(d / "suma").substr(0, 64);
}

std::string Contenido(std::size_t n) {
  std::string s(n, '\0');
  // 131 is odd, so any 256 bytes in a row within one block of 977 take every value, line ends and
  // zeros included, and a transfer that altered them would show. The i / 977 term shifts the
  // pattern from block to block, so misplaced pieces show too: byte 1 is 131, and byte 977 is 244
  // where it would otherwise be 243.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
  return s;
}

class DescargaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFileBytes(cuenta / kNombre, instalador);
    test::writeFileBytes(local / kNombre, kViejo);
  }
  // Runs one download against a server of its own. `otros` replaces only the user and password,
  // never the address. A caller that passes its own `aviso` leaves `avisos` unfilled, since only
  // the default callback records the progress.
  Descarga Descargar(const std::vector<std::string>& opciones, const AjustesFtp* otros = nullptr,
                     const AvisoDescarga& aviso = nullptr, const Esperado& esperado = {}) {
    std::vector<std::string> args{"--carpeta", cuenta.path().string()};
    args.insert(args.end(), opciones.begin(), opciones.end());
    ServidorPython ftp("servidor_ftp.py", args);
    AjustesFtp a = prueba::FtpLocal(ftp.puerto());
    if (otros) {
      a.usuario = otros->usuario;
      a.clave = otros->clave;
    }
    return DescargarActualizacion(
        a, nombre, local.path(), aviso ? aviso : [this](long long r, long long t) {
          avisos.emplace_back(r, t);
          // True lets the download go on; false interrupts it.
          return true;
        }, esperado);
  }
  // What every failed download has to leave: a reason, the old installer byte for byte, and no
  // temporary file. The local folder must hold the old installer beforehand.
  void EsperarIntacto(const Descarga& d) {
    EXPECT_FALSE(d.completa);
    EXPECT_FALSE(d.motivo.empty());
    EXPECT_EQ(test::readFileBytes(local / kNombre), kViejo);
    EXPECT_TRUE(prueba::Ocultos(local.path()).empty());
  }

  test::TempDir cuenta, local;
  std::string instalador = Contenido(300000);
  std::string nombre = kNombre;
  std::vector<std::pair<long long, long long>> avisos;
};

TEST_F(DescargaTest, WholeFileReplacesTheOldOneAndCanBeStarted) {
  const Descarga d = Descargar({});
  ASSERT_TRUE(d.completa) << d.motivo;
  EXPECT_EQ(d.tamanoAnunciado, 300000);
  EXPECT_EQ(d.recibidos, 300000);
  EXPECT_EQ(d.archivo, local / kNombre);
  EXPECT_EQ(test::readFileBytes(local / kNombre), instalador);
  struct stat st {};
  ASSERT_EQ(::stat((local / kNombre).c_str(), &st), 0);
  // The installer has to be executable once in place, while an unfinished file must not be.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_TRUE(prueba::Ocultos(local.path()).empty());
  ASSERT_FALSE(avisos.empty());
  // The last notice reports the full size, so a progress display ends at its total.
  EXPECT_EQ(avisos.back(), std::make_pair(300000LL, 300000LL));
}

TEST_F(DescargaTest, WithoutAnySizeOrSumAFileThatMayBeCutIsNotTaken) {
  // The server gives no size and cuts the transfer half way: nothing shows
  // that the file is whole, so it does not take the installer's place.
  for (const std::vector<std::string>& opciones :
       {std::vector<std::string>{"--sin-size", "--truncar", "150000"}, std::vector<std::string>{"--sin-size"}}) {
    const Descarga d = Descargar(opciones);
    // -1 means the size is unknown. The second round sends the whole file and it is refused all
    // the same, because nothing proves it whole.
    EXPECT_EQ(d.tamanoAnunciado, -1);
    EXPECT_NE(d.motivo.find("no se puede comprobar que llegó entero"), std::string::npos) << d.motivo;
    EsperarIntacto(d);
    for (const auto& [recibidos, tamano] : avisos) EXPECT_EQ(tamano, -1);
  }
}

TEST_F(DescargaTest, SizeOrSumFromTheVersionPageShowsTheFileWhole) {
  // A sum that is not that of `instalador`.
  const std::string suma = "44b4e2ff0a2f9ef1c7bd3dd1ad1f4b38cf3a3b5fce0d7c8ba3d8e67fcc6e4bd5";
  // `esperado` holds the size and sum from the version page, with -1 and an empty text for
  // unknown. Either one is enough to accept a file when the server gives no size. Whatever is
  // known has to agree: 299999 from the page against 300000 from the server is refused, although
  // the transfer itself is whole.
  struct Caso {
    const char* que;
    std::vector<std::string> opciones;
    Esperado esperado;
    const char* motivo;  // empty: taken
  } casos[] = {
      {"page size", {"--sin-size"}, {300000, ""}, ""},
      {"page sum", {"--sin-size"}, {-1, Sha256(instalador)}, ""},
      {"both, server size too", {}, {300000, Sha256(instalador)}, ""},
      {"cut, page size", {"--sin-size", "--truncar", "1000"}, {300000, ""}, "llegaron 1000 bytes y la página"},
      {"cut, page sum", {"--sin-size", "--truncar", "1000"}, {-1, Sha256(instalador)}, "SHA-256"},
      {"another file, server size", {}, {-1, suma}, "no coincide con la suma SHA-256"},
      {"sizes disagree", {}, {299999, ""}, "la página de versiones anuncia 299999"},
  };
  for (const auto& c : casos) {
    // Put back in each round, because the accepted rows replace it and EsperarIntacto looks for
    // the old content.
    test::writeFileBytes(local / kNombre, kViejo);
    const Descarga d = Descargar(c.opciones, nullptr, nullptr, c.esperado);
    if (std::string(c.motivo).empty()) {
      EXPECT_TRUE(d.completa) << c.que << ": " << d.motivo;
      EXPECT_EQ(test::readFileBytes(local / kNombre), instalador) << c.que;
      continue;
    }
    EXPECT_NE(d.motivo.find(c.motivo), std::string::npos) << c.que << ": " << d.motivo;
    EsperarIntacto(d);
  }
}

TEST_F(DescargaTest, FailuresLeaveTheInstalledFileAndSayWhy) {
  // Only the user and password are taken from here; Descargar fills in the server and port.
  const AjustesFtp claveMala = [] {
    AjustesFtp a;
    a.usuario = "prueba";
    a.clave = "otra";
    return a;
  }();
  struct Caso {
    const char* que;
    std::vector<std::string> opciones;
    const char* archivo;
    const AjustesFtp* cuenta;
    const char* motivo;
  } casos[] = {
      {"truncated", {"--truncar", "1000"}, kNombre, nullptr, "incompleta: llegaron 1000 de 300000 bytes"},
      {"truncated to nothing", {"--truncar", "0"}, kNombre, nullptr, "llegaron 0 de 300000 bytes"},
      {"missing file", {}, "VWT12RE06G.EXE", nullptr, "no tiene el archivo"},
      {"refused login", {}, kNombre, &claveMala, "rechazó el usuario o la contraseña"},
  };
  for (const auto& c : casos) {
    // Descargar reads the name from the fixture, so each row sets it and none inherits the one
    // before.
    nombre = c.archivo;
    const Descarga d = Descargar(c.opciones, c.cuenta);
    EXPECT_NE(d.motivo.find(c.motivo), std::string::npos) << c.que << ": " << d.motivo;
    EsperarIntacto(d);
    // The file that was asked for must not appear either, not even empty.
    EXPECT_FALSE(std::filesystem::exists(local / "VWT12RE06G.EXE")) << c.que;
  }
}

TEST_F(DescargaTest, EmptyTransferWithoutSizeIsNotTaken) {
  // With no size to compare against, zero bytes need a message of their own; when the size is
  // known the same cut is reported as "0 de 300000".
  const Descarga d = Descargar({"--sin-size", "--truncar", "0"});
  EXPECT_NE(d.motivo.find("vacío"), std::string::npos) << d.motivo;
  EsperarIntacto(d);
}

TEST_F(DescargaTest, InterruptedDownloadLeavesNothingBehind) {
  const Descarga d =
      Descargar({"--pausa", "20"}, nullptr, [](long long recibidos, long long) { return recibidos == 0; });
  EXPECT_NE(d.motivo.find("interrumpió"), std::string::npos) << d.motivo;
  EsperarIntacto(d);
}

// A launcher killed during a download leaves its hidden file, not
// executable; the next one sweeps it away and leaves the file of a download
// going on (which holds its lock) and every other file.
TEST_F(DescargaTest, FileOfAKilledDownloadIsSweptByTheNextOne) {
  {
    // Started here and not through Descargar, because the download has to run in a child process
    // that can be killed.
    ServidorPython ftp("servidor_ftp.py", {"--carpeta", cuenta.path().string(), "--pausa", "20"});
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    // SIGKILL lets no destructor run, so the partial file stays behind. The child leaves through
    // _exit, so it neither goes on with the tests nor runs its copy of the server's destructor,
    // which would end the parent's server.
    if (hijo == 0) {
      DescargarActualizacion(prueba::FtpLocal(ftp.puerto()), kNombre, local.path(), [](long long recibidos, long long) {
        if (recibidos > 0) ::raise(SIGKILL);
        return true;
      });
      ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    // Makes sure the child died by a signal and did not finish its download, which would leave
    // nothing to sweep.
    ASSERT_TRUE(WIFSIGNALED(estado));
  }
  const std::vector<std::string> dejados = prueba::Ocultos(local.path());
  ASSERT_EQ(dejados.size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat((local / dejados[0]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u) << std::oct << st.st_mode;
  // A download going on, and files of other kinds.
  const std::string enCurso = std::string(".") + kNombre + ".descarga-Abc123";
  test::writeFileBytes(local / enCurso, "a medias");
  const int fd = ::open((local / enCurso).c_str(), O_RDONLY);
  // A flock belongs to the open file, not to the process, so the sweep below meets this lock even
  // from the same process. The descriptor has to stay open until the sweep is over, since closing
  // it drops the lock.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // This name is hidden but of another kind; the next has the download suffix but no leading dot.
  // Neither may be swept.
  test::writeFileBytes(local / ".vi.txt.tmp-Xyz789", "otro");
  test::writeFileBytes(local / "instalador.descarga-Abc123", "visible");
  // Just the killed download's file goes.
  EXPECT_EQ(BarrerDescargasAbandonadas(local.path()), 1);
  EXPECT_EQ(prueba::Ocultos(local.path()), (std::vector<std::string>{enCurso, ".vi.txt.tmp-Xyz789"}));
  EXPECT_TRUE(std::filesystem::exists(local / "instalador.descarga-Abc123"));
  EXPECT_EQ(test::readFileBytes(local / kNombre), kViejo);
  ::close(fd);
}

// Another launcher sweeping the folder just as a download makes its file does
// not take the file from under it: the download goes on in a file of its own.
TEST_F(DescargaTest, ASweepAsTheFileIsMadeDoesNotLoseTheDownload) {
  int barridos = 0;
  // Called between the making of the temporary file and its locking, the moment when a sweep can
  // still take it. It sweeps only until one file has gone; otherwise the replacement file would be
  // swept in turn.
  antesDelBloqueoParaPruebas = [&](const std::filesystem::path& archivo) {
    if (barridos == 0) barridos = BarrerDescargasAbandonadas(archivo.parent_path());
  };
  const Descarga d = Descargar({});
  // The hook is global and refers to a local variable, so it is cleared before the ASSERT below
  // can leave the test.
  antesDelBloqueoParaPruebas = nullptr;
  // Proves that the first file really was swept, so the download had to start again with another.
  EXPECT_EQ(barridos, 1);
  ASSERT_TRUE(d.completa) << d.motivo;
  EXPECT_EQ(test::readFileBytes(local / kNombre), instalador);
  EXPECT_TRUE(prueba::Ocultos(local.path()).empty());
}

TEST_F(DescargaTest, ServerThatNeverAnswersTimesOut) {
  prueba::ServidorMudo mudo;
  const auto inicio = std::chrono::steady_clock::now();
  // The callback may be null. The wait is two seconds, well under the limit of five.
  const Descarga d = DescargarActualizacion(prueba::FtpLocal(mudo.puerto()), kNombre, local.path(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
  EXPECT_NE(d.motivo.find("no respondió a tiempo"), std::string::npos) << d.motivo;
  EsperarIntacto(d);
}

TEST_F(DescargaTest, RefusedConnectionAndMissingSettingsSayWhy) {
  Descarga d = DescargarActualizacion(prueba::FtpLocal(prueba::PuertoCerrado()), kNombre, local.path(), nullptr);
  EXPECT_NE(d.motivo.find("no acepta la conexión"), std::string::npos) << d.motivo;
  EsperarIntacto(d);
  // With no server set the message speaks of the settings and not of a refused connection.
  d = DescargarActualizacion(AjustesFtp{}, kNombre, local.path(), nullptr);
  EXPECT_NE(d.motivo.find("servidor de actualizaciones"), std::string::npos) << d.motivo;
  EsperarIntacto(d);
}

TEST_F(DescargaTest, NameThatLeavesTheFolderIsRefused) {
  for (const char* malo : {"", "..", "../VWT12RE05G.EXE", "sub/x.exe"}) {
    // The port is closed, so a name that got past the check would give the refused-connection
    // message. Getting "no es válido" shows that the name is judged before connecting.
    const Descarga d = DescargarActualizacion(prueba::FtpLocal(prueba::PuertoCerrado()), malo, local.path(), nullptr);
    EXPECT_NE(d.motivo.find("no es válido"), std::string::npos) << malo;
    EsperarIntacto(d);
  }
}

}  // namespace
}  // namespace vardes::lanzador
