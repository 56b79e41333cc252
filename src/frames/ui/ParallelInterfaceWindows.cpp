/*
 * Provides two modal editors. ParallelInterfaceDialog edits a parallel port through a
 * CPInterfaceDlg page. TallyRouterDialog edits a tally router frame through a CTallyRouter object.
 * Each dialog copies the logic object's fields into its widgets through Load and its Show or
 * Select helpers, with m_loading set so that the change handlers ignore these writes. The handlers
 * push each user change into the logic object at once and repaint the affected keys, while Store
 * copies the text fields back. accept runs the logic object's validation, reloads and stays open
 * if it fails. The Edit functions run each dialog on a copy of the record and copy it back only on
 * OK.
 */
#include "frames/ui/ParallelInterfaceWindows.h"
#include "frames/ui/PageControls.h"

#include "frames/ParallelInterface.h"
#include "frames/TallyRouter.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/ParallelPort.h"
#include "util/ui/ColorButton.h"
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
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

using namespace frames::page_controls;

// Appends without clearing; each combo is filled once, during construction.
void Fill(QComboBox* combo, const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        combo->addItem(fw::ToQString(line));
}

// Both ends are included, so index i shows first + i; for example, FillNumbers(m_port, 1, n) puts
// "1" at index 0, which makes the stored port an index counted from zero. Nothing is added when
// last < first.
void FillNumbers(QComboBox* combo, int first, int last)
{
    for (int n = first; n <= last; ++n)
        combo->addItem(QString::number(n));
}

std::string Text(const QLineEdit* edit)
{
    return fw::FromQString(edit->text());
}

// Source keys are drawn white on teal and destination keys white on green. Plain keys go back to
// the button palette's colours. The text is set in every case, and update() then asks for a
// repaint.
void Paint(CColorButton* button, const KeyFace& face)
{
    switch (face.colour) {
    case KeyColour::Source:
        button->SetBkColor(QColor(0, 128, 128));
        button->SetTextColor(Qt::white);
        break;
    case KeyColour::Destination:
        button->SetBkColor(QColor(0, 128, 0));
        button->SetTextColor(Qt::white);
        break;
    case KeyColour::Plain:
        button->SetBkColor(button->palette().color(QPalette::Button));
        button->SetTextColor(button->palette().color(QPalette::ButtonText));
        break;
    }
    button->SetText(face.text);
    button->update();
}

void SelectLine(QComboBox* combo, int line)
{
    combo->setCurrentIndex(line >= 0 && line < combo->count() ? line : -1);
}
} // namespace

// --- parallel interface ---------------------------------------------------------------------------------------

