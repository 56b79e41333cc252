/*
 * Exercises the key=value line helpers. SplitKeyValue trims one line and rewrites it. FindKeyValue
 * looks a key up in a list without regard to case and can remove the match. CKeyValueLines holds
 * pending options that the Get calls take out and the Set calls add to. The order a caller follows
 * is: load with CopyFrom or AddLines, read with the Get calls, take leftovers with TakeText, set
 * values, then AppendTo. AppendTo drops every target line whose key was read, taken or set, and
 * then appends the set lines.
 */
#include "util/KeyValueLines.h"

#include <gtest/gtest.h>

using namespace util;

namespace {

using Lines = std::vector<std::string>;

TEST(KeyValueLinesTest, SplitKeyValue)
{
    // A line is valid only when both key and value are non-empty after trimming; only then is it
    // rewritten as "key=value", otherwise it is left byte for byte as given.
    struct Case
    {
        const char* line;
        bool valid;
        const char* key;
        const char* value;
        const char* normal; // the line afterwards
    };
    // The value keeps its inner spaces ("Main Desk") and the split is at the first '=', so
    // "\tA=b=c" gives key "A" and value "b=c"; a value of only spaces counts as empty.
    const Case cases[] = {
        {" Name = Main Desk ", true, "Name", "Main Desk", "Name=Main Desk"},
        {"\tA=b=c", true, "A", "b=c", "A=b=c"},
        {"=Main", false, "", "Main", "=Main"},
        {"Name=", false, "Name", "", "Name="},
        {"Name =  ", false, "Name", "", "Name =  "},
        {"NoEquals", false, "", "", "NoEquals"},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        // Seeding both outputs with "stale" proves a valid split overwrote them; for invalid lines
        // the outputs are not checked.
        std::string key = "stale";
        std::string value = "stale";
        EXPECT_EQ(SplitKeyValue(line, key, value), c.valid) << c.line;
        EXPECT_EQ(line, c.normal) << c.line;
        if (c.valid) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST(KeyValueLinesTest, FindKeyValueTakesTheFirstValidLineOfTheKey)
{
    // "speed=" is invalid (empty value), so the first valid line of the key is "SPEED = 9600", not
    // the later "Speed=19200".
    Lines lines = {"junk", "speed=", "SPEED = 9600", "Speed=19200"};
    std::string value;
    EXPECT_TRUE(FindKeyValue(lines, false, "speed", value, "x"));
    EXPECT_EQ(value, "9600");
    EXPECT_EQ(lines.size(), 4u);

    // With removal on, only the matched line goes; the invalid "speed=" above it stays in the
    // list.
    EXPECT_TRUE(FindKeyValue(lines, true, "Speed", value, "x"));
    EXPECT_EQ(value, "9600");
    EXPECT_EQ(lines, (Lines{"junk", "speed=", "Speed=19200"}));

    // A miss writes the given default "x" into value and removes nothing.
    EXPECT_FALSE(FindKeyValue(lines, true, "junk", value, "x"));
    EXPECT_EQ(value, "x");
    EXPECT_EQ(lines.size(), 3u);
}

TEST(KeyValueLinesTest, TakeOptionsOutAndPutThemBack)
{
    CKeyValueLines kv;
    kv.CopyFrom({"Alpha=1", "Beta=2", "Gamma=3"});
    bool alpha = false;
    bool beta = true;
    EXPECT_TRUE(kv.GetBool("Alpha", alpha, false));
    EXPECT_TRUE(alpha);
    // "2" is not one of the true words, so Beta reads as false; each Get removes its line from the
    // pending set, leaving only Gamma for TakeText, which ends each line with CRLF and empties the
    // set.
    EXPECT_TRUE(kv.GetBool("beta", beta, true));
    EXPECT_FALSE(beta);
    EXPECT_EQ(kv.TakeText(), "Gamma=3\r\n");
    EXPECT_TRUE(kv.Pending().empty());

    kv.AddLines("Delta=4");
    kv.SetBool("Alpha", false);
    // Alpha and Beta were read and Gamma was taken, so their target lines go; Omega stays, then
    // Delta and the new Alpha=0 are appended.
    Lines target = {"Alpha=1", "Beta=2", "Gamma=3", "Omega=5"};
    kv.AppendTo(target);
    EXPECT_EQ(target, (Lines{"Omega=5", "Delta=4", "Alpha=0"}));
}

TEST(KeyValueLinesTest, MissingKeysKeepDefaultsAndStillCountAsHandled)
{
    CKeyValueLines kv;
    kv.CopyFrom({"Mode=fast"});
    bool flag = true;
    // A missing key writes the default and returns false, but the key still counts as handled for
    // AppendTo.
    EXPECT_FALSE(kv.GetBool("Absent", flag, true));
    EXPECT_TRUE(flag);
    std::string value;
    EXPECT_FALSE(kv.GetValue("Other", value, "dflt"));
    EXPECT_EQ(value, "dflt");

    // A line written by someone else for a key this dialog asked about is replaced, not kept twice.
    Lines target = {"Other=old", "Mode=fast"};
    // Key and value are trimmed, giving "Other=new"; "Empty" trims to an empty value, so it adds
    // no line, and the unread pending "Mode=fast" is not appended.
    kv.SetValue(" Other ", " new ");
    kv.SetValue("Empty", "  ");
    kv.AppendTo(target);
    EXPECT_EQ(target, (Lines{"Mode=fast", "Other=new"}));
}

TEST(KeyValueLinesTest, BoolWords)
{
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"true", true}, {"Yes", true}, {"ON", true},
                                                  {"0", false}, {"2", false},   {"no", false}, {"onx", false}};
    for (const auto& [word, expected] : cases) {
        CKeyValueLines kv;
        kv.CopyFrom({std::string("K=") + word});
        // The flag starts as the opposite of the expected result, so each case proves it was
        // written; the words match without regard to case, and "onx" shows a word that only starts
        // with one of them is false.
        bool flag = !expected;
        EXPECT_TRUE(kv.GetBool("K", flag, !expected)) << word;
        EXPECT_EQ(flag, expected) << word;
    }
}

TEST(KeyValueLinesTest, AddLinesSplitsAtCrLfAndKeepsValidLinesOnly)
{
    CKeyValueLines kv;
    // The text is split at CRLF, and a last line without a break still counts; "bad", "=2" and the
    // empty line are dropped.
    kv.AddLines(" A = 1 \r\nbad\r\n=2\r\n\r\nB=2\r\nC=3");
    EXPECT_EQ(kv.Output(), (Lines{"A=1", "B=2", "C=3"}));
}

TEST(KeyValueLinesTest, TakeTextSkipsInvalidLinesAndNormalises)
{
    CKeyValueLines kv;
    kv.CopyFrom({" X = 1", "junk", "Y=2"});
    // After TakeText nothing is left to append, but the taken keys still clear their target lines:
    // "x=9" goes because of "X", while "junk" and "Z=3" stay.
    EXPECT_EQ(kv.TakeText(), "X=1\r\nY=2\r\n");
    Lines target = {"x=9", "junk", "Z=3"};
    kv.AppendTo(target);
    EXPECT_EQ(target, (Lines{"junk", "Z=3"}));
}

} // namespace
