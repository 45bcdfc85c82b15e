/*
 * Keeps the state of one inspection and announces its changes. Slow work runs in the model's own
 * pool: analyze starts a collection, finishAnalysis stores its snapshot and starts the signature
 * scan, and finishAppScan stores the list. Changes are recorded as bits per property and published
 * as signals, at once or when the outermost Stretch ends, so receivers see related changes
 * together. State is written on the owner's thread; the workers only run the job they are given.
 */
#include "engine/RodadModel.h"

#include "engine/Formatting.h"
#include "engine/SnapshotCollector.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrent>

namespace rodad {

namespace {

// Queue order inside the model's pool: a waiting collection goes before a waiting scan,
// so the pages appear before the slower signature checks finish.
constexpr int kCollectionPriority = 1;
constexpr int kScanPriority = 0;

// Runs job on a worker of the pool and hands its value to done on the owner's thread.
// The worker gets the job alone; done is dropped with the owner.
template <typename T, typename Done>
void runInPool(QObject* owner, QThreadPool& pool, std::function<T()> job, int priority, Done done)
{
    // The owner is both parent and connection context, so once it is destroyed neither the watcher
    // nor the callback remains.
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)] {
        // The watcher is emitting the signal being handled, so it may only be deleted later, from
        // the event loop.
        watcher->deleteLater();
        done(watcher->future().takeResult());
    });
    // The future is set after the connection is made, so even a job that ends at once is reported.
    watcher->setFuture(QtConcurrent::task(std::move(job)).onThreadPool(pool).withPriority(priority).spawn());
}

} // namespace

SnapshotCollector defaultSnapshotCollector()
{
    return [] { return collectSnapshot(); };
}

RodadModel::RodadModel(SnapshotCollector collector, ApplicationScanner scanner, QObject* parent)
    : QObject(parent),
      m_collector(std::move(collector)),
      m_scanner(std::move(scanner)),
      m_reportID(makeReportNumber(QDateTime::currentDateTime())),
      m_intake([this] { takeIntakePhotos(); })
{
    // One collection and one scan can overlap; neither may wait for the other.
    m_pool.setMaxThreadCount(2);
}

RodadModel::~RodadModel()
{
    // Waits for running jobs while the members still exist. Their results are not delivered, since
    // delivery needs this thread's event loop.
    m_pool.waitForDone();
}

// Opens a span in which writes are gathered. Spans may nest: startNewRodad opens one and analyze a
// second, so the depth goes 1, 2, 1, 0.
RodadModel::Stretch::Stretch(RodadModel& model) : m_model(model)
{
    ++m_model.m_stretchDepth;
}

RodadModel::Stretch::~Stretch()
{
    // Only the outermost span publishes, so nested calls end in a single round of signals.
    if (--m_model.m_stretchDepth == 0)
        m_model.publishWrites();
}

// Sets one bit per property, so several writes to the same property within a Stretch give one
// signal. Outside a Stretch the signal goes out before this returns, so the member must already
// hold its new value.
void RodadModel::markWritten(Property property)
{
    m_written.set(static_cast<std::size_t>(property));
    if (m_stretchDepth == 0)
        publishWrites();
}

void RodadModel::publishWrites()
{
    // Taken before emitting: a receiver may write again, which publishes on its own.
    const auto written = m_written;
    m_written.reset();
    // A Stretch in which nothing was written ends silently, without the general changed signal.
    if (written.none())
        return;
    // Signals follow the numeric order of Property, not the order of the writes. All members have
    // their final values by now, so a receiver of the first signal can read the others too.
    for (std::size_t index = 0; index < written.size(); ++index) {
        if (written.test(index))
            emitChanged(static_cast<Property>(index));
    }
    emit changed();
}

// A new Property needs a case here, or its writes would reach receivers only through the general
// changed signal.
void RodadModel::emitChanged(Property property)
{
    switch (property) {
    case Property::snapshot: emit snapshotChanged(); break;
    case Property::isRunning: emit isRunningChanged(); break;
    case Property::apps: emit appsChanged(); break;
    case Property::isScanningApps: emit isScanningAppsChanged(); break;
    case Property::cosmetic: emit cosmeticChanged(); break;
    case Property::tests: emit testsChanged(); break;
    case Property::prepDone: emit prepDoneChanged(); break;
    case Property::photos: emit photosChanged(); break;
    case Property::photoIntake: emit photoIntakeChanged(); break;
    case Property::notes: emit notesChanged(); break;
    case Property::reference: emit referenceChanged(); break;
    case Property::gradeOverride: emit gradeOverrideChanged(); break;
    case Property::overrideReason: emit overrideReasonChanged(); break;
    case Property::section: emit sectionChanged(); break;
    case Property::errorMessage: emit errorMessageChanged(); break;
    case Property::reportID: emit reportIDChanged(); break;
    case Property::lastArchived: emit lastArchivedChanged(); break;
    case Property::count: break;
    }
}

// This setter and those down to setLastArchived pass write a member, its new value and the
// Property that announces it. The pair must match, or the wrong signal would go out.
void RodadModel::setCosmetic(const CosmeticAssessment& cosmetic)
{
    write(m_cosmetic, cosmetic, Property::cosmetic);
}

void RodadModel::setTests(const FunctionalTests& tests)
{
    write(m_tests, tests, Property::tests);
}

