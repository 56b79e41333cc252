#include "link/terminal/ProtocolPresets.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <utility>

namespace links::presets {
namespace {

const char kLevelLetters[] = "VABCDEFG";
const char kHexDigits[] = "0123456789ABCDEF";

uint8_t B(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

void Append(Message& m, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        m.push_back(B(b));
}

void Append(Message& m, const std::string& text)
{
    m.insert(m.end(), text.begin(), text.end());
}

int Add(const Message& m, size_t from, size_t to)
{
    int sum = 0;
    for (size_t i = from; i <= to && i < m.size(); ++i)
        sum += m[i];
    return sum & 0xFF;
}

int Neg(const Message& m, size_t from, size_t to)
{
    return (256 - Add(m, from, to)) & 0xFF;
}

int Not(const Message& m, size_t from, size_t to)
{
    return ~Add(m, from, to) & 0xFF;
}

// Three decimal digits with leading zeros, four from 1000 on.
std::string Dec3(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// Always three characters; from 1000 on the first is no digit (the peers only take three-digit numbers).
std::string Dig3(int n)
{
    return {static_cast<char>('0' + n / 100), static_cast<char>('0' + n % 100 / 10), static_cast<char>('0' + n % 10)};
}

char Hex1(int n)
{
    return kHexDigits[n & 0x0F];
}

std::string Hex2(int n)
{
    return {Hex1(n >> 4), Hex1(n)};
}

std::string GvgText(const std::string& text)
{
    return text.substr(0, kGvgTextLimit);
}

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
    const int source = s.source + 1;
    const int destination = s.destination + 1;
    Append(m, {source / 256, source, destination / 256, destination});
    m.push_back(B(Add(m, 1, 10)));
    return m;
}

Message Ntl(char kind, const Selection& s)
{
    // Two decimal digits each: larger indices keep their last two digits, so every character stays a digit.
    const int d = s.destination % 100;
    const int src = s.source % 100;
    Message m;
    Append(m, {'*', 0x01, 'R', kind, '0' + d / 10, '0' + d % 10, ',', '0' + src / 10, '0' + src % 10, ':'});
    m.push_back(B(Neg(m, 1, 9)));
    m.push_back('.');
    return m;
}

Message SonyRouterStatus(const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    Message m;
    if (S <= 15 && D <= 15) {
        Append(m, {0x02, 0x06, 0x31, 0x01, 0x01, 0x71, 1 << (D / 2), ((S + 1) & 0x0F) ^ ((S + 1) << 4)});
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
    const int t = Add(m, 0, m.size() - 1);
    Append(m, {'0' + ((t / 16) & 0x0F), '0' + (t & 0x0F), 0x0D, 0x0A});
    return m;
}

// Ends a GVG SMS 7000 message: hex2 of neg over the bytes from 'N' (the second byte) to the last one, then 04.
Message GvgEnd(Message m)
{
    Append(m, Hex2(Neg(m, 1, m.size() - 1)));
    m.push_back(0x04);
    return m;
}

Message GvgSms7000(Button button, const Selection& s)
{
    const int S = s.source;
    const int D = s.destination;
    const std::string zeros = "0000000";
    Message m;
    switch (button) {
    case Button::SetXpt:
        Append(m, {0x01, 'N', '0', 'B', 'K', 'F', '5', 0x04});
        return m;
    case Button::GetXpt:
        Append(m,
               {0x01, 'N', '0', 'T', 'J', 0x09, Hex1(D / 16), Hex1(D), 0x09, '1', 0x09, Hex1(S / 16), Hex1(S), 0x09});
        Append(m, zeros);
        Append(m, {'F', 0x09});
        return GvgEnd(m);
    case Button::Acknowledge:
        Append(m, {0x01, 0x4E, 0x30, 0x44, 0x51, 0x09});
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
    Append(body, {0x00, 0x0A, 0x21, 0x00, 0x00, s.source + 1, s.destination + 1});
    body.push_back(B(7 - Add(body, 0, 6)));
    Message m;
    for (uint8_t b : body) {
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
    const int level = ProbelSwp08Level(s.levels);
    Message body;
    switch (button) {
    case Button::SetXpt: {
        std::vector<Message> messages;
        for (int i = 0; i < 8; ++i) {
            if (!(s.levels & (1u << i))) continue;
            Message one;
            Append(one, {0x02, i, ((D / 8) & 0x70) | ((S / 128) & 0x07), D & 0x7F, S & 0x7F, 0x05});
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
        for (int k = 0; k < 32; ++k)
            Append(m, {(D + k) & 0x7F, S & 0x7F});
        m.push_back(B(Add(m, 1, 67) & 0x7F));
        break;
    case Button::Escape:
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
    std::snprintf(digits, sizeof digits, "%02d", s.source > 16 ? 0 : s.source + 1);
    Message m;
    Append(m, std::string("{BASTATUS,") + digits + ",02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,O,F,O,O}");
    int sum = 0;
    for (uint8_t b : m)
        sum += b - 32;
    m.push_back(B(32 + sum % 95));
    return m;
}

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
        if (button == Button::SetXpt) return Nvision({0xFF, 0xFE, 0x02, 0x00, 0x00, 0x05, 0x50}, s);
        if (button == Button::GetXpt) return Nvision({0xFF, 0x00, 0x00, 0x00, 0x02, 0x05, 0xA1}, s);
        return m;
    case Preset::NtlPathfinder:
        if (button == Button::SetXpt) return Ntl('B', s);
        if (button == Button::GetXpt) return Ntl('A', s);
        return m;
    case Preset::ProbelSwp02:
        if (button == Button::SetXpt) {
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
        if (button == Button::SetXpt) return Pesa("H001002");
        if (button == Button::GetXpt) return Pesa("H001005");
        return m;
    case Preset::SonyFlexicart:
        if (button == Button::SetXpt) {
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
            Append(m, {0x40, 0x20, 0x58, 0x3A, 0x30, 0x31, 0x32, 0x33, 0x2F, Hex1(d / 16), Hex1(d % 16), ',',
                       Hex1(src / 16), Hex1(src % 16), 0x0D, 0x0A});
        }
        return m;
    case Preset::SandarProsan:
        if (button == Button::SetXpt) {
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

Preset PresetForEntry(const std::string& entryText)
{
    static const std::map<std::string, Preset> kEntries = {
        {kDatamanEntry, Preset::Dataman},
        {"-1  Helmor standard", Preset::HelmorStandard},
        {"-3  Probel simple", Preset::ProbelSimple},
        {"-4  EBU Geneva", Preset::EbuGeneva},
        {"-7  AVS Omnibus panel", Preset::AvsOmnibus},
        {"-9  Nvision", Preset::Nvision},
        {"-10  NTL / Pathfinder", Preset::NtlPathfinder},
        {"-13  Probel SW-P-02 P->H", Preset::ProbelSwp02},
        {"-15  DMV 3000 PSR", Preset::Dmv3000},
        {"-21  Sony Router Switcher", Preset::SonyRouter},
        {"-22  GVG 10XL ASCII", Preset::Gvg10xl},
        {"-25  Panasonic Smart Cart", Preset::PanasonicSmartCart},
        {"-29  Pesa CPU link #1", Preset::PesaCpuLink},
        {"-32  Sony Flexicart", Preset::SonyFlexicart},
        {"-36  Sony DVS Mixer Serial Tally", Preset::SonyDvsTally},
        {"-38  GVG SMS 7000 Native", Preset::GvgSms7000},
        {"-39  BTS SI-3000 P->H", Preset::BtsSi3000},
        {"-40  Stagetec Nexus", Preset::StagetecNexus},
        {"-41  Forward Vision", Preset::ForwardVision},
        {"-48  Probel SW-P-08 P->H", Preset::ProbelSwp08},
        {"-49  Leitch Passthrough L->H", Preset::LeitchPassthrough},
        {"-51  Sandar Prosan", Preset::SandarProsan},
        {"-56  Helmor Gorse", Preset::HelmorGorse},
        {"-63  ETL General Distributive H->E", Preset::EtlGeneral},
    };
    auto it = kEntries.find(entryText);
    return it == kEntries.end() ? Preset::None : it->second;
}

Layout LayoutFor(Preset preset)
{
    using B = Button;
    Layout l;
    auto caption = [&l](Button b, const char* text) { l.captions[static_cast<size_t>(b)] = text; };
    auto hide = [&l](std::initializer_list<Button> buttons) {
        for (Button b : buttons)
            l.buttons[static_cast<size_t>(b)] = Visibility::Hide;
    };
    auto lists = [&l] { l.sourceList = l.destinationList = l.sourceInc = l.destinationInc = Visibility::Show; };
    auto groups = [&l] { l.sourceGroup = l.destinationGroup = Visibility::Show; };
    auto sourceOnly = [&l] { l.sourceList = l.sourceInc = l.sourceGroup = Visibility::Show; };

    switch (preset) {
    case Preset::Dataman:
        l.display = Display::Text;
        caption(B::SetXpt, "Flood Fill");
        caption(B::GetXpt, "Receive");
        caption(B::Acknowledge, "Download");
        caption(B::Reset, "Emulate");
        caption(B::Escape, "Escape");
        break;
    case Preset::HelmorStandard:
        l.display = Display::Text;
        caption(B::SetXpt, "Set Xpt");
        caption(B::GetXpt, "Get Xpt");
        caption(B::Acknowledge, "Acknowledge");
        caption(B::Reset, "Reset");
        lists();
        groups();
        hide({B::Escape});
        break;
    case Preset::ProbelSimple:
        l.display = Display::Hex;
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "STATUS");
        caption(B::Acknowledge, "TAKE-6");
        caption(B::Reset, "6aFIELD");
        lists();
        groups();
        hide({B::Escape});
        break;
    case Preset::EbuGeneva:
        l.display = Display::Hex;
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "STATUS");
        lists();
        groups();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::AvsOmnibus:
        l.display = Display::Hex;
        caption(B::SetXpt, "LED on");
        caption(B::GetXpt, "LED off");
        caption(B::Acknowledge, "Clear");
        caption(B::Reset, "Buzzer");
        caption(B::Escape, "Window");
        lists();
        break;
    case Preset::Nvision:
        l.display = Display::Hex;
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "STATUS");
        lists();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::NtlPathfinder:
        caption(B::SetXpt, "TAKE VIDEO");
        caption(B::GetXpt, "TAKE AUDIO");
        lists();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::ProbelSwp02:
        l.display = Display::Hex;
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "STATUS?");
        lists();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::Dmv3000:
        l.display = Display::Text;
        caption(B::SetXpt, "Preset 5");
        caption(B::GetXpt, "Preset 1");
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::SonyRouter:
        l.display = Display::Hex;
        caption(B::SetXpt, "S1-D1");
        caption(B::GetXpt, "S2-D1");
        caption(B::Acknowledge, "STATUS");
        lists();
        hide({B::Reset, B::Escape});
        break;
    case Preset::Gvg10xl:
        l.display = Display::Text;
        caption(B::SetXpt, "Take");
        caption(B::GetXpt, "Status");
        sourceOnly();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::PanasonicSmartCart:
        l.display = Display::Hex;
        caption(B::SetXpt, "Local Mode");
        caption(B::GetXpt, "Remote Mode");
        caption(B::Acknowledge, "S1-D1");
        caption(B::Reset, "S2-D1");
        caption(B::Escape, "Req. Status");
        break;
    case Preset::PesaCpuLink:
        l.display = Display::Text;
        caption(B::SetXpt, "S2-D1");
        caption(B::GetXpt, "S5-D1");
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::SonyFlexicart:
        l.display = Display::Hex;
        caption(B::SetXpt, "Set Xpt");
        lists();
        groups();
        hide({B::GetXpt, B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::SonyDvsTally:
        caption(B::SetXpt, "S10 ONAIR");
        caption(B::GetXpt, "S1 ONAIR");
        caption(B::Acknowledge, "ACK");
        hide({B::Reset, B::Escape});
        break;
    case Preset::GvgSms7000:
        caption(B::SetXpt, "Poll");
        caption(B::GetXpt, "Take (TJ)");
        caption(B::Acknowledge, "DQ");
        caption(B::Reset, "Take (TA)");
        caption(B::Escape, "Take (TI)");
        caption(B::QueryLock, "Take (TD)");
        lists();
        groups();
        break;
    case Preset::BtsSi3000:
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "STATUS");
        lists();
        groups();
        hide({B::Acknowledge, B::Reset, B::Escape});
        break;
    case Preset::StagetecNexus:
        caption(B::SetXpt, "TAKE");
        caption(B::GetXpt, "DUMMY");
        caption(B::Acknowledge, "ACK");
        l.sourceList = l.destinationList = Visibility::Show;
        hide({B::Reset, B::Escape});
        break;
    case Preset::ForwardVision:
        caption(B::SetXpt, "S1-D1");
        caption(B::GetXpt, "S14-D1");
        caption(B::Acknowledge, "S17-D3");
        hide({B::Reset, B::Escape});
        break;
    case Preset::ProbelSwp08:
        l.display = Display::Hex;
        caption(B::SetXpt, "Set Xpt");
        caption(B::GetXpt, "Get Xpt");
        caption(B::Acknowledge, "Src Names");
        caption(B::Reset, "1 Src Name");
        caption(B::QueryLock, "Dst Names");
        caption(B::Escape, "1 Dst Name");
        caption(B::Ack, "Ack");
        lists();
        groups();
        break;
    case Preset::LeitchPassthrough:
        caption(B::SetXpt, "Report");
        caption(B::GetXpt, "Don't");
        caption(B::Acknowledge, "Take");
        lists();
        groups();
        hide({B::Reset, B::Escape});
        break;
    case Preset::SandarProsan:
        l.display = Display::Hex;
        caption(B::SetXpt, "Set Xpt");
        caption(B::GetXpt, "Query");
        caption(B::Acknowledge, "Get Xpt");
        lists();
        groups();
        hide({B::Reset, B::QueryLock, B::Escape});
        break;
    case Preset::HelmorGorse:
        l.display = Display::Hex;
        caption(B::SetXpt, "SET_SXPT");
        caption(B::GetXpt, "GET_SXPT");
        caption(B::Acknowledge, "POLL");
        caption(B::Reset, "SET_SMXPT");
        caption(B::Escape, "WRITE_REG");
        lists();
        groups();
        break;
    case Preset::EtlGeneral:
        caption(B::SetXpt, "STATUS");
        sourceOnly();
        hide({B::GetXpt, B::Acknowledge, B::Reset, B::Escape});
        l.destinationGroup = Visibility::Hide;
        break;
    case Preset::None:
        l.display = Display::Text;
        hide({B::SetXpt, B::GetXpt, B::Acknowledge, B::Reset, B::Escape});
        break;
    }
    return l;
}

Message ProbelSimpleSixTakes(int source, int destination)
{
    Message m;
    for (int k = 0; k < 6; ++k)
        Append(m, {(destination + k) | 0x80, source});
    return m;
}

int ProbelSwp08Level(uint32_t levels)
{
    for (int i = 0; i < 5; ++i)
        if (levels & (1u << i)) return i;
    return 0;
}

Message ProbelSwp08Frame(const Message& body)
{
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
    if (preset == Preset::ProbelSwp08) return ProbelSwp08(button, selection);
    Message m = Single(preset, button, selection);
    if (m.empty()) return {};
    return {m};
}

Advance AdvanceAfter(Preset preset, Button button)
{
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
    return (preset == Preset::Dmv3000 || preset == Preset::Dataman || preset == Preset::HelmorStandard) &&
           (button == Button::SetXpt || button == Button::GetXpt);
}

} // namespace links::presets
