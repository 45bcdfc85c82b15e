/*
 * Runs the full-screen colour sequence in one window at a time. present() creates the window,
 * replaces the one held before and hides the pointer; keys and clicks then move m_index through
 * colours(), and paintEvent() fills with the current one. Stepping past the last colour, Escape
 * and a close request all end in finish(), which undoes the pointer change, releases the window
 * and runs the callback last.
 */
#include "functional/display/DisplayTestWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace rodad {

namespace {

// The one window being shown; it is the window's only owner while it shows.
QPointer<DisplayTestWindow>& heldWindow()
{
    // A QPointer turns null when its window is deleted elsewhere, so held() does not return a
    // dangling pointer.
    static QPointer<DisplayTestWindow> window;
    return window;
}

// Keys that only modify others step nothing, as on the Mac, where they send no key press.
bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

const std::array<QColor, DisplayTestWindow::kColourCount>& DisplayTestWindow::colours()
{
    static const std::array<QColor, kColourCount> list{
        QColor::fromRgbF(1, 1, 1),       QColor::fromRgbF(0, 0, 0), QColor::fromRgbF(1, 0, 0),
        QColor::fromRgbF(0, 1, 0),       QColor::fromRgbF(0, 0, 1), QColor::fromRgbF(0.5f, 0.5f, 0.5f),
    };
    return list;
}

QScreen* DisplayTestWindow::targetScreen()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->screen())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

DisplayTestWindow* DisplayTestWindow::held()
{
    return heldWindow().data();
}

// The screen must not be null, since its geometry is read here; present() checks that first.
DisplayTestWindow::DisplayTestWindow(QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("displayTestWindow"));
    setWindowTitle(QStringLiteral("Test: Schermo"));
    setAccessibleName(windowTitle());
    // paintEvent() covers every exposed pixel with a solid colour, so Qt need not clear the
    // background first, which could flicker between colours.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setScreen(screen);
    setGeometry(screen->geometry());
}

DisplayTestWindow::~DisplayTestWindow()
{
    // A window let go of while showing still gives the pointer back.
    if (m_cursorHidden)
        QGuiApplication::restoreOverrideCursor();
}

DisplayTestWindow* DisplayTestWindow::present(QScreen* screen, std::function<void()> onFinish)
{
    if (!screen)
        return nullptr;
    auto* window = new DisplayTestWindow(screen);
    // If this window is replaced by a later present(), it is deleted without finish() and its
    // callback never runs.
    window->m_onFinish = std::move(onFinish);
    window->m_index = 0;
    // A window held before is let go of.
    delete heldWindow().data();
    heldWindow() = window;
    window->showFullScreen();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::ActiveWindowFocusReason);
    // Override cursors form a stack, so this call needs exactly one restore. m_cursorHidden
    // records the debt, which finish() or the destructor settles, whichever comes first.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    window->m_cursorHidden = true;
    return window;
}

void DisplayTestWindow::finish()
{
    if (m_cursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    }
    hide();
    // Taken out of the member so that a second finish() finds nothing to run.
    std::function<void()> callback = std::exchange(m_onFinish, nullptr);
    // Cleared before the callback runs, so a callback that presents a new window does not delete
    // this one while it is still executing.
    if (heldWindow() == this)
        heldWindow() = nullptr;
    // This may run inside the window's own event handler.
    deleteLater();
    if (callback)
        callback();
}

void DisplayTestWindow::showColour(std::size_t index)
{
    m_index = index;
    update();
}

void DisplayTestWindow::stepForward()
{
    // With six colours, index 4 moves to 5, and at index 5 the sum reaches 6 and the sequence
    // ends. m_index therefore stays valid for colours().
    if (m_index + 1 >= kColourCount)
        finish();
    else
        showColour(m_index + 1);
}

void DisplayTestWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    switch (event->key()) {
    case Qt::Key_Left:
        // On the first colour the left arrow does nothing; it neither wraps round nor leaves.
        if (m_index > 0)
            showColour(m_index - 1);
        return;
    case Qt::Key_Escape:
        finish();
        return;
    default:
        if (!isModifierOnly(event->key()))
            stepForward();
        return;
    }
}

void DisplayTestWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    stepForward();
}

void DisplayTestWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), currentColour());
}

void DisplayTestWindow::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: the pointer comes back and the run counts.
    if (isVisible() && heldWindow() == this) {
        // The close is refused because finish() hides and deletes the window itself. Once
        // finished, the window is no longer held, and a further close takes the default path.
        event->ignore();
        finish();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace rodad
