#include "reports/horario_base.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "reports/fuentes.h"
#include "solution/vistas.h"

namespace vardes::informes {

std::string CampoUtf8(const char* campo, std::size_t n) {
  return text::cp1252ToUtf8(text::trimRight(text::fieldView(campo, n)));
}

std::string TituloInforme(const Configuracion& cfg, TipoRecurso tipo, bool general) {
  const int k = tipo == TipoRecurso::Profe ? TituloProfesor : tipo == TipoRecurso::Grupo ? TituloGrupo : TituloAula;
  return CampoUtf8(cfg.TitulosImpresion[TituloHorario]) + (general ? " x " : " - ") +
         CampoUtf8(cfg.TitulosImpresion[k]);
}

BaseHorario::BaseHorario(const Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e,
                         const SeleccionImpresion& sel, const Geometria& geo)
    : m_(m),
      cfg_(cfg),
      e_(e),
      sel_(sel),
      vista_(m, cfg, vista),
      tipo_(vista_.Tipo()),
      conf_(vista_.Conf()),
      geo_(geo),
      pag_(geo_),
      celdas_(vista_, VistaGeneral(vista), PxDeMm(geo_.AnchoColumna())) {
  // The hours shown are kept inside the day in the record itself.
  conf_.UltimaHora = std::min(conf_.UltimaHora, m_.Horas);
  conf_.PrimeraHora = std::max(conf_.PrimeraHora, 1);
  horas_ = HorasMostradas(conf_, m_.Horas);
  negro_ = !conf_.VerEnColor || conf_.Borrador;
  anchoUtil_ = std::floor(PxDeMm(geo_.AnchoColumna()));
}

FuenteInforme BaseHorario::Fuente(int slot) const {
  FuenteInforme f = FuenteDeConfig(conf_.Fuentes[slot]);
  if (negro_) f.Tinta = NEGRO;
  return f;
}

int BaseHorario::DisponerLineas(int anchoMaximo, bool encoger, double* escalaLetras) {
  anchoMaximo = std::max(1, anchoMaximo);
  // The room the layout leaves after its last element, kept whole when the
  // boxes narrow: the cells' texts are written from a few pixels into the
  // cell, and that room keeps the last one clear of the cell's right edge.
  int derecha = 0;
  for (int j = 0; j < NUM_ELEMENTOS_CELDA; ++j)
    if (ClaveEnUso(conf_.ClavesCelda[j])) derecha = std::max(derecha, conf_.RectCelda[j].Derecha);
  const int holgura = std::clamp(conf_.AnchoCelda - derecha, 0, conf_.AnchoCelda);
  // The line laid out to the codes with the elements' letters `escala` times
  // their size, the boxes of the layout narrowed in the same proportion (the
  // line no narrower than the layout's).
  auto medidor = [this](double escala) {
    MedidorTexto m;
    m.Ancho = [this, escala](std::string_view t, const vardes::Fuente& f) {
      return static_cast<int>(std::ceil(e_.Medidor->AnchoPx(Escalada(FuenteDeConfig(f), escala), t)));
    };
    return m;
  };
  auto disponer = [&](double escala) {
    TConfCelda c = conf_;
    if (escala < 1) {
      auto menor = [escala](int32_t x) { return static_cast<int32_t>(std::floor(x * escala)); };
      for (TRectangulo& r : c.RectCelda) {
        r.Izquierda = menor(r.Izquierda);
        r.Derecha = menor(r.Derecha);
      }
      c.AnchoCelda = menor(c.AnchoCelda - holgura) + holgura;
    }
    DisposicionLinea d = DisponerLinea(c, AnchosCodigos(c, m_, medidor(escala)));
    d.AnchoCelda = std::max(d.AnchoCelda, std::min(conf_.AnchoCelda, anchoMaximo));
    return d;
  };
  // A line whose codes do not fit the width there is keeps them whole in
  // smaller letters rather than cutting them (two codes that begin alike
  // would print the same). A layout wider than that is the callers' to
  // refuse.
  const bool cabe = conf_.AnchoCelda <= anchoMaximo;
  double escala = cabe || !encoger ? 1 : static_cast<double>(anchoMaximo) / conf_.AnchoCelda;
  DisposicionLinea d = disponer(escala);
  for (int paso = 0; paso < 8 && d.AnchoCelda > anchoMaximo && (cabe || encoger); ++paso) {
    escala *= static_cast<double>(anchoMaximo) / d.AnchoCelda;
    d = disponer(escala);
  }
  if (d.AnchoCelda > anchoMaximo) {
    escala = 1;
    d = DisponerLinea(conf_, AnchosCodigos(conf_, m_, medidor(1)), anchoMaximo);
  }
  celdas_.Disponer(d, escala);
  if (escalaLetras) *escalaLetras = escala;
  return d.AnchoCelda;
}

void BaseHorario::ItemsCabecera(Banda& b, const std::function<std::string(int)>& texto) const {
  const Metricas& med = *e_.Medidor;
  bool vwt = false, cen = false;
  struct Item {
    std::string texto;
    FuenteInforme fuente;
    double x, y, ancho, alto, linea;  // linea: the height of its text
  };
  std::vector<Item> items;
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    const int codigo = CodigoCabecera(text::fieldView(conf_.ClavesCabecera[i]));
    if (codigo == 0) continue;
    vwt = vwt || codigo == 1;
    cen = cen || codigo == 2;
    const std::string t = codigo == 1 ? std::string(kRotuloProducto) : codigo == 2 ? e_.NombreCentro : texto(codigo);
    if (t.empty()) continue;
    const FuenteInforme f = Fuente(11 + i);
    const TRectangulo& r = conf_.RectCabecera[i];
    items.push_back({t, f, static_cast<double>(r.Izquierda), static_cast<double>(r.Arriba), med.AnchoPx(f, t) + 2,
                     std::max<double>(r.Abajo - r.Arriba, med.AltoPx(f)), med.AltoPx(f)});
  }
  // An item longer than the room its layout gives it pushes the items after
  // it on its line to the right instead of being written over.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& c) { return a.x < c.x; });
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      if (items[k].y < items[i].y + items[i].linea && items[i].y < items[k].y + items[k].linea)
        items[i].x = std::max(items[i].x, items[k].x + items[k].ancho + 4);
  for (const Item& it : items) EtiquetaPx(b, it.texto, it.x, it.y, it.ancho, it.alto, it.fuente, anchoUtil_);
  const FuenteInforme otros = Fuente(FUENTE_OTROS);
  if (!vwt)
    EtiquetaPx(b, kRotuloProducto, 2, 1, med.AnchoPx(otros, kRotuloProducto) + 2, med.AltoPx(otros), otros, anchoUtil_);
  if (!cen && !e_.NombreCentro.empty()) {
    const FuenteInforme f = EnNegrita(otros);
    EtiquetaPx(b, e_.NombreCentro, 112, 0, med.AnchoPx(f, e_.NombreCentro) + 2, med.AltoPx(f), f, anchoUtil_);
  }
}

