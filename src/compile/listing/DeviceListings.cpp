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
#include <initializer_list>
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

const char* const kPanelTypes[] = {"NONE",   "Brenik", "Corvane", "Jastel", "BrenikA", "Lurrin",  "Calvit",  "Harnick",
                                   "Kemrow", "Morvel", "Jastelx", "Tevrin", "Nestra",  "DUMB",    "Tamsel",  "Tremmet",
                                   "Olbrin", "Elbric", "Fennow",  "Hollin", "TevrinA", "JastelA", "LurrinA", "Ivrel"};
constexpr int kPanelTypeEntries = 37;

const char* const kPortKinds[] = {"SRC16", "DST16", "TALLY", "*****", "JOYS1", "SRC8 ", "B8N2D", "B8I2D",
                                  "VTR16", "B8N2L", "B8I2L", "JOYS2", "VTCT1", "LOCK1", "DLOOK"};

// Ports are laid out in pairs with the second of each pair first.
constexpr int kPairSwapped[8] = {1, 0, 3, 2, 5, 4, 7, 6};

std::string UseTagOrCode(int code)
{
    if (code >= 0 && code < kUseTags) return UseTags()[static_cast<size_t>(code)];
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
        if (i == 0 && !piece.name.empty()) Append(text, " ;%s", Upper(piece.name).c_str());
        text += "\n";
    }
}

// The value at index i of a field of one- or two-byte entries.
int Entry(const std::vector<uint8_t>& b, size_t i, bool wide)
{
    if (!wide) return i < b.size() ? b[i] : 0;
    return 2 * i + 1 < b.size() ? (b[2 * i] << 8) | b[2 * i + 1] : 0;
}

const Piece* FindField(const std::vector<Piece>& fields, const char* name)
{
    for (const Piece& piece : fields)
        if (piece.name == name) return &piece;
    return nullptr;
}

} // namespace

std::string DeviceUseTag(int code)
{
    return code >= 0 && code < kUseTags ? UseTags()[static_cast<size_t>(code)] : std::string();
}

std::string PanelTypeName(int code)
{
    if (code < 0 || code >= kPanelTypeEntries) code = 0;
    const char* name = code < static_cast<int>(std::size(kPanelTypes)) ? kPanelTypes[code] : "";
    std::string text;
    Append(text, "%-8s", name);
    return text;
}

