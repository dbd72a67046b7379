#include "apps/vardes-gen/diagnostico.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "apps/comun/linea_ordenes.h"
#include "apps/comun/mensajes.h"
#include "core/archivo_datos.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/configuracion.h"
#include "core/conjunto_datos.h"
#include "core/semana.h"
#include "generation/anillo.h"
#include "generation/bloques.h"
#include "generation/edicion.h"
#include "generation/generador.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"
#include "platform/text.h"

namespace vardes {

namespace {

namespace fs = std::filesystem;
using manual::Abrev;
using manual::U8;

constexpr const char* ORDEN = "vardes-gen diagnose";

// The terminal stands in for the windows: no clock, no language file.
struct AnfitrionDiagnostico : AnfitrionGeneracion {
  double Ahora() override { return 0; }
};

// Columns of the change dialog's move table.
constexpr std::size_t NUM_COLUMNAS = 10;
using FilaMovimiento = std::array<std::string, NUM_COLUMNAS>;

// Characters of a UTF-8 text.
std::size_t Anchura(const std::string& t) {
  std::size_t n = 0;
  for (const char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// One cell as the change dialog shows it: "MARTES(3.0)", empty for -1.
std::string CeldaTexto(const Modelo& m, const std::array<std::string, MAX_DIAS>& dias, int celda) {
  if (celda < 0) return {};
  const int d = manual::DiaCelda(m, celda);
  return DiaNombrado(U8(dias[std::size_t(d % MAX_DIAS)]), d) + "(" + manual::HoraCelda(m, celda) + ")";
}

// As a drag does: the block leaves its cell first, and that is the first move.
void SacarBloque(Modelo& m, Generador& g, int s) {
  TSesion* ses = m.ListaSesiones.get();
  g.BorrarListaMovimientos(1);
  if (ses[s].Inicio >= 0) {
    Combinacion& c = g.Estado.Combinaciones[COMB_TRABAJO];
    c.Movimientos[c.NumMovimientos++] = Movimiento{UltimaDelBloque(m, s), -1, g.CeldaAncla(s)};
    QuitarSesion(m, s);
    DescontarAnillo(m, s);
  }
  anillo::Recorrer(m, s, [&](int i) { ses[i].IndAulaElegida = VACIO; });
  for (int i = 0; i <= m.UltimaSesion; ++i) ses[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);
}

// The rows of the move table: one per block member of every moved ring.
std::vector<FilaMovimiento> FilasMovimientos(const Modelo& m, const Generador& g,
                                             const std::array<std::string, MAX_DIAS>& nombresDias) {
  const TSesion* ses = m.ListaSesiones.get();
  std::vector<FilaMovimiento> filas;
  const Combinacion& c = g.Estado.Combinaciones[COMB_TRABAJO];
  for (int k = 0; k < c.NumMovimientos; ++k) {
    const Movimiento& mv = c.Movimientos[k];
    if (mv.Sesion == -1) break;
    if (mv.Sesion == MOVIMIENTO_TEXTO || mv.Sesion < 0 || mv.Sesion > m.UltimaSesion) continue;
    anillo::Recorrer(m, mv.Sesion, [&](int i) {
      const TSesion& x = ses[i];
      if (!SesionReal(x) || x.PosBloque > 0) return;
      char num[16];
      std::snprintf(num, sizeof num, "%3d", static_cast<int>(filas.size()) + 1);
      const int lon = LongitudComprobada(m, x);
      filas.push_back({num, U8(manual::AbrevMateria(m, x.IndNomAsg)),
                       U8(Abrev(m.ListaGrupos.get(), GrupoEfectivo(x), MaxGrupos)),
                       U8(Abrev(m.ListaProfes.get(), ProfesorEfectivo(x), MaxProfes)),
                       U8(Abrev(m.ListaAulas.get(), AulaEfectiva(x), MaxAulas)),
                       lon > 0 ? text::formatFixed(lon * 0.5, 1) : std::string{},
                       x.Tipo && x.Tipo != ' ' ? U8(std::string(1, x.Tipo)) : std::string{},
                       x.NCon != int16_t(VACIO) ? std::to_string(x.NCon) : std::string{},
                       CeldaTexto(m, nombresDias, mv.Antigua), CeldaTexto(m, nombresDias, mv.Nueva)});
    });
  }
  return filas;
}

// The table with its header. Each column is as wide as the dialog's column,
// or as its longest text and one blank, so a long name never shifts the
// columns after it.
std::string TablaMovimientos(AnfitrionGeneracion& h, const std::vector<FilaMovimiento>& filas) {
  const FilaMovimiento titulos = {h.Traducir("SNum", "Nº"),        h.Traducir("SAsig", "Asig"),
                                  h.Traducir("SGrup", "Grup"),     h.Traducir("SProf", "Prof"),
                                  h.Traducir("SAula", "Aula"),     h.Traducir("SSes", "Ses"),
                                  h.Traducir("STip", "Tip"),       h.Traducir("SConex", "Conex"),
                                  h.Traducir("SOrigen", "Origen"), h.Traducir("SDestino", "Destino")};
  std::array<std::size_t, NUM_COLUMNAS> anchos = {4, 6, 6, 6, 6, 5, 4, 6, 16, 16};
  for (std::size_t k = 0; k < NUM_COLUMNAS; ++k) {
    anchos[k] = std::max(anchos[k], Anchura(titulos[k]) + 1);
    for (const FilaMovimiento& f : filas) anchos[k] = std::max(anchos[k], Anchura(f[k]) + 1);
  }
  std::string out;
  auto escribir = [&](const FilaMovimiento& campos) {
    std::string l;
    for (std::size_t k = 0; k < NUM_COLUMNAS; ++k) l += campos[k] + std::string(anchos[k] - Anchura(campos[k]), ' ');
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out += l + "\n";
  };
  escribir(titulos);
  for (const FilaMovimiento& f : filas) escribir(f);
  return out;
}

}  // namespace

std::array<std::string, MAX_DIAS> NombresDias(const fs::path& archivo, bool* propios) {
  // The settings as the program reads them: the file's own (a kept state's
  // under its whole name), or for a kept state without them its data set's;
  // without any, the default names (no language file is open here).
  Configuracion config;
  const bool leidos = LeerAjustesDeArchivo(config, archivo, DimensionesVentana{});
  if (propios) *propios = leidos;
  if (!leidos) TextosSemanaPorDefecto(config);
  std::array<std::string, MAX_DIAS> dias;
  for (int d = 0; d < MAX_DIAS; ++d) dias[std::size_t(d)] = std::string(text::fieldView(config.NombresDias[d]));
  return dias;
}

namespace {

// The windows of a hand change answered from the terminal: the room dialog
// with "Cualquiera" (any free room, when there is one).
DialogosManual DialogosTerminal() {
  DialogosManual d;
  d.SeleccionarAula = [](const PeticionAula& p) {
    RespuestaAula r;
    if (!p.SoloCancelar && !p.Aulas.empty()) r = RespuestaAula{1, p.Aulas.front(), true};
    return r;
  };
  return d;
}

}  // namespace

bool SesionDeDatos(const Modelo& m, int s, std::string& error) {
  if (s >= 0 && s <= m.UltimaSesion && SesionReal(m.ListaSesiones[s])) return true;
  error = "el archivo de datos no tiene la sesión " + std::to_string(s);
  return false;
}

bool CeldaDeSemana(const Modelo& m, int dia, double hora, int& celda, std::string& error) {
  const double franja = (hora - 1) * 2;
  if (dia < 1 || dia > m.Dias) {
    error = "la semana tiene " + std::to_string(m.Dias) + " días";
    return false;
  }
  if (franja < 0 || franja != std::floor(franja) || franja >= m.CeldasDia()) {
    error = "el día tiene las horas 1 a " + std::to_string(m.Horas) + " (media hora como .5)";
    return false;
  }
  celda = (dia - 1) * m.CeldasDia() + static_cast<int>(franja);
  return true;
}

int PonerAMano(Modelo& m, Generador& g, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda,
               std::string& lineas) {
  DialogosManual d = DialogosTerminal();
  // The change dialog answered "Poner desplazadas (&Generar)"; an impossible
  // change only offers refusing.
  d.VerCambios = [&lineas](const MensajesCambios& dialogo) {
    for (const std::string& l : dialogo.LineasMensaje) lineas += l + "\n";
    return dialogo.Imposible ? 2 : 6;
  };
  EdicionManual ed(m, g, d);
  ed.NombresDias = nombresDias;
  g.PuntuacionHorario();
  SacarBloque(m, g, s);
  m.SesionEditada = m.SesionActual = s;
  ed.SesionMostrada = s;
  return ed.ColocarEditada(celda / m.CeldasDia(), celda % m.CeldasDia());
}

std::string TextoDiagnostico(Modelo& m, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda) {
  AnfitrionDiagnostico h;
  Generador g(m, h);
  EdicionManual ed(m, g, DialogosTerminal());
  ed.NombresDias = nombresDias;
  SacarBloque(m, g, s);

  ed.SesionMostrada = s;
  MensajesCambios dialogo;
  int imposible = 0, aviso = 0;
  ListaDesplazadas lista;
  lista.fill(-1);
  ed.DiagnosticoCelda(dialogo, celda, imposible, aviso, lista);
  if (imposible) ed.AnadirMensajeCambios(dialogo, h.Traducir("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));

  std::string out;
  for (const std::string& l : dialogo.LineasMensaje) out += l + "\n";
  return out + "\n" + TablaMovimientos(h, FilasMovimientos(m, g, nombresDias));
}

int EjecutarDiagnostico(const OpcionesDiagnostico& o, std::ostream& out, std::ostream& err) {
  std::string error;
  auto mp = NuevoModelo(&error);
  if (!mp) {
    err << ORDEN << ": " << error << "\n";
    return SALIDA_RECHAZADO;
  }
  Modelo& m = *mp;
  const ResultadoLectura leido = LeerArchivoDatos(o.archivo, m, {}, EstadoModelo::Nuevo);
  for (const std::string& a : ordenes::AvisosLectura(leido))
    err << ORDEN << ": " << o.archivo.string() << ": " << a << "\n";
  if (!leido.ok()) {
    err << ORDEN << ": " << o.archivo.string() << ": " << ordenes::TextoLectura(leido) << "\n";
    return SALIDA_RECHAZADO;
  }
  // The key records (weekly sessions of a subject, for the alternation).
  Preparacion prep;
  AsignaClav(m, prep);

  int celda = -1;
  if (!SesionDeDatos(m, o.sesion, error) || !CeldaDeSemana(m, o.dia, o.hora, celda, error))
    return ordenes::ErrorDeUso(ORDEN, error, err);
  out << TextoDiagnostico(m, NombresDias(o.archivo), o.sesion, celda);
  return SALIDA_HECHO;
}

}  // namespace vardes
