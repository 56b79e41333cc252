/*
 * Builds the Qt windows of the special interface pages and the interface list around their models.
 * CreateInterfacePageWidget picks a window by the page's dynamic type, then falls back to a hosted
 * panel page, the shared frame page widgets and finally the frame page windows. Each page window
 * copies its page into controls in Load and back in Store; several also write into the page as the
 * user edits, so the page already holds the new address or choice before Store runs. The list
 * dialog owns a CInterfaceDlg built with runners that open the sheet, parallel port and tally
 * editors, and the entry points at the end bracket the dialog with the document's modified flag.
 */
#include "frames/ui/InterfaceWindows.h"
#include "frames/ui/PageControls.h"

#include "frames/InterfaceList.h"
#include "frames/InterfacePages.h"
#include "frames/ui/FramePageWindows.h"
#include "frames/ui/ParallelInterfaceWindows.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/ParallelPort.h"
#include "panels/ui/PanelWindows.h"
#include "util/ui/ColumnList.h"
#include "util/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

using namespace frames::page_controls;

// Every interface page edits its device link address in the same named edit.
QLineEdit* HexEdit(QWidget* parent)
{
    // Every page built with this helper, through AddIdentityRows, gets its address edit under the
    // one object name addressEdit.
    return frames::page_controls::HexEdit(parent, "addressEdit");
}

QComboBox* Combo(QWidget* parent, const QString& name, const std::vector<std::string>& items)
{
    return fw::MakeCombo(parent, name, fw::ToQStringList(items));
}

// Name, address and description rows shared by most pages.
struct IdentityRows
{
    QLineEdit* name;
    QLineEdit* address;
    QLineEdit* description;
};
// Adds the three rows in the fixed order name, address, description; the expander and Brintel
// pages pass 0 as the name length, and the Brintel page replaces the default address label with
// one carrying its hex label.
IdentityRows AddIdentityRows(QWidget* page, QFormLayout* form, size_t nameLength, size_t descriptionLength,
                             const char* addressLabel = "Hemlin Address (Hex.)")
{
    IdentityRows rows{fw::MakeEdit(page, "nameEdit", nameLength), HexEdit(page),
                      fw::MakeEdit(page, "descriptionEdit", descriptionLength)};
    form->addRow("Name", rows.name);
    form->addRow(addressLabel, rows.address);
    form->addRow("Description", rows.description);
    return rows;
}

// The runners capture doc by reference and the parent pointer, so they must not outlive either;
// the list dialog passes itself as parent and deletes the model holding them in its destructor.
InterfaceRunners WindowRunners(CDaventorDoc& doc, QWidget* parent)
{
    InterfaceRunners runners;
    runners.sheet = [parent](CInterfaceSheet& sheet) {
        InterfaceSheetDialog dialog(sheet, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    runners.parallel = [&doc, parent](CParallelPort& port, bool isNew) {
        return EditParallelInterface(doc, port, isNew, parent);
    };
    runners.tally = [&doc, parent](CFrame& frame, bool isNew) { return EditTallyRouter(doc, frame, isNew, parent); };
    return runners;
}
} // namespace

// The panel editor's window of its "Properties" page, held in a frame page window so the interface sheet can
// show it.
class PanelPageHost final : public FramePageWidget
{
public:
    // When CreatePanelPageWidget returns null the host stays empty, HasPage reports false and
    // CreateInterfacePageWidget deletes it.
    PanelPageHost(panels::CPanelPage& page, QWidget* parent) : FramePageWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        // Zero margins let the inner panel window fill the host as if it were the page itself.
        layout->setContentsMargins(0, 0, 0, 0);
        m_inner = panels::CreatePanelPageWidget(page, this);
        if (m_inner) layout->addWidget(m_inner);
    }
    bool HasPage() const { return m_inner != nullptr; }
    void Load() override
    {
        if (m_inner) m_inner->Load();
    }
    void Store() override
    {
        if (m_inner) m_inner->Store();
    }

private:
    panels::PanelPageWidget* m_inner = nullptr;
};

