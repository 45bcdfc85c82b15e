#pragma once

#include "engine/Records.h"
#include "engine/RodadModel.h"
#include "support/Eventually.h"

#include <QTest>

#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Stands in for the collector or the application scan: every call blocks on a worker
// thread until the test releases it, then returns make(callIndex). Destroying the job
// releases every call, so a model waiting for its pool can always finish.
template <typename T>
class BlockingJob {
public:
    explicit BlockingJob(std::function<T(int)> make) : m_state(std::make_shared<State>())
    {
        m_state->make = std::move(make);
    }
    ~BlockingJob() { release(INT_MAX / 2); }
    BlockingJob(const BlockingJob&) = delete;
    BlockingJob& operator=(const BlockingJob&) = delete;

    std::function<T()> function() const
    {
        return [state = m_state] {
            std::unique_lock lock(state->mutex);
            const int call = state->started++;
            state->condition.notify_all();
            state->condition.wait(lock, [&] { return state->released > call; });
            lock.unlock();
            return state->make(call);
        };
    }

    void release(int count = 1)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released += count;
        m_state->condition.notify_all();
    }

    int started() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->started;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable condition;
        int started = 0;
        int released = 0;
        std::function<T(int)> make;
    };
    std::shared_ptr<State> m_state;
};


inline rodad::RodadItem makeItem(const QString& title, rodad::RodadStatus status, const QString& value = QString())
{
    rodad::RodadItem item;
    item.title = title;
    item.value = value;
    item.status = status;
    return item;
}

inline rodad::AppSignature makeApp(const QString& name, rodad::SignatureKind kind)
{
    rodad::AppSignature app;
    app.name = name;
    app.path = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    app.kind = kind;
    return app;
}

inline rodad::SystemSnapshot makeSnapshot(bool hasBattery, const QString& serial = QStringLiteral("C02TEST"))
{
    rodad::SystemSnapshot snapshot;
    snapshot.device.serial = serial;
    snapshot.battery.present = hasBattery;
    snapshot.battery.status = hasBattery ? rodad::RodadStatus::ok : rodad::RodadStatus::info;
    snapshot.storage.status = rodad::RodadStatus::ok;
    snapshot.collectedAt = QDateTime::currentDateTime();
    return snapshot;
}

// A model whose analysis and scan answer at once with the given values, already idle.
// apps none: the scan could not judge signatures on this machine.
inline std::unique_ptr<rodad::RodadModel> readyModel(const rodad::SystemSnapshot& snapshot,
                                                     const std::optional<std::vector<rodad::AppSignature>>& apps)
{
    auto model = std::make_unique<rodad::RodadModel>([snapshot] { return snapshot; }, [apps] { return apps; });
    model->analyze();
    if (!QTest::qWaitFor([&] { return model->snapshot() && !model->isRunning() && !model->isScanningApps(); }, kEventuallyMs))
        return nullptr;
    return model;
}

inline std::unique_ptr<rodad::RodadModel> readyModel(const rodad::SystemSnapshot& snapshot,
                                                     const std::vector<rodad::AppSignature>& apps = {})
{
    return readyModel(snapshot, std::optional(apps));
}
