#include "reports/horarios.h"

#include <algorithm>
#include <cmath>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/medidas.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "reports/fuentes.h"
#include "reports/horario_base.h"
#include "reports/paginador.h"
#include "solution/conf_celda.h"
#include "solution/elementos.h"
#include "solution/vista.h"
#include "solution/vistas.h"

namespace vardes::informes {

namespace {

constexpr double kAltoPiePx = 17;  // the empty band after each timetable
// The smallest letters, to the layout's, a week too wide for the sheet prints
// its cells in: smaller than that it goes in parts.
constexpr double kEscalaMinima = 0.4;

template <std::size_t N>
std::string Utf8(const char (&campo)[N]) {
  return CampoUtf8(campo);
}
std::string Utf8(const char* campo, std::size_t n) {
  return CampoUtf8(campo, n);
}

bool Real(int i, int n) {
  return i >= 0 && i < n;
}

// One run of the report.
class Horarios : BaseHorario {
 public:
  Horarios(Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e, const SeleccionImpresion& sel)
      : BaseHorario(m, cfg, vista, e, sel, sel.Hoja()), mm_(m) {
    Preparar();
  }

  void Imprimir(const std::vector<FilaEntidad>& filas);
  Documento Terminar();
  // Whether the column of one day fits across the sheet (narrowed as far as
  // a week may be).
  bool Cabe() const { return porParte_ > 0; }

 private:
  void Preparar();
  // The days of part `parte` of the week: from the first, how many.
  int PrimerDia(int parte) const { return parte * porParte_; }
  int DiasDe(int parte) const { return std::min(porParte_, m_.Dias - PrimerDia(parte)); }
  Banda Cabecera(int entidad);
  // The day headings of a part of the week, `arriba` pixels from the band's
  // top, and their row for the exports.
  void Encabezados(Banda& b, int parte, double arriba);
  // The height of the band that leads a further part of the week.
  double AltoParte() const { return std::floor(kAltoPiePx / 2 + 1.2 * altoFila0_); }
  std::string TextoCabecera(int codigo, int entidad, int pagina) const;
  Banda FilaHora(int entidad, int parte, int franja, FilaDatos& datos);
  void ListaAsignaturas(int entidad);
  void Timetable(int entidad);

