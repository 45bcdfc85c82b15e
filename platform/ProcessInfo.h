#pragma once

#include <QString>

#include <cstdint>

namespace rodad {

// What the process information tells about the machine it runs on.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;
    virtual int processorCount() const = 0;
    virtual std::uint64_t physicalMemory() const = 0;       // bytes
    virtual QString operatingSystemVersion() const = 0;    // human-readable version text
    virtual double systemUptime() const = 0;                // seconds since boot
};

class LinuxProcessInfo final : public ProcessInfo {
public:
    explicit LinuxProcessInfo(QString root = QStringLiteral("/"));
    int processorCount() const override;
    std::uint64_t physicalMemory() const override;
    QString operatingSystemVersion() const override;
    double systemUptime() const override;

private:
    QString m_root;
};

} // namespace rodad
