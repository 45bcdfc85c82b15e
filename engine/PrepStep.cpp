#include "engine/PrepStep.h"

#include "engine/RawValue.h"

namespace rodad {

QString rawValue(PrepStep step)
{
    switch (step) {
    case PrepStep::backup: return QStringLiteral("backup");
    case PrepStep::messages: return QStringLiteral("messages");
    case PrepStep::appleID: return QStringLiteral("appleID");
    case PrepStep::findMy: return QStringLiteral("findMy");
    case PrepStep::profiles: return QStringLiteral("profiles");
    case PrepStep::bluetooth: return QStringLiteral("bluetooth");
    case PrepStep::erase: return QStringLiteral("erase");
    }
    return {};
}

std::optional<PrepStep> prepStepFromRaw(const QString& raw)
{
    return caseFromRaw(kAllPrepSteps, raw);
}

} // namespace rodad
