#include "util/TreeSelection.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>

using namespace util;

namespace {

// A plain outline: A (A1, A2) expanded, B, C, D, E (E1) collapsed. It records what the rules tell the tree.
class Outline : public ITreeOutline
{
public:
    struct Node
    {
        std::string name;
        Node* parent = nullptr;
        bool expanded = true;
        bool selected = false;
    };

    Outline()
    {
        for (const char* name : {"A", "A1", "A2", "B", "C", "D", "E", "E1"})
            m_nodes.push_back(Node{name});
        At("A1")->parent = At("A");
        At("A2")->parent = At("A");
        At("E1")->parent = At("E");
        At("E")->expanded = false;
    }

    Node* At(const std::string& name)
    {
        for (Node& n : m_nodes)
            if (n.name == name) return &n;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }
    static std::string Name(TreeItemHandle item) { return item ? static_cast<Node*>(item)->name : "-"; }
    // Every selected item in tree order, hidden ones included.
    std::string Selected() const
    {
        std::string out;
        for (const Node& n : m_nodes)
            if (n.selected) out += (out.empty() ? "" : " ") + n.name;
        return out;
    }
    bool Shown(const Node& n) const { return !n.parent || (n.parent->expanded && Shown(*n.parent)); }

    std::vector<TreeItemHandle> VisibleItems() const override
    {
        std::vector<TreeItemHandle> items;
        for (const Node& n : m_nodes)
            if (Shown(n)) items.push_back(const_cast<Node*>(&n));
        return items;
    }
    std::vector<TreeItemHandle> Descendants(TreeItemHandle item) const override
    {
        std::vector<TreeItemHandle> items;
        for (const Node& n : m_nodes)
            for (const Node* up = n.parent; up; up = up->parent)
                if (up == item) items.push_back(const_cast<Node*>(&n));
        return items;
    }
    bool IsSelected(TreeItemHandle item) const override { return static_cast<Node*>(item)->selected; }
    void SetSelected(TreeItemHandle item, bool selected) override { static_cast<Node*>(item)->selected = selected; }
    TreeItemHandle Caret() const override { return m_caret; }
    void SetCaret(TreeItemHandle item) override { m_caret = item; }
    void SelectionChanging(TreeItemHandle item) override { Event("changing " + Name(item)); }
    void SelectionChanged(TreeItemHandle newItem, TreeItemHandle oldItem) override
    {
        Event("changed " + Name(newItem) + "<" + Name(oldItem));
    }
    void BeginDrag(TreeItemHandle item, TreePoint point) override
    {
        Event("drag " + Name(item) + " at " + std::to_string(point.y));
    }
    void KeyDown(TreeStep key) override { Event(key == TreeStep::Up ? "key up" : "key down"); }

    void Event(const std::string& text) { events += (events.empty() ? "" : "; ") + text; }

