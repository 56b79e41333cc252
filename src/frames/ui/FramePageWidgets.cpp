/*
 * Builds the Qt widgets for the router and port pages and the tabbed sheet that hosts them.
 * CreateFramePageWidget picks a widget by the page's dynamic type. Each page widget copies its
 * page into the controls in Load and back in Store, and routes user actions to the page, mostly
 * through Rework. Two modal dialogs, for port settings and device binding, keep their model
 * objects in step through Push/Pull or Update. PageSheetDialog makes a page's widget through its
 * maker, loads it on entry, and stores and checks it on leave.
 */
#include "frames/ui/FramePageWidgets.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/WidgetMakers.h"

#include "frames/FramePage.h"
#include "frames/LudrinDevices.h"
#include "frames/LudrinPorts.h"
#include "frames/RouterPages.h"
#include "framework/ui/QtText.h"
#include "util/ui/ColumnList.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

using namespace frames::page_controls;

// Each item carries the choice's value as its data. Clearing and adding emit currentIndexChanged,
// which is why the dialog's handlers check m_pushing. A selected index of -1 leaves the box
// without a current item.
void FillChoices(QComboBox* combo, const std::vector<CLudrinPortSetupDlg::Choice>& choices, int selected)
{
    combo->clear();
    for (const auto& c : choices)
        combo->addItem(fw::ToQString(c.text), c.value);
    combo->setCurrentIndex(selected);
}

// Row edits, in the order of RouterPageWidget::RowControls::numbers, with the side each one adjusts.
struct RowField
{
    const char* name;
    // Member pointer the Load and Store loops use to reach this edit's field in a RouterSplitRow.
    int RouterSplitRow::*member;
    int side; // 0 none, 1 input side, 2 output side
    bool readOnly;
};
// Minimum and size edits are editable and tied to a side. Each maximum is read-only with side 0,
// so it gets no editingFinished handler. Entry f goes to grid column f + 2.
const RowField kRowFields[10] = {
    {"inputSize", &RouterSplitRow::inSize, 1, false},        {"outputSize", &RouterSplitRow::outSize, 2, false},
    {"inputMin", &RouterSplitRow::inStart, 1, false},        {"inputMax", &RouterSplitRow::inEnd, 0, true},
    {"outputMin", &RouterSplitRow::outStart, 2, false},      {"outputMax", &RouterSplitRow::outEnd, 0, true},
    {"sourceMin", &RouterSplitRow::srcStart, 1, false},      {"sourceMax", &RouterSplitRow::srcEnd, 0, true},
    {"destinationMin", &RouterSplitRow::dstStart, 2, false}, {"destinationMax", &RouterSplitRow::dstEnd, 0, true},
};
// Index 0 means no split and index n means n + 1 parts; the box's index is what
// OnSplitCountChanged receives.
const char* const kSplitTexts[8] = {"No",         "Two parts", "Three parts", "Four parts",
                                    "Five parts", "Six parts", "Seven parts", "Eight parts"};

// A page's list in a group box whose title the page sets, with a row for its buttons under the list.
struct ListGroup
{
    QGroupBox* group;
    CColumnList* list;
    QHBoxLayout* buttons;
};
// Sets a new QVBoxLayout on page, so it suits only a page that has no layout yet. The buttons
// layout gets its parent when it is added to the group's layout, and the caller fills it.
ListGroup MakeListGroup(QWidget* page, const char* groupName, const std::vector<ListColumn>& columns,
                        const char* listName)
{
    auto* layout = new QVBoxLayout(page);
    // list is created below, once the group exists to parent it.
    ListGroup parts{new QGroupBox(page), nullptr, new QHBoxLayout};
    parts.group->setObjectName(groupName);
    auto* inner = new QVBoxLayout(parts.group);
    parts.list = new CColumnList(columns, parts.group);
    parts.list->setObjectName(listName);
    inner->addWidget(parts.list);
    inner->addLayout(parts.buttons);
    layout->addWidget(parts.group);
    return parts;
}

