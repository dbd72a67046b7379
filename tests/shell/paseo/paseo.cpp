#include "tests/shell/paseo/paseo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/conjunto_datos.h"
#include "core/hoja.h"
#include "core/integridad.h"
#include "core/nombres_dias.h"
#include "core/preferencias.h"
#include "core/regenerar.h"
#include "core/revision.h"
#include "core/semana.h"
#include "core/sesion_archivos.h"
#include "core/traduccion.h"
#include "core/ui/form_cambio_idioma2.h"
#include "entry/parametros.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/rejilla_datos.h"
#include "exchange/ui/asistente_fundir.h"
#include "exchange/ui/asistente_transformador.h"
#include "generation/ui/form_generar.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/aplicacion.h"
#include "reports/render/exportar.h"
#include "reports/ui/form_cambio_idioma.h"
#include "reports/ui/form_selec_imprimir.h"
#include "reports/ui/form_vista_previa.h"
#include "setup/ui/buscar_registro.h"
#include "setup/ui/form_estructura.h"
#include "setup/ui/pagina_depart.h"
#include "shell/main_form.h"
#include "solution/informes.h"
#include "solution/ui/form_cambios.h"
#include "solution/ui/form_editar_sesion.h"
#include "solution/ui/form_intercambiar.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "testing/escuela_factible.h"
#include "testing/synthetic_school.h"
#include "tests/core/ui/prueba_dialogos.h"
#include "tests/shell/paseo/paseo_yedra.h"

namespace vardes::ui::paseo {

namespace fs = std::filesystem;

namespace {

// Each kind of step with its name and how often it is drawn, in the order of
// TipoPaso.
struct InfoTipo {
  TipoPaso tipo;
  const char* nombre;
  int peso;
};
constexpr InfoTipo kTipos[] = {
    {TipoPaso::Orden, "Orden", 10},
    {TipoPaso::OrdenEdicion, "OrdenEdicion", 4},
    {TipoPaso::Generar, "Generar", 4},
    {TipoPaso::CeldaLinea, "CeldaLinea", 14},
    {TipoPaso::FichaRegistro, "FichaRegistro", 8},
    {TipoPaso::NombreAsig, "NombreAsig", 3},
    {TipoPaso::CodigoAjeno, "CodigoAjeno", 3},
    {TipoPaso::BorrarRegistro, "BorrarRegistro", 2},
    {TipoPaso::LineaNueva, "LineaNueva", 5},
    {TipoPaso::SuprimirLinea, "SuprimirLinea", 4},
    {TipoPaso::CortarPegar, "CortarPegar", 4},
    {TipoPaso::Cruce, "Cruce", 5},
    {TipoPaso::Disponibilidad, "Disponibilidad", 5},
    {TipoPaso::Estructura, "Estructura", 1},
    {TipoPaso::MoverAMano, "MoverAMano", 8},
    {TipoPaso::BotonSolucion, "BotonSolucion", 8},
    {TipoPaso::SalvarReabrir, "SalvarReabrir", 3},
    {TipoPaso::TecleoSinConfirmar, "TecleoSinConfirmar", 2},
    {TipoPaso::CabidaAula, "CabidaAula", 1},
    {TipoPaso::EntrarHorario, "EntrarHorario", 4},
    {TipoPaso::CeldaConexion, "CeldaConexion", 6},
    {TipoPaso::ReemplazarTodo, "ReemplazarTodo", 3},
    {TipoPaso::AulaPatron, "AulaPatron", 3},
    {TipoPaso::DialogoLleno, "DialogoLleno", 4},
    {TipoPaso::SegundoMarco, "SegundoMarco", 2},
    {TipoPaso::AtajoEnCaja, "AtajoEnCaja", 3},
    {TipoPaso::CorteDiferido, "CorteDiferido", 3},
    {TipoPaso::TeclaDisponibilidad, "TeclaDisponibilidad", 3},
    {TipoPaso::ComentarioDatos, "ComentarioDatos", 1},
    {TipoPaso::ReasignarSesion, "ReasignarSesion", 3},
    {TipoPaso::Combinar, "Combinar", 1},
    {TipoPaso::Departamento, "Departamento", 2},
    {TipoPaso::ImprimirHorario, "ImprimirHorario", 3},
    {TipoPaso::ValoresFuera, "ValoresFuera", 3},
    {TipoPaso::CambioIdioma, "CambioIdioma", 2},
    {TipoPaso::Comentarios, "Comentarios", 3},
    {TipoPaso::CodigosEditor, "CodigosEditor", 3},
    {TipoPaso::ExportarYedra, "ExportarYedra", 2},
    {TipoPaso::DigitoSesiones, "DigitoSesiones", 4},
    {TipoPaso::OrdenarRegistros, "OrdenarRegistros", 3},
    {TipoPaso::ConexionFlexible, "ConexionFlexible", 6},
    {TipoPaso::Intercambiar, "Intercambiar", 3},
    {TipoPaso::Permutar, "Permutar", 3},
    {TipoPaso::AulaAmpliada, "AulaAmpliada", 3},
    {TipoPaso::CapacidadAula, "CapacidadAula", 2},
    {TipoPaso::CombinarSolapados, "CombinarSolapados", 1},
    {TipoPaso::CorteYSemana, "CorteYSemana", 3},
    {TipoPaso::CorteEntreRejillas, "CorteEntreRejillas", 3},
    {TipoPaso::AtajoConRaton, "AtajoConRaton", 3},
    {TipoPaso::SesionesVacias, "SesionesVacias", 2},
    {TipoPaso::HoraYVuelta, "HoraYVuelta", 1},
};
constexpr bool TiposEnOrden() {
  if (std::size(kTipos) != NUM_TIPOS_PASO) return false;
  for (int k = 0; k < NUM_TIPOS_PASO; ++k)
    if (static_cast<int>(kTipos[k].tipo) != k) return false;
  return true;
}
static_assert(TiposEnOrden());

// Steps that edit the data: the lines they name may be rebuilt, nothing else.
bool EditaDatos(TipoPaso t) {
  switch (t) {
    case TipoPaso::CeldaLinea:
    case TipoPaso::FichaRegistro:
    case TipoPaso::NombreAsig:
    case TipoPaso::CodigoAjeno:
    case TipoPaso::BorrarRegistro:
    case TipoPaso::LineaNueva:
    case TipoPaso::SuprimirLinea:
    case TipoPaso::CortarPegar:
    case TipoPaso::Cruce:
    case TipoPaso::Disponibilidad:
    case TipoPaso::CabidaAula:
    case TipoPaso::CeldaConexion:
    case TipoPaso::ReemplazarTodo:
    case TipoPaso::AulaPatron:
    case TipoPaso::CorteDiferido:
    case TipoPaso::DigitoSesiones:
    case TipoPaso::ConexionFlexible:
    case TipoPaso::AulaAmpliada:
    case TipoPaso::CapacidadAula:
    case TipoPaso::CorteEntreRejillas:
    case TipoPaso::SesionesVacias:
      return true;
    default:
      return false;
  }
}
// Steps on the timetable, which show it with the sessions built from the data.
bool EnElHorario(TipoPaso t) {
  return t == TipoPaso::MoverAMano || t == TipoPaso::BotonSolucion || t == TipoPaso::Generar ||
         t == TipoPaso::ReasignarSesion || t == TipoPaso::CodigosEditor || t == TipoPaso::Intercambiar ||
         t == TipoPaso::Permutar;
}

std::string Utf8(std::string_view cp1252) {
  return text::cp1252ToUtf8(text::trimRight(cp1252));
}
template <std::size_t N>
std::string Utf8(const char (&c)[N]) {
  return Utf8(text::fieldView(c));
}
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
const char* NombreRecurso(TipoRecurso t) {
  return t == TipoRecurso::Profe ? "profesor" : t == TipoRecurso::Grupo ? "grupo" : "aula";
}

// The walk's school: six days of nine periods, a break after the third, long
// accented codes, every session placed where the made-up timetable put it;
// then a line in six loses its room, a ring in eight leaves the timetable and
// a block in three is fixed. Its sessions are those the program builds.
// With `flexibles`, every other connection of two groups is a flexible one,
// each group's line at a level of its own, and "Usar Conexiones flexibles"
// is ticked.
std::unique_ptr<Modelo> EscuelaPaseo(uint32_t semilla, bool flexibles = false) {
  auto m = sintetica::NuevoModeloOSalir();
  sintetica::OpcionesEscuela o;
  o.Grupos = 6;
  o.Profes = 10;
  o.Aulas = 7;
  o.Dias = 6;
  o.Horas = 9;
  o.Recreo = 3;
  o.CodigosLargos = true;
  o.HorarioCompleto = true;
  o.Semilla = semilla;
  const sintetica::Escuela e = sintetica::ConstruirEscuela(*m, o);
  sintetica::AjustarEscuelaFactible(*m, e);
  m->PrGrAs = 1;
  if (flexibles) {
    m->ConexFlex = 1;
    for (int i = 0; i <= m->UltimaSesion; ++i) {
      TSesion& x = m->ListaSesiones[i];
      if (!SesionReal(x) || x.NCon == int16_t(VACIO) || x.NCon % 2 != 0) continue;
      // Its row of the connection is its level.
      const int16_t n = x.NCon, nivel = static_cast<int16_t>(x.FilaConex + 1);
      TAsig& a = m->ListaAsig[x.IndAsig];
      a.NConFlex = n;
      a.NivelCon = nivel;
      a.NCon = int16_t(VACIO);
      x.NConFlex = n;
      x.NivelCon = nivel;
      x.NCon = int16_t(VACIO);
    }
  }
  // The sessions as the program builds them, at the cells they have.
  Preparacion p;
  TrabajoNumeracion t;
  m->ClavesPendientes = 1;
  Regenerar(*m, p, t);
  std::mt19937 azar(semilla);
  // Lines without room: the line and its sessions lose it.
  for (int l = 0; l < m->NumAsig; l += 6) {
    TAsig& a = m->ListaAsig[l];
    if (a.Id == VACIO) continue;
    std::vector<std::pair<int, int>> anillos;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == l && PrimeraDelBloque(*m, i) == i) anillos.push_back({i, -1});
    for (auto& [s, inicio] : anillos) {
      const int primera = PrimeraDelBloque(*m, s);
      inicio = m->ListaSesiones[primera].Inicio >= 0
                   ? m->ListaSesiones[primera].Inicio -
                         (m->ListaSesiones[primera].ColBloque + m->ListaSesiones[primera].PosBloque) * m->UnidadSesion()
                   : -1;
      QuitarSesion(*m, s);
    }
    for (auto& aula : a.Aula) aula[0] = 0;
    a.IndAula = VACIO;
    for (int i = 0; i <= m->UltimaSesion; ++i)
      if (m->ListaSesiones[i].IndAsig == l) m->ListaSesiones[i].IndAula = VACIO;
    for (const auto& [s, inicio] : anillos)
      if (inicio >= 0) PonerSesion(*m, s, inicio);
  }
  // Rings taken off, blocks fixed.
  for (int i = 0; i <= m->UltimaSesion; ++i) {
    TSesion& x = m->ListaSesiones[i];
    if (!SesionReal(x) || PrimeraDelBloque(*m, i) != i || x.Inicio < 0) continue;
    if (azar() % 8 == 0) {
      QuitarSesion(*m, i);
    } else if (x.LongBloque > 1 && azar() % 3 == 0) {
      for (int s = i, paso = 0; paso < 100; ++paso) {
        m->ListaSesiones[s].Marcas |= MARCA_FIJA;
        s = m->ListaSesiones[s].Siguiente;
        if (s == i) break;
      }
    }
  }
  m->HaySolucion = 1;
  m->SolucionModificada = 0;
  return m;
}

// The answers of the walk; every dialog a command runs is read first, so
// that what it shows counts among the step's messages.
class DialogosPaseo : public prueba::DialogosPrueba {
 public:
  std::function<void(QDialog*)> alVer;
  int ejecutar(QDialog* d) override {
    if (alVer) alVer(d);
    const int r = DialogosPrueba::ejecutar(d);
    if (alVer) alVer(d);
    return r;
  }
};

// The texts a dialog shows: its labels, text boxes and the cells of its
// lists and tables, one a line.
std::string TextoDialogo(QWidget* d) {
  std::string t = d->windowTitle().toStdString() + "\n";
  if (auto* caja = qobject_cast<QMessageBox*>(d)) t += caja->text().toStdString() + "\n";
  for (QLabel* l : d->findChildren<QLabel*>()) t += l->text().toStdString() + "\n";
  for (QPlainTextEdit* e : d->findChildren<QPlainTextEdit*>()) t += e->toPlainText().toStdString() + "\n";
  for (QTextEdit* e : d->findChildren<QTextEdit*>()) t += e->toPlainText().toStdString() + "\n";
  for (QAbstractItemView* v : d->findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* mo = v->model();
    if (!mo) continue;
    for (int r = 0; r < std::min(mo->rowCount(), 400); ++r) {
      std::string fila;
      for (int c = 0; c < std::min(mo->columnCount(), 12); ++c)
        fila += mo->index(r, c).data().toString().toStdString() + " ";
      t += fila + "\n";
    }
  }
  return t;
}

// One step as taken.
struct Paso {
  TipoPaso tipo = TipoPaso::Orden;
  std::string texto;
  std::set<int32_t> nombradas;  // the lines the step changes
  bool mueve = false;           // a run or a move on the timetable: sessions may move anywhere
  bool reemplaza = false;       // another data set (or the same file read again) takes its place
  bool todasNombradas = false;  // the step changes the whole week (the structure)
  bool reconstruye = false;     // the sessions were just built from the data
  bool reasigna = false;        // the step reassigns a session
  // Lines brought back (a paste, "Recuperar línea"): the cells they had.
  std::map<int32_t, std::vector<int32_t>> recuperadas;
  // A way out of the data set (another one opened, the window closed): its
  // name; it asks to save exactly when there is something to save.
  std::string salida;
};

class Paseo {
 public:
  Paseo(const OpcionesPaseo& o, fs::path programa, fs::path datos)
      : o_(o), programa_(std::move(programa)), datos_(std::move(datos)), azar_(o.Semilla) {}
  ~Paseo() {
    TrasPasoEscrituraConjunto = nullptr;
    ventana_.reset();
    vardes::ui::Aplicacion::AvisoFallo() = avisoAnterior_;
    std::error_code ec;
    if (!anterior_.empty()) fs::current_path(anterior_, ec);
  }

  ResultadoPaseo Andar();

 private:
  // --- set-up
  void PrepararCarpeta();
  void AbrirVentana();
  // --- chance
  int Azar(int n) { return n > 0 ? static_cast<int>(azar_() % static_cast<uint32_t>(n)) : 0; }
  bool Moneda() { return Azar(2) == 0; }
  template <class T>
  const T& Uno(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Azar(static_cast<int>(v.size())))];
  }
  TipoPaso ElegirTipo();
  // --- the window
  Modelo& M() { return ventana_->Datos; }
  TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos.data()); }
  TMarcoSoluc* Soluc() { return ventana_ ? qobject_cast<TMarcoSoluc*>(ventana_->ListaMarcoSoluc[0].data()) : nullptr; }
  void Procesar(int veces = 3) {
    for (int k = 0; k < veces; ++k) QApplication::processEvents();
  }
  bool IrAPagina(PaginaDatos p);
  // The answers to the questions of one step: yes or no by chance.
  void Respuestas();
  void Clic(QWidget* w, QPoint p, Qt::KeyboardModifiers mod = {}) {
    QTest::mouseClick(w, Qt::LeftButton, mod, p);
    Procesar();
  }
  // Where a cell of a grid shows, scrolled into view once the grid has laid
  // out its rows (a grid shown again lays them out at the next turn of the
  // event loop: until then it would place the cell where another row stands).
  QPoint Centro(QTableView* v, const QModelIndex& i) {
    Procesar();
    v->scrollTo(i);
    Procesar();
    return v->visualRect(i).center();
  }
  // Types a text into a line edit as keys, replacing what it holds, then
  // leaves it with Enter or Tab.
  void Teclear(QWidget* w, const QString& texto, bool intro);
  // The keys of a text sent to a widget, accented letters too (QTest's own
  // typing takes ASCII only).
  static void Teclas(QWidget* w, const QString& texto);
  // A cell of a grid opened for typing as a user does (a click, F2): its
  // editor, or null.
  QWidget* AbrirCelda(RejillaDatos* r, int fila, const std::string& campo);
  // The record page of a kind shown on the record `saltos` rows down from
  // its first: the record's form and slot (-1 when there is none).
  struct Ficha {
    TipoRecurso tipo;
    Navegador* nav = nullptr;
    FichaRegistro* ficha = nullptr;
    int id = -1;
  };
  std::optional<Ficha> IrAFicha(TipoRecurso t, int saltos);
  // The record page of a kind shown on the record in slot `id`, reached with
  // the navigator; none when it is not reached.
  std::optional<Ficha> IrAlRegistro(TipoRecurso t, int id);
  // The row of line `linea` in a grid of lines, found by its subject and
  // first room and chosen with a click; -1 when it is not there.
  int FilaDeLinea(RejillaDatos* r, int linea);
  TipoRecurso TipoAlAzar() {
    const TipoRecurso tipos[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
    return tipos[Azar(3)];
  }
  std::string Codigo(TipoRecurso t, int i) { return Utf8(M().Lista(t)[i].Abrev); }
  std::vector<int> EnUso(TipoRecurso t) {
    std::vector<int> v;
    for (int i = 0; i < M().NumRecursos(t); ++i)
      if (M().Lista(t)[i].Id != VACIO) v.push_back(i);
    return v;
  }
  // The real sessions placed on the timetable, in session order.
  std::vector<int> SesionesColocadas() {
    std::vector<int> v;
    for (int i = 0; i <= M().UltimaSesion; ++i)
      if (SesionReal(M().ListaSesiones[i]) && M().ListaSesiones[i].Inicio >= 0) v.push_back(i);
    return v;
  }
  std::vector<int> LineasEnUso() {
    std::vector<int> v;
    for (int i = 0; i < M().NumAsig; ++i)
      if (M().ListaAsig[i].Id != VACIO) v.push_back(i);
    return v;
  }
  std::string Linea(int l) { return "línea " + std::to_string(l) + " (" + NombreLinea(M(), l) + ")"; }
  // What the user wrote of a line but its own rules, which follow the week
  // (Windows-1252, fields separated by 0x1F): a line that left and came
  // back is told by it.
  std::string ClaveLinea(int l);
  // The lines in use now that were not in `antes` (sorted), by their keys.
  std::map<int, std::string> LineasNuevas(const std::vector<int>& antes);
  // The record table of a kind.
  dbf::Table& TablaDe(TipoRecurso t) {
    TDataMod& dm = *ventana_->DataMod;
    return (t == TipoRecurso::Profe ? dm.TablaProf : t == TipoRecurso::Grupo ? dm.TablaGrup : dm.TablaAula).T();
  }
  // The lines that name the record in a field of theirs.
  std::set<int32_t> LineasDe(TipoRecurso t, int i);
  // A code no record has, `largo` characters long, with an accent.
  std::string CodigoNuevo(int largo);

  // --- steps
  void PasoOrden(Paso& p);
  void PasoGenerar(Paso& p);
  void TrasGenerar(Paso& p, Comando c, int corridas);
  void PasoCeldaLinea(Paso& p);
  void PasoFicha(Paso& p);
  void PasoNombreAsig(Paso& p);
  void PasoBorrarRegistro(Paso& p);
  void PasoLineaNueva(Paso& p);
  void PasoSuprimirLinea(Paso& p);
  void PasoCortarPegar(Paso& p);
  void PasoCruce(Paso& p);
  void PasoDisponibilidad(Paso& p);
  void PasoEstructura(Paso& p);
  void PasoCabidaAula(Paso& p);
  void PasoMoverAMano(Paso& p);
  void PasoBotonSolucion(Paso& p);
  void PasoSalvarReabrir(Paso& p);
  void PasoCodigoAjeno(Paso& p);
  void PasoEntrarHorario(Paso& p);
  void PasoTecleoSinConfirmar(Paso& p);
  void PasoCeldaConexion(Paso& p);
  void PasoReemplazarTodo(Paso& p);
  void PasoAulaPatron(Paso& p);
  void PasoDialogoLleno(Paso& p);
  void PasoSegundoMarco(Paso& p);
  void PasoAtajoEnCaja(Paso& p);
  void PasoCorteDiferido(Paso& p);
  void PasoTeclaDisponibilidad(Paso& p);
  void PasoComentarioDatos(Paso& p);
  void PasoReasignarSesion(Paso& p);
  void PasoCombinar(Paso& p);
  void PasoDepartamento(Paso& p);
  void PasoImprimirHorario(Paso& p);
  void PasoValoresFuera(Paso& p);
  void PasoCambioIdioma(Paso& p);
  void PasoComentarios(Paso& p);
  void PasoCodigosEditor(Paso& p);
  // A placed session taken off with "Quitar" and its editor opened, where
  // `editar` works; false when no session could be.
  bool QuitarYEditar(Paso& p, const std::function<void(TFormEditarSesion1&)>& editar);
  // Values out of range for the number boxes (and the empty box): typed into
  // a dialog by ValoresFuera and the print selection.
  QString ValorFuera() {
    static const char* const v[] = {"inf", "1e30", "-1", "0", "500", ""};
    return v[Azar(6)];
  }
  bool valoresFuera_ = false;  // Llenar types values out of range into every number box
  // What a step found wrong by itself, beside the check of every step.
  std::vector<std::string> faltasPaso_;
  void PasoExportarYedra(Paso& p);
  // The exchange tables a Yedra export left for the school are in the
  // exchange folder (written at the first export to Yedra).
  bool yedraPreparado_ = false;
  void PasoDigitoSesiones(Paso& p);
  void PasoOrdenarRegistros(Paso& p);
  void PasoConexionFlexible(Paso& p);
  void PasoIntercambiar(Paso& p);
  void PasoPermutar(Paso& p);
  void PasoAulaAmpliada(Paso& p);
  void PasoCapacidadAula(Paso& p);
  void PasoCombinarSolapados(Paso& p);
  // Half hours switched on in "Parámetros generales", as a school that uses
  // them has them, and the timetable entered (its sessions built in half
  // hours); false when they are not on.
  bool MediasHoras(Paso& p);
  // The change dialog of a command on the timetable, confirmed with "&Poner".
  void ConfirmarCambios();
  // The fault rows of the error list: table and the slot each leads to.
  std::multiset<std::pair<std::string, int>> FaltasListadas();
  void PasoCorteYSemana(Paso& p);
  void PasoCorteEntreRejillas(Paso& p);
  void PasoAtajoConRaton(Paso& p);
  void PasoSesionesVacias(Paso& p);
  void PasoHoraYVuelta(Paso& p);
  // The week changed through "Parámetros generales" (see PasoCorteYSemana),
  // every question answered Yes; what was done.
  std::string CambiarSemana(int como);
  // Where a class stands as the school knows it: the weekday, the hour's
  // identity and the half of the hour; its day and hour as the walk names them.
  struct CeldaEscolar {
    int dia, hora, mitad;
    auto operator<=>(const CeldaEscolar&) const = default;
  };
  CeldaEscolar Escolar(int celda);
  std::string TextoEscolar(const CeldaEscolar& c);
  std::multiset<CeldaEscolar> CeldasEscolares(int linea);
  // A line that left with its classes at `antes` came back as `linea`: it
  // stands only where it stood, and what it lost a message names.
  void JuzgarVuelta(int linea, const std::multiset<CeldaEscolar>& antes, const std::string& nombre,
                    const std::string& que);
  // A cross-table cell made active by a click: of the line (-1 any with a
  // line), or of the given teacher and group; false when there is none.
  bool ClicCruce(int32_t linea, int32_t profe = VACIO, int32_t grupo = VACIO);
  // A page with a preference panel shown (on the lines page, a row chosen):
  // the panel's grids that show; `panel` null when it does not show.
  std::vector<RejillaPref*> RejillasPref(TFormPref*& panel);
  // Some boxes, lists and tables of a dialog changed as a user fills them.
  void Llenar(QDialog* d, std::string& texto);
  // A grid of the data frame on its page, shown; null when it does not show.
  RejillaDatos* RejillaEn(PaginaDatos pagina, const char* nombre);
  // The line cut, copied or deleted that waits for its paste: the command
  // that took it (none: nothing waits), the line's data then and the rows
  // its deposit held.
  std::optional<Comando> diferido_;
  std::string diferidoTexto_, diferidoFilas_;
  // The department whose export waits in the walk's exchange folder for the
  // department's changes and the import (Windows-1252; empty: none waits),
  // and the week's days and hours it was sent in.
  std::string departamento_;
  int diasExportados_ = 0, horasExportadas_ = 0;
  // A click into the timetable shown: the window's solution side is entered.
  bool EntrarEnSolucion();
  // One step of a kind, taken and checked; false when it failed.
  bool DarPaso(int n, TipoPaso tipo, ResultadoPaseo& r);
  // A row of the lines grid made current by a click; its line's slot.
  int ElegirFilaLineas(RejillaDatos* r, int& fila);
  // The one-entity timetable view of a session, shown in the solution frame
  // with the session's entity; its grid, or null. When showing it built the
  // sessions again, numbered anew, `sesion` becomes the number of the same
  // class (its line's session in the same cell; null when there is none),
  // so that the caller goes on with the class it clicks.
  RejillaHorario* MostrarSesion(int& sesion, int& columna, int& fila);
  // Each session's line, group and teacher, in session order: a change
  // tells that the sessions were numbered anew.
  std::vector<std::array<int32_t, 3>> Numeracion();
  // Where a click on the grid lands on the cell a session starts at: in half
  // hours a session that starts in the second half of its hour is in the
  // lower half of the hour's cell.
  QPoint PuntoSesion(RejillaHorario* r, int columna, int fila, int sesion) {
    // Scrolled into view first, as the user scrolls to it.
    r->IrA(columna, fila);
    Procesar();
    const QRect c = r->RectCelda(columna, fila);
    const bool segunda = M().MediasHoras && M().ListaSesiones[sesion].Inicio % 2 == 1;
    return segunda ? QPoint(c.center().x(), c.top() + 3 * c.height() / 4) : c.center();
  }

  // The run window of any command: "Generar" with the walk's luck, "Parar"
  // when the run waits to resume, then "Salir".
  void CorrerGeneracion(TFormGenerar& g);
  int corridas_ = 0;  // run windows opened
  // Another dialog a command shows: accepted with its own OK button, or
  // cancelled, by chance.
  int AceptarONo(QDialog* d);
  std::vector<std::string> dialogosVistos_;

  // --- checks
  // `difiereAntes` and `sinArchivoAntes`: the data set against its file, and
  // whether it had one, before the step (a save the step asks for writes one).
  std::vector<std::string> Comprobar(const Paso& p, const FotoRevision& antes, bool difiereAntes, bool sinArchivoAntes);
  // The names of the days, as the messages give them.
  std::vector<std::string> Dias();
  // Whether the data set differs from the file last opened or saved; its
  // own settings, in `ajustes`.
  bool Difiere(bool* ajustes = nullptr);
  // The data set's settings as the window shows them and a save writes them.
  std::string AjustesVistos();
  // Takes what the data set's file holds as the reference when the file is
  // not the one last taken (opened, or written since); true then.
  bool TomarFirmaSiEscrito();
  std::string archivoFirma_, firmaGuardada_, ajustesGuardados_;
  std::string marcaSinCambio_;  // the step that raised the change flag over nothing
  bool sinArchivo_ = false;     // the data set has no file of its own yet
  int numeroPaso_ = 0;
  std::size_t cajasPaso_ = 0;  // the message boxes shown before this step
  fs::file_time_type selloFirma_{};
  std::uintmax_t tamFirma_ = 0;
  int lecturasFirma_ = 0;
  // Lines that left the data (cut, deleted): their data but their rules and
  // availability (which the week reshapes), and the half-hour
  // cells their classes covered, by weekday and hour identity, which they
  // may take again when they come back, as placed classes follow a change
  // of the week or of the half hours.
  std::map<std::string, std::multiset<CeldaEscolar>> apartadas_;
  // The start cells of the week as it is now whose classes stood on
  // `celdas`: one start for each class the line may have there.
  std::vector<int32_t> IniciosEnLaSemana(const std::multiset<CeldaEscolar>& celdas);
  // The codes of the subject names, teachers, groups and rooms by slot ("" a
  // free slot), in that order: a record renamed while a line is set aside
  // renames it there too.
  using CodigosPorSlot = std::array<std::vector<std::string>, 4>;
  CodigosPorSlot CodigosRegistros();
  void RenombrarApartadas(const CodigosPorSlot& antes);
  // The working tables the data frame edits say what the model says: the
  // next run copies them over it.
  std::vector<std::string> ComprobarTablas();

  OpcionesPaseo o_;
  fs::path programa_, datos_, archivo_, anterior_;
  std::mt19937 azar_;
  std::unique_ptr<TMainForm> ventana_;
  std::shared_ptr<DialogosPaseo> dialogos_ = std::make_shared<DialogosPaseo>();
  // Every text the step showed: message boxes, questions, dialogs.
  std::string mensajes_;
  std::function<void(const QString&, const QString&)> avisoAnterior_;
  std::vector<std::string> excepciones_;
  std::vector<std::string> fueraDeDobles_;
  int nuevos_ = 0;
  // Lines edited since the sessions were last built from the data: the next
  // rebuild may rebuild them, and only them.
  std::set<int32_t> pendientes_;
  // The last step worked on the data side (the timetable entered next may
  // rebuild the sessions).
  bool ladoDatos_ = false;
};

// --------------------------------------------------------------------------- set-up

void Paseo::PrepararCarpeta() {
  const fs::path datosEntrega(VARDES_DATA);
  // The run window's sounds are left out: played to their end, they only
  // slow the walk.
  for (const char* f : {"Castellano.IDI", "Castellano.INI", "nodos1.tvw", "nodos2.tvw", "confgen.DBF"}) {
    std::error_code ec;
    if (!fs::exists(programa_ / f)) fs::copy_file(datosEntrega / f, programa_ / f, ec);
  }
  // The exchange root and the user's folder beside the data, as the tests
  // keep them out of the user's home.
  std::error_code ec;
  fs::create_directories(datos_ / "raiz", ec);
  setenv("VARDES_ROOT", (datos_ / "raiz").c_str(), 1);
  setenv("VARDES_HOME", programa_.c_str(), 1);
  anterior_ = fs::current_path();
  fs::current_path(programa_);
  // Flexible connections when the walk edits them.
  const bool flexibles = !o_.Excluidos.count(TipoPaso::ConexionFlexible);
  auto escuela = EscuelaPaseo(o_.Semilla, flexibles);
  archivo_ = datos_ / "PASEO.DAT";
  std::string error;
  EscribirArchivoDatos(*escuela, archivo_, &error);
  // Another school, for "Combinar horarios".
  auto otra = EscuelaPaseo(o_.Semilla + 7919, flexibles);
  EscribirArchivoDatos(*otra, datos_ / "OTRA.DAT", &error);
}

void Paseo::AbrirVentana() {
  OpcionesInicio o;
  o.carpetaPrograma = programa_;
  o.dialogos = dialogos_;
  ventana_ = std::make_unique<TMainForm>(o);
  ventana_->resize(1280, 800);
  ventana_->show();
  QApplication::setActiveWindow(ventana_.get());
  Procesar();
  dialogos_->archivosAbrir.push_back(Q(archivo_.string()));
  ventana_->Accion(Comando::MAbrirDatos0).trigger();
  Procesar();
}