namespace {

// Values of a field read in order.
class Cursor
{
public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    int Next() { return m_at < m_bytes.size() ? m_bytes[m_at++] : 0; }
    int Next16()
    {
        const int high = Next();
        return (high << 8) | Next();
    }
    size_t Left() const { return m_at < m_bytes.size() ? m_bytes.size() - m_at : 0; }
    std::vector<uint8_t> Rest()
    {
        std::vector<uint8_t> rest(m_bytes.begin() + static_cast<long>(std::min(m_at, m_bytes.size())), m_bytes.end());
        m_at = m_bytes.size();
        return rest;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

void HexQuad(std::string& text, Cursor& c, const char* comment)
{
    const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
    Append(text, "DB  %03XH,%03XH,%03XH,%03XH       ;%s\n", a, b, d, e, comment);
}

// Whatever a field holds past what its lines named, so no byte of the block goes unlisted.
void RestRows(std::string& text, Cursor& c, const char* name)
{
    if (c.Left() == 0) return;
    FieldRows(text, Piece{name, c.Rest()});
}

void LevelHeaderLine(std::string& text, const Piece& piece)
{
    Cursor c(piece.bytes);
    const int level = c.Next();
    const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
    if (level == 0xFF)
        Append(text, "DB 0FFH,%02d,%02d,%02d,%02d  ;LEVEL,DEST RANGE, SRCE RANGE\n", a, b, d, e);
    else
        Append(text, "DB  %02d,%02d,%02d,%02d,%02d  ;LEVEL,DEST RANGE, SRCE RANGE\n", level, a, b, d, e);
}

void StandardsLines(std::string& text, const Piece& piece)
{
    Cursor c(piece.bytes);
    c.Next(); // the block's marker of the standards group
    text += "DB  NO_PANEL        ;PANEL TYPE\n";
    HexQuad(text, c, "DEFAULT_VREF,VREF2,DEFAULT_AREF,AREF2");
    for (int line = 0; line < 16; ++line) {
        const int first = 16 * line + 1;
        std::string comment;
        for (int k = 0; k < 4; ++k)
            Append(comment, "%sREF_OUT%d-%d", k ? "," : "", first + 4 * k, first + 4 * k + 3);
        HexQuad(text, c, comment.c_str());
    }
    while (c.Left() >= 10) {
        text += "DB  ";
        for (int k = 0; k < 10; ++k)
            Append(text, "%02d%s", c.Next(), k < 9 ? "," : "");
        text += "       ;SPARE x 10\n";
    }
    RestRows(text, c, "SPARE");
}

void FrameOptionsLines(std::string& text, const Piece& piece)
{
    Cursor c(piece.bytes);
    Append(text, "DB  %02d                        ;INPUT ON BOOT\n", c.Next());
    const int packet = c.Next(), out = c.Next(), in = c.Next(), field = c.Next();
    Append(text, "DB  %02d,%02d,%02d,%02d               ;PACKET VER, OP MON, IP MON, FIELD TAKE\n", packet, out, in,
           field);
    const int ctrl = c.Next(), psu = c.Next(), ref = c.Next(), large = c.Next();
    Append(text, "DB  %02d,%02d,%02d,%02d               ;RED CTRL, RED PSU, RED REF, LARGE FRAME\n", ctrl, psu, ref,
           large);
    if (c.Left() >= 2) {
        const int a = c.Next(), b = c.Next();
        Append(text, "DB  %02d,%02d                     ;SPARE x 2\n", a, b);
    } else if (c.Left() == 1) {
        Append(text, "DB  %02d                        ;SPARE x 1\n", c.Next());
    }
}

// The local panel group of the generic frames: a Brenik panel with its enables, or panel type, level,
// destination and 22 keys with two parameters each.
void LocalPanelLines(std::string& text, const Piece& piece)
{
    Cursor c(piece.bytes);
    if (piece.bytes.size() == 2) { // frame types 51-54: panel type and boot source
        const int type = c.Next(), boot = c.Next();
        Append(text, "DB  %02d,%02d                     ;PANEL TYPE, INPUT ON BOOT\n", type, boot);
        return;
    }
    if (piece.bytes.size() == 149) { // Brenik
        c.Next();
        text += "DB  Brenik         ;PANEL TYPE\n";
        const int mask = c.Next(), lock = c.Next();
        Append(text, "DB  %2.2d, %02d          ;DEFAULT LEVEL, LOCK TYPE\n", mask, lock);
        const int d1 = c.Next(), d2 = c.Next(), d3 = c.Next(), d4 = c.Next();
        Append(text, "DB  %02d, %02d, %02d, %02d  ;DEFAULT DESTS\n", d1, d2, d3, d4);
        text += "DB ";
        for (int k = 0; k < 4; ++k)
            Append(text, "%s %2.2d", k ? "," : "", c.Next());
        text += "  ;LEVEL GROUPS\n";
        for (const char* comment : {" ;DEST ENABLES\n", " ;SRCE ENABLES\n"})
            for (int row = 0; row < 4; ++row) {
                text += "DB  ";
                for (int k = 0; k < 16; ++k)
                    Append(text, "%02d,", c.Next());
                text += comment;
            }
        Append(text, "DB  %d", c.Next());
        while (c.Left() > 0)
            Append(text, ",%d", c.Next());
        text += "       ;NOT USED\n";
        return;
    }
    const int type = c.Next();
    Append(text, type == 0 ? "DB  00              ;PANEL TYPE\n" : "DB  BrenikA        ;PANEL TYPE\n");
    Append(text, "DB  %02d              ;DEFAULT LEVEL\n", c.Next());
    Append(text, "DB  %02d              ;DEFAULT DEST\n", c.Next());
    for (const char* comment : {" ;KEY USE\n", " ;KEY NUMBER\n", " ;KEY NUMBER 2\n"}) {
        text += "DB  ";
        for (int k = 0; k < 22; ++k)
            Append(text, "%02d,", c.Next());
        text += comment;
    }
    const int a = c.Next(), b = c.Next(), d = c.Next();
    Append(text, "DB  %02d,%02d,%02d                  ;SPARE\n", a, b, d);
    text += "DB  ";
    for (int k = 0; k < 8; ++k)
        Append(text, "%02d%s", c.Next(), k < 7 ? "," : "");
    text += "   ;SPARE\n";
    RestRows(text, c, "SPARE");
}

void SystemDataLines(std::string& text, const Piece& piece, int type)
{
    Cursor c(piece.bytes);
    HexQuad(text, c, "BAUD,BITS,PARITY,DIP-4-INPUT");
    HexQuad(text, c, "SPARE,SPARE,CI-DST,CI-SRC");
    if (type == 5) {
        HexQuad(text, c, "MODE,SPARE,SPARE,SPARE");
        HexQuad(text, c, "TGS,MAT,PAT,DOR");
    }
    while (c.Left() >= 4)
        HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
    RestRows(text, c, "SPARE");
}

void DivisionLines(std::string& text, const Piece& piece)
{
    Cursor c(piece.bytes);
    while (c.Left() >= 14) {
        const int level = c.Next(), kind = c.Next();
        Append(text, "DB  %02d,%02d                     ;CONTROL / INTERNAL LEVEL\n", level, kind);
        const int fd = c.Next(), ld = c.Next(), fo = c.Next();
        Append(text, "DB  %3.3d,%3.3d,%3.3d               ;DEST OUTPUT RANGE\n", fd, ld, fo);
        const int fs = c.Next(), ls = c.Next(), fi = c.Next();
        Append(text, "DB  %3.3d,%3.3d,%3.3d               ;SRCE INPUT RANGE\n", fs, ls, fi);
        const int ui = c.Next(), uo = c.Next();
        Append(text, "DB  %3.3d,%3.3d                   ;UPSTREAM ROUTER INPUT/OUTPUT SIZE\n", ui, uo);
        const int s1 = c.Next(), s2 = c.Next(), s3 = c.Next(), s4 = c.Next();
        Append(text, "DB  %02d,%02d,%02d,%02d               ;SPARE BYTES\n", s1, s2, s3, s4);
    }
    if (c.Left() > 0 && piece.bytes.front() == 0xFF && piece.bytes.size() < 14) {
        c.Next();
        text += "DB  0FFH                      ;NO DIVISION LIST\n";
    }
    RestRows(text, c, "PORT COUNT");
    text += "\n";
}

void PortLines(std::string& text, const Piece& piece, int type)
{
    Cursor c(piece.bytes);
    // Types 46 and 47 keep ports 1 and 2, then the network ports 11 to 20.
    for (int port = 0; c.Left() >= 30; ++port) {
        const bool serial = (type == 46 || type == 47) ? port < 2 : port < 10;
        if (serial) {
            const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;PROTOCOL, BAUD, DATA BITS, STOP BITS\n", a, b, d, e);
            const int parity = c.Next(), x1 = c.Next(), x2 = c.Next(), x3 = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;PARITY, SPAREx3\n", parity, x1, x2, x3);
            const int y1 = c.Next(), y2 = c.Next(), y3 = c.Next(), y4 = c.Next(), y5 = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x,%02x\t\t;SPAREx5\n", y1, y2, y3, y4, y5);
        } else {
            const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER\n", a, b, d,
                   e);
            for (int ip = 1; ip <= 2; ++ip) {
                const int i1 = c.Next(), i2 = c.Next(), i3 = c.Next(), i4 = c.Next();
                Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;IP ADDRESS %d B1,2,3,4\n", i1, i2, i3, i4, ip);
            }
            Append(text, "DB  %02x\t\t\t      ;INSTANCES\n", c.Next());
        }
        for (const char* comment : {"EXTRAS 1-8", "EXTRAS 9-16"}) {
            text += "DB  ";
            for (int k = 0; k < 8; ++k)
                Append(text, "%02x%s", c.Next(), k < 7 ? "," : "");
            Append(text, "   ;%s\n", comment);
        }
        Append(text, "DB  %02d\t\t\t      ;CONTROLLING\n", c.Next());
    }
    RestRows(text, c, "PORT SETTINGS");
}

} // namespace

void WriteAsmBlock(CDaventorDoc& doc, CFrame& frame, int address, std::string& text)
{
    Block block;
    AppendImageBlock(doc, frame, block.writer, address);
    Head(text, address, frame.m_description, "FRM");
    Append(text, "DB  %s        ;FRAME USE\n", UseTagOrCode(frame.m_typeCode).c_str());
    const int type = frame.m_typeCode;
    const std::vector<Piece> fields = block.Fields();
    for (const Piece& piece : fields) {
        const std::string& name = piece.name;
        if (name == "part number") continue;
        if (name == "frame type") {
            Cursor c(piece.bytes);
            c.Next();
            if (type == 10) {
                text += "DB  NULL            ;PANEL TYPE\n";
                c.Next();
                const int follow = c.Next();
                if (c.Left() == 17) { // the short form
                    Append(text, "DB  %02d,%02d           ;LEVEL TO FOLLOW, SOURCE START\n", follow, c.Next());
                    HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
                    HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
                    HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
                    HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
                } else {
                    Append(text, "DB  %02d              ;LEVEL TO FOLLOW\n", follow);
                }
            }
            RestRows(text, c, "FRAME TYPE");
        } else if (name == "identification") {
            Tail(text, frame.m_statusHeader, frame.m_name, address);
        } else if (name == "level header") {
            LevelHeaderLine(text, piece);
        } else if (name == "standards") {
            StandardsLines(text, piece);
        } else if (name == "frame options") {
            FrameOptionsLines(text, piece);
        } else if (name == "local panel" && type == 18) {
            Cursor c(piece.bytes);
            c.Next();
            text += "DB  DUMB            ;PANEL TYPE\n";
            for (const char* comment : {"  ;DEFAULT LEVELS\n", "  ;DEFAULT DESTINATIONS\n"}) {
                text += "DB ";
                for (int k = 0; k < 4; ++k)
                    Append(text, "%s %2.2d", k ? "," : "", c.Next());
                text += comment;
            }
        } else if (name == "key numbers 1-160") {
            Cursor c(piece.bytes);
            for (int row = 0; row < 16; ++row) {
                text += "DB ";
                for (int k = 0; k < 10; ++k)
                    Append(text, "%s %2.2d", k ? "," : "", c.Next());
                text += row == 0 ? " ;SOURCE MAPPING\n" : "\n";
            }
        } else if (name == "local panel") {
            LocalPanelLines(text, piece);
        } else if (name == "system data bytes") {
            SystemDataLines(text, piece, type);
        } else if (name == "division list") {
            DivisionLines(text, piece);
        } else if (name == "port settings") {
            PortLines(text, piece, type);
        } else {
            FieldRows(text, piece);
        }
    }
    text += "\n";
}

namespace {

bool ModelIn(const std::string& model, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (model == name) return true;
    return false;
}

bool LcdFamily(const std::string& model)
{
    return ModelIn(model, {"Tamsel", "TamselE", "Garrik", "Elbric-32", "FennowE", "Elbric-24", "HollinE", "Elbric-48"});
}

// Values in rows of perRow, each printed by format, the first row carrying comment.
void ValueRows(std::string& text, const std::vector<int>& values, size_t perRow, const char* format,
               const char* comment, bool blankAfter = false)
{
    for (size_t i = 0; i < values.size(); i += perRow) {
        text += "DB  ";
        for (size_t k = i; k < values.size() && k < i + perRow; ++k)
            Append(text, format, values[k]);
        text += i == 0 ? comment : "\n";
    }
    if (blankAfter) text += "\n";
}

std::vector<int> Values(const std::vector<uint8_t>& bytes, bool wide)
{
    std::vector<int> values;
    for (size_t i = 0; wide ? i + 1 < bytes.size() : i < bytes.size(); i += wide ? 2 : 1)
        values.push_back(wide ? (bytes[i] << 8) | bytes[i + 1] : bytes[i]);
    return values;
}

void TextRows(std::string& text, const std::vector<uint8_t>& bytes, size_t width, size_t perRow, const char* comment)
{
    const size_t count = width ? bytes.size() / width : 0;
    for (size_t i = 0; i < count; i += perRow) {
        text += "DB  ";
        for (size_t k = i; k < count && k < i + perRow; ++k)
            Append(text, "'%s',",
                   std::string(bytes.begin() + long(k * width), bytes.begin() + long((k + 1) * width)).c_str());
        text += i == 0 ? comment : "\n";
    }
}

class PanelListing
{
public:
    PanelListing(const CDaventorDoc& doc, const CPanel& panel, std::string& text)
        : m_panel(panel), m_text(text), m_model(panel.model), m_lcd(LcdFamily(panel.model)),
          m_generation(doc.GetRouterVersion())
    {
    }

