#pragma once
// Editing a frame or a special interface from the form: the record's device link addresses are given up while
// its sheet is open (so the sheet can offer them again), the frame is restored from a copy when the sheet is
// cancelled, and the document is told what changed when it is accepted. The sheets belong to the frame and
// interface editors; they are reached through RecordSheets.

namespace fw {
class Serializable;
}
namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model

namespace app {

class RecordSheets
{
public:
    virtual ~RecordSheets() = default;

    // Whether the record has an edit sheet at all; a record without one is left alone (its address is not
    // released).
    virtual bool HasFrameSheet(const model::CFrame& frame, const model::CDaventorDoc& doc) const = 0;
    virtual bool HasSpecialInterfaceSheet(const fw::Serializable& object, const model::CDaventorDoc& doc) const = 0;

    // Shows the sheet modally; on OK its pages store their values into the record (claiming the chosen
    // addresses). True for OK.
    virtual bool EditFrame(model::CFrame& frame, model::CDaventorDoc& doc) = 0;
    virtual bool EditSpecialInterface(fw::Serializable& object, model::CDaventorDoc& doc) = 0;
};

// True when the frame was changed (the caller refreshes the form). Frame types 57 and 59 hold one link address,
// every other type two.
bool EditFrameRecord(model::CDaventorDoc& doc, model::CFrame& frame, RecordSheets& sheets);
// True when the interface was changed.
bool EditSpecialInterfaceRecord(model::CDaventorDoc& doc, fw::Serializable& object, RecordSheets& sheets);

// The one device link address of a special interface (a panel, parallel port or frame); -1 for other objects.
int SpecialInterfaceAddress(const fw::Serializable& object);

} // namespace app
