/*
 * Installs, on the cursors of the two editors, the event handlers that decide what a row may be
 * stored with. A refusal takes the same path in both: the reason goes to `avisar`, then dbf::Abort
 * stops the post. For types in groups, Revisar reads the stored rows, the course's subjects and
 * its numbering, and either returns a reason or writes the settled connections into the row being
 * edited. What it owes to other rows waits in a list shared by beforePost and afterPost, and is
 * written only once the row itself is stored.
 */
#include "organizer/reglas_editores.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/tablas.h"
#include "platform/text.h"

namespace vardes::grupos {

// The handlers copy the folder, the TNC and the callbacks but hold `contadores` by reference, so
// it must live as long as the events of `t` can fire.
void ReglasEditorTipos(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc, ContadoresTipos& contadores,
                       std::function<std::string()> asigs, std::function<void(const std::string&)> avisar) {
  t.events.beforePost = [carpetaDatos, tnc, avisar](dbf::Table& x) {
    x.field("TNC").setString(tnc);
    std::vector<std::string> suyas;
    // Empty slots are skipped, so `suyas` keeps the order of the slots but not their numbers.
    for (int k = 1; k <= NUM_ASIG; ++k)
      if (std::string a = x.field(Campo("ASIG", k)).asString(); !a.empty()) suyas.push_back(std::move(a));
    if (const std::optional<std::string> no = TipoDeMas(
            carpetaDatos, tnc, static_cast<int>(x.field("N").asInt()), static_cast<int>(x.field("NALUM").asInt()),
            x.field("OPCION").asString(), x.field("REPITE").asBool(), suyas)) {
      avisar(*no);
      // Abort is thrown without a text, so `avisar` has to speak first.
      throw dbf::Abort();
    }
  };
  t.events.newRecord = [carpetaDatos, tnc, &contadores, asigs](dbf::Table& x) {
    // Above every number in use in the working copy, so that writing back by N stays sound.
    dbf::Table todos;
    // A cursor of its own, so that the walk does not move `x`, which is in the middle of its new
    // row.
    AbrirTabla(todos, carpetaDatos, TIPOS2);
    // Starting from the counter keeps a number from being given twice even when its row was never
    // stored. With the counter at 7 and a highest N of 9, the new row gets 10; with the counter at
    // 12, it gets 13.
    int mayor = contadores.UltimoNTipos;
    for (todos.first(); !todos.eof(); todos.next()) mayor = std::max(mayor, static_cast<int>(todos.row().asInt("N")));
    contadores.UltimoNTipos = mayor + 1;
    x.field("N").setInt(contadores.UltimoNTipos);
    x.field("TNC").setString(tnc);
    x.field("ASIGS").setString(asigs());
  };
}

namespace {

// One subject slot of a row, as the codes stored in its fields. An empty Asig marks an unused
// slot, which the checks pass over.
struct Ranura {
  std::string Asig, Div, Con;
};

// Gives NUM_ASIG entries, unused slots included, so index k - 1 is field number k and two rows can
// be compared index by index.
std::vector<Ranura> Ranuras(const dbf::RowView& f) {
  std::vector<Ranura> r;
  for (int k = 1; k <= NUM_ASIG; ++k)
    r.push_back({f.asString(Campo("ASIG", k)), f.asString(Campo("DIV", k)), f.asString(Campo("CON", k))});
  return r;
}

// A class of the course: group, subject (upper case), division.
using ClaseCurso = std::tuple<std::string, std::string, std::string>;

// The other rows of the working copy, by N.
struct OtraFila {
  int N = 0, Alumnos = 0;
  std::string Grupo;
  std::vector<Ranura> Slots;
};

// A connection given to a slot of another row: its class's new connection.
struct Propagacion {
  // Ranura counts from 1, as the field names do; the index into Slots is Ranura - 1.
  int N = 0, Ranura = 0;
  std::string Con;
};

// The tables hold cp1252 and the messages are UTF-8, so table text passes through here on its way
// into a message.
std::string U(const std::string& s) {
  return text::cp1252ToUtf8(s);
}

// "a, b y c": the letters of the first `n` divisions in a numbering.
std::string LetrasDivisiones(int n, Alfabeto a) {
  // The alphabet's size also bounds the list, so a larger number of divisions asks for no letter
  // past the last.
  std::vector<std::string> v;
  for (int i = 0; i < n && i < LETRAS_ALFABETO; ++i) v.push_back(EscribirLetra(i, a));
  return Enumerar(v);
}

// Checks the row being edited and works out what its classes' connections
// become; the propagations to other rows go in `otras`.
std::optional<std::string> Revisar(const fs::path& carpeta, const std::string& tnc, dbf::Table& t,
                                   std::vector<Propagacion>& otras) {
  const dbf::RowView fila = t.row();
  const int n = static_cast<int>(fila.asInt("N"));
  const int nalum = static_cast<int>(fila.asInt("NALUM"));
  const std::string grupo = fila.asString("GRUPO");
  std::vector<Ranura> nuevo = Ranuras(fila);
  // Stays empty for a row being added; each of its filled slots then counts as changed.
  std::optional<std::vector<Ranura>> viejo;
  std::vector<OtraFila> filas;
  {
    dbf::Table copia;
    AbrirTabla(copia, carpeta, TIPGRUP2);
    for (copia.first(); !copia.eof(); copia.next()) {
      const dbf::RowView f = copia.row();
      const int m = static_cast<int>(f.asInt("N"));
      // Only in an edit is the stored row with this N the former state of the same row. In an
      // insert, or for a second row with the number, it is one more row to check against.
      if (m == n && t.state() == dbf::Table::State::Edit && !viejo) {
        viejo = Ranuras(f);
        continue;
      }
      filas.push_back({m, static_cast<int>(f.asInt("NALUM")), f.asString("GRUPO"), Ranuras(f)});
    }
  }
  const LimitesCurso limites = Limites(carpeta, tnc);
  std::map<std::string, int> divisiones;  // subject (upper case) -> its number of divisions
  std::set<std::string> optativas;        // optional subjects that count (upper case)
  {
    dbf::Table asigcur;
    AbrirTabla(asigcur, carpeta, ASIGCUR);
    FiltrarCurso(asigcur, tnc);
    for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
      const int d = static_cast<int>(asigcur.row().asInt("NDIV"));
      // An NDIV below 1 stands for as many divisions as the course has groups: NDIV 0 with 4
      // groups gives 4. With a repeated subject, emplace keeps the first.
      divisiones.emplace(text::toUpper1252(asigcur.row().asString("ASIG")), d < 1 ? limites.Grupos : d);
      if (asigcur.row().asInt("TIPO") == 1 && asigcur.row().asBool("CUENTA"))
        optativas.insert(text::toUpper1252(asigcur.row().asString("ASIG")));
    }
  }
  const std::map<std::string, int> maximos = MaximosDeAsignaturas(carpeta, tnc);
  const Numeracion letras = NumeracionDelCurso(carpeta, tnc);
  // The connection a class has in the other rows ("" none; nullopt: no other row has it).
  auto conexionDe = [&](const ClaseCurso& c) -> std::optional<std::string> {
    // The first matching slot in table order answers. Subjects are compared without regard to
    // case, groups and divisions exactly.
    for (const OtraFila& o : filas) {
      if (o.Grupo != std::get<0>(c)) continue;
      for (const Ranura& r : o.Slots)
        if (!r.Asig.empty() && text::toUpper1252(r.Asig) == std::get<1>(c) && r.Div == std::get<2>(c)) return r.Con;
    }
    return std::nullopt;
  };
  // Only changed slots are checked, so a row that already held something irregular can still be
  // edited elsewhere.
  std::vector<bool> cambiada(nuevo.size(), false);
  for (std::size_t k = 0; k < nuevo.size(); ++k) {
    Ranura& r = nuevo[k];
    if (r.Asig.empty()) continue;
    const bool divCambia = !viejo || (*viejo)[k].Div != r.Div;
    const bool conCambia = !viejo || (*viejo)[k].Con != r.Con;
    cambiada[k] = divCambia || conCambia;
    const std::string asig = text::toUpper1252(r.Asig);
    if (divCambia && !r.Div.empty()) {
      const auto it = divisiones.find(asig);
      if (it == divisiones.end())
        return "El curso no tiene la asignatura " + U(r.Asig) + ": sus alumnos no pueden tener una división de ella.";
      // Writing the letter back must give the same text, which refuses spellings that can be read
      // but are not the numbering's own. With 3 divisions, `d` may be 0 to 2.
      const int d = LeerLetra(r.Div, letras.Divisiones);
      if (d < 0 || d >= it->second || EscribirLetra(d, letras.Divisiones) != r.Div)
        return U(r.Asig) + " no tiene la división «" + U(r.Div) + "»: el curso le da " + std::to_string(it->second) +
               (it->second == 1 ? " división (" : " divisiones (") + LetrasDivisiones(it->second, letras.Divisiones) +
               "). Cambie su número de divisiones en \"4 - Asignaturas del curso\" si necesita más.";
      // The maximum counts the division's students over all groups; 0 or less means no limit. With
      // a maximum of 30, a row of 12 joining others of 10 and 9 makes 31 and is refused, while 30
      // would pass.
      const int tope = Maximo(maximos, r.Asig);
      int alumnos = nalum;
      for (const OtraFila& o : filas)
        for (const Ranura& x : o.Slots)
          if (!x.Asig.empty() && text::toUpper1252(x.Asig) == asig && x.Div == r.Div) alumnos += o.Alumnos;
      if (tope > 0 && alumnos > tope)
        return "La división " + U(r.Div) + " de " + U(r.Asig) + " tendría " + std::to_string(alumnos) +
               " alumnos, más de los " + std::to_string(tope) + " que admite.";
    }
    // An optional subject's classes are its lettered divisions and each
    // group's class without one; past its divisions, a class has no teacher
    // hours and its students would be left without the subject.
    if (divCambia && nalum > 0 && optativas.count(asig) && divisiones.count(asig)) {
      // Counts the classes there would be with this row's division as `suya`, or without this row
      // when it is nullopt. A letter shared by two groups is one class, but each group without a
      // letter is its own: "a" in two groups plus one group without a letter makes 2.
      auto clases = [&](const std::optional<std::string>& suya) {
        std::set<std::string> conLetra, sinLetra;
        auto contar = [&](const std::string& g, const std::string& div) {
          if (div.empty())
            sinLetra.insert(g);
          else
            conLetra.insert(div);
        };
        for (const OtraFila& o : filas)
          if (o.Alumnos > 0)
            for (const Ranura& x : o.Slots)
              if (!x.Asig.empty() && text::toUpper1252(x.Asig) == asig) contar(o.Grupo, x.Div);
        if (suya) contar(grupo, *suya);
        return static_cast<int>(conLetra.size() + sinLetra.size());
      };
      // Stays nullopt when the row is new or the slot held another subject, as the row then added
      // no class to this one before.
      std::optional<std::string> antes;
      if (viejo && text::toUpper1252((*viejo)[k].Asig) == asig) antes = (*viejo)[k].Div;
      const int d = divisiones[asig];
      const int ahora = clases(r.Div);
      // Refused only if the change itself raises the count. With 2 divisions and 3 classes already
      // there, a change that leaves 3 passes and one that makes 4 does not.
      if (ahora > d && ahora > clases(antes))
        return U(r.Asig) + " tendría " + std::to_string(ahora) + " clases en el curso y solo tiene " +
               std::to_string(d) + (d == 1 ? " división (" : " divisiones (") + LetrasDivisiones(d, letras.Divisiones) +
               "): los alumnos de esta fila se quedarían sin clase de " + U(r.Asig) + ". Deles una de sus divisiones.";
    }
    const ClaseCurso clase{grupo, asig, r.Div};
    if (divCambia) {
      // The row joins the class: its connection is the class's.
      if (const std::optional<std::string> suya = conexionDe(clase); suya && (!conCambia || !viejo)) r.Con = *suya;
    } else if (conCambia) {
      // The class's connection, in every row of it.
      for (const OtraFila& o : filas)
        if (o.Grupo == grupo)
          for (std::size_t j = 0; j < o.Slots.size(); ++j) {
            const Ranura& x = o.Slots[j];
            // Slots that already have the connection are left out, so `otras` holds real changes
            // only.
            if (!x.Asig.empty() && text::toUpper1252(x.Asig) == asig && x.Div == r.Div && x.Con != r.Con)
              otras.push_back({o.N, static_cast<int>(j) + 1, r.Con});
          }
    }
    // Comes after the class's connection was taken over, so that one is checked too. An empty
    // connection is allowed.
    if (cambiada[k] && !r.Con.empty()) {
      const int c = LeerLetra(r.Con, letras.Conexiones);
      if (c < 0 || EscribirLetra(c, letras.Conexiones) != r.Con)
        return "«" + U(r.Con) + "» no es una conexión del curso: se escriben " +
               LetrasDivisiones(3, letras.Conexiones) + "...";
    }
  }
  // A student attends one class at a time: no two of a row's subjects in one connection.
  auto juntas = [](const std::vector<Ranura>& slots, const std::vector<bool>& vistas) -> std::optional<std::string> {
    // A pair matters only if one of its slots is marked in `vistas`, and empty connections never
    // clash. The text returned is the end of a sentence that the caller begins.
    for (std::size_t a = 0; a < slots.size(); ++a)
      for (std::size_t b = a + 1; b < slots.size(); ++b)
        if ((vistas[a] || vistas[b]) && !slots[a].Asig.empty() && !slots[b].Asig.empty() && !slots[a].Con.empty() &&
            slots[a].Con == slots[b].Con)
          return "irían a " + U(slots[a].Asig) + " y a " + U(slots[b].Asig) +
                 " a la vez: las dos clases estarían en la conexión " + U(slots[a].Con) + ".";
    return std::nullopt;
  };
  if (const auto no = juntas(nuevo, cambiada)) return "Los alumnos de esta fila " + *no;
  // Marks, by N, the slots that the propagation changes. This takes two passes because `assign`
  // resets the whole row: if slots 2 and 4 of one row change, a single pass would lose the mark of
  // slot 2.
  std::map<int, std::vector<bool>> tocadas;
  for (const Propagacion& p : otras)
    for (OtraFila& o : filas)
      if (o.N == p.N) {
        o.Slots[static_cast<std::size_t>(p.Ranura - 1)].Con = p.Con;
        tocadas[o.N].assign(o.Slots.size(), false);
      }
  for (const Propagacion& p : otras) tocadas[p.N][static_cast<std::size_t>(p.Ranura - 1)] = true;
  for (const OtraFila& o : filas)
    if (tocadas.count(o.N))
      if (const auto no = juntas(o.Slots, tocadas[o.N]))
        return "La clase cambia de conexión en todas sus filas, y los alumnos de la fila " + std::to_string(o.N) +
               " del grupo " + U(o.Grupo) + " " + *no;
  // Written only after every check has passed, so a refusal leaves the row's fields untouched.
  for (std::size_t k = 0; k < nuevo.size(); ++k)
    if (!nuevo[k].Asig.empty() && nuevo[k].Con != fila.asString(Campo("CON", static_cast<int>(k) + 1)))
      t.field(Campo("CON", static_cast<int>(k) + 1)).setString(nuevo[k].Con);
  return std::nullopt;
}

}  // namespace

