#include "setup/ui/pagina_depart.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/configuracion.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/intercambio_depart.h"
#include "setup/planificacion_depart.h"
#include "setup/textos.h"
#include "setup/ui/comun.h"
#include "tables/campos.h"
#include "tables/modulo.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;
using setupui::Etiqueta;

std::function<QString(QWidget*, const QString&)> TPaginaDepart::ElegirCarpeta = [](QWidget* padre,
                                                                                   const QString& titulo) {
  return QFileDialog::getExistingDirectory(padre, titulo);
};

namespace {

std::vector<ColumnaRejilla> Columnas() {
  std::vector<ColumnaRejilla> c = {{"N", 4, "Nº", true},
                                   {"MARCA", 4, "Ac~tiva"},
                                   {"ASIG", 6, "Asig."},
                                   {"NIVEL", 5, "Nivel"},
                                   {"CURSO", 3, "Cur"},
                                   {"NHORAS", 4, "Num~Horas"},
                                   {"SESI", 8, "Sesiones"},
                                   {"TIPO", 3, "Tip"},
                                   {"NGRUPOS", 4, "Num~grupos"},
                                   {"THORAS", 5, "Total~horas", true},
                                   {"GRUPOS", 10, "Grupos~(separados por comas)"},
                                   {"PROFINDET", 4, "Prof~indet"}};
  for (int k = 1; k <= 10; ++k) {
    const QString n = QString::number(k);
    c.push_back({"PR" + std::to_string(k), 6, "Prof. " + n});
    c.push_back({"NGR" + std::to_string(k), 3, "NGr"});
    c.push_back({"GR" + std::to_string(k), 8, "Grupos"});
  }
  return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  return b;
}

}  // namespace

