#include "organizer/organizar_curso.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/tablas.h"
#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"
#include "organizer/traslados.h"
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

std::vector<AlumnoQueCambia> AlumnosQueCambiaran(const fs::path& carpetaDatos, const std::string& tnc,
                                                 const ListasTipos& listas, const Numeracion& letras) {
  int grupos = 0;
  {
    dbf::Table cursos;
    AbrirTabla(cursos, carpetaDatos, CURSOS);
    FiltrarCurso(cursos, tnc);
    for (cursos.first(); !cursos.eof(); cursos.next()) grupos = static_cast<int>(cursos.row().asInt("NGRUP"));
  }
  // The divisions of each subject as the organizer loads them.
  std::map<std::string, int> divisiones;
  {
    dbf::Table asigcur;
    AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
    FiltrarCurso(asigcur, tnc);
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
      const std::string asig = asigcur.row().asString("ASIG");
      int ndiv = static_cast<int>(asigcur.row().asInt("NDIV"));
      if (!EnLista(listas.NoComunesActivos, asig) && ndiv < 1) ndiv = grupos;
      divisiones.emplace(asig, ndiv);
    }
  }
  std::vector<AlumnoQueCambia> r;
  std::set<long> nombrados;  // record numbers of the students named
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next()) {
    const dbf::RowView a = alum.row();
    const std::string grupo = a.asString("GRUPO");
    if (a.asBool("ANULAR") || grupo.empty()) continue;
    const std::string nombre = text::cp1252ToUtf8(a.asString("NOMBRE"));
    const auto nombrar = [&](std::string motivo) {
      r.push_back({nombre, std::move(motivo)});
      nombrados.insert(alum.recordNumber());
    };
    const int g = IndiceGrupo(grupo, letras.Grupos);
    if (g < 0 || g >= grupos) {
      nombrar("del grupo " + text::cp1252ToUtf8(grupo) + ", que no es de los " + std::to_string(grupos) +
              " del curso (se quedan sin grupo y se colocan de nuevo)");
      continue;
    }
    if (NombreGrupo(g, letras.Grupos) != grupo) {
      nombrar("del grupo " + text::cp1252ToUtf8(grupo) + ", que ahora se escribe " +
              text::cp1252ToUtf8(NombreGrupo(g, letras.Grupos)));
      continue;
    }
    for (int k = 1; k <= NUM_ASIG; ++k) {
      const std::string asig = a.asString(Campo("ASIG", k)), div = a.asString(Campo("DIV", k));
      const auto it = divisiones.find(asig);
      if (div.empty() || it == divisiones.end()) continue;
      const int d = LeerLetra(div, letras.Divisiones);
      if (d >= 0 && d < it->second && EscribirLetra(d, letras.Divisiones) == div) continue;
      nombrar("de la división " + text::cp1252ToUtf8(div) + " de " + text::cp1252ToUtf8(asig) + ", que no es de las " +
              std::to_string(it->second) + " de la asignatura (se quedan sin esa división)");
      break;
    }
  }
  // Classes without a division past their subject's divisions: the run gives
  // each group's such class a division no class uses, group by group, while
  // there is one; the students of the others have no class of the subject
  // (moved there by hand) and are placed anew.
  for (const std::string& asig : listas.OptativasCuentan) {
    const auto it = divisiones.find(asig);
    if (it == divisiones.end()) continue;
    const int ndiv = it->second < 1 ? grupos : it->second;
    std::set<int> usadas;
    std::map<int, std::vector<std::pair<long, std::string>>> sinDivision;  // group -> (record, name)
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView a = alum.row();
      const std::string grupo = a.asString("GRUPO");
      const int g = IndiceGrupo(grupo, letras.Grupos);
      if (a.asBool("ANULAR") || grupo.empty() || g < 0 || g >= grupos || NombreGrupo(g, letras.Grupos) != grupo)
        continue;
      for (int k = 1; k <= NUM_ASIG; ++k) {
        if (a.asString(Campo("ASIG", k)) != asig) continue;
        const std::string div = a.asString(Campo("DIV", k));
        const int d = LeerLetra(div, letras.Divisiones);
        if (d >= 0 && d < ndiv && EscribirLetra(d, letras.Divisiones) == div)
          usadas.insert(d);
        else
          sinDivision[g].emplace_back(alum.recordNumber(), text::cp1252ToUtf8(a.asString("NOMBRE")));
        break;
      }
    }
    int libres = ndiv - static_cast<int>(usadas.size());
    for (const auto& [g, alumnos] : sinDivision) {
      if (libres-- > 0) continue;
      for (const auto& [registro, nombre] : alumnos)
        if (nombrados.insert(registro).second)
          r.push_back({nombre, "sin clase de " + text::cp1252ToUtf8(asig) + " en su grupo, porque las " +
                                   std::to_string(ndiv) +
                                   " divisiones de la asignatura son de otras clases (se colocan de nuevo)"});
    }
  }
  return r;
}

namespace {

// "name1; name2 ... y N más": the first `cuantos` names (each "Apellidos, Nombre").
std::string ListaNombres(const std::vector<std::string>& nombres, std::size_t cuantos) {
  const std::size_t n = std::min(nombres.size(), cuantos);
  std::string lista;
  for (std::size_t i = 0; i < n; ++i) lista += (i ? "; " : "") + nombres[i];
  if (nombres.size() > n) lista += (n ? " y " : "") + std::to_string(nombres.size() - n) + " más";
  return lista;
}

}  // namespace

