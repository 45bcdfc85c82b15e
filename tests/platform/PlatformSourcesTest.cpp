/*
 * Small fixture trees stand in for the root of a Linux machine, and each source is constructed
 * with the path of such a tree. The tests pin down the exact form of the answers, such as raw
 * bytes, trimmed text or a closing NUL, and what comes back when a file is absent or malformed.
 * The registry, kernel values and defaults then answer with an empty optional, whereas the process
 * information falls back to fixed values. One test reads the running machine instead of a fixture.
 */
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(DmiDeviceRegistry, ReadsProductNameAndSerialFromTheTree)
{
    TempTree tree;
    tree.write("sys/class/dmi/id/product_name", "MacBookPro18,3\n");
    tree.write("sys/class/dmi/id/product_serial", "  C02TEST123 \n");
    const DmiDeviceRegistry registry(tree.path());
    ASSERT_TRUE(registry.productName().has_value());
    // The product name keeps its line break as raw bytes, while the serial below is trimmed text;
    // the two are not interchangeable.
    EXPECT_EQ(registry.productName()->toByteArray(), "MacBookPro18,3\n");
    EXPECT_EQ(registry.platformSerialNumber(), QVariant(QString("C02TEST123")));

    TempTree empty;
    const DmiDeviceRegistry none(empty.path());
    EXPECT_EQ(none.productName(), std::nullopt);
    EXPECT_EQ(none.platformSerialNumber(), std::nullopt);

    TempTree blank;
    blank.write("sys/class/dmi/id/product_serial", " \n");
    EXPECT_EQ(DmiDeviceRegistry(blank.path()).platformSerialNumber(), std::nullopt);
}

TEST(LinuxKernelValues, ModelAndProcessorBrand)
{
    // Expected brands include the closing NUL, so the 30 characters of the Xeon name make 31
    // bytes. A file without "model name" falls back to "Model", and repeated processors still give
    // one brand.
    struct Case {
        QByteArray cpuinfo;
        std::optional<QByteArray> brand;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n"
         "processor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n",
         QByteArray("Intel(R) Xeon(R) CPU @ 2.20GHz\0", 31)},
        {"processor : 0\nBogoMIPS : 48.00\nModel : Raspberry Pi 4 Model B\n",
         QByteArray("Raspberry Pi 4 Model B\0", 23)},
        {"garbage without colons\n\x01\x02", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.write("proc/cpuinfo", c.cpuinfo);
        const LinuxKernelValues kernel(tree.path());
        EXPECT_EQ(kernel.value("machdep.cpu.brand_string"), c.brand) << c.cpuinfo.constData();
    }

    TempTree tree;
    tree.write("sys/class/dmi/id/product_name", "Standard PC (Q35 + ICH9, 2009)\n");
    const LinuxKernelValues kernel(tree.path());
    EXPECT_EQ(kernel.value("hw.model"), QByteArray("Standard PC (Q35 + ICH9, 2009)\0", 31));
    EXPECT_EQ(kernel.value("kern.unknown"), std::nullopt);
    // The temporary tree lives until the end of the whole expression, so the lookup runs on an
    // existing but empty tree.
    EXPECT_EQ(LinuxKernelValues(TempTree().path()).value("hw.model"), std::nullopt);
}

TEST(LinuxProcessInfo, ReadsAFixtureTree)
{
    TempTree tree;
    // Processors are counted by their "processor" lines: the last two have no model name and still
    // count, which makes 4.
    tree.write("proc/cpuinfo", "processor\t: 0\nmodel name\t: X\n\nprocessor\t: 1\nmodel name\t: X\n\n"
                               "processor\t: 2\n\nprocessor\t: 3\n");
    tree.write("proc/meminfo", "MemTotal:       16307028 kB\nMemFree:         1000 kB\n");
    tree.write("proc/uptime", "350735.47 234388.90\n");
    tree.write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    const LinuxProcessInfo info(tree.path());
    EXPECT_EQ(info.processorCount(), 4);
    // The kernel's kB are units of 1024 bytes, so 16307028 becomes 16698396672.
    EXPECT_EQ(info.physicalMemory(), 16307028ULL * 1024);
    EXPECT_DOUBLE_EQ(info.systemUptime(), 350735.47);
    EXPECT_EQ(info.operatingSystemVersion(), "Debian GNU/Linux 12 (bookworm)");
}

TEST(LinuxProcessInfo, BrokenFilesGiveSafeValues)
{
    TempTree tree;
    tree.write("proc/meminfo", "MemTotal: lots\n");
    tree.write("proc/uptime", "-5 x\n");
    const LinuxProcessInfo info(tree.path());
    // There is no cpuinfo or os-release in this tree, so the count falls back to 1, not 0, and the
    // name to "Linux". Unparsable memory and a negative uptime both become 0.
    EXPECT_EQ(info.processorCount(), 1);
    EXPECT_EQ(info.physicalMemory(), 0u);
    EXPECT_EQ(info.systemUptime(), 0.0);
    EXPECT_EQ(info.operatingSystemVersion(), "Linux");
}

TEST(LinuxProcessInfo, ThisMachineAnswers)
{
    const LinuxProcessInfo info;
    // These figures differ between machines, so the test can only set lower bounds.
    EXPECT_GE(info.processorCount(), 1);
    EXPECT_GT(info.physicalMemory(), 0u);
    EXPECT_GT(info.systemUptime(), 0.0);
    EXPECT_FALSE(info.operatingSystemVersion().isEmpty());
}

TEST(PlistUserDefaults, ReadsTheSuiteFileUnderPreferences)
{
    TempTree tree;
    tree.write("Library/Preferences/com.apple.SystemProfiler.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CPU Names</key>"
               "<dict><key>X-en</key><string>Mac Studio (2023)</string></dict></dict></plist>");
    tree.write("Library/Preferences/Broken.plist", "<plist><dict><key>a</key>");
    tree.write("Library/Preferences/List.plist", "<plist version=\"1.0\"><array/></plist>");
    // This list is valid and lies two levels above Preferences, exactly where "../../secret" would
    // lead. If the domain were joined to the path unchecked, the suite would be found and the loop
    // below would fail.
    tree.write("secret.plist", "<plist version=\"1.0\"><dict/></plist>");
    const PlistUserDefaults defaults(tree.path());
    const auto suite = defaults.suite("com.apple.SystemProfiler");
    ASSERT_TRUE(suite.has_value());
    EXPECT_EQ(suite->value("CPU Names").toMap().value("X-en").toString(), "Mac Studio (2023)");
    for (const char* domain : {"Missing", "Broken", "List", "../../secret", "", ".hidden"})
        EXPECT_EQ(defaults.suite(domain), std::nullopt) << domain;
}

} // namespace
