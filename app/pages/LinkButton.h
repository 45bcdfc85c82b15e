#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

namespace rodad {

// A borderless button drawn as a link: an optional symbol and the text in the link colour.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, const QFont& font, const QString& symbol = QString(), QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

} // namespace rodad
