/*
 * Decodes picture files on a private thread pool and gives the results back in the order the files
 * were chosen. add opens one slot per path and starts one job; a watcher brings each result to
 * finish, which fills the slot and releases the finished run at the front into the ready and
 * refused lists. The callback then tells the owner to collect them with the take methods. Slots,
 * counters and lists are touched on the owner's thread only, so they need no lock.
 */
#include "engine/PhotoIntake.h"

#include "platform/FreedMemory.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <utility>

namespace rodad {

PhotoIntake::PhotoIntake(std::function<void()> changed, Decoder decode, QObject* parent)
    : QObject(parent), m_changed(std::move(changed)), m_decode(std::move(decode))
{
    limitAllocatorPools();
    // At least two workers even where only one core is reported, so one slow picture does not hold
    // up the decoding of the next.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

PhotoIntake::~PhotoIntake()
{
    // Removes jobs that have not started; without this, waitForDone would first decode the whole
    // queue.
    m_pool.clear();
    m_pool.waitForDone();
}

void PhotoIntake::add(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    for (const QString& path : paths) {
        // A slot's index is its sequence minus m_firstSequence: with m_firstSequence at 5 and
        // three slots waiting, the next picture gets 8 and sits at index 3.
        const std::uint64_t sequence = m_firstSequence + m_slots.size();
        m_slots.push_back({QFileInfo(path).fileName(), false, ReportPhotoResult()});
        ++m_total;
        auto* watcher = new QFutureWatcher<ReportPhotoResult>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, sequence, generation = m_generation] {
            watcher->deleteLater();
            finish(generation, sequence, watcher->future().takeResult());
        });
        watcher->setFuture(QtConcurrent::run(&m_pool, m_decode, path));
    }
    if (m_changed)
        m_changed();
}

void PhotoIntake::cancel()
{
    // Pictures already queued finish on their own; their results no longer count.
    ++m_generation;
    // Moves past the dropped slots, so a sequence number is not given out twice.
    m_firstSequence += m_slots.size();
    m_slots.clear();
    m_ready.clear();
    m_unreadable.clear();
    m_tooLarge.clear();
    m_done = 0;
    m_total = 0;
}

void PhotoIntake::finish(std::uint64_t generation, std::uint64_t sequence, ReportPhotoResult result)
{
    // Must come before the lookup: for a dropped picture the unsigned subtraction below could wrap
    // round to a huge index.
    if (generation != m_generation || sequence < m_firstSequence)
        return;
    Slot& slot = m_slots.at(static_cast<size_t>(sequence - m_firstSequence));
    slot.done = true;
    slot.result = std::move(result);
    ++m_done;
    // Hand back the run of finished pictures at the front, keeping the chosen order.
    while (!m_slots.empty() && m_slots.front().done) {
        // If picture 1 finishes before picture 0, nothing is released; when 0 finishes, both leave
        // in one pass and a pending picture 2 stops the loop.
        Slot& front = m_slots.front();
        if (front.result.photo)
            m_ready.push_back(std::move(*front.result.photo));
        else if (front.result.refusal == ImageRefusal::tooLarge)
            m_tooLarge << front.name;
        else
            m_unreadable << front.name;
        m_slots.pop_front();
        ++m_firstSequence;
    }
    if (m_slots.empty()) {
        // Refused names become visible only here, so the owner gets them together once the queue
        // is empty.
        m_finishedUnreadable << m_unreadable;
        m_finishedTooLarge << m_tooLarge;
        m_unreadable.clear();
        m_tooLarge.clear();
        m_done = 0;
        m_total = 0;
        // The decoders' buffers are freed by now; what their threads' pools kept goes back.
        returnFreedMemory();
    }
    if (m_changed)
        m_changed();
}

std::optional<PhotoIntakeProgress> PhotoIntake::progress() const
{
    if (m_total == 0)
        return std::nullopt;
    return PhotoIntakeProgress{m_done, m_total};
}

std::vector<ReportPhoto> PhotoIntake::takeReady()
{
    return std::exchange(m_ready, {});
}

QStringList PhotoIntake::takeUnreadable()
{
    return std::exchange(m_finishedUnreadable, {});
}

QStringList PhotoIntake::takeTooLarge()
{
    return std::exchange(m_finishedTooLarge, {});
}

} // namespace rodad
