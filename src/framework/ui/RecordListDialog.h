#pragma once
// A window listing the document's records of one kind: the list (with its count) on the left, a column of command
// buttons on the right. A command hands the list's selection to the records, runs, and shows the records again.

#include <QDialog>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace fw {

class RecordListDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the records as they are now.
    virtual void Refresh() = 0;

protected:
    RecordListDialog(const QString& title, const QString& objectName, QWidget* parent);

    QVBoxLayout* ListColumn() const { return m_listColumn; }
    QVBoxLayout* CommandColumn() const { return m_commandColumn; }

    // A button at the foot of the command column that runs `command` (see RunCommand); a button without a
    // command is shown disabled.
    QPushButton* AddCommand(const QString& text, const QString& name, std::function<void()> command);
    // "OK" at the foot of the command column, closing the window through accept().
    QPushButton* AddOk();
    // Hands the selection over, runs the command, shows the records again.
    void RunCommand(const std::function<void()>& command);
    // Hands the list's selection (and any option the commands read) to the records.
    virtual void TakeSelection() = 0;

private:
    QVBoxLayout* m_listColumn;
    QVBoxLayout* m_commandColumn;
};

} // namespace fw
