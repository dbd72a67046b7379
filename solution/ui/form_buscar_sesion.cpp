/*
 * Builds the search form and turns what was typed into the fixed-size fields the session search
 * works with. The constructor fills the four lookup lists from the model and pairs six boxes with
 * their labels. LeerCampos later copies the boxes into a description supplied by the caller, so
 * the form itself changes no model data.
 */
#include "solution/ui/form_buscar_sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

#include "core/traduccion.h"
#include "platform/text.h"
#include "solution/ui/lista_consulta.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString Tr(const char* clave, const char* defecto) {
  return QString::fromStdString(vardes::Mensaje(clave, defecto));
}

// Cuts first and trims afterwards, so leading blanks use up the limit: two blanks followed by
// "Matematicas" with a limit of 10 gives "Matemati". Cutting the QString before the conversion
// counts characters and not UTF-8 bytes, so an accented letter takes one place.
void Copiar(char (&campo)[LON_CAMPO_SESION], const QString& texto, int lon) {
  text::copyToField(campo, text::utf8ToCp1252(texto.left(lon).trimmed().toStdString()));
}

}  // namespace

TFormBuscarSesion::TFormBuscarSesion(QWidget* padre, const Modelo& m) : QDialog(padre) {
  setObjectName("FormBuscarSesion");
  setWindowTitle("Buscar sesion");
  auto* capa = new QVBoxLayout(this);
  auto* titulo = new QLabel(QString::fromUtf8("Buscar una sesión con las siguientes características:"), this);
  titulo->setObjectName("LBuscar");
  capa->addWidget(titulo);
  auto* f = new QFormLayout;
  wwDBLookupComboDlgNomAsg = ListaConsulta(this, "wwDBLookupComboDlgNomAsg",
                                           Tr("SListaNomAsig", "Lista de nombres de asignaturas"), {}, FilasNomAsg(m));
  wwDBLookupComboDlgProfes = ListaConsulta(this, "wwDBLookupComboDlgProfes", Tr("SListaProf", "Lista de profesores"),
                                           {}, FilasRecurso(m, TipoRecurso::Profe));
  wwDBLookupComboDlgGrupos = ListaConsulta(this, "wwDBLookupComboDlgGrupos", Tr("SListaGrup", "Lista de grupos"), {},
                                           FilasRecurso(m, TipoRecurso::Grupo));
  wwDBLookupComboDlgAulas = ListaConsulta(this, "wwDBLookupComboDlgAulas", Tr("SListaAulas", "Lista de aulas"), {},
                                          FilasRecurso(m, TipoRecurso::Aula));
  EdSesion = new QLineEdit(this);
  EdSesion->setObjectName("EdSesion");
  wwDBComboBoxTipo = new QComboBox(this);
  wwDBComboBoxTipo->setObjectName("wwDBComboBoxTipo");
  // The blank first entry is the one selected at the start, which leaves the type empty until the
  // user picks G or B.
  wwDBComboBoxTipo->addItems({QString(), "G", "B"});
  const std::pair<const char*, const char*> etiquetas[] = {{"LAsig", "Asig:"},     {"LProf", "Prof:"},
                                                           {"LGrup", "Grupo:"},    {"LAula", "Aula:"},
                                                           {"LSesion", "Sesión:"}, {"LTipo", "Tipo:"}};
  // Must keep the order of etiquetas, because label i is paired with box i. The loop's limit comes
  // from this array, so a box added here needs its label above.
  QWidget* campos[] = {
      wwDBLookupComboDlgNomAsg, wwDBLookupComboDlgProfes, wwDBLookupComboDlgGrupos, wwDBLookupComboDlgAulas, EdSesion,
      wwDBComboBoxTipo};
  for (std::size_t i = 0; i < std::size(campos); ++i) {
    auto* l = new QLabel(QString::fromUtf8(etiquetas[i].second), this);
    l->setObjectName(etiquetas[i].first);
    f->addRow(l, campos[i]);
  }
  capa->addLayout(f);
  BotonesAceptar(this, capa);
}

// Overwrites six fields of c, and an empty box empties its field. Other members of the description
// keep the values the caller had in them.
void TFormBuscarSesion::LeerCampos(TCamposSesion& c) const {
  Copiar(c.Asig, wwDBLookupComboDlgNomAsg->currentText(), 10);
  Copiar(c.Prof, wwDBLookupComboDlgProfes->currentText(), 10);
  Copiar(c.Grup, wwDBLookupComboDlgGrupos->currentText(), 10);
  Copiar(c.Aula, wwDBLookupComboDlgAulas->currentText(), 10);
  Copiar(c.Horas, EdSesion->text(), 4);
  // The search filters by the type chosen here, not by a type left over from
  // the last session described.
  Copiar(c.Tipo, wwDBComboBoxTipo->currentText(), 1);
}

}  // namespace vardes::ui
