// System profiler answers: the JSON parser, then the battery and device readers on
// whatever it gives. The answer's "AppleSmartBattery" member, when it is an object,
// stands in for the live battery properties, so they get odd types too.
#include "engine/BatteryReader.h"
#include "engine/DeviceReader.h"
#include "engine/SystemProfiler.h"
#include "platform/BatteryService.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <cstddef>
#include <cstdint>

namespace {

class AnswerBattery final : public rodad::BatteryService {
public:
    explicit AnswerBattery(std::optional<QVariantMap> properties) : m_properties(std::move(properties)) {}
    std::optional<QVariantMap> properties() const override { return m_properties; }

private:
    std::optional<QVariantMap> m_properties;
};

const QString kNowhere = QStringLiteral("/nonexistent-fuzz-root");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVariantMap answer = rodad::parseProfilerAnswer(bytes);

    const AnswerBattery battery(rodad::dictionaryValue(answer.value(QStringLiteral("AppleSmartBattery"))));
    const rodad::BatteryInfo info = rodad::readBatteryInfo(answer, battery);
    (void)info.summary();
    (void)info.conditionText();

    static const rodad::DmiDeviceRegistry registry(kNowhere);
    static const rodad::LinuxKernelValues kernel(kNowhere);
    static const rodad::LinuxProcessInfo process(kNowhere);
    static const rodad::PlistUserDefaults defaults(kNowhere);
    const rodad::DeviceInfo device = rodad::readDeviceInfo(
        rodad::firstProfilerItem(QStringLiteral("SPHardwareDataType"), answer),
        rodad::firstProfilerItem(QStringLiteral("SPSoftwareDataType"), answer), {registry, kernel, process, defaults});
    (void)device.symbolName();
    return 0;
}
