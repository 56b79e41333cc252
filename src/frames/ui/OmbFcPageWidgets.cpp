/*
 * Builds the two OMB frame-controller pages, general setup and slots, over COmbFcGeneralSetupDlg
 * and COmbFcFrameSetupDlg. Each Load copies the page's fields into the controls with m_loading
 * set, and each Store copies them back; most user actions run the page's handler inside Rework.
 * The general page keeps sixteen address edits in one array: 0 to 3 are top addresses, 4 to 7
 * bottom addresses, 8 to 11 top multicast and 12 to 15 bottom multicast. Only the first twelve are
 * written back. The slots page shows a slot grid, and its cells reach the page one cell at a time
 * as they are edited.
 */
#include "frames/ui/OmbFcPageWidgets.h"

#include "families/ui/KryDialogs.h"
#include "frames/OmbFcFrameSetupDlg.h"
#include "frames/OmbFcGeneralSetupDlg.h"
#include "frames/ui/OmbTimingPlaneGridDlg.h"
#include "frames/ui/PageControls.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "framework/ui/WidgetMakers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <cstdio>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

using namespace frames::page_controls;

namespace {
// An address control: four dotted parts; the page keeps them as "%03d.%03d.%03d.%03d".
QLineEdit* AddressEdit(QWidget* parent, const QString& name)
{
    QLineEdit* edit = fw::MakeEdit(parent, name);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(R"(^\d{0,3}\.\d{0,3}\.\d{0,3}\.\d{0,3}$|^\d{0,3}(\.\d{0,3}){0,3}$)"), edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

std::string Padded(const QString& text)
{
    std::array<int, 4> parts{};
    const QStringList pieces = text.split('.');
    for (int i = 0; i < 4; ++i)
        parts[static_cast<size_t>(i)] = i < pieces.size() ? std::min(pieces[i].toInt(), 255) : 0;
    char out[32];
    std::snprintf(out, sizeof out, "%03d.%03d.%03d.%03d", parts[0], parts[1], parts[2], parts[3]);
    return out;
}

// Gives the combo's index, or fallback when nothing is selected and the index is -1.
int Selected(const QComboBox* box, int fallback)
{
    return box->currentIndex() >= 0 ? box->currentIndex() : fallback;
}

// An index outside the combo's range clears the selection instead of keeping the old one.
void Select(QComboBox* box, int item)
{
    box->setCurrentIndex(item >= 0 && item < box->count() ? item : -1);
}
} // namespace

// --- OMB General --------------------------------------------------------------------------------------------

OmbFcGeneralPageWidget::OmbFcGeneralPageWidget(COmbFcGeneralSetupDlg& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("ombGeneralPage");
    auto* layout = new QGridLayout(this);

    auto* router = new QGroupBox("Router", this);
    auto* r = new QFormLayout(router);
    m_chassis = fw::MakeEdit(router, "chassisCountEdit");
    // The validators limit the typed counts to 0–99 chassis and 0–9 controllers.
    m_chassis->setValidator(new QIntValidator(0, 99, m_chassis));
    m_controllers = fw::MakeEdit(router, "controllerCountEdit");
    m_controllers->setValidator(new QIntValidator(0, 9, m_controllers));
    m_redundancy = fw::MakeCombo(router, "redundancyCombo", {"No", "Yes-Manual", "Yes-Automatic"});
    m_equalisation = fw::MakeCombo(router, "equalisationCombo", {"Off", "On"});
    m_reclocking = fw::MakeCombo(router, "reclockingCombo", {"On", "Off"});
    m_bypass = fw::MakeCombo(router, "bypassCombo", {"Off", "On"});
    m_slewRate = fw::MakeCombo(router, "slewRateCombo", {"HD", "SD", "Auto"});
    r->addRow("Number of Chassis", m_chassis);
    r->addRow("Number of Vanmor", m_controllers);
    r->addRow("Crosspoint Redundancy", m_redundancy);
    r->addRow("Input Equalisation", m_equalisation);
    r->addRow("Output Reclocking", m_reclocking);
    r->addRow("Auto Reclocker Bypass", m_bypass);
    r->addRow("Output Slew Rate", m_slewRate);
    layout->addWidget(router, 0, 0);

    auto* planes = new QGroupBox("Timing Planes", this);
    auto* t = new QFormLayout(planes);
    // Combo index 0 is plane "1". m_shownPlane and m_defaultPlane are indices.
    m_plane = fw::MakeCombo(planes, "timingPlaneCombo", {"1", "2", "3", "4"});
    m_reference = fw::MakeCombo(planes, "referenceCombo", {"50Hz", "59.94Hz"});
    m_switchPoint = fw::MakeCombo(planes, "switchPointCombo", {"Frame", "Field"});
    // The switch point cannot be changed here. Store writes back whatever index Load selected.
    m_switchPoint->setEnabled(false);
    QStringList offsets;
    for (const char* name : COmbFcGeneralSetupDlg::kOffsetNames)
        offsets << name;
    m_offset = fw::MakeCombo(planes, "switchPointOffsetCombo", offsets);
    m_manualOffset = RangeEdit(planes, "manualOffsetEdit", 10, 20000);
    m_defaultPlane = fw::MakeCombo(planes, "defaultTimingPlaneCombo", {"1", "2", "3", "4"});
    t->addRow("Timing Plane Selection", m_plane);
    t->addRow("Reference", m_reference);
    t->addRow("Switch Point", m_switchPoint);
    t->addRow("Switch Point Offset", m_offset);
    t->addRow("Manual Offset", m_manualOffset);
    t->addRow("Default Timing Plane", m_defaultPlane);
    auto* inputTp = fw::MakeButton(planes, "setInputTpButton", "Set InputTp");
    auto* outputTp = fw::MakeButton(planes, "setOutputTpButton", "Set Output Tp");
    auto* grids = new QHBoxLayout;
    grids->addWidget(inputTp);
    grids->addWidget(outputTp);
    t->addRow(grids);
    layout->addWidget(planes, 0, 1);

    auto* network = new QGroupBox("System Controllers", this);
    auto* n = new QGridLayout(network);
    const char* rows[4] = {"IP A", "IP B", "IP C", "IP D"};
    n->addWidget(new QLabel("Top Vanmor", network), 0, 1);
    // Kept as a member so Load can grey out the bottom column's heading together with its edits.
    m_bottomLabel = new QLabel("Bottom Vanmor", network);
    n->addWidget(m_bottomLabel, 0, 2);
    for (int i = 0; i < 4; ++i) {
        n->addWidget(new QLabel(rows[i], network), i + 1, 0);
        m_addresses[static_cast<size_t>(i)] = AddressEdit(network, QString("topAddress%1Edit").arg(i));
        // Index i holds row i's top address and i + 4 its bottom address. For example, row "IP C"
        // (i = 2) uses indices 2 and 6.
        m_addresses[static_cast<size_t>(i + 4)] = AddressEdit(network, QString("bottomAddress%1Edit").arg(i));
        n->addWidget(m_addresses[static_cast<size_t>(i)], i + 1, 1);
        n->addWidget(m_addresses[static_cast<size_t>(i + 4)], i + 1, 2);
    }
    m_multicast = fw::MakeCheck(network, "enableMulticastCheck", "Enable Multicast");
    n->addWidget(m_multicast, 5, 0, 1, 3);
    const char* multicastRows[4] = {"Control Redundant", "Control Main", "I/O Redundant", "I/O Main"};
    for (int i = 0; i < 4; ++i) {
        n->addWidget(new QLabel(multicastRows[i], network), i + 6, 0);
        m_addresses[static_cast<size_t>(i + 8)] = AddressEdit(network, QString("topMulticast%1Edit").arg(i));
        m_addresses[static_cast<size_t>(i + 12)] = AddressEdit(network, QString("bottomMulticast%1Edit").arg(i));
        // The bottom multicast edits, indices 12 to 15, are only displayed: they stay disabled and
        // Store skips them.
        m_addresses[static_cast<size_t>(i + 12)]->setEnabled(false);
        n->addWidget(m_addresses[static_cast<size_t>(i + 8)], i + 6, 1);
        n->addWidget(m_addresses[static_cast<size_t>(i + 12)], i + 6, 2);
    }
    auto* snmp = fw::MakeButton(network, "addSnmpDeviceButton", "Add SNMP Device");
    auto* info = fw::MakeButton(network, "networkInformationButton", "SC Network Information");
    n->addWidget(snmp, 10, 1);
    n->addWidget(info, 10, 2);
    layout->addWidget(network, 1, 0, 1, 2);

    // act wraps a handler so the signal runs it inside Rework. The signal's own arguments are
    // dropped, so the handlers read the control instead.
    auto act = [this](auto&& handler) { return [this, handler] { Rework([&] { handler(); }); }; };
    connect(m_plane, &QComboBox::currentIndexChanged, this, [this](int plane) {
        // Load's Select and the reset below raise this signal too, and m_loading makes those
        // re-entries return at once.
        if (m_loading) return;
        m_loading = true;
        m_plane->setCurrentIndex(m_page.m_shownPlane); // Store reads the plane that was shown
        m_loading = false;
        // Store saves the previously shown plane's fields, the page switches to the new plane, and
        // Load shows it. For example, going from index 0 to 2 saves plane 1's values first.
        Store();
        m_page.OnPlaneSelected(plane);
        Load();
    });
    connect(m_offset, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnOffsetChanged(m_offset->currentIndex()); }));
    connect(m_chassis, &QLineEdit::editingFinished, this, act([this] { m_page.OnChassisKillFocus(); }));
    connect(m_controllers, &QLineEdit::editingFinished, this, act([this] { m_page.OnControllersKillFocus(); }));
    connect(m_multicast, &QCheckBox::clicked, this,
            act([this] { m_page.OnEnableMulticast(m_multicast->isChecked()); }));
    for (int i = 0; i < 12; ++i) {
        QLineEdit* edit = m_addresses[static_cast<size_t>(i)];
        connect(edit, &QLineEdit::editingFinished, this,
                act([this, i, edit] { m_page.OnAddressChanged(i, Padded(edit->text())); }));
    }
    // Store first puts the controls' values into the page before the page runs the dialog through
    // RunOnCopy. The callback returns true only when the dialog was accepted.
    auto runGrid = [this](bool inputs) {
        Store();
        m_page.RunOnCopy([this, inputs](CFrame& frame) {
            OmbTimingPlaneGridDlg dialog(frame, inputs, this);
            return dialog.exec() == QDialog::Accepted;
        });
    };
    // runGrid is captured by value into each slot. true opens the input timing-plane grid and
    // false the output one.
    connect(inputTp, &QPushButton::clicked, this, [runGrid] { runGrid(true); });
    connect(outputTp, &QPushButton::clicked, this, [runGrid] { runGrid(false); });
    connect(info, &QPushButton::clicked, this,
            [] { fw::MessageBox(COmbFcGeneralSetupDlg::kNetworkInformation, fw::Buttons::Ok, fw::Icon::Information); });
    // The SNMP device dialog follows the same order as the timing grids: Store first, then
    // RunOnCopy with the accepted result.
    connect(snmp, &QPushButton::clicked, this, [this] {
        Store();
        m_page.RunOnCopy([this](CFrame& frame) {
            CKRYSnmpDevice dialog(frame, this);
            return dialog.exec() == QDialog::Accepted;
        });
    });
}

