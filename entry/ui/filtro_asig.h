#pragma once
// The filter dialog of the subject-lines page ("Filtrar asignaturas"): a value
// for any of the line's fields, matched exactly, at the start or anywhere, with
// or without regard to letter case. It also composes its filter with the one of
// the page's filter combos onto the subject-lines table: the two never filter at
// once (the frame switches one off when the other comes on).
#include <QDialog>
#include <string>
#include <vector>

#include "core/ui/dialogos.h"
#include "tables/modulo.h"

class QButtonGroup;
class QCheckBox;
class QTableWidget;

namespace vardes::ui {

class TFiltroAsig : public QDialog {
  Q_OBJECT

 public:
  struct Condicion {
    std::string Campo;
    QString Valor;
    bool operator==(const Condicion&) const = default;
  };
  enum class Tipo { Exacta, Comienzo, Cualquiera };

  explicit TFiltroAsig(QWidget* padre);

  // The dialog's criteria (fields with a value).
  std::vector<Condicion> Condiciones;
  Tipo TipoBusqueda = Tipo::Exacta;
  bool Mayusculas = false;
  bool HayCondiciones() const { return !Condiciones.empty(); }
  void Limpiar() { Condiciones.clear(); }
  // Put aside while the lines are read into the model, then back (the first
  // 20 criteria).
  void Apartar();
  void Restaurar();

  // The filter of the combos; null for none.
  void PonerFiltroCombos(dbf::Table::Filter f) { combos_ = std::move(f); }
  const dbf::Table::Filter& FiltroCombos() const { return combos_; }
  // The combo texts last applied (to tell a real change).
  std::string TextosCombos;

  // Filters the table by both; unfiltered when neither has a condition.
  void Aplicar(TablaDatos& t) const;
  // Whether a row passes the dialog's criteria.
  bool Cumple(const dbf::RowView& r) const;

  // Shows the dialog with the criteria; Aceptar takes the new ones.
  int Ejecutar(Dialogos& dialogos);
  // The captions of the dialog in the current language.
  void Traducir();

 private:
  void Mostrar();
  void Tomar();

  dbf::Table::Filter combos_;
  std::vector<Condicion> apartadas_;
  QTableWidget* tabla_;
  QButtonGroup* tipo_;
  QCheckBox* mayusculas_;
};

}  // namespace vardes::ui
