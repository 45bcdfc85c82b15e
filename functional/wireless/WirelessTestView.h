#pragma once

#include "functional/probes/WirelessProbe.h"
#include "functional/wireless/BackgroundRead.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace rodad {

class LinkButton;
class ProgressSpinner;

// The Wi-Fi test (showWifi) or the Bluetooth test: two rows read off the main thread,
// a spinner while reading, and "Aggiorna" to read again. The first read starts when
// the view comes on screen; "Aggiorna" during a read waits for it and reads once more.
class WirelessTestView : public QWidget {
    Q_OBJECT
public:
    // Reads through a read shared with every other view of its kind.
    WirelessTestView(bool showWifi, std::shared_ptr<SharedRead<WirelessInfo>> probe, QWidget* parent = nullptr);
    WirelessTestView(bool showWifi, std::function<WirelessInfo()> probe, QWidget* parent = nullptr)
        : WirelessTestView(showWifi, std::make_shared<SharedRead<WirelessInfo>>(std::move(probe)), parent)
    {
    }

    bool showsWifi() const { return m_showWifi; }
    const std::optional<WirelessInfo>& info() const { return m_info; }
    LinkButton* refreshButton() const { return m_refresh; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setInfo(std::optional<WirelessInfo> info);

    bool m_showWifi;
    std::optional<WirelessInfo> m_info;
    BackgroundLoad<WirelessInfo> m_load;
    bool m_appeared = false;
    ProgressSpinner* m_spinner = nullptr;
    QWidget* m_rows = nullptr;
    QLabel* m_firstValue = nullptr;
    QLabel* m_secondValue = nullptr;
    LinkButton* m_refresh = nullptr;
};

} // namespace rodad