std::string AvisoCambiaran(const std::vector<AlumnoQueCambia>& alumnos, std::size_t cuantos) {
  if (alumnos.empty()) return {};
  // The students of each reason, the reasons in order of first appearance.
  std::vector<std::pair<std::string, std::vector<std::string>>> porMotivo;
  for (const AlumnoQueCambia& a : alumnos) {
    auto it = std::find_if(porMotivo.begin(), porMotivo.end(), [&](const auto& m) { return m.first == a.Motivo; });
    if (it == porMotivo.end()) it = porMotivo.insert(porMotivo.end(), {a.Motivo, {}});
    it->second.push_back(a.Nombre);
  }
  const bool uno = alumnos.size() == 1;
  std::string texto = uno ? "Este alumno ya colocado no puede quedar donde está, porque han cambiado los números del "
                            "curso, y la organización lo cambiará:"
                          : "Estos " + std::to_string(alumnos.size()) +
                                " alumnos ya colocados no pueden quedar donde están, porque han cambiado los números "
                                "del curso, y la organización los cambiará:";
  std::size_t quedan = cuantos;
  for (const auto& [motivo, nombres] : porMotivo) {
    const std::size_t n = std::min(nombres.size(), quedan);
    quedan -= n;
    texto += "\n- " + motivo + ": " + ListaNombres(nombres, n) + ".";
  }
  return texto + "\nLos demás alumnos colocados no cambian.";
}

std::string AvisoMovidos(const std::vector<std::string>& nombres, std::size_t cuantos) {
  if (nombres.empty()) return {};
  const bool uno = nombres.size() == 1;
  return std::string(uno ? "1 alumno ya colocado ha cambiado de grupo o de división: "
                         : std::to_string(nombres.size()) +
                               " alumnos ya colocados han cambiado de grupo o de división: ") +
         ListaNombres(nombres, cuantos) + ".";
}

void RenombrarNumeracion(const fs::path& carpeta, const std::string& tnc, const Numeracion& antes,
                         const Numeracion& ahora) {
  if (antes.Grupos == ahora.Grupos && antes.Divisiones == ahora.Divisiones) return;
  dbf::Table alum;
  AbrirTabla(alum, carpeta, ALUM);
  ConTabla(alum.path(), [&] {
    dbf::Table::Batch lote(alum);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      const dbf::RowView a = alum.row();
      const std::string grupo = a.asString("GRUPO");
      const int g = IndiceGrupo(grupo, antes.Grupos);
      if (grupo.empty() || g < 0) continue;
      alum.edit();
      alum.field("GRUPO").setString(NombreGrupo(g, ahora.Grupos));
      for (int k = 1; k <= NUM_ASIG; ++k) {
        const int d = LeerLetra(alum.row().asString(Campo("DIV", k)), antes.Divisiones);
        if (d >= 0) alum.field(Campo("DIV", k)).setString(EscribirLetra(d, ahora.Divisiones));
      }
      alum.post();
    }
  });
}

std::vector<GrupoLleno> GruposLlenos(const fs::path& carpetaDatos, const std::string& tnc) {
  int grupos = 0, maximo = 0;
  std::vector<int> propios(NUM_GRUPOS_MAX, 0);
  {
    dbf::Table cursos;
    AbrirTabla(cursos, carpetaDatos, CURSOS);
    FiltrarCurso(cursos, tnc);
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      grupos = static_cast<int>(cursos.row().asInt("NGRUP"));
      maximo = static_cast<int>(cursos.row().asInt("MAXALUM"));
      for (int g = 1; g <= NUM_GRUPOS_MAX; ++g)
        propios[static_cast<std::size_t>(g - 1)] = static_cast<int>(cursos.row().asInt(Campo("NMAXAL", g)));
    }
  }
  std::map<std::string, int> porGrupo;
  int activos = 0;
  {
    dbf::Table alum;
    AbrirTabla(alum, carpetaDatos, ALUM);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      if (alum.row().asBool("ANULAR")) continue;
      ++activos;
      if (const std::string g = alum.row().asString("GRUPO"); !g.empty()) ++porGrupo[g];
    }
  }
  // As the organizer takes them: the maximum raised to the students per group.
  const int porReparto = grupos > 0 ? (activos + grupos - 1) / grupos : 0;
  const int delCurso = std::max(maximo, porReparto);
  const Alfabeto letras = NumeracionDelCurso(carpetaDatos, tnc).Grupos;
  std::vector<GrupoLleno> llenos;
  for (const auto& [g, n] : porGrupo) {
    const int i = IndiceGrupo(g, letras);
    const int propio = i >= 0 && i < NUM_GRUPOS_MAX ? propios[static_cast<std::size_t>(i)] : 0;
    const int limite = propio > 0 && propio < delCurso ? propio : delCurso;
    if (limite > 0 && n > limite) llenos.push_back({g, i, n, limite});
  }
  return llenos;
}

std::string AvisoGruposLlenos(const std::vector<GrupoLleno>& llenos) {
  if (llenos.empty()) return {};
  std::vector<std::string> partes;
  for (const GrupoLleno& g : llenos)
    partes.push_back("el grupo " + text::cp1252ToUtf8(g.Grupo) + " tiene " + std::to_string(g.Alumnos) +
                     " alumnos, más de los " + std::to_string(g.Maximo) + " que admite");
  std::string texto = Enumerar(partes);
  texto[0] = 'E';
  return texto + (llenos.size() == 1 ? ". Sus alumnos siguen en él" : ". Sus alumnos siguen en ellos") +
         ", y la organización no pone a nadie más allí: para que tengan menos, traslade alumnos a otros grupos.";
}

