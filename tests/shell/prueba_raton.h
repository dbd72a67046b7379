#pragma once
// Test support for driving the main window as a user does: typing key by key,
// clicking widgets and tabs, and choosing a command by its tool button, by
// clicking its menu item in the open menu, or with the keyboard (Alt and the
// menu's letter, then the item's letter or the arrows).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

namespace vardes::ui::prueba {

// Types a text key by key into the widget with the focus (QTest's own typing
// knows only ASCII).
inline void Teclear(const QString& texto) {
  for (const QChar c : texto) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    const int tecla = c.toUpper().unicode();
    QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &suelta);
  }
}

inline void Clic(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
  QApplication::processEvents();
}

inline void ClicPestana(QTabWidget* t, int i) {
  QTabBar* b = t->tabBar();
  QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
  EXPECT_TRUE(QTest::qWaitFor([t, i] { return t->currentIndex() == i; }, 5000)) << "tab " << i;
}

// How a command is given.
enum class Camino { Boton, Menu, Teclado };

inline const char* NombreCamino(Camino c) {
  return c == Camino::Boton ? "botón" : c == Camino::Menu ? "menú" : "teclado";
}

// The menus from the bar down to the one that holds `accion` (empty when
// none does).
inline std::vector<QMenu*> RutaMenu(QMenuBar* barra, const QAction* accion) {
  std::vector<QMenu*> ruta;
  std::function<bool(QMenu*)> buscar = [&](QMenu* m) {
    ruta.push_back(m);
    for (QAction* a : m->actions()) {
      if (a == accion) return true;
      if (a->menu() && buscar(a->menu())) return true;
    }
    ruta.pop_back();
    return false;
  };
  for (QAction* a : barra->actions())
    if (a->menu() && buscar(a->menu())) break;
  return ruta;
}

// The item that leads from `menu` to the next step: `accion` itself or the
// submenu of the next menu of the road.
inline QAction* Paso(const std::vector<QMenu*>& ruta, std::size_t i, QAction* accion) {
  return i + 1 < ruta.size() ? ruta[i + 1]->menuAction() : accion;
}

// The letter an item's text marks with "&", or 0.
inline QChar Letra(const QAction* a) {
  const QString t = a->text();
  const qsizetype p = t.indexOf('&');
  return p >= 0 && p + 1 < t.size() && t[p + 1] != '&' ? t[p + 1].toUpper() : QChar();
}

// Waits until the menu `m` is open (a submenu opens after the style's delay,
// later still on a busy machine).
inline bool MenuAbierto(QMenu* m) {
  return QTest::qWaitFor([m] { return m->isVisible(); }, 5000);
}

// Waits until every menu of the road is closed again: the item was chosen.
inline bool MenusCerrados(const std::vector<QMenu*>& ruta) {
  return QTest::qWaitFor(
      [&ruta] {
        for (QMenu* m : ruta)
          if (m->isVisible()) return false;
        return true;
      },
      5000);
}

// Chooses `accion` of the menu bar `barra` by the mouse (the menu opened on
// the bar, then the item clicked in it) or by the keyboard (Alt and the
// menu's letter, then the item's letter where no other item of that menu
// shares it, else the arrows and Enter).
inline void ElegirEnMenu(QMenuBar* barra, QAction* accion, Camino camino) {
  const std::vector<QMenu*> ruta = RutaMenu(barra, accion);
  ASSERT_FALSE(ruta.empty()) << accion->objectName().toStdString();
  QAction* titulo = ruta.front()->menuAction();
  if (camino == Camino::Menu) {
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(titulo).center());
    for (std::size_t i = 0; i < ruta.size(); ++i) {
      QMenu* m = ruta[i];
      ASSERT_TRUE(MenuAbierto(m)) << m->objectName().toStdString();
      QAction* a = Paso(ruta, i, accion);
      QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    }
    ASSERT_TRUE(MenusCerrados(ruta)) << accion->objectName().toStdString();
    return;
  }
  QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : barra->window();
  QTest::keyClick(foco, static_cast<Qt::Key>(Letra(titulo).unicode()), Qt::AltModifier);
  for (std::size_t i = 0; i < ruta.size(); ++i) {
    QMenu* m = ruta[i];
    ASSERT_TRUE(MenuAbierto(m)) << m->objectName().toStdString();
    QAction* a = Paso(ruta, i, accion);
    const QChar letra = Letra(a);
    int iguales = 0;
    for (QAction* otra : m->actions())
      if (otra->isVisible() && !otra->isSeparator() && Letra(otra) == letra) ++iguales;
    if (!letra.isNull() && iguales == 1) {
      QTest::keyClick(m, static_cast<Qt::Key>(letra.unicode()));
    } else {
      for (int n = 0; m->activeAction() != a && n < 40; ++n) QTest::keyClick(m, Qt::Key_Down);
      ASSERT_EQ(m->activeAction(), a) << a->objectName().toStdString();
      QTest::keyClick(m, a->menu() ? Qt::Key_Right : Qt::Key_Return);
    }
  }
  ASSERT_TRUE(MenusCerrados(ruta)) << accion->objectName().toStdString();
}

}  // namespace vardes::ui::prueba