void OmbFcGeneralPageWidget::Load()
{
    m_loading = true;
    COmbFcGeneralSetupDlg& p = m_page;
    // The page's controller-count handler runs before its fields are read, so the controls show
    // the values as they stand after that handler.
    p.OnControllersKillFocus();
    m_chassis->setText(fw::ToQString(p.m_chassisText));
    m_controllers->setText(fw::ToQString(p.m_controllersText));
    Select(m_redundancy, p.m_xptRedundancy);
    Select(m_equalisation, p.m_ipEq);
    Select(m_reclocking, p.m_opReclocker);
    Select(m_bypass, p.m_opAutoBypass);
    Select(m_slewRate, p.m_opSlewRate);
    Select(m_plane, p.m_shownPlane);
    Select(m_reference, p.m_reference);
    Select(m_switchPoint, p.m_switchPoint);
    Select(m_offset, p.m_offsetItem);
    m_manualOffset->setText(QString::number(p.m_manualOffset));
    // Manual offset and reference are editable only in manual mode, and Store likewise writes the
    // offset only then.
    m_manualOffset->setEnabled(p.IsManual());
    m_reference->setEnabled(p.IsManual());
    Select(m_defaultPlane, p.m_defaultPlane);
    m_multicast->setChecked(p.m_enableMulticast);
    // All sixteen addresses are shown, including the bottom multicast ones that Store does not
    // write back.
    for (int i = 0; i < 16; ++i)
        m_addresses[static_cast<size_t>(i)]->setText(fw::ToQString(p.Address(i)));
    const bool bottom = p.IsBottomEnabled();
    m_bottomLabel->setEnabled(bottom);
    // The bottom controller addresses 4–7 follow IsBottomEnabled, and the top multicast addresses
    // 8–11 follow the multicast tick.
    for (int i = 4; i < 8; ++i)
        m_addresses[static_cast<size_t>(i)]->setEnabled(bottom);
    for (int i = 8; i < 12; ++i)
        m_addresses[static_cast<size_t>(i)]->setEnabled(p.m_enableMulticast);
    m_loading = false;
}

