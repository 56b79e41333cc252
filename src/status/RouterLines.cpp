/*
 * Builds and reads the text lines exchanged with the router controller. Level letters map to mask
 * bits as V = bit 0 and A to G = bits 1 to 7. The readers pull numbers, kinds and letters out of
 * replies. The Answers* predicates decide which reply belongs to a pending request, and ReadAnswer
 * keeps reading until one matches or the deadline passes. The line builders end every request with
 * "\r".
 */
#include "status/RouterLines.h"

#include "link/controller/ScInterface.h"

#include <cctype>
#include <chrono>

using namespace links;

namespace status {

namespace {
constexpr const char kLetters[] = "VABCDEFG";
constexpr long kSaturation = 1000000000L;
} // namespace

char LevelLetter(int level)
{
    // An out-of-range level yields '?', which InterrogateLine would then embed in the request as
    // it is.
    return level >= 0 && level < kLevelCount ? kLetters[level] : '?';
}

std::string LevelLetters(int mask)
{
    std::string letters;
    // Walks levels upward, so mask 5 (bits 0 and 2) gives "VB".
    for (int k = 0; k < kLevelCount; ++k)
        if (mask & (1 << k)) letters += kLetters[k];
    return letters;
}

int LevelBit(char letter)
{
    if (letter == 'V') return 1;
    // 'A' is bit 1, so 'B' gives 1 << 2 = 4 and 'G' gives 1 << 7 = 128.
    if (letter >= 'A' && letter <= 'G') return 1 << (letter - 'A' + 1);
    return 0;
}

SourceValue SplitSourceValue(int value)
{
    const unsigned bits = static_cast<unsigned>(value);
    SourceValue out;
    // Only a nonzero top nibble splits the value: 0x2005 (8197) gives flag 2 and source 5, while
    // 0x0805 stays source 2053.
    if ((bits >> 12) & 15u) {
        out.flag = static_cast<int>((bits >> 12) & 15u);
        out.source = static_cast<int>(bits & 0xFFFu);
    } else
        out.source = value;
    return out;
}

int ReadDecimal(const std::string& text, size_t pos, size_t* end, bool* any)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\v' ||
                                 text[pos] == '\f' || text[pos] == '\r'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long value = 0;
    bool digits = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        digits = true;
        // Once the value reaches 1e9 further digits are still consumed but no longer added:
        // "12345678901" grows to 1234567890, then stops growing.
        if (value < kSaturation) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // That 1234567890 is clamped to 1000000000, which fits in int even when negated.
    if (value > kSaturation) value = kSaturation;
    if (end) *end = pos;
    if (any) *any = digits;
    return static_cast<int>(negative ? -value : value);
}

void ReadTwoFields(const std::string& text, size_t pos, int& first, int& second)
{
    first = pos < text.size() ? ReadDecimal(text, pos) : 0;
    // The comma is searched from pos, not after the first field's digits, so "5,7" gives 5 and 7
    // and "5" gives 5 and 0.
    const size_t comma = text.find(',', pos);
    second = comma == std::string::npos ? 0 : ReadDecimal(text, comma + 1);
}

int ReadInterrogateAnswer(const std::string& text, char& letter, int& destination, int& value)
{
    // Returns how far the pattern matched: ".AB12,34" gives letter 'B', destination 12, value 34
    // and 3, while ".AB" gives 1 with only the letter set.
    if (text.size() < 3 || text[0] != '.' || text[1] != 'A') return 0;
    letter = text[2];
    size_t pos = 3;
    bool any = false;
    const int d = ReadDecimal(text, pos, &pos, &any);
    if (!any) return 1;
    destination = d;
    if (pos >= text.size() || text[pos] != ',') return 2;
    const int v = ReadDecimal(text, pos + 1, nullptr, &any);
    if (!any) return 2;
    value = v;
    return 3;
}

int ReadNoticeLetters(const std::string& text, size_t& pos)
{
    int mask = 0;
    if (pos >= text.size()) return 0;
    // The first character is taken even if it is not a letter, and then adds nothing because
    // LevelBit returns 0.
    mask |= LevelBit(text[pos++]);
    // H to O are consumed but add no bits. From "VB12" the mask is 1 | 4 = 5 and pos stops at '1'.
    while (pos < text.size() && (text[pos] == 'V' || (text[pos] >= 'A' && text[pos] <= 'O')))
        mask |= LevelBit(text[pos++]);
    return mask;
}

