/*
 * Tests the text form that a tree of CToskObject nodes writes into a CToskTextBuffer, and also the
 * buffer's file output and the short formatting helper. Each tree test builds a root, adds
 * attributes and children, and compares the written text with the expected lines. Those lines show
 * "obj" headers, one tab of indentation per depth, attributes written before children, and a
 * closing line made of the header's tabs followed by " } ". Written strips the marker line the
 * buffer starts with, so each expectation holds only the tree's own lines. Other tests cover
 * naming, removal from the sibling chain, pruning empty objects and CRLF file output.
 */
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace fw;
using namespace util;

namespace {

// The text a fresh buffer already holds, as the empty-buffer checks in the buffer tests show.
const std::string kMarker = "################# DUMMY ###################\n";

// Writes from depth 0, checks that the marker leads, and returns only what follows it; if the
// marker is absent the check fails, but the first kMarker.size() characters are still cut.
std::string Written(const CToskObject& root)
{
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    EXPECT_EQ(buffer.GetText().substr(0, kMarker.size()), kMarker);
    return buffer.GetText().substr(kMarker.size());
}

TEST(ToskTree, WritesTheNameTableExampleByteForByte)
{
    CToskObject root;
    // The name is given with its parentheses and is written exactly as given.
    root.SetName("ConfigNametable()");
    root.AddIntAttribute("numSources", 3);
    root.AddObject("KnownLevels");
    // Added after the child, still written before it.
    root.AddIntAttribute("numLevels", 1);

    // An empty child still writes a header and a closing line, and the closing line carries the
    // header's single tab.
    EXPECT_EQ(Written(root), "obj ConfigNametable() {\n"
                             "\tnumSources = 3\n"
                             "\tnumLevels = 1\n"
                             "\tobj KnownLevels() {\n"
                             "\t } \n"
                             " } \n");
}

TEST(ToskTree, NamingRules)
{
    struct Case
    {
        const char* given;
        const char* expected;
    };
    // The cases show that a name containing ")" anywhere is kept as it is and any other name gets
    // "()" appended: "Mid)dle" stays, while "Open(" becomes "Open(()".
    const Case cases[] = {
        {"KnownSources", "KnownSources()"},
        {"Configsettings()", "Configsettings()"},
        {"Mid)dle", "Mid)dle"},
        {"Open(", "Open(()"},
        {"", "()"},
    };
    CToskObject root;
    for (const Case& c : cases)
        EXPECT_EQ(root.AddObject(c.given)->GetName(), c.expected) << c.given;
    // The decimal index, with its sign, goes inside the parentheses.
    EXPECT_EQ(root.AddIndexedObject("Level", 2)->GetName(), "Level(2)");
    EXPECT_EQ(root.AddIndexedObject("Dst", -4)->GetName(), "Dst(-4)");
}

TEST(ToskTree, NestedObjectsIndentWithTabsAndKeepSiblingOrder)
{
    CToskObject root;
    root.SetName("R()");
    CToskObject* a = root.AddIndexedObject("A", 1);
    // An empty text value is still written, as a pair of double quotes.
    a->AddTextAttribute("t", "");
    // At depth 2 the attribute line gets three tabs and Deep's closing line gets two.
    a->AddObject("Deep")->AddIntAttribute("n", -7);
    // A second child with the same base name is kept, after the first, in insertion order.
    root.AddIndexedObject("A", 2);

    EXPECT_EQ(Written(root), "obj R() {\n"
                             "\tobj A(1) {\n"
                             "\t\tt = \"\"\n"
                             "\t\tobj Deep() {\n"
                             "\t\t\tn = -7\n"
                             "\t\t } \n"
                             "\t } \n"
                             "\tobj A(2) {\n"
                             "\t } \n"
                             " } \n");
}

TEST(ToskTree, TextValuesCannotBreakTheLineStructure)
{
    CToskObject root;
    root.SetName("R()");
    root.AddTextAttribute("clean", "Cam 1 / \xE9t\xE9 'x' \\ {}");
    // The double quote becomes a single quote and the newline becomes a blank, so the value can
    // neither close its quotes early nor start an "obj" line.
    root.AddTextAttribute("quote", "a\" } \nobj Evil() {");
    // The length 7 keeps all the listed bytes, and the NUL is added separately because a literal
    // would end there; each control byte, including the NUL, becomes one blank, as the expected "a
    // b c  d" shows.
    root.AddTextAttribute("controls", std::string("a\r\nb\tc\x7f", 7) + std::string(1, '\0') + "d");

    EXPECT_EQ(Written(root), "obj R() {\n"
                             "\tclean = \"Cam 1 / \xE9t\xE9 'x' \\ {}\"\n"
                             "\tquote = \"a' }  obj Evil() {\"\n"
                             "\tcontrols = \"a  b c  d\"\n"
                             " } \n");
    // The tree keeps what it was given; only the written form is made safe.
    EXPECT_EQ(root.GetAttributes()[1]->GetText(), "a\" } \nobj Evil() {");
}

TEST(ToskTree, AttributeOfUnknownKindWritesNothing)
{
    // The kind value 5 gets no written form at all, not even the indentation for depth 1.
    CToskAttribute odd(5, "x", 1);
    CToskTextBuffer buffer;
    odd.Write(buffer, 1);
    EXPECT_EQ(buffer.GetText(), kMarker);
}

TEST(ToskTree, GetLastChildAndRemoveRelinkTheChain)
{
    CToskObject root;
    root.SetName("R()");
    EXPECT_EQ(root.GetLastChild(), nullptr);
    CToskObject* a = root.AddObject("A");
    CToskObject* b = root.AddObject("B");
    CToskObject* c = root.AddObject("C");
    EXPECT_EQ(root.GetLastChild(), c);

    b->AddObject("Inner")->AddIntAttribute("x", 1); // destroyed by Remove (the sanitizer checks for leaks)
    b->Remove();
    // After Remove the test frees b itself, so the removed node is the caller's to delete.
    delete b;
    EXPECT_EQ(a->GetNextSibling(), c);
    EXPECT_EQ(c->GetPrevSibling(), a);

    a->Remove();
    delete a;
    // Removing the first child moves the parent's first-child link to the next sibling and clears
    // that sibling's back link.
    EXPECT_EQ(root.GetFirstChild(), c);
    EXPECT_EQ(c->GetPrevSibling(), nullptr);

    c->Remove();
    delete c;
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(root.GetLastChild(), nullptr);
    // With every child gone, the root writes only its header and its closing line.
    EXPECT_EQ(Written(root), "obj R() {\n } \n");
}

TEST(ToskTree, DeleteEmptyObjectDropsOnlyEmptyChildren)
{
    CToskObject root;
    root.SetName("R()");
    CToskObject* withAttribute = root.AddObject("Attr");
    withAttribute->AddIntAttribute("x", 1);
    CToskObject* withChild = root.AddObject("Parent");
    withChild->AddObject("Kid")->AddIntAttribute("y", 2);
    CToskObject* empty = root.AddObject("Empty");

    // The function returns true only when it unlinked and freed the object; null, an object with
    // attributes and an object with children are all refused.
    EXPECT_FALSE(DeleteEmptyToskObject(nullptr));
    EXPECT_FALSE(DeleteEmptyToskObject(withAttribute));
    EXPECT_FALSE(DeleteEmptyToskObject(withChild));
    // From here on the pointer empty dangles and must not be used.
    EXPECT_TRUE(DeleteEmptyToskObject(empty));
    // An empty root is not owned by any tree; freeing it would free the exporter's stack object.
    CToskObject lonelyRoot;
    EXPECT_FALSE(DeleteEmptyToskObject(&lonelyRoot));

    // The last-child link moved back to withChild, so the chain was relinked.
    EXPECT_EQ(root.GetLastChild(), withChild);
    EXPECT_EQ(Written(root), "obj R() {\n"
                             "\tobj Attr() {\n"
                             "\t\tx = 1\n"
                             "\t } \n"
                             "\tobj Parent() {\n"
                             "\t\tobj Kid() {\n"
                             "\t\t\ty = 2\n"
                             "\t\t } \n"
                             "\t } \n"
                             " } \n");
}

TEST(ToskTextBuffer, WritesItsWholeTextToATextFile)
{
    CToskTextBuffer buffer;
    // A null file is refused, and the buffer keeps its text.
    EXPECT_FALSE(buffer.WriteToFile(nullptr));
    EXPECT_EQ(buffer.GetText(), kMarker);

    // The process id in the name keeps concurrent test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("tosk_buffer_" + std::to_string(getpid()) + ".tosk");
    {
        fw::TextFileWriter file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(buffer.WriteToFile(&file));
        buffer.WriteLine("obj A() {");
        // Writing does not empty the buffer, so the second write repeats the marker before the new
        // line.
        EXPECT_TRUE(buffer.WriteToFile(&file));
        EXPECT_TRUE(file.Close());
    }
    std::string bytes;
    ASSERT_TRUE(fw::ReadBinaryFile(path, bytes));
    std::filesystem::remove(path);
    // In the file every line ends in CRLF, although the buffer holds only "\n".
    const std::string marker = "################# DUMMY ###################\r\n";
    EXPECT_EQ(bytes, marker + marker + "obj A() {\r\n");
}

TEST(ShortFormat, FitsFortyNineCharactersAndCutsLongerText)
{
    char buffer[kShortStringSize];
    const std::string fortyNine(49, 'x');
    EXPECT_EQ(FormatShortString(buffer, "%s", fortyNine.c_str()), 49);
    EXPECT_EQ(std::string(buffer), fortyNine);

    // Sixty y's plus "-5" would be 62 characters; the output is cut to 49, and the returned count
    // is the cut length.
    EXPECT_EQ(FormatShortString(buffer, "%s-%d", std::string(60, 'y').c_str(), 5), 49);
    EXPECT_EQ(std::string(buffer), std::string(49, 'y'));

    // The width and left-justify flags behave as in printf: "  7", then a blank, then "ab  " and
    // "|", which makes 9 characters.
    EXPECT_EQ(FormatShortString(buffer, "%3d %-4s|", 7, "ab"), 9);
    EXPECT_EQ(std::string(buffer), "  7 ab  |");
}

} // namespace
