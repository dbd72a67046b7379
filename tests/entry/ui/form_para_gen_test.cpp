// The dialog "Parámetros generales" driven through its named boxes, with the
// user's answers scripted: what it stores, what it refuses, and that a refused
// or declined change leaves the data set as it was.
#include "entry/ui/form_para_gen.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <cstring>

#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/incumplimientos.h"
#include "platform/text.h"
#include "tests/core/modelo_prueba.h"
#include "tests/core/ui/prueba_dialogos.h"

namespace vardes::ui::prueba {
namespace {

using vardes::prueba::AnadirLinea;
using vardes::prueba::AnadirNomAsg;
using vardes::prueba::AnadirRecurso;
using vardes::prueba::FotoRejillas;
using vardes::prueba::RejillasCoherentes;
using vardes::prueba::Sesiones;

// The data of the tests, as the questions' cases see them.
struct ParaGenDatos {
  std::unique_ptr<Modelo> m;
  // The first three are the slots of the line and the two sessions that Escuela makes; bloque
  // keeps -1 until the case of a cut across a block adds a session of its own.
  int linea = 0, ultima = 0, primera = 0, bloque = -1;
};

// MAT for G1 with T1 in a week of 5 days of 6 hours: one session placed in the
// last hour of Monday, one at Tuesday's first hour.
class ParaGen : public DialogoPrueba, public ParaGenDatos {
 protected:
  void SetUp() override {
    DialogoPrueba::SetUp();
    Principal();
    Escuela();
  }
  // Builds the whole data set afresh and replaces the former model. The test of the questions
  // calls it again for each answer, so what an accepted change did to one model never reaches the
  // next.
  void Escuela() {
    m = NuevoModelo();
    AnadirNomAsg(*m, "MAT");
    AnadirRecurso(*m, TipoRecurso::Grupo, "G1");
    AnadirRecurso(*m, TipoRecurso::Profe, "T1");
    AnadirRecurso(*m, TipoRecurso::Aula, "R1");
    std::memset(m->ListaAulas[0].Cuadro, '.', MAX_CELDAS);
    linea = AnadirLinea(*m, 0, 0, 0, "2");
    text::copyToField(m->ListaAsig[linea].Aula[0], "R1");
    m->HaySolucion = 1;
    Sesiones s{*m};
    ultima = s.Anadir(linea, 0, 0, 0);
    primera = s.Anadir(linea, 0, 0, 0);
    // Positions count half-hour cells through the week, 12 to a day of 6 hours: 10 is the sixth
    // hour of day 0, and 12 is the first hour of day 1.
    ASSERT_TRUE(PonerSesion(*m, ultima, 10));
    ASSERT_TRUE(PonerSesion(*m, primera, 12));
    // Cleared last, so that a count other than 0 after a test can only come from what the test or
    // the dialog did.
    m->DatosModificados = 0;
  }

  // Runs the dialog as the main window does; `usuario` acts on each showing
  // and returns its result (it usually presses a button).
  int Ejecutar(std::function<void(TFormParaGen&)> usuario) {
    // The hook stays in dialogos after this method returns, so usuario is captured by copy; a
    // reference to the parameter would dangle.
    dialogos->alEjecutar = [&, usuario](QDialog* d) {
      // The cast is unchecked: it holds only while the parameter dialog is the one dialog run
      // through this hook. Message boxes are recorded apart, in cajas.
      auto* f = static_cast<TFormParaGen*>(d);
      // A dialog may be shown more than once in a run, and QDialog keeps its last result. With 0
      // set first, a result other than 0 means that this showing was closed by what usuario did.
      d->setResult(0);
      usuario(*f);
      return d->result();
    };
    return EjecutarParaGen(nullptr, *m, *dialogos, &config);
  }
  // These three find a control by its object name. findChild gives null for a name that isn't
  // there and the callers use the pointer at once, so renaming a control in the dialog must be
  // followed here.
  static QSpinBox* Caja(QDialog& d, const char* n) { return d.findChild<QSpinBox*>(n); }
  static QCheckBox* Opcion(QDialog& d, const char* n) { return d.findChild<QCheckBox*>(n); }
  static void Pulsar(QDialog& d, const char* n) { d.findChild<QPushButton*>(n)->click(); }