// The first matching cast wins, so a page class derived from one tested earlier gets the earlier
// window; the result is null when every maker declines the page.
FramePageWidget* CreateInterfacePageWidget(CFramePage& page, QWidget* parent)
{
    if (auto* p = dynamic_cast<CSIPanel*>(&page)) return new SIPanelPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CDestStatus*>(&page)) return new DestStatusPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CStatusDisplay*>(&page)) return new StatusDisplayPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CExpander*>(&page)) return new ExpanderPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CSIData*>(&page)) return new SIDataPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CSIPortConfig*>(&page)) return new PortConfigPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CBrintel*>(&page)) return new BrintelPageWidget(*p, parent);
    // A panel property page whose panel window cannot be made falls through to the generic frame
    // page makers below.
    if (auto* p = dynamic_cast<PanelPropertyInInterface*>(&page)) {
        auto* host = new PanelPageHost(p->Inner(), parent);
        if (host->HasPage()) return host;
        delete host;
    }
    if (FramePageWidget* widget = CreateFramePageWidget(page, parent)) return widget;
    return CreateFramePageWindow(page, parent);
}

// --- sheet --------------------------------------------------------------------------------------------------

InterfaceSheetDialog::InterfaceSheetDialog(CInterfaceSheet& sheet, QWidget* parent)
    : PageSheetDialog(sheet.Pages(), fw::ToQString(sheet.Caption()), "interfaceSheet", &CreateInterfacePageWidget,
                      parent)
{
}

// --- "Name & Address" ---------------------------------------------------------------------------------------

SIPanelPageWidget::SIPanelPageWidget(CSIPanel& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("siPanelPage");
    auto* form = new QFormLayout(this);
    const IdentityRows rows = AddIdentityRows(this, form, CSIPanel::kNameLength, CSIPanel::kDescriptionLength);
    m_name = rows.name;
    m_address = rows.address;
    m_description = rows.description;
    // Each keystroke updates the page's address at once; Store writes it again from the same text.
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_page.m_address = FromHex(m_address); });
}

void SIPanelPageWidget::Load()
{
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
}

void SIPanelPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_description = fw::FromQString(m_description->text());
}

// --- "Main Parameters" --------------------------------------------------------------------------------------

DestStatusPageWidget::DestStatusPageWidget(CDestStatus& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("destStatusPage");
    auto* form = new QFormLayout(this);
    const IdentityRows rows = AddIdentityRows(this, form, CDestStatus::kNameLength, CDestStatus::kDescriptionLength);
    m_name = rows.name;
    m_address = rows.address;
    m_description = rows.description;
    std::vector<std::string> windows;
    // Combo index 0 is "Window 1", so the index matches the page's zero-based m_window.
    for (int w = 1; w <= CDestStatus::kWindows; ++w)
        windows.push_back("Window " + std::to_string(w));
    m_window = Combo(this, "windowCombo", windows);
    m_destination = Combo(this, "destinationCombo", m_page.DestinationNames());
    m_level = Combo(this, "levelCombo", m_page.LevelNames());
    form->addRow("Window", m_window);
    form->addRow("Destination", m_destination);
    form->addRow("Level", m_level);
    // Store writes no window: the page takes it through OnWindowChanged here, while destination
    // and level are read back only in Store.
    connect(m_window, &QComboBox::currentIndexChanged, this,
            [this](int window) { Rework([&] { m_page.OnWindowChanged(window); }); });
}

void DestStatusPageWidget::Load()
{
    // m_loading marks the span in which the combos are filled by code rather than by the user.
    m_loading = true;
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_window->setCurrentIndex(m_page.m_window);
    m_destination->setCurrentIndex(m_page.m_destination);
    m_level->setCurrentIndex(m_page.m_level);
    m_loading = false;
}

void DestStatusPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_description = fw::FromQString(m_description->text());
    m_page.m_destination = m_destination->currentIndex();
    m_page.m_level = m_level->currentIndex();
}

// --- status display "Main" ----------------------------------------------------------------------------------