  Modelo& mm_;  // the comments are read through the model's exchange buffer
  double altoLista_ = 0, anchoCarLista_ = 0, altoColumna0_ = 0, altoFila0_ = 0;
  double anchoColumna_ = 0, anchoColumnaHoras_ = 0;
  // The week across the sheet: days a part (every day when it fits), parts,
  // and the size of the day headings' letters.
  int porParte_ = 0, partes_ = 0;
  double escalaDias_ = 1;
  int impresos_ = 0;
  std::vector<std::array<std::string, 4>> lista_;
  // The table text of each day's cell in the row before: a block's later
  // hours repeat it in the exported rows.
  std::vector<std::string> anterior_;
};

void Horarios::Preparar() {
  const Metricas& med = *e_.Medidor;
  altoLista_ = med.AltoPx(Fuente(FUENTE_LISTADOS)) + 2;
  anchoCarLista_ = med.AnchoPx(Fuente(FUENTE_LISTADOS), "O");
  altoColumna0_ = med.AltoPx(Fuente(FUENTE_COLUMNA0)) + 2;
  altoFila0_ = med.AltoPx(Fuente(FUENTE_FILA0)) + 2;
  anchoColumna_ = conf_.AnchoCelda + 4 > 0 ? conf_.AnchoCelda + 4 : 100;
  double ancho = 10;
  const int paso = m_.MediasHoras ? 1 : 2;
  for (int s = 2 * (horas_.Desde - 1); s <= 2 * horas_.Hasta - 1 && s < NUM_TEXTOS_HORAS; s += paso)
    ancho = std::max(ancho, med.AnchoPx(Fuente(FUENTE_COLUMNA0), Utf8(cfg_.TextosHoras[s].Etiqueta)));
  anchoColumnaHoras_ = conf_.OcultarColumna0 ? 5 : ancho + 10;
  // Every day prints: the whole week across the sheet in the layout's
  // columns where they fit (widened for the codes as far as the week still
  // fits); else in narrower ones, the cells' boxes and letters narrowed
  // alike, down to two fifths of their size; beyond that the week goes in
  // parts of as many days as fit, one under the other. Not even one day's
  // column at two fifths of the layout's width: the layout does not fit the
  // sheet.
  const double libre = anchoUtil_ - anchoColumnaHoras_ - 2;
  const double diseno = anchoColumna_;
  porParte_ = partes_ = 0;
  if (m_.Dias <= 0 || diseno * kEscalaMinima > libre) return;
  for (int partes = 1; partes <= m_.Dias; ++partes) {
    const int porParte = (m_.Dias + partes - 1) / partes;
    if (partes > 1 && porParte == porParte_) continue;  // the same parts
    partes_ = (m_.Dias + porParte - 1) / porParte;
    porParte_ = porParte;
    const double columna = std::floor(libre / porParte_);
    double escala = std::min(1.0, columna / diseno);
    if (conf_.AnchoCelda + 4 > 0)
      anchoColumna_ = DisponerLineas(static_cast<int>(columna) - 4, true, &escala) + 4;
    else
      anchoColumna_ = std::min(diseno, columna);
    escalaDias_ = std::min(1.0, anchoColumna_ / diseno);
    if (escala >= kEscalaMinima) break;
  }
}

std::string Horarios::TextoCabecera(int codigo, int entidad, int pagina) const {
  const TRecurso& r = m_.Lista(tipo_)[entidad];
  switch (codigo) {
    case 3:
      return TituloInforme(cfg_, tipo_, false);
    case 4:
      return "P.: " + std::to_string(pagina);
    case 5:
      return "Nº " + std::to_string(impresos_);
    case 6:
      return Utf8(r.Abrev);
    case 7:
      return tipo_ != TipoRecurso::Grupo ? Utf8(r.Nombre) : "";
    case 8:
      if (tipo_ != TipoRecurso::Grupo) return "";
      return Utf8(r.Turno(), TRecurso::LON_TURNO) + " - " + Utf8(r.Nivel(), TRecurso::LON_NIVEL_G) + " - " +
             Utf8(r.Curso(), TRecurso::LON_CURSO_G) + " - " + Utf8(r.Grupo(), TRecurso::LON_GRUPO);
    case 9:
      return tipo_ == TipoRecurso::Profe ? MensajeSeccion("Datos", "LDeparProf", "Departamento:") + " " + Utf8(r.Depart)
                                         : "";
    case 10: {
      if (tipo_ != TipoRecurso::Grupo) return "";
      // The tutor by name when the abbreviation names a teacher.
      const std::string tutor(text::trimRight(text::fieldView(r.Tutor(), TRecurso::LON_TUTOR)));
      const int p = BuscarRecurso(m_, TipoRecurso::Profe, tutor, -1);
      return Mensaje("STutor", "Tutor:") + " " +
             (Real(p, m_.NumProfes) ? Utf8(m_.ListaProfes[p].Nombre) : text::cp1252ToUtf8(tutor));
    }
    default:
      return "";
  }
}

Banda Horarios::Cabecera(int entidad) {
  const TRecurso& r = m_.Lista(tipo_)[entidad];
  Banda b;
  b.Alto = MmDePx(std::floor(conf_.AltoCabecera + altoFila0_));
  const int pagina = pag_.PaginaPara(b.Alto);
  ItemsCabecera(b, [&](int codigo) { return TextoCabecera(codigo, entidad, pagina); });
  // The table names the timetable in its title row; the other header lines
  // (product, school, page, number, department, tutor) follow it.
  FilaDatos titulo{TipoFila::Titulo,
                   {TituloInforme(cfg_, tipo_, false), Utf8(r.Abrev),
                    TextoCabecera(tipo_ == TipoRecurso::Grupo ? 8 : 7, entidad, pagina)}};
  FilaDatos rotulos = Rotulos(b, b.Elementos.size(), titulo);
  filas_.push_back(std::move(titulo));
  if (!rotulos.Celdas.empty()) filas_.push_back(std::move(rotulos));
  Encabezados(b, 0, conf_.AltoCabecera + 0.2 * altoFila0_);
  return b;
}

void Horarios::Encabezados(Banda& b, int parte, double arriba) {
  // Day headings, their letters narrowed as the columns are, shortened
  // until they fit their column.
  const Metricas& med = *e_.Medidor;
  const FuenteInforme f0 = Escalada(Fuente(FUENTE_FILA0), escalaDias_);
  FilaDatos cabeza{TipoFila::Encabezado, {""}};
  for (int k = 0; k < DiasDe(parte); ++k) {
    std::string t = " " + NombreDia(cfg_, PrimerDia(parte) + k);
    while (Caracteres(t) > 0 && med.AnchoPx(f0, t) > anchoColumna_ - 3) {
      do t.pop_back();
      while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80);
      if (!t.empty() && static_cast<unsigned char>(t.back()) >= 0xC0) t.pop_back();
    }
    const double L = k * anchoColumna_ + anchoColumnaHoras_ + 2;
    Texto x;
    x.Caja = RectPx(L, arriba, std::min(anchoColumna_ - 3, anchoUtil_ - L), altoFila0_);
    x.Cadena = t;
    x.Fuente = f0;
    x.Opaco = true;
    x.Fondo = conf_.Borrador ? BLANCO : PLATA;
    b.Anadir(x);
    cabeza.Celdas.emplace_back(text::trim(t));
  }
  filas_.push_back(std::move(cabeza));
}

Banda Horarios::FilaHora(int entidad, int parte, int franja, FilaDatos& datos) {
  const int paso = m_.MediasHoras ? 1 : 2;
  int lineas = LineasPorHora(conf_);
  if (conf_.AjustarAltura) {
    int llena = 1;
    for (int k = 0; k < DiasDe(parte); ++k)
      llena = std::max(llena, celdas_.Clases(entidad, PrimerDia(parte) + k, franja));
    lineas = std::min(lineas, llena);
  }
  const double altoLinea = celdas_.AltoLinea();
  const double altoFila = altoLinea * lineas + 4;
  Banda b;
  b.Alto = MmDePx(altoFila);
  const std::string etiqueta = franja < NUM_TEXTOS_HORAS ? Utf8(cfg_.TextosHoras[franja].Etiqueta) : "";
  datos.Celdas.push_back(etiqueta);
  if (!conf_.OcultarColumna0) {
    Texto h;
    h.Caja = RectPx(2, 2, anchoColumnaHoras_ - 4, altoColumna0_);
    h.Cadena = " " + etiqueta;
    h.Fuente = Fuente(FUENTE_COLUMNA0);
    h.Opaco = true;
    h.Fondo = conf_.Borrador ? BLANCO : PLATA;
    b.Anadir(h);
  }
  const bool todas = conf_.EscribirTodas || tipo_ == TipoRecurso::Aula;
  for (int k = 0; k < DiasDe(parte); ++k) {
    const int d = PrimerDia(parte) + k;
    const double L = k * anchoColumna_ + anchoColumnaHoras_ + 2;
    const int celda = d * m_.CeldasDia() + franja;
    Caja marco;
    marco.Area = RectPx(L, 2, std::min(anchoColumna_ - 2, anchoUtil_ - L), altoFila - 2);
    marco.Rellenar = false;
    marco.Trazo.Estilo = conf_.Borrador ? EstiloPluma::Punteada : EstiloPluma::Solida;
    bool escribir = true;
    if (!todas) {
      const int a = vista_.SesionCapa0(entidad, celda);
      if (franja + paso < m_.CeldasDia() &&
          CeldasIguales(m_, a, vista_.SesionCapa0(entidad, celda + paso), celda, celda + paso, tipo_, entidad)) {
        marco.Lados &= ~LADO_ABAJO;
        marco.Area.alto = MmDePx(altoFila);
      }
      if (franja > 2 * (horas_.Desde - 1) &&
          CeldasIguales(m_, a, vista_.SesionCapa0(entidad, celda - paso), celda, celda - paso, tipo_, entidad)) {
        marco.Lados &= ~LADO_ARRIBA;
        marco.Area.y = MmDePx(-5);
        marco.Area.alto = MmDePx(altoFila + 5);
        escribir = false;
      }
    }
    b.Anadir(marco);
    const std::size_t desde = b.Elementos.size();
    if (escribir) {
      ColumnaCelda col;
      col.FondoX = col.LibreX = k * anchoColumna_ + anchoColumnaHoras_ + 5;
      col.FondoAncho = col.LibreAncho = anchoColumna_ - 7;
      col.FondoDy = col.LibreDy = 4;
      col.FondoAlto = col.LibreAlto = altoLinea - 1;
      col.ElementoX = L + 5;
      celdas_.Recorrer(b, col, entidad, d, franja, 0, lineas);
    }
    // A cell that continues the one above is drawn as one box with it; the
    // table row says what it holds all the same.
    std::string& texto = anterior_[static_cast<std::size_t>(d)];
    if (escribir) texto = TextoDesde(b, desde);
    datos.Celdas.push_back(texto);
  }
  return b;
}

void Horarios::ListaAsignaturas(int entidad) {
  lista_.clear();
  std::vector<int> listadas;
  for (int s = 0; s <= m_.UltimaSesion; ++s) {
    const TSesion& x = m_.ListaSesiones[s];
    if (!Real(x.IndAsig, m_.NumAsig)) continue;
    const int grupo = GrupoEfectivo(x), aula = AulaEfectiva(x), profe = ProfesorEfectivo(x);
    const int suya = tipo_ == TipoRecurso::Grupo ? grupo : tipo_ == TipoRecurso::Aula ? aula : profe;
    if (suya != entidad) continue;
    const bool repetida = std::any_of(listadas.begin(), listadas.end(), [&](int o) {
      const TSesion& y = m_.ListaSesiones[o];
      if (y.IndAsig == x.IndAsig) return true;
      const bool mismoProfe = y.IndProfeReasig == profe || y.IndProfeElegido == profe || y.IndProfe == profe;
      const bool mismoGrupo = y.IndGrupoReasig == grupo || y.IndGrupo == grupo;
      return y.IndNomAsg == x.IndNomAsg && mismoProfe && mismoGrupo;
    });
    if (repetida) continue;
    std::array<std::string, 4> fila;
    if (Real(x.IndNomAsg, m_.NumNomAsg)) {
      fila[0] = Utf8(m_.ListaNomAsg[x.IndNomAsg].Abrev);
      fila[1] = Utf8(m_.ListaNomAsg[x.IndNomAsg].Nombre);
    }
    if (tipo_ != TipoRecurso::Grupo && Real(grupo, m_.NumGrupos)) fila[2] = Utf8(m_.ListaGrupos[grupo].Abrev);
    if (tipo_ != TipoRecurso::Profe && Real(profe, m_.NumProfes)) fila[3] = Utf8(m_.ListaProfes[profe].Nombre);
    lista_.push_back(std::move(fila));
    listadas.push_back(s);
  }
}

void Horarios::Timetable(int entidad) {
  ++impresos_;
  if (conf_.UnHorarioPorHoja && impresos_ > 1) {
    if (geo_.Columnas >= 2)
      pag_.NuevaColumna();
    else
      pag_.NuevaPagina();
  }
  const int paso = m_.MediasHoras ? 1 : 2;
  anterior_.assign(static_cast<std::size_t>(m_.Dias), std::string());
  for (int parte = 0; parte < partes_; ++parte) {
    std::vector<Banda> bandas;
    std::vector<FilaDatos> datos;
    double alto = MmDePx(parte == 0 ? std::floor(conf_.AltoCabecera + altoFila0_) : AltoParte());
    for (int s = 2 * (horas_.Desde - 1); s <= 2 * horas_.Hasta - 1; s += paso) {
      bandas.push_back(FilaHora(entidad, parte, s, datos.emplace_back()));
      alto += bandas.back().Alto;
    }
    // A week in parts keeps each part in one column where a column holds it.
    if (partes_ > 1 && alto > pag_.Restante() && alto <= pag_.AltoColumnaNueva()) pag_.NuevaColumna();
    if (parte == 0) {
      pag_.Anadir(Cabecera(entidad));
    } else {
      // A further part of the week under the one before, led by its days.
      Banda b;
      b.Alto = MmDePx(AltoParte());
      Encabezados(b, parte, kAltoPiePx / 2 + 0.2 * altoFila0_);
      pag_.Anadir(b);
    }
    for (std::size_t k = 0; k < bandas.size(); ++k) {
      pag_.Anadir(bandas[k]);
      filas_.push_back(std::move(datos[k]));
    }
  }
  if (conf_.ListaProfesores) ListaAsignaturas(entidad);
  const FuenteInforme fl = Fuente(FUENTE_LISTADOS);
  if (conf_.Comentarios) {
    Banda b;
    b.Alto = MmDePx(6 * altoLista_ + 4);
    ComentarioRecurso(mm_, tipo_, entidad);
    std::string c = Utf8(mm_.TextoComentario);
    Texto t;
    t.Caja = RectPx(0, 2, anchoUtil_, 6 * altoLista_);
    t.Cadena = c.empty() ? " " : c;
    t.Fuente = fl;
    t.Ajustar = true;
    b.Anadir(t);
    pag_.Anadir(b);
    if (!c.empty()) filas_.push_back({TipoFila::Detalle, {c}});
  } else if (conf_.ListaProfesores) {
    Banda b;
    b.Alto = MmDePx(4);
    pag_.Anadir(b);
  }
  if (conf_.ListaProfesores) {
    // The layout spaces the columns 6, 30, 6 and 30 characters apart; a code
    // or a name that needs more takes it, in smaller letters when not even
    // that fits the sheet.
    std::vector<double> diseno;
    for (double caracteres : {6, 30, 6, 30}) diseno.push_back(caracteres * anchoCarLista_);
    const RepartoColumnas r = RepartirColumnas(
        diseno,
        [&](std::size_t k, double escala) {
          double ancho = 0;
          for (const auto& fila : lista_)
            if (!fila[k].empty()) ancho = std::max(ancho, e_.Medidor->AnchoPx(Escalada(fl, escala), fila[k]));
          return ancho > 0 ? std::ceil(ancho) + anchoCarLista_ * escala : 0;
        },
        anchoUtil_);
    const FuenteInforme letra = Escalada(fl, r.Escala);
    for (const auto& fila : lista_) {
      Banda b;
      b.Alto = MmDePx(altoLista_);
      double x = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        EtiquetaPx(b, fila[k], x, 2, r.Anchos[k], altoLista_, letra, anchoUtil_);
        x += r.Anchos[k];
      }
      pag_.Anadir(b);
      filas_.push_back({TipoFila::Detalle, {fila[0], fila[1], fila[2], fila[3]}});
    }
  }
  Banda pie;
  pie.Alto = MmDePx(kAltoPiePx);
  pag_.Anadir(pie);
}

