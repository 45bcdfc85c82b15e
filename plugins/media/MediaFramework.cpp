#include <gst/gst.h>

#include "plugins/media/MediaFramework.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <thread>

namespace rodad {

namespace {

QFuture<bool> setUp()
{
    // A thread of its own rather than the pool: the pool may be busy reading the machine.
    static const QFuture<bool> future = [] {
        QPromise<bool> promise;
        QFuture<bool> started = promise.future();
        promise.start();
        std::thread([promise = std::move(promise)]() mutable {
            promise.addResult(gst_init_check(nullptr, nullptr, nullptr) != FALSE);
            promise.finish();
        }).detach();
        return started;
    }();
    return future;
}

} // namespace

void startMediaFramework()
{
    setUp();
}

bool mediaFrameworkReady()
{
    const QFuture<bool> future = setUp();
    return future.isFinished() && future.resultCount() > 0 && future.result();
}

void whenMediaFrameworkReady(QObject* context, std::function<void(bool)> done)
{
    // A watcher per caller, owned by its context: a caller that is gone is never called.
    auto* watcher = new QFutureWatcher<bool>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future().resultCount() > 0 && watcher->result());
    });
    watcher->setFuture(setUp());
}

} // namespace rodad
