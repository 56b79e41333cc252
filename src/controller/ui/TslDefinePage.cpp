/*
 * Edits the list of display definitions returned by List() as a settings page: a row list with Add
 * and Remove, an address (a plain number, or frame, slot and channel when the list is in that
 * mode), brightness, hardware, and two display setups. ShowDefinition copies the selected
 * definition (m_selected) into the controls, and SaveDefinition copies them back, so every change
 * of selection saves first and shows after. m_loading is raised around each programmatic change so
 * that signal handlers don't save half-loaded controls. Address edits are checked in
 * OnAddressCheck before they are saved, and the list is then re-sorted.
 */
#include "controller/ui/TslDefinePage.h"
#include "framework/ui/WidgetMakers.h"
#include "util/NumberText.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

// Builds the controls, lays them out and wires their signals; nothing is shown until InitPage
// fills the rows.
CTslDefinePage::CTslDefinePage(const std::string& tag, CDaventorDoc& doc, QWidget* parent)
    : PortSettingsPageWidget(parent), m_doc(doc), m_page(tag)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("umdList"));
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_address = fw::MakeEdit(this, "addressEdit", 4);
    m_slot = fw::MakeEdit(this, "slotEdit", 2);
    m_channel = fw::MakeEdit(this, "channelEdit", 1);
    // Index 0 stands for 10 slots and index 1 for 3; the handler at the connect below and InitPage
    // both rely on this order.
    m_maxSlots = fw::MakeCombo(this, QStringLiteral("maxSlotsCombo"), {"10", "3"});
    m_brightness = fw::MakeCombo(this, QStringLiteral("brightnessCombo"), {"Full", "Medium", "Low"});
    m_hardware = fw::MakeCombo(this, QStringLiteral("hardwareCombo"), {"Single 8", "Dual 8", "Single 16"});
    BuildDisplay(m_left, "left");
    BuildDisplay(m_right, "right");

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Address"), this), 0, 0);
    head->addWidget(m_address, 0, 1);
    auto* slotLabel = new QLabel(QStringLiteral("Slot"), this);
    auto* channelLabel = new QLabel(QStringLiteral("Channel"), this);
    auto* maxSlotsLabel = new QLabel(QStringLiteral("Max Slots"), this);
    head->addWidget(slotLabel, 0, 2);
    head->addWidget(m_slot, 0, 3);
    head->addWidget(channelLabel, 0, 4);
    head->addWidget(m_channel, 0, 5);
    head->addWidget(maxSlotsLabel, 1, 4);
    head->addWidget(m_maxSlots, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("Brightness"), this), 1, 0);
    head->addWidget(m_brightness, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Hardware"), this), 1, 2);
    head->addWidget(m_hardware, 1, 3);
    auto* displays = new QHBoxLayout;
    // The same grid is built for both sides; the group box title is chosen by comparing the
    // pointer with m_left.
    for (auto* c : {&m_left, &m_right}) {
        auto* box =
            new QGroupBox(c == &m_left ? QStringLiteral("Left Display") : QStringLiteral("Right Display"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(c->type, 0, 0);
        grid->addWidget(c->mode, 1, 0);
        grid->addWidget(c->index, 2, 0);
        grid->addWidget(c->level, 3, 0);
        grid->addWidget(c->text, 4, 0);
        grid->addWidget(c->tallies, 5, 0);
        displays->addWidget(box);
    }
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(rowButtons);
    layout->addLayout(head);
    layout->addLayout(displays);

    // The slot, channel and max-slots controls and their labels are shown only in
    // frame/slot/channel mode, and this is decided once, at construction.
    const bool fsc = List().IsFrameSlotChannel();
    for (QWidget* w :
         {static_cast<QWidget*>(m_slot), static_cast<QWidget*>(m_channel), static_cast<QWidget*>(m_maxSlots),
          static_cast<QWidget*>(slotLabel), static_cast<QWidget*>(channelLabel), static_cast<QWidget*>(maxSlotsLabel)})
        w->setVisible(fsc);

    connect(m_add, &QPushButton::clicked, this, &CTslDefinePage::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CTslDefinePage::OnRemove);
    // A user change of row saves the edits into the old row before m_selected moves. Rows set by
    // FillRows or SelectDefinition arrive with m_loading raised and are ignored, so they can't
    // save into a stale index.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading) return;
        SaveDefinition();
        m_selected = row;
        ShowDefinition();
    });
    // Address fields are not saved as they are typed; they go through OnAddressCheck when editing
    // finishes.
    for (QLineEdit* edit : {m_address, m_slot, m_channel})
        connect(edit, &QLineEdit::editingFinished, this, &CTslDefinePage::OnAddressCheck);
    // Writes straight to the list, so the new slot limit applies at once to later checks and to
    // ShowDefinition's reset of out-of-range slots.
    connect(m_maxSlots, &QComboBox::activated, this, [this](int index) { List().SetMaxSlots(index == 1 ? 3 : 10); });
    // A combo change saves and then re-shows, because type, mode and hardware decide which entries
    // SetupDisplay offers in the other combos.
    auto changed = [this] {
        if (m_loading) return;
        SaveDefinition();
        ShowDefinition();
    };
    for (QComboBox* combo : {m_brightness, m_hardware, m_left.type, m_left.mode, m_left.index, m_left.level,
                             m_right.type, m_right.mode, m_right.index, m_right.level})
        connect(combo, &QComboBox::activated, this, changed);
    // Static text is saved on each keystroke but not re-shown, so the edit being typed into is not
    // rewritten.
    for (QLineEdit* edit : {m_left.text, m_right.text})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!m_loading) SaveDefinition();
        });
    connect(m_left.tallies, &QPushButton::clicked, this, [this] { OnTallies(false); });
    connect(m_right.tallies, &QPushButton::clicked, this, [this] { OnTallies(true); });
}

