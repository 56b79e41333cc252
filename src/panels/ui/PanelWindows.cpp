/*
 * Qt windows for editing system panels: the System Panels list, the New Panel chooser, the tabbed
 * panel sheet and one widget per kind of sheet page. CreatePanelPageWidget picks the widget from
 * the page object's dynamic type. The sheet creates a page widget the first time its tab is
 * needed, then calls the page's Open. On entering a tab it calls OnSetActive and then the widget's
 * Load. On leaving it calls Store, then OnKillActive, then Load again. Each page widget follows
 * one pattern: Load copies page state into the controls, Store copies control values back, and
 * Handle runs Store, then a page handler, then Load, so the handler always sees the user's latest
 * values.
 */
#include "panels/ui/PanelWindows.h"

#include "epanels/ui/EKeyPageWidget.h"
#include "epanels/ui/LcdButtonView.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "panels/AdvPanProps.h"
#include "panels/ClassicKeyPage.h"
#include "panels/EJoystick.h"
#include "panels/EKeyDefinitionPage.h"
#include "panels/LcdProperty.h"
#include "panels/PanelFiles.h"
#include "panels/PanelProperty.h"
#include "panels/ui/ClassicKeyPageWidget.h"
#include "util/ui/ColumnList.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/EntryEdits.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Replaces all of the combo's items with the given texts, in order.
void FillCombo(QComboBox* combo, const std::vector<std::string>& texts)
{
    SetComboItems(combo, fw::ToQStringList(texts));
}

// An index outside 0..count-1, such as 5 on a three-item list or -1, clears the selection instead
// of showing some other row. TakeIndex then keeps the stored value.
void SelectIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Keeps the value when the list shows no choice (a stored number beyond the table stays as it was).
void TakeIndex(const QComboBox* combo, int& value)
{
    if (combo->currentIndex() >= 0) value = combo->currentIndex();
}

// Multi-selection lets several levels be chosen at once; the chosen set travels as a bit mask.
QListWidget* MakeLevelList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

// Each item stores its level slot in Qt::UserRole, so levelSlots must be at least as long as
// names. Items are rebuilt only when the count differs from names, so a reload with the same count
// only resets the selection. An item is selected when its slot's bit is set. With slots {0, 3}:
// mask 9 selects both items, and mask 1 selects only the first.
void FillLevels(QListWidget* list, const std::vector<std::string>& names, const std::vector<int>& levelSlots, int mask)
{
    if (list->count() != static_cast<int>(names.size())) {
        list->clear();
        for (size_t k = 0; k < names.size(); ++k) {
            auto* item = new QListWidgetItem(fw::ToQString(names[k]), list);
            item->setData(Qt::UserRole, levelSlots[k]);
        }
    }
    for (int k = 0; k < list->count(); ++k)
        list->item(k)->setSelected((mask >> list->item(k)->data(Qt::UserRole).toInt()) & 1);
}

// The inverse of FillLevels: ORs in the bit of each selected item's slot. With slots 0 and 3
// selected, the result is 9. Slots that are not in the list are always 0 here, so Store passes the
// old mask and the slot list to MergeLevelMask together with this result.
int ChosenLevels(const QListWidget* list)
{
    int mask = 0;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->isSelected()) mask |= 1 << list->item(k)->data(Qt::UserRole).toInt();
    return mask;
}

