/*
 * Builds the editor for a classic key page: a scrolling grid of key buttons, the parked key, copy
 * and paste buttons, a form of panel and key controls, and a "Default Parameters" group. All state
 * lives in the page; the widget only shows it and passes on what the user does. Every user event
 * goes through Handle, which stores the form into the page, runs the page's handler, reloads every
 * control with Load, then opens any list or scroll dialog the page asked for. Load sets m_loading
 * so the signals its own updates raise are dropped. The page's extra controls are built on the
 * first Load and refreshed by position on every Load. Page strings are Cp1252, while Qt holds
 * UTF-8.
 */
#include "panels/ui/ClassicKeyPageWidget.h"

#include "framework/Text.h"
#include "framework/ui/RefusedInput.h"
#include "model/DaventorDoc.h"
#include "model/ui/DocumentControls.h"
#include "panels/ClassicKeyPage.h"
#include "util/ui/ColorButton.h"
#include "util/ui/KeyTypeCombo.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Every page string shown in Qt passes through here, and every string read back passes through S,
// so the page only ever sees Cp1252.
QString Q(const std::string& text)
{
    return QString::fromStdString(fw::Cp1252ToUtf8(text));
}

std::string S(const QString& text)
{
    return fw::Utf8ToCp1252(text.toStdString());
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Replaces the items only when the texts differ, because clear() would reset the current index and
// the view on every reload even when nothing changed.
void Fill(QComboBox* combo, const std::vector<std::string>& items)
{
    QStringList texts;
    for (const std::string& item : items)
        texts << Q(item);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    if (current == texts) return;
    combo->clear();
    combo->addItems(texts);
}

// A system colour takes the application palette's colour for the role (button face or button
// text); any other colour uses its own RGB.
QColor Colour(const KeyColour& colour, QPalette::ColorRole role)
{
    if (colour.IsSystem()) return QPalette().color(role);
    return QColor(colour.red, colour.green, colour.blue);
}

// Drops a combo's list down under a key: its top-left corner 20 pixels right of the key's left edge and 1 pixel
// below its bottom edge, kept on the key's screen.
void DropUnder(QComboBox* combo, QWidget* key)
{
    // The popup is the view's top-level window; if showPopup did not make it visible, there is
    // nothing to move.
    QWidget* list = combo->view() ? combo->view()->window() : nullptr;
    if (!list || !list->isVisible()) return;
    QPoint at = key->mapToGlobal(QPoint(20, key->height() + 1));
    if (const QScreen* screen = key->screen()) {
        const QRect area = screen->availableGeometry();
        // Clamps the list onto the key's screen. For example, with an available area from 0 to
        // 1919, a list 300 wide and a key whose left edge maps to x 1800: at.x is 1820, clamped to
        // 1920 - 300 = 1620. std::max keeps the upper bound at least the lower one when the list
        // is wider than the screen, as std::clamp needs.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - list->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - list->height())));
    }
    list->move(at);
}

// A maxLength of 0 or less leaves Qt's default, and an empty pattern adds no validator. The
// validator is parented to the edit so it is deleted with it, and refused keystrokes beep.
void Limit(QLineEdit* edit, int maxLength, const QString& pattern)
{
    if (maxLength > 0) edit->setMaxLength(maxLength);
    if (!pattern.isEmpty()) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        fw::BeepOnRefusedInput(edit);
    }
}

} // namespace

