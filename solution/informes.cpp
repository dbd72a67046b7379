/*
 * Builds the rows of two teacher reports from the model, writes them to their tables, and carries
 * comments between the model and an editable page. Rows are computed first and then handed to the
 * writers, which rebuild a whole table from them. Entity comments pass through the one buffer
 * m.TextoComentario, so a text must be loaded with ComentarioRecurso before it is compared or
 * replaced, and stored with GuardarComentario before the next is loaded. AMemo and DeMemo convert
 * encoding and line ends in the two directions.
 */
#include "solution/informes.h"

#include <algorithm>
#include <cstring>

#include "core/busquedas.h"
#include "core/traduccion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "solution/estadisticas.h"
#include "solution/reconstruir.h"

namespace vardes {

namespace {

constexpr int kMaxComentarioSoluc = MAX_TEXTO_COMENTARIO_DATOS;

std::string Campo(const char* texto, std::size_t tam) {
  return std::string(text::fieldView(texto, tam));
}

// Daily loads of a teacher in half-slots, sessions of type "G" left out.
void Cargas(const Modelo& m, const TRecurso& r, int& maxima, int& minima) {
  // A day without classes counts as a load of 0 and so pulls the minimum down to 0. With no days
  // at all the results stay 0 and 100.
  maxima = 0;
  minima = 100;
  for (int d = 0; d < m.Dias; ++d) {
    int carga = 0;
    for (int k = 0; k < m.CeldasDia(); ++k) {
      const int32_t s = r.Ocupacion[d * m.CeldasDia() + k];
      if (s >= 0 && s <= m.UltimaSesion && m.ListaSesiones[s].Tipo != 'G') ++carga;
    }
    maxima = std::max(maxima, carga);
    minima = std::min(minima, carga);
  }
}

// Memo text and stored text: lines end with CR LF at rest and with LF in the window.
std::string AMemo(std::string_view guardado) {
  std::string t = text::cp1252ToUtf8(guardado);
  std::string out;
  // Only a CR directly before an LF is dropped; a lone CR stays. "a\r\nb\r\n" becomes "a\nb",
  // since one final line break is removed as well.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!(t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) out += t[i];
  // A memo ending with a line break would show an empty last line.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string DeMemo(std::string_view memo, std::size_t maximo) {
  std::string t;
  // Dropping each CR first and then putting one before every LF gives CR LF whichever line ends
  // came in.
  for (char c : memo) {
    if (c == '\r') continue;
    if (c == '\n') t += '\r';
    t += c;
  }
  // The limit applies to the stored form, where a line break takes two bytes. Cutting after the
  // conversion to a one-byte encoding cannot split a character, as cutting the UTF-8 could.
  std::string bytes = text::utf8ToCp1252(t);
  if (bytes.size() > maximo) bytes.resize(maximo);
  return bytes;
}

}  // namespace

std::vector<FilaInfoProf> FilasInfoProf(const Modelo& m) {
  std::vector<FilaInfoProf> filas;
  if (!m.Reservado()) return filas;
  const std::string si = Mensaje("SSi", "Si"), no = Mensaje("SNo", "No");
  for (int i = 0; i < m.NumProfes; ++i) {
    const TRecurso& r = m.ListaProfes[i];
    EstadisticaEntidad e;
    if (!EstadisticaHorario(m, TipoRecurso::Profe, i, e)) continue;
    FilaInfoProf f;
    f.Num = i + 1;
    f.Prof = Campo(r.Abrev, sizeof r.Abrev);
    f.NomProf = Campo(r.Nombre, sizeof r.Nombre);
    f.Puestas = e.Puestas * 0.5;
    f.SinPoner = e.SinPoner * 0.5;
    f.Huecos = e.Huecos * 0.5;
    f.Permanen = e.Permanencia * 0.5;
    // With 5 days of 6 hours and a span of 44 half-slots this gives 30 - 22 = 8 hours.
    f.HDispExt = m.Dias * m.Horas - e.Permanencia * 0.5;
    int maxima = 0, minima = 0;
    Cargas(m, r, maxima, minima);
    // The limits are in hours and the loads in half-slots, so the limits are doubled: a maximum of
    // 5 hours accepts 10 half-slots and fails at 11. A free day meets the minimum only if that is
    // 0 or less.
    f.MaxMin = text::utf8ToCp1252((r.MaxHDia * 2 >= maxima ? si : no) + " / " + (r.MinHDia * 2 <= minima ? si : no));
    filas.push_back(std::move(f));
  }
  return filas;
}

// Day 2, hour 0 gives "X1". The clamp keeps the day inside the letter table.
std::string ColumnaProfDisp(int dia, int hora) {
  static const char kDias[] = "LMXJVSD";
  return std::string(1, kDias[std::clamp(dia, 0, MAX_DIAS - 1)]) + std::to_string(hora + 1);
}

std::vector<FilaProfDisp> FilasProfDisp(const Modelo& m) {
  std::vector<FilaProfDisp> filas;
  if (!m.Reservado()) return filas;
  for (int i = 0; i < m.NumProfes; ++i) {
    const TRecurso& r = m.ListaProfes[i];
    if (r.Id == VACIO) continue;
    FilaProfDisp f;
    f.Num = i + 1;
    f.Prof = Campo(r.Abrev, sizeof r.Abrev);
    f.NomProf = Campo(r.Nombre, sizeof r.Nombre);
    for (int d = 0; d < m.Dias && d < MAX_DIAS; ++d)
      for (int h = 0; h < m.Horas && h < MAX_HORAS; ++h) {
        // Two strides meet here: occupancy uses the timetable's own day length, Libre the fixed
        // MAX_HORAS. With 12 half-slots a day, day 1, hour 2 reads cells 16 and 17. Hours beyond
        // the timetable stay false.
        const int celda = d * m.CeldasDia() + 2 * h;
        f.Libre[static_cast<std::size_t>(std::ptrdiff_t{d} * MAX_HORAS + h)] =
            r.Ocupacion[celda] < 0 && r.Ocupacion[celda + 1] < 0;
      }
    filas.push_back(std::move(f));
  }
  return filas;
}

void EscribirInfoProf(TDataMod& dm, const std::vector<FilaInfoProf>& filas) {
  ReconstruirTabla(dm, dm.TablaInfoProf, tablas::InfoProf(), [&](dbf::Table& t) {
    for (const FilaInfoProf& f : filas) {
      t.append();
      t.field("NUM").setInt(f.Num);
      t.field("PROF").setString(f.Prof);
      t.field("NOMPROF").setString(f.NomProf);
      t.field("PUESTAS").setDouble(f.Puestas);
      t.field("SINPONER").setDouble(f.SinPoner);
      t.field("HUECOS").setDouble(f.Huecos);
      t.field("PERMANEN").setDouble(f.Permanen);
      t.field("HDISPEXT").setDouble(f.HDispExt);
      t.field("MAXMIN").setString(f.MaxMin);
      t.post();
    }
  });
}

void EscribirProfDisp(TDataMod& dm, const std::vector<FilaProfDisp>& filas) {
  ReconstruirTabla(dm, dm.TablaProfDisp, tablas::ProfDisp(), [&](dbf::Table& t) {
    // Column indexes are looked up once for all rows, in the same day and hour order as Libre, so
    // one k serves both. A column the table lacks has a negative index and is skipped.
    std::vector<int> columnas(std::size_t{MAX_DIAS} * MAX_HORAS);
    for (int d = 0; d < MAX_DIAS; ++d)
      for (int h = 0; h < MAX_HORAS; ++h)
        columnas[static_cast<std::size_t>(std::ptrdiff_t{d} * MAX_HORAS + h)] = t.fieldIndex(ColumnaProfDisp(d, h));
    for (const FilaProfDisp& f : filas) {
      t.append();
      t.field("NUM").setInt(f.Num);
      t.field("PROF").setString(f.Prof);
      t.field("NOMPROF").setString(f.NomProf);
      for (std::size_t k = 0; k < columnas.size(); ++k)
        if (columnas[k] >= 0 && f.Libre[k]) t.setString(columnas[k], "D");
      t.post();
    }
  });
}

PaginaComentarios LeerComentarios(Modelo& m, TipoRecurso tipo, int entidad) {
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i) ComentarioRecurso(m, t, i);
  PaginaComentarios p;
  p.Solucion = AMemo(text::fieldView(m.ComentarioSoluc));
  if (entidad >= 0 && entidad < m.NumRecursos(tipo)) {
    // The loop above leaves another entity's text in the shared buffer, so the one shown has to be
    // loaded again.
    ComentarioRecurso(m, tipo, entidad);
    p.Individual = AMemo(text::fieldView(m.TextoComentario));
    p.Aplicar = text::cp1252ToUtf8(text::fieldView(m.Lista(tipo)[entidad].Abrev));
  }
  return p;
}

