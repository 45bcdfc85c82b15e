/*
 * Runs the application scan over throwaway folder trees and pins down which bundles it finds, in
 * which order, and when it declines to answer. The scan takes its verdict as a function, so the
 * tests hand in lambdas that answer without looking at real signatures. An empty optional and an
 * empty list mean different things here: the first is "could not judge", the second "judged,
 * nothing there". The last test needs no folders: it gives signatureKind a service that answers
 * from a table and checks how several signature checks become one kind.
 */
#include "engine/AppSignatureScan.h"
#include "platform/CodeSignature.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <map>

using namespace rodad;

namespace {

// Judges every bundle "identified" and remembers what it was asked.
struct RecordingVerdict {
    // Paths in the order they were asked about, so a test can compare them with the order of the
    // result.
    QStringList asked;
    SignatureVerdict verdict()
    {
        // The lambda captures this, so the recorder has to outlive the function it hands out; the
        // tests keep it as a local declared before the scan.
        return [this](const QString& path) -> std::optional<SignatureKind> {
            asked << path;
            return SignatureKind::identified;
        };
    }
};

QStringList names(const std::vector<AppSignature>& apps)
{
    QStringList result;
    for (const AppSignature& app : apps)
        result << app.name;
    return result;
}

// Unwraps the scan's answer for comparison. A missing answer is recorded as a failure but still
// returns an empty list, so the calling test carries on and the empty optional is not
// dereferenced.
QStringList names(const std::optional<std::vector<AppSignature>>& apps)
{
    EXPECT_TRUE(apps.has_value()) << "the scan says it could not judge";
    return apps ? names(*apps) : QStringList();
}

} // namespace

TEST(AppSignatureScan, RootsSortedEntriesAndOneLevelOfSubFolders)
{
    TempTree tree;
    const QString root = tree.path(QStringLiteral("root"));
    const QString home = tree.path(QStringLiteral("home"));
    // The folders cover one rule each: .Hidden.app and .hidden-folder at the top are skipped,
    // Utilities is searched one level down, Deeper/Two.app lies a level too far, and .Secret.app
    // is listed although its name starts with a dot, because it sits inside a sub-folder.
    for (const char* path : {"root/Applications/Safari.app/Contents", "root/Applications/Zoom.app",
                             "root/Applications/calculator.app", "root/Applications/.Hidden.app",
                             "root/Applications/.hidden-folder/Inside.app", "root/Applications/Utilities/Terminal.app",
                             "root/Applications/Utilities/.Secret.app", "root/Applications/Utilities/Deeper/Two.app",
                             "root/Applications/Utilities/readme.txt", "root/Applications/Empty folder",
                             "home/Applications/Tool.beta.app", "home/Applications/Games/Chess.app"})
        tree.folder(QLatin1String(path));
    // A plain file ending in .app is expected in the result, so the scan goes by the name here and
    // not by the entry being a folder. Archive.zip stays out.
    tree.write(QStringLiteral("root/Applications/Notes.app"), "a file named like a bundle");
    tree.write(QStringLiteral("root/Applications/Archive.zip"), "zip");

    RecordingVerdict recorder;
    const std::vector<AppSignature> apps =
        scanApplications(root, home, recorder.verdict()).value_or(std::vector<AppSignature>());
    // Entries sort by name with capitals first, so Zoom comes before calculator. A sub-folder's
    // bundles appear where the folder itself sorts: Utilities puts .Secret and Terminal between
    // Safari and Zoom. The system root comes before home, and only the last .app is cut off, which
    // leaves Tool.beta.
    EXPECT_EQ(names(apps), (QStringList{QStringLiteral("Notes"), QStringLiteral("Safari"),
                                        QStringLiteral(".Secret"), QStringLiteral("Terminal"),
                                        QStringLiteral("Zoom"), QStringLiteral("calculator"),
                                        QStringLiteral("Chess"), QStringLiteral("Tool.beta")}));
    QStringList paths;
    for (const AppSignature& app : apps) {
        paths << app.path;
        EXPECT_EQ(app.kind, SignatureKind::identified);
    }
    EXPECT_EQ(paths.at(2), root + QStringLiteral("/Applications/Utilities/.Secret.app"));
    EXPECT_EQ(paths.at(3), root + QStringLiteral("/Applications/Utilities/Terminal.app"));
    EXPECT_EQ(paths.at(6), home + QStringLiteral("/Applications/Games/Chess.app"));
    EXPECT_EQ(recorder.asked, paths);  // one verdict per candidate, in scan order
    EXPECT_NE(apps.front().id, apps.back().id);
}

