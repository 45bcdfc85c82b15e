#pragma once

#include "app/components/TextBlock.h"

#include <QAbstractButton>
#include <QFont>
#include <QString>

#include <memory>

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
    // The text shaped once for the size and every paint; links with the same words in
    // the same font share it while shown (every row of a list has the same link).
    const TextBlock& label() const;

    QString m_symbol;
    mutable std::shared_ptr<const TextBlock> m_label;
    mutable QSize m_hint;
};

} // namespace rodad
