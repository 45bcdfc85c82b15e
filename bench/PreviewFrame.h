#pragma once

// Waiting for the frame in which the report page's preview shows a new document.
#include "report/ReportPreview.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

// Ends a loop once a page of the preview has been painted after the preview took a
// document beyond the given build count. The loop is left on a queued call, so the frame's
// flush, which follows its paint events in the same turn, is done by then.
class PreviewFrame final : public QObject {
public:
    PreviewFrame(QEventLoop& loop, const rodad::ReportPreview* preview, int afterBuild)
        : m_loop(loop), m_preview(preview), m_afterBuild(afterBuild)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done && watched->parent() == m_preview
            && m_preview->buildCount() > m_afterBuild) {
            m_done = true;
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
    const rodad::ReportPreview* m_preview;
    int m_afterBuild;
    bool m_done = false;
};

// Watches for that frame from its making, so that a frame painted while the event that
// causes it is still being delivered counts too.
class PreviewFrameWait {
public:
    PreviewFrameWait(const rodad::ReportPreview* preview, int afterBuild) : m_watcher(m_loop, preview, afterBuild)
    {
        qApp->installEventFilter(&m_watcher);
    }
    ~PreviewFrameWait() { qApp->removeEventFilter(&m_watcher); }

    // Runs the event loop until that frame; false when none came within 30 s.
    bool wait()
    {
        QTimer::singleShot(30000, &m_loop, [this] { m_loop.exit(1); });
        return m_loop.exec() == 0;
    }

private:
    QEventLoop m_loop;
    PreviewFrame m_watcher;
};

inline bool untilPreviewPainted(const rodad::ReportPreview* preview, int afterBuild)
{
    return PreviewFrameWait(preview, afterBuild).wait();
}
