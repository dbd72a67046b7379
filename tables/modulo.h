#pragma once
// The data module: the three databases (folders) of the generator, every table
// component through which the other parts reach the dBase tables, the guard fields
// that tell the table events whether code itself is writing, and the row events
// (new-row defaults, deletion and posting rules) that keep the model consistent
// with the tables whatever editor moves the rows.
//
// The module is created first and lives until the program ends. Its components are
// created closed. The row rules need the model and the data-entry frame's table side
// (MarcoDatosTablas), which connects itself to the module on construction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/semana.h"
#include "platform/dbf/guard.h"
#include "platform/dbf/table.h"

namespace vardes {

namespace fs = std::filesystem;

class MarcoDatosTablas;
struct ColocacionBorrada;
struct Incumplimiento;
struct TAsig;
struct TSesion;

// Messages and questions of the working tables to the user. Texts in and out are
// UTF-8. The defaults answer for a program without windows: the Spanish text,
// no question answered Yes, messages dropped.
struct AvisosTablas {
  virtual ~AvisosTablas() = default;
  // The text of a message key in the current language ("Otros" section).
  virtual std::string Traducir(std::string_view clave, std::string_view defecto) {
    (void)clave;
    return std::string(defecto);
  }
  // A question with Yes and No under the "Atención" title; true for Yes.
  virtual bool PreguntarSiNo(std::string_view texto) {
    (void)texto;
    return false;
  }
  // A warning with an OK button under the "Atención" title.
  virtual void Advertencia(std::string_view texto) { (void)texto; }
};

// A database of the module: a named folder of dBase tables.
struct BaseDatos {
  std::string Nombre;  // "Vardes", "VardesPl", "VardesDepart"
  fs::path Carpeta;
};

// A table component: one cursor on one file of a database, with the index it
// opens on, an optional filter that can be switched off and on, and the row events
// of the module. The events and settings stay when the component is closed.
class TablaDatos {
 public:
  TablaDatos(std::string nombre, const BaseDatos& base, std::string archivo, std::string indice);
  TablaDatos(const TablaDatos&) = delete;
  TablaDatos& operator=(const TablaDatos&) = delete;

  const std::string& Nombre() const { return nombre_; }
  const std::string& Archivo() const { return archivo_; }
  const BaseDatos& Base() const { return *base_; }
  // The file in its database's folder, an existing one found without regard to case.
  fs::path Ruta() const;

  void Open();
  void Close();
  bool Active() const { return tabla_.isOpen(); }

  // The index the component walks by ("" for file order); applied when open.
  const std::string& Indice() const { return indice_; }
  void SetIndice(const std::string& indice);

  // The component's filter: kept while switched off.
  void SetFiltro(dbf::Table::Filter filtro);
  const dbf::Table::Filter& Filtro() const { return filtro_; }
  void SetFiltrado(bool filtrado);
  bool Filtrado() const { return filtrado_; }

  // The component's free number (the data-entry frame keeps the page kind in it).
  int Tag = 0;

  dbf::Table& T() { return tabla_; }
  dbf::Table* operator->() { return &tabla_; }
  dbf::Events& Eventos() { return tabla_.events; }

 private:
  void AplicarFiltro();

  std::string nombre_;
  const BaseDatos* base_;
  std::string archivo_;
  std::string indice_;
  dbf::Table::Filter filtro_;
  bool filtrado_ = false;
  dbf::Table tabla_;
};

class TDataMod {
 public:
  // DataModCreate: the databases point at the program folder, its
  // "plantillas\general" and its "Departamentos"; every component is closed.
  explicit TDataMod(const fs::path& carpetaPrograma);
  // DataModDestroy: closes the tables.
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  fs::path CarpetaPrograma;
  BaseDatos Database;        // "Vardes"
  BaseDatos DatabasePlanti;  // "VardesPl"
  BaseDatos DatabaseDepart;  // "VardesDepart"

