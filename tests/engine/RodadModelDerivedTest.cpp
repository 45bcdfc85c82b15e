/*
 * Checks the values RodadModel works out from its stored data, such as section statuses,
 * preparation rows, flagged apps and the final grade, and the calls that change cosmetic entries
 * and photos. Tests that need scanned data alter a snapshot first, hand it to readyModel() and
 * then use the setters of the finished model; the others construct a model directly. Section
 * statuses fold several inputs into one, so the tables start from a clean snapshot and change just
 * what the case is about. Photo tests wait for photoIntake() to end, and the dialog test also
 * swaps the shared Dialogs object.
 */
#include "engine/RodadModel.h"

#include "ModelFakes.h"
#include "platform/Dialogs.h"
#include "support/TempTree.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The model finds items by title and compares exactly, so these must match the text it looks up,
// accents and brackets included.
const QString kAppleID = QStringLiteral("Apple ID (utente attuale)");
const QString kActivationLock = QStringLiteral("Blocco attivazione");
const QString kFindMy = QString::fromUtf8("Dov'è (Trova il mio Mac)");
const QString kMdm = QStringLiteral("Gestione remota (MDM)");
const QString kProfiles = QStringLiteral("Profili di configurazione");

// A snapshot whose three read preparation steps are all fine.
SystemSnapshot cleanSnapshot()
{
    SystemSnapshot snapshot = makeSnapshot(true);
    // PreparationRowStatuses reaches into these lists by position: Apple ID is locks[3] and the
    // profiles are security[1]. A new entry belongs at the end, or that test changes the wrong
    // item.
    snapshot.locks = {makeItem(kActivationLock, RodadStatus::ok), makeItem(kFindMy, RodadStatus::ok),
                      makeItem(kMdm, RodadStatus::ok), makeItem(kAppleID, RodadStatus::ok)};
    snapshot.security = {makeItem(QStringLiteral("FileVault"), RodadStatus::ok),
                         makeItem(kProfiles, RodadStatus::ok)};
    return snapshot;
}

StartupItem startupItem(bool programMissing)
{
    StartupItem item;
    item.label = QStringLiteral("com.example.agent");
    item.programMissing = programMissing;
    return item;
}

QStringList names(const std::vector<AppSignature>& apps)
{
    QStringList result;
    for (const AppSignature& app : apps)
        result << app.name;
    return result;
}

} // namespace

TEST(ModelDerived, NoSectionHasAStatusWithoutASnapshot)
{
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    FunctionalTests tests;
    // With a snapshot, a failed test makes the tests section a problem; without one even that
    // section must stay without a status.
    tests.setResult(TestID::camera, TestResult::failed);
    model.setTests(tests);
    for (SidebarSection section : kAllSections)
        EXPECT_EQ(model.status(section), std::nullopt) << rawValue(section).toStdString();
    EXPECT_EQ(model.item(kAppleID), std::nullopt);
}