// Object names take the side as a prefix, so "left" gives "leftTypeCombo". The six type entries
// are the indices 0 to 5 that SetupDisplay clamps to and SaveDisplay stores. The mode, index and
// level combos stay empty until SetupDisplay fills them.
void CTslDefinePage::BuildDisplay(DisplayControls& c, const char* side)
{
    const QString s = QString::fromLatin1(side);
    c.type = fw::MakeCombo(this, s + QStringLiteral("TypeCombo"),
                           {"None", "Dest. Status", "Dest. Name", "Level Name", "Source Name", "Static Text"});
    c.mode = fw::MakeCombo(this, s + QStringLiteral("ModeCombo"));
    c.index = fw::MakeCombo(this, s + QStringLiteral("IndexCombo"));
    c.level = fw::MakeCombo(this, s + QStringLiteral("LevelCombo"));
    c.text = new QLineEdit(this);
    c.text->setObjectName(s + QStringLiteral("TextEdit"));
    c.text->setMaxLength(static_cast<int>(UmdDisplay::kMaxText));
    c.tallies = new QPushButton(QStringLiteral("Tallies"), this);
    c.tallies->setObjectName(s + QStringLiteral("TalliesButton"));
}

// Loads the name lists from the document, matches the max-slots combo to the list, sorts it, and
// selects the first definition, or none (-1) when the list is empty.
void CTslDefinePage::InitPage()
{
    m_page.SetInitialised();
    m_names = UmdNames::FromDocument(m_doc);
    m_maxSlots->setCurrentIndex(List().GetMaxSlots() == 3 ? 1 : 0);
    List().Sort();
    m_selected = List().Definitions().empty() ? -1 : 0;
    FillRows();
    ShowDefinition();
}

// Stores any pending edits of the selected definition; the page never refuses to apply.
bool CTslDefinePage::ApplyPage()
{
    SaveDefinition();
    return true;
}

