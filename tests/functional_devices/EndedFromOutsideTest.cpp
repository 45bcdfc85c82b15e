// The real program, ended by a termination signal with the microphone sheet open after a
// recording, ends as by its quit command: the recording and its folder are gone.
#include "PrivateAudioServer.h"

#include "app/LegalDocument.h"
#include "support/ProgramProfile.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A pattern match, so a test can find the folder without knowing the variable end of its name.
// Files and hidden entries match too, and a directory that does not exist gives an empty list.
QStringList recordingFolders(const QString& temporary)
{
    return QDir(temporary).entryList({QStringLiteral("vexo-rodad-*")}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

TEST(EndedFromOutside, TerminationSignalWithTheMicrophoneSheetOpenLeavesNoRecording)
{
    ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
    // Two minutes of tone, far longer than a recording, so that the input still carries sound
    // after a slow start of the program.
    audioServer().feedMicrophone(1000, 0.5, 120);

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = throwAwayProfile(home);
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("tmp")));
    // A temporary directory of its own: whatever matches there later can only come from this run.
    const QString temporary = home.filePath(QStringLiteral("tmp"));
    // The agreement already accepted: its sheet would stand before the window.
    QDir(home.filePath(QStringLiteral("config"))).mkdir(QStringLiteral("Vexo Tech Lab"));
    QFile settings(home.filePath(QStringLiteral("config/Vexo Tech Lab/Vexo Rodad.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The version is the program's own constant, so the stored acceptance still matches when that
    // constant changes.
    settings.write(QByteArray("[General]\nlegal.eulaAcceptedVersion=") + rodad::kAcceptedLegalVersion + "\n");
    // Closed before the program starts, so that the buffered text is on disk when it is read.
    settings.close();

    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RODAD_MIC_SHEET_DRIVER));
    environment.insert(QStringLiteral("RODAD_DRIVE_MIC_SHEET"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(RODAD_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000));

    QByteArray output;
    // The output is gathered across reads because READY may arrive in pieces. The wait gives up
    // after 90 seconds without output, or when the program ends.
    while (!output.contains("READY") && program.state() == QProcess::Running && program.waitForReadyRead(90000))
        output += program.readAllStandardOutput();
    if (!output.contains("READY")) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the driver stopped at: " << output.toStdString()
               << program.readAllStandardError().right(3000).toStdString();
    }
    // The recording is there, in a folder of its own, while the sheet is open.
    const QStringList before = recordingFolders(temporary);
    ASSERT_EQ(before.size(), 1) << before.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(QFile::exists(temporary + QLatin1Char('/') + before.front() + QStringLiteral("/vexocheck-microfono.m4a")));

    // A result of 0 means only that the signal was delivered; the end is awaited separately.
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const bool ended = program.waitForFinished(60000);
    // A program that hangs is killed before the assertion below leaves the test, and the result
    // noted first still makes it fail.
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << program.readAllStandardError().right(3000).toStdString();
    // Death by an unhandled SIGTERM would count as CrashExit, so NormalExit shows that the program
    // left by its own exit path.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().right(3000).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    // Checked while the temporary home still exists, since its removal would take any leftover
    // with it.
    EXPECT_EQ(recordingFolders(temporary), QStringList());
    audioServer().stopFeed();
}
