/*
 * Gives a window one shortcut for each distinct close key: the platform's own bindings, then
 * Escape and Ctrl+W where those lack them.
 */
#include "app/WindowKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace rodad {

void closeWithKeyboard(QWidget* window)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Two shortcuts on one key are ambiguous: Qt then emits activatedAmbiguously instead of
        // activated, and the window would stay open.
        if (!keys.contains(key))
            keys << key;
    }
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

} // namespace rodad