// Rebuilding raises currentRowChanged, so m_loading is held to keep that handler from saving. A
// selection of -1 leaves no row current.
void CTslDefinePage::FillRows()
{
    m_loading = true;
    m_list->clear();
    for (const auto& definition : List().Definitions())
        m_list->addItem(fw::ToQString(List().RowText(definition, m_names)));
    m_list->setCurrentRow(m_selected);
    m_loading = false;
}

// Saves the current definition before switching, then moves the list's row quietly so the handler
// doesn't save a second time.
void CTslDefinePage::SelectDefinition(int index)
{
    SaveDefinition();
    m_selected = index;
    m_loading = true;
    m_list->setCurrentRow(index);
    m_loading = false;
    ShowDefinition();
}

// With no valid selection, every control but the list and Add is disabled and the controls keep
// their old contents.
void CTslDefinePage::ShowDefinition()
{
    m_loading = true;
    auto& list = List().Definitions();
    const bool has = m_selected >= 0 && m_selected < static_cast<int>(list.size());
    // findChildren reaches nested widgets too; the specific enables set below and in SetupDisplay
    // then narrow this blanket setting.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != m_list && w != m_add) w->setEnabled(has);
    m_add->setEnabled(true);
    if (!has) {
        m_loading = false;
        return;
    }
    UmdDefinition& d = list[static_cast<size_t>(m_selected)];
    const bool fsc = List().IsFrameSlotChannel();
    // Out-of-range numbers are reset to 1 in the stored definition itself, not only on screen. For
    // example, slot 7 becomes 1 after max slots is changed to 3.
    if (fsc) {
        if (d.frame < 1 || d.frame > UmdDefinitionList::kMaxFrame) d.frame = 1;
        if (d.slot < 1 || d.slot > List().GetMaxSlots()) d.slot = 1;
        if (d.channel < 1 || d.channel > UmdDefinitionList::kMaxChannel) d.channel = 1;
    }
    // In frame/slot/channel mode the address edit holds the frame number.
    m_address->setText(QString::number(fsc ? d.frame : d.address));
    m_slot->setText(QString::number(d.slot));
    m_channel->setText(QString::number(d.channel));
    m_brightness->setCurrentIndex(d.brightness);
    m_hardware->setCurrentIndex(d.hardware);
    SetupDisplay(m_left, d.left, d.hardware);
    SetupDisplay(m_right, d.right, d.hardware);
    // The right display is usable only with Dual8 hardware. The tallies enables come after
    // SetupDisplay because it always enables the tallies buttons, and these lines must override
    // that.
    const bool dual = d.hardware == UmdDefinition::Dual8;
    m_right.type->setEnabled(dual);
    if (!dual)
        for (QWidget* w : {static_cast<QWidget*>(m_right.mode), static_cast<QWidget*>(m_right.index),
                           static_cast<QWidget*>(m_right.level), static_cast<QWidget*>(m_right.text)})
            w->setEnabled(false);
    m_left.tallies->setEnabled(!fsc);
    m_right.tallies->setEnabled(dual && !fsc);
    // The row text is refreshed, since the reset above or the last save may have changed what it
    // shows.
    if (m_list->item(m_selected)) m_list->item(m_selected)->setText(fw::ToQString(List().RowText(d, m_names)));
    m_loading = false;
}