// Builds every control once from the descriptor. From then on, Load sets the contents and
// visibility of most controls. Only the parked key, Show Breakaway and the copy and paste captions
// follow the descriptor alone.
ClassicKeyPageWidget::ClassicKeyPageWidget(CClassicKeyPage& page, QWidget* parent)
    : PanelPageWidget(parent), m_page(page)
{
    const ClassicPageDescriptor& d = page.Descriptor();
    setObjectName("classicKeyPage");
    auto* layout = new QHBoxLayout(this);

    // Keys and the parked key; many keys scroll rather than push the window past the screen.
    auto* keyBox = new QVBoxLayout;
    auto* keyArea = new QScrollArea(this);
    keyArea->setWidgetResizable(true);
    keyArea->setFrameShape(QFrame::NoFrame);
    auto* keyHolder = new QWidget(keyArea);
    auto* grid = new QGridLayout(keyHolder);
    // At least one column, so the fallback position k / columns cannot divide by zero.
    const int columns = std::max(1, d.columns);
    for (int k = 0; k < page.KeyCount(); ++k) {
        auto* button = new CColorButton(keyHolder);
        button->setObjectName(QString("key%1").arg(k));
        button->setMinimumSize(56, 44);
        m_keys.push_back(button);
        const size_t at = static_cast<size_t>(k);
        // A key without an explicit position fills rows left to right. With 8 columns, key 10 goes
        // to row 1, column 2.
        const auto [keyRow, keyColumn] =
            at < d.keyPositions.size() ? d.keyPositions[at] : std::pair<int, int>{k / columns, k % columns};
        grid->addWidget(button, keyRow, keyColumn);
    }
    keyArea->setWidget(keyHolder);
    // Room for up to eight key columns of 62 pixels plus 24 for the margin and scroll bar. For
    // example, 4 columns give 272 and 12 columns give 520.
    keyArea->setMinimumWidth(std::min(columns, 8) * 62 + 24);
    keyBox->addWidget(keyArea);
    m_parked = new CColorButton(this);
    m_parked->setObjectName("parkedKey");
    m_parked->setMinimumSize(56, 44);
    auto* parking = new QHBoxLayout;
    parking->addWidget(new QLabel("Parking Position", this));
    parking->addWidget(m_parked);
    parking->addStretch();
    keyBox->addLayout(parking);
    m_parked->setVisible(d.parkedKey);
    // Item 0 of the parking row is its label, hidden together with the parked key.
    parking->itemAt(0)->widget()->setVisible(d.parkedKey);
    m_copy = new QPushButton(d.menuCopyButtons ? "&Copy Menu" : "&Copy Keypad", this);
    m_copy->setObjectName(d.menuCopyButtons ? "copyMenuButton" : "copyKeypadButton");
    m_paste = new QPushButton(d.menuCopyButtons ? "P&aste Menu" : "P&aste Keypad", this);
    m_paste->setObjectName(d.menuCopyButtons ? "pasteMenuButton" : "pasteKeypadButton");
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_copy);
    copyRow->addWidget(m_paste);
    keyBox->addLayout(copyRow);
    layout->addLayout(keyBox, 1);

    // Panel and key controls.
    auto* form = new QGridLayout;
    int row = 0;
    // Puts a label in column 0 and the widget in column 1 of the current row, then moves to the
    // next row.
    auto add = [&](const char* label, QWidget* widget) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(widget, row++, 1);
    };
    m_name = new QLineEdit(this);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(16);
    add("Name", m_name);
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(32);
    add("Description", m_description);
    m_address = new QLineEdit(this);
    m_address->setObjectName("addressEdit");
    // The address takes at most two hex digits.
    Limit(m_address, 2, "[0-9A-Fa-f]{0,2}");
    // The label is kept in a member, not added through add, so Load can hide it together with the
    // address edit.
    m_addressLabel = new QLabel("Hemlin Address (Hex.)", this);
    form->addWidget(m_addressLabel, row, 0);
    form->addWidget(m_address, row++, 1);
    // Stays empty until MakeExtras fills it with the page's panel-level extras; the key and
    // default layouts work the same way.
    m_panelExtras = new QGridLayout;
    form->addLayout(m_panelExtras, row++, 0, 1, 2);

    m_keyExtras = new QGridLayout;
    form->addLayout(m_keyExtras, row++, 0, 1, 2);
    if (d.typeColourGroups.empty()) {
        m_type = new QComboBox(this);
    } else {
        // Filled in type order first: the list takes an item's position as its key type, then regroups them.
        m_type = new CKeyTypeCombo(this);
    }
    m_type->setObjectName("keyTypeCombo");
    // Type names are added in type order and stop at the first type for which ListItemOf gives a
    // negative item, so no type after that one is listed.
    for (int i = 0; i < static_cast<int>(d.types.size()) && page.ListItemOf(i) >= 0; ++i)
        m_type->addItem(Q(d.types[static_cast<size_t>(i)].name));
    // Each colour group's codes are turned into list positions with IndexOfCode, because the
    // coloured combo regroups its items by position.
    if (auto* coloured = qobject_cast<CKeyTypeCombo*>(m_type))
        for (const auto& [colourKey, codes] : d.typeColourGroups) {
            std::vector<int> items;
            for (int code : codes)
                items.push_back(page.IndexOfCode(code));
            coloured->SetTypeColours(colourKey, items);
        }
    add("Key Type", m_type);
    auto* values = new QVBoxLayout;
    m_sources = Combo(this, "sourceCombo");
    m_destinations = Combo(this, "destinationCombo");
    m_levels = Combo(this, "levelCombo");
    m_locks = Combo(this, "lockCombo");
    m_menus = Combo(this, "menuCombo");
    m_salvos = Combo(this, "salvoCombo");
    // All six value combos are stacked here; Load hides them all and shows at most two.
    for (QComboBox* combo : {m_sources, m_destinations, m_levels, m_locks, m_menus, m_salvos})
        values->addWidget(combo);
    auto* numberRow = new QHBoxLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName("numberEdit");
    // A hex page accepts up to four hex digits, any other base up to four decimal digits.
    Limit(m_number, 4, d.numberBase == 16 ? "[0-9A-Fa-f]{0,4}" : "[0-9]{0,4}");
    m_numberLabel = new QLabel(d.numberBase == 16 ? "Hex." : "Decimal", this);
    numberRow->addWidget(m_number);
    numberRow->addWidget(m_numberLabel);
    values->addLayout(numberRow);
    auto* textRow = new QHBoxLayout;
    m_keyText = new QLineEdit(this);
    m_keyText->setObjectName("keyTextEdit");
    m_keyText->setPlaceholderText("Name");
    m_characterLabel = new QLabel("Character", this);
    m_character = new QLineEdit(this);
    m_character->setObjectName("keyCharacterEdit");
    m_character->setMaxLength(1);
    textRow->addWidget(m_keyText);
    textRow->addWidget(m_characterLabel);
    textRow->addWidget(m_character);
    values->addLayout(textRow);
    m_editScroll = new QPushButton("Edit Scroll", this);
    m_editScroll->setObjectName("editScrollButton");
    values->addWidget(m_editScroll);
    form->addWidget(new QLabel("Value", this), row, 0);
    form->addLayout(values, row++, 1);
    m_legend = new QPlainTextEdit(this);
    m_legend->setObjectName("legendEdit");
    m_legend->setTabChangesFocus(true);
    m_legend->setMaximumHeight(48);
    add("Legend", m_legend);
    m_autoLegend = new QCheckBox("Auto Legend", this);
    m_autoLegend->setObjectName("autoLegendCheck");
    form->addWidget(m_autoLegend, row++, 1);

    auto* defaults = new QGroupBox("Default Parameters", this);
    auto* defaultsLayout = new QGridLayout(defaults);
    m_subPanel = Combo(defaults, "subPanelCombo");
    // Items "Sub-panel 1" to "Sub-panel 8" sit at indices 0 to 7, and the index is what
    // OnSubPanelChanged receives.
    for (int s = 1; s <= 8; ++s)
        m_subPanel->addItem(QString("Sub-panel %1").arg(s));
    m_subPanelLabel = new QLabel("Sub-Panel", defaults);
    m_defaultDestination = Combo(defaults, "defaultDestinationCombo");
    m_defaultLevels = new QListWidget(defaults);
    m_defaultLevels->setObjectName("defaultLevelsList");
    m_defaultLevels->setSelectionMode(QAbstractItemView::MultiSelection);
    m_defaultLevels->setMaximumHeight(96);
    defaultsLayout->addWidget(m_subPanelLabel, 0, 0);
    defaultsLayout->addWidget(m_subPanel, 0, 1);
    defaultsLayout->addWidget(new QLabel("Destination", defaults), 1, 0);
    defaultsLayout->addWidget(m_defaultDestination, 1, 1);
    defaultsLayout->addWidget(new QLabel("Levels", defaults), 2, 0);
    defaultsLayout->addWidget(m_defaultLevels, 2, 1);
    m_defaultExtras = new QGridLayout;
    defaultsLayout->addLayout(m_defaultExtras, 3, 0, 1, 2);
    form->addWidget(defaults, row++, 0, 1, 2);
    m_showBreakaway = new QCheckBox("Show Breakaway", this);
    m_showBreakaway->setObjectName("showBreakawayCheck");
    m_showBreakaway->setVisible(d.showBreakaway);
    form->addWidget(m_showBreakaway, row++, 1);
    layout->addLayout(form);

    // Events.
    for (CColorButton* button : m_keys) {
        // Each key's events reach the page with the key's index from KeyOf.
        connect(button, &CColorButton::keySetFocus, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnKeySetFocus(KeyOf(b)); }); });
        connect(button, &CColorButton::keyPressed, this,
                [this](CColorButton* b, int code) { Handle([&] { m_page.OnKeyPressed(KeyOf(b), code); }); });
        connect(button, &CColorButton::middlePressed, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnMiddlePressed(KeyOf(b)); }); });
        connect(button, &CColorButton::rightPressed, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnRightPressed(KeyOf(b)); }); });
    }
    // activated fires only on a user choice. The row is turned into a key type index, because a
    // coloured combo's rows are not in type order.
    connect(m_type, &QComboBox::activated, this,
            [this](int at) { Handle([&] { m_page.OnKeyTypeChanged(TypeOfRow(at)); }); });
    // Each value combo tells the page which control changed and the item chosen.
    const std::pair<QComboBox*, ValueControl> valueCombos[] = {
        {m_sources, ValueControl::Source}, {m_destinations, ValueControl::Destination},
        {m_levels, ValueControl::Level},   {m_locks, ValueControl::Lock},
        {m_menus, ValueControl::Menu},     {m_salvos, ValueControl::Salvo}};
    for (const auto& entry : valueCombos) {
        const ValueControl control = entry.second;
        connect(entry.first, &QComboBox::activated, this,
                [this, control](int item) { Handle([&] { m_page.OnKeyValueChanged(control, item); }); });
    }
    // textEdited fires only on user edits, so the setText calls in Load never feed back into the
    // page.
    connect(m_number, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnNumberChanged(S(text)); }); });
    connect(m_keyText, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnKeyTextChanged(S(text)); }); });
    connect(m_character, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnCharacterChanged(S(text)); }); });
    connect(m_editScroll, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnEditScroll(); }); });
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnAddressChanged(S(text)); }); });
    // Unlike textEdited, textChanged also fires on setPlainText in Load, so nothing is passed on
    // while loading.
    connect(m_legend, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading) return;
        // The record keeps line breaks as CR LF.
        Handle([&] { m_page.OnLegendChanged(fw::ToCrLf(S(m_legend->toPlainText()))); });
    });
    connect(m_subPanel, &QComboBox::activated, this, [this](int s) { Handle([&] { m_page.OnSubPanelChanged(s); }); });
    connect(m_defaultDestination, &QComboBox::activated, this,
            [this](int item) { Handle([&] { m_page.OnDefaultDestinationChanged(item); }); });
    connect(m_copy, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnCopyKeypad(); }); });
    connect(m_paste, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnPasteKeypad(); }); });
}

