#pragma once
// "New Bytes": how many bytes to add to (or delete from) a data mapping table, and their values. It works on the editor
// of the folder's core and receives the document (and what it edits) from its caller.

#include "editors/DataMapEditor.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace editors {

class CNewByte : public QDialog
{
    Q_OBJECT
public:
    // mode 0: new bytes, 1: delete bytes.
    explicit CNewByte(QWidget* parent = nullptr, int mode = 0);
    // Read after OK.
    NewByteValues m_values;
    int m_mode = 0;
    int exec() override;
    // Shows the values in the fields; public so a test can drive the window without a modal loop.
    void Prepare();
    void accept() override;

private:
    QLineEdit *m_count = nullptr, *m_value = nullptr, *m_step = nullptr;
    QCheckBox* m_increment = nullptr;
};

} // namespace editors
