#pragma once

#include "functional/probes/ChargerProbe.h"
#include "functional/wireless/BackgroundRead.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace rodad {

// The charging test: four rows read from the battery service as soon as the view is
// shown and then every 1.5 seconds, until it is hidden or deleted. Each reading runs off
// the main thread (a machine can list thousands of power supplies); a tick that comes
// while the last reading still runs is skipped.
class ChargingTestView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollInterval = 1500;  // ms

    // Reads through a read shared with every other view of its kind.
    explicit ChargingTestView(std::shared_ptr<SharedRead<ChargerState>> probe, QWidget* parent = nullptr);
    explicit ChargingTestView(std::function<ChargerState()> probe, QWidget* parent = nullptr)
        : ChargingTestView(std::make_shared<SharedRead<ChargerState>>(std::move(probe)), parent)
    {
    }

    const ChargerState& state() const { return m_state; }
    bool isPolling() const { return m_timer.isActive(); }

    void poll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setState(const ChargerState& state);

    ChargerState m_state;
    BackgroundLoad<ChargerState> m_load;
    QTimer m_timer;
    QLabel* m_adapter = nullptr;
    QLabel* m_charging = nullptr;
    QLabel* m_watts = nullptr;
    QLabel* m_level = nullptr;
};

} // namespace rodad
