#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace rodad {

// A card's heading, with an optional small tag at the right on the same baseline.
class CardTitle : public QWidget {
    Q_OBJECT
public:
    explicit CardTitle(const QString& text, std::optional<QString> tag = std::nullopt, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    std::optional<QString> tag() const { return m_tag; }
    // The title as drawn at the current width: cut with "…" where it does not fit.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double baseline() const;
    // Widths of the title and the tag on one line, measured once.
    void measure() const;

    QString m_text;
    std::optional<QString> m_tag;
    mutable double m_textWidth = -1;
    mutable double m_tagWidth = 0;
};

} // namespace rodad