  // --- Components of the working tables.
  TablaDatos TablaNomAsg, TablaNomAsgList;
  TablaDatos TablaProf, TablaProfList;
  TablaDatos TablaGrup, TablaGrupList;
  TablaDatos TablaAula, TablaAulaList;
  TablaDatos TablaAsig, TablaAsigEstruct, TablaAsigEditSes;
  TablaDatos TablaAsigProf;
  TablaDatos TablaConex;
  TablaDatos TablaTextosCelda;
  TablaDatos TablaErrores;
  TablaDatos TablaDepart;
  TablaDatos TablaAsigDepart;
  TablaDatos TablaSoluc;
  TablaDatos TablaSinColocar, TablaColocadas, TablaFijas, TablaMarcadas, TablaReasig;
  TablaDatos TablaNoPref, TablaNoProhib, TablaNoAlter;
  TablaDatos TablaInfoProf, TablaProfDisp;
  TablaDatos TablaSTOcup;
  TablaDatos TablaConfGen;
  TablaDatos TablaProfTemp, TablaGrupTemp, TablaAulaTemp, TablaAsigTemp;
  // --- Components of the curriculum template database.
  TablaDatos TablaNomAsgPl, TablaNomAsgPlList;
  TablaDatos TablaNivCurPl, TablaNivCurPlList;
  TablaDatos TablaAsigCurPl;

  // Every component, in declaration order.
  const std::vector<TablaDatos*>& Tablas() const { return tablas_; }
  void CerrarTablas();

  // Input masks the data-entry grids apply, by component and column
  // ("#[#][#]", "*3[#,½]", ... with "½" as the Windows-1252 byte 0xBD).
  const std::map<std::string, std::string>& Mascaras(const TablaDatos& t) const;

  // Empties the file behind the component, keeping its layout and tags. The
  // caller closes every component on that file first; an open one makes the
  // table layer refuse.
  void VaciarTabla(TablaDatos& tabla);

  // --- Guard fields (see the scoped setters below).
  int32_t CopiandoTablas = 0;  // code itself writes rows in bulk: new-row rules stay out
  int32_t Comprobando = 0;     // the data checks walk the tables
  int32_t Sincronizando = 0;   // the grids are being brought to one record
  int32_t RegistroNuevo = -1;  // the slot a running new-row rule gives, -1 when none runs
  int32_t NRegistroNuevo = 0;  // display order for the next new row

  // Scoped settings of the guards: the previous value comes back on every way out.
  [[nodiscard]] dbf::Guard<int32_t> Copiando() { return dbf::Guard<int32_t>(CopiandoTablas, 1); }
  [[nodiscard]] dbf::Guard<int32_t> EnComprobacion() { return dbf::Guard<int32_t>(Comprobando, 1); }
  [[nodiscard]] dbf::Guard<int32_t> EnSincronizacion() { return dbf::Guard<int32_t>(Sincronizando, 1); }

  // Messages of the module and of table creation; null sends them nowhere.
  AvisosTablas* Avisos = nullptr;
  AvisosTablas& Av();
  // The program's settings, which know the week the model's cells belong to
  // (each day's weekday, each hour's identity) and the days' names; null:
  // each day and hour is that of its place.
  const Configuracion* Ajustes = nullptr;

  // --- Row rules; each takes the cursor that fires it and cancels its operation
  // by throwing dbf::Abort. The rules of the template tables are installed with the
  // module; those that keep the model consistent by Conectar.
  void Conectar(MarcoDatosTablas& marco);
  void Desconectar();

  void TablaNomAsgNewRecord(dbf::Table& t);
  void TablaProfNewRecord(dbf::Table& t);
  void TablaGrupNewRecord(dbf::Table& t);
  void TablaAulaNewRecord(dbf::Table& t);
  void TablaAsigNewRecord(dbf::Table& t);
  void TablaAsigEstructNewRecord(dbf::Table& t);
  void TablaAsigProfNewRecord(dbf::Table& t);
  void TablaAsigDepartNewRecord(dbf::Table& t);
  void TablaNomAsgPlNewRecord(dbf::Table& t);
  void TablaAsigCurPlNewRecord(dbf::Table& t);

  void TablaNomAsgBeforeDelete(dbf::Table& t);
  void TablaProfBeforeDelete(dbf::Table& t);
  void TablaGrupBeforeDelete(dbf::Table& t);
  void TablaAulaBeforeDelete(dbf::Table& t);
  void TablaAsigBeforeDelete(dbf::Table& t);
  void TablaAsigEstructBeforeDelete(dbf::Table& t);
  void TablaAsigProfBeforeDelete(dbf::Table& t);
  void TablaAsigDepartBeforeDelete(dbf::Table& t);

  void TablaNivCurPlBeforePost(dbf::Table& t);
  void TablaNomAsgPlBeforePost(dbf::Table& t);
  void TablaAsigCurPlBeforePost(dbf::Table& t);

