/*
 * Builds the Qt window of an E-series key definition page and keeps it in step with a CEKeyPage,
 * which holds all the state. The constructor lays out the fixed groups, then the class's own
 * groups (buddies, display window or LCD menus) only when the page class asks for them; pointers
 * of groups not built stay null, and Load and Store check them. Every user event goes through
 * Handle, which runs Store, then the page's handler, then Load. The m_loading flag is set during
 * Load, so the signals fired by its own setters are dropped. Key buttons come from the KeyBinding
 * of the page's type code, and each button finds its key index through that binding.
 */
#include "epanels/ui/EKeyPageWidget.h"

#include "epanels/EKeyPage.h"
#include "epanels/ui/KeyChoiceCombo.h"
#include "epanels/ui/MenuNamesDlg.h"
#include "framework/Text.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "model/DaventorDoc.h"
#include "model/ui/DocumentControls.h"
#include "util/ui/ColorButton.h"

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
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace epanels {

namespace {

// Fixed size shared by every template key button and the parked key.
constexpr int kKeyWidth = 52;
constexpr int kKeyHeight = 38;

// Shared setup for the page's combos: a minimum width of 14 characters, which callers may raise
// (the function combo uses 24).
QComboBox* Combo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    return combo;
}

// Accepts zero to two hex digits, so addresses run from 0 to FF; the validator is parented to the
// edit and is destroyed with it.
QLineEdit* HexEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(2);
    edit->setMaximumWidth(40);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

// Refills a combo only when its items changed, so an open list or the user's place in it is not disturbed.
void Show(QComboBox* combo, const KeyChoiceList& list)
{
    // Only the item texts are compared, not the item data.
    bool same = combo->count() == list.Count();
    for (int i = 0; same && i < list.Count(); ++i)
        same = combo->itemText(i) == fw::ToQString(list.texts[static_cast<size_t>(i)]);
    if (!same) {
        combo->clear();
        for (int i = 0; i < list.Count(); ++i)
            combo->addItem(fw::ToQString(list.texts[static_cast<size_t>(i)]), list.data[static_cast<size_t>(i)]);
    }
    // Set on every call, whether or not the items were rebuilt; an index of -1 leaves the combo
    // with no current item.
    combo->setCurrentIndex(list.selection);
}

// Bit i of selectedMask selects item i, and only the first 8 items can be selected. For example, a
// mask of 0x05 selects items 0 and 2.
void ShowItems(QListWidget* widget, const std::vector<std::string>& items, int selectedMask)
{
    bool same = widget->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < widget->count(); ++i)
        same = widget->item(i)->text() == fw::ToQString(items[static_cast<size_t>(i)]);
    if (!same) {
        widget->clear();
        for (const std::string& item : items)
            widget->addItem(fw::ToQString(item));
    }
    for (int i = 0; i < widget->count(); ++i)
        widget->item(i)->setSelected(i < 8 && ((selectedMask >> i) & 1));
}

// The inverse of ShowItems: it builds the mask from the selection state of the first 8 items only.
int SelectedMask(const QListWidget* widget)
{
    int mask = 0;
    for (int i = 0; i < widget->count() && i < 8; ++i)
        if (widget->item(i)->isSelected()) mask |= 1 << i;
    return mask;
}

// Load runs after each keystroke, so the text is written only when it differs; this keeps the
// cursor where the user is typing.
void SetText(QLineEdit* edit, const std::string& text)
{
    const QString shown = fw::ToQString(text);
    if (edit->text() != shown) edit->setText(shown);
}

// A negative address shows as an empty edit; any other address shows as uppercase hex, so 26 shows
// as "1A".
QString AddressText(int address)
{
    return address < 0 ? QString() : QString::number(address, 16).toUpper();
}

} // namespace

// Groups are built in a fixed order because later builders read the page class, and BuildKeys
// fills m_keys, which Load walks.
EKeyPageWidget::EKeyPageWidget(CEKeyPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName("eKeyPage");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildPanelInfo());
    top->addWidget(BuildKeyGroup());
    top->addWidget(BuildDefaults());
    layout->addLayout(top);
    // LCD classes get the menus row and other classes the display window. BuildDisplays can return
    // null, and then no row is added.
    if (QWidget* extra = m_page.PageClass().lcd ? BuildMenus() : BuildDisplays()) layout->addWidget(extra);
    auto* keys = new QGroupBox(this);
    BuildKeys(keys);
    layout->addWidget(keys);
}

