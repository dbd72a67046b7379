#pragma once
// The page "Resumen de pref." of the data frame: for every half hour of the
// week, how many of the chosen lines, groups, teachers or rooms have it
// available and how many forbidden. Computed from the model at each press of
// a kind button; nothing is stored.
#include <QWidget>
#include <array>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace vardes::ui {

class TMarcoDatos;

class TabResPref : public QWidget {
  Q_OBJECT
 public:
  explicit TabResPref(TMarcoDatos& marco, QWidget* padre = nullptr);
  // The page shown: the frame's edit commands off, the side panels hidden,
  // the patterns back to "*" (the grid keeps what it showed).
  void TabResPrefShow();
  // A kind button: 1 lines, 2 groups, 3 teachers, 4 rooms.
  void BResPrefClick(int tag);
  QTableWidget* SGResPref = nullptr;
  std::array<QComboBox*, 4> Patrones{};

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TMarcoDatos& marco_;
};

}  // namespace vardes::ui
