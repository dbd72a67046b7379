/*
 * Turns fields of a table's current row into printable UTF-8 text and lends a table component to a
 * report, putting it back afterwards.
 */
#include "reports/campos.h"

#include "platform/text.h"

namespace vardes::informes {

std::string TextoCampo(dbf::Table& t, int campo) {
  const dbf::FieldInfo& f = t.fieldInfo(campo);
  dbf::RowView r = t.row();
  switch (f.type) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Memo:
      return text::cp1252ToUtf8(text::trimRight(r.asString(campo)));
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float: {
      double v = 0;
      // Numbers without decimals, and contents that do not parse as a value, print as their
      // trimmed stored text.
      if (f.decimals > 0 && dbf::encoding::parseNumber(r.raw(campo), v) == dbf::encoding::Parsed::Value)
        return dbf::encoding::numberText(v);
      return std::string(text::trim(r.raw(campo)));
    }
    default:
      return std::string(text::trim(r.raw(campo)));
  }
}

std::string Campo(dbf::Table& t, const char* nombre) {
  int i = t.fieldIndex(nombre);
  return i < 0 ? std::string() : TextoCampo(t, i);
}

// abierta_ must be read before Open(), because the destructor chooses by it between closing and
// going back to the row.
CursorPrestado::CursorPrestado(TablaDatos& c) : c_(c), abierta_(c.Active()) {
  if (!abierta_) c_.Open();
  marca_ = c_->bookmark();
}

CursorPrestado::~CursorPrestado() {
  if (!abierta_)
    c_.Close();
  else if (!marca_.empty())
    c_->gotoBookmark(marca_);
}

}  // namespace vardes::informes