StatusDisplayPageWidget::StatusDisplayPageWidget(CStatusDisplay& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("statusDisplayPage");
    auto* form = new QFormLayout(this);
    m_address = fw::MakeEdit(this, "addressEdit");
    // An optional minus sign and at most nine decimal digits; 999999999 still fits an int, so
    // toInt in Store fails only on empty text or a lone minus.
    m_address->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}"), m_address));
    fw::BeepOnRefusedInput(m_address);
    m_hexAddress = fw::MakeEdit(this, "hexAddressEdit");
    m_hexAddress->setEnabled(false);
    m_name = fw::MakeEdit(this, "nameEdit", CStatusDisplay::kNameLength);
    m_625 = fw::MakeRadio(this, "line625Radio", "625 Line");
    m_525 = fw::MakeRadio(this, "line525Radio", "525 Line");
    std::vector<std::string> options(std::begin(CStatusDisplay::kDisplayOptions),
                                     std::end(CStatusDisplay::kDisplayOptions));
    m_option = Combo(this, "displayOptionCombo", options);
    form->addRow("Hemlin Address", m_address);
    form->addRow("Hex", m_hexAddress);
    form->addRow("Name", m_name);
    auto* standards = new QHBoxLayout;
    standards->addWidget(m_625);
    standards->addWidget(m_525);
    form->addRow("Line Standard", standards);
    form->addRow("Display", m_option);
    // The hex box follows every text change, including the setText calls in Load, and its text
    // comes from the page's HexAddressText.
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_hexAddress->setText(fw::ToQString(m_page.HexAddressText(fw::FromQString(text))));
    });
}

void StatusDisplayPageWidget::Load()
{
    // A negative stored address shows as an empty edit.
    m_address->setText(m_page.m_address < 0 ? QString() : QString::number(m_page.m_address));
    // Recomputed here because setText emits textChanged only when the text differs from what the
    // edit already holds.
    m_hexAddress->setText(fw::ToQString(m_page.HexAddressText(fw::FromQString(m_address->text()))));
    m_name->setText(fw::ToQString(m_page.m_name));
    // A line standard other than 0 or 1 leaves both radios unchecked, and Store then keeps the
    // page's old value since neither branch runs.
    m_625->setChecked(m_page.m_lineStandard == 0);
    m_525->setChecked(m_page.m_lineStandard == 1);
    m_option->setCurrentIndex(m_page.m_displayOption);
}

void StatusDisplayPageWidget::Store()
{
    bool ok = false;
    const int address = m_address->text().toInt(&ok);
    // Empty text or a lone minus fails toInt and is stored as -1, the value Load shows as empty.
    m_page.m_address = ok ? address : -1;
    m_page.m_name = fw::FromQString(m_name->text());
    if (m_625->isChecked()) m_page.m_lineStandard = 0;
    if (m_525->isChecked()) m_page.m_lineStandard = 1;
    m_page.m_displayOption = m_option->currentIndex();
}

// --- expander "Main" ----------------------------------------------------------------------------------------

ExpanderPageWidget::ExpanderPageWidget(CExpander& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("expanderPage");
    auto* form = new QFormLayout(this);
    const IdentityRows rows = AddIdentityRows(this, form, 0, CExpander::kDescriptionLength);
    m_name = rows.name;
    m_address = rows.address;
    m_description = rows.description;
    auto* modes = new QHBoxLayout;
    // Radios sharing a parent are auto-exclusive among themselves, so without the two groups the
    // mode and RS radios would act as one set of four.
    auto* modeGroup = new QButtonGroup(this);
    m_hemlin = fw::MakeRadio(this, "hemlinRadio", "Hemlin");
    m_rsMode = fw::MakeRadio(this, "rsModeRadio", "RS Mode");
    modeGroup->addButton(m_hemlin);
    modeGroup->addButton(m_rsMode);
    modes->addWidget(m_hemlin);
    modes->addWidget(m_rsMode);
    form->addRow("Mode", modes);
    auto* standards = new QHBoxLayout;
    m_rsGroup = new QButtonGroup(this);
    m_rs232 = fw::MakeRadio(this, "rs232Radio", "RS232");
    m_rs422 = fw::MakeRadio(this, "rs422Radio", "RS422");
    m_rsGroup->addButton(m_rs232);
    m_rsGroup->addButton(m_rs422);
    standards->addWidget(m_rs232);
    standards->addWidget(m_rs422);
    form->addRow("RS Standard", standards);
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_page.m_address = FromHex(m_address); });
    // A click sets the mode in the page at once and greys the RS radios; Load sets their enabled
    // state from IsRsEnabled instead.
    connect(m_hemlin, &QRadioButton::clicked, this, [this] {
        m_page.m_mode = 0;
        m_rs232->setEnabled(false);
        m_rs422->setEnabled(false);
    });
    connect(m_rsMode, &QRadioButton::clicked, this, [this] {
        m_page.m_mode = 1;
        m_rs232->setEnabled(true);
        m_rs422->setEnabled(true);
    });
}

