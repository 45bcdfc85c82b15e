#pragma once

#include "app/components/TextBlock.h"

#include <QObject>
#include <QRect>

class QLabel;
class QMouseEvent;
class QPainter;
class QWidget;

namespace rodad {

// Text a painted row draws that the operator can still select with the mouse. The label
// that selects is made only when the pointer first comes over the text, or presses on
// it, and takes the row's place from then on: a long list does not pay for a text
// widget in every row the pointer never reaches.
class SelectableText : public QObject {
    Q_OBJECT
public:
    SelectableText(const QString& text, const QFont& font, QWidget* host);

    const TextBlock& text() const { return m_text; }
    // Where the host shows the text.
    void setGeometry(const QRect& rect);
    QRect geometry() const { return m_rect; }
    // Null until the pointer reaches the text.
    QLabel* label() const { return m_label; }

    // Draws the text while no label shows it.
    void paint(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* makeLabel();
    void forward(QMouseEvent* event);

    QWidget* m_host;
    TextBlock m_text;
    QRect m_rect;
    QLabel* m_label = nullptr;
    // A press that reached the host before the label existed: the drag that follows goes to it.
    bool m_pressed = false;
};

} // namespace rodad
