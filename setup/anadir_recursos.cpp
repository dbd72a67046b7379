#include "setup/anadir_recursos.h"

#include <cstdio>
#include <map>
#include <set>

#include "entry/propagacion.h"
#include "platform/text.h"
#include "setup/registro_provisional.h"
#include "setup/reservas.h"
#include "setup/textos.h"
#include "tables/campos.h"
#include "tables/definiciones.h"

namespace vardes::setup {

using namespace campos;

namespace {

const std::string kCuadroLibre(tablas::ANCHO_CUAD, '.');

// The fields the work table and its target share.
const std::vector<std::string>& Campos(TipoRecurso tipo) {
  static const std::vector<std::string> profes{"ABREV",   "NOMBRE", "DEPART", "MAXHDIA",
                                               "MINHDIA", "PREF",   "CUAD1",  "CUAD2"};
  static const std::vector<std::string> aulas{"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"};
  return tipo == TipoRecurso::Profe ? profes : aulas;
}

void Copiar(dbf::Table& destino, const dbf::RowView& origen, TipoRecurso tipo) {
  for (const std::string& c : Campos(tipo)) {
    if (c == "MAXHDIA" || c == "MINHDIA" || c == "MAXALUM")
      PonerEntero(destino, c, origen.asInt(c));
    else
      Poner(destino, c, origen.asString(c));
  }
}

// The text followed by the number (at least two figures for a code, as
// written for a name), the text cut so that both fit in `ancho` characters.
std::string Numerado(const std::string& texto, const std::string& numero, std::size_t ancho) {
  return texto.substr(0, ancho > numero.size() ? ancho - numero.size() : 0) + numero;
}
std::string DosCifras(int k) {
  char n[16];
  std::snprintf(n, sizeof n, "%02d", k);
  return n;
}

}  // namespace

AnadirRecursos::AnadirRecursos(TDataMod& dm, const Modelo& m, TipoRecurso tipo) : dm_(dm), m_(m), tipo_(tipo) {}

TablaDatos& AnadirRecursos::Trabajo() {
  return tipo_ == TipoRecurso::Profe ? dm_.TablaProfTemp : dm_.TablaAulaTemp;
}
TablaDatos& AnadirRecursos::Destino() {
  return tipo_ == TipoRecurso::Profe ? dm_.TablaProf : dm_.TablaAula;
}

void AnadirRecursos::Abrir() {
  // The only row, as the table offered it for a first record with nothing
  // typed since, goes through the table's rules, so that the model lets it
  // go too. A row the user filled in stays.
  long long provisional = VACIO;
  {
    dbf::Table destino(Destino().Ruta());
    if (destino.recordCount() == 1) {
      destino.first();
      if (RegistroSinTocar(destino.row(), m_, tipo_, dm_.TablaAsig.Ruta())) provisional = destino.row().asInt("ID");
    }
  }
  if (provisional != VACIO) {
    TablaDatos& t = Destino();
    if (!t.Active()) t.Open();
    for (t->first(); !t->eof(); t->next())
      if (t->row().asInt("ID") == provisional) {
        escrito_ = t->deleteRow();
        break;
      }
  }
  auto copiando = dm_.Copiando();
  dbf::Table destino(Destino().Ruta());
  TablaDatos& trabajo = Trabajo();
  trabajo.Open();
  {
    dbf::Table::Batch lote(trabajo.T());
    for (trabajo->first(); !trabajo->eof();) trabajo->deleteRow();
    const int capacidad = Modelo::MaxRecursos(tipo_);
    destino.setTag("N");
    for (destino.first(); !destino.eof() && trabajo->recordCount() < capacidad; destino.next()) {
      // The indeterminate teacher or room is no record to edit here.
      if (text::trim(destino.row().asString("ABREV")) == "*") continue;
      trabajo->append();
      Copiar(trabajo.T(), destino.row(), tipo_);
      // The row stays its record's, whatever code is typed over it.
      PonerEntero(trabajo.T(), "ID", destino.row().asInt("ID"));
      trabajo->post();
    }
  }
  trabajo->first();
}

bool AnadirRecursos::EnTabla(const fs::path& archivo, const std::string& abrev) {
  dbf::Table t(archivo);
  t.setTag("ABREV");
  if (!t.findKey({abrev})) return false;
  return t.row().asString("ABREV") == abrev;
}

void AnadirRecursos::AnadirDepartamento(const std::string& depCp) {
  if (tipo_ != TipoRecurso::Profe || text::trim(depCp).empty()) return;
  dbf::Table d(dm_.TablaDepart.Ruta());
  d.setTag("DEP");
  if (d.findKey({depCp}) && d.row().asString("DEP") == depCp) return;
  d.append();
  Poner(d, "DEP", depCp);
  d.post();
}

std::string AnadirRecursos::PrefijoDepart(const std::string& depart) {
  // Two characters, not two bytes: "Ñ" is one letter.
  std::string cp = text::utf8ToCp1252(depart).substr(0, 2);
  return text::cp1252ToUtf8(cp);
}

std::string AnadirRecursos::NombreDepart(const std::string& inicio, const std::string& depart) {
  return inicio + " " + depart;
}

int AnadirRecursos::AnadirBloque(const Bloque& b, std::string* aviso) {
  if (b.Numero < 1) return 0;
  const std::string prefijo = text::utf8ToCp1252(b.Prefijo);
  if (prefijo.find('*') != std::string::npos) {
    if (aviso) *aviso = dm_.Av().Traducir("SErrPrefijoAsterisco", "La abreviatura no puede llevar '*'.");
    return 0;
  }
  auto copiando = dm_.Copiando();
  TablaDatos& trabajo = Trabajo();
  trabajo.Open();
  const std::string nombre = text::utf8ToCp1252(b.NombreInicio);
  const std::string depart = text::utf8ToCp1252(b.Depart);
  const auto ancho = [&](const char* campo) {
    return static_cast<std::size_t>(trabajo->fieldInfo(trabajo->fieldIndex(campo)).width);
  };
  const std::size_t anchoAbrev = ancho("ABREV"), anchoNombre = ancho("NOMBRE");
  // The codes taken, in capitals: two that differ only in letter case would
  // be taken one for the other (a row taken out of the work table keeps its
  // code in the target).
  std::set<std::string> tomados;
  for (const fs::path& archivo : {Destino().Ruta(), trabajo.Ruta()}) {
    dbf::Table t(archivo);
    for (t.first(); !t.eof(); t.next()) tomados.insert(text::toUpper1252(text::trim(t.row().asString("ABREV"))));
  }
  AnadirDepartamento(depart);
  int anadidos = 0;
  for (int i = 0; i < b.Numero; ++i) {
    int k = 1;
    std::string abrev = Numerado(prefijo, DosCifras(k), anchoAbrev);
    while (tomados.count(text::toUpper1252(abrev))) abrev = Numerado(prefijo, DosCifras(++k), anchoAbrev);
    tomados.insert(text::toUpper1252(abrev));
    trabajo->append();
    Poner(trabajo.T(), "ABREV", abrev);
    Poner(trabajo.T(), "NOMBRE", Numerado(nombre, " " + std::to_string(k), anchoNombre));
    if (tipo_ == TipoRecurso::Profe) {
      Poner(trabajo.T(), "DEPART", depart);
      PonerEntero(trabajo.T(), "MAXHDIA", m_.MaxHoras);
      PonerEntero(trabajo.T(), "MINHDIA", m_.MinHoras);
    } else {
      Poner(trabajo.T(), "EDIFICIO", text::utf8ToCp1252(b.Edificio));
      PonerEntero(trabajo.T(), "MAXALUM", b.MaxAlum);
    }
    Poner(trabajo.T(), "CUAD1", kCuadroLibre);
    Poner(trabajo.T(), "CUAD2", kCuadroLibre);
    trabajo->post();
    ++anadidos;
  }
  return anadidos;
}

std::string AnadirRecursos::Confirmar() {
  filaRechazada_ = -1;
  TablaDatos& trabajo = Trabajo();
  trabajo.Open();
  if (trabajo->state() != dbf::Table::State::Browse && !trabajo->post()) trabajo->cancel();
  AvisosTablas& av = dm_.Av();
  const int capacidad = Modelo::MaxRecursos(tipo_);
  const TRecurso* lista = m_.Lista(tipo_);

  // Every row checked before anything is written. Two codes that differ
  // only in letter case would be taken one for the other on every list: a
  // row whose code is another's in other letter case (a row above, or a
  // record of the data set) is refused as a repeated one is.
  dbf::Table destino(Destino().Ruta());
  std::map<std::string, std::string> existentes;  // upper-cased code -> code
  std::map<long long, dbf::Bookmark> registros;   // the target's rows by ID
  std::map<long long, std::string> codigos;       // and their codes
  for (destino.first(); !destino.eof(); destino.next()) {
    const std::string abrev(text::trim(destino.row().asString("ABREV")));
    existentes.emplace(text::toUpper1252(abrev), abrev);
    registros.emplace(destino.row().asInt("ID"), destino.bookmark());
    codigos.emplace(destino.row().asInt("ID"), abrev);
  }
  // The record a row was copied from, when the target still has it; -1 for
  // a new row.
  auto registro = [&](const dbf::RowView& fila) {
    if (fila.isNull("ID")) return -1;
    const long long id = fila.asInt("ID");
    return id >= 0 && id < capacidad && registros.count(id) ? static_cast<int>(id) : -1;
  };
  dbf::Table filas(trabajo.Ruta());
  filas.setTag("ABREV");
  std::set<std::string> vistas;
  std::map<std::string, std::string> vistasMayus;
  int nuevas = 0, n = 0;
  // A row refused: its place in the work table by code, which the grid shows.
  auto rechazada = [&](std::string texto) {
    filaRechazada_ = n - 1;
    return texto;
  };
  for (filas.first(); !filas.eof(); filas.next()) {
    ++n;
    const std::string abrev(text::trim(filas.row().asString("ABREV")));
    if (abrev.empty()) return rechazada(ConNumero(av.Traducir("SErrSinAbrev", "Nº %d sin abreviatura"), n));
    if (abrev == "*" || !vistas.insert(abrev).second)
      return rechazada(ConNumero(av.Traducir("SErrAbrevRep", "Abreviatura repetida en nº %d"), n));
    if (abrev.find('*') != std::string::npos)
      return rechazada(ConNumero(av.Traducir("SErrAbrevAsterisco", "La abreviatura nº %d no puede llevar '*'"), n));
    const std::string mayus = text::toUpper1252(abrev);
    const auto vista = vistasMayus.emplace(mayus, abrev).first;
    const auto existente = existentes.find(mayus);
    const int slot = registro(filas.row());
    // A record's row keeps its record: another code typed over it renames
    // the record, under the guard its page has (another's code, letter case,
    // the names locked).
    if (slot >= 0 && vista->second == abrev) {
      if (abrev == codigos[slot]) continue;
      if (const std::string motivo = CodigoRechazado(m_, tipo_, slot, abrev); !motivo.empty()) return rechazada(motivo);
      continue;
    }
    // A new row with a record's code: that record's row holds another now.
    if (slot < 0 && existente != existentes.end() && existente->second == abrev)
      return rechazada(ConNumero(av.Traducir("SErrAbrevRep", "Abreviatura repetida en nº %d"), n));
    const std::string* otra = vista->second != abrev                                        ? &vista->second
                              : existente != existentes.end() && existente->second != abrev ? &existente->second
                                                                                            : nullptr;
    if (otra) {
      std::string texto = ConNumero(av.Traducir("SErrAbrevMayus",
                                                "La abreviatura nº %d solo se distingue en mayúsculas o "
                                                "minúsculas de «%s»"),
                                    n);
      if (const auto p = texto.find("%s"); p != std::string::npos) texto.replace(p, 2, text::cp1252ToUtf8(*otra));
      return rechazada(texto);
    }
    ++nuevas;
  }
  auto libre = [&](int s) { return lista[s].Id == VACIO; };
  ReservaSlots reserva;
  if (destino.recordCount() + nuevas > capacidad || reserva.Libres(capacidad, libre) < nuevas)
    return ConNumero(av.Traducir("STablaLlena", "No caben más filas en esta tabla: el máximo es %d."), capacidad);

  auto copiando = dm_.Copiando();
  {
    dbf::Table::Batch lote(destino);
    for (filas.first(); !filas.eof(); filas.next()) {
      const std::string abrev(text::trim(filas.row().asString("ABREV")));
      if (const int slot = registro(filas.row()); slot >= 0) {
        destino.gotoBookmark(registros[slot]);
        destino.edit();
      } else {
        const int nuevo = reserva.Tomar(capacidad, libre);
        const int total = destino.recordCount();
        destino.append();
        PonerEntero(destino, "N", (static_cast<long long>(total) + 1) * 10);
        PonerEntero(destino, "ID", nuevo);
      }
      Copiar(destino, filas.row(), tipo_);
      Poner(destino, "ABREV", abrev);
      destino.post();
      if (tipo_ == TipoRecurso::Profe) AnadirDepartamento(std::string(text::trim(filas.row().asString("DEPART"))));
    }
  }
  return {};
}

std::string AnadirRecursos::QuitarFila() {
  dbf::Table& t = Trabajo().T();
  if (t.recordNumber() <= 0) return {};
  if (t.state() != dbf::Table::State::Browse && !t.post()) t.cancel();
  std::string abrev(text::trim(t.row().asString("ABREV")));
  // A record's row, whatever code was typed over it, is the record's.
  if (!t.row().isNull("ID")) {
    dbf::Table destino(Destino().Ruta());
    for (destino.first(); !destino.eof(); destino.next())
      if (destino.row().asInt("ID") == t.row().asInt("ID")) abrev = text::trim(destino.row().asString("ABREV"));
  }
  if (!abrev.empty() && EnTabla(Destino().Ruta(), abrev)) {
    std::string texto =
        dm_.Av().Traducir(tipo_ == TipoRecurso::Profe ? "SListaSoloAnadeProf" : "SListaSoloAnadeAula",
                          tipo_ == TipoRecurso::Profe ? "Esta lista solo añade profesores: «%s» ya está en los datos y "
                                                        "seguirá en ellos. Para borrarlo, use la página «Profes.»."
                                                      : "Esta lista solo añade aulas: «%s» ya está en los datos y "
                                                        "seguirá en ellos. Para borrarla, use la página «Aulas».");
    if (const auto p = texto.find("%s"); p != std::string::npos) texto.replace(p, 2, text::cp1252ToUtf8(abrev));
    return texto;
  }
  t.deleteRow();
  return {};
}

}  // namespace vardes::setup
