#pragma once
// Reading the working tables for a report: field texts as printed, and the loan of
// a data module's table component for the time of a report.
#include <string>

#include "platform/dbf/table.h"
#include "tables/modulo.h"

namespace vardes::informes {

// A field of the current row as printed: Windows-1252 text converted to UTF-8,
// trailing blanks dropped, numbers with decimals in their shortest form.
std::string TextoCampo(dbf::Table& t, int campo);
// The same by name; empty when the table has no such field.
std::string Campo(dbf::Table& t, const char* nombre);

// Opens a component for a report (in its index and filter) and puts it back as it
// was: closed, or open on the row it stood on.
class CursorPrestado {
 public:
  explicit CursorPrestado(TablaDatos& c);
  ~CursorPrestado();
  CursorPrestado(const CursorPrestado&) = delete;
  CursorPrestado& operator=(const CursorPrestado&) = delete;
  dbf::Table& T() { return c_.T(); }

 private:
  TablaDatos& c_;
  bool abierta_;
  dbf::Bookmark marca_;
};

}  // namespace vardes::informes
