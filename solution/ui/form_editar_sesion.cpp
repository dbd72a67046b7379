#include "solution/ui/form_editar_sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/busquedas.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "generation/edicion.h"
#include "generation/manual_texto.h"
#include "platform/text.h"
#include "solution/disgregar.h"
#include "solution/filas.h"
#include "solution/reasignar.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_buscar_sesion.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }
QString U8(std::string_view cp) { return U(text::cp1252ToUtf8(cp)); }
std::string Cp(const QString& s, int lon) { return text::utf8ToCp1252(s.left(lon).trimmed().toStdString()); }
const TipoRecurso TIPOS[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};

QComboBox* Caja(QWidget* padre, const char* nombre, const Modelo& m, TipoRecurso tipo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->addItem(QString());
  for (const FilaEntidad& f : FilasDelModelo(m, tipo)) c->addItem(U8(f.Abrev));
  return c;
}

}  // namespace

TFormEditarSesion1::TFormEditarSesion1(QWidget* padre, ContextoSoluciones& c, TipoRecurso tipo, int entidad, int dia,
                                       int franja)
    : QDialog(padre), c_(c), tipo_(tipo), entidad_(entidad), dia_(dia), franja_(franja) {
  setObjectName("FormEditarSesion1");
  setWindowTitle("Editar");
  const Modelo& m = c.M;
  auto* capa = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  capa->addWidget(PageControl);

  auto* sesion = new QWidget(PageControl);
  sesion->setObjectName("TabSesion");
  PageControl->addTab(sesion, QString::fromUtf8("Sesión"));
  auto* g = new QGridLayout(sesion);
  auto valor = [sesion](const char* nombre) {
    auto* l = new QLabel(sesion);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  labNomAsg = valor("labNomAsg");
  labProf = valor("labProf");
  labGrup = valor("labGrup");
  labAula = valor("labAula");
  labSesion = valor("labSesion");
  labTipo = valor("labTipo");
  labProfVar = valor("labProfVar");
  labAulaVar = valor("labAulaVar");
  labses = valor("labses");
  labdh = valor("labdh");
  const char* nombres[] = {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"};
  for (int k = 0; k < 3; ++k) Reasignar[static_cast<std::size_t>(k)] = Caja(sesion, nombres[k], m, TIPOS[k]);
  int fila = 0;
  const std::pair<const char*, QLabel*> filas[] = {
      {"Asig:", labNomAsg}, {"Prof:", labProf}, {"Grupo:", labGrup}, {"Aula:", labAula}, {"Sesión:", labSesion}, {"Tipo:", labTipo}};
  for (auto [texto, l] : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto), sesion), fila, 0);
    g->addWidget(l, fila, 1);
    ++fila;
  }
  g->addWidget(labProfVar, 1, 2);
  g->addWidget(labAulaVar, 3, 2);
  g->addWidget(new QLabel("Reasignar a:", sesion), 0, 3);
  for (int k = 0; k < 3; ++k) g->addWidget(Reasignar[static_cast<std::size_t>(k)], k == 0 ? 1 : k == 1 ? 2 : 3, 3);
  g->addWidget(labses, fila, 0, 1, 3);
  g->addWidget(labdh, fila++, 3);
  DBGridAsig = new QTableWidget(0, 8, sesion);
  DBGridAsig->setObjectName("DBGridAsig");
  DBGridAsig->setHorizontalHeaderLabels({"Asig.", "Grupo", "Prof.", "Aula", QString::fromUtf8("Nº Hor"), "Sesiones", "Tipo", "Conex"});
  DBGridAsig->verticalHeader()->hide();
  DBGridAsig->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridAsig->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->addWidget(DBGridAsig, fila++, 0, 1, 4);
  auto* botones = new QHBoxLayout;
  auto boton = [sesion, botones, this](const char* nombre, const char* texto, void (TFormEditarSesion1::*h)()) {
    auto* b = new QPushButton(QString::fromUtf8(texto), sesion);
    b->setObjectName(nombre);
    botones->addWidget(b);
    connect(b, &QPushButton::clicked, this, h);
    return b;
  };
  BOtraSesion = boton("BOtraSesion", "&Otra\nSesión", &TFormEditarSesion1::BOtraSesionClick);
  BLimpiar = boton("BLimpiar", "&Limpiar\nSesión", &TFormEditarSesion1::BLimpiarClick);
  BBuscaSesion = boton("BBuscaSesion", "&Buscar\nSesión", &TFormEditarSesion1::BOtraAsigClick);
  BDisgregar = boton("BDisgregar", "&Disgregar\nSesiónes", &TFormEditarSesion1::BDisgregarClick);
  BCerrar = boton("BCerrar", "&Cerrar", &TFormEditarSesion1::BCerrarClick);
  g->addLayout(botones, fila, 0, 1, 4);

  auto* texto = new QWidget(PageControl);
  texto->setObjectName("TabTextoLibre");
  PageControl->addTab(texto, "Texto libre");
  auto* f = new QFormLayout(texto);
  for (int k = 0; k < LINEAS_TEXTO_CELDA; ++k) {
    auto* e = new QLineEdit(texto);
    e->setObjectName(QString("wwDBLookupComboDlgTexto%1").arg(k + 1));
    e->setMaxLength(LON_LINEA_TEXTO - 1);  // a line holds 25 characters
    LineasTexto[static_cast<std::size_t>(k)] = e;
    f->addRow(QString::number(k + 1), e);
  }
  f->addRow(new QLabel("Poner estos textos en:", texto));
  const char* propietarios[] = {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto",
                                "wwDBLookupComboDlgAulasTexto"};
  const char* titulos[] = {"Profesor:", "Grupo:", "Aula:"};
  for (int k = 0; k < 3; ++k) {
    Propietarios[static_cast<std::size_t>(k)] = Caja(texto, propietarios[k], m, TIPOS[k]);
    f->addRow(titulos[k], Propietarios[static_cast<std::size_t>(k)]);
  }
  BOKTextos = new QPushButton("&OK", texto);
  BOKTextos->setObjectName("BOKTextos");
  auto* cancelar = new QPushButton("&Cancelar", texto);
  cancelar->setObjectName("BCancelarTextos");
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(BOKTextos);
  pie->addWidget(cancelar);
  f->addRow(pie);
  connect(BOKTextos, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(720, 460);
  PrepararEdicion();
}

