#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace rodad {

// Single-instance windows opened by identifier: opening one that is already open
// brings it to the front instead of making a second one.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    explicit WindowRegistry(QObject* parent = nullptr);

    // A window made by the factory; it is deleted when closed and made again when
    // opened next time.
    void registerWindow(const QString& id, Factory factory);
    bool hasWindow(const QString& id) const;

    // Opens the window, or raises the open one; null for an identifier without a window.
    QWidget* open(const QString& id);
    // The open window with this identifier, or null.
    QWidget* window(const QString& id) const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_open;
};

} // namespace rodad
