// Edits of the week's structure made from the main window ("Parámetros
// generales", "Cambiar la estructura del horario") on a placed school of six
// days of ten periods, and what must hold after them on every road that
// reaches the same data: the school's day names, its preference clauses, its
// kept states and the parameters typed before the edit.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/preferencias.h"
#include "core/ui/form_cambio_idioma2.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/panel_pref.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/ui/form_estructura.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vista.h"
#include "solution/vistas.h"
#include "testing/synthetic_school.h"
#include "tests/shell/prueba_impresion.h"
#include "tests/shell/prueba_ventana.h"
#include "tests/support/esperar.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// The school's days as its settings name them, and its hours by the clock.
const std::vector<std::string> kDias = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado-M"};
const char* const kRelojes[] = {"8:15", "9:10", "10:05", "11:05", "11:35", "12:30", "13:25", "14:20", "15:30", "16:25"};

std::string U8(std::string_view cp1252) {
  return text::cp1252ToUtf8(cp1252);
}

// An edit of the structure dialog, and what the user does around it: `antes`
// in the parameters dialog before the structure button, `tras` after it,
// `quitado` with the dialog that names what the edit took out, then the
// parameters dialog's OK (or Cancel).
struct Edicion {
  bool dia = true;
  bool insertar = false;
  int numero = 1;         // as the list shows it
  bool cancelar = false;  // "Cancelar" in the structure dialog instead
  // The answer to the question a deletion asks before it takes classes,
  // free texts or clauses out.
  Respuesta seguir = Respuesta::Si;
};
struct Usuario {
  std::function<void(QDialog&)> antes, tras, quitado;
  bool aceptar = true;
};

