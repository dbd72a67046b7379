#include "organizer/organizar_curso.h"

#include <algorithm>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "platform/text.h"

namespace vardes::grupos {

void MarcarSeleccion(const fs::path& carpetaDatos, const std::vector<int>& n) {
  dbf::Table tipos2;
  AbrirTabla(tipos2, carpetaDatos, TIPOS2);
  ConTabla(tipos2.path(), [&] {
    dbf::Table::Batch lote(tipos2);
    for (tipos2.first(); !tipos2.eof(); tipos2.next()) {
      const bool elegido = std::find(n.begin(), n.end(), tipos2.row().asInt("N")) != n.end();
      if (tipos2.row().asBool("SELEC") == elegido) continue;
      tipos2.edit();
      tipos2.field("SELEC").setBool(elegido);
      tipos2.post();
    }
  });
}

namespace {

// Whether cursos.dbf of the folder has the course (a folder without the table has none).
bool ExisteCurso(const fs::path& carpeta, const std::string& tnc) {
  if (!dbf::Table::exists(RutaTabla(carpeta, CURSOS))) return false;
  dbf::Table cursos;
  AbrirTabla(cursos, carpeta, CURSOS);
  FiltrarCurso(cursos, tnc);
  cursos.first();
  return !cursos.eof();
}

// The numbers of `n` that are no type of the course in tipos2.dbf.
std::vector<int> TiposQueFaltan(const fs::path& carpeta, const std::string& tnc, const std::vector<int>& n) {
  dbf::Table tipos2;
  AbrirTabla(tipos2, carpeta, TIPOS2);
  FiltrarCurso(tipos2, tnc);
  std::vector<int> faltan = n;
  for (tipos2.first(); !tipos2.eof(); tipos2.next()) std::erase(faltan, static_cast<int>(tipos2.row().asInt("N")));
  return faltan;
}

std::string Lista(const std::vector<int>& n) {
  std::string l;
  for (int x : n) l += (l.empty() ? "" : ", ") + std::to_string(x);
  return l;
}

}  // namespace

DespuesDeOrganizar DespuesDeGuardar(const fs::path& carpeta, const std::string& tnc, Recolocar modo,
                                    const OpcionesTextos& textos) {
  DespuesDeOrganizar d;
  d.Contadores = CargarTiposYGrupos(carpeta, tnc);
  d.Listas = ActualizarTextosTipos(carpeta, tnc, textos);
  d.Colocacion = ColocarAlumnosEnGrupos(carpeta, tnc, modo);
  RecontarConex(carpeta, tnc);
  return d;
}

InformeOrganizar OrganizarCurso(const PeticionOrganizar& p, AnfitrionOrganizador& anfitrion) {
  // The run works on copies of the tables: a refused run leaves the data folder
  // as it was, and the tables a saved run changed replace the stored ones together.
  ComprobarTablas(p.CarpetaDatos);
  // The students and the course's subjects are what the run organizes: a
  // folder without them is no course to organize (the windows would make them empty).
  for (const char* tabla : {ALUM, ASIGCUR})
    if (!dbf::Table::exists(RutaTabla(p.CarpetaDatos, tabla)))
      throw ErrorGrupos("Falta la tabla " + NombreCitado(RutaTabla(p.CarpetaDatos, tabla)) +
                        " en la carpeta de datos " + NombreCitado(p.CarpetaDatos) + ".");
  InformeOrganizar informe;
  if (!ExisteCurso(p.CarpetaDatos, p.TNC)) {
    informe.Rechazo = "El curso " + text::cp1252ToUtf8(p.TNC) + " no existe en la carpeta de datos.";
    return informe;
  }
  CambiarJuntas(p.CarpetaDatos, [&](const fs::path& carpeta) {
    CrearTablas(carpeta);
    CargarTiposYGrupos(carpeta, p.TNC);
    if (p.CalcularTipos) CalcularTipos(carpeta, p.TNC, BorrarTipos::Si);
    const OpcionesTextos textos;
    ListasTipos listas = ActualizarTextosTipos(carpeta, p.TNC, textos);
    if (p.Modo == ModoOrganizar::Seleccion) {
      const std::vector<int> faltan = TiposQueFaltan(carpeta, p.TNC, p.Seleccion);
      if (!faltan.empty()) {
        informe.Rechazo = std::string(faltan.size() == 1 ? "El tipo " : "Los tipos ") + Lista(faltan) +
                          (faltan.size() == 1 ? " no existe" : " no existen") + " en el curso " +
                          text::cp1252ToUtf8(p.TNC) + ".";
        return false;
      }
    }
    MarcarSeleccion(carpeta, p.Seleccion);
    Organizador org(anfitrion);
    informe.Rechazo = org.Cargar(carpeta, p.TNC, listas, p.Letras);
    informe.Tipos = static_cast<int>(org.Datos().Tipos.size());
    if (!informe.Rechazo && p.Modo == ModoOrganizar::Todos && org.HayTiposEnGrupos())
      informe.Rechazo = "El curso ya tiene tipos en grupos: solo se pueden colocar los no colocados o la selección.";
    if (informe.Rechazo) return false;
    informe.Resultado = org.Organizar(p.Modo, p.Opciones);
    if (!informe.Resultado.HayQueGuardar()) return false;
    org.Guardar(carpeta, p.TNC, p.Letras);
    informe.Guardado = true;
    // A run that only placed the students without a group keeps the others where they were.
    const DespuesDeOrganizar d = DespuesDeGuardar(
        carpeta, p.TNC, p.Modo == ModoOrganizar::Todos ? Recolocar::Todos : Recolocar::ConservarColocados, textos);
    informe.AlumnosEnGrupo = d.Colocacion.Colocados;
    informe.AlumnosMovidos = d.Colocacion.Movidos;
    return true;
  });
  return informe;
}

}  // namespace vardes::grupos