ParallelInterfaceDialog::ParallelInterfaceDialog(CPInterfaceDlg& page, QWidget* parent) : QDialog(parent), m_page(page)
{
    FitToScreen(this);
    // The title is built from the working copy, so it shows the port being edited, not the saved
    // record.
    const CParallelPort& copy = page.WorkingCopy();
    setWindowTitle(fw::ToQString(copy.m_model + " " + copy.m_description));
    auto* tabs = new QTabWidget(this);
    auto* sheet = new QWidget(tabs);
    tabs->addTab(sheet, "Port Definition");

    auto* identity = new QGroupBox(sheet);
    auto* form = new QFormLayout(identity);
    m_name = fw::MakeEdit(identity, "nameEdit");
    m_address = HexEdit(identity, "addressEdit");
    m_description = fw::MakeEdit(identity, "descriptionEdit");
    m_header = fw::MakeEdit(identity, "headerEdit");
    form->addRow("Name", m_name);
    form->addRow("Hemlin (Hex.)", m_address);
    form->addRow("Description", m_description);
    form->addRow("Status Display Header", m_header);

    auto* portBox = new QGroupBox("Port", sheet);
    auto* portForm = new QFormLayout(portBox);
    m_port = fw::MakeCombo(portBox, "portCombo");
    m_panel = fw::MakeCombo(portBox, "panelCombo");
    m_use = fw::MakeCombo(portBox, "useCombo");
    // The port combo follows the page's port count, while the panel combo is fixed at eight.
    FillNumbers(m_port, 1, page.PortCount());
    FillNumbers(m_panel, 1, 8);
    for (const PortUse& use : PortUses())
        m_use->addItem(use.text);
    portForm->addRow("Port Number", m_port);
    portForm->addRow("Panel", m_panel);
    portForm->addRow("Port Type", m_use);

    auto* keyBox = new QGroupBox("Keys", sheet);
    auto* keyGrid = new QGridLayout(keyBox);
    // Keys go eight to a row: key k sits at grid row k / 8 and column k % 8, so key 11 is at row
    // 1, column 3. The entry row below the keys is placed at grid row 2.
    for (int k = 0; k < CPInterfaceDlg::kKeys; ++k) {
        auto* key = new CColorButton(keyBox);
        key->setObjectName(QString("key%1").arg(k));
        key->SetText(std::to_string(k + 1));
        key->setMinimumSize(48, 40);
        keyGrid->addWidget(key, k / 8, k % 8);
        m_keys[static_cast<size_t>(k)] = key;
        connect(key, &CColorButton::keySetFocus, this, &ParallelInterfaceDialog::OnKeyFocus);
        connect(key, &CColorButton::keyPressed, this, &ParallelInterfaceDialog::OnKeyPressed);
    }
    auto* entryRow = new QHBoxLayout;
    m_sources = fw::MakeCombo(keyBox, "sourceCombo");
    m_destinations = fw::MakeCombo(keyBox, "destinationCombo");
    m_salvos = fw::MakeCombo(keyBox, "salvoCombo");
    m_number = fw::MakeEdit(keyBox, "numberEdit", 4);
    // Up to four decimal digits, or nothing; empty text reaches SetNumber as 0 through toInt.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), m_number));
    fw::BeepOnRefusedInput(m_number);
    m_numberLabel = new QLabel("Decimal", keyBox);
    m_numberLabel->setObjectName("numberLabel");
    Fill(m_sources, page.SourceLines());
    Fill(m_destinations, page.DestinationLines());
    Fill(m_salvos, page.SalvoLines());
    // All five entry widgets are laid out together; ShowEntry then hides every one except the one
    // the port type needs.
    for (QWidget* w : std::initializer_list<QWidget*>{m_sources, m_destinations, m_salvos, m_number, m_numberLabel})
        entryRow->addWidget(w);
    keyGrid->addLayout(entryRow, 2, 0, 1, 8);

    auto* groupBox = new QGroupBox("Panel Group", sheet);
    auto* groupForm = new QFormLayout(groupBox);
    m_group = fw::MakeCombo(groupBox, "groupCombo");
    m_groupDestination = fw::MakeCombo(groupBox, "groupDestinationCombo");
    m_check = fw::MakeCombo(groupBox, "checkCombo");
    m_levels = new QListWidget(groupBox);
    m_levels->setObjectName("levelList");
    m_levels->setSelectionMode(QAbstractItemView::MultiSelection);
    FillNumbers(m_group, 1, 8);
    Fill(m_groupDestination, page.GroupDestinationLines());
    // The check list starts at 0, so its index equals the number shown and is stored as it is.
    FillNumbers(m_check, 0, page.PortCount());
    for (const auto& level : page.LevelLines())
        m_levels->addItem(fw::ToQString(level));
    groupForm->addRow("Panel", m_group);
    groupForm->addRow("Destination", m_groupDestination);
    groupForm->addRow("Destination Check", m_check);
    groupForm->addRow("Levels", m_levels);

    auto* layout = new QGridLayout(sheet);
    layout->addWidget(identity, 0, 0);
    layout->addWidget(portBox, 0, 1);
    layout->addWidget(keyBox, 1, 0, 1, 2);
    layout->addWidget(groupBox, 0, 2, 2, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    outer->addWidget(fw::OkCancelButtons(this));

    // Load runs before any handler is connected, so filling the fields here sends nothing back to
    // the page.
    Load();

    // The address is written to the page on every keystroke, with empty text stored as -1.
    connect(m_address, &QLineEdit::textChanged, this, [this] { m_page.m_address = FromHex(m_address, -1); });
    connect(m_port, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        // After a port change the whole port view is redrawn, because the panel, the type and
        // every key belong to the newly selected port.
        m_page.SelectPort(index);
        ShowPort(false);
    });
    connect(m_panel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) m_page.m_panel = index;
    });
    connect(m_use, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        // The port type decides which entry control is shown and what each key holds, so the
        // entry, all the keys and the selected key's line are refreshed.
        m_page.SelectUse(index);
        ShowEntry();
        for (int k = 0; k < CPInterfaceDlg::kKeys; ++k)
            DrawKey(k, false);
        ShowSelectedKey();
    });
    connect(m_group, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        m_page.SelectGroup(index);
        ShowGroup();
    });
    connect(m_groupDestination, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) m_page.m_groupDestination = index;
    });
    connect(m_check, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0) m_page.m_check = index;
    });
    // Each selected level row sets its bit in the mask; for example, rows 0 and 2 give 0b101,
    // which is 5. Rows from 8 upward are ignored because the mask holds only eight levels.
    connect(m_levels, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_loading) return;
        int mask = 0;
        for (int row = 0; row < m_levels->count() && row < 8; ++row)
            if (m_levels->item(row)->isSelected()) mask |= 1 << row;
        m_page.m_levelMask = mask;
    });
    // The three entry lists share OnLineChosen; the page decides which of them the chosen line
    // belongs to.
    for (QComboBox* list : {m_sources, m_destinations, m_salvos})
        connect(list, &QComboBox::currentIndexChanged, this, &ParallelInterfaceDialog::OnLineChosen);
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_loading || m_page.m_selectedKey < 0) return;
        // Only the selected key takes the number, and only that key is repainted.
        m_page.SetNumber(text.toInt());
        DrawKey(m_page.m_selectedKey, false);
    });
    m_keys[0]->setFocus();
}

