/*
 * Runs the camera tester, and the view built around it, on a fake session that touches no
 * hardware. The tests choose the fake's answers, feed in a permission answer, a direct start or a
 * failure, and check the resulting state and the order of the session calls. Ownership runs in a
 * chain: the tester owns the fake, and in the view tests the view takes over the tester. A
 * permission answer takes effect only once events are processed, while start() acts at once.
 */
#include "functional/camera/CameraSession.h"
#include "functional/camera/CameraTestView.h"
#include "functional/camera/CameraTester.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rodad;
using Phase = CameraTester::Phase;

namespace {

// A session whose camera, input and session answers the test chooses; it notes the
// calls in order.
class FakeCameraSession final : public CameraSession {
public:
    explicit FakeCameraSession(std::vector<QString>& calls) : m_calls(calls) {}

    std::optional<QString> defaultCamera() override
    {
        m_calls.push_back(QStringLiteral("camera"));
        return name;
    }
    bool attachDefaultCamera() override
    {
        m_calls.push_back(QStringLiteral("attach"));
        return attaches;
    }
    void start() override { m_calls.push_back(QStringLiteral("start")); }
    void stop() override { m_calls.push_back(QStringLiteral("stop")); }
    QWidget* makePreview() override { return nullptr; }

    std::optional<QString> name = QStringLiteral("FaceTime HD Camera");
    bool attaches = true;

private:
    // A reference to the rig's list, so the calls can still be read after the fake is destroyed.
    // The list has to outlive the fake.
    std::vector<QString>& m_calls;
};

// Builds a tester on a fake and keeps a way to reach both. Members go in reverse order, so the
// tester and its session are destroyed before the list that session writes to.
struct CameraRig {
    CameraRig()
    {
        auto fake = std::make_unique<FakeCameraSession>(calls);
        // Taken before the move, because the unique_ptr is empty afterwards.
        session = fake.get();
        tester = std::make_unique<CameraTester>(std::move(fake));
    }
    std::vector<QString> calls;
    // Not owned: valid only as long as the tester that holds the session.
    FakeCameraSession* session;
    std::unique_ptr<CameraTester> tester;
};

} // namespace

TEST(CameraTesterPhases, GrantedWithACameraConfiguresOnceAndRuns)
{
    CameraRig rig;
    rig.tester->permissionResult(true);
    EXPECT_EQ(rig.tester->phase(), Phase::idle);   // handled on the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.tester->phase(), Phase::running);
    EXPECT_EQ(rig.tester->deviceName(), QStringLiteral("FaceTime HD Camera"));

    // Leaving and coming back: stopped, then started again without a second configuration.
    rig.tester->stop();
    // Stopping keeps the phase at running, so the phase alone does not tell whether the session is
    // started; the call list does.
    EXPECT_EQ(rig.tester->phase(), Phase::running);
    rig.tester->permissionResult(true);
    QCoreApplication::processEvents();
    // Two starts against a single camera and attach: the configuration survives the stop.
    const std::vector<QString> expected{QStringLiteral("camera"), QStringLiteral("attach"), QStringLiteral("start"),
                                        QStringLiteral("stop"), QStringLiteral("start")};
    EXPECT_EQ(rig.calls, expected);
}

TEST(CameraTesterPhases, NoCameraOrRefusedInputIsMissingWithoutName)
{
    struct Case {
        const char* what;
        std::optional<QString> name;
        bool attaches;
    };
    // Each case breaks one condition only. The first would attach but has no name; the second has
    // the name "USB" but is refused, so an empty device name there means the name was dropped.
    for (const Case& c : {Case{"no camera", std::nullopt, true}, Case{"input refused", QStringLiteral("USB"), false}}) {
        CameraRig rig;
        rig.session->name = c.name;
        rig.session->attaches = c.attaches;
        rig.tester->start();
        EXPECT_EQ(rig.tester->phase(), Phase::missing) << c.what;
        EXPECT_TRUE(rig.tester->deviceName().isEmpty()) << c.what;
        EXPECT_FALSE(rig.tester->isConfigured()) << c.what;
        EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), QStringLiteral("start")), 0) << c.what;
    }
}

TEST(CameraTesterPhases, PermissionRefusedIsDenied)
{
    CameraRig rig;
    rig.tester->permissionResult(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.tester->phase(), Phase::denied);
    // Empty, not merely without a start: after a refusal the session is not even asked for its
    // camera.
    EXPECT_TRUE(rig.calls.empty());
}

TEST(CameraTesterPhases, CameraBusyOrLostAfterStartStaysRunningStoppedAndFailed)
{
    CameraRig rig;
    rig.tester->start();
    ASSERT_EQ(rig.tester->phase(), Phase::running);
    EXPECT_FALSE(rig.tester->hasFailed());
    // Calls the session's failure callback by hand, in place of a real fault while running.
    rig.session->onFailure();
    EXPECT_EQ(rig.tester->phase(), Phase::running);
    EXPECT_TRUE(rig.tester->hasFailed());
    EXPECT_EQ(rig.tester->deviceName(), QStringLiteral("FaceTime HD Camera"));
    // The failure itself makes the tester stop the session, although the phase stays running;
    // hasFailed() tells the two situations apart.
    EXPECT_EQ(rig.calls.back(), QStringLiteral("stop"));

    // Shown again: started once more, without a second configuration, and no longer failed.
    rig.tester->start();
    EXPECT_EQ(rig.tester->phase(), Phase::running);
    EXPECT_FALSE(rig.tester->hasFailed());
    EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), QStringLiteral("attach")), 1);
    EXPECT_EQ(rig.calls.back(), QStringLiteral("start"));
}

TEST(CameraTestViewPhases, CameraFailingWhileRunningSaysSoOnBlackAndKeepsItsName)
{
    CameraRig rig;
    FakeCameraSession* session = rig.session;
    // release() leaves the rig's pointer empty, so from here on the tester is reached through the
    // view. The view is declared after the rig and is destroyed first, while the call list still
    // exists.
    CameraTestView view(rig.tester.release());
    view.resize(752, 400);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.tester().phase(), Phase::running);
    const auto* front = view.findChild<QStackedLayout*>();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(front->currentWidget()), nullptr);   // the picture, not a text

    session->onFailure();
    EXPECT_EQ(view.tester().phase(), Phase::running);
    const auto* shown = qobject_cast<QLabel*>(front->currentWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("La fotocamera non risponde più")));
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The name sits in a label of its own, so all labels are searched: the failure text must not
    // take its place.
    const auto labels = view.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("FaceTime HD Camera");
    }));
}

TEST(CameraTestViewPhases, WithoutCameraShowsNotFoundOnBlackAndStopsWhenDeleted)
{
    CameraRig rig;
    rig.session->name.reset();
    auto* view = new CameraTestView(rig.tester.release());
    view->resize(752, 400);
    view->show();   // coming on screen asks for the camera; the answer here is yes
    QCoreApplication::processEvents();
    const auto* front = view->findChild<QStackedLayout*>();
    ASSERT_NE(front, nullptr);
    const auto* shown = qobject_cast<QLabel*>(front->currentWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("Nessuna fotocamera trovata."));
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Of the view's 400 pixels the black area takes 340, which leaves 60 for the rest.
    EXPECT_EQ(front->parentWidget()->height(), 340);
    std::vector<QString>& calls = rig.calls;
    // Deleted by hand so that the calls made during destruction can be checked; the list belongs
    // to the rig and survives.
    delete view;
    EXPECT_EQ(calls.back(), QStringLiteral("stop"));
}
