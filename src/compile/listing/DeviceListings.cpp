// The listings of the device blocks. Each block is compiled by the image's own block writer into a scratch
// buffer with a recording sink; the listing prints the numbers of each named field as the writer was given them,
// so it never computes a value of its own. Frame listings show the numbers as the block stores them; panel and
// special interface listings show them in full (not cut to a byte, a two-byte number as one value).

#include "compile/image/ControllerImage.h"
#include "compile/image/ImageBlocks.h"
#include "compile/image/ImageWriter.h"
#include "compile/listing/AsmListing.h"
#include "compile/listing/ListingSink.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"

#include <array>
#include <initializer_list>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace compile {

using compile::listing::Append;
using compile::listing::Piece;

namespace {

constexpr int kScratchSize = kImageBufferSize;
constexpr int kUseTags = 61;

// Tags of our own for the frame-use codes; entry 0 is the plain panel.
const std::array<std::string, kUseTags>& UseTags()
{
    // Built once, on the first call, and shared by every later call. Entry i for 1 to 60 is
    // "DEVUSE" with i in two digits, for example 7 gives "DEVUSE07", so every tag is 8 characters
    // wide like "PANEL   ".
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

// Indexed by panel type code. PanelTypeName pads each name to 8 characters; none of these names is
// longer than that.
const char* const kPanelTypes[] = {"NONE",   "Brenik", "Corvane", "Jastel", "BrenikA", "Lurrin",  "Calvit",  "Harnick",
                                   "Kemrow", "Morvel", "Jastelx", "Tevrin", "Nestra",  "DUMB",    "Tamsel",  "Tremmet",
                                   "Olbrin", "Elbric", "Fennow",  "Hollin", "TevrinA", "JastelA", "LurrinA", "Ivrel"};

// Indexed by a port key type code. Every name is five characters wide so the columns of the key
// type rows line up. A code past the table is printed as a padded number instead.
const char* const kPortKinds[] = {"SRC16", "DST16", "TALLY", "*****", "JOYS1", "SRC8 ", "B8N2D", "B8I2D",
                                  "VTR16", "B8N2L", "B8I2L", "JOYS2", "VTCT1", "LOCK1", "DLOOK"};

// Ports are laid out in pairs with the second of each pair first.
constexpr int kPairSwapped[8] = {1, 0, 3, 2, 5, 4, 7, 6};

// Unlike DeviceUseTag, a code outside 0 to 60 still gives an 8-character item, holding its number.
// For example, 75 gives "75      " and -1 gives "-1      ".
std::string UseTagOrCode(int code)
{
    if (code >= 0 && code < kUseTags) return UseTags()[static_cast<size_t>(code)];
    std::string text;
    Append(text, "%2d      ", code);
    return text;
}

// A block compiled on its own.
struct Block
{
    // The buffer is as large as a whole controller image, so a single block always has room.
    // Members are built in declaration order, so the writer is made after the buffer and sink it
    // points into. The writer keeps pointers into this object, so a Block is used only where it
    // was made and is never copied or moved.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kScratchSize, 0);
    compile::listing::RecordingSink sink;
    ImageWriter writer{buffer.data(), kScratchSize, &sink};

    // Only the bytes up to the writer's current position count, so the fields describe exactly the
    // bytes the block writer produced.
    std::vector<Piece> Fields() const { return sink.AllFields(buffer.data(), writer.Position()); }
};

// Returns the first field with the name. A later field of the same name is never found here;
// AddaLines walks all fields for that reason.
const Piece* FindField(const std::vector<Piece>& fields, const char* name)
{
    for (const Piece& piece : fields)
        if (piece.name == name) return &piece;
    return nullptr;
}

// The numbers of a field (empty when the block has no such field), in full or as stored.
std::vector<int> Numbers(const Piece* piece, bool full)
{
    std::vector<int> numbers;
    // A missing field gives an empty list. Every printer below then reads zeros from it through At
    // or Cursor, so the line is still printed.
    if (!piece) return numbers;
    numbers.reserve(piece->values.size());
    for (const compile::listing::Value& v : piece->values)
        numbers.push_back(full ? v.full : v.stored);
    return numbers;
}

std::vector<int> Numbers(const std::vector<Piece>& fields, const char* name, bool full)
{
    return Numbers(FindField(fields, name), full);
}

int At(const std::vector<int>& numbers, size_t i)
{
    // Reading past the end gives 0 instead of failing, so a short or missing field prints zeros.
    return i < numbers.size() ? numbers[i] : 0;
}

// Numbers read in order; past the end every number is 0.
class Cursor
{
public:
    explicit Cursor(std::vector<int> numbers) : m_numbers(std::move(numbers)) {}
    int Next() { return m_at < m_numbers.size() ? m_numbers[m_at++] : 0; }
    // Skip may move past the end. Left then reports 0 and every Next gives 0.
    void Skip(size_t n) { m_at += n; }
    size_t Left() const { return m_at < m_numbers.size() ? m_numbers.size() - m_at : 0; }

private:
    std::vector<int> m_numbers;
    size_t m_at = 0;
};

void Head(std::string& text, int address, const std::string& description, const char* label)
{
    // The location is printed in decimal, with at least two digits. The label uses only the low
    // byte, in hex. For example, address 300 prints ":300" and the label "FRM2C:", because 300 &
    // 0xFF is 0x2C.
    Append(text, "; LOCATION    :%.2d\n", address);
    Append(text, "; DESCRIPTION :%s\n", description.c_str());
    Append(text, "%s%02X:\n", label, address & 0xFF);
}

void StatusHeaderLine(std::string& text, const std::string& header)
{
    // The header is padded, or cut, to exactly 19 characters between the quotes, so the comment
    // column stays fixed.
    Append(text, "DB  %c%-19.19s%c     ;STATUS DISPLAY HEADER\n", '"', header.c_str(), '"');
}

void NameLine(std::string& text, const std::string& name, int address)
{
    // The name is padded to at least 16 characters but never cut. It is followed by "@" and the
    // low byte of the address in hex, for example "@2C".
    Append(text, "DB  %c%-16s@%02X%c     ;PANEL NAME\n", '"', name.c_str(), address & 0xFF, '"');
}

void Tail(std::string& text, const std::string& header, const std::string& name, int address)
{
    StatusHeaderLine(text, header);
    NameLine(text, name, address);
    // The empty line ends the block and separates it from the next block in the listing.
    text += "\n";
}

void HexQuad(std::string& text, Cursor& c, const char* comment)
{
    // The four numbers are read in order. Past the end of the cursor they are 0.
    const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
    // Each number is printed as at least three hex digits with an H, so it always starts with a
    // digit. For example, 255 gives "0FFH" and 10 gives "00AH".
    Append(text, "DB  %03XH,%03XH,%03XH,%03XH       ;%s\n", a, b, d, e, comment);
}

// "DB  " and count numbers from first, each printed by format, then end.
void Row(std::string& text, const std::vector<int>& numbers, size_t first, size_t count, const char* format,
         const char* end)
{
    text += "DB  ";
    // Positions past the end of numbers print as 0, so a row always holds count items.
    for (size_t i = first; i < first + count; ++i)
        Append(text, format, At(numbers, i));
    text += end;
}

// The same rows of n numbers each.
std::vector<size_t> EvenShape(size_t count, size_t perRow)
{
    std::vector<size_t> shape;
    // For example, 47 numbers in rows of 8 give 8, 8, 8, 8, 8 and 7. A count of 0 gives no rows,
    // so Rows then prints nothing.
    for (size_t at = 0; at < count; at += perRow)
        shape.push_back(std::min(perRow, count - at));
    return shape;
}

// Items in rows of the given lengths; the first row ends with first, the others with others. A group of more
// than one row is followed by an empty line.
void Rows(std::string& text, const std::vector<std::string>& items, const std::vector<size_t>& shape, const char* first,
          const char* others = "\n")
{
    size_t at = 0, rows = 0;
    for (size_t length : shape) {
        text += "DB  ";
        // Items beyond the total of the shape are not printed. A row whose items have run out
        // prints as a bare "DB  " with its ending.
        for (size_t i = at; i < at + length && i < items.size(); ++i)
            text += items[i];
        // Only the first row carries the caller's comment. Later rows end with others, which is a
        // plain line end unless the caller gives one.
        text += rows == 0 ? first : others;
        at += length;
        ++rows;
    }
    if (rows > 1) text += "\n";
}

std::vector<std::string> Items(const std::vector<int>& numbers, size_t first, size_t count, const char* format)
{
    std::vector<std::string> items;
    for (size_t i = first; i < first + count; ++i) {
        std::string item;
        Append(item, format, At(numbers, i));
        items.push_back(std::move(item));
    }
    return items;
}

// Fixed-width texts of a field as quoted items ("'%-w.ws',").
std::vector<std::string> TextItems(const std::vector<int>& bytes, size_t width)
{
    std::vector<std::string> items;
    // A width of 0 gives no items. Trailing bytes too few for a whole text are dropped; for
    // example, 25 bytes at width 10 give 2 items.
    for (size_t at = 0; width && at + width <= bytes.size(); at += width) {
        std::string field;
        for (size_t k = at; k < at + width; ++k)
            field += static_cast<char>(bytes[k]);
        items.push_back("'" + field + "',");
    }
    return items;
}

// A character of a key as "'%c', "; what cannot stand between quotes (a control character such as the 0 of an
// unused key, the quote itself, a number past one byte) is shown as its number, so the line stays one line of text.
std::string CharItem(int value)
{
    std::string item;
    // The character form is used only for 32 to 255, leaving out 127 and the quote. For example,
    // 65 gives "'A', " and 0 gives "000, ".
    if (value >= 32 && value <= 255 && value != 127 && value != '\'')
        Append(item, "'%c', ", value);
    else
        Append(item, "%03d, ", value);
    return item;
}

// The two rows of the Ivrel keys: 4, 4, 4 and 3 keys, then 4, 4, 4 and 2.
void IvrelKeyRows(std::string& text, const std::vector<int>& v, size_t first, const char* comment)
{
    // The first row takes 15 numbers (three groups of 4, then 3) and the second takes 14 (three
    // groups of 4, then 2). That is 29 numbers in all, from first to first + 28.
    size_t i = first;
    for (int row = 0; row < 2; ++row) {
        text += "DB  ";
        for (int g = 0; g < 3; ++g, i += 4)
            Append(text, "%02d,%02d,%02d,%02d, ", At(v, i), At(v, i + 1), At(v, i + 2), At(v, i + 3));
        if (row == 0) {
            Append(text, " %02d, %02d, %02d,", At(v, i), At(v, i + 1), At(v, i + 2));
            i += 3;
            // The comment ends only the first row. The second row ends with an empty line instead.
            Append(text, "%s\n", comment);
        } else {
            Append(text, "     %02d, %02d,", At(v, i), At(v, i + 1));
            text += "\n\n";
        }
    }
}

void ScrollLine(std::string& text, Cursor& c)
{
    // The numbers are read in order: destination minimum and maximum, then source minimum and
    // maximum.
    const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
    Append(text, "DB  %02d,%02d,%02d %02d               ;DEST MIN/MAX, SRCE MIN/MAX\n", a, b, d, e);
}

} // namespace

std::string DeviceUseTag(int code)
{
    // Codes outside 0 to 60 give an empty string, where UseTagOrCode would print the number.
    return code >= 0 && code < kUseTags ? UseTags()[static_cast<size_t>(code)] : std::string();
}

std::string PanelTypeName(int code)
{
    // An out-of-range code falls back to kNone. If that index is past the name table, the name is
    // empty and prints as 8 spaces.
    if (code < 0 || code >= panel_type::kCount) code = panel_type::kNone;
    const char* name = code < static_cast<int>(std::size(kPanelTypes)) ? kPanelTypes[code] : "";
    std::string text;
    // "%-8s" pads a name to 8 characters but does not cut a longer one.
    Append(text, "%-8s", name);
    return text;
}

// --- frames -----------------------------------------------------------------------------------------------------

namespace {

void LevelHeaderLine(std::string& text, const std::vector<int>& v)
{
    // Printed in the line's forms with the numbers the block holds, also in the advanced form.
    const int level = At(v, 0);
    // A level of 0xFF is printed as "0FFH", so the assembler reads it as a hex number with a
    // leading digit. Any other level prints as two decimal digits.
    if (level == 0xFF)
        Append(text, "DB 0FFH,%02d,%02d,%02d,%02d  ;LEVEL,DEST RANGE, SRCE RANGE\n", At(v, 1), At(v, 2), At(v, 3),
               At(v, 4));
    else
        Append(text, "DB  %02d,%02d,%02d,%02d,%02d  ;LEVEL,DEST RANGE, SRCE RANGE\n", level, At(v, 1), At(v, 2),
               At(v, 3), At(v, 4));
}

void StandardsLines(std::string& text, const std::vector<int>& v, const std::vector<int>& options)
{
    Cursor c(v);
    // The standards group takes 1 marker, then 4 reference numbers, then 16 lines of 4 (64
    // numbers), so 69 numbers come before the spares.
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
    // Spares are printed in lines of ten while at least ten numbers remain. A remainder of fewer
    // than ten is not printed.
    while (c.Left() >= 10) {
        text += "DB  ";
        for (int k = 0; k < 10; ++k)
            Append(text, "%02d%s", c.Next(), k < 9 ? "," : "");
        text += "       ;SPARE x 10\n";
    }

    // The frame options field is read as 9 numbers in the order the lines name them, then the
    // spares.
    Cursor o(options);
    Append(text, "DB  %02d                        ;INPUT ON BOOT\n", o.Next());
    const int packet = o.Next(), out = o.Next(), in = o.Next(), field = o.Next();
    Append(text, "DB  %02d,%02d,%02d,%02d               ;PACKET VER, OP MON, IP MON, FIELD TAKE\n", packet, out, in,
           field);
    const int ctrl = o.Next(), psu = o.Next(), ref = o.Next(), large = o.Next();
    Append(text, "DB  %02d,%02d,%02d,%02d               ;RED CTRL, RED PSU, RED REF, LARGE FRAME\n", ctrl, psu, ref,
           large);
    // Two spares are printed when two remain. Otherwise one is printed, and it is 0 when the field
    // has run out.
    if (o.Left() >= 2) {
        const int a = o.Next(), b = o.Next();
        Append(text, "DB  %02d,%02d                     ;SPARE x 2\n", a, b);
    } else {
        Append(text, "DB  %02d                        ;SPARE x 1\n", o.Next());
    }
}

// The local panel group of the generic frames: a Brenik panel with its enables, or panel type, level,
// destination and 22 keys with two parameters each.
void LocalPanelLines(std::string& text, const std::vector<int>& v)
{
    Cursor c(v);
    // The group's length chooses its form: 2 numbers, 149 numbers (Brenik), or any other length
    // for the generic key layout.
    if (v.size() == 2) { // frame types 51-54 without an Ivrel panel: panel type and boot source only
        const int type = c.Next(), boot = c.Next();
        Append(text, "DB  %02d,%02d                     ;PANEL TYPE, INPUT ON BOOT\n", type, boot);
        return;
    }
    // The Brenik layout is 1 type, 2, 4, 4, then 2 × 4 × 16 enables, which is 139 numbers. The
    // remaining 10 print as NOT USED.
    if (v.size() == 149) { // Brenik
        // The type number is skipped because this form always prints the Brenik name.
        c.Next();
        text += "DB  Brenik         ;PANEL TYPE\n";
        const int mask = c.Next(), lock = c.Next();
        // "%2.2d" prints at least two digits, just like "%02d" for numbers that are not negative.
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
        // At least one number is always printed on the NOT USED line, as 0 when nothing is left.
        Append(text, "DB  %d", c.Next());
        while (c.Left() > 0)
            Append(text, ",%d", c.Next());
        text += "       ;NOT USED\n";
        return;
    }
    // The generic form reads 1 + 1 + 1 + 3 × 22 + 3 + 8, which is 80 numbers.
    const int type = c.Next();
    // Only a type of 0 prints as "00". Any other value is shown under the BrenikA name.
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
}

// The Ivrel local panel of frame types 51-54: 8 levels, 8 destinations, 31 key types, 31 legends of 8
// characters, 31 key values and the scroll range.
void IvrelLocalPanelLines(std::string& text, const std::vector<int>& v)
{
    // Field layout: levels at 0 to 7 and destinations at 8 to 15. Then come 31 key types, 31
    // legends of 8 characters (248 numbers), 31 key values from 295, and the scroll range from
    // 326.
    Row(text, v, 0, 8, "%02d,", "  ;DEFAULT LEVEL\n");
    Row(text, v, 8, 8, "%02d,", "  ;DEFAULT DEST\n\n");
    // IvrelKeyRows lists 29 numbers, so only the first 29 of the 31 key types and values are
    // printed. The legends are skipped over, not listed.
    IvrelKeyRows(text, v, 16, "\t\t;KEY TYPES");
    IvrelKeyRows(text, v, 16 + 31 + 31 * 8, "\t\t;KEY NUMBERS");
    // The start, 16 + 31 + 248 + 31 = 326, is clamped to the field's length. A shorter field gives
    // an empty cursor, and the scroll line then prints zeros.
    Cursor c(std::vector<int>(v.begin() + std::min<long>(long(v.size()), 16 + 31 + 31 * 8 + 31), v.end()));
    ScrollLine(text, c);
}

void SystemDataLines(std::string& text, const std::vector<int>& v, int type)
{
    Cursor c(v);
    // Two lines, that is 8 numbers, for every frame type. A status display frame adds two more
    // lines, 16 numbers in all.
    HexQuad(text, c, "BAUD,BITS,PARITY,DIP-4-INPUT");
    HexQuad(text, c, "SPARE,SPARE,CI-DST,CI-SRC");
    if (type == frame_type::kStatusDisplay) {
        HexQuad(text, c, "MODE,SPARE,SPARE,SPARE");
        HexQuad(text, c, "TGS,MAT,PAT,DOR");
    }
}

void DivisionLines(std::string& text, const std::vector<int>& v)
{
    Cursor c(v);
    // One division slot takes 14 numbers. A field that starts with 0xFF and is shorter than one
    // slot is taken as the bare end mark.
    if (At(v, 0) == 0xFF && v.size() < 14) {
        // Without the advanced-frame word the block holds no division list, only its end mark.
        text += "DB  0FFH                      ;NO DIVISION LIST\n";
    } else {
        // Every slot is listed, kDivisions of them, each consuming 14 numbers. A field that runs
        // short prints zeros for the rest.
        for (int slot = 0; slot < CFrame::kDivisions; ++slot) {
            const int level = c.Next(), kind = c.Next();
            Append(text, "DB  %02d,%02d                     ;CONTROL / INTERNAL LEVEL\n", level, kind);
            const int fd = c.Next(), ld = c.Next(), fo = c.Next();
            // "%3.3d" prints at least three digits, for example 5 as "005".
            Append(text, "DB  %3.3d,%3.3d,%3.3d               ;DEST OUTPUT RANGE\n", fd, ld, fo);
            const int fs = c.Next(), ls = c.Next(), fi = c.Next();
            Append(text, "DB  %3.3d,%3.3d,%3.3d               ;SRCE INPUT RANGE\n", fs, ls, fi);
            const int ui = c.Next(), uo = c.Next();
            Append(text, "DB  %3.3d,%3.3d                   ;UPSTREAM ROUTER INPUT/OUTPUT SIZE\n", ui, uo);
            const int s1 = c.Next(), s2 = c.Next(), s3 = c.Next(), s4 = c.Next();
            Append(text, "DB  %02d,%02d,%02d,%02d               ;SPARE BYTES\n", s1, s2, s3, s4);
        }
    }
    text += "\n";
}

void PortLines(std::string& text, const std::vector<int>& v, int type)
{
    Cursor c(v);
    // A Velto frame keeps ports 1 and 2, then the network ports 11 to 20.
    for (int port = 0; c.Left() >= 30; ++port) {
        // Serial ports are 0 and 1 on a Velto frame, and 0 to 9 on any other frame.
        const bool serial = type == frame_type::kVelto ? port < 2 : port < 10;
        if (serial) {
            const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;PROTOCOL, BAUD, DATA BITS, STOP BITS\n", a, b, d, e);
            Append(text, "DB  %02x,00,00,00\t\t      ;PARITY, SPAREx3\n", c.Next());
            // The serial record's spares are printed as fixed zeros, not from the block.
            text += "DB  00,00,00,00,00\t\t;SPAREx5\n";
            // 5 numbers have been read, and skipping 25 completes the 30-number record.
            c.Skip(25);
            continue;
        }
        // A network record is 4 + 2 × 4 + 1 + 2 × 8 + 1, which is 30 numbers. Everything is
        // printed in hex except CONTROLLING, which is printed in decimal.
        const int a = c.Next(), b = c.Next(), d = c.Next(), e = c.Next();
        Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER\n", a, b, d, e);
        for (int ip = 1; ip <= 2; ++ip) {
            const int i1 = c.Next(), i2 = c.Next(), i3 = c.Next(), i4 = c.Next();
            Append(text, "DB  %02x,%02x,%02x,%02x\t\t      ;IP ADDRESS %d B1,2,3,4\n", i1, i2, i3, i4, ip);
        }
        Append(text, "DB  %02x\t\t\t      ;INSTANCES\n", c.Next());
        for (const char* comment : {"EXTRAS 1-8", "EXTRAS 9-16"}) {
            text += "DB  ";
            for (int k = 0; k < 8; ++k)
                Append(text, "%02x%s", c.Next(), k < 7 ? "," : "");
            Append(text, "   ;%s\n", comment);
        }
        Append(text, "DB  %02d\t\t\t      ;CONTROLLING\n", c.Next());
    }
}

// The audio section of a type 47 frame, in the block's order: delay values in pairs, clock rate, the slot-used
// and card-type masks, then one line per audio input and output channel with the parts of its 32-bit word.
void AddaLines(std::string& text, const std::vector<Piece>& fields)
{
    std::vector<int> delays;
    // Delay values are gathered across consecutive "ADDA delay" fields. They are printed two to a
    // line when any other field comes, or at the end. An odd last value gets a line of its own.
    auto flushDelays = [&] {
        for (size_t i = 0; i < delays.size(); i += 2) {
            if (i + 1 < delays.size())
                Append(text, "DB  %02x,%02x\t\t      ;VAR_DELAY REFX\n", delays[i], delays[i + 1]);
            else
                Append(text, "DB  %02x\t\t      ;VAR_DELAY REFX\n", delays[i]);
        }
        delays.clear();
    };
    for (const Piece& piece : fields) {
        // The walk goes over all fields rather than FindField, because the block can hold several
        // fields under the same name.
        if (piece.name == "ADDA delay") {
            for (int v : Numbers(&piece, false))
                delays.push_back(v);
            continue;
        }
        flushDelays();
        if (piece.name == "ADDA clock rate") {
            Append(text, "DB  %02x\t\t      ;CLOCK_RATE\n", At(Numbers(&piece, false), 0));
        } else if (piece.name == "ADDA cards") {
            const std::vector<int> v = Numbers(&piece, false);
            Append(text, "DB  %02x,%02x\t\t      ;SLOT_USED, CARD TYPE\n", At(v, 0), At(v, 1));
        } else if (piece.name == "ADDA inputs" || piece.name == "ADDA outputs") {
            const bool inputs = piece.name == "ADDA inputs";
            const std::vector<uint8_t>& b = piece.bytes;
            // Each channel is a little-endian 32-bit word from four bytes. Trailing bytes that do
            // not make a whole word are ignored.
            for (size_t ch = 0; 4 * ch + 3 < b.size(); ++ch) {
                const uint32_t w = uint32_t(b[4 * ch]) | uint32_t(b[4 * ch + 1]) << 8 | uint32_t(b[4 * ch + 2]) << 16 |
                                   uint32_t(b[4 * ch + 3]) << 24;
                // The word is split into its top byte and two 12-bit parts. For example, the bytes
                // 34 12 05 80 make 0x80051234, which prints "80, 051, 234".
                Append(text,
                       inputs ? "DB  %02x, %03x, %03x\t\t      ;AUDIO I/P-%d\n"
                              : "DB  %02x, %03x, %03x\t\t      ;AUDIO O/P-%d\n",
                       unsigned(w >> 24), unsigned((w >> 12) & 0xFFF), unsigned(w & 0xFFF), int(ch + 1));
            }
        }
    }
    flushDelays();
}

void Type10Lines(std::string& text, const std::vector<Piece>& fields)
{
    // The frame type field holds the type, then a 0, then the level to follow. The short form then
    // adds a source start and 16 spares.
    Cursor c(Numbers(fields, "frame type", false));
    c.Skip(2); // the type and the 0 before the level
    text += "DB  NULL            ;PANEL TYPE\n";
    const int follow = c.Next();
    const Piece* keys = FindField(fields, "key parameters");
    // The short form is chosen when the block has no key parameters field.
    if (!keys) { // the short form
        Append(text, "DB  %02d,%02d           ;LEVEL TO FOLLOW, SOURCE START\n", follow, c.Next());
        for (int i = 0; i < 4; ++i)
            HexQuad(text, c, "SPARE,SPARE,SPARE,SPARE");
        return;
    }
    Append(text, "DB  %02d              ;LEVEL TO FOLLOW\n", follow);
    // The key rows as the block holds them: the first 16 keys of each of 4 rows, the 4 levels, the last 8 keys of
    // each row; from generation 7 each key is one two-byte number.
    const std::vector<int> v = Numbers(keys, false);
    // The key field layout: input tallies at 0 to 63 (4 rows of 16), tally port types at 64 to 67,
    // and output tallies at 68 to 99 (4 rows of 8).
    for (size_t row = 0; row < 4; ++row)
        Row(text, v, 16 * row, 16, "%02d,", " ;INPUT TALLIES\n");
    Row(text, v, 64, 4, "%02d,", "              ;OUTPUT TALLY PORT TYPE\n");
    for (size_t row = 0; row < 4; ++row)
        Row(text, v, 68 + 8 * row, 8, "%02d,", "  ;OUTPUT TALLIES\n");
    // Only 16 system data numbers are listed, whatever the field holds.
    Cursor s(Numbers(fields, "system data bytes", false));
    HexQuad(text, s, "BAUD,BITS,PARITY,DIP-4-INPUT");
    for (int i = 0; i < 3; ++i)
        HexQuad(text, s, "SPARE,SPARE,SPARE,SPARE");
}

void Type18Lines(std::string& text, const std::vector<Piece>& fields)
{
    Cursor c(Numbers(fields, "local panel", false));
    // The panel type number is skipped because this form always prints the DUMB name.
    c.Next();
    text += "DB  DUMB            ;PANEL TYPE\n";
    for (const char* comment : {"  ;DEFAULT LEVELS\n", "  ;DEFAULT DESTINATIONS\n"}) {
        text += "DB ";
        for (int k = 0; k < 4; ++k)
            Append(text, "%s %2.2d", k ? "," : "", c.Next());
        text += comment;
    }
    Cursor keys(Numbers(fields, "key numbers 1-160", false));
    // 160 key numbers are printed as 16 rows of 10. Only the first row carries the comment.
    for (int row = 0; row < 16; ++row) {
        text += "DB ";
        for (int k = 0; k < 10; ++k)
            Append(text, "%s %2.2d", k ? "," : "", keys.Next());
        text += row == 0 ? " ;SOURCE MAPPING\n" : "\n";
    }
    Cursor s(Numbers(fields, "system data bytes", false));
    HexQuad(text, s, "BAUD,BITS,PARITY,DIP-4-INPUT");
}

} // namespace

void WriteAsmBlock(CDaventorDoc& doc, CFrame& frame, int address, std::string& text)
{
    Block block;
    // The block is compiled at the given address, just as the image compiles it, so the listing
    // shows the numbers the image holds for that position.
    AppendImageBlock(doc, frame, block.writer, address);
    const std::vector<Piece> fields = block.Fields();
    const int type = frame.m_typeCode;
    Head(text, address, frame.m_description, "FRM");
    // The frame's type code is printed through the use tag table. A code above 60 prints as its
    // number.
    Append(text, "DB  %s        ;FRAME USE\n", UseTagOrCode(type).c_str());

    // These two types have layouts of their own. They have no level header, division list or port
    // records, and they end with the usual status header and name lines.
    if (type == frame_type::kPanelExpander || type == frame_type::kTallyRouter) {
        if (type == frame_type::kPanelExpander)
            Type18Lines(text, fields);
        else
            Type10Lines(text, fields);
        Tail(text, frame.m_statusHeader, frame.m_name, address);
        return;
    }

    // The block's fields in the listing's order: the local panel comes before the system data bytes also where
    // the block keeps it after the identification (types 51-54).
    LevelHeaderLine(text, Numbers(fields, "level header", false));
    if (frame_type::IsVeltoFamily(type))
        StandardsLines(text, Numbers(fields, "standards", false), Numbers(fields, "frame options", false));
    else if (const Piece* ivrel = FindField(fields, "Ivrel local panel"))
        IvrelLocalPanelLines(text, Numbers(ivrel, false));
    else
        LocalPanelLines(text, Numbers(fields, "local panel", false));
    SystemDataLines(text, Numbers(fields, "system data bytes", false), type);
    StatusHeaderLine(text, frame.m_statusHeader);
    NameLine(text, frame.m_name, address);
    DivisionLines(text, Numbers(fields, "division list", false));
    // Port records are listed only for Velto frames and port routers, and the ADDA audio section
    // only for Velto frames.
    if (type == frame_type::kVelto || frame_type::IsPortRouter(type))
        PortLines(text, Numbers(fields, "port settings", false), type);
    if (type == frame_type::kVelto) AddaLines(text, fields);
}

// --- panels -----------------------------------------------------------------------------------------------------

namespace {

bool ModelIn(const std::string& model, std::initializer_list<const char*> names)
{
    // Names must match the model exactly, including case.
    for (const char* name : names)
        if (model == name) return true;
    return false;
}

class PanelListing
{
public:
    // Holds only references, to the panel, its fields, the output text and the panel's model. It
    // is used as a temporary within one WriteAsmBlock call.
    PanelListing(const CPanel& panel, const std::vector<Piece>& fields, std::string& text)
        : m_panel(panel), m_fields(fields), m_text(text), m_model(panel.model)
    {
    }

