#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace rodad {

// One archived report: the card "scheda.json" kept beside its "report.pdf".
struct ArchiveEntry {
    QString id;               // report number, also the name of the report's folder
    QDateTime date;           // time of the analysis, whole seconds
    QString serial;
    QString model;
    QString chip;
    QString memory;
    QString storage;
    QString macOS;
    QString grade;            // "A", "B", "C" or "—"
    QString gradeTitle;
    QString reference;
    QString shopName;
    QString operatorName;
    QString battery;
    QStringList failedTests;
    std::int64_t pendingTests = 0;
    std::int64_t pendingChecks = 0;
    QString appVersion;

    bool operator==(const ArchiveEntry&) const = default;
};

size_t qHash(const ArchiveEntry& entry, size_t seed = 0);

// The card as written: pretty-printed JSON, keys sorted, the date in UTC as
// 2026-03-05T14:07:09Z.
QByteArray encodeArchiveCard(const ArchiveEntry& entry);

// None unless all 18 keys are there with their types and the date has the written form.
// Keys beyond these are ignored.
std::optional<ArchiveEntry> decodeArchiveCard(QByteArrayView json);

// An id that names one folder directly inside the archive folder: not empty, not "." or
// "..", no "/" and no NUL.
bool isSafeArchiveID(const QString& id);

} // namespace rodad