// Builds each extra's widget once, in the order the page lists them, appending it as a new row of
// its panel, key or default grid. The widget, its label (null when there is none) and its id go
// into three vectors at the same position. ShowExtras pairs extras with widgets by that position,
// so the page has to report its extras in the same order every time.
void ClassicKeyPageWidget::MakeExtras(const std::vector<PageExtra>& extras)
{
    m_extrasMade = true;
    for (const PageExtra& extra : extras) {
        QGridLayout* place = extra.place == PageExtra::Place::Panel ? m_panelExtras
                             : extra.place == PageExtra::Place::Key ? m_keyExtras
                                                                    : m_defaultExtras;
        const int row = place->rowCount();
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        const int id = extra.id;
        switch (extra.kind) {
        case PageExtra::Kind::Combo: {
            auto* combo = new QComboBox(this);
            // A combo passes its item. Every other kind passes -1 for the item, with its checked
            // state, its text, or true for a button.
            connect(combo, &QComboBox::activated, this,
                    [this, id](int item) { Handle([&] { m_page.OnExtra(id, item, false, {}); }); });
            widget = combo;
            break;
        }
        case PageExtra::Kind::Check: {
            auto* check = new QCheckBox(Q(extra.label), this);
            connect(check, &QCheckBox::clicked, this,
                    [this, id](bool checked) { Handle([&] { m_page.OnExtra(id, -1, checked, {}); }); });
            widget = check;
            break;
        }
        case PageExtra::Kind::Edit: {
            auto* edit = new QLineEdit(this);
            Limit(edit, extra.maxLength, Q(extra.pattern));
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { Handle([&] { m_page.OnExtra(id, -1, false, S(text)); }); });
            widget = edit;
            break;
        }
        case PageExtra::Kind::Button: {
            auto* button = new QPushButton(Q(extra.label), this);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { Handle([&] { m_page.OnExtra(id, -1, true, {}); }); });
            widget = button;
            break;
        }
        case PageExtra::Kind::Label:
            widget = new QLabel(this);
            break;
        case PageExtra::Kind::List: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::MultiSelection);
            list->setMaximumHeight(96);
            // itemSelectionChanged also fires while ShowExtras sets the selection, hence the
            // m_loading check.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
                if (m_loading) return;
                // Packs the selection into a bitmask, bit i for row i. For example, rows 0 and 2
                // give 5. Only rows 0 to 30 count, so the sign bit is never set.
                int rows = 0;
                for (int i = 0; i < list->count() && i < 31; ++i)
                    if (list->item(i)->isSelected()) rows |= 1 << i;
                Handle([&] { m_page.OnExtra(id, rows, false, {}); });
            });
            widget = list;
            break;
        }
        }
        widget->setObjectName(Q(extra.objectName));
        // A check box or button shows the label as its own text, so it gets no separate QLabel.
        const bool labelled = extra.kind != PageExtra::Kind::Check && extra.kind != PageExtra::Kind::Button;
        if (labelled && !extra.label.empty()) {
            label = new QLabel(Q(extra.label), this);
            place->addWidget(label, row, 0);
        }
        place->addWidget(widget, row, 1);
        m_extraWidgets.push_back(widget);
        // A null label is still pushed so the three vectors stay aligned.
        m_extraLabels.push_back(label);
        m_extraIds.push_back(id);
    }
}

