#pragma once
// The timing plane of each of an Omb router's 512 inputs or outputs, as a grid of 16 rows of 32 ports with a
// range fill. Edits stay in the grid until OK stores them in the frame's storage; Cancel leaves it untouched.

#include <array>
#include <string>
#include <vector>

namespace model {
class CFrame;
}

namespace frames {

class COmbTpGrid
{
public:
    static constexpr int kRows = 16;
    static constexpr int kColumns = 32;
    static constexpr int kPorts = kRows * kColumns;

    // inputs: the input table (planes 1 to 4); otherwise the output table (5 = follow the input's plane).
    COmbTpGrid(model::CFrame& frame, bool inputs);

    const char* Caption() const { return m_inputs ? "OMB Input Timing Plane" : "OMB Op TP setting"; }
    // "1" to "4", and for outputs "5(Input Tp)"; the chosen item number plus 1 is the plane.
    std::vector<std::string> PlaneChoices() const;

    // The grid's texts: row 0 and column 0 are the headers; (r, k) with r 1 to 16, k 1 to 32 is port
    // 32 (r - 1) + k.
    std::string CellText(int row, int column) const;
    int Plane(int port) const { return m_cells[static_cast<size_t>(port - 1)]; }

    // An in-place edit of a port cell: only a number from 1 to 4 is taken (5 comes from Set only).
    bool EditCell(int row, int column, const std::string& text);
    // Gives ports start to end the chosen plane; a bad start or end is reported and changes nothing.
    bool Set(const std::string& start, const std::string& end, int planeItem);
    // OK: the grid becomes the storage's table.
    void Store();

private:
    model::CFrame& m_frame;
    bool m_inputs;
    std::array<int, kPorts> m_cells{};
};

} // namespace frames
