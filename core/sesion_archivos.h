#pragma once
// The file commands of the generator without windows: new, open, recent files,
// save, save as, the old solution file of an old data set, kept states, the
// automatic backup, the program settings file and the remembered data folder
// of "Vardewin.ini". The main window and the tests drive it; everything it
// needs from windows (questions, messages, file dialogs, status line, the
// data-entry and solution frames, the working tables) comes through
// AnfitrionArchivos.
//
// A data set is read into a model of its own and takes the place of the
// current one only when the read succeeded: a refused file changes neither the
// model, the settings, the working tables, the recent files nor the file that
// later saves write to. Only a save to the data set's own file clears the
// modified flags; copies (kept states, backups) leave them as they are.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/configuracion.h"
#include "core/conjunto_datos.h"
#include "core/mensajes.h"
#include "core/modelo.h"
#include "core/respaldo.h"
#include "platform/files.h"

namespace vardes {

// What the file commands ask of the windows. Every method has a default that
// does nothing (questions answer No, dialogs are cancelled), so tests override
// only what they look at.
class AnfitrionArchivos {
 public:
  virtual ~AnfitrionArchivos() = default;

  // A message by key with its Spanish default (UTF-8, line breaks made).
  // The default looks the key up in the open language file.
  virtual std::string Traducir(const char* clave, const char* defecto);
  virtual void Mensaje(TituloMensaje, IconoMensaje, const std::string&) {}
  virtual Respuesta Preguntar(TituloMensaje, BotonesPregunta, const std::string&) { return Respuesta::No; }

  // File dialogs; nothing when cancelled.
  virtual std::optional<std::filesystem::path> ElegirArchivoDatos(const std::filesystem::path& /*carpeta*/) {
    return std::nullopt;
  }
  virtual std::optional<std::filesystem::path> ElegirArchivoGuardar(const std::filesystem::path& /*carpeta*/,
                                                                    const std::filesystem::path& /*actual*/,
                                                                    const std::string& /*nombreDatos*/) {
    return std::nullopt;
  }
  virtual std::optional<std::filesystem::path> ElegirSolucion(const std::filesystem::path& /*carpeta*/,
                                                              const std::string& /*nombreDatos*/) {
    return std::nullopt;
  }

  // Status line (panel 0; empty clears it, with the normal cursor) and the
  // progress meter.
  virtual void Estado(const std::string&) {}
  virtual void Progreso(int) {}

  // Windows: every data window, or only the solution windows, closed before
  // the data set is replaced; the data-entry and solution frames opened; the
  // caption; the recent-files menus; the panel sizes of a new data set.
  virtual void CerrarVentanas() {}
  // Pages that keep typed text until they are left put it in the model
  // before the data set is written.
  virtual void AntesDeGuardar() {}
  // What the user typed and has not confirmed yet (a grid cell or a box being
  // edited) goes into the data set: before a command saves, replaces or
  // restores it, so that the save and the question about saving know of it.
  virtual void EntregarTecleado() {}
  virtual void CerrarVentanasSolucion() {}
  virtual void AbrirMarcoDatos() {}
  virtual void AbrirMarcoSoluc() {}
  virtual void ActualizarTitulo() {}
  virtual void HistoriaCambiada() {}
  virtual void PanelesNuevos() {}

  // Working tables: recreated empty; filled from the model after a data set
  // was read, with the departments and cell-text lines the read collected;
  // cell-text lines added after an old solution was read.
  virtual void RecrearTablas() {}
  virtual void TablasDesdeModelo(const Modelo&, const ResultadoLectura&) {}
  virtual void AnadirTextosCelda(const std::vector<std::string>&) {}

  // The general-parameters dialog of a new data set (shown again while it
  // asks to be), and the new-solution command after a data set was opened
  // without a solution.
  virtual void ParametrosGenerales() {}
  virtual void NuevaSolucion() {}

  // The settings the main window shows (the "Sincro" check box, the grid
  // font): shown after either settings file was read and taken into the
  // settings before either is written.
  virtual void ConfigLeida(const Configuracion&) {}
  virtual void ConfigDeVentana(Configuracion&) {}

  // The generation window exists (no backup then).
  virtual bool GeneracionAbierta() { return false; }
  // The clock of the backup, in whole seconds, and the current folder.
  virtual int64_t Ahora();
  virtual std::filesystem::path CarpetaActual();
};

// The state of a data set just made (new, imported): open, with an empty
// solution, nothing modified, the keys still to be assigned.
void EstadoDatosNuevos(Modelo& m);

class SesionArchivos {
 public:
  // `carpetaPrograma`: the program folder, home of "VARDEWIN.CFG" and
  // "Vardewin.ini". The backup clock starts now.
  SesionArchivos(Modelo& modelo, Configuracion& config, AnfitrionArchivos& anfitrion,
                 std::filesystem::path carpetaPrograma);
  ~SesionArchivos();

  // The file every later save writes to (empty before any data set), its
  // name without folder and extension, and the data folder.
  const std::filesystem::path& ArchivoDatos() const { return archivoDatos_; }
  // Data sets read so far: a file read again unchanged counts too.
  int Lecturas() const { return lecturas_; }
  std::string NombreDatos() const;
  std::filesystem::path CarpetaDatos() const;
  // The data set's part of the settings (ImagenAjustesDeDatos: day names,
  // hour rows, cell layouts...; ImagenEleccionesDeDatos: automatic
  // reorganisation, weights, template, backup, grid font) differs from the
  // one its file was read or saved with. Such a change is part of the data
  // set's: it is asked about and saved with it, never written on its own.
  bool AjustesCambiados() const;
  // Marks the data set modified when its settings changed.
  void AnotarAjustes();
  // The last old solution file chosen.
  const std::filesystem::path& ArchivoSolucion() const { return archivoSolucion_; }

