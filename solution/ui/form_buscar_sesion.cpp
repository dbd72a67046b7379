#include "solution/ui/form_buscar_sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/traduccion.h"
#include "platform/text.h"
#include "solution/filas.h"
#include "solution/ui/contexto.h"

namespace vardes::ui {

namespace {

QComboBox* Lista(QWidget* padre, const char* nombre, const char* clave, const char* titulo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->setToolTip(QString::fromStdString(vardes::Mensaje(clave, titulo)));
  c->addItem(QString());
  return c;
}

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
  wwDBLookupComboDlgNomAsg = Lista(this, "wwDBLookupComboDlgNomAsg", "SListaNomAsig", "Lista de nombres de asignaturas");
  for (int i = 0; i < m.NumNomAsg; ++i)
    if (m.ListaNomAsg[i].Id != VACIO)
      wwDBLookupComboDlgNomAsg->addItem(QString::fromStdString(text::cp1252ToUtf8(text::fieldView(m.ListaNomAsg[i].Abrev))));
  wwDBLookupComboDlgProfes = Lista(this, "wwDBLookupComboDlgProfes", "SListaProf", "Lista de profesores");
  wwDBLookupComboDlgGrupos = Lista(this, "wwDBLookupComboDlgGrupos", "SListaGrup", "Lista de grupos");
  wwDBLookupComboDlgAulas = Lista(this, "wwDBLookupComboDlgAulas", "SListaAulas", "Lista de aulas");
  const std::pair<QComboBox*, TipoRecurso> listas[] = {{wwDBLookupComboDlgProfes, TipoRecurso::Profe},
                                                       {wwDBLookupComboDlgGrupos, TipoRecurso::Grupo},
                                                       {wwDBLookupComboDlgAulas, TipoRecurso::Aula}};
  for (auto [c, tipo] : listas)
    for (const FilaEntidad& fila : FilasDelModelo(m, tipo)) c->addItem(QString::fromStdString(text::cp1252ToUtf8(fila.Abrev)));
  EdSesion = new QLineEdit(this);
  EdSesion->setObjectName("EdSesion");
  wwDBComboBoxTipo = new QComboBox(this);
  wwDBComboBoxTipo->setObjectName("wwDBComboBoxTipo");
  wwDBComboBoxTipo->addItems({QString(), "G", "B"});
  f->addRow("Asig:", wwDBLookupComboDlgNomAsg);
  f->addRow("Prof:", wwDBLookupComboDlgProfes);
  f->addRow("Grupo:", wwDBLookupComboDlgGrupos);
  f->addRow("Aula:", wwDBLookupComboDlgAulas);
  f->addRow(QString::fromUtf8("Sesión:"), EdSesion);
  f->addRow("Tipo:", wwDBComboBoxTipo);
  capa->addLayout(f);
  BotonesAceptar(this, capa);
}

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
