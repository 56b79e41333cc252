/*
 * Builds the timing-plane and exception-editor controls for a CVelFcReferenceDlg and keeps them in
 * step with that page object. Load copies the page's fields into the controls with m_loading set,
 * and Store copies the editable ones back. Changing the timing plane stores the values of the
 * plane still shown, asks the page to switch plane, then reloads. Other actions go through the act
 * wrapper, which runs the page call inside Rework. The exception list, its buttons and the
 * editor's OK and Cancel are wired by ConnectExceptionEditor with that same wrapper.
 */
#include "frames/ui/VelFcReferencePageWidget.h"

#include "frames/VelFcReferenceDlg.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

VelFcReferencePageWidget::VelFcReferencePageWidget(CVelFcReferenceDlg& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("velFcReferencePage");
    auto* layout = new QVBoxLayout(this);
    auto* planes = new QGroupBox("Timing Planes", this);
    auto* form = new QFormLayout(planes);
    m_plane = fw::MakeCombo(planes, "timingPlaneCombo", {"1", "2"});
    m_switchPoint = fw::MakeCombo(planes, "switchPointCombo", {"Frame", "Field"});
    // Created disabled, yet Load still sets this combo and Store still reads it back, as it does
    // for the reference combo below.
    m_switchPoint->setEnabled(false);
    m_reference = fw::MakeCombo(planes, "referenceCombo", {"Reference1", "Reference2"});
    m_reference->setEnabled(false);
    QStringList offsets;
    // The offset items follow the order of kOffsetNames, so an item's position is the value that
    // Store writes to m_offset.
    for (const char* name : CVelFcReferenceDlg::kOffsetNames)
        offsets << name;
    m_offset = fw::MakeCombo(planes, "switchPointOffsetCombo", offsets);
    // Accepts 0 to 20000; Load enables it only when the page reports the manual offset as enabled.
    m_manualOffset = RangeEdit(planes, "manualOffsetEdit", 0, 20000);
    m_defaultPlane = fw::MakeCombo(planes, "defaultTimingPlaneCombo", {"1", "2"});
    form->addRow("Timing Plane Selection", m_plane);
    form->addRow("Switch Point", m_switchPoint);
    form->addRow("Reference", m_reference);
    form->addRow("Switch Point Offset", m_offset);
    form->addRow("Manual Offset", m_manualOffset);
    form->addRow("Default Timing Plane", m_defaultPlane);
    layout->addWidget(planes);

    m_advanced = fw::MakeCheck(this, "advancedCheck", "Use Advanced Settings");
    layout->addWidget(m_advanced);
    m_advancedArea = new QGroupBox("Advanced Setting", this);
    m_advancedArea->setObjectName("advancedArea");
    auto* area = new QHBoxLayout(m_advancedArea);
    auto* current = new QVBoxLayout;
    m_list = new QTreeWidget(m_advancedArea);
    m_list->setObjectName("exceptionList");
    m_list->setHeaderLabels({"Type", "Value", "Op Range"});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnWidth(0, 110);
    m_list->setColumnWidth(1, 95);
    m_list->setColumnWidth(2, 62);
    auto* add = fw::MakeButton(m_advancedArea, "newExceptionButton", "New Exception");
    m_delete = fw::MakeButton(m_advancedArea, "deleteExceptionButton", "Delete Exception");
    current->addWidget(m_list);
    current->addWidget(add);
    current->addWidget(m_delete);
    area->addLayout(current);

    m_editor = new QGroupBox("New Exceptions", m_advancedArea);
    m_editor->setObjectName("exceptionEditor");
    auto* e = new QFormLayout(m_editor);
    m_exceptionType = fw::MakeCombo(m_editor, "exceptionTypeCombo", {"Timing Plane"});
    m_value = fw::MakeCombo(m_editor, "valueCombo", {"Timing Plane1", "Timing Plane2"});
    // The input range takes no part in a timing-plane exception.
    m_inFirst = fw::MakeEdit(m_editor, "inputFirstEdit");
    m_inLast = fw::MakeEdit(m_editor, "inputLastEdit");
    m_inFirst->setEnabled(false);
    m_inLast->setEnabled(false);
    // Both output range edits take 1 to 1024.
    m_outFirst = RangeEdit(m_editor, "outputFirstEdit", 1, 1024);
    m_outLast = RangeEdit(m_editor, "outputLastEdit", 1, 1024);
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(m_inFirst);
    inputs->addWidget(m_inLast);
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(m_outFirst);
    outputs->addWidget(m_outLast);
    auto* ok = fw::MakeButton(m_editor, "editorOkButton", "OK");
    auto* cancel = fw::MakeButton(m_editor, "editorCancelButton", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    e->addRow("Exception Type", m_exceptionType);
    e->addRow("Value", m_value);
    e->addRow("IP Range", inputs);
    e->addRow("OP Range", outputs);
    e->addRow(buttons);
    area->addWidget(m_editor);
    layout->addWidget(m_advancedArea);
    layout->addStretch();

    // act wraps a handler in a slot that runs it within Rework; the inner [&] refers to the
    // handler copy held by that slot, which lives as long as the connection.
    auto act = [this](auto&& handler) { return [this, handler] { Rework([&] { handler(); }); }; };
    connect(m_plane, &QComboBox::currentIndexChanged, this, [this](int plane) {
        // Returning here stops Load's own setCurrentIndex, and the reset just below, from starting
        // a second plane switch.
        if (m_loading) return;
        // By this point the combo already shows the new plane; for example, if plane index 0 is
        // shown and the user picks 1, the combo is put back to 0, the plane-0 values are stored,
        // the page switches to 1, and Load then shows whatever m_shownPlane now holds.
        const int shown = m_page.m_shownPlane;
        m_loading = true;
        m_plane->setCurrentIndex(shown); // Store reads the values of the plane that was shown
        m_loading = false;
        Store();
        m_page.OnPlaneSelected(plane);
        Load();
    });
    connect(m_offset, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnOffsetChanged(m_offset->currentIndex()); }));
    connect(m_advanced, &QCheckBox::clicked, this, act([this] { m_page.OnAdvancedToggled(m_advanced->isChecked()); }));
    // Uses the same act wrapper, so editor and list actions also run inside Rework.
    ConnectExceptionEditor(this, m_page, m_list, add, m_delete, ok, cancel, act);
}

