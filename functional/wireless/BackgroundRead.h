#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

namespace rodad {

// One blocking read at a time on the thread pool, its value handed to `apply` on the
// owner's thread. A request while a read runs waits for it: when it ends, its value is
// dropped and one fresh read starts for all the requests made meanwhile, so pressing
// "Aggiorna" again and again never stacks up tools and answers in memory.
// The watcher belongs to the owner: once the owner is gone the read still ends on its
// thread, but its value is dropped and never reaches a deleted widget.
template <typename T>
class BackgroundLoad {
public:
    BackgroundLoad(QObject* owner, std::function<T()> read, std::function<void(const T&)> apply)
        : m_owner(owner), m_read(std::move(read)), m_apply(std::move(apply))
    {
        if (!m_read)
            m_read = [] { return T{}; };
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
        watcher->setFuture(QtConcurrent::run(m_read));
    }

    QObject* m_owner;
    std::function<T()> m_read;
    std::function<void(const T&)> m_apply;
    bool m_running = false;
    bool m_pending = false;
};

} // namespace rodad