class EstructuraEnVentana : public VentanaPrueba {
 protected:
  // A placed school of 6 days x 10 periods with ten-letter accented codes;
  // its settings file names its days and its hours by the clock. `ajustar`
  // changes the model before it is written.
  fs::path EscribirEscuela(const std::function<void(Modelo&)>& ajustar = {}, int grupos = 4) {
    auto m = std::make_unique<Modelo>();
    EXPECT_TRUE(ReservarMemoria(*m));
    sintetica::OpcionesEscuela o;
    o.Grupos = grupos;
    o.Profes = grupos * 3 / 2;
    o.Aulas = grupos;
    o.Dias = 6;
    o.Horas = 10;
    o.Recreo = 3;
    o.CodigosLargos = true;
    o.HorarioCompleto = true;
    sintetica::ConstruirEscuela(*m, o);
    if (ajustar) ajustar(*m);
    const fs::path dat = datos.path() / "ESCUELA.DAT";
    EXPECT_TRUE(EscribirArchivoDatos(*m, dat));
    Configuracion c;
    for (std::size_t d = 0; d < kDias.size(); ++d) text::copyToField(c.NombresDias[d], text::utf8ToCp1252(kDias[d]));
    for (int h = 0; h < 10; ++h) text::copyToField(c.TextosHoras[2 * h].Etiqueta, kRelojes[h]);
    EXPECT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(dat)));
    return dat;
  }

  // The window shown on the school.
  TMainForm& AbrirEscuela(const fs::path& dat) {
    TMainForm& v = ventana ? *ventana : Abrir();
    v.resize(1280, 800);
    v.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
    AbrirDatos(dat);
    Activar();
    return v;
  }
  void AbrirDatos(const fs::path& dat) {
    dialogos->archivosAbrir.push_back(QString::fromStdString(dat.string()));
    // The changes a case left behind are not saved: No to the question.
    if (descartar_)
      dialogos->alMostrar = [this](const DialogosPrueba::Caja& c) {
        if (c.texto.contains("ha sido modificado")) dialogos->respuestas.push_front(Respuesta::No);
      };
    Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    dialogos->alMostrar = nullptr;
    descartar_ = false;
  }
  // The data set's changes (its settings' too) are left unsaved: the next
  // open answers No to saving them.
  void Descartar() { descartar_ = true; }
  bool descartar_ = false;

  // The main window becomes the active window again, as when the user
  // comes back to it.
  void Activar() {
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QApplication::processEvents();
  }

  // "Parámetros generales", "Cambiar la estructura del horario", the edit.
  void EditarEstructura(const Edicion& e, const Usuario& u = {}) {
    dialogos->alEjecutar = [=, this](QDialog* d) -> int {
      if (auto* f = qobject_cast<TFormModifEstructHorario*>(d)) {
        if (e.cancelar) {
          f->findChild<QPushButton*>("BCancelar")->click();
          return f->result();
        }
        f->findChild<QComboBox*>(e.dia ? "CBDia" : "CBHora")->setCurrentIndex(e.numero - 1);
        dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
          if (!e.insertar && c.texto.contains(QString::fromUtf8("¿Seguir?"))) {
            preguntas.push_back(c.texto);
            dialogos->respuestas.push_front(e.seguir);
          }
        };
        f->findChild<QPushButton*>(QString(e.insertar ? "BInsertar" : "BEliminar") + (e.dia ? "Dia" : "Hora"))->click();
        dialogos->alMostrar = nullptr;
        return f->result();
      }
      if (d->objectName() == "FormParaGen") {
        if (u.antes) u.antes(*d);
        d->findChild<QPushButton*>("BEstructHor")->click();
        if (u.tras) u.tras(*d);
        // A dialog still open takes the answer; one the button closed has it.
        if (d->result() == 0) d->findChild<QPushButton*>(u.aceptar ? "BOK" : "BCancelar")->click();
        return d->result();
      }
      vistos.push_back(d->objectName().toStdString());
      if (u.quitado) u.quitado(*d);
      return QDialog::Accepted;
    };
    Accion("MParametrosGenerales")->trigger();
    dialogos->alEjecutar = nullptr;
  }

  TMarcoSoluc* Soluc() { return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data()); }
  std::vector<std::string> Nombres() {
    std::vector<std::string> v;
    for (int d = 0; d < ventana->Datos.Dias; ++d) v.push_back(U8(text::fieldView(ventana->Config.NombresDias[d])));
    return v;
  }
  // The day headings of the docked teacher timetable.
  std::vector<std::string> Cabeceras() {
    std::vector<std::string> v;
    TMarcoSoluc* m = Soluc();
    if (!m) return v;
    for (int d = 0; d < ventana->Datos.Dias; ++d) v.push_back(m->Vista(VISTA_PROFE).TextoCabecera(d + 1, 0));
    return v;
  }
  // The print of the docked teacher timetable: the preview's cells, each
  // followed by "|".
  std::string Impreso() {
    Activar();
    TMarcoSoluc* m = Soluc();
    if (!m) return {};
    m->MostrarVista(VISTA_PROFE);
    QTest::mouseClick(m->RejillaActual()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    std::vector<std::string> dialogosVistos;
    std::string impreso;
    dialogos->alEjecutar = SoloHorarioActual(dialogosVistos, [&](TFormVistaPrevia& p) {
      for (const auto& f : p.Documento().Filas)
        for (const auto& c : f.Celdas) impreso += c + "|";
    });
    Accion("MImprimir")->trigger();
    dialogos->alEjecutar = nullptr;
    return impreso;
  }
  // The day names of the rows of "Sesiones colocadas" (`nombrados`), and the
  // names `dias` gives the days with a placed class (`conClase`).
  void DiasDeLaLista(const std::vector<std::string>& dias, std::set<std::string>& nombrados,
                     std::set<std::string>& conClase) {
    Activar();
    TMarcoSoluc* m = Soluc();
    ASSERT_NE(m, nullptr);
    m->PageControl->setCurrentWidget(m->TabColocadas);
    QApplication::processEvents();
    ModeloTabla& t = m->RejillasListas[1]->Modelo();
    for (int f = 0; f < t.rowCount(); ++f) {
      const std::string dh = t.Texto(f, t.ColumnaDe("DIAHORA")).trimmed().toStdString();
      nombrados.insert(dh.substr(0, dh.rfind(" (")));
    }
    const Modelo& md = ventana->Datos;
    for (int i = 0; i <= md.UltimaSesion; ++i)
      if (md.ListaSesiones[i].Inicio >= 0)
        conClase.insert(dias.at(static_cast<std::size_t>(md.ListaSesiones[i].Inicio / md.CeldasDia())));
  }
  // The tool button's copy of the teacher timetable with the day headings
  // (its options dialog shown, active, then closed by OK), made `veces`
  // times as a user would; the cells of the clipboard's line that starts
  // with `primero`.
  std::vector<std::string> DiasCopiados(const std::string& primero, int veces) {
    Activar();
    Soluc()->MostrarVista(VISTA_PROFE);
    for (int vez = 0; vez < veces; ++vez) {
      dialogos->alEjecutar = [](QDialog* d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->findChild<QCheckBox*>("CBDias")->setChecked(true);
        d->findChild<QPushButton*>("BOK")->click();
        return d->result();
      };
      ventana->findChild<QToolButton*>("SpeedButtonCopiaClip")->click();
      dialogos->alEjecutar = nullptr;
      Activar();
    }
    std::vector<std::string> copiados;
    for (const QString& l : QGuiApplication::clipboard()->text().split('\n')) {
      const QStringList celdas = l.split('\t', Qt::SkipEmptyParts);
      if (!celdas.isEmpty() && celdas[0].trimmed().toStdString() == primero) {
        for (const QString& c : celdas) copiados.push_back(c.trimmed().toStdString());
        break;
      }
    }
    return copiados;
  }
  // The days on which line `linea` has a placed session.
  std::set<int> DiasDeLinea(int linea) {
    std::set<int> v;
    const Modelo& m = ventana->Datos;
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].IndAsig == linea && m.ListaSesiones[i].Inicio >= 0)
        v.insert(m.ListaSesiones[i].Inicio / m.CeldasDia());
    return v;
  }
  int LineaDelDia(int dia) {
    const Modelo& m = ventana->Datos;
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (m.ListaSesiones[i].Inicio >= 0 && m.ListaSesiones[i].Inicio / m.CeldasDia() == dia)
        return m.ListaSesiones[i].IndAsig;
    return -1;
  }

  test::TempDir datos;
  std::vector<std::string> vistos;
  std::vector<QString> preguntas;  // asked before a deletion
};

// --- the school's day names -------------------------------------------------

using NombresDiasTrasEstructura = EstructuraEnVentana;