// Drops the list of changes for other rows, so only the row in `t` may have its connections
// altered.
std::optional<std::string> RechazoTipoEnGrupo(const fs::path& carpetaDatos, const std::string& tnc, dbf::Table& t) {
  std::vector<Propagacion> otras;
  return Revisar(carpetaDatos, tnc, t, otras);
}

void ReglasEditorTiposEnGrupos(dbf::Table& t, const fs::path& carpetaDatos, const std::string& tnc,
                               ContadoresTipos& contadores, std::function<bool()> recuperando,
                               std::function<void(const std::string&)> avisar) {
  t.events.beforeInsert = [recuperando](dbf::Table&) {
    if (!recuperando()) throw dbf::Abort();
  };
  // A row put back takes a number no row of the working copies has: the rows are written back by it.
  t.events.newRecord = [carpetaDatos, &contadores](dbf::Table& x) {
    x.field("N").setInt(NuevoNTipGrup(carpetaDatos, contadores));
  };
  // Shared by both handlers and kept alive by them after this function returns.
  auto pendientes = std::make_shared<std::vector<Propagacion>>();
  t.events.beforePost = [carpetaDatos, tnc, avisar, pendientes](dbf::Table& x) {
    // A post that passed here but failed before afterPost would otherwise leave its changes to the
    // next row.
    pendientes->clear();
    if (const std::optional<std::string> no = Revisar(carpetaDatos, tnc, x, *pendientes)) {
      pendientes->clear();
      avisar(*no);
      throw dbf::Abort();
    }
  };
  t.events.afterPost = [carpetaDatos, pendientes](dbf::Table&) {
    if (pendientes->empty()) return;
    dbf::Table otras;
    // This cursor has none of the handlers set here, so its posts are neither checked again nor
    // propagated further.
    AbrirTabla(otras, carpetaDatos, TIPGRUP2);
    otras.setTag("N");
    for (const Propagacion& p : *pendientes)
      if (otras.findKey({p.N})) {
        otras.edit();
        otras.field(Campo("CON", p.Ranura)).setString(p.Con);
        otras.post();
      }
    pendientes->clear();
  };
}

}  // namespace vardes::grupos
