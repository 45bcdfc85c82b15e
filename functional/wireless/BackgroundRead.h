#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

namespace rodad {

// Runs a blocking read on the thread pool and hands its value to `apply` on the owner's
// thread. Each call is independent, so of two quick reads the later to finish wins.
// The watcher belongs to the owner: once the owner is gone the read still ends on its
// thread, but its value is dropped and never reaches a deleted widget.
template <typename T, typename Apply>
void readInBackground(QObject* owner, std::function<T()> read, Apply apply)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, apply = std::move(apply)] {
        watcher->deleteLater();
        apply(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(read)));
}

} // namespace rodad
