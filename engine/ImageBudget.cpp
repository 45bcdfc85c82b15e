/*
 * Counts the bytes held by running decodes under one mutex. reserve blocks until its share fits
 * and hands back a Reservation, whose destructor calls release, which in turn wakes the waiting
 * threads.
 */
#include "engine/ImageBudget.h"

#include <algorithm>
#include <utility>

namespace rodad {

ImageBudget::ImageBudget(qint64 bytes) : m_total(bytes) {}

ImageBudget& ImageBudget::shared()
{
    static ImageBudget budget(256LL * 1024 * 1024);
    return budget;
}

// The moved-from reservation loses its budget pointer, so the bytes are given back once.
ImageBudget::Reservation::Reservation(Reservation&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(other.m_bytes)
{
}

ImageBudget::Reservation::~Reservation()
{
    if (m_budget)
        m_budget->release(m_bytes);
}

std::optional<ImageBudget::Reservation> ImageBudget::reserve(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    if (bytes > m_total)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    m_freed.wait(lock, [&] { return m_held + bytes <= m_total; });
    --m_waiting;
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
    return Reservation(*this, bytes);
}

void ImageBudget::release(qint64 bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_held -= bytes;
    }
    // Waiters need different amounts, so all are woken: one may fit where another does not.
    m_freed.notify_all();
}

qint64 ImageBudget::held() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

qint64 ImageBudget::peak() const
{
    const std::lock_guard lock(m_mutex);
    return m_peak;
}

int ImageBudget::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

} // namespace rodad
