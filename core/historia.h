#pragma once
// The recent-files list: six entries, entry 4 the newest, entries 0 to 4 shown
// in the menus, entry 5 only carried through the program settings file. An
// empty string is an empty entry. Names are compared without regard to case.
#include <string>
#include <vector>

namespace vardes {

inline constexpr int NUM_ENTRADAS_HISTORIA = 6;
using ListaHistoria = std::string[NUM_ENTRADAS_HISTORIA];

// Two UTF-8 file names equal without regard to letter case (the accented
// letters of Windows-1252 included).
bool MismoNombreArchivo(const std::string& a, const std::string& b);

// Files a data set as the newest entry (entry 4): a name that is empty or whose
// extension is not ".DAT" (any case) changes nothing; the same name in any
// case is taken out of entries 0 to 4 first, the other entries keep their
// order and close up towards entry 4, and the oldest falls out when all five
// are taken. Entry 5 is not touched.
void ArchivarEnHistoria(ListaHistoria& h, const std::string& archivo);

// Tidies the list as read from the program settings file: the entries equal to
// entry 5 (ignoring case) and exact repeats among entries 0 to 4 are dropped,
// the others keep their order closed up towards entry 4, and a non-empty
// entry 5 becomes the newest entry (entry 4); entry 5 stays as it was.
void OrdenarHistoriaLeida(ListaHistoria& h);

// The shown entries, newest first (entry 4 down to 0, empty ones skipped): the
// captions of the recent-files menu items 1, 2, ...
std::vector<std::string> EntradasHistoria(const ListaHistoria& h);

}  // namespace vardes
