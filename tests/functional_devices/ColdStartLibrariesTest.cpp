// The program's first window loads none of the media libraries (they come with the media
// module at the first speaker, microphone or camera test), offscreen and on an X server of
// the test's own, where the window also asks for its icon as it is created.
#include "support/PrivateXServer.h"
#include "support/ProgramProfile.h"

#include <QByteArrayList>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FirstFrame {
    bool painted = false;
    QStringList libraries;
    QString log;
};

// Starts the program with a throw-away home, lets the first-frame probe list what is
// mapped once its window has been painted, and reads the list back. With a display, the
// program draws on that X server.
FirstFrame startToFirstFrame(const QString& display = {})
{
    FirstFrame frame;
    QTemporaryDir home;
    if (!home.isValid())
        return frame;
    QProcessEnvironment environment = throwAwayProfile(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RODAD_FIRST_FRAME_PROBE));
    environment.insert(QStringLiteral("RODAD_FIRST_FRAME_FD"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(RODAD_PROGRAM), {});
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
    }
    const QByteArray output = program.readAllStandardOutput();
    frame.log = QString::fromLocal8Bit(program.readAllStandardError().right(2000));
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("RESULT "))
            frame.painted = true;
        else if (line.startsWith("LIBRARY "))
            frame.libraries << QString::fromLocal8Bit(line.mid(8));
    }
    return frame;
}

QStringList mediaLibraries(const FirstFrame& frame)
{
    return frame.libraries.filter(QRegularExpression(
        QStringLiteral("/(libQt6Multimedia[^/]*|libgst[^/]*|libpulse[^/]*|librodad-media)\\.so")));
}

} // namespace

TEST(ColdStart, FirstWindowMapsNoMediaLibrary)
{
    const FirstFrame frame = startToFirstFrame();
    ASSERT_TRUE(frame.painted) << frame.log.toStdString();
    // The list is the real one: the window's own libraries are in it.
    EXPECT_TRUE(frame.libraries.filter(QRegularExpression(QStringLiteral("/libQt6Widgets\\.so"))).size() == 1)
        << frame.libraries.join(QLatin1Char('\n')).toStdString();
    const QStringList media = mediaLibraries(frame);
    EXPECT_TRUE(media.isEmpty()) << media.join(QLatin1Char('\n')).toStdString();
}

// On X11 the window's icon is read before the first frame: as pictures named PNG, not by
// Qt's format guessing, which loads every image plugin with its libraries.
TEST(ColdStart, FirstWindowOnAnXServerMapsNoImagePluginNorMediaLibrary)
{
    PrivateXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << server.log().toStdString();
    const FirstFrame frame = startToFirstFrame(server.display());
    ASSERT_TRUE(frame.painted) << frame.log.toStdString();
    // Really on the X server: its platform plugin is in the list.
    EXPECT_EQ(frame.libraries.filter(QRegularExpression(QStringLiteral("/libqxcb\\.so$"))).size(), 1)
        << frame.libraries.join(QLatin1Char('\n')).toStdString();
    const QStringList plugins = frame.libraries.filter(QStringLiteral("/imageformats/"));
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QLatin1Char('\n')).toStdString();
    const QStringList media = mediaLibraries(frame);
    EXPECT_TRUE(media.isEmpty()) << media.join(QLatin1Char('\n')).toStdString();
}
