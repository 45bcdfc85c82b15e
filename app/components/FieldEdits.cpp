/*
 * Ties text fields to a model in both directions: edits flow out through textChanged, and stored
 * text flows in with the field's signals blocked, so showing a value never triggers a store.
 */
#include "app/components/FieldEdits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace rodad {

void storeEveryEdit(QLineEdit* field, QObject* context, std::function<void(const QString&)> store)
{
    QObject::connect(field, &QLineEdit::textChanged, context, std::move(store));
}

void storeEveryEdit(QPlainTextEdit* field, QObject* context, std::function<void(const QString&)> store)
{
    // Unlike QLineEdit's, this textChanged carries no text, so the lambda reads the whole text
    // from the field.
    QObject::connect(field, &QPlainTextEdit::textChanged, context,
                     [field, store = std::move(store)] { store(field->toPlainText()); });
}

void showStoredText(QLineEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    // Holds back textChanged until the function returns; without it, setText would call the store
    // connected above.
    const QSignalBlocker quiet(field);
    field->setText(text);
}

void showStoredText(QPlainTextEdit* field, const QString& text)
{
    if (field->toPlainText() == text)
        return;
    const QSignalBlocker quiet(field);
    field->setPlainText(text);
}

} // namespace rodad