void ExpanderPageWidget::Load()
{
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_hemlin->setChecked(m_page.m_mode == 0);
    m_rsMode->setChecked(m_page.m_mode == 1);
    // No standard chosen shows no radio checked.
    m_rsGroup->setExclusive(false);
    m_rs232->setChecked(m_page.m_rsStandard == 0);
    m_rs422->setChecked(m_page.m_rsStandard == 1);
    // Exclusivity returns only after both setChecked calls, because an exclusive group refuses to
    // uncheck its checked button and setChecked(false) would do nothing.
    m_rsGroup->setExclusive(true);
    m_rs232->setEnabled(m_page.IsRsEnabled());
    m_rs422->setEnabled(m_page.IsRsEnabled());
}

void ExpanderPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_description = fw::FromQString(m_description->text());
    if (m_hemlin->isChecked()) m_page.m_mode = 0;
    if (m_rsMode->isChecked()) m_page.m_mode = 1;
    // With neither RS radio checked, m_rsStandard keeps its old value.
    if (m_rs232->isChecked()) m_page.m_rsStandard = 0;
    if (m_rs422->isChecked()) m_page.m_rsStandard = 1;
}

// --- expander "Panel Data" ----------------------------------------------------------------------------------

SIDataPageWidget::SIDataPageWidget(CSIData& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("siDataPage");
    auto* grid = new QGridLayout(this);
    std::vector<std::string> keys;
    // Key labels run from "1" to kKeys, so combo index 0 is key 1.
    for (int k = 1; k <= CSIData::kKeys; ++k)
        keys.push_back(std::to_string(k));
    const std::vector<std::string> sources = m_page.SourceChoices();
    const std::vector<std::string> destinations = m_page.DestinationNames();
    // Panels sit two to a row: p 0 at row 0 column 0, p 1 at row 0 column 1, p 2 at row 1 column
    // 0.
    for (int p = 0; p < CSIData::kPanels; ++p) {
        const QString n = QString::number(p + 1);
        auto* box = new QGroupBox("Panel " + n, this);
        auto* form = new QFormLayout(box);
        PanelControls controls{Combo(box, "keyCombo" + n, keys), Combo(box, "sourceCombo" + n, sources),
                               Combo(box, "destinationCombo" + n, destinations), new QListWidget(box)};
        controls.levels->setObjectName("levelList" + n);
        // MultiSelection lets each click toggle one level without holding a modifier key.
        controls.levels->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const auto& name : m_page.LevelNames())
            controls.levels->addItem(fw::ToQString(name));
        form->addRow("Key", controls.key);
        form->addRow("Source", controls.source);
        form->addRow("Destination", controls.destination);
        form->addRow("Levels", controls.levels);
        grid->addWidget(box, p / 2, p % 2);
        m_panels.push_back(controls);

        // Changing the key asks the page to show that key's data, then reloads every panel; Load
        // raises m_loading so its own setCurrentIndex calls do not re-enter these handlers.
        connect(controls.key, &QComboBox::currentIndexChanged, this, [this, p](int key) {
            if (m_loading) return;
            m_page.OnKeyChanged(p, key);
            Load();
        });
        connect(controls.source, &QComboBox::currentIndexChanged, this, [this, p](int choice) {
            if (!m_loading) m_page.OnSourceChanged(p, choice);
        });
        connect(controls.destination, &QComboBox::currentIndexChanged, this, [this, p](int destination) {
            // Index -1, reported when the combo has no current item, leaves the stored destination
            // alone.
            if (!m_loading && destination >= 0) m_page.m_destination[static_cast<size_t>(p)] = destination;
        });
        // The whole selection is sent on each change as ascending row indexes, not just the row
        // that toggled.
        connect(controls.levels, &QListWidget::itemSelectionChanged, this, [this, p] {
            if (m_loading) return;
            std::vector<int> lines;
            QListWidget* list = m_panels[static_cast<size_t>(p)].levels;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected()) lines.push_back(i);
            m_page.OnLevelsChanged(p, lines);
        });
    }
}

