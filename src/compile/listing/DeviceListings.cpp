// The listings of the device blocks. Each block is compiled by the image's own block writer into a scratch
// buffer with a recording sink; the listing prints the bytes of each named field, so it can never show a value
// the image does not hold.

#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "compile/listing/AsmListing.h"
#include "compile/listing/ListingSink.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"

#include <array>
#include <cctype>
#include <vector>

using listing::Append;
using listing::Piece;

namespace {

constexpr int kScratchSize = 0x1F000;
constexpr int kUseTags = 61;

// Tags of our own for the frame-use codes; entry 0 is the plain panel.
const std::array<std::string, kUseTags>& UseTags()
{
    static const std::array<std::string, kUseTags> tags = [] {
        std::array<std::string, kUseTags> t;
        t[0] = "PANEL   ";
        char buffer[16];
        for (int i = 1; i < kUseTags; ++i) {
            std::snprintf(buffer, sizeof buffer, "DEVUSE%02d", i);
            t[static_cast<size_t>(i)] = buffer;
        }
        return t;
    }();
    return tags;
}

const char* const kPanelTypes[] = {"NONE",   "Brenik",  "Corvane", "Jastel", "BrenikA", "Lurrin",  "Calvit", "Harnick",
                                   "Kemrow", "Morvel",  "Jastelx", "Tevrin", "Nestra",  "DUMB",    "Tamsel", "Tremmet",
                                   "Olbrin", "Elbric",  "Fennow",  "Hollin", "TevrinA", "JastelA", "LurrinA", "Ivrel"};
constexpr int kPanelTypeEntries = 37;

const char* const kPortKinds[] = {"SRC16", "DST16", "TALLY", "*****", "JOYS1", "SRC8 ", "B8N2D", "B8I2D",
                                  "VTR16", "B8N2L", "B8I2L", "JOYS2", "VTCT1", "LOCK1", "DLOOK"};

// Ports are laid out in pairs with the second of each pair first.
constexpr int kPairSwapped[8] = {1, 0, 3, 2, 5, 4, 7, 6};

std::string UseTagOrCode(int code)
{
    if (code >= 0 && code < kUseTags)
        return UseTags()[static_cast<size_t>(code)];
    std::string text;
    Append(text, "%2d      ", code);
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A block compiled on its own.
struct Block
{
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kScratchSize, 0);
    listing::RecordingSink sink;
    ImageWriter writer{buffer.data(), kScratchSize, &sink};

    std::vector<Piece> Fields() const { return sink.AllFields(buffer.data(), writer.Position()); }
};

void Head(std::string& text, int address, const std::string& description, const char* label)
{
    Append(text, "; LOCATION    :%.2d\n", address);
    Append(text, "; DESCRIPTION :%s\n", description.c_str());
    Append(text, "%s%02X:\n", label, address & 0xFF);
}

void Tail(std::string& text, const std::string& header, const std::string& name, int address)
{
    Append(text, "DB  %c%-19.19s%c     ;STATUS DISPLAY HEADER\n", '"', header.c_str(), '"');
    Append(text, "DB  %c%-16s@%02X%c     ;PANEL NAME\n\n", '"', name.c_str(), address & 0xFF, '"');
}

// A field as rows of 16 values, the first row carrying the field's name.
void FieldRows(std::string& text, const Piece& piece)
{
    const auto& b = piece.bytes;
    for (size_t i = 0; i < b.size(); i += 16) {
        text += "DB  ";
        for (size_t k = i; k < b.size() && k < i + 16; ++k)
            Append(text, "%03d,", b[k]);
        if (i == 0 && !piece.name.empty())
            Append(text, " ;%s", Upper(piece.name).c_str());
        text += "\n";
    }
}

// The value at index i of a field of one- or two-byte entries.
int Entry(const std::vector<uint8_t>& b, size_t i, bool wide)
{
    if (!wide)
        return i < b.size() ? b[i] : 0;
    return 2 * i + 1 < b.size() ? (b[2 * i] << 8) | b[2 * i + 1] : 0;
}

const Piece* FindField(const std::vector<Piece>& fields, const char* name)
{
    for (const Piece& piece : fields)
        if (piece.name == name)
            return &piece;
    return nullptr;
}

} // namespace

std::string DeviceUseTag(int code)
{
    return code >= 0 && code < kUseTags ? UseTags()[static_cast<size_t>(code)] : std::string();
}

