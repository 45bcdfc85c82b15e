#pragma once

#include "app/components/TextBlock.h"
#include "app/components/StatusPillFace.h"
#include "engine/PrepStep.h"

#include <QWidget>

class QCheckBox;

namespace rodad {

class LinkButton;

// One preparation step: the operator's checkbox (or the mark of a step read from the
// Mac), title, state pill, instruction and the link to the System Settings pane that
// goes with it. Mark, title, pill, instruction and the divider below are painted; the
// checkbox and the link are the only child widgets.
class PrepRowView : public QWidget {
    Q_OBJECT
public:
    explicit PrepRowView(const PrepRow& row, bool ticked, QWidget* parent = nullptr);

    PrepStep step() const { return m_step; }
    // Shows a new state of the same step without building the row again.
    void setRow(const PrepRow& row, bool ticked);
    // None for the steps read from the Mac, which show their mark instead.
    QCheckBox* checkBox() const { return m_checkBox; }
    bool showsReadFromMacMark() const { return !m_checkBox; }
    // What the pill shows.
    RodadStatus pillStatus() const { return m_pill.status(); }
    QString pillText() const { return m_pill.text(); }
    QString title() const { return m_title.text(); }
    QString instruction() const { return m_instruction.text(); }
    // The lines of the title and the instruction as drawn at the row's width.
    QStringList shownTitleLines() const;
    QStringList shownInstructionLines() const;
    // A hairline below the row, in the middle of 10 points of space on each side.
    void setDividerBelow(bool divider);
    bool hasDividerBelow() const { return m_divider; }
    // Where the read-from-Mac mark is drawn; it explains itself as a tool tip.
    QRect markRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tickedChanged(PrepStep step, bool ticked);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tops and heights of the parts at a width.
    struct Parts {
        int titleWidth;
        int titleLine;
        int instructionTop;
        int instructionHeight;
        int linkTop;
        int contentBottom;
    };
    Parts parts(int width) const;
    int titleMargin() const;
    void place();
    void describe();

    PrepStep m_step;
    TextBlock m_title;
    TextBlock m_instruction;
    StatusPillFace m_pill;
    QCheckBox* m_checkBox = nullptr;
    LinkButton* m_link = nullptr;
    // The link measures its text at every question.
    QSize m_linkSize;
    double m_markSide = 0;
    double m_titleAscent;
    bool m_divider = false;
};

} // namespace rodad
