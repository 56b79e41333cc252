/*
 * Runs each routing editor dialog modally over the document. After an accepted dialog it sets the
 * modified flag and the matching change flag; the level editor does the same after any change,
 * however it was closed. The system description and version dialogs get the document's values
 * copied in before they run, and copy them back only on OK. The external level map changes no flag
 * here.
 */
#include "editors/ui/EditorCommands.h"

#include "editors/ui/SystemDialogs.h"
#include "editors/ui/TableEditorDlg.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

void RunDestinationEditor(CDaventorDoc& doc, QWidget* parent, int templateId)
{
    CDestinationDlg dialog(doc, templateId, parent);
    if (dialog.exec() == QDialog::Accepted) {
        doc.SetModifiedFlag();
        doc.MarkDestinationsChanged(1);
    }
}

void RunSourceEditor(CDaventorDoc& doc, QWidget* parent, int templateId)
{
    CSourceDlg dialog(doc, templateId, parent);
    if (dialog.exec() == QDialog::Accepted) {
        doc.SetModifiedFlag();
        doc.MarkSourcesChanged(1);
    }
}

void RunLevelEditor(CDaventorDoc& doc, QWidget* parent)
{
    CLevelDlg dialog(doc, parent);
    const int result = dialog.exec();
    // The dialog writes into the document as the user types and has no Cancel, so however it was closed a
    // change must reach the save prompt and the next download.
    if (result == QDialog::Accepted || dialog.Editor().Changed()) {
        doc.SetModifiedFlag();
        doc.MarkControlLevelsChanged(1);
    }
}

void RunExternalLevelMap(CDaventorDoc& doc, QWidget* parent)
{
    CExtSCLevMap dialog(doc, parent);
    dialog.exec();
}

void RunSystemDescription(CDaventorDoc& doc, QWidget* parent)
{
    CSysEdit dialog(parent);
    // Copied in before exec so the dialog opens on the current values.
    dialog.m_name = doc.m_systemName;
    dialog.m_version = doc.m_systemVersion;
    dialog.m_author = doc.m_author;
    dialog.m_job = doc.m_job;
    dialog.m_notes = doc.m_notes;
    if (dialog.exec() != QDialog::Accepted) return;
    doc.m_systemName = dialog.m_name;
    doc.m_systemVersion = dialog.m_version;
    doc.m_author = dialog.m_author;
    doc.m_job = dialog.m_job;
    doc.m_notes = dialog.m_notes;
    doc.SetModifiedFlag();
}

void RunSystemVersion(CDaventorDoc& doc, QWidget* parent)
{
    CSysVersionDlg dialog(parent);
    dialog.m_state.generation = doc.GetRouterVersion();
    dialog.m_state.slave = doc.GetKrySystemFlag();
    dialog.m_state.advancedFrame = static_cast<int>(doc.GetAdvancedFrameWord());
    if (dialog.exec() != QDialog::Accepted) return;
    const SystemVersionState& s = dialog.m_state;
    doc.SetRouterVersion(s.generation);
    doc.SetKrySystemFlag(s.slave);
    // Generations below 5.0 store an advanced frame word of 0, whatever the dialog holds.
    doc.SetAdvancedFrameWord(s.generation < 5.0f ? 0u : static_cast<uint32_t>(s.advancedFrame));
    doc.SetModifiedFlag();
}

} // namespace editors