void OmbFcGeneralPageWidget::Store()
{
    COmbFcGeneralSetupDlg& p = m_page;
    p.m_chassisText = fw::FromQString(m_chassis->text());
    p.m_controllersText = fw::FromQString(m_controllers->text());
    // Fallbacks apply when a combo has no selection. Redundancy falls back to index 2
    // ("Yes-Automatic") and most others to 0, while reference and switch point keep the page's
    // value.
    p.m_xptRedundancy = Selected(m_redundancy, 2);
    p.m_ipEq = Selected(m_equalisation, 0);
    p.m_opReclocker = Selected(m_reclocking, 0);
    p.m_opAutoBypass = Selected(m_bypass, 0);
    p.m_opSlewRate = Selected(m_slewRate, 0);
    p.m_reference = Selected(m_reference, p.m_reference);
    p.m_switchPoint = Selected(m_switchPoint, p.m_switchPoint);
    // Outside manual mode the edit is disabled and the stored offset stays unchanged.
    if (p.IsManual()) p.m_manualOffset = Number(m_manualOffset);
    p.m_defaultPlane = Selected(m_defaultPlane, 0);
    // The addresses pass through OnAddressChanged as typed edits do, so each one is padded.
    // Indices 12–15 are skipped.
    for (int i = 0; i < 12; ++i)
        p.OnAddressChanged(i, Padded(m_addresses[static_cast<size_t>(i)]->text()));
}

