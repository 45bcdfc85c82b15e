#pragma once

#include "app/components/TextBlock.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace rodad {

// A row of mutually exclusive segments; its title is for accessibility only. Segments
// share the width equally where every label fits with room to spare; in a picker
// narrower than that each segment takes its label's width and an equal share of the rest.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const QString& title, const QStringList& options, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QStringList options() const { return m_options; }
    // The segment under a point, or -1.
    int segmentAt(const QPoint& point) const;
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QStringList m_options;
    // Each option shaped once, for the size and every paint.
    std::vector<std::unique_ptr<TextBlock>> m_labels;
    mutable QSize m_hint;
    int m_current = 0;
    bool m_showFocus = false;   // only after keyboard navigation
};

} // namespace rodad