  // A subject line leaves the data set (its row deleted, or cut on the cross
  // table): its sessions leave the timetable and the line, so that nothing of
  // it stays on the grids or passes to a line that later takes the slot; the
  // sessions of other lines that ran with them (a connection) keep their
  // cells. Where they stood is kept, in the week as it is now, for the line
  // coming back (TomarColocacion), under a mark of its own (TomarMarca); the
  // slot is freed.
  void ApartarLinea(int32_t slot);
  // The mark of the last line set apart since the last call (0: none), which
  // empties it: what holds the line (a deposit's row, the clipboard) keeps
  // it, so that the line comes back with its own cells, whatever other line
  // took its slot and left it since.
  int64_t TomarMarca();
  // A deleted subject line that comes back (Recover line, Duplicate line,
  // Paste of a cut line) into slot `slotNuevo`: its sessions as they were
  // when the line of mark `marca` left, naming the new slot, so that the
  // sessions built for it take their cells again where those are free. A
  // week changed since follows: each session stands at the day of its
  // weekday and the hour of its identity; `fuera` receives, as the week it
  // left named it ("Miércoles (3.0)"), where each session stood that the
  // week has no place for now, and the session comes back unplaced. None
  // when the line that comes back differs from the one that left (but for
  // its teacher and group, `otraCelda`: pasted into another cell of the
  // cross table, it takes its cells where the rules allow). Each kept
  // placement serves once. `incumplidas` receives the breaks of the rules of
  // the data its placed sessions took part in when it left, under the new
  // slot: those the line may keep.
  std::vector<TSesion> TomarColocacion(int64_t marca, int32_t slotNuevo,
                                       std::vector<Incumplimiento>* incumplidas = nullptr,
                                       std::vector<std::string>* fuera = nullptr, bool otraCelda = false);
  // The kept placements forgotten: another data set replaces this one.
  void OlvidarColocaciones();
  // A record's code renamed: `renombrar` gives each kept line (see
  // TomarColocacion) the code its fields name the record by now.
  void RenombrarEnColocaciones(const std::function<void(TAsig&)>& renombrar);

  // The placed sessions of other lines that deleting subject lines took out of
  // the timetable with the deleted lines' rings (the parallel sessions of a
  // connection, when they no longer fit where they ran), each with its line,
  // gathered since the last call, which empties the list.
  std::vector<std::pair<int32_t, int32_t>> TomarSesionesApartadas();
  // The subject lines deleted since the list was last emptied, each in its
  // slot as it was: the lines they were connected with may make other
  // sessions now. Tomar empties the list.
  const std::vector<std::pair<int32_t, TAsig>>& LineasApartadas() const { return lineasApartadas_; }
  std::vector<std::pair<int32_t, TAsig>> TomarLineasApartadas();

  // The week the model's cells belong to now (by Ajustes, or by place).
  SemanaDatos SemanaActual();

 private:
  void InstalarReglasPlantilla();
  // Shared bodies of the rules of teachers, groups and rooms.
  void NuevoRecurso(dbf::Table& t, int tipo);
  void BorrarRecurso(dbf::Table& t, int tipo);
  // The teacher, group or room in `slot` (of kind `tipo`, as an int) leaves
  // the sessions of the lines held apart.
  void QuitarDeColocaciones(int tipo, int slot);
  // The lowest slot below `capacidad` that the model leaves free and no row of the
  // component's file names in ID; -1 when none.
  int SlotLibre(TablaDatos& tabla, int capacidad, const std::function<bool(int)>& libreEnModelo);
  // Abandons an insertion because the array is full, telling the user why.
  [[noreturn]] void ArrayLleno(int capacidad);

  std::vector<TablaDatos*> tablas_;
  std::map<std::string, std::map<std::string, std::string>> mascaras_;
  MarcoDatosTablas* marco_ = nullptr;
  // The placements of deleted lines, by their mark; the last mark given,
  // and the one not taken yet.
  std::map<int64_t, std::shared_ptr<ColocacionBorrada>> colocaciones_;
  int64_t ultimaMarca_ = 0, marcaPorTomar_ = 0;
  std::vector<std::pair<int32_t, int32_t>> apartadas_;
  std::vector<std::pair<int32_t, TAsig>> lineasApartadas_;
};

}  // namespace vardes