// True only when the sheet closes as Accepted.
bool RunModalSheet(CPanelSheet& sheet, QWidget* parent)
{
    PanelSheetDialog dialog(sheet, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Tries the page classes in this order and the first match wins. Any other page class gives null.
// MakePage then skips Open for it, and EnterPage and LeavePage do nothing for it.
PanelPageWidget* CreatePanelPageWidget(CPanelPage& page, QWidget* parent)
{
    if (auto* keys = dynamic_cast<CClassicKeyPage*>(&page)) return new ClassicKeyPageWidget(*keys, parent);
    // E-key pages get a thin host that wraps the epanels widget around the page object returned by
    // Page().
    if (auto* eKeys = dynamic_cast<CEKeyDefinitionPage*>(&page)) return new EKeyPageHost(eKeys->Page(), parent);
    if (auto* properties = dynamic_cast<CPanelProperty*>(&page)) return new PropertyPageWidget(*properties, parent);
    if (auto* joystick = dynamic_cast<CEJoystick*>(&page)) return new JoystickPageWidget(*joystick, parent);
    if (auto* lcd = dynamic_cast<CLCDProperty*>(&page)) return new LcdPropertyWidget(*lcd, parent);
    if (auto* other = dynamic_cast<CAdvPanProps*>(&page)) return new OtherSettingsPageWidget(*other, parent);
    return nullptr;
}

EKeyPageHost::EKeyPageHost(epanels::CEKeyPage& page, QWidget* parent)
    : PanelPageWidget(parent), m_inner(new epanels::EKeyPageWidget(page, this))
{
    // Zero margins let the inner widget fill the whole page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inner);
}

// Forwards to the wrapped widget, so the host itself holds no control state.
void EKeyPageHost::Load()
{
    m_inner->Load();
}

void EKeyPageHost::Store()
{
    m_inner->Store();
}

// --- sheet ---------------------------------------------------------------------------------------------------

PanelSheetDialog::PanelSheetDialog(CPanelSheet& sheet, QWidget* parent)
    : LazySheet(fw::ToQString(sheet.Caption()), "panelSheet", parent), m_sheet(sheet)
{
    FitToScreen(this);
    // The Prev and Next buttons exist only when the sheet asks for them. Their enabled state comes
    // from the sheet's prevEnabled and nextEnabled flags. Each button ends the dialog through Walk
    // with its own end code.
    if (sheet.HasWalkButtons()) {
        auto* prev = new QPushButton("Prev.&z Panel", this);
        prev->setObjectName("prevPanelButton");
        prev->setEnabled(sheet.prevEnabled != 0);
        auto* next = new QPushButton("Ne&xt Panel", this);
        next->setObjectName("nextPanelButton");
        next->setEnabled(sheet.nextEnabled != 0);
        connect(prev, &QPushButton::clicked, this, [this] { Walk(CPanelSheet::kEndPrev); });
        connect(next, &QPushButton::clicked, this, [this] { Walk(CPanelSheet::kEndNext); });
        ButtonRow()->addWidget(prev);
        ButtonRow()->addWidget(next);
    }
    // Tabs get the page captions in Pages() order, so a tab's index is also the index into Pages()
    // used by MakePage, EnterPage and LeavePage.
    QStringList captions;
    for (const auto& page : sheet.Pages())
        captions << page->Caption();
    Start(captions);
}

QWidget* PanelSheetDialog::MakePage(int index, QWidget* tabs)
{
    CPanelPage* page = m_sheet.Pages()[static_cast<size_t>(index)].get();
    PanelPageWidget* widget = CreatePanelPageWidget(*page, tabs);
    // Open runs once, when the widget is created, and only for pages that have a widget.
    if (widget) page->Open();
    return widget;
}

void PanelSheetDialog::EnterPage(int index, QWidget* widget)
{
    if (!widget) return;
    // OnSetActive runs before Load so the page can prepare its state before the controls show it.
    // GrowToContents runs after Load, so the dialog can grow to fit the newly filled controls.
    m_sheet.Pages()[static_cast<size_t>(index)]->OnSetActive();
    static_cast<PanelPageWidget*>(widget)->Load();
    GrowToContents(this);
}

bool PanelSheetDialog::LeavePage(int index, QWidget* widget)
{
    // A page without a window has nothing to refuse.
    if (!widget) return true;
    // Store runs first so OnKillActive checks what the user entered. Load runs afterwards, even
    // when the page refuses, so any values the page corrected show up. The page's verdict is
    // returned unchanged.
    auto* page = static_cast<PanelPageWidget*>(widget);
    page->Store();
    const bool ok = m_sheet.Pages()[static_cast<size_t>(index)]->OnKillActive();
    page->Load();
    return ok;
}

void PanelSheetDialog::Walk(int endCode)
{
    // The end code is set before accept, so the sheet's owner sees Prev or Next rather than a
    // plain OK.
    m_sheet.endCode = endCode;
    accept();
    // A page that refused to be left keeps the sheet open; a later OK is a plain OK again.
    if (result() != QDialog::Accepted) m_sheet.endCode = CPanelSheet::kEndOk;
}

// --- New Panel -----------------------------------------------------------------------------------------------

NewPanelDialog::NewPanelDialog(CNewPanel& chooser, QWidget* parent) : QDialog(parent), m_chooser(chooser)
{
    FitToScreen(this);
    setObjectName("newPanelDialog");
    setWindowTitle("New Panel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Panel Type", this));
    m_types = fw::MakeCombo(this, "panelTypeCombo");
    layout->addWidget(m_types);
    layout->addWidget(fw::OkCancelButtons(this));
    // OnInitDialog fills the chooser's items and initial selection, which the next lines read.
    m_chooser.OnInitDialog();
    for (const auto& item : m_chooser.items)
        m_types->addItem(fw::ToQString(item.label), item.typeCode);
    // The selection is set before the signal is connected, so this initial choice does not reach
    // OnSelChangeType.
    m_types->setCurrentIndex(m_chooser.selection);
    connect(m_types, &QComboBox::currentIndexChanged, this, [this](int index) { m_chooser.OnSelChangeType(index); });
}

void NewPanelDialog::accept()
{
    // The dialog closes only when the chooser's OnOK agrees; otherwise it stays open with its
    // current choice.
    if (m_chooser.OnOK()) QDialog::accept();
}

// --- System Panels -------------------------------------------------------------------------------------------

PanelListDialog::PanelListDialog(CDaventorDoc& doc, QWidget* parent)
    : RecordListDialog("System Panels", "panelListDialog", parent), m_doc(doc),
      m_model(
          doc, [this](CNewPanel& chooser) { return runChooser && runChooser(chooser); },
          [this](CPanelSheet& sheet) { return runSheet && runSheet(sheet); },
          [this](CPanel& panel) { return editPanel ? editPanel(panel) : 0; })
{
    FitToScreen(this);
    // The model's callbacks, bound in the initializer list, call through these members and check
    // them for emptiness first. Until they are set, runChooser and runSheet report false and
    // editPanel reports 0. They are assigned here, after the model exists.
    runChooser = [this](CNewPanel& chooser) {
        NewPanelDialog dialog(chooser, this);
        return dialog.exec() == QDialog::Accepted;
    };
    runSheet = [this](CPanelSheet& sheet) { return RunModalSheet(sheet, this); };
    // Editing a panel hands it the document and EditPanelInSheetWindow, so the panel's sheet runs
    // as a modal PanelSheetDialog.
    editPanel = [this](CPanel& panel) { return panel.Edit(&m_doc, EditPanelInSheetWindow); };

    // Column widths 16, 21 and 10 with a fixed-pitch font, so the lines from m_model.Line stay
    // aligned.
    m_list = new CColumnList({{"Part Number", 16}, {"Name", 21}, {"Address", 10}}, this);
    m_list->setObjectName("panelList");
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumWidth(420);
    ListColumn()->addWidget(m_list);
    auto* countRow = new QHBoxLayout;
    m_count = new QLabel("0", this);
    m_count->setObjectName("countLabel");
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel("Panels Defined", this));
    countRow->addStretch();
    ListColumn()->addLayout(countRow);

    auto* right = CommandColumn();
    AddCommand("&New", "newButton", [this] { m_model.OnNewPanel(); })->setAutoDefault(false);
    AddCommand("&Edit", "editButton", [this] { m_model.OnEditPanel(); })->setAutoDefault(false);
    AddCommand("&Copy", "copyButton", [this] { m_model.OnCopyPanel(); })->setAutoDefault(false);
    AddCommand("&Delete", "deleteButton", [this] { m_model.OnDeletePanel(); })->setAutoDefault(false);
    using FileAction = void (*)(CPanelDlg&);
    // Captureless lambdas convert to plain function pointers, so each row of the table can hold
    // its action. Each action receives the list model as a CPanelDlg.
    const struct
    {
        const char* text;
        const char* name;
        FileAction action;
    } fileButtons[] = {{"Export", "exportButton", [](CPanelDlg& list) { OnExportPanel(list); }},
                       {"Import", "importButton", [](CPanelDlg& list) { OnImportPanel(list); }},
                       {"FTP Export", "ftpExportButton", [](CPanelDlg& list) { OnExportEPanelFile(list); }}};
    for (const auto& file : fileButtons) {
        auto* button = new QPushButton(file.text, this);
        button->setObjectName(file.name);
        button->setAutoDefault(false);
        const FileAction action = file.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            // The list's current row is copied into the model before the action runs, and Refresh
            // runs afterwards to show any panels that were added or changed.
            m_model.selection = m_list->currentRow();
            action(m_model);
            Refresh();
        });
        right->addWidget(button);
    }
    auto* increment = new QGroupBox("Increment", this);
    auto* incrementLayout = new QVBoxLayout(increment);
    m_increment = new QCheckBox("destination", increment);
    m_increment->setObjectName("incrementDestinationCheck");
    incrementLayout->addWidget(m_increment);
    incrementLayout->addWidget(new QLabel("default", increment));
    right->addWidget(increment);
    right->addStretch();
    AddOk()->setDefault(true);
    // A double-click runs the same edit as the Edit button, through RunCommand.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RunCommand([this] { m_model.OnEditPanel(); }); });

    // The model is initialised before the first Refresh, which reads its items, count and
    // selection.
    m_model.OnInitDialog();
    Refresh();
}