// The name, address and description edits, the networking group and the preview bus. The address
// edit sends its raw text to the page, which does the parsing.
QWidget* EKeyPageWidget::BuildPanelInfo()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* info = new QGroupBox("Panel Info", column);
    auto* form = new QGridLayout(info);
    m_name = new QLineEdit(info);
    m_name->setObjectName("nameEdit1059");
    m_name->setMaxLength(16);
    m_description = new QLineEdit(info);
    m_description->setObjectName("descriptionEdit1119");
    m_description->setMaxLength(32);
    m_address = HexEdit(info, "addressEdit1004");
    form->addWidget(new QLabel("Name", info), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel("Hemlin Address", info), 1, 0);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(m_address);
    addressRow->addWidget(new QLabel("Hex.", info));
    addressRow->addStretch();
    form->addLayout(addressRow, 1, 1);
    form->addWidget(new QLabel("Description", info), 2, 0);
    form->addWidget(m_description, 2, 1);
    layout->addWidget(info);

    auto* network = new QGroupBox("Networking", column);
    auto* networkForm = new QGridLayout(network);
    m_useEthernet = new QCheckBox("Use Ethernet", network);
    m_useEthernet->setObjectName("useEthernetCheck2507");
    m_ip = new QLineEdit(network);
    m_ip->setObjectName("ipAddressEdit2496");
    networkForm->addWidget(m_useEthernet, 0, 0, 1, 2);
    networkForm->addWidget(new QLabel("IP Address", network), 1, 0);
    networkForm->addWidget(m_ip, 1, 1);
    layout->addWidget(network);

    auto* preview = new QGroupBox("Preview Bus", column);
    auto* previewForm = new QGridLayout(preview);
    m_previewType = Combo(preview, "previewTypeCombo2410");
    m_previewValue = Combo(preview, "previewValueCombo2411");
    previewForm->addWidget(new QLabel("Type", preview), 0, 0);
    previewForm->addWidget(m_previewType, 0, 1);
    previewForm->addWidget(new QLabel("Value", preview), 1, 0);
    previewForm->addWidget(m_previewValue, 1, 1);
    layout->addWidget(preview);

    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnAddressChanged(fw::FromQString(text)); }); });
    connect(m_useEthernet, &QCheckBox::clicked, this,
            [this](bool checked) { Handle([&] { m_page.OnUseEthernet(checked); }); });
    // The new IP text reaches the page through the Store at the start of Handle; the call then
    // repeats the current Ethernet state so that the page re-derives the IP controls.
    connect(m_ip, &QLineEdit::textEdited, this, [this] { Handle([&] { m_page.OnUseEthernet(m_page.useEthernet); }); });
    // The activated signal fires only on a user choice, not on setCurrentIndex, so Load's
    // selections do not feed back here.
    connect(m_previewType, &QComboBox::activated, this,
            [this](int t) { Handle([&] { m_page.OnPreviewTypeChanged(t); }); });
    return column;
}

