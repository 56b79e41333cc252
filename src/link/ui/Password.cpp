/*
 * Asks for or changes the configuration password. showEvent fills the edits from the strings kept
 * by the last accept before the window appears, so a second showing keeps what was typed. accept
 * keeps the dialog open with a warning on a wrong password, a verification mismatch or a failed
 * store, and closes it only after Check or Store succeeds.
 */
#include "link/ui/Password.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/options/ConfigPassword.h"
#include "ui_Password.h"
#include "util/ui/ScreenFit.h"

#include <QPushButton>

using namespace fw;
using namespace util;

namespace links {

CPassword::CPassword(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CPasswordDlg>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CPassword::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CPassword::reject);
}

CPassword::~CPassword() = default;

void CPassword::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CPassword::OnInitDialog()
{
    m_ui->passwordEdit->setText(fw::ToQString(m_password));
    m_ui->verifyEdit->setText(fw::ToQString(m_verify));
    const bool changing = m_mode == kChanging;
    setWindowTitle(changing ? QStringLiteral("Edit Password") : QStringLiteral("Password Protected Feature"));
    m_ui->verifyEdit->setVisible(changing);
    m_ui->verifyLabel->setVisible(changing);
    m_ui->passwordEdit->setFocus();
}

void CPassword::accept()
{
    m_password = fw::FromQString(m_ui->passwordEdit->text());
    m_verify = fw::FromQString(m_ui->verifyEdit->text());
    // Any mode other than kChanging is treated as asking. Both edits were read first, even though
    // the verify edit is hidden in that mode.
    if (m_mode != kChanging) {
        if (!links::password::Check(m_password)) {
            fw::MessageBox("Password Incorrect, Please try again", fw::Buttons::Ok, fw::Icon::Warning);
            return;
        }
        QDialog::accept();
        return;
    }
    if (m_password != m_verify) {
        fw::MessageBox("Verification did not match new password, Please try again", fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    // A password the user believes set but that never reached the store would leave the feature open.
    if (!links::password::Store(m_password)) {
        fw::MessageBox("The new password could not be stored.", fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    QDialog::accept();
}

} // namespace links