DespuesDeOrganizar DespuesDeGuardar(const fs::path& carpeta, const std::string& tnc, Recolocar modo,
                                    const OpcionesTextos& textos) {
  DespuesDeOrganizar d;
  d.Contadores = CargarTiposYGrupos(carpeta, tnc);
  d.Listas = ActualizarTextosTipos(carpeta, tnc, textos);
  d.Colocacion = ColocarAlumnosEnGrupos(carpeta, tnc, modo);
  RecontarConex(carpeta, tnc);
  d.Llenos = GruposLlenos(carpeta, tnc);
  return d;
}

ContadoresTipos AbrirTiposDelCurso(const fs::path& copia, const std::string& tnc) {
  ContadoresTipos contadores = CargarTiposYGrupos(copia, tnc);
  AjustarTiposAAlumnos(copia, tnc, contadores);
  if (!FilasDeTipos(copia, TIPGRUP2).empty()) ColocarAlumnosEnGrupos(copia, tnc, Recolocar::ConservarColocados);
  return contadores;
}

ListasTipos CambiarTiposJuntos(const fs::path& carpetaDatos, const std::string& tnc, const OpcionesTextos& textos,
                               const std::function<void(const fs::path&)>& cambio, bool colocar, Recolocar modo) {
  ListasTipos listas;
  CambiarJuntas(carpetaDatos, [&](const fs::path& copia) {
    if (cambio) cambio(copia);
    listas = ActualizarTextosTipos(copia, tnc, textos);
    if (colocar) ColocarAlumnosEnGrupos(copia, tnc, modo);
    RecontarConex(copia, tnc);
    SalvarTiposYGrupos(copia, tnc);
    return true;
  });
  return listas;
}

bool AjustarCursoAAlumnos(const fs::path& carpetaDatos, const std::string& tnc, std::vector<std::string>* sinSuSitio) {
  bool cambiado = false;
  CambiarJuntas(carpetaDatos, [&](const fs::path& carpeta) {
    ContadoresTipos contadores = CargarTiposYGrupos(carpeta, tnc);
    // Only a course with types in groups has its students placed by them (the
    // others keep the groups they came with); one whose students were all
    // annulled loses every type in group here, and its students their groups.
    dbf::Table tipgrup2;
    AbrirTabla(tipgrup2, carpeta, TIPGRUP2);
    const bool enGrupos = !tipgrup2.isEmpty();
    tipgrup2.close();
    const AjusteTipos a = AjustarTiposAAlumnos(carpeta, tnc, contadores);
    bool anuladoEnGrupo = false;
    if (enGrupos) {
      dbf::Table alum;
      AbrirTabla(alum, carpeta, ALUM);
      FiltrarCurso(alum, tnc);
      for (alum.first(); !alum.eof() && !anuladoEnGrupo; alum.next())
        anuladoEnGrupo = alum.row().asBool("ANULAR") && !alum.row().asString("GRUPO").empty();
    }
    cambiado = a.Anadidos > 0 || a.Quitados > 0 || anuladoEnGrupo;
    if (!cambiado) return false;
    ActualizarTextosTipos(carpeta, tnc, {});
    if (enGrupos) {
      const ColocacionAlumnos c = ColocarAlumnosEnGrupos(carpeta, tnc, Recolocar::ConservarColocados);
      if (sinSuSitio) *sinSuSitio = c.NombresMovidos;
    }
    RecontarConex(carpeta, tnc);
    SalvarTiposYGrupos(carpeta, tnc);
    return true;
  });
  return cambiado;
}