void ParallelInterfaceDialog::Load()
{
    // The text fields have no change handlers except the address, which only mirrors the page
    // value back, so the guard here matters mainly for consistency with ShowPort and ShowGroup.
    m_loading = true;
    m_name->setText(fw::ToQString(m_page.m_name));
    m_address->setText(Hex(m_page.m_address));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_header->setText(fw::ToQString(m_page.m_header));
    m_loading = false;
    // Passes `opening` as true so FaceOfKey can draw keys as they are when the window first opens.
    // ShowPort and ShowGroup set and clear m_loading themselves.
    ShowPort(true);
    ShowGroup();
}

void ParallelInterfaceDialog::Store()
{
    m_page.m_name = Text(m_name);
    m_page.m_description = Text(m_description);
    m_page.m_header = Text(m_header);
    // Only the text fields are copied here; the combos and the level list have already written
    // their values to the page through their handlers.
    m_page.m_address = FromHex(m_address, -1);
}

void ParallelInterfaceDialog::ShowPort(bool opening)
{
    m_loading = true;
    m_port->setCurrentIndex(m_page.m_port);
    SelectLine(m_panel, m_page.m_panel);
    SelectLine(m_use, m_page.m_use);
    m_loading = false;
    // The entry control and keys are drawn after the guard is cleared, because drawing does not
    // write to the combos and ShowSelectedKey sets its own guard.
    ShowEntry();
    for (int k = 0; k < CPInterfaceDlg::kKeys; ++k)
        DrawKey(k, opening);
    ShowSelectedKey();
}

void ParallelInterfaceDialog::ShowGroup()
{
    m_loading = true;
    SelectLine(m_group, m_page.m_group);
    SelectLine(m_groupDestination, m_page.m_groupDestination);
    SelectLine(m_check, m_page.m_check);
    for (int row = 0; row < m_levels->count(); ++row)
        m_levels->item(row)->setSelected(row < 8 && (m_page.m_levelMask & (1 << row)));
    m_loading = false;
}

