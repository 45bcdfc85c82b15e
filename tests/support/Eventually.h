#pragma once

#include <QTest>

#include <gtest/gtest.h>

// How long a test waits for what happens by itself (a thread, a timer, a bus). Long: the
// wait ends at the event, and only a fault runs it out, so a busy machine cannot fail it.
inline constexpr int kEventuallyMs = 60000;

// Runs the event loop until the condition holds; fails the test and returns when it does
// not within the bound. (Qt's QTRY_ macros report to a Qt test run, which these tests
// are not: their failures would go unnoticed.)
#define WAIT_UNTIL(condition) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, kEventuallyMs)) << #condition

// The same for a value that should come to equal another; a failure shows both.
#define WAIT_UNTIL_EQ(actual, expected)                                                     \
    do {                                                                                    \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, kEventuallyMs); \
        ASSERT_EQ(actual, expected);                                                        \
    } while (false)
