#pragma once
// The automatic organizer: loads the current course from the data folder (its
// subjects, its types and its types in groups, one record per student), places
// the students without a group batch by batch, largest types first (each batch
// into one group with a division and a connection value per optional subject,
// displacing students placed before when it must), and saves the result as the
// course's rows of tipos.dbf and tipgrup.dbf. The search makes no random choice:
// the same data and options give the same result. It runs on the caller's thread
// and reports through its host, whose pump lets "Stop" act.
//
//   Organizador org(anfitrion);
//   if (auto no = org.Cargar(carpeta, tnc, listas, numeracion)) report(*no);
//   ResultadoOrganizar r = org.Organizar(ModoOrganizar::Todos, {});
//   if (r.HayQueGuardar()) org.Guardar(carpeta, tnc, numeracion);
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "organizer/anfitrion_organizador.h"
#include "organizer/organizador_datos.h"
#include "organizer/textos_tipos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

// The three runs: every student ("todos", only while no type is in a group), the
// students without a group ("nocol") or those of the selected types ("uno"); the
// last two keep the placed students where they are.
enum class ModoOrganizar { Todos = 1, NoColocados = 2, Seleccion = 3 };
const char* PalabraOrden(ModoOrganizar modo);

struct OpcionesOrganizar {
  bool Optimos = false;          // "Intentar números óptimos": targets per group and division
  bool SepararOpciones = false;  // "Separar opciones"
};

enum class FinOrganizar {
  Completo,        // every batch was placed
  NoPuedoColocar,  // the run ended at a batch it could not place; the placements before it stay
  Parado,          // stopped by the user (or the caller's time limit); the placements before it stay
  Rechazado,       // the run could not start (too many teachers needed, nothing selected to place)
};

struct ResultadoOrganizar {
  FinOrganizar Fin = FinOrganizar::Completo;
  int Alumnos = 0;    // students of the course
  int Colocados = 0;  // ... in a group at the end
  int Grupos = 0;     // groups holding students
  double Segundos = 0;
  // A stopped run keeps what it placed before the stop; a refused one leaves
  // the saved data as it was.
  bool HayQueGuardar() const { return Fin != FinOrganizar::Rechazado; }
};

class Organizador {
 public:
  explicit Organizador(AnfitrionOrganizador& anfitrion);

  // Loads the course from tipos2.dbf and tipgrup2.dbf (the types window's working
  // copies) with the letters read in `lectura`, and makes its types. The text of
  // a refusal (no types, unknown course, no groups, optional subjects not filled
  // in, or students without any subject, named; too many groups or divisions)
  // when the course cannot be organized.
  std::optional<std::string> Cargar(const fs::path& carpetaDatos, const std::string& tnc, const ListasTipos& listas,
                                    const Numeracion& lectura);

  // One run. Only one per load: the save consumes its arrays.
  ResultadoOrganizar Organizar(ModoOrganizar modo, const OpcionesOrganizar& opciones);
  // "&Parar": the search stops at its next test (from the host's pump).
  void Parar();

  // Writes the run's placements over the course's rows of tipos.dbf and
  // tipgrup.dbf, letters in `escritura`. Both tables are written whole into new
  // files that replace them only when both are complete; on failure (an
  // ErrorGrupos) the stored tables are as they were.
  void Guardar(const fs::path& carpetaDatos, const std::string& tnc, const Numeracion& escritura);

  // The run window's counters.
  int TotalAlumnos() const;
  int SinColocar() const;
  // Whether the course had types in groups when it was loaded ("&Todos" is then not offered).
  bool HayTiposEnGrupos() const { return hayTiposEnGrupos_; }
  const DatosOrganizador& Datos() const { return d_; }

  // --- Steps, public for the tests.

  // Rows per type and the run arrays (AsignaClavOrganizador); false when no type exists.
  bool AsignaClav();
  // Types from the type-in-group records: one per group, option, repeater flag and
  // counted subjects with their divisions and connections.
  void AgruparTipos();
  // The k-th order (0 .. n! - 1) of n positions of an option block.
  static std::vector<int> PermutacionBloque(int n, long long k);

 private:
  // Loading.
  void CargarCurso(const fs::path& carpeta, const std::string& tnc);
  void CargarAsignaturas(const fs::path& carpeta, const std::string& tnc);
  void CargarTiposEnGrupos(const fs::path& carpeta, const std::string& tnc, const Numeracion& lectura);
  void CargarAlumnosSinAsignaturas(const fs::path& carpeta, const std::string& tnc);
  std::optional<std::string> Rechazo() const;
  // Keys of the types: by the counted subjects' places in OptativasCuentan (when
  // types are made), by subject of the course (when rows find their type).
  std::string ClaveAgrupar(const RegTipo& r) const;
  std::string ClaveDeTipo(const RegTipo& t) const;
  static std::string ClaveFila(const FilaAlumno& f);
  void FilasDesdeRegistros();
  void ContarDesdeFilas();
  // Usable divisions of every subject: NDIV less the groups taking it without a division.
  void ContarUtiles();
  // Before a repair run: the class a group has of a subject without a division
  // letter (the save drops a letter that parts nothing) takes a division no
  // group uses, so that students can join it; the save writes it without a
  // letter again, and no other group's students join it.
  void DarDivisionesAClasesSinLetra();
  // Before a repair run, after DarDivisionesAClasesSinLetra: a placed row with
  // a subject in a class that got no division (every division of the subject
  // is taken by other classes) has no class of it, as after a transfer into a
  // group that had none: the row leaves its group and this run places it
  // anew, whatever the mode, or ends naming it as not placed.
  void SacarFilasSinClase();
  bool SinLetraDeOtroGrupo(int s, int dv, int g) const;

