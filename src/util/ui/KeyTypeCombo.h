#pragma once
// The drop-down list of panel key types, each item on the colour of its group of types. The form fills the
// items in key-type order (an item's key-type code is its position as filled); on first use the list takes
// them over and orders them by the "Default"/"ComboSort" profile option, keeping the "no function" type
// (code 0) first. "Default"/"ComboColours" turns the item colours on.

#include <QColor>
#include <QComboBox>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace util {

class CKeyTypeCombo : public QComboBox
{
    Q_OBJECT
public:
    // Colour key -> table position, and each position's colour; position 5 (white) is every item's default.
    static constexpr int kColourKeys[6] = {4, 3, 1, 2, 5, 0};
    static QColor TableColour(int position);

    explicit CKeyTypeCombo(QWidget* parent = nullptr);

    // -1 when nothing is selected.
    int GetSelectedKeyType();
    // Selects the item of that code and gives its position; -1 (and nothing changes) when absent.
    int SelectKeyType(int code);
    // The listed codes take the colour of the colour key (above 5 counts as 0); absent codes are ignored; a
    // negative code ends the list. Then the items are ordered again; the selected key type stays selected.
    void SetTypeColours(int colourKey, std::span<const int> codes);
    void SetTypeColours(int colourKey, std::initializer_list<int> codes)
    {
        SetTypeColours(colourKey, std::span<const int>(codes.begin(), codes.size()));
    }

    void SetOptions(int colourOption, int sortOption);
    bool ColoursOn() const { return m_colourOption != 0; }
    // The colour of the item at a position, and its key-type code.
    QColor ItemColour(int position);
    int ItemCode(int position);

private:
    struct Record
    {
        QString text;
        int code;
        int colourPosition;
        QColor colour;
    };
    void EnsureRecords();
    void Sort();
    void Refill();

    std::vector<Record> m_records;
    bool m_built = false;
    int m_colourOption = 0;
    int m_sortOption = 0;
};

} // namespace util
