/*
 * Builds the Qt dialogs and pages that edit a frame's KRY settings: three modal table dialogs
 * (card IP addresses, SNMP devices, output priorities) and three pages (configuration, route
 * settings, Crolt-Lumo). Each class wraps a model object that holds the values. The constructor
 * builds and connects the widgets, Load or Fill copy model values into them, and Store,
 * ReadControls or accept copy them back; the dialogs write to the frame only from accept, with one
 * exception in the IP dialog. The flags m_filling and m_loading are raised while the code itself
 * sets widget values, so handlers that would treat those changes as user edits return early. The
 * configuration page opens the IP and SNMP dialogs, and the route page opens the priority dialog.
 */
#include "families/ui/KryDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "families/KryMap.h"
#include "families/KryMapFile.h"
#include "framework/Prompt.h"
#include "model/Frame.h"
#include "util/ui/ScreenFit.h"
#include "util/ui/TreeCtrls.h"

#include <initializer_list>
#include <utility>

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// Converts between the models' std::string and Qt's QString, UTF-8 both ways; S below is the
// reverse.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}
std::string S(const QString& s)
{
    return s.toStdString();
}

// An empty text shows no box, so a model's empty problem string means nothing to report.
void Say(const std::string& text, fw::Icon icon = fw::Icon::None)
{
    if (!text.empty()) fw::MessageBox(text, fw::Buttons::Ok, icon);
}

// Items are added in list order, so a combo's currentIndex is the item's position in `items`; the
// pages store and restore these indexes as the model's integer values.
QComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string& item : items)
        box->addItem(Q(item));
    return box;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Connects to the virtual QDialog::accept, so a dialog's own accept() override, which stores its
// model, runs when OK is pressed.
QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Table items are editable by default; `editable` false clears only the editable flag and leaves
// the item selectable and enabled.
QTableWidgetItem* Cell(const std::string& text, bool editable = true)
{
    auto* item = new QTableWidgetItem(Q(text));
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A row of labelled fields ended by a "Set" button, which is returned.
QPushButton* AddSetRow(QHBoxLayout* row, QWidget* parent,
                       std::initializer_list<std::pair<const char*, QWidget*>> fields)
{
    // Each pair becomes a label followed by its field, in list order, before the button.
    for (auto [label, field] : fields) {
        row->addWidget(new QLabel(label, parent));
        row->addWidget(field);
    }
    auto* setButton = Button(parent, "Set", "setButton");
    row->addWidget(setButton);
    return setButton;
}

// Gives a cell the text the model keeps, without the change coming back as the user's.
void RetextCell(QTableWidgetItem* item, const QString& text, bool& filling)
{
    // The itemChanged handlers return early while `filling` is true, so this setText is not taken
    // back as an edit; `filling` ends false whatever it was before, so this must not run inside an
    // outer fill.
    filling = true;
    item->setText(text);
    filling = false;
}

// Shared by the card address cells and the page's address fields.
constexpr const char* kInvalidIp = "The IP address you have entered is not valid. Please enter a valid IP address";

} // namespace

// --- card addresses ---------------------------------------------------------------------------------------------

CKRYIpAddrSetting::CKRYIpAddrSetting(CFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setObjectName("kryIpAddrDialog");
    setWindowTitle("Set IP Address");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Frame Type:", this));
    m_frameType = Combo(this, "frameTypeCombo", {"KRY26", "KRY16", "KRY10"});
    top->addWidget(m_frameType);
    top->addStretch();
    layout->addLayout(top);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("cardGrid");
    m_grid->setMinimumSize(380, 320);
    layout->addWidget(m_grid, 1);
    auto* set = new QGroupBox("Set In groups", this);
    auto* row = new QHBoxLayout(set);
    m_frameNumber = Edit(set, "frameEdit");
    m_from = Edit(set, "fromEdit");
    m_to = Edit(set, "toEdit");
    // 15 characters: room for one dotted IPv4 address.
    m_base = Edit(set, "baseIpEdit", 15);
    auto* setButton =
        AddSetRow(row, set, {{"Frame", m_frameNumber}, {"From", m_from}, {"To", m_to}, {"Base Ip", m_base}});
    layout->addWidget(set);
    layout->addWidget(OkCancel(this));
    connect(setButton, &QPushButton::clicked, this, &CKRYIpAddrSetting::OnSet);
    // itemChanged is connected before the first Fill, which is why Fill raises m_filling around
    // its setItem calls.
    connect(m_grid, &QTableWidget::itemChanged, this, &CKRYIpAddrSetting::OnCellChanged);

    // The combo has three types, indexes 0 to 2; a stored type outside that range shows no
    // selection, while the model is still loaded with the raw value.
    const int type = m_frame.m_kryIpFrameType;
    m_frameType->setCurrentIndex(type >= 0 && type <= 2 ? type : -1);
    m_model.Load(m_frame, type);
    Fill();
    // Connected only after the initial setCurrentIndex, so showing the stored type does not run
    // OnFrameType, which writes the type into the frame.
    connect(m_frameType, &QComboBox::currentIndexChanged, this, &CKRYIpAddrSetting::OnFrameType);
    FitToScreen(this);
}

// Rebuilds the whole table for the model's frame type: one column per frame and one row per row
// label of the layout.
void CKRYIpAddrSetting::Fill()
{
    m_filling = true;
    const KryCardLayout layout = KryCardLayoutFor(m_model.FrameType());
    // clear() drops the items and header labels; the counts and labels are set again below.
    m_grid->clear();
    m_grid->setColumnCount(layout.frames);
    m_grid->setRowCount(static_cast<int>(layout.rowLabels.size()));
    QStringList columns, rows;
    for (int k = 1; k <= layout.frames; ++k)
        columns << QString("Frame(%1)").arg(k);
    for (const std::string& label : layout.rowLabels)
        rows << Q(label);
    m_grid->setHorizontalHeaderLabels(columns);
    m_grid->setVerticalHeaderLabels(rows);
    // The model counts rows and frames from 1 and the table from 0, so model cell (row 1, frame 1)
    // goes to table cell (0, 0); CellText takes the row first.
    for (int r = 1; r <= static_cast<int>(layout.rowLabels.size()); ++r)
        for (int k = 1; k <= layout.frames; ++k)
            m_grid->setItem(r - 1, k - 1, Cell(m_model.CellText(r, k)));
    m_filling = false;
}