void GuardarComentarios(Modelo& m, TipoRecurso tipo, const PaginaComentarios& p) {
  // A comment counts as changed when the page would now show other text.
  const std::string solucion = DeMemo(p.Solucion, kMaxComentarioSoluc);
  const std::string individual = DeMemo(p.Individual, LON_COMENTARIO - 1);
  // Both sides go through AMemo, so a difference in line ends or one final line break is no
  // change. The comparison must come before the copy overwrites the old text.
  bool cambiado = AMemo(text::fieldView(m.ComentarioSoluc)) != AMemo(solucion);
  // Unlike the individual comment, an empty solution comment is stored, so clearing it on the page
  // clears it in the model.
  text::copyToField(m.ComentarioSoluc, solucion);
  std::string patron = text::utf8ToCp1252(p.Aplicar);
  if (patron.size() > 10) patron.resize(10);
  const TRecurso* lista = m.Lista(tipo);
  // An empty memo stores nothing: the comments of the timetables the pattern
  // matches stay as they are.
  for (int i = 0; i < m.NumRecursos(tipo) && !individual.empty(); ++i)
    if (lista[i].Id != VACIO && CoincideComodin(patron, text::fieldView(lista[i].Abrev))) {
      // Load, compare, overwrite and store must keep this order, because the old and the new text
      // share one buffer. Once cambiado is true only the comparison is skipped; the remaining
      // matches are still stored.
      ComentarioRecurso(m, tipo, i);
      cambiado = cambiado || AMemo(text::fieldView(m.TextoComentario)) != AMemo(individual);
      text::copyToField(m.TextoComentario, individual);
      GuardarComentario(m, tipo, i);
    }
  // The comments are the data set's: a change is asked about and saved.
  if (cambiado) m.DatosModificados = 1;
}

}  // namespace vardes