void Paseo::Respuestas() {
  dialogos_->respuestas.clear();
  for (int k = 0; k < 8; ++k) dialogos_->respuestas.push_back(Moneda() ? Respuesta::Si : Respuesta::No);
}

TipoPaso Paseo::ElegirTipo() {
  int total = 0;
  for (int k = 0; k < NUM_TIPOS_PASO; ++k)
    if (!o_.Excluidos.count(static_cast<TipoPaso>(k))) total += kTipos[k].peso;
  int r = Azar(total);
  for (int k = 0; k < NUM_TIPOS_PASO; ++k) {
    if (o_.Excluidos.count(static_cast<TipoPaso>(k))) continue;
    if (r < kTipos[k].peso) return static_cast<TipoPaso>(k);
    r -= kTipos[k].peso;
  }
  return TipoPaso::Orden;
}

bool Paseo::IrAPagina(PaginaDatos p) {
  TMarcoDatos* marco = Marco();
  if (!marco) {
    ventana_->Accion(Comando::MMarcoDatos).trigger();
    Procesar();
    marco = Marco();
  }
  if (!marco || !marco->isVisible()) return false;
  QTabBar* b = marco->Paginas()->tabBar();
  const int i = static_cast<int>(p);
  if (i >= b->count() || !b->isTabVisible(i) || !b->isTabEnabled(i)) return false;
  if (marco->PaginaActual() != p) Clic(b, b->tabRect(i).center());
  return marco->PaginaActual() == p;
}

void Paseo::Teclear(QWidget* w, const QString& texto, bool intro) {
  w->setFocus();
  if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->selectAll();
  QTest::keyClick(w, Qt::Key_Delete);
  Teclas(w, texto);
  QTest::keyClick(w, intro ? Qt::Key_Return : Qt::Key_Tab);
  Procesar();
}

void Paseo::Teclas(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    const int tecla = static_cast<int>(c.toUpper().unicode());
    QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &suelta);
  }
}

QWidget* Paseo::AbrirCelda(RejillaDatos* r, int fila, const std::string& campo) {
  const int col = r->Modelo().ColumnaDe(campo);
  if (col < 0 || fila < 0 || fila >= r->Modelo().rowCount() || !r->ColumnaVisible(campo)) return nullptr;
  const QModelIndex i = r->Modelo().index(fila, col);
  Clic(r->viewport(), Centro(r, i));
  if (r->currentIndex() != i) return nullptr;
  QTest::keyClick(r, Qt::Key_F2);
  Procesar();
  for (QWidget* w : r->viewport()->findChildren<QWidget*>(Q("Editor" + campo)))
    if (!w->isHidden()) return w;
  return nullptr;
}

std::optional<Paseo::Ficha> Paseo::IrAFicha(TipoRecurso t, int saltos) {
  const PaginaDatos pagina = t == TipoRecurso::Profe   ? PaginaDatos::Profes
                             : t == TipoRecurso::Grupo ? PaginaDatos::Grupos
                                                       : PaginaDatos::Aulas;
  const char* nav = t == TipoRecurso::Profe   ? "wwDBNavigator1"
                    : t == TipoRecurso::Grupo ? "wwDBNavigator2"
                                              : "wwDBNavigator3";
  if (!IrAPagina(pagina)) return std::nullopt;
  Ficha f{t};
  f.nav = Marco()->findChild<Navegador*>(nav);
  if (!f.nav) return std::nullopt;
  for (AccionNavegador a : {AccionNavegador::Primero, AccionNavegador::Siguiente}) {
    QToolButton* b = f.nav->Boton(a);
    for (int k = a == AccionNavegador::Primero ? 1 : saltos; b && k > 0; --k) Clic(b, b->rect().center());
  }
  for (FichaRegistro* x : Marco()->findChildren<FichaRegistro*>())
    if (x->isVisible()) f.ficha = x;
  const long long id = TablaDe(t).rowCount() ? TablaDe(t).row().asInt("ID") : -1;
  f.id = id >= 0 && id < Modelo::MaxRecursos(t) ? static_cast<int>(id) : -1;
  return f;
}
std::optional<Paseo::Ficha> Paseo::IrAlRegistro(TipoRecurso t, int id) {
  std::optional<Ficha> f = IrAFicha(t, 0);
  for (int k = 0; f && f->id != id && k < M().NumRecursos(t) + 1; ++k) {
    QToolButton* b = f->nav->Boton(AccionNavegador::Siguiente);
    if (!b || !b->isEnabled()) break;
    Clic(b, b->rect().center());
    const long long x = TablaDe(t).rowCount() ? TablaDe(t).row().asInt("ID") : -1;
    f->id = static_cast<int>(x);
  }
  if (!f || f->id != id) return std::nullopt;
  return f;
}

int Paseo::FilaDeLinea(RejillaDatos* r, int linea) {
  const TAsig& a = M().ListaAsig[linea];
  const int cAsig = r->Modelo().ColumnaDe("ASIG"), cAula = r->Modelo().ColumnaDe("AULA0");
  for (int f = 0; f < r->Modelo().rowCount() && cAsig >= 0 && cAula >= 0; ++f)
    if (r->Modelo().Texto(f, cAsig).trimmed().toStdString() == Utf8(a.Asig) &&
        r->Modelo().Texto(f, cAula).trimmed().toStdString() == Utf8(a.Aula[0])) {
      Clic(r->viewport(), Centro(r, r->Modelo().index(f, cAsig)));
      if (r->Tabla().rowCount() && r->Tabla().row().asInt("ID") == linea) return f;
    }
  return -1;
}

std::set<int32_t> Paseo::LineasDe(TipoRecurso t, int i) {
  std::set<int32_t> v;
  const std::string_view codigo = text::fieldView(M().Lista(t)[i].Abrev);
  for (int l = 0; l < M().NumAsig; ++l) {
    const TAsig& a = M().ListaAsig[l];
    if (a.Id == VACIO) continue;
    bool nombra = false;
    if (t == TipoRecurso::Grupo) nombra = a.IndGrupo == i || text::fieldView(a.Grup) == codigo;
    if (t == TipoRecurso::Profe) nombra = a.IndProfe == i || text::fieldView(a.Prof) == codigo;
    if (t == TipoRecurso::Aula) {
      nombra = a.IndAula == i;
      for (const auto& aula : a.Aula) nombra = nombra || text::fieldView(aula) == codigo;
    }
    if (nombra) v.insert(l);
  }
  return v;
}

std::string Paseo::CodigoNuevo(int largo) {
  static const char* const kBases[] = {"NUEVÓ", "ÑANDÚ", "ÁREA", "PEÑA", "CÓDIGO"};
  const std::string n = std::to_string(++nuevos_);
  std::string base = kBases[Azar(5)];
  std::string c = base + n;
  // Long codes fill the field: ten characters of the code page.
  while (static_cast<int>(text::utf8ToCp1252(c).size()) < largo) c = base + "X" + c.substr(base.size());
  while (static_cast<int>(text::utf8ToCp1252(c).size()) > 10) c.erase(0, 1);
  return c;
}

// --------------------------------------------------------------------------- commands

using Comandos = std::initializer_list<Comando>;
bool En(Comando c, Comandos lista) {
  return std::find(lista.begin(), lista.end(), c) != lista.end();
}

// The commands the walk never takes: those that end the program or leave
// it for another one.
bool OrdenApartada(Comando c) {
  return En(c,
            {Comando::MSalir, Comando::MSalir1, Comando::MImportarDatos0, Comando::MImportarDatos, Comando::MExportar});
}

// The Edit menu's line commands (a step kind of their own).
bool OrdenDeEdicion(Comando c) {
  return En(c, {Comando::MCortar, Comando::MCopiar, Comando::MPegar, Comando::MBorrar, Comando::MInsertar,
                Comando::MSuprimirLinea, Comando::MRecuperarLinea, Comando::MDuplicarLinea});
}

// Runs of the generator and reorganisations.
bool OrdenDeGeneracion(Comando c) {
  return En(c, {Comando::MPonerTodas, Comando::MPonerNoColocadas, Comando::MPonerEditada, Comando::MPonerActual,
                Comando::MMoverNoCondic, Comando::MMoverMarcadas, Comando::MMoverEditada, Comando::MMoverActual,
                Comando::MReorganizarSistema, Comando::MAsistenteGenerar});
}

// Commands that put another data set (or the same file read again) in place
// of the one open.
bool OrdenQueReemplaza(Comando c) {
  return En(c, {Comando::MNuevosdatos0,
                Comando::MNuevosDatos,
                Comando::MAbrirDatos0,
                Comando::MAbrirDatos,
                Comando::MHist01,
                Comando::MHist02,
                Comando::MHist03,
                Comando::MHist04,
                Comando::MHist05,
                Comando::MHist1,
                Comando::MHist2,
                Comando::MHist3,
                Comando::MHist4,
                Comando::MHist5,
                Comando::MAsistenteCombinarHorarios1,
                Comando::MAsistenteCombinarHorarios2,
                Comando::MAsistenteEntrarDatos1,
                Comando::MAsistenteEntrarDatos2,
                Comando::MRecuperarEstadosAnteriores,
                Comando::MNuevaSol});
}

void Paseo::PasoOrden(Paso& p) {
  std::vector<Comando> posibles;
  for (int k = 0; k < NUM_COMANDOS; ++k) {
    const auto c = static_cast<Comando>(k);
    if (OrdenApartada(c) || OrdenDeGeneracion(c) || OrdenDeEdicion(c) != (p.tipo == TipoPaso::OrdenEdicion)) continue;
    if (ventana_->Accion(c).isEnabled() && ventana_->Accion(c).isVisible()) posibles.push_back(c);
  }
  if (posibles.empty()) {
    p.texto = "orden: ninguna habilitada";
    return;
  }
  const Comando c = Uno(posibles);
  p.texto = std::string("orden ") + Nombre(c);
  // A line command acts on the line of the grid's current row.
  if (OrdenDeEdicion(c) && Marco() && Marco()->GridActual() && Marco()->GridActual()->Tabla().rowCount()) {
    const long long id = Marco()->GridActual()->Tabla().row().asInt("ID");
    if (Marco()->PaginaActual() != PaginaDatos::NomAsg && id >= 0 && id < MaxAsig) {
      p.nombradas.insert(static_cast<int32_t>(id));
      p.texto += " sobre la " + Linea(static_cast<int>(id));
    }
  }
  // On the cross table a line command acts on the line of its current cell.
  if (OrdenDeEdicion(c) && Marco() && Marco()->PaginaActual() == PaginaDatos::PGA)
    if (auto* pga = Marco()->findChild<TPaginaPGA*>(); pga && pga->LineaActiva() != VACIO) {
      p.nombradas.insert(pga->LineaActiva());
      p.texto += " sobre la " + Linea(pga->LineaActiva());
    }
  const std::vector<int> lineasAntes = LineasEnUso();
  p.reemplaza = OrdenQueReemplaza(c);
  // The ways out of the data set ask to save first.
  if (p.reemplaza && !En(c, {Comando::MNuevaSol, Comando::MAsistenteEntrarDatos1, Comando::MAsistenteEntrarDatos2}))
    p.salida = std::string("La orden ") + Nombre(c);
  // "Nuevos datos" asks for the week; the open dialogs are cancelled.
  Respuestas();
  const std::string archivoAntes = ventana_->ArchivoDatos();
  ventana_->Accion(c).trigger();
  Procesar();
  // The kept states' list cancelled leaves nothing: the program asks only
  // once a state is chosen.
  if (c == Comando::MRecuperarEstadosAnteriores && ventana_->ArchivoDatos() == archivoAntes) p.salida.clear();
  // "Nueva Solución" declined (or stopped) leaves the solution, and where
  // deleted lines stood, as they were: a session still placed says so.
  if (c == Comando::MNuevaSol)
    for (int i = 0; i <= M().UltimaSesion && p.reemplaza; ++i)
      if (SesionReal(M().ListaSesiones[i]) && M().ListaSesiones[i].Inicio >= 0) p.reemplaza = false;
  for (int l : LineasEnUso())
    if (!std::binary_search(lineasAntes.begin(), lineasAntes.end(), l)) p.nombradas.insert(l);
}

void Paseo::PasoGenerar(Paso& p) {
  std::vector<Comando> posibles;
  for (int k = 0; k < NUM_COMANDOS; ++k) {
    const auto c = static_cast<Comando>(k);
    if (OrdenDeGeneracion(c) && ventana_->Accion(c).isEnabled()) posibles.push_back(c);
  }
  if (posibles.empty()) {
    p.texto = "generar: ninguna orden habilitada";
    return;
  }
  const Comando c = Uno(posibles);
  p.texto = std::string("generar con ") + Nombre(c);
  p.mueve = true;
  Respuestas();
  const int corridas = corridas_;
  ventana_->Accion(c).trigger();
  Procesar();
  TrasGenerar(p, c, corridas);
}

// What a generation command did, run windows having opened `corridas` times
// before it.
void Paseo::TrasGenerar(Paso& p, Comando c, int corridas) {
  // The sessions were built again from the data: a full run or a
  // reorganisation its checks let through. A full run its checks stop puts
  // the sessions back as they were, still to be rebuilt when they were.
  p.reconstruye = (c == Comando::MPonerTodas && corridas_ > corridas && M().SesionesAlDia != 0) ||
                  (c == Comando::MReorganizarSistema && M().SesionesAlDia != 0);
  // A full run empties the sessions and places them anew: what the user
  // reassigned goes with the solution it replaces (offered for saving first).
  if (c == Comando::MPonerTodas && p.reconstruye) p.reasigna = true;
}

// --------------------------------------------------------------------------- data grids

int Paseo::ElegirFilaLineas(RejillaDatos* r, int& fila) {
  r->Modelo().Refrescar();
  const int filas = r->Modelo().rowCount();
  if (filas == 0) return -1;
  fila = Azar(filas);
  const int col = std::max(0, r->Modelo().ColumnaDe("ASIG"));
  const QModelIndex i = r->Modelo().index(fila, col);
  Clic(r->viewport(), Centro(r, i));
  // The row the click chose, as the grid shows it now.
  if (r->currentIndex().isValid()) fila = r->currentIndex().row();
  const long long id = r->Tabla().rowCount() ? r->Tabla().row().asInt("ID") : -1;
  return id >= 0 && id < MaxAsig ? static_cast<int>(id) : -1;
}

void Paseo::PasoCeldaLinea(Paso& p) {
  if (!IrAPagina(PaginaDatos::Asig)) {
    p.texto = "celda de línea: sin página de líneas";
    return;
  }
  auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) {
    p.texto = "celda de línea: sin líneas";
    return;
  }
  p.nombradas.insert(linea);
  const std::string antes = Linea(linea);
  // The field and what is typed: another record's code or nothing; another
  // pattern; a connection.
  std::string campo, valor;
  const int que = Azar(7);
  if (que < 3) {
    const TipoRecurso t = que == 0 ? TipoRecurso::Profe : que == 1 ? TipoRecurso::Grupo : TipoRecurso::Aula;
    campo = que == 0 ? "PROF" : que == 1 ? "GRUP" : "AULA0";
    const auto v = EnUso(t);
    valor = v.empty() || (que == 2 && Azar(3) == 0) ? "" : Codigo(t, Uno(v));
  } else if (que == 3) {
    campo = "ASIG";
    std::vector<int> v;
    for (int i = 0; i < M().NumNomAsg; ++i)
      if (M().ListaNomAsg[i].Id != VACIO) v.push_back(i);
    valor = v.empty() ? "" : Utf8(M().ListaNomAsg[Uno(v)].Abrev);
  } else if (que < 6) {
    static const char* const kPatrones[] = {"1", "2", "11", "21", "111", "22", "3"};
    campo = "SESI";
    valor = kPatrones[Azar(7)];
  } else {
    campo = "NCON";
    valor = Azar(3) == 0 ? "" : std::to_string(1 + Azar(3));
  }
  // A line joining or leaving a connection changes that connection's blocks:
  // every line of the connection, before and after, is named.
  if (campo == "NCON") {
    const int16_t antesCon = M().ListaAsig[linea].NCon;
    long long nueva = VACIO;
    if (!valor.empty()) text::parseInt(valor, nueva);
    for (int l : LineasEnUso())
      if (M().ListaAsig[l].NCon != static_cast<int16_t>(VACIO) &&
          (M().ListaAsig[l].NCon == antesCon || M().ListaAsig[l].NCon == nueva))
        p.nombradas.insert(l);
  }
  Respuestas();
  QWidget* editor = AbrirCelda(r, fila, campo);
  if (!editor) {
    p.texto = "celda de línea: " + campo + " no se edita";
    return;
  }
  Teclear(editor, Q(valor), true);
  // The hours follow the pattern typed.
  if (campo == "SESI") {
    int horas = 0;
    for (char c : valor) horas += c - '0';
    if (QWidget* h = AbrirCelda(r, std::min(fila, r->Modelo().rowCount() - 1), "NHORAS"))
      Teclear(h, QString::number(horas), true);
  }
  p.texto = "celda de línea: " + antes + ", " + campo + " := «" + valor + "»";
}

void Paseo::PasoFicha(Paso& p) {
  const std::optional<Ficha> f = IrAFicha(TipoAlAzar(), Azar(6));
  if (!f || !f->ficha) {
    p.texto = "ficha: no se ve";
    return;
  }
  const TipoRecurso t = f->tipo;
  std::string campo, valor;
  switch (Azar(4)) {
    case 0:
    case 1:
      campo = "ABREV";
      valor = CodigoNuevo(Moneda() ? 10 : 4);
      break;
    case 2:
      campo = t == TipoRecurso::Profe ? "MAXHDIA" : "MAXALUM";
      valor = std::to_string(1 + Azar(8));
      break;
    default:
      campo = t == TipoRecurso::Grupo ? "DESCRIP" : "NOMBRE";
      valor = "Nombre largo con acentos: año, camión, pingüino " + std::to_string(Azar(100));
      break;
  }
  QWidget* caja = f->ficha->Caja(campo);
  if (!caja || !caja->isEnabled()) {
    p.texto = "ficha: " + campo + " no se edita";
    return;
  }
  p.texto = std::string("ficha de ") + NombreRecurso(t) + " " + std::to_string(f->id) +
            (f->id >= 0 ? " «" + Codigo(t, f->id) + "»" : "") + ", " + campo + " := «" + valor + "»";
  Respuestas();
  Clic(caja, caja->rect().center());
  Teclear(caja, Q(valor), Moneda());
}

void Paseo::PasoNombreAsig(Paso& p) {
  if (!IrAPagina(PaginaDatos::NomAsg)) {
    p.texto = "nombre de asignatura: sin página";
    return;
  }
  auto* r = Marco()->findChild<RejillaDatos*>("DBGridNomAsg");
  if (!r) return;
  r->Modelo().Refrescar();
  if (r->Modelo().rowCount() == 0) return;
  const int fila = Azar(r->Modelo().rowCount());
  const bool codigo = Azar(3) != 0;
  const std::string campo = codigo ? "ABREV" : "NOMBRE";
  const std::string valor =
      codigo ? CodigoNuevo(Moneda() ? 10 : 3) : "Asignatura de prueba nº " + std::to_string(Azar(100));
  const int col = r->Modelo().ColumnaDe(campo);
  if (col < 0) return;
  const std::string antes = r->Modelo().Texto(fila, col).toStdString();
  Respuestas();
  QWidget* editor = AbrirCelda(r, fila, campo);
  if (!editor) return;
  p.texto =
      "nombre de asignatura, fila " + std::to_string(fila + 1) + ": " + campo + " «" + antes + "» := «" + valor + "»";
  Teclear(editor, Q(valor), true);
  // Renames and subjects taken away name the lines of the subject.
  for (int l : LineasEnUso())
    if (Utf8(M().ListaAsig[l].Asig) == antes || Utf8(M().ListaAsig[l].Asig) == valor) p.nombradas.insert(l);
}

void Paseo::PasoBorrarRegistro(Paso& p) {
  const std::optional<Ficha> f = IrAFicha(TipoAlAzar(), Azar(8));
  if (!f || f->id < 0) return;
  p.nombradas = LineasDe(f->tipo, f->id);
  p.texto = std::string("borrar ") + NombreRecurso(f->tipo) + " " + std::to_string(f->id) + " «" +
            Codigo(f->tipo, f->id) + "» (" + std::to_string(p.nombradas.size()) + " líneas)";
  Respuestas();
  QToolButton* b = f->nav->Boton(AccionNavegador::Borrar);
  if (b && b->isEnabled()) Clic(b, b->rect().center());
}

void Paseo::PasoLineaNueva(Paso& p) {
  if (!IrAPagina(PaginaDatos::Asig)) return;
  auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  const bool duplicar = Moneda();
  const std::vector<int> antes = LineasEnUso();
  std::set<long long> filasAntes;
  for (int i = 0; r && i < r->Tabla().rowCount(); ++i) filasAntes.insert(r->Tabla().rowAt(i).asInt("ID"));
  Respuestas();
  ventana_->Accion(duplicar ? Comando::MDuplicarLinea : Comando::MInsertar).trigger();
  Procesar();
  p.texto = std::string(duplicar ? "duplicar " : "insertar junto a ") + (linea >= 0 ? Linea(linea) : "nada");
  if (linea >= 0) p.nombradas.insert(linea);
  for (int l : LineasEnUso())
    if (!std::binary_search(antes.begin(), antes.end(), l)) p.nombradas.insert(l);
  // A new line's first cells, typed as a user fills it.
  if (!duplicar && r) {
    const QModelIndex actual = r->currentIndex();
    // The new line is the one the cursor stands on: what is typed goes there.
    const long long nueva = r->Tabla().rowCount() ? r->Tabla().row().asInt("ID") : -1;
    const bool enLaNueva = nueva >= 0 && !filasAntes.count(nueva);
    if (r->Tabla().rowCount() > static_cast<int>(filasAntes.size()) && !enLaNueva)
      excepciones_.push_back("Tras MInsertar el cursor no está en la línea nueva sino en la " +
                             Linea(static_cast<int>(nueva)) + ".");
    if (actual.isValid()) {
      const auto profes = EnUso(TipoRecurso::Profe), grupos = EnUso(TipoRecurso::Grupo);
      std::vector<int> asigs;
      for (int i = 0; i < M().NumNomAsg; ++i)
        if (M().ListaNomAsg[i].Id != VACIO) asigs.push_back(i);
      const std::pair<const char*, std::string> campos[] = {
          {"ASIG", asigs.empty() ? "" : Utf8(M().ListaNomAsg[Uno(asigs)].Abrev)},
          {"GRUP", grupos.empty() ? "" : Codigo(TipoRecurso::Grupo, Uno(grupos))},
          {"PROF", profes.empty() ? "" : Codigo(TipoRecurso::Profe, Uno(profes))},
          {"NHORAS", "2"},
          {"SESI", "11"}};
      // (The values are drawn either way, so that the walk goes on alike.)
      if (enLaNueva) {
        for (const auto& [campo, valor] : campos)
          if (QWidget* w = AbrirCelda(r, r->currentIndex().row(), campo)) Teclear(w, Q(valor), true);
        p.texto += " y llenarla";
      }
    }
  }
  for (int l : LineasEnUso())
    if (!std::binary_search(antes.begin(), antes.end(), l)) p.nombradas.insert(l);
}

void Paseo::PasoSuprimirLinea(Paso& p) {
  if (!IrAPagina(PaginaDatos::Asig)) return;
  auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) return;
  const bool recuperar = Moneda();
  p.texto = "suprimir " + Linea(linea) + (recuperar ? " y recuperarla" : "");
  p.nombradas.insert(linea);
  const std::vector<int> antes = LineasEnUso();
  Respuestas();
  ventana_->Accion(Comando::MSuprimirLinea).trigger();
  Procesar();
  if (recuperar) {
    ventana_->Accion(Comando::MRecuperarLinea).trigger();
    Procesar();
    for (int l : LineasEnUso())
      if (!std::binary_search(antes.begin(), antes.end(), l)) p.nombradas.insert(l);
  }
}

void Paseo::PasoCortarPegar(Paso& p) {
  if (!IrAPagina(PaginaDatos::Asig)) return;
  auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) return;
  const bool cortar = Moneda();
  p.texto = std::string(cortar ? "cortar " : "copiar ") + Linea(linea) + " y pegarla";
  p.nombradas.insert(linea);
  const std::vector<int> antes = LineasEnUso();
  Respuestas();
  ventana_->Accion(cortar ? Comando::MCortar : Comando::MCopiar).trigger();
  Procesar();
  ventana_->Accion(Comando::MPegar).trigger();
  Procesar();
  for (int l : LineasEnUso())
    if (!std::binary_search(antes.begin(), antes.end(), l)) p.nombradas.insert(l);
}

// --------------------------------------------------------------------------- cross table

void Paseo::PasoCruce(Paso& p) {
  if (!IrAPagina(PaginaDatos::PGA)) {
    p.texto = "cruce: sin página";
    return;
  }
  auto* tabla = Marco()->findChild<QTableView*>("OvcTablePGA");
  auto* pagina = Marco()->findChild<TPaginaPGA*>();
  if (!tabla || !pagina || !tabla->model()) return;
  const int filas = tabla->model()->rowCount(), columnas = tabla->model()->columnCount();
  if (filas == 0 || columnas == 0) return;
  // A cell with a line, and another cell.
  std::vector<std::pair<int, int>> llenas;
  for (int r = 0; r < filas; ++r)
    for (int c = 0; c < columnas; ++c)
      if (pagina->Cuadro().Celda(r + 1, c + 1) != VACIO) llenas.push_back({r, c});
  if (llenas.empty()) return;
  const auto [r0, c0] = Uno(llenas);
  const int r1 = Azar(filas), c1 = Azar(columnas);
  const int32_t linea = pagina->Cuadro().Celda(r0 + 1, c0 + 1);
  const int32_t destino = pagina->Cuadro().Celda(r1 + 1, c1 + 1);
  p.nombradas.insert(linea);
  if (destino != VACIO) p.nombradas.insert(destino);
  const std::vector<int> antes = LineasEnUso();
  Respuestas();
  const QModelIndex a = tabla->model()->index(r0, c0), b = tabla->model()->index(r1, c1);
  switch (Azar(3)) {
    case 0: {
      p.texto =
          "cruce: arrastrar " + Linea(linea) + " a la celda " + std::to_string(r1 + 1) + "," + std::to_string(c1 + 1);
      QTest::mousePress(tabla->viewport(), Qt::LeftButton, {}, Centro(tabla, a));
      QTest::mouseRelease(tabla->viewport(), Qt::LeftButton, {}, Centro(tabla, b));
      Procesar();
      break;
    }
    default: {
      const bool cortar = Moneda();
      p.texto = std::string("cruce: ") + (cortar ? "cortar " : "copiar ") + Linea(linea) + " y pegarla en la celda " +
                std::to_string(r1 + 1) + "," + std::to_string(c1 + 1);
      Clic(tabla->viewport(), Centro(tabla, a));
      ventana_->Accion(cortar ? Comando::MCortar : Comando::MCopiar).trigger();
      Procesar();
      Clic(tabla->viewport(), Centro(tabla, b));
      ventana_->Accion(Comando::MPegar).trigger();
      Procesar();
      break;
    }
  }
  for (int l : LineasEnUso())
    if (!std::binary_search(antes.begin(), antes.end(), l)) p.nombradas.insert(l);
}

// --------------------------------------------------------------------------- preferences

std::vector<RejillaPref*> Paseo::RejillasPref(TFormPref*& panel) {
  panel = nullptr;
  const PaginaDatos paginas[] = {PaginaDatos::Profes, PaginaDatos::Grupos, PaginaDatos::Aulas, PaginaDatos::Asig};
  const PaginaDatos pagina = paginas[Azar(4)];
  if (!IrAPagina(pagina)) return {};
  if (pagina == PaginaDatos::Asig) {
    auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
    int fila = -1;
    if (r) ElegirFilaLineas(r, fila);
  }
  auto* p = ventana_->findChild<TFormPref*>("FormPref");
  if (!p || !p->isVisible()) return {};
  panel = p;
  std::vector<RejillaPref*> rejillas;
  for (RejillaPref* r : panel->findChildren<RejillaPref*>())
    if (r->isVisible()) rejillas.push_back(r);
  return rejillas;
}

void Paseo::PasoDisponibilidad(Paso& p) {
  TFormPref* panel = nullptr;
  const std::vector<RejillaPref*> rejillas = RejillasPref(panel);
  if (!panel) {
    p.texto = "disponibilidad: sin panel";
    return;
  }
  auto* leyenda = panel->findChild<QWidget*>("ImagePref");
  if (rejillas.empty() || !leyenda) return;
  RejillaPref* rejilla = Uno(rejillas);
  // A code of the legend, then a cell.
  Clic(leyenda, QPoint(Azar(std::max(1, leyenda->width())), leyenda->height() / 2));
  const int f = 1 + Azar(std::max(1, M().Horas)), c = 1 + Azar(2 * std::max(1, M().Dias));
  if (!rejilla->ColumnaVisible(c)) return;
  Respuestas();
  // A room cell made absolutely forbidden is a step of its own (CabidaAula).
  const bool derecho = Azar(4) == 0 || (rejilla->objectName() == "gridPrefAula" && panel->Pincel() == 'z');
  QTest::mouseClick(rejilla, derecho ? Qt::RightButton : Qt::LeftButton, {}, rejilla->Rectangulo(f, c).center());
  Procesar();
  p.texto = "disponibilidad: rejilla " + rejilla->objectName().toStdString() + " celda " + std::to_string(f) + "," +
            std::to_string(c) +
            (derecho ? " con el botón derecho" : " con el código «" + std::string(1, panel->Pincel()) + "»");
}

void Paseo::PasoCabidaAula(Paso& p) {
  const std::optional<Ficha> f = IrAFicha(TipoRecurso::Aula, Azar(6));
  if (!f || f->id < 0) return;
  std::vector<int> ocupadas;
  for (int c = 0; c < M().CeldasSemana(); ++c)
    if (M().ListaAulas[f->id].Ocupacion[c] >= 0) ocupadas.push_back(c);
  TFormPref* panel = ventana_->findChild<TFormPref*>("FormPref");
  auto* rejilla = panel ? panel->findChild<RejillaPref*>("gridPrefAula") : nullptr;
  auto* leyenda = panel ? panel->findChild<QWidget*>("ImagePref") : nullptr;
  if (ocupadas.empty() || !rejilla || !rejilla->isVisible() || !leyenda) return;
  // "z" in the legend (its fourth code), then a cell where a session stands.
  Clic(leyenda, QPoint(3 * 11 + 5, leyenda->height() / 2));
  const int celda = Uno(ocupadas), dia = celda / M().CeldasDia(), franja = celda % M().CeldasDia();
  const int fila = franja / 2 + 1, columna = 2 * dia + franja % 2 + 1;
  if (!rejilla->ColumnaVisible(columna)) return;
  p.texto = "cabida de aula: «" + Codigo(TipoRecurso::Aula, f->id) + "» celda " + std::to_string(celda) +
            " con el código «" + std::string(1, panel->Pincel()) + "»";
  Respuestas();
  QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(fila, columna).center());
  Procesar();
}

// --------------------------------------------------------------------------- structure

