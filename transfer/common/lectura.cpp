/*
 * Loads the requested columns of exchange tables into memory as text and turns cells into checked
 * numbers, session positions and messages for the user. CarpetaIntercambio comes first, as it
 * settles the folder before LeerTabla reads from it. LeerPosicion then checks one row of the
 * solution, and UnirSesiones takes those positions, indexed by row, and joins the rows that follow
 * on from each other. Bad data ends in an ErrorTabla whose text names the table.
 */
#include "transfer/common/lectura.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
#include "platform/text.h"
#include "transfer/common/parada.h"

namespace vardes::transfer {

// The index is valid for each row because LeerTabla stores the cells in the order of campos_. The
// match is exact, case included. Asking for a field that was not requested is a mistake of the
// program and not of the data, hence logic_error.
int TablaLeida::Columna(std::string_view campo) const {
  for (std::size_t i = 0; i < campos_.size(); ++i)
    if (campos_[i] == campo) return static_cast<int>(i);
  throw std::logic_error("field " + std::string(campo) + " was not read from " + nombre_);
}

// The row is not checked: it must be from 0 to Filas() - 1. The reference points into the table
// and lasts no longer than it.
const std::string& TablaLeida::Texto(int fila, std::string_view campo) const {
  return valores_[static_cast<std::size_t>(fila)][static_cast<std::size_t>(Columna(campo))];
}

// An empty cell counts as 0; other text that does not parse throws. The message counts rows from
// 1, so fila 0 is shown as row 1.
double TablaLeida::Real(int fila, std::string_view campo) const {
  const std::string& t = Texto(fila, campo);
  double v = 0;
  if (!t.empty() && !text::parseNumber(t, v))
    throw ErrorTabla("La tabla «" + nombre_ + "», fila " + std::to_string(fila + 1) + ": el campo " +
                     std::string(campo) + " no es un número («" + text::cp1252ToUtf8(t) + "»).");
  return v;
}

long long TablaLeida::Entero(int fila, std::string_view campo) const {
  // Past 2^53 a double holds no exact whole number, and past 2^63 none fits.
  return Entero(fila, campo, -(1LL << 53), 1LL << 53);
}

double TablaLeida::Real(int fila, std::string_view campo, double minimo, double maximo, double paso) const {
  const double v = Real(fila, campo);
  // Steps are counted from zero, not from minimo: with a step of 0.5, 8.5 passes and 8.25 leaves
  // 0.25 and is refused. A paso of zero or less checks only the range. A NaN fails the comparisons
  // and so ends in the error too.
  if (v >= minimo && v <= maximo && (paso <= 0 || std::fmod(v, paso) == 0)) return v;
  std::string rango = "de " + dbf::encoding::numberText(minimo) + " a " + dbf::encoding::numberText(maximo);
  if (paso > 0) rango += " en pasos de " + dbf::encoding::numberText(paso);
  throw ErrorTabla("La tabla «" + nombre_ + "», fila " + std::to_string(fila + 1) + ": el campo " + std::string(campo) +
                   " vale «" + text::cp1252ToUtf8(Texto(fila, campo)) + "», fuera de lo que admite (" + rango + ").");
}

long long TablaLeida::Entero(int fila, std::string_view campo, long long minimo, long long maximo) const {
  // The range is checked before rounding, so llround is only given a value within the bounds.
  return static_cast<long long>(
      std::llround(Real(fila, campo, static_cast<double>(minimo), static_cast<double>(maximo))));
}

PosicionSesion LeerPosicion(const TablaLeida& soluc, int fila) {
  PosicionSesion p;
  p.dia = static_cast<long long>(soluc.Real(fila, "DIA", 0, static_cast<double>(kDiasSemana), 1));
  // The extra 0.5 admits a start half way through the last hour.
  p.hora = soluc.Real(fila, "HORA", 0, static_cast<double>(kHorasDia) + 0.5, 0.5);
  p.sesiones = soluc.Real(fila, "SESIONES", 0, static_cast<double>(kHorasDia), 0.5);
  // Hour 0 is accepted only with day 0. With a day set, an hour of 0 or 0.5 passes the reading
  // above and is read again here with a minimum of 1, just to throw the usual range error; the
  // result is not used.
  if (p.dia != 0 && p.hora < 1) soluc.Real(fila, "HORA", 1, static_cast<double>(kHorasDia) + 0.5, 0.5);
  return p;
}

// Reduces halves to whole hours and flags the loss: a start of 3.5 with 1.5 sessions gives primera
// 3, cuantas 1 and media true. Half a session alone gives cuantas 0.
HorasDeClase HorasDeSesion(const PosicionSesion& p) {
  HorasDeClase h;
  h.primera = static_cast<long long>(std::floor(p.hora));
  h.cuantas = static_cast<long long>(std::floor(p.sesiones));
  h.media = p.hora != std::floor(p.hora) || p.sesiones != std::floor(p.sesiones);
  return h;
}

// Joins rows of the same day, subject, teacher, group, room and task when one starts exactly where
// the previous one ends. Rows at hours 3, 4 and 6 of one session each become one of two sessions
// at 3 and one of a single session at 6. The vector posiciones must hold an entry for each row of
// soluc.
std::vector<SesionSoluc> UnirSesiones(const TablaLeida& soluc, const std::vector<PosicionSesion>& posiciones) {
  // The placed rows of each key and day, by start.
  std::map<std::string, std::vector<int>> grupos;
  for (int i = 0; i < soluc.Filas(); ++i) {
    const PosicionSesion& p = posiciones[static_cast<std::size_t>(i)];
    if (!p.Colocada()) continue;
    std::string k = std::to_string(p.dia);
    for (const char* campo : {"ASIG", "PROF", "CODGRUPO", "AULA", "TAREA"}) k = Clave2(k, soluc.Texto(i, campo));
    grupos[k].push_back(i);
  }
  std::vector<SesionSoluc> r;
  for (auto& [k, filas] : grupos) {
    std::stable_sort(filas.begin(), filas.end(), [&](int a, int b) {
      return posiciones[static_cast<std::size_t>(a)].hora < posiciones[static_cast<std::size_t>(b)].hora;
    });
    // Marks where this group's results begin, so that its first row is never joined to the last
    // session of the group before.
    const std::size_t primera = r.size();
    for (int i : filas) {
      const PosicionSesion& p = posiciones[static_cast<std::size_t>(i)];
      // Halves are exact in binary: a row that starts where the last one
      // ends continues it.
      if (r.size() > primera && r.back().pos.hora + r.back().pos.sesiones == p.hora) {
        r.back().pos.sesiones += p.sesiones;
        // A joined session is known by its lowest row number, whichever of its rows starts first.
        r.back().fila = std::min(r.back().fila, i);
        continue;
      }
      r.push_back({i, p});
    }
  }
  // The map yields groups in the order of their key text; this brings back the order of the table.
  std::stable_sort(r.begin(), r.end(), [](const SesionSoluc& a, const SesionSoluc& b) { return a.fila < b.fila; });
  return r;
}

std::string DescribirSesion(const TablaLeida& soluc, int fila, const PosicionSesion& p) {
  const std::string& prof = soluc.Texto(fila, "PROF");
  // The cells and the plain ASCII words between them are converted together; "día" is added
  // afterwards because it is UTF-8 already.
  return text::cp1252ToUtf8(soluc.Texto(fila, "ASIG") + " de " + soluc.Texto(fila, "CODGRUPO") +
                            (prof.empty() ? " sin profesor" : " con " + prof)) +
         " (día " + std::to_string(p.dia) + ", hora " + dbf::encoding::numberText(p.hora) + ")";
}

std::string ListaNoEscritas(const std::vector<std::string>& omitidas, const std::string& que,
                            const std::string& titulo) {
  // Starts with a blank line when there is something to list, so callers can append the result to
  // a message without testing it. Twelve entries show ten and "y 2 más".
  if (omitidas.empty()) return {};
  constexpr std::size_t kMostradas = 10;
  std::string m = "\n\n" + titulo + " " + std::to_string(omitidas.size()) + " " + que + ":";
  for (std::size_t i = 0; i < omitidas.size() && i < kMostradas; ++i) m += "\n- " + omitidas[i];
  if (omitidas.size() > kMostradas) m += "\n- y " + std::to_string(omitidas.size() - kMostradas) + " más.";
  return m;
}

std::string NadaQueEscribir(const std::string& archivo, int colocadas, const std::string& sistema,
                            const std::vector<std::string>& omitidas, const std::string& que) {
  const std::string porque = colocadas == 0 ? std::string("SOLUC.DBF no tiene ninguna sesión colocada.")
                                            : "ninguna de las " + std::to_string(colocadas) +
                                                  " sesiones colocadas de SOLUC.DBF se puede pasar a " + sistema + ".";
  return "No se ha escrito «" + archivo + "»: " + porque + ListaNoEscritas(omitidas, que);
}

// Any other content, an empty cell included, is false; unlike the numeric readers, this one does
// not refuse odd values.
bool TablaLeida::Logico(int fila, std::string_view campo) const {
  const std::string& t = Texto(fila, campo);
  return t == "T" || t == "t" || t == "Y" || t == "y";
}

TablaLeida LeerTabla(const std::filesystem::path& carpeta, std::string_view archivo,
                     const std::vector<std::string>& campos) {
  TablaLeida r;
  r.nombre_ = std::string(archivo);
  r.campos_ = campos;
  auto ruta = paths::findNoCase(carpeta, archivo);
  if (!ruta)
    throw ErrorTabla("Falta la tabla «" + std::string(archivo) + "» en la carpeta de intercambio «" + carpeta.string() +
                     "».");
  try {
    dbf::Table t(*ruta);
    // Fields are located once, before the rows, so a missing one is reported even when the table
    // has no rows.
    std::vector<int> columnas;
    for (const auto& c : campos) {
      int i = t.fieldIndex(c);
      if (i < 0)
        throw ErrorTabla("La tabla «" + std::string(archivo) + "» de la carpeta de intercambio no tiene el campo " + c +
                         "; escríbala de nuevo con la herramienta que la crea.");
      columnas.push_back(i);
    }
    for (t.first(); !t.eof(); t.next()) {
      ComprobarParada();
      dbf::RowView fila = t.row();
      std::vector<std::string> v;
      v.reserve(columnas.size());
      // Each cell is copied into a string, as the result outlives the open table.
      for (int i : columnas) v.emplace_back(fila.view(i));
      r.valores_.push_back(std::move(v));
    }
  } catch (const dbf::Error& e) {
    throw ErrorTabla("No se puede leer la tabla «" + std::string(archivo) + "»: " + TextoError(e, false));
  }
  return r;
}

std::filesystem::path CarpetaIntercambio() {
  std::filesystem::path carpeta = paths::exchangeFolder();
  std::error_code ec;
  // With the error code, a failed query returns false instead of throwing, and ends in the same
  // message as a folder that does not exist.
  if (!std::filesystem::is_directory(carpeta, ec))
    throw ErrorTabla("No existe la carpeta de intercambio «" + carpeta.string() + "».");
  // An export the generator was stopped in the middle of is completed (or
  // undone) before anything is read: the solution and the template or day
  // plan read are all of one export.
  files::completePendingCommits(carpeta);
  // The hidden temporary files of writes whose program was killed before
  // their rename (a check of a table to replace, a table write) would stay
  // for ever: no later write of the same name need come.
  files::removeAbandonedTempsIn(carpeta);
  return carpeta;
}

// The control character keeps the parts apart: without it "AB" with "C" and "A" with "BC" would
// give the same key. Calls can be chained to build longer keys, as UnirSesiones does.
std::string Clave2(std::string_view a, std::string_view b) {
  std::string k(a);
  k += '\x1F';
  k += b;
  return k;
}

}  // namespace vardes::transfer
