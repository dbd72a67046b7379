// The curriculum delivered as the template "general": the usual subjects of the
// four years of ESO and the two of Bachillerato, with their weekly hours. Each
// hour is a session of its own; optional subjects are marked "O".
#include "setup/plantillas.h"

namespace vardes::setup {

namespace {

// A subject of a course: hours a week, one session per hour.
MateriaCurso M(const char* abrev, int horas, char bloque = 'C') {
  // Both the hours text and the session pattern come from `horas`, so they cannot disagree:
  // M("LEN", 4) gives "LEN", 'C', "4" and "1111". Zero would give "0" with an empty pattern; a
  // negative count would become a huge size in the cast and the string constructor would throw.
  return {abrev, bloque, std::to_string(horas), std::string(static_cast<std::size_t>(horas), '1')};
}
MateriaCurso O(const char* abrev, int horas) {
  // Differs from a plain M entry only in the mark, 'O' in place of the default 'C'.
  return M(abrev, horas, 'O');
}

// The braced lists below are matched to members by position, so a change in the order of those
// members must be repeated in each row here.
Curriculo Crear() {
  Curriculo c;
  // One row per code, shared by the courses that use it: "MAT" is named once for ESO and
  // Bachillerato alike. Each code in the courses below has its row here, so a new subject needs
  // both. The second text is a short label of at most eight characters, counted as letters and not
  // bytes: "Ed.Físic" is eight letters but nine bytes in UTF-8.
  c.Nombres = {
      {"LEN", "Lengua", "Lengua Castellana y Literatura", 3},
      {"MAT", "Matemát", "Matemáticas", 3},
      {"MTA", "Mat. A", "Matemáticas A", 3},
      {"MTB", "Mat. B", "Matemáticas B", 3},
      {"MCS", "Mat.CCSS", "Matemáticas Aplicadas a las CC. SS.", 3},
      {"ING", "Inglés", "Inglés", 2},
      {"FRA", "Francés", "Francés", 1},
      {"GEH", "Geo.Hist", "Geografía e Historia", 2},
      {"BYG", "Biol.Geo", "Biología y Geología", 2},
      {"FYQ", "Fís.Quím", "Física y Química", 2},
      {"EFI", "Ed.Físic", "Educación Física", 1},
      {"EPV", "Plástica", "Educación Plástica, Visual y Audiovisual", 1},
      {"MUS", "Música", "Música", 1},
      {"TEC", "Tecnolog", "Tecnología y Digitalización", 1},
      {"DIG", "Digital", "Digitalización", 1},
      {"VCE", "Valores", "Educación en Valores Cívicos y Éticos", 1},
      {"ECO", "Economía", "Economía", 1},
      {"EYE", "Emprend", "Economía y Emprendimiento", 1},
      {"LAT", "Latín", "Latín", 2},
      {"GRI", "Griego", "Griego", 2},
      {"TUT", "Tutoría", "Tutoría", 1},
      {"REL", "Religión", "Religión", 1},
      {"AE", "At.Educ", "Atención Educativa", 1},
      {"FIL", "Filosof", "Filosofía", 2},
      {"HFI", "Hª Filos", "Historia de la Filosofía", 2},
      {"HMC", "Hª M.Con", "Historia del Mundo Contemporáneo", 2},
      {"HES", "Hª Españ", "Historia de España", 2},
      {"LIU", "Lit.Univ", "Literatura Universal", 2},
      {"DTE", "Dib.Técn", "Dibujo Técnico", 2},
      {"TIN", "Tec.Ingn", "Tecnología e Ingeniería", 2},
      {"BIO", "Biología", "Biología", 2},
      {"FIS", "Física", "Física", 2},
      {"QUI", "Química", "Química", 2},
      {"GEO", "Geograf", "Geografía", 2},
      {"HAR", "Hª Arte", "Historia del Arte", 2},
      {"EMP", "Empresa", "Empresa y Diseño de Modelos de Negocio", 2},
      {"ANA", "Anatomía", "Anatomía Aplicada", 1},
      {"PSI", "Psicolog", "Psicología", 1},
      {"TIC", "TIC", "Tecnologías de la Información", 1},
  };
  // Stage, year, then the subjects, the 'C' ones first. The 'C' hours add up to 25, 25, 26 and 14
  // for the four ESO years and 11 and 12 for Bachillerato; in ESO 1, 4+4+4+3+3+2+2+2+1 = 25. The
  // 'O' hours come on top and are alternatives in part, such as MTA and MTB, so the sum of a whole
  // list is not one pupil's week.
  c.Cursos = {
      {"ESO",
       "1",
       {M("LEN", 4), M("MAT", 4), M("ING", 4), M("GEH", 3), M("BYG", 3), M("EFI", 2), M("EPV", 2), M("MUS", 2),
        M("TUT", 1), O("FRA", 2), O("REL", 1), O("AE", 1)}},
      {"ESO",
       "2",
       {M("LEN", 4), M("MAT", 4), M("ING", 3), M("GEH", 3), M("FYQ", 3), M("EFI", 2), M("TEC", 3), M("MUS", 2),
        M("TUT", 1), O("FRA", 2), O("REL", 1), O("AE", 1)}},
      {"ESO",
       "3",
       {M("LEN", 4), M("MAT", 4), M("ING", 3), M("GEH", 3), M("BYG", 2), M("FYQ", 2), M("EFI", 2), M("EPV", 2),
        M("TEC", 2), M("VCE", 1), M("TUT", 1), O("FRA", 2), O("REL", 1), O("AE", 1)}},
      {"ESO",
       "4",
       {M("LEN", 4), M("ING", 4), M("GEH", 3), M("EFI", 2), M("TUT", 1), O("MTA", 4), O("MTB", 4), O("BYG", 3),
        O("FYQ", 3), O("EYE", 3), O("LAT", 3), O("DIG", 3), O("TEC", 3), O("MUS", 3), O("EPV", 3), O("FRA", 3),
        O("REL", 1), O("AE", 1)}},
      {"BAC",
       "1",
       {M("LEN", 3), M("ING", 3), M("FIL", 3), M("EFI", 2), O("MAT", 4), O("MCS", 4), O("FYQ", 4), O("BYG", 4),
        O("DTE", 4), O("TIN", 4), O("LAT", 4), O("GRI", 4), O("HMC", 4), O("ECO", 4), O("LIU", 4), O("FRA", 2),
        O("ANA", 2), O("TIC", 2), O("REL", 1)}},
      {"BAC",
       "2",
       {M("LEN", 3), M("ING", 3), M("HES", 3), M("HFI", 3), O("MAT", 4), O("MCS", 4), O("FIS", 4), O("QUI", 4),
        O("BIO", 4), O("DTE", 4), O("TIN", 4), O("LAT", 4), O("GRI", 4), O("GEO", 4), O("HAR", 4), O("EMP", 4),
        O("FRA", 2), O("PSI", 2), O("TIC", 2)}},
  };
  return c;
}

}  // namespace

const Curriculo& CurriculoGeneral() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Later calls return the same object, and the language guarantees a single construction even
  // when first calls coincide on several threads.
  static const Curriculo c = Crear();
  return c;
}

}  // namespace vardes::setup
