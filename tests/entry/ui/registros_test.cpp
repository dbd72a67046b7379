// Records and their codes as the frame's boxes and cells take them: a cell
// takes the record typed exactly, also when another record's code differs only
// in letter case; a room renamed out of a line's pattern, or deleted from a
// line's list, leaves no class where the line no longer allows it and no
// session disagreeing with its line, while the partners of its connection
// keep their cells; a group cannot take another group's
// level, course and letter; with the names locked no code changes.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>

#include "core/colocacion.h"
#include "core/integridad.h"
#include "prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

// Keys typed into a box one by one, then Enter, as a user does.
void Teclear(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &soltada);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(w, &enter);
  QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(w, &suelta);
  QApplication::processEvents();
}

// The school of the frame's tests with a second teacher "jpg" teaching the
// second line (LEN 1A).
class CodigoTecleadoExacto : public MarcoPrueba {
 protected:
  void Escuela() override {
    MarcoPrueba::Escuela();
    AnadirRecurso(*m, TipoRecurso::Profe, "jpg");
    m->ListaProfes[2].N = 30;
    text::copyToField(m->ListaAsig[1].Prof, "jpg");
    m->ClavesPendientes = 1;
    Preparacion p;
    AsignaClav(*m, p);
  }
};

// Typed key by key and committed with Enter, as a user does.
TEST_F(CodigoTecleadoExacto, RetypingACodeInALinesCellKeepsItsRecord) {
  ASSERT_EQ(m->ListaAsig[1].IndProfe, 2);
  Abrir();
  Pagina(PaginaDatos::Asig);
  RejillaDatos* r = Rejilla("DBGridAsig");
  // Retyped as it stands, then the other record's code: each is the record
  // typed.
  for (const char* texto : {"jpg", "JPG"}) {
    SCOPED_TRACE(texto);
    const int fila = Fila(r, "PROF", "jpg");
    ASSERT_GE(fila, 0);
    const QModelIndex i = r->Modelo().index(fila, r->Modelo().ColumnaDe("PROF"));
    r->setCurrentIndex(i);
    r->edit(i);
    auto* combo = qobject_cast<QComboBox*>(Editor(r, "PROF"));
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    Teclear(combo->lineEdit(), texto);
    const int s = std::string_view(texto) == "jpg" ? 2 : 0;
    EXPECT_EQ(Abrev(TipoRecurso::Profe, s), texto);
    EXPECT_EQ(std::string(text::fieldView(m->ListaAsig[1].Prof)), texto);
    EXPECT_EQ(m->ListaAsig[1].IndProfe, s);
  }
}

// Rooms A004, LAB and A101. MAT 1A (the first line) may use any room "A00*"
// and has its 3-hour block placed on Monday in A004; LEN 1A (the second) may
// use LAB or A101 and has its 2-hour block placed on Tuesday in LAB.
class AulasDeLineas : public MarcoPrueba {
 protected:
  void Escuela() override {
    MarcoPrueba::Escuela();
    text::copyToField(m->ListaAulas[0].Abrev, "A004");
    text::copyToField(m->ListaAulas[1].Abrev, "LAB");
    AnadirRecurso(*m, TipoRecurso::Aula, "A101");
    m->ListaAulas[2].N = 30;
    for (int i = 0; i < m->NumAulas; ++i) std::memset(m->ListaAulas[i].Cuadro, '.', MAX_CELDAS);
    for (int i = 0; i < m->NumAsig; ++i)
      text::copyToField(m->ListaAsig[i].Aula[0], text::fieldView(m->ListaAsig[i].Aula[0]) == "A1" ? "A004" : "LAB");
    text::copyToField(m->ListaAsig[0].Aula[0], "A00*");
    text::copyToField(m->ListaAsig[1].Aula[1], "A101");
    m->AulaIndet = 1;
    m->ClavesPendientes = 1;
    Preparacion p;
    TrabajoNumeracion t;
    ASSERT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    ASSERT_EQ(m->ListaAsig[0].IndAula, VARIOS);
    ASSERT_EQ(m->ListaAsig[1].IndAula, VARIOS);
    Colocar(0, 0, 0);
    Colocar(1, 1, 12);
    m->HaySolucion = 1;
    ASSERT_TRUE(ComprobarIntegridad(*m).empty()) << TextoHallazgos(ComprobarIntegridad(*m));
  }
  // The ring of line `linea` placed at `celda` in room slot `aula`.
  void Colocar(int linea, int aula, int celda) {
    int primera = -1;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == linea) {
        m->ListaSesiones[i].IndAulaElegida = aula;
        if (primera < 0) primera = i;
      }
    ASSERT_GE(primera, 0);
    ASSERT_EQ(PonerSesion(*m, primera, celda), 1);
  }
  std::vector<const TSesion*> SesionesDe(int linea) {
    std::vector<const TSesion*> v;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (SesionReal(m->ListaSesiones[i]) && m->ListaSesiones[i].IndAsig == linea) v.push_back(&m->ListaSesiones[i]);
    return v;
  }
  // The rooms page on the room `abrev`.
  void EnAula(const char* abrev) {
    Pagina(PaginaDatos::Aulas);
    for (int k = 0; k < 5 && dm->TablaAula->row().asString("ABREV") != abrev; ++k) Pulsar("wwDBNavigator3Next");
    ASSERT_EQ(dm->TablaAula->row().asString("ABREV"), abrev);
  }
};

