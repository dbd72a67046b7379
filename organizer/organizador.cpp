// The organizer's runs: batches of students of one type, largest types first,
// each tried under relaxation levels that loosen the checks step by step; the
// texts and counters shown while it runs.
#include "organizer/organizador.h"

#include <algorithm>

#include "organizer/error.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The budget of the search's candidate levels, in bytes; "Memoria ocupada" is what they take of it.
constexpr long MEMORIA_INICIAL = 1048576;
// Least time between two pumps of the host.
constexpr double INTERVALO_BOMBEO = 0.02;

}  // namespace

ResultadoOrganizar Organizador::Organizar(ModoOrganizar modo, const OpcionesOrganizar& opciones) {
  const double inicio = anfitrion_.Ahora();
  modo_ = modo;
  opciones_ = opciones;
  kInicial_ = opciones.Optimos ? 0 : 1;
  estado_ = 0;
  parado_ = fallo_ = false;
  textoFallo_.clear();
  presupuesto_ = MEMORIA_INICIAL;
  llamadas_ = 0;
  ultimoBombeo_ = inicio - INTERVALO_BOMBEO;  // the first test pumps
  ResultadoOrganizar r;
  r.Alumnos = TotalAlumnos();
  bool rechazado = false;
  // What the organizer holds before the run: a refused run changes nothing
  // (no maximum raised for the run, no row read anew), so that another run
  // of the same window starts from the course as it was loaded.
  const DatosOrganizador antes = d_;
  if (modo == ModoOrganizar::Todos) {
    // Everybody is placed anew.
    for (RegTipo& t : d_.TiposEnGrupos) {
      t.GRUPO = -1;
      for (RanuraTipo& s : t.R) s.DIV = s.CON = -1;
    }
    AgruparTipos();
  }
  sinLetra_.clear();
  AsignaClav();
  if (modo == ModoOrganizar::Seleccion &&
      std::none_of(d_.Filas.begin(), d_.Filas.end(), [](const FilaAlumno& f) { return f.SELEC && f.GRUPO < 0; })) {
    // Nothing to place: the course is left as it is, and the user is told why.
    anfitrion_.Mensaje(
        "No hay ningún tipo seleccionado con alumnos sin colocar: seleccione en la lista de tipos los que quiere "
        "colocar antes de pulsar \"Selección\".");
    rechazado = true;
  } else if (modo != ModoOrganizar::Todos && !PrepararRecolocacion()) {
    rechazado = true;
  } else {
    corrido_ = true;
    anfitrion_.Empezar();
    ColocarAlumnos();
    // A run that leaves students of its own without a group never ends as complete.
    if (!parado_ && !fallo_) {
      int sinGrupo = 0;
      for (const FilaAlumno& f : d_.Filas)
        if (f.GRUPO < 0 && (modo_ != ModoOrganizar::Seleccion || f.SELEC)) sinGrupo += f.NALUM;
      if (sinGrupo > 0) {
        fallo_ = true;
        textoFallo_ =
            "\nNO PUEDO COLOCAR: " + CuentaAlumnos(sinGrupo) + (sinGrupo == 1 ? " queda" : " quedan") + " sin grupo \n";
      }
    }
    // The end of every run.
    anfitrion_.Pitido();
    Informar(-1);
    // A batch that could not be placed stays named above the end.
    anfitrion_.Texto(textoFallo_ + " \n* * *   F I N   * * * ");
  }
  filaActual_ = -1;
  r.Fin = rechazado ? FinOrganizar::Rechazado
          : parado_ ? FinOrganizar::Parado
          : fallo_  ? FinOrganizar::NoPuedoColocar
                    : FinOrganizar::Completo;
  for (const FilaAlumno& f : d_.Filas) r.Colocados += f.GRUPO >= 0 ? f.NALUM : 0;
  for (int a : d_.CCurso.AlumnosGrupo) r.Grupos += a > 0 ? 1 : 0;
  r.Segundos = anfitrion_.Ahora() - inicio;
  if (rechazado) {
    d_ = antes;
    sinLetra_.clear();
  }
  return r;
}

void Organizador::Parar() {
  estado_ = 1;
  filaActual_ = -1;
  parado_ = true;
}

bool Organizador::PrepararRecolocacion() {
  DarDivisionesAClasesSinLetra();
  SacarFilasSinClase();
  GuardarLetras(d_);
  PrepararConexiones(d_);
  ContarProfesores(d_);
  for (std::size_t s = 0; s < d_.Asignaturas.size(); ++s)
    if (d_.Asignaturas[s].NPROF < d_.Clav[s].ProfNecesarios) {
      anfitrion_.Mensaje("Imposible generar. Se necesitan demasiados profesores en alguna asignatura");
      return false;
    }
  ValoresDeRecolocacion(d_);
  for (FilaAlumno& f : d_.Filas)
    if (f.GRUPO >= 0) f.Fija = true;
  return true;
}