TPaginaDepart::TPaginaDepart(TMarcoDatos& marco, QWidget* padre) : QWidget(padre), marco_(marco) {
  setObjectName("PaginaDepart");
  TDataMod& dm = marco.Ventana().DataMod();
  dm.TablaAsigDepart.Open();
  wwDBNavigator4 = new QComboBox(this);
  wwDBNavigator4->setObjectName("wwDBNavigator4");
  wwDBNavigator4->setMinimumWidth(200);
  LDepartDepart2 = Etiqueta(this, "LDepartDepart2", "");
  LNumProfDepart2 = Etiqueta(this, "LNumProfDepart2", "0");
  LTotalHorasDepart2 = Etiqueta(this, "LTotalHorasDepart2", "0");
  auto* rejilla = new RejillaDatos(dm.TablaAsigDepart.T(), Columnas(), "DBGridAsigDepart", this);
  rejilla->ConMascaras = true;
  // Subjects of the data set, teachers of the department, the three types.
  rejilla->Lista = [this, &dm](const std::string& campo) {
    if (campo == "ASIG") return setupui::ListaTabla(dm.TablaNomAsg.Ruta(), "ABREV", "ABREV", "NOMBRE");
    if (campo.rfind("PR", 0) == 0 && campo != "PROFINDET") {
      const std::string dep = Departamento();
      return setupui::ListaTabla(dm.TablaProf.Ruta(), "ABREV", "ABREV", "NOMBRE",
                                 [dep](const dbf::RowView& r) { return r.asString("DEPART") == dep; });
    }
    if (campo == "TIPO") return std::vector<ElementoLista>{{" ", ""}, {"G", ""}, {"B", ""}};
    return std::vector<ElementoLista>{};
  };
  rejilla->ListaCerrada = [](const std::string& campo) { return campo == "TIPO"; };
  DBGridAsigDepart = rejilla;
  DBGridAsigDepart->AjustarAnchos();
  DBGridProfesDepart = new QListWidget(this);
  DBGridProfesDepart->setObjectName("DBGridProfesDepart");
  DBGridProfesDepart->setMaximumWidth(220);

  auto* BCrearAsignaturas = Boton(this, "BCrearAsignaturas", "Crear Asignaturas desde aquí");
  auto* BExportarDepart = Boton(this, "BExportarDepart", "Exportar hacia VardesDep");
  auto* BImportarDepart = Boton(this, "BImportarDepart", "Importar desde VardesDep");
  auto* BMarcarDepart = Boton(this, "BMarcarDepart", "Activar todas");
  auto* BDesmarcarDepart = Boton(this, "BDesmarcarDepart", "Desactivar todas");
  auto* BReconstruirDepart = Boton(this, "BReconstruirDepart", "Reconstruir líneas desde Asignaturas");
  connect(BReconstruirDepart, &QPushButton::clicked, this, &TPaginaDepart::BReconstruirDepartClick);
  auto* BInsertar = new QToolButton(this);
  BInsertar->setObjectName("BInsertarLinea");
  BInsertar->setText("+");
  BInsertar->setToolTip(QString::fromUtf8("Insertar línea"));
  auto* BBorrar = new QToolButton(this);
  BBorrar->setObjectName("BSuprimirLinea");
  BBorrar->setText("-");
  BBorrar->setToolTip(QString::fromUtf8("Suprimir línea"));
  connect(BCrearAsignaturas, &QPushButton::clicked, this, &TPaginaDepart::BCrearAsignaturasClick);
  connect(BExportarDepart, &QPushButton::clicked, this, &TPaginaDepart::BExportarDepartClick);
  connect(BImportarDepart, &QPushButton::clicked, this, &TPaginaDepart::BImportarDepartClick);
  connect(BMarcarDepart, &QPushButton::clicked, this, &TPaginaDepart::BMarcarDepartClick);
  connect(BDesmarcarDepart, &QPushButton::clicked, this, &TPaginaDepart::BDesmarcarDepartClick);
  connect(BInsertar, &QToolButton::clicked, this, &TPaginaDepart::BInsertarLineaClick);
  connect(BBorrar, &QToolButton::clicked, this, &TPaginaDepart::BBorrarLineaClick);
  connect(wwDBNavigator4, &QComboBox::currentIndexChanged, this, &TPaginaDepart::DataSourceDepartDataChange);
  // An edited line reaches its model slot at once.
  connect(&DBGridAsigDepart->Modelo(), &ModeloTabla::CampoGuardado, this, [this, &dm] {
    const long long id = dm.TablaAsigDepart->row().asInt("ID");
    if (id >= 0 && id < MaxAsigDepart) marco_.Tablas().LeerRegAsigDepart(static_cast<int>(id));
    marco_.Ventana().Datos().DatosModificados = 1;
    TotalesDepart();
  });

  auto* cabecera = new QGridLayout;
  cabecera->addWidget(Etiqueta(this, "LDepartDepart", "Departamento:"), 0, 0);
  cabecera->addWidget(wwDBNavigator4, 0, 1);
  cabecera->addWidget(LDepartDepart2, 0, 2);
  cabecera->addWidget(Etiqueta(this, "LNumProfDepart", "Nº de profesores:"), 0, 3);
  cabecera->addWidget(LNumProfDepart2, 0, 4);
  cabecera->addWidget(Etiqueta(this, "LTotalHorasDepart", "Total horas:"), 0, 5);
  cabecera->addWidget(LTotalHorasDepart2, 0, 6);
  cabecera->setColumnStretch(7, 1);
  auto* botones = new QHBoxLayout;
  botones->addWidget(BInsertar);
  botones->addWidget(BBorrar);
  for (QPushButton* b :
       {BMarcarDepart, BDesmarcarDepart, BReconstruirDepart, BCrearAsignaturas, BExportarDepart, BImportarDepart})
    botones->addWidget(b);
  botones->addStretch();
  auto* cuerpo = new QHBoxLayout;
  cuerpo->addWidget(DBGridAsigDepart, 1);
  cuerpo->addWidget(DBGridProfesDepart);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(cabecera);
  capa->addLayout(cuerpo, 1);
  capa->addLayout(botones);
}

std::string TPaginaDepart::Departamento() const { return ParaTabla(wwDBNavigator4->currentText()); }

void TPaginaDepart::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  TabDepartShow();
}

void TPaginaDepart::TabDepartShow() {
  TDataMod& dm = marco_.Ventana().DataMod();
  dm.TablaDepart.Open();
  if (dm.TablaDepart->isEmpty()) {
    dm.TablaDepart->append();
    campos::Poner(dm.TablaDepart.T(), "DEP", "-");
    dm.TablaDepart->post();
  }
  // The departments; the first after "-" when there are others.
  const std::string antes = Departamento();
  QSignalBlocker b(wwDBNavigator4);
  wwDBNavigator4->clear();
  dbf::Table d(dm.TablaDepart.Ruta());
  d.setTag("DEP");
  for (d.first(); !d.eof(); d.next()) wwDBNavigator4->addItem(DesdeTabla(d.row().asString("DEP")));
  int i = wwDBNavigator4->findText(DesdeTabla(antes));
  if (i < 0) i = wwDBNavigator4->count() > 1 && wwDBNavigator4->itemText(0) == "-" ? 1 : 0;
  wwDBNavigator4->setCurrentIndex(i);
  DataSourceDepartDataChange();
}