void CKRYIpAddrSetting::OnCellChanged(QTableWidgetItem* item)
{
    // Fill and RetextCell set cells themselves; those changes are not the user's.
    if (m_filling) return;
    const int row = item->row() + 1;
    const int column = item->column() + 1;
    // The model validates the typed text; when it refuses, the user is told and the cell gets back
    // the text the model kept, so the table never shows a value the model does not hold.
    if (!m_model.SetCell(row, column, S(item->text()))) {
        Say(kInvalidIp);
        RetextCell(item, Q(m_model.CellText(row, column)), m_filling);
    }
}

void CKRYIpAddrSetting::OnFrameType(int index)
{
    // The layout is the frame's at once, as the sheet shows it; unsaved cell edits of the old layout go.
    m_frame.m_kryIpFrameType = index;
    m_model.Load(m_frame, index);
    Fill();
}

void CKRYIpAddrSetting::OnSet()
{
    // SetRange returns an empty string on success and a message otherwise; on success the model
    // already holds the new addresses.
    const std::string problem =
        m_model.SetRange(S(m_frameNumber->text()), S(m_from->text()), S(m_to->text()), S(m_base->text()));
    if (!problem.empty()) {
        Say(problem);
        return;
    }
    // Single cell edits reach the model through OnCellChanged as they are typed, so the grid need
    // not be read back before SetRange; Fill shows the range just set.
    Fill();
}

void CKRYIpAddrSetting::accept()
{
    // The frame is written only on OK; Cancel leaves the cell edits in the discarded model.
    m_model.Store(m_frame);
    QDialog::accept();
}

// --- SNMP devices -----------------------------------------------------------------------------------------------

CKRYSnmpDevice::CKRYSnmpDevice(CFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setObjectName("krySnmpDeviceDialog");
    setWindowTitle("Addition Devices");
    auto* layout = new QVBoxLayout(this);
    // No itemChanged handler here: typed cells stay only in the table until ReadGrid copies them
    // into the model.
    m_grid = new QTableWidget(CKrySnmpDeviceModel::kRows, 3, this);
    m_grid->setObjectName("deviceGrid");
    m_grid->setHorizontalHeaderLabels({"Description", "Network 1 IP", "Network 2 IP"});
    m_grid->setMinimumSize(410, 320);
    layout->addWidget(m_grid, 1);
    auto* set = new QGroupBox("Set Group", this);
    auto* row = new QHBoxLayout(set);
    m_network = Combo(set, "networkCombo", {"Network 1", "Network 2"});
    m_from = Edit(set, "fromEdit");
    m_to = Edit(set, "toEdit");
    m_base = Edit(set, "baseIpEdit", 15);
    auto* setButton =
        AddSetRow(row, set, {{"Network", m_network}, {"From", m_from}, {"To", m_to}, {"Base Ip", m_base}});
    layout->addWidget(set);
    layout->addWidget(OkCancel(this));
    connect(setButton, &QPushButton::clicked, this, &CKRYSnmpDevice::OnSet);
    m_model.Load(m_frame);
    Fill();
    // The group range applies to Network 1 until the user picks otherwise.
    m_network->setCurrentIndex(0);
    FitToScreen(this);
}

void CKRYSnmpDevice::Fill()
{
    // Creates an item for every one of the kRows × 3 cells, which ReadGrid relies on when it reads
    // item(r, c) without a null check.
    for (int r = 0; r < CKrySnmpDeviceModel::kRows; ++r) {
        const auto& row = m_model.rows[static_cast<size_t>(r)];
        m_grid->setItem(r, 0, Cell(row.description));
        m_grid->setItem(r, 1, Cell(row.network1));
        m_grid->setItem(r, 2, Cell(row.network2));
    }
}

// Copies all cells into the model's rows; the text is taken as typed, with no validation here.
void CKRYSnmpDevice::ReadGrid()
{
    for (int r = 0; r < CKrySnmpDeviceModel::kRows; ++r) {
        auto& row = m_model.rows[static_cast<size_t>(r)];
        row.description = S(m_grid->item(r, 0)->text());
        row.network1 = S(m_grid->item(r, 1)->text());
        row.network2 = S(m_grid->item(r, 2)->text());
    }
}

void CKRYSnmpDevice::OnSet()
{
    // Reads the typed cells first so that edits not yet in the model survive the Fill that follows
    // SetRange.
    ReadGrid();
    const std::string problem =
        m_model.SetRange(S(m_from->text()), S(m_to->text()), S(m_base->text()), m_network->currentIndex());
    if (!problem.empty()) {
        Say(problem);
        return;
    }
    Fill();
}

void CKRYSnmpDevice::accept()
{
    // Typed cells are copied into the model before it is stored, since nothing else moves them
    // there.
    ReadGrid();
    m_model.Store(m_frame);
    QDialog::accept();
}

// --- output priorities ------------------------------------------------------------------------------------------

CKryOpPriSetting::CKryOpPriSetting(CFrame& frame, QWidget* parent) : QDialog(parent), m_frame(frame)
{
    setObjectName("kryOpPriDialog");
    setWindowTitle("KRY Output priority");
    auto* layout = new QVBoxLayout(this);
    // 96 rows by 18 columns; the labels below number both from 1.
    m_grid = new QTableWidget(96, 18, this);
    m_grid->setObjectName("priorityGrid");
    QStringList columns, rows;
    for (int c = 1; c <= 18; ++c)
        columns << QString::number(c);
    for (int r = 1; r <= 96; ++r)
        rows << QString::number(r);
    m_grid->setHorizontalHeaderLabels(columns);
    m_grid->setVerticalHeaderLabels(rows);
    // 40 pixels per column keeps the 18 narrow number columns readable at the 760 pixel minimum
    // width.
    m_grid->horizontalHeader()->setDefaultSectionSize(40);
    m_grid->setMinimumSize(760, 400);
    layout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    m_start = Edit(this, "startEdit");
    m_end = Edit(this, "endEdit");
    m_priority = Combo(this, "priorityCombo", {"LOW", "HIGH"});
    auto* set = AddSetRow(row, this, {{"Start", m_start}, {"End", m_end}, {"Priority", m_priority}});
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
    connect(set, &QPushButton::clicked, this, &CKryOpPriSetting::OnSet);
    connect(m_grid, &QTableWidget::itemChanged, this, &CKryOpPriSetting::OnCellChanged);
    m_model.Load(m_frame);
    Fill();
    FitToScreen(this);
}

void CKryOpPriSetting::Fill()
{
    m_filling = true;
    for (int r = 0; r < 96; ++r)
        for (int c = 0; c < 18; ++c)
            m_grid->setItem(r, c, Cell(std::to_string(m_model.values[static_cast<size_t>(18 * r + c)])));
    m_filling = false;
}

