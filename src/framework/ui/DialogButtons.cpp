/*
 * Builds the OK/Cancel controls in two forms: a QDialogButtonBox, or a row of plain buttons pushed
 * to the right by a stretch. In both, the clicks are connected to the dialog's accept and reject
 * slots.
 */
#include "framework/ui/DialogButtons.h"

#include "framework/ui/WidgetMakers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace fw {

QDialogButtonBox* OkCancelButtons(QDialog* dialog)
{
    // The box is parented to the dialog but not placed in any layout; the caller adds it.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QHBoxLayout* OkCancelRow(QDialog* dialog)
{
    auto* row = new QHBoxLayout;
    // The stretch comes before the buttons, so it takes all the spare width and leaves OK and
    // Cancel at the right end.
    row->addStretch(1);
    auto* ok = MakePlainButton(dialog, "okButton", QStringLiteral("OK"));
    // OK is the only default button, so Enter in a field presses OK, while the plain buttons
    // elsewhere in the window never take Enter.
    ok->setDefault(true);
    auto* cancel = MakePlainButton(dialog, "cancelButton", QStringLiteral("Cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace fw