char LineKind(const std::string& line, size_t& fields)
{
    // ".U12" gives 'U' with fields 2, "U12" gives 'U' with fields 1, and "." or "" gives 0.
    size_t pos = !line.empty() && line[0] == '.' ? 1 : 0;
    if (pos >= line.size()) {
        fields = pos;
        return 0;
    }
    fields = pos + 1;
    return line[pos];
}

namespace {

bool IsNotice(char kind)
{
    return kind == 'U' || kind == '$' || kind == '&';
}

// The destination a ".BA<d>,<v>" line names; false when it is not one or names none.
bool ValueDestination(const std::string& reply, int& destination)
{
    size_t pos = 0;
    // ".BA12,5" has kind 'B' with pos 2 on 'A', so the number is read from position 3 and gives
    // 12.
    if (LineKind(reply, pos) != 'B' || pos >= reply.size() || reply[pos] != 'A') return false;
    bool any = false;
    destination = ReadDecimal(reply, pos + 1, nullptr, &any);
    return any;
}

// The destination a route change or level report names after its letters; false when it names none.
bool ReportedDestination(const std::string& reply, size_t pos, int& destination)
{
    // Skips the level letters, so ".AB12,3" and ".UVB12" both name destination 12.
    while (pos < reply.size() && reply[pos] >= 'A' && reply[pos] <= 'Z')
        ++pos;
    bool any = false;
    destination = ReadDecimal(reply, pos, nullptr, &any);
    return any;
}

} // namespace

bool AnswersInterrogate(const std::string& reply, int level, int destination)
{
    size_t pos = 0;
    const char kind = LineKind(reply, pos);
    int named = 0;
    // Notices and destination value lines never answer an interrogate, whatever they name.
    if (IsNotice(kind) || ValueDestination(reply, named)) return false;
    char letter = 0;
    int value = 0;
    // Two fields means the letter and the destination were both read, so both must match the
    // request.
    if (ReadInterrogateAnswer(reply, letter, named, value) >= 2)
        return letter == LevelLetter(level) && named == destination;
    return true;
}

bool AnswersDestinationValue(const std::string& reply, int destination)
{
    size_t pos = 0;
    const char kind = LineKind(reply, pos);
    int named = 0;
    // Destination value lines answer only when they name the queried destination; other
    // well-formed interrogate answers are rejected below.
    if (ValueDestination(reply, named)) return named == destination;
    if (IsNotice(kind)) return false;
    char letter = 0;
    int value = 0;
    return ReadInterrogateAnswer(reply, letter, named, value) < 2;
}

bool AnswersTake(const std::string& reply, int destination)
{
    size_t pos = 0;
    const char kind = LineKind(reply, pos);
    if (kind == '$' || kind == '&' || (kind == 'B' && pos < reply.size() && reply[pos] == 'A')) return false;
    int named = 0;
    // A bare ".A\r" has no digits after the letters, so it falls through and is taken as the
    // answer.
    if ((kind == 'U' || kind == 'A') && ReportedDestination(reply, pos, named)) return named == destination;
    return true;
}

int ReadAnswer(CScInterface& link, int wait, std::string& answer,
               const std::function<bool(const std::string&)>& answers)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so dropped replies use up the same wait and do not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(wait);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Each read waits only for the time left, so the whole call cannot run far past wait ms.
        if (left <= 0 || link.ReadReply(answer, static_cast<int>(left)) <= 0) break;
        if (answers(answer)) return static_cast<int>(answer.size());
    }
    // On timeout the last dropped reply is cleared, so the caller never mistakes it for an answer.
    answer.clear();
    return 0;
}

std::string DestinationValueLine(int destination)
{
    return ".BI" + std::to_string(destination) + "\r";
}

std::string InterrogateLine(int level, int destination)
{
    return std::string(".I") + LevelLetter(level) + std::to_string(destination) + "\r";
}

std::string TakeLine(int levelMask, int destination, int source)
{
    return ".S" + LevelLetters(levelMask) + std::to_string(destination) + "," + std::to_string(source) + "\r";
}

std::string FireSalvoLine(int salvo)
{
    return ".F" + std::to_string(salvo) + "\r";
}

std::string RouterControlsOffReason(bool connected, bool takesProtected)
{
    // The missing connection is reported ahead of protection, so a window that is both shows only
    // the connection reason.
    if (!connected)
        return "Not connected to the router: this window shows the document's names only. Check Options > "
               "Communications and open the window again.";
    if (takesProtected) return "Takes from the status windows are turned off on this computer (ProtectRouteStatus).";
    return {};
}

} // namespace status
