#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class CPasswordDlg;
}

namespace links {

// "Password Protected Feature": asks for the configuration password (mode 0) or sets a new one (mode 1, with a
// verification edit). The same object may be shown twice: first asking, then changing, with the typed password
// carried over.
class CPassword : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        kAsking = 0,
        kChanging = 1
    };

    explicit CPassword(QWidget* parent = nullptr);
    ~CPassword() override;

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CPasswordDlg> m_ui;
    std::string m_password;
    std::string m_verify;
    int m_mode = kAsking;
};

} // namespace links
