/*
 * Drives the photo intake with a decoder that blocks until the test opens a file name, so the
 * tests decide which picture finishes first. They add batches, open names in a chosen order, wait
 * for the progress to match and then take the ready and unreadable pictures. The last test goes
 * through RodadModel with real files instead, to check that a new inspection drops the pending
 * ones.
 */
#include "engine/PhotoIntake.h"

#include "ModelFakes.h"
#include "support/TempTree.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace rodad;

namespace {

// Decodes a picture only once the test opens its file name; names starting with "rotta"
// cannot be read. Counts how many decodes run at the same time.
class GatedDecoder {
public:
    // The returned function keeps a pointer to this object, so the decoder must outlive whoever
    // calls it. It runs on several threads at once; the mutex guards all the members.
    PhotoIntake::Decoder function()
    {
        return [this](const QString& path) -> std::optional<ReportPhoto> {
            // The gate works on the last part of the path: "/foto/a.jpg" waits for "a.jpg".
            const QString name = path.section(QLatin1Char('/'), -1);
            std::unique_lock lock(m_mutex);
            // Counted before the wait, so running() includes decodes still blocked at the gate.
            ++m_running;
            m_mostAtOnce = std::max(m_mostAtOnce, m_running);
            m_condition.notify_all();
            // Waiting releases the mutex, which lets other decodes enter and be counted.
            m_condition.wait(lock, [&] { return m_open.count(name) > 0; });
            --m_running;
            if (name.startsWith(QLatin1String("rotta")))
                return std::nullopt;
            ReportPhoto photo;
            photo.id = QUuid::createUuid();
            photo.name = name;
            return photo;
        };
    }
    // Names stay open for good, so a decode that starts later passes without blocking. All waiters
    // are woken because each one waits for its own name.
    void open(const QStringList& names)
    {
        std::lock_guard lock(m_mutex);
        for (const QString& name : names)
            m_open.insert(name);
        m_condition.notify_all();
    }
    int running() const
    {
        std::lock_guard lock(m_mutex);
        return m_running;
    }
    int mostAtOnce() const
    {
        std::lock_guard lock(m_mutex);
        return m_mostAtOnce;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::set<QString> m_open;
    int m_running = 0;
    int m_mostAtOnce = 0;
};

QStringList names(const std::vector<ReportPhoto>& photos)
{
    QStringList list;
    for (const ReportPhoto& photo : photos)
        list << photo.name;
    return list;
}

// The decoder outlives the intake, which waits for its workers.
struct Intake {
    GatedDecoder decoder;
    int changes = 0;
    // Declared last, so it is destroyed first, while the decoder its workers use still exists.
    PhotoIntake intake{[this] { ++changes; }, decoder.function()};
    // Runs before the members are destroyed. It opens every name used in these tests, otherwise a
    // test that ends early would leave decodes blocked and the intake waiting for them forever. A
    // new file name belongs in this list too.
    ~Intake() { decoder.open({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "rotta1.jpg", "rotta2.jpg"}); }
};

} // namespace

TEST(PhotoIntake, HandsPicturesBackInTheChosenOrderWhateverFinishesFirst)
{
    Intake t;
    t.intake.add({"/foto/a.jpg", "/foto/b.jpg", "/foto/c.jpg"});
    EXPECT_EQ(t.intake.progress(), (PhotoIntakeProgress{0, 3}));

    t.decoder.open({"c.jpg", "b.jpg"});
    WAIT_UNTIL(t.intake.progress() == (PhotoIntakeProgress{2, 3}));
    EXPECT_TRUE(t.intake.takeReady().empty()) << "b and c wait for a";

    t.decoder.open({"a.jpg"});
    // Progress becomes empty once everything queued is done; the finished pictures stay until they
    // are taken.
    WAIT_UNTIL(!t.intake.progress());
    EXPECT_EQ(names(t.intake.takeReady()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_TRUE(t.intake.takeReady().empty());
    EXPECT_TRUE(t.intake.takeUnreadable().isEmpty());
}

TEST(PhotoIntake, ReducesSeveralPicturesAtOnce)
{
    Intake t;
    t.intake.add({"/foto/a.jpg", "/foto/b.jpg", "/foto/c.jpg", "/foto/d.jpg"});
    // Nothing is released yet: the decodes running together prove the parallel work.
    WAIT_UNTIL(t.decoder.running() >= 2);
    t.decoder.open({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    WAIT_UNTIL(!t.intake.progress());
    EXPECT_GE(t.decoder.mostAtOnce(), 2);
    EXPECT_EQ(names(t.intake.takeReady()), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

TEST(PhotoIntake, UnreadablePicturesAreNamedOnceEverythingQueuedIsDone)
{
    Intake t;
    t.intake.add({"/foto/a.jpg", "/foto/rotta1.jpg"});
    // Joins the batch still running, so the total grows to 4.
    t.intake.add({"/altro/rotta2.jpg", "/altro/b.jpg"});
    EXPECT_EQ(t.intake.progress(), (PhotoIntakeProgress{0, 4}));

    t.decoder.open({"a.jpg", "rotta1.jpg"});
    // An unreadable picture counts as done: a.jpg and rotta1.jpg make 2 of 4.
    WAIT_UNTIL(t.intake.progress() == (PhotoIntakeProgress{2, 4}));
    EXPECT_EQ(names(t.intake.takeReady()), QStringList({"a.jpg"}));
    EXPECT_TRUE(t.intake.takeUnreadable().isEmpty()) << "the second batch is still running";

    t.decoder.open({"rotta2.jpg", "b.jpg"});
    WAIT_UNTIL(!t.intake.progress());
    EXPECT_EQ(names(t.intake.takeReady()), QStringList({"b.jpg"}));
    EXPECT_EQ(t.intake.takeUnreadable(), QStringList({"rotta1.jpg", "rotta2.jpg"}));
    EXPECT_TRUE(t.intake.takeUnreadable().isEmpty());
}

TEST(PhotoIntake, CancelDropsEverythingQueuedAndTheNextBatchStartsAfresh)
{
    Intake t;
    t.intake.add({"/foto/a.jpg", "/foto/rotta1.jpg"});
    t.intake.cancel();
    EXPECT_FALSE(t.intake.progress());
    t.intake.add({"/foto/b.jpg"});
    // The count restarts at 0 of 1; the two cancelled pictures are not included.
    EXPECT_EQ(t.intake.progress(), (PhotoIntakeProgress{0, 1}));

    t.decoder.open({"a.jpg", "rotta1.jpg", "b.jpg"});
    WAIT_UNTIL(!t.intake.progress());
    // Let the dropped decodes report too: they must change nothing.
    WAIT_UNTIL(t.decoder.running() == 0);
    // running() drops before the decoder returns, so late results get a little time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(names(t.intake.takeReady()), QStringList({"b.jpg"}));
    EXPECT_TRUE(t.intake.takeUnreadable().isEmpty());
}

TEST(ModelPhotos, ANewInspectionDropsThePhotosStillBeingAdded)
{
    TempTree files;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = files.path(QStringLiteral("foto.png"));
    ASSERT_TRUE(picture.save(path));
    // Plain text under a picture's name, which cannot be decoded.
    const QString broken = files.write(QStringLiteral("rotta.jpg"), "non sono una foto\n");

    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    model.addPhotos({path, broken});
    EXPECT_EQ(model.photoIntake(), (PhotoIntakeProgress{0, 2}));
    model.startNewRodad();
    EXPECT_FALSE(model.photoIntake());
    WAIT_UNTIL(model.snapshot());
    // Leaves time for the dropped decodes to finish. Neither the good photo nor an error about the
    // broken one may then appear.
    QTest::qWait(200);
    EXPECT_TRUE(model.photos().empty());
    EXPECT_FALSE(model.errorMessage());
}