void Paseo::PasoEstructura(Paso& p) {
  if (!ventana_->Accion(Comando::MParametrosGenerales).isEnabled()) return;
  p.todasNombradas = true;
  const int accion = Azar(4);
  const char* botones[] = {"BInsertarHora", "BEliminarHora", "BInsertarDia", "BEliminarDia"};
  const bool aceptar = Moneda();
  p.texto = std::string("estructura: ") + botones[accion];
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* e = qobject_cast<TFormModifEstructHorario*>(d)) {
      auto* combo = e->findChild<QComboBox*>(accion < 2 ? "CBHora" : "CBDia");
      if (combo && combo->count()) combo->setCurrentIndex(Azar(combo->count()));
      if (combo) p.texto += " " + combo->currentText().toStdString();
      if (auto* b = e->findChild<QPushButton*>(botones[accion]); b && b->isEnabled()) b->click();
      return d->result();
    }
    if (d->objectName() == "FormParaGen") {
      if (auto* b = d->findChild<QPushButton*>("BEstructHor")) b->click();
      return aceptar ? int(QDialog::Accepted) : int(QDialog::Rejected);
    }
    return int(QDialog::Accepted);
  };
  Respuestas();
  ventana_->Accion(Comando::MParametrosGenerales).trigger();
  Procesar();
}

// --------------------------------------------------------------------------- the timetable

std::vector<std::array<int32_t, 3>> Paseo::Numeracion() {
  std::vector<std::array<int32_t, 3>> v;
  for (int i = 0; i <= M().UltimaSesion; ++i) {
    const TSesion& x = M().ListaSesiones[i];
    v.push_back({x.IndAsig, x.IndGrupo, x.IndProfe});
  }
  return v;
}

RejillaHorario* Paseo::MostrarSesion(int& sesion, int& columna, int& fila) {
  TMarcoSoluc* marco = Soluc();
  if (!marco || !marco->isVisible()) return nullptr;
  // What the user looks for: the class of that line in that cell. Entering
  // the frame may build the sessions again, numbered anew.
  const TSesion buscada = M().ListaSesiones[sesion];
  const auto numeracion = Numeracion();
  const int vistas[] = {VISTA_GRUPO, VISTA_PROFE};
  const int vista = vistas[Azar(2)];
  int entidad = vista == VISTA_GRUPO ? GrupoEfectivo(buscada) : ProfesorEfectivo(buscada);
  if (entidad < 0) return nullptr;
  QTabBar* pestanas = marco->PageControl->tabBar();
  if (vista - 1 >= pestanas->count()) return nullptr;
  Clic(pestanas, pestanas->tabRect(vista - 1).center());
  if (marco->VistaActual != vista) return nullptr;
  if (Numeracion() != numeracion) {
    // The same class under its new number: the line's session that starts
    // in that cell, of the same group and teacher when there is one.
    auto misma = [&](int i, bool del) {
      const TSesion& x = M().ListaSesiones[i];
      return SesionReal(x) && x.Inicio >= 0 && x.IndAsig == buscada.IndAsig && x.Inicio == buscada.Inicio &&
             (!del || (x.IndGrupo == buscada.IndGrupo && x.IndProfe == buscada.IndProfe));
    };
    int nueva = sesion <= M().UltimaSesion && misma(sesion, true) ? sesion : -1;
    for (int del = 1; del >= 0 && nueva < 0; --del)
      for (int i = 0; i <= M().UltimaSesion && nueva < 0; ++i)
        if (misma(i, del == 1)) nueva = i;
    if (nueva < 0) return nullptr;
    sesion = nueva;
    const TSesion& x = M().ListaSesiones[nueva];
    entidad = vista == VISTA_GRUPO ? GrupoEfectivo(x) : ProfesorEfectivo(x);
    if (entidad < 0) return nullptr;
  }
  const TSesion& x = M().ListaSesiones[sesion];
  marco->SeguirEntidad(
      vista == VISTA_GRUPO ? TipoRecurso::Grupo : TipoRecurso::Profe,
      text::fieldView(M().Lista(vista == VISTA_GRUPO ? TipoRecurso::Grupo : TipoRecurso::Profe)[entidad].Abrev));
  Procesar();
  if (marco->Vista(vista).EntidadActual != entidad) return nullptr;
  RejillaHorario* r = marco->RejillaActual();
  if (!r) return nullptr;
  const int cd = M().CeldasDia();
  columna = x.Inicio / cd + 1;
  fila = x.Inicio % cd / 2 + 1;
  return r;
}

void Paseo::PasoMoverAMano(Paso& p) {
  p.mueve = true;
  const std::vector<int> colocadas = SesionesColocadas();
  if (colocadas.empty()) {
    p.texto = "mover a mano: nada colocado";
    return;
  }
  int s = Uno(colocadas);
  int columna = 0, fila = 0;
  RejillaHorario* r = MostrarSesion(s, columna, fila);
  if (!r) {
    p.texto = "mover a mano: la sesión " + std::to_string(s) + " no se ve";
    return;
  }
  const int dia = 1 + Azar(M().Dias), hora = 1 + Azar(M().Horas);
  p.texto = "mover a mano la sesión " + std::to_string(s) + " de la " + Linea(M().ListaSesiones[s].IndAsig) +
            " al día " + std::to_string(dia) + ", hora " + std::to_string(hora);
  const int respuesta = Azar(3);
  dialogos_->alEjecutar = [&, respuesta](QDialog* d) {
    if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
      QPushButton* b = respuesta == 0 ? f->BPoner : respuesta == 1 ? f->BPonerDesplazadas : f->BNoPoner;
      if (b && b->isVisible() && b->isEnabled()) {
        b->click();
        return d->result();
      }
      return 2;
    }
    if (auto* g = qobject_cast<TFormGenerar*>(d)) CorrerGeneracion(*g);
    return int(QDialog::Rejected);
  };
  Respuestas();
  QTest::mousePress(r->viewport(), Qt::LeftButton, {}, r->RectCelda(columna, fila).center());
  QTest::mouseRelease(r->viewport(), Qt::LeftButton, {}, r->RectCelda(dia, hora).center());
  Procesar();
}

void Paseo::PasoBotonSolucion(Paso& p) {
  const std::vector<int> reales = SesionesColocadas();
  if (reales.empty()) return;
  int s = Uno(reales);
  int columna = 0, fila = 0;
  RejillaHorario* r = MostrarSesion(s, columna, fila);
  if (!r) {
    p.texto = "botón de solución: la sesión " + std::to_string(s) + " no se ve";
    return;
  }
  Clic(r->viewport(), r->RectCelda(columna, fila).center());
  const BotonVentana botones[] = {
      BotonVentana::SpeedButtonFijar,     BotonVentana::SpeedButtonfijartodo,  BotonVentana::SpeedButtonFijarhorario,
      BotonVentana::SpeedButtonMarcar,    BotonVentana::SpeedButtonMarcartodo, BotonVentana::SpeedButtonQuitar,
      BotonVentana::SpeedButtonPoner,     BotonVentana::SpeedButtonPermutar,   BotonVentana::SpeedButtonIntercambiar,
      BotonVentana::SpeedButtonCopiaClip, BotonVentana::SpeedButtonCopiar};
  const BotonVentana b = botones[Azar(static_cast<int>(std::size(botones)))];
  QToolButton& boton = ventana_->Boton(b);
  p.texto = std::string("botón ") + Nombre(b) + " sobre la sesión " + std::to_string(s) + " de la " +
            Linea(M().ListaSesiones[s].IndAsig);
  // Taking off, placing, permuting and exchanging move sessions.
  p.mueve = b == BotonVentana::SpeedButtonQuitar || b == BotonVentana::SpeedButtonPoner ||
            b == BotonVentana::SpeedButtonPermutar || b == BotonVentana::SpeedButtonIntercambiar;
  if (!boton.isEnabled() || !boton.isVisible()) {
    p.texto += " (deshabilitado)";
    return;
  }
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
      if (f->BPoner && f->BPoner->isVisible() && Moneda()) {
        f->BPoner->click();
        return d->result();
      }
      return 2;
    }
    return int(QDialog::Rejected);
  };
  Respuestas();
  Clic(&boton, boton.rect().center());
}

// --------------------------------------------------------------------------- codes of others

void Paseo::PasoCodigoAjeno(Paso& p) {
  // Another record's code, the same in other letters, or nothing, typed as
  // the code of a subject name, a teacher, a group or a room.
  const int clase = Azar(4);
  const int como = Azar(3);
  auto variante = [&](const std::string& codigo) {
    if (como == 0) return codigo;
    if (como == 1) return text::cp1252ToUtf8(text::toLower1252(text::utf8ToCp1252(codigo)));
    return std::string();
  };
  Respuestas();
  if (clase == 0) {
    if (!IrAPagina(PaginaDatos::NomAsg)) return;
    auto* r = Marco()->findChild<RejillaDatos*>("DBGridNomAsg");
    if (!r) return;
    r->Modelo().Refrescar();
    const int filas = r->Modelo().rowCount(), col = r->Modelo().ColumnaDe("ABREV");
    if (filas < 2 || col < 0) return;
    const int fila = Azar(filas);
    int otra = Azar(filas - 1);
    if (otra >= fila) ++otra;
    const std::string antes = r->Modelo().Texto(fila, col).toStdString();
    const std::string valor = variante(r->Modelo().Texto(otra, col).toStdString());
    if (QWidget* w = AbrirCelda(r, fila, "ABREV")) {
      p.texto = "código ajeno: asignatura «" + antes + "» := «" + valor + "»";
      Teclear(w, Q(valor), true);
    }
    for (int l : LineasEnUso())
      if (Utf8(M().ListaAsig[l].Asig) == antes || Utf8(M().ListaAsig[l].Asig) == valor) p.nombradas.insert(l);
    return;
  }
  const TipoRecurso t = clase == 1 ? TipoRecurso::Profe : clase == 2 ? TipoRecurso::Grupo : TipoRecurso::Aula;
  const std::optional<Ficha> f = IrAFicha(t, Azar(6));
  if (!f || f->id < 0 || !f->ficha) return;
  std::vector<int> otros;
  for (int i : EnUso(t))
    if (i != f->id) otros.push_back(i);
  QWidget* caja = f->ficha->Caja("ABREV");
  if (otros.empty() || !caja || !caja->isEnabled()) return;
  const std::string valor = variante(Codigo(t, Uno(otros)));
  p.texto = std::string("código ajeno: ") + NombreRecurso(t) + " «" + Codigo(t, f->id) + "» := «" + valor + "»";
  p.nombradas = LineasDe(t, f->id);
  Clic(caja, caja->rect().center());
  Teclear(caja, Q(valor), Moneda());
}

// --------------------------------------------------------------------------- entering the timetable

bool Paseo::EntrarEnSolucion() {
  TMarcoSoluc* marco = Soluc();
  if (!marco || !marco->isVisible()) return false;
  RejillaHorario* r = marco->RejillaActual();
  QWidget* destino = r && r->isVisible() ? r->viewport() : marco->PageControl->tabBar();
  const QPoint punto = r && r->isVisible() ? r->RectCelda(1, 1).center() : QPoint(5, 5);
  Clic(destino, punto);
  return true;
}

void Paseo::PasoEntrarHorario(Paso& p) {
  const bool alDia = M().SesionesAlDia != 0;
  p.texto = std::string("entrar en el horario") + (alDia ? "" : " (sesiones por rehacer)");
  p.nombradas = pendientes_;
  if (!EntrarEnSolucion()) p.texto += ": no se ve";
}

// --------------------------------------------------------------------------- typed, not confirmed

void Paseo::PasoTecleoSinConfirmar(Paso& p) {
  const std::optional<Ficha> f = IrAFicha(TipoAlAzar(), Azar(4));
  auto* caja = f && f->ficha ? qobject_cast<QLineEdit*>(f->ficha->Caja("ABREV")) : nullptr;
  if (!caja || !caja->isEnabled() || f->id < 0) return;
  // The code typed and left in its box; then a command of the menus, which
  // takes what is typed first.
  std::vector<Comando> ordenes;
  for (int k = 0; k < NUM_COMANDOS; ++k) {
    const auto c = static_cast<Comando>(k);
    if (!OrdenApartada(c) && !OrdenQueReemplaza(c) && ventana_->Accion(c).isEnabled() &&
        ventana_->Accion(c).isVisible())
      ordenes.push_back(c);
  }
  if (ordenes.empty()) return;
  const Comando c = Uno(ordenes);
  const std::string valor = CodigoNuevo(Moneda() ? 10 : 5);
  p.texto = std::string("tecleado sin confirmar: ") + NombreRecurso(f->tipo) + " «" + Codigo(f->tipo, f->id) +
            "» := «" + valor + "», luego la orden " + Nombre(c);
  p.mueve = OrdenDeGeneracion(c);
  p.nombradas = LineasDe(f->tipo, f->id);
  Clic(caja, caja->rect().center());
  caja->selectAll();
  QTest::keyClick(caja, Qt::Key_Delete);
  Teclas(caja, Q(valor));
  Respuestas();
  const std::size_t cajas = dialogos_->cajas.size();
  const int corridas = corridas_;
  ventana_->Accion(c).trigger();
  Procesar();
  if (OrdenDeGeneracion(c)) TrasGenerar(p, c, corridas);
  // A command that works on the data set took the code first (unless it was
  // refused with a message); the Edit menu's and the help's act on the box.
  const bool sobreLaCaja = OrdenDeEdicion(c) || En(c, {Comando::MBuscar, Comando::MFiltro, Comando::MContenidos0,
                                                       Comando::MContenidos, Comando::MComoUsarAyuda0,
                                                       Comando::MComoUsar, Comando::MAcercaDe0, Comando::MAcercaDe});
  if (!sobreLaCaja && dialogos_->cajas.size() == cajas && M().Lista(f->tipo)[f->id].Id != VACIO &&
      Codigo(f->tipo, f->id) != valor)
    excepciones_.push_back("La orden " + std::string(Nombre(c)) + " no tomó el código tecleado «" + valor +
                           "»: el registro sigue con «" + Codigo(f->tipo, f->id) + "»");
}

// --------------------------------------------------------------------------- save and reopen

void Paseo::PasoSalvarReabrir(Paso& p) {
  p.reemplaza = false;
  Respuestas();
  dialogos_->respuestas.push_front(Respuesta::Si);
  ventana_->Accion(Comando::MSalvarDatos).trigger();
  Procesar();
  const std::string actual = ventana_->ArchivoDatos();
  p.texto = "salvar datos y abrirlos de nuevo: " + fs::path(actual).filename().string();
  if (actual.empty()) return;
  // Opened again from the File menu; nothing left to save.
  dialogos_->respuestas.clear();
  dialogos_->respuestas.push_back(Respuesta::No);
  dialogos_->archivosAbrir.push_back(Q(actual));
  ventana_->Accion(Comando::MAbrirDatos).trigger();
  Procesar();
}

// --------------------------------------------------------------------------- connections, kinds, room lists

RejillaDatos* Paseo::RejillaEn(PaginaDatos pagina, const char* nombre) {
  if (!IrAPagina(pagina)) return nullptr;
  auto* r = Marco()->findChild<RejillaDatos*>(nombre);
  if (!r || !r->isVisible()) return nullptr;
  r->Modelo().Refrescar();
  return r->Modelo().rowCount() > 0 ? r : nullptr;
}

void Paseo::PasoCeldaConexion(Paso& p) {
  // The lines grid, a record's lines, the connections page.
  const struct {
    PaginaDatos pagina;
    const char* rejilla;
    std::optional<TipoRecurso> registro;
  } donde[] = {{PaginaDatos::Asig, "DBGridAsig", std::nullopt},
               {PaginaDatos::Asig, "DBGridAsig", std::nullopt},
               {PaginaDatos::Profes, "DBGridAsigProf", TipoRecurso::Profe},
               {PaginaDatos::Grupos, "DBGridAsigGrup", TipoRecurso::Grupo},
               {PaginaDatos::Aulas, "DBGridAsigAula", TipoRecurso::Aula},
               {PaginaDatos::Conex, "DBGridConex", std::nullopt}};
  const auto& d = donde[Azar(static_cast<int>(std::size(donde)))];
  if (d.registro && !IrAFicha(*d.registro, Azar(6))) return;
  RejillaDatos* r = RejillaEn(d.pagina, d.rejilla);
  if (!r) {
    p.texto = std::string("celda de conexión: ") + d.rejilla + " vacía";
    return;
  }
  int fila = -1;
  const int linea = ElegirFilaLineas(r, fila);
  if (linea < 0) return;
  std::vector<std::string> campos = {"NCON", "NCON", "SESICON", "SESICON", "TIPO"};
  for (const char* c : {"AULA0", "AULA1", "AULA2"})
    if (r->ColumnaVisible(c)) campos.push_back(c);
  const std::string campo = Uno(campos);
  std::string valor;
  if (campo == "NCON") {
    std::vector<std::string> v = {"", "1", "2", "3"};
    for (int l : LineasEnUso())
      if (M().ListaAsig[l].NCon != static_cast<int16_t>(VACIO)) v.push_back(std::to_string(M().ListaAsig[l].NCon));
    valor = Uno(v);
  } else if (campo == "SESICON") {
    static const char* const kPatrones[] = {"", "1", "11", "2", "111"};
    valor = kPatrones[Azar(5)];
  } else if (campo == "TIPO") {
    static const char* const kClases[] = {"", "B", "G"};
    valor = kClases[Azar(3)];
  } else {
    // A room, a pattern of rooms (the first letters and a star), or nothing.
    const auto aulas = EnUso(TipoRecurso::Aula);
    const std::string codigo = aulas.empty() ? "" : Codigo(TipoRecurso::Aula, Uno(aulas));
    const int como = Azar(3);
    valor = como == 0 ? codigo : como == 1 && codigo.size() > 2 ? codigo.substr(0, 2) + "*" : "";
  }
  Respuestas();
  QWidget* editor = AbrirCelda(r, fila, campo);
  p.texto =
      std::string("celda de conexión en ") + d.rejilla + ": " + Linea(linea) + ", " + campo + " := «" + valor + "»";
  if (!editor) {
    p.texto += " (no se edita)";
    return;
  }
  Teclear(editor, Q(valor), true);
}

// --------------------------------------------------------------------------- digits, sorts

// A digit typed into "Sesiones" of a line, somewhere in its pattern, and the
// hours the digits add up to: a 0 among them makes no session.
void Paseo::PasoDigitoSesiones(Paso& p) {
  RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) {
    p.texto = "dígito en Sesiones: sin líneas";
    return;
  }
  p.nombradas.insert(linea);
  std::string patron = Utf8(M().ListaAsig[linea].Sesi);
  if (patron.empty() || patron.size() > 6 || patron.find_first_not_of("0123456789") != std::string::npos)
    patron = Uno(std::vector<std::string>{"1", "2", "11", "21"});
  const char digito = static_cast<char>('0' + Azar(10));
  patron.insert(patron.begin() + Azar(static_cast<int>(patron.size()) + 1), digito);
  int horas = 0;
  for (char c : patron) horas += c - '0';
  const std::string antes = Linea(linea);
  Respuestas();
  QWidget* editor = AbrirCelda(r, fila, "SESI");
  p.texto = "dígito en Sesiones: " + antes + ", SESI := «" + patron + "», NHORAS := " + std::to_string(horas);
  if (!editor) {
    p.texto += " (no se edita)";
    return;
  }
  Teclear(editor, Q(patron), true);
  if (QWidget* h = AbrirCelda(r, std::min(fila, r->Modelo().rowCount() - 1), "NHORAS"))
    Teclear(h, QString::number(horas), true);
}

std::multiset<std::pair<std::string, int>> Paseo::FaltasListadas() {
  std::multiset<std::pair<std::string, int>> v;
  if (!Marco()) return v;
  const std::vector<FilaError> filas = Marco()->Errores().Filas();
  for (std::size_t k = 0; k < filas.size(); ++k)
    if (filas[k].Linea >= 0) v.insert({filas[k].Tabla, filas[k].Registro});
  return v;
}

// A record page sorted by one of its "Ordenar por:" buttons, or the lines by
// a title of their grid, the whole check having filled the error list: the
// faults of the other tables still stand and stay listed.
void Paseo::PasoOrdenarRegistros(Paso& p) {
  const struct {
    PaginaDatos pagina;
    const char* tabla;
    std::vector<const char*> botones;
  } donde[] = {{PaginaDatos::Profes, "PROFES", {"BNumProf", "BNombreProf", "BAbrevProf", "BDepartProf"}},
               {PaginaDatos::Grupos, "GRUPOS", {"BNumGrup", "BAbrevGrup", "BGrupGrup"}},
               {PaginaDatos::Aulas, "AULAS", {"BNumAula", "BNomAula", "BAbrevAula", "BEdifAula"}},
               {PaginaDatos::Asig, "ASIG", {}}};
  const auto& d = donde[Azar(static_cast<int>(std::size(donde)))];
  if (!IrAPagina(d.pagina)) {
    p.texto = std::string("ordenar ") + d.tabla + ": sin página";
    return;
  }
  Respuestas();
  Marco()->ComprobarDatos();
  Procesar();
  auto otras = [&] {
    std::multiset<std::pair<std::string, int>> v;
    for (const auto& x : FaltasListadas())
      if (x.first != d.tabla) v.insert(x);
    return v;
  };
  const auto antes = otras();
  std::string como;
  if (d.botones.empty()) {
    auto* r = Marco()->findChild<RejillaDatos*>("DBGridAsig");
    const std::string campo = Uno(std::vector<std::string>{"ASIG", "GRUP", "PROF", "AULA0", "NHORAS"});
    if (!r || !r->isVisible()) {
      p.texto = "ordenar ASIG: sin rejilla";
      return;
    }
    emit r->TituloPulsado(Q(campo));
    como = "el título " + campo;
  } else {
    const char* nombre = Uno(d.botones);
    auto* b = Marco()->findChild<QPushButton*>(nombre);
    if (!b || !b->isVisible()) {
      p.texto = std::string("ordenar ") + d.tabla + ": sin botón " + nombre;
      return;
    }
    Clic(b, b->rect().center());
    como = std::string("el botón ") + nombre;
  }
  Procesar();
  p.texto = std::string("ordenar ") + d.tabla + " por " + como + ", " + std::to_string(antes.size()) +
            " faltas de otras tablas en la lista";
  const auto despues = otras();
  if (despues != antes)
    excepciones_.push_back("Ordenar " + std::string(d.tabla) + " por " + como + " deja en la lista " +
                           std::to_string(despues.size()) + " faltas de otras tablas, que eran " +
                           std::to_string(antes.size()) + " y siguen en pie.");
}

// --------------------------------------------------------------------------- flexible connections

// A flexible connection's number, a line's level in it or its connected
// sessions typed over on the lines grid; or the distribution panel of a
// connection: another arrangement, another one by level, or the first one
// again. Every line of the connections before and after is named.
void Paseo::PasoConexionFlexible(Paso& p) {
  auto conexionDe = [&](int l) {
    const TAsig& a = M().ListaAsig[l];
    return a.NConFlex != int16_t(VACIO) ? int(a.NConFlex) : a.NCon != int16_t(VACIO) ? int(a.NCon) : -1;
  };
  auto nombrar = [&](int n) {
    if (n < 0) return;
    for (int l : LineasEnUso())
      if (M().ListaAsig[l].NConFlex == n || M().ListaAsig[l].NCon == n) p.nombradas.insert(l);
  };
  std::vector<int> flexibles;
  for (int l : LineasEnUso())
    if (M().ListaAsig[l].NConFlex != int16_t(VACIO)) flexibles.push_back(M().ListaAsig[l].NConFlex);
  if (Azar(4) == 0) {
    // The distribution panel of a connection of the connections page.
    if (!IrAPagina(PaginaDatos::Conex)) {
      p.texto = "conexión flexible: sin página de conexiones";
      return;
    }
    auto* nav = Marco()->findChild<Navegador*>("wwDBNavigatorConex");
    dbf::Table& conex = ventana_->DataMod->TablaConex.T();
    if (!nav || conex.rowCount() == 0) {
      p.texto = "conexión flexible: sin conexiones";
      return;
    }
    for (AccionNavegador a : {AccionNavegador::Primero, AccionNavegador::Siguiente}) {
      QToolButton* b = nav->Boton(a);
      for (int k = a == AccionNavegador::Primero ? 1 : Azar(static_cast<int>(conex.rowCount())); b && k > 0; --k)
        Clic(b, b->rect().center());
    }
    Procesar();
    const int n = std::atoi(conex.row().asString("ABREV").c_str());
    nombrar(n);
    std::vector<QPushButton*> botones;
    for (const char* nombre : {"BActDistribSes", "BOtra", "BOtra2"})
      if (auto* b = ventana_->findChild<QPushButton*>(nombre); b && b->isVisible() && b->isEnabled())
        botones.push_back(b);
    if (botones.empty()) {
      p.texto = "conexión flexible: sin panel de distribución para la conexión " + std::to_string(n);
      return;
    }
    QPushButton* b = Uno(botones);
    Respuestas();
    p.texto = "conexión flexible: panel de distribución de la conexión " + std::to_string(n) + ", «" +
              b->text().toStdString() + "»";
    Clic(b, b->rect().center());
    Procesar();
    return;
  }
  RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) {
    p.texto = "conexión flexible: sin líneas";
    return;
  }
  std::vector<std::string> campos;
  for (const char* c : {"NCONFLEX", "NCONFLEX", "NIVELCON", "SESICON"})
    if (r->ColumnaVisible(c)) campos.push_back(c);
  if (campos.empty()) {
    p.texto = "conexión flexible: sin columnas de conexiones flexibles";
    return;
  }
  const std::string campo = Uno(campos);
  std::string valor;
  if (campo == "NCONFLEX") {
    std::vector<std::string> v = {"", std::to_string(900 + Azar(3))};
    for (int n : flexibles) v.push_back(std::to_string(n));
    valor = Uno(v);
    long long nueva = -1;
    if (!valor.empty()) text::parseInt(valor, nueva);
    nombrar(static_cast<int>(nueva));
  } else if (campo == "NIVELCON") {
    valor = std::to_string(1 + Azar(3));
  } else {
    valor = Uno(std::vector<std::string>{"", "1", "11", "2"});
  }
  p.nombradas.insert(linea);
  nombrar(conexionDe(linea));
  Respuestas();
  QWidget* editor = AbrirCelda(r, fila, campo);
  p.texto = "conexión flexible: " + Linea(linea) + ", " + campo + " := «" + valor + "»";
  if (!editor) {
    p.texto += " (no se edita)";
    return;
  }
  Teclear(editor, Q(valor), true);
}

// --------------------------------------------------------------------------- replace all

void Paseo::PasoReemplazarTodo(Paso& p) {
  const struct {
    PaginaDatos pagina;
    const char* rejilla;
  } donde[] = {{PaginaDatos::Asig, "DBGridAsig"},       {PaginaDatos::Asig, "DBGridAsig"},
               {PaginaDatos::NomAsg, "DBGridNomAsg"},   {PaginaDatos::Profes, "DBGridAsigProf"},
               {PaginaDatos::Grupos, "DBGridAsigGrup"}, {PaginaDatos::Aulas, "DBGridAsigAula"},
               {PaginaDatos::Conex, "DBGridConex"}};
  const auto& d = donde[Azar(static_cast<int>(std::size(donde)))];
  RejillaDatos* r = RejillaEn(d.pagina, d.rejilla);
  if (!r) return;
  std::vector<int> columnas;
  for (int c = 0; c < r->Modelo().columnCount(); ++c)
    if (!r->isColumnHidden(c)) columnas.push_back(c);
  if (columnas.empty()) return;
  const int col = Uno(columnas), filas = r->Modelo().rowCount();
  const int fila = Azar(filas);
  const QModelIndex i = r->Modelo().index(fila, col);
  Clic(r->viewport(), Centro(r, i));
  const QString buscado = r->Modelo().Texto(fila, col).trimmed();
  const QString otro = r->Modelo().Texto(Azar(filas), col).trimmed();
  const int como = Azar(4);
  const QString reemplazo = como == 0 ? QString() : como == 1 ? buscado.toLower() : otro;
  if (buscado.isEmpty()) return;
  ventana_->Accion(Comando::MBuscar).trigger();
  Procesar();
  QWidget* form = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FormBuscar" && w->isVisible()) form = w;
  if (!form) {
    p.texto = "reemplazar todo: sin ventana de búsqueda";
    return;
  }
  auto* tb = form->findChild<QLineEdit*>("TextoBuscar");
  auto* tr = form->findChild<QLineEdit*>("TextoReemplazar");
  auto* todo = form->findChild<QPushButton*>("BReemplazaTodo");
  if (!tb || !tr || !todo) return;
  tb->setFocus();
  tb->selectAll();
  QTest::keyClick(tb, Qt::Key_Delete);
  Teclas(tb, buscado);
  tr->setFocus();
  tr->selectAll();
  QTest::keyClick(tr, Qt::Key_Delete);
  Teclas(tr, reemplazo);
  if (auto* entera = form->findChild<QAbstractButton*>("CBPalabraCompleta"); entera && Moneda()) entera->click();
  p.texto = std::string("reemplazar todo en ") + d.rejilla + ", columna " +
            r->Modelo().Columnas()[static_cast<std::size_t>(col)].Campo + ": «" + buscado.toStdString() + "» por «" +
            reemplazo.toStdString() + "»";
  Respuestas();
  todo->click();
  Procesar();
  form->close();
  Procesar();
}

// --------------------------------------------------------------------------- rooms of patterns and lists

void Paseo::PasoAulaPatron(Paso& p) {
  // Rooms some placed line takes through a pattern or a list.
  std::set<int> deLinea;
  for (int i = 0; i <= M().UltimaSesion; ++i) {
    const TSesion& x = M().ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.IndAula != VARIOS) continue;
    if (const int a = AulaEfectiva(x); a >= 0) deLinea.insert(a);
  }
  const int que = Azar(3);
  if (que < 2 && !deLinea.empty()) {
    const int aula = *std::next(deLinea.begin(), Azar(static_cast<int>(deLinea.size())));
    // The room's record, reached with the navigator.
    std::optional<Ficha> f = IrAFicha(TipoRecurso::Aula, 0);
    for (int k = 0; f && f->id != aula && k < M().NumAulas + 1; ++k) {
      QToolButton* b = f->nav->Boton(AccionNavegador::Siguiente);
      if (!b || !b->isEnabled()) break;
      Clic(b, b->rect().center());
      const long long id = TablaDe(TipoRecurso::Aula).rowCount() ? TablaDe(TipoRecurso::Aula).row().asInt("ID") : -1;
      f->id = static_cast<int>(id);
    }
    if (!f || f->id != aula || !f->ficha) return;
    Respuestas();
    if (que == 0) {
      QWidget* caja = f->ficha->Caja("ABREV");
      if (!caja || !caja->isEnabled()) return;
      const std::string valor = CodigoNuevo(4);
      p.texto = "aula de un patrón o lista: «" + Codigo(TipoRecurso::Aula, aula) + "» := «" + valor + "»";
      Clic(caja, caja->rect().center());
      Teclear(caja, Q(valor), true);
    } else {
      p.texto = "aula de un patrón o lista: borrar «" + Codigo(TipoRecurso::Aula, aula) + "»";
      QToolButton* b = f->nav->Boton(AccionNavegador::Borrar);
      if (b && b->isEnabled()) Clic(b, b->rect().center());
    }
    return;
  }
  // A line's pattern narrowed (one letter more) or a room of its list taken out.
  RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) return;
  const TAsig& a = M().ListaAsig[linea];
  std::vector<std::string> campos;
  for (int k = 0; k < 5; ++k)
    if (!text::trim(text::fieldView(a.Aula[k])).empty() && r->ColumnaVisible("AULA" + std::to_string(k)))
      campos.push_back("AULA" + std::to_string(k));
  if (campos.empty()) return;
  const std::string campo = Uno(campos);
  const std::string actual = Utf8(a.Aula[campo.back() - '0']);
  std::string valor;
  if (!actual.empty() && actual.back() == '*') {
    // One letter more of a room the pattern takes.
    for (int i : EnUso(TipoRecurso::Aula)) {
      const std::string c = Codigo(TipoRecurso::Aula, i);
      if (c.size() > actual.size() - 1 && c.compare(0, actual.size() - 1, actual, 0, actual.size() - 1) == 0)
        valor = c.substr(0, actual.size()) + "*";
    }
  }
  p.texto = "patrón o lista de aulas de la " + Linea(linea) + ": " + campo + " «" + actual + "» := «" + valor + "»";
  Respuestas();
  if (QWidget* e = AbrirCelda(r, fila, campo)) Teclear(e, Q(valor), true);
}

