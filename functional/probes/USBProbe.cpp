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
    QStringList names;
    // The top-level items are buses and host controllers: only what they hold are devices.
    for (const QVariant& bus : profilerItems(dataType, queryProfiler(run, {dataType}, kToolTimeout)))
        collectDeviceNames(childItems(bus.toMap()), names);
    return names;
}

} // namespace

void collectDeviceNames(const QVariantList& devices, QStringList& names)
{
    for (const QVariant& device : devices) {
        if (names.size() >= kMaxDeviceNames)
            return;
        const QVariantMap item = device.toMap();
        if (const std::optional<QString> name = profilerName(item.value(QStringLiteral("_name"))))
            names << *name;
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
    return sources.usb ? sources.usb->deviceNames().mid(0, kMaxDeviceNames) : QStringList{};
}

} // namespace rodad