// Copies the Increment destination check (as 1 or 0) and the current row into the model.
void PanelListDialog::TakeSelection()
{
    m_model.incrementDestination = m_increment->isChecked() ? 1 : 0;
    m_model.selection = m_list->currentRow();
}

// Rebuilds every line from the model, then reselects the model's selection row. A row of -1 leaves
// nothing selected.
void PanelListDialog::Refresh()
{
    m_list->clear();
    for (int i = 0; i < static_cast<int>(m_model.Items().size()); ++i)
        m_list->addItem(fw::ToQString(m_model.Line(i)));
    m_count->setText(QString::number(m_model.PanelCount()));
    m_list->setCurrentRow(m_model.selection);
}

// --- Properties page -----------------------------------------------------------------------------------------

PropertyPageWidget::PropertyPageWidget(CPanelProperty& page, QWidget* parent) : PanelPageWidget(parent), m_page(page)
{
    setObjectName("propertiesPage");
    auto* layout = new QGridLayout(this);

    auto* joystick = new QGroupBox("Joystick Port", this);
    auto* jl = new QGridLayout(joystick);
    m_mode =
        fw::MakeCombo(joystick, "modeCombo",
                      {"Disabled", "Momentary", "Permanent", "Binary-non inverted", "Binary inverted", "GPI Mode"});
    jl->addWidget(new QLabel("Mode", joystick), 0, 0);
    jl->addWidget(m_mode, 0, 1);
    m_levels = MakeLevelList(joystick, "levelList");
    jl->addWidget(new QLabel("Level", joystick), 1, 0);
    jl->addWidget(m_levels, 1, 1, 3, 1);
    m_destination = fw::MakeCombo(joystick, "destinationCombo");
    jl->addWidget(new QLabel("Destination", joystick), 4, 0);
    jl->addWidget(m_destination, 4, 1);
    // Eight source lists sit in grid rows 5 to 12, below the mode, level and destination rows.
    for (int i = 0; i < 8; ++i) {
        m_sources[static_cast<size_t>(i)] = fw::MakeCombo(joystick, QString("sourceCombo%1").arg(i + 1));
        jl->addWidget(new QLabel(QString("Source %1").arg(i + 1), joystick), 5 + i, 0);
        jl->addWidget(m_sources[static_cast<size_t>(i)], 5 + i, 1);
    }
    layout->addWidget(joystick, 0, 0, 2, 1);

    auto* computer = new QGroupBox(this);
    auto* cl = new QGridLayout(computer);
    m_computerInterface = new QCheckBox("Computer Interface fitted", computer);
    m_computerInterface->setObjectName("computerInterfaceCheck");
    cl->addWidget(m_computerInterface, 0, 0, 1, 2);
    m_protocolLabel = new QLabel("Protocol", computer);
    cl->addWidget(m_protocolLabel, 1, 0);
    m_protocols = fw::MakeCombo(computer, "protocolCombo");
    cl->addWidget(m_protocols, 1, 1);
    m_listAll = new QCheckBox("List All", computer);
    m_listAll->setObjectName("listAllCheck");
    cl->addWidget(m_listAll, 2, 0);
    m_override = new QCheckBox("Override default", computer);
    m_override->setObjectName("overrideDefaultCheck");
    cl->addWidget(m_override, 2, 1);
    auto* comms = new QGroupBox("Communication", computer);
    comms->setObjectName("commsGroup");
    auto* ml = new QGridLayout(comms);
    m_baud = fw::MakeCombo(comms, "baudRateCombo", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"});
    m_dataBits = fw::MakeCombo(comms, "dataBitsCombo", {"7", "8"});
    m_parity = fw::MakeCombo(comms, "parityCombo", {"None", "Odd", "Even", "Space", "Mark"});
    m_stopBits = fw::MakeCombo(comms, "stopBitsCombo", {"1", "2"});
    const char* commsLabels[] = {"Baud Rate", "Data Bits", "Parity", "Stop Bits"};
    QComboBox* commsCombos[] = {m_baud, m_dataBits, m_parity, m_stopBits};
    // The Communication group box is stored along with its four labels, so Load enables or
    // disables the whole group together with the combos.
    m_commsLabels.push_back(comms);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(commsLabels[i], comms);
        m_commsLabels.push_back(label);
        ml->addWidget(label, i, 0);
        ml->addWidget(commsCombos[i], i, 1);
    }
    cl->addWidget(comms, 3, 0, 1, 2);
    layout->addWidget(computer, 0, 1);

    auto* types = new QHBoxLayout;
    m_deviceType = new QLineEdit(this);
    m_deviceType->setObjectName("deviceTypeEdit");
    m_panelType = new QLineEdit(this);
    m_panelType->setObjectName("panelTypeEdit");
    types->addWidget(new QLabel("Device Type", this));
    types->addWidget(m_deviceType);
    types->addWidget(new QLabel("Panel Type", this));
    types->addWidget(m_panelType);
    layout->addLayout(types, 2, 0);

    auto* bytes = new QGroupBox("System Data Bytes", this);
    auto* bl = new QGridLayout(bytes);
    // Eight bytes per column pair. Byte 10, for example, goes to row 2, with its label in column 2
    // and its edit in column 3.
    for (int k = 0; k < CPanelProperty::kDataBytes; ++k) {
        auto* label = new QLabel(bytes);
        label->setObjectName(QString("byteLabel%1").arg(k));
        auto* edit = new CHexEdit(bytes);
        edit->setObjectName(QString("byteEdit%1").arg(k));
        // Both length limits are set to two characters, one hex byte.
        edit->SetMaxLength(2);
        edit->setMaxLength(2);
        // The first four bytes are display-only; Store never writes them back.
        if (k < 4) edit->setEnabled(false);
        m_byteLabels[static_cast<size_t>(k)] = label;
        m_bytes[static_cast<size_t>(k)] = edit;
        bl->addWidget(label, k % 8, (k / 8) * 2);
        bl->addWidget(edit, k % 8, (k / 8) * 2 + 1);
    }
    auto* useDefaults = new QPushButton("Use Defaults", bytes);
    useDefaults->setObjectName("useDefaultsButton");
    bl->addWidget(useDefaults, 8, 0, 1, 4);
    layout->addWidget(bytes, 1, 1, 2, 1);

    // Every change goes through Handle. The mode list uses currentIndexChanged, which also fires
    // when Load sets the index, so Handle's loading guard matters here. The other combos use
    // activated, which fires only on user choices.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { Handle(&CPanelProperty::OnModeChanged); });
    connect(m_computerInterface, &QCheckBox::clicked, this, [this] { Handle(&CPanelProperty::OnComputerInterface); });
    connect(m_override, &QCheckBox::clicked, this, [this] { Handle(&CPanelProperty::OnOverrideDefault); });
    connect(m_protocols, &QComboBox::activated, this, [this] { Handle(&CPanelProperty::OnProtocolChanged); });
    for (QComboBox* combo : commsCombos)
        connect(combo, &QComboBox::activated, this, [this] { Handle(&CPanelProperty::OnCommsChanged); });
    connect(useDefaults, &QPushButton::clicked, this, [this] { Handle(&CPanelProperty::OnUseDefaults); });
    // List All cannot use Handle because FillProtocols takes an argument, so it repeats the same
    // guard and the same Store, action, Load order inline.
    connect(m_listAll, &QCheckBox::clicked, this, [this] {
        if (m_loading) return;
        Store();
        m_page.FillProtocols(true);
        Load();
    });
}

