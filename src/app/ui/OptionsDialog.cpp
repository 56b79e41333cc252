/*
 * Shows the general options loaded from the given profile in the dialog's widgets. When the dialog
 * is accepted, it reads every widget back into a new GeneralOptions and saves that to the same
 * profile before closing. The constructor builds the form, routes the button box's accepted signal
 * to the overriding accept and then fills the widgets, so they hold the profile's values from the
 * moment the dialog exists.
 */
#include "app/ui/OptionsDialog.h"

#include "app/ui/AppText.h"
#include "framework/Profile.h"
#include "ui_OptionsDialog.h"
#include "util/ui/ScreenFit.h"

COptions::COptions(fw::Profile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_ui(std::make_unique<Ui::COptionsDialog>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &COptions::accept);
    OnInitDialog();
}

COptions::~COptions() = default;

void COptions::OnInitDialog()
{
    const GeneralOptions o = LoadGeneralOptions(m_profile);
    m_ui->ludrinFolderLabel->setText(QStringLiteral("Save Ludrin Download Files To..."));
    m_ui->openLastFileCheck->setChecked(o.openLastFile);
    m_ui->checkDuplicateOutputsCheck->setChecked(o.checkDuplicateOutputs);
    m_ui->lockNameChangesCheck->setChecked(o.lockNameChanges);
    m_ui->allowPanelRemapCheck->setChecked(o.allowPanelRemap);
    // A value the list does not hold shows no selection (and is stored as -1 if accepted so).
    m_ui->routeStatusCombo->setCurrentIndex(
        o.routeStatus >= 0 && o.routeStatus < m_ui->routeStatusCombo->count() ? o.routeStatus : -1);
    m_ui->openFileEdit->setText(ToUi(o.openFolder));
    m_ui->saveFileEdit->setText(ToUi(o.saveFolder));
    m_ui->saveBinFileEdit->setText(ToUi(o.binFolder));
    m_ui->ludrinFolderEdit->setText(ToUi(o.ludrinFolder));
    m_ui->saveCsvFileEdit->setText(ToUi(o.csvFolder));
    m_ui->saveAsmFileEdit->setText(ToUi(o.asmFolder));
    m_ui->saveHexFileEdit->setText(ToUi(o.hexFolder));
    m_ui->diagnosticsLogEdit->setText(ToUi(o.diagnosticsLog));
}

void COptions::accept()
{
    // Started from a default-constructed value, not from the options loaded at start-up: each
    // field written below comes from its widget.
    GeneralOptions o;
    o.openLastFile = m_ui->openLastFileCheck->isChecked();
    o.checkDuplicateOutputs = m_ui->checkDuplicateOutputsCheck->isChecked();
    o.lockNameChanges = m_ui->lockNameChangesCheck->isChecked();
    o.allowPanelRemap = m_ui->allowPanelRemapCheck->isChecked();
    o.routeStatus = m_ui->routeStatusCombo->currentIndex();
    o.openFolder = FromUi(m_ui->openFileEdit->text());
    o.saveFolder = FromUi(m_ui->saveFileEdit->text());
    o.binFolder = FromUi(m_ui->saveBinFileEdit->text());
    o.ludrinFolder = FromUi(m_ui->ludrinFolderEdit->text());
    o.csvFolder = FromUi(m_ui->saveCsvFileEdit->text());
    o.asmFolder = FromUi(m_ui->saveAsmFileEdit->text());
    o.hexFolder = FromUi(m_ui->saveHexFileEdit->text());
    o.diagnosticsLog = FromUi(m_ui->diagnosticsLogEdit->text());
    // Saved before QDialog::accept, so the profile already holds the new values by the time the
    // caller sees the dialog accepted.
    SaveGeneralOptions(m_profile, o);
    QDialog::accept();
}