void TPaginaDepart::DataSourceDepartDataChange() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const std::string dep = Departamento();
  // The department's row is current: new lines take it.
  dm.TablaDepart.Open();
  dm.TablaDepart->setTag("DEP");
  dm.TablaDepart->findKey({dep});
  dm.TablaAsigDepart.Open();
  dm.TablaAsigDepart.SetFiltro([dep](const dbf::RowView& r) { return r.asString("DEPART") == dep; });
  dm.TablaAsigDepart.SetFiltrado(true);
  try {
    dm.TablaAsigDepart.SetIndice("ASIG");
  } catch (const dbf::Error&) {
  }
  // The department's lines numbered 1, 2, 3 ... in the order shown.
  {
    dbf::Table& t = dm.TablaAsigDepart.T();
    std::vector<dbf::Bookmark> orden;
    for (t.first(); !t.eof(); t.next()) orden.push_back(t.bookmark());
    auto copiando = dm.Copiando();
    int n = 0;
    for (const dbf::Bookmark& b : orden) {
      if (!t.gotoBookmark(b)) continue;
      ++n;
      if (t.row().asInt("N") == n) continue;
      t.edit();
      campos::PonerEntero(t, "N", n);
      t.post();
    }
    t.first();
  }
  DBGridAsigDepart->Modelo().Refrescar();
  TotalesDepart();
}

void TPaginaDepart::TotalesDepart() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const std::string dep = Departamento();
  LDepartDepart2->setText(DesdeTabla(dep));
  DBGridProfesDepart->clear();
  dbf::Table p(dm.TablaProf.Ruta());
  p.setTag("ABREV");
  for (p.first(); !p.eof(); p.next())
    if (p.row().asString("DEPART") == dep) DBGridProfesDepart->addItem(DesdeTabla(p.row().asString("NOMBRE")));
  LNumProfDepart2->setText(QString::number(DBGridProfesDepart->count()));
  LTotalHorasDepart2->setText(QString::number(setup::TotalHorasDepart(marco_.Ventana().Datos(), dep)));
}

void TPaginaDepart::Marcar(bool si) {
  TDataMod& dm = marco_.Ventana().DataMod();
  dbf::Table& t = dm.TablaAsigDepart.T();
  for (t.first(); !t.eof(); t.next()) {
    t.edit();
    t.field("MARCA").setBool(si);
    t.post();
    const long long id = t.row().asInt("ID");
    if (id >= 0 && id < MaxAsigDepart) marco_.Tablas().LeerRegAsigDepart(static_cast<int>(id));
  }
  DBGridAsigDepart->Modelo().Refrescar();
}

void TPaginaDepart::BMarcarDepartClick() { Marcar(true); }
void TPaginaDepart::BDesmarcarDepartClick() { Marcar(false); }

void TPaginaDepart::BInsertarLineaClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  dm.NRegistroNuevo = dm.TablaAsigDepart->recordCount() + 1;
  // The new-line rule gives the slot, the number and the department.
  if (dm.TablaAsigDepart->append() && dm.TablaAsigDepart->state() != dbf::Table::State::Browse &&
      !dm.TablaAsigDepart->post())
    dm.TablaAsigDepart->cancel();
  DBGridAsigDepart->Modelo().Refrescar();
  DBGridAsigDepart->SeguirCursor();
}

void TPaginaDepart::BBorrarLineaClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  DBGridAsigDepart->SincronizarCursor();
  if (dm.TablaAsigDepart->recordNumber() > 0) dm.TablaAsigDepart->deleteRow();
  DBGridAsigDepart->Modelo().Refrescar();
  TotalesDepart();
}

void TPaginaDepart::Mensaje(const QString& texto, bool informacion) {
  marco_.Ventana().Preguntas().mensaje(this, texto,
                                       informacion ? Tr("SInformacion", "Información") : QString::fromUtf8("Atención"),
                                       Botones::Aceptar, informacion ? Icono::Informacion : Icono::Exclamacion);
}

void TPaginaDepart::BCrearAsignaturasClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  Modelo& m = marco_.Ventana().Datos();
  marco_.Tablas().LeerAsigDepart();
  // The display number of each planning slot.
  std::map<int, int> numeros;
  {
    dbf::Table t(dm.TablaAsigDepart.Ruta());
    for (t.first(); !t.eof(); t.next()) numeros[static_cast<int>(t.row().asInt("ID"))] = static_cast<int>(t.row().asInt("N"));
  }
  marco_.VaciarErrores();
  const setup::ResultadoCrearDepart r = setup::CrearAsignaturasDepart(
      m, Departamento(), [&](int slot) { return numeros.count(slot) ? numeros[slot] : slot + 1; });
  for (const auto& e : r.Errores) marco_.Errores().AnadirError(e.Texto, "DEPART", e.Linea, e.Item);
  marco_.RefrescarErrores();
  marco_.AjustarPanelErrores(r.HayErrores);
  if (r.HayErrores || r.LineasCreadas + r.LineasCambiadas == 0) return;
  marco_.Tablas().CargarAsig();
  marco_.Tablas().CargarAsigProf();
  Mensaje(Tr("SProcesoFin", "Proceso terminado"), true);
}