// The index combo lists destination, level or source names by type. Level names are listed for
// Dest. Status and Source Name, but the level combo is enabled only for Dest. Status or a physical
// Source Name. Each mode item carries its enum value as data, so findData maps the stored mode to
// its row.
void CTslDefinePage::SetupDisplay(DisplayControls& c, const UmdDisplay& display, int hardware)
{
    c.type->setCurrentIndex(std::clamp(display.type, 0, 5));
    c.index->clear();
    c.level->clear();
    c.mode->clear();
    const std::vector<std::string>* indexNames = nullptr;
    switch (display.type) {
    case UmdDisplay::DestStatus:
    case UmdDisplay::DestName:
        indexNames = &m_names.destinations;
        break;
    case UmdDisplay::LevelName:
        indexNames = &m_names.levels;
        break;
    case UmdDisplay::SourceName:
        indexNames = &m_names.sources;
        break;
    default:
        break;
    }
    if (indexNames)
        for (const auto& name : *indexNames)
            c.index->addItem(fw::ToQString(name));
    c.index->setEnabled(indexNames != nullptr);
    // An index beyond the name list shows no selection, and SaveDisplay then keeps the stored
    // index unchanged.
    c.index->setCurrentIndex(display.index < c.index->count() ? display.index : -1);
    const bool levels = display.type == UmdDisplay::DestStatus ||
                        (display.type == UmdDisplay::SourceName && display.mode == UmdDisplay::Physical);
    if (display.type == UmdDisplay::DestStatus || display.type == UmdDisplay::SourceName)
        for (const auto& name : m_names.levels)
            c.level->addItem(fw::ToQString(name));
    c.level->setEnabled(levels);
    c.level->setCurrentIndex(display.level < c.level->count() ? display.level : -1);
    const bool hasMode = display.type != UmdDisplay::None && display.type != UmdDisplay::StaticText;
    if (hasMode) {
        const bool physical = display.type == UmdDisplay::DestStatus || display.type == UmdDisplay::SourceName;
        c.mode->addItem(QStringLiteral("Selector"), UmdDisplay::Selector);
        c.mode->addItem(QStringLiteral("LCD"), UmdDisplay::Lcd);
        if (physical) c.mode->addItem(QStringLiteral("Physical"), UmdDisplay::Physical);
        if (display.type != UmdDisplay::LevelName) c.mode->addItem(QStringLiteral("Index"), UmdDisplay::Index);
        c.mode->addItem(QStringLiteral("UMD 8"), UmdDisplay::Umd8);
        if (hardware == UmdDefinition::Single16) c.mode->addItem(QStringLiteral("UMD 16"), UmdDisplay::Umd16);
        // A stored mode that this type doesn't offer falls back to the first entry. For example, a
        // Level Name display stored as Index shows Selector, and Selector is what the next save
        // stores.
        const int at = c.mode->findData(display.mode);
        c.mode->setCurrentIndex(at >= 0 ? at : 0);
    }
    c.mode->setEnabled(hasMode);
    c.text->setText(fw::ToQString(display.text));
    c.text->setEnabled(display.type == UmdDisplay::StaticText);
    c.tallies->setEnabled(true);
}

// A blank or non-numeric text gives false, with value set to whatever toInt returned; the callers
// check the result before using the value.
bool CTslDefinePage::ReadNumber(QLineEdit* edit, int& value) const
{
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}

// Index, level and mode are overwritten only when their combo has a selection, so a cleared combo
// keeps the stored value. The text is cut to kMaxText.
void CTslDefinePage::SaveDisplay(const DisplayControls& c, UmdDisplay& display)
{
    const int type = c.type->currentIndex();
    if (type >= 0) display.type = type;
    if (c.index->count() > 0 && c.index->currentIndex() >= 0) display.index = c.index->currentIndex();
    if (c.level->count() > 0 && c.level->currentIndex() >= 0) display.level = c.level->currentIndex();
    if (c.mode->currentIndex() >= 0) display.mode = c.mode->currentData().toInt();
    display.text = fw::FromQString(c.text->text()).substr(0, UmdDisplay::kMaxText);
}