// Shows a page's lines, each with its key as the item's data, and selects the page's row without telling it.
template <class Lines, class KeyOf>
void ShowLines(QListWidget* list, const Lines& lines, int selection, KeyOf keyOf,
               const std::function<QString(const std::string&)>& shown = {})
{
    // clear and setCurrentRow both emit currentRowChanged. Blocking the list keeps
    // PortsPageWidget's handler from calling Select and changing button states during the refill.
    QSignalBlocker block(list);
    list->clear();
    for (const auto& line : lines) {
        // The optional shown function reformats a line's text; without it, the text is used as it
        // is.
        auto* item = new QListWidgetItem(shown ? shown(line.text) : fw::ToQString(line.text), list);
        item->setData(Qt::UserRole, keyOf(line));
    }
    // A selection of -1 or past the end leaves no current row.
    list->setCurrentRow(selection);
}
} // namespace

// The first matching cast wins, and any other page type gets nullptr. A null widget is what
// EnterPage and LeavePage check for.
FramePageWidget* CreateFramePageWidget(CFramePage& page, QWidget* parent)
{
    if (auto* router = dynamic_cast<CLudrinRouter*>(&page)) return new RouterPageWidget(*router, parent);
    if (auto* identity = dynamic_cast<CHelmorRouter*>(&page)) return new HelmorRouterPageWidget(*identity, parent);
    if (auto* ports = dynamic_cast<CLudrinPortsDlg*>(&page)) return new PortsPageWidget(*ports, parent);
    if (auto* devices = dynamic_cast<CLudrinDevicesDlg*>(&page)) return new DevicesPageWidget(*devices, parent);
    return nullptr;
}

// --- router main page ---------------------------------------------------------------------------------------

RouterPageWidget::RouterPageWidget(CLudrinRouter& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("routerPage");
    auto* layout = new QVBoxLayout(this);
    auto* identity = new QGroupBox("Frame Configuration", this);
    auto* form = new QFormLayout(identity);
    // Part number and type code are only shown; Store never writes them back.
    m_partNumber = fw::MakeEdit(identity, "partNumberEdit");
    fw::SetReadOnly(m_partNumber);
    m_typeCode = fw::MakeEdit(identity, "frameTypeEdit");
    fw::SetReadOnly(m_typeCode);
    m_name = fw::MakeEdit(identity, "nameEdit", static_cast<int>(CLudrinRouter::kNameLength));
    m_description = fw::MakeEdit(identity, "descriptionEdit", static_cast<int>(CLudrinRouter::kDescriptionLength));
    m_address = HexEdit(identity, "addressEdit");
    m_splitCount = fw::MakeCombo(identity, "splitCountCombo");
    for (const char* text : kSplitTexts)
        m_splitCount->addItem(text);
    m_automatic = new QCheckBox("Automatic Settings", identity);
    m_automatic->setObjectName("automaticCheck");
    form->addRow("Part Number", m_partNumber);
    form->addRow("Frame Type", m_typeCode);
    form->addRow("Name", m_name);
    form->addRow("Description", m_description);
    form->addRow("Hemlin (Hex.)", m_address);
    form->addRow("Sub-divide Frame", m_splitCount);
    form->addRow(QString(), m_automatic);
    layout->addWidget(identity);

    auto* rows = new QGroupBox("Physical Frame / Control System", this);
    auto* grid = new QGridLayout(rows);
    const char* heads[] = {
        "Level",      "Name",       "Input Size", "Output Size",     "Input Min",       "Input Max",    "Output Min",
        "Output Max", "Source Min", "Source Max", "Destination Min", "Destination Max", "Control Level"};
    for (int c = 0; c < 13; ++c)
        grid->addWidget(new QLabel(heads[c], rows), 0, c);
    for (int k = 0; k < CLudrinRouter::kRows; ++k) {
        const QString n = QString::number(k + 1);
        RowControls row{};
        row.frameLevel = fw::MakeCombo(rows, "frameLevelCombo" + n);
        row.name = new QLineEdit(rows);
        row.name->setObjectName("splitNameEdit" + n);
        // A split's name is a single character.
        row.name->setMaxLength(1);
        grid->addWidget(row.frameLevel, k + 1, 0);
        grid->addWidget(row.name, k + 1, 1);
        for (int f = 0; f < 10; ++f) {
            row.numbers[static_cast<size_t>(f)] = NumberEdit(rows, QString(kRowFields[f].name) + "Edit" + n);
            if (kRowFields[f].readOnly) fw::SetReadOnly(row.numbers[static_cast<size_t>(f)]);
            grid->addWidget(row.numbers[static_cast<size_t>(f)], k + 1, f + 2);
            const int side = kRowFields[f].side;
            // Finishing an editable row edit makes the page recompute that row's input or output
            // side. k and side are captured by value so each slot keeps its own row.
            if (side != 0)
                connect(row.numbers[static_cast<size_t>(f)], &QLineEdit::editingFinished, this, [this, k, side] {
                    Rework([&] {
                        if (side == 1)
                            m_page.AdjustInputSide(k);
                        else
                            m_page.AdjustOutputSide(k);
                    });
                });
        }
        row.controlLevel = fw::MakeCombo(rows, "controlLevelCombo" + n);
        grid->addWidget(row.controlLevel, k + 1, 12);
        m_rows.push_back(row);
    }
    KeepRowsUnderHeads(grid);
    layout->addWidget(rows);
    layout->addStretch();

    // textEdited fires only for typing, not for Load's setText, so the page hears each keystroke
    // without a loading guard and outside Rework.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_page.OnNameChanged(fw::FromQString(text)); });
    // currentIndexChanged also fires on Load's setCurrentIndex, so this handler runs while
    // m_loading is set.
    connect(m_splitCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { Rework([&] { m_page.OnSplitCountChanged(index); }); });
}

