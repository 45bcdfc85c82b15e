#pragma once

// Helpers for the views of the wireless, ports and charging tests: what a person sees,
// and probes whose reads a test releases one by one.

#include "app/components/ProgressSpinner.h"
#include "support/Eventually.h"

#include <QLabel>
#include <QList>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace rodad::viewtest {

// The texts a person sees in the view, top to bottom, left to right.
inline QStringList visibleTexts(const QWidget& view)
{
    QList<QLabel*> labels;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && !label->text().isEmpty())
            labels << label;
    }
    std::stable_sort(labels.begin(), labels.end(), [&view](QLabel* a, QLabel* b) {
        const QPoint pa = a->mapTo(&view, QPoint()), pb = b->mapTo(&view, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    return texts;
}

inline bool spinnerShown(const QWidget& view)
{
    for (ProgressSpinner* spinner : view.findChildren<ProgressSpinner*>()) {
        if (spinner->isVisibleTo(&view))
            return true;
    }
    return false;
}

// A probe whose calls each wait for their own release, so a test decides the finishing order.
template <typename T>
class GatedProbe {
public:
    explicit GatedProbe(QList<T> answers) : m_state(std::make_shared<State>())
    {
        m_state->answers = std::move(answers);
    }
    ~GatedProbe()
    {
        for (QSemaphore& gate : m_state->gates)
            gate.release(1000);
        QThreadPool::globalInstance()->waitForDone();
    }

    std::function<T()> function() const
    {
        return [state = m_state] {
            const int call = state->started.fetch_add(1);
            const int atOnce = state->running.fetch_add(1) + 1;
            for (int most = state->mostAtOnce; atOnce > most && !state->mostAtOnce.compare_exchange_weak(most, atOnce);) {
            }
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                state->onMainThread.store(true);
            state->gates[static_cast<size_t>(call)].acquire();
            state->running.fetch_sub(1);
            state->finished.fetch_add(1);
            return state->answers.at(call);
        };
    }
    void release(int call) { m_state->gates[static_cast<size_t>(call)].release(); }
    int started() const { return m_state->started; }
    int finished() const { return m_state->finished; }
    // The most reads that ever ran at the same time, and whether one ran on the main thread.
    int mostAtOnce() const { return m_state->mostAtOnce; }
    bool ranOnMainThread() const { return m_state->onMainThread; }

private:
    struct State {
        QList<T> answers;
        std::array<QSemaphore, 8> gates;
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
        std::atomic<bool> onMainThread{false};
    };
    std::shared_ptr<State> m_state;
};

// Shows the view, presses "Aggiorna" four times while its first read is held, then lets
// that read end: the presses waited for it and start exactly one more, under a spinner.
template <typename T>
void pressFourTimesDuringTheFirstRead(QWidget& view, QAbstractButton& refresh, GatedProbe<T>& probe)
{
    view.show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    for (int press = 0; press < 4; ++press)
        refresh.click();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.started(), 1) << "no second tool alongside the first";
    probe.release(0);
    WAIT_UNTIL_EQ(probe.started(), 2);
    EXPECT_TRUE(spinnerShown(view));
}

} // namespace rodad::viewtest
