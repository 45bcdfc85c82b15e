#pragma once

#include <QString>

#include <optional>

namespace rodad {

struct WifiInterfaceState {
    QString name;                  // the interface's name ("wlan0", "wlp2s0")
    std::optional<bool> powered;   // none when its state cannot be read
};

// The machine's default Wi-Fi interface and whether its radio is on.
class WifiInterfaces {
public:
    virtual ~WifiInterfaces() = default;
    // None when the machine has no Wi-Fi interface.
    virtual std::optional<WifiInterfaceState> defaultInterface() const = 0;
};

// This machine: the first interface of /sys/class/net with a "wireless" or "phy80211"
// entry. It is powered when it is up and no kill switch of its radio (else of any
// Wi-Fi radio, /sys/class/rfkill type "wlan") is blocked.
class SysfsWifiInterfaces final : public WifiInterfaces {
public:
    explicit SysfsWifiInterfaces(QString root = QStringLiteral("/"));
    std::optional<WifiInterfaceState> defaultInterface() const override;

private:
    QString m_root;
};

} // namespace rodad