InformeOrganizar OrganizarCurso(const PeticionOrganizar& p, AnfitrionOrganizador& anfitrion) {
  // The run works on copies of the tables: a refused run leaves the data folder
  // as it was, and the tables a saved run changed replace the stored ones together.
  // A save killed in the middle is finished (or undone) before any table is read.
  RecuperarGuardados(p.CarpetaDatos);
  ComprobarTablas(p.CarpetaDatos);
  // The courses, their students and subjects are what the run organizes, and
  // the types and types in groups where their students were placed: a folder
  // without one of them is refused, by its name (made empty, a placed student
  // would lose his group and the other courses their types).
  for (const char* tabla : {CURSOS, ALUM, ASIGCUR, TIPOS, TIPGRUP})
    if (!dbf::Table::exists(RutaTabla(p.CarpetaDatos, tabla)))
      throw ErrorGrupos("Falta la tabla " + NombreCitado(RutaTabla(p.CarpetaDatos, tabla)) +
                        " en la carpeta de datos " + NombreCitado(p.CarpetaDatos) + ".");
  const std::vector<std::string> tablasQueFaltan = TablasQueFaltan(p.CarpetaDatos);
  InformeOrganizar informe;
  if (!ExisteCurso(p.CarpetaDatos, p.TNC)) {
    informe.Rechazo = "El curso " + text::cp1252ToUtf8(p.TNC) + " no existe en la carpeta de datos.";
    return informe;
  }
  CambiarJuntas(p.CarpetaDatos, [&](const fs::path& carpeta) {
    CrearTablas(carpeta);
    ContadoresTipos contadores = CargarTiposYGrupos(carpeta, p.TNC);
    if (p.CalcularTipos) CalcularTipos(carpeta, p.TNC, BorrarTipos::Si);
    // Each active student counted once, annulled ones in no type, as the types window has them.
    AjustarTiposAAlumnos(carpeta, p.TNC, contadores);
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
    const Numeracion lectura = NumeracionDelCurso(carpeta, p.TNC), escritura = p.Letras.Sobre(lectura);
    Organizador org(anfitrion);
    informe.Rechazo = org.Cargar(carpeta, p.TNC, listas, lectura);
    informe.Tipos = static_cast<int>(org.Datos().Tipos.size());
    if (!informe.Rechazo && p.Modo == ModoOrganizar::Todos && org.HayTiposEnGrupos())
      informe.Rechazo = "El curso ya tiene tipos en grupos: solo se pueden colocar los no colocados o la selección.";
    if (informe.Rechazo) return false;
    if (p.Modo != ModoOrganizar::Todos) {
      informe.Cambiaran = AlumnosQueCambiaran(carpeta, p.TNC, listas, lectura);
      if (!informe.Cambiaran.empty()) anfitrion.Mensaje(AvisoCambiaran(informe.Cambiaran));
    }
    informe.Resultado = org.Organizar(p.Modo, p.Opciones);
    if (!informe.Resultado.HayQueGuardar()) return false;
    org.Guardar(carpeta, p.TNC, escritura);
    RenombrarNumeracion(carpeta, p.TNC, lectura, escritura);
    informe.Guardado = true;
    // A run that only placed the students without a group keeps the others where they were.
    const DespuesDeOrganizar d = DespuesDeGuardar(
        carpeta, p.TNC, p.Modo == ModoOrganizar::Todos ? Recolocar::Todos : Recolocar::ConservarColocados, textos);
    informe.AlumnosEnGrupo = d.Colocacion.Colocados;
    informe.AlumnosMovidos = d.Colocacion.Movidos;
    informe.NombresMovidos = d.Colocacion.NombresMovidos;
    informe.Llenos = d.Llenos;
    return true;
  });
  // The tables made in the copy took their places with the saved ones.
  if (informe.Guardado) informe.TablasCreadas = tablasQueFaltan;
  return informe;
}

}  // namespace vardes::grupos

namespace vardes::grupos {

UsoAsignatura UsoDeAsignatura(const fs::path& carpetaDatos, const std::string& tnc, const std::string& asig) {
  UsoAsignatura uso;
  if (asig.empty()) return uso;
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next())
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (alum.row().asString(Campo("ASIG", k)) == asig) {
        uso.Alumnos.push_back(text::cp1252ToUtf8(alum.row().asString("NOMBRE")));
        break;
      }
  std::map<std::string, long long> clases;
  dbf::Table tipgrup;
  AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
  FiltrarCurso(tipgrup, tnc);
  for (tipgrup.first(); !tipgrup.eof(); tipgrup.next())
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (tipgrup.row().asString(Campo("ASIG", k)) == asig && tipgrup.row().asInt("NALUM") > 0) {
        const std::string div = tipgrup.row().asString(Campo("DIV", k));
        clases[tipgrup.row().asString("GRUPO") + " " + asig + (div.empty() ? "" : "." + div)] +=
            tipgrup.row().asInt("NALUM");
      }
  for (const auto& [clase, n] : clases)
    uso.Clases.push_back(text::cp1252ToUtf8(clase) + " (" + std::to_string(n) + ")");
  return uso;
}

std::string PreguntaAsignatura(const UsoAsignatura& uso, const std::string& asig, const std::string& nueva,
                               std::size_t cuantos) {
  const std::string a = text::cp1252ToUtf8(asig);
  std::string t = "La asignatura " + a + " la cursan " + std::to_string(uso.Alumnos.size()) +
                  (uso.Alumnos.size() == 1 ? " alumno" : " alumnos") +
                  " del curso: " + ListaNombres(uso.Alumnos, cuantos) + ".";
  if (!uso.Clases.empty()) {
    std::string clases;
    for (std::size_t i = 0; i < uso.Clases.size() && i < cuantos; ++i) clases += (i ? ", " : "") + uso.Clases[i];
    if (uso.Clases.size() > cuantos) clases += " y " + std::to_string(uso.Clases.size() - cuantos) + " más";
    t += "\nEstá en las clases " + clases + ".";
  }
  t += nueva.empty() ? "\n\n¿Borrar " + a + " de todos ellos, de sus tipos y de sus grupos?"
                     : "\n\n¿Cambiar " + a + " por " + text::cp1252ToUtf8(nueva) +
                           " en todos ellos, en sus tipos y en sus grupos?";
  return t;
}

