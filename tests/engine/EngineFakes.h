/*
 * Stands in for the battery, the startup volume and external tools, so that engine code runs on
 * values a test chooses. The two service fakes return the optional given at construction and
 * report nothing without one. For tools, a test fills the answer table, hands on the runner and
 * then reads the recorded calls.
 */
#pragma once

#include "engine/CommandRunner.h"
#include "platform/BatteryService.h"
#include "platform/VolumeInfo.h"

#include <QMap>

#include <optional>
#include <utility>
#include <vector>

namespace rodad::testing {

class FakeBatteryService final : public BatteryService {
public:
    explicit FakeBatteryService(std::optional<QVariantMap> properties = std::nullopt)
        : m_properties(std::move(properties))
    {
    }
    std::optional<QVariantMap> properties() const override { return m_properties; }

private:
    std::optional<QVariantMap> m_properties;
};

class FakeVolumeInfo final : public VolumeInfo {
public:
    explicit FakeVolumeInfo(std::optional<VolumeCapacities> capacities = std::nullopt) : m_capacities(capacities) {}
    std::optional<VolumeCapacities> startupVolume() const override { return m_capacities; }

private:
    std::optional<VolumeCapacities> m_capacities;
};

// Answers tool runs from a table keyed by the last argument; anything else is a
// missing tool (-1, empty). Records every call.
struct FakeTools {
    QMap<QString, CommandResult> answers;
    std::vector<QStringList> calls;

    CommandRunner runner()
    {
        // The lambda captures this, so the fake must outlive the runner and stay where it is.
        // Answers added after runner() is called are still found.
        return [this](const QString& path, const QStringList& arguments, bool, double) {
            calls.push_back(QStringList{path} + arguments);
            return answers.value(arguments.isEmpty() ? QString() : arguments.back(), CommandResult{});
        };
    }
};

} // namespace rodad::testing