void RouterPageWidget::Load()
{
    m_loading = true;
    m_name->setText(fw::ToQString(m_page.m_name));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_address->setText(Hex(m_page.m_address));
    m_address->setVisible(m_page.m_usesAddress != 0);
    m_partNumber->setText(fw::ToQString(m_page.m_partNumber));
    m_typeCode->setText(QString::number(m_page.m_typeCode));
    m_splitCount->setCurrentIndex(m_page.m_splitIndex);
    m_automatic->setChecked(m_page.m_automatic != 0);
    // The frame level names are fetched once, while the control level names are asked for again
    // for each row.
    const auto levels = m_page.FrameLevelNames();
    for (int k = 0; k < CLudrinRouter::kRows; ++k) {
        const RowControls& controls = m_rows[static_cast<size_t>(k)];
        const RouterSplitRow& row = m_page.m_rows[static_cast<size_t>(k)];
        // Both level boxes are refilled on every Load, so a change in the page's level names shows
        // up at once.
        controls.frameLevel->clear();
        for (const auto& name : levels)
            controls.frameLevel->addItem(fw::ToQString(name));
        controls.frameLevel->setCurrentIndex(row.frameLevel);
        controls.controlLevel->clear();
        for (const auto& name : m_page.ControlLevelNames())
            controls.controlLevel->addItem(fw::ToQString(name));
        controls.controlLevel->setCurrentIndex(row.controlLevel);
        controls.name->setText(fw::ToQString(row.name));
        for (int f = 0; f < 10; ++f)
            controls.numbers[static_cast<size_t>(f)]->setText(QString::number(row.*(kRowFields[f].member)));
        const bool shown = m_page.IsRowShown(k);
        // A row's frame level box stays hidden when the page has no levels, even if the row is
        // shown.
        controls.frameLevel->setVisible(shown && m_page.m_levelCount != 0);
        controls.name->setVisible(shown);
        controls.controlLevel->setVisible(shown);
        for (QLineEdit* edit : controls.numbers)
            edit->setVisible(shown);
    }
    m_loading = false;
}

void RouterPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_description = fw::FromQString(m_description->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_automatic = m_automatic->isChecked() ? 1 : 0;
    for (int k = 0; k < CLudrinRouter::kRows; ++k) {
        const RowControls& controls = m_rows[static_cast<size_t>(k)];
        RouterSplitRow& row = m_page.m_rows[static_cast<size_t>(k)];
        // An empty frame level box stores 0, while an empty control level box stores -1.
        row.frameLevel = controls.frameLevel->currentIndex() < 0 ? 0 : controls.frameLevel->currentIndex();
        row.controlLevel = controls.controlLevel->currentIndex();
        row.name = fw::FromQString(controls.name->text());
        for (int f = 0; f < 10; ++f)
            row.*(kRowFields[f].member) = Number(controls.numbers[static_cast<size_t>(f)]);
    }
}

// --- identity page ------------------------------------------------------------------------------------------

