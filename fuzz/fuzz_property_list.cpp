// Property lists from tools and files: the parser, then the storage reader fed the
// same bytes as every disk-utility answer.
#include "engine/StorageReader.h"
#include "platform/PropertyList.h"
#include "platform/VolumeInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

class NoVolume final : public rodad::VolumeInfo {
public:
    std::optional<rodad::VolumeCapacities> startupVolume() const override { return rodad::VolumeCapacities{1000, 50}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QVariant> value = rodad::parsePropertyList(bytes)) {
        // Walk the typed accessors the readers use.
        (void)rodad::textValue(*value);
        (void)rodad::integerValue(*value);
        (void)rodad::flagValue(*value);
        (void)rodad::listValue(*value);
    }
    const rodad::CommandRunner runner = [&bytes](const QString&, const QStringList&, bool, double) {
        return rodad::CommandResult{0, bytes};
    };
    (void)rodad::readStorageInfo(runner, NoVolume());
    return 0;
}