void TFormEditarSesion1::PrepararEdicion() {
  const Modelo& m = c_.M;
  SesionEdicion = m.SesionEditada;
  MostrarTextoEdicion();
  if (SesionEdicion >= 0) MostrarSesionEdicion();
  PageControl->setCurrentIndex(SesionEdicion >= 0 || (m.IndTextoActual < 0 && m.IndTextoEditado < 0) ? 0 : 1);
}

void TFormEditarSesion1::LlenarLineas() {
  // The line of the session, or every line of its flexible connection, or of its connection.
  const Modelo& m = c_.M;
  DBGridAsig->setRowCount(0);
  if (SesionEdicion < 0 || SesionEdicion > m.UltimaSesion) return;
  const TSesion& x = m.ListaSesiones[SesionEdicion];
  if (!SesionReal(x)) return;
  const TAsig& propia = m.ListaAsig[x.IndAsig];
  for (int l = 0; l < m.NumAsig; ++l) {
    const TAsig& a = m.ListaAsig[l];
    if (a.Id == VACIO) continue;
    const bool entra = propia.NConFlex != int16_t(VACIO) ? a.NConFlex == propia.NConFlex
                       : propia.NCon != int16_t(VACIO)   ? a.NCon == propia.NCon
                                                         : l == x.IndAsig;
    if (!entra) continue;
    const int r = DBGridAsig->rowCount();
    DBGridAsig->insertRow(r);
    const QString celdas[] = {U8(text::fieldView(a.Asig)), U8(text::fieldView(a.Grup)),  U8(text::fieldView(a.Prof)),
                              U8(text::fieldView(a.Aula[0])), U8(text::fieldView(a.NHoras)), U8(text::fieldView(a.Sesi)),
                              a.Tipo ? QString(QChar(a.Tipo)) : QString(),
                              a.NCon != int16_t(VACIO) ? QString::number(a.NCon) : QString()};
    for (int k = 0; k < 8; ++k) DBGridAsig->setItem(r, k, new QTableWidgetItem(celdas[k]));
    if (l == x.IndAsig) DBGridAsig->selectRow(r);
  }
}

