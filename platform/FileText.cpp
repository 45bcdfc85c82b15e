#include "platform/FileText.h"

#include <QFile>

namespace rodad {

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // sysfs and procfs report a size of 4096 or 0, so read up to the limit rather than trusting size().
    QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

std::optional<QString> readTrimmedText(const QString& path)
{
    const std::optional<QByteArray> data = readSmallFile(path, 64 * 1024);
    if (!data)
        return std::nullopt;
    const QString text = QString::fromUtf8(*data).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString underRoot(const QString& root, const QString& absolutePath)
{
    if (root.isEmpty() || root == QLatin1String("/"))
        return absolutePath;
    QString base = root;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + absolutePath;
}

} // namespace rodad
