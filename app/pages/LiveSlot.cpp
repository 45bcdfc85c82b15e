#include "app/pages/LiveSlot.h"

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

LiveSlot::LiveSlot(std::function<QWidget*()> build, QWidget* parent) : QWidget(parent), m_build(std::move(build))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    refresh();
}

LiveSlot* LiveSlot::fill(QWidget* owner, std::function<QWidget*()> build)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slot = new LiveSlot(std::move(build), owner);
    layout->addWidget(slot);
    return slot;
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
        layout()->removeWidget(old);
        old->deleteLater();
    }
    if (m_content) {
        m_content->setParent(this);
        layout()->addWidget(m_content);
        m_content->show();
    }
    // An empty slot is hidden, so that the page's spacing closes over it.
    if (!m_content)
        hide();
    else if (parentWidget())
        show();
}

void LiveSlot::stop()
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

} // namespace rodad

