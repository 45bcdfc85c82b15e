#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace rodad {

// A ring filled clockwise from the top by a fraction, with a label and an optional
// caption in its centre.
class RingGauge : public QWidget {
    Q_OBJECT
public:
    RingGauge(double fraction, const QString& label, const QString& caption, double size,
              std::optional<QColor> tint = std::nullopt, QWidget* parent = nullptr);

    // The drawn part of the ring: never empty (a dot at the top), never more than full.
    static double drawnFraction(double fraction);
    double drawnFraction() const { return drawnFraction(m_fraction); }
    double fraction() const { return m_fraction; }
    QString label() const { return m_label; }
    QString caption() const { return m_caption; }
    std::optional<QColor> tint() const { return m_tint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    QString m_label;
    QString m_caption;
    double m_size;
    std::optional<QColor> m_tint;
};

} // namespace rodad