    std::string events;

private:
    std::deque<Node> m_nodes;
    TreeItemHandle m_caret = nullptr;
};

// Runs a script of steps separated by "; ": an item name is a click on it, "+" before a step holds Shift and "^"
// holds Ctrl; "press X", "release", "nudge" (a move inside the drag distance), "drag" (beyond it), "up", "down",
// "page X", "right X", "collapse X", "expand X", "caret X" (the tree moves its caret by itself). Only the events
// of the last step are kept.
void Play(Outline& tree, TreeSelection& rules, const std::string& script)
{
    std::stringstream steps(script);
    std::string step;
    while (std::getline(steps, step, ';')) {
        while (!step.empty() && step.front() == ' ')
            step.erase(0, 1);
        unsigned keys = kTreeNoKeys;
        if (step.front() == '+') keys = kTreeShift;
        if (step.front() == '^') keys = kTreeCtrl;
        if (keys != kTreeNoKeys) step.erase(0, 1);
        const size_t blank = step.find(' ');
        const std::string word = step.substr(0, blank);
        Outline::Node* item = blank == std::string::npos ? nullptr : tree.At(step.substr(blank + 1));
        tree.events.clear();
        if (word == "press") {
            rules.Press(item, TreePoint{10, 50}, keys);
        } else if (word == "release") {
            rules.Release(keys);
        } else if (word == "nudge") {
            rules.Move(TreePoint{12, 53}, true);
        } else if (word == "drag") {
            rules.Move(TreePoint{10, 80}, true);
        } else if (word == "up" || word == "down") {
            rules.StepKey(word == "up" ? TreeStep::Up : TreeStep::Down, keys == kTreeShift);
        } else if (word == "page") {
            rules.PageTo(item, keys == kTreeShift);
        } else if (word == "right") {
            rules.RightPress(item);
        } else if (word == "collapse") {
            item->expanded = false;
            rules.Collapsed(item);
        } else if (word == "expand") {
            item->expanded = true;
        } else if (word == "caret") {
            tree.SetCaret(item);
        } else {
            rules.ApplyClick(tree.At(word), keys);
        }
    }
}

struct Case
{
    const char* script;
    const char* selected;
    const char* caret;
    const char* anchor;
    const char* events; // of the last step
};

const Case kCases[] = {
    // Plain, Shift and Ctrl clicks.
    {"B; C", "C", "C", "C", "changed C<B"},
    {"caret A1; +B", "A1 A2 B", "B", "A1", "changed B<A1"},    // no earlier click: from the caret
    {"A2; +C; +A", "A A1 A2", "A", "A2", "changed A<C"},       // the anchor stays for a range upwards
    {"+C", "C", "C", "-", "changed C<-"},                      // neither anchor nor caret: the item alone
    {"B; ^D", "B D", "D", "B", "changing D; changed D<B"},     // the old caret keeps its selection
    {"B; +D; ^C", "B D", "D", "B", "changing C; changed C<D"}, // deselected: the caret stays
    {"C; ^C", "", "C", "C", "changing C; changed C<C"},        // the only selected item goes; the caret stays
    {"^C", "C", "C", "C", "changing C; changed C<-"},
    // A press on a selected item waits for the release; a drag takes its place.
    {"B; +D; press C", "B C D", "D", "B", ""},
    {"B; +D; press C; release", "C", "C", "C", "changed C<D"},
    {"B; +D; press C; nudge; release", "C", "C", "C", "changed C<D"},
    {"B; +D; press C; drag", "B C D", "D", "B", "drag C at 50"},
    {"B; +D; press C; drag; release", "B C D", "D", "B", ""},
    {"B; press D", "D", "D", "D", "changed D<B"},
    {"B; +D; press C; ^release", "B D", "D", "B", "changing C; changed C<D"},
    {"B; right D", "B", "D", "B", ""},
    {"B; +C; right D", "B C", "C", "B", ""},
    // Visible items only: collapsed children take no part, and collapsing deselects them.
    {"A1; ^B; collapse A", "B", "B", "A1", ""},
    {"collapse A; A; +C", "A B C", "C", "A", "changed C<A"},
    {"D; +E", "D E", "E", "D", "changed E<D"},
    {"expand E; E1; collapse E", "", "E1", "E1", ""},
    // Keys.
    {"down", "A", "A", "A", ""},
    {"B; down", "C", "C", "C", ""},
    {"B; +D; down", "E", "E", "E", ""},
    {"E; down", "E", "E", "E", ""},
    {"A2; +down; +down", "A2 B C", "C", "A2", "changed C<B; key down"},
    {"A2; +down; +down; +up", "A2 B C", "B", "A2", "changed B<C; key up"}, // back inside: the caret only
    {"B; +up; +up", "A1 A2 B", "A1", "B", "changed A1<A2; key up"},
    {"E; +down", "E", "E", "E", "key down"},
    {"caret B; +down", "B C", "C", "B", "changed C<B; key down"},
    {"B; +C; page E", "E", "E", "E", ""},
    {"B; +page E", "B C D E", "E", "B", "changed E<B"},
    {"D; +page A", "A A1 A2 B C D", "A", "D", "changed A<D"},
};

TEST(TreeSelection, ClickAndKeyRules)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.script);
        Outline tree;
        TreeSelection rules(tree);
        rules.SetDragDistance(4, 4);
        Play(tree, rules, c.script);
        EXPECT_EQ(tree.Selected(), c.selected);
        EXPECT_EQ(Outline::Name(tree.Caret()), c.caret);
        EXPECT_EQ(Outline::Name(rules.GetAnchor()), c.anchor);
        EXPECT_EQ(tree.events, c.events);
        EXPECT_TRUE(rules.IsNotifying());
    }
}

TEST(TreeSelection, WalksAndRangesGoOverVisibleItemsOnly)
{
    Outline tree;
    TreeSelection rules(tree);
    Play(tree, rules, "A1; +D");
    tree.At("E1")->selected = true; // hidden: not counted, not walked
    EXPECT_EQ(rules.GetSelectedCount(), 5);
    EXPECT_EQ(Outline::Name(rules.GetFirstSelectedItem()), "A1");
    EXPECT_EQ(Outline::Name(rules.GetNextSelectedItem(tree.At("D"))), "-");
    EXPECT_EQ(Outline::Name(rules.GetPrevSelectedItem(tree.At("A1"))), "-");
    EXPECT_EQ(Outline::Name(rules.GetPrevSelectedItem(tree.At("C"))), "B");
    EXPECT_EQ(Outline::Name(rules.GetNextSelectedItem(tree.At("E1"))), "-");

    // A range deselects every other visible item and leaves hidden ones alone.
    EXPECT_TRUE(rules.SelectRange(tree.At("C"), tree.At("B")));
    EXPECT_EQ(tree.Selected(), "B C E1");
    EXPECT_EQ(Outline::Name(tree.Caret()), "B");
    EXPECT_FALSE(rules.SelectRange(tree.At("E1"), nullptr));
    rules.ClearSelection();
    EXPECT_EQ(tree.Selected(), "E1");
}

TEST(TreeSelection, ForgetsItemsThatLeaveTheTree)
{
    Outline tree;
    TreeSelection rules(tree);
    Play(tree, rules, "B; +D; press C");
    rules.Forget(tree.At("C"));
    EXPECT_FALSE(rules.IsPending());
    rules.Release(kTreeNoKeys);
    EXPECT_EQ(tree.Selected(), "B C D");
    rules.Forget(tree.At("B"));
    EXPECT_EQ(rules.GetAnchor(), nullptr);
}

} // namespace
