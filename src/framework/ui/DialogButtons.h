#pragma once
// The OK/Cancel row of a dialog.

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;

namespace fw {

// OK and Cancel, named "okButton" and "cancelButton", wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
// The same as plain buttons at the right of a row, for windows whose other buttons Enter must never press: OK is
// the default button and neither is auto-default.
QHBoxLayout* OkCancelRow(QDialog* dialog);

} // namespace fw
