#pragma once

#include "engine/CosmeticAssessment.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace rodad {

class SymbolView;

// One cosmetic part: the picker of its condition, with the symbol of the chosen one, and
// an optional note.
class CosmeticEntryRow : public QWidget {
    Q_OBJECT
public:
    explicit CosmeticEntryRow(const CosmeticEntry& entry, QWidget* parent = nullptr);

    QString entryID() const { return m_id; }
    // Shows the entry as the model has it now; what the operator is typing stays put.
    void setEntry(const CosmeticEntry& entry);

    QComboBox* picker() const { return m_picker; }
    QLineEdit* noteField() const { return m_note; }
    SymbolView* symbol() const { return m_symbol; }

signals:
    void conditionChosen(const QString& id, Condition condition);
    void noteEdited(const QString& id, const QString& note);

private:
    QString m_id;
    SymbolView* m_symbol;
    QComboBox* m_picker;
    QLineEdit* m_note;
};

} // namespace rodad
