#include "functional/probes/USBProbe.h"

#include "engine/SystemProfiler.h"
#include "functional/probes/ProbeSources.h"
#include "platform/PropertyList.h"
#include "platform/UsbDevices.h"

namespace rodad {

namespace {

// The items of a "_items" member when it is a list of dictionaries; empty otherwise.
QVariantList childItems(const QVariantMap& item)
{
    return profilerItems(QStringLiteral("_items"), item);
}

QStringList profilerDeviceNames(const CommandRunner& run, const QString& dataType)
{
    const CommandResult result =
        run(QStringLiteral("/usr/sbin/system_profiler"), {QStringLiteral("-json"), dataType}, false, kToolTimeout);
    QStringList names;
    // The top-level items are buses and host controllers: only what they hold are devices.
    for (const QVariant& bus : profilerItems(dataType, parseProfilerAnswer(result.output().toUtf8())))
        collectDeviceNames(childItems(bus.toMap()), names);
    return names;
}

} // namespace

void collectDeviceNames(const QVariantList& devices, QStringList& names)
{
    for (const QVariant& device : devices) {
        const QVariantMap item = device.toMap();
        if (const std::optional<QString> name = textValue(item.value(QStringLiteral("_name")))) {
            const QString trimmed = name->trimmed();
            if (!trimmed.isEmpty())
                names << trimmed;
        }
        collectDeviceNames(childItems(item), names);
    }
}

QStringList readUSBDevices(const ProbeSources& sources)
{
    if (sources.run) {
        for (const QString& dataType : {QStringLiteral("SPUSBHostDataType"), QStringLiteral("SPUSBDataType")}) {
            const QStringList names = profilerDeviceNames(sources.run, dataType);
            if (!names.isEmpty())
                return names;
        }
    }
    return sources.usb ? sources.usb->deviceNames() : QStringList{};
}

} // namespace rodad