// A pattern that takes in the room `codigo` and others: its first letters
// (at least one, fewer than the code has) and a star.
std::string PatronQueIncluye(const std::string& codigo, int letras) {
  const std::u32string c = QString::fromStdString(codigo).toStdU32String();
  if (c.size() < 2) return codigo + "*";
  const std::size_t n = std::clamp<std::size_t>(static_cast<std::size_t>(letras), 1, c.size() - 1);
  return QString::fromStdU32String(c.substr(0, n)).toStdString() + "*";
}

void Paseo::PasoAulaAmpliada(Paso& p) {
  // Placed lines that name a room: the one it has, or its pattern or list.
  std::vector<int> lineas;
  for (int i = 0; i <= M().UltimaSesion; ++i) {
    const TSesion& x = M().ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.IndAsig >= M().NumAsig) continue;
    if (!text::trim(text::fieldView(M().ListaAsig[x.IndAsig].Aula[0])).empty() &&
        (lineas.empty() || lineas.back() != x.IndAsig))
      lineas.push_back(x.IndAsig);
  }
  if (lineas.empty()) {
    p.texto = "aula ampliada: ninguna línea colocada con aula";
    return;
  }
  const int linea = Uno(lineas);
  const TAsig& a = M().ListaAsig[linea];
  const std::string actual = Utf8(a.Aula[0]);
  // A room becomes a pattern of its first letters; a pattern loses a letter;
  // or another room joins the line's list.
  const bool patron = actual.find('*') != std::string::npos;
  const int como = Azar(3);
  std::string campo = "AULA0", valor;
  if (como < 2 || M().AulaIndet == 0) {
    const std::string base = patron ? actual.substr(0, actual.find('*')) : actual;
    valor = patron ? PatronQueIncluye(base, static_cast<int>(QString::fromStdString(base).size()) - 1)
                   : PatronQueIncluye(base, 1 + Azar(3));
    if (valor == actual) return;
  } else {
    int libre = -1;
    for (int k = 4; k >= 1; --k)
      if (text::trim(text::fieldView(a.Aula[k])).empty()) libre = k;
    const auto aulas = EnUso(TipoRecurso::Aula);
    if (libre < 0 || aulas.empty()) return;
    campo = "AULA" + std::to_string(libre);
    valor = Codigo(TipoRecurso::Aula, Uno(aulas));
  }
  // The roads: the lines grid, the lines of the line's teacher, group or
  // room, "Reemplazar todo" over the lines grid's room column.
  const int camino = Azar(4);
  p.nombradas.insert(linea);
  Respuestas();
  if (camino == 3 && campo == "AULA0" && !patron) {
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    if (!r) return;
    for (int l : LineasEnUso())
      if (Utf8(M().ListaAsig[l].Aula[0]) == actual) p.nombradas.insert(l);
    int fila = -1;
    if (ElegirFilaLineas(r, fila) < 0) return;
    const QModelIndex i = r->Modelo().index(fila, r->Modelo().ColumnaDe("AULA0"));
    Clic(r->viewport(), Centro(r, i));
    ventana_->Accion(Comando::MBuscar).trigger();
    Procesar();
    QWidget* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "FormBuscar" && w->isVisible()) form = w;
    auto* tb = form ? form->findChild<QLineEdit*>("TextoBuscar") : nullptr;
    auto* tr = form ? form->findChild<QLineEdit*>("TextoReemplazar") : nullptr;
    auto* todo = form ? form->findChild<QPushButton*>("BReemplazaTodo") : nullptr;
    if (!tb || !tr || !todo) return;
    tb->setText(Q(actual));
    tr->setText(Q(valor));
    if (auto* entera = form->findChild<QAbstractButton*>("CBPalabraCompleta"); entera && !entera->isChecked())
      entera->click();
    p.texto = "aula ampliada: reemplazar todo «" + actual + "» por «" + valor + "» en las aulas de las líneas";
    todo->click();
    Procesar();
    form->close();
    Procesar();
  } else {
    const struct {
      PaginaDatos pagina;
      const char* rejilla;
      std::optional<TipoRecurso> registro;
      int32_t indice;
    } donde[] = {{PaginaDatos::Asig, "DBGridAsig", std::nullopt, -1},
                 {PaginaDatos::Profes, "DBGridAsigProf", TipoRecurso::Profe, a.IndProfe},
                 {PaginaDatos::Grupos, "DBGridAsigGrup", TipoRecurso::Grupo, a.IndGrupo}};
    const auto& d = donde[std::min(camino, 2)];
    // The line's teacher or group, reached with the navigator.
    if (d.registro && (d.indice < 0 || d.indice >= VARIOS || !IrAlRegistro(*d.registro, d.indice))) return;
    RejillaDatos* r = RejillaEn(d.pagina, d.rejilla);
    if (!r || !r->ColumnaVisible(campo)) return;
    const int fila = FilaDeLinea(r, linea);
    if (fila < 0) return;
    p.texto = std::string("aula ampliada en ") + d.rejilla + ": " + Linea(linea) + ", " + campo + " «" +
              Utf8(a.Aula[campo.back() - '0']) + "» := «" + valor + "»";
    QWidget* editor = AbrirCelda(r, fila, campo);
    if (!editor) {
      p.texto += " (no se edita)";
      return;
    }
    Teclear(editor, Q(valor), true);
  }
  // Every placed class of the lines named stands in a room its line admits,
  // and the room's timetable shows it.
  for (int i = 0; i <= M().UltimaSesion; ++i) {
    const TSesion& x = M().ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || !p.nombradas.count(x.IndAsig) || x.IndAsig >= M().NumAsig) continue;
    const TAsig& l = M().ListaAsig[x.IndAsig];
    if (l.IndAula != VARIOS || (x.IndAulaReasig >= 0 && x.IndAulaReasig < VARIOS)) continue;
    const int aula = AulaEfectiva(x);
    bool muestra = false;
    for (int capa = 0; aula >= 0 && capa < CAPAS_AULA && !muestra; ++capa) {
      const int32_t k = M().ListaAulas[aula].Ocupacion[capa * MAX_CELDAS + x.Inicio];
      muestra = k >= 0 && MismoBloque(M(), k, i);
    }
    if (aula < 0 || !muestra)
      faltasPaso_.push_back("La sesión " + std::to_string(i) + " de la " + Linea(x.IndAsig) + " está colocada " +
                            (aula < 0 ? std::string("sin aula")
                                      : "en el aula " + Codigo(TipoRecurso::Aula, aula) + ", que no la muestra") +
                            ", y la línea pide una de sus aulas.");
  }
}

void Paseo::PasoCapacidadAula(Paso& p) {
  // The rings that stand in each room's cells.
  auto enAulas = [&] {
    std::map<std::pair<int, int>, std::set<int>> v;  // (room, cell) -> rings
    for (int i = 0; i <= M().UltimaSesion; ++i) {
      const TSesion& x = M().ListaSesiones[i];
      const int aula = AulaEfectiva(x);
      if (!SesionReal(x) || x.Inicio < 0 || aula < 0) continue;
      for (int c = x.Inicio; c < x.Inicio + std::max<int>(x.Duracion, 1); ++c)
        v[{aula, c}].insert(PrimeraDelBloque(M(), i));
    }
    return v;
  };
  // A cell of the room's grid (whole hours: the first half stands for both).
  auto rejillaAula = [&](TFormPref*& panel) -> RejillaPref* {
    panel = ventana_->findChild<TFormPref*>("FormPref");
    auto* r = panel ? panel->findChild<RejillaPref*>("gridPrefAula") : nullptr;
    return r && r->isVisible() ? r : nullptr;
  };
  auto pintar = [&](RejillaPref* rejilla, TFormPref* panel, int celda, int digito) {
    const int dia = celda / M().CeldasDia(), franja = celda % M().CeldasDia();
    const int fila = franja / 2 + 1;
    int columna = 2 * dia + franja % 2 + 1;
    if (!rejilla->ColumnaVisible(columna)) --columna;
    if (digito == 0) {
      QTest::mouseClick(rejilla, Qt::RightButton, {}, rejilla->Rectangulo(fila, columna).center());
    } else {
      // The digits follow the other codes of the legend after a gap: "1" is
      // the eighth.
      auto* leyenda = panel->findChild<QWidget*>("ImagePref");
      if (!leyenda) return;
      Clic(leyenda, QPoint((6 + digito) * 11 + 5 + 5, leyenda->height() / 2));
      QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->Rectangulo(fila, columna).center());
    }
    Procesar();
  };
  std::map<std::pair<int, int>, std::set<int>> clases = enAulas();
  std::vector<std::pair<int, int>> llenas;
  for (const auto& [donde, anillos] : clases)
    if (anillos.size() >= 2) llenas.push_back(donde);
  p.texto = "capacidad de aula: ";
  if (llenas.empty()) {
    // None yet: a room takes two classes in the cells of a class that stands
    // elsewhere at the same time as one of its own, and that class's line is
    // given the room.
    std::vector<std::tuple<int, int, int>> pares;  // room, its class's cell, the other line
    for (int i = 0; i <= M().UltimaSesion; ++i) {
      const TSesion& y = M().ListaSesiones[i];
      const int otra = AulaEfectiva(y);
      if (!SesionReal(y) || y.Inicio < 0 || otra < 0 || y.IndAsig >= M().NumAsig ||
          M().ListaAsig[y.IndAsig].IndAula != otra || y.IndAulaReasig != VACIO || y.NCon != int16_t(VACIO))
        continue;
      for (const auto& [donde, anillos] : clases)
        if (donde.first != otra && donde.second == y.Inicio) pares.push_back({donde.first, y.Inicio, y.IndAsig});
    }
    if (pares.empty()) {
      p.texto += "ninguna clase a la vez que otra de otra aula";
      return;
    }
    const auto [aula, celda, linea] = Uno(pares);
    TFormPref* panel = nullptr;
    RejillaPref* rejilla = IrAlRegistro(TipoRecurso::Aula, aula) ? rejillaAula(panel) : nullptr;
    if (!rejilla) return;
    p.nombradas.insert(linea);
    p.texto += "«" + Codigo(TipoRecurso::Aula, aula) + "» toma 2 donde está la " + Linea(linea) + "; ";
    Respuestas();
    for (int i = 0; i <= M().UltimaSesion; ++i)
      if (M().ListaSesiones[i].IndAsig == linea && M().ListaSesiones[i].Inicio >= 0)
        pintar(rejilla, panel, M().ListaSesiones[i].Inicio, 2);
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    const int fila = r ? FilaDeLinea(r, linea) : -1;
    QWidget* editor = fila >= 0 ? AbrirCelda(r, fila, "AULA0") : nullptr;
    if (!editor) {
      p.texto += "la línea no se edita";
      return;
    }
    Teclear(editor, Q(Codigo(TipoRecurso::Aula, aula)), true);
    clases = enAulas();
    if (clases[{aula, celda}].size() < 2) {
      p.texto += "la clase no entra en el aula";
      return;
    }
    llenas = {{aula, celda}};
  }
  const auto [aula, celda] = Uno(llenas);
  TFormPref* panel = nullptr;
  RejillaPref* rejilla = IrAlRegistro(TipoRecurso::Aula, aula) ? rejillaAula(panel) : nullptr;
  if (!rejilla) return;
  // A digit under the classes there, or "." with the right button.
  const int n = static_cast<int>(clases[{aula, celda}].size());
  const int digito = Azar(n);  // 0: the right button
  p.texto += "«" + Codigo(TipoRecurso::Aula, aula) + "» celda " + std::to_string(celda) + " con " + std::to_string(n) +
             " clases := «" + (digito == 0 ? std::string(".") : std::to_string(digito)) + "»";
  Respuestas();
  pintar(rejilla, panel, celda, digito);
}

// --------------------------------------------------------------------------- dialogs filled

void Paseo::Llenar(QDialog* d, std::string& texto) {
  // A change may rebuild part of the dialog: what went is left alone.
  std::vector<QPointer<QWidget>> campos;
  for (QWidget* w : d->findChildren<QWidget*>()) {
    if (!w->isEnabled() || w->isHidden()) continue;
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      if (!l->isReadOnly() && !qobject_cast<QComboBox*>(l->parentWidget()) &&
          !qobject_cast<QAbstractSpinBox*>(l->parentWidget()))
        campos.push_back(w);
    } else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
               qobject_cast<QTableWidget*>(w)) {
      campos.push_back(w);
    }
  }
  if (valoresFuera_) {
    // Every box that holds a number takes a value out of range.
    for (const QPointer<QWidget>& w : campos) {
      if (!w) continue;
      const std::string nombre = w->objectName().toStdString();
      if (auto* l = qobject_cast<QLineEdit*>(w.data())) {
        bool numero = false;
        l->text().trimmed().replace(',', '.').toDouble(&numero);
        if (!numero) continue;
        const QString v = ValorFuera();
        Teclear(l, v, false);
        texto += " " + nombre + ":=«" + v.toStdString() + "»";
      } else if (auto* sp = qobject_cast<QSpinBox*>(w.data())) {
        const QString v = ValorFuera();
        sp->setFocus();
        if (QLineEdit* e = sp->findChild<QLineEdit*>()) Teclear(e, v, false);
        texto += " " + nombre + ":=«" + v.toStdString() + "»→" + std::to_string(sp->value());
      }
      Procesar();
    }
    return;
  }
  for (int k = 1 + Azar(3); k > 0 && !campos.empty(); --k) {
    QWidget* w = Uno(campos);
    if (!w) continue;
    const std::string nombre = w->objectName().toStdString();
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      bool numero = false;
      const int n = l->text().trimmed().toInt(&numero);
      const QString v = numero ? QString::number(std::max(0, n + Azar(5) - 2)) : Q(CodigoNuevo(3 + Azar(4)));
      Teclear(l, v, false);
      texto += " " + nombre + ":=" + v.toStdString();
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
      const int v = std::clamp(s->value() + Azar(5) - 2, s->minimum(), s->maximum());
      s->setFocus();
      s->setValue(v);
      texto += " " + nombre + ":=" + std::to_string(v);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      c->click();
      texto += " " + nombre + (c->isChecked() ? " marcada" : " desmarcada");
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->count() == 0) continue;
      combo->setCurrentIndex(Azar(combo->count()));
      texto += " " + nombre + ":=" + combo->currentText().toStdString();
    } else if (auto* t = qobject_cast<QTableWidget*>(w)) {
      if (t->rowCount() == 0 || t->columnCount() == 0) continue;
      const int f = Azar(t->rowCount()), col = Azar(t->columnCount());
      QTableWidgetItem* item = t->item(f, col);
      if (!item || !(item->flags() & Qt::ItemIsEditable)) continue;
      bool numero = false;
      const int n = item->text().trimmed().toInt(&numero);
      // A number moved a little, another row's text, or nothing.
      const QTableWidgetItem* otro = t->item(Azar(t->rowCount()), col);
      const QString v = numero             ? QString::number(std::max(0, n - 1 - Azar(4)))
                        : Moneda() && otro ? otro->text()
                                           : QString();
      // Moving to a cell may fill the table again: its item is read anew.
      t->setCurrentCell(f, col);
      Procesar();
      item = t->item(f, col);
      if (!item) continue;
      item->setText(v);
      texto +=
          " " + nombre + "[" + std::to_string(f + 1) + "," + std::to_string(col + 1) + "]:=«" + v.toStdString() + "»";
    }
    Procesar();
  }
}

void Paseo::PasoDialogoLleno(Paso& p) {
  std::vector<QAction*> acciones;
  for (MenuVentana menu : {MenuVentana::MDatos, MenuVentana::MUtilidades})
    for (QAction* a : ventana_->Menu(menu).actions())
      if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu()) acciones.push_back(a);
  // The record pages' "Añadir ... (desde plantilla)".
  std::vector<std::pair<PaginaDatos, const char*>> anadir = {{PaginaDatos::Profes, "BAnadirProfes"},
                                                             {PaginaDatos::Grupos, "BAnadirGrupo"},
                                                             {PaginaDatos::Aulas, "BAnadirAulas"}};
  const bool deLaPagina = Azar(3) == 0 || acciones.empty();
  std::string texto;
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* g = qobject_cast<TFormGenerar*>(d)) {
      CorrerGeneracion(*g);
      return int(QDialog::Rejected);
    }
    texto += std::string(" [") + d->metaObject()->className() + ":";
    const QPointer<QDialog> lleno = d;
    Llenar(d, texto);
    texto += "]";
    if (!lleno) return int(QDialog::Rejected);
    if (Azar(5) == 0) {
      texto += " cancelado";
      return int(QDialog::Rejected);
    }
    QAbstractButton* ok = nullptr;
    if (auto* caja = d->findChild<QDialogButtonBox*>()) ok = caja->button(QDialogButtonBox::Ok);
    if (!ok)
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        if (n == "BOK" || n == "BAceptar" || n == "OKBtn" || n == "BitBtnOK" || n == "BitBtn1") ok = b;
      }
    if (!ok || !ok->isEnabled()) return int(QDialog::Accepted);
    // A dialog that goes away when closed is gone after its OK.
    const QPointer<QDialog> sigue = d;
    ok->click();
    Procesar();
    return sigue ? sigue->result() : int(QDialog::Accepted);
  };
  Respuestas();
  if (deLaPagina) {
    const auto& [pagina, boton] = anadir[std::size_t(Azar(3))];
    if (!IrAPagina(pagina)) return;
    auto* b = Marco()->findChild<QAbstractButton*>(boton);
    if (!b || !b->isVisible() || !b->isEnabled()) return;
    p.texto = std::string("diálogo lleno: ") + b->text().toStdString();
    b->click();
  } else {
    QAction* a = Uno(acciones);
    p.texto = "diálogo lleno: " + a->text().toStdString();
    p.todasNombradas = a == &ventana_->Accion(Comando::MParametrosGenerales);
    a->trigger();
  }
  Procesar();
  p.texto += texto;
}

// --------------------------------------------------------------------------- a second solution frame

void Paseo::PasoSegundoMarco(Paso& p) {
  if (!Soluc() || !ventana_->Accion(Comando::MMarcoSoluciones).isEnabled()) return;
  ventana_->Accion(Comando::MMarcoSoluciones).trigger();
  Procesar();
  std::vector<TMarcoSoluc*> marcos;
  for (const auto& w : ventana_->ListaMarcoSoluc)
    if (auto* f = qobject_cast<TMarcoSoluc*>(w.data()); f && f->isVisible()) marcos.push_back(f);
  if (marcos.size() < 2) {
    p.texto = "segundo marco: no se abre";
    return;
  }
  TMarcoSoluc* segundo = marcos.back();
  const std::string comentario = "Comentario del paseo " + std::to_string(++nuevos_);
  const std::size_t cajasAntes = dialogos_->cajas.size();
  // The comments page of one or both frames; the text typed in the second.
  auto aComentarios = [&](TMarcoSoluc* f) {
    QTabBar* b = f->PageControl->tabBar();
    const int i = f->PageControl->indexOf(f->TabComent);
    if (i >= 0) Clic(b, b->tabRect(i).center());
    return f->PageControl->currentWidget() == f->TabComent;
  };
  const bool ambos = Moneda();
  if (ambos) aComentarios(marcos.front());
  if (!aComentarios(segundo)) return;
  segundo->MemoComent->setFocus();
  segundo->MemoComent->moveCursor(QTextCursor::End);
  Teclas(segundo->MemoComent, Q(comentario));
  Procesar();
  const int como = Azar(3);
  p.texto = "segundo marco: comentario «" + comentario + "»" + (ambos ? " con el primero en Comentarios" : "") +
            (como == 0   ? ", cerrado con su X"
             : como == 1 ? ", otra página"
                         : ", salvar datos");
  Respuestas();
  if (como == 0) {
    segundo->window()->close();
  } else if (como == 1) {
    QTabBar* b = segundo->PageControl->tabBar();
    Clic(b, b->tabRect(0).center());
  } else {
    dialogos_->respuestas.push_front(Respuesta::Si);
    ventana_->Accion(Comando::MSalvarDatos).trigger();
  }
  Procesar();
  if (ambos && marcos.front()->isVisible()) {
    QTabBar* b = marcos.front()->PageControl->tabBar();
    Clic(b, b->tabRect(0).center());
  }
  // What was typed is in the data set now, unless a question let it go.
  const std::string guardado = Utf8(M().ComentarioSoluc);
  const std::size_t cajas = dialogos_->cajas.size();
  if (guardado.find(comentario) == std::string::npos && cajas == cajasAntes)
    excepciones_.push_back("El comentario «" + comentario +
                           "» tecleado en el segundo marco se ha perdido sin pregunta.");
}

// --------------------------------------------------------------------------- shortcuts in boxes

void Paseo::PasoAtajoEnCaja(Paso& p) {
  // The shortcuts of the menus' commands that are on.
  std::vector<Comando> atajos;
  for (int k = 0; k < NUM_COMANDOS; ++k) {
    const auto c = static_cast<Comando>(k);
    const QAction& a = ventana_->Accion(c);
    if (!a.shortcut().isEmpty() && a.isEnabled() && !OrdenApartada(c) && !OrdenQueReemplaza(c)) atajos.push_back(c);
  }
  if (atajos.empty()) return;
  const Comando c = Uno(atajos);
  const QKeySequence atajo = ventana_->Accion(c).shortcut();
  // The keys a text box keeps for its own editing.
  const bool deEdicion = En(c, {Comando::MCortar, Comando::MCopiar, Comando::MPegar, Comando::MBorrar}) ||
                         atajo == QKeySequence(QKeySequence::Undo) || atajo == QKeySequence(QKeySequence::SelectAll);
  p.mueve = OrdenDeGeneracion(c);
  const int donde = Azar(4);
  // The box may close with the shortcut (an editing cell does).
  QPointer<QWidget> caja;
  std::string antes;
  Respuestas();
  bool disparada = false;
  // The connection lives as long as `guarda`, whichever way the step ends:
  // a later trigger must not write to this step's finished frame.
  QObject guarda;
  QMetaObject::Connection conexion =
      QObject::connect(&ventana_->Accion(c), &QAction::triggered, &guarda, [&disparada] { disparada = true; });
  auto pulsar = [&](QWidget* w) {
    const QKeyCombination k = atajo[0];
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
    Procesar();
  };
  if (donde == 0 || donde == 1) {
    const std::optional<Ficha> f = IrAFicha(TipoAlAzar(), Azar(5));
    if (!f || !f->ficha || f->id < 0) return;
    QPointer<QLineEdit> l = qobject_cast<QLineEdit*>(f->ficha->Caja(donde == 0 ? "NOMBRE" : "ABREV"));
    if (!l || !l->isEnabled() || !l->isVisible()) {
      QObject::disconnect(conexion);
      return;
    }
    Clic(l, l->rect().center());
    caja = l.data();
    antes = l->text().toStdString();
    if (Moneda()) {
      // A letter typed, then Esc: the box shows what the record has.
      p.texto = std::string("Esc tras teclear en la caja ") + l->objectName().toStdString() + " «" + antes + "»";
      l->end(false);
      Teclas(l, "Q");
      QTest::keyClick(l, Qt::Key_Escape);
      Procesar();
      if (l && l->isVisible() && l->text().toStdString() != antes)
        excepciones_.push_back("Esc en la caja " + l->objectName().toStdString() + " no deshace lo tecleado: «" +
                               l->text().toStdString() + "», y el registro tiene «" + antes + "».");
      QObject::disconnect(conexion);
      return;
    }
    p.texto = "atajo " + atajo.toString().toStdString() + " (" + Nombre(c) + ") en la caja " +
              l->objectName().toStdString() + " «" + antes + "»";
    pulsar(l);
  } else if (donde == 2) {
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    int fila = -1;
    if (!r || ElegirFilaLineas(r, fila) < 0) {
      QObject::disconnect(conexion);
      return;
    }
    const char* campos[] = {"ASIG", "GRUP", "PROF", "SESI"};
    QWidget* e = AbrirCelda(r, fila, campos[Azar(4)]);
    if (!e) {
      // The grid itself, not editing.
      p.texto = "atajo " + atajo.toString().toStdString() + " (" + Nombre(c) + ") en la rejilla de líneas";
      r->setFocus();
      pulsar(r);
      if (!disparada && !deEdicion && ventana_->Accion(c).isEnabled())
        excepciones_.push_back("El atajo " + atajo.toString().toStdString() + " de la orden " + Nombre(c) +
                               " no hace nada en la rejilla de líneas.");
      QObject::disconnect(conexion);
      return;
    }
    caja = e;
    if (auto* l = qobject_cast<QLineEdit*>(e)) antes = l->text().toStdString();
    // Pressed in the editor, which may close with it.
    p.texto =
        "atajo " + atajo.toString().toStdString() + " (" + Nombre(c) + ") en una celda en edición «" + antes + "»";
    pulsar(e);
  } else {
    // A box of "Parámetros generales".
    if (!ventana_->Accion(Comando::MParametrosGenerales).isEnabled()) {
      QObject::disconnect(conexion);
      return;
    }
    p.texto = "atajo " + atajo.toString().toStdString() + " (" + Nombre(c) + ") en una caja de Parámetros generales";
    dialogos_->alEjecutar = [&](QDialog* d) {
      if (d->objectName() != "FormParaGen") return int(QDialog::Rejected);
      std::vector<QLineEdit*> cajas;
      for (QLineEdit* l : d->findChildren<QLineEdit*>())
        if (l->isVisible() && l->isEnabled()) cajas.push_back(l);
      if (cajas.empty()) return int(QDialog::Rejected);
      QLineEdit* l = Uno(cajas);
      l->setFocus();
      const QString t = l->text();
      pulsar(l);
      if (!deEdicion && l->text() != t)
        excepciones_.push_back("El atajo " + atajo.toString().toStdString() + " en la caja " +
                               l->objectName().toStdString() + " de Parámetros generales cambia su texto de «" +
                               t.toStdString() + "» a «" + l->text().toStdString() + "».");
      return int(QDialog::Rejected);
    };
    ventana_->Accion(Comando::MParametrosGenerales).trigger();
    Procesar();
    QObject::disconnect(conexion);
    return;
  }
  QObject::disconnect(conexion);
  if (auto* l = qobject_cast<QLineEdit*>(caja.data());
      l && !deEdicion && l->isVisible() && l->text().toStdString() != antes)
    excepciones_.push_back("El atajo " + atajo.toString().toStdString() + " de la orden " + Nombre(c) +
                           " cambia el texto de la caja de «" + antes + "» a «" + l->text().toStdString() + "».");
}

// --------------------------------------------------------------------------- cut now, paste later

namespace {

// The rows a deposit holds, field by field as stored; empty when it holds
// none or was forgotten.
std::string FilasDeposito(DepositoFilas& d) {
  std::string filas;
  if (!d.Preparado()) return filas;
  dbf::Table& t = d.Tabla();
  for (int i = 0; i < t.rowCount(); ++i) {
    const dbf::RowView fila = t.rowAt(i);
    for (int k = 0; fila.valid() && k < fila.fieldCount(); ++k) filas.append(fila.raw(k)).push_back('|');
    filas.push_back('\n');
  }
  return filas;
}

}  // namespace

void Paseo::PasoCorteDiferido(Paso& p) {
  RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
  int fila = -1;
  const int linea = r ? ElegirFilaLineas(r, fila) : -1;
  if (linea < 0) return;
  PortapapelesLineas* porta = ventana_->PortapapelesDatos();
  if (!porta) return;
  auto deposito = [&](Comando c) -> DepositoFilas& {
    return c == Comando::MSuprimirLinea ? porta->Suprimida : porta->Cortadas;
  };
  Respuestas();
  if (!diferido_) {
    // A line not filled in yet is nothing to keep.
    if (text::trim(text::fieldView(M().ListaAsig[linea].Asig)).size() <= 1) return;
    const Comando c =
        std::vector<Comando>{Comando::MCortar, Comando::MCopiar, Comando::MSuprimirLinea}[std::size_t(Azar(3))];
    if (!ventana_->Accion(c).isEnabled()) return;
    p.texto = std::string("tomar para más tarde: ") + Nombre(c) + " sobre la " + Linea(linea);
    diferidoTexto_ = Linea(linea);
    ventana_->Accion(c).trigger();
    Procesar();
    diferido_ = c;
    diferidoFilas_ = FilasDeposito(deposito(c));
    return;
  }
  const Comando c = *diferido_ == Comando::MSuprimirLinea ? Comando::MRecuperarLinea : Comando::MPegar;
  p.texto =
      std::string("devolver lo tomado (") + Nombre(*diferido_) + " de la " + diferidoTexto_ + ") con " + Nombre(c);
  // What is cut stays pastable until the next cut; what a delete takes
  // stays recoverable until the next delete, and another data set (or the
  // same file read again) forgets both: what the deposit holds now says
  // which of these happened meanwhile.
  DepositoFilas& d = deposito(*diferido_);
  const std::string ahora = FilasDeposito(d);
  if (ahora != diferidoFilas_) {
    p.texto += d.Preparado() ? ": lo reemplazó otra orden" : ": olvidado con los datos";
    // Forgotten: nothing of the data set that left can come back. (With new
    // names barred, the lines page keeps its line commands on whatever the
    // clipboard holds; Recover line then does nothing.)
    const bool siempre = c == Comando::MRecuperarLinea && M().NoNuevosNomasgProfGrupAula;
    if (!d.Preparado() && !siempre && ventana_->Accion(c).isEnabled())
      excepciones_.push_back("Tras olvidar lo tomado con " + std::string(Nombre(*diferido_)) + " (la " +
                             diferidoTexto_ + "), " + Nombre(c) + " sigue habilitada.");
    diferido_.reset();
    return;
  }
  if (!ventana_->Accion(c).isEnabled())
    excepciones_.push_back("Lo tomado con " + std::string(Nombre(*diferido_)) + " (la " + diferidoTexto_ +
                           ") ya no se puede devolver: " + Nombre(c) + " está deshabilitada.");
  else
    ventana_->Accion(c).trigger();
  Procesar();
  if (*diferido_ != Comando::MCopiar) diferido_.reset();
}

// --------------------------------------------------------------------------- keys in availability grids

