#pragma once
// The advanced area of the audio pages: the current exceptions with New and Delete, beside the editor of one
// exception (type, input range, output range, value, OK and Cancel). The page window adds the value controls'
// contents and the type box's handler, since pages number their types in their own way.

#include "frames/AudioExceptionPage.h"
#include "frames/ui/PageControls.h"

#include <QGroupBox>

class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace frames {

class AudioExceptionArea : public QGroupBox
{
public:
    // An empty `editorTitle` leaves the editor without a frame.
    AudioExceptionArea(const QString& title, const QString& editorTitle, const QStringList& types, QWidget* parent);

    // The list and buttons run the page's handlers through `act` (see ConnectExceptionEditor).
    template <class Act> void Connect(QWidget* owner, CAudioExceptionPage& page, Act act)
    {
        frames::page_controls::ConnectExceptionEditor(owner, page, m_list, m_add, m_delete, m_ok, m_cancel, act);
    }

    // Shows the page's exceptions, selection, editor state, type box position and ranges.
    void Load(const CAudioExceptionPage& page, int typeIndex);
    // Stores the ranges into the page.
    void Store(CAudioExceptionPage& page) const;

    QComboBox* TypeBox() const { return m_type; }
    QComboBox* ValueBox() const { return m_value; }
    // The row that holds the value box, for a page that adds controls beside it.
    QHBoxLayout* ValueRow() const { return m_valueRow; }

private:
    QTreeWidget* m_list;
    QPushButton *m_add, *m_delete, *m_ok, *m_cancel;
    QWidget *m_editor, *m_inputRow, *m_outputRow;
    QComboBox *m_type, *m_value;
    QLineEdit *m_inFirst, *m_inLast, *m_outFirst, *m_outLast;
    QHBoxLayout* m_valueRow;
};

} // namespace frames