HelmorRouterPageWidget::HelmorRouterPageWidget(CHelmorRouter& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("identityPage");
    auto* form = new QFormLayout(this);
    m_partNumber = fw::MakeEdit(this, "partNumberEdit");
    // These two are disabled rather than read-only, unlike on the router page.
    m_partNumber->setEnabled(false);
    m_typeCode = fw::MakeEdit(this, "frameTypeEdit");
    m_typeCode->setEnabled(false);
    m_name = fw::MakeEdit(this, "nameEdit", static_cast<int>(CLudrinRouter::kNameLength));
    m_description = fw::MakeEdit(this, "descriptionEdit", static_cast<int>(CLudrinRouter::kDescriptionLength));
    m_address = HexEdit(this, "addressEdit");
    form->addRow("Part Number", m_partNumber);
    form->addRow("Frame Type", m_typeCode);
    form->addRow("Name", m_name);
    form->addRow("Description", m_description);
    form->addRow("Hemlin (Hex.)", m_address);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_page.OnNameChanged(fw::FromQString(text)); });
}

// No m_loading guard is needed here: the only handler is on textEdited, which setText does not
// emit.
void HelmorRouterPageWidget::Load()
{
    m_name->setText(fw::ToQString(m_page.m_name));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_address->setText(Hex(m_page.m_address));
    m_address->setVisible(m_page.m_usesAddress != 0);
    m_partNumber->setText(fw::ToQString(m_page.m_partNumber));
    m_typeCode->setText(QString::number(m_page.m_typeCode));
}

void HelmorRouterPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_description = fw::FromQString(m_description->text());
    // Part number and type code stay as the page has them.
    m_page.m_address = FromHex(m_address);
}

// --- port settings dialog -----------------------------------------------------------------------------------

PortSetupDialog::PortSetupDialog(CLudrinPortSetupDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
{
    FitToScreen(this);
    setObjectName("portSetupDialog");
    setWindowTitle("Port Settings");
    auto* form = new QFormLayout(this);
    m_interface = fw::MakeCombo(this, "interfaceCombo");
    m_protocol = fw::MakeCombo(this, "protocolCombo");
    form->addRow("Interface", m_interface);
    form->addRow("Protocol", m_protocol);

    m_serialBox = new QWidget(this);
    auto* serial = new QFormLayout(m_serialBox);
    m_baud = fw::MakeCombo(m_serialBox, "baudRateCombo");
    m_parity = fw::MakeCombo(m_serialBox, "parityCombo");
    m_dataBits = fw::MakeCombo(m_serialBox, "dataBitsCombo");
    m_stopBits = fw::MakeCombo(m_serialBox, "stopBitsCombo");
    m_rs232 = new QRadioButton("RS232", m_serialBox);
    m_rs232->setObjectName("rs232Radio");
    m_rs422 = new QRadioButton("RS422", m_serialBox);
    m_rs422->setObjectName("rs422Radio");
    serial->addRow("Baud Rate", m_baud);
    serial->addRow("Parity", m_parity);
    serial->addRow("Data bits", m_dataBits);
    serial->addRow("Stop bits", m_stopBits);
    auto* standard = new QHBoxLayout;
    standard->addWidget(m_rs232);
    standard->addWidget(m_rs422);
    serial->addRow("Standard", standard);
    form->addRow(m_serialBox);

    m_portBox = new QWidget(this);
    auto* network = new QFormLayout(m_portBox);
    m_port = NumberEdit(m_portBox, "portEdit");
    m_client = new QCheckBox("Is client", m_portBox);
    m_client->setObjectName("clientCheck");
    network->addRow("Port", m_port);
    network->addRow(QString(), m_client);
    form->addRow(m_portBox);
    m_addressLabel = new QLabel("Server IP", this);
    m_addressLabel->setObjectName("addressLabel");
    m_address = fw::MakeEdit(this, "addressEdit", 15);
    form->addRow(m_addressLabel, m_address);

    m_sourceOffset = NumberEdit(this, "sourceOffsetEdit");
    m_destOffset = NumberEdit(this, "destinationOffsetEdit");
    m_validStart = NumberEdit(this, "validStartEdit");
    m_validStop = NumberEdit(this, "validStopEdit");
    m_validLevels = fw::MakeEdit(this, "validLevelsEdit", 17);
    m_controlling = new QCheckBox("Controlling Protocol", this);
    m_controlling->setObjectName("controllingCheck");
    m_controllingLevels = fw::MakeEdit(this, "controllingLevelsEdit", 17);
    m_updates = new QCheckBox("Use updates as takes", this);
    m_updates->setObjectName("updatesAsTakesCheck");
    m_poll = new QCheckBox("Periodic Poll", this);
    m_poll->setObjectName("pollCheck");
    m_pollInterval = NumberEdit(this, "pollIntervalEdit");
    m_interrogate = new QCheckBox("Periodic Interrogate", this);
    m_interrogate->setObjectName("interrogateCheck");
    m_interrogateInterval = NumberEdit(this, "interrogateIntervalEdit");
    m_interrogateOnConnection = new QCheckBox("Interrogate routes on connection/startup", this);
    m_interrogateOnConnection->setObjectName("interrogateOnConnectionCheck");
    m_default = fw::MakeButton(this, "defaultButton", "Default");
    form->addRow("Source Offset", m_sourceOffset);
    form->addRow("Dest. Offset", m_destOffset);
    form->addRow("Valid Start", m_validStart);
    form->addRow("Valid Stop", m_validStop);
    form->addRow("Valid Levels", m_validLevels);
    form->addRow(QString(), m_controlling);
    form->addRow("Controlling Levels", m_controllingLevels);
    form->addRow(QString(), m_updates);
    form->addRow(m_poll, m_pollInterval);
    form->addRow(m_interrogate, m_interrogateInterval);
    form->addRow(QString(), m_interrogateOnConnection);
    form->addRow(QString(), m_default);
    auto* buttons = fw::OkCancelButtons(this);
    form->addRow(buttons);

    // The model prepares its state and the controls are filled before any handler is connected, so
    // the first Push calls none of them.
    m_dlg.OnInitDialog();
    Push();
    connect(m_interface, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Push clears and refills this box, emitting currentIndexChanged; the guard keeps that
        // from selecting again and recursing.
        if (m_pushing) return;
        // Pull saves the user's other edits first, since Push rewrites every control from m_dlg
        // after the model reacts.
        Pull();
        m_dlg.SelectInterface(index);
        Push();
    });
    connect(m_protocol, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_pushing) return;
        Pull();
        m_dlg.SelectProtocol(index);
        Push();
    });
    // toggled also fires on Push's setChecked, hence the same guard.
    connect(m_client, &QCheckBox::toggled, this, [this](bool on) {
        if (m_pushing) return;
        Pull();
        m_dlg.SetClient(on);
        Push();
    });
    // clicked comes only from the user, so no guard is needed.
    connect(m_default, &QPushButton::clicked, this, [this] {
        Pull();
        m_dlg.OnDefault();
        Push();
    });
}