  Configuracion config;
};

TEST_F(ParaGen, ShowsTheModelsValuesAndStoresThemOnOk) {
  m->Cortes[0] = 3;
  m->ConexFlex = 1;
  int veces = 0;
  const int r = Ejecutar([&](TFormParaGen& d) {
    ++veces;
    EXPECT_EQ(Caja(d, "EdDias")->value(), 5);
    EXPECT_EQ(Caja(d, "EdHoras")->value(), 6);
    EXPECT_EQ(Caja(d, "EdCorte1")->value(), 3);
    EXPECT_TRUE(Opcion(d, "CBConexFlex")->isChecked());
    EXPECT_FALSE(d.findChild<QPushButton*>("BEstructHor")->isEnabled()) << "no structure editor here";
    Caja(d, "EdMaxHoras")->setValue(7);
    Caja(d, "EdCorte2")->setValue(5);
    Opcion(d, "CBPrGrAs")->setChecked(true);
    Pulsar(d, "BOK");
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(veces, 1);
  EXPECT_EQ(m->MaxHoras, 7);
  EXPECT_EQ(m->Cortes[1], 5);
  EXPECT_EQ(m->PrGrAs, 1);
  EXPECT_EQ(m->DatosModificados, 1);
  EXPECT_TRUE(dialogos->cajas.empty());
}

TEST_F(ParaGen, CutsNotPackedAreRefusedAndTheDialogComesBackWithWhatWasTyped) {
  int veces = 0;
  const int r = Ejecutar([&](TFormParaGen& d) {
    // OK is refused on the first showing because the cuts 4, 0, 5 leave the second box empty
    // between two used ones. The second showing cancels; pressing OK again with the same cuts
    // would only repeat the refusal.
    if (++veces == 1) {
      Caja(d, "EdCorte1")->setValue(4);
      Caja(d, "EdCorte3")->setValue(5);
      Caja(d, "EdMaxHoras")->setValue(9);
      Pulsar(d, "BOK");
    } else {
      EXPECT_EQ(Caja(d, "EdCorte3")->value(), 5);
      EXPECT_EQ(Caja(d, "EdMaxHoras")->value(), 9);
      Pulsar(d, "BCancelar");
    }
  });
  EXPECT_EQ(veces, 2);
  EXPECT_EQ(r, 2);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_EQ(dialogos->cajas[0].texto, "Los cortes deben estar acumulados a la izquierda");
  EXPECT_EQ(m->Cortes[0], 0) << "nothing stored";
  EXPECT_EQ(m->MaxHoras, 5);
  EXPECT_EQ(m->DatosModificados, 0);
}

// What OK would take out or leave across a cut is named first. A No keeps
// the dialog open with everything typed and stores nothing (the user may
// change the boxes, or cancel); a Yes stores it all.
struct CasoPregunta {
  // que labels the failures. preparar alters the fresh data set and may be empty, teclear types
  // the change, dice lists fragments that must all appear in the one question, and trasSi checks
  // the model after a Yes only.
  const char* que;
  std::function<void(ParaGenDatos&)> preparar;
  std::function<void(TFormParaGen&)> teclear;
  std::vector<QString> dice;
  std::function<void(ParaGenDatos&)> trasSi;
};

TEST_F(ParaGen, EachQuestionNamesWhatItConcernsAndANoKeepsTheDialogOpen) {
  const CasoPregunta casos[] = {
      {"an hour less under a class",
       {},
       [](TFormParaGen& d) { Caja(d, "EdHoras")->setValue(5); },
       {"Se quitarán algunas sesiones.", "MAT G1 T1, ", "(6.0)"},
       [](ParaGenDatos& e) {
         EXPECT_EQ(e.m->Horas, 5);
         // A day of 5 hours has cells 0 to 9, so the session in cell 10 has no place left; an
         // Inicio of -1 marks it as not placed.
         EXPECT_EQ(e.m->ListaSesiones[e.ultima].Inicio, -1);
       }},
      {"an hour less under a free text",
       [](ParaGenDatos& e) {
         // The session in Monday's sixth hour is lost here as well, yet the loop below accepts a
         // single box: one question has to serve for both losses.
         TTextoCelda& t = e.m->ListaTextosCelda[0];
         t.Posicion = 22;  // Tuesday, the sixth hour
         text::copyToField(t.Texto[0], "RECREO");
         t.IndGrupo = 0;
       },
       [](TFormParaGen& d) { Caja(d, "EdHoras")->setValue(5); },
       {"textos libres", "«RECREO» G1, ", "(6.0)"},
       [](ParaGenDatos& e) { EXPECT_EQ(e.m->ListaTextosCelda[0].Posicion, -1); }},
      {"a day less under a clause",
       [](ParaGenDatos& e) { std::strcpy(e.m->ListaGrupos[0].Pref, "Ex04Ax02"); },
       [](TFormParaGen& d) { Caja(d, "EdDias")->setValue(4); },
       {"condiciones de preferencia", "Grupo G1: "},
       [](ParaGenDatos& e) {
         EXPECT_EQ(e.m->Dias, 4);
         // Of the two clauses only the one on E, the fifth day, goes with the day removed; its
         // neighbour must survive unaltered.
         EXPECT_EQ(std::string(e.m->ListaGrupos[0].Pref), "Ax02");
       }},
      {"a cut across a block",
       [](ParaGenDatos& e) {
         // LEN for G1, two hours on Wednesday's second and third.
         AnadirNomAsg(*e.m, "LEN");
         const int l = AnadirLinea(*e.m, 1, 0, 0, "2");
         // Numbering starts after the last session in use, so the block doesn't take the slots of
         // ultima and primera.
         Sesiones s{*e.m, e.m->UltimaSesion + 1};
         e.bloque = s.Anadir(l, 0, 0, 0, 4);
         // Cell 26 is the second hour of day 2, and the block fills 26 to 29. A cut after the
         // second hour falls between 27 and 28, in the middle of it.
         ASSERT_TRUE(PonerSesion(*e.m, e.bloque, 2 * 12 + 2));
       },
       [](TFormParaGen& d) { Caja(d, "EdCorte1")->setValue(2); },
       {"por encima de un corte", "LEN G1 T1, ", "(2.0)", "No cumplen prohib."},
       [](ParaGenDatos& e) {
         EXPECT_EQ(e.m->Cortes[0], 2);
         EXPECT_EQ(e.m->ListaSesiones[e.bloque].Inicio, 26) << "it stays where it is";
         EXPECT_TRUE(SobreCorte(*e.m, e.m->ListaSesiones[e.bloque]));
       }},
  };
  for (const CasoPregunta& c : casos)
    for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
      SCOPED_TRACE(std::string(c.que) + (respuesta == Respuesta::Si ? ", Yes" : ", No"));
      Escuela();
      // An empty std::function throws when called, and the first case has nothing to prepare.
      if (c.preparar) c.preparar(*this);
      m->DatosModificados = 0;
      // Taken after preparar, so that the comparison following a No is with the prepared data and
      // not with the plain school.
      const FotoRejillas antes(*m);
      const std::string prefAntes = m->ListaGrupos[0].Pref;
      dialogos->cajas.clear();
      dialogos->respuestas = {respuesta};
      int veces = 0;
      const int r = Ejecutar([&](TFormParaGen& d) {
        ++veces;
        c.teclear(d);
        Caja(d, "EdMaxHoras")->setValue(8);
        Pulsar(d, "BOK");
        // The question is asked while OK is being handled. After a Yes the dialog is already
        // closing; after a No it is still in the same showing, which is why veces stays at 1,
        // unlike the refused cuts, which bring a second showing.
        if (respuesta == Respuesta::Si) return;
        EXPECT_EQ(d.result(), 0) << "the dialog stays open";
        EXPECT_EQ(Caja(d, "EdMaxHoras")->value(), 8) << "with what was typed";
        Pulsar(d, "BCancelar");
      });
      EXPECT_EQ(veces, 1);
      ASSERT_EQ(dialogos->cajas.size(), 1u);
      const QString& texto = dialogos->cajas[0].texto;
      EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNo);
      for (const QString& d : c.dice) EXPECT_TRUE(texto.contains(d)) << texto.toStdString();
      if (respuesta == Respuesta::Si) {
        EXPECT_EQ(r, 1);
        EXPECT_EQ(m->MaxHoras, 8);
        EXPECT_TRUE(RejillasCoherentes(*m));
        c.trasSi(*this);
      } else {
        EXPECT_EQ(r, 2);
        EXPECT_EQ(m->Dias, 5);
        EXPECT_EQ(m->Horas, 6);
        EXPECT_EQ(m->Cortes[0], 0);
        EXPECT_EQ(m->MaxHoras, 5);
        EXPECT_EQ(std::string(m->ListaGrupos[0].Pref), prefAntes);
        EXPECT_EQ(m->DatosModificados, 0);
        EXPECT_TRUE(antes == FotoRejillas(*m));
      }
    }
}

TEST_F(ParaGen, ShrinkingAcceptedTakesTheSessionOutAndTheViewsShowTheNewHours) {
  dialogos->respuestas = {Respuesta::Si};
  // A view starting at the third hour shows that accepting the new hours resets the range of each
  // view to 1 to 5, and doesn't merely trim its end.
  config.ConfCelda[2].PrimeraHora = 3;
  const int r = Ejecutar([&](TFormParaGen& d) {
    Caja(d, "EdHoras")->setValue(5);
    Pulsar(d, "BOK");
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(m->Horas, 5);
  EXPECT_EQ(m->ListaSesiones[ultima].Inicio, -1);
  EXPECT_EQ(m->ListaSesiones[primera].Inicio, 10) << "Tuesday's first hour in a day of 5 hours";
  EXPECT_TRUE(RejillasCoherentes(*m));
  for (const TConfCelda& c : config.ConfCelda) {
    EXPECT_EQ(c.PrimeraHora, 1);
    EXPECT_EQ(c.UltimaHora, 5);
  }
}

TEST_F(ParaGen, HalfHoursInUseStayOnAndTheDialogEndsCancelledStoringNothing) {
  m->MediasHoras = 1;
  // The text is 1½ in Latin-1. One line with such a length is enough to keep half hours from being
  // switched off.
  text::copyToField(m->ListaAsig[linea].NHoras, "1\xBD");
  const int r = Ejecutar([&](TFormParaGen& d) {
    Opcion(d, "CBMediasHoras")->setChecked(false);
    Caja(d, "EdMinHoras")->setValue(4);
    Pulsar(d, "BOK");
    EXPECT_TRUE(Opcion(d, "CBMediasHoras")->isChecked());
  });
  // Nobody pressed Cancel: OK itself ends with the cancelled result, and the 4 typed as minimum
  // hours is dropped too.
  EXPECT_EQ(r, 2);
  ASSERT_EQ(dialogos->cajas.size(), 1u);
  EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Se ha encontrado alguna asignatura que utiliza medias horas."));
  EXPECT_EQ(m->MediasHoras, 1);
  EXPECT_EQ(m->MinHoras, 2);
}

TEST_F(ParaGen, ALineWithTwoRoomsKeepsTheIndeterminateRoomTicked) {
  text::copyToField(m->ListaAsig[linea].Aula[1], "R2");
  m->AulaIndet = 1;
  const int r = Ejecutar([&](TFormParaGen& d) {
    Opcion(d, "CBAulaIndet")->setChecked(false);
    Pulsar(d, "BOK");
  });
  // Here OK does succeed, unlike with half hours: the option is simply kept at 1, and since that
  // equals the stored value the data don't count as modified.
  EXPECT_EQ(r, 1);
  EXPECT_EQ(m->AulaIndet, 1);
  EXPECT_EQ(m->DatosModificados, 0) << "nothing changed in the end";
}

// The structure editor that changed the week closes the dialog as OK does,
// storing what was typed with the new week; one that changed nothing leaves
// the dialog open, and Cancel then stores nothing.
TEST_F(ParaGen, AfterTheStructureEditorChangedTheWeekTheDialogClosesAsOk) {
  const struct {
    const char* que;
    bool cambia;  // the editor deletes a day (else it does nothing)
    int resultado, dias, maxHoras;
  } casos[] = {{"a day deleted", true, 1, 4, 11}, {"nothing done, then Cancel", false, 2, 5, 5}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Both rows share one model, and the first leaves it with 4 days and a maximum of 11, so the
    // starting values are put back for each.
    m->Dias = 5;
    m->MaxHoras = 5;
    config.ConfCelda[0].UltimaHora = 6;
    TFormParaGen::EditorEstructura = [&](QWidget*) {
      if (!c.cambia) return 0;
      m->Dias = 4;
      return 1;
    };
    int veces = 0;
    const int r = Ejecutar([&](TFormParaGen& d) {
      ++veces;
      Caja(d, "EdMaxHoras")->setValue(11);
      Pulsar(d, "BEstructHor");
      EXPECT_EQ(d.result(), c.cambia ? 1 : 0);
      // When the editor did nothing the dialog is still open, so the test has to close it; after a
      // change it already has result 1 without OK being pressed.
      if (d.result() == 0) Pulsar(d, "BCancelar");
    });
    // The hook is a static member and holds references to locals of this loop. Left set, it would
    // outlive them and reach other tests, one of which expects the structure button disabled.
    TFormParaGen::EditorEstructura = nullptr;
    EXPECT_EQ(r, c.resultado);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(m->Dias, c.dias);
    EXPECT_EQ(m->MaxHoras, c.maxHoras);
    // Only the number of days changed, so the hours shown by the views must not be reset.
    EXPECT_EQ(config.ConfCelda[0].UltimaHora, 6);
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
