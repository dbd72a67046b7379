#pragma once
// The search dialog of a navigator: the rows of a table in the order of one of
// its tags, some of their fields as columns; what is typed selects the first
// row whose key starts with it (letter case ignored), and OK gives the key of
// the row chosen.
#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace vardes::ui {

class TBuscarRegistro : public QDialog {
  Q_OBJECT

 public:
  struct Columna {
    const char* Campo;
    QString Titulo;
  };
  // `tag`: the tag the rows are ordered and sought by; `actual`: the key of
  // the row selected at first (Windows-1252, as in the table).
  TBuscarRegistro(const std::filesystem::path& tabla, const char* tag, std::vector<Columna> columnas,
                  const QString& titulo, const std::string& actual, QWidget* padre = nullptr);

  // Selects the first row whose key starts with the text; false when none does.
  bool Buscar(const QString& texto);
  // The key of the selected row (Windows-1252), empty when no row is selected.
  std::string Clave() const;

 private:
  QLineEdit* texto_ = nullptr;
  QTableWidget* filas_ = nullptr;
  std::vector<std::string> claves_;
};

}  // namespace vardes::ui
