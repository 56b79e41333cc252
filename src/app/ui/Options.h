#pragma once

#include "app/GeneralOptions.h"

#include <QDialog>
#include <memory>

namespace fw {
class Profile;
}
namespace Ui {
class COptionsDialog;
}

namespace app {

// "Daventor General Options": the program-wide preferences. The profile is written only when the dialog ends
// with OK.
class COptions : public QDialog
{
    Q_OBJECT
public:
    COptions(fw::Profile& profile, QWidget* parent = nullptr);
    ~COptions() override;

    void accept() override;

private:
    void OnInitDialog();

    fw::Profile& m_profile;
    std::unique_ptr<Ui::COptionsDialog> m_ui;
};

} // namespace app