void TPaginaDepart::BExportarDepartClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const Modelo& m = marco_.Ventana().Datos();
  const Configuracion& c = marco_.Ventana().Principal().ConfiguracionActual();
  marco_.VaciarErrores();
  setup::DatosExportacion d;
  d.Depart = Departamento();
  d.Dias = m.Dias;
  d.Horas = m.Horas;
  d.MediasHoras = m.MediasHoras;
  for (int k = 0; k < 20; ++k)
    d.EtiquetasHoras[static_cast<std::size_t>(k)] = std::string(text::fieldView(c.TextosHoras[2 * k].Etiqueta));
  try {
    const setup::ResultadoExportacion r = setup::EscribirIntercambio(dm, d);
    if (!r.AbrevLargas.empty()) {
      QString lista;
      for (const auto& a : r.AbrevLargas) lista += QString::fromStdString(a) + " ";
      Mensaje(QString::fromUtf8("Estas abreviaturas de profesores tienen más de 4 caracteres y se cortan en los "
                                "archivos de intercambio: ") +
                  lista,
              false);
    }
  } catch (const std::exception& e) {
    Mensaje(QString::fromUtf8(e.what()), false);
    return;
  }
  const QString destino = ElegirCarpeta(this, Tr("SSelecDestino", "Seleccione un destino"));
  if (destino.isEmpty()) return;
  const std::string error = setup::CopiarIntercambio(dm, destino.toStdString());
  if (!error.empty()) {
    Mensaje(QString::fromStdString(error), false);
    return;
  }
  Mensaje(Tr("SProcesoFin", "Proceso terminado"), true);
}

void TPaginaDepart::BImportarDepartClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  marco_.VaciarErrores();
  const QString origen = ElegirCarpeta(this, Tr("SSelecOrigen", "Seleccione un origen"));
  std::optional<std::filesystem::path> carpeta;
  if (!origen.isEmpty()) carpeta = origen.toStdString();
  const setup::ResultadoImportacion r = setup::ImportarIntercambio(dm, Departamento(), carpeta);
  if (!r.Error.empty()) {
    Mensaje(QString::fromStdString(r.Error), false);
    return;
  }
  marco_.Tablas().LeerAsigDepart();
  marco_.Tablas().LeerProf();
  DBGridAsigDepart->Modelo().Refrescar();
  TotalesDepart();
  if (r.Tomados > 0)
    Mensaje(Tr("SProcesoFin", "Proceso terminado"), true);
  else
    Mensaje(Tr("SNoDatosDepart", "No hay datos de este departamento."), false);
}

void TPaginaDepart::BReconstruirDepartClick() {
  marco_.Tablas().LeerAsigDepart();
  setup::LineasDepartDesdeAsig(marco_.Ventana().Datos(), Departamento(), nullptr);
  marco_.Tablas().CargarAsigDepart();
  DataSourceDepartDataChange();
}

void TPaginaDepart::MEnviaraDepartClick(const QString& destino) {
  RejillaDatos* r = marco_.GridActual();
  if (!r || r->Seleccion.empty()) return;
  QString dep = destino;
  if (dep.isEmpty()) {
    QStringList deps;
    dbf::Table d(marco_.Ventana().DataMod().TablaDepart.Ruta());
    d.setTag("DEP");
    for (d.first(); !d.eof(); d.next()) deps << DesdeTabla(d.row().asString("DEP"));
    QInputDialog q(this);
    q.setObjectName("wwSearchDialogDepart");
    q.setWindowTitle(QString::fromUtf8("Buscar departamento"));
    q.setComboBoxItems(deps);
    if (marco_.Ventana().Preguntas().ejecutar(&q) != QDialog::Accepted) return;
    dep = q.textValue();
  }
  if (dep.isEmpty()) return;
  std::vector<int> elegidas;
  dbf::Table& t = r->Tabla();
  for (const dbf::Bookmark& b : r->Seleccion) {
    const int fila = t.rowOf(b);
    if (fila >= 0 && elegidas.size() < static_cast<std::size_t>(MaxAsig)) elegidas.push_back(static_cast<int>(t.rowAt(fila).asInt("ID")));
  }
  marco_.Tablas().LeerAsigDepart();
  const int sinSitio = setup::LineasDepartDesdeAsig(marco_.Ventana().Datos(), ParaTabla(dep), &elegidas);
  marco_.Tablas().CargarAsigDepart();
  if (sinSitio > 0)
    Mensaje(setup::ConNumero(Tr("STablaLlena", "No caben más filas en esta tabla: el máximo es %d.").toStdString(),
                             MaxAsigDepart)
                .c_str(),
            false);
}

}  // namespace vardes::ui
