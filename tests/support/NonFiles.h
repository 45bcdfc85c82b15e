#pragma once

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Things that sit where a regular file is expected: a FIFO no one ever writes to
// (opening or reading it blocks), and a link to an endless device.
inline QString makeFifo(const TempTree& tree, const QString& relative)
{
    const QString full = tree.path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    if (::mkfifo(QFile::encodeName(full).constData(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO at " + full.toStdString());
    return full;
}

inline QString linkToEndlessDevice(const TempTree& tree, const QString& relative)
{
    const QString full = tree.path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    if (!QFile::link(QStringLiteral("/dev/zero"), full))
        throw std::runtime_error("cannot link " + full.toStdString());
    return full;
}

// Runs work on its own thread and returns its result. A reader stuck on the FIFO makes
// the test fail after half a minute instead of hanging: the FIFO's writing end is then
// opened and closed until the reader sees its end and the thread can be joined.
template <class Work>
auto returnsWithoutBlocking(const QString& fifo, Work work) -> decltype(work())
{
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    std::thread thread(std::move(task));
    if (result.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
        ADD_FAILURE() << "still blocked on " << fifo.toStdString() << " after 30 s";
        const QByteArray name = QFile::encodeName(fifo);
        while (result.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    }
    thread.join();
    return result.get();
}