void Paseo::PasoTeclaDisponibilidad(Paso& p) {
  TFormPref* panel = nullptr;
  const std::vector<RejillaPref*> rejillas = RejillasPref(panel);
  if (rejillas.empty()) return;
  RejillaPref* rejilla = Uno(rejillas);
  const struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
    const char* texto;
    const char* nombre;
  } teclas[] = {{Qt::Key_Escape, Qt::NoModifier, "\x1b", "Esc"},
                {Qt::Key_Backspace, Qt::NoModifier, "\b", "Retroceso"},
                {Qt::Key_Delete, Qt::NoModifier, "\x7f", "Supr"},
                {Qt::Key_Z, Qt::ControlModifier, "\x1a", "Ctrl+Z"},
                {Qt::Key_Q, Qt::NoModifier, "q", "q"},
                {Qt::Key_K, Qt::NoModifier, "k", "k"},
                {Qt::Key_NumberSign, Qt::NoModifier, "#", "#"}};
  const auto& t = teclas[Azar(static_cast<int>(std::size(teclas)))];
  rejilla->setFocus();
  Procesar();
  // The cursor moved with the arrows to a cell.
  for (int k = Azar(std::max(1, M().Horas)); k > 0; --k) QTest::keyClick(rejilla, Qt::Key_Down);
  for (int k = Azar(2 * std::max(1, M().Dias)); k > 0; --k) QTest::keyClick(rejilla, Qt::Key_Right);
  const FotoRevision antes = FotografiarRevision(M());
  p.texto = "tecla " + std::string(t.nombre) + " en la rejilla " + rejilla->objectName().toStdString() + " celda " +
            std::to_string(rejilla->Fila) + "," + std::to_string(rejilla->Columna);
  Respuestas();
  QKeyEvent pulsa(QEvent::KeyPress, t.tecla, t.mod, QString::fromLatin1(t.texto));
  QApplication::sendEvent(rejilla, &pulsa);
  QKeyEvent suelta(QEvent::KeyRelease, t.tecla, t.mod, QString::fromLatin1(t.texto));
  QApplication::sendEvent(rejilla, &suelta);
  Procesar();
  // A key that is no code changes nothing.
  const FotoRevision despues = FotografiarRevision(M());
  if (antes.resto != despues.resto || antes.lineas != despues.lineas)
    excepciones_.push_back("La tecla " + std::string(t.nombre) + ", que no es un código, cambia la disponibilidad (" +
                           rejilla->objectName().toStdString() + ").");
}

// --------------------------------------------------------------------------- the data set's comment

void Paseo::PasoComentarioDatos(Paso& p) {
  if (!IrAPagina(PaginaDatos::Coment)) return;
  auto* memo = Marco()->findChild<QPlainTextEdit*>("MemoComent");
  if (!memo || !memo->isVisible()) return;
  const int largo = Moneda() ? 40 : 1150 + Azar(120);
  QString texto;
  while (texto.size() < largo) texto += QString::fromUtf8("Comentario del año, con acentos. ");
  texto.truncate(largo);
  p.texto = "comentario de los datos de " + std::to_string(largo) + " caracteres";
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  Teclas(memo, texto);
  Procesar();
  // What the box shows is what the data set keeps.
  const std::string enModelo = text::cp1252ToUtf8(
      std::string_view(M().ComentarioDatos, strnlen(M().ComentarioDatos, sizeof M().ComentarioDatos)));
  std::string enCaja = memo->toPlainText().toStdString();
  std::string modelo = enModelo;
  modelo.erase(std::remove(modelo.begin(), modelo.end(), '\r'), modelo.end());
  if (modelo != enCaja)
    excepciones_.push_back("El comentario de los datos muestra " + std::to_string(memo->toPlainText().size()) +
                           " caracteres y los datos guardan " + std::to_string(modelo.size()) + " bytes.");
}

// --------------------------------------------------------------------------- reassignment

bool Paseo::QuitarYEditar(Paso& p, const std::function<void(TFormEditarSesion1&)>& editar) {
  p.mueve = true;
  p.reasigna = true;
  const std::vector<int> colocadas = SesionesColocadas();
  if (colocadas.empty()) return false;
  int s = Uno(colocadas);
  int columna = 0, fila = 0;
  RejillaHorario* r = MostrarSesion(s, columna, fila);
  if (!r) {
    p.texto = "reasignar: la sesión " + std::to_string(s) + " no se ve";
    return false;
  }
  p.texto = "reasignar la sesión " + std::to_string(s) + " de la " + Linea(M().ListaSesiones[s].IndAsig);
  // Taken off with the solution's "Quitar", then edited in the empty cell.
  Clic(r->viewport(), r->RectCelda(columna, fila).center());
  QToolButton& quitar = ventana_->Boton(BotonVentana::SpeedButtonQuitar);
  if (!quitar.isEnabled()) return false;
  Respuestas();
  Clic(&quitar, quitar.rect().center());
  QToolButton& editar_ = ventana_->Boton(BotonVentana::SpeedButtonEditar);
  if (!editar_.isEnabled()) return false;
  bool editado = false;
  dialogos_->alEjecutar = [&](QDialog* d) {
    auto* e = qobject_cast<TFormEditarSesion1*>(d);
    if (!e) return int(QDialog::Rejected);
    editado = true;
    editar(*e);
    return int(QDialog::Rejected);
  };
  Clic(&editar_, editar_.rect().center());
  return editado;
}

void Paseo::PasoReasignarSesion(Paso& p) {
  QuitarYEditar(p, [&](TFormEditarSesion1& e) {
    const int k = Azar(3);
    QComboBox* caja = e.Reasignar[static_cast<std::size_t>(k)];
    if (caja && caja->isEnabled() && caja->count() > 1) {
      caja->setCurrentIndex(1 + Azar(caja->count() - 1));
      p.texto += std::string(k == 0   ? ", profesor"
                             : k == 1 ? ", grupo"
                                      : ", aula") +
                 " := «" + caja->currentText().toStdString() + "»";
    }
    if (e.BCerrar) e.BCerrar->click();
  });
}

// The three boxes each a known code, an unknown one or left as they are;
// Cerrar. Each unknown code is named, and each known one still takes effect
// unless a question was answered No.
void Paseo::PasoCodigosEditor(Paso& p) {
  QuitarYEditar(p, [&](TFormEditarSesion1& e) {
    const TipoRecurso tipos[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
    const char* nombres[] = {"profesor", "grupo", "aula"};
    std::array<std::string, 3> puestos;  // Windows-1252; empty: left
    std::array<bool, 3> conocido{};
    for (std::size_t k = 0; k < 3; ++k) {
      QComboBox* caja = e.Reasignar[k];
      if (!caja || !caja->isEnabled()) continue;
      const int que = Azar(3);
      if (que == 0) continue;
      std::string codigo;
      if (que == 1) {
        const std::vector<int> en = EnUso(tipos[k]);
        if (en.empty()) continue;
        codigo = std::string(text::trimRight(text::fieldView(M().Lista(tipos[k])[Uno(en)].Abrev)));
        conocido[k] = true;
      } else {
        codigo = "ZQ" + std::to_string(Azar(90) + 10);
      }
      puestos[k] = codigo;
      caja->setEditText(Q(text::cp1252ToUtf8(codigo)));
      p.texto += std::string(", ") + nombres[k] + " := «" + text::cp1252ToUtf8(codigo) + "»";
    }
    // A box showing the session's own value gives it back its own.
    const QLabel* propios[] = {e.labProf, e.labGrup, e.labAula};
    std::array<bool, 3> propio{};
    for (std::size_t k = 0; k < 3; ++k)
      propio[k] = propios[k] && text::utf8ToCp1252(propios[k]->text().trimmed().toStdString()) == puestos[k];
    const int sesion = M().SesionEditada;
    const std::size_t cajas = dialogos_->cajas.size();
    if (e.BCerrar) e.BCerrar->click();
    bool pregunta = false;
    std::string dicho;
    for (std::size_t i = cajas; i < dialogos_->cajas.size(); ++i) {
      pregunta = pregunta || dialogos_->cajas[i].botones == Botones::SiNo;
      dicho += dialogos_->cajas[i].texto.toStdString() + "\n";
    }
    if (sesion < 0 || sesion > M().UltimaSesion) return;
    const TSesion& x = M().ListaSesiones[sesion];
    const int32_t reasig[] = {x.IndProfeReasig, x.IndGrupoReasig, x.IndAulaReasig};
    for (std::size_t k = 0; k < 3; ++k) {
      if (puestos[k].empty()) continue;
      if (!conocido[k] && dicho.find(text::cp1252ToUtf8(puestos[k])) == std::string::npos)
        faltasPaso_.push_back(std::string("El código desconocido «") + puestos[k] + "» de la caja de " + nombres[k] +
                              " no se nombra.");
      if (conocido[k] && !pregunta && x.Inicio < 0 &&
          reasig[k] != (propio[k] ? VACIO : BuscarRecurso(M(), tipos[k], puestos[k], -1)))
        faltasPaso_.push_back(std::string("La caja de ") + nombres[k] + " «" + text::cp1252ToUtf8(puestos[k]) +
                              "» no se ha aplicado.");
    }
  });
}

// --------------------------------------------------------------------------- printouts

namespace {

// The text of a PDF as poppler's pdftotext reads it; nullopt without the tool.
std::optional<std::string> TextoPdf(const fs::path& pdf) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string orden = "pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null";
  std::string texto;
  if (FILE* f = ::popen(orden.c_str(), "r")) {
    char b[4096];
    for (std::size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) texto.append(b, n);
    ::pclose(f);
  }
  return texto;
}

// What of a view's print layout no sheet can use, as the settings reader names it.
std::vector<std::string> ImpresionInservible(const Configuracion& cfg) {
  std::vector<std::string> v;
  for (int vista = 0; vista < NUM_VISTAS_CONF; ++vista) {
    TConfCelda c = cfg.ConfCelda[vista];
    for (std::string& t : CorregirImpresion(c, vista, cfg.Horas)) v.push_back(std::move(t));
  }
  return v;
}

}  // namespace

// "Imprimir" on a timetable view: the selection dialog with values in or out
// of range in its number boxes (or a font too large), confirmed. A refusal
// says why; what it takes prints (the preview is exported as PDF and read
// back: not blank, with the timetable's words) or says there is nothing to
// print; nothing it stores is a value its printout cannot use.
void Paseo::PasoImprimirHorario(Paso& p) {
  TMarcoSoluc* marco = Soluc();
  if (!marco || !marco->isVisible()) return;
  const int vista = 1 + Azar(6);
  QTabBar* pestanas = marco->PageControl->tabBar();
  if (vista - 1 >= pestanas->count()) return;
  Clic(pestanas, pestanas->tabRect(vista - 1).center());
  if (marco->VistaActual != vista) return;
  marco->PageControl->setFocus();
  Procesar();
  p.texto = "imprimir la vista " + std::to_string(vista);
  // Entering the solution panel checks the data: with errors listed the
  // panel closes and the data side is what shows and prints, no timetable.
  QWidget* foco = QApplication::focusWidget();
  const bool cerrado = !marco->isVisible() || !foco || !marco->isAncestorOf(foco);
  if (cerrado) {
    if (M().HayErrores == 0)
      faltasPaso_.push_back("Entrar en la vista " + std::to_string(vista) +
                            " cierra el panel de la solución sin errores en los datos.");
    p.texto += ": el panel de la solución se ha cerrado (datos con errores), se imprimen los datos";
  }
  const fs::path pdf = datos_ / ("impreso" + std::to_string(numeroPaso_) + ".pdf");
  bool aceptado = false, previa = false;
  std::size_t cajasTrasAceptar = 0;
  int paginas = 0;
  Respuestas();
  dialogos_->archivosGuardar.clear();
  dialogos_->archivosGuardar.push_back(Q(pdf.string()));
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormSelecImprimir*>(d)) {
      QLineEdit* numeros[] = {f->EditAncho,     f->EditAlto,      f->EditColumnas, f->EditMargenSup, f->EditMargenIzq,
                              f->EditMargenInf, f->EditMargenDer, f->EdDesde,      f->EdHasta};
      const int que = Azar(5);
      if (que <= 1) {
        for (int k = 1 + Azar(2); k > 0; --k) {
          QLineEdit* e = numeros[Azar(9)];
          const QString v = ValorFuera();
          e->setText(v);
          p.texto += ", " + e->objectName().toStdString() + " := «" + v.toStdString() + "»";
        }
      } else if (que == 2) {
        const int desde = 2 + Azar(5);
        f->EdDesde->setText(QString::number(desde));
        f->EdHasta->setText(QString::number(desde - 1 - Azar(2)));
        p.texto += ", desde " + f->EdDesde->text().toStdString() + " hasta " + f->EdHasta->text().toStdString();
      } else if (que == 3) {
        dialogos_->fuente = [](const QFont& q) {
          QFont g = q;
          g.setPointSize(500);
          return g;
        };
        f->BFuenteFila0->click();
        dialogos_->fuente = nullptr;
        p.texto += ", fuente de la fila 0 de 500 puntos";
      } else if (Moneda()) {
        const std::vector<int> en = EnUso(TipoDeVista(vista));
        if (!en.empty()) {
          // A timetable's code, with a code of none beside it, or a code of none alone.
          const int cual = Azar(3);
          const QString codigo = Q(Codigo(TipoDeVista(vista), Uno(en)));
          const QString lista = cual == 0 ? codigo : cual == 1 ? codigo + ",ZQ9" : QString("ZQ9");
          f->EdAbrevHorarios->setText(lista);
          p.texto += ", solo «" + lista.toStdString() + "»";
        }
      }
      const std::size_t cajas = dialogos_->cajas.size();
      f->findChild<QPushButton*>("BOK")->click();
      Procesar();
      if (f->result() != QDialog::Accepted) {
        if (dialogos_->cajas.size() == cajas) faltasPaso_.push_back("OK no cierra la selección y no dice por qué.");
        p.texto += " (rechazado: " +
                   (dialogos_->cajas.size() > cajas ? dialogos_->cajas.back().texto.toStdString() : std::string()) +
                   ")";
        return int(QDialog::Rejected);
      }
      aceptado = true;
      cajasTrasAceptar = dialogos_->cajas.size();
      return int(QDialog::Accepted);
    }
    if (auto* v = qobject_cast<TFormVistaPrevia*>(d)) {
      previa = true;
      paginas = v->Paginas();
      v->Exportar(informes::FormatoExport::Pdf);
      return int(QDialog::Rejected);
    }
    return AceptarONo(d);
  };
  ventana_->Accion(Comando::MImprimir).trigger();
  Procesar();
  dialogos_->alEjecutar = nullptr;
  for (const std::string& t : ImpresionInservible(ventana_->Config))
    faltasPaso_.push_back("La selección ha guardado un valor que su impresión no puede usar: " + t);
  if (aceptado && !previa && dialogos_->cajas.size() == cajasTrasAceptar)
    faltasPaso_.push_back("La selección se cerró aceptada sin vista previa y sin mensaje.");
  if (!previa) return;
  p.texto += ", " + std::to_string(paginas) + " páginas";
  std::error_code ec;
  if (!fs::exists(pdf, ec)) {
    faltasPaso_.push_back("La vista previa no ha exportado el PDF " + pdf.string() + ".");
    return;
  }
  const std::optional<std::string> texto = TextoPdf(pdf);
  fs::remove(pdf, ec);
  if (!texto) {
    p.texto += " (sin pdftotext: el PDF no se lee)";
    return;
  }
  // The timetable's words: its title word or a day's heading.
  const std::string titulo = Utf8(ventana_->Config.TitulosImpresion[TituloHorario]);
  bool palabras = !titulo.empty() && texto->find(titulo) != std::string::npos;
  for (int d = 0; d < M().Dias && !palabras; ++d) {
    const QString dia = Q(Utf8(ventana_->Config.NombresDias[d])).left(3);
    palabras = !dia.isEmpty() && texto->find(dia.toStdString()) != std::string::npos;
  }
  if (texto->find_first_not_of(" \t\r\n\f") == std::string::npos)
    faltasPaso_.push_back("El PDF exportado (" + std::to_string(paginas) + " páginas) está en blanco.");
  else if (!palabras && !cerrado)
    faltasPaso_.push_back("El PDF exportado no tiene las palabras del horario («" + titulo + "» ni los días).");
}

// A dialog of the menus with every number box out of range, confirmed: as a
// filled dialog, judged by the check of every step, and nothing a view's
// print layout keeps is a value its printout cannot use.
void Paseo::PasoValoresFuera(Paso& p) {
  valoresFuera_ = true;
  PasoDialogoLleno(p);
  valoresFuera_ = false;
  p.texto = "valores fuera de rango, " + p.texto;
  for (const std::string& t : ImpresionInservible(ventana_->Config))
    faltasPaso_.push_back("Un diálogo ha guardado un valor que la impresión no puede usar: " + t);
}

// --------------------------------------------------------------------------- languages

// The printed words given a title word of the school's own, or not; then the
// language switched to another and back. The school's own words stay its
// own, and the language file, every school's, takes none of them.
void Paseo::PasoCambioIdioma(Paso& p) {
  const fs::path otro = programa_ / "English.IDI";
  std::error_code ec;
  if (!fs::exists(otro, ec))
    std::ofstream(otro, std::ios::binary)
        << "[Otros]\r\nSHorario=Timetable\r\nSProfe=Teacher\r\nSGrupo=Group\r\nSAula=Room\r\n"
           "SLunes=Monday\r\nSMartes=Tuesday\r\nSMiercoles=Wednesday\r\nSJueves=Thursday\r\n"
           "SViernes=Friday\r\nSSabado=Saturday\r\nSDomingo=Sunday\r\n";
  const fs::path castellano = programa_ / "Castellano.IDI";
  auto leer = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string archivoAntes = leer(castellano);
  p.texto = "cambio de idioma";
  if (Moneda()) {
    const QString propia = "CUADRO" + QString::number(numeroPaso_);
    dialogos_->alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormCambioIdioma*>(d)) {
        if (auto* e = f->findChild<QLineEdit*>("EdHorario")) e->setText(propia);
        if (auto* ok = f->findChild<QPushButton*>("BOK")) ok->click();
        Procesar();
        return f->result();
      }
      return AceptarONo(d);
    };
    ventana_->Accion(Comando::MCambioTextosImpHorarios).trigger();
    Procesar();
    p.texto += ", palabra propia «" + propia.toStdString() + "»";
    if (leer(castellano) != archivoAntes)
      faltasPaso_.push_back(
          "El editor de textos de impresión ha escrito las palabras del centro en el archivo de "
          "idioma, que es de todos los centros.");
  }
  char propias[4][LON_TITULO_IMPRESION];
  std::memcpy(propias, ventana_->Config.TitulosImpresion, sizeof propias);
  const TitulosIdioma idioma = TitulosDelIdioma();
  const bool difiereAntes = Difiere();
  for (const char* destino : {"english", "castellano"}) {
    dialogos_->alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormCambioIdioma2*>(d)) {
        auto* idiomas = f->findChild<QComboBox*>("ComboBoxIdiomas");
        if (const int i = idiomas ? idiomas->findText(destino) : -1; i >= 0) {
          idiomas->setCurrentIndex(i);
          emit idiomas->textActivated(idiomas->itemText(i));
        }
        if (auto* salir = f->findChild<QPushButton*>("BSalir")) salir->click();
        Procesar();
        return int(QDialog::Rejected);
      }
      return AceptarONo(d);
    };
    ventana_->Accion(Comando::MCambioIdioma).trigger();
    Procesar();
  }
  dialogos_->alEjecutar = nullptr;
  p.texto += ", a inglés y de vuelta";
  // A word of the school's own is none of the language's words nor the
  // program's defaults: it stays as it was.
  for (int t = 0; t < 4; ++t) {
    const std::string_view antes = text::fieldView(propias[t]);
    if (text::toUpper1252(antes) == text::toUpper1252(idioma[static_cast<std::size_t>(t)])) continue;
    if (text::toUpper1252(antes) == text::toUpper1252(text::utf8ToCp1252(TITULOS_IMPRESION[t].defecto))) continue;
    if (text::fieldView(ventana_->Config.TitulosImpresion[t]) != antes)
      faltasPaso_.push_back("La palabra impresa propia «" + text::cp1252ToUtf8(antes) + "» es ahora «" +
                            Utf8(ventana_->Config.TitulosImpresion[t]) + "» tras cambiar de idioma y volver.");
  }
  if (!difiereAntes && Difiere())
    faltasPaso_.push_back("Cambiar de idioma y volver deja el conjunto de datos por salvar.");
}

// --------------------------------------------------------------------------- comments

// The comments page of a timetable view: the individual memo filled or
// emptied, "Aplicar a:" a pattern, then another page. An empty memo stores
// nothing; a filled one goes to every timetable the pattern matches and to
// no other.
void Paseo::PasoComentarios(Paso& p) {
  TMarcoSoluc* marco = Soluc();
  if (!marco || !marco->isVisible() || !marco->TabComent) return;
  const int vistas[] = {VISTA_PROFE, VISTA_GRUPO, VISTA_AULA};
  const int vista = vistas[Azar(3)];
  const TipoRecurso tipo = TipoDeVista(vista);
  const std::vector<int> en = EnUso(tipo);
  if (en.empty()) return;
  QTabBar* pestanas = marco->PageControl->tabBar();
  Clic(pestanas, pestanas->tabRect(vista - 1).center());
  if (marco->VistaActual != vista) return;
  const int entidad = Uno(en);
  marco->SeguirEntidad(tipo, text::fieldView(M().Lista(tipo)[entidad].Abrev));
  Procesar();
  const int coment = marco->PageControl->indexOf(marco->TabComent);
  if (coment < 0) return;
  Clic(pestanas, pestanas->tabRect(coment).center());
  if (marco->PageControl->currentWidget() != marco->TabComent) return;
  // What every timetable of the kind has, once the page has read them.
  auto comentarios = [&] {
    std::vector<std::string> c;
    for (int i = 0; i < M().NumRecursos(tipo); ++i) c.push_back(LeerComentarios(M(), tipo, i).Individual);
    return c;
  };
  const std::vector<std::string> antes = comentarios();
  const std::string abrev = Codigo(tipo, entidad);
  const QString a = Q(abrev);
  std::vector<std::string> patrones = {"*", abrev, "ZQ*", ("*" + a.mid(a.size() > 1 ? 1 : 0)).toStdString()};
  if (a.size() > 2) patrones.push_back((a.left(2) + "*").toStdString());
  const std::string patron = Uno(patrones);
  const std::string memo = Moneda() ? std::string() : "Nota " + std::to_string(numeroPaso_) + " de «" + abrev + "»";
  p.texto = std::string("comentarios de ") + NombreRecurso(tipo) + " «" + abrev + "»: memo «" + memo +
            "», aplicar a «" + patron + "»";
  marco->MemoComentIndiv->setFocus();
  marco->MemoComentIndiv->setPlainText(Q(memo));
  marco->EdAplicar->setFocus();
  marco->EdAplicar->setText(Q(patron));
  Procesar();
  Clic(pestanas, pestanas->tabRect(vista - 1).center());
  const std::vector<std::string> despues = comentarios();
  std::string patronCp = text::utf8ToCp1252(patron);
  if (patronCp.size() > 10) patronCp.resize(10);
  for (int i = 0; i < M().NumRecursos(tipo) && i < static_cast<int>(antes.size()); ++i) {
    if (M().Lista(tipo)[i].Id == VACIO) continue;
    const bool aplica = !memo.empty() && CoincideComodin(patronCp, text::fieldView(M().Lista(tipo)[i].Abrev));
    const std::string& esperado = aplica ? memo : antes[static_cast<std::size_t>(i)];
    if (despues[static_cast<std::size_t>(i)] != esperado)
      faltasPaso_.push_back(std::string("El comentario de ") + NombreRecurso(tipo) + " «" + Codigo(tipo, i) +
                            "» era «" + antes[static_cast<std::size_t>(i)] + "» y es «" +
                            despues[static_cast<std::size_t>(i)] + "»; se esperaba «" + esperado + "».");
  }
}

// --------------------------------------------------------------------------- merge

void Paseo::PasoCombinar(Paso& p) {
  if (!ventana_->Accion(Comando::MAsistenteCombinarHorarios2).isEnabled()) return;
  const std::string actual = ventana_->ArchivoDatos();
  std::error_code ec;
  if (actual.empty() || !fs::is_regular_file(actual, ec)) return;
  p.reemplaza = true;
  p.salida = "Combinar horarios";
  p.texto = "combinar horarios: " + fs::path(actual).filename().string() + " con OTRA.DAT";
  dialogos_->archivosAbrir.push_back(Q(actual));
  dialogos_->archivosAbrir.push_back(Q((datos_ / "OTRA.DAT").string()));
  dialogos_->alEjecutar = [&](QDialog* d) {
    auto* a = qobject_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!a) return AceptarONo(d);
    a->BHorario1->click();
    a->BHorario2->click();
    Procesar();
    a->BSiguiente->click();
    Procesar();
    a->BSiguiente->click();
    Procesar();
    p.texto += a->Tag == 1 ? " (hecho)" : " (no hecho)";
    return a->Tag == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  Respuestas();
  ventana_->Accion(Comando::MAsistenteCombinarHorarios2).trigger();
  Procesar();
  dialogos_->archivosAbrir.clear();
}

// --------------------------------------------------------------------------- swaps and permutations

bool Paseo::MediasHoras(Paso& p) {
  if (M().MediasHoras) return true;
  if (!ventana_->Accion(Comando::MParametrosGenerales).isEnabled()) return false;
  p.texto += "medias horas en «Parámetros generales»; ";
  // The dialog opens again when OK refused what it holds, with a message
  // saying why: the user then cancels it, as OK would refuse the same again.
  int veces = 0;
  const std::size_t cajas = dialogos_->cajas.size();
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (d->objectName() == "FormParaGen") {
      auto* medias = d->findChild<QCheckBox*>("CBMediasHoras");
      auto* ok = d->findChild<QPushButton*>(veces++ == 0 ? "BOK" : "BCancelar");
      if (!medias || !ok) return int(QDialog::Rejected);
      medias->setChecked(true);
      ok->click();
      return d->result();
    }
    return AceptarONo(d);
  };
  Respuestas();
  ventana_->Accion(Comando::MParametrosGenerales).trigger();
  Procesar();
  dialogos_->alEjecutar = nullptr;
  if (veces > 1)
    p.texto += "OK no lo toma" +
               (dialogos_->cajas.size() > cajas ? ": «" + dialogos_->cajas.back().texto.toStdString() + "»" : "") +
               "; ";
  // The timetable entered: the sessions are built again in half hours.
  EntrarEnSolucion();
  return M().MediasHoras != 0;
}

void Paseo::ConfirmarCambios() {
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
      // The dialog is not on the screen (the dialogs' double runs it): its
      // buttons are those it has not hidden.
      if (f->BPoner && !f->BPoner->isHidden() && f->BPoner->isEnabled()) {
        f->BPoner->click();
        return d->result();
      }
      return 2;
    }
    return AceptarONo(d);
  };
}

void Paseo::PasoIntercambiar(Paso& p) {
  p.mueve = true;
  p.texto = "intercambiar: ";
  if (!MediasHoras(p)) {
    p.texto += "sin medias horas";
    return;
  }
  const std::vector<int> colocadas = SesionesColocadas();
  if (colocadas.empty()) {
    p.texto += "nada colocado";
    return;
  }
  int s = Uno(colocadas);
  int columna = 0, fila = 0;
  RejillaHorario* r = MostrarSesion(s, columna, fila);
  if (!r) {
    p.texto += "la sesión " + std::to_string(s) + " no se ve";
    return;
  }
  Clic(r->viewport(), PuntoSesion(r, columna, fila, s));
  // Two hours, the session's and another, on one day or on every day.
  const int cd = M().CeldasDia();
  const int hora1 = M().ListaSesiones[s].Inicio % cd / 2;
  int hora2 = Azar(M().Horas - 1);
  if (hora2 >= hora1) ++hora2;
  const int dia1 = Moneda() ? 0 : 1 + M().ListaSesiones[s].Inicio / cd;
  const int dia2 = dia1 == 0 ? 0 : 1 + Azar(M().Dias);
  p.texto += "día " + std::to_string(dia1) + " hora " + std::to_string(hora1 + 1) + " con día " + std::to_string(dia2) +
             " hora " + std::to_string(hora2 + 1) + " desde la sesión " + std::to_string(s) + " de la " +
             Linea(M().ListaSesiones[s].IndAsig);
  // Where each block started before (-1: not a block's first session).
  std::vector<int32_t> antes;
  for (int i = 0; i <= M().UltimaSesion; ++i)
    antes.push_back(PrimeraDelBloque(M(), i) == i ? M().ListaSesiones[i].Inicio : -1);
  QToolButton& boton = ventana_->Boton(BotonVentana::SpeedButtonIntercambiar);
  if (!boton.isEnabled() || !boton.isVisible()) {
    p.texto += " (deshabilitado)";
    return;
  }
  ConfirmarCambios();
  auto confirmar = dialogos_->alEjecutar;
  dialogos_->alEjecutar = [&, confirmar](QDialog* d) {
    if (auto* f = qobject_cast<TFormIntercambiar*>(d)) {
      f->EdDia1->setValue(dia1);
      f->EdHora1->setValue(hora1 + 1);
      f->EdDia2->setValue(dia2);
      f->EdHora2->setValue(hora2 + 1);
      auto* ok = f->findChild<QPushButton*>("BOKdh");
      if (!ok) return int(QDialog::Rejected);
      ok->click();
      return d->result();
    }
    return confirmar(d);
  };
  Respuestas();
  Clic(&boton, boton.rect().center());
  int movidos = 0;
  for (int i = 0; i <= M().UltimaSesion && i < static_cast<int>(antes.size()); ++i)
    movidos +=
        antes[static_cast<std::size_t>(i)] >= 0 && M().ListaSesiones[i].Inicio != antes[static_cast<std::size_t>(i)];
  p.texto += " (" + std::to_string(movidos) + " bloques cambian)";
  // A block that started at the start of one of the hours and moved starts
  // at the other hour, on its day (or the other band's).
  auto enBanda = [&](int inicio, int dia, int hora) {
    return inicio % cd == 2 * hora && (dia == 0 || inicio / cd == dia - 1);
  };
  for (int i = 0; i <= M().UltimaSesion && i < static_cast<int>(antes.size()); ++i) {
    const TSesion& x = M().ListaSesiones[i];
    const int32_t a = antes[static_cast<std::size_t>(i)];
    if (!SesionReal(x) || a < 0 || x.Inicio < 0 || x.Inicio == a) continue;
    for (int banda = 0; banda < 2; ++banda) {
      const int dia = banda == 0 ? dia1 : dia2, hora = banda == 0 ? hora1 : hora2;
      const int diaOtro = banda == 0 ? dia2 : dia1, horaOtra = banda == 0 ? hora2 : hora1;
      if (!enBanda(a, dia, hora)) continue;
      const int esperada = (diaOtro == 0 ? a / cd : diaOtro - 1) * cd + 2 * horaOtra;
      if (x.Inicio != esperada)
        faltasPaso_.push_back("El bloque de la sesión " + std::to_string(i) + " de la " + Linea(x.IndAsig) +
                              " empezaba con la hora " + std::to_string(hora + 1) + " y el intercambio la pone en " +
                              std::to_string(x.Inicio / cd + 1) + " (" +
                              text::formatFixed((x.Inicio % cd + 2) * 0.5, 1) + "), no al comienzo de la hora " +
                              std::to_string(horaOtra + 1) + ".");
      break;
    }
  }
}

