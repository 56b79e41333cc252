#pragma once
// The waits of the router memory roads, in milliseconds. The defaults are what a router card needs over a real
// line; tests shrink them. Every wait of these roads is bounded: where a router may keep a transfer waiting
// forever (silence while a block is outstanding, an unanswered header record), a count of fruitless tries ends
// it as a failure.

#include <functional>

namespace links {

struct RouterLinkWaits
{
    int pollReply = 120;   // ".*A", ".*C", ".#56" of the block download
    int blockReply = 500;  // block, write and verification answers
    int verifyDelay = 500; // before the first verification request
    int ack = 50;          // ".#01", ".#56", ".#00", ".#2" and legacy record echoes
    int notice = 200;      // on-line change notices
    int noticeShort = 50;  // the source mnemonic notice
    int settle = 100;      // pauses around connecting
    int drain = 5;         // reads that empty the input after connecting
    int drainLegacy = 10;  // reads that empty the input before legacy records
    int stallLimit = 40;   // reply time-outs in a row while a block is outstanding before giving up
    int headerRead = -1;   // header read time-out; -1: the reply length, as the router expects

    // Lets the user interface process its pending messages; nothing when there is no window system.
    std::function<void()> pump;
    void Pump() const
    {
        if (pump) pump();
    }
};

// Sleeps for the given milliseconds.
void DownloadSleep(int ms);

} // namespace links
