#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"
#include "engine/CosmeticAssessment.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace rodad {

// One cosmetic part: the picker of its condition beside the symbol of the chosen one, the
// part's title and its hint, and an optional note. Symbol, title and hint are painted by
// the row; only the picker and the note are widgets.
class CosmeticEntryRow : public QWidget {
    Q_OBJECT
public:
    explicit CosmeticEntryRow(const CosmeticEntry& entry, QWidget* parent = nullptr);

    QString entryID() const { return m_id; }
    // Shows the entry as the model has it now; what the operator is typing stays put.
    void setEntry(const CosmeticEntry& entry);

    QComboBox* picker() const { return m_picker; }
    QLineEdit* noteField() const { return m_note; }
    // What the row draws: the chosen condition's symbol in its colour, and the lines of
    // the title and then of the hint at the row's width.
    QString symbolName() const { return m_symbol; }
    QColor symbolColour() const { return m_colour; }
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void conditionChosen(const QString& id, Condition condition);
    void noteEdited(const QString& id, const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placement {
        QRect symbol;
        QRect title;
        QRect hint;
        QRect picker;
        QRect note;
        int height;
    };
    Placement place(int width) const;
    int textMinimumWidth() const;
    QSize pickerSize() const;
    QSize noteSize() const;

    QString m_id;
    QString m_symbol;
    QColor m_colour;
    double m_symbolSide;
    TextBlock m_title;
    TextBlock m_hint;
    QComboBox* m_picker;
    QLineEdit* m_note;
    mutable QSize m_pickerSize;
    mutable QSize m_noteSize;
    mutable HeightCache m_heights;
};

} // namespace rodad
