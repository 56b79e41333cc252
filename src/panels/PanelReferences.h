#pragma once
// The panels' share of a change of the source or destination table: the keys, step ranges, sub-panel default
// destinations, preview bus and preview destinations of every panel of the document (and its joystick when it
// routes; of an E-series panel its scroll lists, joysticks and display windows) and of each frame's keyed local
// panel (BrenikA, Ivrel; a frame holds no E-series local panel) that name a row, counted kind by kind for the
// question the table editors and the names import ask before the change, and kept sound when the change is made.
// The question counts what the panel's pages show, and says where OK moves a reference it does not remove.

#include "model/RowReferences.h"

#include <string>

namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
} // namespace model

namespace panels {

// panelsFollow: the panels, local panels included, are renumbered with the table (the editors' remap), so that
// each shows the same sources and destinations afterwards; otherwise they keep their numbers. With apply the
// panels are renumbered or left, and their references that are lost are dropped as the change says (a renumbered
// panel's other settings follow too); a number that named no row and that a grown table would reach is moved past its
// new end either way, and never counted. A step range follows its rows as a range (FollowStepRange), and the question
// says what it will cover when its rows change.
model::ReferenceHolders PanelReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool panelsFollow,
                                        bool apply);

// One panel record kept outside the panel list (a special interface's), counted under `subject` and made sound as a
// panel is (the document names the rows its question names); the holder is returned whether or not the change
// affects it.
model::ReferenceHolder PanelRecordReferences(const model::CDaventorDoc& doc, model::CPanel& panel, std::string subject,
                                             const model::TableChange& change, bool follows, bool apply);

// Whether a frame keeps a keyed local panel (BrenikA, Ivrel), whose keys and step ranges name rows.
bool HasKeyedLocalPanel(const model::CFrame& frame);
// Whether the document holds a panel whose rows the editors' remap question decides: one in the panel list or a
// frame's keyed local panel.
bool HoldsPanels(const model::CDaventorDoc& doc);

// How a question names the panel at `place` in the panel list: by its name, else by its address, else by its place.
std::string PanelSubject(const model::CPanel& panel, size_t place);

} // namespace panels
