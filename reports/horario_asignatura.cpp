#include "reports/horario_asignatura.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/colocacion.h"
#include "generation/edicion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "reports/fuentes.h"

namespace vardes::informes {

namespace {

constexpr double kAnchoHoraPx = 72;
constexpr double kAltoEntradaPx = 10;

template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return std::string(text::trimRight(text::fieldView(c)));
}

std::string Entrada(const Modelo& m, const TSesion& x) {
  const int p = ProfesorEfectivo(x), g = GrupoEfectivo(x), a = AulaEfectiva(x);
  std::string t = p >= 0 && p < m.NumProfes ? Campo(m.ListaProfes[p].Nombre) : "";
  const std::string grupo = g >= 0 && g < m.NumGrupos ? Campo(m.ListaGrupos[g].Abrev) : "";
  const std::string aula = a >= 0 && a < m.NumAulas ? Campo(m.ListaAulas[a].Abrev) : "";
  if (!grupo.empty() && !aula.empty())
    t += " (" + grupo + "-" + aula + ")";
  else if (!grupo.empty() || !aula.empty())
    t += " (" + grupo + aula + ")";
  return t;
}

}  // namespace

HorarioAsignatura ConstruirHorarioAsignatura(const Modelo& m, const Configuracion& cfg, int materia) {
  HorarioAsignatura h;
  if (materia < 0 || materia >= m.NumNomAsg) return h;
  h.Nombre = Campo(m.ListaNomAsg[materia].Nombre);
  const int paso = m.MediasHoras ? 1 : 2;
  const int porDia = m.CeldasDia();
  std::vector<int> filaDe(static_cast<std::size_t>(porDia), -1);
  for (int s = 0; s < porDia && s < NUM_TEXTOS_HORAS; s += paso) {
    filaDe[static_cast<std::size_t>(s)] = static_cast<int>(h.Filas.size());
    h.Filas.push_back({s, Campo(cfg.TextosHoras[s].Etiqueta), {}});
  }
  std::vector<int> cuenta(h.Filas.size() * 7, 0);
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    if (x.IndNomAsg != materia || x.Inicio < 0 || porDia <= 0) continue;
    const int dia = x.Inicio / porDia, fila = filaDe[static_cast<std::size_t>(x.Inicio % porDia)];
    if (fila < 0 || dia >= 7) continue;
    h.Filas[static_cast<std::size_t>(fila)].Dias[static_cast<std::size_t>(dia)] += Entrada(m, x) + "\r\n";
    int& c = cuenta[static_cast<std::size_t>(fila) * 7 + static_cast<std::size_t>(dia)];
    h.MaxCelda = std::max(h.MaxCelda, ++c);
  }
  return h;
}

bool EscribirTablaHorarioAsig(const std::filesystem::path& carpeta, const HorarioAsignatura& h, std::string* error) {
  try {
    const std::filesystem::path ruta = carpeta / kTablaHorarioAsig;
    dbf::Table::remove(ruta);
    std::vector<dbf::FieldDef> campos = {dbf::smallIntField("N"), dbf::charField("Hora", 30)};
    for (int d = 1; d <= 7; ++d) campos.push_back(dbf::memoField("Dia" + std::to_string(d)));
    dbf::Table::create(ruta, campos, {dbf::tag("N")});
    dbf::Table t(ruta);
    t.setTag("N");
    for (const FilaHorarioAsig& f : h.Filas) {
      t.append();
      t.field("N").setInt(f.N);
      t.field("Hora").setString(f.Hora);
      for (int d = 0; d < 7; ++d) t.field("Dia" + std::to_string(d + 1)).setString(f.Dias[static_cast<std::size_t>(d)]);
      if (!t.post()) throw std::runtime_error("no se pudo escribir una fila");
    }
    return true;
  } catch (const std::exception& ex) {
    if (error) *error = std::string("No se pudo escribir ") + kTablaHorarioAsig + ": " + ex.what();
    return false;
  }
}

Documento InformeHorarioAsignatura(const Configuracion& cfg, const EntornoInforme& e, const HorarioAsignatura& h,
                                   int dias) {
  dias = std::clamp(dias, 1, 7);
  const std::string titulo =
      text::cp1252ToUtf8(Campo(cfg.TitulosImpresion[TituloHorario])) + " - " + text::cp1252ToUtf8(h.Nombre);
  Listado l(e, GeometriaListado({false, Orientacion::Apaisada}), titulo);
  const double ancho = PxDeMm(l.Pag().Geo().AnchoUtil());
  const double anchoDia = std::floor((ancho - kAnchoHoraPx) / dias);
  l.AnadirColumna("", 0, kAnchoHoraPx);
  for (int d = 0; d < dias; ++d)
    l.AnadirColumna(text::cp1252ToUtf8(Campo(cfg.NombresDias[d])), kAnchoHoraPx + d * anchoDia, anchoDia - 3);
  FuenteInforme pequena = ConPuntos(l.Fuente(), PuntosDeAltoPx(8));
  const double alto = kAltoEntradaPx * h.MaxCelda;
  for (const FilaHorarioAsig& f : h.Filas) {
    Banda b;
    b.Alto = MmDePx(alto + 1);
    FilaDatos datos{TipoFila::Detalle, {text::cp1252ToUtf8(f.Hora)}};
    Texto hora = l.Etiqueta(datos.Celdas[0], 0, 0, kAnchoHoraPx);
    hora.Caja.alto = MmDePx(std::max(alto, 1.0));
    b.Anadir(hora);
    for (int d = 0; d < dias; ++d) {
      std::string texto = text::cp1252ToUtf8(f.Dias[static_cast<std::size_t>(d)]);
      texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
      while (!texto.empty() && texto.back() == '\n') texto.pop_back();
      if (!texto.empty()) {
        Texto t;
        t.Caja = {MmDePx(kAnchoHoraPx + d * anchoDia), 0, MmDePx(anchoDia - 3), MmDePx(alto)};
        t.Cadena = texto;
        t.Fuente = pequena;
        t.Ajustar = true;
        b.Anadir(t);
      }
      datos.Celdas.push_back(texto);
    }
    l.OtraBanda(b, std::move(datos));
  }
  return l.Terminar();
}

}  // namespace vardes::informes
