/*
 * Each test gets its own model, working tables and main window, built in SetUp, while the frame
 * itself waits until the test calls Abrir. A test can therefore still change the model first, as
 * when it locks the names. From then on input goes through real widgets, and results are read from
 * the model, the tables, the grid's model, the window's recorded fields or the scripted dialogs.
 * Helpers that change the frame drain the event queue before returning, so a check can follow at
 * once.
 */
#pragma once
// Test support for the data-entry frame: a program folder with fresh working
// tables, a small school in the model, a stand-in main window that records the
// commands the frame switches, and helpers that act as a user would (typing
// into a grid cell through its editor, clicking a navigator button).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>

#include "core/claves.h"
#include "core/traduccion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tables/crear_tablas.h"
#include "tables/modulo.h"
#include "tests/core/claves_prueba.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/entry/prueba_comprobacion.h"
#include "tests/entry/ui/prueba_rejilla.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace vardes::ui::prueba {

using vardes::prueba::AnadirNomAsg;
using vardes::prueba::AnadirRecurso;
using vardes::prueba::DatosLinea;
using vardes::prueba::NuevaLinea;

// The main window as the frame sees it.
class VentanaDatosPrueba : public VentanaDatos {
 public:
  VentanaDatosPrueba(PrincipalPrueba& p, DialogosPrueba& d, Modelo& m, TDataMod& dm)
      : principal(p), dialogos(d), modelo(m), datamod(dm) {}
  VentanaPrincipal& Principal() override { return principal; }
  Dialogos& Preguntas() override { return dialogos; }
  Modelo& Datos() override { return modelo; }
  TDataMod& DataMod() override { return datamod; }
  Preparacion& Prep() override { return prep; }
  int TagImportacion() override { return tag; }
  QFont FuenteRejillas() override { return QFont(); }
  void TextoEstado(const QString& t) override { estado = t; }
  void HabilitarOrden(Orden o, bool si) override { habilitadas[o] = si; }
  void MostrarFuentes(bool si) override { fuentes = si; }
  void MostrarLadoDatos() override { ++ladoDatos; }
  void AjustarPaneles() override { ++ajustes; }
  void ActualizarTitulo() override {}
  void Sincronizar() override { ++sincronizaciones; }
  bool HayMarcosSolucionFlotantes() override { return flotantes; }
  void Ayuda(const QString& pagina) override { ayudas.push_back(pagina); }

  // Borrowed from the fixture, so all four must outlive the window; only prep below belongs to it.
  PrincipalPrueba& principal;
  DialogosPrueba& dialogos;
  Modelo& modelo;
  TDataMod& datamod;
  Preparacion prep;
  int tag = 0;
  QString estado;
  // The last state given to each command. A command the frame never switched has no entry, which
  // differs from one switched off; reading with [] would add it as false, so look it up with find.
  std::map<Orden, bool> habilitadas;
  bool fuentes = true;
  int ladoDatos = 0, ajustes = 0, sincronizaciones = 0;
  bool flotantes = false;
  std::vector<QString> ayudas;
};

// The working tables' questions go to the scripted user.
struct AvisosPrueba : AvisosTablas {
  explicit AvisosPrueba(DialogosPrueba& d) : dialogos(d) {}
  // Only Si counts as yes; whatever else the script answers is a no.
  bool PreguntarSiNo(std::string_view texto) override {
    return dialogos.mensaje(nullptr, QString::fromStdString(std::string(texto)), "", Botones::SiNo, Icono::Pregunta) ==
           Respuesta::Si;
  }
  void Advertencia(std::string_view texto) override {
    dialogos.mensaje(nullptr, QString::fromStdString(std::string(texto)), "", Botones::Aceptar, Icono::Exclamacion);
  }
  DialogosPrueba& dialogos;
};

// A school of subjects MAT, LEN, FIS; groups 1A, 1B; teachers JPG, ANA, "*";
// rooms A1, A2; five lines.
class MarcoPrueba : public DialogoPrueba {
 protected:
  // The order matters: the tables need the program folder, and the window binds references to the
  // model and the tables. A failed ASSERT leaves SetUp early; the test body is then skipped but
  // TearDown still runs, with some pointers null.
  void SetUp() override {
    DialogoPrueba::SetUp();
    Principal();
    m = std::make_unique<Modelo>();
    ASSERT_TRUE(ReservarMemoria(*m));
    dm = std::make_unique<TDataMod>(programa.path());
    avisos = std::make_unique<AvisosPrueba>(*dialogos);
    // A raw pointer, set before CrearTablas so that a question asked while creating the tables
    // already reaches the script. TearDown frees dm before avisos goes.
    dm->Avisos = avisos.get();
    ASSERT_TRUE(CrearTablas(*dm));
    Escuela();
    ventana = std::make_unique<VentanaDatosPrueba>(*principal, *dialogos, *m, *dm);
  }
  // Users go before what they use: the frame refers to the window, and the window to the tables
  // and the dialogs.
  void TearDown() override {
    marco.reset();
    ventana.reset();
    dm.reset();
    DialogoPrueba::TearDown();
  }