// The guard drops signals raised by Load's own changes. Without it, they would re-enter Store and
// the handler halfway through a reload.
void PropertyPageWidget::Handle(void (CPanelProperty::*handler)())
{
    if (m_loading) return;
    Store();
    (m_page.*handler)();
    Load();
}

void PropertyPageWidget::Load()
{
    // Names are filled before indexes are selected, so SelectIndex checks each index against the
    // new item count.
    m_loading = true;
    FillCombo(m_destination, m_page.destinationNames);
    for (QComboBox* combo : m_sources)
        FillCombo(combo, m_page.sourceNames);
    SelectIndex(m_mode, m_page.joystickMode);
    FillLevels(m_levels, m_page.levelNames, m_page.levelSlots, m_page.joystickLevelMask);
    SelectIndex(m_destination, m_page.joystickDestination);
    for (size_t i = 0; i < 8; ++i)
        SelectIndex(m_sources[i], m_page.joystickSources[i]);
    // One flag enables the level list, the destination list and all eight source lists together.
    const bool lists = m_page.joystickListsEnabled;
    m_levels->setEnabled(lists);
    m_destination->setEnabled(lists);
    for (QComboBox* combo : m_sources)
        combo->setEnabled(lists);

    m_computerInterface->setChecked(m_page.computerInterface != 0);
    m_computerInterface->setEnabled(m_page.computerInterfaceEnabled);
    FillCombo(m_protocols, m_page.protocolItems);
    SelectIndex(m_protocols, m_page.protocolSelection);
    m_protocolLabel->setEnabled(m_page.protocolControlsEnabled);
    // The protocol list needs both flags. Its label, List All and Override follow only
    // protocolControlsEnabled.
    m_protocols->setEnabled(m_page.protocolControlsEnabled && m_page.protocolListEnabled);
    m_listAll->setEnabled(m_page.protocolControlsEnabled);
    m_override->setEnabled(m_page.protocolControlsEnabled);
    m_listAll->setChecked(m_page.listAll != 0);
    m_override->setChecked(m_page.overrideDefault != 0);
    SelectIndex(m_baud, m_page.baudRate);
    SelectIndex(m_dataBits, m_page.dataBits);
    SelectIndex(m_parity, m_page.parity);
    SelectIndex(m_stopBits, m_page.stopBits);
    for (QWidget* w : m_commsLabels)
        w->setEnabled(m_page.commsEnabled);
    for (QComboBox* combo : {m_baud, m_dataBits, m_parity, m_stopBits})
        combo->setEnabled(m_page.commsEnabled);

    m_deviceType->setText(fw::ToQString(m_page.deviceType));
    m_panelType->setText(fw::ToQString(m_page.panelType));
    m_deviceType->setReadOnly(!m_page.typeEditsEnabled);
    m_panelType->setReadOnly(!m_page.typeEditsEnabled);
    for (size_t k = 0; k < m_bytes.size(); ++k) {
        m_bytes[k]->SetValue(m_page.dataBytes[k]);
        m_byteLabels[k]->setText(fw::ToQString(m_page.byteLabels[k]));
    }
    m_loading = false;
}

