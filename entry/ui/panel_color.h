#pragma once
// The subject colour panel of the subject-names page: two samples of how the
// current subject shows in the timetable (patterned and solid) and the "Color"
// button that chooses its background, letter colour and brush style. The
// colour choice is one replaceable function, shared with the connection
// distribution panel.
#include <QFrame>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "core/ui/qt_modelo.h"

class QLabel;

namespace vardes {
class TablaDatos;
struct Modelo;
}  // namespace vardes

namespace vardes::ui {

// Colours as the data keeps them (0x00BBGGRR) and the brush style 0..7
// (solid, clear, horizontal, vertical, diagonal, reverse diagonal, cross,
// diagonal cross).
struct ColoresCelda {
  int32_t Fondo = 0xFFFFFF;
  int32_t Letra = 0;
  int32_t Estilo = 0;
};

// The colour dialog: true when the user accepted (the colours then hold the
// choice). Replaceable as a whole; the stand-in is built on QColorDialog.
using DialogoColores = std::function<bool(QWidget* padre, const QString& titulo, ColoresCelda& colores)>;
DialogoColores& ElegirColores();

// A sample: the background in the brush style with "Texto" in the letter colour.
class MuestraColor : public QFrame {
  Q_OBJECT
 public:
  MuestraColor(const QString& nombre, const QString& nombreTexto, bool solido, QWidget* padre);
  void Poner(const ColoresCelda& c);
  const ColoresCelda& Colores() const { return colores_; }
  QLabel* Etiqueta() const { return etiqueta_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  ColoresCelda colores_;
  bool solido_;
  QLabel* etiqueta_;
};

// Reads the three colour fields of the current row (COLORFONDO, ESTILOFOND,
// COLORFUENT): an empty colour field leaves the value given.
void LeerColoresFila(TablaDatos& t, ColoresCelda& c);
// Writes them into the current row as decimal texts and posts it.
bool EscribirColoresFila(TablaDatos& t, const ColoresCelda& c);
// The colour dialog on the current row of `t` (nothing when the table has no
// rows): on OK with other colours than the row's, the row is written and
// posted, the two samples show the choice and the result is true; OK with
// nothing changed changes nothing.
bool ElegirColoresFila(QWidget* padre, TablaDatos* t, const QString& titulo, MuestraColor* patron, MuestraColor* solido,
                       ColoresCelda& c);

class TFormColorNomAsg : public QFrame {
  Q_OBJECT
 public:
  // `tabla` gives the subject-names table, whose current row the panel shows
  // and colours.
  TFormColorNomAsg(Modelo& m, std::function<TablaDatos*()> tabla, QWidget* padre);
  // The samples from the current row.
  void PintarMuestras();
  void BColorAsigClick();
  MuestraColor* ShapeMuestra = nullptr;
  MuestraColor* ShapeMuestraSolido = nullptr;

 private:
  Modelo& m_;
  std::function<TablaDatos*()> tabla_;
  QPushButton* BColorAsig = nullptr;
};

}  // namespace vardes::ui
