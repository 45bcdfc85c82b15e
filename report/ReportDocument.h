#pragma once

#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"
#include "engine/Grading.h"
#include "engine/PrepStep.h"
#include "engine/Records.h"
#include "engine/ReportPhoto.h"
#include "report/ShopProfile.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace rodad {

class RodadModel;

// Everything one customer report prints, frozen when it is built: the file, its preview
// and the archive card all read the same values.
struct ReportDocument {
    SystemSnapshot snapshot;
    std::vector<AppSignature> apps;
    bool appsReady = false;            // a finished scan that found applications
    CosmeticAssessment cosmetic;
    FunctionalTests tests;
    std::vector<PrepRow> prep;         // the seven rows in step order
    std::vector<ReportPhoto> photos;
    QString notes;                     // trimmed
    QString reference;                 // trimmed
    Grade grade = Grade::a;            // the final grade
    GradeResult suggested;             // the proposed grade with its reasons
    bool overridden = false;           // an override is set and the proposal is not blocked
    QString overrideReason;            // trimmed
    QString reportID;
    QDateTime date;                    // when the Mac was analysed, not when the report is made
    ShopProfile shop;                  // read from the settings now

    bool operator==(const ReportDocument&) const = default;
};

// The report of the model's current inspection; none before the first analysis.
// Lives here rather than on the model, since the engine knows nothing of reports.
std::optional<ReportDocument> makeReportDocument(const RodadModel& model);

} // namespace rodad