void CKryOpPriSetting::OnCellChanged(QTableWidgetItem* item)
{
    if (m_filling) return;
    // Whatever was typed is converted by the model's CellValue, stored at the cell's 18·row +
    // column index, and written back to the cell, so the cell always shows the number actually
    // kept.
    const int value = CKryPriorityModel::CellValue(S(item->text()));
    m_model.values[static_cast<size_t>(18 * item->row() + item->column())] = value;
    RetextCell(item, QString::number(value), m_filling);
}

void CKryOpPriSetting::OnSet()
{
    // The priority is the combo index: 0 for LOW, 1 for HIGH.
    const std::string problem = m_model.SetRange(S(m_start->text()), S(m_end->text()), m_priority->currentIndex());
    if (!problem.empty()) {
        Say(problem);
        return;
    }
    // Fill redraws all 1728 cells from the model after the range change.
    Fill();
}

void CKryOpPriSetting::accept()
{
    // Cell edits are already in the model through OnCellChanged, so accept only stores it.
    m_model.Store(m_frame);
    QDialog::accept();
}

// --- configuration page -----------------------------------------------------------------------------------------

KryConfigWidget::KryConfigWidget(CKryPageModel& model, CFrame& frame, QWidget* parent)
    : QWidget(parent), m_model(model), m_frame(frame)
{
    setObjectName("kryConfigPage");
    // Index 0 is Off and 1 is On, matching the model's stored values.
    const std::vector<std::string> offOn = {"Off", "On"};
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);

    auto* hardware = new QGroupBox("Hardware", this);
    auto* hw = new QFormLayout(hardware);
    m_redundantControl = Combo(hardware, "redundantControlCombo", {"No", "Yes"});
    m_redundantXpts = Combo(hardware, "redundantXptsCombo", {"No", "Yes - Manual", "Yes - Automatic"});
    m_psuBricks = Combo(hardware, "psuBricksCombo", {"1", "2", "3", "4"});
    m_monitorCard = Combo(hardware, "monitorCardCombo", {"No", "Yes"});
    m_monitorType = Combo(hardware, "monitorTypeCombo", {"KRY_RevBorC", "KRY_4MON", "KRY10"});
    // Real and monitor output counts are shown only, never typed; OnMonitor and ShowModel fill
    // them from the model.
    m_realOutputs = Edit(hardware, "realOutputsEdit");
    m_realOutputs->setEnabled(false);
    m_monitorOutputs = Edit(hardware, "monitorOutputsEdit");
    m_monitorOutputs->setEnabled(false);
    hw->addRow("Redundant Control", m_redundantControl);
    hw->addRow("Redundant Crosspoints", m_redundantXpts);
    hw->addRow("PSU Bricks", m_psuBricks);
    hw->addRow("Monitor Card", m_monitorCard);
    hw->addRow("Monitor Card Type", m_monitorType);
    hw->addRow("Real Outputs", m_realOutputs);
    hw->addRow("Monitor Outputs", m_monitorOutputs);
    columns->addWidget(hardware);

    auto* timing = new QGroupBox("Timing Planes", this);
    auto* tp = new QFormLayout(timing);
    m_plane = Combo(timing, "timingPlaneCombo", {"1", "2", "3", "4"});
    m_reference = Combo(timing, "referenceCombo", {"50 or 60Hz", "59.94Hz"});
    m_switchPoint = Combo(timing, "switchPointCombo", {"Frame", "Field"});
    // Shown but never editable; ReadControls still copies its index back to the model.
    m_switchPoint->setEnabled(false);
    // Index 0, Manual, is the only choice that enables the manual offset and reference fields (see
    // ShowModel).
    m_offsetChoice = Combo(timing, "offsetChoiceCombo",
                           {"Manual", "625", "525", "1080i 50Hz", "1080i 59.94Hz", "720p 50Hz", "720p 59.94Hz",
                            "720p 60Hz", "1080i 60Hz", "1080p 50Hz", "1080p 59.94Hz", "1080p 60Hz"});
    m_manualOffset = Edit(timing, "manualOffsetEdit");
    tp->addRow("Timing Plane", m_plane);
    tp->addRow("Reference", m_reference);
    tp->addRow("Switch Point", m_switchPoint);
    tp->addRow("Switch Point Offset", m_offsetChoice);
    tp->addRow("Manual Offset", m_manualOffset);
    columns->addWidget(timing);

    auto* signal = new QGroupBox("Signal Defaults", this);
    auto* sg = new QFormLayout(signal);
    m_defaultPlane = Combo(signal, "defaultTimingPlaneCombo", {"1", "2", "3", "4"});
    m_inputEq = Combo(signal, "inputEqualisationCombo", offOn);
    m_reclocking = Combo(signal, "outputReclockingCombo", offOn);
    m_bypass = Combo(signal, "autoBypassCombo", offOn);
    m_disable177 = Combo(signal, "disable177Combo", offOn);
    m_forceStd = Combo(signal, "forceOutputStdCombo", {"Off", "143Hz", "177Hz", "270Hz", "360Hz", "540Hz", "1485Hz"});
    m_slewRate = Combo(signal, "slewRateCombo", {"HD", "SD"});
    sg->addRow("Default Timing Plane", m_defaultPlane);
    sg->addRow("Input Equalisation", m_inputEq);
    sg->addRow("Output Reclocking", m_reclocking);
    sg->addRow("Auto Reclocker Bypass", m_bypass);
    sg->addRow("Disable 177", m_disable177);
    sg->addRow("Force Output Standard", m_forceStd);
    sg->addRow("Output Slew Rate", m_slewRate);
    columns->addWidget(signal);

    auto* net = new QHBoxLayout;
    // Hidden, but still filled by ShowModel and read by ReadControls, so its value goes through
    // the page unchanged.
    m_gorse = new QCheckBox("Use Gorse Control", this);
    m_gorse->setObjectName("gorseCheck");
    m_gorse->hide();
    m_forceIp = new QCheckBox("Force IP Address by Gorse", this);
    m_forceIp->setObjectName("forceIpCheck");
    // Disabled, so its state comes only from the model through ShowModel; its toggled handler then
    // enables or disables the three address fields.
    m_forceIp->setEnabled(false);
    m_baseIp = Edit(this, "baseIpEdit", 15);
    m_subnet = Edit(this, "subnetMaskEdit", 15);
    m_broadcast = Edit(this, "broadcastEdit", 15);
    m_gateway = Edit(this, "gatewayEdit", 15);
    // These three fields are never laid out and stay hidden; CheckAddress skips invisible fields,
    // so in practice only the gateway is validated when edited.
    m_baseIp->hide();
    m_subnet->hide();
    m_broadcast->hide();
    net->addWidget(m_forceIp);
    net->addWidget(new QLabel("Gateway Address", this));
    net->addWidget(m_gateway);
    auto* setIp = Button(this, "Set IP Address", "setIpAddressButton");
    auto* snmp = Button(this, "Add SNMP Device", "addSnmpDeviceButton");
    net->addWidget(setIp);
    net->addWidget(snmp);
    net->addStretch();
    layout->addLayout(net);

    m_advanced = new QCheckBox("Use Advanced Settings", this);
    m_advanced->setObjectName("advancedCheck");
    layout->addWidget(m_advanced);
    m_advancedGroup = new QGroupBox("Advanced Signal Parameters", this);
    m_advancedGroup->setObjectName("advancedGroup");
    auto* adv = new QVBoxLayout(m_advancedGroup);
    // Read-only, one whole row selected at a time; list row i always shows m_model.exceptions[i],
    // which OnRow relies on when it indexes the model by row.
    m_list = new QTableWidget(0, 4, m_advancedGroup);
    m_list->setObjectName("exceptionList");
    m_list->setHorizontalHeaderLabels({"Type", "Value", "Ip Range", "Op Range"});
    m_list->setColumnWidth(0, 250);
    m_list->setColumnWidth(1, 90);
    m_list->setColumnWidth(2, 62);
    m_list->setColumnWidth(3, 62);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(120);
    adv->addWidget(m_list);
    auto* editor = new QGridLayout;
    std::vector<std::string> types;
    // Setting types run from 20 to 40 inclusive, 21 entries, so a type's combo index is type − 20:
    // type 25 is index 5, and OnRow and FillValues convert with this offset.
    for (int t = 20; t <= 40; ++t)
        types.push_back(KrySettingTypeName(t));
    m_type = Combo(m_advancedGroup, "exceptionTypeCombo", types);
    // Empty until FillValues puts in the values of the chosen type.
    m_value = Combo(m_advancedGroup, "exceptionValueCombo", {});
    m_inFrom = Edit(m_advancedGroup, "inputFromEdit");
    m_inTo = Edit(m_advancedGroup, "inputToEdit");
    m_outFrom = Edit(m_advancedGroup, "outputFromEdit");
    m_outTo = Edit(m_advancedGroup, "outputToEdit");
    m_inEnable = new QCheckBox("Enable", m_advancedGroup);
    m_inEnable->setObjectName("inputEnableCheck");
    m_outEnable = new QCheckBox("Enable", m_advancedGroup);
    m_outEnable->setObjectName("outputEnableCheck");
    editor->addWidget(new QLabel("Type", m_advancedGroup), 0, 0);
    editor->addWidget(m_type, 0, 1, 1, 3);
    editor->addWidget(new QLabel("Value", m_advancedGroup), 1, 0);
    editor->addWidget(m_value, 1, 1, 1, 3);
    editor->addWidget(new QLabel("Input Range", m_advancedGroup), 2, 0);
    editor->addWidget(m_inFrom, 2, 1);
    editor->addWidget(m_inTo, 2, 2);
    editor->addWidget(m_inEnable, 2, 3);
    editor->addWidget(new QLabel("Output Range", m_advancedGroup), 3, 0);
    editor->addWidget(m_outFrom, 3, 1);
    editor->addWidget(m_outTo, 3, 2);
    editor->addWidget(m_outEnable, 3, 3);
    adv->addLayout(editor);
    auto* buttons = new QHBoxLayout;
    m_new = Button(m_advancedGroup, "New Exception", "newExceptionButton");
    m_delete = Button(m_advancedGroup, "Delete Exception", "deleteExceptionButton");
    m_ok = Button(m_advancedGroup, "OK", "exceptionOkButton");
    m_cancel = Button(m_advancedGroup, "Cancel", "exceptionCancelButton");
    for (QPushButton* b : {m_new, m_delete, m_ok, m_cancel})
        buttons->addWidget(b);
    adv->addLayout(buttons);
    layout->addWidget(m_advancedGroup);

    // The three timing and monitor handlers start by reading every control into the model, so each
    // returns early while ShowModel is filling the controls.
    connect(m_plane, &QComboBox::currentIndexChanged, this, &KryConfigWidget::OnPlane);
    connect(m_offsetChoice, &QComboBox::currentIndexChanged, this, &KryConfigWidget::OnOffsetChoice);
    // Both monitor combos recompute the same output counts; the new index is not needed because
    // ReadControls reads it.
    connect(m_monitorCard, &QComboBox::currentIndexChanged, this, [this] { OnMonitor(); });
    connect(m_monitorType, &QComboBox::currentIndexChanged, this, [this] { OnMonitor(); });
    connect(m_type, &QComboBox::currentIndexChanged, this, &KryConfigWidget::OnType);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &KryConfigWidget::OnRow);
    connect(m_new, &QPushButton::clicked, this, &KryConfigWidget::OnNew);
    connect(m_ok, &QPushButton::clicked, this, &KryConfigWidget::OnCommit);
    connect(m_delete, &QPushButton::clicked, this, &KryConfigWidget::OnDelete);
    connect(m_cancel, &QPushButton::clicked, this, &KryConfigWidget::OnCancelEdit);
    connect(m_advanced, &QCheckBox::toggled, this, &KryConfigWidget::OnAdvanced);
    connect(m_inEnable, &QCheckBox::toggled, this, [this] { ShowEditor(); });
    connect(m_outEnable, &QCheckBox::toggled, this, [this] { ShowEditor(); });
    connect(m_forceIp, &QCheckBox::toggled, this, [this](bool on) {
        for (QLineEdit* e : {m_baseIp, m_subnet, m_broadcast})
            e->setEnabled(on);
    });
    // Each lambda captures its own field, so the check runs on the one whose editing finished.
    for (QLineEdit* e : {m_baseIp, m_subnet, m_broadcast, m_gateway})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { CheckAddress(e); });
    connect(setIp, &QPushButton::clicked, this, [this] {
        // The page's current control values are copied into the model before the dialog edits the
        // frame directly.
        ReadControls();
        CKRYIpAddrSetting(m_frame, this).exec();
    });
    connect(snmp, &QPushButton::clicked, this, [this] { CKRYSnmpDevice(m_frame, this).exec(); });
}

