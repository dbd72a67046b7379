#pragma once
// What the writer, the readers and the record layouts of the data-set file
// (".DAT") share: the signature and record sizes of the current format, and
// the result a read reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vardes {

// Signature of the current format; index 8 is the format letter.
inline constexpr char FIRMA_DATOS[] = "VARDES-VO.00E";
inline constexpr char LETRA_ACTUAL = 'O';

// Record sizes of format "O".
inline constexpr std::size_t TAM_REG_NOMASG = 124;
inline constexpr std::size_t TAM_REG_RECURSO = 524;
inline constexpr std::size_t TAM_REG_ASIG = 520;
inline constexpr std::size_t TAM_REG_ASIGPROF = 204;
inline constexpr std::size_t TAM_REG_ASIGDEPART = 564;
inline constexpr std::size_t TAM_REG_CONEXION = 32;
inline constexpr std::size_t TAM_REG_CELDA_CONEX = 24;
inline constexpr std::size_t TAM_REG_SESION = 100;
inline constexpr std::size_t TAM_REG_TEXTO_CELDA = 148;
inline constexpr std::size_t TAM_REG_COMENTARIO = 308;

// Why a read was refused.
enum class FalloLectura {
  Ninguno,
  NoAbre,        // the file cannot be read: "Imposible abrir archivo."
  Incompatible,  // foreign, damaged or truncated: "Archivo incompatible."
  NoCabe,        // counts beyond the capacities: "Este archivo no cabe en la memoria."
};

struct ResultadoLectura {
  FalloLectura fallo = FalloLectura::Ninguno;
  std::string detalle;  // what was wrong (for logs and the command line)
  char letra = 0;       // format letter of the file
  // Texts to add to the working tables when missing (Windows-1252): the
  // teachers' departments ("-" for a teacher without one) and those only
  // planning lines name, and the non-empty lines of the cell texts in use.
  std::vector<std::string> departamentos;
  std::vector<std::string> textosCelda;
  // Teachers' departments longer than the tables hold, each as it was and as
  // it is now ("«Departamento ...» → «Departamento ...»", UTF-8).
  std::vector<std::string> departamentosAcortados;
  // Connection numbers of subject lines beyond 0 to 999. A file with any is
  // refused naming them, unless it was read with FueraDeRango::Vaciar, which
  // empties those fields (and those of the lines' sessions).
  struct CampoFueraDeRango {
    int32_t Linea = 0;   // the line's slot
    int32_t Numero = 0;  // its number on the subject-lines page
    std::string Nombre;  // its subject, group and teacher (UTF-8)
    std::string Campo;   // "NCON" or "NCONFLEX"
    int32_t Valor = 0;   // the value read
  };
  std::vector<CampoFueraDeRango> fueraDeRango;
  bool ok() const { return fallo == FalloLectura::Ninguno; }
};

// What a reader does with a field out of range that it can empty without
// losing the rest of the line: refuse the file, or empty the field.
enum class FueraDeRango { Rechazar, Vaciar };

}  // namespace vardes
