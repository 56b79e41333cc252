/*
 * Stores or loads the E-series block of a panel's stream: one run of fields whose presence depends
 * on the page class and on the effective version `v`. Every helper writes when the archive is
 * storing and reads otherwise, so both directions pass through the same steps in the same order.
 * On loading, the count comes from the stream; entries past what a panel array holds are still
 * read and then dropped, so the stream stays aligned. The caller picks the class first with
 * EPanelClassForType, then hands it to SerializeEPanelBlock.
 */
#include "model/epanel/EPanelBlock.h"

#include <algorithm>

#include "framework/Profile.h"
#include "framework/Version.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RecordContext.h"
#include "model/RecordHelpers.h"

using namespace fw;

namespace model {

namespace {

// Arrays of the block: a plain 16-bit count, then the values; readers keep at most `max` and read the rest.
template <class T> void WordArray(fw::Archive& ar, T* values, int count, int max)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i)
            ar.WriteWord(static_cast<uint16_t>(values[i]));
        return;
    }
    // The count read here is the stream's own, not `count`: with 2410 stored and max 2400, the
    // last 10 words are read and discarded.
    const int n = ar.ReadWord();
    for (int i = 0; i < n; ++i) {
        const uint16_t v = ar.ReadWord();
        if (i < max) values[i] = static_cast<T>(v);
    }
}

template <class T> void ByteArray(fw::Archive& ar, T* values, int count, int max, int* read = nullptr)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i)
            ar.WriteByte(static_cast<uint8_t>(values[i]));
        return;
    }
    const int n = ar.ReadWord();
    for (int i = 0; i < n; ++i) {
        const uint8_t v = ar.ReadByte();
        if (i < max) values[i] = static_cast<T>(v);
    }
    // The stream's count goes back to the caller, so it can clear the slots the stream did not
    // fill.
    if (read) *read = n;
}

void StringArray(fw::Archive& ar, std::string* values, int count, int max)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i)
            ar.WriteString(values[i]);
        return;
    }
    const int n = ar.ReadWord();
    for (int i = 0; i < n; ++i) {
        std::string v = ar.ReadString();
        if (i < max) values[i] = std::move(v);
    }
}

void Displays(fw::Archive& ar, CPanel& p, EPanelClass cls, int v)
{
    // BrenikFamilyE and Lcd streams before version 32 hold no display records at all, not even a
    // count.
    const bool late = cls == EPanelClass::BrenikFamilyE || cls == EPanelClass::Lcd;
    if (late && v < 32) return;
    // IvrelE before version 32 has two words a record, mode and destination, with no level.
    const int words = (cls == EPanelClass::IvrelE && v < 32) ? 2 : 3;
    if (ar.IsStoring()) {
        const bool resets = late || cls == EPanelClass::MorvelE;
        // For the late classes and MorvelE, an out-of-range count is reset to 0 in the panel
        // itself, not only in what is written.
        if (resets && (p.displayCount < 0 || p.displayCount > CPanel::kMaxDisplays)) p.displayCount = 0;
        // The other classes write what they hold: never more records than there are.
        const int count = std::clamp(p.displayCount, 0, CPanel::kMaxDisplays);
        ar.WriteWord(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i) {
            const EPanelDisplay& d = p.displays[static_cast<size_t>(i)];
            // Only the mode's low byte is written, and on loading only the low byte is kept.
            ar.WriteWord(static_cast<uint16_t>(d.mode & 0xFF));
            ar.WriteWord(static_cast<uint16_t>(d.destination));
            if (words == 3) ar.WriteWord(static_cast<uint16_t>(d.level));
        }
        return;
    }
    const int n = ar.ReadWord();
    // A stream count over kMaxDisplays empties the late classes' displays but caps the others at
    // the maximum; all n records are still read below.
    if (n > CPanel::kMaxDisplays)
        p.displayCount = late ? 0 : CPanel::kMaxDisplays;
    else
        p.displayCount = n;
    for (int i = 0; i < n; ++i) {
        // Within the array, a record starts from the panel's current one, so a two-word record
        // keeps its existing level; a record past the array goes into a blank and is discarded.
        EPanelDisplay d = i < CPanel::kMaxDisplays ? p.displays[static_cast<size_t>(i)] : EPanelDisplay{};
        d.mode = ar.ReadWord() & 0xFF;
        d.destination = ar.ReadWord();
        if (words == 3) d.level = ar.ReadWord();
        if (i < CPanel::kMaxDisplays) p.displays[static_cast<size_t>(i)] = d;
    }
}

} // namespace

// `cls` is written only when the code is an E-series type; on false it is left as it was.
bool EPanelClassForType(int typeCode, EPanelClass& cls)
{
    switch (typeCode) {
    case panel_type::kTamselE:
    case panel_type::kGarrik:
    case panel_type::kHollinE:
    case panel_type::kFennowE:
        cls = EPanelClass::Lcd;
        return true;
    case panel_type::kIvrelE:
        cls = EPanelClass::IvrelE;
        return true;
    case panel_type::kDorrinE:
    case panel_type::kKemrowE:
    case panel_type::kOlbrinE:
        cls = EPanelClass::BrenikFamilyE;
        return true;
    case panel_type::kMorvelE:
        cls = EPanelClass::MorvelE;
        return true;
    case panel_type::kTevrinE:
        cls = EPanelClass::TevrinE;
        return true;
    case panel_type::kJastelE:
        cls = EPanelClass::JastelE;
        return true;
    case panel_type::kNestraE:
        cls = EPanelClass::NestraE;
        return true;
    default:
        return false;
    }
}

