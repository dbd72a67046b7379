#pragma once
// A small data set of format "O" laid out by hand, byte by byte, from the
// tables of the file format: two subject names, one group, two teachers, one
// room, two subject lines, a subjects-of-teachers row, a planning row, one
// connection with cells, three sessions (two placed), a cell text and comments.
#include <string>
#include <vector>

#include "core/modelo.h"
#include "tests/core/archivo_bytes_prueba.h"

namespace vardes::prueba {

inline Registro CuadroRegistro(Registro r, std::size_t off) {
  r.fill(off, 280, '.');
  return r;
}

inline std::string NomAsgO(int id, const std::string& nombre, const std::string& abrev, const std::string& abrev8,
                           int pond, int fondo, int estilo, int fuente, int activ) {
  return Registro(124)
      .i32(0, id)
      .str(4, nombre)
      .str(85, abrev)
      .str(96, abrev8)
      .i8(107, pond)
      .i32(108, fondo)
      .i32(112, estilo)
      .i32(116, fuente)
      .i32(120, activ);
}

// An empty connection cell.
inline Registro CeldaVacia() {
  return Registro(24)
      .i32(0, VACIO)
      .i8(4, 255)
      .i16(6, -1)
      .i16(8, -1)
      .i16(10, 0)
      .i16(12, VACIO)
      .i16(14, VACIO)
      .i32(16, -1)
      .i32(20, -1);
}

inline Registro SesionO(int asig, int nomasg, int grupo, int profe, int aula, int siguiente, int marcas, int inicio,
                        int duracion) {
  Registro r(100);
  const int ids[14] = {asig, nomasg, grupo, profe, VACIO, VACIO, aula, VACIO, VACIO, VACIO, VACIO, VACIO, 0, siguiente};
  for (int k = 0; k < 14; ++k) r.i32(static_cast<std::size_t>(4 * k), ids[k]);
  r.i8(56, marcas)
      .i32(60, inicio)
      .i8(64, duracion)
      .i32(68, 25)
      .i16(74, 0)
      .i16(76, 0)
      .i16(78, 1)
      .i16(80, VACIO)
      .i16(84, 5)
      .i16(86, VACIO)
      .i16(88, VACIO);
  return r;
}

inline std::string GoldenO() {
  std::string f = Cabecera("VARDES-VO.00E",
                           {5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0});
  // 1. Subject names.
  f += NomAsgO(0, "Matem\xE1ticas", "MAT", "MATEM", 2, 0xFF2020, 4, 0, 0);
  f += NomAsgO(1, "Lengua", "LEN", "LENGUA", 1, 0x00FF00, 5, 0xFFFFFF, 1);
  // 2. The group: five texts in the name area.
  f += CuadroRegistro(Registro(524), 230)
           .i32(0, 0)
           .i32(4, 10)
           .str(8, "M")
           .str(10, "ESO")
           .str(16, "1")
           .str(20, "A")
           .str(22, "ANA")
           .str(89, "1A")
           .i32(100, 30)
           .str(108, "Primero A")
           .str(233, "x")
           .bytes();
  // 3. Teachers.
  f += CuadroRegistro(Registro(524), 230)
           .i32(0, 0)
           .i32(4, 10)
           .str(8, "Ana P\xE9rez")
           .str(89, "ANA")
           .i32(100, 5)
           .i32(104, 2)
           .str(108, "Ciencias")
           .str(189, "Ax03")
           .bytes();
  f += CuadroRegistro(Registro(524), 230)
           .i32(0, 1)
           .i32(4, 20)
           .str(8, "Berta")
           .str(89, "BEA")
           .i32(100, 4)
           .i32(104, 1)
           .str(108, "Letras")
           .str(230, "p")
           .bytes();
  // 4. The room, taking two sessions at once on Monday's first hour.
  f += CuadroRegistro(Registro(524), 230)
           .i32(0, 0)
           .i32(4, 10)
           .str(8, "Aula 1")
           .str(89, "A1")
           .i32(100, 30)
           .str(108, "B")
           .str(230, "22")
           .bytes();
  // 5. Subject lines.
  f += CuadroRegistro(Registro(520), 240)
           .i32(0, 0)
           .str(4, "MAT")
           .str(15, "1A")
           .str(26, "ANA")
           .str(37, "A1")
           .i32(104, 0)
           .i32(108, 0)
           .i32(112, 0)
           .i32(116, 0)
           .i32(120, VACIO)
           .str(125, "2")
           .str(129, "11")
           .i16(158, 25)
           .i16(162, 5)
           .i16(164, VACIO)
           .i16(168, VACIO)
           .str(170, "1")
           .bytes();
  f += CuadroRegistro(Registro(520), 240)
           .i32(0, 1)
           .str(4, "LEN")
           .str(15, "1A")
           .str(26, "BEA")
           .i32(104, 1)
           .i32(108, 0)
           .i32(112, 1)
           .i32(116, VACIO)
           .i32(120, VACIO)
           .str(125, "2")
           .str(129, "2")
           .i16(158, 25)
           .i16(162, 5)
           .i16(164, VACIO)
           .i16(168, VACIO)
           .str(170, "1")
           .bytes();
  // 6. A subjects-of-teachers row.
  {
    Registro r(204);
    r.i32(0, 0).i32(4, 0).str(8, "MAT").str(19, "ESO").str(25, "1");
    for (int k = 0; k < 10; ++k) r.i32(static_cast<std::size_t>(32 + 4 * k), k == 0 ? 0 : VACIO);
    r.str(72, "ANA").i8(182, 2);
    f += r.bytes();
  }
  // 7. A planning row.
  {
    Registro r(564);
    r.i32(0, 0)
        .i8(4, 1)
        .str(5, "Ciencias")
        .i32(48, 0)
        .str(52, "MAT")
        .str(63, "ESO")
        .str(69, "1")
        .str(73, "4")
        .str(77, "22")
        .i32(108, 2)
        .i32(112, 8)
        .str(116, "1A,1B");
    for (int k = 0; k < 10; ++k) r.i32(static_cast<std::size_t>(160 + 4 * k), k == 0 ? 0 : VACIO);
    r.str(200, "ANA").i32(312, 2).str(352, "1A");
    f += r.bytes();
  }
  // 8. Connection headers: number 5 has two member rows and two stored columns.
  for (int n = 0; n < 1000; ++n) {
    Registro r(32);
    r.i32(4, n == 5 ? 0x00FF00 : n).i32(8, 5);
    if (n == 5) r.i32(24, 2).i32(28, 2);
    f += r.bytes();
  }
  // 9. Its cells: rows 0 to 2 (row 2 the mark row), columns 0 to 2.
  auto celda = [](int asig, int dur) {
    return CeldaVacia().i32(0, asig).i8(4, dur).i16(6, 0).i16(8, 1).i16(12, 5).bytes();
  };
  f += celda(0, 2) + celda(0, 2) + CeldaVacia().bytes();
  f += celda(1, 2) + CeldaVacia().bytes() + CeldaVacia().bytes();
  f += CeldaVacia().i8(4, 1).bytes() + CeldaVacia().i8(4, 2).bytes() + CeldaVacia().bytes();
  // 10. Data-set comment.
  f += Registro(1200).str(0, "Horario de prueba").bytes();
  // 11. Sessions: MAT on Monday 1st hour (fixed), LEN on Monday 3rd hour
  // (marked), a second LEN session unplaced.
  f += SesionO(0, 0, 0, 0, 0, 0, 1, 0, 2).bytes();
  f += SesionO(1, 1, 0, 1, VACIO, 1, 2, 4, 2).bytes();
  f += SesionO(1, 1, 0, 1, VACIO, 2, 0, -1, 2).bytes();
  // 12. Solution comment.
  f += Registro(1200).str(0, "Soluci\xF3n buena").bytes();
  // 13. A cell text on the group's timetable.
  f += Registro(148).i16(0, 10).i32(4, VACIO).i32(8, 0).i32(12, VACIO).str(16, "RECREO").str(42, "Patio").bytes();
  // 14. Comments of the four entities (teachers + groups + rooms).
  f += Registro(308).str(0, "P").i32(4, 0).str(8, "Jefa de estudios").bytes();
  f += Registro(308)
           .str(0, "G")
           .i32(4, 0)
           .str(8,
                "Grupo biling\xFC"
                "e")
           .bytes();
  f += Registro(308).i32(4, VACIO).bytes();
  f += Registro(308).i32(4, VACIO).bytes();
  return f;
}

// Length of the golden header text.
inline std::size_t LongitudCabeceraGolden() {
  return Cabecera("VARDES-VO.00E",
                  {5, 6, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0})
      .size();
}

// The bytes of a data-set file of letter "O" written with its week (the
// settings' weekdays and hour identities a writer of the pair keeps in the
// header's spare integers and the first connection headers' pointer fields)
// as a writer without one writes them: those integers 0, those fields zero.
inline std::string SinSemana(const std::string& b) {
  std::vector<long long> n;
  std::size_t p = b.find(' ');
  const std::string firma = b.substr(0, p);
  for (int i = 0; i < 30 && p != std::string::npos; ++i) {
    const std::size_t q = b.find(' ', p + 1);
    n.push_back(std::stoll(b.substr(p + 1, q - p - 1)));
    p = q;
  }
  if (n.size() != 30 || p == std::string::npos) return b;
  const std::size_t inicio = p + 1;
  n[27] = n[28] = 0;
  std::string r = firma + ' ';
  for (const long long x : n) r += std::to_string(x) + ' ';
  r += b.substr(inicio);
  const std::size_t conexiones = r.size() - (b.size() - inicio) + static_cast<std::size_t>(n[2]) * 124 +
                                 static_cast<std::size_t>(n[3] + n[4] + n[5]) * 524 +
                                 static_cast<std::size_t>(n[6]) * 520 + static_cast<std::size_t>(n[7]) * 204 +
                                 static_cast<std::size_t>(n[26]) * 564;
  for (std::size_t k = 0; k < 5; ++k)
    for (const std::size_t campo : {std::size_t{0}, std::size_t{20}})
      for (std::size_t j = 0; j < 4 && conexiones + 32 * k + campo + j < r.size(); ++j)
        r[conexiones + 32 * k + campo + j] = '\0';
  return r;
}

}  // namespace vardes::prueba
