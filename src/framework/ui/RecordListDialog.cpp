/*
 * Lays out two side-by-side columns. Subclasses fill ListColumn with the list, and AddCommand and
 * AddOk stack buttons in CommandColumn in the order they are called.
 */
#include "framework/ui/RecordListDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace fw {

RecordListDialog::RecordListDialog(const QString& title, const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);
    m_listColumn = new QVBoxLayout;
    m_commandColumn = new QVBoxLayout;
    layout->addLayout(m_listColumn);
    layout->addLayout(m_commandColumn);
}

QPushButton* RecordListDialog::AddCommand(const QString& text, const QString& name, std::function<void()> command)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // A button with an empty function is created disabled, and the check in the lambda also keeps
    // it from ever calling that function.
    button->setEnabled(static_cast<bool>(command));
    m_commandColumn->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
        if (command) RunCommand(command);
    });
    return button;
}

QPushButton* RecordListDialog::AddOk()
{
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    m_commandColumn->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    return ok;
}

void RecordListDialog::RunCommand(const std::function<void()>& command)
{
    // The selection is taken first so the command works on what the user chose. Refresh runs
    // afterwards so the list shows what the command changed.
    TakeSelection();
    command();
    Refresh();
}

} // namespace fw