TEST(ModelDerived, SectionStatuses)
{
    using Tweak = std::function<void(SystemSnapshot&)>;
    // snapshot runs before the model is built and entries after it, since the first alters the
    // scanned data and the second goes through the model's setters.
    struct Case {
        const char* name;
        SidebarSection section;
        Tweak snapshot;
        std::vector<AppSignature> apps;
        std::function<void(RodadModel&)> entries;
        std::optional<RodadStatus> expected;
        bool appsChecked = true;  // false: the scan could not judge signatures
    };
    const auto none = [](SystemSnapshot&) {};
    const auto noEntries = [](RodadModel&) {};
    const auto missingProgram = [](SystemSnapshot& s) { s.startupItems = {startupItem(false), startupItem(true)}; };
    const auto unread = [](SystemSnapshot& s) { s.startupItemsRead = false; };
    const auto app = [](SignatureKind kind) { return makeApp(QStringLiteral("X"), kind); };
    const auto testResults = [](std::vector<std::pair<TestID, TestResult>> results) {
        // The results are copied into the inner function, because it is kept in the table and runs
        // after the outer call has returned.
        return [results](RodadModel& model) {
            FunctionalTests tests;
            for (auto [id, result] : results)
                tests.setResult(id, result);
            model.setTests(tests);
        };
    };
    FunctionalTests allDone;
    // A finished list: Touch ID is not applicable and the rest passed, and the entry without a
    // verdict must not pull the section away from ok.
    for (TestEntry& entry : allDone.entries)
        entry.result = entry.id == TestID::touchID ? TestResult::notApplicable : TestResult::passed;

    // In the startup cases items and apps are folded together: an ad hoc app or a missing program
    // gives warning, an invalid app gives problem, and a part that was not read gives unknown,
    // which ranks below both. So an unread list with an invalid app is a problem, but with a good
    // app it is unknown.
    const Case cases[] = {
        {"overview", SidebarSection::overview, none, {}, noEntries, std::nullopt},
        {"report", SidebarSection::report, none, {}, noEntries, std::nullopt},
        {"battery present", SidebarSection::battery, [](SystemSnapshot& s) { s.battery.status = RodadStatus::warning; },
         {}, noEntries, RodadStatus::warning},
        {"no battery", SidebarSection::battery,
         [](SystemSnapshot& s) {
             // The info status is set to show that it is ignored: without a battery the section
             // has no status at all.
             s.battery.present = false;
             s.battery.status = RodadStatus::info;
         },
         {}, noEntries, std::nullopt},
        {"storage", SidebarSection::storage, [](SystemSnapshot& s) { s.storage.status = RodadStatus::problem; }, {},
         noEntries, RodadStatus::problem},
        {"locks, worst item", SidebarSection::locks,
         [](SystemSnapshot& s) { s.locks = {makeItem(kAppleID, RodadStatus::warning), makeItem(kMdm, RodadStatus::ok)}; },
         {}, noEntries, RodadStatus::warning},
        {"locks, empty list", SidebarSection::locks, [](SystemSnapshot& s) { s.locks.clear(); }, {}, noEntries,
         RodadStatus::unknown},
        {"security", SidebarSection::security,
         [](SystemSnapshot& s) { s.security = {makeItem(kProfiles, RodadStatus::info)}; }, {}, noEntries,
         RodadStatus::info},
        {"startup, nothing flagged", SidebarSection::startup, [](SystemSnapshot& s) { s.startupItems = {startupItem(false)}; },
         {app(SignatureKind::apple), app(SignatureKind::identified)}, noEntries, RodadStatus::ok},
        {"startup, one ad hoc", SidebarSection::startup, none, {app(SignatureKind::adhoc)}, noEntries,
         RodadStatus::warning},
        {"startup, missing program with ad hoc and unsigned", SidebarSection::startup, missingProgram,
         {app(SignatureKind::adhoc), app(SignatureKind::unsigned_)}, noEntries, RodadStatus::warning},
        {"startup, one invalid", SidebarSection::startup, none, {app(SignatureKind::adhoc), app(SignatureKind::invalid)},
         noEntries, RodadStatus::problem},
        {"startup, invalid and missing program", SidebarSection::startup, missingProgram, {app(SignatureKind::invalid)},
         noEntries, RodadStatus::problem},
        {"startup, missing program only", SidebarSection::startup, missingProgram, {}, noEntries,
         RodadStatus::warning},
        // What this machine cannot check is unknown, never ok; a finding still counts.
        {"startup, apps not checked", SidebarSection::startup, none, {}, noEntries, RodadStatus::unknown, false},
        {"startup, apps not checked and a missing program", SidebarSection::startup, missingProgram, {}, noEntries,
         RodadStatus::warning, false},
        {"startup, items not read", SidebarSection::startup, unread, {app(SignatureKind::apple)}, noEntries,
         RodadStatus::unknown},
        {"startup, items not read and an invalid app", SidebarSection::startup, unread, {app(SignatureKind::invalid)},
         noEntries, RodadStatus::problem},
        {"cosmetic, pending", SidebarSection::cosmetic, none, {}, noEntries, RodadStatus::unknown},
        {"cosmetic, done with one not applicable", SidebarSection::cosmetic, none, {},
         [](RodadModel& model) {
             // All entries are filled first so that none is pending, then entry 6 is taken out of
             // judgement; the section settles at info, not ok.
             model.markRemainingExcellent();
             CosmeticAssessment cosmetic = model.cosmetic();
             cosmetic.entries[6].condition = Condition::notApplicable;
             model.setCosmetic(cosmetic);
         },
         RodadStatus::info},
        {"tests, none run", SidebarSection::tests, none, {}, noEntries, RodadStatus::unknown},
        {"tests, one failed among pending", SidebarSection::tests, none, {},
         testResults({{TestID::ports, TestResult::failed}}), RodadStatus::problem},
        {"tests, passed or not applicable", SidebarSection::tests, none, {},
         [allDone](RodadModel& model) { model.setTests(allDone); }, RodadStatus::ok},
        {"prep, manual steps to do", SidebarSection::prep, none, {}, noEntries, RodadStatus::unknown},
    };
    for (const Case& c : cases) {
        SystemSnapshot snapshot = cleanSnapshot();
        c.snapshot(snapshot);
        // Nullopt and an empty list differ: the first says that signatures could not be judged,
        // the second that the scan was made and lists no app.
        const std::unique_ptr<RodadModel> model =
            readyModel(snapshot, c.appsChecked ? std::optional(c.apps) : std::nullopt);
        ASSERT_TRUE(model) << c.name;
        c.entries(*model);
        EXPECT_EQ(model->status(c.section), c.expected) << c.name;
        EXPECT_EQ(model->appsChecked(), c.appsChecked) << c.name;
    }
}

