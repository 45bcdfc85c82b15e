#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rodad {

// Kernel values read by name ("hw.model", "machdep.cpu.brand_string"), as the raw,
// usually zero-terminated bytes the kernel hands out.
class KernelValues {
public:
    virtual ~KernelValues() = default;
    virtual std::optional<QByteArray> value(const QString& name) const = 0;
};

// This machine: "hw.model" from the DMI product name, the processor brand from /proc/cpuinfo.
class LinuxKernelValues final : public KernelValues {
public:
    explicit LinuxKernelValues(QString root = QStringLiteral("/"));
    std::optional<QByteArray> value(const QString& name) const override;

private:
    QString m_root;
};

} // namespace rodad