// The names of the languages the last road switches between.
std::string EnIngles(const std::string& dia) {
  static const std::map<std::string, std::string> ingles = {
      {"Lunes", "Monday"},   {"Martes", "Tuesday"},  {"Miércoles", "Wednesday"}, {"Jueves", "Thursday"},
      {"Viernes", "Friday"}, {"Sábado", "Saturday"}, {"Domingo", "Sunday"}};
  const auto it = ingles.find(dia);
  return it == ingles.end() ? dia : it->second;
}

TEST_F(NombresDiasTrasEstructura, TheSchoolsDayNamesFollowTheirDaysOnEveryRoad) {
  test::writeFileBytes(programa / "English.IDI",
                       "[Otros]\r\nSLunes=Monday\r\nSMartes=Tuesday\r\nSMiercoles=Wednesday\r\nSJueves=Thursday\r\n"
                       "SViernes=Friday\r\nSSabado=Saturday\r\nSDomingo=Sunday\r\n");
  const struct {
    const char* que;
    Edicion edicion;
    std::vector<std::string> dias;  // after the edit
    int jueves;                     // where Thursday went
  } ediciones[] = {
      {"delete day 2", {true, false, 2}, {"Lunes", "Miércoles", "Jueves", "Viernes", "Sábado-M"}, 2},
      {"insert before day 3",
       {true, true, 3},
       {"Lunes", "Martes", "Día 3", "Miércoles", "Jueves", "Viernes", "Sábado-M"},
       4},
      {"delete day 1", {true, false, 1}, {"Martes", "Miércoles", "Jueves", "Viernes", "Sábado-M"}, 2},
      {"append a day",
       {true, true, 7},
       {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado-M", "Domingo"},
       3},
  };
  enum class Camino {
    DialogoCerrado,
    Pestana,
    Impresion,
    SalvarYReabrir,
    Idioma,
    TextosImpresion,
    Lista,
    Portapapeles
  };
  const std::pair<Camino, const char*> caminos[] = {{Camino::DialogoCerrado, "a dialog closed"},
                                                    {Camino::Pestana, "a tab clicked"},
                                                    {Camino::Impresion, "print"},
                                                    {Camino::SalvarYReabrir, "save and reopen"},
                                                    {Camino::Idioma, "language changed"},
                                                    {Camino::TextosImpresion, "printed words accepted"},
                                                    {Camino::Lista, "the placed-sessions list"},
                                                    {Camino::Portapapeles, "copied to the clipboard"}};
  for (const auto& e : ediciones)
    for (const auto& [camino, nombre] : caminos) {
      SCOPED_TRACE(std::string(e.que) + ", " + nombre);
      const fs::path dat = EscribirEscuela();
      AbrirEscuela(dat);
      ASSERT_EQ(Nombres(), kDias);
      const int linea = LineaDelDia(3);
      ASSERT_GE(linea, 0);
      EditarEstructura(e.edicion);
      ASSERT_EQ(ventana->Datos.Dias, static_cast<int>(e.dias.size()));
      ASSERT_TRUE(DiasDeLinea(linea).count(e.jueves));
      EXPECT_EQ(Nombres(), e.dias) << "right after the edit";

      std::vector<std::string> esperados = e.dias;
      std::string impreso;
      switch (camino) {
        case Camino::DialogoCerrado: {
          QDialog otro(ventana.get());
          otro.show();
          otro.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&otro));
          otro.close();
          Activar();
          break;
        }
        case Camino::Pestana: {
          // A floating solution window is in front; the user clicks a tab of
          // the main window's data frame.
          ventana->AbrirMarcoSoluc();
          QWidget* flotante = ventana->ListaMarcoSoluc[1].data();
          ASSERT_NE(flotante, nullptr);
          flotante->activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(flotante));
          Activar();
          auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
          ASSERT_NE(marco, nullptr);
          QTabBar* barra = marco->Paginas()->tabBar();
          QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
          QApplication::processEvents();
          flotante->close();
          break;
        }
        case Camino::Impresion: {
          impreso = Impreso();
          std::string fila;
          for (const std::string& d : esperados) fila += d + "|";
          EXPECT_NE(impreso.find(fila), std::string::npos) << impreso;
          break;
        }
        case Camino::Lista: {
          // Each row of "Sesiones colocadas" names its session's day.
          std::set<std::string> nombrados, conClase;
          DiasDeLaLista(esperados, nombrados, conClase);
          EXPECT_FALSE(conClase.empty());
          EXPECT_EQ(nombrados, conClase);
          break;
        }
        case Camino::Portapapeles: {
          // The copy made twice; the line of day names of the second.
          EXPECT_EQ(DiasCopiados(esperados[0], 2), esperados);
          break;
        }
        case Camino::SalvarYReabrir:
          Activar();
          Accion("MSalvarDatos")->trigger();
          AbrirDatos(dat);
          Activar();
          break;
        case Camino::TextosImpresion:
          // "Cambio de textos en impresión de horarios", OK without a change.
          dialogos->alEjecutar = [](QDialog* d) {
            d->findChild<QPushButton*>("BOK")->click();
            return d->result();
          };
          Accion("MCambioTextosImpHorarios")->trigger();
          dialogos->alEjecutar = nullptr;
          Activar();
          break;
        case Camino::Idioma: {
          TFormCambioIdioma2 d(*ventana, ventana->SeccionActual);
          d.findChild<QComboBox*>("ComboBoxIdiomas")->setCurrentText("english");
          d.ComboBoxIdiomasChange();
          d.BSalirClick();
          Activar();
          std::transform(esperados.begin(), esperados.end(), esperados.begin(), EnIngles);
          break;
        }
      }
      EXPECT_EQ(Nombres(), esperados);
      EXPECT_EQ(Cabeceras(), esperados);
      // The class on Thursday still reads Thursday.
      EXPECT_TRUE(DiasDeLinea(linea).count(e.jueves));
      EXPECT_EQ(Cabeceras().at(static_cast<std::size_t>(e.jueves)), camino == Camino::Idioma ? "Thursday" : "Jueves");
      // Back to the school's language for the next case.
      if (camino == Camino::Idioma) {
        TFormCambioIdioma2 d(*ventana, ventana->SeccionActual);
        d.findChild<QComboBox*>("ComboBoxIdiomas")->setCurrentText("castellano");
        d.ComboBoxIdiomasChange();
        d.BSalirClick();
      }
      Descartar();
    }
}