void CambiarAsignaturaEnCopia(const fs::path& copia, const std::string& tnc, const std::string& asig,
                              const std::string& nueva) {
  if (asig.empty() || asig == nueva) return;
  for (const char* tabla : {ALUM, TIPOS, TIPGRUP}) {
    dbf::Table t;
    AbrirTabla(t, copia, tabla);
    FiltrarCurso(t, tnc);
    dbf::Table::Batch lote(t);
    for (t.first(); !t.eof(); t.next())
      for (int k = 1; k <= NUM_ASIG; ++k) {
        if (t.row().asString(Campo("ASIG", k)) != asig) continue;
        t.edit();
        t.field(Campo("ASIG", k)).setString(nueva);
        if (nueva.empty())
          for (const char* p : {"DIV", "CON"})
            if (t.fieldIndex(Campo(p, k)) >= 0) t.field(Campo(p, k)).setString("");
        t.post();
      }
  }
  // The subject under its new code has a name the export can send: the one
  // it had under the old code (which other courses may keep).
  if (!nueva.empty()) {
    dbf::Table nomasg;
    AbrirTabla(nomasg, copia, NOMASG);
    std::optional<std::string> nombre;
    bool tiene = false;
    long long ultimo = 0;
    for (nomasg.first(); !nomasg.eof(); nomasg.next()) {
      const std::string abrev = nomasg.row().asString("ABREV");
      tiene = tiene || abrev == nueva;
      if (abrev == asig && !nombre) nombre = nomasg.row().asString("NOMBRE");
      ultimo = std::max(ultimo, nomasg.row().asInt("N"));
    }
    if (!tiene) {
      nomasg.append();
      nomasg.field("N").setInt(ultimo + 1);
      nomasg.field("ABREV").setString(nueva);
      nomasg.field("NOMBRE").setString(nombre.value_or(nueva));
      nomasg.post();
    }
  }
  ContadoresTipos c = CargarTiposYGrupos(copia, tnc);
  AjustarTiposAAlumnos(copia, tnc, c);
  dbf::Table tipgrup2;
  AbrirTabla(tipgrup2, copia, TIPGRUP2);
  const bool enGrupos = !tipgrup2.isEmpty();
  tipgrup2.close();
  ActualizarTextosTipos(copia, tnc, {});
  if (enGrupos) ColocarAlumnosEnGrupos(copia, tnc, Recolocar::ConservarColocados);
  RecontarConex(copia, tnc);
  SalvarTiposYGrupos(copia, tnc);
}

void CambiarAsignaturaEnCurso(const fs::path& carpetaDatos, const std::string& tnc, const std::string& asig,
                              const std::string& nueva) {
  if (asig.empty() || asig == nueva) return;
  CambiarJuntas(carpetaDatos, [&](const fs::path& copia) {
    CambiarAsignaturaEnCopia(copia, tnc, asig, nueva);
    return true;
  });
}

namespace {

// The code the stored row under the cursor has (the row in edit shows the new one).
std::string AsignaturaGuardada(dbf::Table& t, const fs::path& carpetaDatos) {
  const long numero = t.recordNumber();
  dbf::Table otra;
  AbrirTabla(otra, carpetaDatos, ASIGCUR);
  for (otra.first(); !otra.eof(); otra.next())
    if (otra.recordNumber() == numero) return otra.row().asString("ASIG");
  return {};
}

bool TieneAsignatura(const fs::path& carpetaDatos, const std::string& tnc, const std::string& asig) {
  dbf::Table a;
  AbrirTabla(a, carpetaDatos, ASIGCUR);
  FiltrarCurso(a, tnc);
  for (a.first(); !a.eof(); a.next())
    if (a.row().asString("ASIG") == asig) return true;
  return false;
}

}  // namespace

void ReglasAsignaturasCurso(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc,
                            std::function<bool(const std::string&)> preguntar,
                            std::function<void(const std::string&)> avisar) {
  // A subject the students take goes from the grid and from them together:
  // the grid's own deletion of the row would reach the disk first, alone.
  t.events.beforeDelete = [=](dbf::Table& x) {
    const std::string asig = x.row().asString("ASIG");
    const UsoAsignatura uso = UsoDeAsignatura(carpetaDatos, tnc, asig);
    if (uso.empty()) return;
    if (!preguntar(PreguntaAsignatura(uso, asig, ""))) throw dbf::Abort();
    SuprimirConLaFila(x, carpetaDatos, "No se ha suprimido " + text::cp1252ToUtf8(asig), avisar,
                      [&](const fs::path& copia) { CambiarAsignaturaEnCopia(copia, tnc, asig, ""); });
  };
  t.events.beforePost = [=](dbf::Table& x) {
    // A new row (typed, or put back with "Recuperar línea") with a code the
    // course has: two rows of one subject would give it two numbers of hours.
    if (x.state() == dbf::Table::State::Insert) {
      if (const std::string nueva = x.field("ASIG").asString();
          !nueva.empty() && TieneAsignatura(carpetaDatos, tnc, nueva)) {
        avisar("El curso ya tiene la asignatura " + text::cp1252ToUtf8(nueva) + ".");
        throw dbf::Abort();
      }
      return;
    }
    if (x.state() != dbf::Table::State::Edit) return;
    const std::string nueva = x.field("ASIG").asString();
    const std::string asig = AsignaturaGuardada(x, carpetaDatos);
    if (asig.empty() || asig == nueva) return;
    const UsoAsignatura uso = UsoDeAsignatura(carpetaDatos, tnc, asig);
    if (uso.empty()) return;
    if (nueva.empty() || TieneAsignatura(carpetaDatos, tnc, nueva)) {
      avisar(nueva.empty() ? "La asignatura " + text::cp1252ToUtf8(asig) +
                                 " la cursan alumnos del curso: para quitarla, suprima la línea."
                           : "El curso ya tiene la asignatura " + text::cp1252ToUtf8(nueva) + ": " +
                                 text::cp1252ToUtf8(asig) + " no puede pasar a llamarse así.");
      throw dbf::Abort();
    }
    if (!preguntar(PreguntaAsignatura(uso, asig, nueva))) throw dbf::Abort();
    // The row goes to disk with the tables that follow from it, all together
    // or not at all: the grid's own write of the row would reach the disk
    // first, alone. The grid then shows what is stored.
    GuardarConLaFila(x, carpetaDatos,
                     "No se ha cambiado " + text::cp1252ToUtf8(asig) + " por " + text::cp1252ToUtf8(nueva), avisar,
                     [&](const fs::path& copia) { CambiarAsignaturaEnCopia(copia, tnc, asig, nueva); });
  };
}

}  // namespace vardes::grupos

