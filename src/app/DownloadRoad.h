#pragma once
// The download command goes by the system generation: a generation-10 system is sent to its external controller,
// a Kry system to its routers, and anything else to the master device found on the controller link, which is
// either a router card (memory download) or a system controller (setup file set). The roads themselves live with
// the link, frames, families and controller code; this is only the choice between them.

namespace fw {
class Settings;
}

namespace app {

// What the roads need done. Each implementation reports its own progress and failures.
class DownloadRoads
{
public:
    virtual ~DownloadRoads() = default;

    // Writes the external controller's file set, sends it and asks the target to reconfigure.
    virtual void DownloadLudrinSetup() = 0;
    // Writes and sends the Kry routers' files.
    virtual void DownloadKryConfig() = 0;
    // The configuration password dialog; true only when it was passed with OK.
    virtual bool CheckPassword() = 0;
    // Polls the master device: 1 router, 2 system controller, anything else failed (already reported).
    virtual int FindMasterRoutingDevice() = 0;
    // Compiles and downloads the controller image to the router master.
    virtual void DownloadToRouter() = 0;
    // The system controller configuration manager, modal.
    virtual void RunControllerManager() = 0;
};

// What the choice looks at.
struct DownloadTarget
{
    float generation = 10.0f;
    bool krySystem = false; // generation 9 with the document's Kry flag
};

// Whether downloads must pass the password: the setting "ProtectConfiguration" is 1 (written as 0 when missing).
bool IsConfigurationProtected(fw::Settings& settings);

// Menu command "Down&load to &Router".
void RunDownloadCommand(const DownloadTarget& target, DownloadRoads& roads, fw::Settings& settings);
// The form's DO&WNLOAD button: confirms a router download first, and sends a system controller master straight
// to its manager after the password check.
void RunDownloadButton(const DownloadTarget& target, DownloadRoads& roads, fw::Settings& settings);

} // namespace app