void KryConfigWidget::CheckAddress(QLineEdit* edit)
{
    // Nothing is checked while the page is loading, for hidden fields, or when the text is a valid
    // address.
    if (m_loading || !edit->isVisible() || IsValidKryIpAddress(S(edit->text()))) return;
    Say(kInvalidIp);
    // Focus goes back to the bad field so the user can correct it.
    edit->setFocus();
}

void KryConfigWidget::Load()
{
    ShowModel();
}

void KryConfigWidget::ShowModel()
{
    // m_loading silences OnPlane, OnOffsetChoice, OnMonitor, CheckAddress and OnRow; without it
    // each setCurrentIndex below would call ReadControls on half-filled controls and overwrite
    // model fields not yet shown.
    m_loading = true;
    m_redundantControl->setCurrentIndex(m_model.redundantControl);
    m_redundantXpts->setCurrentIndex(m_model.redundantXpts);
    m_psuBricks->setCurrentIndex(m_model.psuBricks);
    m_monitorCard->setCurrentIndex(m_model.monitorCard);
    m_monitorType->setCurrentIndex(m_model.monitorCardType);
    // The monitor type can be chosen only when the monitor card combo is Yes, index 1.
    m_monitorType->setEnabled(m_model.monitorCard == 1);
    m_realOutputs->setText(QString::number(m_model.realOutputs));
    m_monitorOutputs->setText(QString::number(m_model.monitorOutputs));
    // The plane shown comes from shownPlane, which ReadControls never writes; only
    // SelectTimingPlane changes it.
    m_plane->setCurrentIndex(m_model.shownPlane);
    m_reference->setCurrentIndex(m_model.reference);
    m_switchPoint->setCurrentIndex(m_model.switchPoint);
    m_offsetChoice->setCurrentIndex(m_model.offsetChoice);
    m_manualOffset->setText(QString::number(m_model.manualOffset));
    // Both the manual offset and the reference are editable only for offset choice 0, Manual.
    m_manualOffset->setEnabled(m_model.offsetChoice == 0);
    m_reference->setEnabled(m_model.offsetChoice == 0);
    m_defaultPlane->setCurrentIndex(m_model.defaultTimingPlane);
    m_inputEq->setCurrentIndex(m_model.inputEqualisation);
    m_reclocking->setCurrentIndex(m_model.outputReclocking);
    m_bypass->setCurrentIndex(m_model.autoBypass);
    m_disable177->setCurrentIndex(m_model.disable177);
    m_forceStd->setCurrentIndex(m_model.forceOutputStd);
    m_slewRate->setCurrentIndex(m_model.outputSlewRate);
    m_gorse->setChecked(m_model.useGorse);
    m_forceIp->setChecked(m_model.forceIp);
    m_baseIp->setText(Q(m_model.baseIp));
    m_subnet->setText(Q(m_model.subnetMask));
    m_broadcast->setText(Q(m_model.broadcastAddress));
    m_gateway->setText(Q(m_model.gatewayAddress));
    for (QLineEdit* e : {m_baseIp, m_subnet, m_broadcast})
        e->setEnabled(m_model.forceIp);
    // OnAdvanced does not look at m_loading: if the model says no advanced settings but holds
    // exceptions, the handler checks the box again.
    m_advanced->setChecked(m_model.useAdvanced);
    // The list is rebuilt before ShowAdvanced sizes up the editor, so both reflect the same
    // exceptions.
    RefreshList();
    ShowAdvanced();
    m_loading = false;
}