void PortSetupDialog::Push()
{
    m_pushing = true;
    m_interface->clear();
    // Each interface item holds its code as data, while the model's m_interfaceIndex picks the
    // row.
    for (int code : m_dlg.OfferedInterfaces())
        m_interface->addItem(fw::ToQString(FormatLudrinInterfaceName(code)), code);
    m_interface->setCurrentIndex(m_dlg.m_interfaceIndex);
    FillChoices(m_protocol, m_dlg.m_protocols, m_dlg.m_protocolIndex);
    FillChoices(m_baud, CLudrinPortSetupDlg::BaudChoices(), m_dlg.m_baudIndex);
    FillChoices(m_parity, CLudrinPortSetupDlg::ParityChoices(), m_dlg.m_parityIndex);
    FillChoices(m_dataBits, CLudrinPortSetupDlg::DataBitChoices(), m_dlg.m_dataBitsIndex);
    FillChoices(m_stopBits, CLudrinPortSetupDlg::StopBitChoices(), m_dlg.m_stopBitsIndex);
    m_rs232->setChecked(m_dlg.m_standard == 0);
    m_rs422->setChecked(m_dlg.m_standard == 1);
    m_port->setText(QString::number(m_dlg.m_port));
    m_client->setChecked(m_dlg.m_isClient);
    m_address->setText(fw::ToQString(m_dlg.m_address));
    m_sourceOffset->setText(QString::number(m_dlg.m_sourceOffset));
    m_destOffset->setText(QString::number(m_dlg.m_destinationOffset));
    m_validStart->setText(QString::number(m_dlg.m_validStart));
    m_validStop->setText(QString::number(m_dlg.m_validStop));
    m_validLevels->setText(fw::ToQString(m_dlg.m_validLevels));
    m_controlling->setChecked(m_dlg.m_controlling);
    m_controllingLevels->setText(fw::ToQString(m_dlg.m_controllingLevels));
    m_updates->setChecked(m_dlg.m_updatesAsTakes);
    m_poll->setChecked(m_dlg.m_periodicPoll);
    m_pollInterval->setText(QString::number(m_dlg.m_pollInterval));
    m_interrogate->setChecked(m_dlg.m_periodicInterrogate);
    m_interrogateInterval->setText(QString::number(m_dlg.m_interrogateInterval));
    m_interrogateOnConnection->setChecked(m_dlg.m_interrogateOnConnection);

    // Visibility and enabled states are set last, from the model's flags, after all values are in
    // place.
    m_serialBox->setVisible(m_dlg.m_serialShown);
    m_portBox->setVisible(m_dlg.m_portShown);
    m_client->setVisible(m_dlg.m_clientShown);
    m_addressLabel->setVisible(m_dlg.m_addressShown);
    m_address->setVisible(m_dlg.m_addressShown);
    m_addressLabel->setText(fw::ToQString(m_dlg.m_addressLabel));
    m_poll->setText(fw::ToQString(m_dlg.m_pollLabel));
    // The offsets, valid range and valid levels share one enabled flag.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_sourceOffset, m_destOffset, m_validStart, m_validStop, m_validLevels})
        w->setEnabled(m_dlg.m_settingsEnabled);
    m_controlling->setEnabled(m_dlg.m_controllingEnabled);
    m_controllingLevels->setEnabled(m_dlg.m_controllingLevelsEnabled);
    m_updates->setEnabled(m_dlg.m_updatesEnabled);
    m_default->setEnabled(m_dlg.m_defaultEnabled);
    // Each interval edit follows its check's enabled flag, and the interrogate-on-connection check
    // follows the interrogate flag.
    m_poll->setEnabled(m_dlg.m_pollEnabled);
    m_pollInterval->setEnabled(m_dlg.m_pollEnabled);
    m_interrogate->setEnabled(m_dlg.m_interrogateEnabled);
    m_interrogateInterval->setEnabled(m_dlg.m_interrogateEnabled);
    m_interrogateOnConnection->setEnabled(m_dlg.m_interrogateEnabled);
    m_pushing = false;
}