void ClassicKeyPageWidget::ShowExtras(const std::vector<PageExtra>& extras)
{
    // Stops at the shorter of the two lists, so extras beyond the built widgets are not shown.
    for (size_t i = 0; i < extras.size() && i < m_extraWidgets.size(); ++i) {
        const PageExtra& extra = extras[i];
        QWidget* widget = m_extraWidgets[i];
        widget->setVisible(extra.visible);
        widget->setEnabled(extra.enabled);
        if (m_extraLabels[i]) m_extraLabels[i]->setVisible(extra.visible);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            Fill(combo, extra.items);
            // A selection of -1 leaves the combo showing nothing.
            combo->setCurrentIndex(extra.selection);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(extra.checked);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Text is set only when it differs, so the cursor does not jump while the user types.
            if (edit->text() != Q(extra.text)) edit->setText(Q(extra.text));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(Q(extra.text));
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            QStringList texts;
            for (const std::string& item : extra.items)
                texts << Q(item);
            QStringList shown;
            for (int r = 0; r < list->count(); ++r)
                shown << list->item(r)->text();
            if (shown != texts) {
                list->clear();
                list->addItems(texts);
            }
            for (int r = 0; r < list->count(); ++r)
                list->item(r)->setSelected(r < 31 && ((extra.rows >> r) & 1));
        }
    }
}

