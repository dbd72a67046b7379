// vardes-gen: a generation run, or the diagnosis of a cell, from the command
// line (see orden.h; `vardes-gen --help` lists every option).
#include <iostream>

#include "apps/vardes-gen/orden.h"

int main(int argc, char** argv) {
  return vardes::Principal(argc, argv, std::cout, std::cerr);
}