void Paseo::PasoPermutar(Paso& p) {
  p.mueve = true;
  p.texto = "permutar: ";
  if (Moneda() && !MediasHoras(p)) {
    p.texto += "sin medias horas";
    return;
  }
  // Two or three blocks, each marked on one of its cells.
  std::vector<int> anclas;
  for (int i : SesionesColocadas())
    if (PrimeraDelBloque(M(), i) == i) anclas.push_back(i);
  const int n = 2 + Azar(2);
  if (static_cast<int>(anclas.size()) < n) {
    p.texto += "pocos bloques colocados";
    return;
  }
  QToolButton& boton = ventana_->Boton(BotonVentana::SpeedButtonPermutar);
  // The button of the dialog each press takes: "&Limpiar", "&Marcar", "&Permutar".
  std::string pulsar;
  // The buttons pressed in that dialog, in order.
  std::vector<std::string> pulsados;
  ConfirmarCambios();
  auto confirmar = dialogos_->alEjecutar;
  dialogos_->alEjecutar = [&, confirmar](QDialog* d) {
    if (d->objectName() == "FormPermutar") {
      auto* b = d->findChild<QPushButton*>(Q(pulsar));
      if (!b) return int(QDialog::Rejected);
      pulsados.push_back(pulsar);
      b->click();
      return d->result();
    }
    return confirmar(d);
  };
  std::vector<int> bloques;
  std::vector<int32_t> celdas;
  for (int k = 0; k < n; ++k) {
    int s = -1;
    for (int intento = 0; intento < 10 && s < 0; ++intento) {
      const int c = Uno(anclas);
      bool otro = true;
      for (int b : bloques) otro = otro && !MismoBloque(M(), b, c);
      if (otro) s = c;
    }
    if (s < 0) break;
    // A member of the block, where the user clicks it.
    std::vector<int> miembros;
    for (int i = 0; i <= M().UltimaSesion; ++i)
      if (SesionReal(M().ListaSesiones[i]) && M().ListaSesiones[i].Inicio >= 0 && MismoBloque(M(), i, s))
        miembros.push_back(i);
    // The answers to a mark before may have taken the block off (a rebuild
    // in half hours): nothing of it is left to click.
    if (miembros.empty()) break;
    int clicada = Uno(miembros);
    int columna = 0, fila = 0;
    const auto numeracion = Numeracion();
    RejillaHorario* r = MostrarSesion(clicada, columna, fila);
    if (!r || !boton.isEnabled() || !boton.isVisible()) break;
    if (Numeracion() != numeracion) {
      // Entering the frame built the sessions again, numbered anew: the
      // blocks marked before are numbers of other classes now.
      if (!bloques.empty()) {
        p.texto += " (sesiones numeradas de nuevo)";
        return;
      }
      s = PrimeraDelBloque(M(), clicada);
      anclas.clear();
      for (int i : SesionesColocadas())
        if (PrimeraDelBloque(M(), i) == i) anclas.push_back(i);
      miembros.clear();
      for (int i = 0; i <= M().UltimaSesion; ++i)
        if (SesionReal(M().ListaSesiones[i]) && M().ListaSesiones[i].Inicio >= 0 && MismoBloque(M(), i, s))
          miembros.push_back(i);
    }
    const auto marcada = Numeracion();
    Clic(r->viewport(), PuntoSesion(r, columna, fila, clicada));
    if (bloques.empty()) {
      pulsar = "BLimpiar";
      Clic(&boton, boton.rect().center());
    }
    pulsar = "BMarcar";
    Respuestas();
    pulsados.clear();
    Clic(&boton, boton.rect().center());
    // No dialog, no mark (the cell clicked showed no class).
    if (pulsados != std::vector<std::string>{"BMarcar"}) break;
    if (Numeracion() != marcada) {
      p.texto += " (sesiones numeradas de nuevo al marcar)";
      return;
    }
    int primera = -1;
    for (int i : miembros)
      if (primera < 0 || M().ListaSesiones[i].Inicio < primera) primera = M().ListaSesiones[i].Inicio;
    bloques.push_back(s);
    celdas.push_back(primera);
    p.texto += (bloques.size() > 1 ? ", " : "") + std::string("sesión ") + std::to_string(clicada) + " de la " +
               Linea(M().ListaSesiones[clicada].IndAsig);
  }
  if (bloques.size() < 2) {
    p.texto += " (sin marcar)";
    return;
  }
  std::vector<int32_t> antes;
  for (int i = 0; i <= M().UltimaSesion; ++i) antes.push_back(M().ListaSesiones[i].Inicio);
  pulsar = "BPermutar";
  Respuestas();
  Clic(&boton, boton.rect().center());
  // Went through: each block starts at the cell of the next one marked (the
  // last at the first's).
  bool movida = false;
  for (int i = 0; i <= M().UltimaSesion && i < static_cast<int>(antes.size()); ++i)
    movida = movida || M().ListaSesiones[i].Inicio != antes[static_cast<std::size_t>(i)];
  p.texto += movida ? " (permutados)" : " (sin cambios)";
  if (!movida) return;
  for (std::size_t k = 0; k < bloques.size(); ++k) {
    const int32_t esperada = celdas[(k + 1) % celdas.size()];
    int primera = -1;
    for (int i = 0; i <= M().UltimaSesion; ++i)
      if (SesionReal(M().ListaSesiones[i]) && M().ListaSesiones[i].Inicio >= 0 && MismoBloque(M(), i, bloques[k]) &&
          (primera < 0 || M().ListaSesiones[i].Inicio < primera))
        primera = M().ListaSesiones[i].Inicio;
    // A block a later one of the cycle pushed out (the two meet at its new
    // cell) leaves as the change dialog said it would.
    const std::string nombre = NombreLinea(M(), M().ListaSesiones[bloques[k]].IndAsig);
    if (primera < 0 && mensajes_.find("Es necesario desplazar") != std::string::npos &&
        mensajes_.find(nombre) != std::string::npos)
      continue;
    if (primera != esperada)
      faltasPaso_.push_back("El bloque de la sesión " + std::to_string(bloques[k]) + " (" +
                            Linea(M().ListaSesiones[bloques[k]].IndAsig) + ") empieza en la celda " +
                            std::to_string(primera) + " tras permutar, no en " + std::to_string(esperada) +
                            ", la marcada del siguiente.");
  }
}

// The names of a week's `dias` days as settings `c` give them (UTF-8).
std::vector<std::string> DiasDe(const Configuracion& c, int dias) {
  std::vector<std::string> v;
  for (int d = 0; d < std::clamp(dias, 0, 7); ++d) v.push_back(text::cp1252ToUtf8(text::fieldView(c.NombresDias[d])));
  return v;
}

// A break of a placed timetable as both files and the merge can name it: its
// rule, what it names (the line, or a teacher for a day), the day's name and
// the block's first cell in the merged day (-1 for a teacher's day).
using RupturaFundida = std::tuple<ReglaAbsoluta, std::string, std::string, int>;
std::set<RupturaFundida> RupturasFundidas(const Modelo& m, const std::vector<std::string>& dias, int comienzo) {
  std::set<RupturaFundida> v;
  for (const Ruptura& r : Rupturas(m, dias)) {
    const bool deDia = r.regla == ReglaAbsoluta::HorasDia;
    const std::string dia = r.dia >= 0 && r.dia < static_cast<int>(dias.size()) ? dias[std::size_t(r.dia)] : "";
    v.insert({r.regla, r.donde, dia, deDia ? -1 : r.celda % std::max(1, m.CeldasDia()) + 2 * (comienzo - 1)});
  }
  return v;
}

// The placed classes of a data set, half-hour cell by half-hour cell: by the
// line's name, its first room (two lines of one name and other rooms, one of
// each file, are two lines of the merge), the weekday's name and the cell of
// the merged day (its hours from `comienzo`), and whether the class is fixed
// there.
using ClasesPorCelda = std::map<std::tuple<std::string, std::string, std::string, int>, bool>;
ClasesPorCelda ClasesDe(const Modelo& m, const Configuracion& c, int comienzo) {
  ClasesPorCelda v;
  const int porDia = m.CeldasDia();
  for (int i = 0; i <= std::min(m.UltimaSesion, MaxSesiones - 1) && porDia > 0; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0 || x.IndAsig >= m.NumAsig || m.ListaAsig[x.IndAsig].Id == VACIO) continue;
    for (int h = x.Inicio; h < x.Inicio + std::max<int>(x.Duracion, 1); ++h) {
      const int dia = h / porDia;
      if (dia >= MAX_DIAS) continue;
      const std::string nombreDia = text::cp1252ToUtf8(text::trimRight(text::fieldView(c.NombresDias[dia])));
      v[{NombreLinea(m, x.IndAsig), Utf8(text::trim(text::fieldView(m.ListaAsig[x.IndAsig].Aula[0]))), nombreDia,
         h % porDia + 2 * (comienzo - 1)}] = (x.Marcas & MARCA_FIJA) != 0;
    }
  }
  return v;
}

void Paseo::PasoCombinarSolapados(Paso& p) {
  if (!ventana_->Accion(Comando::MAsistenteCombinarHorarios2).isEnabled()) return;
  const std::string actual = ventana_->ArchivoDatos();
  std::error_code ec;
  if (actual.empty() || !fs::is_regular_file(actual, ec)) return;
  // The other school of whole hours or of half hours, first or second.
  fs::path otro = datos_ / "OTRA.DAT";
  if (Moneda()) {
    otro = datos_ / "OTRAMEDIAS.DAT";
    if (!fs::exists(otro, ec)) {
      auto m = EscuelaPaseo(o_.Semilla + 7919);
      m->MediasHoras = 1;
      m->ClavesPendientes = 1;
      Preparacion prep;
      TrabajoNumeracion t;
      Regenerar(*m, prep, t);
      std::string error;
      EscribirArchivoDatos(*m, otro, &error);
    }
  }
  std::array<fs::path, 2> archivos{fs::path(actual), otro};
  if (Moneda()) std::swap(archivos[0], archivos[1]);
  // What each file has placed, as it is on disk when the wizard opens (the
  // question to save before the merge may write the one open).
  std::array<std::unique_ptr<Modelo>, 2> sets;
  std::array<Configuracion, 2> ajustes;
  auto leer = [&] {
    for (std::size_t k = 0; k < 2; ++k) {
      sets[k] = NuevoModelo();
      if (!sets[k] || !LeerArchivoDatos(archivos[k], *sets[k]).ok()) return false;
      ajustes[k] = AjustesDeArchivo(archivos[k]);
    }
    return true;
  };
  const std::size_t cajas = dialogos_->cajas.size();
  p.reemplaza = true;
  p.salida = "Combinar horarios";
  p.texto =
      "combinar horarios solapados: " + archivos[0].filename().string() + " con " + archivos[1].filename().string();
  dialogos_->archivosAbrir.push_back(Q(archivos[0].string()));
  dialogos_->archivosAbrir.push_back(Q(archivos[1].string()));
  int comienzos[2] = {1, 1};
  bool hecho = false;
  dialogos_->alEjecutar = [&](QDialog* d) {
    auto* a = qobject_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!a) return AceptarONo(d);
    if (!leer()) return int(QDialog::Rejected);
    a->BHorario1->click();
    a->BHorario2->click();
    Procesar();
    a->BSiguiente->click();
    Procesar();
    // The second file's hours over the first's: from its first hour, or from
    // a later one.
    comienzos[1] = 1 + Azar(std::max(1, sets[0]->Horas / 2));
    // Typed, as the wizard takes what the user types (Tab leaves the box).
    Teclear(a->EdCom2, QString::number(comienzos[1]), false);
    comienzos[0] = a->ComienzoHorario1;
    comienzos[1] = a->ComienzoHorario2;
    p.texto += ", la segunda desde la hora " + std::to_string(comienzos[1]);
    a->BSiguiente->click();
    Procesar();
    hecho = a->Tag == 1;
    p.texto += hecho ? " (hecho)" : " (no hecho)";
    return hecho ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  dialogos_->respuestas.assign(8, Respuesta::Si);
  ventana_->Accion(Comando::MAsistenteCombinarHorarios2).trigger();
  Procesar();
  dialogos_->archivosAbrir.clear();
  dialogos_->alEjecutar = nullptr;
  if (!hecho || M().UltimaSesion < 0) return;
  // What the step showed: its dialogs and its message boxes.
  std::string mensajes = mensajes_;
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k)
    mensajes += dialogos_->cajas[k].texto.toStdString() + "\n";
  // A long list of a message names its first lines and counts the rest ("y
  // 206 más"), so that the box fits the screen: as many classes as it counts
  // may go unnamed.
  std::size_t contadas = 0;
  static const std::regex resto(R"(\by (\d+) más\b)");
  for (std::sregex_iterator i(mensajes.begin(), mensajes.end(), resto), fin; i != fin; ++i)
    contadas = std::max<std::size_t>(contadas, std::stoul((*i)[1].str()));
  auto nombrar = [&](const std::vector<std::string>& sinNombrar) {
    if (sinNombrar.size() <= contadas) return;
    for (std::size_t k = 0; k < sinNombrar.size() && faltasPaso_.size() < 30; ++k)
      faltasPaso_.push_back(sinNombrar[k] + " (" + std::to_string(sinNombrar.size()) + " sin nombrar, " +
                            std::to_string(contadas) + " contadas)");
  };
  // Every class placed in its file comes in placed, and fixed when it was,
  // or a message names it with its file.
  const ClasesPorCelda fundidas = ClasesDe(M(), ventana_->Config, 1);
  std::set<std::string> nombradas;
  std::vector<std::string> fuera;
  for (std::size_t k = 0; k < 2; ++k)
    for (const auto& [clave, fija] : ClasesDe(*sets[k], ajustes[k], comienzos[k])) {
      const auto& [linea, aula, dia, celda] = clave;
      if (celda >= M().CeldasDia()) continue;  // past the merged day: named by the merge's own rule
      bool hayDia = false;
      for (const std::string& d : Dias()) hayDia = hayDia || d == dia;
      if (!hayDia) continue;
      const auto it = fundidas.find(clave);
      const std::string donde = linea + " (" + archivos[k].filename().string() + ", " + dia + " " +
                                text::formatFixed((celda + 2) * 0.5, 1) + ")";
      if (it == fundidas.end()) {
        bool dicho = false;
        std::istringstream lineas(mensajes);
        for (std::string l; std::getline(lineas, l) && !dicho;)
          dicho = l.find(linea) != std::string::npos && l.find(archivos[k].filename().string()) != std::string::npos;
        if (!dicho && nombradas.insert(linea + archivos[k].string()).second)
          fuera.push_back("La clase " + donde + " no entra colocada y ningún mensaje lo dice.");
      } else if (fija && !it->second && nombradas.insert(linea + archivos[k].string() + "fija").second) {
        faltasPaso_.push_back("La clase " + donde + " era fija y entra sin serlo.");
      }
    }
  nombrar(fuera);
  // What the merged timetable breaks is named: a line of its messages names
  // the class (or the teacher) and the day. A break a file brought of its own
  // (a block across its own cut, where the school left it) is no work of the
  // merge.
  std::set<RupturaFundida> propias;
  for (std::size_t k = 0; k < 2; ++k)
    propias.merge(RupturasFundidas(*sets[k], DiasDe(ajustes[k], sets[k]->Dias), comienzos[k]));
  const std::vector<std::string> dias = Dias();
  std::vector<std::string> sinNombrar;
  for (const Ruptura& r : Rupturas(M(), dias)) {
    const std::string dia = r.dia >= 0 && r.dia < static_cast<int>(dias.size()) ? dias[std::size_t(r.dia)] : "";
    if (propias.count({r.regla, r.donde, dia, r.regla == ReglaAbsoluta::HorasDia ? -1 : r.celda % M().CeldasDia()}))
      continue;
    bool dicha = false;
    std::istringstream lineas(mensajes);
    for (std::string l; std::getline(lineas, l) && !dicha;)
      dicha = l.find(r.donde) != std::string::npos && l.find(dia) != std::string::npos;
    if (!dicha) sinNombrar.push_back("El horario combinado queda sin aviso: " + r.texto + ".");
  }
  nombrar(sinNombrar);
}

// --------------------------------------------------------------------------- departments

// A planning line as the data set keeps it, field by field.
std::string FirmaPlan(const TAsigDepart& a) {
  std::ostringstream s;
  s << a.Id << '|' << int(a.Marca) << '|' << text::fieldView(a.Depart) << '|' << a.IndNomAsg << '|'
    << text::fieldView(a.Asig) << '|' << text::fieldView(a.Nivel) << '|' << text::fieldView(a.Curso) << '|'
    << text::fieldView(a.NHoras) << '|' << text::fieldView(a.Sesi) << '|' << int(a.Tipo) << '|' << a.NGrupos << '|'
    << a.THoras << '|' << text::fieldView(a.TextoGrupos) << '|' << int(a.ProfIndeterminado);
  for (int k = 0; k < NUM_PR; ++k)
    s << '|' << a.IndProfes[k] << ',' << text::fieldView(a.Pr[k]) << ',' << a.NGr[k] << ',' << text::fieldView(a.Gr[k]);
  return s.str();
}

// The values of one field of an exchange table's rows, in their order.
std::vector<std::string> ColumnaDe(const fs::path& tabla, const char* campo) {
  std::vector<std::string> v;
  dbf::Table t(tabla);
  for (t.first(); !t.eof(); t.next()) v.push_back(std::string(text::trimRight(t.row().asString(campo))));
  return v;
}

// Row `fila` of an exchange table, edited by `cambiar` and posted.
void EditarFila(const fs::path& tabla, int fila, const std::function<void(dbf::Table&)>& cambiar) {
  dbf::Table t(tabla);
  int n = 0;
  for (t.first(); !t.eof(); t.next(), ++n)
    if (n == fila) {
      t.edit();
      cambiar(t);
      t.post();
      return;
    }
}

void Paseo::PasoDepartamento(Paso& p) {
  // The department whose export waits answers now and then; otherwise one of
  // the teachers' departments is exported.
  const bool pendiente = !departamento_.empty() && Azar(4) != 0;
  std::string dep = departamento_;
  if (!pendiente) {
    std::vector<std::string> deps;
    for (int i : EnUso(TipoRecurso::Profe)) {
      const std::string d(text::trim(text::fieldView(M().ListaProfes[i].Depart)));
      if (!d.empty() && d != "-" && std::find(deps.begin(), deps.end(), d) == deps.end()) deps.push_back(d);
    }
    if (deps.empty()) return;
    dep = Uno(deps);
  }
  p.texto = "departamento «" + Utf8(dep) + "»";
  if (!IrAPagina(PaginaDatos::Depart)) {
    p.texto += ": sin su página";
    return;
  }
  auto* pagina = Marco()->findChild<TPaginaDepart*>();
  auto* buscar = pagina ? pagina->findChild<QToolButton*>("wwDBNavigator4SearchDialog") : nullptr;
  if (!buscar) return;
  // The department, found with the navigator's search dialog.
  const auto alEjecutar = dialogos_->alEjecutar;
  dialogos_->alEjecutar = [&](QDialog* d) {
    auto* b = qobject_cast<TBuscarRegistro*>(d);
    if (!b) return alEjecutar(d);
    return b->Buscar(Q(Utf8(dep))) ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  buscar->click();
  Procesar();
  dialogos_->alEjecutar = alEjecutar;
  if (pagina->Departamento() != dep) {
    p.texto += ": no se encuentra";
    return;
  }
  // The folder the department program reads and writes.
  const fs::path carpeta = datos_ / "departamento";
  const auto elegir = TPaginaDepart::ElegirCarpeta;
  TPaginaDepart::ElegirCarpeta = [&](QWidget*, const QString&) { return Q(carpeta.string()); };
  struct Devolver {
    decltype(TPaginaDepart::ElegirCarpeta) e;
    ~Devolver() { TPaginaDepart::ElegirCarpeta = e; }
  } devolver{elegir};
  auto pulsar = [&](const char* boton) {
    auto* b = pagina->findChild<QPushButton*>(boton);
    if (!b || !b->isEnabled()) return false;
    Respuestas();
    b->click();
    Procesar();
    return true;
  };

  if (!pendiente) {
    auto activas = [&] {
      int n = 0;
      for (int i = 0; i < M().NumAsigDepart; ++i) {
        const TAsigDepart& a = M().ListaAsigDepart[i];
        if (a.Id != VACIO && a.Marca && text::trimRight(text::fieldView(a.Depart)) == dep) ++n;
      }
      return n;
    };
    // Its planning made from its teachers' lines, and all of it active.
    if (activas() == 0 || Azar(4) == 0) {
      if ((activas() == 0 || Moneda()) && pulsar("BReconstruirDepart")) p.texto += ", líneas reconstruidas";
      if (pulsar("BMarcarDepart")) p.texto += ", todas activas";
    }
    std::error_code ec;
    fs::remove_all(carpeta, ec);
    fs::create_directories(carpeta, ec);
    const std::size_t cajas = dialogos_->cajas.size();
    pulsar("BExportarDepart");
    const bool hecho = dialogos_->cajas.size() > cajas && dialogos_->cajas.back().texto == "Proceso terminado";
    p.texto += hecho ? ", exportado" : ", sin exportar";
    if (!hecho) return;
    departamento_ = dep;
    diasExportados_ = M().Dias;
    horasExportadas_ = M().Horas;
    if (Moneda()) {
      p.texto += " (el departamento contesta más tarde)";
      return;
    }
  }

  // What the department changes in its program: a teacher's hour, a line's
  // hours or groups, a teacher's groups of a line; now and then a value
  // that cannot be taken, or a table lost.
  std::map<std::pair<std::string, int>, char> celdas;        // (teacher, cell of the week sent) -> code
  std::map<std::pair<int, std::string>, long long> valores;  // (planning slot, field or teacher) -> value
  std::string perdida;
  try {
    const std::vector<std::string> profes = ColumnaDe(carpeta / "enviadoprof.dbf", "ABREV");
    const std::vector<std::string> clavesProf = ColumnaDe(carpeta / "profe.dbf", "ABREV");
    const std::vector<std::string> ids = ColumnaDe(carpeta / "enviadoasig.dbf", "ID");
    const std::vector<std::string> deProf = ColumnaDe(carpeta / "asigdeprof.dbf", "PROF");
    const int horasSemana = diasExportados_ * horasExportadas_;
    const int cambios = 1 + Azar(3);
    for (int k = 0; k < cambios; ++k) {
      const int que = Azar(4);
      if (que == 0 && !profes.empty() && profes.size() == clavesProf.size() && horasSemana > 0) {
        const int fila = Azar(static_cast<int>(profes.size()));
        const std::string& abrev = profes[static_cast<std::size_t>(fila)];
        // Often an hour the teacher teaches in.
        std::vector<int> ocupadas;
        for (int i : EnUso(TipoRecurso::Profe))
          if (text::trimRight(text::fieldView(M().ListaProfes[i].Abrev)) == abrev && M().Dias == diasExportados_ &&
              M().Horas == horasExportadas_)
            for (int c = 0; c < M().CeldasSemana(); c += 2)
              if (M().ListaProfes[i].Ocupacion[c] >= 0) ocupadas.push_back(c / 2);
        const int hora = !ocupadas.empty() && Moneda() ? Uno(ocupadas) : Azar(horasSemana);
        const char codigo = ".xzp"[Azar(4)];
        EditarFila(carpeta / "profe.dbf", fila, [&](dbf::Table& t) {
          std::string c = t.row().asString("CUAD1");
          std::string c2 = t.row().asString("CUAD2");
          for (int x = 2 * hora; x <= 2 * hora + 1; ++x) {
            std::string& s = x < 200 ? c : c2;
            const auto i = static_cast<std::size_t>(x < 200 ? x : x - 200);
            if (s.size() <= i) s.resize(i + 1, '.');
            s[i] = codigo;
            celdas[{abrev, x}] = codigo;
          }
          t.field("CUAD1").setString(c);
          t.field("CUAD2").setString(c2);
        });
        p.texto += "; " + Utf8(abrev) + " «" + std::string(1, codigo) + "» en la hora " + std::to_string(hora);
      } else if ((que == 1 || que == 2) && !ids.empty()) {
        const int fila = Azar(static_cast<int>(ids.size()));
        const int slot = std::atoi(ids[static_cast<std::size_t>(fila)].c_str());
        if (que == 1) {
          // Hours a group in half-hours: now and then one that is not.
          const double horas = Azar(6) == 0 ? 0.3 : 0.5 * (1 + Azar(8));
          EditarFila(carpeta / "asigdepart.dbf", fila, [&](dbf::Table& t) { t.field("NHORAS").setDouble(horas); });
          valores[{slot, "NHORAS"}] = horas == 0.3 ? -1 : std::lround(horas * 2);
          p.texto += "; planificación " + std::to_string(slot) + " horas " + std::to_string(horas);
        } else {
          const int grupos = Azar(8) == 0 ? -1 : 1 + Azar(4);
          EditarFila(carpeta / "asigdepart.dbf", fila, [&](dbf::Table& t) { t.field("NGRUPOS").setInt(grupos); });
          valores[{slot, "NGRUPOS"}] = grupos;
          p.texto += "; planificación " + std::to_string(slot) + " grupos " + std::to_string(grupos);
        }
      } else if (que == 3 && !ids.empty() && !deProf.empty() && deProf.size() == profes.size() * ids.size()) {
        const int fila = Azar(static_cast<int>(deProf.size()));
        const auto fp = static_cast<std::size_t>(fila) / ids.size();
        const int slot = std::atoi(ids[static_cast<std::size_t>(fila) % ids.size()].c_str());
        const int grupos = 1 + Azar(3);
        EditarFila(carpeta / "asigdeprof.dbf", fila, [&](dbf::Table& t) { t.field("NGRUPOSPROF").setInt(grupos); });
        valores[{slot, profes[fp]}] = grupos;
        p.texto +=
            "; planificación " + std::to_string(slot) + " " + Utf8(profes[fp]) + " grupos " + std::to_string(grupos);
      }
    }
    if (Azar(10) == 0) {
      const char* tablas[] = {"profe.dbf", "asigdeprof.dbf", "asigdepart.dbf", "enviadoasig.dbf"};
      perdida = tablas[Azar(4)];
      fs::remove(carpeta / perdida);
      p.texto += "; sin " + perdida;
    }
  } catch (const std::exception& e) {
    excepciones_.push_back("La carpeta que exportó el departamento no se lee: " + std::string(e.what()));
    return;
  }

  // The import, judged against the data set before it: what the department
  // changed is taken (or named as not taken), nothing else moves.
  const Modelo& m = M();
  const bool mismaSemana = m.Dias == diasExportados_ && m.Horas == horasExportadas_;
  std::vector<std::string> cuadros;
  for (int i = 0; i < m.NumProfes; ++i)
    cuadros.emplace_back(m.ListaProfes[i].Cuadro, static_cast<std::size_t>(std::max(0, m.CeldasSemana())));
  std::vector<TAsigDepart> planes;
  for (int i = 0; i < m.NumAsigDepart; ++i) planes.push_back(m.ListaAsigDepart[i]);
  const std::string firma = FirmaDatos(m);
  const int numProfes = m.NumProfes, numPlanes = m.NumAsigDepart;
  const std::size_t cajas = dialogos_->cajas.size();
  pulsar("BImportarDepart");
  departamento_.clear();
  p.texto += ", importado";
  std::string textos;
  bool aviso = false;
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k) {
    textos += dialogos_->cajas[k].texto.toStdString() + "\n";
    aviso = aviso || dialogos_->cajas[k].icono == Icono::Exclamacion;
  }
  auto falta = [&](const std::string& t) { excepciones_.push_back("La importación del departamento " + t); };
  if (!perdida.empty()) {
    if (FirmaDatos(M()) != firma) falta("desde una carpeta sin " + perdida + " cambió los datos.");
    if (!aviso) falta("desde una carpeta sin " + perdida + " no avisó.");
    return;
  }
  // Asked about hours that moved and answered No: nothing changed.
  if (textos.find("Proceso terminado") == std::string::npos) {
    if (FirmaDatos(M()) != firma) falta("no terminó y cambió los datos.");
    return;
  }
  const bool nombraNoTomados = textos.find("No se han tomado") != std::string::npos ||
                               textos.find("no son del departamento") != std::string::npos;
  if (!pendiente && textos.find("El centro también") != std::string::npos)
    falta("nombra como cambiado también por el centro lo que el centro no tocó: " + textos);
  if (M().NumProfes != numProfes || M().NumAsigDepart != numPlanes) falta("cambió el número de registros.");
  for (int i = 0; i < std::min(numProfes, M().NumProfes); ++i) {
    const TRecurso& r = M().ListaProfes[i];
    std::string esperado = cuadros[static_cast<std::size_t>(i)];
    bool tocado = false;
    for (const auto& [clave, codigo] : celdas)
      if (r.Id != VACIO && clave.first == text::trimRight(text::fieldView(r.Abrev))) {
        tocado = true;
        if (mismaSemana && static_cast<std::size_t>(clave.second) < esperado.size())
          esperado[static_cast<std::size_t>(clave.second)] = codigo;
      }
    const std::string ahora(r.Cuadro, esperado.size());
    if (ahora == esperado || (tocado && (!mismaSemana || nombraNoTomados))) continue;
    std::size_t c = 0;
    while (c < ahora.size() && ahora[c] == esperado[c]) ++c;
    falta("deja la disponibilidad de «" + Utf8(r.Abrev) + "» con «" + std::string(1, ahora[c]) + "» en la celda " +
          std::to_string(c) + " y se esperaba «" + std::string(1, esperado[c]) + "».");
  }
  for (int i = 0; i < std::min(numPlanes, M().NumAsigDepart); ++i) {
    const TAsigDepart& a = M().ListaAsigDepart[i];
    bool tocada = false;
    for (const auto& [clave, valor] : valores) {
      if (clave.first != i) continue;
      tocada = true;
      const auto& [slot, campo] = clave;
      const TAsigDepart& b = planes[static_cast<std::size_t>(i)];
      // A value that cannot be taken leaves the field as it was.
      bool tomado = true;
      if (campo == "NHORAS")
        tomado = LeerHoras(text::fieldView(a.NHoras)) == (valor < 0 ? LeerHoras(text::fieldView(b.NHoras)) : valor);
      else if (campo == "NGRUPOS")
        tomado = a.NGrupos == (valor < 0 ? b.NGrupos : valor);
      else {
        tomado = false;
        for (int k = 0; k < NUM_PR; ++k)
          tomado = tomado || (text::trimRight(text::fieldView(a.Pr[k])) == campo && a.NGr[k] == valor);
      }
      if (valor < 0 && !nombraNoTomados)
        falta("no nombra el valor imposible " + campo + " de la planificación " + std::to_string(slot) + ".");
      if (!tomado && !nombraNoTomados)
        falta("no tomó " + Utf8(campo) + " " + std::to_string(valor) + " de la planificación " + std::to_string(slot) +
              " ni lo nombra.");
    }
    if (!tocada && FirmaPlan(a) != FirmaPlan(planes[static_cast<std::size_t>(i)]))
      falta("cambió la planificación " + std::to_string(i) + ", que el departamento no tocó.");
  }

  // Now and then the department's lines become subject lines.
  if (Azar(4) == 0) {
    std::vector<TAsig> antes;
    for (int l = 0; l < M().NumAsig; ++l) antes.push_back(M().ListaAsig[l]);
    if (pulsar("BCrearAsignaturas")) p.texto += ", asignaturas creadas";
    for (int l = 0; l < M().NumAsig; ++l)
      if (l >= static_cast<int>(antes.size()) ||
          std::memcmp(&antes[static_cast<std::size_t>(l)], &M().ListaAsig[l], sizeof(TAsig)) != 0)
        p.nombradas.insert(l);
  }
}