// In a plain combo, a row is the type index itself. In a coloured combo, the regrouped row is
// mapped back to its code.
int ClassicKeyPageWidget::TypeOfRow(int row) const
{
    if (auto* coloured = qobject_cast<CKeyTypeCombo*>(m_type)) return coloured->ItemCode(row);
    return row;
}

// The page's type index becomes a list item. A negative item, or a plain combo, sets the index
// directly, and -1 clears the display. A coloured combo that cannot find the item is cleared as
// well.
void ClassicKeyPageWidget::SelectType(int index)
{
    const int item = m_page.ListItemOf(index);
    auto* coloured = qobject_cast<CKeyTypeCombo*>(m_type);
    if (item < 0 || !coloured)
        m_type->setCurrentIndex(item);
    else if (coloured->SelectKeyType(item) < 0)
        m_type->setCurrentIndex(-1);
}

QWidget* ClassicKeyPageWidget::ExtraWidget(int id) const
{
    for (size_t i = 0; i < m_extraIds.size(); ++i)
        if (m_extraIds[i] == id) return m_extraWidgets[i];
    return nullptr;
}

// Gives -2 for a button that is not one of the grid keys.
int ClassicKeyPageWidget::KeyOf(CColorButton* button) const
{
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == button) return static_cast<int>(k);
    return -2;
}

