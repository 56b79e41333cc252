/*
 * Puts Qt windows over the frame list, frame type chooser and frame sheet models, each window
 * filling its controls from the model's lines and sending every click back to the model before
 * redrawing from it. The list model CFrameDlg gets two callbacks that open the chooser and sheet
 * windows, so the model decides when they run and this file decides how they look.
 * RunFrameListDialog and EditFrameWithSheet are the outside entry points; the first brackets the
 * dialog with the document's modified flag and rebuilds the levels' frame references afterwards.
 */
#include "frames/ui/FrameWindows.h"

#include "frames/FrameDlg.h"
#include "frames/ui/FramePageWidgets.h"
#include "frames/ui/FramePageWindows.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "util/ui/ColumnList.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

// Index i names the radio for filter i, matching CFrameList::kFilterLabels[i] and the number the
// chooser keeps in m_filter, so all three must keep the same order.
const char* const kFilterObjectNames[7] = {
    "analogueVideoRadio", "serialVideoRadio", "analogueAudioRadio", "digitalAudioRadio", "extendedVideoRadio",
    "relayRadio",         "allRadio"};

// Modal; true only on Accepted, which accept() below allows only after the chooser's OnOK agrees.
bool RunChooserWindow(CFrameList& chooser, QWidget* parent)
{
    FrameTypeChooserDialog dialog(chooser, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool RunSheetWindow(CFrameSheet& sheet, QWidget* parent)
{
    // The sheet gets a chooser runner over the same parent, so one of its pages can open the type
    // chooser while the sheet is showing.
    sheet.SetChooser([parent](CFrameList& chooser) { return RunChooserWindow(chooser, parent); });
    FrameSheetDialog dialog(sheet, parent);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

// --- chooser ------------------------------------------------------------------------------------------------

FrameTypeChooserDialog::FrameTypeChooserDialog(CFrameList& chooser, QWidget* parent)
    : QDialog(parent), m_chooser(chooser)
{
    FitToScreen(this);
    setObjectName("frameTypeChooser");
    setWindowTitle("Frame Type");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName("typeList");
    left->addWidget(m_list);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel("Current Part Number", this));
    m_currentPart = new QLineEdit(this);
    m_currentPart->setObjectName("currentPartEdit");
    fw::SetReadOnly(m_currentPart);
    current->addWidget(m_currentPart);
    left->addLayout(current);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    // Radio i stands for filter number i; the click handlers below store that same i in m_filter.
    for (int i = 0; i < 7; ++i) {
        auto* radio = new QRadioButton(CFrameList::kFilterLabels[i], this);
        radio->setObjectName(kFilterObjectNames[i]);
        right->addWidget(radio);
        m_filters.push_back(radio);
    }
    m_currentRange = new QCheckBox("Only Show Current Product Range", this);
    m_currentRange->setObjectName("currentRangeCheck");
    right->addWidget(m_currentRange);
    right->addWidget(fw::OkCancelButtons(this));
    layout->addLayout(right);

    // The range check is set before OnInitDialog, and the filter radio after it, from whatever
    // m_filter OnInitDialog leaves; m_filter must lie in 0 to 6 to index m_filters.
    m_currentRange->setChecked(m_chooser.m_onlyCurrentRange);
    m_chooser.OnInitDialog();
    m_filters[static_cast<size_t>(m_chooser.m_filter)]->setChecked(true);
    ShowLines();
    // The handlers are connected only after the initial state is set, so the setChecked calls
    // above do not call back into the model.
    for (int i = 0; i < 7; ++i)
        connect(m_filters[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            m_chooser.m_filter = i;
            m_chooser.OnFilterChanged();
            ShowLines();
        });
    connect(m_currentRange, &QCheckBox::toggled, this, [this](bool on) {
        m_chooser.m_onlyCurrentRange = on;
        m_chooser.OnFilterChanged();
        ShowLines();
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_chooser.OnSelChange(row);
        m_currentPart->setText(fw::ToQString(m_chooser.m_shownPartNumber));
    });
}

void FrameTypeChooserDialog::ShowLines()
{
    // Blocking signals stops clear() and setCurrentRow from firing currentRowChanged, which would
    // call OnSelChange with -1 while clearing and then with the model's own selection.
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const auto& line : m_chooser.Lines())
        new QListWidgetItem(fw::ToQString(line.text), m_list);
    m_list->setCurrentRow(m_chooser.Selection());
    m_currentPart->setText(fw::ToQString(m_chooser.m_shownPartNumber));
}

// A refused OnOK leaves the dialog open for another try.
void FrameTypeChooserDialog::accept()
{
    if (m_chooser.OnOK()) QDialog::accept();
}

// --- sheet --------------------------------------------------------------------------------------------------

FrameSheetDialog::FrameSheetDialog(CFrameSheet& sheet, QWidget* parent)
    : PageSheetDialog(
          sheet.Pages(), fw::ToQString(sheet.Caption()), "frameSheet",
          [](CFramePage& page, QWidget* tabs) -> FramePageWidget* {
              // The shared frame page widgets are tried first; the frame page windows cover the
              // remaining main, properties, data, port protocol and audio pages.
              if (FramePageWidget* widget = CreateFramePageWidget(page, tabs)) return widget;
              return CreateFramePageWindow(page, tabs);
          },
          parent)
{
}

// --- frame list ---------------------------------------------------------------------------------------------

FrameListDialog::FrameListDialog(CDaventorDoc& doc, QWidget* parent)
    : RecordListDialog("System Frames", "frameListDialog", parent)
{
    FitToScreen(this);
    // The model's callbacks capture this, so the model must go before the dialog does; the
    // destructor deletes it.
    m_model = new CFrameDlg(
        doc, [this](CFrameList& chooser) { return RunChooserWindow(chooser, this); },
        [this](CFrameSheet& sheet) { return RunSheetWindow(sheet, this); });
    m_list = new CColumnList({{"Part Number", 16}, {"Name", 21}, {"Address", 10}}, this);
    m_list->setObjectName("frameList");
    ListColumn()->addWidget(m_list);
    auto* countRow = new QHBoxLayout;
    m_count = new QLabel("0", this);
    m_count->setObjectName("countLabel");
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel("Frames Defined", this));
    ListColumn()->addLayout(countRow);
    AddCommand("&New", "newButton", [this] { m_model->OnNew(); });
    AddCommand("&Edit", "editButton", [this] { m_model->OnEdit(); });
    AddCommand("&Copy", "copyButton", [this] { m_model->OnCopy(); });
    AddCommand("&Delete", "deleteButton", [this] { m_model->OnDelete(); });
    AddCommand("Export", "exportButton", [this] { m_model->OnExport(); });
    AddOk();
    CommandColumn()->addStretch();
    // A double-click runs the same edit as the Edit button, through RunCommand.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RunCommand([this] { m_model->OnEdit(); }); });
    // OnInitDialog runs before Refresh so the first drawing shows the model's loaded lines and
    // selection.
    m_model->OnInitDialog();
    Refresh();
}