// Copies every editable control into the model; the timing plane and the two output counts are
// left out because the model sets them itself.
void KryConfigWidget::ReadControls()
{
    m_model.redundantControl = m_redundantControl->currentIndex();
    m_model.redundantXpts = m_redundantXpts->currentIndex();
    m_model.psuBricks = m_psuBricks->currentIndex();
    m_model.monitorCard = m_monitorCard->currentIndex();
    m_model.monitorCardType = m_monitorType->currentIndex();
    m_model.reference = m_reference->currentIndex();
    m_model.switchPoint = m_switchPoint->currentIndex();
    m_model.offsetChoice = m_offsetChoice->currentIndex();
    m_model.manualOffset = m_manualOffset->text().toInt();
    m_model.defaultTimingPlane = m_defaultPlane->currentIndex();
    m_model.inputEqualisation = m_inputEq->currentIndex();
    m_model.outputReclocking = m_reclocking->currentIndex();
    m_model.autoBypass = m_bypass->currentIndex();
    m_model.disable177 = m_disable177->currentIndex();
    m_model.forceOutputStd = m_forceStd->currentIndex();
    m_model.outputSlewRate = m_slewRate->currentIndex();
    m_model.useAdvanced = m_advanced->isChecked();
    m_model.useGorse = m_gorse->isChecked();
    m_model.forceIp = m_forceIp->isChecked();
    m_model.baseIp = S(m_baseIp->text());
    m_model.subnetMask = S(m_subnet->text());
    m_model.broadcastAddress = S(m_broadcast->text());
    m_model.gatewayAddress = S(m_gateway->text());
}

// Exceptions are edited in the model directly, so storing the page is the same as reading its
// controls.
void KryConfigWidget::Store()
{
    ReadControls();
}

void KryConfigWidget::OnPlane(int index)
{
    if (m_loading) return;
    // The current plane's edits reach the model before SelectTimingPlane changes the plane.
    ReadControls();
    const bool warns = m_model.SelectTimingPlane(index);
    // The whole page is redisplayed because the model may change other fields when the plane
    // changes; the warning comes after, over the updated page.
    ShowModel();
    if (warns) Say(kKry60HzWarning, fw::Icon::Warning);
}

void KryConfigWidget::OnOffsetChoice(int index)
{
    if (m_loading) return;
    ReadControls();
    // ApplyOffsetChoice returns whether the 60 Hz warning applies, as SelectTimingPlane does.
    const bool warns = m_model.ApplyOffsetChoice(index);
    ShowModel();
    if (warns) Say(kKry60HzWarning, fw::Icon::Warning);
}

void KryConfigWidget::OnMonitor()
{
    if (m_loading) return;
    ReadControls();
    // Only the monitor and output count controls are refreshed here, so other unsaved edits on the
    // page are not touched.
    m_model.UpdateMonitorOutputs(m_frame);
    m_monitorType->setEnabled(m_model.monitorCard == 1);
    m_realOutputs->setText(QString::number(m_model.realOutputs));
    m_monitorOutputs->setText(QString::number(m_model.monitorOutputs));
}

