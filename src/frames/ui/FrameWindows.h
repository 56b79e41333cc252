#include "framework/ui/RecordListDialog.h"

#pragma once
// The frame list window, the frame type chooser and the frame property sheet, with the entry points the main
// window calls.

#include "frames/ui/FramePageWidgets.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model
namespace frames {
class CFrameDlg;
class CFrameList;
class CFrameSheet;
class FramePageWidget;
} // namespace frames

namespace frames {

class FrameTypeChooserDialog : public QDialog
{
    Q_OBJECT
public:
    FrameTypeChooserDialog(CFrameList& chooser, QWidget* parent);
    void accept() override;

private:
    void ShowLines();

    CFrameList& m_chooser;
    QListWidget* m_list;
    std::vector<QRadioButton*> m_filters;
    QCheckBox* m_currentRange;
    QLineEdit* m_currentPart;
};

// The sheet of one frame: its pages, with the frame pages' windows.
class FrameSheetDialog : public PageSheetDialog
{
    Q_OBJECT
public:
    FrameSheetDialog(CFrameSheet& sheet, QWidget* parent);
};

class FrameListDialog : public fw::RecordListDialog
{
    Q_OBJECT
public:
    FrameListDialog(model::CDaventorDoc& doc, QWidget* parent);
    ~FrameListDialog() override;
    void accept() override;
    CFrameDlg& Model() { return *m_model; }
    void Refresh() override;

private:
    void TakeSelection() override;

    CFrameDlg* m_model;
    QListWidget* m_list;
    QLabel* m_count;
};

// Runs the frame list; true when the document changed. The version is stamped into exported frame files.
bool RunFrameListDialog(model::CDaventorDoc& doc, QWidget* parent, const std::string& programVersion);
// The sheet of one frame for the form's double-click: runs the pages and commits them after OK. The caller
// releases the frame's addresses before and restores the frame from its copy on Cancel. True for OK.
bool HasFrameEditSheet(const model::CFrame& frame);
bool EditFrameWithSheet(model::CDaventorDoc& doc, model::CFrame& frame, QWidget* parent);

} // namespace frames
