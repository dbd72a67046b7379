#include "core/ui/limite_texto.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <utility>

namespace vardes::ui {

namespace {

// The bytes one character of the box's text takes: a line break two (CR LF),
// the second half of a surrogate pair none (the pair is one character).
int Bytes(QChar c) {
  if (c == '\n' || c == QChar::ParagraphSeparator) return 2;
  return c.isLowSurrogate() ? 0 : 1;
}

}  // namespace

int BytesGuardados(const QString& texto) {
  int n = 0;
  for (QChar c : texto) n += Bytes(c);
  return n;
}

void LimitarBytes(QPlainTextEdit* memo, int maximo) {
  // Where the last change put text: its start and length.
  auto insercion = std::make_shared<std::pair<int, int>>(0, 0);
  QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                   [insercion](int posicion, int, int anadidos) {
                     *insercion = {posicion, anadidos};
                   });
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo, insercion] {
    const QString texto = memo->toPlainText();
    int sobra = BytesGuardados(texto) - maximo;
    if (sobra <= 0) return;
    // The end of what came in goes, as much as is over; never what was
    // there before.
    const auto [posicion, anadidos] = *insercion;
    const int fin = std::clamp(posicion + anadidos, 0, static_cast<int>(texto.size()));
    int inicio = fin;
    while (inicio > posicion && sobra > 0) sobra -= Bytes(texto[--inicio]);
    // A surrogate pair goes whole.
    if (inicio > posicion && texto[inicio].isLowSurrogate()) --inicio;
    if (inicio == fin) return;
    QTextCursor c(memo->document());
    c.setPosition(inicio);
    c.setPosition(fin, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    memo->setTextCursor(c);
    QApplication::beep();
  });
}

}  // namespace vardes::ui