TEST_F(AulasDeLineas, ARoomRenamedOutOfALinesPatternTakesItsClassesOffNamed) {
  Abrir();
  EnAula("A004");
  auto* caja = Hijo<QLineEdit>("wwDBEditAbrevAula");
  caja->setFocus();
  caja->selectAll();
  Teclear(caja, "B004");
  ASSERT_EQ(Abrev(TipoRecurso::Aula, 0), "B004");
  // The pattern names no room now: the line and its sessions have none.
  EXPECT_EQ(m->ListaAsig[0].IndAula, VACIO);
  for (const TSesion* x : SesionesDe(0)) {
    EXPECT_LT(x->Inicio, 0);
    EXPECT_EQ(x->IndAula, VACIO);
    EXPECT_EQ(x->IndAulaElegida, VACIO);
  }
  for (const TSesion* x : SesionesDe(1)) EXPECT_GE(x->Inicio, 12);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("Se han quitado algunas sesiones"))
      << dialogos->cajas.back().texto.toStdString();
  OpcionesIntegridad todas;
  todas.TodasLasLineas = true;
  EXPECT_TRUE(ComprobarIntegridad(*m, todas).empty()) << TextoHallazgos(ComprobarIntegridad(*m, todas));
}

TEST_F(AulasDeLineas, ARoomDeletedFromALinesListLeavesItsSessionsAsTheLineIs) {
  Abrir();
  EnAula("A101");
  dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
  Pulsar("wwNavButton22");
  ASSERT_EQ(m->ListaAulas[2].Id, VACIO);
  // One room is left: the line and its sessions name it, and the class stays.
  EXPECT_EQ(m->ListaAsig[1].IndAula, 1);
  for (const TSesion* x : SesionesDe(1)) {
    EXPECT_EQ(x->IndAula, 1);
    EXPECT_GE(x->Inicio, 12);
  }
  EXPECT_TRUE(ComprobarIntegridad(*m).empty()) << TextoHallazgos(ComprobarIntegridad(*m));
}

// LEN 1A (rooms "LA*" or A101, standing in LAB) and MAT 1B (in A004) made one
// connection of two-hour blocks, placed on Tuesday.
class AulasDeUnaConexion : public AulasDeLineas {
 protected:
  void Escuela() override {
    AulasDeLineas::Escuela();
    if (HasFatalFailure()) return;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].Inicio >= 0) QuitarSesion(*m, i);
    text::copyToField(m->ListaAsig[1].Aula[0], "LA*");
    for (const int l : {1, 2}) {
      text::copyToField(m->ListaAsig[l].Sesi, "2");
      text::copyToField(m->ListaAsig[l].NHoras, "2");
      text::copyToField(m->ListaAsig[l].SesiCon, "2");
      m->ListaAsig[l].NCon = 5;
    }
    m->ClavesPendientes = 1;
    Preparacion p;
    TrabajoNumeracion t;
    ASSERT_EQ(vardes::prueba::Preparar(*m, p, t), 1);
    Colocar(1, 1, 12);
    for (const TSesion* x : SesionesDe(2)) ASSERT_GE(x->Inicio, 12);
  }
};