void VelFcReferencePageWidget::Load()
{
    // The flag is set for the whole body, so the plane handler ignores every index change made
    // here.
    m_loading = true;
    CVelFcReferenceDlg& p = m_page;
    m_plane->setCurrentIndex(p.m_shownPlane);
    // Only a stored 1 selects the second item; any other value, such as 5, shows the first. The
    // reference and default-plane combos follow the same rule.
    m_switchPoint->setCurrentIndex(p.m_switchPoint == 1 ? 1 : 0);
    m_reference->setCurrentIndex(p.m_reference == 1 ? 1 : 0);
    // An offset outside 0 to 16 leaves the combo with no selection (index -1), and Store then
    // keeps the page's value.
    m_offset->setCurrentIndex(p.m_offset >= 0 && p.m_offset < 17 ? p.m_offset : -1);
    m_manualOffset->setText(QString::number(p.m_manualOffset));
    m_manualOffset->setEnabled(p.IsManualOffsetEnabled());
    m_defaultPlane->setCurrentIndex(p.m_defaultPlane == 1 ? 1 : 0);
    m_advanced->setChecked(p.m_advanced);
    m_advancedArea->setVisible(p.m_advanced);
    m_list->clear();
    // The list is rebuilt on each load, one row per line, with columns for the line's type, value
    // and outputs.
    for (const auto& line : p.Lines())
        new QTreeWidgetItem(m_list, {fw::ToQString(line.type), fw::ToQString(line.value), fw::ToQString(line.outputs)});
    // The selection is restored only when m_selected names an existing row.
    if (p.m_selected >= 0 && p.m_selected < m_list->topLevelItemCount())
        m_list->topLevelItem(p.m_selected)->setSelected(true);
    // Delete is enabled whenever the page's selection index is 0 or more.
    m_delete->setEnabled(p.m_selected >= 0);
    m_editor->setEnabled(p.m_editorEnabled);
    m_outFirst->setText(QString::number(p.m_outFirst));
    m_outLast->setText(QString::number(p.m_outLast));
    m_value->setCurrentIndex(p.m_valueItem == 1 ? 1 : 0);
    m_loading = false;
}

// The plane combo is never written here; the page learns of a plane change only through
// OnPlaneSelected.
void VelFcReferencePageWidget::Store()
{
    CVelFcReferenceDlg& p = m_page;
    // A stored value the boxes cannot show stays as it was.
    if (m_switchPoint->currentIndex() >= 0) p.m_switchPoint = m_switchPoint->currentIndex();
    if (m_reference->currentIndex() >= 0) p.m_reference = m_reference->currentIndex();
    if (m_offset->currentIndex() >= 0) p.m_offset = m_offset->currentIndex();
    p.m_manualOffset = Number(m_manualOffset);
    // Written without the guard used above, because Load always gives this combo index 0 or 1.
    p.m_defaultPlane = m_defaultPlane->currentIndex();
    p.m_outFirst = Number(m_outFirst);
    p.m_outLast = Number(m_outLast);
    p.m_valueItem = m_value->currentIndex();
}

} // namespace frames