// A day whose name was emptied in "Cambio de textos en impresión de horarios"
// is headed by its place ("día 3") wherever a day heads a column or a line:
// the timetable's headings, the print, the clipboard's day line, the
// placed-sessions list and the dialog's own cell-label columns. The settings
// keep the name empty, saved and read back.
TEST_F(NombresDiasTrasEstructura, ADayWhoseNameWasEmptiedIsHeadedByItsPlaceOnEveryRoad) {
  enum class Camino { Rejilla, Impresion, Portapapeles, Lista, Textos, SalvarYReabrir };
  const std::pair<Camino, const char*> caminos[] = {
      {Camino::Rejilla, "the timetable's headings"},      {Camino::Impresion, "print"},
      {Camino::Portapapeles, "copied to the clipboard"},  {Camino::Lista, "the placed-sessions list"},
      {Camino::Textos, "the printed-words dialog again"}, {Camino::SalvarYReabrir, "save and reopen"}};
  std::vector<std::string> esperados = kDias;
  esperados[2] = "día 3";
  // "Cambio de textos en impresión de horarios": the third day's name
  // emptied, then OK; `mirar` sees the dialog before OK.
  auto textos = [&](bool vaciar, const std::function<void(QDialog&)>& mirar) {
    dialogos->alEjecutar = [&](QDialog* d) {
      if (vaciar) d->findChild<QTableWidget*>("OvcTableDias")->item(2, 1)->setText("");
      if (mirar) mirar(*d);
      d->findChild<QPushButton*>("BOK")->click();
      return d->result();
    };
    Accion("MCambioTextosImpHorarios")->trigger();
    dialogos->alEjecutar = nullptr;
    Activar();
  };
  for (const auto& [camino, nombre] : caminos) {
    SCOPED_TRACE(nombre);
    const fs::path dat = EscribirEscuela();
    AbrirEscuela(dat);
    ASSERT_EQ(Nombres(), kDias);
    textos(true, {});
    std::vector<std::string> vaciados = kDias;
    vaciados[2] = "";
    ASSERT_EQ(Nombres(), vaciados);
    switch (camino) {
      case Camino::Rejilla:
        break;
      case Camino::Impresion: {
        const std::string impreso = Impreso();
        std::string fila;
        for (const std::string& d : esperados) fila += d + "|";
        EXPECT_NE(impreso.find(fila), std::string::npos) << impreso;
        break;
      }
      case Camino::Portapapeles: {
        EXPECT_EQ(DiasCopiados(esperados[0], 1), esperados);
        break;
      }
      case Camino::Lista: {
        std::set<std::string> nombrados, conClase;
        DiasDeLaLista(esperados, nombrados, conClase);
        EXPECT_TRUE(conClase.count("día 3"));
        EXPECT_EQ(nombrados, conClase);
        break;
      }
      case Camino::Textos:
        // The day's own box stays empty for the user to type into; the
        // heading of its cell-label column names it by its place.
        textos(false, [](QDialog& d) {
          EXPECT_EQ(d.findChild<QTableWidget*>("OvcTableDias")->item(2, 1)->text(), "");
          EXPECT_EQ(d.findChild<QLabel*>("LMiercoles")->toolTip(), QString::fromUtf8("día 3"));
          EXPECT_EQ(d.findChild<QTableWidget*>("OvcTableDiasHoras")->horizontalHeaderItem(3)->text(),
                    QString::fromUtf8("día 3"));
        });
        break;
      case Camino::SalvarYReabrir:
        Accion("MSalvarDatos")->trigger();
        AbrirDatos(dat);
        Activar();
        break;
    }
    EXPECT_EQ(Nombres(), vaciados);
    EXPECT_EQ(Cabeceras(), esperados);
    Descartar();
  }
}

