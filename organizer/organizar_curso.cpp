#include "organizer/organizar_curso.h"

#include <algorithm>

#include "organizer/colocar_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"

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

InformeOrganizar OrganizarCurso(const PeticionOrganizar& p, AnfitrionOrganizador& anfitrion) {
  InformeOrganizar informe;
  CargarTiposYGrupos(p.CarpetaDatos, p.TNC);
  if (p.CalcularTipos) CalcularTipos(p.CarpetaDatos, p.TNC, BorrarTipos::Si);
  const OpcionesTextos textos;
  ListasTipos listas = ActualizarTextosTipos(p.CarpetaDatos, p.TNC, textos);
  MarcarSeleccion(p.CarpetaDatos, p.Seleccion);
  Organizador org(anfitrion);
  informe.Rechazo = org.Cargar(p.CarpetaDatos, p.TNC, listas, p.Letras);
  informe.Tipos = static_cast<int>(org.Datos().Tipos.size());
  if (!informe.Rechazo && p.Modo == ModoOrganizar::Todos && org.HayTiposEnGrupos())
    informe.Rechazo = "El curso ya tiene tipos en grupos: solo se pueden colocar los no colocados o la selección.";
  if (!informe.Rechazo) {
    informe.Resultado = org.Organizar(p.Modo, p.Opciones);
    if (informe.Resultado.HayQueGuardar()) {
      org.Guardar(p.CarpetaDatos, p.TNC, p.Letras);
      informe.Guardado = true;
    }
  }
  // Without a saved result the stored tables stay as they were: the working
  // copies are loaded from them again when a calculation had changed them.
  if (informe.Guardado || p.CalcularTipos) {
    CargarTiposYGrupos(p.CarpetaDatos, p.TNC);
    ActualizarTextosTipos(p.CarpetaDatos, p.TNC, textos);
  }
  // As the types window leaves the course: students placed, connections counted.
  if (informe.Guardado) informe.AlumnosEnGrupo = ColocarAlumnosEnGrupos(p.CarpetaDatos, p.TNC);
  RecontarConex(p.CarpetaDatos, p.TNC);
  return informe;
}

}  // namespace vardes::grupos
