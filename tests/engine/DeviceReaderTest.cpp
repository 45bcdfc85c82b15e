/*
 * Feeds profiler answers and fake platform sources to the device reader and compares the resulting
 * fields. Values from the profiler come first; a missing or unusable one falls back to the
 * registry, kernel values, process information or cached defaults, and finally to a dash or a
 * generic name. The small parsers behind this, such as coresText and profilerText, have their own
 * tables of good and bad input. One test runs collectSnapshot as a whole, with its sources
 * replaced by fakes and its folders by a temporary tree.
 */
#include "engine/DeviceReader.h"
#include "engine/Formatting.h"
#include "engine/SnapshotCollector.h"
#include "engine/SystemProfiler.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "support/TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace rodad;

namespace {

// An optional left unset stands for a key the registry does not have, so a new fake starts as a
// machine that reports nothing.
struct FakeRegistry final : DeviceRegistry {
    std::optional<QVariant> product;
    std::optional<QVariant> serial;
    std::optional<QVariant> productName() const override { return product; }
    std::optional<QVariant> platformSerialNumber() const override { return serial; }
};

// Values are raw bytes, as in the kernel's answers, so a test can include the terminating zero or
// rubbish after it. A name not in the map gives nullopt.
struct FakeKernel final : KernelValues {
    std::map<QString, QByteArray> values;
    std::optional<QByteArray> value(const QString& name) const override
    {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
};

// Fixed numbers make the fallbacks recognisable: 12 processors, 34,359,738,368 bytes, which is 32
// times 1024 cubed, and an uptime of one day, one hour, one minute and 1.5 seconds.
struct FakeProcess final : ProcessInfo {
    int processorCount() const override { return 12; }
    std::uint64_t physicalMemory() const override { return 34'359'738'368ULL; }
    QString operatingSystemVersion() const override { return "Debian GNU/Linux 12 (bookworm)"; }
    double systemUptime() const override { return 90061.5; }
};

struct FakeDefaults final : UserDefaults {
    std::map<QString, QVariantMap> suites;
    std::optional<QVariantMap> suite(const QString& domain) const override
    {
        auto it = suites.find(domain);
        if (it == suites.end())
            return std::nullopt;
        return it->second;
    }
};

// Bundles the fakes so that a test changes only the source it is about. Keep the object alive for
// as long as the value from sources() is in use.
struct Fakes {
    FakeRegistry registry;
    FakeKernel kernel;
    FakeProcess process;
    FakeDefaults defaults;
    DeviceSources sources() const { return {registry, kernel, process, defaults}; }
};

CommandRunner answeringProfiler(QByteArray json)
{
    // Checks the exact query as well as answering it: the three data types in one call, standard
    // error left out, and a 90 second limit. Any other path gets an empty result.
    return [json](const QString& path, const QStringList& arguments, bool merge, double timeout) {
        if (path != "/usr/sbin/system_profiler")
            return CommandResult{};
        EXPECT_EQ(arguments,
                  QStringList({"-json", "SPHardwareDataType", "SPSoftwareDataType", "SPPowerDataType"}));
        EXPECT_FALSE(merge);
        EXPECT_DOUBLE_EQ(timeout, 90.0);
        return CommandResult{1, json};  // the exit status is not looked at
    };
}

TEST(DeviceInfoReader, ReadsEveryFieldFromTheProfiler)
{
    const QVariantMap answer = runSystemProfiler(answeringProfiler(fixture("profiler/macbook-air-m2.json")));
    Fakes fakes;
    // The explicit length of 37 keeps the three trailing zeros after the 34 visible characters;
    // without it the array would end at the first zero. The reader has to strip them.
    fakes.registry.product = QVariant(QByteArray("MacBook Air (13 pollici, M2, 2022)\0\0\0", 37));
    const DeviceInfo device = readDeviceInfo(firstProfilerItem("SPHardwareDataType", answer),
                                             firstProfilerItem("SPSoftwareDataType", answer), fakes.sources());
    EXPECT_EQ(device.marketingName, "MacBook Air (13 pollici, M2, 2022)");
    EXPECT_EQ(device.machineName, "MacBook Air");
    EXPECT_EQ(device.modelIdentifier, "Mac14,2");
    EXPECT_EQ(device.modelNumber, "Z15S000CTT/A");
    EXPECT_EQ(device.chip, "Apple M2");
    EXPECT_EQ(device.cores, "8 core (4 performance, 4 efficienza)");
    EXPECT_EQ(device.memory, "16 GB");
    EXPECT_EQ(device.serial, "C02XK0TEST1");
    EXPECT_EQ(device.macOS, "macOS 14.4.1 (23E224)");
    // The uptime is taken from the process information, not from the profiler's software section.
    EXPECT_DOUBLE_EQ(device.uptime, 90061.5);
    EXPECT_TRUE(device.isLaptop);
}

TEST(DeviceInfoReader, BlankChipFallsBackToProcessorTypeAndSpeed)
{
    const QVariantMap answer = parseProfilerAnswer(fixture("profiler/imac-intel.json"));
    Fakes fakes;
    // With no product name in the registry, the cached name is the next choice for the marketing
    // name.
    fakes.defaults.suites["com.apple.SystemProfiler"] = {
        {"CPU Names", QVariantMap{{"J1GJ-en-US_US", "iMac (Retina 5K, 27 pollici, 2017)"}}}};
    const DeviceInfo device = readDeviceInfo(firstProfilerItem("SPHardwareDataType", answer),
                                             firstProfilerItem("SPSoftwareDataType", answer), fakes.sources());
    EXPECT_EQ(device.chip, "Quad-Core Intel Core i5, 3.4 GHz");
    EXPECT_EQ(device.cores, "4 core");  // a number where a text is expected
    EXPECT_EQ(device.marketingName, "iMac (Retina 5K, 27 pollici, 2017)");
    EXPECT_EQ(device.serial, "D25TEST0J1GJ");
    // An em dash is the text for a field that no source could supply.
    EXPECT_EQ(device.modelNumber, QString::fromUtf8("\u2014"));
    EXPECT_FALSE(device.isLaptop);
}

TEST(DeviceInfoReader, WithoutTheProfilerFallsBackToThePlatform)
{
    Fakes fakes;
    fakes.registry.serial = QVariant(QString("PLATFORM-SN"));
    fakes.kernel.values["hw.model"] = QByteArray("Macmini9,1\0", 11);
    // The length of 29 takes in the zero and the junk behind it. The expected chip shows both
    // steps: the value is cut at the zero, then the spaces and the line break around it are
    // trimmed.
    fakes.kernel.values["machdep.cpu.brand_string"] = QByteArray("  Intel(R) Core(TM) i7 \n\0junk", 29);
    // An empty answer from the tool parses to an empty map, the same state as the two empty maps
    // passed to readDeviceInfo below.
    const QVariantMap answer = runSystemProfiler(answeringProfiler({}));
    EXPECT_TRUE(answer.isEmpty());
    const DeviceInfo device = readDeviceInfo({}, {}, fakes.sources());
    EXPECT_EQ(device.machineName, "Mac");
    EXPECT_EQ(device.marketingName, "Mac");
    EXPECT_EQ(device.modelIdentifier, "Macmini9,1");
    EXPECT_EQ(device.modelNumber, QString::fromUtf8("\u2014"));
    EXPECT_EQ(device.chip, "Intel(R) Core(TM) i7");
    EXPECT_EQ(device.cores, "12 core");
    // The expected text comes from byteCountText itself, so this checks where the number is taken
    // from and not how it is formatted.
    EXPECT_EQ(device.memory, byteCountText(34'359'738'368LL));
    EXPECT_EQ(device.serial, "PLATFORM-SN");
    EXPECT_EQ(device.macOS, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_FALSE(device.isLaptop);

    // The process fake still answers here, so only the fields that depend on the registry or the
    // kernel have nothing left and become a dash.
    const Fakes nothing;
    const DeviceInfo bare = readDeviceInfo({}, {}, nothing.sources());
    EXPECT_EQ(bare.modelIdentifier, QString::fromUtf8("\u2014"));
    EXPECT_EQ(bare.chip, QString::fromUtf8("\u2014"));
    EXPECT_EQ(bare.serial, QString::fromUtf8("\u2014"));
}

TEST(DeviceInfoReader, LaptopByNameInAnyCapitals)
{
    const Fakes fakes;
    for (const char* name : {"MacBook Pro", "MACBOOK", "macbook air"}) {
        // Only the machine name is given, so the laptop flag must come from that text, whatever
        // its capitals.
        const DeviceInfo device = readDeviceInfo({{"machine_name", QString(name)}}, {}, fakes.sources());
        EXPECT_TRUE(device.isLaptop) << name;
    }
}

TEST(ProductName, DataIsTrimmedOfZerosAndTextIsKept)
{
    // The two types are treated differently. Bytes lose their zeros and surrounding blanks, and
    // bytes made of nothing else count as missing. Text is returned as it is, spaces included, and
    // a number such as 42 is refused.
    struct Case {
        std::optional<QVariant> raw;
        std::optional<QString> expected;
    } cases[] = {
        {QVariant(QByteArray("iMac\0\0", 6)), QString("iMac")},
        {QVariant(QByteArray("\0 \n", 3)), std::nullopt},
        {QVariant(QString(" as text ")), QString(" as text ")},
        {QVariant(42), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        registry.product = c.raw;
        EXPECT_EQ(readProductName(registry), c.expected);
    }
}

TEST(CachedMarketingName, FirstTextValueOnly)
{
    FakeDefaults defaults;
    EXPECT_EQ(readCachedMarketingName(defaults), std::nullopt);
    defaults.suites["com.apple.SystemProfiler"] = {{"CPU Names", QString("not a dictionary")}};
    EXPECT_EQ(readCachedMarketingName(defaults), std::nullopt);
    // A QVariantMap is walked in key order, so the number under "a" is met first. It has to be
    // skipped rather than converted to "7", and the text under "b" is returned.
    defaults.suites["com.apple.SystemProfiler"] = {{"CPU Names", QVariantMap{{"a", 7}, {"b", "Mac Studio"}}}};
    EXPECT_EQ(readCachedMarketingName(defaults), "Mac Studio");
}

TEST(CoresText, ReadsTheProcessorDescription)
{
    // After "proc" comes the total, and with three or more numbers the last two give the split:
    // 24:16:4:4 reads as 24 cores, 4 and 4. With fewer usable numbers only the total is shown.
    // Plain numbers must be whole and from 1 to 1024. Huge, infinite and NaN doubles have to be
    // ruled out before any conversion to an integer, which C++ leaves undefined for them. A
    // boolean is refused although QVariant could convert it to 1.
    struct Case {
        QVariant value;
        std::optional<QString> expected;
    } cases[] = {
        {QString("proc 10:4:6"), QString("10 core (4 performance, 6 efficienza)")},
        {QString("proc 24:16:4:4"), QString("24 core (4 performance, 4 efficienza)")},
        {QString("proc 8:8"), QString("8 core")},
        {QString("proc 12"), QString("12 core")},
        {QString("proc  +6::x:2 "), QString("6 core")},
        {QString("proc"), std::nullopt},
        {QString("proc a:b"), std::nullopt},
        {QString("8"), std::nullopt},
        {QVariant(8), QString("8 core")},
        {QVariant(0), std::nullopt},
        {QVariant(-4), std::nullopt},
        {QVariant(100000), std::nullopt},
        {QString("proc 0:0:0"), std::nullopt},
        {QString("proc -10:4:6"), std::nullopt},
        {QString("proc 99999:4:6"), std::nullopt},
        {QVariant(qint64(16)), QString("16 core")},
        {QVariant(8.0), QString("8 core")},
        {QVariant(1e300), std::nullopt},
        {QVariant(1024.0), QString("1024 core")},
        {QVariant(1025.0), std::nullopt},
        {QVariant(-1e300), std::nullopt},
        {QVariant(9223372036854775808.0), std::nullopt},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
        {QVariant(2.5), std::nullopt},
        {QVariant(true), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coresText(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(ProfilerText, TrimsTextsAndRefusesNumbersAndControls)
{
    EXPECT_EQ(profilerText(QString("  M3 \n")), "M3");
    EXPECT_EQ(profilerText(QString(" \t\n")), std::nullopt);
    // QVariant would readily turn 16 into "16", so the type has to be checked before the
    // conversion.
    EXPECT_EQ(profilerText(QVariant(16)), std::nullopt);
    EXPECT_EQ(profilerText(QVariant(2.5)), std::nullopt);
    // U+202E reverses the direction in which the following text is displayed, and the next case
    // starts a terminal escape sequence. Either one rejects the whole text; it is not cleaned up
    // and kept.
    EXPECT_EQ(profilerText(QString("M3\u202E Pro")), std::nullopt);
    EXPECT_EQ(profilerText(QString("M3\x1b[0m")), std::nullopt);
    EXPECT_EQ(profilerText(QVariant(false)), std::nullopt);
    EXPECT_EQ(profilerText(QVariantList{1}), std::nullopt);
    EXPECT_EQ(profilerText(QVariant()), std::nullopt);
}

TEST(ProfilerAnswer, OnlyObjectsWithListsOfItemsCount)
{
    // One item that is not an object discards the whole list, so [{}, 3] yields nothing, while the
    // two empty objects checked after the loop are both kept.
    const QByteArray cases[] = {"", "[1,2]", "{\"SPHardwareDataType\": 5}", "{\"SPHardwareDataType\": [1]}",
                                "{\"SPHardwareDataType\": [{}, 3]}", "{ truncated", "\xff\xfe\x00garbage"};
    for (const QByteArray& json : cases)
        EXPECT_TRUE(profilerItems("SPHardwareDataType", parseProfilerAnswer(json)).isEmpty()) << json.constData();
    EXPECT_EQ(profilerItems("SPHardwareDataType", parseProfilerAnswer("{\"SPHardwareDataType\": [{}, {}]}")).size(), 2);
}

TEST(CollectSnapshot, ReadsTheHardwareQueryOnceAndStampsTheTime)
{
    Fakes fakes;
    int profilerCalls = 0;
    // Starts from the real sources and then replaces the runner, the four platform interfaces and
    // both folders, so the result does not depend on the machine running the test.
    SystemSources sources = SystemSources::thisMachine();
    const QByteArray json = fixture("profiler/macbook-air-m2.json");
    // Counts the profiler calls and gives every other command an empty result. The lambda refers
    // to the local counter and JSON, so both must outlive the collectSnapshot call.
    sources.run = [&](const QString& path, const QStringList&, bool, double) {
        if (path == "/usr/sbin/system_profiler") {
            ++profilerCalls;
            return CommandResult{0, json};
        }
        return CommandResult{};
    };
    sources.registry = std::make_shared<FakeRegistry>();
    sources.kernel = std::make_shared<FakeKernel>();
    sources.process = std::make_shared<FakeProcess>();
    sources.defaults = std::make_shared<FakeDefaults>();
    TempTree tree;
    // Points file lookups at an almost empty tree instead of the real root and home folders.
    sources.rootFolder = tree.path();
    sources.homeFolder = tree.folder("home");
    // The time is taken on both sides of the call, so the stamp can be checked without knowing its
    // exact value.
    const QDateTime before = QDateTime::currentDateTime();
    const SystemSnapshot snapshot = collectSnapshot(sources);
    EXPECT_EQ(profilerCalls, 1);
    EXPECT_EQ(snapshot.device.serial, "C02XK0TEST1");
    EXPECT_GE(snapshot.collectedAt, before);
    EXPECT_LE(snapshot.collectedAt, QDateTime::currentDateTime());
}

// Generated answer of about 300 KB, also used to check that size is no problem.
TEST(ProfilerAnswer, LargeAnswerIsRead)
{
    QJsonArray power;
    for (int i = 0; i < 2000; ++i)
        power.append(QJsonObject{{"_name", QString("item %1").arg(i)}, {"padding", QString(100, 'x')}});
    const QJsonObject root{{"SPHardwareDataType", QJsonArray{QJsonObject{{"machine_name", "Mac Pro"}}}},
                           {"SPPowerDataType", power}};
    const QByteArray json = QJsonDocument(root).toJson();
    // Guards the test's own input: 2000 items with 100 padding characters each make 200,000 bytes
    // before names and punctuation. If the generator shrank, the test would no longer cover a
    // large answer.
    ASSERT_GT(json.size(), 250'000);
    const QVariantMap answer = parseProfilerAnswer(json);
    EXPECT_EQ(profilerItems("SPPowerDataType", answer).size(), 2000);
    EXPECT_EQ(firstProfilerItem("SPHardwareDataType", answer).value("machine_name").toString(), "Mac Pro");
}

} // namespace

namespace {

// One spoiled value per case, placed in either the hardware or the software section, with the name
// used for the failure trace.
struct ImpossibleIdentityCase {
    const char* name;
    QVariantMap hardware;
    QVariantMap software;
};

// Zero processors and zero memory stand for a platform that cannot tell, so the last fallback for
// cores and memory fails as well.
struct EmptyProcess final : ProcessInfo {
    int processorCount() const override { return 0; }
    std::uint64_t physicalMemory() const override { return 0; }
    QString operatingSystemVersion() const override { return "Debian GNU/Linux 12 (bookworm)"; }
    double systemUptime() const override { return 0; }
};

} // namespace

// A value of the wrong type, or text with control characters or bidi controls, is not
// the tool's answer: each field falls back as when the value is missing.
TEST(DeviceInfoReader, AbsurdAndWronglyTypedValuesFallBackAsMissing)
{
    const QString dash = QString::fromUtf8("\u2014");
    // Combines an escape sequence, a bell, a zero, a direction override and a line break that
    // would start a forged second line. The text is not empty, so a check for missing values alone
    // would let it through.
    const QString garbled = QStringLiteral("C02\u001b[31mXG0\u0007") + QChar(0) + QStringLiteral("FD\u202eJGH5\r\nFAKE");
    const std::vector<ImpossibleIdentityCase> cases = {
        {"serial as a number", {{"serial_number", 12345}}, {}},
        {"serial with controls and an override", {{"serial_number", garbled}}, {}},
        {"serial with an isolate", {{"serial_number", QStringLiteral("C02\u2066XG0")}}, {}},
        {"memory as a number", {{"physical_memory", 16}}, {}},
        {"memory of no size", {{"physical_memory", QStringLiteral("0 GB")}}, {}},
        {"negative memory", {{"physical_memory", QStringLiteral("-16 GB")}}, {}},
        {"memory without a number", {{"physical_memory", QStringLiteral("GB")}}, {}},
        {"version as a number", {}, {{"os_version", 13.6}}},
        {"version with a line break", {}, {{"os_version", QStringLiteral("macOS 13.6\nmacOS 14")}}},
        {"model with an embedding", {{"machine_model", QStringLiteral("Mac\u202A14,2")}}, {}},
        {"model number as a number", {{"model_number", 42}}, {}},
        {"machine name as a number", {{"machine_name", 7}}, {}},
        {"chip with an escape", {{"chip_type", QStringLiteral("Apple \x1b[2JM2")}}, {}},
        {"no cores", {{"number_processors", 0}}, {}},
        {"negative cores", {{"number_processors", -8}}, {}},
        {"cores beyond any Mac", {{"number_processors", QStringLiteral("proc 100000:4:6")}}, {}},
    };
    // The fallbacks are given real values so that a rejected serial or model must turn into these.
    // With empty sources a dash would not show whether the next source was asked at all.
    Fakes fakes;
    fakes.registry.serial = QVariant(QString("PLATFORM-SN"));
    fakes.kernel.values["hw.model"] = QByteArray("Mac14,2\0", 8);
    const DeviceInfo fallback = readDeviceInfo({}, {}, fakes.sources());
    EXPECT_EQ(fallback.serial, "PLATFORM-SN");
    for (const ImpossibleIdentityCase& c : cases) {
        // Adds the case name to any failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        const DeviceInfo device = readDeviceInfo(c.hardware, c.software, fakes.sources());
        // Comparing the whole structure also shows that one bad value does not disturb the other
        // fields. For the case with 100000 cores, the text must be the 12 cores of the fake
        // process.
        EXPECT_EQ(device, fallback);
    }

    // Where nothing sane is left, the field is not detected.
    FakeRegistry oddRegistry;
    oddRegistry.serial = QVariant(garbled);
    oddRegistry.product = QVariant(QByteArray("Mac\x1b[0m mini"));
    FakeKernel oddKernel;
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, so
    // the 1 and 4 would become part of it. The three bytes are U+202E in UTF-8; with 3 letters, 4
    // more characters and the zero the length is 11.
    oddKernel.values["hw.model"] = QByteArray("Mac\xe2\x80\xae" "14,2\0", 11);
    const EmptyProcess emptyProcess;
    const FakeDefaults defaults;
    // Here the profiler's value and its fallback are both unusable: the number 12345 is followed
    // by the garbled registry serial, and the number 16 by a memory size of zero.
    const DeviceInfo bare = readDeviceInfo({{"serial_number", 12345}, {"physical_memory", 16}}, {},
                                           DeviceSources{oddRegistry, oddKernel, emptyProcess, defaults});
    EXPECT_EQ(bare.serial, dash);
    // The marketing name ends at the generic "Mac" instead of a dash, since the product name with
    // the escape sequence is refused and no cached name exists.
    EXPECT_EQ(bare.marketingName, "Mac");
    EXPECT_EQ(bare.modelIdentifier, dash);
    EXPECT_EQ(bare.memory, dash);
    EXPECT_EQ(bare.cores, dash);
}
