// The microphone test's timers on the event loop.
#include "functional/audio/MicDevices.h"

#include <QTimer>

namespace rodad {

namespace {

// Holds one action per timer. Starting a timer that is already running replaces its action and
// counts from zero again, so at most one repeating and one delayed action are pending.
class QtMicClock final : public MicClock {
public:
    QtMicClock()
    {
        m_after.setSingleShot(true);
        // The timer is its own context object: as a member it dies with the clock, and the
        // connection that captures this goes with it.
        QObject::connect(&m_repeating, &QTimer::timeout, &m_repeating, [this] {
            if (m_repeatingAction)
                m_repeatingAction();
        });
        QObject::connect(&m_after, &QTimer::timeout, &m_after, [this] {
            if (m_afterAction)
                m_afterAction();
        });
    }

    void startRepeating(int milliseconds, std::function<void()> action) override
    {
        m_repeatingAction = std::move(action);
        m_repeating.start(milliseconds);
    }

    // The action is kept, but does not run until the next start.
    void stopRepeating() override { m_repeating.stop(); }

    void after(int milliseconds, std::function<void()> action) override
    {
        m_afterAction = std::move(action);
        m_after.start(milliseconds);
    }

private:
    QTimer m_repeating;
    QTimer m_after;
    std::function<void()> m_repeatingAction;
    std::function<void()> m_afterAction;
};

} // namespace

std::unique_ptr<MicClock> makeQtMicClock()
{
    return std::make_unique<QtMicClock>();
}

} // namespace rodad
