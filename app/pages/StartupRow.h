#pragma once

#include "app/components/TextBlock.h"
#include "engine/Records.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>

namespace rodad {

class LinkButton;
class SelectableText;

// One launch agent or daemon: its label, state, scope, program and a way to its file.
// The row paints what is only read; the link is a button, and the label turns into a
// selectable one when the pointer reaches it.
class StartupRow : public QWidget {
    Q_OBJECT
public:
    explicit StartupRow(const StartupItem& item, QWidget* parent = nullptr);
    ~StartupRow() override;

    // A hairline 10 points below the row's content, as between two items of the list.
    void setDividerBelow(bool divider);
    bool hasDividerBelow() const { return m_dividerBelow; }

    // What the row draws, as drawn at its present width.
    QString symbol() const { return m_symbol; }
    QColor symbolColour() const { return m_symbolColour; }
    bool showsDisabled() const { return m_disabled != nullptr; }
    QString scope() const { return m_scope->text(); }
    // Empty when the item names no program.
    QString shownProgram() const;
    // Empty when the program is where the item says.
    QStringList missingNoteLines() const;
    // The label, selectable as text.
    SelectableText* label() const { return m_label; }
    LinkButton* revealButton() const { return m_reveal; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where each part goes at a width; its tops are in row coordinates.
    struct Placement {
        int width = -1;
        int columnWidth = 0;
        QRect label;
        int titleHeight = 0;
        int disabledX = 0;
        int scopeX = 0;
        int programTop = 0;
        int noteTop = 0;
        QRect reveal;
        int contentHeight = 0;
    };

    Placement place(int width) const;
    const Placement& placed() const;
    const TextBlock* program(int width) const;
    int titleWidth(int labelWidth) const;

    QString m_symbol;
    QColor m_symbolColour;
    double m_symbolSide;
    SelectableText* m_label;
    LinkButton* m_reveal;
    std::shared_ptr<const TextBlock> m_disabled;
    std::shared_ptr<const TextBlock> m_scope;
    QString m_program;
    std::unique_ptr<TextBlock> m_wholeProgram;
    int m_programHeight = 0;
    // The path cut in the middle to the last width it did not fit.
    mutable std::unique_ptr<TextBlock> m_elidedProgram;
    mutable int m_elidedWidth = -1;
    std::shared_ptr<const TextBlock> m_missingNote;
    bool m_dividerBelow = false;
    QSize m_revealSize;
    mutable Placement m_placed;
};

} // namespace rodad
