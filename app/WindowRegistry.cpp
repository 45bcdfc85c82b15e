/*
 * Makes windows on demand from registered factories and remembers the open ones through guarded
 * pointers. An unknown identifier, an empty factory or a factory that returns null leaves nothing
 * recorded.
 */
#include "app/WindowRegistry.h"

namespace rodad {

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

void WindowRegistry::registerWindow(const QString& id, Factory factory)
{
    m_factories.insert(id, std::move(factory));
}

bool WindowRegistry::hasWindow(const QString& id) const
{
    return m_factories.contains(id);
}

QWidget* WindowRegistry::open(const QString& id)
{
    QWidget* shown = window(id);
    if (!shown) {
        const auto factory = m_factories.constFind(id);
        if (factory == m_factories.constEnd() || !*factory)
            return nullptr;
        shown = (*factory)();
        if (!shown)
            return nullptr;
        // Closing deletes the window and its QPointer in m_open turns null by itself. The entry
        // stays, window() reads it as closed, and the next open() overwrites it.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        m_open.insert(id, shown);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

QWidget* WindowRegistry::window(const QString& id) const
{
    return m_open.value(id).data();
}

} // namespace rodad