void Paseo::PasoExportarYedra(Paso& p) {
  const fs::path vtemp = paths::exchangeFolder();
  const fs::path xml = datos_ / "yedra" / "horario.xml";
  // The school as Yedra sent it, once: the renames of the walk come after.
  if (!yedraPreparado_) {
    try {
      EscribirIntercambioYedra(M(), ventana_->Config, vtemp, xml);
    } catch (const std::exception& e) {
      excepciones_.push_back("No se escriben las tablas de Yedra del paseo: " + std::string(e.what()));
      return;
    }
    yedraPreparado_ = true;
    p.texto = "tablas de Yedra escritas; ";
  }
  // Now and then a group, subject or room renamed first, in its record's box
  // or on the subject names' grid.
  if (Moneda()) {
    const int que = Azar(3);
    if (que == 2) {
      if (IrAPagina(PaginaDatos::NomAsg))
        if (auto* r = Marco()->findChild<RejillaDatos*>("DBGridNomAsg")) {
          r->Modelo().Refrescar();
          if (r->Modelo().rowCount() > 0) {
            const int fila = Azar(r->Modelo().rowCount());
            const std::string antes = r->Modelo().Texto(fila, r->Modelo().ColumnaDe("ABREV")).toStdString();
            const std::string valor = CodigoNuevo(Moneda() ? 10 : 4);
            Respuestas();
            if (QWidget* editor = AbrirCelda(r, fila, "ABREV")) {
              p.texto += "asignatura «" + antes + "» := «" + valor + "»; ";
              Teclear(editor, Q(valor), true);
              for (int l : LineasEnUso())
                if (Utf8(M().ListaAsig[l].Asig) == antes || Utf8(M().ListaAsig[l].Asig) == valor) p.nombradas.insert(l);
            }
          }
        }
    } else {
      const TipoRecurso t = que == 0 ? TipoRecurso::Grupo : TipoRecurso::Aula;
      const std::optional<Ficha> f = IrAFicha(t, Azar(6));
      QWidget* caja = f && f->ficha ? f->ficha->Caja("ABREV") : nullptr;
      if (caja && caja->isEnabled() && f->id >= 0) {
        const std::string valor = CodigoNuevo(Moneda() ? 10 : 4);
        p.texto += std::string(NombreRecurso(t)) + " «" + Codigo(t, f->id) + "» := «" + valor + "»; ";
        const std::set<int32_t> suyas = LineasDe(t, f->id);
        p.nombradas.insert(suyas.begin(), suyas.end());
        Respuestas();
        Clic(caja, caja->rect().center());
        Teclear(caja, Q(valor), true);
      }
    }
  }
  // The export through the window's command; the wizard that would start
  // the tool is closed, and the tool runs here as the wizard would start it.
  QAction& exportar = ventana_->Accion(Comando::MExportar);
  if (!exportar.isEnabled()) {
    p.texto += "exportar no está habilitado";
    return;
  }
  const auto alEjecutar = dialogos_->alEjecutar;
  bool asistente = false;
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (qobject_cast<::vardes::intercambio::ui::TFormAsistenteExportar*>(d)) {
      asistente = true;
      return int(QDialog::Rejected);
    }
    return alEjecutar(d);
  };
  dialogos_->respuestas.assign(8, Respuesta::Si);
  exportar.trigger();
  Procesar();
  dialogos_->alEjecutar = alEjecutar;
  if (!asistente) {
    p.texto += "no se exportó";
    return;
  }
  std::string resumen;
  for (std::string& f : RevisarYedra(vtemp, xml, resumen))
    excepciones_.push_back("La exportación a Yedra: " + std::move(f));
  p.texto += "exportado a Yedra: " + resumen;
}

// --------------------------------------------------------------------------- the week under what is held apart

std::string Paseo::ClaveLinea(int l) {
  const TAsig& a = M().ListaAsig[l];
  std::string s;
  auto campo = [&s](std::string_view v) { s.append(text::trimRight(v)).push_back('\x1f'); };
  campo(text::fieldView(a.Asig));
  campo(text::fieldView(a.Grup));
  campo(text::fieldView(a.Prof));
  for (const auto& aula : a.Aula) campo(text::fieldView(aula));
  campo(text::fieldView(a.Activ));
  campo(text::fieldView(a.NHoras));
  campo(text::fieldView(a.Sesi));
  campo(text::fieldView(a.SesiCon));
  for (int n : {int(a.Edificio), int(a.NAlum), int(a.Tipo), int(a.NCon), int(a.NConFlex), int(a.NivelCon)})
    campo(std::to_string(n));
  return s;
}

std::map<int, std::string> Paseo::LineasNuevas(const std::vector<int>& antes) {
  std::map<int, std::string> v;
  for (int l : LineasEnUso())
    if (!std::binary_search(antes.begin(), antes.end(), l)) v[l] = ClaveLinea(l);
  return v;
}

Paseo::CeldaEscolar Paseo::Escolar(int celda) {
  const int porDia = std::max(1, M().CeldasDia());
  const int d = celda / porDia, f = celda % porDia;
  const std::array<int, 7> semana = DiasDeLaSemana(ventana_->Config, M().Dias);
  return {d >= 0 && d < 7 ? semana[static_cast<std::size_t>(d)] : -1, IdentHora(ventana_->Config, f / 2), f % 2};
}

std::string Paseo::TextoEscolar(const CeldaEscolar& c) {
  static const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
  return std::string(c.dia >= 0 && c.dia < 7 ? kDias[c.dia] : "día sin nombre") + " a la hora de identidad " +
         std::to_string(c.hora) + (c.mitad ? " y media" : "");
}

std::multiset<Paseo::CeldaEscolar> Paseo::CeldasEscolares(int linea) {
  // Every half-hour cell its placed sessions cover: the same whole hours or
  // half hours.
  std::multiset<CeldaEscolar> v;
  for (int i = 0; i <= M().UltimaSesion; ++i) {
    const TSesion& x = M().ListaSesiones[i];
    if (SesionReal(x) && x.IndAsig == linea && x.Inicio >= 0)
      for (int k = 0; k < std::max<int>(1, x.Duracion); ++k) v.insert(Escolar(x.Inicio + k));
  }
  return v;
}

void Paseo::JuzgarVuelta(int linea, const std::multiset<CeldaEscolar>& antes, const std::string& nombre,
                         const std::string& que) {
  std::multiset<CeldaEscolar> quedan = antes;
  for (const CeldaEscolar& c : CeldasEscolares(linea)) {
    auto it = quedan.find(c);
    if (it == quedan.end())
      excepciones_.push_back("Tras " + que + ", la " + Linea(linea) + " vuelve al " + TextoEscolar(c) +
                             ", donde no estaba.");
    else
      quedan.erase(it);
  }
  // What did not come back is named by a message of the step.
  std::string mensajes = mensajes_;
  for (std::size_t k = cajasPaso_; k < dialogos_->cajas.size(); ++k)
    mensajes += dialogos_->cajas[k].texto.toStdString() + "\n";
  if (!quedan.empty() && mensajes.find(nombre) == std::string::npos)
    excepciones_.push_back("Tras " + que + ", la " + Linea(linea) + " vuelve sin " + std::to_string(quedan.size()) +
                           " de sus " + std::to_string(antes.size()) + " medias horas de clase (la del " +
                           TextoEscolar(*quedan.begin()) + ") y ningún mensaje la nombra.");
}

bool Paseo::ClicCruce(int32_t linea, int32_t profe, int32_t grupo) {
  auto* tabla = Marco() ? Marco()->findChild<QTableView*>("OvcTablePGA") : nullptr;
  auto* pagina = Marco() ? Marco()->findChild<TPaginaPGA*>() : nullptr;
  if (!tabla || !pagina || !tabla->model()) return false;
  const CuadroPGA& c = pagina->Cuadro();
  std::vector<std::pair<int, int>> celdas;
  for (int r = 1; r <= c.NumFilas(); ++r)
    for (int k = 1; k <= c.NumColumnas(); ++k) {
      const bool vale = profe != VACIO ? c.EntidadFila(r) == profe && c.EntidadColumna(k) == grupo
                        : linea < 0    ? c.Celda(r, k) != VACIO
                                       : c.Celda(r, k) == linea;
      if (vale) celdas.push_back({r, k});
    }
  if (celdas.empty()) return false;
  const auto [r, k] = Uno(celdas);
  Clic(tabla->viewport(), Centro(tabla, tabla->model()->index(r - 1, k - 1)));
  return pagina->FilaPGA() == r && pagina->ColumnaPGA() == k;
}

std::string Paseo::CambiarSemana(int como) {
  static const char* const kBotones[] = {"BInsertarHora", "BEliminarHora", "BInsertarDia", "BEliminarDia"};
  if (!ventana_->Accion(Comando::MParametrosGenerales).isEnabled()) return "Parámetros generales deshabilitado";
  std::string texto;
  int vistas = 0;
  dialogos_->respuestas.assign(12, Respuesta::Si);
  const auto anterior = dialogos_->alEjecutar;
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* e = qobject_cast<TFormModifEstructHorario*>(d)) {
      auto* combo = e->findChild<QComboBox*>(como < 2 ? "CBHora" : "CBDia");
      if (combo && combo->count()) combo->setCurrentIndex(Azar(combo->count()));
      texto = std::string(kBotones[como]) + " " + (combo ? combo->currentText().toStdString() : std::string());
      if (auto* b = e->findChild<QPushButton*>(kBotones[como]); b && b->isEnabled()) b->click();
      return d->result();
    }
    if (d->objectName() == "FormParaGen") {
      // Shown again after a refusal: left as it is.
      if (vistas++ > 0) return 2;
      auto* dias = d->findChild<QSpinBox*>("EdDias");
      auto* horas = d->findChild<QSpinBox*>("EdHoras");
      auto* medias = d->findChild<QCheckBox*>("CBMediasHoras");
      if (como < 4) {
        if (auto* b = d->findChild<QPushButton*>("BEstructHor"); b && b->isEnabled()) b->click();
        return d->result() == 1 ? 1 : 2;
      }
      if (como == 4 && horas) {
        horas->setValue(horas->value() + (Moneda() || horas->value() <= 1 ? 1 : -1));
        texto = "Horas " + std::to_string(horas->value());
      } else if (como == 5 && dias) {
        dias->setValue(dias->value() + (Moneda() || dias->value() <= 1 ? 1 : -1));
        texto = "Días " + std::to_string(dias->value());
      } else if (como == 6 && medias) {
        medias->setChecked(!medias->isChecked());
        texto = std::string("medias horas ") + (medias->isChecked() ? "sí" : "no");
      } else {
        texto = "Parámetros generales sin cambios";
      }
      if (auto* b = d->findChild<QPushButton*>("BOK")) b->click();
      return d->result();
    }
    return int(QDialog::Accepted);
  };
  ventana_->Accion(Comando::MParametrosGenerales).trigger();
  Procesar();
  dialogos_->alEjecutar = anterior;
  return texto.empty() ? std::string("Parámetros generales") : texto;
}

void Paseo::PasoCorteYSemana(Paso& p) {
  // The week changes: sessions may move anywhere, but the line held apart
  // comes back only where it stood, by weekday and hour.
  p.todasNombradas = true;
  const int fuente = Azar(4);
  const int como = Azar(fuente == 3 ? 9 : 8);
  std::multiset<CeldaEscolar> celdas;
  std::string nombre, datos;
  int linea = -1;
  TAsig antes{};
  if (fuente < 2) {
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    int fila = -1;
    linea = r ? ElegirFilaLineas(r, fila) : -1;
    if (linea < 0) return;
    // Cut takes the selected rows: the row clicked is selected.
    if (fuente == 0) Clic(r->viewport(), Centro(r, r->currentIndex()), Qt::ControlModifier);
  } else if (fuente == 2) {
    if (!IrAPagina(PaginaDatos::PGA) || !ClicCruce(-1)) return;
    linea = Marco()->findChild<TPaginaPGA*>()->LineaActiva();
  }
  if (fuente < 3) {
    if (linea < 0 || linea >= M().NumAsig) return;
    const Comando c = fuente == 1 ? Comando::MSuprimirLinea : Comando::MCortar;
    antes = M().ListaAsig[linea];
    datos = ClaveLinea(linea);
    celdas = CeldasEscolares(linea);
    nombre = NombreLinea(M(), linea);
    p.texto = std::string("corte y semana: ") + Nombre(c) + " sobre la " + Linea(linea) +
              (fuente == 2 ? " en el cuadro" : "");
    if (!ventana_->Accion(c).isEnabled()) {
      p.texto += " (deshabilitada)";
      return;
    }
    Respuestas();
    ventana_->Accion(c).trigger();
    Procesar();
    if (M().ListaAsig[linea].Id != VACIO) return;
    const std::string cambio = CambiarSemana(como);
    p.texto += ", " + cambio;
    const std::vector<int> antesPegar = LineasEnUso();
    const Comando d = fuente == 1 ? Comando::MRecuperarLinea : Comando::MPegar;
    if (fuente < 2) {
      RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
      int fila = -1;
      if (!r || ElegirFilaLineas(r, fila) < 0) return;
    } else if (antes.IndProfe >= VARIOS || antes.IndGrupo >= VARIOS || !IrAPagina(PaginaDatos::PGA) ||
               !ClicCruce(-1, antes.IndProfe, antes.IndGrupo)) {
      return;
    }
    p.texto += std::string(", ") + Nombre(d);
    if (!ventana_->Accion(d).isEnabled()) {
      excepciones_.push_back("Tras " + cambio + ", " + Nombre(d) + " ya no devuelve la " + Linea(linea) +
                             ": está deshabilitada.");
      return;
    }
    Respuestas();
    ventana_->Accion(d).trigger();
    Procesar();
    int vuelta = -1;
    for (const auto& [l, clave] : LineasNuevas(antesPegar))
      if (clave == datos) vuelta = l;
    if (vuelta < 0) {
      excepciones_.push_back("Tras " + cambio + ", " + Nombre(d) + " no devuelve la " + nombre + ".");
      return;
    }
    JuzgarVuelta(vuelta, celdas, nombre, std::string(Nombre(c)) + ", " + cambio + " y " + Nombre(d));
    return;
  }
  // A class cut on the timetable with Ctrl+X waits in "Sesión almacenada".
  const std::vector<int> colocadas = SesionesColocadas();
  if (colocadas.empty()) return;
  int s = Uno(colocadas);
  int columna = 0, fila = 0;
  RejillaHorario* r = MostrarSesion(s, columna, fila);
  if (!r) return;
  linea = M().ListaSesiones[s].IndAsig;
  nombre = NombreLinea(M(), linea);
  celdas = CeldasEscolares(linea);
  const int grupo = GrupoEfectivo(M().ListaSesiones[s]);
  Clic(r->viewport(), r->RectCelda(columna, fila).center());
  r->setFocus();
  Respuestas();
  QTest::keyClick(r, Qt::Key_X, Qt::ControlModifier);
  Procesar();
  const CeldaEscolar propia = Escolar(M().ListaSesiones[s].Inicio);
  const int cortada = M().SesionEditada;
  if (cortada < 0 || cortada > M().UltimaSesion || M().ListaSesiones[cortada].Inicio >= 0) return;
  std::multiset<CeldaEscolar> quedan = CeldasEscolares(linea), fuera = celdas;
  for (const CeldaEscolar& c : quedan) fuera.erase(fuera.find(c));
  p.texto = "corte y semana: Ctrl+X sobre la sesión " + std::to_string(s) + " de la " + Linea(linea);
  std::string cambio;
  if (como == 8) {
    cambio = "un segundo marco";
    if (ventana_->Accion(Comando::MMarcoSoluciones).isEnabled()) ventana_->Accion(Comando::MMarcoSoluciones).trigger();
    Procesar();
  } else {
    cambio = CambiarSemana(como);
  }
  p.texto += ", " + cambio;
  const int ahora = M().SesionEditada;
  if (ahora < 0 || ahora > M().UltimaSesion || !SesionReal(M().ListaSesiones[ahora]) ||
      M().ListaSesiones[ahora].IndAsig != linea || M().ListaSesiones[ahora].Inicio >= 0) {
    excepciones_.push_back("Tras " + cambio + ", la clase de la " + Linea(linea) +
                           " cortada con Ctrl+X ya no es la sesión almacenada: Ctrl+V no la pone y nada lo dice.");
    return;
  }
  // Put back where it stood, when its weekday and hour are still in the week,
  // from the main window as the user goes back to it.
  if (fuera.empty() || grupo < 0) return;
  int destino = -1;
  for (int c = 0; c < M().CeldasSemana() && destino < 0; ++c)
    if (Escolar(c) == propia) destino = c;
  if (destino < 0) return;
  if (QApplication::activeWindow() != ventana_.get()) {
    ventana_->activateWindow();
    QApplication::setActiveWindow(ventana_.get());
    Procesar();
  }
  TMarcoSoluc* marco = Soluc();
  if (!marco || !marco->isVisible()) return;
  QTabBar* pestanas = marco->PageControl->tabBar();
  if (VISTA_GRUPO - 1 >= pestanas->count()) return;
  Clic(pestanas, pestanas->tabRect(VISTA_GRUPO - 1).center());
  marco->SeguirEntidad(TipoRecurso::Grupo, text::fieldView(M().ListaGrupos[grupo].Abrev));
  Procesar();
  RejillaHorario* rejilla = marco->RejillaActual();
  if (!rejilla || marco->VistaActual != VISTA_GRUPO) return;
  const int cd = M().CeldasDia();
  Clic(rejilla->viewport(), rejilla->RectCelda(destino / cd + 1, destino % cd / 2 + 1).center());
  dialogos_->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormVerCambios*>(d)) {
      if (f->BPoner && f->BPoner->isVisible() && f->BPoner->isEnabled()) {
        f->BPoner->click();
        return d->result();
      }
      return 2;
    }
    return int(QDialog::Rejected);
  };
  rejilla->setFocus();
  Respuestas();
  QTest::keyClick(rejilla, Qt::Key_V, Qt::ControlModifier);
  Procesar();
  p.texto += ", Ctrl+V";
  JuzgarVuelta(linea, celdas, nombre, "Ctrl+X, " + cambio + " y Ctrl+V");
}

void Paseo::PasoCorteEntreRejillas(Paso& p) {
  const bool desdeCruce = Moneda(), cortar = Moneda();
  const Comando c = cortar ? Comando::MCortar : Comando::MCopiar;
  int linea = -1;
  if (desdeCruce) {
    if (!IrAPagina(PaginaDatos::PGA) || !ClicCruce(-1)) return;
    linea = Marco()->findChild<TPaginaPGA*>()->LineaActiva();
  } else {
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    int fila = -1;
    linea = r ? ElegirFilaLineas(r, fila) : -1;
    if (linea >= 0) Clic(r->viewport(), Centro(r, r->currentIndex()), Qt::ControlModifier);
  }
  if (linea < 0 || linea >= M().NumAsig || !ventana_->Accion(c).isEnabled()) return;
  const TAsig antes = M().ListaAsig[linea];
  const std::string datos = ClaveLinea(linea);
  p.texto = std::string("entre rejillas: ") + Nombre(c) + " de la " + Linea(linea) +
            (desdeCruce ? " en el cuadro, pegar en la rejilla de líneas" : " en la rejilla, pegar en el cuadro");
  p.nombradas.insert(linea);
  Respuestas();
  ventana_->Accion(c).trigger();
  Procesar();
  if (desdeCruce) {
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    int fila = -1;
    if (!r || ElegirFilaLineas(r, fila) < 0) return;
  } else if (antes.IndProfe >= VARIOS || antes.IndGrupo >= VARIOS || !IrAPagina(PaginaDatos::PGA) ||
             !ClicCruce(-1, antes.IndProfe, antes.IndGrupo)) {
    return;
  }
  if (!ventana_->Accion(Comando::MPegar).isEnabled()) {
    excepciones_.push_back(std::string("Tras ") + Nombre(c) + " de la " + Linea(linea) +
                           (desdeCruce ? " en el cuadro, Pegar no está habilitada en la rejilla de líneas."
                                       : " en la rejilla de líneas, Pegar no está habilitada en el cuadro."));
    return;
  }
  const std::vector<int> antesPegar = LineasEnUso();
  Respuestas();
  ventana_->Accion(Comando::MPegar).trigger();
  Procesar();
  for (const auto& [l, clave] : LineasNuevas(antesPegar)) {
    p.nombradas.insert(l);
    if (clave != datos)
      excepciones_.push_back("Pegar tras " + std::string(Nombre(c)) + " de la " + Linea(linea) +
                             " pega otra línea: la " + Linea(l) + ".");
  }
}

void Paseo::PasoAtajoConRaton(Paso& p) {
  const struct {
    Qt::Key tecla;
    const char* nombre;
  } teclas[] = {{Qt::Key_U, "Ctrl+U"}, {Qt::Key_D, "Ctrl+D"}, {Qt::Key_Escape, "Esc"}};
  const auto& t = teclas[Azar(3)];
  auto pulsar = [&](QWidget* w) {
    QTest::keyClick(w, t.tecla, t.tecla == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
    Procesar();
  };
  auto clic = [&](QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    Procesar();
  };
  Respuestas();
  const int donde = Azar(5);
  if (donde == 0) {
    // A box of the cross table's strip over a cell's line.
    if (!IrAPagina(PaginaDatos::PGA) || !ClicCruce(-1)) return;
    auto* pagina = Marco()->findChild<TPaginaPGA*>();
    const int32_t linea = pagina->LineaActiva();
    const char* const cajas[] = {"EdSesion", "EdNHoras", "EdNAlum", "EdSesicon", "EdNCon"};
    const char* nombreCaja = cajas[Azar(5)];
    auto* caja = pagina->findChild<QLineEdit*>(nombreCaja);
    if (!caja || !caja->isVisible() || !caja->isEnabled() || linea == VACIO) return;
    p.nombradas.insert(linea);
    clic(caja);
    const QString mostrado = caja->text();
    caja->end(false);
    Teclas(caja, "1");
    const QString tecleado = caja->text();
    p.texto = std::string(t.nombre) + " en la caja " + nombreCaja + " del cuadro, «" + mostrado.toStdString() +
              "» tecleado «" + tecleado.toStdString() + "», sobre la " + Linea(linea);
    pulsar(caja);
    if (t.tecla == Qt::Key_Escape && caja->text() != mostrado)
      excepciones_.push_back("Esc en la caja " + std::string(nombreCaja) + " del cuadro deja «" +
                             caja->text().toStdString() + "»; la línea tiene «" + mostrado.toStdString() + "».");
    if (t.tecla != Qt::Key_Escape && caja->text() != tecleado)
      excepciones_.push_back(std::string(t.nombre) + " en la caja " + nombreCaja + " del cuadro cambia «" +
                             tecleado.toStdString() + "» por «" + caja->text().toStdString() + "».");
    // Left with Tab: the box's text goes to the line.
    if (caja->hasFocus()) QTest::keyClick(caja, Qt::Key_Tab);
    Procesar();
    return;
  }
  if (donde == 1) {
    // A cell of the lines grid being edited.
    RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
    int fila = -1;
    const int linea = r ? ElegirFilaLineas(r, fila) : -1;
    if (linea < 0) return;
    const char* const campos[] = {"NALUM", "SESI", "NHORAS", "ASIG"};
    const std::string campo = campos[Azar(4)];
    QWidget* editor = AbrirCelda(r, fila, campo);
    auto* l = qobject_cast<QLineEdit*>(editor);
    if (!l) {
      if (auto* combo = qobject_cast<QComboBox*>(editor)) l = combo->lineEdit();
    }
    if (!l) return;
    p.nombradas.insert(linea);
    const QString mostrado = l->text();
    const QString valor = campo == "NALUM"    ? QString::number(10 + Azar(40))
                          : campo == "SESI"   ? "11"
                          : campo == "NHORAS" ? "2"
                                              : mostrado;
    l->selectAll();
    Teclas(l, valor);
    const QString tecleado = l->text();
    p.texto = std::string(t.nombre) + " en la celda " + campo + " en edición de la " + Linea(linea) + ", «" +
              mostrado.toStdString() + "» tecleado «" + tecleado.toStdString() + "»";
    const std::vector<int> antes = LineasEnUso();
    QPointer<QLineEdit> caja = l;
    pulsar(l);
    for (int x : LineasEnUso())
      if (!std::binary_search(antes.begin(), antes.end(), x)) p.nombradas.insert(x);
    if (caja && caja->isVisible() && t.tecla == Qt::Key_U && caja->text() != tecleado)
      excepciones_.push_back("Ctrl+U en la celda " + campo + " en edición cambia «" + tecleado.toStdString() +
                             "» por «" + caja->text().toStdString() + "».");
    // Ctrl+D duplicates the line as typed.
    if (t.tecla == Qt::Key_D && campo != "ASIG" && (!caja || !caja->isVisible())) {
      const TAsig& a = M().ListaAsig[linea];
      const std::string ahora = campo == "NALUM"  ? std::to_string(a.NAlum)
                                : campo == "SESI" ? Utf8(a.Sesi)
                                                  : Utf8(a.NHoras);
      if (a.Id != VACIO && ahora != tecleado.toStdString())
        excepciones_.push_back("Ctrl+D en la celda " + campo + " en edición pierde lo tecleado «" +
                               tecleado.toStdString() + "»: la " + Linea(linea) + " tiene «" + ahora + "».");
    }
    return;
  }
  if (donde == 2) {
    // A line of "Texto libre" of the session inspector.
    const std::vector<int> colocadas = SesionesColocadas();
    if (colocadas.empty()) return;
    int columna = 0, fila = 0;
    int s = Uno(colocadas);
    RejillaHorario* r = MostrarSesion(s, columna, fila);
    if (!r) return;
    Clic(r->viewport(), r->RectCelda(columna, fila).center());
    QWidget* inspector = ventana_->findChild<QWidget*>("FormInfoSesion");
    auto* paginas = inspector ? inspector->findChild<QTabWidget*>("PageControl") : nullptr;
    if (!paginas || !inspector->isVisible()) return;
    QWidget* tab = paginas->findChild<QWidget*>("TabTextoLibre");
    const int i = tab ? paginas->indexOf(tab) : -1;
    if (i < 0) return;
    Clic(paginas->tabBar(), paginas->tabBar()->tabRect(i).center());
    auto* combo = tab->findChild<QComboBox*>("DBLookupComboDlgTexto" + QString::number(1 + Azar(3)));
    if (!combo || !combo->isVisible() || !combo->lineEdit()) return;
    QLineEdit* l = combo->lineEdit();
    clic(l);
    Teclas(l, "Texto");
    const QString tecleado = l->text();
    p.texto = std::string(t.nombre) + " en la caja " + combo->objectName().toStdString() + " de Texto libre, «" +
              tecleado.toStdString() + "»";
    p.mueve = t.tecla == Qt::Key_U;
    QPointer<QLineEdit> caja = l;
    pulsar(l);
    if (caja && caja->isVisible() && t.tecla != Qt::Key_Escape && caja->text() != tecleado)
      excepciones_.push_back(std::string(t.nombre) + " en la caja " + combo->objectName().toStdString() +
                             " de Texto libre cambia «" + tecleado.toStdString() + "» por «" +
                             caja->text().toStdString() + "».");
    return;
  }
  if (donde == 3) {
    // A box of a record's form.
    const std::optional<Ficha> f = IrAFicha(TipoAlAzar(), Azar(5));
    if (!f || !f->ficha || f->id < 0) return;
    auto* l = qobject_cast<QLineEdit*>(f->ficha->Caja(Moneda() ? "NOMBRE" : "ABREV"));
    if (!l || !l->isEnabled() || !l->isVisible()) return;
    clic(l);
    const QString mostrado = l->text();
    l->end(false);
    Teclas(l, "Q");
    const QString tecleado = l->text();
    p.texto =
        std::string(t.nombre) + " en la caja " + l->objectName().toStdString() + " «" + tecleado.toStdString() + "»";
    p.nombradas = LineasDe(f->tipo, f->id);
    QPointer<QLineEdit> caja = l;
    pulsar(l);
    if (caja && caja->isVisible()) {
      if (t.tecla == Qt::Key_Escape && caja->text() != mostrado)
        excepciones_.push_back("Esc en la caja " + l->objectName().toStdString() + " deja «" +
                               caja->text().toStdString() + "» y el registro tiene «" + mostrado.toStdString() + "».");
      if (t.tecla == Qt::Key_U && caja->text() != tecleado)
        excepciones_.push_back("Ctrl+U en la caja " + l->objectName().toStdString() + " cambia «" +
                               tecleado.toStdString() + "» por «" + caja->text().toStdString() + "».");
    }
    return;
  }
  // The availability panel's buttons, pressed and released with the mouse.
  TFormPref* panel = nullptr;
  const std::vector<RejillaPref*> rejillas = RejillasPref(panel);
  if (!panel || rejillas.empty()) return;
  RejillaPref* rejilla = Uno(rejillas);
  // The grid's corner, outside its cells, takes the focus and paints nothing.
  Clic(rejilla, QPoint(2, 2));
  const char* const botones[] = {"BCopiar", "BCortar"};
  const char* nombre = botones[Azar(2)];
  auto* b = panel->findChild<QPushButton*>(nombre);
  auto* pegar = panel->findChild<QPushButton*>("BPegar");
  if (!b || !pegar || !b->isEnabled()) return;
  p.texto =
      std::string("botón ") + nombre + " del panel de disponibilidad, rejilla " + rejilla->objectName().toStdString();
  QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
  Procesar();
  const bool habilitado = b->isEnabled();
  QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
  Procesar();
  if (!habilitado || !pegar->isEnabled())
    excepciones_.push_back(std::string("El botón ") + nombre + " del panel de disponibilidad" +
                           (habilitado ? " no deja Pegar habilitado" : " se apaga al pulsarlo") +
                           ": un clic no hace nada.");
  // Pasted over the section of the same grid.
  Clic(rejilla, QPoint(2, 2));
  if (!pegar->isEnabled()) return;
  QTest::mousePress(pegar, Qt::LeftButton, {}, pegar->rect().center());
  Procesar();
  const bool pegarHabilitado = pegar->isEnabled();
  QTest::mouseRelease(pegar, Qt::LeftButton, {}, pegar->rect().center());
  Procesar();
  p.texto += " y Pegar";
  if (!pegarHabilitado) excepciones_.push_back("El botón Pegar del panel de disponibilidad se apaga al pulsarlo.");
}

void Paseo::PasoSesionesVacias(Paso& p) {
  std::vector<int> colocadas;
  const ColocacionLineas c = Colocacion(M());
  for (const auto& [l, inicios] : c.Inicios)
    if (!inicios.empty() && l >= 0 && l < M().NumAsig && M().ListaAsig[l].Id != VACIO) colocadas.push_back(l);
  if (colocadas.empty()) return;
  const int linea = Uno(colocadas);
  p.nombradas.insert(linea);
  Respuestas();
  if (Moneda()) {
    if (!IrAPagina(PaginaDatos::PGA) || !ClicCruce(linea)) return;
    auto* caja = Marco()->findChild<TPaginaPGA*>()->findChild<QLineEdit*>("EdSesion");
    if (!caja || !caja->isEnabled()) return;
    p.texto = "sesiones vacías en el cuadro: la " + Linea(linea);
    Clic(caja, caja->rect().center());
    Teclear(caja, "", false);
    return;
  }
  RejillaDatos* r = RejillaEn(PaginaDatos::Asig, "DBGridAsig");
  if (!r) return;
  int fila = -1;
  for (int i = 0; i < r->Tabla().rowCount(); ++i)
    if (r->Tabla().rowAt(i).asInt("ID") == linea) fila = i;
  if (fila < 0) return;
  QWidget* editor = AbrirCelda(r, fila, "SESI");
  if (!editor) return;
  p.texto = "sesiones vacías en la rejilla de líneas: la " + Linea(linea);
  Teclear(editor, "", true);
}

void Paseo::PasoHoraYVuelta(Paso& p) {
  p.todasNombradas = true;
  if (!ventana_->Accion(Comando::MParametrosGenerales).isEnabled() || M().Horas >= MAX_HORAS) return;
  // Every line's blocks as they stand: the first cell and the length.
  auto bloques = [&] {
    std::map<int32_t, std::multiset<std::pair<int, int>>> v;
    for (int i = 0; i <= M().UltimaSesion; ++i) {
      const TSesion& x = M().ListaSesiones[i];
      if (SesionReal(x) && x.Inicio >= 0 && x.PosBloque == 0)
        v[x.IndAsig].insert({x.Inicio, x.LongBloque * x.Duracion});
    }
    return v;
  };
  const auto antes = bloques();
  const int hora = Azar(M().Horas + 1);
  static const char* const kBotones[] = {"BInsertarHora", "BEliminarHora"};
  std::size_t cajas = 0;
  for (int k = 0; k < 2; ++k) {
    int vistas = 0;
    cajas = dialogos_->cajas.size();
    dialogos_->respuestas.assign(12, Respuesta::Si);
    dialogos_->alEjecutar = [&](QDialog* d) {
      if (auto* e = qobject_cast<TFormModifEstructHorario*>(d)) {
        auto* combo = e->findChild<QComboBox*>("CBHora");
        if (combo && hora < combo->count()) combo->setCurrentIndex(hora);
        if (auto* b = e->findChild<QPushButton*>(kBotones[k]); b && b->isEnabled()) b->click();
        return d->result();
      }
      if (d->objectName() == "FormParaGen") {
        if (vistas++ > 0) return 2;
        if (auto* b = d->findChild<QPushButton*>("BEstructHor"); b && b->isEnabled()) b->click();
        return d->result() == 1 ? 1 : 2;
      }
      return int(QDialog::Accepted);
    };
    ventana_->Accion(Comando::MParametrosGenerales).trigger();
    Procesar();
  }
  p.texto = "hora " + std::to_string(hora + 1) + " insertada y eliminada";
  // The week is as it was: every class stands as it stood, its blocks whole,
  // or the deletion's messages name the line.
  std::string mensajes;
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k) mensajes += dialogos_->cajas[k].texto.toStdString();
  const auto despues = bloques();
  for (const auto& [l, b] : antes) {
    const auto it = despues.find(l);
    if (it != despues.end() && it->second == b) continue;
    if (l >= M().NumAsig || M().ListaAsig[l].Id == VACIO || mensajes.find(NombreLinea(M(), l)) != std::string::npos)
      continue;
    excepciones_.push_back("Tras insertar y eliminar la hora " + std::to_string(hora + 1) + ", la " + Linea(l) +
                           " no tiene los bloques que tenía y ningún mensaje la nombra.");
  }
}

