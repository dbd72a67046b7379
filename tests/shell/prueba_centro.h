#pragma once
// Test support for a school's settings as part of its data set: a school of
// six days with Wednesday deleted, nine periods with a break, ten-letter
// accented codes and every session placed, with a flexible connection of two
// levels, planning lines of a department and a settings file of its own
// (day names, hour labels by the clock, its own printed word, a cell layout
// of three lines, hours with identities of their own), opened in the main
// window; and what tells the data set and its settings as a file holds them.
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/conjunto_datos.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "core/ui/qt_modelo.h"
#include "tests/core/claves_prueba.h"
#include "tests/shell/prueba_archivos.h"

namespace vardes::ui::prueba {

// The school's week: Wednesday deleted, its names in capitals, Saturday with its accent.
inline const char* const kDiasCentro[6] = {"LUNES", "MARTES", "JUEVES", "VIERNES", "SÁBADO", "DOMINGO"};
inline const char* const kHorasCentro[9] = {"08:15", "09:10", "10:05", "11:30", "12:25",
                                            "13:20", "14:15", "16:00", "16:55"};
// The flexible connection of two levels the school has.
inline constexpr int kConexionFlexible = 900;

class CentroAbierto : public EscuelaAbierta {
 protected:
  // The school written as `nombre` in the data folder with its settings file
  // beside it (none with `conAjustes` false); `grupos` tells one school from
  // another.
  std::filesystem::path EscribirCentro(const std::string& nombre, int grupos = 4, bool conAjustes = true) {
    auto m = Escuela(grupos, 9, 3);
    // Four unplaced lines in a flexible connection of two levels, each level
    // two subjects of different teachers.
    for (int nivel = 1; nivel <= 2; ++nivel)
      for (int k = 0; k < 2; ++k) {
        const std::string asig(text::fieldView(m->ListaNomAsg[k].Abrev));
        const std::string grup(text::fieldView(m->ListaGrupos[nivel - 1].Abrev));
        const std::string prof(text::fieldView(m->ListaProfes[2 * (nivel - 1) + k].Abrev));
        vardes::prueba::DatosLinea d;
        d.asig = asig.c_str();
        d.grup = grup.c_str();
        d.prof = prof.c_str();
        d.nhoras = d.sesi = d.sesicon = "1";
        d.nconflex = kConexionFlexible;
        d.nivel = nivel;
        vardes::prueba::NuevaLinea(*m, d);
      }
    m->ListaConexiones[kConexionFlexible].TipoDistrib = 1;
    m->ConexFlex = 1;
    // Two planning lines of the first teacher's department, one active.
    departamento = std::string(text::fieldView(m->ListaProfes[0].Depart));
    for (int k = 0; k < 2; ++k) {
      const int i = m->NumAsigDepart++;
      TAsigDepart& a = m->ListaAsigDepart[i];
      a = TAsigDepart{};
      a.Id = i;
      a.Marca = k == 0 ? 1 : 0;
      text::copyToField(a.Depart, departamento);
      text::copyToField(a.Asig, text::fieldView(m->ListaNomAsg[k].Abrev));
      a.IndNomAsg = k;
      text::copyToField(a.Nivel, "ESO");
      text::copyToField(a.Curso, std::to_string(k + 1));
      text::copyToField(a.NHoras, "3");
      text::copyToField(a.Sesi, "111");
      a.NGrupos = 2;
      a.THoras = 6;
      std::fill(std::begin(a.IndProfes), std::end(a.IndProfes), VACIO);
    }
    const std::filesystem::path p = datos.path() / nombre;
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, p, &error)) << error;
    if (conAjustes) {
      Configuracion c;
      AjustesCentro(c);
      EXPECT_TRUE(SalvarConfig(c, 2, RutaConfigDatos(p)));
    }
    return p;
  }
  // The settings of the school's own.
  static void AjustesCentro(Configuracion& c) {
    c.Dias = 6;
    c.Horas = 9;
    for (int d = 0; d < 6; ++d) text::copyToField(c.NombresDias[d], text::utf8ToCp1252(kDiasCentro[d]));
    for (int h = 0; h < 9; ++h) {
      TTextoHora& t = c.TextosHoras[2 * h];
      text::copyToField(t.Etiqueta, kHorasCentro[h]);
      text::copyToField(t.Inicio, kHorasCentro[h]);
      t.LonInicio = 5;
    }
    text::copyToField(c.TitulosImpresion[TituloHorario], "HORARIO DEL CENTRO");
    c.ConfCelda[VistaProfe].Lineas = 3;
    // Its hours were inserted and deleted: each keeps the identity it had.
    MoverIdentHoras(c, 0, true);
    MoverIdentHoras(c, 9, false);
  }
  // The window of 1280 x 800 on the school, after another one opened before
  // it (the second of the recent files).
  void AbrirCentro(const std::filesystem::path& centro, const std::filesystem::path& antes) {
    VentanaMostrada();
    AbrirDatos(antes);
    AbrirDatos(centro);
    ASSERT_NE(Marco(), nullptr);
    ASSERT_NE(Soluc(), nullptr);
  }

  // A settings file read as the program reads it for its data set.
  static std::string ImagenDeArchivo(const std::filesystem::path& cfg) {
    Configuracion c;
    LeerConfig(c, 2, cfg, DimensionesVentana{});
    return ImagenAjustesDeDatos(c);
  }
  // The data set in memory as a save would write it, and its settings.
  std::string DatosEnMemoria() {
    std::string b;
    const SemanaDatos semana = SemanaDeEscritura(ventana->Datos, &ventana->Config);
    EXPECT_TRUE(SerializarDatos(ventana->Datos, b, nullptr, &semana));
    return b;
  }
  std::string AjustesEnMemoria() { return ImagenAjustesDeDatos(ventana->Config); }
  // The user's choices the settings file keeps besides (automatic
  // reorganisation, weights, template, backup, grid font, "Sincro"), as a
  // save takes them from the window and the model; and as a file holds them.
  std::string EleccionesEnMemoria() {
    Configuracion c = ventana->Config;
    c.ReorganizarAutomat = ventana->Datos.ReorganizarAutomat;
    FuenteDeQFont(ventana->FuenteRejillas, c.FuenteRejillas);
    c.Sincro = ventana->findChild<QCheckBox*>("CBSincro")->isChecked() ? 1 : 0;
    return ImagenEleccionesDeDatos(c);
  }
  static std::string EleccionesDeArchivo(const std::filesystem::path& cfg) {
    Configuracion c;
    LeerConfig(c, 2, cfg, DimensionesVentana{});
    return ImagenEleccionesDeDatos(c);
  }

  // The two schools, written anew, and the window on ESCUELA (OTRA the second
  // recent file).
  void Empezar() {
    for (const auto& e : std::filesystem::directory_iterator(datos.path())) std::filesystem::remove_all(e.path());
    escuela = EscribirCentro("ESCUELA.DAT", 4);
    otra = EscribirCentro("OTRA.DAT", 2);
    AbrirCentro(escuela, otra);
  }
  // Runs `dentro` on each dialog the command shows of `nombre`; any other is
  // closed as cancelled.
  void EnDialogo(const char* nombre, const std::function<void(QDialog&)>& dentro, const std::function<void()>& orden) {
    dialogos->alEjecutar = [&](QDialog* d) {
      d->setResult(0);
      if (d->objectName() == nombre) dentro(*d);
      return d->result();
    };
    orden();
    dialogos->alEjecutar = nullptr;
  }
  // "Cambio de textos en impresión de horarios", `editar` on its tables,
  // then OK.
  void Textos(const std::function<void(QDialog&)>& editar) {
    EnDialogo(
        "FormCambioIdioma",
        [&](QDialog& d) {
          editar(d);
          d.findChild<QPushButton*>("BOK")->click();
        },
        [&] { Accion("MCambioTextosImpHorarios")->trigger(); });
  }
  // The cell layout of the teachers' view from the road `orden`, a line more
  // (`lineas` 0 changes nothing), then OK.
  void ConfCelda(const std::function<void()>& orden, int lineas = 1) {
    Soluc()->MostrarVista(VISTA_PROFE);
    EnDialogo(
        "FormConfCelda",
        [lineas](QDialog& d) {
          auto* spin = d.findChild<QSpinBox*>("SpinNLin");
          spin->setValue(spin->value() + lineas);
          d.findChild<QPushButton*>("BOK")->click();
        },
        orden);
  }
  // "Cambio de idioma" opened and left by "Salir".
  void SalirDelIdioma() {
    EnDialogo(
        "FormCambioIdioma2", [](QDialog& d) { d.findChild<QPushButton*>("BSalir")->click(); },
        [&] { Accion("MCambioIdioma")->trigger(); });
  }
  // The window gone, for the next case.
  void Cerrar() {
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
  }
  std::string departamento;  // of the planning lines (Windows-1252)
  std::filesystem::path escuela, otra;
};

}  // namespace vardes::ui::prueba