void PortSetupDialog::Pull()
{
    // Interface and protocol are not read here; the model learns them through SelectInterface and
    // SelectProtocol.
    m_dlg.m_baudIndex = m_baud->currentIndex();
    m_dlg.m_parityIndex = m_parity->currentIndex();
    m_dlg.m_dataBitsIndex = m_dataBits->currentIndex();
    m_dlg.m_stopBitsIndex = m_stopBits->currentIndex();
    // Any state other than RS422 being checked stores 0.
    m_dlg.m_standard = m_rs422->isChecked() ? 1 : 0;
    m_dlg.m_port = Number(m_port);
    m_dlg.m_isClient = m_client->isChecked();
    m_dlg.m_address = fw::FromQString(m_address->text());
    m_dlg.m_sourceOffset = Number(m_sourceOffset);
    m_dlg.m_destinationOffset = Number(m_destOffset);
    m_dlg.m_validStart = Number(m_validStart);
    m_dlg.m_validStop = Number(m_validStop);
    m_dlg.m_validLevels = fw::FromQString(m_validLevels->text());
    m_dlg.m_controlling = m_controlling->isChecked();
    m_dlg.m_controllingLevels = fw::FromQString(m_controllingLevels->text());
    m_dlg.m_updatesAsTakes = m_updates->isChecked();
    m_dlg.m_periodicPoll = m_poll->isChecked();
    m_dlg.m_pollInterval = Number(m_pollInterval);
    m_dlg.m_periodicInterrogate = m_interrogate->isChecked();
    m_dlg.m_interrogateInterval = Number(m_interrogateInterval);
    m_dlg.m_interrogateOnConnection = m_interrogateOnConnection->isChecked();
}

void PortSetupDialog::accept()
{
    Pull();
    // The dialog stays open when OnOK refuses, and the user's values remain in the controls.
    if (m_dlg.OnOK()) QDialog::accept();
}

// --- port setup page ----------------------------------------------------------------------------------------

