#pragma once
// The record of one control panel on the device link, of the panel-like special interfaces, and of the local
// panel a frame record embeds. The field names are the ones every panel page and writer uses.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Archive.h"

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace model {

// Fills `target` with the E-series form of a classic panel; false when it cannot. The E-series panels provide it;
// a document is given it for the load that should offer the conversion.
using PanelConverter = std::function<bool(const CPanel& classic, CPanel& target, const CDaventorDoc* doc)>;
// The property sheet of a panel (pages by model, SaveToPanel on OK): the sheet's end code, 0 after Cancel or for a
// model without a sheet.
using PanelEditor = std::function<int(CPanel&, CDaventorDoc*)>;

// One display window of a key E-series panel.
struct EPanelDisplay
{
    int mode = 0;        // byte: a key-mode code
    int destination = 0; // unsigned 16 bits, 0-based
    int level = 0;       // unsigned 16 bits

    bool operator==(const EPanelDisplay&) const = default;
};

class CPanel : public fw::Serializable
{
public:
    static constexpr int kKeySlots = 2400;
    static constexpr int kMaxDisplays = 10;

    CPanel();
    const char* ClassName() const override { return "CPanel"; }
    void Serialize(fw::Archive& ar) override;
    // The stream of a frame's local panel: the same layout, but a load never offers the E-series conversion, which
    // serves panels on the device link and has nothing to put in a local panel's place.
    void SerializeLocalPanel(fw::Archive& ar);

    // Every field but `optionLines`.
    void CopyFrom(const CPanel& other);

    // Opens the panel's property sheet through the editor; 7, 8 or 9 after OK, 0 after Cancel (and without an
    // editor or when the model has no sheet). The panel's address is free in the document's address table while
    // the sheet runs and claimed again afterwards (the old one after Cancel).
    int Edit(CDaventorDoc* doc, const PanelEditor& editor);
    // Renumbers source (isSource) or destination references after a reorder: map[old] = new index or -1.
    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool removeFlag,
                   int defaultValue);
    // Advances a print position over the panel's legend sheet. dpiX/dpiY are the device's resolution,
    // lineHeight the panel printing font's text height plus external leading; pageLeft/pageRight the page
    // rectangle's edges.
    void AdvanceLegendPosition(int dpiX, int dpiY, int lineHeight, int pageLeft, int pageRight, int& x, int& y) const;
    // The key cell of an E-series key panel's legend sheet in 1/300 inch (0 for other types).
    static int ELegendCellSize(int type);
    // The layout of an E-series key panel's legend sheet: after the four header lines, rows of key cells from one
    // cell width in (the first row from x, later rows from pageLeft); `place` (when given) is told each key's
    // cell. Ends with x one cell width in from pageLeft and y below the last row.
    void AdvanceELegendPosition(int dpiX, int dpiY, int lineHeight, int pageLeft, int pageRight, int& x, int& y,
                                const std::function<void(int key, int cellX, int cellY)>& place) const;
    // 1 = the user wants to rectify the overriding LCD legends, 0 = go on. generation: the document's.
    int CheckLcdLegendLimit(double generation) const;
    // The 12-byte header of a panel data block; -1 when capacity is below 12.
    int WriteBlockHeader(uint8_t* buffer, int capacity, uint32_t length, int flag) const;
    int GetToskKeyPosition(int keyIndex, int group, int groupSize, int keyValue) const;

    // Whether a classic type has an E-series equivalent.
    static bool CanConvertToEPanel(int type);

    // Identity.
    int address = -1;
    std::string name;
    std::string description;
    std::string model;
    std::string statusText = "Yarrel status";
    std::string ipAddress;
    int useEthernet = 0;
    int frameUse = 0;
    int typeCode = 0;

    // Joystick port and serial settings.
    int joystickMode = 0;
    int joystickLevels = 0;
    int joystickDestination = 0;
    std::array<int, 8> joystickSources{};
    int computerInterface = 0;
    int protocol = 0;
    int baudRate = 7;
    int stopBits = 0;
    int dataBits = 1;
    int parity = 0;
    int showBreakaway = 1;     // sleep in the classic stream
    int routeStatusFlags = 15; // display setting in the classic stream
    static constexpr std::array<int, 12> kDefaultSystemDataBytes{255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
    std::array<int, 12> systemDataBytes = kDefaultSystemDataBytes;
    int panelWord = 1;
    std::array<int, 8> subpanelLevels{};
    std::array<int, 8> subpanelDestination{};

    // Keys.
    int keyCount = 0;
    std::vector<int> keyType;  // 16 bits used
    std::vector<int> keyValue; // 16 bits used
    std::vector<std::string> keyText;
    std::vector<int> keyValue2;
    std::vector<std::string> keyLegend;
    std::vector<uint8_t> keyLegendCustom;

    std::array<int, 8> previewLevels{};
    std::array<int, 8> previewDestination{};
    int previewBusType = 0;
    int previewBus = 0;
    int destinationScrollMin = 0;
    int destinationScrollMax = 0;
    int sourceScrollMin = 0;
    int sourceScrollMax = 0;

    std::vector<std::string> optionLines;
    int hasLcdModes = 0;
    std::string lcdModeText;

    // E-series fields.
    int displayCount = 0;
    std::array<EPanelDisplay, kMaxDisplays> displays{};
    std::array<uint8_t, 40> lcdColours{};
    std::array<std::string, 34> menuNames;
    std::array<std::string, 5> secondaryMenuNames;
    uint8_t oldEForm = 0; // an E-series panel of a file older than its E block: to be converted
    std::array<int, 8> jsMode{};
    std::array<int, 8> jsLevel{};
    std::array<int, 8> jsDest{};
    std::array<int, 8> jsSrc{};
    std::array<int, 9> buddyPanelAddress{-1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
    void SerializeRecord(fw::Archive& ar, bool offerConversion);
    void SerializeClassic(fw::Archive& ar);
    void OfferConversion(fw::Archive& ar);
};

// The last end of a step range first..last as the panel record and the controller image save it, over a table of
// `rows` rows: a range from a row of the table to past its end (one that runs to the table's end) is saved ending on
// the table's last row, and any other range as it is held, so that one both of whose ends lie past the table is never
// saved inverted. With no rows (a document without that table) nothing is lowered.
int SavedStepEnd(int first, int last, int rows);

} // namespace model