    void Write();

private:
    // Full numbers, not cut to a byte, so a two-byte key number prints as one value.
    std::vector<int> Full(const char* name) const { return Numbers(m_fields, name, true); }
    bool Has(const char* name) const { return FindField(m_fields, name) != nullptr; }

    void UseAndType();
    void Tamsel();
    void LcdFamily();
    void Brenik();
    void BrenikA();
    void Kemrow();
    void Jastel(bool a);
    void Morvel();
    void Tevrin();
    void Nestra();
    void Ivrel();
    void LcdTables(size_t colourRows, size_t valueRows, bool tamsel);
    // The key legends field cut into one item per key from first: a hex-triplet key as its bytes, any other key
    // as its text field of width characters.
    std::vector<std::string> LegendItems(int first, int last, size_t width) const;
    std::vector<std::string> CharItems(int first, int last) const;
    void Joystick();
    void PortLines(int size);

    const CPanel& m_panel;
    const std::vector<Piece>& m_fields;
    std::string& m_text;
    const std::string& m_model;
};

void PanelListing::UseAndType()
{
    // Field layout: the use, then for Brenik 5 skipped numbers, then the type. Brenik keeps its
    // default level and lock type at 7 and 8 of the same field.
    Cursor c(Full("use and type"));
    const int use = c.Next();
    if (m_model == "Brenik") c.Skip(5);
    const int type = c.Next();
    Append(m_text, "DB  %s                  ;PANEL USE\n", UseTagOrCode(use).c_str());
    // The five skipped Brenik numbers are shown as fixed zeros.
    if (m_model == "Brenik") m_text += "DB  0,0,0,0,0                 ;NOT USED\n";
    Append(m_text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(type).c_str());
}

std::vector<std::string> PanelListing::LegendItems(int first, int last, size_t width) const
{
    const std::vector<int> types = Full("key types");
    // A triplet is shown whole; the block keeps its low byte.
    const std::vector<int> bytes = Full("key legends");
    std::vector<std::string> items;
    // The legend bytes are walked from offset 0 at key first. Each key consumes either its hex
    // bytes or width characters, so the walk depends on every earlier key's type.
    size_t at = 0;
    for (int k = first; k <= last; ++k) {
        // The key types are indexed from key 1, so key 7 reads types[6], while the legend bytes
        // start at key first.
        const size_t index = static_cast<size_t>(k - 1);
        std::string item;
        if (IsHexDataKeyType(m_model, At(types, index))) {
            // A hex-data key takes one number for every three characters of its key text. For
            // example, 9 characters give 3 numbers, each printed as "%02d,".
            const size_t n = index < m_panel.keyText.size() ? m_panel.keyText[index].size() / 3 : 0;
            for (size_t i = 0; i < n; ++i)
                Append(item, "%02d,", At(bytes, at + i));
            at += n;
        } else {
            item = "'";
            for (size_t i = 0; i < width; ++i)
                item += static_cast<char>(At(bytes, at + i));
            item += "',";
            // A text key always takes exactly width characters, padding included.
            at += width;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> PanelListing::CharItems(int first, int last) const
{
    const std::vector<int> v = Full("key values");
    std::vector<std::string> items;
    for (int k = first; k <= last; ++k)
        items.push_back(CharItem(At(v, static_cast<size_t>(k - first))));
    return items;
}

void PanelListing::Joystick()
{
    const std::vector<int> v = Full("joystick");
    // A block without a joystick field prints no joystick lines.
    if (v.empty()) return;
    Cursor c(v);
    // A field of 11 or more numbers starts with a mode. A shorter one starts with the level.
    // Either way, 8 source numbers follow.
    if (v.size() >= 11) {
        const int mode = c.Next(), level = c.Next(), dest = c.Next();
        Append(m_text, "DB  %02d,%02d,%02d                  ;JOYSTICK TYPE, LEVEL, DEST\n", mode, level, dest);
    } else {
        const int level = c.Next(), dest = c.Next();
        Append(m_text, "DB  %02d,%02d                     ;JOYSTICK LEVEL, DEST\n", level, dest);
    }
    m_text += "DB  ";
    for (int i = 0; i < 8; ++i)
        Append(m_text, "%02d,", c.Next());
    m_text += "  ;JOYSTICK SOURCES\n";
}

void PanelListing::PortLines(int size)
{
    if (!Has("system data bytes")) return;
    Cursor c(Full("system data bytes"));
    const int t = m_panel.typeCode;
    // The first line holds four numbers. Each further spare line covers four numbers, starting at
    // 8. For example, size 16 prints 1 + 3 lines, size 8 prints 2, and size 0 prints none.
    if (size >= 4)
        HexQuad(m_text, c, panel_type::HasSleepWord(t) ? "BAUD,BITS,PARITY,SPARE" : "BAUD,BITS,PARITY,PROTOCOL");
    for (int s = 8; s <= size; s += 4)
        HexQuad(m_text, c, "SPARE,SPARE,SPARE,SPARE");
}

void PanelListing::LcdTables(size_t colourRows, size_t valueRows, bool tamsel)
{
    const std::vector<int> colours = Full("LCD colours");
    // The colours print in rows of 10 and the key values in rows of 8. For example, colourRows 2
    // and valueRows 6 give 20 colours and 48 values.
    Rows(m_text, Items(colours, 0, 10 * colourRows, "%02d,"), EvenShape(10 * colourRows, 10), "\n");
    const std::vector<int> values = Full("key values");
    Rows(m_text, Items(values, 0, 8 * valueRows, "%02d,"), EvenShape(8 * valueRows, 8), "\n");
    // The legend table is cut into 10-character texts, printed 10 to a row.
    const std::vector<std::string> legends = TextItems(Numbers(m_fields, "LCD legend table", false), 10);
    Rows(m_text, legends, EvenShape(legends.size(), 10), "\n");
    const std::vector<int> refs = Full("LCD legend key references");
    // Pairs are used only outside Tamsel, and only when there are twice as many full references as
    // legend texts. Otherwise each full reference prints as one number.
    if (!tamsel && refs.size() == 2 * legends.size()) {
        // Each reference as the block splits it: low byte, high byte.
        const std::vector<int> bytes = Numbers(m_fields, "LCD legend key references", false);
        std::vector<std::string> items;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::string item;
            Append(item, "%3.3d,%3.3d,", bytes[i], bytes[i + 1]);
            items.push_back(std::move(item));
        }
        Rows(m_text, items, EvenShape(items.size(), 10), "\n");
    } else {
        Rows(m_text, Items(refs, 0, refs.size(), tamsel ? "%3d," : "%3.3d,"), EvenShape(refs.size(), 10), "\n");
    }
}

void PanelListing::Tamsel()
{
    const std::vector<int> trailer = Full("trailer");
    // Only frame use 26 with an LCD colours field lists eight levels and destinations. Every other
    // Tamsel lists just the first of each.
    if (m_panel.frameUse == 26 && Has("LCD colours")) {
        // Levels and destinations 5-8 travel in the block's trailer; the listing shows all eight together.
        std::vector<int> levels = Full("default levels"), dests = Full("default destinations");
        // Only the first four numbers of each field are kept. Positions the field lacks become 0.
        levels.resize(4);
        dests.resize(4);
        for (size_t i = 4; i < 8; ++i) {
            // Levels 5 to 8 come from trailer entries 4 to 7, and destinations 5 to 8 from entries
            // 0 to 3.
            levels.push_back(At(trailer, i));
            dests.push_back(At(trailer, i - 4));
        }
        Row(m_text, levels, 0, 8, "%03d,",
            "  ;DEFAULT LEVEL (if Tolmer system version, then default levels '6-8' are default level '5'\n");
        Row(m_text, dests, 0, 8, "%03d,", "  ;DEFAULT DEST\n");
    } else {
        Append(m_text, "DB  %03d                       ;DEFAULT LEVEL\n", At(Full("default levels"), 0));
        Append(m_text, "DB  %03d                       ;DEFAULT DEST\n", At(Full("default destinations"), 0));
    }
    // 256 keys in rows of 16, that is 16 rows. Every row carries the comment.
    Rows(m_text, Items(Full("key types"), 0, 256, "%03d,"), EvenShape(256, 16), " ;KEY USE\n", " ;KEY USE\n");
    Rows(m_text, Items(Full("key parameters"), 0, 256, "%03d,"), EvenShape(256, 16), " ;KEY NUMBER\n",
         " ;KEY NUMBER\n");
    if (Has("LCD colours")) {
        LcdTables(2, 2, true);
    } else {
        // Without LCD colours, the legends are 8-character texts, printed 16 to a row.
        const std::vector<std::string> legends = TextItems(Numbers(m_fields, "LCD legends", false), 8);
        Rows(m_text, legends, EvenShape(legends.size(), 16), " ;KEY TEXT\n", " ;KEY TEXT\n");
    }
}

void PanelListing::LcdFamily()
{
    const std::vector<int> trailer = Full("trailer");
    // The level and destination merge is the same as in Tamsel, but LcdFamily always does it, with
    // no frame-use check.
    std::vector<int> levels = Full("default levels"), dests = Full("default destinations");
    levels.resize(4);
    dests.resize(4);
    for (size_t i = 4; i < 8; ++i) {
        levels.push_back(At(trailer, i));
        dests.push_back(At(trailer, i - 4));
    }
    Row(m_text, levels, 0, 8, "%03d,", "  ;DEFAULT LEVEL\n");
    Row(m_text, dests, 0, 8, "%03d,", "  ;DEFAULT DEST\n");
    // 512 keys in rows of 16, that is 32 rows each of types and parameters.
    Rows(m_text, Items(Full("key types"), 0, 512, "%03d,"), EvenShape(512, 16), " ;KEY USE\n", " ;KEY USE\n");
    Rows(m_text, Items(Full("key parameters"), 0, 512, "%03d,"), EvenShape(512, 16), " ;KEY NUMBER\n",
         " ;KEY NUMBER\n");
    LcdTables(2, 6, false);
}

void PanelListing::Brenik()
{
    const std::vector<int> head = Full("use and type");
    // Indices 7 and 8 follow the 1 use, the 5 skipped numbers and the type in this field.
    Append(m_text, "DB  %02d, %02d                    ;DEFAULT LEVEL, LOCK TYPE\n", At(head, 7), At(head, 8));
    Row(m_text, Full("default destinations"), 0, 4, "%02d,", "              ;DEFAULT DESTS\n");
    Row(m_text, Full("default levels"), 0, 4, "%02d,", "              ;LEVEL GROUPS\n");
    // The two flag fields print 64 enables each, in 4 rows of 16.
    Rows(m_text, Items(Full("key flags 0x10"), 0, 64, "%02d,"), EvenShape(64, 16), " ;DEST ENABLES\n",
         " ;DEST ENABLES\n");
    Rows(m_text, Items(Full("key flags 0x20"), 0, 64, "%02d,"), EvenShape(64, 16), " ;SRCE ENABLES\n",
         " ;SRCE ENABLES\n");
}

void PanelListing::BrenikA()
{
    Append(m_text, "DB  %02d                        ;DEFAULT LEVEL\n", At(Full("default levels"), 0));
    Append(m_text, "DB  %02d                        ;DEFAULT DEST\n", At(Full("default destinations"), 0));
    Row(m_text, Full("key types"), 0, 22, "%02d,", " ;KEY USE\n");
    // The 44 parameters hold two numbers for each of 22 keys: the first number of every key, then
    // the second.
    const std::vector<int> params = Full("key parameters");
    Row(m_text, params, 0, 22, "%02d,", " ;KEY NUMBER\n");
    Row(m_text, params, 22, 22, "%02d,", " ;KEY NUMBER2\n");
}

void PanelListing::Kemrow()
{
    const std::vector<int> levels = Full("default levels");
    // The row lengths come from the field. Destinations are printed as many as there are levels.
    Row(m_text, levels, 0, levels.size(), "%02d,", "  ;DEFAULT LEVEL\n");
    Row(m_text, Full("default destinations"), 0, levels.size(), "%02d,", "  ;DEFAULT DEST\n\n");
    const std::vector<int> types = Full("key types");
    // Keys print in rows of 20, with the comment on the first row only.
    Rows(m_text, Items(types, 0, types.size(), "%02d,"), EvenShape(types.size(), 20), " ;KEY USE\n");
    const std::vector<int> params = Full("key parameters");
    Rows(m_text, Items(params, 0, params.size(), "%02d,"), EvenShape(params.size(), 20), " ;KEY NUMBER\n");
}

void PanelListing::Jastel(bool a)
{
    Row(m_text, Full("default levels"), 0, 5, "%02d,", "           ;DEFAULT LEVEL\n");
    Row(m_text, Full("default destinations"), 0, 5, "%02d,", "           ;DEFAULT DEST\n\n");
    if (!a) {
        // The shape 6, 3, 3, 5, 5, 5, 5 covers the 32 keys. The legend and value rows cover keys 7
        // to 32, which is 26 = 3 + 3 + 4 × 5.
        Rows(m_text, Items(Full("key types"), 0, 32, "%02d,"), {6, 3, 3, 5, 5, 5, 5}, "        ;KEY USE\n");
        Rows(m_text, LegendItems(7, 32, 6), {3, 3, 5, 5, 5, 5}, " ;NAME FOR FIRST PRESS\n");
        Rows(m_text, CharItems(7, 32), {3, 3, 5, 5, 5, 5}, "           ;NUMBER FOR SECOND PRESS\n");
    } else {
        // The A form lists 36 keys in the shape 6, 3, 3, 6, 6, 6, 6, with 8-character legends for
        // every key.
        Rows(m_text, Items(Full("key types"), 0, 36, "%02d,"), {6, 3, 3, 6, 6, 6, 6}, "        ;KEY USE\n");
        Rows(m_text, LegendItems(1, 36, 8), {6, 3, 3, 6, 6, 6, 6}, "        ;NAME FOR FIRST PRESS\n");
        Rows(m_text, CharItems(1, 36), {6, 3, 3, 6, 6, 6, 6}, "        ;NUMBER FOR SECOND PRESS\n");
    }
    Cursor c(Full("scroll group"));
    ScrollLine(m_text, c);
    // Only the A form has sleep and brightness, between the scroll range and the previous bus.
    if (a) {
        const int sleep = c.Next(), brightness = c.Next();
        Append(m_text, "DB  %02d,%02d                     ;SLEEP, BRIGHTNESS\n", sleep, brightness);
    }
    Append(m_text, "DB  %03d                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n", c.Next());
}

void PanelListing::Morvel()
{
    Row(m_text, Full("default levels"), 0, 8, "%02d,", "  ;DEFAULT LEVEL\n");
    Row(m_text, Full("default destinations"), 0, 8, "%02d,", "  ;DEFAULT DEST\n\n");
    Rows(m_text, Items(Full("key types"), 0, 40, "%02d,"), {8, 16, 16}, " ;KEY USE\n");
    Rows(m_text, Items(Full("key parameters"), 0, 40, "%02d,"), {8, 16, 16}, " ;KEY NUMBER\n");
    const std::vector<int> preview = Full("preview");
    Row(m_text, preview, 0, 8, "%02d,", "  ;PREVIEW LEVEL (FOR KEY 11,12...18)\n");
    Row(m_text, preview, 8, 8, "%02d,", "  ;PREVIEW BUS (FOR KEY 11,12...18)\n\n");
}

void PanelListing::Tevrin()
{
    Row(m_text, Full("default levels"), 0, 8, "%02d,", "  ;DEFAULT LEVEL\n");
    Row(m_text, Full("default destinations"), 0, 8, "%02d,", "  ;DEFAULT DEST\n\n");
    // The shape adds up to 44 keys: 4 × 3, 2 × 4, 4 × 6.
    const std::vector<size_t> all = {3, 3, 3, 3, 4, 4, 6, 6, 6, 6};
    Rows(m_text, Items(Full("key types"), 0, 44, "%02d,"), all, "        ;KEY USE\n");
    // TevrinA lists legends and values for all 44 keys, with 8-character legends. The other Tevrin
    // models list keys 21 to 44 only, with 6-character legends, in 4 rows of 6.
    if (m_panel.typeCode == panel_type::kTevrinA) {
        m_text += ";NAME FOR FIRST PRESS\n";
        Rows(m_text, LegendItems(1, 44, 8), all, "        ;KEY USE\n");
        m_text += ";CHARACTER FOR SECOND PRESS\n";
        Rows(m_text, CharItems(1, 44), all, "        ;KEY USE\n");
    } else {
        Rows(m_text, LegendItems(21, 44, 6), {6, 6, 6, 6}, "\n");
        m_text += ";CHARACTER FOR SECOND PRESS\n";
        Rows(m_text, CharItems(21, 44), {6, 6, 6, 6}, "\n");
    }
    Cursor c(Full("scroll group"));
    ScrollLine(m_text, c);
    Append(m_text, "DB  %03d                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n", c.Next());
}

void PanelListing::Nestra()
{
    Append(m_text, "DB  %02d                        ;DEFAULT LEVEL\n", At(Full("default levels"), 0));
    Append(m_text, "DB  %02d                        ;DEFAULT DEST\n\n", At(Full("default destinations"), 0));
    // 47 keys in rows of 8 give five rows of 8 and one of 7.
    const std::vector<size_t> shape = EvenShape(47, 8);
    Rows(m_text, Items(Full("key types"), 0, 47, "%02d,"), shape, "              ;KEY USE\n");
    m_text += ";NAME FOR FIRST PRESS\n";
    Rows(m_text, LegendItems(1, 47, 8), shape, "\n");
    m_text += ";CHARACTER FOR SECOND PRESS\n";
    Rows(m_text, CharItems(1, 47), shape, "\n");
    Cursor c(Full("scroll group"));
    ScrollLine(m_text, c);
    Append(m_text, "DB  %03d                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n", c.Next());
}

void PanelListing::Ivrel()
{
    Row(m_text, Full("default levels"), 0, 8, "%02d,", "  ;DEFAULT LEVEL\n");
    Row(m_text, Full("default destinations"), 0, 8, "%02d,", "  ;DEFAULT DEST\n\n");
    // The 29 keys of the panel; slots 30 and 31 of the block hold its display windows.
    IvrelKeyRows(m_text, Full("key types"), 0, "\t\t;KEY TYPES");
    // Each key value is shown one higher than the field holds.
    std::vector<int> numbers = Full("key values");
    for (int& n : numbers)
        ++n;
    IvrelKeyRows(m_text, numbers, 0, "\t\t;KEY NUMBERS");
    Cursor c(Full("scroll group"));
    ScrollLine(m_text, c);
    Append(m_text, "DB  %03d                       ;PREV BUS: 0=NONE,n=BUS,255=ALL\n", c.Next());
}

void PanelListing::Write()
{
    // Use and type are printed first for every model, before the model chooses the rest.
    UseAndType();
    // The family as the block chose it: a model of no family compiled only its trailer.
    if (!Has("use and type")) return;
    // The system data bytes take 4 lines by default. Tevrin models other than TevrinA print none,
    // and Nestra prints 2.
    int portSize = 16;
    if (m_model == "Tamsel") {
        Tamsel();
    } else if (m_model == "BrenikA") {
        BrenikA();
    } else if (m_model == "Brenik") {
        Brenik();
    } else if (ModelIn(m_model, {"Kemrow", "Dorrin", "CalvitA", "Olbrin", "Quillan", "Drevis-MCS"})) {
        Kemrow();
    } else if (ModelIn(m_model, {"Jastel", "Lurrin"})) {
        Jastel(false);
    } else if (ModelIn(m_model, {"JastelA", "LurrinA"})) {
        Jastel(true);
    } else if (ModelIn(m_model, {"Morvel", "QuillanA"})) {
        Morvel();
    } else if (ModelIn(m_model, {"Tevrin", "Pelwin", "Rendal", "Sorvin", "Tremmet"})) {
        Tevrin();
        if (m_panel.typeCode != panel_type::kTevrinA) portSize = 0;
    } else if (m_model == "Nestra") {
        Nestra();
        portSize = 8;
    } else if (ModelIn(m_model, {"Garrik", "Elbric-32", "FennowE", "Elbric-24", "Elbric-48", "HollinE"})) {
        LcdFamily();
    } else if (m_model == "Ivrel") {
        Ivrel();
    }
    // The joystick and port lines follow whatever the family printed. Each prints nothing when its
    // field is missing.
    Joystick();
    PortLines(portSize);
}

} // namespace

void WriteAsmBlock(CDaventorDoc& doc, CPanel& panel, std::string& text)
{
    Block block;
    // Every panel gets its classic listing, also the types the image sends as a compressed Tosk block.
    AppendImageBlock(doc, panel, block.writer);
    const std::vector<Piece> fields = block.Fields();
    Head(text, panel.address, panel.description, "PAN");
    // Without a use and type field, the use and type lines are printed from the panel's own frame
    // use and type codes, and nothing more before the tail.
    if (!FindField(fields, "use and type")) {
        Append(text, "DB  %s                  ;PANEL USE\n", UseTagOrCode(panel.frameUse).c_str());
        Append(text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(panel.typeCode).c_str());
    } else {
        PanelListing(panel, fields, text).Write();
    }
    Tail(text, panel.statusText, panel.name, panel.address);
}

// --- special interfaces -----------------------------------------------------------------------------------------

void WriteAsmBlock(CDaventorDoc& doc, const CParallelPort& port, std::string& text)
{
    Block block;
    AppendImageBlock(doc, port, block.writer);
    const std::vector<Piece> fields = block.Fields();

    Head(text, port.m_linkAddress, port.m_description, "INT");
    // Entry 0 of this field is the use and entry 1 is the type, both shown in full.
    const std::vector<int> use = Numbers(fields, "use and type", true);
    Append(text, "DB  %s                  ;FRAME USE\n", UseTagOrCode(At(use, 0)).c_str());
    Append(text, "DB  %s                  ;PANEL TYPE\n", PanelTypeName(At(use, 1)).c_str());

    Row(text, Numbers(fields, "port panel numbers", true), 0, 8, "%02d,", "  ;PANEL NUMBERS FOR EACH PORT\n");

    const std::vector<int> kinds = Numbers(fields, "port key types", true);
    // Eight key types are printed as two lines of four. The comment is on the first line only.
    for (size_t half = 0; half < 2; ++half) {
        text += "DB  ";
        for (size_t i = 4 * half; i < 4 * half + 4; ++i) {
            const int kind = At(kinds, i);
            // A code past the name table prints as two digits padded to five characters. For
            // example, 20 gives "20   ,", so the columns still line up.
            if (kind >= 0 && kind < static_cast<int>(std::size(kPortKinds)))
                Append(text, "%s,", kPortKinds[kind]);
            else
                Append(text, "%02d   ,", kind);
        }
        text += half == 0 ? "  ;KEY TYPE FOR EACH PORT\n" : "\n";
    }

    Row(text, Numbers(fields, "destination checks", true), 0, 8, "%02d,", "  ;DEST CHECK FOR EACH PANEL (N=PORT)\n");
    Row(text, Numbers(fields, "default levels", true), 0, 8, "%02d,", "  ;DEFAULT LEVEL\n");
    Row(text, Numbers(fields, "default destinations", true), 0, 8, "%02d,", "  ;DEFAULT DEST\n");

    const std::vector<int> pins = Numbers(fields, "pin maps", true);
    // Eight pin maps of 16 numbers each. Because of the pair swap, row 0 is labelled PORT-2 and
    // row 1 is labelled PORT-1.
    for (size_t p = 0; p < 8; ++p) {
        std::string comment;
        Append(comment, "  ;PORT-%d PIN MAP\n", kPairSwapped[p] + 1);
        Row(text, pins, 16 * p, 16, "%02d,", comment.c_str());
    }
    // The four spare lines are fixed text, not read from the block.
    for (int i = 0; i < 4; ++i)
        text += "DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE\n";
    Tail(text, port.m_statusHeader, port.m_name, port.m_linkAddress);
}

} // namespace compile