void PropertyPageWidget::Store()
{
    TakeIndex(m_mode, m_page.joystickMode);
    // MergeLevelMask gets the old mask and the slot list, since ChosenLevels only sees the bits of
    // slots that appear in the list.
    m_page.joystickLevelMask = MergeLevelMask(m_page.joystickLevelMask, m_page.levelSlots, ChosenLevels(m_levels));
    TakeIndex(m_destination, m_page.joystickDestination);
    for (size_t i = 0; i < 8; ++i)
        TakeIndex(m_sources[i], m_page.joystickSources[i]);
    m_page.computerInterface = m_computerInterface->isChecked() ? 1 : 0;
    m_page.listAll = m_listAll->isChecked() ? 1 : 0;
    m_page.overrideDefault = m_override->isChecked() ? 1 : 0;
    // Taken directly rather than through TakeIndex, so an empty protocol list stores -1.
    m_page.protocolSelection = m_protocols->currentIndex();
    TakeIndex(m_baud, m_page.baudRate);
    TakeIndex(m_dataBits, m_page.dataBits);
    TakeIndex(m_parity, m_page.parity);
    TakeIndex(m_stopBits, m_page.stopBits);
    m_page.deviceType = fw::FromQString(m_deviceType->text());
    m_page.panelType = fw::FromQString(m_panelType->text());
    // Starts at byte 4, matching the four disabled edits.
    for (size_t k = 4; k < m_bytes.size(); ++k)
        m_page.dataBytes[k] = m_bytes[k]->GetValue();
}

// --- Joystick page -------------------------------------------------------------------------------------------

JoystickPageWidget::JoystickPageWidget(CEJoystick& page, QWidget* parent) : PanelPageWidget(parent), m_page(page)
{
    setObjectName("joystickPage");
    auto* layout = new QGridLayout(this);
    const char* headers[] = {"Mode", "Source", "Destination", "Level"};
    for (int c = 0; c < 4; ++c)
        layout->addWidget(new QLabel(headers[c], this), 0, c + 1);
    // Row 0 holds the column headers, so joystick j sits in grid row j + 1.
    for (int j = 0; j < CEJoystick::kJoysticks; ++j) {
        const size_t i = static_cast<size_t>(j);
        layout->addWidget(new QLabel(QString("Joystick %1").arg(j + 1), this), j + 1, 0);
        m_modes[i] = fw::MakeCombo(this, QString("modeCombo%1").arg(j + 1), {"Disabled", "Momentary", "Permanent"});
        m_sources[i] = fw::MakeCombo(this, QString("sourceCombo%1").arg(j + 1));
        m_destinations[i] = fw::MakeCombo(this, QString("destinationCombo%1").arg(j + 1));
        m_levels[i] = MakeLevelList(this, QString("levelList%1").arg(j + 1));
        m_levels[i]->setMaximumHeight(60);
        layout->addWidget(m_modes[i], j + 1, 1);
        layout->addWidget(m_sources[i], j + 1, 2);
        layout->addWidget(m_destinations[i], j + 1, 3);
        layout->addWidget(m_levels[i], j + 1, 4);
    }
}

void JoystickPageWidget::Load()
{
    // No loading guard is needed because this widget connects no signals. Each row's lists are
    // refilled before its indexes are selected.
    for (size_t i = 0; i < m_modes.size(); ++i) {
        FillCombo(m_sources[i], m_page.sourceNames);
        FillCombo(m_destinations[i], m_page.destinationNames);
        SelectIndex(m_modes[i], m_page.mappingMode[i]);
        SelectIndex(m_sources[i], m_page.mappingSource[i]);
        SelectIndex(m_destinations[i], m_page.mappingDestination[i]);
        FillLevels(m_levels[i], m_page.levelNames, m_page.levelSlots, m_page.levelMask[i]);
    }
}

void JoystickPageWidget::Store()
{
    for (size_t i = 0; i < m_modes.size(); ++i) {
        TakeIndex(m_modes[i], m_page.mappingMode[i]);
        TakeIndex(m_sources[i], m_page.mappingSource[i]);
        TakeIndex(m_destinations[i], m_page.mappingDestination[i]);
        // Same merge as the Properties page, applied to each joystick's own mask.
        m_page.levelMask[i] = MergeLevelMask(m_page.levelMask[i], m_page.levelSlots, ChosenLevels(m_levels[i]));
    }
}

// --- Other Settings page ------------------------------------------------------------------------------------