void KryConfigWidget::ShowAdvanced()
{
    // The advanced group is shown exactly while the check box is checked.
    m_advancedGroup->setVisible(m_advanced->isChecked());
    ShowEditor();
}

void KryConfigWidget::FillValues()
{
    // Clearing leaves no current value; callers that need one set it after this.
    m_value->clear();
    for (const std::string& v : KryExceptionKindOf(m_type->currentIndex() + 20).values)
        m_value->addItem(Q(v));
}

void KryConfigWidget::ShowEditor()
{
    // The chosen type decides which ranges apply: the input fields show only when the type has
    // input ranges, the output fields only when it has output ranges.
    const KryExceptionKind kind = KryExceptionKindOf(m_type->currentIndex() + 20);
    for (QWidget* w :
         {static_cast<QWidget*>(m_inFrom), static_cast<QWidget*>(m_inTo), static_cast<QWidget*>(m_inEnable)})
        w->setVisible(kind.hasInput);
    for (QWidget* w :
         {static_cast<QWidget*>(m_outFrom), static_cast<QWidget*>(m_outTo), static_cast<QWidget*>(m_outEnable)})
        w->setVisible(kind.hasOutput);
    // When no exception is being edited only New is enabled; while editing, New is disabled and OK
    // and Cancel are enabled.
    m_type->setEnabled(m_editing);
    m_value->setEnabled(m_editing);
    m_inEnable->setEnabled(m_editing);
    m_outEnable->setEnabled(m_editing);
    // A range's from and to fields are editable only while its Enable box is checked.
    m_inFrom->setEnabled(m_editing && m_inEnable->isChecked());
    m_inTo->setEnabled(m_editing && m_inEnable->isChecked());
    m_outFrom->setEnabled(m_editing && m_outEnable->isChecked());
    m_outTo->setEnabled(m_editing && m_outEnable->isChecked());
    m_ok->setEnabled(m_editing);
    m_cancel->setEnabled(m_editing);
    m_new->setEnabled(!m_editing);
    // Delete needs an existing row; a new exception, with m_editRow −1, can only be cancelled.
    m_delete->setEnabled(m_editing && m_editRow >= 0);
}

void KryConfigWidget::RefreshList()
{
    // The previous flag is restored rather than cleared, so ShowModel, which calls this while
    // loading, stays in its loading state.
    const bool was = m_loading;
    m_loading = true;
    // Removing the rows clears the selection, which emits itemSelectionChanged; m_loading keeps
    // OnRow from treating that as the user leaving the row.
    m_list->setRowCount(0);
    for (const CAddaConfig& e : m_model.exceptions) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        m_list->setItem(row, 0, Cell(KrySettingTypeName(e.m_type), false));
        m_list->setItem(row, 1, Cell(KrySettingValueText(e.m_type, e.m_value), false));
        m_list->setItem(row, 2, Cell(KryRangeText(e.m_inputRanges), false));
        m_list->setItem(row, 3, Cell(KryRangeText(e.m_outputRanges), false));
    }
    m_loading = was;
}

void KryConfigWidget::OnType(int)
{
    // Also runs when OnRow or OnNew set the type, which is why they refill the values and choose
    // one afterwards.
    FillValues();
    ShowEditor();
}

void KryConfigWidget::OnRow()
{
    if (m_loading) return;
    const auto rows = m_list->selectionModel()->selectedRows();
    // No selected row ends any edit in progress.
    if (rows.isEmpty()) {
        m_editing = false;
        m_editRow = -1;
        ShowEditor();
        return;
    }
    m_editRow = rows.front().row();
    m_editing = true;
    const CAddaConfig& e = m_model.exceptions[static_cast<size_t>(m_editRow)];
    // Types are stored from 20 and shown from index 0.
    m_type->setCurrentIndex(e.m_type - 20);
    FillValues();
    // A stored value past the end of the type's list shows no selection.
    m_value->setCurrentIndex(e.m_value < m_value->count() ? e.m_value : -1);
    // Only the first range of each list is shown; an empty list shows 1 to 1 with Enable
    // unchecked, so a type with no input range reads From 1, To 1, disabled.
    auto range = [](const std::vector<CRange>& r, QLineEdit* from, QLineEdit* to, QCheckBox* on) {
        from->setText(QString::number(r.empty() ? 1 : r.front().m_first));
        to->setText(QString::number(r.empty() ? 1 : r.front().m_second));
        on->setChecked(!r.empty());
    };
    range(e.m_inputRanges, m_inFrom, m_inTo, m_inEnable);
    range(e.m_outputRanges, m_outFrom, m_outTo, m_outEnable);
    ShowEditor();
}

void KryConfigWidget::OnNew()
{
    // clearSelection runs OnRow, which ends editing; it comes first so that the settings below,
    // and m_editing true, are not undone by it.
    m_list->clearSelection();
    m_inFrom->setText("1");
    m_inTo->setText("1");
    m_outFrom->setText("1");
    m_outTo->setText("1");
    // Setting index 0 runs OnType only when the index changes, so FillValues is called again for
    // the case where type index 0 was already chosen.
    m_type->setCurrentIndex(0);
    FillValues();
    m_inEnable->setChecked(true);
    m_outEnable->setChecked(true);
    m_editing = true;
    m_editRow = -1;
    m_value->setCurrentIndex(0);
    ShowEditor();
}

void KryConfigWidget::OnCommit()
{
    // Passes the type's combo index, not its type number, with −1 as the row for a new exception;
    // a range field that is not a number gives 0 through toInt.
    const std::string problem = m_model.CommitException(
        m_editRow, m_type->currentIndex(), m_value->currentIndex(), m_inEnable->isChecked(), m_inFrom->text().toInt(),
        m_inTo->text().toInt(), m_outEnable->isChecked(), m_outFrom->text().toInt(), m_outTo->text().toInt());
    if (!problem.empty()) {
        // On a problem the editor stays open with the user's values, so they can be corrected.
        Say(problem);
        return;
    }
    m_editing = false;
    m_editRow = -1;
    // The list is rebuilt from the model so that row i again matches exceptions[i].
    RefreshList();
    ShowEditor();
}

void KryConfigWidget::OnDelete()
{
    // Delete is enabled only while an existing row is being edited, so m_editRow is a valid row
    // here.
    m_model.DeleteException(m_editRow);
    m_editing = false;
    m_editRow = -1;
    RefreshList();
    ShowEditor();
}

