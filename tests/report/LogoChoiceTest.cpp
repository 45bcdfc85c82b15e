#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "engine/ImageBudget.h"
#include "engine/ImageLoader.h"
#include "platform/Dialogs.h"
#include "report/NotificationCenter.h"
#include "report/ShopProfile.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/LogoPreview.h"
#include "report/settings/SettingsView.h"
#include "support/TempTree.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using namespace rodad;

namespace {

// An SVG of that many small circles on one line each: 300,000 of them make about 17 MB.
QByteArray circles(int count)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"200\">\n";
    svg.reserve(qsizetype(count) * 58 + 200);
    for (int i = 0; i < count; ++i) {
        svg += "<circle cx=\"" + QByteArray::number(i % 600) + "\" cy=\"" + QByteArray::number(i % 200)
               + "\" r=\"3\" fill=\"#1e6fd9\" fill-opacity=\"0.5\"/>\n";
    }
    return svg + "</svg>\n";
}

class LogoChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShopSettings();
        Dialogs::setShared(m_dialogs);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        // Every turn of the main thread's loop while a choice is in progress.
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            if (!m_view.isSavingLogo())
                return;
            ++m_turnsWhileSaving;
            m_sawWorking = m_sawWorking
                           || (m_view.logoWorkingLabel()->isVisible() && !m_view.chooseLogoButton()->isEnabled()
                               && !m_view.removeLogoButton()->isEnabled());
        });
        m_tick.start(0);
    }
    void TearDown() override { resetShopSettings(); }

    // Chooses the file through the button, then lets the loop run until the choice ends.
    void choose(const QString& path)
    {
        m_turnsWhileSaving = 0;
        m_sawWorking = false;
        m_dialogs->openAnswers.push_back(QStringList{path});
        QTest::mouseClick(m_view.chooseLogoButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view.isSavingLogo(); }, 120'000));
    }
    // The same with the logo's worker held until the main thread has turned its loop a
    // few times: work done in the click's handler would be over before the first turn.
    void chooseWhileTheWorkersWait(const QString& path)
    {
        QThreadPool& pool = ShopProfile::logoWorker();
        std::atomic<bool> open{false};
        pool.start([&open] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!open && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        const QMetaObject::Connection opener = QObject::connect(&m_tick, &QTimer::timeout, [&] {
            if (m_turnsWhileSaving >= 5)
                open = true;
        });
        choose(path);
        open = true;
        QObject::disconnect(opener);
        pool.waitForDone();
    }
    static int notificationsDuring(const std::function<void()>& what)
    {
        int count = 0;
        const QMetaObject::Connection connection =
            QObject::connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted,
                             [&](const QString& name) { count += name == ShopProfile::logoChangedNotification(); });
        what();
        QObject::disconnect(connection);
        return count;
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    TempTree m_tree;
    ReportArchive m_archive{m_tree.path(QStringLiteral("Vexo Rodad/Archivio"))};
    SettingsView m_view{m_archive};
    QTimer m_tick;
    int m_turnsWhileSaving = 0;
    bool m_sawWorking = false;
};

// The picture is decoded on a worker thread: while it waits for room in the image budget,
// the main thread goes on turning its loop, with the logo area saying it is working.
TEST_F(LogoChoice, TheWindowGoesOnWhileTheLogoIsReadAndTheNotificationFollowsTheSave)
{
    QImage picture(1200, 400, QImage::Format_RGB32);
    picture.fill(QColor(30, 111, 217));
    const QString path = m_tree.path(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));

    std::optional<ImageBudget::Reservation> held = ImageBudget::shared().reserve(ImageBudget::shared().total());
    ASSERT_TRUE(held);
    std::atomic<bool> release{false};
    std::thread releaser([&] {
        // Released once the loop has turned while the decode waits; also after a minute,
        // so that a decode on the main thread fails the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!release && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        held.reset();
    });
    QObject::connect(&m_tick, &QTimer::timeout, [&] {
        if (m_turnsWhileSaving >= 20)
            release = true;
    });

    const int notifications = notificationsDuring([&] { choose(path); });
    release = true;
    releaser.join();
    EXPECT_GE(m_turnsWhileSaving, 20);
    EXPECT_TRUE(m_sawWorking) << "the logo area says it is working and its buttons wait";
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(m_view.logoPreview()->hasLogo());
    EXPECT_TRUE(m_view.removeLogoButton()->isVisible());
    EXPECT_TRUE(m_view.chooseLogoButton()->isEnabled());
    EXPECT_FALSE(m_view.logoWorkingLabel()->isVisible());
    EXPECT_EQ(QImage(ShopProfile::logoURL()).size(), QSize(900, 300));
}

// A 17 MB SVG of 300,000 circles, or a small one with too many elements, is refused with the
// usual message before it is drawn; the earlier logo stays. One within the bounds is taken.
TEST_F(LogoChoice, AnSvgPastItsBoundsIsRefusedWithoutHoldingTheWindow)
{
    const QString earlier = m_tree.write(QStringLiteral("earlier.svg"), circles(3));
    choose(earlier);
    ASSERT_TRUE(m_view.logoPreview()->hasLogo());
    ASSERT_TRUE(m_view.logoErrorLabel()->isHidden());
    const QByteArray stored = archivetest::contents(ShopProfile::logoURL());

    const struct Case {
        const char* name;
        QByteArray svg;
    } cases[] = {
        {"300000-circles.svg", circles(300'000)},
        // Well under the byte bound, but each empty group is one more element to walk.
        {"many-groups.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                + QByteArray("<g/>").repeated(kMaxSvgElements + 1) + "</svg>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_tree.write(QString::fromLatin1(c.name), c.svg);
        const int notifications = notificationsDuring([&] { chooseWhileTheWorkersWait(path); });
        EXPECT_GE(m_turnsWhileSaving, 5);
        EXPECT_TRUE(m_sawWorking);
        EXPECT_EQ(notifications, 0);
        EXPECT_TRUE(m_view.logoErrorLabel()->isVisible());
        EXPECT_EQ(m_view.logoErrorLabel()->text(), QStringLiteral("Non è stato possibile usare questa immagine."));
        EXPECT_TRUE(m_view.logoPreview()->hasLogo());
        EXPECT_EQ(archivetest::contents(ShopProfile::logoURL()), stored);
        EXPECT_EQ(readReducedImage(path, 900).refusal, ImageRefusal::tooLarge);
    }
    choose(m_tree.write(QStringLiteral("within.svg"), circles(2'000)));
    EXPECT_TRUE(m_view.logoErrorLabel()->isHidden());
    EXPECT_NE(archivetest::contents(ShopProfile::logoURL()), stored);
}

// Closing the window while the logo is stored still stores it and announces it.
TEST_F(LogoChoice, ALogoStoredAfterItsWindowClosedIsStillAnnounced)
{
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = m_tree.path(QStringLiteral("rosso.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    int notifications = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted,
                         [&](const QString& name) { notifications += name == ShopProfile::logoChangedNotification(); });
    {
        std::optional<ImageBudget::Reservation> held = ImageBudget::shared().reserve(ImageBudget::shared().total());
        auto view = std::make_unique<SettingsView>(m_archive);
        m_dialogs->openAnswers.push_back(QStringList{path});
        view->chooseLogo();
        ASSERT_TRUE(view->isSavingLogo());
        view.reset();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifications == 1; }, 60'000));
    QObject::disconnect(connection);
    EXPECT_EQ(QImage(ShopProfile::logoURL()).size(), QSize(300, 100));
}

} // namespace