void ParallelInterfaceDialog::ShowEntry()
{
    // At most one entry control is visible; for KeyEntry::None all of them are hidden.
    const KeyEntry entry = m_page.ShownEntry();
    m_sources->setVisible(entry == KeyEntry::SourceList);
    m_destinations->setVisible(entry == KeyEntry::DestinationList);
    m_salvos->setVisible(entry == KeyEntry::SalvoList);
    m_number->setVisible(entry == KeyEntry::Number);
    m_numberLabel->setVisible(entry == KeyEntry::Number);
}

void ParallelInterfaceDialog::DrawKey(int key, bool opening)
{
    Paint(m_keys[static_cast<size_t>(key)], m_page.FaceOfKey(key, opening));
}

void ParallelInterfaceDialog::ShowSelectedKey()
{
    // With no selected key (-1), every key is drawn unpushed and the entry controls keep what they
    // showed.
    const int key = m_page.m_selectedKey;
    for (int k = 0; k < CPInterfaceDlg::kKeys; ++k)
        m_keys[static_cast<size_t>(k)]->SetPushedState(k == key ? 1 : 0);
    if (key < 0) return;
    // The guard stops selecting a line or setting the number text from writing that value straight
    // back to the key.
    m_loading = true;
    switch (m_page.ShownEntry()) {
    case KeyEntry::SourceList:
        SelectLine(m_sources, m_page.EntryLineOfSelectedKey());
        break;
    case KeyEntry::DestinationList:
        SelectLine(m_destinations, m_page.EntryLineOfSelectedKey());
        break;
    case KeyEntry::SalvoList:
        SelectLine(m_salvos, m_page.EntryLineOfSelectedKey());
        break;
    case KeyEntry::Number:
        // The number entry shows the selected key's raw stored value in decimal.
        m_number->setText(QString::number(m_page.m_keys[static_cast<size_t>(key)]));
        break;
    case KeyEntry::None:
        break;
    }
    m_loading = false;
}

int ParallelInterfaceDialog::KeyIndex(const CColorButton* button) const
{
    // A button that is not one of this dialog's keys gives -1, and both key handlers ignore it.
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == button) return static_cast<int>(k);
    return -1;
}

void ParallelInterfaceDialog::OnKeyFocus(CColorButton* button)
{
    const int key = KeyIndex(button);
    if (key < 0) return;
    m_page.SelectKey(key);
    ShowSelectedKey();
}

void ParallelInterfaceDialog::OnKeyPressed(CColorButton* button, int code)
{
    const int key = KeyIndex(button);
    if (key < 0) return;
    // The page handles the keystroke and reports what the window must redraw. OpenSourceList first
    // shows the key's current line, then opens the source list so the user can choose from it.
    switch (m_page.OnKeyPressed(key, code)) {
    case KeyShortcut::OpenSourceList:
        ShowSelectedKey();
        m_sources->setFocus();
        m_sources->showPopup();
        break;
    case KeyShortcut::Changed:
        DrawKey(key, false);
        ShowSelectedKey();
        break;
    case KeyShortcut::None:
        break;
    }
}

void ParallelInterfaceDialog::OnLineChosen(int line)
{
    // Ignores lines set by the window itself, a cleared selection, and changes made while no key
    // is selected.
    if (m_loading || line < 0 || m_page.m_selectedKey < 0) return;
    m_page.ChooseLine(line);
    DrawKey(m_page.m_selectedKey, false);
}

void ParallelInterfaceDialog::accept()
{
    Store();
    // On refusal the fields are reloaded from the page, which may have changed values during
    // validation, and the window stays open.
    if (!m_page.OnKillActive()) {
        Load();
        return;
    }
    QDialog::accept();
}

