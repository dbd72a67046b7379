#include "generation/bloques.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "platform/text.h"

namespace vardes {

namespace {

bool Valida(const Modelo& m, int s) {
  return m.ListaSesiones && s >= 0 && s <= std::min(m.UltimaSesion, MaxSesiones - 1);
}

}  // namespace

namespace {

// Members in a's ring, -1 when the ring is broken (a link out of the array).
int ContarMiembros(const Modelo& m, int a) {
  const TSesion* ses = m.ListaSesiones.get();
  const int limite = m.UltimaSesion + 1;
  int n = 0, x = a;
  do {
    if (++n > limite) return -1;
    x = ses[x].Siguiente;
    if (!Valida(m, x)) return -1;
  } while (x != a);
  return n;
}

// Every member of a's ring has a member of b's ring with the same subject
// line and the same length.
bool Cubre(const Modelo& m, int a, int b) {
  const TSesion* ses = m.ListaSesiones.get();
  int x = a;
  do {
    bool hay = false;
    int y = b;
    do {
      if (ses[y].IndAsig == ses[x].IndAsig && ses[y].Duracion == ses[x].Duracion) {
        hay = true;
        break;
      }
      y = ses[y].Siguiente;
    } while (y != b);
    if (!hay) return false;
    x = ses[x].Siguiente;
  } while (x != a);
  return true;
}

}  // namespace

// Both ways and with the same number of members: a line's two-hour block is
// not equivalent to the same line's one-hour block, so it may displace it and
// is still searched after the shorter block failed.
int BloquesEquivalentes(const Modelo& m, int a, int b) {
  if (!Valida(m, a) || !Valida(m, b)) return 0;
  if (a == b) return 1;
  const int na = ContarMiembros(m, a);
  if (na < 0 || na != ContarMiembros(m, b)) return 0;
  return Cubre(m, a, b) && Cubre(m, b, a) ? 1 : 0;
}

int BloqueAnterior(const Modelo& m, int i) {
  if (i < 0) return i;
  if (!Valida(m, i)) return i - 1;
  const TSesion* ses = m.ListaSesiones.get();
  while (i > 0 && ses[i].Siguiente < i && ses[i].Siguiente >= 0) i = ses[i].Siguiente;
  return i - 1;
}

int BloqueSiguiente(const Modelo& m, int i) {
  if (i < 0) return i;
  const TSesion* ses = m.ListaSesiones.get();
  while (Valida(m, i) && ses[i].Siguiente == i - 1) ++i;
  return i + 1;
}

AnchosTextoSesion AnchosSesion(const Modelo& m) {
  AnchosTextoSesion a;
  a.Asig = std::max(a.Asig, LargoCodigosMaterias(m) + 1);
  a.Grupo = std::max(a.Grupo, LargoCodigos(m, TipoRecurso::Grupo) + 1);
  a.Profe = std::max(a.Profe, LargoCodigos(m, TipoRecurso::Profe) + 1);
  a.Aula = std::max(a.Aula, LargoCodigos(m, TipoRecurso::Aula) + 1);
  return a;
}

std::string TextoSesion(const Modelo& m, int s) {
  return TextoSesion(m, s, AnchosSesion(m));
}

std::string TextoSesion(const Modelo& m, int s, const AnchosTextoSesion& anchos) {
  if (!Valida(m, s)) return {};
  const TSesion& x = m.ListaSesiones[s];
  if (!SesionReal(x)) return {};
  // Each item at its column; the columns after the codes follow their widths.
  const int colGrupo = anchos.Asig, colProfe = colGrupo + anchos.Grupo, colAula = colProfe + anchos.Profe;
  const int colLongitud = colAula + anchos.Aula, colTipo = colLongitud + 5, colConexion = colTipo + 3;
  std::string buf(static_cast<std::size_t>(colConexion + 3), ' ');
  auto poner = [&](std::string_view texto, int col) {
    for (std::size_t k = 0; k < texto.size() && static_cast<std::size_t>(col) + k < buf.size(); ++k)
      buf[static_cast<std::size_t>(col) + k] = texto[k];
  };
  if (IndiceReal(x.IndNomAsg, MaxNomAsg)) poner(text::fieldView(m.ListaNomAsg[x.IndNomAsg].Abrev), 0);
  const int32_t g = GrupoSesion(x), p = ProfeSesion(x), a = AulaSesion(x);
  if (IndiceReal(g, MaxGrupos)) poner(text::fieldView(m.ListaGrupos[g].Abrev), colGrupo);
  if (IndiceReal(p, MaxProfes)) poner(text::fieldView(m.ListaProfes[p].Abrev), colProfe);
  if (IndiceReal(a, MaxAulas)) poner(text::fieldView(m.ListaAulas[a].Abrev), colAula);
  const int l = LongitudComprobada(m, x);
  if (l > 0) {
    char num[32];
    std::snprintf(num, sizeof num, "%1.1f", double(l) / m.UnidadSesion());
    poner(num, colLongitud);
  }
  if (x.Tipo != 0 && x.Tipo != ' ') poner(std::string_view(&x.Tipo, 1), colTipo);
  const int con = x.NConFlex != int16_t(VACIO) ? x.NConFlex : x.NCon;
  if (con != int16_t(VACIO) && con > 0) poner(std::to_string(con), colConexion);
  return buf;
}

}  // namespace vardes