Documento BaseHorario::Documentar(bool general) {
  Documento d;
  d.Titulo = TituloInforme(cfg_, tipo_, general);
  d.AnchoPapel = geo_.AnchoPapel;
  d.AltoPapel = geo_.AltoPapel;
  d.Paginas = pag_.Terminar();
  d.Filas = std::move(filas_);
  return d;
}

FilaDatos BaseHorario::Rotulos(const Banda& b, std::size_t hasta, const FilaDatos& titulo) {
  FilaDatos r{TipoFila::Rotulos, {}};
  for (const Texto* t : TextosEnOrden(b.Elementos, hasta)) {
    std::string c(text::trim(t->Cadena));
    if (!c.empty() && std::find(titulo.Celdas.begin(), titulo.Celdas.end(), c) == titulo.Celdas.end())
      r.Celdas.push_back(std::move(c));
  }
  return r;
}

std::string BaseHorario::TextoDesde(const Banda& b, std::size_t desde) {
  std::string texto;
  for (std::size_t k = desde; k < b.Elementos.size(); ++k)
    if (const Texto* t = std::get_if<Texto>(&b.Elementos[k]); t && !t->Cadena.empty())
      texto += (texto.empty() ? "" : " ") + t->Cadena;
  return texto;
}

}  // namespace vardes::informes
