#pragma once

#include "engine/ApplicationScanner.h"
#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"
#include "engine/Grading.h"
#include "engine/PhotoIntake.h"
#include "engine/PrepStep.h"
#include "engine/Records.h"
#include "engine/ReportPhoto.h"
#include "engine/SidebarSection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <bitset>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace rodad {

// Reads the whole Mac into a snapshot; synchronous (up to minutes), never fails.
using SnapshotCollector = std::function<SystemSnapshot()>;

// The collector of this machine.
SnapshotCollector defaultSnapshotCollector();

// The current inspection: the last readings, the application signatures and everything
// the operator records. Lives on the main thread; every read, write and call happens there.
// The analysis and the application scan run in its own thread pool and are handed only
// the injected functions, never the model; their results are published on the main thread.
//
// Each property has a change signal, emitted after the write. Writes made together (the end
// of an analysis, a reset, a batch of photos) are all applied before any signal goes out,
// in property order, followed by one changed().
class RodadModel : public QObject {
    Q_OBJECT

public:
    explicit RodadModel(SnapshotCollector collector = defaultSnapshotCollector(),
                        ApplicationScanner scanner = defaultApplicationScanner(), QObject* parent = nullptr);
    // Waits for a collection or scan still running.
    ~RodadModel() override;

    const std::optional<SystemSnapshot>& snapshot() const { return m_snapshot; }
    bool isRunning() const { return m_isRunning; }
    const std::vector<AppSignature>& apps() const { return m_apps; }
    bool isScanningApps() const { return m_isScanningApps; }
    // False when the last scan could not judge signatures on this machine: an empty apps()
    // then means "not checked", not "nothing flagged". Published with appsChanged().
    bool appsChecked() const { return m_appsChecked; }
    const CosmeticAssessment& cosmetic() const { return m_cosmetic; }
    const FunctionalTests& tests() const { return m_tests; }
    const std::set<PrepStep>& prepDone() const { return m_prepDone; }
    const std::vector<ReportPhoto>& photos() const { return m_photos; }
    // How far the pictures being added have got; none when nothing is being added.
    const std::optional<PhotoIntakeProgress>& photoIntake() const { return m_photoIntake; }
    const QString& notes() const { return m_notes; }
    const QString& reference() const { return m_reference; }
    std::optional<Grade> gradeOverride() const { return m_gradeOverride; }
    const QString& overrideReason() const { return m_overrideReason; }
    std::optional<SidebarSection> section() const { return m_section; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QString& reportID() const { return m_reportID; }
    const std::optional<QString>& lastArchived() const { return m_lastArchived; }

    // The operator's entries, written by the pages, the report page and the export action.
    void setCosmetic(const CosmeticAssessment& cosmetic);
    void setTests(const FunctionalTests& tests);
    void setPrepDone(const std::set<PrepStep>& steps);
    void setNotes(const QString& notes);
    void setReference(const QString& reference);
    void setGradeOverride(std::optional<Grade> grade);
    void setOverrideReason(const QString& reason);
    void setSection(std::optional<SidebarSection> section);
    void setErrorMessage(const std::optional<QString>& message);
    void setLastArchived(const std::optional<QString>& text);

    // A new inspection of the same Mac: clears the operator's entries and the readings,
    // draws a new report number, then analyses. The error message stays.
    void startNewRodad();
    // Starts an analysis unless one is running.
    void analyze();
    // Analyses only when there is no snapshot and nothing is running.
    void analyzeIfNeeded();

    // Derived values, recomputed from the current properties on every call.
    GradeResult gradeResult() const;
    // Blocked whenever the proposed grade is; otherwise the operator's override, if any.
    Grade finalGrade() const;
    // Ad-hoc, unsigned and invalid applications, worst kind first, scan order within a kind.
    std::vector<AppSignature> flaggedApps() const;
    // The badge of a section; none without a snapshot and never for overview and report.
    std::optional<RodadStatus> status(SidebarSection section) const;
    // The first lock item with that exact title, else the first security item.
    std::optional<RodadItem> item(const QString& title) const;
    // What the Mac itself says about a preparation step; none for the manual steps.
    std::optional<RodadStatus> autoStatus(PrepStep step) const;
    // The seven preparation rows in step order.
    std::vector<PrepRow> prepRows() const;

    // Every cosmetic entry still not checked becomes excellent.
    void markRemainingExcellent();
    // Asks for pictures through the file dialog and adds the chosen ones.
    void choosePhotos();
    // Reduces the pictures in the background and appends them in the given order as they are
    // ready; once all are done, the ones that cannot be read are named in errorMessage.
    void addPhotos(const QStringList& paths);
    void removePhoto(const QUuid& id);

signals:
    void snapshotChanged();
    void isRunningChanged();
    void appsChanged();
    void isScanningAppsChanged();
    void cosmeticChanged();
    void testsChanged();
    void prepDoneChanged();
    void photosChanged();
    void photoIntakeChanged();
    void notesChanged();
    void referenceChanged();
    void gradeOverrideChanged();
    void overrideReasonChanged();
    void sectionChanged();
    void errorMessageChanged();
    void reportIDChanged();
    void lastArchivedChanged();
    // Once after every group of writes, after their own signals.
    void changed();

private:
    enum class Property {
        snapshot, isRunning, apps, isScanningApps, cosmetic, tests, prepDone, photos, photoIntake, notes, reference,
        gradeOverride, overrideReason, section, errorMessage, reportID, lastArchived, count
    };

    // Holds back the change signals until the outermost stretch of writes ends.
    class Stretch {
    public:
        explicit Stretch(RodadModel& model);
        ~Stretch();
        Stretch(const Stretch&) = delete;
        Stretch& operator=(const Stretch&) = delete;

    private:
        RodadModel& m_model;
    };

    template <typename T>
    void write(T& field, T value, Property property);
    void markWritten(Property property);
    void publishWrites();
    void emitChanged(Property property);

    void finishAnalysis(SystemSnapshot snapshot);
    void scanApps();
    void finishAppScan(std::optional<std::vector<AppSignature>> apps);
    void takeIntakePhotos();
    std::optional<RodadStatus> startupStatus() const;
    std::optional<RodadStatus> prepStatus() const;

    SnapshotCollector m_collector;
    ApplicationScanner m_scanner;

    std::optional<SystemSnapshot> m_snapshot;
    bool m_isRunning = false;
    std::vector<AppSignature> m_apps;
    bool m_isScanningApps = false;
    bool m_appsChecked = true;
    CosmeticAssessment m_cosmetic;
    FunctionalTests m_tests;
    std::set<PrepStep> m_prepDone;
    std::vector<ReportPhoto> m_photos;
    std::optional<PhotoIntakeProgress> m_photoIntake;
    QString m_notes;
    QString m_reference;
    std::optional<Grade> m_gradeOverride;
    QString m_overrideReason;
    std::optional<SidebarSection> m_section = SidebarSection::overview;
    std::optional<QString> m_errorMessage;
    QString m_reportID;
    std::optional<QString> m_lastArchived;

    std::bitset<static_cast<std::size_t>(Property::count)> m_written;
    int m_stretchDepth = 0;

    PhotoIntake m_intake;
    // Last member: destroyed first, so it waits for running jobs while the rest still exists.
    QThreadPool m_pool;
};

template <typename T>
void RodadModel::write(T& field, T value, Property property)
{
    if (field == value)
        return;
    field = std::move(value);
    markWritten(property);
}

} // namespace rodad