// The current key's controls: the function combo, the value controls (Load shows or hides each one
// by a bit of shownValueControls), the legend, the LCD menu mode and the parked key button.
QWidget* EKeyPageWidget::BuildKeyGroup()
{
    auto* box = new QGroupBox("Key", this);
    auto* form = new QGridLayout(box);
    int row = 0;
    m_function = Combo(box, "functionCombo1053");
    m_function->setMinimumContentsLength(24);
    form->addWidget(new QLabel("Type", box), row, 0);
    form->addWidget(m_function, row++, 1, 1, 2);

    auto* values = new QGridLayout;
    m_list2511 = Combo(box, "valueList2511");
    m_list2512 = Combo(box, "valueList2512");
    m_list2513 = Combo(box, "valueList2513");
    m_limitLabel = new QLabel("Limit", box);
    m_limitLabel->setObjectName("limitLabel2532");
    m_list1945 = Combo(box, "limitList1945");
    m_number = new QLineEdit(box);
    m_number->setObjectName("numberEdit1360");
    m_number->setMaxLength(4);
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), m_number));
    m_check2514 = new QCheckBox("Check1", box);
    m_check2514->setObjectName("check2514");
    values->addWidget(m_list2511, 0, 0, 1, 2);
    values->addWidget(m_list2512, 1, 0, 1, 2);
    values->addWidget(m_list2513, 2, 0, 1, 2);
    values->addWidget(m_limitLabel, 3, 0);
    values->addWidget(m_list1945, 3, 1);
    values->addWidget(m_number, 4, 0);
    values->addWidget(m_check2514, 4, 1);
    // The text, character and scroll controls exist only for classes with text keys; otherwise
    // their pointers stay null, and Load, Store and the visibility table skip them.
    if (m_page.PageClass().textKeys) {
        m_text = new QLineEdit(box);
        m_text->setObjectName("textEdit1247");
        m_characterLabel = new QLabel("Character", box);
        m_characterLabel->setObjectName("characterLabel1558");
        m_character = new QLineEdit(box);
        m_character->setObjectName("characterEdit1248");
        m_character->setMaxLength(1);
        m_character->setMaximumWidth(30);
        m_editScroll = new QPushButton("Edit Scroll", box);
        m_editScroll->setObjectName("editScrollButton2766");
        values->addWidget(m_text, 5, 0, 1, 2);
        values->addWidget(m_characterLabel, 6, 0);
        values->addWidget(m_character, 6, 1);
        values->addWidget(m_editScroll, 7, 0, 1, 2);
        connect(m_text, &QLineEdit::textEdited, this, [this] { Handle([&] { m_page.OnKeyValueChanged(); }); });
        connect(m_character, &QLineEdit::textEdited, this, [this] { Handle([&] { m_page.OnKeyValueChanged(); }); });
        connect(m_editScroll, &QPushButton::clicked, this, [this] { OnEditScroll(); });
    }
    form->addWidget(new QLabel("Number", box), row, 0);
    form->addLayout(values, row++, 1, 1, 2);

    // LCD classes show the same legend controls under the labels "Key Legend" and "Override
    // default".
    const bool lcd = m_page.PageClass().lcd;
    m_legend = new QPlainTextEdit(box);
    m_legend->setObjectName("legendEdit1377");
    m_legend->setTabChangesFocus(true);
    m_legend->setMaximumHeight(44);
    m_legend->setMaximumWidth(90);
    m_custom = new QCheckBox(lcd ? "Override default" : "Custom Print Legend", box);
    m_custom->setObjectName("customLegendCheck2515");
    form->addWidget(new QLabel(lcd ? "Key Legend" : "Print Legend", box), row, 0);
    form->addWidget(m_legend, row, 1);
    form->addWidget(m_custom, row++, 2);
    // The menu mode item positions 0 to 2 are the values passed to OnMenuModeChanged and restored
    // from menuModeSelection.
    if (lcd) {
        m_menuMode = Combo(box, "menuModeCombo2519");
        for (const char* item : {"Static", "Changed by primary menu", "Changed by secondary menu"})
            m_menuMode->addItem(item);
        form->addWidget(new QLabel("Mode", box), row, 0);
        form->addWidget(m_menuMode, row++, 1, 1, 2);
        connect(m_menuMode, &QComboBox::activated, this,
                [this](int mode) { Handle([&] { m_page.OnMenuModeChanged(mode); }); });
    }
    m_parked = new CColorButton(box);
    m_parked->setObjectName("parkedKey1361");
    m_parked->setFixedSize(kKeyWidth, kKeyHeight);
    form->addWidget(new QLabel("Parked Key", box), row, 0);
    form->addWidget(m_parked, row++, 1);

    connect(m_function, &QComboBox::activated, this,
            [this](int index) { Handle([&] { m_page.OnKeyFunctionChanged(index); }); });
    for (QComboBox* list : {m_list2511, m_list2512, m_list2513, m_list1945})
        connect(list, &QComboBox::activated, this, [this] { Handle([&] { m_page.OnKeyValueChanged(); }); });
    connect(m_number, &QLineEdit::textEdited, this, [this] { Handle([&] { m_page.OnKeyValueChanged(); }); });
    connect(m_check2514, &QCheckBox::clicked, this, [this] { Handle([&] { m_page.OnKeyValueChanged(); }); });
    connect(m_custom, &QCheckBox::clicked, this,
            [this](bool checked) { Handle([&] { m_page.OnCustomPrintLegend(checked); }); });
    connect(m_legend, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike textEdited, textChanged also fires for Load's own setPlainText, so those calls
        // are dropped here before any conversion is done.
        if (m_loading) return;
        // The record keeps line breaks as CR LF.
        Handle([&] { m_page.OnPrintLegendChanged(fw::ToCrLf(fw::FromQString(m_legend->toPlainText()))); });
    });
    // The parked key has no entry in m_keys, so its events carry kParkedKey directly instead of
    // going through KeyOf.
    connect(m_parked, &CColorButton::keySetFocus, this,
            [this](CColorButton*) { Handle([&] { m_page.OnKeySetFocus(CEKeyPage::kParkedKey); }); });
    connect(m_parked, &CColorButton::keyPressed, this,
            [this](CColorButton*, int code) { Handle([&] { m_page.OnKeyPressed(CEKeyPage::kParkedKey, code); }); });
    return box;
}