TEST(ModelDerived, PreparationRowsAndStatus)
{
    using Items = std::function<void(SystemSnapshot&)>;
    // The Find My step and the profiles step each rest on two items, and the worse one decides:
    // kFindMy at problem beats an activation lock at ok. If only one of the two Find My items
    // exists, it decides alone.
    struct Case {
        const char* name;
        Items items;
        std::set<PrepStep> ticked;
        QStringList states;   // backup, messages, appleID, findMy, profiles, bluetooth, erase
        std::optional<RodadStatus> status;
    };
    const auto clean = [](SystemSnapshot&) {};
    // The steps that no snapshot item can confirm: they stay Da fare until ticked.
    const std::set<PrepStep> manual{PrepStep::backup, PrepStep::messages, PrepStep::bluetooth};
    // Also ticks the three steps read from the snapshot, so its cases show that such a tick
    // changes nothing: with the Apple ID at warning the row still says Da fare.
    const std::set<PrepStep> everything{kAllPrepSteps.begin(), kAllPrepSteps.end()};
    const auto setStatus = [](const QString& title, RodadStatus status) {
        return [title, status](SystemSnapshot& s) {
            // Both lists are searched because the titles are spread over them, so a case needs
            // only the title.
            for (auto* list : {&s.locks, &s.security})
                for (RodadItem& item : *list)
                    if (item.title == title)
                        item.status = status;
        };
    };
    // A finding in a read step becomes Da fare and counts as warning for the section, whether the
    // item itself is info, warning or problem. An open manual step or an item not found gives
    // unknown. Erase takes no part: once the manual steps are ticked the section is ok, though
    // that row still says Dopo il report.
    const Case cases[] = {
        {"nothing ticked", clean, {},
         {"Da fare", "Da fare", "Verificato", "Verificato", "Verificato", "Da fare", "Dopo il report"},
         RodadStatus::unknown},
        {"manual steps ticked", clean, manual,
         {"Fatto", "Fatto", "Verificato", "Verificato", "Verificato", "Fatto", "Dopo il report"}, RodadStatus::ok},
        {"erase ticked too", clean, everything,
         {"Fatto", "Fatto", "Verificato", "Verificato", "Verificato", "Fatto", "Fatto"}, RodadStatus::ok},
        {"only erase ticked", clean, {PrepStep::erase},
         {"Da fare", "Da fare", "Verificato", "Verificato", "Verificato", "Da fare", "Fatto"}, RodadStatus::unknown},
        {"signed in", setStatus(kAppleID, RodadStatus::warning), everything,
         {"Fatto", "Fatto", "Da fare", "Verificato", "Verificato", "Fatto", "Fatto"}, RodadStatus::warning},
        {"find my on, activation lock off", setStatus(kFindMy, RodadStatus::problem), manual,
         {"Fatto", "Fatto", "Verificato", "Da fare", "Verificato", "Fatto", "Dopo il report"}, RodadStatus::warning},
        {"a profile installed", setStatus(kProfiles, RodadStatus::info), manual,
         {"Fatto", "Fatto", "Verificato", "Verificato", "Da fare", "Fatto", "Dopo il report"}, RodadStatus::warning},
        {"remote management unknown", setStatus(kMdm, RodadStatus::unknown), manual,
         {"Fatto", "Fatto", "Verificato", "Verificato", "Non rilevato", "Fatto", "Dopo il report"},
         RodadStatus::unknown},
        {"items missing, ticks of read steps ignored",
         [](SystemSnapshot& s) {
             s.locks.clear();
             s.security.clear();
         },
         everything, {"Fatto", "Fatto", "Non rilevato", "Non rilevato", "Non rilevato", "Fatto", "Fatto"},
         RodadStatus::unknown},
        {"one of two find my items found",
         [](SystemSnapshot& s) { std::erase_if(s.locks, [](const RodadItem& i) { return i.title == kActivationLock; }); },
         manual, {"Fatto", "Fatto", "Verificato", "Verificato", "Verificato", "Fatto", "Dopo il report"},
         RodadStatus::ok},
    };
    for (const Case& c : cases) {
        SystemSnapshot snapshot = cleanSnapshot();
        c.items(snapshot);
        const std::unique_ptr<RodadModel> model = readyModel(snapshot);
        ASSERT_TRUE(model) << c.name;
        model->setPrepDone(c.ticked);
        QStringList states;
        std::vector<PrepStep> order;
        for (const PrepRow& row : model->prepRows()) {
            states << row.state;
            order.push_back(row.id);
        }
        EXPECT_EQ(states, c.states) << c.name << ": " << states.join(", ").toStdString();
        // Checked apart from the texts, because several rows share the same text and a swap
        // between them would go unseen.
        EXPECT_EQ(order, std::vector<PrepStep>(kAllPrepSteps.begin(), kAllPrepSteps.end())) << c.name;
        EXPECT_EQ(model->status(SidebarSection::prep), c.status) << c.name;
    }
}

