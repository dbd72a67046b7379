#include "transfer/common/tablas.h"

#include "platform/dbf/table.h"
#include "transfer/common/parada.h"

namespace vardes::transfer {

using dbf::charField;
using dbf::floatField;
using dbf::intField;
using dbf::logicalField;
using dbf::tag;

DefinicionTabla TablaAsignomt(Herramienta h) {
  if (h == Herramienta::Yedra)
    return {"ASIGNOMT.DBF",
            {charField("COD", 10), charField("CODLARGO", 10), charField("NOMBRE", 80), charField("CODTAREA", 12),
             logicalField("ESTAREA")},
            {}};
  return {"ASIGNOMT.DBF",
          {charField("COD", 10), charField("CODLARGO", 10), charField("NOMBRE", 80), logicalField("ESTAREA"),
           charField("CODTAREA", 10), charField("CODLARGO2", 50)},
          {}};
}

DefinicionTabla TablaAsignomt2(Herramienta h) {
  if (h == Herramienta::Yedra)
    return {"ASIGNOMT2.DBF",
            {charField("COD", 10), charField("CODLARGO", 10), charField("NOMBRE", 80), charField("MATERIA", 20),
             charField("OFERTAMATRI", 20), charField("CODTAREA", 12), logicalField("ESTAREA")},
            {}};
  return {"ASIGNOMT2.DBF",
          {charField("COD", 10), charField("CODLARGO", 10), charField("NOMBRE", 80), charField("CODMATERIA", 20),
           charField("CODCURSO", 20), logicalField("ESTAREA"), charField("CODTAREA", 10), charField("ABREVXADE", 100)},
          {}};
}

DefinicionTabla TablaProft(Herramienta h) {
  if (h == Herramienta::Yedra)
    return {"PROFT.DBF",
            {charField("ABREV", 10), charField("NOMBRE", 80), charField("DEPART", 40), intField("DNI"),
             charField("X_EMPLEADO", 10), charField("F_TOMAPOS", 10)},
            {}};
  return {"PROFT.DBF",
          {charField("ABREV", 10), charField("NOMBRE", 80), charField("DEPART", 40), charField("DNI", 15),
           charField("X_EMPLEADO", 10)},
          {tag("ABREV")}};
}

DefinicionTabla TablaAulat(Herramienta h) {
  return {"AULAT.DBF",
          {charField("ABREV", 10), charField("NOMBRE", 80), charField("EDIFICIO", 1), intField("MAXALUM"),
           charField(h == Herramienta::Yedra ? "DEPCENTRO" : "CODAULA", 10)},
          {}};
}

DefinicionTabla TablaCursost(Herramienta h) {
  if (h == Herramienta::Yedra)
    return {"CURSOST.DBF",
            {charField("ABREV", 3), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
             charField("CLAVE", 10), charField("ESTUD", 80)},
            {}};
  return {"CURSOST.DBF",
          {charField("ABREV", 3), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
           charField("NOMECURSO", 50), charField("CODCURSO", 10)},
          {tag("CODCURSO")}};
}

DefinicionTabla TablaGrupost(Herramienta h) {
  if (h == Herramienta::Yedra)
    return {"GRUPOST.DBF",
            {charField("ABREV", 10), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
             charField("GRUPO", 2), charField("CLAVE", 10), charField("CLAVECURSO", 10), charField("DESCRIP", 80)},
            {}};
  return {"GRUPOST.DBF",
          {charField("ABREV", 10), charField("TURNO", 1), charField("NIVEL", 5), charField("CURSO", 3),
           charField("GRUPO", 2), charField("NUMALUMN", 2), charField("DESCRIP", 80), charField("TUTOR", 10),
           charField("CODGRUXADE", 15), charField("CODSUBGRUXADE", 15), charField("CODCURSOXADE", 15),
           charField("NOMEGRUPOXADE", 100), charField("NOMEABREVGRUPXADE", 100), charField("NOMESUBGRUXADE", 100),
           charField("NOMEABREVSUBGRUXADE", 100), charField("NOMECURSOXADE", 100)},
          {}};
}

DefinicionTabla TablaAsigt(Herramienta h) {
  return {"ASIGT.DBF",
          {charField("CASIG", 10), charField("CPROF", 10), charField("CGRUP", 10), charField("CAULA", 10),
           charField("TURNO", h == Herramienta::Yedra ? 10 : 1), charField("NIVEL", 5), charField("CURSO", 3),
           charField("GRUPO", 2), floatField("HORAS"), charField("SESIONES", 20), charField("CLAVE", 10),
           charField("CLAVECURSO", 10), charField("CTAREA", 10)},
          {}};
}

namespace {

std::vector<dbf::FieldDef> CamposDiashorast() {
  return {charField("DIHO", 10),     charField("CODDIHO", 10),  charField("DIA", 20),
          charField("TEXTODIA", 20), charField("HORA", 8),      charField("TEXTOHOR", 15),
          charField("HORADESDE", 8), charField("HORAHASTA", 8), charField("MINUTOS", 8)};
}

}  // namespace

DefinicionTabla TablaDiashorast() {
  return {"DIASHORAST.DBF", CamposDiashorast(), {}};
}

DefinicionTabla TablaDiashorast2() {
  auto campos = CamposDiashorast();
  campos.push_back(intField("ORDEN"));
  return {"DIASHORAST2.DBF", campos, {tag("ORDEN")}};
}

DefinicionTabla TablaPeriodos() {
  return {"PERIODOS.DBF",
          {charField("CJORNADA", 10), charField("JORNADA", 40), charField("FECINI", 10), charField("FECFIN", 10)},
          {}};
}

DefinicionTabla TablaConvocaxade() {
  return {"CONVOCAXADE.DBF", {charField("CONVOCATORIA", 10), charField("DESCRIPCION", 60)}, {}};
}

DefinicionTabla TablaPlantilla() {
  return {"PLANTILLA.DBF", {intField("HORA"), charField("HORAINI", 5), charField("HORAFIN", 5)}, {tag("HORA")}};
}

DefinicionTabla TablaHorarioxadecsv() {
  return {"HORARIOXADECSV.DBF",
          {intField("NLIN"), charField("DIASEM", 10), charField("HORAINI", 5), charField("GRUPO_SUBGRU", 200),
           charField("MATERIA", 200), charField("PROFESOR", 200), charField("RESERVADO", 50), charField("AULA", 100)},
          {}};
}

DefinicionTabla TablaSoluc() {
  return {"SOLUC.DBF",
          {charField("ASIG", 10), charField("PROF", 10), charField("CODGRUPO", 10), charField("TURNO", 1),
           charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1), charField("AULA", 10),
           charField("TAREA", 4), dbf::smallIntField("DIA"), floatField("HORA"), floatField("SESIONES")},
          {tag("ASIG"), tag("PROF")}};
}

std::filesystem::path CrearTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion) {
  std::filesystem::path ruta = dbf::Table::resolve(carpeta / definicion.archivo);
  dbf::Table::create(ruta, definicion.campos, definicion.etiquetas);
  return ruta;
}

void EscribirTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion, std::size_t filas,
                   const std::function<void(dbf::Table&, std::size_t)>& rellenar) {
  dbf::Table t(CrearTabla(carpeta, definicion), dbf::OpenMode::Exclusive);
  {
    dbf::Table::Batch lote(t);
    for (std::size_t i = 0; i < filas; ++i) {
      ComprobarParada();
      t.append();
      rellenar(t, i);
      t.post();
    }
  }
  t.close();
}

void PonerCampo(dbf::Table& t, const char* campo, const std::string& valor) {
  t.field(campo).setString(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, bool valor) {
  t.field(campo).setBool(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, double valor) {
  t.field(campo).setDouble(valor);
}
void PonerCampo(dbf::Table& t, const char* campo, long long valor) {
  t.field(campo).setInt(valor);
}

std::string ArchivoIndice(const std::string& archivo) {
  auto punto = archivo.rfind('.');
  return archivo.substr(0, punto) + ".MDX";
}

}  // namespace vardes::transfer