// The sub-panel defaults, with buddy addresses and Show Breakaway added only for classes with
// buddies. Sub-panel item s (0 to 7) is the index passed to OnSubPanelChanged.
QWidget* EKeyPageWidget::BuildDefaults()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* defaults = new QGroupBox("Default Parameters", column);
    auto* form = new QGridLayout(defaults);
    m_subPanel = Combo(defaults, "subPanelCombo1547");
    for (int s = 1; s <= 8; ++s)
        m_subPanel->addItem(QString("Sub-panel %1").arg(s));
    m_subDestination = Combo(defaults, "destinationCombo1152");
    m_subLevels = new QListWidget(defaults);
    m_subLevels->setObjectName("levelsList1154");
    m_subLevels->setSelectionMode(QAbstractItemView::MultiSelection);
    m_subLevels->setMaximumHeight(90);
    form->addWidget(new QLabel("Sub-Panel", defaults), 0, 0);
    form->addWidget(m_subPanel, 0, 1);
    form->addWidget(new QLabel("Destination", defaults), 1, 0);
    form->addWidget(m_subDestination, 1, 1);
    form->addWidget(new QLabel("Levels", defaults), 2, 0);
    form->addWidget(m_subLevels, 2, 1);
    layout->addWidget(defaults);
    connect(m_subPanel, &QComboBox::activated, this, [this](int s) { Handle([&] { m_page.OnSubPanelChanged(s); }); });

    if (m_page.PageClass().buddies) {
        auto* buddies = new QGroupBox("Buddy Panel Hemlin", column);
        auto* grid = new QGridLayout(buddies);
        // Entries 0-8 in screen order; the middle row's second and third edits hold entries 5 and 4.
        static const char* const kIds[] = {"1005", "2756", "1007", "1008", "1009", "1010", "1011", "1012", "1013"};
        static const int kCell[] = {0, 1, 2, 3, 5, 4, 6, 7, 8};
        m_buddies.resize(9);
        for (int i = 0; i < 9; ++i) {
            QLineEdit* edit = HexEdit(buddies, QString("buddyEdit") + kIds[i]);
            m_buddies[static_cast<size_t>(i)] = edit;
            // The entry's cell number gives its place in a 3-wide grid. For example, entry 4 has
            // cell 5, which puts it in row 5/3 = 1 and column 5%3 = 2.
            grid->addWidget(edit, kCell[i] / 3, kCell[i] % 3);
            // Capturing i by value makes each edit report its own buddy entry.
            connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                Handle([&] { m_page.OnBuddyAddressChanged(i, fw::FromQString(text)); });
            });
        }
        layout->addWidget(buddies);
        m_showBreakaway = new QCheckBox("Show Breakaway", column);
        m_showBreakaway->setObjectName("showBreakawayCheck2516");
        layout->addWidget(m_showBreakaway);
    }
    layout->addStretch();
    return column;
}

