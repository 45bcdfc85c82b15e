#pragma once

#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <vector>

namespace rodad {

// Holds the widget its builder makes and builds it again whenever a followed signal
// fires, so that a part of a page follows the model. A builder may return nullptr
// (nothing to show); the slot then takes no space.
class LiveSlot : public QWidget {
    Q_OBJECT
public:
    explicit LiveSlot(std::function<QWidget*()> build, QWidget* parent = nullptr);

    template <typename Sender, typename Signal>
    void follow(Sender* sender, Signal signal)
    {
        m_connections.push_back(connect(sender, signal, this, &LiveSlot::refresh));
    }

    // A slot covering the whole of owner, for a page that is built as a whole. Owner gets
    // no layout: the page takes the size it is given, and nothing asks the size its
    // whole content would like (which means laying all of it out once more).
    static LiveSlot* fill(QWidget* owner, std::function<QWidget*()> build);

    // Replaces the content with a new build. The old content goes at the next turn of
    // the event loop, so a button inside it may safely be the cause of the refresh.
    void refresh();
    // Follows nothing any more; the content stays as it is.
    void stop();
    QWidget* content() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LiveSlot(std::function<QWidget*()> build, QWidget* owner, bool fills);
    void place(QWidget* content);

    bool m_fills = false;
    std::function<QWidget*()> m_build;
    QWidget* m_content = nullptr;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace rodad