// Renamed out of the pattern of one line of the connection: that line's
// class leaves, named; its partner keeps its cells.
TEST_F(AulasDeUnaConexion, ARoomRenamedOutOfOneLinesPatternLeavesThePartnerPlaced) {
  Abrir();
  EnAula("LAB");
  auto* caja = Hijo<QLineEdit>("wwDBEditAbrevAula");
  caja->setFocus();
  caja->selectAll();
  Teclear(caja, "XAB");
  ASSERT_EQ(Abrev(TipoRecurso::Aula, 1), "XAB");
  for (const TSesion* x : SesionesDe(1)) {
    EXPECT_LT(x->Inicio, 0);
    EXPECT_EQ(x->IndAulaElegida, VACIO);
  }
  for (const TSesion* x : SesionesDe(2)) EXPECT_GE(x->Inicio, 12);
  ASSERT_FALSE(dialogos->cajas.empty());
  const QString texto = dialogos->cajas.back().texto;
  EXPECT_TRUE(texto.contains("Se han quitado algunas sesiones")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("LEN")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("MAT")) << texto.toStdString();
  EXPECT_TRUE(ComprobarIntegridad(*m).empty()) << TextoHallazgos(ComprobarIntegridad(*m));
}

// A group taking another's level, course and letter in its record's box (the
// same guard as a code's, which cells and "Reemplazar todo" go through).
class NivelCursoGrupoDeOtro : public MarcoPrueba {};

TEST_F(NivelCursoGrupoDeOtro, TheRecordsBoxRefusesItNamingTheOtherGroup) {
  Abrir();
  Pagina(PaginaDatos::Grupos);
  // The first group, 1A (ESO 1 A), takes letter B of 1B.
  ASSERT_EQ(dm->TablaGrup->row().asString("ABREV"), "1A");
  auto* caja = Hijo<QLineEdit>("wwDBEditGrupoGrup");
  ASSERT_NE(caja, nullptr);
  caja->setFocus();
  caja->selectAll();
  Teclear(caja, "B");
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains(QString::fromUtf8("del grupo «1B»")))
      << dialogos->cajas.back().texto.toStdString();
  EXPECT_EQ(std::string(text::fieldView(m->ListaGrupos[0].Grupo(), TRecurso::LON_GRUPO)), "A");
  EXPECT_EQ(caja->text(), "A");
  // Another letter is taken.
  caja->selectAll();
  Teclear(caja, "C");
  EXPECT_EQ(std::string(text::fieldView(m->ListaGrupos[0].Grupo(), TRecurso::LON_GRUPO)), "C");
  // In another turn the letter of 1B is taken: the turn tells them apart.
  auto* turno = Hijo<QLineEdit>("wwDBEditTurnoGrup");
  ASSERT_NE(turno, nullptr);
  turno->setFocus();
  turno->selectAll();
  Teclear(turno, "T");
  caja->setFocus();
  const std::size_t cajas = dialogos->cajas.size();
  caja->selectAll();
  Teclear(caja, "B");
  EXPECT_EQ(dialogos->cajas.size(), cajas) << dialogos->cajas.back().texto.toStdString();
  EXPECT_EQ(std::string(text::fieldView(m->ListaGrupos[0].Grupo(), TRecurso::LON_GRUPO)), "B");
  // Back in the turn of 1B, it is refused again.
  turno->setFocus();
  turno->selectAll();
  Teclear(turno, " ");
  caja->setFocus();
  EXPECT_GT(dialogos->cajas.size(), cajas);
  EXPECT_EQ(std::string(text::fieldView(m->ListaGrupos[0].Turno(), TRecurso::LON_TURNO)), "T");
}

// With "Impedir cambiar nombres de asigs, profes, grupos y aulas." ticked no
// code of a record in use changes, on the subject names' grid as on the
// record pages.
class NombresBloqueados : public MarcoPrueba {};

TEST_F(NombresBloqueados, ASubjectsCodeStaysOnTheNamesGrid) {
  m->NoNuevosNomasgProfGrupAula = 1;
  Abrir();
  Pagina(PaginaDatos::NomAsg);
  RejillaDatos* r = Rejilla("DBGridNomAsg");
  const int fila = Fila(r, "ABREV", "MAT");
  ASSERT_GE(fila, 0);
  Escribir(r, fila, "ABREV", "MAX");
  EXPECT_EQ(std::string(text::fieldView(m->ListaNomAsg[0].Abrev)), "MAT");
  EXPECT_EQ(std::string(text::fieldView(m->ListaAsig[0].Asig)), "MAT");
  EXPECT_EQ(Fila(r, "ABREV", "MAX"), -1);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains(QString::fromUtf8("Impedir cambiar nombres")));
}

}  // namespace
}  // namespace vardes::ui::prueba
