#include "core/hoja.h"

#include <cmath>
#include <cstdio>

#include "core/traduccion.h"

namespace vardes {

namespace {

std::string Mm(double v) {
  return TextoNumero(v);
}

bool Dentro(double v, double minimo, double maximo) {
  return std::isfinite(v) && v >= minimo && v <= maximo;
}

const char* NombreVista(int vista) {
  switch (vista) {
    case VistaGrupo:
      return "horario de un grupo";
    case VistaGrupos:
      return "horarios de grupos";
    case VistaProfe:
      return "horario de un profesor";
    case VistaProfes:
      return "horarios de profesores";
    case VistaAula:
      return "horario de un aula";
    default:
      return "horarios de aulas";
  }
}

}  // namespace

std::string TextoNumero(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char b[32];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

FaltaHoja ProblemaHoja(const MedidasHoja& h) {
  auto lado = [](CampoHoja c, const char* clave, const char* nombre, double v) -> FaltaHoja {
    if (Dentro(v, kPapelMinimo, kPapelMaximo)) return {};
    return {c, FormatearMensaje(Mensaje(clave, nombre), {Mm(v), Mm(kPapelMinimo), Mm(kPapelMaximo)})};
  };
  if (FaltaHoja f =
          lado(CampoHoja::Ancho, "SAnchoPapelFuera", "El ancho del papel (%s) debe estar entre %s y %s mm", h.Ancho);
      !f.Motivo.empty())
    return f;
  if (FaltaHoja f =
          lado(CampoHoja::Alto, "SAltoPapelFuera", "El alto del papel (%s) debe estar entre %s y %s mm", h.Alto);
      !f.Motivo.empty())
    return f;
  if (!Dentro(h.Columnas, 1, kColumnasMaximas) || h.Columnas != std::floor(h.Columnas))
    return {CampoHoja::Columnas,
            FormatearMensaje(Mensaje("SColumnasFuera", "Las columnas (%s) deben ser un número entero de 1 a %s"),
                             {Mm(h.Columnas), std::to_string(kColumnasMaximas)})};
  const struct {
    CampoHoja campo;
    double v;
    const char* nombre;
  } margenes[] = {{CampoHoja::MargenSup, h.MargenSup, "superior"},
                  {CampoHoja::MargenIzq, h.MargenIzq, "izquierdo"},
                  {CampoHoja::MargenInf, h.MargenInf, "inferior"},
                  {CampoHoja::MargenDer, h.MargenDer, "derecho"}};
  for (const auto& m : margenes)
    if (!Dentro(m.v, 0, kPapelMaximo))
      return {m.campo, FormatearMensaje(Mensaje("SMargenFuera", "El margen %s (%s) debe estar entre 0 y %s mm"),
                                        {m.nombre, Mm(m.v), Mm(kPapelMaximo)})};
  if (h.MargenIzq + h.MargenDer >= h.Ancho)
    return {CampoHoja::MargenDer,
            FormatearMensaje(Mensaje("SMargenesAncho",
                                     "Los márgenes izquierdo y derecho (%s + %s mm) no dejan sitio en un papel "
                                     "de %s mm de ancho"),
                             {Mm(h.MargenIzq), Mm(h.MargenDer), Mm(h.Ancho)})};
  if (h.MargenSup + h.MargenInf >= h.Alto)
    return {CampoHoja::MargenInf,
            FormatearMensaje(Mensaje("SMargenesAlto",
                                     "Los márgenes superior e inferior (%s + %s mm) no dejan sitio en un papel "
                                     "de %s mm de alto"),
                             {Mm(h.MargenSup), Mm(h.MargenInf), Mm(h.Alto)})};
  return {};
}

std::string ProblemaLetra(int puntos) {
  // A size of 0 or less gives none: the letters take the default size.
  if (puntos <= kLetraMaxima) return {};
  return FormatearMensaje(Mensaje("SLetraFuera", "El tamaño de letra %s no cabe en la hoja: de %s a %s puntos"),
                          {std::to_string(puntos), std::to_string(kLetraMinima), std::to_string(kLetraMaxima)});
}

MedidasHoja HojaDeConf(const TConfCelda& c) {
  MedidasHoja h;
  h.Ancho = c.AnchoPapel;
  h.Alto = c.AltoPapel;
  h.Columnas = c.ColumnasHoja;
  h.MargenSup = c.MargenArriba;
  h.MargenIzq = c.MargenIzquierda;
  h.MargenInf = c.MargenAbajo;
  h.MargenDer = c.MargenDerecha;
  return h;
}

std::vector<std::string> CorregirImpresion(TConfCelda& c, int vista, int horas) {
  std::vector<std::string> nombrados;
  TConfCelda defecto = c;
  ConfCeldaPorDefecto(defecto, vista, 0, horas);
  auto nombrar = [&](const std::string& que, const std::string& leido, const std::string& usado) {
    nombrados.push_back(FormatearMensaje(Mensaje("SAjusteFuera", "%s, %s: «%s» no se puede imprimir; se usa %s"),
                                         {NombreVista(vista), que, leido, usado}));
  };
  // The sheet, a value at a time, until what is left is printable.
  for (int vuelta = 0; vuelta < 8; ++vuelta) {
    const FaltaHoja f = ProblemaHoja(HojaDeConf(c));
    if (f.Motivo.empty()) break;
    switch (f.Campo) {
      case CampoHoja::Ancho:
        nombrar("ancho del papel", Mm(c.AnchoPapel), Mm(defecto.AnchoPapel) + " mm");
        c.AnchoPapel = defecto.AnchoPapel;
        break;
      case CampoHoja::Alto:
        nombrar("alto del papel", Mm(c.AltoPapel), Mm(defecto.AltoPapel) + " mm");
        c.AltoPapel = defecto.AltoPapel;
        break;
      case CampoHoja::Columnas:
        nombrar("columnas", std::to_string(c.ColumnasHoja), std::to_string(defecto.ColumnasHoja));
        c.ColumnasHoja = defecto.ColumnasHoja;
        break;
      case CampoHoja::MargenSup:
      case CampoHoja::MargenInf:
        nombrar("márgenes superior e inferior", Mm(c.MargenArriba) + " y " + Mm(c.MargenAbajo),
                Mm(defecto.MargenArriba) + " y " + Mm(defecto.MargenAbajo) + " mm");
        c.MargenArriba = defecto.MargenArriba;
        c.MargenAbajo = defecto.MargenAbajo;
        break;
      case CampoHoja::MargenIzq:
      case CampoHoja::MargenDer:
        nombrar("márgenes izquierdo y derecho", Mm(c.MargenIzquierda) + " y " + Mm(c.MargenDerecha),
                Mm(defecto.MargenIzquierda) + " y " + Mm(defecto.MargenDerecha) + " mm");
        c.MargenIzquierda = defecto.MargenIzquierda;
        c.MargenDerecha = defecto.MargenDerecha;
        break;
    }
  }
  // Margins that leave no room on the paper as read: the paper of the
  // defaults with its margins.
  if (!ProblemaHoja(HojaDeConf(c)).Motivo.empty()) {
    c.AnchoPapel = defecto.AnchoPapel;
    c.AltoPapel = defecto.AltoPapel;
    c.MargenArriba = defecto.MargenArriba;
    c.MargenIzquierda = defecto.MargenIzquierda;
    c.MargenAbajo = defecto.MargenAbajo;
    c.MargenDerecha = defecto.MargenDerecha;
  }
  for (int s = 0; s < NUM_FUENTES_CONF; ++s) {
    if (s == 10 || s == 21 || ProblemaLetra(c.Fuentes[s].Tamano).empty()) continue;
    nombrar("tamaño de letra", std::to_string(c.Fuentes[s].Tamano), std::to_string(defecto.Fuentes[s].Tamano));
    c.Fuentes[s].Tamano = defecto.Fuentes[s].Tamano;
  }
  return nombrados;
}

}  // namespace vardes