// --- OMB Slots ----------------------------------------------------------------------------------------------

OmbFcSlotsPageWidget::OmbFcSlotsPageWidget(COmbFcFrameSetupDlg& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("ombSlotsPage");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_subFrame = fw::MakeCombo(this, "frameNumberCombo");
    m_caption = new QLabel(this);
    m_caption->setObjectName("frameCaption");
    top->addWidget(new QLabel("Frame No.", this));
    top->addWidget(m_subFrame);
    top->addWidget(m_caption);
    top->addStretch();
    layout->addLayout(top);

    // The page's column 0 is the row header, so the grid has kColumns - 1 columns. Page column c
    // is grid column c - 1 and slot s is grid row s - 1, while page row 0 supplies the column
    // headings.
    m_grid = new QTableWidget(COmbFcFrameSetupDlg::kSlots, COmbFcFrameSetupDlg::kColumns - 1, this);
    m_grid->setObjectName("slotGrid");
    QStringList heads, rows;
    for (int c = 1; c < COmbFcFrameSetupDlg::kColumns; ++c)
        heads << fw::ToQString(m_page.CellText(0, c));
    m_grid->setHorizontalHeaderLabels(heads);
    // Widths are set for the first six grid columns only.
    const int widths[6] = {150, 75, 50, 50, 120, 120};
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setMinimumHeight(200);
    layout->addWidget(m_grid, 1);

    auto* fill = new QGroupBox("Set Range", this);
    auto* f = new QGridLayout(fill);
    m_useCard = fw::MakeCheck(fill, "useCardCheck", "Card Type");
    m_useInputs = fw::MakeCheck(fill, "useInputsCheck", "Inputs");
    m_useOutputs = fw::MakeCheck(fill, "useOutputsCheck", "Outputs");
    m_useAddressM = fw::MakeCheck(fill, "useAddressMCheck", "Start Ip AddressM");
    m_useAddressR = fw::MakeCheck(fill, "useAddressRCheck", "Start Ip AddressR");
    m_card = fw::MakeCombo(fill, "cardCombo");
    // Each card item keeps its code as item data. Load finds the item by m_fillCard, and the card
    // handler reads currentData.
    for (const OmbCardChoice& c : OmbCardChoices())
        m_card->addItem(c.name, c.code);
    m_inputs = fw::MakeEdit(fill, "inputsEdit");
    m_outputs = fw::MakeEdit(fill, "outputsEdit");
    m_addressM = fw::MakeEdit(fill, "startAddressMEdit");
    m_addressR = fw::MakeEdit(fill, "startAddressREdit");
    m_from = fw::MakeEdit(fill, "fromSlotEdit");
    m_to = fw::MakeEdit(fill, "toSlotEdit");
    auto* set = fw::MakeButton(fill, "setButton", "Set");
    f->addWidget(m_useCard, 0, 0);
    f->addWidget(m_card, 0, 1);
    f->addWidget(m_useInputs, 1, 0);
    f->addWidget(m_inputs, 1, 1);
    f->addWidget(m_useOutputs, 2, 0);
    f->addWidget(m_outputs, 2, 1);
    f->addWidget(m_useAddressM, 0, 2);
    f->addWidget(m_addressM, 0, 3);
    f->addWidget(m_useAddressR, 1, 2);
    f->addWidget(m_addressR, 1, 3);
    f->addWidget(new QLabel("From Slot", fill), 2, 2);
    f->addWidget(m_from, 2, 3);
    f->addWidget(new QLabel("To Slot", fill), 3, 2);
    f->addWidget(m_to, 3, 3);
    f->addWidget(set, 3, 1);
    layout->addWidget(fill);

    auto* multicast = new QHBoxLayout;
    m_multicastLabel = new QLabel("Multicast IPs", this);
    m_mainLabel = new QLabel("IP A (IO Network Main)", this);
    m_redundantLabel = new QLabel(" IP B (IO Network Redundant)", this);
    m_main = fw::MakeEdit(this, "multicastMainEdit");
    m_main->setEnabled(false);
    m_redundant = fw::MakeEdit(this, "multicastRedundantEdit");
    m_redundant->setEnabled(false);
    multicast->addWidget(m_multicastLabel);
    multicast->addWidget(m_mainLabel);
    multicast->addWidget(m_main);
    multicast->addWidget(m_redundantLabel);
    multicast->addWidget(m_redundant);
    layout->addLayout(multicast);

    auto act = [this](auto&& handler) { return [this, handler] { Rework([&] { handler(); }); }; };
    connect(m_subFrame, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnSubFrameChanged(m_subFrame->currentData().toInt()); }));
    connect(m_card, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnCardChosen(m_card->currentData().toInt()); }));
    // Every tick runs through Rework, but only ticking Card Type also calls the page.
    for (QCheckBox* box : {m_useCard, m_useInputs, m_useOutputs, m_useAddressM, m_useAddressR})
        connect(box, &QCheckBox::clicked, this, act([this, box] {
                    // Ticking "Card Type" shows the card of the shown sub-frame's first slot.
                    if (box == m_useCard && m_useCard->isChecked())
                        m_page.OnCardChosen(m_page.Slot(m_page.ShownSubFrame(), 0).m_cardType);
                }));
    connect(set, &QPushButton::clicked, this, act([this] { m_page.OnSet(); }));
    // Cell edits go to OnCellChanged directly, not through Rework.
    connect(m_grid, &QTableWidget::itemChanged, this, &OmbFcSlotsPageWidget::OnCellChanged);
}