void TFormEditarSesion1::MostrarSesionEdicion() {
  Modelo& m = c_.M;
  EdicionManual& ed = c_.Ed();
  if (m.SesionEditada >= 0) ed.MostrarSesionEditada(m.SesionEditada);
  else if (m.IndTextoEditado >= 0) ed.MostrarTextoEditado(m.IndTextoEditado);
  const TCamposSesion& cs = ed.CamposSesion;
  labNomAsg->setText(U8(text::fieldView(cs.Asig)));
  labProf->setText(U8(text::fieldView(cs.Prof)));
  labGrup->setText(U8(text::fieldView(cs.Grup)));
  labAula->setText(U8(text::fieldView(cs.Aula)));
  labSesion->setText(U8(text::fieldView(cs.Horas)));
  labTipo->setText(U8(text::fieldView(cs.Tipo)));
  labdh->setText(U8(text::fieldView(cs.Lugar)));
  labProfVar->setText(U8(text::fieldView(cs.ConjuntoProf)));
  labAulaVar->setText(U8(text::fieldView(cs.ListaAulas)));
  const bool hay = SesionEdicion >= 0 && SesionEdicion <= m.UltimaSesion;
  const TSesion* x = hay ? &m.ListaSesiones[SesionEdicion] : nullptr;
  const int32_t reasig[] = {x ? x->IndProfeReasig : VACIO, x ? x->IndGrupoReasig : VACIO, x ? x->IndAulaReasig : VACIO};
  for (int k = 0; k < 3; ++k) {
    QComboBox* b = Reasignar[static_cast<std::size_t>(k)];
    b->setEditText(U(manual::U8(manual::Abrev(m.Lista(TIPOS[k]), reasig[k], Modelo::MaxRecursos(TIPOS[k])))));
    // A placed session cannot be reassigned here.
    b->setEnabled(x && x->Inicio < 0);
  }
  if (x) {
    labses->setText((x->Disgregada ? U(vardes::Mensaje("SSesActDisg", "Sesión actual disgregada - Duración :"))
                                   : U(vardes::Mensaje("SSesAct", "Sesión actual - Duración :"))) +
                    " " + labSesion->text());
  } else {
    labses->clear();
    labdh->clear();
  }
  BDisgregar->setEnabled(x && x->LongBloque > 1 && x->NConFlex == int16_t(VACIO));
  LlenarLineas();
}

void TFormEditarSesion1::MostrarTextoEdicion() {
  Modelo& m = c_.M;
  const bool celda = dia_ >= 0 && franja_ >= 0;
  // Without a cell (an editor opened from a list) there is no text to place.
  PageControl->widget(1)->setEnabled(celda);
  if (!celda) return;
  for (QLineEdit* e : LineasTexto) e->clear();
  for (QComboBox* b : Propietarios) b->setEditText(QString());
  if (m.IndTextoEditado >= 0 && m.IndTextoEditado < MaxTextosCelda) {
    const TTextoCelda& t = m.ListaTextosCelda[m.IndTextoEditado];
    for (int k = 0; k < LINEAS_TEXTO_CELDA; ++k) LineasTexto[static_cast<std::size_t>(k)]->setText(U8(text::fieldView(t.Texto[k])));
    const int32_t duenos[] = {t.IndProfe, t.IndGrupo, t.IndAula};
    for (int k = 0; k < 3; ++k)
      Propietarios[static_cast<std::size_t>(k)]->setEditText(
          U(manual::U8(manual::Abrev(m.Lista(TIPOS[k]), duenos[k], Modelo::MaxRecursos(TIPOS[k])))));
  }
  // The owner of the editor's kind is the view's entity.
  const int k = tipo_ == TipoRecurso::Profe ? 0 : tipo_ == TipoRecurso::Grupo ? 1 : 2;
  Propietarios[static_cast<std::size_t>(k)]->setEditText(
      U(manual::U8(manual::Abrev(m.Lista(tipo_), entidad_, Modelo::MaxRecursos(tipo_)))));
}

bool TFormEditarSesion1::ReasignarSesion() {
  Modelo& m = c_.M;
  if (SesionEdicion < 0 || SesionEdicion > m.UltimaSesion || m.ListaSesiones[SesionEdicion].Inicio >= 0) return false;
  // A box that shows the session's own value (its label) only removes the
  // shown session's reassignment; any other text reassigns the block.
  const QLabel* propios[] = {labProf, labGrup, labAula};
  std::array<PeticionReasignar, 3> p;
  for (int k = 0; k < 3; ++k) {
    const std::string caja = Cp(Reasignar[static_cast<std::size_t>(k)]->currentText(), 10);
    p[static_cast<std::size_t>(k)] = {caja != Cp(propios[k]->text(), 10), caja};
  }
  return vardes::ReasignarSesion(
      m, SesionEdicion, p,
      [this](const std::string& t) {
        return c_.Preguntas.mensaje(this, U(t), U(vardes::Mensaje("SAdvertencia", "Advertencia")), Botones::SiNo,
                                    Icono::Pregunta) == Respuesta::Si;
      },
      [](const char* k, const char* d) { return vardes::Mensaje(k, d); });
}