// Only saves when the selection is valid.
void CTslDefinePage::SaveDefinition()
{
    auto& list = List().Definitions();
    if (m_selected < 0 || m_selected >= static_cast<int>(list.size())) return;
    UmdDefinition& d = list[static_cast<size_t>(m_selected)];
    // Address numbers are taken only once they pass their checks, so an invalid or taken number typed into the
    // edit never reaches the definition.
    int number = 0;
    if (List().IsFrameSlotChannel()) {
        int slot = 0, channel = 0;
        if (ReadNumber(m_address, number) && ReadNumber(m_slot, slot) && ReadNumber(m_channel, channel) &&
            number >= 1 && number <= UmdDefinitionList::kMaxFrame && slot >= 1 && slot <= List().GetMaxSlots() &&
            channel >= 1 && channel <= UmdDefinitionList::kMaxChannel &&
            List().FindCombination(number, slot, channel, m_selected) < 0) {
            d.frame = number;
            d.slot = slot;
            d.channel = channel;
            // The combined address is derived from the three numbers, so that both forms of the
            // address stay in step.
            d.address = List().AddressOf(number, slot, channel);
        }
    } else if (ReadNumber(m_address, number) && number >= 0 && number <= UmdDefinitionList::kMaxAddress &&
               List().FindAddress(number, m_selected) < 0) {
        d.address = number;
        // SplitAddress derives the other address fields from the plain address.
        List().SplitAddress(d);
    }
    // The sort key is refreshed even when the address was refused, so it matches whatever address
    // the definition now holds.
    d.UpdateSortKey();
    // A combo with no selection (-1) is stored as 0.
    d.brightness = std::max(m_brightness->currentIndex(), 0);
    d.hardware = std::max(m_hardware->currentIndex(), 0);
    SaveDisplay(m_left, d.left);
    SaveDisplay(m_right, d.right);
}

// The selected definition is copied before sorting, because the sort moves it. It is found again
// afterwards by its address or combination, with -1 so that no row is excluded from the search.
// This needs a valid m_selected, as OnAddressCheck ensures.
void CTslDefinePage::SortAndReselect()
{
    auto& list = List().Definitions();
    const UmdDefinition chosen = list[static_cast<size_t>(m_selected)];
    List().Sort();
    m_selected = List().IsFrameSlotChannel() ? List().FindCombination(chosen.frame, chosen.slot, chosen.channel, -1)
                                             : List().FindAddress(chosen.address, -1);
    FillRows();
    ShowDefinition();
}