// A day the week gets after its Monday went is named after the weekday it
// is, in the order of the week: before Tuesday, Monday; after Friday,
// Saturday; the places past the week, shown in the printed-words dialog and
// taken by a day the parameters add, likewise. The dialog's cell-label
// table heads each column by its day's name.
TEST_F(NombresDiasTrasEstructura, UnDiaNuevoEsElDiaDeLaSemanaQueLeToca) {
  const struct {
    const char* que;
    std::vector<Edicion> ediciones;    // after Saturday-M and Monday are deleted
    std::vector<std::string> nombres;  // the seven places
    int dias;
  } casos[] = {
      {"Monday deleted", {}, {"Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo", "Lunes"}, 4},
      {"a day inserted where Monday was",
       {{true, true, 1}},
       {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"},
       5},
      {"a day appended after Friday",
       {{true, true, 5}},
       {"Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo", "Lunes"},
       5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    AbrirEscuela(EscribirEscuela());
    EditarEstructura({true, false, 6});
    EditarEstructura({true, false, 1});
    for (const Edicion& e : c.ediciones) EditarEstructura(e);
    Activar();
    ASSERT_EQ(ventana->Datos.Dias, c.dias);
    std::vector<std::string> nombres;
    for (const auto& n : ventana->Config.NombresDias) nombres.push_back(U8(text::fieldView(n)));
    EXPECT_EQ(nombres, c.nombres);
    // The printed-words dialog lists them, and heads the cell labels by them.
    std::vector<std::string> listados, cabeceras;
    dialogos->alEjecutar = [&](QDialog* d) {
      auto* dias = d->findChild<QTableWidget*>("OvcTableDias");
      auto* celdas = d->findChild<QTableWidget*>("OvcTableDiasHoras");
      for (int k = 0; k < 7; ++k) {
        listados.push_back(dias->item(k, 1)->text().toStdString());
        cabeceras.push_back(celdas->horizontalHeaderItem(k + 1)->text().toStdString());
      }
      return static_cast<int>(QDialog::Rejected);
    };
    Accion("MCambioTextosImpHorarios")->trigger();
    dialogos->alEjecutar = nullptr;
    EXPECT_EQ(listados, c.nombres);
    EXPECT_EQ(cabeceras, c.nombres);
    Descartar();
  }
}

TEST_F(NombresDiasTrasEstructura, ThePreferenceGridIsHeadedByTheSchoolsDays) {
  AbrirEscuela(EscribirEscuela());
  EditarEstructura({true, false, 2});
  Activar();
  auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  QTabBar* barra = marco->Paginas()->tabBar();
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
  auto* pref = ventana->findChild<TFormPref*>();
  ASSERT_NE(pref, nullptr);
  QStringList cabeceras;
  for (int c = 1; c <= 2 * ventana->Datos.Dias; ++c) cabeceras << pref->Cabecera(c);
  EXPECT_EQ(cabeceras.join("").toStdString(), "LuMiJuViSá");
}

// --- preference clauses ------------------------------------------------------

using ClausulaDeDias = EstructuraEnVentana;

// The display text of a stored code, on one line.
std::string TextoDe(const char* codigo) {
  char t[256];
  PrefATexto(codigo, t, sizeof t);
  std::string s = U8(t);
  for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, ",");
  return s;
}

TEST_F(ClausulaDeDias, ANumberOfDaysFollowsAShorterWeekAndAClauseTakenOutIsNamed) {
  const struct {
    const char* que;
    Edicion edicion;
    const char* profe;  // the first teacher's code and the first line's, as typed
    const char* linea;
    const char* profeDespues;
    const char* lineaDespues;
    std::vector<std::string> quitadas;  // "P" the teacher's, "L" the line's
    bool enParametros = false;          // the days cut in "Parámetros generales" instead
  } casos[] = {
      {"six days of six, a day deleted", {true, false, 2}, "6z(2,3)", "6x(1,2)", "5z(2,3)", "5x(1,2)", {}},
      {"four days stay four", {true, false, 2}, "4x(2,3)", "", "4x(2,3)", "", {}},
      {"Wednesday deleted", {true, false, 3}, "Xx(2,3),3p(1,2)", "Jz(1,2)", "3p(1,2)", "Xz(1,2)", {"P Xx(2,3)"}},
      {"a pair whose Tuesday goes", {true, false, 2}, "LI(1,2)M(3,4),x(9,10)", "", "x(9,10)", "", {"P LI(1,2)M(3,4)"}},
      {"the hour of a range deleted",
       {false, false, 5},
       "x(4,5),2x(1,3)",
       "Lp(4,5)",
       "2x(1,3)",
       "",
       {"P x(4,5)", "L Lp(4,5)"}},
      {"a day inserted", {true, true, 1}, "6z(2,3),Lx(1,2)", "", "6z(2,3),Mx(1,2)", "", {}},
      {"six days cut to five in the parameters", {}, "6z(2,3)", "6x(1,2)", "5z(2,3)", "5x(1,2)", {}, true},
      {"four days stay four in the parameters", {}, "4x(2,3),Lz(1,2)", "", "4x(2,3),Lz(1,2)", "", {}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const fs::path dat = EscribirEscuela([&](Modelo& m) {
      std::string profe = c.profe, linea = c.linea;
      TextoAPref(m.ListaProfes[0].Pref, profe, m.Dias, m.Horas);
      TextoAPref(m.ListaAsig[0].Pref, linea, m.Dias, m.Horas);
    });
    AbrirEscuela(dat);
    ASSERT_EQ(TextoDe(ventana->Datos.ListaProfes[0].Pref), c.profe);
    const std::string profe = "Profesor " + U8(text::fieldView(ventana->Datos.ListaProfes[0].Abrev));
    const std::string linea = U8(text::fieldView(ventana->Datos.ListaAsig[0].Asig)) + " " +
                              U8(text::fieldView(ventana->Datos.ListaAsig[0].Grup)) + " " +
                              U8(text::fieldView(ventana->Datos.ListaAsig[0].Prof));
    std::vector<std::string> nombradas;
    vistos.clear();
    Usuario u;
    u.quitado = [&](QDialog& d) {
      if (auto* l = d.findChild<QListWidget*>("ListaClausulas"))
        for (int i = 0; i < l->count(); ++i) nombradas.push_back(l->item(i)->text().toStdString());
    };
    if (c.enParametros) {
      // The days box from 6 to 5, OK, and Yes to the sessions it takes out.
      dialogos->respuestas = {Respuesta::Si};
      dialogos->alEjecutar = [](QDialog* d) {
        d->findChild<QSpinBox*>("EdDias")->setValue(5);
        d->findChild<QPushButton*>("BOK")->click();
        return d->result();
      };
      Accion("MParametrosGenerales")->trigger();
      dialogos->alEjecutar = nullptr;
      dialogos->respuestas.clear();
      ASSERT_EQ(ventana->Datos.Dias, 5);
    } else {
      EditarEstructura(c.edicion, u);
    }
    std::vector<std::string> esperadas;
    for (const std::string& q : c.quitadas)
      esperadas.push_back((q[0] == 'P' ? profe : "Línea " + linea) + ": " + q.substr(2));
    EXPECT_EQ(nombradas, esperadas);
    EXPECT_EQ(TextoDe(ventana->Datos.ListaProfes[0].Pref), c.profeDespues);
    EXPECT_EQ(TextoDe(ventana->Datos.ListaAsig[0].Pref), c.lineaDespues);
    // A whole week free in the range keeps every number-of-days clause.
    const std::vector<int32_t> libre(MAX_CELDAS, -1);
    for (const char* codigo : {ventana->Datos.ListaProfes[0].Pref, ventana->Datos.ListaAsig[0].Pref})
      EXPECT_EQ(EvaluarPref(ventana->Datos, libre.data(), codigo, 0, 'p'), 0) << TextoDe(codigo);
    Descartar();
  }
}

// --- kept states and typed parameters ----------------------------------------

using EstadoTrasEstructura = EstructuraEnVentana;

TEST_F(EstadoTrasEstructura, AKeptStateAndTheDataSetEachKeepTheLabelsOfTheirOwnWeek) {
  // The edit inserts an hour before the first: the clock labels move one
  // hour on, and the new first hour is "1".
  std::vector<std::string> antes(std::begin(kRelojes), std::end(kRelojes)), despues = antes;
  despues.insert(despues.begin(), "1");
  const struct {
    const char* que;
    bool estadoAntes;  // the state kept before the edit (else after it)
    bool recuperar;    // the state restored (else the data set reopened)
    bool salvar;       // the data set saved after the edit
    const std::vector<std::string>& etiquetas;
  } casos[] = {
      {"state kept before, data set reopened", true, false, false, antes},
      {"state kept after, data set reopened", false, false, false, antes},
      {"state kept before, data set saved, state restored", true, true, true, antes},
      {"state kept after, state restored", false, true, false, despues},
  };
  auto etiquetas = [&] {
    std::vector<std::string> v;
    for (int h = 0; h < ventana->Datos.Horas; ++h)
      v.push_back(U8(text::fieldView(ventana->Config.TextosHoras[2 * h].Etiqueta)));
    return v;
  };
  // The hour headings of the docked teacher timetable.
  auto filas = [&] {
    std::vector<std::string> v;
    for (int h = 0; h < ventana->Datos.Horas; ++h) v.push_back(Soluc()->Vista(VISTA_PROFE).TextoCabecera(0, h + 1));
    return v;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    for (const auto& f : fs::directory_iterator(datos.path())) fs::remove(f.path());
    const fs::path dat = EscribirEscuela();
    AbrirEscuela(dat);
    ASSERT_EQ(etiquetas(), antes);
    if (c.estadoAntes) Accion("MSalvarestadoactual")->trigger();
    EditarEstructura({false, true, 1});
    ASSERT_EQ(ventana->Datos.Horas, 11);
    ASSERT_EQ(etiquetas(), despues);
    if (!c.estadoAntes) Accion("MSalvarestadoactual")->trigger();
    if (c.salvar) Accion("MSalvarDatos")->trigger();
    dialogos->respuestas = {Respuesta::No};
    if (c.recuperar) {
      RecuperarPrimerEstado();
      ASSERT_EQ(fs::path(ventana->ArchivoDatos()).extension(), ".V01");
    } else {
      AbrirDatos(dat);
    }
    dialogos->respuestas.clear();
    Activar();
    EXPECT_EQ(ventana->Datos.Horas, static_cast<int>(c.etiquetas.size()));
    EXPECT_EQ(etiquetas(), c.etiquetas);
    EXPECT_EQ(filas(), c.etiquetas);
    // The next save keeps them so, and the data set's own file and settings
    // agree whatever was kept or restored.
    Accion("MSalvarDatos")->trigger();
    if (c.recuperar)
      RecuperarPrimerEstado();
    else
      AbrirDatos(dat);
    EXPECT_EQ(etiquetas(), c.etiquetas);
    AbrirDatos(dat);
    EXPECT_EQ(etiquetas(), c.salvar ? despues : antes);
    Descartar();
  }
}

// Closing the language dialog, the cell layout button and the automatic
// backup write settings at once: with the edited week unsaved the data set's
// settings file is left alone (the backup keeps its own), and the save
// writes both.
TEST_F(EstadoTrasEstructura, TheSettingsWrittenAtOnceWaitForTheEditedWeek) {
  std::vector<std::string> antes(std::begin(kRelojes), std::end(kRelojes)), despues = antes;
  despues.insert(despues.begin(), "1");
  enum class Camino { Idioma, ConfCelda, Respaldo };
  const struct {
    const char* que;
    Camino camino;
    bool salvar;  // the data set saved before it is reopened (else left unsaved)
  } casos[] = {
      {"language dialog closed, not saved", Camino::Idioma, false},
      {"cell layout button, not saved", Camino::ConfCelda, false},
      {"language dialog closed, saved", Camino::Idioma, true},
      {"cell layout button, saved", Camino::ConfCelda, true},
      {"automatic backup, not saved", Camino::Respaldo, false},
      {"automatic backup, saved", Camino::Respaldo, true},
  };
  auto etiquetas = [&] {
    std::vector<std::string> v;
    for (int h = 0; h < ventana->Datos.Horas; ++h)
      v.push_back(U8(text::fieldView(ventana->Config.TextosHoras[2 * h].Etiqueta)));
    return v;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const fs::path dat = EscribirEscuela();
    AbrirEscuela(dat);
    EditarEstructura({false, true, 1});
    ASSERT_EQ(etiquetas(), despues);
    int lineas = 0;
    switch (c.camino) {
      case Camino::Idioma: {
        TFormCambioIdioma2 d(*ventana, ventana->SeccionActual);
        d.BSalirClick();
        break;
      }
      case Camino::ConfCelda: {
        Soluc()->MostrarVista(VISTA_PROFE);
        // Two lines a cell, then OK.
        dialogos->alEjecutar = [](QDialog* d) {
          d->findChild<QSpinBox*>("SpinNLin")->setValue(2);
          d->findChild<QPushButton*>("BOK")->click();
          return d->result();
        };
        ventana->findChild<QToolButton*>("SpeedButtonConfCelda")->click();
        dialogos->alEjecutar = nullptr;
        lineas = ventana->Config.ConfCelda[ConfDeVista(VISTA_PROFE)].Lineas;
        ASSERT_EQ(lineas, 2);
        break;
      }
      case Camino::Respaldo: {
        // The backup clock writes at its next tick, into the current folder
        // (here the test's own).
        const fs::path carpeta = programa.path(), anterior = fs::current_path();
        fs::current_path(carpeta);
        fs::remove(carpeta / "RESPALDO.DAT");
        const double intervalo = ventana->Config.IntervaloRespaldo;
        ventana->Config.IntervaloRespaldo = 0;
        (void)QTest::qWaitFor([&] { return paths::findNoCase(carpeta, "RESPALDO.DAT").has_value(); }, 10000);
        ventana->Config.IntervaloRespaldo = intervalo;
        fs::current_path(anterior);
        ASSERT_TRUE(paths::findNoCase(carpeta, "RESPALDO.DAT").has_value());
        break;
      }
    }
    Activar();
    if (c.salvar) Accion("MSalvarDatos")->trigger();
    dialogos->respuestas = {Respuesta::No};
    AbrirDatos(dat);
    dialogos->respuestas.clear();
    EXPECT_EQ(ventana->Datos.Horas, c.salvar ? 11 : 10);
    EXPECT_EQ(etiquetas(), c.salvar ? despues : antes);
    if (c.salvar && c.camino == Camino::ConfCelda) {
      EXPECT_EQ(ventana->Config.ConfCelda[ConfDeVista(VISTA_PROFE)].Lineas, 2);
    }
    Descartar();
  }
}

// A structure edit closes "Parámetros generales" as OK does, with what was
// typed before it; without one, OK stores what was typed and Cancel nothing.
TEST_F(EstadoTrasEstructura, ParametersTypedBeforeAStructureEditAreStoredByOk) {
  const struct {
    const char* que;
    bool cancelarEstructura;
    bool ok;  // the button pressed when the dialog is still open
    int maxHoras, minHoras, dias;
    int resultado;  // the dialog's result right after the structure button
  } casos[] = {
      {"a day deleted: the dialog closes as OK, what was typed is stored", false, false, 6, 3, 5, 1},
      {"the structure dialog cancelled, then OK", true, true, 6, 3, 6, 0},
      {"the structure dialog cancelled, then Cancel: nothing is stored", true, false, 5, 2, 6, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    AbrirEscuela(EscribirEscuela());
    ASSERT_EQ(ventana->Datos.MaxHoras, 5);
    int diasEnCaja = 0, resultado = -1;
    Usuario u;
    u.antes = [](QDialog& d) {
      d.findChild<QSpinBox*>("EdMaxHoras")->setValue(6);
      d.findChild<QSpinBox*>("EdMinHoras")->setValue(3);
    };
    u.tras = [&](QDialog& d) {
      diasEnCaja = d.findChild<QSpinBox*>("EdDias")->value();
      resultado = d.result();
    };
    u.aceptar = c.ok;
    EditarEstructura({true, false, 2, c.cancelarEstructura}, u);
    EXPECT_EQ(ventana->Datos.MaxHoras, c.maxHoras);
    EXPECT_EQ(ventana->Datos.MinHoras, c.minHoras);
    EXPECT_EQ(ventana->Datos.Dias, c.dias);
    EXPECT_EQ(diasEnCaja, c.dias);
    EXPECT_EQ(resultado, c.resultado);
    // The frames show the week the data set has.
    EXPECT_EQ(Cabeceras().size(), static_cast<std::size_t>(c.dias));
    Descartar();
  }
}

// --- the smaller points --------------------------------------------------------

using DetallesEstructura = EstructuraEnVentana;

TEST_F(DetallesEstructura, TheFreedSessionsScrollInADialogThatFitsTheScreen) {
  // Twelve groups: a deleted day frees sessions of many lines.
  AbrirEscuela(EscribirEscuela({}, 12));
  const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
  int filas = 0;
  bool cabe = false, desplaza = false;
  Usuario u;
  u.quitado = [&](QDialog& d) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto* lista = d.findChild<QListWidget*>("ListaLiberadas");
    ASSERT_NE(lista, nullptr);
    filas = lista->count();
    auto* boton = d.findChild<QPushButton*>("BAceptar");
    const QRect b(boton->mapToGlobal(QPoint(0, 0)), boton->size());
    cabe = pantalla.contains(d.frameGeometry()) && pantalla.contains(b);
    desplaza = lista->verticalScrollBar()->maximum() > 0;
  };
  EditarEstructura({true, false, 1}, u);
  EXPECT_GT(filas * 20, pantalla.height()) << "the list is longer than the screen";
  EXPECT_TRUE(cabe);
  EXPECT_TRUE(desplaza);
}

TEST_F(DetallesEstructura, AMovedHourLabelTakesTheNumberAndTimeOfItsNewPlace) {
  AbrirEscuela(EscribirEscuela());
  EditarEstructura({false, true, 1});
  ASSERT_EQ(ventana->Datos.Horas, 11);
  std::set<std::string> numeros, inicios;
  for (int h = 0; h < 11; ++h) {
    const TTextoHora& t = ventana->Config.TextosHoras[2 * h];
    EXPECT_EQ(text::fieldView(t.Hora), std::to_string(h + 1));
    numeros.insert(std::string(text::fieldView(t.Hora)));
    inicios.insert(std::string(text::fieldView(t.Inicio)));
  }
  EXPECT_EQ(numeros.size(), 11u);
  EXPECT_EQ(inicios.size(), 11u);
  EXPECT_EQ(text::fieldView(ventana->Config.TextosHoras[2].Etiqueta), "8:15");
}

// Deleting an hour or a day names first what it would take out: the classes
// that start in it, the free texts in it and the clauses that were only it,
// as "Parámetros generales" names what a smaller week takes out. No leaves
// the school as it was; Yes deletes, and the texts and clauses go.
TEST_F(DetallesEstructura, DeletingAsksFirstNamingClassesTextsAndClauses) {
  for (const bool dia : {false, true})
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
      SCOPED_TRACE(std::string(dia ? "Monday" : "the first hour") + (r == Respuesta::Si ? ", Yes" : ", No"));
      AbrirEscuela(EscribirEscuela([](Modelo& m) {
        // A free text at Monday's first hour; a teacher's clause of that hour only.
        TTextoCelda& t = m.ListaTextosCelda[0];
        t.Posicion = 0;
        text::copyToField(t.Texto[0], "ENTRADA");
        t.IndGrupo = 0;
        m.NumTextosCelda = 1;
        std::strcpy(m.ListaProfes[0].Pref, "Ax02");
      }));
      const Modelo& m = ventana->Datos;
      std::vector<int32_t> inicios;
      for (int i = 0; i <= m.UltimaSesion; ++i) inicios.push_back(m.ListaSesiones[i].Inicio);
      preguntas.clear();
      vistos.clear();
      Edicion e{dia, false, 1};
      e.seguir = r;
      EditarEstructura(e);
      ASSERT_EQ(preguntas.size(), 1u);
      const QString& q = preguntas[0];
      for (const char* dice : {"Se quitarán algunas sesiones.", "Lunes (1.0)", "textos libres", "«ENTRADA»",
                               "condiciones de preferencia", "Profesor "})
        EXPECT_TRUE(q.contains(QString::fromUtf8(dice))) << dice << "\n" << q.toStdString();
      if (r == Respuesta::No) {
        EXPECT_EQ(m.Dias, 6);
        EXPECT_EQ(m.Horas, 10);
        EXPECT_EQ(m.ListaTextosCelda[0].Posicion, 0);
        EXPECT_EQ(std::string(m.ListaProfes[0].Pref), "Ax02");
        for (int i = 0; i <= m.UltimaSesion; ++i) EXPECT_EQ(m.ListaSesiones[i].Inicio, inicios[std::size_t(i)]) << i;
        EXPECT_TRUE(vistos.empty()) << "nothing was taken out";
      } else {
        EXPECT_EQ(m.Dias, dia ? 5 : 6);
        EXPECT_EQ(m.Horas, dia ? 10 : 9);
        EXPECT_EQ(m.ListaTextosCelda[0].Posicion, -1);
        EXPECT_EQ(std::string(m.ListaProfes[0].Pref), "");
      }
      Descartar();
    }
}

}  // namespace
}  // namespace vardes::ui::prueba