void RodadModel::setPrepDone(const std::set<PrepStep>& steps)
{
    write(m_prepDone, steps, Property::prepDone);
}

void RodadModel::setNotes(const QString& notes)
{
    write(m_notes, notes, Property::notes);
}

void RodadModel::setReference(const QString& reference)
{
    write(m_reference, reference, Property::reference);
}

void RodadModel::setGradeOverride(std::optional<Grade> grade)
{
    write(m_gradeOverride, grade, Property::gradeOverride);
}

void RodadModel::setOverrideReason(const QString& reason)
{
    write(m_overrideReason, reason, Property::overrideReason);
}

void RodadModel::setSection(std::optional<SidebarSection> section)
{
    write(m_section, section, Property::section);
}

void RodadModel::setErrorMessage(const std::optional<QString>& message)
{
    write(m_errorMessage, message, Property::errorMessage);
}

void RodadModel::setLastArchived(const std::optional<QString>& text)
{
    write(m_lastArchived, text, Property::lastArchived);
}

void RodadModel::startNewRodad()
{
    // The cleared inspection and the running state of its analysis appear together.
    Stretch stretch(*this);
    write(m_cosmetic, CosmeticAssessment(), Property::cosmetic);
    write(m_tests, FunctionalTests(), Property::tests);
    write(m_prepDone, std::set<PrepStep>(), Property::prepDone);
    write(m_photos, std::vector<ReportPhoto>(), Property::photos);
    // Makes the intake ignore results of pictures still being decoded, which would otherwise land
    // in the new inspection. cancel does not call the intake's callback, so the progress is
    // cleared by the next write.
    m_intake.cancel();
    write(m_photoIntake, std::optional<PhotoIntakeProgress>(), Property::photoIntake);
    write(m_notes, QString(), Property::notes);
    write(m_reference, QString(), Property::reference);
    write(m_gradeOverride, std::optional<Grade>(), Property::gradeOverride);
    write(m_overrideReason, QString(), Property::overrideReason);
    write(m_reportID, makeReportNumber(QDateTime::currentDateTime()), Property::reportID);
    write(m_lastArchived, std::optional<QString>(), Property::lastArchived);
    write(m_section, std::optional<SidebarSection>(SidebarSection::overview), Property::section);
    // Reset by hand, and marked only if there was a snapshot, so an already empty one is not
    // announced.
    if (m_snapshot) {
        m_snapshot.reset();
        markWritten(Property::snapshot);
    }
    write(m_apps, std::vector<AppSignature>(), Property::apps);
    // Shares Property::apps with the list, because receivers read the two together. It stays true
    // until a scan comes back without a list.
    write(m_appsChecked, true, Property::apps);
    // A running analysis is not restarted: it delivers into the cleared inspection.
    analyze();
}

void RodadModel::analyze()
{
    // Keeps to one collection at a time; the flag falls again in finishAnalysis.
    if (m_isRunning)
        return;
    Stretch stretch(*this);
    write(m_isRunning, true, Property::isRunning);
    // The collector is passed by value, so the worker runs its own copy and touches no member of
    // the model.
    runInPool(this, m_pool, m_collector, kCollectionPriority,
              [this](SystemSnapshot snapshot) { finishAnalysis(std::move(snapshot)); });
}

void RodadModel::analyzeIfNeeded()
{
    if (m_snapshot || m_isRunning)
        return;
    analyze();
}

void RodadModel::finishAnalysis(SystemSnapshot snapshot)
{
    Stretch stretch(*this);
    // Read before the move below, after which the parameter's contents can no longer be relied on.
    const bool hasBattery = snapshot.battery.present;
    m_snapshot = std::move(snapshot);
    markWritten(Property::snapshot);
    write(m_isRunning, false, Property::isRunning);

    // Nothing to charge: an untested charging test does not apply. A result the operator
    // gave stays.
    if (!hasBattery && m_tests.entry(TestID::charging).result == TestResult::notTested) {
        // Changes a copy and hands it to write, so the member is replaced as a whole and announced
        // like any other write.
        FunctionalTests tests = m_tests;
        tests.setResult(TestID::charging, TestResult::notApplicable);
        write(m_tests, std::move(tests), Property::tests);
    }
    // Called inside the Stretch, so the new snapshot and the running state of the scan are
    // published together.
    scanApps();
}

void RodadModel::scanApps()
{
    // A scan still running from an earlier analysis delivers the list.
    if (m_isScanningApps)
        return;
    write(m_isScanningApps, true, Property::isScanningApps);
    runInPool(this, m_pool, m_scanner, kScanPriority,
              [this](std::optional<std::vector<AppSignature>> apps) { finishAppScan(std::move(apps)); });
}

// No value means the scan gave no list: the apps become empty and m_appsChecked turns false. A
// list that is present but empty leaves it true, which is how "none found" differs from "not
// checked".
void RodadModel::finishAppScan(std::optional<std::vector<AppSignature>> apps)
{
    Stretch stretch(*this);
    write(m_appsChecked, apps.has_value(), Property::apps);
    write(m_apps, std::move(apps).value_or(std::vector<AppSignature>()), Property::apps);
    write(m_isScanningApps, false, Property::isScanningApps);
}

} // namespace rodad
