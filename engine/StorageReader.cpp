/*
 * Finds the disk under the start-up volume, collects its facts and rates its state. Each query's
 * answer names the target of the next: the root volume gives a physical store, the store gives its
 * whole disk, and that disk gives the facts. A failed query yields an empty dictionary, so the
 * chain continues on fallbacks. The volume's capacities come separately from VolumeInfo, and the
 * status is worked out last from the collected values.
 */
#include "engine/StorageReader.h"

#include "engine/Readings.h"
#include "platform/PropertyList.h"
#include "platform/VolumeInfo.h"

namespace rodad {

namespace {

const QString kDiskutil = QStringLiteral("/usr/sbin/diskutil");

QVariantMap diskInfo(const CommandRunner& run, const QString& target)
{
    return runPlistCommand(run, kDiskutil, {QStringLiteral("info"), QStringLiteral("-plist"), target})
        .value_or(QVariantMap{});
}

std::optional<QString> trimmedText(const QVariantMap& facts, const char* key)
{
    return readingText(facts.value(QLatin1String(key)));
}

// The partition holding the start-up container: first "APFSPhysicalStore" of "/".
std::optional<QString> physicalStore(const QVariantMap& rootVolume)
{
    const std::optional<QVariantList> stores = listValue(rootVolume.value(QStringLiteral("APFSPhysicalStores")));
    if (!stores || stores->isEmpty())
        return std::nullopt;
    // One entry that is no dictionary rejects the whole list, even when the first entry is usable.
    for (const QVariant& store : *stores) {
        if (!dictionaryValue(store))
            return std::nullopt;
    }
    return readingText(stores->front().toMap().value(QStringLiteral("APFSPhysicalStore")));
}

} // namespace

RodadStatus storageStatus(const StorageInfo& storage)
{
    const QString smart = storage.smartRaw.value_or(QString()).toLower();
    RodadStatus status = RodadStatus::unknown;
    if (smart.contains(QLatin1String("verified")))
        status = RodadStatus::ok;
    else if (smart.contains(QLatin1String("fail")))
        status = RodadStatus::problem;

    // Only an ok status can be lowered, so a problem or an unknown state is never hidden behind a
    // warning about space. The minimum of 1 keeps the division below from dividing by zero.
    if (status == RodadStatus::ok && storage.volumeCapacity && storage.freeSpace && *storage.volumeCapacity >= 1) {
        const double capacity = static_cast<double>(*storage.volumeCapacity);
        const double used = (capacity - static_cast<double>(*storage.freeSpace)) / capacity;
        // With a capacity of 500 and 40 free, used is 0.92 and gives a warning; with 50 free it is
        // 0.9 and stays ok. More free space than capacity makes used negative and changes nothing.
        if (used >= 0 && used > 0.9)
            status = RodadStatus::warning;
    }
    return status;
}

StorageInfo readStorageInfo(const CommandRunner& run, const VolumeInfo& volumes)
{
    // This name stays in use when "/" reports no physical store.
    QString wholeDisk = QStringLiteral("disk0");
    if (const std::optional<QString> store = physicalStore(diskInfo(run, QStringLiteral("/")))) {
        const std::optional<QString> parent =
            readingText(diskInfo(run, *store).value(QStringLiteral("ParentWholeDisk")));
        // A store "disk0s2" whose parent is "disk0" leads to "disk0"; without a parent the store
        // itself is queried.
        wholeDisk = parent.value_or(*store);
    }
    const QVariantMap facts = diskInfo(run, wholeDisk);

    StorageInfo storage;
    if (const std::optional<QString> name = trimmedText(facts, "MediaName"))
        storage.mediaName = *name;
    // "TotalSize" is preferred, and "Size" is read only when the first gives no usable number.
    storage.capacity = readingBytes(integerValue(facts.value(QStringLiteral("TotalSize"))));
    if (!storage.capacity)
        storage.capacity = readingBytes(integerValue(facts.value(QStringLiteral("Size"))));
    storage.smartRaw = trimmedText(facts, "SMARTStatus");
    storage.isSolidState = flagValue(facts.value(QStringLiteral("SolidState")));
    storage.isInternal = flagValue(facts.value(QStringLiteral("Internal")));
    storage.busProtocol = trimmedText(facts, "BusProtocol");

    if (const std::optional<VolumeCapacities> volume = volumes.startupVolume()) {
        storage.volumeCapacity = readingBytes(volume->total);
        storage.freeSpace = readingFreeBytes(volume->available);
    }
    // Has to come after the S.M.A.R.T. text and both capacities are filled in, since it reads all
    // three.
    storage.status = storageStatus(storage);
    return storage;
}

} // namespace rodad
