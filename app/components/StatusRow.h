#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"
#include "engine/Records.h"

#include <QWidget>

namespace rodad {

class StatusPill;

// One reading as a row: its symbol, its title with the status pill, and the detail
// text below when there is one. Only the pill is a widget; the rest is painted.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    explicit StatusRow(const RodadItem& item, QWidget* parent = nullptr);

    StatusPill* pill() const { return m_pill; }
    bool showsDetail() const { return !m_detail.isEmpty(); }
    // The lines of the title and of the detail as drawn at the row's width.
    QStringList titleLines() const;
    QStringList detailLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRectF symbol;
        QRectF title;
        QRectF detail;
        int height;
    };
    Geometry geometry(int width) const;

    QString m_symbol;
    TextBlock m_title;
    TextBlock m_detail;
    StatusPill* m_pill;
    QSize m_pillSize;
    int m_symbolSide;
    int m_titleOffset;
    mutable HeightCache m_heights;
};

} // namespace rodad
