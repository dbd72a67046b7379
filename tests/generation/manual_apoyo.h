#pragma once
// Support of the manual-placement tests: a small school with an engine and a
// manual-edit context whose dialogs answer as told and record what they were
// shown, and a byte image of everything a manual change may touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "generation/bloques.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "tests/generation/apoyo_generacion.h"

namespace vardes::prueba {

struct Manual {
  Escenario e;
  AnfitrionPrueba h;
  Generador gen{e.m, h};
  // Room dialog: what it was shown and how it answers.
  std::vector<PeticionAula> peticiones;
  RespuestaAula respuestaAula{1, "", true};
  // Change dialog: what it was shown and its modal result.
  std::vector<MensajesCambios> dialogos;
  int respuestaCambios = 1;
  std::string lineaSesion, etiqueta;
  EdicionManual ed{e.m, gen, Dialogos()};

  explicit Manual(int dias = 5, int horas = 6) : e(dias, horas) {}

  DialogosManual Dialogos() {
    DialogosManual d;
    d.SeleccionarAula = [this](const PeticionAula& p) {
      peticiones.push_back(p);
      RespuestaAula r = respuestaAula;
      if (r.Resultado == 1 && r.Aula.empty() && !p.Aulas.empty()) r.Aula = p.Aulas.front();
      return r;
    };
    d.VerCambios = [this](const MensajesCambios& m) {
      dialogos.push_back(m);
      return respuestaCambios;
    };
    d.LineaSesion = [this](const std::string& t) { lineaSesion = t; };
    d.EtiquetaInspector = [this](const std::string& t) { etiqueta = t; };
    return d;
  }

  // A subjects-of-teachers row with the members and their group counts.
  int Fila(int materia, std::initializer_list<std::pair<int, int>> miembros) {
    const int r = e.m.NumAsigProf++;
    TAsigProf& f = e.m.ListaAsigProf[r];
    f.Id = r;
    f.IndNomAsg = materia;
    for (int k = 0; k < NUM_PR; ++k) f.IndProfes[k] = VACIO;
    int k = 0;
    for (auto [t, n] : miembros) {
      f.IndProfes[k] = t;
      f.NGr[k] = static_cast<int8_t>(n);
      ++k;
    }
    return r;
  }
  // Every session of the line takes the row.
  void ConFila(int linea, int fila) {
    for (int i = 0; i <= e.m.UltimaSesion; ++i)
      if (e.m.ListaSesiones[i].IndAsig == linea) e.m.ListaSesiones[i].IndAsigProf = fila;
  }

  // The diagnosis of the edited session at a cell, as the solution view runs it.
  struct Diagnostico {
    MensajesCambios d;
    int imposible = 0, aviso = 0;
    ListaDesplazadas lista;
    bool Tiene(const std::string& trozo) const {
      return std::any_of(d.LineasMensaje.begin(), d.LineasMensaje.end(),
                         [&](const std::string& l) { return l.find(trozo) != std::string::npos; });
    }
  };
  Diagnostico Diagnosticar(int s, int dia, int hora) {
    gen.BorrarListaMovimientos(1);
    ed.SesionMostrada = s;
    LimpiarTextoCelda(ed.TextoMostrado);
    Diagnostico r;
    r.lista.fill(-1);
    ed.DiagnosticoCelda(r.d, e.Celda(dia, hora), r.imposible, r.aviso, r.lista);
    return r;
  }
  // ColocarEditada of session s at (day, hour), as a paste does.
  int Colocar(int s, int dia, int hora, EntidadVista vista = {}) {
    gen.BorrarListaMovimientos(1);
    ed.SesionMostrada = s;
    LimpiarTextoCelda(ed.TextoMostrado);
    return ed.ColocarEditada(dia, hora * 2, vista);
  }
  const Combinacion& Cambio() const { return gen.Estado.Combinaciones[COMB_TRABAJO]; }
};

// A school of groups 1A and 1B, teachers PEP and ANA and subjects MAT and LEN.
struct Escuela : Manual {
  int mat, len, g, g2, pep, ana;
  Escuela() {
    mat = e.Materia("MAT");
    len = e.Materia("LEN");
    g = e.Grupo("1A");
    g2 = e.Grupo("1B");
    pep = e.Profe("PEP");
    ana = e.Profe("ANA");
  }
  // One placed block of a new line (room -1 none; one or two hours).
  int Puesta(int materia, int grupo, int profe, int dia, int hora, int aula = -1, int horas = 1) {
    const int s = e.Bloque(e.Linea(materia, grupo, profe, aula, horas == 1 ? "1" : "2"), horas);
    e.Poner(s, dia, hora);
    return s;
  }
  int Inicio(int s) const { return e.m.ListaSesiones[s].Inicio; }
  // TextoSesion as UTF-8.
  std::string Texto(int s) const { return text::cp1252ToUtf8(TextoSesion(e.m, s)); }
};

// A byte image of what a manual change may touch: sessions, grids, counters,
// cell texts and the modified flag.
struct FotoModelo {
  std::vector<char> bytes;
  explicit FotoModelo(const Modelo& m) {
    auto anadir = [&](const void* p, std::size_t n) {
      const char* c = static_cast<const char*>(p);
      bytes.insert(bytes.end(), c, c + n);
    };
    anadir(m.ListaSesiones.get(), sizeof(TSesion) * std::size_t(m.UltimaSesion + 1));
    for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
      const std::vector<int32_t> celdas = prueba::CeldasRejillas(m, t);
      anadir(celdas.data(), sizeof(int32_t) * celdas.size());
    }
    anadir(m.ListaAsigProf.get(), sizeof(TAsigProf) * MaxAsigProf);
    anadir(m.ListaTextosCelda.get(), sizeof(TTextoCelda) * MaxTextosCelda);
    anadir(&m.SolucionModificada, 1);
  }
  bool operator==(const FotoModelo&) const = default;
};

}  // namespace vardes::prueba