namespace vardes::grupos {

namespace {

// What a course holds: its students and its groups with the students of each,
// and its subjects (the rows asigcur.dbf keeps under its key).
struct ContenidoCurso {
  int Alumnos = 0, Tipos = 0, Asignaturas = 0;
  std::map<std::string, long long> Grupos;
  bool empty() const { return Alumnos == 0 && Tipos == 0 && Grupos.empty(); }
  std::string Texto(const std::map<std::string, long long>& grupos) const {
    std::string g;
    long long n = 0;
    for (const auto& [grupo, alumnos] : grupos) {
      g += (g.empty() ? "" : ", ") + text::cp1252ToUtf8(grupo);
      n += alumnos;
    }
    return g.empty() ? std::string() : "los grupos " + g + " (" + std::to_string(n) + " alumnos)";
  }
};

ContenidoCurso ContenidoDe(const fs::path& carpetaDatos, const std::string& tnc) {
  ContenidoCurso c;
  dbf::Table alum;
  AbrirTabla(alum, carpetaDatos, ALUM);
  FiltrarCurso(alum, tnc);
  c.Alumnos = alum.rowCount();
  dbf::Table tipos;
  AbrirTabla(tipos, carpetaDatos, TIPOS);
  FiltrarCurso(tipos, tnc);
  c.Tipos = tipos.rowCount();
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  FiltrarCurso(asigcur, tnc);
  c.Asignaturas = asigcur.rowCount();
  dbf::Table tipgrup;
  AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
  FiltrarCurso(tipgrup, tnc);
  for (tipgrup.first(); !tipgrup.eof(); tipgrup.next())
    if (const std::string g = tipgrup.row().asString("GRUPO"); !g.empty())
      c.Grupos[g] += std::max(0LL, tipgrup.row().asInt("NALUM"));
  return c;
}

// The course's rows of every table that keys its rows by course: deleted, or given the key `nueva`.
void CambiarClaveCurso(const fs::path& carpeta, const std::string& tnc, const std::optional<std::string>& nueva) {
  for (const char* tabla : {ALUM, ASIGCUR, TIPOS, TIPGRUP, TIPOS2, TIPGRUP2, CONEX}) {
    dbf::Table t;
    AbrirTabla(t, carpeta, tabla);
    t.setTag("");
    std::vector<dbf::Bookmark> suyas;
    for (t.first(); !t.eof(); t.next())
      if (t.row().asString("TNC") == tnc) suyas.push_back(t.bookmark());
    dbf::Table::Batch lote(t);
    for (const dbf::Bookmark& b : suyas) {
      if (!t.gotoBookmark(b)) continue;
      if (!nueva) {
        t.deleteRow();
        continue;
      }
      t.edit();
      t.field("TNC").setString(*nueva);
      if (t.fieldIndex("TNCG") >= 0) t.field("TNCG").setString(*nueva + t.row().asString("GRUPO"));
      if (t.fieldIndex("TNCCON") >= 0) t.field("TNCCON").setString(*nueva + t.row().asString("CON"));
      t.post();
    }
    if (!nueva && !suyas.empty()) t.pack();
  }
}

// The students of the course's groups from `grupos` on go back to their types.
void SacarDeGrupos(const fs::path& carpeta, const std::string& tnc, const std::set<std::string>& grupos) {
  ContadoresTipos c = CargarTiposYGrupos(carpeta, tnc);
  AjustarTiposAAlumnos(carpeta, tnc, c);
  const ListasTipos l = ActualizarTextosTipos(carpeta, tnc, {});
  const std::vector<FilaDeTipos> antes = FilasDeTipos(carpeta, TIPGRUP2);
  {
    dbf::Table t;
    AbrirTabla(t, carpeta, TIPGRUP2);
    t.setTag("");
    std::vector<dbf::Bookmark> fuera;
    for (t.first(); !t.eof(); t.next())
      if (grupos.count(t.row().asString("GRUPO"))) fuera.push_back(t.bookmark());
    for (const dbf::Bookmark& b : fuera)
      if (t.gotoBookmark(b)) t.deleteRow();
    if (!fuera.empty()) t.pack();
  }
  DevolverFilasBorradas(carpeta, tnc, TIPGRUP2, antes, c, l);
  AjustarTiposAAlumnos(carpeta, tnc, c);
  ActualizarTextosTipos(carpeta, tnc, {});
  ColocarAlumnosEnGrupos(carpeta, tnc, Recolocar::ConservarColocados);
  RecontarConex(carpeta, tnc);
  SalvarTiposYGrupos(carpeta, tnc);
}

// The stored values of the row under the cursor (the row in edit shows the new ones).
struct FilaCursoGuardada {
  std::string TNC, Abrev;
  int NGrup = 0;
  std::vector<long long> Maximos;  // MAXALUM, NMAXAL1 .. NMAXAL30
};
std::vector<long long> MaximosDeFila(const dbf::RowView& f) {
  std::vector<long long> m = {f.asInt("MAXALUM")};
  for (int g = 1; g <= NUM_GRUPOS_MAX; ++g) m.push_back(f.asInt(Campo("NMAXAL", g)));
  return m;
}
std::optional<FilaCursoGuardada> CursoGuardado(dbf::Table& t, const fs::path& carpetaDatos) {
  const long numero = t.recordNumber();
  dbf::Table otra;
  AbrirTabla(otra, carpetaDatos, CURSOS);
  for (otra.first(); !otra.eof(); otra.next())
    if (otra.recordNumber() == numero)
      return FilaCursoGuardada{otra.row().asString("TNC"), otra.row().asString("ABREV"),
                               static_cast<int>(otra.row().asInt("NGRUP")), MaximosDeFila(otra.row())};
  return std::nullopt;
}

// Another stored course (not the row at `numero`) whose `campo` is `valor`,
// as the windows name it ("D ESO 2"); nothing when none.
std::optional<std::string> OtroCursoCon(const fs::path& carpetaDatos, const char* campo, const std::string& valor,
                                        long numero) {
  dbf::Table otra;
  AbrirTabla(otra, carpetaDatos, CURSOS);
  for (otra.first(); !otra.eof(); otra.next())
    if (otra.recordNumber() != numero && otra.row().asString(campo) == valor)
      return text::cp1252ToUtf8(otra.row().asString("TURNO") + " " + otra.row().asString("NIVEL") + " " +
                                otra.row().asString("CURSO"));
  return std::nullopt;
}

}  // namespace

void ReglasCursosConAlumnos(dbf::Table& cursos, const fs::path& carpetaDatos,
                            std::function<bool(const std::string&)> preguntar,
                            std::function<void(const std::string&)> avisar) {
  // A maximum lowered: the course, and the groups whose maximum it is (-1:
  // every group), named once the row is stored when they are over it.
  struct Bajado {
    std::string TNC;
    std::set<int> Grupos;
  };
  auto bajado = std::make_shared<std::optional<Bajado>>();
  const auto nombre = [](const std::string& tnc) { return "El curso " + text::cp1252ToUtf8(tnc); };
  // What the course's row implies goes to disk with it, all the tables
  // together or none: the grid's own write of the row would reach the disk
  // first, alone, and a failure after it would leave the course's students,
  // subjects, types and groups under a key, or in groups, it no longer has.
  cursos.events.beforeDelete = [=](dbf::Table& x) {
    const std::string tnc = x.row().asString("TNC");
    const ContenidoCurso c = ContenidoDe(carpetaDatos, tnc);
    if (c.empty() && (c.Asignaturas == 0 || tnc.empty())) return;
    const std::string grupos = c.Texto(c.Grupos);
    // A course with only its subjects loses them with it: the question names them.
    const std::string pregunta =
        c.empty() ? nombre(tnc) + " tiene " + std::to_string(c.Asignaturas) +
                        " asignaturas.\n\n¿Borrar el curso con sus asignaturas?"
                  : nombre(tnc) + " tiene " + std::to_string(c.Alumnos) + " alumnos" +
                        (grupos.empty() ? "" : " y " + grupos) +
                        ".\n\n¿Borrar el curso con sus alumnos, sus asignaturas, sus tipos y sus grupos?";
    if (!preguntar(pregunta)) throw dbf::Abort();
    SuprimirConLaFila(x, carpetaDatos, "No se ha suprimido el curso " + text::cp1252ToUtf8(tnc), avisar,
                      [&](const fs::path& copia) { CambiarClaveCurso(copia, tnc, std::nullopt); });
  };
  const auto reglaAnterior = cursos.events.beforePost;
  cursos.events.beforePost = [=](dbf::Table& x) {
    if (reglaAnterior) reglaAnterior(x);
    // The exchange knows a course by its abbreviation and by its key: a row
    // stored (a new one, one put back with "Recuperar línea", or one given
    // another abbreviation) takes neither from another course.
    const bool insertada = x.state() == dbf::Table::State::Insert;
    const auto guardado = insertada ? std::nullopt : CursoGuardado(x, carpetaDatos);
    bajado->reset();
    if (guardado) {
      const std::vector<long long> ahora = MaximosDeFila(x.row());
      for (std::size_t i = 0; i < ahora.size(); ++i)
        if (ahora[i] > 0 && (guardado->Maximos[i] == 0 || ahora[i] < guardado->Maximos[i])) {
          if (!*bajado) *bajado = Bajado{x.field("TNC").asString(), {}};
          (*bajado)->Grupos.insert(static_cast<int>(i) - 1);
        }
      // More groups share the students: the organizer's maximum per group may come down to the one typed.
      if (x.field("NGRUP").asInt() > guardado->NGrup) *bajado = Bajado{x.field("TNC").asString(), {-1}};
    }
    const long numero = insertada ? -1 : x.recordNumber();
    const std::string abrev = x.field("ABREV").asString();
    if (!abrev.empty() && (insertada || (guardado && guardado->Abrev != abrev)))
      if (const auto otro = OtroCursoCon(carpetaDatos, "ABREV", abrev, numero)) {
        avisar("El curso " + *otro + " ya tiene la abreviatura " + text::cp1252ToUtf8(abrev) +
               ": otro curso no puede tenerla.");
        throw dbf::Abort();
      }
    if (insertada && !x.field("TNC").asString().empty())
      if (const auto otro = OtroCursoCon(carpetaDatos, "TNC", x.field("TNC").asString(), numero)) {
        avisar("Ya hay un curso " + *otro + ": otro curso no puede llamarse así.");
        throw dbf::Abort();
      }
    if (x.state() != dbf::Table::State::Edit) return;
    if (!guardado) return;
    const std::string tnc = guardado->TNC;
    const int ngrup = guardado->NGrup;
    const std::string nueva = x.field("TNC").asString();
    const int grupos = static_cast<int>(x.field("NGRUP").asInt());
    const ContenidoCurso c = ContenidoDe(carpetaDatos, tnc);
    std::set<std::string> fuera;  // groups whose students go back to their types
    std::string pregunta;
    if (nueva != tnc) {
      const ContenidoCurso otro = ContenidoDe(carpetaDatos, nueva);
      if (!otro.empty() || otro.Asignaturas > 0 || ExisteCurso(carpetaDatos, nueva)) {
        avisar("Ya hay un curso " + text::cp1252ToUtf8(nueva) + ": el curso " + text::cp1252ToUtf8(tnc) +
               " no puede pasar a llamarse así.");
        throw dbf::Abort();
      }
      if (c.empty()) {
        // A course without students still takes its subjects (and whatever
        // else keyed by it) to the new key, with nothing to ask.
        if (c.Asignaturas == 0 || tnc.empty()) return;
      } else {
        const std::string g = c.Texto(c.Grupos);
        pregunta = nombre(tnc) + " tiene " + std::to_string(c.Alumnos) + " alumnos" + (g.empty() ? "" : " y " + g) +
                   ".\n\n¿Pasarlos, con sus asignaturas y sus tipos, al curso " + text::cp1252ToUtf8(nueva) + "?";
      }
    }
    if (grupos < ngrup && !c.empty()) {
      const Alfabeto a = NumeracionDelCurso(carpetaDatos, tnc).Grupos;
      std::map<std::string, long long> sacados;
      for (const auto& [g, n] : c.Grupos)
        if (const int i = IndiceGrupo(g, a); i < 0 || i >= grupos) sacados[g] = n;
      if (!sacados.empty()) {
        pregunta += (pregunta.empty() ? nombre(tnc) + " tiene " : "\n\nCon " + std::to_string(grupos) + " grupos, ") +
                    c.Texto(sacados) +
                    (pregunta.empty() ? ", que con " + std::to_string(grupos) + " grupos" : ", que") +
                    " ya no son del curso.\n\n¿Sacar a sus alumnos de esos grupos? Vuelven a sus tipos, sin grupo.";
        for (const auto& [g, n] : sacados) fuera.insert(g);
      }
    }
    if (nueva == tnc && fuera.empty()) return;  // the row alone
    if (!pregunta.empty() && !preguntar(pregunta)) throw dbf::Abort();
    const std::string que =
        nueva != tnc ? "No se ha cambiado el curso " + text::cp1252ToUtf8(tnc) + " por " + text::cp1252ToUtf8(nueva)
                     : "No se ha cambiado el número de grupos del curso " + text::cp1252ToUtf8(tnc) + " de " +
                           std::to_string(ngrup) + " a " + std::to_string(grupos);
    GuardarConLaFila(x, carpetaDatos, que, avisar, [&](const fs::path& copia) {
      if (nueva != tnc) CambiarClaveCurso(copia, tnc, nueva);
      if (!fuera.empty()) SacarDeGrupos(copia, nueva, fuera);
    });
  };
  const auto avisarLlenos = [=](dbf::Table&) {
    if (!*bajado) return;
    const Bajado b = **bajado;
    bajado->reset();
    std::vector<GrupoLleno> llenos = GruposLlenos(carpetaDatos, b.TNC);
    if (!b.Grupos.count(-1)) std::erase_if(llenos, [&](const GrupoLleno& g) { return !b.Grupos.count(g.Indice); });
    if (const std::string aviso = AvisoGruposLlenos(llenos); !aviso.empty()) avisar(aviso);
  };
  cursos.events.afterPost = avisarLlenos;
}

std::string CursoRecuperado(dbf::Table& cursos, const fs::path& carpetaDatos) {
  if (cursos.isEmpty() || !cursos.row().valid()) return {};
  const std::string tnc = cursos.row().asString("TNC");
  const std::string orden = cursos.activeTag();
  const dbf::Bookmark fila = cursos.bookmark();
  RenumerarPor(cursos, "ABREV", ClaveCursoAlDia);
  cursos.setTag(orden);
  cursos.gotoBookmark(fila);
  const ContenidoCurso c = ContenidoDe(carpetaDatos, tnc);
  if (!c.empty() || c.Asignaturas > 0) return {};
  return "El curso " + text::cp1252ToUtf8(tnc) +
         " vuelve sin alumnos, sin asignaturas y sin tipos: se borraron con él al suprimirlo, y \"Recuperar "
         "línea\" solo devuelve su fila. Importe sus alumnos de nuevo, o suprima el curso otra vez.";
}

}  // namespace vardes::grupos
