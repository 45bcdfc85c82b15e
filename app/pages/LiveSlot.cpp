#include "app/pages/LiveSlot.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace rodad {

namespace {

// A rebuilt page keeps the place the operator had scrolled to.
void keepScrollPosition(QWidget* before, QWidget* after)
{
    auto* oldArea = qobject_cast<QScrollArea*>(before);
    auto* newArea = qobject_cast<QScrollArea*>(after);
    if (!oldArea || !newArea)
        return;
    const int position = oldArea->verticalScrollBar()->value();
    if (position == 0)
        return;
    QPointer<QScrollBar> bar = newArea->verticalScrollBar();
    // After the new page has been laid out, when its range is known.
    QTimer::singleShot(0, bar, [bar, position] {
        if (bar)
            bar->setValue(position);
    });
}

} // namespace

LiveSlot::LiveSlot(std::function<QWidget*()> build, QWidget* parent) : LiveSlot(std::move(build), parent, false) {}

LiveSlot::LiveSlot(std::function<QWidget*()> build, QWidget* owner, bool fills)
    : QWidget(owner), m_fills(fills), m_build(std::move(build))
{
    if (fills) {
        owner->installEventFilter(this);
        setGeometry(owner->rect());
    } else {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    refresh();
}

LiveSlot* LiveSlot::fill(QWidget* owner, std::function<QWidget*()> build)
{
    return new LiveSlot(std::move(build), owner, true);
}

bool LiveSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fills && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void LiveSlot::resizeEvent(QResizeEvent*)
{
    if (m_fills && m_content)
        m_content->setGeometry(rect());
}

void LiveSlot::place(QWidget* content)
{
    content->setParent(this);
    if (m_fills)
        content->setGeometry(rect());
    else
        layout()->addWidget(content);
}

void LiveSlot::refresh()
{
    QWidget* old = m_content;
    m_content = m_build ? m_build() : nullptr;
    if (old) {
        keepScrollPosition(old, m_content);
        for (LiveSlot* inner : old->findChildren<LiveSlot*>())
            inner->stop();
        old->hide();
        if (layout())
            layout()->removeWidget(old);
        old->deleteLater();
    }
    if (m_content) {
        place(m_content);
        // Shown at once only on screen; otherwise it appears with its parents. (Showing a
        // widget lays it out on the spot, which for a page not yet placed is wasted work.)
        if (isVisible())
            m_content->show();
    }
    // An empty slot is hidden, so that the page's spacing closes over it.
    if (!m_content)
        hide();
    else if (isHidden() && parentWidget())
        show();
}

void LiveSlot::stop()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

} // namespace rodad