    void Field(const Piece& piece);

private:
    const char* Number() const { return m_lcd ? "%03d," : "%02d,"; }
    void Levels(const Piece& piece);
    void Destinations(const Piece& piece);
    void Joystick(const Piece& piece);
    void SystemData(const Piece& piece);

    const CPanel& m_panel;
    std::string& m_text;
    const std::string& m_model;
    bool m_lcd;
    float m_generation;
    size_t m_levels = 0;
    size_t m_keyTypes = 0;
    size_t m_legendWidth = 8;
};

void PanelListing::Levels(const Piece& piece)
{
    m_levels = piece.bytes.size();
    const std::vector<int> v = Values(piece.bytes, false);
    if (m_model == "Brenik")
        ValueRows(m_text, v, 16, "%02d,", "              ;LEVEL GROUPS\n");
    else if (v.size() == 1)
        Append(m_text,
               m_lcd ? "DB  %03d                       ;DEFAULT LEVEL\n"
                     : "DB  %02d                        ;DEFAULT LEVEL\n",
               v[0]);
    else
        ValueRows(m_text, v, 16, Number(), "  ;DEFAULT LEVEL\n");
}

void PanelListing::Destinations(const Piece& piece)
{
    if (m_model == "Brenik") {
        ValueRows(m_text, Values(piece.bytes, false), 16, "%02d,", "              ;DEFAULT DESTS\n");
        return;
    }
    const bool wide = m_levels != 0 && piece.bytes.size() == 2 * m_levels;
    const std::vector<int> v = Values(piece.bytes, wide);
    if (v.size() == 1)
        Append(m_text,
               m_lcd ? "DB  %03d                       ;DEFAULT DEST\n"
                     : "DB  %02d                        ;DEFAULT DEST\n",
               v[0]);
    else
        ValueRows(m_text, v, 16, Number(), "  ;DEFAULT DEST\n", !m_lcd);
}

void PanelListing::Joystick(const Piece& piece)
{
    // Mode 2 adds the type byte; from generation 7 the destination and sources take two bytes each.
    const size_t n = piece.bytes.size();
    const bool wide = n == 19 || n == 20;
    const bool typed = n == 20 || n == 11;
    Cursor c(piece.bytes);
    if (typed) {
        const int type = c.Next(), level = c.Next(), dest = wide ? c.Next16() : c.Next();
        Append(m_text, "DB  %02d,%02d,%02d                  ;JOYSTICK TYPE, LEVEL, DEST\n", type, level, dest);
    } else {
        const int level = c.Next(), dest = wide ? c.Next16() : c.Next();
        Append(m_text, "DB  %02d,%02d                     ;JOYSTICK LEVEL, DEST\n", level, dest);
    }
    m_text += "DB  ";
    for (int i = 0; i < 8; ++i)
        Append(m_text, "%02d,", wide ? c.Next16() : c.Next());
    m_text += "  ;JOYSTICK SOURCES\n";
    RestRows(m_text, c, "JOYSTICK");
}

void PanelListing::SystemData(const Piece& piece)
{
    Cursor c(piece.bytes);
    const int t = m_panel.typeCode;
    HexQuad(m_text, c,
            t == 3 || t == 5 || t == 6 || t == 8 || t == 16 ? "BAUD,BITS,PARITY,SPARE" : "BAUD,BITS,PARITY,PROTOCOL");
    while (c.Left() >= 4)
        HexQuad(m_text, c, "SPARE,SPARE,SPARE,SPARE");
    RestRows(m_text, c, "SPARE");
}

void PanelListing::Field(const Piece& piece)
{
    const std::string& name = piece.name;
    if (name == "use and type") {
        Cursor c(piece.bytes);
        const int use = c.Next();
        if (m_model == "Brenik") {
            for (int i = 0; i < 5; ++i)
                c.Next();
        }
        const int type = c.Next();
        Append(m_text, "DB  %s                  ;PANEL USE\n", UseTagOrCode(use).c_str());
        if (m_model == "Brenik") m_text += "DB  0,0,0,0,0                 ;NOT USED\n";
        Append(m_text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(type).c_str());
        if (m_model == "Brenik") {
            const int level = c.Next(), lock = c.Next();
            Append(m_text, "DB  %02d, %02d                    ;DEFAULT LEVEL, LOCK TYPE\n", level, lock);
        }
        RestRows(m_text, c, "USE AND TYPE");
    } else if (name == "default levels") {
        Levels(piece);
    } else if (name == "default destinations") {
        Destinations(piece);
    } else if (name == "key types") {
        m_keyTypes = piece.bytes.size();
        const size_t perRow =
            ModelIn(m_model, {"Kemrow", "Dorrin", "CalvitA", "Quillan", "Olbrin", "Drevis-MCS"}) ? 20 : 16;
        ValueRows(m_text, Values(piece.bytes, false), perRow, Number(), " ;KEY USE\n");
    } else if (name == "key parameters") {
        const bool wide = m_model != "BrenikA" && m_keyTypes != 0 && piece.bytes.size() == 2 * m_keyTypes;
        const size_t perRow = ModelIn(m_model, {"Kemrow", "Dorrin", "CalvitA", "Quillan", "Olbrin", "Drevis-MCS"}) ? 20
                              : m_model == "BrenikA"                                                               ? 22
                                                                                                                   : 16;
        ValueRows(m_text, Values(piece.bytes, wide), perRow, Number(), " ;KEY NUMBER\n");
    } else if (name == "key legends") {
        m_legendWidth =
            ModelIn(m_model, {"Jastel", "Lurrin"}) ||
                    (ModelIn(m_model, {"Tevrin", "Pelwin", "Rendal", "Sorvin", "Tremmet"}) && m_panel.typeCode != 20)
                ? 6
                : 8;
        TextRows(m_text, piece.bytes, m_legendWidth, 6, " ;NAME FOR FIRST PRESS\n");
    } else if (name == "key values") {
        const std::vector<int> v = Values(piece.bytes, false);
        if (m_lcd) {
            ValueRows(m_text, v, 8, "%02d,", " ;KEY VALUES\n", true);
        } else {
            for (size_t i = 0; i < v.size(); i += 6) {
                m_text += "DB  ";
                for (size_t k = i; k < v.size() && k < i + 6; ++k)
                    Append(m_text, v[k] >= 32 && v[k] < 127 && v[k] != '\'' ? "'%c', " : "%03d, ", v[k]);
                m_text += i == 0 ? "           ;NUMBER FOR SECOND PRESS\n" : "\n";
            }
        }
    } else if (name == "LCD colours") {
        ValueRows(m_text, Values(piece.bytes, false), 10, "%02d,", " ;LCD COLOURS\n", true);
    } else if (name == "LCD legends") {
        TextRows(m_text, piece.bytes, 8, 16, " ;KEY TEXT\n");
    } else if (name == "LCD legend table") {
        TextRows(m_text, piece.bytes, 10, 10, " ;LCD LEGENDS\n");
        m_text += "\n";
    } else if (name == "LCD legend key references") {
        const bool twoBytes = !m_model.starts_with("Tamsel") && piece.bytes.size() == 240;
        if (twoBytes)
            ValueRows(m_text, Values(piece.bytes, false), 20, "%3.3d,", " ;LCD LEGEND KEYS (LOW, HIGH)\n", true);
        else
            ValueRows(m_text, Values(piece.bytes, false), 10, "%3d,", " ;LCD LEGEND KEYS\n", true);
    } else if (name == "scroll group") {
        Cursor c(piece.bytes);
        const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
        Append(m_text, "DB  %02d,%02d,%02d %02d               ;DEST MIN/MAX, SRCE MIN/MAX\n", a, b, d, e);
        if (c.Left() == 3) {
            const int sleep = c.Next(), brightness = c.Next();
            Append(m_text, "DB  %02d,%02d                     ;SLEEP, BRIGHTNESS\n", sleep, brightness);
        }
        Append(m_text, "DB  %03d                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n", c.Next());
        RestRows(m_text, c, "SCROLL");
    } else if (name == "preview") {
        Cursor c(piece.bytes);
        for (const char* comment :
             {"  ;PREVIEW LEVEL (FOR KEY 11,12...18)\n", "  ;PREVIEW BUS (FOR KEY 11,12...18)\n\n"}) {
            m_text += "DB  ";
            for (int k = 0; k < 8; ++k)
                Append(m_text, "%02d,", c.Next());
            m_text += comment;
        }
    } else if (name == "key flags 0x10" || name == "key flags 0x20") {
        const std::vector<int> v = Values(piece.bytes, false);
        for (size_t i = 0; i < v.size(); i += 16) {
            m_text += "DB  ";
            for (size_t k = i; k < v.size() && k < i + 16; ++k)
                Append(m_text, "%02d,", v[k]);
            m_text += name == "key flags 0x10" ? " ;DEST ENABLES\n" : " ;SRCE ENABLES\n";
        }
    } else if (name == "joystick") {
        Joystick(piece);
    } else if (name == "system data bytes") {
        SystemData(piece);
    } else if (name == "trailer") {
        // The LCD families keep four more default destinations and levels where the others keep the status
        // display header.
        if (m_lcd && piece.bytes.size() >= 20) {
            Cursor c(piece.bytes);
            m_text += "DB  ";
            for (int k = 0; k < 4; ++k)
                Append(m_text, "%03d,", c.Next());
            m_text += "  ;DEFAULT DEST 5-8\nDB  ";
            for (int k = 0; k < 4; ++k)
                Append(m_text, "%03d,", c.Next());
            m_text += "  ;DEFAULT LEVEL 5-8\nDB  00,00,00,00,00,00,00,00,00,00,00,00   ;SPARE\n";
        }
    } else {
        FieldRows(m_text, piece);
    }
}

} // namespace

void WriteAsmBlock(CDaventorDoc& doc, CPanel& panel, std::string& text)
{
    Block block;
    // Every panel gets its classic listing, also the types the image sends as a compressed Tosk block.
    AppendImageBlock(doc, panel, block.writer);
    Head(text, panel.address, panel.description, "PAN");
    PanelListing listing(doc, panel, text);
    bool headWritten = false;
    for (const Piece& piece : block.Fields()) {
        if (piece.name.empty()) continue;
        headWritten = headWritten || piece.name == "use and type";
        if (!headWritten && piece.name == "trailer") {
            // A model of no family: only the trailer was compiled.
            Append(text, "DB  %s                  ;PANEL USE\n", UseTagOrCode(panel.frameUse).c_str());
            Append(text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(panel.typeCode).c_str());
        }
        listing.Field(piece);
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
