// The subject-line filters and lookups of the data-entry frame: the five filter
// combos of the subject-lines page, the lookup lists of the grids' cell
// editors (activities only for ACTIV; the subjects of the line's level and
// course when the optional list MATIB.DBF is in the exchange folder), and the
// activity mark that cannot be switched off while a line uses it.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

#include "core/claves.h"
#include "entry/filtros_lineas.h"
#include "entry/renumerar.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/paths.h"

namespace vardes::ui {

using namespace marco;

namespace {

// The rows of a list table (abbreviation and a description), in ABREV order,
// those the predicate accepts.
std::vector<ElementoLista> Leer(const fs::path& archivo, const char* descripcion,
                                const std::function<bool(const dbf::RowView&)>& vale = nullptr) {
  std::vector<ElementoLista> v;
  // A missing file gives an empty list, and so does one without an ABREV column, so a lookup over
  // it offers nothing and raises no error.
  if (!dbf::Table::exists(archivo)) return v;
  dbf::Table t(archivo);
  if (t.fieldIndex("ABREV") < 0) return v;
  bool conTag = false;
  // The tag is set only when the table has it; without it the rows come in the order the table
  // itself gives.
  for (const dbf::TagDef& d : t.tags()) conTag = conTag || d.name == "ABREV";
  if (conTag) t.setTag("ABREV");
  // -1 stands both for "no description asked" and for a column the table lacks; either way the
  // values are still listed, with an empty description.
  const int campo = descripcion ? t.fieldIndex(descripcion) : -1;
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView r = t.row();
    if (vale && !vale(r)) continue;
    v.push_back({DesdeTabla(r.asString("ABREV")), campo >= 0 ? DesdeTabla(r.asString(campo)) : QString()});
  }
  return v;
}

bool EsRoom(const std::string& c) {
  // Only AULA0 to AULA4 pass: AULA alone is too short and AULA5 is out of range.
  return c.size() == 5 && c.rfind("AULA", 0) == 0 && c[4] >= '0' && c[4] <= '4';
}
bool EsProf(const std::string& c) {
  // The length limit lets short codes such as PR1 or PR12 through. PREF also starts with PR and
  // has four characters, so it must be ruled out by name.
  return c == "PROF" || (c.rfind("PR", 0) == 0 && c.size() <= 4 && c != "PREF" && c != "PROFN");
}

}  // namespace

// ---------------------------------------------------------------- the filter combos

std::string TMarcoDatos::TextoFiltro(FiltroRapido combo) {
  QComboBox* c = combo == FiltroRapido::CBAsigFiltro   ? CBAsigFiltro
                 : combo == FiltroRapido::CBProfFiltro ? CBProfFiltro
                 : combo == FiltroRapido::CBGrupFiltro ? CBGrupFiltro
                 : combo == FiltroRapido::CBAulaFiltro ? CBAulaFiltro
                                                       : CBConexFiltro;
  // A combo that does not exist reads as empty text, the same as one left blank.
  return c ? c->currentText().toStdString() : std::string();
}

void TMarcoDatos::CBFiltroChange() {
  TDataMod& dm = ventana_.DataMod();
  if (PaginaActual() != PaginaDatos::Asig) return;
  // Only a real change of the texts: leaving a combo untouched changes nothing.
  const std::string textos = TextoFiltro(FiltroRapido::CBAsigFiltro) + '\n' + TextoFiltro(FiltroRapido::CBProfFiltro) +
                             '\n' + TextoFiltro(FiltroRapido::CBGrupFiltro) + '\n' +
                             TextoFiltro(FiltroRapido::CBAulaFiltro) + '\n' + TextoFiltro(FiltroRapido::CBConexFiltro);
  // TextosCombos is written by FiltroCombos with the same order and separator; change one and the
  // other must follow, or every call would look like a change.
  if (textos == wwFilterDialogAsig->TextosCombos) return;
  // The page is closed before the faults are consulted, so the test below sees the state after
  // closing.
  CerrarPagina();
  // A faulty line keeps the filter as it was: the faults are in the list.
  if (Errores().ErroresEnAsig) return;
  // The filter goes first, then the order, then the numbering, which has to run over the rows as
  // finally filtered and sorted.
  FiltroCombos();
  OrdenarPor(dm.TablaAsig, CampoOrdenAsig);
  Renumerar();
  if (dm.TablaAsig.Filtrado()) Habilitar(Orden::Filtro, false);
  ReglaFiltro();
}

