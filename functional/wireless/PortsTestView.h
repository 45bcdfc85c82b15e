#pragma once

#include "functional/wireless/BackgroundRead.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace rodad {

class ProgressSpinner;
class DeviceNameModel;

// The ports test: a card listing the devices on the USB ports, read off the main
// thread, with a spinner while reading and "Aggiorna" to read again. The first read
// starts when the view comes on screen. The names sit in a list that scrolls past a
// few rows, so a machine that reports thousands of devices keeps the sheet on screen.
class PortsTestView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 8;

    // Reads through a read shared with every other view of its kind.
    explicit PortsTestView(std::shared_ptr<SharedRead<QStringList>> probe, QWidget* parent = nullptr);
    explicit PortsTestView(std::function<QStringList()> probe, QWidget* parent = nullptr)
        : PortsTestView(std::make_shared<SharedRead<QStringList>>(std::move(probe)), parent)
    {
    }

    const std::optional<QStringList>& devices() const { return m_devices; }
    QPushButton* refreshButton() const { return m_refresh; }
    QListView* deviceList() const { return m_list; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDevices(std::optional<QStringList> devices);
    void fitListHeight();

    std::optional<QStringList> m_devices;
    BackgroundLoad<QStringList> m_load;
    bool m_appeared = false;
    QPushButton* m_refresh = nullptr;
    ProgressSpinner* m_spinner = nullptr;
    QLabel* m_empty = nullptr;
    QListView* m_list = nullptr;
    DeviceNameModel* m_model = nullptr;
};

} // namespace rodad
