#pragma once

#include "engine/ReportPhoto.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace rodad {

// How far the pictures being added have got.
struct PhotoIntakeProgress {
    int done = 0;
    int total = 0;

    bool operator==(const PhotoIntakeProgress&) const = default;
};

// Reduces the chosen pictures on worker threads, several at once, and hands them back on
// the owner's thread in the order they were chosen: a picture waits for the ones before it.
// Lives on the main thread; the workers get only the path and the decoder.
class PhotoIntake : public QObject {
    Q_OBJECT
public:
    using Decoder = std::function<ReportPhotoResult(const QString& path)>;

    // changed is called on the owner's thread whenever there is something to take or the
    // progress moved.
    explicit PhotoIntake(std::function<void()> changed, Decoder decode = readReportPhoto,
                         QObject* parent = nullptr);
    // Drops the pictures not yet started and waits for the ones being reduced.
    ~PhotoIntake() override;

    // Queues the pictures after any still being added.
    void add(const QStringList& paths);
    // Forgets everything queued; results of pictures already being reduced are dropped.
    void cancel();

    // None when nothing is being added.
    std::optional<PhotoIntakeProgress> progress() const;
    // The pictures ready in chosen order since the last call.
    std::vector<ReportPhoto> takeReady();
    // Once everything queued is done: the file names that could not be read, in chosen order.
    QStringList takeUnreadable();
    // The same for the pictures refused only for their size.
    QStringList takeTooLarge();

private:
    struct Slot {
        QString name;
        bool done = false;
        ReportPhotoResult result;
    };

    void finish(std::uint64_t generation, std::uint64_t sequence, ReportPhotoResult result);

    std::function<void()> m_changed;
    Decoder m_decode;
    std::deque<Slot> m_slots;          // not yet handed back, in chosen order
    std::uint64_t m_firstSequence = 0; // sequence number of m_slots.front()
    std::uint64_t m_generation = 0;
    int m_done = 0;
    int m_total = 0;
    std::vector<ReportPhoto> m_ready;
    QStringList m_unreadable;
    QStringList m_tooLarge;
    QStringList m_finishedUnreadable;
    QStringList m_finishedTooLarge;

    // Last member: destroyed first.
    QThreadPool m_pool;
};

} // namespace rodad