// Controls that are not combos (None, Number, Text, Scroll, DestSource) give nullptr, and Load
// then shows no single combo for them.
QComboBox* ClassicKeyPageWidget::ValueCombo(ValueControl control) const
{
    switch (control) {
    case ValueControl::Source:
        return m_sources;
    case ValueControl::Destination:
        return m_destinations;
    case ValueControl::Level:
        return m_levels;
    case ValueControl::Lock:
        return m_locks;
    case ValueControl::Menu:
        return m_menus;
    case ValueControl::Salvo:
        return m_salvos;
    default:
        return nullptr;
    }
}

// Does nothing while loading, so the signals Load raises do not start another round. Store runs
// first so unsaved form edits such as the name reach the page before the handler runs. Load then
// refreshes everything, and OpenRequested comes last so any list it opens already holds its new
// items.
void ClassicKeyPageWidget::Handle(const std::function<void()>& action)
{
    if (m_loading) return;
    Store();
    action();
    Load();
    OpenRequested();
}

// A list asked for by a middle or right click drops down under the key; the box itself stays in its place, so
// once the list is open nothing stays "moved" and the next request opens it again.
void ClassicKeyPageWidget::OpenRequested()
{
    QComboBox* combo = nullptr;
    // A list asked for from a key click (type, value or extra) drops under that key; a list opened
    // any other way stays under its combo.
    const bool moved = m_page.typeDropped || m_page.droppedValue != ValueControl::None || m_page.droppedExtra;
    const int under = moved ? m_page.droppedUnderKey : -1;
    if (m_page.typeDropped)
        combo = m_type;
    else if (m_page.droppedValue != ValueControl::None)
        combo = ValueCombo(m_page.droppedValue);
    else if (m_page.openedList != ValueControl::None)
        combo = ValueCombo(m_page.openedList);
    else if (m_page.droppedExtra || m_page.openedExtra)
        combo = qobject_cast<QComboBox*>(ExtraWidget(m_page.droppedExtra ? m_page.droppedExtra : m_page.openedExtra));
    // openedExtra, openedList and focusedControl are reset once they have been read, so each
    // request is served only once.
    m_page.openedExtra = 0;
    if (m_page.focusedControl == ValueControl::Number && m_number->isVisible()) m_number->setFocus();
    if (m_page.focusedControl == ValueControl::Text && m_keyText->isVisible()) {
        m_keyText->setFocus();
        // Focusing the text edit selects all its text, so typing replaces the old text.
        m_keyText->selectAll();
    }
    m_page.openedList = m_page.focusedControl = ValueControl::None;
    m_page.RestoreDroppedCombo();
    if (combo && combo->isVisible()) {
        combo->setFocus();
        combo->showPopup();
        // The popup has to be visible before DropUnder can move it, and the key index is
        // range-checked first.
        if (under >= 0 && under < static_cast<int>(m_keys.size())) DropUnder(combo, m_keys[static_cast<size_t>(under)]);
    }
    // The request is copied and reset before the dialog runs, so it is served only once.
    const ScrollEditRequest request = m_page.scrollRequest;
    m_page.scrollRequest = {};
    if (request.key >= 0 && m_page.GetDocument()) {
        // The scroll list dialog edits a key button; a scratch one carries the key's list there and back.
        CColorButton scratch;
        // The key's keyText carries its scroll list into the dialog through the scratch button.
        scratch.m_scrollList = m_page.keyButtons[static_cast<size_t>(request.key)].keyText;
        CScrollList dialog(*m_page.GetDocument(), this);
        dialog.m_button = &scratch;
        dialog.m_sources = !request.destinations;
        // A request for 6 entries opens the short form of the dialog.
        dialog.m_short = request.entries == 6;
        if (dialog.exec() == QDialog::Accepted) {
            // Only an accepted dialog hands the edited list back to the page, and the controls are
            // then reloaded to show it.
            m_page.OnScrollEdited(request.key, scratch.m_scrollList);
            Load();
        }
    }
}

