/*
 * Stands in for the profiler tool and the battery service with canned data, so a probe can be run
 * without either. Unexpected calls are recorded rather than refused, leaving the test to check the
 * lists afterwards.
 */
#pragma once

#include "engine/CommandRunner.h"
#include "platform/BatteryService.h"

#include <QMap>
#include <QStringList>

#include <memory>

// A system profiler that answers each data type from a table and notes what it was asked.
struct FakeProfiler {
    QMap<QString, QByteArray> answers;  // data type → output
    // Shared, so calls made through a copied runner still reach the lists the test holds. The
    // answers are copied when runner() is called and must be filled in before.
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> badCalls = std::make_shared<QStringList>();

    rodad::CommandRunner runner() const
    {
        return [answers = answers, asked = asked, badCalls = badCalls](const QString& path, const QStringList& arguments,
                                                                          bool merge, double timeout) {
            if (path != QLatin1String("/usr/sbin/system_profiler") || arguments.size() != 2
                || arguments.front() != QLatin1String("-json") || merge || timeout != 30.0)
                badCalls->append(path + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            // value(1) gives an empty string when the argument is missing, so a malformed call
            // does not index out of range.
            asked->append(arguments.value(1));
            return rodad::CommandResult{0, answers.value(arguments.value(1))};
        };
    }
};

class FixedBattery final : public rodad::BatteryService {
public:
    explicit FixedBattery(std::optional<QVariantMap> properties) : m_properties(std::move(properties)) {}
    std::optional<QVariantMap> properties() const override { return m_properties; }

private:
    std::optional<QVariantMap> m_properties;
};
