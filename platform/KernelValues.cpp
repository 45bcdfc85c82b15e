/*
 * Answers a Mac-style value name by reading a text file below m_root, so another directory can
 * take the place of the machine's own root. The text found gets a zero byte appended, the form in
 * which a kernel usually hands such values out. An unknown name, an unread file or a refused value
 * gives nullopt.
 */
#include "platform/KernelValues.h"

#include "platform/FileText.h"

#include <QList>

namespace rodad {

LinuxKernelValues::LinuxKernelValues(QString root) : m_root(std::move(root)) {}

std::optional<QByteArray> LinuxKernelValues::value(const QString& name) const
{
    if (name == QLatin1String("hw.model")) {
        const std::optional<QString> model =
            readTrimmedText(underRoot(m_root, QStringLiteral("/sys/class/dmi/id/product_name")));
        if (!model)
            return std::nullopt;
        return model->toUtf8() + '\0';
    }
    if (name == QLatin1String("machdep.cpu.brand_string")) {
        const std::optional<QByteArray> cpuinfo = readSmallFile(underRoot(m_root, QStringLiteral("/proc/cpuinfo")));
        if (!cpuinfo)
            return std::nullopt;
        for (const QByteArray& line : cpuinfo->split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed();
            // x86 says "model name"; some ARM kernels only give "Model" or "Hardware".
            if (key == "model name" || key == "Model" || key == "Hardware") {
                // The first matching line decides: if its value is refused, later lines are not
                // tried. Cutting at the first colon keeps further colons in the value.
                const std::optional<QString> brand = outsideTextValue(line.mid(colon + 1));
                if (!brand)
                    return std::nullopt;
                return brand->toUtf8() + '\0';
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace rodad