// Row headings come from page column 0 and the cells from columns 1 onward. Items are created on
// the first fill and reused after that. Load sets m_loading around this call because setText
// raises itemChanged.
void OmbFcSlotsPageWidget::FillGrid()
{
    QStringList rows;
    for (int s = 1; s <= COmbFcFrameSetupDlg::kSlots; ++s) {
        rows << fw::ToQString(m_page.CellText(s, 0));
        for (int c = 1; c < COmbFcFrameSetupDlg::kColumns; ++c) {
            auto* item = m_grid->item(s - 1, c - 1);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(s - 1, c - 1, item);
            }
            item->setText(fw::ToQString(m_page.CellText(s, c)));
        }
    }
    m_grid->setVerticalHeaderLabels(rows);
}

void OmbFcSlotsPageWidget::OnCellChanged(QTableWidgetItem* item)
{
    // m_loading also stops the setText below from re-entering this slot.
    if (m_loading || !item) return;
    // Grid indices are 0-based and the page's are 1-based, so grid cell (0,0) edits page slot 1,
    // column 1.
    m_page.EditCell(item->row() + 1, item->column() + 1, fw::FromQString(item->text()));
    // A refused edit shows the old text again; an accepted one its stored form.
    m_loading = true;
    item->setText(fw::ToQString(m_page.CellText(item->row() + 1, item->column() + 1)));
    m_loading = false;
}

