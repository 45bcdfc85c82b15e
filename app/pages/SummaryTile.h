#pragma once

#include "app/components/TextBlock.h"
#include "engine/RodadStatus.h"
#include "engine/SidebarSection.h"

#include <QAbstractButton>

namespace rodad {

// One inspection section on the overview: its symbol, title, a value of at most two
// lines and the status symbol, all painted; the whole tile is a button.
class SummaryTile : public QAbstractButton {
    Q_OBJECT
public:
    SummaryTile(SidebarSection section, const QString& value, RodadStatus status, QWidget* parent = nullptr);

    SidebarSection section() const { return m_section; }
    QString value() const { return m_value.text(); }
    RodadStatus status() const { return m_status; }
    // The value's lines as drawn at the tile's width.
    QStringList shownValueLines() const;
    // Where the status symbol is drawn; it shows the status's help as its tool tip.
    QRect statusRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double kCornerRadius = 12;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Parts {
        QRect symbol;
        QRect text;
        QRect status;
    };
    Parts parts(QSize size) const;
    int textWidth(int width) const;
    int textHeight(int width) const;
    int fixedWidth() const;

    SidebarSection m_section;
    TextBlock m_title;
    TextBlock m_value;
    RodadStatus m_status;
    double m_symbolSide;
    double m_statusSide;
};

} // namespace rodad