OtherSettingsPageWidget::OtherSettingsPageWidget(CAdvPanProps& page, QWidget* parent)
    : PanelPageWidget(parent), m_page(page)
{
    setObjectName("otherSettingsPage");
    auto* layout = new QVBoxLayout(this);
    auto* status = new QGroupBox("Route Status Displays", this);
    auto* sl = new QGridLayout(status);
    m_statusDisplay =
        fw::MakeCombo(status, "statusDisplayCombo", {"Show Source Selector Name", "Show Physical Input Name"});
    m_levelDisplay =
        fw::MakeCombo(status, "levelDisplayCombo", {"Only First Level Selected", "First Valid Level Selected"});
    m_showBreakaway = new QCheckBox("Show Breakaway", status);
    m_showBreakaway->setObjectName("showBreakawayCheck");
    m_showTieLines = new QCheckBox("Show Tie-Lines", status);
    m_showTieLines->setObjectName("showTieLinesCheck");
    auto* setAll = new QPushButton("Set For All Panels", status);
    setAll->setObjectName("setForAllPanelsButton");
    sl->addWidget(m_statusDisplay, 0, 0);
    sl->addWidget(m_levelDisplay, 1, 0);
    sl->addWidget(m_showBreakaway, 0, 1);
    sl->addWidget(m_showTieLines, 1, 1);
    sl->addWidget(setAll, 2, 1);
    layout->addWidget(status);
    m_destCopy = new QCheckBox("Allow Destination Copy", this);
    m_destCopy->setObjectName("destCopyCheck");
    m_srceLevels = new QCheckBox("Use Source Levels for Tie-Lines", this);
    m_srceLevels->setObjectName("srceLevelsCheck");
    m_tallySalvos = new QCheckBox("Tally Salvos", this);
    m_tallySalvos->setObjectName("tallySalvosCheck");
    layout->addWidget(m_destCopy);
    layout->addWidget(m_srceLevels);
    layout->addWidget(m_tallySalvos);
    auto* extra = new QGroupBox("Extra Settings", this);
    auto* el = new QVBoxLayout(extra);
    m_extra = new QPlainTextEdit(extra);
    m_extra->setObjectName("extraSettingsEdit");
    m_extra->setTabChangesFocus(true);
    el->addWidget(m_extra);
    layout->addWidget(extra);

    m_lcdGroup = new QGroupBox("Configure Display Mode by Key Type", this);
    m_lcdGroup->setObjectName("keyTypeGroup");
    auto* gl = new QGridLayout(m_lcdGroup);
    m_keyTypes = fw::MakeCombo(m_lcdGroup, "keyTypeCombo");
    m_position =
        fw::MakeCombo(m_lcdGroup, "positionCombo", {"No Ext. Text", "Ext. Text at Top", "Ext. Text at Bottom"});
    m_legendLabel = new QLabel("Legend", m_lcdGroup);
    m_legend = new QLineEdit(m_lcdGroup);
    m_legend->setObjectName("legendEdit");
    m_legendSource = fw::MakeCombo(m_lcdGroup, "legendSourceCombo", {"Selector Name", "LCD Name"});
    m_autoLabel = new QLabel("Auto", m_lcdGroup);
    m_invert = new QCheckBox("Invert Ext. Text", m_lcdGroup);
    m_invert->setObjectName("invertCheck");
    m_autoCentre = new QCheckBox("Auto Centre", m_lcdGroup);
    m_autoCentre->setObjectName("autoCentreCheck");
    m_preview = new CLcdButtonView(m_lcdGroup);
    m_preview->setObjectName("lcdPreview");
    m_copyMode = new QPushButton("Set All Panels", m_lcdGroup);
    m_copyMode->setObjectName("copyModeButton");
    gl->addWidget(new QLabel("Key Type", m_lcdGroup), 0, 0);
    gl->addWidget(m_keyTypes, 0, 1, 1, 3);
    gl->addWidget(m_position, 1, 0, 1, 2);
    gl->addWidget(m_legendLabel, 2, 0);
    gl->addWidget(m_legend, 2, 1);
    gl->addWidget(m_autoLabel, 3, 0);
    gl->addWidget(m_legendSource, 3, 1);
    gl->addWidget(m_invert, 4, 0);
    gl->addWidget(m_autoCentre, 4, 1);
    gl->addWidget(m_preview, 1, 2, 3, 1);
    gl->addWidget(m_copyMode, 4, 2);
    const char* colourLabels[] = {"Off", "On", "Alt1", "Alt1 Flash", "Alt2", "Alt2 Flash"};
    const char* colourNames[] = {"offColourCombo", "onColourCombo",   "alt1ColourCombo",
                                 "alt1FlashCombo", "alt2ColourCombo", "alt2FlashCombo"};
    for (int f = 0; f < CAdvPanProps::kColourFields; ++f) {
        QStringList items;
        for (const std::string& name : CAdvPanProps::ColourChoices(f))
            items << fw::ToQString(name);
        m_colours[static_cast<size_t>(f)] = fw::MakeCombo(m_lcdGroup, colourNames[f], items);
        gl->addWidget(new QLabel(colourLabels[f], m_lcdGroup), 5 + f, 0);
        gl->addWidget(m_colours[static_cast<size_t>(f)], 5 + f, 1);
    }
    m_copyColours = new QPushButton("Set All Panels", m_lcdGroup);
    m_copyColours->setObjectName("copyColoursButton");
    gl->addWidget(m_copyColours, 10, 2);
    auto* copyAll = new QPushButton("Set All Panels ", m_lcdGroup);
    copyAll->setObjectName("copyAllButton");
    gl->addWidget(copyAll, 11, 2);
    layout->addWidget(m_lcdGroup);

    connect(setAll, &QPushButton::clicked, this, [this] { Handle(&CAdvPanProps::OnSetForAllPanels); });
    connect(m_keyTypes, &QComboBox::activated, this, [this] { Handle(&CAdvPanProps::OnKeyTypeChanged); });
    // One handler serves every control that changes the key type's display mode or colours.
    auto modeChanged = [this] { Handle(&CAdvPanProps::OnDisplayModeChanged); };
    for (QComboBox* combo : {m_statusDisplay, m_position, m_legendSource})
        connect(combo, &QComboBox::activated, this, modeChanged);
    for (QComboBox* combo : m_colours)
        connect(combo, &QComboBox::activated, this, modeChanged);
    // textEdited fires only for typing, not for the setText in Load, so reloading the legend does
    // not loop.
    connect(m_legend, &QLineEdit::textEdited, this, modeChanged);
    connect(m_invert, &QCheckBox::clicked, this, modeChanged);
    connect(m_autoCentre, &QCheckBox::clicked, this, modeChanged);
    connect(m_copyMode, &QPushButton::clicked, this, [this] { Handle(&CAdvPanProps::OnCopyKeyTypeMode); });
    connect(m_copyColours, &QPushButton::clicked, this, [this] { Handle(&CAdvPanProps::OnCopyKeyTypeColours); });
    connect(copyAll, &QPushButton::clicked, this, [this] { Handle(&CAdvPanProps::OnCopyAllKeyTypes); });
}

