// Qt's own texts in Spanish once the programs install its translations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "platform/ui/traducciones_qt.h"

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
  // The other tests of this program keep Qt's own texts.
  QCoreApplication::removeTranslator(t);
  delete t;
}

}  // namespace
}  // namespace vardes::ui