void FrameListDialog::TakeSelection()
{
    // Passes -1 when no row is current.
    m_model->Select(m_list->currentRow());
}

FrameListDialog::~FrameListDialog()
{
    delete m_model;
}

void FrameListDialog::Refresh()
{
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const auto& line : m_model->Lines())
        new QListWidgetItem(fw::ToQString(line.text), m_list);
    m_list->setCurrentRow(m_model->Selection());
    m_count->setText(fw::ToQString(m_model->CountText()));
}

void FrameListDialog::accept()
{
    if (m_model->OnOK()) QDialog::accept();
}

bool RunFrameListDialog(CDaventorDoc& doc, QWidget* parent, const std::string& programVersion)
{
    const bool wasModified = doc.IsModified();
    // Clearing the flag makes IsModified after the dialog report only this dialog's changes;
    // example: modified before, no change inside, so changed is false, the flag goes back to true
    // and the function returns false.
    doc.SetModifiedFlag(false);
    {
        // The block destroys the dialog, and with it the model, before the flag is read.
        FrameListDialog dialog(doc, parent);
        // Set after the constructor has already run OnInitDialog, so only commands run during exec
        // see the version.
        dialog.Model().m_programVersion = programVersion;
        dialog.exec();
    }
    const bool changed = doc.IsModified();
    doc.SetModifiedFlag(wasModified || changed);
    // The levels' division references follow the frames, whatever road the dialog took.
    doc.RebuildLevelFrameRefs();
    return changed;
}

bool HasFrameEditSheet(const CFrame& frame)
{
    // Every router type has at least its main page.
    return IsValidFrameTypeCode(frame.m_typeCode);
}

bool EditFrameWithSheet(CDaventorDoc& doc, CFrame& frame, QWidget* parent)
{
    CFrameSheet sheet(&doc, "Edit Frame");
    // Pages commit only after OK; on Cancel the function returns false with nothing committed
    // here.
    sheet.BuildFormEdit(&frame);
    if (!RunSheetWindow(sheet, parent)) return false;
    sheet.CommitPages();
    return true;
}

} // namespace frames