bool EditParallelInterface(CDaventorDoc& doc, CParallelPort& record, bool isNew, QWidget* parent)
{
    // The page edits a private copy, so cancelling leaves the caller's record as it was.
    CParallelPort work;
    work.CopyFrom(record);
    CPInterfaceDlg page(&doc);
    page.SetPort(&work);
    // A new port is set up from its model before OnInitDialog, so the page starts from the new
    // port's defaults.
    if (isNew) page.InitNewPort(work.m_model);
    page.OnInitDialog();
    ParallelInterfaceDialog dialog(page, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The page's working values are saved into the copy, and the copy into the record, only after
    // OK.
    page.SaveToPort();
    record.CopyFrom(work);
    return true;
}

// --- tally router ---------------------------------------------------------------------------------------------

TallyRouterDialog::TallyRouterDialog(CTallyRouter& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog)
{
    FitToScreen(this);
    setWindowTitle(fw::ToQString(dialog.Title()));

    auto* identity = new QGroupBox(this);
    auto* form = new QFormLayout(identity);
    m_address = HexEdit(identity, "addressEdit");
    m_name = fw::MakeEdit(identity, "nameEdit");
    m_description = fw::MakeEdit(identity, "descriptionEdit");
    m_header = fw::MakeEdit(identity, "headerEdit");
    m_level = fw::MakeCombo(identity, "levelCombo");
    // Depth is 0 to 99; an empty field is stored as -1 by Store.
    m_depth = fw::MakeEdit(identity, "depthEdit", 2);
    m_depth->setValidator(new QIntValidator(0, 99, m_depth));
    fw::BeepOnRefusedInput(m_depth);
    m_advanced = new QCheckBox("Advanced", identity);
    m_advanced->setObjectName("advancedCheck");
    m_hopping = new QCheckBox("Allow Level Hopping", identity);
    m_hopping->setObjectName("hoppingCheck");
    Fill(m_level, dialog.LevelLines());
    form->addRow("Hemlin (Hex.)", m_address);
    form->addRow("Name", m_name);
    form->addRow("Description", m_description);
    form->addRow("Status Display Header", m_header);
    form->addRow("Level", m_level);
    form->addRow("Reverse Tally Depth", m_depth);
    form->addRow(m_advanced, m_hopping);

    auto* inputBox = new QGroupBox("Input Tallies", this);
    auto* inputGrid = new QGridLayout(inputBox);
    m_inputPort = fw::MakeCombo(inputBox, "inputPortCombo");
    m_inputLevel = fw::MakeCombo(inputBox, "inputLevelCombo");
    m_inputLevelLabel = new QLabel("Input Level", inputBox);
    m_inputLevelLabel->setObjectName("inputLevelLabel");
    m_inputDestinations = fw::MakeCombo(inputBox, "inputDestinationCombo");
    FillNumbers(m_inputPort, 1, CTallyRouter::kPorts);
    Fill(m_inputLevel, dialog.LevelLines());
    Fill(m_inputDestinations, dialog.DestinationLines());
    inputGrid->addWidget(new QLabel("Input Port", inputBox), 0, 0);
    inputGrid->addWidget(m_inputPort, 0, 1);
    inputGrid->addWidget(m_inputLevelLabel, 0, 2);
    inputGrid->addWidget(m_inputLevel, 0, 3);
    inputGrid->addWidget(m_inputDestinations, 0, 4, 1, 4);

    auto* outputBox = new QGroupBox("Output Tallies", this);
    auto* outputGrid = new QGridLayout(outputBox);
    m_outputPort = fw::MakeCombo(outputBox, "outputPortCombo");
    m_outputType = fw::MakeCombo(outputBox, "outputTypeCombo");
    m_outputLevel = fw::MakeCombo(outputBox, "outputLevelCombo");
    m_outputLevelLabel = new QLabel("Output Level", outputBox);
    m_outputLevelLabel->setObjectName("outputLevelLabel");
    m_outputDestinations = fw::MakeCombo(outputBox, "outputDestinationCombo");
    m_outputSources = fw::MakeCombo(outputBox, "outputSourceCombo");
    FillNumbers(m_outputPort, 1, CTallyRouter::kPorts);
    // These four types map to indices 0 to 3 of m_outputType and are stored as those indices.
    for (const char* type : {"Unused", "Forward", "Reverse", "Mirror I/P"})
        m_outputType->addItem(type);
    Fill(m_outputLevel, dialog.LevelLines());
    Fill(m_outputDestinations, dialog.DestinationLines());
    Fill(m_outputSources, dialog.SourceLines());
    outputGrid->addWidget(new QLabel("Output Port", outputBox), 0, 0);
    outputGrid->addWidget(m_outputPort, 0, 1);
    outputGrid->addWidget(m_outputType, 0, 2);
    outputGrid->addWidget(m_outputLevelLabel, 0, 3);
    outputGrid->addWidget(m_outputLevel, 0, 4);
    // Both output lists occupy the same cells; ShowOutputList makes at most one of them visible.
    outputGrid->addWidget(m_outputDestinations, 0, 5, 1, 3);
    outputGrid->addWidget(m_outputSources, 0, 5, 1, 3);

    // Keys below kInputKeys go in the input box, eight to a row starting at grid row 1. The rest
    // go in a single row of the output box, so key kInputKeys lands in column 0.
    for (int k = 0; k < CTallyRouter::kKeys; ++k) {
        const bool input = k < CTallyRouter::kInputKeys;
        auto* key = new CColorButton(input ? inputBox : outputBox);
        key->setObjectName(QString("key%1").arg(k));
        key->setMinimumSize(48, 40);
        if (input)
            inputGrid->addWidget(key, 1 + k / 8, k % 8);
        else
            outputGrid->addWidget(key, 1, k - CTallyRouter::kInputKeys);
        m_keys[static_cast<size_t>(k)] = key;
        connect(key, &CColorButton::keySetFocus, this, &TallyRouterDialog::OnKeyFocus);
        connect(key, &CColorButton::keyPressed, this, &TallyRouterDialog::OnKeyPressed);
    }

    auto* cellBox = new QGroupBox("System Data", this);
    auto* cellGrid = new QGridLayout(cellBox);
    for (int c = 0; c < CTallyRouter::kCells; ++c) {
        // Cells are named "cell0", "cell1" and so on. Cells from 4 upward are always enabled;
        // cells 0 to 3 depend on the frame.
        auto* cell = HexEdit(cellBox, QString("cell%1").arg(c).toLatin1().constData());
        cell->setMaximumWidth(40);
        cell->setEnabled(c >= 4 || dialog.CellsZeroToThreeEnabled());
        cellGrid->addWidget(new QLabel(QString::number(c), cellBox), 0, c);
        cellGrid->addWidget(cell, 1, c);
        m_cells[static_cast<size_t>(c)] = cell;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(identity);
    layout->addWidget(inputBox);
    layout->addWidget(outputBox);
    layout->addWidget(cellBox);
    layout->addWidget(fw::OkCancelButtons(this));

    // The first display order is: field values, which level controls are shown, which output list
    // is shown, every key face, and then the selected key's pushed state and line.
    Load();
    ShowLevelControls();
    ShowOutputList();
    DrawKeys(0, CTallyRouter::kKeys);
    SelectKeyLine(dialog.m_selectedKey);

    // As with the parallel port, the address is stored live and empty text becomes -1.
    connect(m_address, &QLineEdit::textChanged, this, [this] { m_dialog.m_address = FromHex(m_address, -1); });
    connect(m_advanced, &QCheckBox::clicked, this, [this](bool checked) {
        // Store runs first so that typed values survive the Load that follows SetAdvanced. The
        // level controls are shown or hidden before the values are reloaded.
        Store();
        m_dialog.SetAdvanced(checked);
        ShowLevelControls();
        Load();
    });
    connect(m_outputType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        // A new output type can change which list is shown and what the output keys show, so only
        // the output keys are redrawn.
        m_dialog.SelectOutputType(index);
        ShowOutputList();
        DrawKeys(CTallyRouter::kInputKeys, CTallyRouter::kKeys);
    });
    connect(m_outputPort, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        // The old port keeps its level: the visible level is saved before switching, and the new
        // port's type and level are then shown under the guard.
        if (m_outputLevel->currentIndex() >= 0) m_dialog.m_outputLevel = m_outputLevel->currentIndex();
        m_dialog.SelectOutputPort(index);
        m_loading = true;
        SelectLine(m_outputType, m_dialog.m_outputType);
        SelectLine(m_outputLevel, m_dialog.m_outputLevel);
        m_loading = false;
        ShowOutputList();
        DrawKeys(CTallyRouter::kInputKeys, CTallyRouter::kKeys);
    });
    connect(m_inputPort, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading || index < 0) return;
        // Same order as for the output port: save the current level, switch, show the new level,
        // then redraw only the input keys.
        if (m_inputLevel->currentIndex() >= 0) m_dialog.m_inputLevel = m_inputLevel->currentIndex();
        m_dialog.SelectInputPort(index);
        m_loading = true;
        SelectLine(m_inputLevel, m_dialog.m_inputLevel);
        m_loading = false;
        DrawKeys(0, CTallyRouter::kInputKeys);
    });
    // Each list carries its TallyList tag into its handler. A line is applied only when the
    // selected key belongs to that list, so a hidden or unrelated list cannot change the key.
    const std::pair<QComboBox*, TallyList> lists[] = {{m_inputDestinations, TallyList::InputDestinations},
                                                      {m_outputDestinations, TallyList::OutputDestinations},
                                                      {m_outputSources, TallyList::OutputSources}};
    for (const auto& entry : lists) {
        const TallyList list = entry.second;
        connect(entry.first, &QComboBox::currentIndexChanged, this, [this, list](int line) {
            const int key = m_dialog.m_selectedKey;
            if (m_loading || line < 0 || key < 0 || m_dialog.ListOfKey(key) != list) return;
            m_dialog.ChooseLine(list, line);
            // DrawKeys(key, key + 1) repaints just the one key.
            DrawKeys(key, key + 1);
        });
    }
    m_keys[0]->setFocus();
}