// kParkedKey draws the parked key; any other value indexes keyButtons. The pushed flag becomes
// push state 1 or 0.
void ClassicKeyPageWidget::ShowButton(CColorButton* button, int key)
{
    const KeyButton& entry =
        key == CClassicKeyPage::kParkedKey ? m_page.parkedKey : m_page.keyButtons[static_cast<size_t>(key)];
    button->SetBkColor(Colour(entry.background, QPalette::Button));
    button->SetTextColor(Colour(entry.text, QPalette::ButtonText));
    button->SetText(entry.caption);
    button->SetPushedState(entry.pushed ? 1 : 0);
    button->m_keyFunction = entry.keyType;
    button->m_keyNumber = entry.keyIndex;
    button->update();
}

// Copies the whole page state into the controls. m_loading is set from start to end, so change
// signals raised here are not passed back to the page.
void ClassicKeyPageWidget::Load()
{
    m_loading = true;
    std::vector<PageExtra> extras;
    m_page.Extras(extras);
    // Extras are built on the first Load and only refreshed after that.
    if (!m_extrasMade) MakeExtras(extras);
    ShowExtras(extras);
    for (int k = 0; k < static_cast<int>(m_keys.size()); ++k)
        ShowButton(m_keys[static_cast<size_t>(k)], k);
    ShowButton(m_parked, CClassicKeyPage::kParkedKey);

    if (m_name->text() != Q(m_page.name)) m_name->setText(Q(m_page.name));
    if (m_description->text() != Q(m_page.description)) m_description->setText(Q(m_page.description));
    // A negative address shows an empty field; any other shows in upper-case hex, so 26 shows as
    // "1A".
    const QString address = m_page.hemlinAddress < 0 ? QString() : QString::number(m_page.hemlinAddress, 16).toUpper();
    // The field is rewritten only when its value or its emptiness differs. So "0a" typed for
    // address 10 stays as typed, while an empty field with address 0 becomes "0".
    if (m_address->text().toInt(nullptr, 16) != m_page.hemlinAddress ||
        m_address->text().isEmpty() != address.isEmpty())
        m_address->setText(address);

    Fill(m_sources, m_page.Items(ValueControl::Source));
    Fill(m_destinations, m_page.Items(ValueControl::Destination));
    Fill(m_levels, m_page.Items(ValueControl::Level));
    Fill(m_locks, m_page.Items(ValueControl::Lock));
    Fill(m_menus, m_page.Items(ValueControl::Menu));
    Fill(m_salvos, m_page.Items(ValueControl::Salvo));

    m_address->setVisible(m_page.addressVisible);
    m_addressLabel->setVisible(m_page.addressVisible);
    SelectType(m_page.typeSelection);
    m_type->setEnabled(m_page.typeComboEnabled);
    // All value combos are hidden first, then only the one or two for the shown control are made
    // visible.
    for (QComboBox* combo : {m_sources, m_destinations, m_levels, m_locks, m_menus, m_salvos})
        combo->setVisible(false);
    const ValueControl shown = m_page.shownControl;
    m_number->setVisible(shown == ValueControl::Number);
    m_numberLabel->setVisible(shown == ValueControl::Number);
    if (shown == ValueControl::Number && m_number->text() != Q(m_page.numberText))
        m_number->setText(Q(m_page.numberText));
    m_keyText->setVisible(shown == ValueControl::Text);
    m_character->setVisible(shown == ValueControl::Text && m_page.characterShown);
    // isVisibleTo makes the label follow the character edit's own visibility even while the page
    // itself is hidden.
    m_characterLabel->setVisible(m_character->isVisibleTo(this));
    if (m_keyText->text() != Q(m_page.keyTextValue)) m_keyText->setText(Q(m_page.keyTextValue));
    if (m_character->text() != Q(m_page.characterText)) m_character->setText(Q(m_page.characterText));
    m_editScroll->setVisible(shown == ValueControl::Scroll);
    // DestSource shows two combos: the source takes valueSelection and the destination takes
    // secondSelection.
    if (shown == ValueControl::DestSource) {
        m_sources->setVisible(true);
        m_sources->setCurrentIndex(m_page.valueSelection);
        m_destinations->setVisible(true);
        m_destinations->setCurrentIndex(m_page.secondSelection);
    } else if (QComboBox* combo = ValueCombo(shown)) {
        combo->setVisible(true);
        combo->setCurrentIndex(m_page.valueSelection);
    }
    // The record keeps CR LF line breaks, and the edit shows plain line breaks.
    const QString legend = Q(fw::FromCrLf(m_page.legendText));
    if (m_legend->toPlainText() != legend) m_legend->setPlainText(legend);
    m_autoLegend->setChecked(m_page.autoLegend);
    m_autoLegend->setEnabled(m_page.autoLegendEnabled);
    m_paste->setEnabled(m_page.pasteEnabled);
    m_showBreakaway->setChecked(m_page.showBreakaway);

    m_subPanel->setVisible(m_page.subPanelVisible);
    m_subPanelLabel->setVisible(m_page.subPanelVisible);
    m_subPanel->setCurrentIndex(m_page.subPanelIndex);
    Fill(m_defaultDestination, m_page.Items(ValueControl::Destination));
    m_defaultDestination->setCurrentIndex(m_page.destinationSelection);
    const std::vector<std::string>& levels = m_page.Items(ValueControl::Level);
    // The level list is rebuilt only when its count changes.
    if (m_defaultLevels->count() != static_cast<int>(levels.size())) {
        m_defaultLevels->clear();
        for (const std::string& level : levels)
            m_defaultLevels->addItem(Q(level));
    }
    for (int i = 0; i < m_defaultLevels->count(); ++i)
        m_defaultLevels->item(i)->setSelected((m_page.levelMask >> m_page.LevelNumbers()[static_cast<size_t>(i)]) & 1);
    // Focus moves to the current key only while the page is visible and that key does not already
    // have focus.
    if (m_page.currentKey >= 0 && m_page.currentKey < static_cast<int>(m_keys.size()) &&
        !m_keys[static_cast<size_t>(m_page.currentKey)]->hasFocus() && isVisible())
        m_keys[static_cast<size_t>(m_page.currentKey)]->setFocus();
    m_loading = false;
}