std::string PanelTypeName(int code)
{
    if (code < 0 || code >= kPanelTypeEntries)
        code = 0;
    const char* name = code < static_cast<int>(std::size(kPanelTypes)) ? kPanelTypes[code] : "";
    std::string text;
    Append(text, "%-8s", name);
    return text;
}

void WriteAsmBlock(CDaventorDoc& doc, CFrame& frame, int address, std::string& text)
{
    Block block;
    AppendImageBlock(doc, frame, block.writer, address);
    Head(text, address, frame.m_description, "FRM");
    Append(text, "DB  %s        ;FRAME USE\n", UseTagOrCode(frame.m_typeCode).c_str());
    for (const Piece& piece : block.Fields()) {
        if (piece.name == "frame type" || piece.name == "part number")
            continue;
        if (piece.name == "identification") {
            Tail(text, frame.m_statusHeader, frame.m_name, address);
            continue;
        }
        FieldRows(text, piece);
    }
    text += "\n";
}

void WriteAsmBlock(CDaventorDoc& doc, CPanel& panel, std::string& text)
{
    Block block;
    // Every panel gets its classic listing, also the types the image sends as a compressed Tosk block.
    AppendImageBlock(doc, panel, block.writer);
    Head(text, panel.address, panel.description, "PAN");
    Append(text, "DB  %s                  ;PANEL USE\n", UseTagOrCode(panel.frameUse).c_str());
    if (panel.model == "Brenik")
        text += "DB  0,0,0,0,0                 ;NOT USED\n";
    Append(text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(panel.typeCode).c_str());
    for (const Piece& piece : block.Fields()) {
        if (piece.name == "use and type" || piece.name == "trailer" || piece.name.empty())
            continue;
        FieldRows(text, piece);
    }
    Tail(text, panel.statusText, panel.name, panel.address);
}

void WriteAsmBlock(CDaventorDoc& doc, const CParallelPort& port, std::string& text)
{
    Block block;
    AppendImageBlock(doc, port, block.writer);
    const std::vector<Piece> fields = block.Fields();
    const bool wide = doc.GetRouterVersion() >= 7.0f;
    static const std::vector<uint8_t> none;
    auto bytes = [&](const char* name) -> const std::vector<uint8_t>& {
        const Piece* piece = FindField(fields, name);
        return piece ? piece->bytes : none;
    };

    Head(text, port.m_linkAddress, port.m_description, "INT");
    const auto& use = bytes("use and type");
    Append(text, "DB  %s                  ;FRAME USE\n", UseTagOrCode(Entry(use, 0, false)).c_str());
    Append(text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(Entry(use, 1, false)).c_str());

    text += "DB  ";
    for (size_t i = 0; i < 8; ++i)
        Append(text, "%02d,", Entry(bytes("port panel numbers"), i, false));
    text += "  ;PANEL NUMBERS FOR EACH PORT\n";

    const auto& kinds = bytes("port key types");
    for (size_t half = 0; half < 2; ++half) {
        text += "DB  ";
        for (size_t i = 4 * half; i < 4 * half + 4; ++i) {
            const int kind = Entry(kinds, i, false);
            if (kind < static_cast<int>(std::size(kPortKinds)))
                Append(text, "%s,", kPortKinds[kind]);
            else
                Append(text, "%02d   ,", kind);
        }
        text += half == 0 ? "  ;KEY TYPE FOR EACH PORT\n" : "\n";
    }

    auto row = [&](const char* field, bool twoBytes, const char* comment) {
        text += "DB  ";
        for (size_t i = 0; i < 8; ++i)
            Append(text, "%02d,", Entry(bytes(field), i, twoBytes));
        text += comment;
    };
    row("destination checks", false, "  ;DEST CHECK FOR EACH PANEL (N=PORT)\n");
    row("default levels", false, "  ;DEFAULT LEVEL\n");
    row("default destinations", wide, "  ;DEFAULT DEST\n");

    const auto& pins = bytes("pin maps");
    for (size_t p = 0; p < 8; ++p) {
        text += "DB  ";
        for (size_t k = 0; k < 16; ++k)
            Append(text, "%02d,", Entry(pins, 16 * p + k, wide));
        Append(text, "  ;PORT-%d PIN MAP\n", kPairSwapped[p] + 1);
    }
    for (int i = 0; i < 4; ++i)
        text += "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\n";
    Tail(text, port.m_statusHeader, port.m_name, port.m_linkAddress);
}
