/*
 * Collects the choices for copying timetables and hands them over as an OpcionesPortapapeles. The
 * constructor builds all the controls and then hides those that do not apply to the view. The
 * caller supplies the departments through PonerDepartamentos and reads the result with Opciones(),
 * which uses the hidden state to leave out what the view does not offer.
 */
#include "solution/ui/form_selec_clip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "solution/ui/servicio_soluciones.h"
#include "solution/vistas.h"

namespace vardes::ui {

TFormSelecClip::TFormSelecClip(QWidget* padre, int vista) : QDialog(padre) {
  setObjectName("FormSelecClip");
  setWindowTitle(QString("Selección") + SufijoSeleccion(vista));
  auto* capa = new QVBoxLayout(this);
  auto caja = [this, capa](const char* nombre, const char* texto, bool marcada) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    c->setChecked(marcada);
    capa->addWidget(c);
    return c;
  };
  CBHorActual = caja("CBHorActual", "Solo horario actual", false);
  auto* rango = new QHBoxLayout;
  auto edit = [this](const char* nombre) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nombre);
    return e;
  };
  EdDesde = edit("EdDesde");
  EdHasta = edit("EdHasta");
  rango->addWidget(new QLabel("Desde horario nº", this));
  rango->addWidget(EdDesde);
  rango->addWidget(new QLabel("hasta horario nº", this));
  rango->addWidget(EdHasta);
  capa->addLayout(rango);
  capa->addWidget(new QLabel("Solo los siguientes horarios (abreviaturas separadas por comas)", this));
  EdAbrevHorarios = edit("EdAbrevHorarios");
  EdAbrevHorarios->setMaxLength(97);
  capa->addWidget(EdAbrevHorarios);
  auto* dep = new QHBoxLayout;
  LDepart = new QLabel("Departamento:", this);
  LDepart->setObjectName("LDepart");
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName("EdDepart");
  dep->addWidget(LDepart);
  dep->addWidget(EdDepart, 1);
  capa->addLayout(dep);
  // The row is hidden rather than left out, so both pointers stay valid in every view and
  // Opciones() can test them.
  const bool profes = vista == VISTA_PROFE || vista == VISTA_PROFES;
  LDepart->setVisible(profes);
  EdDepart->setVisible(profes);
  CBMarcas = caja("CBMarcas", "Añadir marcas de principio y fin de horario (para macro VostRel)", true);
  CBIdent = caja("CBIdent", "Incluir identificador de cada horario", false);
  CBDias = caja("CBDias", "Poner encabezamiento de días", false);
  CBHoras = caja("CBHoras", "Poner encabezamiento de horas", false);
  // General views lose the marks and the identifier but keep the day and hour headings on offer.
  if (VistaGeneral(vista)) {
    CBMarcas->setChecked(false);
    CBMarcas->hide();
    CBIdent->hide();
  }
  auto* texto = new QLabel(
      "Se copiarán los horarios en el portapapeles de Windows. Para convertir en tabla, pegar en un documento.        "
      "Las celdas se separan mediante tabuladores.",
      this);
  texto->setObjectName("LTexto");
  texto->setWordWrap(true);
  capa->addWidget(texto);
  BotonesAceptar(this, capa);
  connect(CBMarcas, &QCheckBox::clicked, this, &TFormSelecClip::CBMarcasClick);
}

void TFormSelecClip::PonerDepartamentos(const std::vector<std::string>& departamentos) {
  // Clearing first lets the list be given again without duplicates. The empty entry is the one
  // selected, so no department is chosen until the user picks one.
  EdDepart->clear();
  EdDepart->addItem(QString());
  for (const std::string& d : departamentos) EdDepart->addItem(QString::fromStdString(d));
  EdDepart->setCurrentIndex(0);
}

void TFormSelecClip::CBMarcasClick() {
  // The rule works one way: checking the marks clears the other three boxes, but checking one of
  // those later leaves the marks as they are.
  if (!CBMarcas->isChecked()) return;
  for (QCheckBox* c : {CBIdent, CBDias, CBHoras}) c->setChecked(false);
}

OpcionesPortapapeles TFormSelecClip::Opciones() const {
  OpcionesPortapapeles o;
  o.SoloActual = CBHorActual->isChecked();
  // The range and the abbreviations are passed on as typed, without parsing; an empty box gives an
  // empty string.
  o.Desde = EdDesde->text().toStdString();
  o.Hasta = EdHasta->text().toStdString();
  o.Abreviaturas = EdAbrevHorarios->text().toStdString();
  // isHidden() reports only controls hidden on purpose, so the test also holds once the dialog has
  // closed. Outside the teacher views Departamento keeps its default value.
  if (!EdDepart->isHidden()) o.Departamento = EdDepart->currentText().toStdString();
  o.Marcas = CBMarcas->isChecked() && !CBMarcas->isHidden();
  o.Ident = CBIdent->isChecked() && !CBIdent->isHidden();
  o.Dias = CBDias->isChecked();
  o.Horas = CBHoras->isChecked();
  return o;
}

}  // namespace vardes::ui