void TMarcoDatos::FiltroCombos() {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  if (!CBAsigFiltro) return;
  const TextosFiltro textos{TextoFiltro(FiltroRapido::CBAsigFiltro), TextoFiltro(FiltroRapido::CBProfFiltro),
                            TextoFiltro(FiltroRapido::CBGrupFiltro), TextoFiltro(FiltroRapido::CBAulaFiltro),
                            TextoFiltro(FiltroRapido::CBConexFiltro)};
  // The lines hold their codes in Windows-1252: the combos' texts are
  // compared in the same, so that an accented code finds its lines.
  const TextosFiltro cp{text::utf8ToCp1252(textos.Asig), text::utf8ToCp1252(textos.Prof),
                        text::utf8ToCp1252(textos.Grup), text::utf8ToCp1252(textos.Aula),
                        text::utf8ToCp1252(textos.Conex)};
  // The range is tested before the array is indexed, so a number typed too high is turned down and
  // never read. A connection whose TipoDistrib is 0 is turned down too.
  const auto f = vardes::FiltroCombos(
      cp, [&m](int n) { return n > 0 && n < MAX_CONEXIONES && m.ListaConexiones[n].TipoDistrib != 0; });
  // TextosCombos is not updated on this path, so the next CBFiltroChange still finds a difference
  // and tries again.
  if (!f) return;  // a connection that is not a number leaves the filter as it was
  // The texts are kept as the combos give them, not in Windows-1252, because CBFiltroChange
  // compares them with the combos' own texts.
  wwFilterDialogAsig->TextosCombos =
      textos.Asig + '\n' + textos.Prof + '\n' + textos.Grup + '\n' + textos.Aula + '\n' + textos.Conex;
  // The combos and the dialog's conditions exclude each other: a combo filter clears the dialog
  // and disables its command and button, while FiltrarAsig drops the combo filter when the dialog
  // has conditions.
  if (!f->Expresion.empty()) {
    wwFilterDialogAsig->Limpiar();
    Habilitar(Orden::Filtro, false);
    if (DBGridAsigIButton) DBGridAsigIButton->setEnabled(false);
  }
  // With all conditions blank a null predicate takes the combo filter off; Aplicar must follow in
  // both cases for the table to show it.
  wwFilterDialogAsig->PonerFiltroCombos(f->Expresion.empty() ? nullptr : f->Predicado);
  wwFilterDialogAsig->Aplicar(dm.TablaAsig);
}

void TMarcoDatos::RellenarCombosFiltro() {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  const std::pair<QComboBox*, TablaDatos*> listas[] = {{CBAsigFiltro, &dm.TablaNomAsgList},
                                                       {CBProfFiltro, &dm.TablaProfList},
                                                       {CBGrupFiltro, &dm.TablaGrupList},
                                                       {CBAulaFiltro, &dm.TablaAulaList}};
  for (const auto& [combo, tabla] : listas) {
    // Clearing and filling a combo changes its current text; with signals blocked, no slot runs on
    // a half-filled list.
    QSignalBlocker b(combo);
    combo->clear();
    // The blank entry goes in first, so it becomes the current one: after refilling, the combo
    // asks for nothing.
    combo->addItem(QString());
    for (const ElementoLista& e : Leer(tabla->Ruta(), nullptr)) combo->addItem(e.Valor);
  }
  QSignalBlocker b(CBConexFiltro);
  CBConexFiltro->clear();
  CBConexFiltro->addItem(QString());
  // Only connections whose Lineas is not zero are offered.
  for (int n = 0; n < MAX_CONEXIONES; ++n)
    if (m.ListaConexiones[n].Lineas) CBConexFiltro->addItem(QString::fromStdString(TextoConexion(n)));
}

