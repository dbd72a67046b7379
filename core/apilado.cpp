#include "core/apilado.h"

#include <algorithm>
#include <cstring>

namespace vardes {

namespace {

constexpr int16_t kVacio16 = static_cast<int16_t>(VACIO);
constexpr int kElementos = LON_SESIONES_CLAVE - 1;

}  // namespace

namespace {

bool LineaReal(int32_t v) {
  return v >= 0 && v < MaxAsig;
}

// The fields a session takes from its subject line.
void DatosLinea(const Modelo& m, TSesion& s, int linea) {
  const TAsig& a = m.ListaAsig[linea];
  s.IndAsig = linea;
  s.IndNomAsg = a.IndNomAsg;
  s.IndGrupo = a.IndGrupo;
  s.IndProfe = a.IndProfe;
  s.IndAula = a.IndAula;
  const TClaveAsig* k = DameClaveAsig(m, linea);
  s.IndAsigProf = k ? k->IndAsigProf : VACIO;
  s.Marcas = 0;
  s.Inicio = -1;
  s.NAlum = a.NAlum;
  s.Tipo = a.Tipo;
  s.Edificio = a.Edificio;
  if (s.Edificio == 0 && a.IndAula >= 0 && a.IndAula < MaxAulas) s.Edificio = m.ListaAulas[a.IndAula].Edificio()[0];
  s.Disgregada = 0;
}

// Walks the stacking order once. Without a target it only counts; with one it
// writes the sessions into it (the count must fit).
class Apilador {
 public:
  Apilador(const Modelo& m, const TrabajoNumeracion& t, Modelo* destino, Preparacion* p)
      : m_(m), t_(t), destino_(destino), p_(p), unidad_(m.MediasHoras ? 1 : 2) {}

  int Ejecutar() {
    std::fill(std::begin(apilada_), std::end(apilada_), false);
    const int num = std::min<int>(std::clamp(m_.NumAsig, 0, MaxAsig), static_cast<int>(t_.OrdenAsig.size()));
    for (int pos = 0; pos < num; ++pos) {
      const int linea = t_.OrdenAsig[static_cast<std::size_t>(pos)].Linea;
      if (!LineaReal(linea) || m_.ListaAsig[linea].Id == VACIO) continue;
      const TAsig& a = m_.ListaAsig[linea];
      int c = NumeroConexion(a.NConFlex);
      if (c < 0) c = NumeroConexion(a.NCon);
      if (c >= 0 && !apilada_[c]) {
        apilada_[c] = true;
        Conexion(c, linea);
      }
      Propias(linea);
    }
    return cuenta_;
  }

 private:
  // The next session index; in writing mode the session emptied.
  TSesion* Nueva() {
    const int i = cuenta_++;
    if (!destino_) return nullptr;
    TSesion& s = destino_->ListaSesiones[i];
    s = SesionVacia(i);
    return &s;
  }

  // Connection c: each column group with a real line becomes one ring of
  // Filas x width sessions, column by column, row by row.
  void Conexion(int c, int linea) {
    const TConexion& cx = m_.ListaConexiones[c];
    if (!cx.Matriz || cx.Filas <= 0 || cx.Columnas <= 0) return;
    auto celda = [&](int r, int col) -> const TCeldaConex& {
      return cx.Matriz[std::size_t(r) * static_cast<std::size_t>(cx.Columnas) + static_cast<std::size_t>(col)];
    };
    int ultimaLinea = linea;  // the line whose data a placeholder takes
    for (int h = 0; h < cx.Columnas;) {
      bool real = false;
      for (int r = 0; r < cx.Filas && !real; ++r) real = LineaReal(celda(r, h).IndAsig);
      if (!real) {
        ++h;
        continue;
      }
      const uint8_t marca = celda(cx.Filas, h).Duracion;
      int ancho = 1;
      while (h + ancho < cx.Columnas && celda(cx.Filas, h + ancho).Duracion == marca) ++ancho;
      const int primera = cuenta_;
      const int ultima = primera + cx.Filas * ancho - 1;
      for (int col = h; col < h + ancho; ++col)
        for (int r = 0; r < cx.Filas; ++r) {
          const int i = cuenta_;
          TSesion* s = Nueva();
          const TCeldaConex& x = celda(r, col);
          if (LineaReal(x.IndAsig)) ultimaLinea = x.IndAsig;
          if (!s) continue;
          s->Siguiente = i == primera ? ultima : i - 1;
          s->FilaConex = static_cast<uint8_t>(r);
          s->ColConex = static_cast<uint8_t>(col);
          const TAsig& l = m_.ListaAsig[ultimaLinea];
          s->NCon = l.NCon;
          s->NConFlex = l.NConFlex;
          if (!LineaReal(x.IndAsig)) continue;  // a placeholder
          DatosLinea(m_, *s, x.IndAsig);
          s->NivelCon = l.NivelCon;
          s->Duracion = static_cast<int8_t>(x.Duracion);
          s->ColBloque = x.ColBloque;
          s->PosBloque = x.PosBloque;
          s->LongBloque = x.LongBloque;
          s->IdBloque = x.IdBloque;
        }
      h += ancho;
    }
  }