// --------------------------------------------------------------------------- checks

std::vector<std::string> Paseo::Dias() {
  return DiasDe(ventana_->Config, M().Dias);
}

bool Paseo::TomarFirmaSiEscrito() {
  const std::string archivo = ventana_->ArchivoDatos();
  std::error_code ec;
  // A data set with no file yet (new, merged) differs from no saved one.
  sinArchivo_ = archivo.empty() || !fs::is_regular_file(archivo, ec);
  if (sinArchivo_) return true;
  const auto sello = fs::last_write_time(archivo, ec);
  const auto tam = fs::file_size(archivo, ec);
  // A file read again unchanged is opened again: a data set without settings
  // of its own takes the ones in use then.
  const int lecturas = ventana_->Sesion->Lecturas();
  if (archivo == archivoFirma_ && sello == selloFirma_ && tam == tamFirma_ && lecturas == lecturasFirma_) return false;
  // The data set as the file was opened or saved: what it holds now.
  lecturasFirma_ = lecturas;
  archivoFirma_ = archivo;
  selloFirma_ = sello;
  tamFirma_ = tam;
  firmaGuardada_ = FirmaDatos(M());
  ajustesGuardados_ = AjustesVistos();
  return true;
}

std::string Paseo::AjustesVistos() {
  // The window's own choices (its grid font, "Sincro") as a save takes them.
  Configuracion c = ventana_->Config;
  ventana_->TomarConfigVentana(c);
  return FirmaAjustes(c, M());
}

bool Paseo::Difiere(bool* ajustes) {
  if (ajustes) *ajustes = false;
  if (TomarFirmaSiEscrito()) return false;
  if (ajustes) *ajustes = AjustesVistos() != ajustesGuardados_;
  return FirmaDatos(M()) != firmaGuardada_;
}

std::vector<std::string> Paseo::Comprobar(const Paso& p, const FotoRevision& antes, bool difiereAntes,
                                          bool sinArchivoAntes) {
  std::vector<std::string> faltas = excepciones_;
  excepciones_.clear();
  Modelo& m = M();
  for (std::string& f : ComprobarTablas()) faltas.push_back(std::move(f));
  if (o_.ReaperturaCadaPaso || p.tipo == TipoPaso::SalvarReabrir) {
    const fs::path carpeta = datos_ / "integridad";
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    for (const HallazgoIntegridad& h : ComprobarReapertura(m, ventana_->Config, carpeta)) faltas.push_back(h.texto);
  }
  PasoRevisado r;
  r.libre = p.mueve || p.todasNombradas;
  r.reemplaza = p.reemplaza;
  r.mensajes = mensajes_;
  r.dias = Dias();
  r.recuperadas = p.recuperadas;
  r.reasigna = p.reasigna;
  r.mueveAMano = p.tipo == TipoPaso::MoverAMano;
  r.estructura = p.todasNombradas;
  for (const HallazgoRevision& h : RevisarPaso(m, antes, r)) faltas.push_back(h.texto);
  // The week is one "Parámetros generales" takes on OK as it stands: days,
  // hours and limits in range, the cuts in order inside the day.
  switch (const FalloParametros f = ValidarParametros(m, ParametrosDe(m))) {
    case FalloParametros::DiasFuera:
    case FalloParametros::HorasFuera:
    case FalloParametros::LimitesFuera:
    case FalloParametros::CortesNoAcumulados:
    case FalloParametros::CortesFueraDelDia: {
      std::string cortes;
      for (int32_t c : m.Cortes) cortes += (cortes.empty() ? "" : ", ") + std::to_string(c);
      faltas.push_back("La semana queda como «Parámetros generales» no la toma (" + std::to_string(m.Dias) + " días, " +
                       std::to_string(m.Horas) + " horas, cortes " + cortes + "): " + TextoDeFallo(f).Texto);
      break;
    }
    default:
      break;
  }
  // What the user changed is marked as changed, and only that; a way out
  // asks to save exactly then.
  const bool difiere = Difiere();
  for (const HallazgoRevision& h : RevisarMarca(m, difiere)) faltas.push_back(h.texto);
  if (!p.salida.empty() && !sinArchivoAntes) {
    const bool pregunto = mensajes_.find("modificado. ¿Salvar?") != std::string::npos;
    for (const HallazgoRevision& h : RevisarSalida(difiereAntes, pregunto, p.salida))
      faltas.push_back(h.texto + (!difiereAntes && !marcaSinCambio_.empty()
                                      ? " La marca de cambios la puso el paso " + marcaSinCambio_ + "."
                                      : std::string()));
  }
  // The step that raised the change flag over nothing, for the way out that
  // asks about it.
  if (!difiere && !sinArchivo_ && (m.DatosModificados || m.SolucionModificada)) {
    if (marcaSinCambio_.empty()) marcaSinCambio_ = std::to_string(numeroPaso_) + " (" + p.texto + ")";
  } else {
    marcaSinCambio_.clear();
  }
  return faltas;
}

void Paseo::CorrerGeneracion(TFormGenerar& g) {
  ++corridas_;
  g.Gen().IniciarAzar(o_.Semilla);
  g.Gen().Ajustes.Parametros.TiempoParada = 0;
  g.Gen().Ajustes.Ventana.TiempoParada = 0;
  // A run stopped to resume later (a second at the least) is stopped for
  // good while it waits, as a user presses "Parar", or left with "Salir".
  QTimer parar;
  int esperas = 0;
  QObject::connect(&parar, &QTimer::timeout, [&] {
    const auto& e = g.Gen().Estado;
    esperas = e.HoraParada != 0 && !e.Terminada ? esperas + 1 : 0;
    if (esperas < 3) return;
    // The window is not on the screen (the dialogs' double runs it): its
    // buttons are those it has not hidden.
    if (!g.BParar->isHidden() && g.BParar->isEnabled())
      g.BParar->click();
    else if (!g.BSalir->isHidden() && g.BSalir->isEnabled())
      g.BSalir->click();
  });
  parar.start(100);
  // Now and then the window is left before its run.
  if (g.BGenerar->isEnabled() && Azar(4) != 0) g.BGenerar->click();
  parar.stop();
  if (!g.BSalir->isHidden()) g.BSalir->click();
}

int Paseo::AceptarONo(QDialog* d) {
  const bool aceptar = Moneda();
  QAbstractButton* ok = nullptr;
  if (auto* caja = d->findChild<QDialogButtonBox*>()) ok = caja->button(QDialogButtonBox::Ok);
  if (!ok)
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      const QString n = b->objectName();
      if (n == "BOK" || n == "BAceptar" || n == "OKBtn" || n == "BitBtnOK") ok = b;
    }
  const std::string nombre = d->metaObject()->className() + std::string(" ") + d->objectName().toStdString();
  if (!aceptar || !ok || !ok->isEnabled()) {
    dialogosVistos_.push_back(nombre + " cancelado");
    return int(QDialog::Rejected);
  }
  dialogosVistos_.push_back(nombre + " aceptado");
  const QPointer<QDialog> sigue = d;
  ok->click();
  Procesar();
  return sigue ? sigue->result() : int(QDialog::Accepted);
}

bool Paseo::DarPaso(int n, TipoPaso tipo, ResultadoPaseo& r) {
  numeroPaso_ = n;
  Paso p;
  p.tipo = tipo;
  // The user works in the main window: a floating solution window opened
  // before does not keep the keyboard.
  if (ventana_ && QApplication::activeWindow() != ventana_.get()) {
    ventana_->activateWindow();
    QApplication::setActiveWindow(ventana_.get());
    Procesar();
  }
  const FotoRevision antes = FotografiarRevision(M(), Dias());
  const CodigosPorSlot codigosAntes = CodigosRegistros();
  // The week as the step finds it: a line it deletes keeps its cells by
  // weekday and hour, whatever the step does to the week after.
  const int unidadAntes = M().UnidadSesion();
  std::vector<CeldaEscolar> escolarAntes;
  for (int c = 0; c < M().CeldasSemana(); ++c) escolarAntes.push_back(Escolar(c));
  bool ajustesAntes = false;
  const bool difiereAntes = Difiere(&ajustesAntes) || ajustesAntes;
  const bool sinArchivoAntes = sinArchivo_;
  mensajes_.clear();
  dialogos_->alVer = [this](QDialog* d) { mensajes_ += TextoDialogo(d) + "\n"; };
  // The run window of any command runs to its end with the walk's luck.
  dialogos_->alEjecutar = [this](QDialog* d) {
    if (auto* g = qobject_cast<TFormGenerar*>(d)) {
      CorrerGeneracion(*g);
      return int(QDialog::Rejected);
    }
    return AceptarONo(d);
  };
  fueraDeDobles_.clear();
  dialogosVistos_.clear();
  faltasPaso_.clear();
  const std::size_t cajas = dialogos_->cajas.size();
  cajasPaso_ = cajas;
  switch (p.tipo) {
    case TipoPaso::Orden:
      PasoOrden(p);
      break;
    case TipoPaso::OrdenEdicion:
      PasoOrden(p);
      break;
    case TipoPaso::Generar:
      PasoGenerar(p);
      break;
    case TipoPaso::CeldaLinea:
      PasoCeldaLinea(p);
      break;
    case TipoPaso::FichaRegistro:
      PasoFicha(p);
      break;
    case TipoPaso::NombreAsig:
      PasoNombreAsig(p);
      break;
    case TipoPaso::CodigoAjeno:
      PasoCodigoAjeno(p);
      break;
    case TipoPaso::BorrarRegistro:
      PasoBorrarRegistro(p);
      break;
    case TipoPaso::LineaNueva:
      PasoLineaNueva(p);
      break;
    case TipoPaso::SuprimirLinea:
      PasoSuprimirLinea(p);
      break;
    case TipoPaso::CortarPegar:
      PasoCortarPegar(p);
      break;
    case TipoPaso::Cruce:
      PasoCruce(p);
      break;
    case TipoPaso::Disponibilidad:
      PasoDisponibilidad(p);
      break;
    case TipoPaso::Estructura:
      PasoEstructura(p);
      break;
    case TipoPaso::CabidaAula:
      PasoCabidaAula(p);
      break;
    case TipoPaso::MoverAMano:
      PasoMoverAMano(p);
      break;
    case TipoPaso::BotonSolucion:
      PasoBotonSolucion(p);
      break;
    case TipoPaso::SalvarReabrir:
      PasoSalvarReabrir(p);
      break;
    case TipoPaso::TecleoSinConfirmar:
      PasoTecleoSinConfirmar(p);
      break;
    case TipoPaso::EntrarHorario:
      PasoEntrarHorario(p);
      break;
    case TipoPaso::CeldaConexion:
      PasoCeldaConexion(p);
      break;
    case TipoPaso::ReemplazarTodo:
      PasoReemplazarTodo(p);
      break;
    case TipoPaso::AulaPatron:
      PasoAulaPatron(p);
      break;
    case TipoPaso::DialogoLleno:
      PasoDialogoLleno(p);
      break;
    case TipoPaso::SegundoMarco:
      PasoSegundoMarco(p);
      break;
    case TipoPaso::AtajoEnCaja:
      PasoAtajoEnCaja(p);
      break;
    case TipoPaso::CorteDiferido:
      PasoCorteDiferido(p);
      break;
    case TipoPaso::TeclaDisponibilidad:
      PasoTeclaDisponibilidad(p);
      break;
    case TipoPaso::ComentarioDatos:
      PasoComentarioDatos(p);
      break;
    case TipoPaso::ReasignarSesion:
      PasoReasignarSesion(p);
      break;
    case TipoPaso::Combinar:
      PasoCombinar(p);
      break;
    case TipoPaso::Departamento:
      PasoDepartamento(p);
      break;
    case TipoPaso::ImprimirHorario:
      PasoImprimirHorario(p);
      break;
    case TipoPaso::ValoresFuera:
      PasoValoresFuera(p);
      break;
    case TipoPaso::CambioIdioma:
      PasoCambioIdioma(p);
      break;
    case TipoPaso::Comentarios:
      PasoComentarios(p);
      break;
    case TipoPaso::CodigosEditor:
      PasoCodigosEditor(p);
      break;
    case TipoPaso::ExportarYedra:
      PasoExportarYedra(p);
      break;
    case TipoPaso::DigitoSesiones:
      PasoDigitoSesiones(p);
      break;
    case TipoPaso::OrdenarRegistros:
      PasoOrdenarRegistros(p);
      break;
    case TipoPaso::ConexionFlexible:
      PasoConexionFlexible(p);
      break;
    case TipoPaso::Intercambiar:
      PasoIntercambiar(p);
      break;
    case TipoPaso::Permutar:
      PasoPermutar(p);
      break;
    case TipoPaso::AulaAmpliada:
      PasoAulaAmpliada(p);
      break;
    case TipoPaso::CapacidadAula:
      PasoCapacidadAula(p);
      break;
    case TipoPaso::CombinarSolapados:
      PasoCombinarSolapados(p);
      break;
    case TipoPaso::CorteYSemana:
      PasoCorteYSemana(p);
      break;
    case TipoPaso::CorteEntreRejillas:
      PasoCorteEntreRejillas(p);
      break;
    case TipoPaso::AtajoConRaton:
      PasoAtajoConRaton(p);
      break;
    case TipoPaso::SesionesVacias:
      PasoSesionesVacias(p);
      break;
    case TipoPaso::HoraYVuelta:
      PasoHoraYVuelta(p);
      break;
  }
  dialogos_->alEjecutar = nullptr;
  dialogos_->alVer = nullptr;
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k)
    mensajes_ += dialogos_->cajas[k].texto.toStdString() + "\n";
  if (p.texto.empty()) p.texto = std::string(NombreTipo(p.tipo)) + ": sin efecto";
  // A rebuild after this step may rebuild the lines edited before it.
  if (!p.mueve && !p.reemplaza) p.nombradas.insert(pendientes_.begin(), pendientes_.end());
  std::string registro = p.texto;
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k)
    registro += "\n      [" + dialogos_->cajas[k].texto.toStdString() + "]";
  for (const std::string& f : fueraDeDobles_) registro += "\n      [diálogo sin doble: " + f + "]";
  for (const std::string& f : dialogosVistos_) registro += "\n      [diálogo " + f + "]";
  if (o_.Registro) o_.Registro(n, registro);
  r.Pasos = n;
  // Lines brought back may take the cells they had when they left.
  {
    const FotoRevision despues = FotografiarRevision(M());
    for (const auto& [l, datos] : despues.lineas)
      if (!antes.lineas.count(l))
        if (auto it = apartadas_.find(DatosSinSemana(datos)); it != apartadas_.end())
          p.recuperadas[l] = IniciosEnLaSemana(it->second);
  }
  std::vector<std::string> faltas = Comprobar(p, antes, difiereAntes, sinArchivoAntes);
  faltas.insert(faltas.end(), faltasPaso_.begin(), faltasPaso_.end());
  // A box that says sessions were taken off names them.
  for (std::size_t k = cajas; k < dialogos_->cajas.size(); ++k)
    if (const std::string t = dialogos_->cajas[k].texto.toStdString();
        t.starts_with("Se han quitado algunas sesiones") && t.find("\n  ") == std::string::npos)
      faltas.push_back("Un aviso dice que se han quitado sesiones y no nombra ninguna.");
  if (!ventana_ || !ventana_->isVisible()) faltas.push_back("La ventana principal se ha cerrado.");
  if (!faltas.empty()) {
    r.Fallo = FalloPaseo{n, registro, faltas};
    return false;
  }
  ladoDatos_ = !EnElHorario(tipo) && tipo != TipoPaso::EntrarHorario;
  // What left the data, with its cells. Another data set in place empties
  // the program's deposits; a way out declined (an open cancelled) keeps
  // them, and what they hold comes back as it left.
  if (p.reemplaza) {
    PortapapelesLineas* d = ventana_->PortapapelesDatos();
    if (!d || (d->Cortadas.Filas() == 0 && d->Suprimida.Filas() == 0)) apartadas_.clear();
  }
  RenombrarApartadas(codigosAntes);
  for (const auto& [l, datos] : antes.lineas)
    if (l >= M().NumAsig || M().ListaAsig[l].Id == VACIO) {
      std::multiset<CeldaEscolar>& celdas = apartadas_[DatosSinSemana(datos)];
      celdas.clear();
      if (const auto it = antes.colocacion.Inicios.find(l); it != antes.colocacion.Inicios.end())
        for (int32_t inicio : it->second)
          for (int k = 0; k < unidadAntes; ++k)
            if (inicio + k >= 0 && inicio + k < static_cast<int>(escolarAntes.size()))
              celdas.insert(escolarAntes[static_cast<std::size_t>(inicio + k)]);
    }
  // What is still to be rebuilt.
  if (p.reemplaza || M().SesionesAlDia)
    pendientes_.clear();
  else
    pendientes_.insert(p.nombradas.begin(), p.nombradas.end());
  return true;
}

Paseo::CodigosPorSlot Paseo::CodigosRegistros() {
  CodigosPorSlot v;
  const Modelo& m = M();
  for (int i = 0; i < std::clamp(m.NumNomAsg, 0, MaxNomAsg); ++i)
    v[0].push_back(m.ListaNomAsg[i].Id == VACIO ? std::string() : std::string(text::fieldView(m.ListaNomAsg[i].Abrev)));
  std::size_t k = 0;
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula}) {
    ++k;
    for (int i = 0; i < std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t)); ++i)
      v[k].push_back(m.Lista(t)[i].Id == VACIO ? std::string() : std::string(text::fieldView(m.Lista(t)[i].Abrev)));
  }
  return v;
}

std::vector<int32_t> Paseo::IniciosEnLaSemana(const std::multiset<CeldaEscolar>& celdas) {
  // A class starts at the start of its unit: a whole hour held in whole
  // hours is two half hours after "Usar medias horas", as placed classes are.
  std::vector<int32_t> v;
  const int unidad = std::max(1, M().UnidadSesion());
  for (int c = 0; c < M().CeldasSemana(); c += unidad)
    for (std::size_t k = celdas.count(Escolar(c)); k > 0; --k) v.push_back(c);
  return v;
}

// The fields of a line's data (as the check writes them, separated by 0x1F)
// that name records by code: subject and activity; teacher; group; rooms.
void Paseo::RenombrarApartadas(const CodigosPorSlot& antes) {
  if (apartadas_.empty()) return;
  const CodigosPorSlot ahora = CodigosRegistros();
  static const std::vector<int> campos[4] = {{0, 8}, {2}, {1}, {3, 4, 5, 6, 7}};
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t i = 0; i < antes[k].size() && i < ahora[k].size(); ++i) {
      const std::string &viejo = antes[k][i], &nuevo = ahora[k][i];
      if (viejo.empty() || nuevo.empty() || viejo == nuevo) continue;
      // The old code named this record only when no record before it had it.
      if (std::find(antes[k].begin(), antes[k].begin() + static_cast<std::ptrdiff_t>(i), viejo) !=
          antes[k].begin() + static_cast<std::ptrdiff_t>(i))
        continue;
      std::map<std::string, std::multiset<CeldaEscolar>> renombradas;
      for (auto& [datos, celdas] : apartadas_) {
        std::vector<std::string> f;
        std::size_t desde = 0;
        for (std::size_t p; (p = datos.find('\x1f', desde)) != std::string::npos; desde = p + 1)
          f.push_back(datos.substr(desde, p - desde));
        const std::string resto = datos.substr(desde);
        for (int c : campos[k])
          if (static_cast<std::size_t>(c) < f.size() && f[static_cast<std::size_t>(c)] == viejo)
            f[static_cast<std::size_t>(c)] = nuevo;
        std::string clave;
        for (const std::string& x : f) clave += x + '\x1f';
        renombradas[clave + resto] = std::move(celdas);
      }
      apartadas_ = std::move(renombradas);
    }
}

std::vector<std::string> Paseo::ComprobarTablas() {
  std::vector<std::string> faltas;
  // The cross table edits the model's lines and writes them into the lines
  // table when its page is left.
  if (!Marco() || !ventana_->DataMod || Marco()->PaginaActual() == PaginaDatos::PGA) return faltas;
  TDataMod& dm = *ventana_->DataMod;
  const Modelo& m = M();
  // A line's subject "." (a new line's mark) or "-" in the table is a line
  // without subject, as the row readers take it.
  auto vacio = [](std::string_view x) { return x.empty() || x == "." || x == "-"; };
  auto igual = [&](std::string_view tabla, std::string_view modelo) {
    tabla = text::trimRight(tabla);
    modelo = text::trimRight(modelo);
    return tabla == modelo || (vacio(tabla) && vacio(modelo));
  };
  // Every row names its slot; every record in use has its row.
  auto comparar = [&](TablaDatos& componente, const char* que, int num, auto&& enUso, auto&& campos) {
    const fs::path ruta = componente.Ruta();
    if (!dbf::Table::exists(ruta)) return;
    dbf::Table t(ruta);
    std::set<int> vistos;
    for (t.first(); !t.eof() && faltas.size() < 20; t.next()) {
      const long long id = t.field("ID").asInt();
      // The indeterminate teacher or room ("*") has a row of its own.
      if (id == VARIOS) continue;
      // A blank row the frame offers to type into is no record yet.
      bool blanca = true;
      for (const auto& [campo, valor] : campos(0)) blanca = blanca && igual(t.field(campo).asString(), "");
      if (blanca && (id < 0 || id >= num || !enUso(static_cast<int>(id)))) continue;
      if (id < 0 || id >= num || !enUso(static_cast<int>(id))) {
        faltas.push_back(std::string("La tabla de ") + que + " tiene una fila del registro " + std::to_string(id) +
                         ", que no está en los datos.");
        continue;
      }
      vistos.insert(static_cast<int>(id));
      for (const auto& [campo, valor] : campos(static_cast<int>(id)))
        if (!igual(t.field(campo).asString(), valor))
          faltas.push_back(std::string("La tabla de ") + que + " dice " + campo + " «" +
                           Utf8(t.field(campo).asString()) + "» en la fila del registro " + std::to_string(id) +
                           " y los datos «" + Utf8(valor) + "».");
    }
    for (int i = 0; i < num && faltas.size() < 20; ++i)
      if (enUso(i) && !vistos.count(i))
        faltas.push_back(std::string("La tabla de ") + que + " no tiene fila del registro " + std::to_string(i) + ".");
  };
  using Campos = std::vector<std::pair<const char*, std::string_view>>;
  comparar(
      dm.TablaAsig, "líneas", m.NumAsig, [&](int i) { return m.ListaAsig[i].Id != VACIO; },
      [&](int i) {
        const TAsig& a = m.ListaAsig[i];
        return Campos{{"ASIG", text::fieldView(a.Asig)},     {"GRUP", text::fieldView(a.Grup)},
                      {"PROF", text::fieldView(a.Prof)},     {"AULA0", text::fieldView(a.Aula[0])},
                      {"AULA1", text::fieldView(a.Aula[1])}, {"SESI", text::fieldView(a.Sesi)}};
      });
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula}) {
    TablaDatos& c = t == TipoRecurso::Profe ? dm.TablaProf : t == TipoRecurso::Grupo ? dm.TablaGrup : dm.TablaAula;
    comparar(
        c,
        t == TipoRecurso::Profe   ? "profesores"
        : t == TipoRecurso::Grupo ? "grupos"
                                  : "aulas",
        m.NumRecursos(t), [&](int i) { return m.Lista(t)[i].Id != VACIO; },
        [&](int i) {
          return Campos{{"ABREV", text::fieldView(m.Lista(t)[i].Abrev)}};
        });
  }
  comparar(
      dm.TablaNomAsg, "nombres de asignatura", m.NumNomAsg, [&](int i) { return m.ListaNomAsg[i].Id != VACIO; },
      [&](int i) {
        return Campos{{"ABREV", text::fieldView(m.ListaNomAsg[i].Abrev)}};
      });
  return faltas;
}

ResultadoPaseo Paseo::Andar() {
  ResultadoPaseo r;
  avisoAnterior_ = vardes::ui::Aplicacion::AvisoFallo();
  vardes::ui::Aplicacion::AvisoFallo() = [this](const QString&, const QString& texto) {
    excepciones_.push_back("Un manejador de eventos lanzó una excepción: " + texto.toStdString());
  };
  PrepararCarpeta();
  AbrirVentana();
  // What was saved is the data set as the file was written, not as a step
  // left it after its save (a save asked before a run or a new solution).
  TrasPasoEscrituraConjunto = [this](int paso) {
    if (paso == 4) TomarFirmaSiEscrito();
  };
  // Dialogs shown without the doubles are answered No / closed, and noted.
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [this] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    fueraDeDobles_.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
    if (auto* caja = qobject_cast<QMessageBox*>(w)) {
      if (QAbstractButton* no = caja->button(QMessageBox::No))
        no->click();
      else
        caja->reject();
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      d->reject();
    }
  });
  vigia.start(200);
  {
    Paso inicio;
    inicio.texto = "abrir la escuela";
    inicio.reconstruye = false;
    inicio.mueve = true;
    std::vector<std::string> faltas = Comprobar(inicio, FotografiarRevision(M(), Dias()), false, false);
    if (M().DatosAbiertos != 1) faltas.push_back("La escuela no se abrió.");
    if (!faltas.empty()) {
      r.Fallo = FalloPaseo{0, inicio.texto, faltas};
      return r;
    }
  }
  for (int n = 1; n <= o_.Pasos; ++n) {
    const TipoPaso tipo = ElegirTipo();
    // The timetable is entered before it is worked on (the sessions are
    // rebuilt then when the data changed), as a step of its own.
    if (EnElHorario(tipo) && (ladoDatos_ || M().SesionesAlDia == 0) && !o_.Excluidos.count(TipoPaso::EntrarHorario)) {
      if (!DarPaso(n, TipoPaso::EntrarHorario, r)) return r;
      if (++n > o_.Pasos) break;
    }
    if (!DarPaso(n, tipo, r)) return r;
    // After an edit of the data the timetable is looked at, now and then.
    if (EditaDatos(tipo) && Moneda() && !o_.Excluidos.count(TipoPaso::EntrarHorario) && n < o_.Pasos) {
      if (!DarPaso(++n, TipoPaso::EntrarHorario, r)) return r;
    }
  }
  return r;
}

}  // namespace

const char* NombreTipo(TipoPaso t) {
  return kTipos[static_cast<int>(t)].nombre;
}

std::set<TipoPaso> ExcluidosPorDefecto() {
  std::set<TipoPaso> fuera = {TipoPaso::Departamento};
  for (int k = NUM_TIPOS_PRIMEROS; k < NUM_TIPOS_PASO; ++k) fuera.insert(static_cast<TipoPaso>(k));
  return fuera;
}

int PesoTipo(TipoPaso t) {
  return kTipos[static_cast<int>(t)].peso;
}

std::optional<TipoPaso> TipoDeNombre(const std::string& nombre) {
  for (int k = 0; k < NUM_TIPOS_PASO; ++k)
    if (text::equalsNoCase1252(nombre, kTipos[k].nombre)) return static_cast<TipoPaso>(k);
  return std::nullopt;
}

ResultadoPaseo Pasear(const OpcionesPaseo& o, const fs::path& programa, const fs::path& datos) {
  Paseo paseo(o, programa, datos);
  return paseo.Andar();
}

std::string TextoFallo(const OpcionesPaseo& o, const FalloPaseo& f) {
  std::ostringstream s;
  s << "Semilla " << o.Semilla << ", paso " << f.Paso << ": " << f.Texto << "\n";
  for (const std::string& x : f.Faltas) s << "  - " << x << "\n";
  s << "Para repetirlo: bench_paseo --seed " << o.Semilla << " --steps " << f.Paso;
  // The kinds taken, when fewer than those left out.
  if (2 * static_cast<int>(o.Excluidos.size()) > NUM_TIPOS_PASO) {
    std::string solo;
    for (int k = 0; k < NUM_TIPOS_PASO; ++k)
      if (!o.Excluidos.count(static_cast<TipoPaso>(k)))
        solo += (solo.empty() ? "" : ",") + std::string(kTipos[k].nombre);
    s << " --only " << solo;
  } else {
    s << " --all";
    for (TipoPaso t : o.Excluidos) s << " --exclude " << NombreTipo(t);
  }
  s << "\n";
  return s.str();
}

}  // namespace vardes::ui::paseo
