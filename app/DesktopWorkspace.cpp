/*
 * Hands files and addresses over to the desktop's own programs. revealFile() asks the file manager
 * over the session bus and returns before the answer comes; without a bus, or on an error reply,
 * it opens the containing folder instead.
 */
#include "app/DesktopWorkspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace rodad {

namespace {

void openFolderOf(const QString& path)
{
    // For "/home/a/report.pdf" this opens "/home/a".
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void DesktopWorkspace::revealFile(const QString& path)
{
    if (path.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Asynchronous: starting a file manager can take seconds and must not freeze the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, path] {
        if (watcher->isError())
            openFolderOf(path);
        // The watcher has no parent, so the handler must dispose of it, and deferred, because the
        // watcher is still emitting this signal.
        watcher->deleteLater();
    });
}

void DesktopWorkspace::openAddress(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace rodad
