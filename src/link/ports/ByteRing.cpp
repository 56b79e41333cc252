/*
 * Implements CByteRing with two indices under one mutex. Put advances the write index and wakes
 * waiters, Get advances the read index, and equal indices mean the ring is empty.
 */
#include "link/ports/ByteRing.h"

namespace links {

// Capacities below 2 become 2. Both indices wrap after m_last, so cells 0 to capacity-1 are used.
CByteRing::CByteRing(int capacity)
    : m_storage(static_cast<size_t>(capacity < 2 ? 2 : capacity) + 1), m_capacity(capacity < 2 ? 2 : capacity),
      m_last(m_capacity - 1)
{
}

int CByteRing::CountLocked() const
{
    // Example: with capacity 8, read 6 and write 2, the count is 8 - 6 + 2 = 4 bytes.
    return m_write >= m_read ? m_write - m_read : m_capacity - m_read + m_write;
}

int CByteRing::Put(unsigned char byte)
{
    {
        std::lock_guard lock(m_lock);
        // Refusing at capacity - 1 keeps the write index from reaching the read index, which would
        // look empty.
        if (CountLocked() >= m_capacity - 1) return -1;
        m_storage[static_cast<size_t>(m_write)] = byte;
        m_write = m_write == m_last ? 0 : m_write + 1;
    }
    m_dataArrived.notify_all();
    return 0;
}

int CByteRing::Get()
{
    std::lock_guard lock(m_lock);
    if (m_write == m_read) return -1;
    int byte = m_storage[static_cast<size_t>(m_read)];
    m_read = m_read == m_last ? 0 : m_read + 1;
    return byte;
}

int CByteRing::GetCount() const
{
    std::lock_guard lock(m_lock);
    return CountLocked();
}

bool CByteRing::IsFull() const
{
    std::lock_guard lock(m_lock);
    return CountLocked() >= m_capacity - 1;
}

bool CByteRing::IsEmpty() const
{
    std::lock_guard lock(m_lock);
    return CountLocked() == 0;
}

void CByteRing::Clear()
{
    std::lock_guard lock(m_lock);
    m_write = 0;
    m_read = 0;
}

bool CByteRing::WaitForData(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_lock);
    // The predicate returns at once when data is already held, and it ignores spurious wakeups.
    return m_dataArrived.wait_for(lock, timeout, [this] { return m_write != m_read; });
}

} // namespace links
