// Several recordings in one run, the file they leave, and an input that goes away.
#include "MicTestFixture.h"
#include "Mp4AudioHeader.h"

#include <QFile>

#include <sys/stat.h>

using namespace rodad;
using Phase = MicTester::Phase;

namespace {

const QString kReceived = QStringLiteral("Segnale ricevuto correttamente.");
const QString kWeak = QStringLiteral("Segnale molto debole: parla più vicino o controlla il microfono.");
const QString kFailed = QStringLiteral("Non è stato possibile registrare. Il microfono potrebbe non funzionare.");

// One opening of the sheet: a new view with a new tester, and the phases it went through.
struct Sheet {
    Sheet()
    {
        view.resize(752, 160);
        view.show();
        QObject::connect(&view.tester(), &MicTester::changed, [this] {
            // The phases it went through after the first, idle one.
            const Phase phase = view.tester().phase();
            if (phase != (phases.empty() ? Phase::idle : phases.back()))
                phases.push_back(phase);
        });
    }

    bool record()
    {
        auto* button = view.findChild<CapsuleButton*>();
        // The button waits, disabled, while the recorder is set up.
        if (!button || !button->isVisible() || !spinUntil([button] { return button->isEnabled(); }, 60000))
            return false;
        button->click();
        return spinUntil([this] { return view.tester().phase() == Phase::recording; }, 20000);
    }

    bool runToEnd()
    {
        return spinUntil(
            [this] {
                const Phase phase = view.tester().phase();
                return phase == Phase::failed || (phase == Phase::idle && phases.size() >= 3);
            },
            30000);
    }

    MicTestView view;
    std::vector<Phase> phases;
};

class MicRecordings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString(); }
    void TearDown() override { audioServer().stopFeed(); }
};

// The recording is mono AAC at 44.1 kHz, four seconds long, in a folder only we can enter.
void expectFourSecondsOfMonoAac(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const auto header = readMp4AudioHeader(file.readAll());
    ASSERT_TRUE(header.has_value()) << "no audio track in " << file.size() << " bytes";
    EXPECT_EQ(header->sampleEntry, QStringLiteral("mp4a"));
    EXPECT_EQ(header->objectType, 0x40);
    EXPECT_EQ(header->audioObjectType, 2);
    EXPECT_EQ(header->entryChannels, 1);
    EXPECT_EQ(header->configChannels, 1);
    EXPECT_EQ(header->entryRate, 44100);
    EXPECT_EQ(header->configRate, 44100);
    EXPECT_NEAR(header->seconds, 4.0, 0.05);

    struct stat folder {};
    ASSERT_EQ(::stat(qPrintable(QFileInfo(path).absolutePath()), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

} // namespace

TEST_F(MicRecordings, ToneSilenceToneInOneRunEachGiveTheirOwnVerdict)
{
    struct Case {
        const char* name;
        bool tone;
        QString verdict;  // empty: no verdict at all
    };
    const Case cases[] = {{"tone", true, kReceived}, {"silence", false, QString()}, {"tone again", true, kReceived}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tone)
            audioServer().feedMicrophone(1000, 0.5, 30);
        else
            audioServer().stopFeed();
        Sheet sheet;
        ASSERT_TRUE(sheet.record());
        // The previous recording's peak is gone as soon as this one starts.
        EXPECT_FALSE(showsText(sheet.view, kReceived));
        ASSERT_TRUE(sheet.runToEnd());

        const std::vector<Phase> expected{Phase::recording, Phase::playing, Phase::idle};
        EXPECT_EQ(sheet.phases, expected);
        const MicTester& tester = sheet.view.tester();
        if (c.verdict.isEmpty()) {
            EXPECT_EQ(tester.peak(), 0);
            EXPECT_FALSE(showsText(sheet.view, kReceived));
            EXPECT_FALSE(showsText(sheet.view, kWeak));
        } else {
            EXPECT_GT(tester.peak(), MicTester::kVerdictThreshold);
            EXPECT_TRUE(showsText(sheet.view, c.verdict));
        }
        expectFourSecondsOfMonoAac(tester.filePath());
    }
}

TEST_F(MicRecordings, InputLostMidRecordingFailsAfterEarlierRecordings)
{
    audioServer().feedMicrophone(1000, 0.5, 60);
    {
        Sheet earlier;
        ASSERT_TRUE(earlier.record());
        ASSERT_TRUE(earlier.runToEnd());
        ASSERT_EQ(earlier.view.tester().phase(), Phase::idle);
    }

    struct Case {
        const char* name;
        std::function<bool()> lose;
        std::function<bool()> restore;
    };
    // Unloaded: the server moves the stream to another source, so samples keep coming.
    // Suspended: the input stays listed but no sample arrives any more.
    const Case cases[] = {
        {"unloaded", [] { return audioServer().unloadInput(); }, [] { return audioServer().reloadInput(); }},
        {"suspended", [] { return audioServer().suspendInput(true); },
         [] { return audioServer().suspendInput(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        ASSERT_TRUE(sheet.record());
        // The tone is on the meter: the input really delivers before it is lost.
        ASSERT_TRUE(spinUntil([&sheet] { return sheet.view.tester().level() > 0.35; }, 10000));
        spinUntil([] { return false; }, 1500);
        ASSERT_EQ(sheet.view.tester().phase(), Phase::recording);
        ASSERT_TRUE(c.lose());
        const bool ended = spinUntil([&sheet] { return sheet.view.tester().phase() != Phase::recording; }, 30000);
        ASSERT_TRUE(c.restore());
        ASSERT_TRUE(ended);

        const std::vector<Phase> expected{Phase::recording, Phase::failed};
        EXPECT_EQ(sheet.phases, expected);
        EXPECT_TRUE(showsText(sheet.view, kFailed));
        EXPECT_FALSE(showsText(sheet.view, kReceived));
        EXPECT_FALSE(sheet.view.findChild<CapsuleButton*>()->isVisible());
        EXPECT_FALSE(QFileInfo::exists(sheet.view.tester().filePath()));
    }
}