PortsPageWidget::PortsPageWidget(CLudrinPortsDlg& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("portsPage");
    // A line holds the port, its protocol and its settings: one head over each.
    const ListGroup parts =
        MakeListGroup(this, "portsGroup", {{"Port", 10}, {"Protocol", 24}, {"Settings", 24}}, "portList");
    m_group = parts.group;
    m_list = parts.list;
    m_add = fw::MakeButton(m_group, "addButton", "&Add");
    m_edit = fw::MakeButton(m_group, "editButton", "&Edit");
    m_remove = fw::MakeButton(m_group, "removeButton", "&Remove");
    parts.buttons->addWidget(m_add);
    parts.buttons->addWidget(m_edit);
    parts.buttons->addWidget(m_remove);
    // Runs the port dialog modally on the model the page hands over and reports whether it was
    // accepted. OnAdd and OnEdit receive it as their callback.
    auto run = [this](CLudrinPortSetupDlg& dlg) {
        PortSetupDialog window(dlg, this);
        return window.exec() == QDialog::Accepted;
    };
    connect(m_add, &QPushButton::clicked, this, [this, run] { Rework([&] { m_page.OnAdd(run); }); });
    auto edit = [this, run] { Rework([&] { m_page.OnEdit(run); }); };
    connect(m_edit, &QPushButton::clicked, this, edit);
    // Double-clicking a line does the same as Edit.
    connect(m_list, &QListWidget::itemDoubleClicked, this, edit);
    connect(m_remove, &QPushButton::clicked, this, [this] { Rework([&] { m_page.OnRemove(); }); });
    // Keeps the page's selection in step with the list. With no current row (-1), Edit and Remove
    // are disabled.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_page.Select(row);
        m_edit->setEnabled(row >= 0);
        m_remove->setEnabled(row >= 0);
    });
}

void PortsPageWidget::Load()
{
    // Each item's data is the line's index.
    ShowLines(m_list, m_page.Lines(), m_page.Selection(), [](const auto& line) { return line.index; });
    m_add->setEnabled(m_page.AddEnabled());
    m_edit->setEnabled(m_page.EditEnabled());
    m_remove->setEnabled(m_page.EditEnabled());
    m_group->setTitle(fw::ToQString(m_page.GroupText()));
}

void PortsPageWidget::Store()
{
    // Only the selection is stored; all other changes reach the page through its handlers.
    m_page.Select(m_list->currentRow());
}

// --- device binding dialog and page -------------------------------------------------------------------------

DeviceBindDialog::DeviceBindDialog(CLudrinDeviceBindDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
{
    FitToScreen(this);
    setObjectName("deviceBindDialog");
    setWindowTitle("Device Binding");
    auto* layout = new QVBoxLayout(this);
    auto* deviceGroup = new QGroupBox("Device", this);
    auto* deviceLayout = new QVBoxLayout(deviceGroup);
    m_devices = new QListWidget(deviceGroup);
    m_devices->setObjectName("deviceList");
    deviceLayout->addWidget(m_devices);
    layout->addWidget(deviceGroup);
    auto* bindGroup = new QGroupBox("Port/Protocol Binding", this);
    auto* form = new QFormLayout(bindGroup);
    m_toInterface = new QRadioButton("Bind to interface", bindGroup);
    m_toInterface->setObjectName("bindInterfaceRadio");
    m_toProtocol = new QRadioButton("Bind to protocol", bindGroup);
    m_toProtocol->setObjectName("bindProtocolRadio");
    m_interfaces = fw::MakeCombo(bindGroup, "interfaceCombo");
    m_protocols = fw::MakeCombo(bindGroup, "protocolCombo");
    form->addRow(m_toInterface, m_interfaces);
    form->addRow(m_toProtocol, m_protocols);
    layout->addWidget(bindGroup);
    auto* buttons = fw::OkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setText("Ok");
    layout->addWidget(buttons);

    // The model is prepared before its device, interface and protocol lists are read.
    m_dlg.OnInitDialog();
    for (const auto& device : m_dlg.Devices())
        new QListWidgetItem(fw::ToQString(device.text), m_devices);
    for (const auto& choice : m_dlg.Interfaces())
        m_interfaces->addItem(fw::ToQString(choice.text));
    for (const auto& protocol : m_dlg.Protocols())
        m_protocols->addItem(fw::ToQString(protocol.text), protocol.value);
    // Checked before the toggled handler is connected, so Update is called by hand once.
    m_toInterface->setChecked(true);
    Update();
    connect(m_devices, &QListWidget::currentRowChanged, this, [this](int) { Update(); });
    // Both radios share bindGroup as parent and so are auto-exclusive. Choosing Bind to protocol
    // unchecks m_toInterface, which emits toggled too, so one connection covers both.
    connect(m_toInterface, &QRadioButton::toggled, this, [this](bool) { Update(); });
}

void DeviceBindDialog::Update()
{
    // Tells the model the current device row and bind mode first, so the enabled flags read below
    // reflect them.
    m_dlg.SelectDevice(m_devices->currentRow());
    m_dlg.SetBindToInterface(m_toInterface->isChecked());
    m_toInterface->setEnabled(m_dlg.RadiosEnabled());
    m_toProtocol->setEnabled(m_dlg.RadiosEnabled());
    m_interfaces->setEnabled(m_dlg.InterfaceComboEnabled());
    m_protocols->setEnabled(m_dlg.ProtocolComboEnabled());
}

void DeviceBindDialog::accept()
{
    // Update runs again so the model has the final device and mode before the box indexes are
    // copied.
    Update();
    m_dlg.m_interfaceIndex = m_interfaces->currentIndex();
    m_dlg.m_protocolIndex = m_protocols->currentIndex();
    m_dlg.OnOK();
    // Unlike PortSetupDialog::accept, this closes whatever OnOK does.
    QDialog::accept();
}

DevicesPageWidget::DevicesPageWidget(CLudrinDevicesDlg& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("devicesPage");
    const ListGroup parts =
        MakeListGroup(this, "devicesGroup", {{"Id", 4}, {"Type", 14}, {"Name", 21}, {"Bound to", 16}}, "deviceList");
    m_group = parts.group;
    m_list = parts.list;
    m_add = fw::MakeButton(m_group, "addButton", "&Add");
    m_remove = fw::MakeButton(m_group, "removeButton", "&Remove");
    parts.buttons->addWidget(m_add);
    parts.buttons->addWidget(m_remove);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Stores the selection before OnAdd runs the binding dialog, and reloads the list
        // afterwards. Store and Load are called directly rather than through Rework.
        Store();
        m_page.OnAdd([this](CLudrinDeviceBindDlg& dlg) {
            DeviceBindDialog window(dlg, this);
            return window.exec() == QDialog::Accepted;
        });
        Load();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { Rework([&] { m_page.OnRemove(); }); });
}

