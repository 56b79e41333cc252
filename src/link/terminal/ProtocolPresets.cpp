/*
 * Builds the bytes each protocol preset sends for a terminal button, and the terminal layout each
 * preset asks for. A table of preset rows links the protocol-list entry text to a Preset, a
 * display mode, button captions, hidden buttons and control visibility; PresetForEntry and
 * LayoutFor read that table. BuildMessages dispatches to one builder per preset. Most builders
 * append fixed header bytes, then the selection's numbers, then a checksum computed by Add, Neg or
 * Not over an inclusive range of byte indices. ProbelSwp08 is the only builder that can return
 * several messages, and it wraps each body in DLE framing. AdvanceAfter and FocusTerminalAfter
 * tell the caller what to do with the selection and the focus after a button.
 */
#include "link/terminal/ProtocolPresets.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace links::presets {
namespace {

const char kLevelLetters[] = "VABCDEFG";
const char kHexDigits[] = "0123456789ABCDEF";

// Keeps only the low 8 bits, so out-of-range values wrap: B(257) is 1 and B(-1) is 0xFF.
uint8_t B(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

// Each value passes through B, so a selection value above 255 is sent by its low byte; a source of
// 300 becomes 44.
void Append(Message& m, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        m.push_back(B(b));
}

// Copies the characters as they are, with no terminator and no truncation.
void Append(Message& m, const std::string& text)
{
    m.insert(m.end(), text.begin(), text.end());
}

// The range is inclusive and is clipped at the message end, so a `to` past the last byte sums only
// the bytes that exist, and from > to gives 0. Example: for {0x02, 0x05, 0x03}, Add(m, 1, 2) is 8.
int Add(const Message& m, size_t from, size_t to)
{
    int sum = 0;
    for (size_t i = from; i <= to && i < m.size(); ++i)
        sum += m[i];
    return sum & 0xFF;
}

// Two's complement of the sum, so the covered bytes plus this byte sum to 0 mod 256. A sum of 0x39
// gives 0xC7, and a sum of 0 gives 0.
int Neg(const Message& m, size_t from, size_t to)
{
    return (256 - Add(m, from, to)) & 0xFF;
}

// One's complement of the sum, so the covered bytes plus this byte sum to 0xFF. A sum of 0x39
// gives 0xC6.
int Not(const Message& m, size_t from, size_t to)
{
    return ~Add(m, from, to) & 0xFF;
}

// Three decimal digits with leading zeros, four from 1000 on.
std::string Dec3(int n)
{
    char text[16];
    // %03d sets only a minimum width, so 7 gives "007" and 1234 gives "1234".
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// Always three characters; from 1000 on the first is no digit (the peers only take three-digit numbers).
std::string Dig3(int n)
{
    // 42 gives "042"; 1234 gives '0'+12, that is '<', followed by "34".
    return {static_cast<char>('0' + n / 100), static_cast<char>('0' + n % 100 / 10), static_cast<char>('0' + n % 10)};
}

char Hex1(int n)
{
    // Only the low nibble is used, so Hex1(0x3A) is 'A'. Callers pass n/16 to get the next digit
    // up.
    return kHexDigits[n & 0x0F];
}

std::string Hex2(int n)
{
    // The low byte as two uppercase digits: Hex2(0xC7) and Hex2(0x1C7) both give "C7".
    return {Hex1(n >> 4), Hex1(n)};
}

std::string GvgText(const std::string& text)
{
    // Cuts the text to kGvgTextLimit characters; substr leaves shorter text unchanged.
    return text.substr(0, kGvgTextLimit);
}

// ASCII commands that begin with '.'. SetXpt sends one letter per set level bit (bit 0 'V', bit 1
// 'A', and so on), then the 1-based destination and source. Example: levels 0b11, destination 4,
// source 9 give ".SVA005,010\r". Buttons not listed give an empty message, which BuildMessages
// drops.
Message HelmorStandard(Button button, const Selection& s)
{
    Message m;
    switch (button) {
    case Button::SetXpt:
        Append(m, ".S");
        for (int i = 0; i < 8; ++i)
            if (s.levels & (1u << i)) m.push_back(static_cast<uint8_t>(kLevelLetters[i]));
        Append(m, Dec3(s.destination + 1) + "," + Dec3(s.source + 1) + "\r");
        break;
    case Button::GetXpt:
        Append(m, ".I");
        for (int i = 0; i < 8; ++i)
            if (s.levels & (1u << i)) {
                m.push_back(static_cast<uint8_t>(kLevelLetters[i]));
                // Leaving the loop here means only the lowest selected level's letter is sent,
                // even when several levels are set. With no level set, no letter is sent at all.
                break;
            }
        Append(m, Dec3(s.destination + 1) + "\r");
        break;
    case Button::Acknowledge:
        Append(m, ".#01\r");
        break;
    case Button::Reset:
        Append(m, ".#12\r");
        break;
    default:
        break;
    }
    return m;
}

// The first seven bytes differ between the take and the status request; the numbers are 1-based, 16 bits each.
Message Nvision(std::initializer_list<int> head, const Selection& s)
{
    Message m;
    Append(m, head);
    // Each number goes out as a high byte (n/256) and then a low byte, with B dropping the rest.
    // Source index 299 becomes 300, which is sent as 0x01, 0x2C.
    const int source = s.source + 1;
    const int destination = s.destination + 1;
    Append(m, {source / 256, source, destination / 256, destination});
    // At this point the message has 11 bytes, so the checksum sums every byte after the first.
    m.push_back(B(Add(m, 1, 10)));
    return m;
}

Message Ntl(char kind, const Selection& s)
{
    // Two decimal digits each: larger indices keep their last two digits, so every character stays a digit.
    const int d = s.destination % 100;
    // Indices are sent 0-based. Example: destination 123 is sent as "23".
    const int src = s.source % 100;
    Message m;
    Append(m, {'*', 0x01, 'R', kind, '0' + d / 10, '0' + d % 10, ',', '0' + src / 10, '0' + src % 10, ':'});
    // Neg covers bytes 1 to 9, from 0x01 through ':'. It leaves out the leading '*' and the final
    // '.'.
    m.push_back(B(Neg(m, 1, 9)));
    m.push_back('.');
    return m;
}

Message SonyRouterStatus(const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    Message m;
    // The layout depends on the 0-based indices. For example, source 3 with destination 20 fails
    // the first test and takes the second form, which sends 4 and 21. In the first form, source 2
    // gives 3 ^ 48 = 0x33, and destination 5 gives 1 << 2.
    if (S <= 15 && D <= 15) {
        Append(m, {0x02, 0x06, 0x31, 0x01, 0x01, 0x71, 1 << (D / 2), ((S + 1) & 0x0F) ^ ((S + 1) << 4)});
        // Each form's checksum negates the sum from byte 1 to the last body byte, so the leading
        // 0x02 is left out.
        m.push_back(B(Neg(m, 1, 7)));
    } else if (S <= 256 && D <= 256) {
        Append(m, {0x02, 0x06, 0x31, 0x01, 0x01, 0x72, S + 1, D + 1});
        m.push_back(B(Neg(m, 1, 7)));
    } else {
        Append(m, {0x02, 0x08, 0x31, 0x01, 0x01, 0x76, 0x01, D + 1, (((S + 1) / 16) | ((D + 1) / 16)) & 0xF0, S + 1});
        m.push_back(B(Neg(m, 1, 9)));
    }
    return m;
}

// The two check characters are '0' plus each nibble of the seven characters' sum (so they can leave the digits).
Message Pesa(const std::string& head)
{
    Message m;
    Append(m, head);
    // t is the sum mod 256 of every head character. "H001002" sums to 363, so t is 107 (0x6B). The
    // check characters are then '6' and '0'+11, which is ';'.
    const int t = Add(m, 0, m.size() - 1);
    Append(m, {'0' + ((t / 16) & 0x0F), '0' + (t & 0x0F), 0x0D, 0x0A});
    return m;
}

// Ends a GVG SMS 7000 message: hex2 of neg over the bytes from 'N' (the second byte) to the last one, then 04.
Message GvgEnd(Message m)
{
    // Two ASCII hex characters carry the check, so the message stays printable up to the closing
    // 0x04.
    Append(m, Hex2(Neg(m, 1, m.size() - 1)));
    m.push_back(0x04);
    return m;
}

Message GvgSms7000(Button button, const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    // A seven-character field of '0's, sent in the same place in each text-bearing command.
    const std::string zeros = "0000000";
    Message m;
    switch (button) {
    case Button::SetXpt:
        Append(m, {0x01, 'N', '0', 'B', 'K', 'F', '5', 0x04});
        // This is the only command sent as fixed bytes without a GvgEnd check.
        return m;
    case Button::GetXpt:
        Append(m,
               {0x01, 'N', '0', 'T', 'J', 0x09, Hex1(D / 16), Hex1(D), 0x09, '1', 0x09, Hex1(S / 16), Hex1(S), 0x09});
        Append(m, zeros);
        Append(m, {'F', 0x09});
        return GvgEnd(m);
    case Button::Acknowledge:
        Append(m, {0x01, 0x4E, 0x30, 0x44, 0x51, 0x09});
        // The names come from the selection, each cut by GvgText and separated by tabs.
        Append(m, GvgText(s.destinationText));
        Append(m, {0x09, '1', 0x09, 'N', 0x09, 'N', 0x09});
        Append(m, GvgText(s.sourceText));
        m.push_back(0x09);
        Append(m, zeros);
        Append(m, {'F', 0x09, 0x09});
        return GvgEnd(m);
    case Button::Reset:
        Append(m, {0x01, 'N', '0', 'T', 'A', 0x09});
        Append(m, GvgText(s.destinationText));
        Append(m, {0x09, '1', 0x09});
        Append(m, GvgText(s.sourceText));
        m.push_back(0x09);
        Append(m, zeros);
        Append(m, {'F', 0x09});
        return GvgEnd(m);
    case Button::Escape:
        Append(m,
               {0x01, 'N', '0', 'T', 'I', 0x09, Hex1(D / 16), Hex1(D), 0x09, Hex1(S / 16), Hex1(S), 0x09, '0', 0x09});
        return GvgEnd(m);
    case Button::QueryLock:
        Append(m, {0x01, 'N', '0', 'T', 'D', 0x09});
        Append(m, GvgText(s.destinationText));
        m.push_back(0x09);
        Append(m, GvgText(s.sourceText));
        m.push_back(0x09);
        Append(m, zeros);
        Append(m, {'F', 0x09});
        return GvgEnd(m);
    default:
        return m;
    }
}

Message Stagetec(const Selection& s)
{
    Message body;
    // Append passes the 1-based numbers through B, so index 255 is sent as 0.
    Append(body, {0x00, 0x0A, 0x21, 0x00, 0x00, s.source + 1, s.destination + 1});
    // The check byte is 7 minus the sum of the seven body bytes, so all eight sum to 7 mod 256.
    // Source 0 and destination 0 sum to 45, giving 0xDA.
    body.push_back(B(7 - Add(body, 0, 6)));
    Message m;
    for (uint8_t b : body) {
        // 0xFE is sent as FE 00 and 0xFF as FE 01, so 0xFF appears only as the terminator added
        // after the loop.
        if (b == 0xFE)
            Append(m, {0xFE, 0x00});
        else if (b == 0xFF)
            Append(m, {0xFE, 0x01});
        else
            m.push_back(b);
    }
    m.push_back(0xFF);
    return m;
}

std::vector<Message> ProbelSwp08(Button button, const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    // This level is used by every command except SetXpt. SetXpt builds its own level per frame
    // below.
    const int level = ProbelSwp08Level(s.levels);
    Message body;
    switch (button) {
    case Button::SetXpt: {
        std::vector<Message> messages;
        // SetXpt builds one frame for each set level bit from 0 to 7, with the level index in byte
        // 1. If no level is set, the result is an empty vector, and BuildMessages returns it
        // unchanged.
        for (int i = 0; i < 8; ++i) {
            if (!(s.levels & (1u << i))) continue;
            Message one;
            // Byte 2 packs bits 7 to 9 of the destination into bits 4 to 6, and bits 7 to 9 of the
            // source into bits 0 to 2. Bytes 3 and 4 carry the low 7 bits. Example: D=200, S=130
            // gives 0x11, 0x48, 0x02.
            Append(one, {0x02, i, ((D / 8) & 0x70) | ((S / 128) & 0x07), D & 0x7F, S & 0x7F, 0x05});
            // Neg over all six bytes makes the body sum to 0 mod 256.
            one.push_back(B(Neg(one, 0, 5)));
            messages.push_back(ProbelSwp08Frame(one));
        }
        return messages;
    }
    case Button::GetXpt:
        Append(body, {0x01, level, (D / 8) & 0x70, D & 0x7F, 0x04});
        body.push_back(B(Neg(body, 0, 4)));
        break;
    case Button::Acknowledge:
        Append(body, {0x64, level, 0x01, 0x03});
        body.push_back(B(Neg(body, 0, 3)));
        break;
    case Button::Reset:
        // The 16-bit number goes high byte first; B keeps the low byte of S.
        Append(body, {0x65, level, 0x01, S / 256, S, 0x05});
        body.push_back(B(Neg(body, 0, 5)));
        break;
    case Button::QueryLock:
        Append(body, {0x66, level, 0x01, 0x03});
        body.push_back(B(Neg(body, 0, 3)));
        break;
    case Button::Escape:
        Append(body, {0x67, level, 0x01, D / 256, D, 0x05});
        body.push_back(B(Neg(body, 0, 5)));
        break;
    case Button::Ack:
        // The acknowledgement is the bare pair DLE ACK (0x10 0x06), sent without the DLE STX/ETX
        // frame.
        return {Message{0x10, 0x06}};
    }
    return {ProbelSwp08Frame(body)};
}

Message Gorse(Button button, const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    Message m;
    switch (button) {
    case Button::SetXpt:
        Append(m, {0xFF, 0x03, 0x10, 0x01, D & 0x7F, S & 0x7F});
        // In each command, the check is the sum of every byte after the leading 0xFF, masked to 7
        // bits.
        m.push_back(B(Add(m, 1, 5) & 0x7F));
        break;
    case Button::GetXpt:
        Append(m, {0xFF, 0x02, 0x20, 0x01, D & 0x7F});
        m.push_back(B(Add(m, 1, 4) & 0x7F));
        break;
    case Button::Acknowledge:
        Append(m, {0xFF, 0x02, 0x01, 0x01, D & 0x7F});
        m.push_back(B(Add(m, 1, 4) & 0x7F));
        break;
    case Button::Reset:
        Append(m, {0xFF, 0x41, 0x11, 0x01});
        // Sends 32 pairs, mapping destinations D to D+31 to the same source. The message is then 4
        // + 64 = 68 bytes, which is why the check covers bytes 1 to 67. Each destination is masked
        // to 7 bits, so D=120 wraps to 0 at k=8.
        for (int k = 0; k < 32; ++k)
            Append(m, {(D + k) & 0x7F, S & 0x7F});
        m.push_back(B(Add(m, 1, 67) & 0x7F));
        break;
    case Button::Escape:
        // Byte 6 carries bit 7 of the destination in bit 4 and bit 7 of the source in bit 0. For
        // example, D=130 gives 130/8 = 16, and 16 & 0x10 is 0x10.
        Append(m, {0xFF, 0x06, 0x30, 0x01, 0x01, 0x01, ((D / 8) & 0x10) | ((S / 128) & 0x01), D & 0x7F, S & 0x7F});
        m.push_back(B(Add(m, 1, 8) & 0x7F));
        break;
    default:
        break;
    }
    return m;
}

Message Etl(const Selection& s)
{
    char digits[16];
    // The source is sent 1-based as two digits. Indices above 16 send "00".
    std::snprintf(digits, sizeof digits, "%02d", s.source > 16 ? 0 : s.source + 1);
    Message m;
    Append(m, std::string("{BASTATUS,") + digits + ",02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,O,F,O,O}");
    int sum = 0;
    for (uint8_t b : m)
        sum += b - 32;
    // Each character counts its value minus 32, and the total mod 95 is shifted back up by 32.
    // This keeps the check byte within 32 to 126.
    m.push_back(B(32 + sum % 95));
    return m;
}

// Handles every preset except ProbelSwp08. A button that a preset does not handle leaves m empty,
// and BuildMessages turns that into no message.
Message Single(Preset preset, Button button, const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    Message m;
    switch (preset) {
    case Preset::Dataman:
        switch (button) {
        case Button::SetXpt:
            Append(m, "FI\r");
            break;
        case Button::GetXpt:
            Append(m, "RE\r");
            break;
        case Button::Reset:
            Append(m, "EM\r");
            break;
        case Button::Escape:
            Append(m, {0x1B});
            break;
        default:
            break; // Acknowledge runs the programmer download instead
        }
        return m;
    case Preset::HelmorStandard:
        return HelmorStandard(button, s);
    case Preset::ProbelSimple:
        if (button == Button::SetXpt)
            Append(m, {D | 0x80, S});
        else if (button == Button::GetXpt)
            Append(m, {D & 0x7F});
        else if (button == Button::Acknowledge)
            m = ProbelSimpleSixTakes(S, D);
        return m;
    case Preset::EbuGeneva:
        if (button == Button::SetXpt) {
            // The destination is split into its low nibble and then its next nibble (0x35 gives
            // 0x05, 0x03). The source goes as its low 7 bits and then its bit 7 as 0 or 1. The Not
            // check is masked to 7 bits.
            Append(m, {0x80, 0x12, 0x04, D & 0x0F, (D / 16) & 0x0F, S & 0x7F, (S / 128) & 0x01});
            m.push_back(B(Not(m, 0, 6) & 0x7F));
        } else if (button == Button::GetXpt) {
            Append(m, {0x80, 0x14, D & 0x0F, (D / 16) & 0x0F, 0x01});
            m.push_back(B(Not(m, 0, 4) & 0x7F));
        }
        return m;
    case Preset::AvsOmnibus:
        switch (button) {
        case Button::SetXpt:
            // The numbers are 1-based, and the destination always comes second.
            Append(m, {0x83, D + 1, 0x02, S + 1});
            break;
        case Button::GetXpt:
            Append(m, {0x83, D + 1, 0x03, S + 1});
            break;
        case Button::Acknowledge:
            Append(m, {0x82, D + 1, 0x04});
            break;
        case Button::Reset:
            Append(m, {0x82, D + 1, 0x06});
            break;
        case Button::Escape:
            Append(m, {0x8C, D + 1, 0x20});
            Append(m, "ABCDEFGH");
            Append(m, {0x00, S + 1});
            break;
        default:
            break;
        }
        return m;
    case Preset::Nvision:
        // The two heads differ; Nvision appends the same number bytes and checksum to both.
        if (button == Button::SetXpt) return Nvision({0xFF, 0xFE, 0x02, 0x00, 0x00, 0x05, 0x50}, s);
        if (button == Button::GetXpt) return Nvision({0xFF, 0x00, 0x00, 0x00, 0x02, 0x05, 0xA1}, s);
        return m;
    case Preset::NtlPathfinder:
        if (button == Button::SetXpt) return Ntl('B', s);
        if (button == Button::GetXpt) return Ntl('A', s);
        return m;
    case Preset::ProbelSwp02:
        if (button == Button::SetXpt) {
            // This uses the same crosspoint packing as SW-P-08. The check is Neg over bytes 1 to
            // 4, masked to 7 bits.
            Append(m, {0xFF, 0x02, ((D / 8) & 0x70) | ((S / 128) & 0x07), D & 0x7F, S & 0x7F});
            m.push_back(B(Neg(m, 1, 4) & 0x7F));
        } else if (button == Button::GetXpt) {
            Append(m, {0xFF, 0x01, (D / 8) & 0x70, D & 0x7F});
            m.push_back(B(Neg(m, 1, 3) & 0x7F));
        }
        return m;
    case Preset::Dmv3000:
        if (button == Button::SetXpt)
            Append(m, "\\000:SER;FAV=05_\r");
        else if (button == Button::GetXpt)
            Append(m, "\\000:SER;FAV=01_\r");
        return m;
    case Preset::SonyRouter:
        if (button == Button::SetXpt)
            Append(m, {0x02, 0x05, 0x31, 0x01, 0x01, 0x20, 0x11, 0x97});
        else if (button == Button::GetXpt)
            Append(m, {0x02, 0x05, 0x31, 0x01, 0x01, 0x20, 0x21, 0x87});
        else if (button == Button::Acknowledge)
            return SonyRouterStatus(s);
        return m;
    case Preset::Gvg10xl:
        if (button == Button::SetXpt)
            Append(m, {0x02, '0', '0', '0' + S, '0' + S});
        else if (button == Button::GetXpt)
            Append(m, {0x02, '0', '9', 0x05});
        return m;
    case Preset::PanasonicSmartCart:
        switch (button) {
        case Button::SetXpt:
            Append(m, {0x02, 0x02, 0x00, 0x1D, 0x1D});
            break;
        case Button::GetXpt:
            Append(m, {0x02, 0x02, 0x00, 0x0C, 0x0C});
            break;
        case Button::Acknowledge:
            Append(m, {0x02, 0x03, 0xC0, 0x01, 0x00, 0xC1});
            break;
        case Button::Reset:
            Append(m, {0x02, 0x03, 0xC0, 0x01, 0x01, 0xC2});
            break;
        case Button::Escape:
            Append(m, {0x02, 0x02, 0x78, 0x00, 0x78});
            break;
        default:
            break;
        }
        return m;
    case Preset::PesaCpuLink:
        // Fixed seven-character heads; Pesa appends their check characters.
        if (button == Button::SetXpt) return Pesa("H001002");
        if (button == Button::GetXpt) return Pesa("H001005");
        return m;
    case Preset::SonyFlexicart:
        if (button == Button::SetXpt) {
            // The layout matches the middle form of SonyRouterStatus, with a different command
            // byte.
            Append(m, {0x02, 0x06, 0x31, 0x01, 0x01, 0x22, S + 1, D + 1});
            m.push_back(B(Neg(m, 1, 7)));
        }
        return m;
    case Preset::SonyDvsTally:
        if (button == Button::SetXpt)
            Append(m, {0x06, 0x24, 0x91, 0xFF, 0x00, 0x02, 0x02});
        else if (button == Button::GetXpt)
            Append(m, {0x06, 0x24, 0x91, 0xFF, 0x00, 0x01, 0x01});
        else if (button == Button::Acknowledge)
            Append(m, {0x84});
        return m;
    case Preset::GvgSms7000:
        return GvgSms7000(button, s);
    case Preset::BtsSi3000:
        if (button == Button::SetXpt)
            Append(m, "ZS" + Dig3(D) + Dig3(S) + "1234567\r\n");
        else if (button == Button::GetXpt)
            Append(m, "ZR" + Dig3(D) + "\r\n");
        return m;
    case Preset::StagetecNexus:
        // Returns early, because Stagetec already ends its message with the 0xFF terminator.
        if (button == Button::SetXpt) return Stagetec(s);
        if (button == Button::GetXpt)
            Append(m, {0x00, 0xFF});
        else if (button == Button::Acknowledge)
            Append(m, {0xFE, 0xFE});
        return m;
    case Preset::ForwardVision:
        if (button == Button::SetXpt)
            Append(m, {0x0A, 0x43, 0x41, 0x30, 0x43, 0x36, 0x6B, 0x31, 0x30, 0x30, 0x30, 0xA7});
        else if (button == Button::GetXpt)
            Append(m, {0x0A, 0x43, 0x41, 0x30, 0x43, 0x36, 0x6B, 0x31, 0x30, 0x44, 0x30, 0xD3});
        else if (button == Button::Acknowledge)
            Append(m, {0x0A, 0x43, 0x41, 0x30, 0x44, 0x36, 0x6B, 0x31, 0x32, 0x31, 0x30, 0x30, 0x93});
        return m;
    case Preset::LeitchPassthrough:
        if (button == Button::SetXpt)
            Append(m, {0x40, 0x20, 0x3F, 0x0D, 0x0A});
        else if (button == Button::GetXpt)
            Append(m, {0x40, 0x20, 0x21, 0x0D, 0x0A});
        else if (button == Button::Acknowledge) {
            // Two hexadecimal digits each: an index of 256 or more is sent by its low 8 bits, as every byte is.
            const int d = D & 0xFF;
            const int src = S & 0xFF;
            // Destination 420 (0x1A4) keeps 0xA4 and is sent as "A4".
            Append(m, {0x40, 0x20, 0x58, 0x3A, 0x30, 0x31, 0x32, 0x33, 0x2F, Hex1(d / 16), Hex1(d % 16), ',',
                       Hex1(src / 16), Hex1(src % 16), 0x0D, 0x0A});
        }
        return m;
    case Preset::SandarProsan:
        if (button == Button::SetXpt) {
            // This gives 9 bytes, and Add(m, 1, 8) sums all of them after 0x02. Destination 0 with
            // source 1 sums to 426, so the check is "AA", followed by 0x03.
            Append(m, "\x02M" + Dig3(D + 1) + ":" + Dig3(S + 1));
            Append(m, Hex2(Add(m, 1, 8)));
            m.push_back(0x03);
        } else if (button == Button::GetXpt)
            Append(m, {0x02, 0x51, 0x35, 0x31, 0x03});
        else if (button == Button::Acknowledge)
            Append(m, {0x02, 0x53, 0x41, 0x39, 0x34, 0x03});
        return m;
    case Preset::HelmorGorse:
        return Gorse(button, s);
    case Preset::EtlGeneral:
        if (button == Button::SetXpt) return Etl(s);
        return m;
    default:
        return m;
    }
}

} // namespace

namespace {

// The list controls a preset shows besides the buttons.
enum Controls : unsigned
{
    // Bit flags; a row's shown and hidden masks combine them.
    kNoControls = 0,
    kSourceList = 1u << 0,
    kDestinationList = 1u << 1,
    kSourceInc = 1u << 2,
    kDestinationInc = 1u << 3,
    kSourceGroup = 1u << 4,
    kDestinationGroup = 1u << 5,
    // The lists and their increment controls, without the group controls.
    kLists = kSourceList | kDestinationList | kSourceInc | kDestinationInc,
    kGroups = kSourceGroup | kDestinationGroup,
    kSourceOnly = kSourceList | kSourceInc | kSourceGroup,
};

constexpr unsigned Bit(Button b)
{
    // The bit position is the Button's enumerator value. This matches LayoutFor, which tests bit b
    // for button b.
    return 1u << static_cast<unsigned>(b);
}

// One preset: its entry in the protocol list, and what applying it does to the controls.
struct PresetRow
{
    const char* entry;
    Preset preset;
    Display display;
    std::array<const char*, kButtonCount> captions; // in the order of Button; null: none
    unsigned hiddenButtons;                         // Bit() of each button hidden after the captions
    unsigned shown;                                 // Controls shown
    unsigned hidden = kNoControls;                  // Controls hidden
};

// Each mask adds one more button to the previous mask, working back from Escape.
constexpr unsigned kHideEscape = Bit(Button::Escape);
constexpr unsigned kHideResetEscape = Bit(Button::Reset) | kHideEscape;
constexpr unsigned kHideAckResetEscape = Bit(Button::Acknowledge) | kHideResetEscape;
constexpr unsigned kHideGetAckResetEscape = Bit(Button::GetXpt) | kHideAckResetEscape;

using D = Display;
// clang-format off
const PresetRow kPresets[] = {
    {kDatamanEntry, Preset::Dataman, D::Text,
     {"Flood Fill", "Receive", "Download", "Emulate", "Escape"}, 0, kNoControls},
    {"-1  Helmor standard", Preset::HelmorStandard, D::Text,
     {"Set Xpt", "Get Xpt", "Acknowledge", "Reset"}, kHideEscape, kLists | kGroups},
    {"-3  Probel simple", Preset::ProbelSimple, D::Hex,
     {"TAKE", "STATUS", "TAKE-6", "6aFIELD"}, kHideEscape, kLists | kGroups},
    {"-4  EBU Geneva", Preset::EbuGeneva, D::Hex,
     {"TAKE", "STATUS"}, kHideAckResetEscape, kLists | kGroups},
    {"-7  AVS Omnibus panel", Preset::AvsOmnibus, D::Hex,
     {"LED on", "LED off", "Clear", "Buzzer", "Window"}, 0, kLists},
    {"-9  Nvision", Preset::Nvision, D::Hex,
     {"TAKE", "STATUS"}, kHideAckResetEscape, kLists},
    {"-10  NTL / Pathfinder", Preset::NtlPathfinder, D::Unchanged,
     {"TAKE VIDEO", "TAKE AUDIO"}, kHideAckResetEscape, kLists},
    {"-13  Probel SW-P-02 P->H", Preset::ProbelSwp02, D::Hex,
     {"TAKE", "STATUS?"}, kHideAckResetEscape, kLists},
    {"-15  DMV 3000 PSR", Preset::Dmv3000, D::Text,
     {"Preset 5", "Preset 1"}, kHideAckResetEscape, kNoControls},
    {"-21  Sony Router Switcher", Preset::SonyRouter, D::Hex,
     {"S1-D1", "S2-D1", "STATUS"}, kHideResetEscape, kLists},
    {"-22  GVG 10XL ASCII", Preset::Gvg10xl, D::Text,
     {"Take", "Status"}, kHideAckResetEscape, kSourceOnly},
    {"-25  Panasonic Smart Cart", Preset::PanasonicSmartCart, D::Hex,
     {"Local Mode", "Remote Mode", "S1-D1", "S2-D1", "Req. Status"}, 0, kNoControls},
    {"-29  Pesa CPU link #1", Preset::PesaCpuLink, D::Text,
     {"S2-D1", "S5-D1"}, kHideAckResetEscape, kNoControls},
    {"-32  Sony Flexicart", Preset::SonyFlexicart, D::Hex,
     {"Set Xpt"}, kHideGetAckResetEscape, kLists | kGroups},
    {"-36  Sony DVS Mixer Serial Tally", Preset::SonyDvsTally, D::Unchanged,
     {"S10 ONAIR", "S1 ONAIR", "ACK"}, kHideResetEscape, kNoControls},
    {"-38  GVG SMS 7000 Native", Preset::GvgSms7000, D::Unchanged,
     {"Poll", "Take (TJ)", "DQ", "Take (TA)", "Take (TI)", "Take (TD)"}, 0, kLists | kGroups},
    {"-39  BTS SI-3000 P->H", Preset::BtsSi3000, D::Unchanged,
     {"TAKE", "STATUS"}, kHideAckResetEscape, kLists | kGroups},
    {"-40  Stagetec Nexus", Preset::StagetecNexus, D::Unchanged,
     {"TAKE", "DUMMY", "ACK"}, kHideResetEscape, kSourceList | kDestinationList},
    {"-41  Forward Vision", Preset::ForwardVision, D::Unchanged,
     {"S1-D1", "S14-D1", "S17-D3"}, kHideResetEscape, kNoControls},
    {"-48  Probel SW-P-08 P->H", Preset::ProbelSwp08, D::Hex,
     {"Set Xpt", "Get Xpt", "Src Names", "1 Src Name", "1 Dst Name", "Dst Names", "Ack"}, 0, kLists | kGroups},
    {"-49  Leitch Passthrough L->H", Preset::LeitchPassthrough, D::Unchanged,
     {"Report", "Don't", "Take"}, kHideResetEscape, kLists | kGroups},
    {"-51  Sandar Prosan", Preset::SandarProsan, D::Hex,
     {"Set Xpt", "Query", "Get Xpt"}, kHideResetEscape | Bit(Button::QueryLock), kLists | kGroups},
    {"-56  Helmor Gorse", Preset::HelmorGorse, D::Hex,
     {"SET_SXPT", "GET_SXPT", "POLL", "SET_SMXPT", "WRITE_REG"}, 0, kLists | kGroups},
    {"-63  ETL General Distributive H->E", Preset::EtlGeneral, D::Unchanged,
     {"STATUS"}, kHideGetAckResetEscape, kSourceOnly, kDestinationGroup},
};
// clang-format on

// An entry that matches no preset shows no protocol buttons.
const PresetRow kNoPreset = {"", Preset::None, D::Text, {}, Bit(Button::SetXpt) | kHideGetAckResetEscape, kNoControls};

// Linear search that returns the first matching row. An unlisted preset gets kNoPreset, which
// hides SetXpt, GetXpt, Acknowledge, Reset and Escape and changes no control.
const PresetRow& RowOf(Preset preset)
{
    for (const PresetRow& row : kPresets)
        if (row.preset == preset) return row;
    return kNoPreset;
}

Visibility VisibilityOf(const PresetRow& row, unsigned control)
{
    // The ETL row shows kSourceOnly and hides kDestinationGroup. Its source list is therefore
    // Show, its destination group Hide, and its destination list Keep.
    if (row.shown & control) return Visibility::Show;
    if (row.hidden & control) return Visibility::Hide;
    return Visibility::Keep;
}

} // namespace

Preset PresetForEntry(const std::string& entryText)
{
    // The whole entry text, including its number prefix, must match exactly; unknown text gives
    // Preset::None.
    for (const PresetRow& row : kPresets)
        if (entryText == row.entry) return row.preset;
    return Preset::None;
}

Layout LayoutFor(Preset preset)
{
    const PresetRow& row = RowOf(preset);
    Layout l;
    l.display = row.display;
    // Captions and hidden bits are applied independently. Helmor standard sets four captions and
    // also hides Escape; buttons not hidden keep the Layout's default visibility.
    for (size_t b = 0; b < kButtonCount; ++b) {
        if (row.captions[b]) l.captions[b] = row.captions[b];
        if (row.hiddenButtons & (1u << b)) l.buttons[b] = Visibility::Hide;
    }
    l.sourceList = VisibilityOf(row, kSourceList);
    l.destinationList = VisibilityOf(row, kDestinationList);
    l.sourceInc = VisibilityOf(row, kSourceInc);
    l.destinationInc = VisibilityOf(row, kDestinationInc);
    l.sourceGroup = VisibilityOf(row, kSourceGroup);
    l.destinationGroup = VisibilityOf(row, kDestinationGroup);
    return l;
}

Message ProbelSimpleSixTakes(int source, int destination)
{
    // Six takes, one for each of destinations D to D+5, all to the same source. Destination 3 with
    // source 7 gives 0x83,7, 0x84,7, and so on up to 0x88,7.
    Message m;
    for (int k = 0; k < 6; ++k)
        Append(m, {(destination + k) | 0x80, source});
    return m;
}

int ProbelSwp08Level(uint32_t levels)
{
    // Returns the lowest set bit among bits 0 to 4. Levels 0b10100 give 2; no level, or only bits
    // 5 to 7, give 0.
    for (int i = 0; i < 5; ++i)
        if (levels & (1u << i)) return i;
    return 0;
}

Message ProbelSwp08Frame(const Message& body)
{
    // The frame starts with DLE STX. Each 0x10 in the body is doubled, so DLE ETX can only appear
    // as the end. Body 01 10 becomes 10 02 01 10 10 10 03.
    Message m{0x10, 0x02};
    for (uint8_t b : body) {
        m.push_back(b);
        if (b == 0x10) m.push_back(b);
    }
    Append(m, {0x10, 0x03});
    return m;
}

std::vector<Message> BuildMessages(Preset preset, Button button, const Selection& selection)
{
    // The SW-P-08 result is returned as it is, which may be several messages or none.
    if (preset == Preset::ProbelSwp08) return ProbelSwp08(button, selection);
    Message m = Single(preset, button, selection);
    // An empty message means the button sends nothing, so the caller receives no message rather
    // than a zero-length one.
    if (m.empty()) return {};
    return {m};
}

Advance AdvanceAfter(Preset preset, Button button)
{
    // SetXpt and GetXpt give Both for every preset. For other buttons, the outcome depends on the
    // preset.
    switch (button) {
    case Button::SetXpt:
    case Button::GetXpt:
        return Advance::Both;
    case Button::Acknowledge:
        switch (preset) {
        case Preset::HelmorStandard:
        case Preset::PanasonicSmartCart:
        case Preset::SonyDvsTally:
        case Preset::StagetecNexus:
        case Preset::ForwardVision:
            return Advance::None;
        default:
            return Advance::Both;
        }
    case Button::Reset:
        return preset == Preset::GvgSms7000 || preset == Preset::ProbelSwp08 ? Advance::Both : Advance::None;
    case Button::Escape:
        if (preset == Preset::AvsOmnibus) return Advance::SourceBelow256;
        return preset == Preset::GvgSms7000 || preset == Preset::ProbelSwp08 ? Advance::Both : Advance::None;
    case Button::QueryLock:
        return preset == Preset::GvgSms7000 ? Advance::Both : Advance::None;
    case Button::Ack:
        return Advance::None;
    }
    return Advance::None;
}

bool FocusTerminalAfter(Preset preset, Button button)
{
    // Applies only to these three presets, and only after SetXpt or GetXpt.
    return (preset == Preset::Dmv3000 || preset == Preset::Dataman || preset == Preset::HelmorStandard) &&
           (button == Button::SetXpt || button == Button::GetXpt);
}

} // namespace links::presets
