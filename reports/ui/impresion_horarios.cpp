/*
 * Runs two print commands from choice to preview: the timetables of a view, and the week timetable
 * of one subject. Each turns the user's choice into an informes::Documento, which Previsualizar
 * shows in a preview window. The view command shares the configuration record with its selection
 * dialog, so the layout chosen there is already in place when the report is built.
 */
#include "reports/ui/impresion_horarios.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/busquedas.h"
#include "core/ui/dialogos.h"
#include "core/ui/traducir_form.h"
#include "platform/text.h"
#include "reports/horario_asignatura.h"
#include "reports/horarios.h"
#include "reports/horarios_generales.h"
#include "reports/ui/botones.h"
#include "reports/ui/form_selec_imprimir.h"
#include "reports/ui/form_vista_previa.h"
#include "reports/ui/listados_ui.h"
#include "solution/vistas.h"

namespace vardes::ui {

namespace {

// Takes the document by value and moves it into the window, so callers that no longer need theirs
// should move it in. The window lives on the stack and is gone when this returns.
void Previsualizar(QWidget* padre, Dialogos& dialogos, informes::Documento d) {
  TFormVistaPrevia vista(padre, std::move(d), dialogos);
  TraducirForm(&vista);
  vista.showMaximized();
  dialogos.ejecutar(&vista);
}

}  // namespace

bool ImprimirHorarios(QWidget* padre, Dialogos& dialogos, const ContextoImpresion& c, int vista,
                      const std::vector<FilaEntidad>& filas, const std::string& abrevActual) {
  if (!VistaHorario(vista) || !c.M || !c.Cfg) return false;
  TConfCelda& conf = c.Cfg->ConfCelda[ConfDeVista(vista)];
  // Read before the dialog opens, because the dialog works on this same record through the
  // reference and OK overwrites the value.
  const uint8_t enColor = conf.VerEnColor;
  informes::SeleccionImpresion sel;
  {
    TFormSelecImprimir dialogo(padre, dialogos, conf, vista, *c.Cfg, c.NombreCentro, c.Departamentos);
    TraducirForm(&dialogo);
    if (dialogos.ejecutar(&dialogo) != QDialog::Accepted) return false;
    // Read while the dialog still exists, since the selection comes from its boxes; sel is
    // declared outside the block to outlive it.
    sel = dialogo.Seleccion(abrevActual);
  }
  const informes::EntornoInforme e = EntornoPrograma(*c.Cfg, c.NombreCentro);
  std::string error;
  // Qt stacks override cursors, so this call needs its matching restore, made before a message or
  // the preview appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  informes::Documento d = VistaGeneral(vista)
                              ? informes::InformeHorariosGenerales(*c.M, *c.Cfg, vista, e, sel, filas, &error)
                              : informes::InformeHorarios(*c.M, *c.Cfg, vista, e, sel, filas, &error);
  QApplication::restoreOverrideCursor();
  // Taken now because d may be moved into the preview below, after which its pages can no longer
  // be asked for.
  const bool hay = !d.Paginas.empty();
  // A selection that takes no timetable (numbers past the last, abbreviations
  // that name none) says so rather than closing as if done.
  if (error.empty() && !hay) error = "No hay ningún horario que imprimir";
  if (!error.empty())
    dialogos.mensaje(padre, QString::fromStdString(error), "Atención", Botones::Aceptar, Icono::Exclamacion);
  else
    Previsualizar(padre, dialogos, std::move(d));
  // The colour choice of the dialog was for this run.
  conf.VerEnColor = enColor;
  return hay;
}

TFormSelecAsig::TFormSelecAsig(QWidget* padre, Dialogos& dialogos, const ContextoImpresion& c,
                               const std::filesystem::path& carpetaPrograma)
    : QDialog(padre), dialogos_(dialogos), c_(c), carpeta_(carpetaPrograma) {
  setObjectName("FormSelecAsig");
  setWindowTitle("Imprimir horario de asignatura");
  auto* capa = new QVBoxLayout(this);
  auto* l = new QLabel("Seleccionar una asignatura para imprimir su horario:", this);
  l->setObjectName("LSelecAsig");
  capa->addWidget(l);
  wwDBLookupComboDlgNomAsg = new QComboBox(this);
  wwDBLookupComboDlgNomAsg->setObjectName("wwDBLookupComboDlgNomAsg");
  wwDBLookupComboDlgNomAsg->setEditable(true);
  // The blank first entry means that no subject is preselected; it carries no data, so BOKClick
  // sees an empty abbreviation.
  wwDBLookupComboDlgNomAsg->addItem("");
  if (c.M)
    for (int i = 0; i < c.M->NumNomAsg; ++i) {
      const TNomAsg& n = c.M->ListaNomAsg[i];
      if (n.Id == VACIO) continue;
      const QString abrev = QString::fromStdString(text::cp1252ToUtf8(text::trimRight(text::fieldView(n.Abrev))));
      const QString nombre = QString::fromStdString(text::cp1252ToUtf8(text::trimRight(text::fieldView(n.Nombre))));
      // The abbreviation is also stored as the item's data, so that OK need not cut it out of the
      // displayed text.
      wwDBLookupComboDlgNomAsg->addItem(abrev + "  " + nombre, abrev);
    }
  capa->addWidget(wwDBLookupComboDlgNomAsg);
  capa->addWidget(BotonesOkCancelar(this, "BCancel", false));
  connect(findChild<QPushButton*>("BOK"), &QPushButton::clicked, this, &TFormSelecAsig::BOKClick);
}

void TFormSelecAsig::BOKClick() {
  // The abbreviation: the item's, or the text typed up to its first blank.
  QString abrev = wwDBLookupComboDlgNomAsg->currentData().toString();
  // Typing in an editable combo leaves the current index where it was, so the item's data counts
  // only while the text still matches that item. With "MAT  Matemáticas" selected and " FIS lab"
  // typed over it, the texts differ and "FIS" is used.
  if (abrev.isEmpty() || wwDBLookupComboDlgNomAsg->currentText() !=
                             wwDBLookupComboDlgNomAsg->itemText(wwDBLookupComboDlgNomAsg->currentIndex()))
    abrev = wwDBLookupComboDlgNomAsg->currentText().trimmed().section(' ', 0, 0);
  const int materia =
      abrev.isEmpty() || !c_.M ? VACIO : BuscarNomAsg(*c_.M, text::utf8ToCp1252(abrev.toStdString()), -1);
  // An index outside the subject list closes the dialog as accepted, with nothing written or
  // previewed.
  if (materia < 0 || materia >= c_.M->NumNomAsg) {
    accept();
    return;
  }
  const informes::HorarioAsignatura h = informes::ConstruirHorarioAsignatura(*c_.M, *c_.Cfg, materia);
  std::string error;
  // A failed write is reported but does not stop the preview, which is built from h and not from
  // the file.
  if (!informes::EscribirTablaHorarioAsig(carpeta_, h, &error))
    dialogos_.mensaje(this, QString::fromStdString(error), "Atención", Botones::Aceptar, Icono::Exclamacion);
  accept();
  // The dialog has just been closed, so the preview hangs from its parent window instead.
  Previsualizar(parentWidget(), dialogos_,
                informes::InformeHorarioAsignatura(*c_.Cfg, EntornoPrograma(*c_.Cfg, c_.NombreCentro), h, c_.M->Dias));
}

}  // namespace vardes::ui