void KryConfigWidget::OnCancelEdit()
{
    m_editing = false;
    m_editRow = -1;
    m_list->clearSelection();
    ShowEditor();
}

void KryConfigWidget::OnAdvanced(bool on)
{
    // The exceptions stay in view while there are any.
    if (!on && !m_model.exceptions.empty()) {
        // Checking the box again emits toggled(true), which runs this handler once more and shows
        // the group; returning here avoids doing it twice.
        m_advanced->setChecked(true);
        return;
    }
    ShowAdvanced();
}

// --- route settings page ----------------------------------------------------------------------------------------

KryRouteSettingsWidget::KryRouteSettingsWidget(CKryRouteSettingsModel& model, CFrame& frame, QWidget* parent)
    : QWidget(parent), m_model(model), m_frame(frame)
{
    setObjectName("kryRouteSettingsPage");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    // Filled in Load, since its choices depend on the model's map generation.
    m_mode = new QComboBox(this);
    m_mode->setObjectName("routerModeCombo");
    form->addRow("Router Mode", m_mode);
    // Four address fields, named frameAddress1Edit to frameAddress4Edit; ShowAddresses hides those
    // past the frame count.
    for (int f = 0; f < 4; ++f) {
        m_addresses[static_cast<size_t>(f)] = Edit(this, ("frameAddress" + std::to_string(f + 1) + "Edit").c_str());
        m_addressLabels[static_cast<size_t>(f)] = new QLabel(QString("Address of Frame%1").arg(f + 1), this);
        form->addRow(m_addressLabels[static_cast<size_t>(f)], m_addresses[static_cast<size_t>(f)]);
    }
    left->addLayout(form);
    auto* priority = Button(this, "Set Op Priority", "setOpPriorityButton");
    left->addWidget(priority);
    auto* mapExport = Button(this, "Export From Map File", "exportMapFileButton");
    left->addWidget(mapExport);
    left->addStretch();
    layout->addLayout(left);
    m_tree = new CTreeCtrlMultiSel(this);
    m_tree->setObjectName("outputTree");
    m_tree->setMinimumWidth(180);
    layout->addWidget(m_tree, 1);
    m_outputGroup = new QGroupBox("Output", this);
    m_outputGroup->setObjectName("outputGroup");
    auto* out = new QFormLayout(m_outputGroup);
    m_outputs = new QComboBox(m_outputGroup);
    m_outputs->setObjectName("numberOfOutputsCombo");
    // Each item's data is the output count itself (0, 16, 18 or 36); CommonValue and Apply work on
    // these data values, not on the indexes.
    for (int n : {0, 16, 18, 36})
        m_outputs->addItem(QString::number(n), n);
    m_redundancy = new QComboBox(m_outputGroup);
    m_redundancy->setObjectName("redundancyCombo");
    int index = 0;
    // Redundancy data are 0 for NONE, 1 for UNSHARED and 2 for SHARED.
    for (const char* r : {"NONE", "UNSHARED", "SHARED"})
        m_redundancy->addItem(r, index++);
    m_finType = new QComboBox(m_outputGroup);
    m_finType->setObjectName("finTypeCombo");
    out->addRow("Number of Outputs", m_outputs);
    out->addRow("Redundancy", m_redundancy);
    m_finLabel = new QLabel("FIN Type", m_outputGroup);
    m_finLabel->setObjectName("finTypeLabel");
    out->addRow(m_finLabel, m_finType);
    layout->addWidget(m_outputGroup);

    connect(m_mode, &QComboBox::currentIndexChanged, this, &KryRouteSettingsWidget::OnMode);
    connect(m_tree, &CTreeCtrlMultiSel::selChanged, this, &KryRouteSettingsWidget::OnSelection);
    // Collapsing a frame deselects its slots.
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &KryRouteSettingsWidget::OnSelection);
    // activated fires only for the user's choices, so OnSelection setting the combos does not
    // apply values back to the slots.
    connect(m_outputs, &QComboBox::activated, this, [this] { OnField(m_outputs, CKryRouteSettingsModel::kOutputs); });
    connect(m_redundancy, &QComboBox::activated, this,
            [this] { OnField(m_redundancy, CKryRouteSettingsModel::kRedundancy); });
    connect(m_finType, &QComboBox::activated, this, [this] { OnField(m_finType, CKryRouteSettingsModel::kFinType); });
    connect(priority, &QPushButton::clicked, this, [this] { CKryOpPriSetting(m_frame, this).exec(); });
    // Exports straight from the frame; the page's unsaved address edits are not stored first.
    connect(mapExport, &QPushButton::clicked, this, [this] { ExportKryMapFileTosk(m_frame); });
}

void KryRouteSettingsWidget::Load()
{
    // m_filling keeps OnMode and OnSelection from running while the mode combo is cleared and
    // refilled.
    m_filling = true;
    m_mode->clear();
    for (const KryChoice& c : KryModeChoices(m_model.mapGeneration))
        m_mode->addItem(Q(c.text), c.data);
    // When the stored mode is not among the choices, findData gives −1 and no mode is shown.
    m_mode->setCurrentIndex(m_mode->findData(m_model.mode));
    m_finType->clear();
    for (const KryChoice& c : KryFinTypeChoices(m_model.mapGeneration))
        m_finType->addItem(Q(c.text), c.data);
    for (int f = 0; f < 4; ++f)
        m_addresses[static_cast<size_t>(f)]->setText(QString::number(m_model.addresses[static_cast<size_t>(f)]));
    ShowAddresses();
    BuildTree();
    m_filling = false;
    // Runs after m_filling is lowered, so the tree and the output group get their visibility for
    // the loaded model.
    OnSelection();
}

void KryRouteSettingsWidget::Store()
{
    for (int f = 0; f < 4; ++f)
        m_model.addresses[static_cast<size_t>(f)] = m_addresses[static_cast<size_t>(f)]->text().toInt();
}

void KryRouteSettingsWidget::ShowAddresses()
{
    for (int f = 0; f < 4; ++f) {
        // Frames are counted from 0, so a frame count of 2 shows the fields of Frame1 and Frame2
        // only.
        const bool shown = f < m_model.frameCount;
        m_addresses[static_cast<size_t>(f)]->setVisible(shown);
        m_addressLabels[static_cast<size_t>(f)]->setVisible(shown);
    }
}