void TMarcoDatos::ApartarFiltroUsuario() {
  if (wwFilterDialogAsig) wwFilterDialogAsig->Apartar();
}

void TMarcoDatos::RestaurarFiltroUsuario() {
  if (wwFilterDialogAsig) wwFilterDialogAsig->Restaurar();
}

// ---------------------------------------------------------------- lookup lists

std::vector<ElementoLista> TMarcoDatos::ListaDe(RejillaDatos* r, const std::string& campo) {
  TDataMod& dm = ventana_.DataMod();
  if (campo == "ASIG") {
    // This grid is offered every name; the others go through the level and course of their row.
    if (r == DBGridAsigDeProf) return Leer(dm.TablaNomAsgList.Ruta(), "NOMBRE");
    return ListaMatIB(r);
  }
  if (campo == "ACTIV")
    return Leer(dm.TablaNomAsgList.Ruta(), "NOMBRE", [](const dbf::RowView& v) { return v.asInt("ACTIV") == 1; });
  if (campo == "GRUP") return Leer(dm.TablaGrupList.Ruta(), "DESCRIP");
  // The exact names are tested before these patterns; a field that matches nothing gets an empty
  // list at the end.
  if (EsProf(campo)) return Leer(dm.TablaProfList.Ruta(), "NOMBRE");
  if (EsRoom(campo)) return Leer(dm.TablaAulaList.Ruta(), "NOMBRE");
  if (campo == "TIPO") return {{"", ""}, {"G", "Sin alternancia"}, {"B", ""}};
  if (campo == "NIVELCON") {
    std::vector<ElementoLista> v{{"", ""}};
    // With the blank entry above, the list has 21 entries: blank and 1 to 20.
    for (int k = 1; k <= 20; ++k) v.push_back({QString::number(k), ""});
    return v;
  }
  return {};
}

std::vector<ElementoLista> TMarcoDatos::ListaMatIB(RejillaDatos* r) {
  TDataMod& dm = ventana_.DataMod();
  const fs::path nombres = dm.TablaNomAsgList.Ruta();
  if (!HayMatIB()) return Leer(nombres, "NOMBRE");
  // The line's group gives its level and course.
  std::string grupo, nivel, curso;
  TablaDatos* t = tablas_->TablaActual;
  switch (PaginaActual()) {
    case PaginaDatos::Grupos:
      // The group is taken from the card's box, so a code typed there counts even before it is
      // stored; ParaTabla puts it in the form the table's key search uses.
      if (QWidget* w = fichaGrup_->Caja("ABREV")) grupo = ParaTabla(static_cast<QLineEdit*>(w)->text());
      break;
    case PaginaDatos::Profes:
    case PaginaDatos::Aulas:
    case PaginaDatos::Asig:
      if (t && t->Active() && t->T().recordNumber() > 0) grupo = t->T().row().asString("GRUP");
      break;
    case PaginaDatos::AsigProf:
      // These rows carry their own level and course, so the group search below is skipped when
      // both are filled.
      if (dm.TablaAsigProf.Active() && dm.TablaAsigProf->recordNumber() > 0) {
        nivel = dm.TablaAsigProf->row().asString("NIVEL");
        curso = dm.TablaAsigProf->row().asString("CURSO");
      }
      break;
    default:
      break;
  }
  (void)r;
  if (nivel.empty() || curso.empty()) {
    // A second table object is opened on the file, so the search does not move the current row of
    // TablaGrupList.
    dbf::Table g(dm.TablaGrupList.Ruta());
    g.setTag("ABREV");
    // With no group, or one not found, level or course stays empty and AsignaturasDeCurso falls
    // back to the activities.
    if (!grupo.empty() && g.findKey({dbf::KeyValue(grupo)})) {
      nivel = g.row().asString("NIVEL");
      curso = g.row().asString("CURSO");
    }
  }
  // The dereference relies on the HayMatIB test at the top: nullopt is returned only when that is
  // false.
  return *AsignaturasDeCurso(nivel, curso);
}