void TFormEditarSesion1::BOtraSesionClick() {
  ReasignarSesion();
  EdicionManual& ed = c_.Ed();
  const TCamposSesion& cs = ed.CamposSesion;
  if (!cs.Asig[0] && !cs.Grup[0] && !cs.Prof[0] && !cs.Aula[0]) return;
  const int desde = SesionEdicion < 0 ? 0 : SesionEdicion;
  const int f = ed.BuscarSesion(desde);
  int n;
  if (f < 0) {
    n = ed.SiguienteSesionClase(desde);
  } else {
    SesionEdicion = f;
    n = ed.SiguienteSesionClase(f);
  }
  if (n >= 0) SesionEdicion = n;
  c_.M.SesionEditada = SesionEdicion;
  MostrarSesionEdicion();
}

void TFormEditarSesion1::BLimpiarClick() {
  EdicionManual& ed = c_.Ed();
  ed.SesionMostrada = SesionEdicion = -1;
  for (char* campo : {ed.CamposSesion.Asig, ed.CamposSesion.Prof, ed.CamposSesion.Grup, ed.CamposSesion.Aula,
                      ed.CamposSesion.ConjuntoProf, ed.CamposSesion.ListaAulas})
    campo[0] = 0;
  MostrarSesionEdicion();
  DBGridAsig->setRowCount(0);
}

void TFormEditarSesion1::BOtraAsigClick() {
  TFormBuscarSesion f(this, c_.M);
  TraducirForm(&f);
  if (c_.Preguntas.ejecutar(&f) != QDialog::Accepted) return;
  EdicionManual& ed = c_.Ed();
  f.LeerCampos(ed.CamposSesion);
  ReasignarSesion();
  const TCamposSesion& cs = ed.CamposSesion;
  if (!cs.Asig[0] && !cs.Grup[0] && !cs.Prof[0] && !cs.Aula[0]) return;
  // The session found is shown (not the next of its ring).
  const int encontrada = ed.BuscarSesion(SesionEdicion < 0 ? 0 : SesionEdicion);
  if (encontrada < 0) return;
  SesionEdicion = c_.M.SesionEditada = encontrada;
  MostrarSesionEdicion();
}

void TFormEditarSesion1::BDisgregarClick() {
  if (SesionEdicion < 0) return;
  DisgregarSesion(c_.M, SesionEdicion);
  MostrarSesionEdicion();
}

void TFormEditarSesion1::BCerrarClick() {
  // Closing applies the reassignment boxes and nothing else.
  ReasignarSesion();
  reject();
}

void TFormEditarSesion1::BOKTextosClick() {
  Modelo& m = c_.M;
  int t = m.IndTextoEditado >= 0 ? m.IndTextoEditado : NuevoTextoLibre(m);
  auto atencion = [this](const QString& texto) {
    c_.Preguntas.mensaje(this, texto, U(vardes::Mensaje("SAtencion", "Atención")), Botones::Aceptar, Icono::Error);
  };
  if (t < 0) {
    atencion(U(manual::Formato(vardes::Mensaje("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
                               {std::to_string(MaxTextosCelda)})));
    return;
  }
  int32_t duenos[3];
  const char* claves[][2] = {{"SProfDesc", "Profesor desconocido"}, {"SGrupDesc", "Grupo desconocido"},
                             {"SAulaDesc", "Aula desconocida"}};
  for (int k = 0; k < 3; ++k) {
    const std::string a = Cp(Propietarios[static_cast<std::size_t>(k)]->currentText(), 10);
    duenos[k] = a.empty() ? VACIO : BuscarRecurso(m, TIPOS[k], a, -1);
    if (!a.empty() && (duenos[k] == VACIO || duenos[k] == VARIOS)) {
      // The dialog stays open with what was typed.
      atencion(U(vardes::Mensaje(claves[k][0], claves[k][1])));
      return;
    }
  }
  TTextoCelda& x = m.ListaTextosCelda[t];
  LimpiarTextoCelda(x);
  if (duenos[0] != VACIO || duenos[1] != VACIO || duenos[2] != VACIO) {
    x.Posicion = static_cast<int16_t>(dia_ * m.CeldasDia() + franja_);
    for (int k = 0; k < LINEAS_TEXTO_CELDA; ++k)
      text::copyToField(x.Texto[k], Cp(LineasTexto[static_cast<std::size_t>(k)]->text(), LON_LINEA_TEXTO - 1));
    x.IndProfe = duenos[0];
    x.IndGrupo = duenos[1];
    x.IndAula = duenos[2];
  }
  m.SolucionModificada = 1;
  m.IndTextoEditado = t;
  accept();
}

}  // namespace vardes::ui