  // The main window's size, for the panel sizes the settings keep.
  void FijarVentana(const DimensionesVentana& v) { ventana_ = v; }

  // Program settings: read at start (defaults when missing), written at exit.
  void LeerConfigPrograma();
  bool SalvarConfigPrograma();

  // The recent files, newest first (captions of the menu items).
  std::vector<std::string> Historia() const;

  // The data folder remembered in "Vardewin.ini" (the program folder when
  // none is), and writing it.
  std::filesystem::path CarpetaDatosIni() const;
  void EscribirCarpetaDatosIni();

  // Commands. Each returns true when it did what it was asked.
  bool Nuevo();
  bool Abrir();                                          // asks for the file
  bool AbrirArchivo(const std::filesystem::path& ruta);  // after the dialog
  bool AbrirReciente(const std::string& entrada);        // a recent-files caption
  bool Guardar();
  bool GuardarComo();  // asks for the name
  bool GuardarComoArchivo(const std::filesystem::path& ruta);
  bool AbrirSolucionAntigua();  // asks for the old solution file

  // Kept states.
  bool GuardarEstado();
  std::vector<std::string> LineasEstados() const;
  bool RecuperarEstado(int numero);
  void BorrarEstados(int numero);  // one state, or -1 for all

  // The idle check of the automatic backup; true when a backup was written.
  bool CopiaAutomatica();
  // A backup of the data set to `ruta` (the idle one, the run window's at the
  // end of a run), with its settings file, which marks both as the backup's
  // own: 1 written; 0 not written because a file there is not the backup's
  // own (the data set open, a recent one, a school's, one it cannot vouch
  // for), told once by name, after which the backup stays off until its
  // name changes; -1 the write failed.
  int Respaldar(const std::filesystem::path& ruta);
  const RelojRespaldo& Reloj() const { return reloj_; }

  // The writer with its question, messages and effects: the data set and
  // its settings file, to `destino` or to the data set's own file when null.
  // 1 when written, else 0.
  int SalvarDatos(const std::filesystem::path* destino = nullptr);
  // Reads a data-set file and, on success, makes it the current data set.
  // 1 when loaded, else 0 (with its message shown).
  int Leer(const std::filesystem::path& ruta);

  // Before a command replaces the data set: when the data set or its
  // solution changed, asks whether to save. False when the command must stop
  // (Cancel, or a save that did not happen).
  bool PreguntarGuardar(BotonesPregunta botones);

  // Import and merge: the data set in memory gets no file of its own yet;
  // it is named "anonimo.dat", with the current signature, in the data
  // folder that "Vardewin.ini" names (an import) or, with `enCarpetaActual`,
  // in the data folder in use (a merge).
  void NombrarNuevo(bool enCarpetaActual = false);

 private:
  std::string T(const char* clave, const char* defecto) const;
  void Error(const char* clave, const char* defecto);
  // An error message by key, with the file and the reason below it.
  void ErrorArchivo(const char* clave, const char* defecto, const std::filesystem::path& ruta,
                    const std::string& motivo);
  // The message of a read that failed, with the file and the reader's reason.
  void MensajeLectura(const ResultadoLectura& r, const std::filesystem::path& ruta);
  bool ExtensionDat(const std::filesystem::path& ruta);
  void DespuesDeAbrir();
  // The data set's own file and its settings file as this program last
  // read or wrote them, and the question before a save over either changed
  // since by someone else (a copy put back, another program).
  void TomarHuella();
  bool CambiadoFuera();
  // Before a save over a settings file that could not be read whole (not a
  // settings file, cut short) when the data set was opened: false when the
  // user does not want it replaced.
  bool ReemplazarIlegibles();
  // False, told once by name, when a backup to `ruta` would replace a file
  // that is not the backup's own; the backup is then off for that file.
  bool RespaldoPermitido(const std::filesystem::path& ruta);

  void SincronizarConfig();
  // The data set's settings as its file now has them.
  void TomarAjustes();
  // True when the data set's file is the one last read or written and, read
  // back, says what the data set says (ImagenSignificado), with the same
  // settings: nothing is left to save.
  bool IgualQueSuArchivo();
  std::filesystem::path RutaIni() const;

  Modelo& m_;
  Configuracion& config_;
  AnfitrionArchivos& h_;
  std::filesystem::path carpetaPrograma_;
  std::filesystem::path archivoDatos_;
  int lecturas_ = 0;
  bool nombreElegido_ = false;  // saving under a name the user has just chosen
  std::filesystem::path rutaHuella_;
  files::FileStamp huella_, huellaAjustes_;  // the data set's file and its settings file
  std::filesystem::path respaldoRechazado_;  // the backup refused to write here
  std::filesystem::path respaldoAbierto_;    // the backup's own file open as the data set, told
  std::string ajustesGuardados_;             // ImagenAjustesDeDatos as read or saved
  std::filesystem::path ajustesIlegibles_;   // the data set's settings file that could not be read whole
  std::string motivoIlegibles_;              // why
  std::filesystem::path archivoSolucion_;
  DimensionesVentana ventana_;
  RelojRespaldo reloj_;
  std::unique_ptr<Modelo> reserva_;  // the scratch model reads go into
};

}  // namespace vardes
