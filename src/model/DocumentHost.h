#pragma once
// What the document asks of the windows and services around it; the application implements it. Every call has a safe
// "nothing there" meaning, so a document without a host (tests, tools) still works.

#include <string>

namespace model {

// Which main-menu items the document's contents enable: levels always, then frames once a level is defined,
// sources once a frame exists, destinations once a source exists, panels once a destination exists.
struct MenuState
{
    bool level = true;
    bool frame = false;
    bool sources = false;
    bool destinations = false;
    bool panels = false;
    bool operator==(const MenuState&) const = default;
};

class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // The main menu should follow these states (and the menu bar be redrawn).
    virtual void UpdateMenuStates(const MenuState& state) = 0;
    // The first view should refresh its buttons.
    virtual void UpdateButtonStates() = 0;
    // A path opened or saved, for the recent-file list.
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Busy cursor around long file work.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The document's contents were replaced from outside a file command: title and views should follow.
    virtual void ContentsReplaced() {}
};

} // namespace model