// Copies the fields the user can change without a handler of their own back into the page; Handle
// calls it before every action.
void ClassicKeyPageWidget::Store()
{
    m_page.name = S(m_name->text());
    m_page.description = S(m_description->text());
    // The address goes through the page's own handler, so the page does the parsing.
    m_page.OnAddressChanged(S(m_address->text()));
    m_page.autoLegend = m_autoLegend->isChecked();
    m_page.showBreakaway = m_showBreakaway->isChecked();
    // A default destination the list cannot show stays as it is.
    if (m_defaultDestination->currentIndex() >= 0) m_page.destinationSelection = m_defaultDestination->currentIndex();
    int mask = 0;
    for (int i = 0; i < m_defaultLevels->count(); ++i)
        if (m_defaultLevels->item(i)->isSelected()) mask |= 1 << m_page.LevelNumbers()[static_cast<size_t>(i)];
    // Levels the list cannot show (not in use) keep their bits.
    int shown = 0;
    for (int n : m_page.LevelNumbers())
        shown |= 1 << n;
    // Keeps the bits of levels the list does not show. For example, with levelMask 0b1011, levels
    // {0, 1} and only item 1 selected: shown is 0b11 and mask is 0b10, so the result is 0b1000 |
    // 0b10 = 0b1010, and bit 3 survives.
    m_page.levelMask = (m_page.levelMask & ~shown) | mask;
}

} // namespace panels
