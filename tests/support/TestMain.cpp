#include <QApplication>

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Test discovery runs this binary at build time, outside the test environment.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // As G_DEBUG=fatal-criticals: a GLib critical (an object released once too often, a bad
    // argument) ends the test that caused it rather than scrolling past in the log.
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vexo Tech Lab"));
    QApplication::setApplicationName(QStringLiteral("Vexo Rodad"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
