#include "core/ui/traducir_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <map>
#include <string>

#include "core/traduccion.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace vardes::ui {

namespace {

// The values of one section by upper-cased key (the first line of a key wins).
std::map<std::string, std::string> LeerSeccion(const IniFile& ini, const std::string& seccion) {
  std::map<std::string, std::string> valores;
  for (const std::string& linea : ini.readSectionValues(seccion)) {
    std::size_t igual = linea.find('=');
    if (igual == std::string::npos) continue;
    std::string clave = text::toUpper1252(text::trim(std::string_view(linea).substr(0, igual)));
    valores.emplace(clave, linea.substr(igual + 1));
  }
  return valores;
}

// The tab widget whose page `w` is, or null.
QTabWidget* TabDePagina(QWidget* w) {
  QWidget* padre = w->parentWidget();
  if (padre && qobject_cast<QStackedWidget*>(padre)) return qobject_cast<QTabWidget*>(padre->parentWidget());
  return nullptr;
}

// The components of a window: its descendants, without those of other windows
// (dialogs and frames it owns, which are translated on their own). Menus are
// top-level widgets in Qt but belong to their window.
void Componentes(QObject* padre, QList<QObject*>& lista) {
  for (QObject* o : padre->children()) {
    if (auto* w = qobject_cast<QWidget*>(o)) {
      if ((w->isWindow() && !qobject_cast<QMenu*>(w)) || w->property(PROPIEDAD_VENTANA).toBool()) continue;
    }
    lista.append(o);
    Componentes(o, lista);
  }
}

}  // namespace

void TraducirForm(QWidget* ventana) {
  if (!ventana || ventana->objectName().isEmpty() || !FicheroIdiomaAbierto()) return;
  const std::string nombre = ventana->objectName().toStdString();
  const std::string seccion = SeccionDeVentana(nombre);
  // Read by name for this call: the file as it is on disk now.
  IniFile ini(RutaFicheroIdioma());
  const std::map<std::string, std::string> valores = LeerSeccion(ini, seccion);
  auto buscar = [&](const QString& clave, QString& texto) {
    auto it = valores.find(text::toUpper1252(clave.toStdString()));
    if (it == valores.end()) return false;
    texto = QString::fromStdString(text::cp1252ToUtf8(it->second));
    return true;
  };

  QString texto;
  if (buscar(ventana->objectName(), texto)) ventana->setWindowTitle(texto);

  QList<QObject*> componentes;
  Componentes(ventana, componentes);
  for (QObject* o : componentes) {
    if (o->objectName().isEmpty()) continue;
    if (auto* accion = qobject_cast<QAction*>(o)) {
      if (buscar(o->objectName(), texto)) accion->setText(texto);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
      if (buscar(o->objectName(), texto)) menu->setTitle(texto);
    } else if (auto* etiqueta = qobject_cast<QLabel*>(o)) {
      if (buscar(o->objectName(), texto)) etiqueta->setText(texto);
    } else if (qobject_cast<QToolButton*>(o)) {
      continue;  // tool buttons show pictures and hints only
    } else if (auto* boton = qobject_cast<QAbstractButton*>(o)) {
      if (buscar(o->objectName(), texto)) boton->setText(texto);
    } else if (auto* grupo = qobject_cast<QGroupBox*>(o)) {
      if (buscar(o->objectName(), texto)) grupo->setTitle(texto);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      if (QTabWidget* tabs = TabDePagina(w)) {
        int i = tabs->indexOf(w);
        if (i >= 0 && buscar(o->objectName(), texto)) tabs->setTabText(i, texto);
      }
    }
  }
}

}  // namespace vardes::ui
