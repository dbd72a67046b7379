// Writes the level table NIVELCAN.DBF from its text list (run by the build,
// and by hand to refresh data/NIVELCAN.DBF).
//   crear_nivelcan LIST.txt NIVELCAN.DBF
#include <exception>
#include <iostream>

#include "transfer/yedra/nivelcan.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: crear_nivelcan LIST.txt NIVELCAN.DBF\n";
    return 2;
  }
  try {
    vardes::transfer::yedra::EscribirNivelcan(vardes::transfer::yedra::LeerListaNiveles(argv[1]), argv[2]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
