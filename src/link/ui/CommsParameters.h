#pragma once

#include "link/options/CommsOptions.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace fw {
class Profile;
}
namespace Ui {
class CCommsParametersDlg;
}
class QCheckBox;

namespace links {

// "Communication Options": how the program reaches the running system (one serial port or up to four TCP/IP
// targets), the router download options and the two password protections. It writes the profile section
// "Communications" of `profile` and the protection values of the settings store; callers read them again
// afterwards. Accepting writes first, then checks the master address or test-opens the serial port; the
// dialog stays open when either check fails. Beside the port number it shows the device file that the number
// stands for ("Device COM<n>") and offers the serial devices present, or any path the user types.
class CCommsParameters : public QDialog
{
    Q_OBJECT
public:
    explicit CCommsParameters(fw::Profile& profile, QWidget* parent = nullptr);
    ~CCommsParameters() override;

    void accept() override;

private:
    void OnInitDialog();
    void ApplyEnabling();
    void ToControls(const CommsOptions& o);
    CommsOptions FromControls() const;
    void OnProtectionClicked(QCheckBox* box, bool checked);
    void OnChangePassword();
    bool TestSerialPort(const CommsOptions& o);
    void ShowDevice(int port);
    void OnDeviceEdited(const QString& text);
    bool SaveDevices();

    fw::Profile& m_profile;
    std::unique_ptr<Ui::CCommsParametersDlg> m_ui;
    CommsOptions m_loaded;
    // The device file of each port number, as stored and as edited; only edited ones are written back.
    std::vector<std::string> m_storedDevices;
    std::vector<std::string> m_devices;
};

} // namespace links
