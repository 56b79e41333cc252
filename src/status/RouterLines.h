#pragma once
// The router control lines that the live status windows exchange with the controller: level letters, the
// source value with its flag bits, and the readers of interrogate answers and unasked notices. Every reader
// takes untrusted text: numbers are read with saturation and are only ever range-checked by the callers
// before they index anything.

#include <functional>
#include <string>

namespace links {
class CScInterface;
}

namespace status {

inline constexpr int kLevelCount = 8;
// Destination numbers the destination value table can hold (1-based).
inline constexpr int kMaxValueDestination = 1728;

// "V" for level 1, "A" to "G" for levels 2 to 8.
char LevelLetter(int level);
// The letters of the set bits of a mask (bit k = level k + 1), in level order.
std::string LevelLetters(int mask);
// The mask bit of a letter: "V" bit 0, "A" to "G" bits 1 to 7, anything else none (0).
int LevelBit(char letter);

// A source value: flag in bits 12 to 15, source number in bits 0 to 11; without flag bits the whole value is
// the source number.
struct SourceValue
{
    int flag = 0;
    int source = 0;
};
SourceValue SplitSourceValue(int value);

// A decimal number as the C library's atoi reads it (leading blanks, optional sign, digits), saturated so that
// no peer text can overflow it; `end` (optional) gets the position after the digits. No digits: 0.
int ReadDecimal(const std::string& text, size_t pos, size_t* end = nullptr, bool* any = nullptr);
// Two comma-separated decimal fields from `pos`: an empty or missing field reads 0.
void ReadTwoFields(const std::string& text, size_t pos, int& first, int& second);

// An interrogate answer read with the pattern ".A<letter><number>,<number>": the number of fields read (0 to
// 3); `destination` and `value` are set as far as they were read.
int ReadInterrogateAnswer(const std::string& text, char& letter, int& destination, int& value);

// The level letters of a route change notice, from `pos` (just after "U"): the first character is always
// taken as a letter, then every following "V" or "A".."O". Returns the mask; `pos` moves past the letters.
int ReadNoticeLetters(const std::string& text, size_t& pos);

// Notices come with or without their leading "." and answers always carry it, so every reader skips one "."
// when present. The line's kind letter (0 for an empty line); `fields` gets the position after it.
char LineKind(const std::string& line, size_t& fields);

// Whether a reply, read while waiting for the answer to one request, is that answer. A reply that names a level
// or destination answers only the request that asked for that level and destination: a late answer to an
// earlier request, or an unasked notice, is not this request's answer. A reply that names nothing (".E", a
// line too short to read) is taken as the answer, and the caller's rules judge it.
bool AnswersInterrogate(const std::string& reply, int level, int destination);
bool AnswersDestinationValue(const std::string& reply, int destination);
// A take is answered by ".A", ".E" or a route change (".U" or "U", or ".A" with level letters) of its own
// destination.
bool AnswersTake(const std::string& reply, int destination);
// Reads replies until one answers the request (by `answers`) or `wait` ms have passed since the call; replies
// that answer something else are dropped on the way. The answer's length, 0 when none came in time.
int ReadAnswer(links::CScInterface& link, int wait, std::string& answer,
               const std::function<bool(const std::string&)>& answers);

// ".#01\r", ".BI<d>\r", ".I<letter><d>\r", ".S<letters><d>,<s>\r", ".F<n>\r".
inline const char* PollLine()
{
    return ".#01\r";
}
std::string DestinationValueLine(int destination);
std::string InterrogateLine(int level, int destination);
std::string TakeLine(int levelMask, int destination, int source);
std::string FireSalvoLine(int salvo);

// Why a status window's control that talks to the router cannot act: not connected (the window then shows the
// document's names only), or takes turned off by the protect flag. Empty when it can act; the windows show it as
// the disabled control's tool tip.
std::string RouterControlsOffReason(bool connected, bool takesProtected);

} // namespace status