void DevicesPageWidget::Load()
{
    // A device's description is its type and its name, four blanks apart: each is shown under its own head.
    const auto columns = [](const std::string& text) {
        // Only the first run of four blanks becomes a tab: "Mixer    Desk A" becomes Mixer, a tab,
        // then Desk A, while text without such a gap is shown unchanged.
        QString shown = fw::ToQString(text);
        const qsizetype gap = shown.indexOf(QStringLiteral("    "));
        if (gap >= 0) shown.replace(gap, 4, QLatin1Char('\t'));
        return shown;
    };
    // Items carry the device id as their data.
    const auto idOf = [](const auto& line) { return line.deviceId; };
    ShowLines(m_list, m_page.Lines(), m_page.Selection(), idOf, columns);
    m_group->setTitle(fw::ToQString(m_page.GroupText()));
}

void DevicesPageWidget::Store()
{
    m_page.Select(m_list->currentRow());
}

// --- sheet --------------------------------------------------------------------------------------------------

PageSheetDialog::PageSheetDialog(const std::vector<CFramePage*>& pages, const QString& caption,
                                 const QString& objectName, WidgetMaker makeWidget, QWidget* parent)
    : LazySheet(caption, objectName, parent), m_pages(pages), m_makeWidget(std::move(makeWidget))
{
    FitToScreen(this);
    // Tab captions come from the pages in the order given.
    QStringList captions;
    for (const CFramePage* page : m_pages)
        captions << page->Caption();
    Start(captions);
}

QWidget* PageSheetDialog::MakePage(int index, QWidget* tabs)
{
    CFramePage* page = m_pages[static_cast<size_t>(index)];
    // Opens the page just before its widget is made from it. With no maker there is no widget, and
    // nullptr is returned.
    page->Open();
    return m_makeWidget ? m_makeWidget(*page, tabs) : nullptr;
}

void PageSheetDialog::EnterPage(int, QWidget* widget)
{
    // Load runs on each entry so the widget shows the page as it is now, and GrowToContents is
    // then applied to the sheet.
    if (widget) static_cast<FramePageWidget*>(widget)->Load();
    GrowToContents(this);
}

bool PageSheetDialog::LeavePage(int index, QWidget* widget)
{
    auto* page = static_cast<FramePageWidget*>(widget);
    // Store comes before OnKillActive so the page judges the values now in the controls.
    if (page) page->Store();
    const bool ok = m_pages[static_cast<size_t>(index)]->OnKillActive();
    // A refused page shows what it proposes (the first free address, for one).
    if (page) page->Load();
    // The page's verdict is returned; the widget has been reloaded either way.
    return ok;
}

} // namespace frames