bool TMarcoDatos::HayMatIB() {
  // The file is looked for each time, so a list taken out of the folder stops counting even while
  // its table is open.
  if (!dbf::Table::exists(paths::exchangeFolder() / "MATIB.DBF") || !matIB_ || !matIB_->isOpen()) return false;
  // A filter left on would make the count, and the walk in AsignaturasDeCurso, miss rows.
  matIB_->clearFilter();
  return matIB_->rowCount() > 0;
}

std::optional<std::vector<ElementoLista>> TMarcoDatos::AsignaturasDeCurso(const std::string& nivel,
                                                                          const std::string& curso) {
  // Null means there is no list at all; an empty vector means the list has nothing for that level
  // and course.
  if (!HayMatIB()) return std::nullopt;
  if (!nivel.empty() && !curso.empty()) {
    std::vector<ElementoLista> v;
    const int fn = matIB_->fieldIndex("NIVEL"), fc = matIB_->fieldIndex("CURSO"), fd = matIB_->fieldIndex("NOMBRE");
    for (matIB_->first(); !matIB_->eof(); matIB_->next()) {
      const dbf::RowView x = matIB_->row();
      // Without a NIVEL or CURSO column no row matches and the result is empty; a missing NOMBRE
      // column costs only the descriptions.
      if (fn < 0 || fc < 0 || x.asString(fn) != nivel || x.asString(fc) != curso) continue;
      v.push_back({DesdeTabla(x.asString("ABREV")), fd >= 0 ? DesdeTabla(x.asString(fd)) : QString()});
    }
    return v;
  }
  // Without a level and course only the activities are offered.
  return Leer(ventana_.DataMod().TablaNomAsgList.Ruta(), "NOMBRE",
              [](const dbf::RowView& v) { return v.asInt("ACTIV") == 1; });
}

void TMarcoDatos::AbrirMatIB() {
  const fs::path archivo = paths::exchangeFolder() / "MATIB.DBF";
  if (!dbf::Table::exists(archivo)) return;
  try {
    auto t = std::make_unique<dbf::Table>(archivo);
    if (t->fieldIndex("ABREV") < 0) return;
    bool conTag = false;
    for (const dbf::TagDef& d : t->tags()) conTag = conTag || d.name == "ABREV";
    // The tag must exist before it is set as the order, so a table that comes without it gets one.
    if (!conTag) t->addTag(dbf::tag("ABREV"));
    t->setTag("ABREV");
    // The member is assigned last: an error in any step above leaves matIB_ as it was.
    matIB_ = std::move(t);
  } catch (const dbf::Error&) {
    // A list that cannot be read is as good as none: the lookups offer every name.
  }
}

// ---------------------------------------------------------------- activity in use

bool TMarcoDatos::DBGridNomAsgFieldChanged(const std::string& campo) {
  TDataMod& dm = ventana_.DataMod();
  const Modelo& m = ventana_.Datos();
  if (campo != "ACTIV") return true;
  dbf::Table& t = dm.TablaNomAsg.T();
  // Only switching the mark off needs checking; any nonzero value is accepted at once.
  if (t.row().asInt("ACTIV") != 0) return true;
  const long long id = t.row().asInt("ID");
  for (int i = 0; i < m.NumAsig; ++i) {
    if (m.ListaAsig[i].Id == VACIO || m.ListaAsig[i].IndActiv != id) continue;
    // The change is undone by writing the 1 back into the row, since the method returns true on
    // every path.
    t.field("ACTIV").setInt(1);
    ventana_.Preguntas().mensaje(this, "Actividad usada, no se puede desactivar", Tr("SAtencion", "Atención"),
                                 Botones::Aceptar, Icono::Exclamacion);
    // One line using the activity is enough; without the break, three such lines would show the
    // message three times.
    break;
  }
  return true;
}

}  // namespace vardes::ui
