#pragma once
// The automatic organizer run on a course written by hand, as grupos-org runs
// it, with a host whose clock moves one second a call.
#include <string>
#include <vector>

#include "organizer/organizar_curso.h"
#include "organizer/tipos.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_curso.h"

namespace vardes::grupos::prueba {

// A host with a clock that moves one second a call; it records the texts and
// can stop the run at its n-th pump.
struct AnfitrionPrueba : AnfitrionOrganizador {
  double reloj = 0;
  int bombeos = 0, pararEn = 0;
  std::vector<std::string> textos, mensajes;
  double Ahora() override { return reloj += 1; }
  void Bombear(Organizador& o) override {
    if (++bombeos == pararEn) o.Parar();
  }
  void Texto(const std::string& t) override { textos.push_back(t); }
  void Mensaje(const std::string& t) override { mensajes.push_back(t); }
};

class CursoOrganizado : public CursoGrupos {
 protected:
  InformeOrganizar Organizar(PeticionOrganizar p = {}) {
    p.CarpetaDatos = datos;
    p.TNC = tnc;
    return OrganizarCurso(p, anfitrion);
  }
  // A synthetic course of the data folder with its types stored.
  void CursoConTipos(int cuantos, int optativas) {
    OpcionesCurso o;
    o.Alumnos = cuantos;
    o.Optativas = optativas;
    tnc = EscribirCursoOrganizador(datos, o).TNC;
    Tipos();
  }
  // The types of the course as stored, computed from its students.
  void Tipos() {
    CargarTiposYGrupos(datos, tnc);
    CalcularTipos(datos, tnc, BorrarTipos::Si);
    SalvarTiposYGrupos(datos, tnc);
  }
  AnfitrionPrueba anfitrion;
};

}  // namespace vardes::grupos::prueba