void TallyRouterDialog::Load()
{
    m_loading = true;
    m_address->setText(Hex(m_dialog.m_address));
    m_name->setText(fw::ToQString(m_dialog.m_name));
    m_description->setText(fw::ToQString(m_dialog.m_description));
    m_header->setText(fw::ToQString(m_dialog.m_header));
    SelectLine(m_level, m_dialog.m_level);
    SelectLine(m_inputPort, m_dialog.m_inputPort);
    SelectLine(m_inputLevel, m_dialog.m_inputLevel);
    SelectLine(m_outputPort, m_dialog.m_outputPort);
    SelectLine(m_outputType, m_dialog.m_outputType);
    SelectLine(m_outputLevel, m_dialog.m_outputLevel);
    m_depth->setText(QString::number(m_dialog.m_depth));
    m_advanced->setChecked(m_dialog.m_advanced);
    m_hopping->setChecked(m_dialog.m_levelHopping);
    for (size_t c = 0; c < m_cells.size(); ++c)
        m_cells[c]->setText(Hex(m_dialog.m_cells[c]));
    m_loading = false;
}

void TallyRouterDialog::Store()
{
    m_dialog.m_address = FromHex(m_address, -1);
    m_dialog.m_name = Text(m_name);
    m_dialog.m_description = Text(m_description);
    m_dialog.m_header = Text(m_header);
    // A list without a selection (no level in use) leaves the value as it was.
    if (m_level->currentIndex() >= 0) m_dialog.m_level = m_level->currentIndex();
    if (m_inputLevel->currentIndex() >= 0) m_dialog.m_inputLevel = m_inputLevel->currentIndex();
    if (m_outputLevel->currentIndex() >= 0) m_dialog.m_outputLevel = m_outputLevel->currentIndex();
    // Empty or unparsable depth text is stored as -1; for example, "" gives -1 and "42" gives 42.
    bool ok = false;
    const int depth = m_depth->text().toInt(&ok);
    m_dialog.m_depth = ok ? depth : -1;
    m_dialog.m_advanced = m_advanced->isChecked();
    m_dialog.m_levelHopping = m_hopping->isChecked();
    // An empty cell is stored as 0, unlike the address, which uses -1.
    for (size_t c = 0; c < m_cells.size(); ++c)
        m_dialog.m_cells[c] = FromHex(m_cells[c], 0);
}

