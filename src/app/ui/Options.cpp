/*
 * The general-options dialog copies the options stored in the profile into its controls when it is
 * built, and writes every control back in one SaveGeneralOptions call when OK is pressed. Nothing
 * reaches the profile before that point, so closing the dialog any other way leaves it as it was.
 */
#include "app/ui/Options.h"

#include "app/ui/AppText.h"
#include "framework/Profile.h"
#include "ui_Options.h"
#include "util/ui/ScreenFit.h"

using namespace fw;
using namespace util;

namespace app {

COptions::COptions(fw::Profile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_ui(std::make_unique<Ui::COptionsDialog>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    // OK runs the accept override below, which stores the values before the dialog closes.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &COptions::accept);
    OnInitDialog();
}

COptions::~COptions() = default;

void COptions::OnInitDialog()
{
    const app::GeneralOptions o = app::LoadGeneralOptions(m_profile);
    // This label's text is set here, not in the form.
    m_ui->ludrinFolderLabel->setText(QStringLiteral("Save Ludrin Download Files To..."));
    m_ui->openLastFileCheck->setChecked(o.openLastFile);
    m_ui->checkDuplicateOutputsCheck->setChecked(o.checkDuplicateOutputs);
    m_ui->lockNameChangesCheck->setChecked(o.lockNameChanges);
    m_ui->allowPanelRemapCheck->setChecked(o.allowPanelRemap);
    // A value the list does not hold shows no selection (and is stored as -1 if accepted so).
    m_ui->routeStatusCombo->setCurrentIndex(
        o.routeStatus >= 0 && o.routeStatus < m_ui->routeStatusCombo->count() ? o.routeStatus : -1);
    m_ui->openFileEdit->setText(app::ToUi(o.openFolder));
    m_ui->saveFileEdit->setText(app::ToUi(o.saveFolder));
    m_ui->saveBinFileEdit->setText(app::ToUi(o.binFolder));
    m_ui->ludrinFolderEdit->setText(app::ToUi(o.ludrinFolder));
    m_ui->saveCsvFileEdit->setText(app::ToUi(o.csvFolder));
    m_ui->saveAsmFileEdit->setText(app::ToUi(o.asmFolder));
    m_ui->saveHexFileEdit->setText(app::ToUi(o.hexFolder));
    m_ui->diagnosticsLogEdit->setText(app::ToUi(o.diagnosticsLog));
}

void COptions::accept()
{
    // Starts from a fresh struct, so every stored field takes what its control shows now.
    app::GeneralOptions o;
    o.openLastFile = m_ui->openLastFileCheck->isChecked();
    o.checkDuplicateOutputs = m_ui->checkDuplicateOutputsCheck->isChecked();
    o.lockNameChanges = m_ui->lockNameChangesCheck->isChecked();
    o.allowPanelRemap = m_ui->allowPanelRemapCheck->isChecked();
    // -1 when nothing is selected, which is how a loaded value outside the list comes back.
    o.routeStatus = m_ui->routeStatusCombo->currentIndex();
    o.openFolder = app::FromUi(m_ui->openFileEdit->text());
    o.saveFolder = app::FromUi(m_ui->saveFileEdit->text());
    o.binFolder = app::FromUi(m_ui->saveBinFileEdit->text());
    o.ludrinFolder = app::FromUi(m_ui->ludrinFolderEdit->text());
    o.csvFolder = app::FromUi(m_ui->saveCsvFileEdit->text());
    o.asmFolder = app::FromUi(m_ui->saveAsmFileEdit->text());
    o.hexFolder = app::FromUi(m_ui->saveHexFileEdit->text());
    o.diagnosticsLog = app::FromUi(m_ui->diagnosticsLogEdit->text());
    // Stored before the dialog closes, so anything that reads the profile after exec returns sees
    // the new values.
    app::SaveGeneralOptions(m_profile, o);
    QDialog::accept();
}

} // namespace app
