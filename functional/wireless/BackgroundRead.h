#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <utility>

#include <malloc.h>

namespace rodad {

// One read of a kind at a time in the whole program: whoever asks while it runs shares its
// value. A sheet opened and closed again and again while a slow or endless tool answers
// joins the read already under way instead of stacking up tools and answers in memory.
// Asked on the main thread only.
template <typename T>
class SharedRead {
public:
    explicit SharedRead(std::function<T()> read) : m_read(std::move(read))
    {
        if (!m_read)
            m_read = [] { return T{}; };
    }

    // The read under way, else a new one.
    QFuture<T> join()
    {
        if (m_running.isFinished()) {
            m_running = QtConcurrent::run([read = m_read] {
                T value = read();
                // What the read built is freed by now: hand the pages back to the system
                // rather than leave them in this pool thread's heap.
                ::malloc_trim(0);
                return value;
            });
        }
        return m_running;
    }

    bool isRunning() const { return !m_running.isFinished(); }

private:
    std::function<T()> m_read;
    QFuture<T> m_running;
};

// The reads of one view, each handed to `apply` on the owner's thread. A request while
// a read runs waits for it: when it ends, its value is dropped and one fresh read starts
// for all the requests made meanwhile, so pressing "Aggiorna" again and again never
// stacks up reads. The watcher belongs to the owner: once the owner is gone the read
// still ends on its thread, but its value is dropped and never reaches a deleted widget.
template <typename T>
class BackgroundLoad {
public:
    BackgroundLoad(QObject* owner, std::shared_ptr<SharedRead<T>> read, std::function<void(const T&)> apply)
        : m_owner(owner), m_read(std::move(read)), m_apply(std::move(apply))
    {
    }
    // A read of the owner's alone.
    BackgroundLoad(QObject* owner, std::function<T()> read, std::function<void(const T&)> apply)
        : BackgroundLoad(owner, std::make_shared<SharedRead<T>>(std::move(read)), std::move(apply))
    {
    }

    bool isRunning() const { return m_running; }

    void request()
    {
        if (m_running) {
            m_pending = true;
            return;
        }
        start();
    }

private:
    void start()
    {
        m_running = true;
        m_pending = false;
        auto* watcher = new QFutureWatcher<T>(m_owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, m_owner, [this, watcher] {
            watcher->deleteLater();
            m_running = false;
            if (m_pending) {
                start();
                return;
            }
            m_apply(watcher->result());
        });
        watcher->setFuture(m_read->join());
    }

    QObject* m_owner;
    std::shared_ptr<SharedRead<T>> m_read;
    std::function<void(const T&)> m_apply;
    bool m_running = false;
    bool m_pending = false;
};

} // namespace rodad