void TallyRouterDialog::ShowLevelControls()
{
    // The per-port level controls and the hopping box are shown only when the frame offers
    // per-port levels and Advanced is ticked. In that case the single frame level is disabled.
    // Where per-port levels are unavailable, the Advanced box itself is hidden.
    const bool available = m_dialog.PerPortLevelsAvailable();
    const bool perPort = available && m_dialog.m_advanced;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_inputLevel, m_inputLevelLabel, m_outputLevel, m_outputLevelLabel, m_hopping})
        w->setVisible(perPort);
    m_advanced->setVisible(available);
    m_level->setEnabled(!perPort);
}

void TallyRouterDialog::ShowOutputList()
{
    const TallyList list = m_dialog.OutputList();
    m_outputDestinations->setVisible(list == TallyList::OutputDestinations);
    m_outputSources->setVisible(list == TallyList::OutputSources);
}

void TallyRouterDialog::DrawKeys(int first, int last)
{
    // The range is half-open, so DrawKeys(0, kInputKeys) covers the input keys only.
    for (int k = first; k < last; ++k)
        Paint(m_keys[static_cast<size_t>(k)], m_dialog.FaceOfKey(k));
}

QComboBox* TallyRouterDialog::ListCombo(int list) const
{
    // TallyList::None, like any value not listed, gives nullptr, which callers treat as "no list
    // to show".
    switch (static_cast<TallyList>(list)) {
    case TallyList::InputDestinations:
        return m_inputDestinations;
    case TallyList::OutputDestinations:
        return m_outputDestinations;
    case TallyList::OutputSources:
        return m_outputSources;
    case TallyList::None:
        break;
    }
    return nullptr;
}