// Builds a group only for the SubPanels and TakeKeys display modules. For any other module it
// returns null, and m_display stays null, which Load and Store test.
QWidget* EKeyPageWidget::BuildDisplays()
{
    const DisplayModule module = m_page.PageClass().displays;
    if (module != DisplayModule::SubPanels && module != DisplayModule::TakeKeys) return nullptr;
    auto* box = new QGroupBox("Display Window Parameters", this);
    auto* row = new QHBoxLayout(box);
    m_display = Combo(box, "displayCombo1249");
    row->addWidget(new QLabel("Display", box));
    row->addWidget(m_display);
    // SubPanels shows a display, a sub-panel and a mode; TakeKeys shows a display, a destination
    // and a multi-select level list.
    if (module == DisplayModule::SubPanels) {
        m_displayDestination = Combo(box, "displaySubPanelCombo1548");
        row->addWidget(new QLabel("Sub-Panel", box));
        row->addWidget(m_displayDestination);
        m_displayMode = Combo(box, "displayModeCombo2409");
        row->addWidget(new QLabel("Mode", box));
        row->addWidget(m_displayMode);
    } else {
        m_displayDestination = Combo(box, "displayDestinationCombo1132");
        row->addWidget(new QLabel("Destination", box));
        row->addWidget(m_displayDestination);
        m_displayLevels = new QListWidget(box);
        m_displayLevels->setObjectName("displayLevelsList1195");
        m_displayLevels->setSelectionMode(QAbstractItemView::MultiSelection);
        m_displayLevels->setMaximumHeight(70);
        row->addWidget(new QLabel("Levels", box));
        row->addWidget(m_displayLevels);
        // The mode follows the key under the display; its combo stays hidden.
        m_displayMode = Combo(box, "displayModeCombo2409");
        m_displayMode->setVisible(false);
        connect(m_displayLevels, &QListWidget::itemSelectionChanged, this,
                [this] { Handle([&] { m_page.OnDisplayChanged(); }); });
    }
    for (QComboBox* combo : {m_display, m_displayDestination, m_displayMode})
        connect(combo, &QComboBox::activated, this, [this] { Handle([&] { m_page.OnDisplayChanged(); }); });
    // The label count is 2 or 8, and the labels are named displayLabel1300 upward, so TakeKeys
    // ends at displayLabel1307.
    const int labels = module == DisplayModule::SubPanels ? 2 : 8;
    auto* labelRow = new QHBoxLayout;
    for (int d = 0; d < labels; ++d) {
        auto* label = new QLabel(box);
        label->setObjectName(QString("displayLabel%1").arg(1300 + d));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(60);
        m_displayLabels.push_back(label);
        labelRow->addWidget(label);
    }
    row->addLayout(labelRow);
    row->addStretch();
    return box;
}

// The LCD menu row. Each change sends both menu indices together; Top, Clear and Menu Names are
// plain actions.
QWidget* EKeyPageWidget::BuildMenus()
{
    auto* box = new QGroupBox("Menus", this);
    auto* row = new QHBoxLayout(box);
    m_primaryMenu = Combo(box, "primaryMenuCombo1388");
    m_secondaryMenu = Combo(box, "secondaryMenuCombo2516");
    auto* top = new QPushButton("Top", box);
    top->setObjectName("menuTopButton2517");
    auto* clear = new QPushButton("Clear", box);
    clear->setObjectName("menuClearButton2518");
    m_menuNames = new QPushButton("Menu Names", box);
    m_menuNames->setObjectName("menuNamesButton2520");
    row->addWidget(new QLabel("Configure Primary Menu", box));
    row->addWidget(m_primaryMenu);
    row->addWidget(new QLabel("Configure Secondary Menu", box));
    row->addWidget(m_secondaryMenu);
    row->addWidget(top);
    row->addWidget(clear);
    row->addWidget(m_menuNames);
    row->addStretch();
    // Reads both combos when the signal arrives, so the page always gets the primary and secondary
    // indices as a pair.
    auto menus = [this] { return std::pair(m_primaryMenu->currentIndex(), m_secondaryMenu->currentIndex()); };
    connect(m_primaryMenu, &QComboBox::activated, this, [this, menus] {
        const auto shown = menus();
        Handle([&] { m_page.OnMenuChanged(shown.first, shown.second); });
    });
    connect(m_secondaryMenu, &QComboBox::activated, this, [this, menus] {
        const auto shown = menus();
        Handle([&] { m_page.OnMenuChanged(shown.first, shown.second); });
    });
    connect(top, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnMenuTop(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnMenuClear(); }); });
    // This bypasses Handle because the dialog must run between Store and Load; OnMenuNames does
    // that itself.
    connect(m_menuNames, &QPushButton::clicked, this, [this] { OnMenuNames(); });
    return box;
}

