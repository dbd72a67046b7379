// Qt's own texts in Spanish once the programs install its translations.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>

#include "platform/ui/traducciones_qt.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui {
namespace {

TEST(TraduccionesQt, LosTextosDeQtSalenEnCastellano) {
  ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
  QTranslator* t = InstalarTraduccionesQt(*QCoreApplication::instance());
  ASSERT_NE(t, nullptr) << "qt6-translations-l10n is not installed";
  // The buttons of message boxes and the file dialog.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save").toStdString(), "Guardar");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").toStdString(), "&Nombre de fichero:");
  // Dates and day and month names too, whatever the system's language.
  EXPECT_EQ(QLocale().language(), QLocale::Spanish);
  EXPECT_EQ(QLocale().toString(QDate(2024, 3, 5), "dddd d MMMM").toStdString(), "martes 5 marzo");
  // The kind of a folder in the file dialogs' list.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())).toStdString(), "Carpeta");
  // A file dialog shown lists its dates in Spanish whatever the system's.
  test::TempDir carpeta;
  test::writeFileBytes(carpeta / "IES.DAT", std::string(2048, 'x'));
  const QDateTime fecha(QDate(2024, 3, 5), QTime(10, 30));
  {
    QFile f(QString::fromStdString((carpeta / "IES.DAT").string()));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
  }
  QFileDialog dialogo(nullptr, "", QString::fromStdString(carpeta.path().string()));
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.show();
  auto* lista = dialogo.findChild<QTreeView*>("treeView");
  ASSERT_NE(lista, nullptr);
  // The list is read in the background.
  (void)QTest::qWaitFor([lista] { return lista->model()->rowCount(lista->rootIndex()) == 1; }, 10000);
  ASSERT_EQ(lista->model()->rowCount(lista->rootIndex()), 1);
  const QModelIndex archivo = lista->model()->index(0, 3, lista->rootIndex());
  ASSERT_NE(dynamic_cast<DelegadoFechaArchivo*>(lista->itemDelegateForColumn(3)), nullptr);
  EXPECT_EQ(DelegadoFechaArchivo::Texto(archivo),
            QLocale(QLocale::Spanish, QLocale::Spain).toString(fecha, QLocale::ShortFormat));
  EXPECT_EQ(DelegadoFechaArchivo::Texto(archivo.siblingAtColumn(1)).toStdString(), "2,00 KiB");
  dialogo.hide();
  // The other tests of this program keep Qt's own texts.
  QCoreApplication::removeTranslator(t);
  delete t;
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace vardes::ui
