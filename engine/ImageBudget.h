#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace rodad {

// Memory that image decodes may hold at once, across every thread that decodes: each
// decode reserves its peak, told by the file's headers, before it starts, and waits while
// the others hold too much of it. A decode needing more than the whole budget is refused.
class ImageBudget {
public:
    explicit ImageBudget(qint64 bytes);
    ImageBudget(const ImageBudget&) = delete;
    ImageBudget& operator=(const ImageBudget&) = delete;

    // The budget of every photo and logo decode: 256 MB.
    static ImageBudget& shared();

    // Held bytes, given back when it ends.
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

    private:
        friend class ImageBudget;
        Reservation(ImageBudget& budget, qint64 bytes) : m_budget(&budget), m_bytes(bytes) {}
        ImageBudget* m_budget;
        qint64 m_bytes;
    };

    // Waits until the bytes are free; none at once when they are more than the budget.
    std::optional<Reservation> reserve(qint64 bytes);

    qint64 total() const { return m_total; }
    qint64 held() const;
    // The most held at once so far.
    qint64 peak() const;
    // Decodes waiting for room now.
    int waiting() const;

private:
    void release(qint64 bytes);

    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_held = 0;
    qint64 m_peak = 0;
    int m_waiting = 0;
};

} // namespace rodad