// Runs when an address edit finishes. When the number or numbers are unchanged it returns at once,
// without saving or sorting.
void CTslDefinePage::OnAddressCheck()
{
    auto& list = List().Definitions();
    if (m_loading || m_selected < 0 || m_selected >= static_cast<int>(list.size())) return;
    const UmdDefinition& d = list[static_cast<size_t>(m_selected)];
    // Shows a given message only once in a row and afterwards only gives back the focus;
    // m_lastRefused is cleared once a combination passes.
    auto refuse = [this](const std::string& text, QLineEdit* edit) {
        if (text != m_lastRefused) {
            m_lastRefused = text;
            fw::MessageBox(text.c_str(), fw::Buttons::Ok, fw::Icon::Warning);
        }
        edit->setFocus();
    };
    int number = 0;
    if (!List().IsFrameSlotChannel()) {
        if (!ReadNumber(m_address, number)) {
            fw::MessageBox("Address is not valid", fw::Buttons::Ok, fw::Icon::Warning);
            m_address->setFocus();
            return;
        }
        if (number == d.address) return;
        if (number > UmdDefinitionList::kMaxAddress || number < 0) {
            fw::MessageBox(FormatToString("Address %d is not valid.\nPlease choose another between %d and %d\n", number,
                                          0, UmdDefinitionList::kMaxAddress),
                           fw::Buttons::Ok, fw::Icon::Warning);
            m_address->setFocus();
            return;
        }
        if (List().FindAddress(number, m_selected) >= 0) {
            fw::MessageBox(FormatToString("Address %d is already defined.\nPlease choose another between %d and %d\n",
                                          number, 0, UmdDefinitionList::kMaxAddress),
                           fw::Buttons::Ok, fw::Icon::Warning);
            m_address->setFocus();
            return;
        }
    } else {
        int slot = 0, channel = 0;
        if (!ReadNumber(m_address, number)) return refuse("Address is not valid", m_address);
        if (!ReadNumber(m_slot, slot)) return refuse("Slot Number is not valid", m_slot);
        if (!ReadNumber(m_channel, channel)) return refuse("Channel Number is not valid", m_channel);
        if (number == d.frame && slot == d.slot && channel == d.channel) return;
        // The number that changed is checked first: the frame when it differs, the slot only when
        // the frame is the same, and the channel only when both are the same.
        if (number != d.frame && (number < 1 || number > UmdDefinitionList::kMaxFrame))
            return refuse(FormatToString("Frame Number %d is not valid.\nPlease choose another between %d and %d\n",
                                         number, 1, UmdDefinitionList::kMaxFrame),
                          m_address);
        if (number == d.frame && slot != d.slot && (slot < 1 || slot > List().GetMaxSlots()))
            return refuse(FormatToString("Slot Number %d is not valid.\nPlease choose another between %d and %d\n",
                                         slot, 1, List().GetMaxSlots()),
                          m_slot);
        if (number == d.frame && slot == d.slot && (channel < 1 || channel > UmdDefinitionList::kMaxChannel))
            return refuse(FormatToString("Channel Number %d is not valid.\nPlease choose another between %d and %d\n",
                                         channel, 1, UmdDefinitionList::kMaxChannel),
                          m_channel);
        // The other two numbers must be usable as well before the combination is taken.
        if (slot < 1 || slot > List().GetMaxSlots())
            return refuse(FormatToString("Slot Number %d is not valid.\nPlease choose another between %d and %d\n",
                                         slot, 1, List().GetMaxSlots()),
                          m_slot);
        if (channel < 1 || channel > UmdDefinitionList::kMaxChannel)
            return refuse(FormatToString("Channel Number %d is not valid.\nPlease choose another between %d and %d\n",
                                         channel, 1, UmdDefinitionList::kMaxChannel),
                          m_channel);
        // The selected row is excluded, so the definition doesn't count as a duplicate of itself.
        if (List().FindCombination(number, slot, channel, m_selected) >= 0) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "The ID Combination of Frame %d, Slot %d and Channel %d is already defined.\nPlease "
                          "choose another.\n",
                          number, slot, channel);
            return refuse(text, m_address);
        }
        m_lastRefused.clear();
    }
    // Saves the accepted numbers, then re-sorts so the rows follow the new address.
    SaveDefinition();
    SortAndReselect();
}

// The current edits are saved first. Add returns the new row's index, or a negative number when no
// row was added, in which case nothing else changes.
void CTslDefinePage::OnAdd()
{
    SaveDefinition();
    const int at = List().Add(m_selected);
    if (at < 0) return;
    m_selected = at;
    FillRows();
    ShowDefinition();
}

void CTslDefinePage::OnRemove()
{
    auto& list = List().Definitions();
    if (m_selected < 0 || m_selected >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + m_selected);
    // Keeps the same index, or moves to the new last row. For example, removing index 2 of 3 rows
    // leaves a size of 2, and min(2, 1) gives 1; emptying the list gives -1.
    m_selected = std::min(m_selected, static_cast<int>(list.size()) - 1);
    FillRows();
    ShowDefinition();
}

// Saves first so that the tallies are preset from the definition's current fields. The left
// display uses tallies 0 and 1, the right uses 2 and 3, and the page is re-shown after the tallies
// dialog.
void CTslDefinePage::OnTallies(bool rightDisplay)
{
    SaveDefinition();
    auto& list = List().Definitions();
    if (m_selected < 0 || m_selected >= static_cast<int>(list.size())) return;
    UmdDefinition& d = list[static_cast<size_t>(m_selected)];
    UmdDefinitionList::PresetTallies(d, rightDisplay);
    const int first = rightDisplay ? 2 : 0;
    RunTallies(m_doc, d.tallies[first], d.tallies[first + 1], rightDisplay, this);
    ShowDefinition();
}

} // namespace controller