// Same guard-Store-handler-Load sequence as PropertyPageWidget::Handle.
void OtherSettingsPageWidget::Handle(void (CAdvPanProps::*handler)())
{
    if (m_loading) return;
    Store();
    (m_page.*handler)();
    Load();
}

void OtherSettingsPageWidget::Load()
{
    // The first part of Load runs before m_loading is set. Its setters (setCurrentIndex,
    // setChecked, setPlainText) do not emit the connected activated or clicked signals, which fire
    // only on user action.
    m_statusDisplay->setCurrentIndex(m_page.statusDisplay);
    m_levelDisplay->setCurrentIndex(m_page.levelDisplay);
    m_statusDisplay->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kStatusDisplay));
    m_levelDisplay->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kLevelDisplay));
    const std::pair<QCheckBox*, int> checks[] = {{m_showBreakaway, m_page.showBreakaway},
                                                 {m_showTieLines, m_page.showTieLines},
                                                 {m_destCopy, m_page.destCopy},
                                                 {m_srceLevels, m_page.srceLevels},
                                                 {m_tallySalvos, m_page.tallySalvos}};
    for (const auto& [check, value] : checks)
        check->setChecked(value != 0);
    m_showBreakaway->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kShowBreakaway));
    m_showTieLines->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kShowTieLines));
    m_destCopy->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kDestCopy));
    m_srceLevels->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kSrceLevels));
    m_tallySalvos->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kTallySalvos));
    QString text = fw::ToQString(m_page.extraSettings);
    // The page keeps CRLF line ends and the editor uses LF; Store converts back.
    text.replace("\r\n", "\n");
    // The text is replaced only when it differs, so an unchanged reload keeps the cursor position
    // and undo history.
    if (m_extra->toPlainText() != text) m_extra->setPlainText(text);

    m_loading = true;
    m_lcdGroup->setVisible(m_page.IsControlVisible(CAdvPanProps::kLcdGroup));
    m_lcdGroup->setEnabled(m_page.IsControlEnabled(CAdvPanProps::kLcdGroup));
    FillCombo(m_keyTypes, m_page.keyTypeItems);
    SelectIndex(m_keyTypes, m_page.keyTypeSelection);
    SelectIndex(m_position, m_page.position);
    // Same check as for the extra settings, so typing in the legend does not lose the cursor when
    // Handle reloads.
    if (m_legend->text() != fw::ToQString(m_page.legend)) m_legend->setText(fw::ToQString(m_page.legend));
    SelectIndex(m_legendSource, m_page.legendSource);
    m_invert->setChecked(m_page.invert != 0);
    m_autoCentre->setChecked(m_page.autoCentre != 0);
    // Legend, Invert and Auto Centre share one enable flag; the legend source and its Auto label
    // share another.
    for (QWidget* w : std::initializer_list<QWidget*>{m_legendLabel, m_legend, m_invert, m_autoCentre})
        w->setEnabled(m_page.legendControlsEnabled);
    m_legendSource->setEnabled(m_page.legendSourceEnabled);
    m_autoLabel->setEnabled(m_page.legendSourceEnabled);
    for (size_t f = 0; f < m_colours.size(); ++f)
        SelectIndex(m_colours[f], m_page.colourSelection[f]);
    m_preview->SetColourSet(0);
    m_preview->SetLabel(m_page.previewLabel);
    m_preview->SetMode(m_page.previewMode);
    m_preview->SetText(m_page.previewText);
    m_copyMode->setEnabled(m_page.copyModeEnabled);
    m_copyColours->setEnabled(m_page.copyColoursEnabled);
    m_loading = false;
}

void OtherSettingsPageWidget::Store()
{
    m_page.statusDisplay = m_statusDisplay->currentIndex();
    m_page.levelDisplay = m_levelDisplay->currentIndex();
    m_page.showBreakaway = m_showBreakaway->isChecked();
    m_page.showTieLines = m_showTieLines->isChecked();
    m_page.destCopy = m_destCopy->isChecked();
    m_page.srceLevels = m_srceLevels->isChecked();
    m_page.tallySalvos = m_tallySalvos->isChecked();
    m_page.keyTypeSelection = m_keyTypes->currentIndex();
    // max(0, ...) stores 0 instead of -1 when a list shows no choice; the same holds for the
    // legend source and each colour.
    m_page.position = std::max(0, m_position->currentIndex());
    m_page.legend = fw::FromQString(m_legend->text());
    m_page.legendSource = std::max(0, m_legendSource->currentIndex());
    m_page.invert = m_invert->isChecked();
    m_page.autoCentre = m_autoCentre->isChecked();
    for (size_t f = 0; f < m_colours.size(); ++f)
        m_page.colourSelection[f] = std::max(0, m_colours[f]->currentIndex());
    QString text = m_extra->toPlainText();
    text.replace("\n", "\r\n");
    m_page.extraSettings = fw::FromQString(text);
}

