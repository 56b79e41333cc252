#pragma once
// The network addresses of a Kry router as its address dialogs edit them, without the windows:
// - the card address table: an IPv4 address per card position of up to four frames (frame blocks of 74 positions;
//   positions 73 and 74 are the frame controllers), shown in the layout of the router's frame type;
// - up to 32 additional SNMP devices, each with a description and an address on each of two networks.
// Both keep a working copy and write the frame only on Store.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CFrame;
}

namespace families {

// A decimal number typed in a field, or -1 for text that is not one.
int KryReadNumber(const std::string& text);

// The card layouts: 0 "KRY26" (4 frames, 74 rows), 1 "KRY16" (1 frame, 42 rows), 2 "KRY10" (1 frame, 25 rows).
struct KryCardLayout
{
    int frames = 0;
    std::vector<std::string> rowLabels;
};
KryCardLayout KryCardLayoutFor(int frameType);
// The working-copy index of a frame-table position 0..73 of a layout.
int KryPositionIndex(int frameType, int position);

// The address text "%d.%d.%d.%d" and its reverse (false for text that is not a valid address).
std::string KryIpText(const std::array<uint8_t, 4>& address);
bool KryParseIp(const std::string& text, std::array<uint8_t, 4>& address);

class CKryCardAddressModel
{
public:
    // Each frame block keeps room for the highest index the KRY10 layout maps to, so that no block's addresses
    // reach into the next one.
    static constexpr int kBlockRoom = 114;
    static constexpr int kPositions = 74;

    // Loads the working copy from the frame in the given layout.
    void Load(const model::CFrame& frame, int frameType);
    void Store(model::CFrame& frame) const;

    int FrameType() const { return m_frameType; }
    // Grid cell (row, column from 1): the address of working-copy entry (column - 1, row - 1).
    std::string CellText(int row, int column) const;
    // Takes a typed address; false (the cell keeps its text) for an invalid address or a cell outside the grid.
    bool SetCell(int row, int column, const std::string& text);
    // The "Set" range fill: empty text when done (or nothing to do), else the message to show.
    std::string SetRange(const std::string& frameText, const std::string& fromText, const std::string& toText,
                         const std::string& baseIp);

private:
    int m_frameType = 0;
    std::array<std::array<std::array<uint8_t, 4>, kBlockRoom>, 4> m_copy{};
};

// The frame-controller addresses offered for a download: block 1 positions 73 and 74, then block 2's, each
// "%d.%d.%d.%d", skipping addresses that are all zero.
std::vector<std::string> KryFrameControllerAddresses(const model::CFrame& frame);

class CKrySnmpDeviceModel
{
public:
    static constexpr int kRows = 32;
    struct Row
    {
        std::string description;
        std::string network1;
        std::string network2;
    };

    void Load(const model::CFrame& frame);
    // Writes the rows into the frame's device records. Communities a device already has stay; a device without
    // them takes the profile's "SNMP" "Device Read Community" / "Device Write Community" ("%d" stands for the row
    // number).
    void Store(model::CFrame& frame) const;
    // The "Set" range fill into network 1 (0) or 2 (1): empty text when done, else the message to show.
    std::string SetRange(const std::string& fromText, const std::string& toText, const std::string& baseIp,
                         int network);

    std::array<Row, kRows> rows;
};

// The profile's community text for a device row, "%d" replaced by the row number.
std::string KryDeviceCommunity(bool write, int row);

} // namespace families
