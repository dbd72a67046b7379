// Screenshots of the launcher window under Xvfb: with an update offered, and
// during its download. Disabled in the ordinary run;
// tests/launcher/captura_lanzador.sh runs it with VARDES_CAPTURA set to the
// first PNG's name (the second gets "-descarga" before ".png").
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "tests/launcher/ui/prueba_lanzador.h"

namespace vardes::lanzador::prueba {
namespace {

using CapturaLanzador = LanzadorPrueba;

bool Capturar(const QString& archivo) {
  return QGuiApplication::primaryScreen()->grabWindow(0).save(archivo, "PNG");
}

TEST_F(CapturaLanzador, DISABLED_VentanaConActualizacion) {
  const QString salida = qEnvironmentVariable("VARDES_CAPTURA");
  ASSERT_FALSE(salida.isEmpty()) << "VARDES_CAPTURA names the PNG to write";
  QString durante = salida;
  durante.replace(".png", "-descarga.png");

  ServidorPython servicio("servidor_http.py", {"--version", "12.0.05"});
  test::writeFileBytes(cuenta / "VWT12RE05G.EXE", "#!/bin/sh\nexit 0\n#" + std::string(600000, 'x'));
  ServidorPython ftp("servidor_ftp.py", {"--carpeta", cuenta.path().string(), "--pausa", "40"});
  EscribirAjustes(carpeta.path(), WebLocal(servicio.puerto()), FtpLocal(ftp.puerto()));
  test::writeFileBytes(carpeta / "vi.txt", "12.0.03");

  TFormVInter& v = Abrir();
  v.show();
  EsperarHasta([] { return false; }, 800);
  ASSERT_TRUE(Capturar(salida));

  bool hecha = false;
  QObject::connect(Hijo<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, &v, [&](int valor) {
    if (valor < 40 || hecha) return;
    hecha = true;
    EsperarHasta([] { return false; }, 200);
    EXPECT_TRUE(Capturar(durante));
  });
  Boton("BActualiza")->click();
  EXPECT_TRUE(hecha);
}

}  // namespace
}  // namespace vardes::lanzador::prueba