TEST(AppSignatureScan, MissingRootsAndUnjudgedBundles)
{
    TempTree tree;
    tree.folder(QStringLiteral("home/Applications/Only.app"));
    RecordingVerdict recorder;
    // No system applications folder: only the user's part remains.
    EXPECT_EQ(names(scanApplications(tree.path(QStringLiteral("root")), tree.path(QStringLiteral("home")),
                                     recorder.verdict())),
              QStringList{QStringLiteral("Only")});
    // With a verdict but nothing installed, the scan did check: an empty list.
    const std::optional<std::vector<AppSignature>> nothing =
        scanApplications(tree.path(QStringLiteral("none")), tree.path(QStringLiteral("none")), recorder.verdict());
    // Stops the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());

    // Without a way to judge, the scan is "not checked", whether or not bundles exist, so it
    // never reads as "nothing flagged".
    const SignatureVerdict none = [](const QString&) { return std::optional<SignatureKind>(); };
    // This verdict can be called but gives no answer for Only.app; the ones in the loop below
    // cannot be called at all.
    EXPECT_EQ(scanApplications(tree.path(QStringLiteral("root")), tree.path(QStringLiteral("home")), none), std::nullopt);
    for (const SignatureVerdict& missing : {signatureVerdict(std::make_shared<NoCodeSignature>()),
                                            signatureVerdict(nullptr)}) {
        // signatureVerdict gives back an empty function for both inputs, so callers can test it
        // before use.
        EXPECT_FALSE(missing);
        EXPECT_EQ(scanApplications(tree.path(QStringLiteral("root")), tree.path(QStringLiteral("home")), missing),
                  std::nullopt);
        // The same empty folders gave an empty list with a working verdict above. Without one the
        // answer has to be std::nullopt even though there is no bundle to ask about.
        EXPECT_EQ(scanApplications(tree.path(QStringLiteral("none")), tree.path(QStringLiteral("none")), missing),
                  std::nullopt);
    }

    // One bundle that cannot be judged makes the whole list unreliable.
    tree.folder(QStringLiteral("root/Applications/Judged.app"));
    // Opaque.app lies in a sub-folder, so a refusal one level down has to reach the overall result
    // as well.
    tree.folder(QStringLiteral("root/Applications/Suite/Opaque.app"));
    const SignatureVerdict partial = [](const QString& path) -> std::optional<SignatureKind> {
        if (path.endsWith(QLatin1String("Opaque.app")))
            return std::nullopt;
        return SignatureKind::identified;
    };
    EXPECT_EQ(scanApplications(tree.path(QStringLiteral("root")), tree.path(QStringLiteral("home")), partial),
              std::nullopt);
}

namespace {

// Answers each check from a table keyed by requirement ("" for the plain validity check).
class TableCodeSignature final : public CodeSignature {
public:
    explicit TableCodeSignature(std::map<QString, SignatureCheck> answers) : m_answers(std::move(answers)) {}
    bool isAvailable() const override { return true; }
    // The path is ignored, so the answers hold for whichever bundle is asked about. A requirement
    // with no entry in the table counts as failed, so a lookup that misses cannot pass by
    // accident.
    SignatureCheck check(const QString&, const std::optional<QString>& requirement) const override
    {
        const auto it = m_answers.find(requirement.value_or(QString()));
        return it == m_answers.end() ? SignatureCheck::failed : it->second;
    }

private:
    std::map<QString, SignatureCheck> m_answers;
};

// One row: the answers to the three checks and the kind they must add up to.
struct KindCase {
    const char* name;
    SignatureCheck validity;
    SignatureCheck apple;
    SignatureCheck generic;
    SignatureKind expected;
};

} // namespace

TEST(AppSignatureScan, SignatureKindFromTheChecks)
{
    using C = SignatureCheck;
    // Validity decides first: with unsignedCode, failed or notCode both requirements pass and
    // still change nothing. For a valid signature the apple requirement is stronger than the
    // generic one. A badRequirement counts like failed, so the apple row falls through to
    // identified and the generic row to adhoc.
    const std::vector<KindCase> cases = {
        {"platform maker's own", C::passed, C::passed, C::passed, SignatureKind::apple},
        {"developer identity", C::passed, C::failed, C::passed, SignatureKind::identified},
        {"ad hoc", C::passed, C::failed, C::failed, SignatureKind::adhoc},
        {"generic requirement not compiled", C::passed, C::failed, C::badRequirement, SignatureKind::adhoc},
        {"apple requirement not compiled", C::passed, C::badRequirement, C::passed, SignatureKind::identified},
        {"unsigned", C::unsignedCode, C::passed, C::passed, SignatureKind::unsigned_},
        {"damaged signature", C::failed, C::passed, C::passed, SignatureKind::invalid},
        {"not code", C::notCode, C::passed, C::passed, SignatureKind::invalid},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are the requirement texts that signatureKind has to pass word for word; another
        // spelling would miss the table and read as failed.
        const TableCodeSignature service({{QString(), c.validity},
                                          {QStringLiteral("anchor apple"), c.apple},
                                          {QStringLiteral("anchor apple generic"), c.generic}});
        EXPECT_EQ(signatureKind(QStringLiteral("/Applications/X.app"), service), c.expected);
    }
    // With no service to ask there is no kind at all. That keeps an unjudged bundle apart from one
    // whose signature is invalid.
    EXPECT_EQ(signatureKind(QStringLiteral("/Applications/X.app"), NoCodeSignature()), std::nullopt);
}