// --- LCD Properties page ------------------------------------------------------------------------------------

LcdPropertyWidget::LcdPropertyWidget(CLCDProperty& page, QWidget* parent) : PanelPageWidget(parent), m_page(page)
{
    setObjectName("lcdPropertiesPage");
    auto* layout = new QGridLayout(this);
    QStringList keyTypes;
    for (const char* item : CLCDProperty::KeyTypeItems())
        keyTypes << item;
    m_keyTypes = fw::MakeCombo(this, "keyTypeCombo", keyTypes);
    m_colours = fw::MakeCombo(this, "colourCombo");
    layout->addWidget(new QLabel("Key Type", this), 0, 0);
    layout->addWidget(m_keyTypes, 0, 1);
    layout->addWidget(new QLabel("Colour", this), 1, 0);
    layout->addWidget(m_colours, 1, 1);
    m_rgbKeys = new QCheckBox("RGB Keys", this);
    m_rgbKeys->setObjectName("rgbKeysCheck");
    // The RGB Keys check starts hidden; Load sets its state, and shows the value edit only when
    // rgbKeys is non-zero.
    m_rgbKeys->setVisible(false);
    m_rgbValue = new QLineEdit(this);
    m_rgbValue->setObjectName("rgbValueEdit");
    layout->addWidget(m_rgbKeys, 2, 0);
    layout->addWidget(m_rgbValue, 2, 1);
    auto* saveDefault = new QPushButton("Save Default", this);
    saveDefault->setObjectName("saveDefaultButton");
    auto* restore = new QPushButton("Restore", this);
    restore->setObjectName("restoreButton");
    layout->addWidget(saveDefault, 3, 0);
    layout->addWidget(restore, 3, 1);
    auto* table = new QGridLayout;
    // Ten slots per column pair, labelled by KeyTypeItems in slot order, so that list needs at
    // least kLcdColourSlots entries. Slot 13, for example, goes to row 3, columns 2 and 3.
    for (int k = 0; k < kLcdColourSlots; ++k) {
        auto* name = new QLineEdit(this);
        name->setObjectName(QString("colourName%1").arg(k));
        name->setReadOnly(true);
        m_names[static_cast<size_t>(k)] = name;
        table->addWidget(new QLabel(CLCDProperty::KeyTypeItems()[static_cast<size_t>(k)], this), k % 10, (k / 10) * 2);
        table->addWidget(name, k % 10, (k / 10) * 2 + 1);
    }
    layout->addLayout(table, 0, 2, 5, 1);

    // currentIndexChanged also fires when Load sets the key type; Handle's guard drops those.
    connect(m_keyTypes, &QComboBox::currentIndexChanged, this,
            [this] { Handle([this] { m_page.OnKeyTypeChanged(); }); });
    connect(m_colours, &QComboBox::activated, this,
            [this](int item) { Handle([this, item] { m_page.OnColourChanged(item); }); });
    connect(m_rgbKeys, &QCheckBox::clicked, this, [this] { Handle([this] { m_page.FillColourList(); }); });
    connect(saveDefault, &QPushButton::clicked, this, [this] { Handle([this] { m_page.OnSaveDefault(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { Handle([this] { m_page.OnRestore(); }); });
}

// Same Store, action, Load sequence as the other pages, but it takes any callable so handlers with
// arguments fit.
void LcdPropertyWidget::Handle(const std::function<void()>& action)
{
    if (m_loading) return;
    Store();
    action();
    Load();
}

void LcdPropertyWidget::Load()
{
    m_loading = true;
    QStringList colours;
    for (const LcdColourChoice& choice : m_page.ColourList())
        colours << choice.name;
    QStringList current;
    for (int i = 0; i < m_colours->count(); ++i)
        current << m_colours->itemText(i);
    // The colour list is rebuilt only when its names change, and each item carries its colour code
    // as data.
    if (current != colours) {
        m_colours->clear();
        for (const LcdColourChoice& choice : m_page.ColourList())
            m_colours->addItem(choice.name, choice.code);
    }
    m_keyTypes->setCurrentIndex(m_page.keyTypeIndex);
    // The colour row comes from the page, and Store never writes it back; colour changes reach the
    // page only through OnColourChanged.
    m_colours->setCurrentIndex(m_page.colourIndex);
    m_keyTypes->setEnabled(m_page.listsEnabled);
    m_colours->setEnabled(m_page.listsEnabled);
    m_rgbKeys->setChecked(m_page.rgbKeys != 0);
    m_rgbValue->setVisible(m_page.rgbKeys != 0);
    m_rgbValue->setText(fw::ToQString(m_page.rgbValue));
    for (size_t k = 0; k < m_names.size(); ++k)
        m_names[k]->setText(fw::ToQString(m_page.colourNames[k]));
    m_loading = false;
}

void LcdPropertyWidget::Store()
{
    m_page.keyTypeIndex = m_keyTypes->currentIndex();
    m_page.rgbKeys = m_rgbKeys->isChecked() ? 1 : 0;
    m_page.rgbValue = fw::FromQString(m_rgbValue->text());
}

// --- entry points --------------------------------------------------------------------------------------------

void RunPanelListDialog(CDaventorDoc& doc, QWidget* parent)
{
    // Runs modally; the list writes its changes through its model, so there is no result to read.
    PanelListDialog dialog(doc, parent);
    dialog.exec();
}

// There is no parent widget here, so the sheet's parent is whichever window is active. The result
// of EditPanelWithSheet is returned unchanged.
int EditPanelInSheetWindow(CPanel& panel, CDaventorDoc* doc)
{
    return EditPanelWithSheet(panel, doc,
                              [](CPanelSheet& sheet) { return RunModalSheet(sheet, QApplication::activeWindow()); });
}

} // namespace panels