void Horarios::Imprimir(const std::vector<FilaEntidad>& filas) {
  int contador = 0;
  for (const FilaEntidad& f : filas) {
    ++contador;
    if (!f.Abrev.empty() && f.Abrev[0] == '*') continue;
    const int entidad = BuscarRecurso(m_, tipo_, f.Abrev, -1);
    // An abbreviation that names no single entity has no timetable to print.
    if (!Real(entidad, m_.NumRecursos(tipo_))) continue;
    const std::string_view depart = text::fieldView(m_.Lista(tipo_)[entidad].Depart);
    if (!sel_.Imprime(contador, f.Abrev, depart, tipo_ == TipoRecurso::Profe)) continue;
    Timetable(entidad);
  }
}

Documento Horarios::Terminar() {
  Documento d = Documentar(false);
  // One timetable: the title names whose it is.
  if (impresos_ == 1)
    for (const FilaDatos& f : d.Filas)
      if (f.Tipo == TipoFila::Titulo) {
        d.Titulo = TextoTitulo(f);
        break;
      }
  return d;
}

}  // namespace

void PapelDeConf(const TConfCelda& c, SeleccionImpresion& sel) {
  sel.Orienta = c.Orientacion == 1 ? Orientacion::Apaisada : Orientacion::Vertical;
  sel.AnchoPapel = c.AnchoPapel > 0 ? c.AnchoPapel : 210;
  sel.AltoPapel = c.AltoPapel > 0 ? c.AltoPapel : 297;
  sel.Columnas = std::max(1, c.ColumnasHoja);
  sel.MargenIzq = c.MargenIzquierda;
  sel.MargenSup = c.MargenArriba;
  sel.MargenDer = c.MargenDerecha;
  sel.MargenInf = c.MargenAbajo;
}

