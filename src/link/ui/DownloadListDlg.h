#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>

namespace Ui {
class CDownloadListDlgForm;
}

namespace links {

// "Download IP List": the caller offers up to four target addresses (slots 0 to 3, empty slots shown as empty
// lines); the user selects the targets to send a download to and whether to activate it. Closing the window
// cancels.
class CDownloadListDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 4;

    explicit CDownloadListDlg(QWidget* parent = nullptr);
    ~CDownloadListDlg() override;

    // A slot of 4 or more (or below 0) is ignored.
    void SetTarget(const std::string& text, int slot);
    // After OK: the non-empty chosen texts in list order, and their number.
    void GetSelectedTargets(int& count, std::array<std::string, kSlots>& targets) const;
    bool IsActivateChecked() const { return m_activate != 0; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CDownloadListDlgForm> m_ui;
    std::array<std::string, kSlots> m_offered;
    std::array<std::string, kSlots> m_chosen;
    int m_activate = 0;
};

} // namespace links
