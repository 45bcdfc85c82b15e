#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <pthread.h>

using namespace rodad;

// Each signal, even one delivered to another thread, ends up as one call on the main
// thread through the event loop; the handlers stay in place for the next one.
TEST(TerminationSignals, EachEndsUpOnTheMainThread)
{
    QObject context;
    int calls = 0;
    bool onMainThread = true;
    ASSERT_TRUE(endOnTerminationSignals(&context, [&] {
        ++calls;
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }));
    EXPECT_FALSE(endOnTerminationSignals(&context, [] {})) << "once per process";

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int before = calls;
        // Raised from a thread of its own: the handler must not touch Qt.
        QThread* sender = QThread::create([signal] { ::raise(signal); });
        sender->start();
        sender->wait();
        delete sender;
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > before; }, 30000));
        EXPECT_EQ(calls, before + 1);
    }
    EXPECT_TRUE(onMainThread);
}