SeleccionImpresion SeleccionDeUno(const Modelo& m, const Configuracion& cfg, int vista, int entidad) {
  SeleccionImpresion sel;
  PapelDeConf(cfg.ConfCelda[ConfDeVista(vista)], sel);
  sel.SoloActual = true;
  const TipoRecurso tipo = TipoDeVista(vista);
  if (Real(entidad, m.NumRecursos(tipo))) sel.AbrevActual = std::string(text::fieldView(m.Lista(tipo)[entidad].Abrev));
  return sel;
}

Documento InformeHorarios(Modelo& m, Configuracion& cfg, int vista, const EntornoInforme& e,
                          const SeleccionImpresion& sel, const std::vector<FilaEntidad>& filas, std::string* error) {
  // A sheet no page can be laid on prints nothing, named.
  if (std::string problema = ProblemaImpresion(sel, cfg.ConfCelda[ConfDeVista(vista)]); !problema.empty()) {
    if (error) *error = std::move(problema);
    return {};
  }
  Horarios h(m, cfg, VistaGeneral(vista) ? vista - 3 : vista, e, sel);
  if (!h.Cabe()) {
    if (error) *error = kNoCaben;
    return {};
  }
  h.Imprimir(filas);
  return h.Terminar();
}

}  // namespace vardes::informes