void SIDataPageWidget::Load()
{
    m_loading = true;
    for (int p = 0; p < CSIData::kPanels; ++p) {
        const PanelControls& controls = m_panels[static_cast<size_t>(p)];
        controls.key->setCurrentIndex(m_page.m_shownKey[static_cast<size_t>(p)]);
        controls.source->setCurrentIndex(m_page.ShownSource(p));
        controls.destination->setCurrentIndex(m_page.m_destination[static_cast<size_t>(p)]);
        // Cleared first so levels selected for the previously shown key do not linger.
        controls.levels->clearSelection();
        // Each line must be a row of the level list, which holds LevelNames in order; item() gives
        // null for any other row.
        for (int line : m_page.SelectedLevelLines(p))
            controls.levels->item(line)->setSelected(true);
    }
    m_loading = false;
}

void SIDataPageWidget::Store()
{
    // Every choice reaches the page as it is made.
}

// --- "Cossel For Ordel" -------------------------------------------------------------------------------------

PortConfigPageWidget::PortConfigPageWidget(CSIPortConfig& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("portConfigPage");
    auto* form = new QFormLayout(this);
    const IdentityRows rows =
        AddIdentityRows(this, form, CSIPortConfig::kNameLength, CSIPortConfig::kDescriptionLength);
    m_name = rows.name;
    m_address = rows.address;
    m_description = rows.description;
    for (int p = 0; p < CSIPortConfig::kPorts; ++p) {
        const QString n = QString::number(p + 1);
        auto* combo = fw::MakeCombo(this, "portCombo" + n);
        // Each item carries choice.port as its data, but the page is given the row index, not that
        // data.
        for (const auto& choice : m_page.Choices())
            combo->addItem(fw::ToQString(choice.text), choice.port);
        auto* info = new QLabel(this);
        info->setObjectName("portInfoLabel" + n);
        form->addRow("Port " + n, combo);
        form->addRow(QString(), info);
        m_ports.push_back(combo);
        m_info.push_back(info);
        // activated fires only for user choices, not for the setCurrentIndex calls in Load, so
        // loading never calls SelectLine.
        connect(combo, &QComboBox::activated, this, [this, p](int line) {
            m_page.SelectLine(p, line);
            m_info[static_cast<size_t>(p)]->setText(fw::ToQString(m_page.InformationText(p)));
        });
    }
}

void PortConfigPageWidget::Load()
{
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
    for (int p = 0; p < CSIPortConfig::kPorts; ++p) {
        m_ports[static_cast<size_t>(p)]->setCurrentIndex(m_page.ChoiceLine(p));
        m_info[static_cast<size_t>(p)]->setText(fw::ToQString(m_page.InformationText(p)));
    }
}

void PortConfigPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_description = fw::FromQString(m_description->text());
    // Every port's row is sent again, whether or not the user changed it.
    for (int p = 0; p < CSIPortConfig::kPorts; ++p)
        m_page.SelectLine(p, m_ports[static_cast<size_t>(p)]->currentIndex());
}

// --- Brintel ------------------------------------------------------------------------------------------------

BrintelPageWidget::BrintelPageWidget(CBrintel& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("brintelPage");
    setWindowTitle(fw::ToQString(m_page.WindowText()));
    auto* form = new QFormLayout(this);
    const QString addressLabel = QString("Hemlin Address (%1)").arg(m_page.HexLabel());
    const IdentityRows rows =
        AddIdentityRows(this, form, 0, CBrintel::kDescriptionLength, addressLabel.toLatin1().constData());
    m_name = rows.name;
    m_address = rows.address;
    m_description = rows.description;
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_page.m_address = FromHex(m_address); });
}

void BrintelPageWidget::Load()
{
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
}

void BrintelPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_description = fw::FromQString(m_description->text());
}

// --- the list -----------------------------------------------------------------------------------------------

