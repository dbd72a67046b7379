// The captions of the data-entry frame in the current language: column titles
// by field, the room titles, the optional columns and pages the general
// parameters switch, the lock on names while changing them is forbidden, and
// the filter dialog's texts.
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "entry/ui/ficha_registro.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

namespace {

void Titulo(RejillaDatos* r, const char* campo, const QString& texto) {
  if (r) r->Modelo().PonerTitulo(r->Modelo().ColumnaDe(campo), texto);
}

}  // namespace

// The teacher, group and room titles of a subject-line grid tell whether its
// page is sorted by abbreviation "(abr)" or by slot "(num)".
void TMarcoDatos::TitulosLineas(RejillaDatos* r) {
  if (!r) return;
  PaginaDatos p = PaginaActual();
  if (r == DBGridAsig) p = PaginaDatos::Asig;
  if (r == DBGridAsigProf) p = PaginaDatos::Profes;
  if (r == DBGridAsigGrup) p = PaginaDatos::Grupos;
  if (r == DBGridAsigAula) p = PaginaDatos::Aulas;
  if (r == DBGridConex) p = PaginaDatos::Conex;
  const std::string orden = CampoOrdenPagina(p);
  auto sufijo = [&](const char* abrev, const char* numero) {
    return orden == abrev ? QString("~(abr)") : orden == numero ? QString("~(num)") : QString();
  };
  Titulo(r, "PROF", Tr("SProf", "Prof.") + sufijo("PROF", "PROFN"));
  Titulo(r, "GRUP", Tr("SGrupo", "Grupo") + sufijo("GRUP", "GRUPN"));
  Titulo(r, "AULA0", Tr("SAula", "Aula") + (ventana_.Datos().AulaIndet ? "1" : "") + sufijo("AULA0", "AULAN"));
  r->AjustarAnchos();
}

void TMarcoDatos::ActualizarTitulosLineas(PaginaDatos) {
  TDataMod& dm = ventana_.DataMod();
  if (tablas_->TablaActual == &dm.TablaAsig || tablas_->TablaActual == &dm.TablaAsigEstruct) TitulosLineas(gridActual_);
}

void TMarcoDatos::TraducirMarco() {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  auto copiando = dm.Copiando();
  // Column titles by field.
  const QString aula = Tr("SAula", "Aula");
  for (RejillaDatos* r : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
    Titulo(r, "N", Tr("SNum", "Nº"));
    Titulo(r, "ASIG", Tr("SAsig", "Asig."));
    Titulo(r, "ACTIV", Tr("SActiv", "Activ."));
    for (int k = 1; k <= 4; ++k) Titulo(r, ("AULA" + std::to_string(k)).c_str(), aula + QString::number(k + 1));
    Titulo(r, "NALUM", Tr("SNalum", "Nº~Alum"));
    Titulo(r, "NHORAS", Tr("SNHor", "Nº~Hor"));
    Titulo(r, "SESI", Tr("SSesiones", "Sesiones"));
    Titulo(r, "TIPO", Tr("STipo", "Tipo"));
    Titulo(r, "NCON", Tr("SConex", "Conex"));
    Titulo(r, "SESICON", Tr("SSesiones", "Sesiones") + "~" + Tr("SConexion", "Conexión"));
    Titulo(r, "NCONFLEX", Tr("SConex", "Conex") + "~" + Tr("SFlex", "Flex"));
    Titulo(r, "NIVELCON", Tr("SNivel", "Nivel") + "~" + Tr("SCon", "C") + Tr("SFlex", "Flex"));
    Titulo(r, "EDIFICIO", Tr("SEdif", "Edif"));
    TitulosLineas(r);
    // Optional columns: the flexible connections come and go with their
    // switch, and so do the extra rooms.
    for (const char* c : {"NCONFLEX", "NIVELCON"}) r->MostrarColumna(c, m.ConexFlex != 0);
    for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) r->MostrarColumna(c, m.AulaIndet != 0);
  }
  Titulo(DBGridNomAsg, "N", Tr("SNum", "Nº"));
  Titulo(DBGridNomAsg, "ABREV", Tr("SAbrev", "Abrev"));
  Titulo(DBGridNomAsg, "ABREV8", Tr("SAbrevLarga", "Abrev.larga"));
  Titulo(DBGridNomAsg, "NOMBRE", Tr("SNombre", "Nombre"));
  Titulo(DBGridNomAsg, "POND", Tr("SPond", "Pond."));
  Titulo(DBGridNomAsg, "ACTIV", Tr("SActiv", "Activ."));
  Titulo(DBGridAsigDeProf, "N", Tr("SNum", "Nº"));
  Titulo(DBGridAsigDeProf, "ASIG", Tr("SAsig", "Asig."));
  Titulo(DBGridAsigDeProf, "NIVEL", Tr("SNivel", "Nivel"));
  Titulo(DBGridAsigDeProf, "CURSO", Tr("SCurso", "Curso"));
  for (int k = 1; k <= 10; ++k)
    Titulo(DBGridAsigDeProf, ("PR" + std::to_string(k)).c_str(), Tr("SProf", "Prof.") + QString::number(k));
  for (RejillaDatos* r : {DBGridNomAsg, DBGridAsigDeProf})
    if (r) r->AjustarAnchos();

  // Pages the general parameters switch on and off.
  PageControl->setTabVisible(static_cast<int>(PaginaDatos::PGA), m.PrGrAs != 0 && FabricaPaginaPGA != nullptr);
  PageControl->setTabVisible(static_cast<int>(PaginaDatos::AsigProf), m.ProfIndet != 0);
  if (LBAsigProf) LBAsigProf->setVisible(m.ProfIndet != 0);

  // Names that may not change: no new, renamed or deleted subject names,
  // teachers, groups or rooms. Switching the lock off leaves the controls as
  // they are.
  if (m.NoNuevosNomasgProfGrupAula) {
    InhabilitarEdicion();
    for (FichaRegistro* f : {fichaProf_, fichaGrup_, fichaAula_})
      if (f) f->Habilitar({"ABREV"}, false);
    for (QPushButton* b : anadir_)
      if (b) b->setEnabled(false);
    for (Navegador* n : {wwDBNavigator1, wwDBNavigator2, wwDBNavigator3})
      for (AccionNavegador a : {AccionNavegador::Insertar, AccionNavegador::Borrar})
        if (n && n->Boton(a)) n->Boton(a)->hide();
  }
  if (wwFilterDialogAsig) wwFilterDialogAsig->Traducir();
}

}  // namespace vardes::ui
