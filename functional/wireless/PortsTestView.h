#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace rodad {

// The ports test: a card listing the devices on the USB ports, read off the main
// thread, with a spinner while reading and "Aggiorna" to read again. The first read
// starts when the view comes on screen.
class PortsTestView : public QWidget {
    Q_OBJECT
public:
    explicit PortsTestView(std::function<QStringList()> probe, QWidget* parent = nullptr);

    const std::optional<QStringList>& devices() const { return m_devices; }
    QPushButton* refreshButton() const { return m_refresh; }

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDevices(std::optional<QStringList> devices);

    std::function<QStringList()> m_probe;
    std::optional<QStringList> m_devices;
    bool m_appeared = false;
    QPushButton* m_refresh = nullptr;
    QVBoxLayout* m_stack = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace rodad
