/*
 * Implements the dialog that offers up to four target texts and records which ones the user picks.
 * showEvent rebuilds the list from the offered slots each time the dialog is shown and clears the
 * activate box, so SetTarget must be called before the dialog is shown. accept copies the texts of
 * the selected rows into m_chosen in row order and records the check box; GetSelectedTargets then
 * packs the non-empty chosen texts.
 */
#include "link/ui/DownloadListDlg.h"

#include "framework/ui/QtText.h"
#include "ui_DownloadListDlg.h"
#include "util/ui/ScreenFit.h"

#include <algorithm>
#include <vector>

using namespace fw;
using namespace util;

namespace links {

CDownloadListDlg::CDownloadListDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDownloadListDlgForm>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CDownloadListDlg::accept);
}

CDownloadListDlg::~CDownloadListDlg() = default;

void CDownloadListDlg::SetTarget(const std::string& text, int slot)
{
    // Slots outside 0 to 3 are ignored.
    if (slot >= 0 && slot < kSlots) m_offered[static_cast<size_t>(slot)] = text;
}

void CDownloadListDlg::showEvent(QShowEvent* event)
{
    m_ui->activateCheck->setChecked(false);
    m_ui->targetList->clear();
    // Every slot becomes a row, empty ones included, so a row number equals its slot.
    for (const std::string& text : m_offered)
        m_ui->targetList->addItem(fw::ToQString(text));
    QDialog::showEvent(event);
}

void CDownloadListDlg::accept()
{
    std::vector<int> selected;
    for (int row = 0; row < m_ui->targetList->count(); ++row)
        if (m_ui->targetList->item(row)->isSelected()) selected.push_back(row);
    // Picks are copied in row order, at most four.
    for (size_t k = 0; k < selected.size() && k < m_chosen.size(); ++k)
        m_chosen[k] = m_offered[static_cast<size_t>(selected[k])];
    m_activate = m_ui->activateCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}

void CDownloadListDlg::GetSelectedTargets(int& count, std::array<std::string, kSlots>& targets) const
{
    count = 0;
    // Empty texts are skipped. For example, selecting rows 0 and 2 with slot 0 empty gives count
    // 1, and targets[0] holds slot 2's text.
    for (const std::string& text : m_chosen)
        if (!text.empty()) targets[static_cast<size_t>(count++)] = text;
}

} // namespace links
