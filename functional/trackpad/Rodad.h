#pragma once

#include <QWidget>

namespace rodad {

// One check line of the trackpad test: a circle, or a green tick once done, and its text.
class Rodad : public QWidget {
    Q_OBJECT
public:
    explicit Rodad(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isDone() const { return m_done; }
    void set(const QString& label, bool done);
    // Keeps room for a longer label, so that changing the label never moves its neighbours.
    void reserveWidthFor(const QString& widest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitSize();

    QString m_label;
    QString m_widest;
    bool m_done = false;
};

} // namespace rodad
