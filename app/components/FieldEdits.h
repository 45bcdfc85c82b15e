#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QObject;
class QPlainTextEdit;

namespace rodad {

// A field stores every edit, however it was made: typing, paste, undo, a drop, or an
// assistive tool through the accessible text interface (which sets the text without
// textEdited). `store` gets the whole text after each edit, while `context` lives.
void storeEveryEdit(QLineEdit* field, QObject* context, std::function<void(const QString&)> store);
void storeEveryEdit(QPlainTextEdit* field, QObject* context, std::function<void(const QString&)> store);

// Shows what the model holds. It is not an edit, so it is not stored back; a field that
// already shows the text is left alone, keeping its cursor and undo history.
void showStoredText(QLineEdit* field, const QString& text);
void showStoredText(QPlainTextEdit* field, const QString& text);

} // namespace rodad
