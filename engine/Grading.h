#pragma once

#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"
#include "engine/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace rodad {

// In order of severity: raising a grade never moves it back up this list.
enum class Grade { a, b, c, blocked };

inline constexpr std::array kAllGrades{Grade::a, Grade::b, Grade::c, Grade::blocked};

// "A", "B", "C", or an em dash for blocked.
QString rawValue(Grade grade);
std::optional<Grade> gradeFromRaw(const QString& raw);
// "Grado A · Ottime condizioni", … shared by pages, report, archive and CSV.
QString gradeTitle(Grade grade);

struct GradeResult {
    Grade grade = Grade::a;
    QStringList reasons;     // never empty
    int pendingChecks = 0;   // cosmetic entries not checked
    int pendingTests = 0;    // tests not tested

    bool operator==(const GradeResult&) const = default;
};

// The proposed grade with its reasons: locks, battery, disk, cosmetic state, failed tests.
// Without a snapshot only the operator's entries count. Pending items never lower the grade.
GradeResult grade(const std::optional<SystemSnapshot>& snapshot, const CosmeticAssessment& cosmetic,
                  const FunctionalTests& tests);

} // namespace rodad
