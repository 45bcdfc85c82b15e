#pragma once

#include "engine/RodadStatus.h"

#include <QString>

#include <array>
#include <optional>

namespace rodad {

// The seven preparation-for-sale steps; appleID, findMy and profiles are read from the Mac.
enum class PrepStep { backup, messages, appleID, findMy, profiles, bluetooth, erase };

inline constexpr std::array kAllPrepSteps{PrepStep::backup,   PrepStep::messages,  PrepStep::appleID, PrepStep::findMy,
                                          PrepStep::profiles, PrepStep::bluetooth, PrepStep::erase};

QString rawValue(PrepStep step);
std::optional<PrepStep> prepStepFromRaw(const QString& raw);

// Words of each step, shared by the preparation page and the report.
QString prepStepTitle(PrepStep step);
QString prepStepInstruction(PrepStep step);
// The System Settings pane that matches the step, if there is one.
std::optional<QString> prepStepSettingsAddress(PrepStep step);
// True for the steps whose state comes from reading the Mac, never from the operator.
bool isReadFromMac(PrepStep step);

// One row of the preparation checklist.
struct PrepRow {
    PrepStep id = PrepStep::backup;
    QString state;
    RodadStatus status = RodadStatus::unknown;

    bool operator==(const PrepRow&) const = default;
};

} // namespace rodad
