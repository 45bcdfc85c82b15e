#pragma once

#include <QWidget>

class QLayout;
class QVBoxLayout;

namespace rodad {

// A rounded panel on the control background with a hairline border; its content is a
// column with 10 points between items, padded 18 points.
class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);

    void addWidget(QWidget* item, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(QLayout* item);
    QVBoxLayout* contentLayout() const { return m_layout; }

    static constexpr double kCornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
};

} // namespace rodad
