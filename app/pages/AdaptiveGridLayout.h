#pragma once

#include <QLayout>
#include <QList>

namespace rodad {

// As many equal columns as fit, each at least minimumColumnWidth wide, filling the width;
// each row is as tall as its tallest item at the column width.
class AdaptiveGridLayout : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    int columnCount(int width) const;
    // Every row as tall as the tallest item of the grid, for tiles that should line up.
    void setUniformRowHeight(bool uniform)
    {
        m_uniform = uniform;
        invalidate();
    }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    int arrange(const QRect& rect, bool apply) const;

    int m_minimumColumnWidth;
    int m_spacing;
    bool m_uniform = false;
    QList<QLayoutItem*> m_items;
    // Layouts above ask the same width again and again; each answer asks every item.
    mutable int m_knownWidth = -1;
    mutable int m_knownHeight = 0;
};

} // namespace rodad
