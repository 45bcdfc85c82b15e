#pragma once

// Benchmarks that time something in a fresh process: the benchmarks program started again
// with a variable that registers the child's own benchmark, or a small program of bench/,
// each printing "RESULT <milliseconds>".
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

// A throw-away profile, drawn offscreen: the child reads no settings of the user's.
inline QProcessEnvironment childEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return environment;
}

// The milliseconds a fresh child reports, or none when it failed.
inline std::optional<double> childMilliseconds(QProcess& child, const QString& program, const QStringList& arguments)
{
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(program, arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype at = output.indexOf("RESULT ");
    double elapsed = 0;
    if (at < 0 || std::sscanf(output.constData() + at, "RESULT %lf", &elapsed) != 1)
        return std::nullopt;
    return elapsed;
}

// This benchmarks program started again with the variable set to value (a folder of the
// child's own), running only the named benchmark.
inline std::optional<double> benchmarkChild(const char* variable, const char* benchmark)
{
    const QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = childEnvironment(home);
    environment.insert(QString::fromLatin1(variable), home.path());
    child.setProcessEnvironment(environment);
    return childMilliseconds(child, QStringLiteral("/proc/self/exe"),
                             {QStringLiteral("--benchmark_filter=^") + QLatin1String(benchmark) + QLatin1Char('$')});
}

// Prints a child's result and ends it at once: nothing of the parent's run follows.
[[noreturn]] inline void endChild(double milliseconds, bool done)
{
    std::printf("RESULT %f\n", milliseconds);
    std::fflush(stdout);
    std::_Exit(done ? 0 : 3);
}