void OmbFcSlotsPageWidget::Load()
{
    m_loading = true;
    COmbFcFrameSetupDlg& p = m_page;
    // The sub-frame list is rebuilt when OnSetActive returns true or the combo is empty, with one
    // entry per chassis. For example, 3 chassis give "01", "02" and "03" with data 0, 1 and 2.
    // Otherwise the current choice is kept.
    if (p.OnSetActive() || m_subFrame->count() == 0) {
        m_subFrame->clear();
        for (int i = 0; i < p.ChassisCount(); ++i)
            m_subFrame->addItem(QString::asprintf("%02d", i + 1), i);
        m_subFrame->setCurrentIndex(m_subFrame->count() > 0 ? 0 : -1);
    }
    m_caption->setText(fw::ToQString(p.CaptionText()));
    FillGrid();
    m_useCard->setChecked(p.m_useCard);
    m_useInputs->setChecked(p.m_useInputs);
    m_useOutputs->setChecked(p.m_useOutputs);
    m_useAddressM->setChecked(p.m_useAddressM);
    m_useAddressR->setChecked(p.m_useAddressR);
    // findData gives -1 for an unknown card code, which clears the selection.
    m_card->setCurrentIndex(m_card->findData(p.m_fillCard));
    m_card->setEnabled(p.m_useCard);
    m_inputs->setText(fw::ToQString(p.m_inputsText));
    m_outputs->setText(fw::ToQString(p.m_outputsText));
    // The count ticks are enabled only when the page allows counts, and each count edit also needs
    // its own tick.
    m_useInputs->setEnabled(p.AreCountsEnabled());
    m_useOutputs->setEnabled(p.AreCountsEnabled());
    m_inputs->setEnabled(p.m_useInputs && p.AreCountsEnabled());
    m_outputs->setEnabled(p.m_useOutputs && p.AreCountsEnabled());
    m_addressM->setText(fw::ToQString(p.m_addressMText));
    m_addressR->setText(fw::ToQString(p.m_addressRText));
    m_addressM->setEnabled(p.m_useAddressM);
    m_addressR->setEnabled(p.m_useAddressR);
    m_from->setText(fw::ToQString(p.m_fromText));
    m_to->setText(fw::ToQString(p.m_toText));
    const std::string main = p.MulticastMain(), redundant = p.MulticastRedundant();
    // Each multicast group shows only when the page gives a non-empty address, and the shared
    // "Multicast IPs" label follows the main one.
    m_multicastLabel->setVisible(!main.empty());
    m_mainLabel->setVisible(!main.empty());
    m_main->setVisible(!main.empty());
    m_main->setText(fw::ToQString(main));
    m_redundantLabel->setVisible(!redundant.empty());
    m_redundant->setVisible(!redundant.empty());
    m_redundant->setText(fw::ToQString(redundant));
    m_loading = false;
}

// Only the range fields are stored here. Grid cells reach the page as they are edited, and the
// card and sub-frame choices reach it through their handlers.
void OmbFcSlotsPageWidget::Store()
{
    COmbFcFrameSetupDlg& p = m_page;
    p.m_useCard = m_useCard->isChecked();
    p.m_useInputs = m_useInputs->isChecked();
    p.m_useOutputs = m_useOutputs->isChecked();
    p.m_useAddressM = m_useAddressM->isChecked();
    p.m_useAddressR = m_useAddressR->isChecked();
    p.m_inputsText = fw::FromQString(m_inputs->text());
    p.m_outputsText = fw::FromQString(m_outputs->text());
    p.m_addressMText = fw::FromQString(m_addressM->text());
    p.m_addressRText = fw::FromQString(m_addressR->text());
    p.m_fromText = fw::FromQString(m_from->text());
    p.m_toText = fw::FromQString(m_to->text());
}

} // namespace frames
