// Fuzz target of the readers of old files beside a data set: the solution
// file, its cell-text file and the ".KOM" comments file. The input holds the
// solution file, then optionally "\n--T--\n" and the cell-text file, then
// optionally "\n--KOM--\n" and the comments file. They are read into a small
// data set built once.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/archivo_legado.h"
#include "platform/text.h"

namespace {

vardes::Modelo& Modelo() {
  static std::unique_ptr<vardes::Modelo> m;
  if (m) return *m;
  using namespace vardes;
  m = NuevoModelo();
  if (!m) std::abort();
  const char* nombres[] = {"MAT", "LEN", "ING"};
  for (int i = 0; i < 3; ++i) {
    m->ListaNomAsg[i].Id = i;
    text::copyToField(m->ListaNomAsg[i].Abrev, nombres[i]);
  }
  m->NumNomAsg = 3;
  const char* grupos[] = {"1A", "1B"};
  const char* profes[] = {"ANA", "BEA", "CAR"};
  const char* aulas[] = {"A1", "LAB"};
  for (int i = 0; i < 2; ++i) {
    m->ListaGrupos[i].Id = i;
    text::copyToField(m->ListaGrupos[i].Abrev, grupos[i]);
    m->ListaAulas[i].Id = i;
    text::copyToField(m->ListaAulas[i].Abrev, aulas[i]);
  }
  for (int i = 0; i < 3; ++i) {
    m->ListaProfes[i].Id = i;
    text::copyToField(m->ListaProfes[i].Abrev, profes[i]);
  }
  m->NumGrupos = 2;
  m->NumAulas = 2;
  m->NumProfes = 3;
  for (int i = 0; i < 4; ++i) {
    TAsig& a = m->ListaAsig[i];
    a.Id = i;
    text::copyToField(a.Asig, nombres[i % 3]);
    text::copyToField(a.Grup, grupos[i % 2]);
    text::copyToField(a.Prof, i == 3 ? "*" : profes[i % 3]);
    text::copyToField(a.Aula[0], aulas[i % 2]);
    a.NCon = static_cast<int16_t>(i == 1 ? 4 : VACIO);
  }
  m->NumAsig = 4;
  return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view entrada(reinterpret_cast<const char*>(data), size);
  std::string kom, textos;
  const std::string* ptextos = nullptr;
  bool hayKom = false;
  const std::string_view marcaKom = "\n--KOM--\n", marcaT = "\n--T--\n";
  if (auto p = entrada.find(marcaKom); p != std::string_view::npos) {
    kom.assign(entrada.substr(p + marcaKom.size()));
    entrada = entrada.substr(0, p);
    hayKom = true;
  }
  if (auto p = entrada.find(marcaT); p != std::string_view::npos) {
    textos.assign(entrada.substr(p + marcaT.size()));
    entrada = entrada.substr(0, p);
    ptextos = &textos;
  }
  vardes::Modelo& m = Modelo();
  vardes::LeerSolucionBytes(entrada, ptextos, m);
  if (hayKom) vardes::LeerComentariosKom(kom, m);
  return 0;
}