InterfaceListDialog::InterfaceListDialog(CDaventorDoc& doc, QWidget* parent)
    : RecordListDialog("Special Interfaces", "interfaceListDialog", parent)
{
    FitToScreen(this);
    // The runners open their editors over this dialog.
    m_model = new CInterfaceDlg(doc, WindowRunners(doc, this));

    auto* availableBox = new QGroupBox("Interfaces Available", this);
    auto* availableLayout = new QVBoxLayout(availableBox);
    // The available list is filled once in the constructor; Refresh redraws only the defined list
    // and the count.
    m_available = new CColumnList({{"Part Number", 16}, {"Description", 30}}, availableBox);
    m_available->setObjectName("availableList");
    availableLayout->addWidget(m_available);
    ListColumn()->addWidget(availableBox);

    auto* definedBox = new QGroupBox("Interfaces Defined", this);
    auto* definedLayout = new QVBoxLayout(definedBox);
    m_defined = new CColumnList({{"Part Number", 16}, {"Name", 21}, {"Address", 10}}, definedBox);
    m_defined->setObjectName("definedList");
    definedLayout->addWidget(m_defined);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Interfaces defined", definedBox));
    m_count = new QLabel("0", definedBox);
    m_count->setObjectName("countLabel");
    countRow->addWidget(m_count);
    countRow->addStretch();
    definedLayout->addLayout(countRow);
    ListColumn()->addWidget(definedBox);

    AddCommand("&New", "newButton", [this] { m_model->OnNew(); });
    AddCommand("&Edit", "editButton", [this] { m_model->OnEdit(); });
    AddCommand("&Copy", "copyButton", [this] { m_model->OnCopy(); });
    AddCommand("&Delete", "deleteButton", [this] { m_model->OnDelete(); });
    AddCommand("E&xport", "exportButton", [this] { m_model->OnExport(); });
    AddOk();
    CommandColumn()->addStretch();
    // Double-clicking an available type runs New, as double-clicking a defined interface runs
    // Edit.
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { RunCommand([this] { m_model->OnNew(); }); });
    connect(m_defined, &QListWidget::itemDoubleClicked, this, [this] { RunCommand([this] { m_model->OnEdit(); }); });

    m_model->OnInitDialog();
    // Read after OnInitDialog so the available types come from the initialised model.
    for (const auto& line : m_model->AvailableLines())
        new QListWidgetItem(fw::ToQString(line.text), m_available);
    Refresh();
}

InterfaceListDialog::~InterfaceListDialog()
{
    delete m_model;
}

void InterfaceListDialog::accept()
{
    if (m_model->OnOK()) QDialog::accept();
}

void InterfaceListDialog::TakeSelection()
{
    // Both selections go to the model, available first, each -1 when that list has no current row.
    m_model->SelectAvailable(m_available->currentRow());
    m_model->Select(m_defined->currentRow());
}

void InterfaceListDialog::Refresh()
{
    // Blocking signals keeps clear() and setCurrentRow from reporting selection changes while the
    // list is rebuilt.
    QSignalBlocker block(m_defined);
    m_defined->clear();
    for (const auto& line : m_model->Lines())
        new QListWidgetItem(fw::ToQString(line.text), m_defined);
    m_defined->setCurrentRow(m_model->Selection());
    m_count->setText(fw::ToQString(m_model->CountText()));
}

// --- entry points -------------------------------------------------------------------------------------------

bool RunSpecialInterfaceDialog(CDaventorDoc& doc, QWidget* parent)
{
    const bool wasModified = doc.IsModified();
    // Cleared so IsModified after the dialog reflects only its own changes, then restored as the
    // old flag or those changes.
    doc.SetModifiedFlag(false);
    {
        // The block destroys the dialog, and the model it deletes, before the flag is read.
        InterfaceListDialog dialog(doc, parent);
        dialog.exec();
    }
    const bool changed = doc.IsModified();
    doc.SetModifiedFlag(wasModified || changed);
    return changed;
}

bool HasSpecialInterfaceSheet(const fw::Serializable& record, const CDaventorDoc&)
{
    return HasInterfaceEditWindow(record);
}

bool EditSpecialInterfaceWithSheet(fw::Serializable& record, CDaventorDoc& doc, QWidget* parent)
{
    // Only a result of 1 counts as OK; any other value gives false.
    return RunInterfaceEdit(doc, record, WindowRunners(doc, parent)) == 1;
}

} // namespace frames
