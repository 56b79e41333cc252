/*
 * Tests how CColorButton splits a legend into a caption, how it turns keys and mouse buttons into
 * signals, and how it paints; it also checks CColEdit's colours. Recorder connects four of the
 * button's signals and logs each emission as a name and a code. The tests feed synthetic input
 * with SendKey, SendMouse and Click and then run processEvents, because the signals arrive from
 * the event loop rather than inside the handlers.
 */
#include "util/ui/ColorButton.h"

#include "WidgetEvents.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace util;

namespace {
// Entries appear in emission order; the key signal carries its code, and the others log 0.
struct Recorder
{
    std::vector<std::pair<std::string, int>> events;
    explicit Recorder(CColorButton& b)
    {
        QObject::connect(&b, &CColorButton::keySetFocus, [this](CColorButton*) { events.push_back({"focus", 0}); });
        QObject::connect(&b, &CColorButton::keyPressed, [this](CColorButton*, int c) { events.push_back({"key", c}); });
        QObject::connect(&b, &CColorButton::middlePressed, [this](CColorButton*) { events.push_back({"middle", 0}); });
        QObject::connect(&b, &CColorButton::rightPressed, [this](CColorButton*) { events.push_back({"right", 0}); });
    }
};
} // namespace

TEST(CColorButton, TwoLineCaption)
{
    // Expected captions include their padding blanks; a hyphen, underscore or newline splits the
    // legend, while a short legend such as "MON" stays on one line.
    const std::pair<std::string, std::string> cases[] = {
        {"CAMERA", "CAMER  \n  A  "},
        {"VT-2", " VT  \n  2  "},
        {"MON", "MON  "},
        {"  CAMERA", "CAMER  \n  A  "}, // leading blanks do not count towards the first line
        {"AB\nCD", " AB  \n CD  "},
        {"A_B-C", "  A  \n BC  "},            // a second break character is dropped
        {"LONGNAMEHERE", "LONGN  \nAMEHERE"}, // each line is cut to 7
        {"X\r", "  X  "},
    };
    for (const auto& [legend, caption] : cases)
        EXPECT_EQ(CColorButton::TwoLineCaption(legend), caption) << legend;

    CColorButton b;
    // IsSingleLine follows whichever caption was set last.
    b.SetTwoLineCaption("CAMERA");
    EXPECT_FALSE(b.IsSingleLine());
    b.SetTwoLineCaption("MON");
    EXPECT_TRUE(b.IsSingleLine());
}

TEST(CColorButton, KeysAndClicksReachThePageAfterwards)
{
    CColorButton b;
    b.resize(60, 40);
    int clicks = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] { ++clicks; });
    Recorder r(b);

    // The lower-case "d" is reported with the upper-case code 'D'.
    SendKey(&b, Qt::Key_D, "d");
    SendKey(&b, Qt::Key_A, "a");                     // handled normally: no signal
    SendKey(&b, Qt::Key_1, "1", Qt::KeypadModifier); // the keypad's 1 is another key
    SendKey(&b, Qt::Key_1, "1");
    EXPECT_TRUE(r.events.empty()); // delivered from the event loop, not inside the handler
    // Runs the queued emissions, and only two of the four keys produce one.
    QApplication::processEvents();
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0], (std::pair<std::string, int>{"key", 'D'}));
    EXPECT_EQ(r.events[1], (std::pair<std::string, int>{"key", '1'}));
    r.events.clear();

    // The double click is reported as a key signal with kDoubleClickCode, and the release that
    // follows does not make a click.
    SendMouse(&b, QEvent::MouseButtonDblClick, Qt::LeftButton);
    SendMouse(&b, QEvent::MouseButtonRelease, Qt::LeftButton);
    // The middle and right presses each get their own signal, and they are logged in the order
    // they were sent.
    SendMouse(&b, QEvent::MouseButtonPress, Qt::MiddleButton);
    SendMouse(&b, QEvent::MouseButtonPress, Qt::RightButton);
    QApplication::processEvents();
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0], (std::pair<std::string, int>{"key", CColorButton::kDoubleClickCode}));
    EXPECT_EQ(r.events[1].first, "middle");
    EXPECT_EQ(r.events[2].first, "right");
    EXPECT_EQ(clicks, 0); // the double click never reached the button's own handling
    r.events.clear();

    // A full click reaches clicked, and the focus signal is the last one logged.
    Click(&b);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().first, "focus");
}

TEST(CColorButton, PaintsColoursAndPushedFrame)
{
    CColorButton b;
    b.resize(40, 30);
    b.SetBkColor(QColor(10, 200, 30));
    b.SetText("");
    QImage image(b.size(), QImage::Format_RGB32);
    b.render(&image);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(10, 200, 30));
    // The outer corner is white in the normal state and the centre shows the background colour.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // The pushed state makes the button down, and its frame changes to black outside and red just
    // inside.
    b.SetPushedState(1);
    EXPECT_TRUE(b.isDown());
    b.render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 0));
}

TEST(CColEdit, GreenOnBlack)
{
    CColEdit edit;
    edit.resize(120, 30);
    edit.setText("MMMMMMMM");
    QImage image(edit.size(), QImage::Format_RGB32);
    edit.render(&image);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    bool green = false;
    for (int y = 5; y < 25 && !green; ++y)
        for (int x = 0; x < 120 && !green; ++x)
            green = image.pixelColor(x, y).green() > 100 && image.pixelColor(x, y).red() < 80;
    EXPECT_TRUE(green);
    // The edit paints a black background, and text pixels mostly green come from GetTextColor's
    // green.
    EXPECT_EQ(edit.GetTextColor(), QColor(0, 192, 0));
}