// Creates one button per template control and lays them out row by row. For example, with a
// rowLength of 8, control 10 lands in row 1, column 2. A control's key index is its position in
// keyControl. Controls not in keyControl, or past the page's key count, live only in
// m_templateButtons. Hidden controls are still created.
void EKeyPageWidget::BuildKeys(QWidget* box)
{
    const KeyBinding binding = KeyBindingOfType(m_page.TypeCode());
    auto* grid = new QGridLayout(box);
    grid->setSpacing(3);
    // Entries start null, so a key with no template control keeps a null button, which KeyButton
    // returns and ShowButton ignores.
    m_keys.assign(m_page.keyButtons.size(), nullptr);
    for (size_t i = 0; i < binding.templateControls.size(); ++i) {
        const int id = binding.templateControls[i];
        auto* button = new CColorButton(box);
        button->setObjectName(QString("key%1").arg(id));
        button->setFixedSize(kKeyWidth, kKeyHeight);
        const int row = static_cast<int>(i) / binding.rowLength;
        const int column = static_cast<int>(i) % binding.rowLength;
        grid->addWidget(button, row, column);
        m_templateButtons.push_back(button);
        const auto bound = std::find(binding.keyControl.begin(), binding.keyControl.end(), id);
        if (bound != binding.keyControl.end()) {
            const auto key = static_cast<size_t>(bound - binding.keyControl.begin());
            if (key < m_keys.size()) m_keys[key] = button;
        }
        if (std::find(binding.hiddenControls.begin(), binding.hiddenControls.end(), id) != binding.hiddenControls.end())
            button->setVisible(false);
        // The key is resolved when the event arrives; buttons with no key, or whose key has a
        // negative keyIndex, send nothing.
        connect(button, &CColorButton::keySetFocus, this, [this](CColorButton* b) {
            const int key = KeyOf(b);
            if (key >= 0) Handle([&] { m_page.OnKeySetFocus(key); });
        });
        connect(button, &CColorButton::keyPressed, this, [this](CColorButton* b, int code) {
            const int key = KeyOf(b);
            if (key >= 0) Handle([&] { m_page.OnKeyPressed(key, code); });
        });
    }
}

// Null for a negative index, for an index past m_keys, or for a key with no template control.
CColorButton* EKeyPageWidget::KeyButton(int key) const
{
    if (key == CEKeyPage::kParkedKey) return m_parked;
    if (key < 0 || key >= static_cast<int>(m_keys.size())) return nullptr;
    return m_keys[static_cast<size_t>(key)];
}

// A linear search that also rejects a key whose page entry has keyIndex < 0, so unused keys get
// -1, the same as buttons with no key.
int EKeyPageWidget::KeyOf(const CColorButton* button) const
{
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == button && m_page.keyButtons[k].keyIndex >= 0) return static_cast<int>(k);
    return -1;
}

// Store comes first so the handler sees every control's current value. Load follows so the widgets
// show what the handler changed. Calls made while m_loading is set are dropped, which stops
// recursion from signals raised inside Load.
void EKeyPageWidget::Handle(const std::function<void()>& action)
{
    if (m_loading) return;
    Store();
    action();
    Load();
    // The page asks for focus on the IP edit through ipFocused; the flag is cleared after every
    // event, whether or not focus moved.
    if (m_page.ipFocused && m_ip->isVisible()) m_ip->setFocus();
    m_page.ipFocused = false;
}