TEST(ModelDerived, PreparationRowStatuses)
{
    SystemSnapshot snapshot = cleanSnapshot();
    // Set to problem on purpose: the row reports it as warning, while the unknown below stays
    // unknown.
    snapshot.locks[3].status = RodadStatus::problem;   // Apple ID
    snapshot.security[1].status = RodadStatus::unknown;   // profiles
    const std::unique_ptr<RodadModel> model = readyModel(snapshot);
    ASSERT_TRUE(model);
    model->setPrepDone({PrepStep::messages});
    std::vector<RodadStatus> statuses;
    for (const PrepRow& row : model->prepRows())
        statuses.push_back(row.status);
    // Backup and Bluetooth are unticked and so unknown, messages is ticked and ok, and the
    // unticked erase row is only info.
    EXPECT_EQ(statuses, (std::vector<RodadStatus>{RodadStatus::unknown, RodadStatus::ok, RodadStatus::warning,
                                                  RodadStatus::ok, RodadStatus::unknown, RodadStatus::unknown,
                                                  RodadStatus::info}));

    // No snapshot is loaded here, yet the rows are still built: a read step counts as not found,
    // and erase keeps its usual text.
    RodadModel empty([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    const std::vector<PrepRow> rows = empty.prepRows();
    EXPECT_EQ(rows[2], (PrepRow{PrepStep::appleID, QStringLiteral("Non rilevato"), RodadStatus::unknown}));
    EXPECT_EQ(rows[6], (PrepRow{PrepStep::erase, QStringLiteral("Dopo il report"), RodadStatus::info}));
}

TEST(ModelDerived, ItemByTitleLooksAtLocksFirst)
{
    SystemSnapshot snapshot = makeSnapshot(true);
    // The same title stands in both lists with different values, so the value returned tells which
    // list was searched first.
    snapshot.locks = {makeItem(QStringLiteral("Doppio"), RodadStatus::warning, QStringLiteral("blocchi"))};
    snapshot.security = {makeItem(QStringLiteral("Doppio"), RodadStatus::ok, QStringLiteral("sicurezza")),
                         makeItem(kProfiles, RodadStatus::info, QStringLiteral("1"))};
    const std::unique_ptr<RodadModel> model = readyModel(snapshot);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->item(QStringLiteral("Doppio"))->value, QStringLiteral("blocchi"));
    EXPECT_EQ(model->item(kProfiles)->value, QStringLiteral("1"));
    EXPECT_EQ(model->item(QStringLiteral("doppio")), std::nullopt);
    // autoStatus() passes on the item's own status, info here, without the change to warning seen
    // in the section status. It has no value when no item for the step exists, or when the step is
    // done by hand.
    EXPECT_EQ(model->autoStatus(PrepStep::profiles), RodadStatus::info);
    EXPECT_EQ(model->autoStatus(PrepStep::findMy), std::nullopt);
    EXPECT_EQ(model->autoStatus(PrepStep::backup), std::nullopt);
}

TEST(ModelDerived, FlaggedAppsWorstKindFirstInScanOrder)
{
    // X and W share a kind but stand apart, so a sort that did not keep equal kinds in order could
    // swap them. V and U, of kinds apple and identified, are left out.
    const std::unique_ptr<RodadModel> model =
        readyModel(makeSnapshot(true), {makeApp(QStringLiteral("X"), SignatureKind::adhoc),
                                        makeApp(QStringLiteral("Y"), SignatureKind::invalid),
                                        makeApp(QStringLiteral("Z"), SignatureKind::unsigned_),
                                        makeApp(QStringLiteral("W"), SignatureKind::adhoc),
                                        makeApp(QStringLiteral("V"), SignatureKind::apple),
                                        makeApp(QStringLiteral("U"), SignatureKind::identified)});
    ASSERT_TRUE(model);
    EXPECT_EQ(names(model->flaggedApps()), QStringList({"Y", "Z", "X", "W"}));
}

TEST(ModelDerived, FinalGrade)
{
    SystemSnapshot locked = makeSnapshot(true);
    // An activation lock at problem blocks the grade, and the override set below must not lift it.
    locked.locks = {makeItem(kActivationLock, RodadStatus::problem, QStringLiteral("Attivo"))};
    const std::unique_ptr<RodadModel> blocked = readyModel(locked);
    ASSERT_TRUE(blocked);
    blocked->setGradeOverride(Grade::a);
    EXPECT_EQ(blocked->gradeResult().grade, Grade::blocked);
    EXPECT_EQ(blocked->finalGrade(), Grade::blocked);

    const std::unique_ptr<RodadModel> model = readyModel(makeSnapshot(true));
    ASSERT_TRUE(model);
    CosmeticAssessment cosmetic;
    // One worn entry yields b. The override replaces only finalGrade(); gradeResult() keeps the
    // computed b, which comes back once the override is cleared.
    cosmetic.entries[0].condition = Condition::worn;
    model->setCosmetic(cosmetic);
    EXPECT_EQ(model->finalGrade(), Grade::b);
    model->setGradeOverride(Grade::a);
    EXPECT_EQ(model->finalGrade(), Grade::a);
    EXPECT_EQ(model->gradeResult().grade, Grade::b);
    model->setGradeOverride(std::nullopt);
    EXPECT_EQ(model->finalGrade(), Grade::b);
}

TEST(ModelDerived, MarkRemainingExcellentTouchesOnlyPendingEntries)
{
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    CosmeticAssessment cosmetic;
    cosmetic.entries[1].condition = Condition::worn;
    cosmetic.entries[1].note = QStringLiteral("graffio");
    cosmetic.entries[4].condition = Condition::notApplicable;
    // A note alone does not make an entry judged: it is still pending, becomes excellent and must
    // keep its note.
    cosmetic.entries[5].note = QStringLiteral("da guardare");
    cosmetic.includesCable = true;
    model.setCosmetic(cosmetic);

    // Six entries change under a single signal, and the second call, which finds nothing to
    // change, sends none.
    QSignalSpy changes(&model, &RodadModel::cosmeticChanged);
    model.markRemainingExcellent();
    EXPECT_EQ(changes.count(), 1);
    // Built from the starting value, so the comparison also catches a lost note, a lost cable flag
    // or a change to entries 1 and 4.
    CosmeticAssessment expected = cosmetic;
    for (std::size_t i : {0, 2, 3, 5, 6, 7})
        expected.entries[i].condition = Condition::excellent;
    EXPECT_EQ(model.cosmetic(), expected);

    model.markRemainingExcellent();   // nothing pending any more
    EXPECT_EQ(changes.count(), 1);
}

TEST(ModelDerived, ChoosePhotosAsksThroughTheDialogSeam)
{
    TempTree files;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString first = files.path(QStringLiteral("uno.png"));
    const QString second = files.path(QStringLiteral("due.jpg"));
    ASSERT_TRUE(picture.save(first));
    ASSERT_TRUE(picture.save(second));

    auto dialogs = std::make_shared<ScriptedDialogs>();
    // One answer for each call: two files for the first, then nullopt, which stands for a
    // cancelled panel.
    dialogs->openAnswers = {QStringList{second, first}, std::nullopt};
    // choosePhotos() asks through this shared object, so the replacement must be in place before
    // the first call.
    Dialogs::setShared(dialogs);
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });

    model.choosePhotos();
    WAIT_UNTIL(!model.photoIntake());
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    const OpenFilesRequest& request = dialogs->openRequests[0];
    EXPECT_EQ(request.message, QStringLiteral("Scegli le foto del Mac da allegare al report"));
    EXPECT_EQ(request.buttonText, QStringLiteral("Aggiungi"));
    EXPECT_TRUE(request.multipleSelection);
    ASSERT_EQ(request.nameFilters.size(), 1);
    // Both spellings are wanted because a name filter can be case-sensitive, and cameras often
    // write the extension in capitals.
    EXPECT_TRUE(request.nameFilters[0].contains(QStringLiteral("*.heic")));
    EXPECT_TRUE(request.nameFilters[0].contains(QStringLiteral("*.HEIC")));
    ASSERT_EQ(model.photos().size(), 2u);
    EXPECT_EQ(model.photos()[0].name, QStringLiteral("due.jpg"));   // the panel's order
    EXPECT_EQ(model.photos()[1].name, QStringLiteral("uno.png"));

    // Connected after the first batch, so a signal counted here could only come from the cancelled
    // call, which must leave the model as it was.
    QSignalSpy anyChange(&model, &RodadModel::changed);
    model.choosePhotos();   // cancelled
    EXPECT_EQ(dialogs->openRequests.size(), 2u);
    EXPECT_EQ(model.photos().size(), 2u);
    EXPECT_EQ(anyChange.count(), 0);
    // Leaves a fresh object in the shared place, so a later test does not meet this one's answers
    // or recorded requests.
    Dialogs::setShared(std::make_shared<ScriptedDialogs>());
}

TEST(ModelDerived, RemovePhotoKeepsTheOthersInOrder)
{
    TempTree files;
    QStringList paths;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        paths << files.path(QString::fromLatin1(name));
        ASSERT_TRUE(picture.save(paths.back()));
    }
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    model.addPhotos(paths);
    WAIT_UNTIL(!model.photoIntake());
    ASSERT_EQ(model.photos().size(), 3u);
    // Connected after the intake, which announces its own photos, so only the removals are
    // counted.
    QSignalSpy photos(&model, &RodadModel::photosChanged);

    // A newly made id matches no photo: the call leaves the list alone and, as nothing changed,
    // sends no signal.
    model.removePhoto(QUuid::createUuid());
    EXPECT_EQ(model.photos().size(), 3u);
    EXPECT_EQ(photos.count(), 0);

    model.removePhoto(model.photos()[1].id);
    ASSERT_EQ(model.photos().size(), 2u);
    EXPECT_EQ(model.photos()[0].name, QStringLiteral("a.png"));
    EXPECT_EQ(model.photos()[1].name, QStringLiteral("c.png"));
    EXPECT_EQ(photos.count(), 1);
}
