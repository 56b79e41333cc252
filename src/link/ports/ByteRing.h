#pragma once
// A locked circular byte buffer between a port's reader thread and the user-interface thread. One cell always
// stays free, so a ring of n cells holds at most n - 1 bytes.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace links {

class CByteRing
{
public:
    explicit CByteRing(int capacity = 4096);
    CByteRing(const CByteRing&) = delete;
    CByteRing& operator=(const CByteRing&) = delete;

    // 0 when stored, -1 when the ring is full (nothing stored).
    int Put(unsigned char byte);
    // The next byte (0..255), or -1 when the ring is empty.
    int Get();
    int GetCount() const;
    bool IsFull() const;
    bool IsEmpty() const;
    void Clear();
    int GetCapacity() const { return m_capacity; }

    // Blocks until a byte is held or the time is up; true when a byte is held. Lets readers wait without
    // spinning while keeping their time budgets.
    bool WaitForData(std::chrono::milliseconds timeout) const;

private:
    int CountLocked() const;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_dataArrived;
    int m_write = 0;
    int m_read = 0;
    std::vector<unsigned char> m_storage;
    int m_capacity;
    int m_last;
};

} // namespace links