  // Overrides call this one first, then edit its records by slot, so the order of the additions
  // below is part of the contract.
  virtual void Escuela() {
    m->Dias = 5;
    m->Horas = 6;
    for (const char* a : {"MAT", "LEN", "FIS"}) AnadirNomAsg(*m, a);
    for (const char* g : {"1A", "1B"}) AnadirRecurso(*m, TipoRecurso::Grupo, g);
    for (const char* p : {"JPG", "ANA"}) AnadirRecurso(*m, TipoRecurso::Profe, p);
    for (const char* a : {"A1", "A2"}) AnadirRecurso(*m, TipoRecurso::Aula, a);
    // Numbers follow the slots in tens: JPG gets 10 and ANA 20, so an override adding a third
    // teacher gives it 30.
    for (int i = 0; i < m->NumProfes; ++i) m->ListaProfes[i].N = 10 * (i + 1);
    for (int i = 0; i < m->NumGrupos; ++i) m->ListaGrupos[i].N = 10 * (i + 1);
    for (int i = 0; i < m->NumAulas; ++i) m->ListaAulas[i].N = 10 * (i + 1);
    vardes::prueba::DatosGrupo(m->ListaGrupos[0], "ESO", "1", "A");
    vardes::prueba::DatosGrupo(m->ListaGrupos[1], "ESO", "1", "B");
    // These take slots 0 to 4 in this order. 1A has 3 + 2 = 5 hours and 1B 3 + 2 + 2 = 7, well
    // inside the week of 5 x 6 = 30.
    Linea("MAT", "1A", "JPG", "A1", "3");
    Linea("LEN", "1A", "ANA", "A2", "2");
    Linea("MAT", "1B", "JPG", "A1", "3");
    Linea("FIS", "1B", "ANA", "A2", "2");
    Linea("LEN", "1B", "ANA", "A2", "2");
    // Lines name their records by code, so keys are assigned once all records and lines exist. An
    // override that changes codes must set this again and repeat the assignment.
    m->ClavesPendientes = 1;
    Preparacion p;
    AsignaClav(*m, p);
  }
  // The hours serve as both total and session pattern: "3" is one block of three hours, not three
  // single ones.
  int Linea(const char* asig, const char* grup, const char* prof, const char* aula, const char* horas) {
    DatosLinea d;
    d.asig = asig;
    d.grup = grup;
    d.prof = prof;
    d.aula = aula;
    d.nhoras = horas;
    d.sesi = horas;
    return NuevaLinea(*m, d);
  }

  TMarcoDatos& Abrir() {
    marco = std::make_unique<TMarcoDatos>(*ventana);
    marco->resize(1100, 700);
    marco->show();
    QApplication::processEvents();
    return *marco;
  }
  // A missing child fails the test without stopping it and returns null, so check the result
  // before using it.
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = marco->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  RejillaDatos* Rejilla(const char* nombre) { return Hijo<RejillaDatos>(nombre); }
  void Pagina(PaginaDatos p) {
    marco->IrAPagina(p);
    QApplication::processEvents();
  }
  static QWidget* Editor(RejillaDatos* r, const std::string& campo) { return EditorAbierto(r, campo); }
  // A failed ASSERT inside returns only from the helper; the test carries on, so check the outcome
  // too.
  static void Escribir(RejillaDatos* r, int fila, const std::string& campo, const QString& valor) {
    EscribirEnCelda(r, fila, campo, valor);
  }
  static QString Celda(RejillaDatos* r, int fila, const std::string& campo) {
    return r->Modelo().data(r->Modelo().index(fila, r->Modelo().ColumnaDe(campo)), Qt::DisplayRole).toString();
  }
  // The texts of a column, top to bottom.
  static QStringList Columna(RejillaDatos* r, const std::string& campo) {
    // Celda does not refresh by itself, so the rows are brought up to date before they are counted
    // and read.
    r->Modelo().Refrescar();
    QStringList l;
    for (int i = 0; i < r->Modelo().rowCount(); ++i) l << Celda(r, i, campo);
    return l;
  }
  // The grid's row whose field holds the text, -1 when none.
  static int Fila(RejillaDatos* r, const std::string& campo, const QString& texto) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Modelo().rowCount(); ++i)
      if (Celda(r, i, campo) == texto) return i;
    return -1;
  }
  void Pulsar(const char* boton) {
    auto* b = Hijo<QToolButton>(boton);
    // A disabled button ignores click without any failure, so the test has to check the effect.
    if (b) b->click();
    QApplication::processEvents();
  }
  // The slot is the zero-based place in the list, not the record's N, and is not range-checked.
  // The text is copied, so it survives a later rename.
  std::string Abrev(TipoRecurso t, int slot) { return std::string(text::fieldView(m->Lista(t)[slot].Abrev)); }

  std::unique_ptr<Modelo> m;
  std::unique_ptr<TDataMod> dm;
  std::unique_ptr<AvisosPrueba> avisos;
  std::unique_ptr<VentanaDatosPrueba> ventana;
  std::unique_ptr<TMarcoDatos> marco;
};

}  // namespace vardes::ui::prueba
