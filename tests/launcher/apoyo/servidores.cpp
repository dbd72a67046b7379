#include "tests/launcher/apoyo/servidores.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace vardes::lanzador::prueba {

namespace fs = std::filesystem;

namespace {

// Debian's interpreter, which has pyftpdlib; another python3 on the path may not.
std::string Python() {
  return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Reads the first line the child prints, waiting at most ten seconds.
std::string PrimeraLinea(int fd) {
  // Reads byte by byte, so nothing after the newline is consumed. Each byte has its own ten-second
  // limit. On timeout, end of file or error it returns what it has, perhaps nothing, which the
  // constructor then turns into port 0.
  std::string linea;
  char c = 0;
  while (linea.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0 || ::read(fd, &c, 1) != 1) break;
    linea += c;
  }
  return linea;
}

sockaddr_in Bucle(long puerto) {
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(static_cast<uint16_t>(puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return dir;
}

// Binds a TCP socket to a free loopback port; the socket and its port.
std::pair<int, long> EnlazarBucle() {
  // The caller owns the returned descriptor and has to close it.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in dir = Bucle(0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
    throw std::runtime_error("cannot bind a loopback socket");
  }
  // Port 0 let the system choose, so the real port has to be asked for after the bind.
  socklen_t largo = sizeof dir;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
  return {fd, ntohs(dir.sin_port)};
}

// The servers of the tests are reached directly, whatever proxy the machine sets.
void SinProxyEnBucle() {
  ::setenv("no_proxy", "127.0.0.1,localhost", 1);
  ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

}  // namespace

ServidorPython::ServidorPython(const std::string& guion, const std::vector<std::string>& argumentos) {
  int tubo[2];
  if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> linea{Python(), (fs::path(VARDES_PRUEBAS_LANZADOR) / guion).string()};
  linea.insert(linea.end(), argumentos.begin(), argumentos.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(tubo[1], STDOUT_FILENO);
    ::close(tubo[0]);
    ::close(tubo[1]);
    // execvp wants a null-terminated array of writable pointers. They point into the strings of
    // `linea`, which must stay unchanged until the call.
    std::vector<char*> argv;
    for (auto& s : linea) argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(tubo[1]);
  // The parent has already closed its writing end, so a child that dies, or exits with 127 because
  // there is no interpreter, shows up as end of file at once and not after ten seconds.
  const std::string primera = PrimeraLinea(tubo[0]);
  ::close(tubo[0]);
  puerto_ = std::atol(primera.c_str());
  // atol gives 0 for an empty line or for text that is no number, so a failed start lands here
  // too.
  if (pid_ < 0 || puerto_ <= 0) throw std::runtime_error("the test server " + guion + " did not start");
}

ServidorPython::~ServidorPython() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting leaves no zombie and makes sure the server has stopped writing before a test reads its
  // log.
  int estado = 0;
  ::waitpid(pid_, &estado, 0);
}

ServidorMudo::ServidorMudo() {
  std::tie(fd_, puerto_) = EnlazarBucle();
  ::listen(fd_, 16);
}

ServidorMudo::~ServidorMudo() {
  ::close(fd_);
}

long PuertoCerrado() {
  // The socket is bound only to learn a free port. It never listens, and closing it gives the port
  // back.
  const auto [fd, puerto] = EnlazarBucle();
  ::close(fd);
  return puerto;
}

AjustesWeb WebLocal(long puerto) {
  SinProxyEnBucle();
  AjustesWeb w;
  w.servidor = "127.0.0.1";
  w.puerto = puerto;
  w.paginaEco = "/clt12/nada.php";
  w.paginaVersion = "/clt12/version.php";
  // Two seconds keep the tests with a silent server below their limit of five.
  w.segundosEspera = 2;
  return w;
}

AjustesFtp FtpLocal(long puerto) {
  SinProxyEnBucle();
  AjustesFtp f;
  f.servidor = "127.0.0.1";
  f.puerto = puerto;
  f.usuario = "prueba";
  f.clave = "secreta";
  f.segundosEspera = 2;
  return f;
}

void EscribirAjustes(const fs::path& carpeta, const AjustesWeb& web, const AjustesFtp& ftp) {
  // The file has a single wait, taken from `web`; the one in `ftp` is not written.
  std::string s = "[Web]\r\nServidor=" + web.servidor + "\r\nPuerto=" + std::to_string(web.puerto) +
                  "\r\nUsuario=" + web.usuario + "\r\nClave=" + web.clave + "\r\nPaginaEco=" + web.paginaEco +
                  "\r\nPaginaVersion=" + web.paginaVersion + "\r\n[FTP]\r\nServidor=" + ftp.servidor +
                  "\r\nPuerto=" + std::to_string(ftp.puerto) + "\r\nUsuario=" + ftp.usuario + "\r\nClave=" + ftp.clave +
                  "\r\n[Red]\r\nSegundosEspera=" + std::to_string(web.segundosEspera) + "\r\n";
  test::writeFileBytes(carpeta / kArchivoAjustes, s);
}

std::vector<std::string> LineasRegistro(const fs::path& registro) {
  std::vector<std::string> lineas;
  std::ifstream in(registro);
  // A log that does not exist gives an empty list, since the first getline fails.
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  return lineas;
}

std::vector<std::string> Ocultos(const fs::path& carpeta) {
  std::vector<std::string> nombres;
  for (const auto& e : fs::directory_iterator(carpeta)) {
    const std::string n = e.path().filename().string();
    if (!n.empty() && n.front() == '.') nombres.push_back(n);
  }
  return nombres;
}

}  // namespace vardes::lanzador::prueba