void Organizador::ColocarAlumnos() {
  lote_ = 1000;
  filaActual_ = static_cast<int>(d_.Filas.size()) - 1;
  estado_ = 0;
  while (filaActual_ >= 0) {
    if (estado_ == 1) {
      MostrarMemoria();
      return;
    }
    const FilaAlumno& f = d_.Filas[static_cast<std::size_t>(filaActual_)];
    if (f.Fija || (modo_ == ModoOrganizar::Seleccion && !f.SELEC)) {
      --filaActual_;
      continue;
    }
    if (!ColocarLote(filaActual_)) return;
  }
}

// One batch at every relaxation level in turn (i, then j, then k, then the
// depth innermost); the run ends at the first batch that no level places.
bool Organizador::ColocarLote(int fila) {
  MostrarMemoria();
  lote_ = CalcularLote(fila, lote_);
  MostrarColocando(fila, lote_);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j)
      for (int k = kInicial_; k <= 1; ++k)
        for (int profundidad = 0; profundidad <= 1; ++profundidad) {
          NivelArbol nivel = CreaArbol(2);
          nivel[0] = NodoDeLote(fila, lote_);
          estado_ = 0;
          if (BuscarColocacion(nivel, i, j, k, profundidad)) {
            filaActual_ -= lote_;
            return true;
          }
          estado_ = 1;
        }
  filaActual_ = fila - lote_;
  if (parado_) return false;
  MostrarNoPuedoColocar(fila);
  fallo_ = true;
  return false;
}

int Organizador::CalcularLote(int fila, int anterior) const {
  const FilaAlumno& f = d_.Filas[static_cast<std::size_t>(fila)];
  int seguidas = 0;
  for (int r = fila; r >= 0 && d_.Filas[static_cast<std::size_t>(r)].Tipo == f.Tipo; --r) ++seguidas;
  const int grupo = opciones_.Optimos ? d_.CCurso.Objetivo : d_.Curso.MAXALUM;
  int asignatura = 1000;
  for (const RanuraFila& r : f.R)
    if (r.Asig >= 0 && d_.A(r.Asig).MAXALUM < asignatura)
      asignatura = opciones_.Optimos ? d_.C(r.Asig).Objetivo : d_.A(r.Asig).MAXALUM;
  int lote = std::min({seguidas, grupo, asignatura});
  const std::size_t encima = static_cast<std::size_t>(fila) + 1;
  if (encima < d_.Filas.size() && d_.Filas[encima].Tipo == f.Tipo) lote = std::min(lote, anterior);
  // A batch always holds a student, whatever limits are set to zero.
  return std::max(1, lote);
}

void Organizador::MostrarMemoria() {
  if (++llamadas_ % 32 != 0) return;
  const double ahora = anfitrion_.Ahora();
  if (ahora - ultimoBombeo_ < INTERVALO_BOMBEO) return;
  ultimoBombeo_ = ahora;
  Informar(filaActual_);
  anfitrion_.Bombear(*this);
}

void Organizador::Informar(int actual) {
  ProgresoOrganizador p;
  p.Total = TotalAlumnos();
  p.Actual = actual < -1 ? 0 : actual + 1;
  p.SinColocar = SinColocar();
  // What the search's candidate levels take now (none once the run is over).
  p.Memoria = actual < 0 ? 0 : MEMORIA_INICIAL - presupuesto_;
  anfitrion_.Progreso(p);
}

namespace {

// "* MAT FRA *": the first three characters of each subject of a row.
std::string AsignaturasDelTipo(const DatosOrganizador& d, const FilaAlumno& f) {
  std::string s = "* ";
  for (const RanuraFila& r : f.R)
    if (r.Asig >= 0) s += text::cp1252ToUtf8(d.A(r.Asig).ASIG.substr(0, 3)) + " ";
  return s + " *";
}

}  // namespace

void Organizador::MostrarColocando(int fila, int lote) {
  const bool regenerando = modo_ != ModoOrganizar::Todos;
  anfitrion_.Texto(
      std::string(regenerando ? "* *   R E G E N E R A N D O   * *\n" : "* *     G E N E R A N D O     * *\n") +
      "* \n Colocando " + CuentaAlumnos(lote) + " del tipo:\n" +
      AsignaturasDelTipo(d_, d_.Filas[static_cast<std::size_t>(fila)]));
  Informar(fila);
}

void Organizador::MostrarNoPuedoColocar(int fila) {
  textoFallo_ = "\nNO PUEDO COLOCAR: " + CuentaAlumnos(lote_) + " del tipo: \n" +
                AsignaturasDelTipo(d_, d_.Filas[static_cast<std::size_t>(fila)]);
  anfitrion_.Texto(textoFallo_);
}

}  // namespace vardes::grupos