void KryRouteSettingsWidget::BuildTree()
{
    m_tree->clear();
    // Frames stop at whichever is smaller, the model's frame count or CFrame::kKrySubFrames.
    for (int f = 0; f < m_model.frameCount && f < CFrame::kKrySubFrames; ++f) {
        auto* top = new QTreeWidgetItem(m_tree, {QString("Outputs(Frame%1)").arg(f + 1)});
        // Frame items carry −1 so that Selected and OnSelection can tell them from slots.
        top->setData(0, Qt::UserRole, -1);
        for (int s = 0; s < CFrame::kKrySlots; ++s) {
            auto* item = new QTreeWidgetItem(top, {QString("OP Slot %1").arg(s + 1)});
            // Slots are numbered across frames: slot s of frame f is f · kKrySlots + s, so the
            // second frame's first slot is kKrySlots.
            item->setData(0, Qt::UserRole, f * CFrame::kKrySlots + s);
        }
    }
}

std::vector<int> KryRouteSettingsWidget::Selected() const
{
    std::vector<int> out;
    for (QTreeWidgetItem* item : m_tree->GetSelectedItems()) {
        const int slot = item->data(0, Qt::UserRole).toInt();
        // Frame items, with −1, are skipped; only slot numbers are returned.
        if (slot >= 0) out.push_back(slot);
    }
    return out;
}

void KryRouteSettingsWidget::OnSelection()
{
    // Load calls this itself once the tree and combos are rebuilt.
    if (m_filling) return;
    const std::vector<int> selected = Selected();
    const bool anySlot = !selected.empty();
    bool anyFrame = false;
    for (QTreeWidgetItem* item : m_tree->GetSelectedItems())
        anyFrame = anyFrame || item->data(0, Qt::UserRole).toInt() < 0;
    // Output slots are set up here only for the current map lists or a mode with DD cards; otherwise the slot tree
    // and the FIN type stay out of view, and so do the slot controls.
    const bool slotsShown = m_model.mapGeneration || (m_model.map && m_model.map->HasDdCardOption());
    m_tree->setVisible(slotsShown);
    m_finLabel->setVisible(slotsShown);
    m_finType->setVisible(slotsShown);
    // The controls edit slots; a frame in the selection has none of these values.
    m_outputGroup->setVisible(slotsShown && anySlot && !anyFrame);
    // A negative common value shows a blank item with data −1, added once; when the selected slots
    // agree again, the blank item is removed and the common value is chosen by its data.
    auto show = [&](QComboBox* box, CKryRouteSettingsModel::Field field) {
        const int common = m_model.CommonValue(selected, field);
        const int blank = box->findData(-1);
        if (common < 0) {
            if (blank < 0) box->addItem("", -1);
            box->setCurrentIndex(box->findData(-1));
        } else {
            if (blank >= 0) box->removeItem(blank);
            box->setCurrentIndex(box->findData(common));
        }
    };
    // Without a selected slot the group is hidden above, so the combos are left as they are.
    if (!anySlot) return;
    show(m_outputs, CKryRouteSettingsModel::kOutputs);
    show(m_redundancy, CKryRouteSettingsModel::kRedundancy);
    show(m_finType, CKryRouteSettingsModel::kFinType);
}

void KryRouteSettingsWidget::OnField(QComboBox* box, CKryRouteSettingsModel::Field field)
{
    // The chosen value goes to every selected slot; redisplaying afterwards removes the blank item
    // once all of them agree.
    m_model.Apply(Selected(), field, box->currentData().toInt());
    OnSelection();
}

void KryRouteSettingsWidget::OnMode(int index)
{
    // Clearing and refilling the combo in Load gives index −1 and programmatic changes; neither is
    // a user's choice.
    if (m_filling || index < 0) return;
    m_model.SetMode(m_mode->itemData(index).toInt());
    ShowAddresses();
    // The tree is rebuilt because the mode may change the frame count; this drops the current
    // selection, so OnSelection then hides the output group.
    BuildTree();
    OnSelection();
}

// --- Crolt-Lumo page --------------------------------------------------------------------------------------------

KryCroltLumoWidget::KryCroltLumoWidget(CKryCroltLumoModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName("kryCroltLumoPage");
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel("WARNING:   If any of the outputs below that have been defined as driving LUMO Displays "
                               "are remapped manually in the  Destination Definition Table, then the one-to-one "
                               "mapping from Crolt Output to Monitor Window will no longer apply.",
                               this);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* groups = new QHBoxLayout;
    // Three groups of nine rows; object names join the group's short name and a 1-based row
    // number, so group 1, row 3 (counting from 0) is middleCombo4.
    static const char* const kTitles[3] = {"Top Crosspoint Crolt", "Middle Crosspoint Crolt",
                                           "Bottom Crosspoint Crolt"};
    static const char* const kNames[3] = {"top", "middle", "bottom"};
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(kTitles[g], this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 9; ++k) {
            auto* label = new QLabel("Not Used", box);
            label->setObjectName(QString("%1Label%2").arg(kNames[g]).arg(k + 1));
            // Created with an empty name, then renamed on the next line with its group and row.
            auto* combo = Combo(box, "", {"Not Mapped", "LUMO8", "LUMO16 or 32"});
            combo->setObjectName(QString("%1Combo%2").arg(kNames[g]).arg(k + 1));
            grid->addWidget(label, k, 0);
            grid->addWidget(combo, k, 1);
            m_labels[static_cast<size_t>(g)][static_cast<size_t>(k)] = label;
            m_boxes[static_cast<size_t>(g)][static_cast<size_t>(k)] = combo;
        }
        groups->addWidget(box);
    }
    layout->addLayout(groups);
}

void KryCroltLumoWidget::Load()
{
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 9; ++k) {
            const KryCroltGroup& group = m_model.groups[static_cast<size_t>(g)];
            QComboBox* box = m_boxes[static_cast<size_t>(g)][static_cast<size_t>(k)];
            // Labels come from the model for every row, used or not.
            m_labels[static_cast<size_t>(g)][static_cast<size_t>(k)]->setText(Q(m_model.Label(g, k)));
            box->setEnabled(group.used);
            // A group that is not used shows Not Mapped, index 0, in each of its disabled boxes
            // instead of its stored choices.
            box->setCurrentIndex(group.used ? group.choices[static_cast<size_t>(k)] : 0);
        }
}

void KryCroltLumoWidget::Store()
{
    // All 27 boxes are written back; since the boxes of an unused group show 0 and cannot be
    // changed, its stored choices become 0.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 9; ++k)
            m_model.groups[static_cast<size_t>(g)].choices[static_cast<size_t>(k)] =
                m_boxes[static_cast<size_t>(g)][static_cast<size_t>(k)]->currentIndex();
}

} // namespace families
