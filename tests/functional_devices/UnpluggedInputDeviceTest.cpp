// Runs after the other device tests: Qt's audio client does not come back to a restarted server.
#include "MicTestFixture.h"

using namespace rodad;
using Phase = MicTester::Phase;

namespace {

// A suite of its own, so it runs after every other suite of the program.
class MicInputUnplugged : public MicTestOnPrivateServer {};

} // namespace

TEST_F(MicInputUnplugged, ServerGoneMidRecordingFailsAndLeavesNoFile)
{
    audioServer().feedMicrophone(1000, 0.5, 12);
    pressRecord();
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::recording; }, 30000));
    spinUntil([] { return false; }, 1000);
    audioServer().stop();
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::failed; }, 30000))
        << "phase " << int(view->tester().phase());
    EXPECT_TRUE(showsText(*view,
                          QStringLiteral("Non è stato possibile registrare. Il microfono potrebbe non funzionare.")));
    EXPECT_FALSE(QFileInfo::exists(view->tester().filePath()));
    QString error;
    ASSERT_TRUE(audioServer().start(&error)) << error.toStdString();
}