  // The elements of the line's pattern that its connection pattern does not
  // take; each becomes a block of sessions in one ring. Marks make none. A
  // line in no connection makes every element its own, whatever its
  // connection pattern says.
  void Propias(int linea) {
    const TClaveAsig* k = DameClaveAsig(m_, linea);
    if (!k) return;
    uint8_t ses[LON_SESIONES_CLAVE], con[LON_SESIONES_CLAVE];
    std::memcpy(ses, k->Sesiones, sizeof ses);
    std::memcpy(con, k->SesionesCon, sizeof con);
    const TAsig& a = m_.ListaAsig[linea];
    const bool conectada = NumeroConexion(a.NConFlex) >= 0 || NumeroConexion(a.NCon) >= 0;
    for (int o = 0; conectada && o < kElementos; ++o) {
      if (ses[o] == 0 || ses[o] == '*') continue;
      for (int t = 0; t < kElementos; ++t)
        if (con[t] == ses[o]) {
          ses[o] = con[t] = '*';
          break;
        }
    }
    int numero = 0;
    for (int o = 0; o < kElementos && ses[o] != 0; ++o) {
      const int e = ses[o];
      if (!EsLongitudPatron(e)) continue;
      const bool bloque = e > unidad_;
      if (bloque && p_) ++p_->ContadorBloques;
      const int n = std::max(1, e / unidad_);
      const int primera = cuenta_;
      for (int q = 0; q < n; ++q, ++numero) {
        const int i = cuenta_;
        TSesion* s = Nueva();
        if (!s) continue;
        DatosLinea(m_, *s, linea);
        s->Siguiente = n == 1 ? i : i == primera ? primera + n - 1 : i - 1;
        s->Duracion = static_cast<int8_t>(unidad_);
        s->ColBloque = 0;
        s->PosBloque = static_cast<int16_t>(q);
        s->LongBloque = static_cast<int16_t>(n);
        s->IdBloque = bloque && p_ ? static_cast<int16_t>(p_->ContadorBloques) : kVacio16;
        s->FilaConex = 0;
        s->ColConex = static_cast<uint8_t>(numero);
      }
    }
    if (destino_) {
      TClaveAsig* kd = DameClaveAsig(*destino_, linea);
      std::memcpy(kd->Sesiones, ses, sizeof ses);
      std::memcpy(kd->SesionesCon, con, sizeof con);
    }
  }

  const Modelo& m_;
  const TrabajoNumeracion& t_;
  Modelo* destino_;
  Preparacion* p_;
  int unidad_;
  int cuenta_ = 0;
  bool apilada_[MAX_CONEXIONES];
};

}  // namespace

int ContarSesionesApila(const Modelo& m, const TrabajoNumeracion& t) {
  if (!m.Reservado()) return 0;
  return Apilador(m, t, nullptr, nullptr).Ejecutar();
}

void VaciarOcupacion(Modelo& m) {
  VaciarRejillas(m);
}

int Apila(Modelo& m, Preparacion& p, TrabajoNumeracion& t) {
  if (!m.Reservado()) return 0;
  Avisos& av = p.Av();
  av.Estado(av.Traducir("SOrganizando", "-Un momento... organizando") + " 3");
  if (ContarSesionesApila(m, t) > MaxSesiones) {
    MemoriaInsuficiente(av, "EN APILA");
    av.Estado({});
    return 0;
  }
  const int hechas = Apilador(m, t, &m, &p).Ejecutar();
  // No session at all leaves the one cleared record a data set without
  // sessions keeps (UltimaSesion 0), as emptying the sessions does: the
  // file's writer and reader take no negative count.
  if (hechas == 0) m.ListaSesiones[0] = SesionVacia(0);
  m.UltimaSesion = std::max(hechas - 1, 0);
  t.OrdenAsig = {};
  VaciarOcupacion(m);
  m.HaySolucion = 1;
  av.Estado({});
  return 1;
}

}  // namespace vardes