int SerializeEPanelBlock(CPanel& p, fw::Archive& ar, EPanelClass cls)
{
    constexpr int kSlots = CPanel::kKeySlots;
    const bool storing = ar.IsStoring();
    const bool lcd = cls == EPanelClass::Lcd;
    // Storing follows the same version gates as loading, so that a block written for an older version is one
    // that version reads back.
    const int v = model::records::EPanelVersion(ar);

    model::records::Text(ar, p.ipAddress);
    model::records::Byte(ar, p.useEthernet);
    model::records::Word(ar, p.keyCount);
    // The pages walk keyCount keys over the 2400 slots; a larger stored count cannot be honoured.
    if (!storing && p.keyCount > kSlots) p.keyCount = kSlots;
    // An extension list: the writer writes an empty one, and the reader skips however many words a
    // stream holds there.
    if (storing) {
        ar.WriteWord(0);
    } else {
        const int extension = ar.ReadWord();
        for (int i = 0; i < extension; ++i)
            ar.ReadWord();
    }

    // A key panel stores its keys; the key count of a stream may exceed the slots, the surplus is dropped.
    const int keys = lcd ? kSlots : std::clamp(p.keyCount, 0, kSlots);
    WordArray(ar, p.keyType.data(), keys, kSlots);
    WordArray(ar, p.keyValue.data(), keys, kSlots);

    if (storing) {
        ar.WriteWord(static_cast<uint16_t>(keys));
        for (int i = 0; i < keys; ++i) {
            ar.WriteByte(p.keyLegendCustom[static_cast<size_t>(i)]);
            ar.WriteString(p.keyLegend[static_cast<size_t>(i)]);
        }
    } else {
        const int n = ar.ReadWord();
        for (int i = 0; i < n; ++i) {
            const uint8_t custom = ar.ReadByte();
            std::string legend = ar.ReadString();
            if (i < kSlots) {
                p.keyLegendCustom[static_cast<size_t>(i)] = custom;
                p.keyLegend[static_cast<size_t>(i)] = std::move(legend);
            }
        }
        // For Lcd, slots past those the stream held are cleared, so legends already in the panel
        // do not survive a shorter stream.
        if (lcd)
            for (int i = std::min(n, kSlots); i < kSlots; ++i) {
                p.keyLegendCustom[static_cast<size_t>(i)] = 0;
                p.keyLegend[static_cast<size_t>(i)].clear();
            }
    }

    // IvrelE gains the text-and-value pairs only from version 32; the other three classes listed
    // always have them.
    const bool textPairs = cls == EPanelClass::JastelE || cls == EPanelClass::TevrinE || cls == EPanelClass::NestraE ||
                           (cls == EPanelClass::IvrelE && v >= 32);
    if (textPairs) {
        if (storing) {
            ar.WriteWord(static_cast<uint16_t>(keys));
            for (int i = 0; i < keys; ++i) {
                ar.WriteString(p.keyText[static_cast<size_t>(i)]);
                ar.WriteWord(static_cast<uint16_t>(p.keyValue2[static_cast<size_t>(i)]));
            }
        } else {
            const int n = ar.ReadWord();
            for (int i = 0; i < n; ++i) {
                std::string text = ar.ReadString();
                const int value = ar.ReadWord();
                if (i < kSlots) {
                    p.keyText[static_cast<size_t>(i)] = std::move(text);
                    p.keyValue2[static_cast<size_t>(i)] = value;
                }
            }
        }
    }

    if (lcd) {
        const int menuKeys = std::clamp(p.keyCount, 0, kSlots);
        int read = 0;
        // An Lcd panel stores keyValue2 as bytes, keyCount of them; on loading, slots past those
        // read are zeroed.
        ByteArray(ar, p.keyValue2.data(), menuKeys, kSlots, &read);
        if (!storing)
            for (int i = std::min(read, kSlots); i < kSlots; ++i)
                p.keyValue2[static_cast<size_t>(i)] = 0;
        // These arrays have fixed lengths of 40, 34 and 5, so the written count always equals the
        // maximum read back.
        ByteArray(ar, p.lcdColours.data(), 40, 40);
        StringArray(ar, p.menuNames.data(), 34, 34);
        StringArray(ar, p.secondaryMenuNames.data(), 5, 5);
    }

    WordArray(ar, p.subpanelLevels.data(), 8, 8);
    WordArray(ar, p.subpanelDestination.data(), 8, 8);
    Displays(ar, p, cls, v);

    // The preview bus is present for NestraE at any version, and for other classes from version
    // 32.
    if (cls == EPanelClass::NestraE || v >= 32) {
        model::records::Word(ar, p.previewBusType);
        model::records::Long(ar, p.previewBus);
    }
    if (v >= 37) {
        for (size_t i = 0; i < 8; ++i) {
            model::records::Long(ar, p.jsMode[i]);
            model::records::Long(ar, p.jsLevel[i]);
            model::records::Long(ar, p.jsDest[i]);
            model::records::Long(ar, p.jsSrc[i]);
        }
    } else if (!storing) {
        p.jsMode.fill(0);
        p.jsLevel.fill(0);
        p.jsDest.fill(0);
        p.jsSrc.fill(0);
    }
    if (cls == EPanelClass::BrenikFamilyE) {
        if (v >= 44) {
            for (int& a : p.buddyPanelAddress)
                model::records::Long(ar, a);
        } else if (!storing) {
            p.buddyPanelAddress.fill(-1);
        }
        if (v >= 45)
            model::records::Long(ar, p.showBreakaway);
        else if (!storing)
            p.showBreakaway = 1;
    }

    // Storing records the program's file version in the default profile for every class except
    // NestraE.
    if (storing && cls != EPanelClass::NestraE)
        fw::Profile::Default().WriteString("daventor version", "version", GetProgramFileVersion());
    // The result is 1 on every path; a short or failing stream shows only through the archive.
    return 1;
}

} // namespace model
