#pragma once
// The product types the program knows, as the profile file lists them, and the frame type chooser that picks a
// router type from them. Every read gives its reader's own default, since the readers differ.
//
// The program ships a catalogue of its own (DeviceCatalogue.ini, compiled in). Start-up seeds it into a profile
// that lacks it, one list at a time: a list section ("Routers", "Panels", "Special Interfaces", "Protocols") that
// the profile does not hold is written with every type section it names that the profile does not hold either;
// a list the profile already holds keeps the site's own entries, and none of the shipped sections it names is
// added. Sections that no list names ("Defined Protocols", the Kry router mode and FIN type lists) are written
// only when absent.

#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Profile;
}

namespace frames {

namespace catalogue {
// The shipped catalogue as profile text.
std::string_view ShippedText();
// Seeds the shipped catalogue (or the given text) into the profile as described above. False when the profile
// could not be written.
bool Seed(fw::Profile& profile, std::string_view shipped = ShippedText());

std::string ReadText(const std::string& section, const std::string& key, const std::string& def);
int ReadInt(const std::string& section, const std::string& key, int def);
// The values of keys "0", "1", ... of a list section, stopping at the first missing key or after maxKeys.
std::vector<std::string> ReadList(const std::string& listSection, int maxKeys);
} // namespace catalogue

// Router type codes are 1 to 60.
bool IsValidFrameTypeCode(int typeCode);

// The range tag filter whose tag a part number carries (0 to 5), or 6 (all) when none or empty.
int ChooserFilterFromPartNumber(const std::string& partNumber);

// The frame type chooser: the offered router types by range filter, and the chosen part number.
class CFrameList
{
public:
    static constexpr int kFilterAll = 6;
    static const char* const kFilterLabels[7];

    struct Line
    {
        std::string partNumber;
        std::string text; // part number, then a tab and the description when there is one
    };

    // Fills the list the first time: the filter follows the selected part number.
    void OnInitDialog();
    // After a filter button or the range box changed. A selected type the list no longer shows stays selected
    // for a later refill but is not shown as current.
    void OnFilterChanged();
    // The line's part number (text up to its first tab) becomes the selected and shown part number.
    void OnSelChange(int line);
    // OK: true when a listed router type is selected; otherwise says why nothing can be taken and the chooser
    // stays open.
    bool OnOK() const;

    const std::vector<Line>& Lines() const { return m_lines; }
    int Selection() const { return m_selection; }

    int m_filter = 0;
    bool m_onlyCurrentRange = true;
    std::string m_selectedPartNumber;
    std::string m_shownPartNumber;

private:
    void Fill(int maxKeys);

    std::vector<Line> m_lines;
    int m_selection = -1;
};

} // namespace frames