  // Run control.
  bool PrepararRecolocacion();
  void ColocarAlumnos();
  bool ColocarLote(int fila);
  int CalcularLote(int fila, int anterior) const;
  void MostrarMemoria();
  void MostrarColocando(int fila, int lote);
  void MostrarNoPuedoColocar(int fila);
  void Informar(int actual);

  // Search.
  NodoArbol NodoDeLote(int fila, int lote) const;
  NivelArbol CreaArbol(int nodos) const;
  bool BuscarColocacion(NivelArbol& nivel, int i, int j, int k, int profundidad);
  int ElegirEstrategia(NodoArbol& nodo, int i, int j, int k, int profundidad, NivelArbol& candidatos, bool reinicio);
  int ProponerDirecta(NodoArbol& nodo, int i, int j, int k);
  struct Posiciones {
    std::vector<int> UltimaDiv, Permutacion;
    // A node without subjects has one proposal per group: whether it was made.
    bool Hecha = false;
    void Reiniciar(int ranuras);
  };
  bool ProponerGrupo(NodoArbol& nodo, int g, int i, int j, int k, const Posiciones* inicio, Posiciones* alcanzado,
                     std::vector<int>& div, std::vector<int>& con);
  bool ProponerBloque(NodoArbol& nodo, int g, const std::vector<int>& bloque, int i, int j, int k,
                      const Posiciones* inicio, Posiciones* alcanzado, std::vector<int>& div, std::vector<int>& con);
  int BuscarDivision(NodoArbol& nodo, int s, int g, int i, int j, int k, int primera, bool desplazando, int nasalum,
                     std::vector<int>& div, std::vector<int>& con, int ranura);
  // Clears the candidate list and adds the unfixed placed rows (of `filas`, or all) that `elegida` accepts.
  int Candidatos(NivelArbol& candidatos, const std::vector<int>* filas,
                 const std::function<bool(const FilaAlumno&)>& elegida) const;
  int DesplazarTipo(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio);
  int DesplazarGrupo(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio);
  int DesplazarAsignatura(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio);
  bool ProponerDesplazando(NodoArbol& nodo, NivelArbol& candidatos, int g, Posiciones& pos, int i, int j, int k);
  int AnadirDesplazado(const FilaAlumno& f, NivelArbol& candidatos, int cuenta) const;
  void ReiniciarTrabajo();
  void AdoptarPropuesta(NodoArbol& nodo, int g, const std::vector<int>& div, const std::vector<int>& con) const;

  // Applying and undoing.
  void Colocar(FilaAlumno& f, int g, const std::vector<int>& div, const std::vector<int>& con);
  void Quitar(FilaAlumno& f);
  void ColocarNodo(const NodoArbol& nodo, bool anterior);
  void QuitarNodo(const NodoArbol& nodo, bool anterior);
  void ReponerArbol(NivelArbol& nivel);
  bool EsDelNodo(const FilaAlumno& f, const NodoArbol& nodo, bool anterior) const;

  // Saving.
  void CompactarTipos();
  void NumerarConexiones();
  void EscribirResultado(const fs::path& carpeta, const std::string& tnc, const Numeracion& escritura) const;

  AnfitrionOrganizador& anfitrion_;
  DatosOrganizador d_;
  std::vector<std::string> optativasCuentan_, noComunesActivos_;
  std::vector<std::string> sinAsignaturas_;  // the names of the course's active students without any subject (UTF-8)
  bool hayTiposEnGrupos_ = false;
  bool cargado_ = false, hayFilas_ = false, corrido_ = false;

  // Run state.
  ModoOrganizar modo_ = ModoOrganizar::Todos;
  OpcionesOrganizar opciones_;
  int kInicial_ = 1;
  int estado_ = 0;  // 0 running, 1 stop
  int filaActual_ = -1;
  int lote_ = 1000;
  long presupuesto_ = 0;
  bool parado_ = false, fallo_ = false;
  std::string textoFallo_;
  unsigned llamadas_ = 0;
  double ultimoBombeo_ = 0;

  // Where each displacement strategy goes on with its next proposal.
  int estrategia_ = 1;
  bool reinicioEstrategia_ = true;
  int grupoTipo_ = 0, tipoTipo_ = 0, grupoGrupo_ = 0, asigAsig_ = 0;
  Posiciones posTipo_, posGrupo_, posAsig_;
  // The rows of each type, by the type's position (the last list: rows without a type).
  std::vector<std::vector<int>> filasDeTipo_;
  std::vector<int> grupoFila_;  // the group of each row, kept with the rows
  // The classes without a division letter a repair run gave a division: (subject, division, group).
  std::vector<std::array<int, 3>> sinLetra_;
};

}  // namespace vardes::grupos
