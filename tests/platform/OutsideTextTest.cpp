/*
 * A table of byte strings is written into a temporary tree as battery status, serial number and
 * product name, and each reader's answer is compared with the one expected value. The bare text
 * function is checked first, then the file readers, then the services built on them. Some services
 * reshape or hide the text, so for those the test compares presence or an adapted form.
 */
#include "platform/BatteryService.h"
#include "platform/DeviceRegistry.h"
#include "platform/FileText.h"
#include "platform/KernelValues.h"
#include "platform/SysfsAttribute.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace rodad;

// Every reader of a text value from the inspected machine takes the same verdict on the
// same bytes: a sysfs attribute, a battery's status, the serial, the model name.
TEST(OutsideText, OneRuleForEveryReader)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> value;
    };
    // Trimming comes before judging: the outer "\r\n" disappears, but the same pair inside a value
    // refuses it. Direction matters by kind, as the override U+202E is refused and the mark U+200F
    // stays. Values with a NUL need an explicit length, such as 9 for "Charging" and its NUL, or
    // the literal would end early. The override literal is split because "\xae5" would be read as
    // one escape.
    const Case cases[] = {
        {"plain", "Charging\n", QStringLiteral("Charging")},
        {"blanks and tabs around", " \tMac mini\t \r\n", QStringLiteral("Mac mini")},
        {"tab inside", "Mac\tmini\n", std::nullopt},
        {"line break inside", "C02XG0\r\nFAKE\n", std::nullopt},
        {"right-to-left override", "C02\xe2\x80\xae" "5HGJ\n", std::nullopt},
        {"isolate", "C02\xe2\x81\xa6XG0\n", std::nullopt},
        {"other letters and marks stay", "Caf\xc3\xa9 \xe2\x80\x8f\xd7\x90\n", QStringLiteral("Caf\u00E9 \u200F\u05D0")},
        {"invalid UTF-8 is replaced, not refused", "caf\xe9\n", QStringLiteral("caf\uFFFD")},
        {"NUL and control bytes", QByteArray("Charging\0\x01\x02", 11), std::nullopt},
        {"NUL only at the end", QByteArray("Charging\0", 9), std::nullopt},
        {"escape sequence", "\x1b[31mCharging\n", std::nullopt},
        {"delete", "Charg\x7fing\n", std::nullopt},
        {"C1 control", "Charg\xc2\x9bing\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"blank", " \n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outsideTextValue(c.bytes), c.value);

        TempTree tree;
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/status"), c.bytes);
        tree.write(QStringLiteral("sys/class/dmi/id/product_serial"), c.bytes);
        tree.write(QStringLiteral("sys/class/dmi/id/product_name"), c.bytes);
        const QString status = tree.path(QStringLiteral("sys/class/power_supply/BAT0/status"));
        EXPECT_EQ(readTrimmedText(status), c.value);
        EXPECT_EQ(readSysfsAttribute(status), c.value);

        const std::optional<QVariantMap> battery = SysfsBatteryService(tree.path()).properties();
        ASSERT_TRUE(battery);
        // IsCharging is a flag, so the text cannot be compared; the key is present exactly when
        // the status was accepted.
        EXPECT_EQ(battery->contains(QStringLiteral("IsCharging")), c.value.has_value());

        const DmiDeviceRegistry registry(tree.path());
        EXPECT_EQ(registry.platformSerialNumber(), c.value ? std::optional(QVariant(*c.value)) : std::nullopt);
        EXPECT_EQ(registry.productName().has_value(), c.value.has_value());
        const std::optional<QByteArray> model = LinuxKernelValues(tree.path()).value(QStringLiteral("hw.model"));
        // The model is the cleaned text encoded again with a closing NUL. For "caf\xe9\n" that
        // gives "caf", the three bytes of U+FFFD and the NUL, not the bytes in the file.
        EXPECT_EQ(model, c.value ? std::optional(c.value->toUtf8() + '\0') : std::nullopt);
    }
}