// Returns when the page reports no scroll target or when there is no document. The dialog edits a
// temporary button that holds the key's scroll list. It lists sources unless the page says the key
// scrolls destinations, and the edited list is stored only on Accept.
void EKeyPageWidget::OnEditScroll()
{
    bool destinations = false;
    if (!m_page.EditScrollTarget(destinations) || !m_page.GetDocument()) return;
    const EKeyButton* key = m_page.Button(m_page.currentKey);
    CColorButton holder;
    holder.m_scrollList = key->text;
    CScrollList dialog(*m_page.GetDocument(), this);
    dialog.m_button = &holder;
    dialog.m_sources = !destinations;
    if (dialog.exec() == QDialog::Accepted) Handle([&] { m_page.SetScrollList(holder.m_scrollList); });
}

// Store runs first so that the working panel is current when the dialog reads it. On Cancel the
// method returns without notifying the page or running Load; on Accept the names are copied into
// the working panel before the page is told.
void EKeyPageWidget::OnMenuNames()
{
    if (m_loading) return;
    Store();
    CMenuNamesDlg dialog(m_page.primaryMenuCount, m_page.secondaryMenuCount, m_page.workingPanel, this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.CopyNamesToPanel(m_page.workingPanel);
    m_page.OnMenuNamesChanged();
    Load();
}

// Skips a null button or entry, and leaves keys with a negative keyIndex untouched, except for the
// parked key. The pushed state is passed as 1 or 0.
void EKeyPageWidget::ShowButton(CColorButton* button, int key)
{
    const EKeyButton* entry = m_page.Button(key);
    if (!button || !entry) return;
    if (entry->keyIndex < 0 && key != CEKeyPage::kParkedKey) return;
    button->SetBkColor(ToQColor(entry->background, false));
    button->SetTextColor(ToQColor(entry->textColour, true));
    button->SetTwoLineCaption(entry->caption);
    button->SetPushedState(entry->pushed ? 1 : 0);
    button->m_keyFunction = entry->function;
    button->m_keyNumber = entry->keyIndex;
    button->update();
}

// m_loading stays set for the whole body, so every signal from these setters is ignored by Handle
// and by the legend slot.
void EKeyPageWidget::Load()
{
    m_loading = true;
    for (size_t k = 0; k < m_keys.size(); ++k)
        ShowButton(m_keys[k], static_cast<int>(k));
    ShowButton(m_parked, CEKeyPage::kParkedKey);

    SetText(m_name, m_page.name);
    SetText(m_description, m_page.description);
    // An address being retyped (the edit emptied) stays as the user left it.
    const bool sameAddress = m_address->text().isEmpty() ? m_page.hemlinAddress == 0 && m_shown
                                                         : m_address->text().toInt(nullptr, 16) == m_page.hemlinAddress;
    if (!sameAddress) m_address->setText(AddressText(m_page.hemlinAddress));
    m_shown = true;
    m_useEthernet->setChecked(m_page.useEthernet);
    m_ip->setEnabled(m_page.ipEnabled);
    SetText(m_ip, m_page.ipText);
    // A buddy edit is rewritten only when its text is neither the formatted address nor a hex
    // value equal to it. For example, "0a" for an address of 10 is kept.
    for (size_t i = 0; i < m_buddies.size(); ++i) {
        const int address = m_page.buddyAddress[i];
        if (m_buddies[i]->text() != AddressText(address) &&
            (m_buddies[i]->text().isEmpty() || m_buddies[i]->text().toInt(nullptr, 16) != address))
            m_buddies[i]->setText(AddressText(address));
    }
    if (m_showBreakaway) m_showBreakaway->setChecked(m_page.showBreakaway);

    Show(m_function, m_page.functionCombo);
    // shownValueControls holds one bit per value control; a control never created (null) is
    // skipped by the visibility loop.
    const unsigned shown = m_page.shownValueControls;
    const std::pair<QWidget*, unsigned> controls[] = {
        {m_list2511, kList2511},       {m_list2512, kList2512},     {m_list2513, kList2513},
        {m_list1945, kList1945},       {m_limitLabel, kLimitLabel}, {m_number, kNumberEdit},
        {m_check2514, kCheck2514},     {m_text, kTextEdit},         {m_characterLabel, kCharacterLabel},
        {m_character, kCharacterEdit}, {m_editScroll, kEditScroll}};
    for (auto [widget, bit] : controls)
        if (widget) widget->setVisible((shown & bit) != 0);
    Show(m_list2511, m_page.list2511);
    Show(m_list2512, m_page.list2512);
    Show(m_list2513, m_page.list2513);
    Show(m_list1945, m_page.list1945);
    m_list2513->setEnabled(m_page.list2513Enabled);
    if (m_text) SetText(m_text, m_page.keyText);
    if (m_character) SetText(m_character, m_page.keyCharacter);
    // The record keeps CR LF line breaks, while the edit holds plain line breaks. Comparing before
    // setPlainText keeps the cursor while the user types.
    const QString legend = fw::ToQString(fw::FromCrLf(m_page.legendText));
    if (m_legend->toPlainText() != legend) m_legend->setPlainText(legend);
    m_legend->setEnabled(m_page.legendEnabled);
    m_custom->setChecked(m_page.customChecked);
    m_custom->setEnabled(m_page.customEnabled);

    // The sub-panel combo has fixed items, so the index is set directly, with no refill.
    m_subPanel->setCurrentIndex(m_page.subPanelIndex);
    Show(m_subDestination, m_page.subDestinations);
    ShowItems(m_subLevels, m_page.subLevelItems, m_page.subLevelMask);
    Show(m_previewType, m_page.previewTypes);
    Show(m_previewValue, m_page.previewValues);
    m_previewType->setVisible(m_page.previewTypeVisible);
    m_previewValue->setVisible(m_page.previewValueVisible);

    if (m_display) {
        Show(m_display, m_page.displayCombo);
        Show(m_displayDestination, m_page.displayDestinations);
        Show(m_displayMode, m_page.displayModes);
        m_displayMode->setEnabled(m_page.displayModeEnabled);
        if (m_displayLevels) ShowItems(m_displayLevels, m_page.displayLevelItems, m_page.displayLevelMask);
        // Sets labels up to the smaller of the two counts, so any extra labels on either side are
        // left as they are.
        for (size_t d = 0; d < m_displayLabels.size() && d < m_page.displayLabels.size(); ++d)
            m_displayLabels[d]->setText(fw::ToQString(m_page.displayLabels[d]));
    }
    if (m_menuMode) {
        m_menuMode->setCurrentIndex(m_page.menuModeSelection);
        // The mode can be changed only when a key is current (currentKey >= 0).
        m_menuMode->setEnabled(m_page.menuModeEnabled && m_page.currentKey >= 0);
        Show(m_primaryMenu, m_page.primaryMenus);
        Show(m_secondaryMenu, m_page.secondaryMenus);
        // These explicit indices are set after Show, so the shown menus replace the selections the
        // lists carried.
        m_primaryMenu->setCurrentIndex(m_page.shownPrimaryMenu);
        m_secondaryMenu->setCurrentIndex(m_page.shownSecondaryMenu);
    }
    m_loading = false;
}

// Copies the edits' text and the combos' current indices into the page. The IP text is copied only
// while its edit is enabled, and the class-only controls only when they exist.
void EKeyPageWidget::Store()
{
    m_page.name = fw::FromQString(m_name->text());
    m_page.description = fw::FromQString(m_description->text());
    if (m_page.ipEnabled) m_page.ipText = fw::FromQString(m_ip->text());
    m_page.list2511.selection = m_list2511->currentIndex();
    m_page.list2512.selection = m_list2512->currentIndex();
    m_page.list2513.selection = m_list2513->currentIndex();
    m_page.list1945.selection = m_list1945->currentIndex();
    if (m_text) m_page.keyText = fw::FromQString(m_text->text());
    if (m_character) m_page.keyCharacter = fw::FromQString(m_character->text());
    m_page.subDestinations.selection = m_subDestination->currentIndex();
    // Rebuilt from the first 8 items only, matching ShowItems.
    m_page.subLevelMask = SelectedMask(m_subLevels);
    m_page.previewValues.selection = m_previewValue->currentIndex();
    if (m_showBreakaway) m_page.showBreakaway = m_showBreakaway->isChecked();
    if (m_display) {
        m_page.displayCombo.selection = m_display->currentIndex();
        m_page.displayDestinations.selection = m_displayDestination->currentIndex();
        m_page.displayModes.selection = m_displayMode->currentIndex();
        if (m_displayLevels) m_page.displayLevelMask = SelectedMask(m_displayLevels);
    }
}

} // namespace epanels
