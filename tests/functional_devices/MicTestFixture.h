#pragma once

#include "PrivateAudioServer.h"

#include "app/components/CapsuleButton.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Runs the event loop until the condition holds or the time is up. Bounds are long: they
// end at the event, and only a fault runs them out.
inline bool spinUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline bool showsText(QWidget& view, const QString& text)
{
    for (auto* label : view.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

// A view on the real tester, with the phases it went through and the size the file had
// while it played.
class MicTestOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
        view = std::make_unique<rodad::MicTestView>();
        view->resize(752, 160);
        view->show();
        QObject::connect(&view->tester(), &rodad::MicTester::changed, [this] {
            // The phases it went through after the first, idle one.
            const rodad::MicTester::Phase phase = view->tester().phase();
            if (phase != (phases.empty() ? rodad::MicTester::Phase::idle : phases.back()))
                phases.push_back(phase);
            if (phase == rodad::MicTester::Phase::playing)
                sizeWhilePlaying = QFileInfo(view->tester().filePath()).size();
        });
    }

    void TearDown() override { audioServer().stopFeed(); }

    void pressRecord()
    {
        rodad::CapsuleButton* record = view->findChild<rodad::CapsuleButton*>();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->text(), QStringLiteral("Registra 4 secondi"));
        ASSERT_TRUE(record->isVisible());
        // The button waits, disabled, while the recorder is set up.
        ASSERT_TRUE(spinUntil([record] { return record->isEnabled(); }, 60000));
        record->click();
    }

    bool runToIdle()
    {
        return spinUntil(
            [this] { return phases.size() >= 3 || view->tester().phase() == rodad::MicTester::Phase::failed; }, 90000);
    }

    std::unique_ptr<rodad::MicTestView> view;
    std::vector<rodad::MicTester::Phase> phases;
    qint64 sizeWhilePlaying = -1;
};

