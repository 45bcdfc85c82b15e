#pragma once

#include "app/components/TextBlock.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;

namespace rodad {

class RodadModel;
class SymbolText;

// The grade the report will carry: badge and title of the final grade, the operator's
// override, the reasons of the proposed grade and the links to what is still missing.
// It has no frame of its own. Built from the model as it is now; title and override
// line are painted.
class GradeCard : public QWidget {
    Q_OBJECT
public:
    GradeCard(RodadModel& model, QWidget* parent = nullptr);

    QString title() const { return m_title.text(); }
    // Empty when the operator has not changed the proposed grade.
    QString overrideLine() const { return m_override ? m_override->text() : QString(); }
    QStringList reasons() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A part of the column below the texts: a reason or a link, with the space above it.
    struct Item {
        QWidget* widget;
        int spaceAbove;
        QSize size;   // links keep their size; reasons wrap
    };
    int columnWidth(int width) const;
    int columnHeight(int column, bool place) const;

    QWidget* m_badge;
    TextBlock m_title;
    std::optional<TextBlock> m_override;
    std::vector<Item> m_items;
};

} // namespace rodad