void TallyRouterDialog::SelectKeyLine(int key)
{
    // Only the given key is drawn pushed; a key outside 0..kKeys-1 leaves them all unpushed.
    for (int k = 0; k < CTallyRouter::kKeys; ++k)
        m_keys[static_cast<size_t>(k)]->SetPushedState(k == key ? 1 : 0);
    QComboBox* combo = ListCombo(static_cast<int>(m_dialog.ListOfKey(key)));
    if (!combo) return;
    // The guard keeps this selection from reaching the list handlers and being applied to the key
    // as a new choice.
    m_loading = true;
    SelectLine(combo, m_dialog.LineOfKey(key));
    m_loading = false;
}

int TallyRouterDialog::KeyIndex(const CColorButton* button) const
{
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == button) return static_cast<int>(k);
    return -1;
}

void TallyRouterDialog::OnKeyFocus(CColorButton* button)
{
    const int key = KeyIndex(button);
    if (key < 0) return;
    m_dialog.SelectKey(key);
    SelectKeyLine(key);
}

void TallyRouterDialog::OnKeyPressed(CColorButton* button, int code)
{
    const int key = KeyIndex(button);
    if (key < 0) return;
    switch (m_dialog.OnKeyPressed(key, code)) {
    case CTallyRouter::Shortcut::OpenList:
        // A key with no list does nothing here, even when the logic asks for a list to open.
        if (QComboBox* combo = ListCombo(static_cast<int>(m_dialog.ListOfKey(key)))) {
            SelectKeyLine(key);
            combo->setFocus();
            combo->showPopup();
        }
        break;
    case CTallyRouter::Shortcut::Changed:
        DrawKeys(key, key + 1);
        SelectKeyLine(key);
        break;
    case CTallyRouter::Shortcut::None:
        break;
    }
}

void TallyRouterDialog::accept()
{
    Store();
    // On refusal the fields are reloaded from the logic object and the window stays open.
    if (!m_dialog.OnOK()) {
        Load();
        return;
    }
    QDialog::accept();
}

bool EditTallyRouter(CDaventorDoc& doc, CFrame& record, bool isNew, QWidget* parent)
{
    CFrame work;
    // The dialog works on a copy; the record changes only on OK.
    work.CopyFrom(record);
    CTallyRouter logic(&doc);
    logic.SetFrame(&work);
    // A new frame is set up before OnInitDialog so the first display shows its defaults.
    if (isNew) logic.InitNewFrame();
    logic.OnInitDialog();
    TallyRouterDialog dialog(logic, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    record.CopyFrom(work);
    return true;
}

} // namespace frames
