#pragma once
// The configuration of a generation-10 system for its external controllers: the file set written from the
// document (names files, a system and a router file per controller frame, a router file per physical router,
// one file per E-series panel and a copy of the document), its transfer to the target controllers, their
// activation, the export of the set to a folder, and the fetch of the document copy back from a target.
//
// A set is either complete or not sent: when any file of it cannot be written the road names the file and stops
// before anything goes to a target.

#include "compile/image/ImageBlocks.h"
#include "epanels/EPanelTosk.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/storages/LudrinConfigStorage.h"

namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
} // namespace model
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util
namespace model {
struct CSchedulerSettings;
}

namespace frames {

// Adds "KnownSchedulerSettings" with the four command timings under the node; returns 1.
int WriteSchedulerSettingsTosk(const model::CSchedulerSettings& settings, util::CToskObject* node);

// The transient description one "Device" object is made from.
struct LudrinDeviceDescription
{
    int kind = 0; // 1 controller, 2 panel, 3 router, 4 Drevis
    int linkAddress = -1;
    int deviceCode = -1;
    std::array<uint8_t, 4> ip{0, 0, 0, 0};
    int interfaceCode = 0;
    int interfaceId = -1;
    int protocol = 0;
    std::string configName;
    int levelMask = 0;
    std::string options;
};

// The "KnownPorts" and "KnownDevices" lists of a system file; both are made at their first entry.
class CLudrinToskWriter
{
public:
    CLudrinToskWriter(model::CDaventorDoc& doc, util::CToskObject* root, util::CToskTextBuffer* buffer);

    // Writing a TSL UMD or LAWO port marks the record controlling, in the record itself.
    bool WritePort(model::LudrinPort& port);
    bool WriteDevice(const LudrinDeviceDescription& device);
    bool WriteFrameDevice(const model::CFrame& frame, const model::LudrinDevice* binding);
    bool WritePanelDevice(const model::CPanel& panel, const model::LudrinDevice* binding);
    // Types 30 (Drevis), 49 and 50 (routers) and 55 (controller); false with nothing written for others.
    bool WriteInterfaceDevice(const model::CFrame& frame);

    static std::string InterfaceText(int code);   // "NONE" for codes without a text
    static std::string PortProtocolTag(int code); // tags of codes 1 to 15
    static std::string DeviceProtocolTag(int code);

private:
    model::CDaventorDoc& m_doc;
    util::CToskObject* m_root;
    util::CToskTextBuffer* m_buffer;
    int m_portCount = 0;
    int m_deviceCount = 0;
    util::CToskObject* m_knownPorts = nullptr;
    util::CToskObject* m_knownDevices = nullptr;
};

// Where a router frame's splits put the system's sources and destinations.
class CToskRouterIoWriter
{
public:
    explicit CToskRouterIoWriter(const model::CDaventorDoc& doc) : m_doc(doc) {}

    bool WriteDestOutputs(util::CToskObject* root, const model::CFrame& frame) const;
    bool WriteSourceInputs(util::CToskObject* root, const model::CFrame& frame) const;
    bool FindDestOutput(const model::CFrame& frame, int destination, int level, int& output, int& frameLevel) const;
    bool FindSourceInput(const model::CFrame& frame, int source, int level, int& input, int& frameLevel) const;
    // "V", "A", "B" ... "P" for frame levels 0 to 16; empty for others.
    static std::string LevelLetter(int frameLevel);

private:
    const model::CDaventorDoc& m_doc;
};

class CLudrinNameWriter
{
public:
    explicit CLudrinNameWriter(const model::CDaventorDoc& doc) : m_doc(doc) {}
    bool WriteCounts(util::CToskObject* root) const;
    bool WriteLevels(util::CToskObject* root, bool displayNames) const;
    bool WriteDestinations(util::CToskObject* root, bool displayNames) const;
    bool WriteSources(util::CToskObject* root, bool displayNames) const;

private:
    const model::CDaventorDoc& m_doc;
};

class CLudrinTransfer
{
public:
    // The panel files take the E-series panels' settings from the writers.
    explicit CLudrinTransfer(model::CDaventorDoc& doc, compile::PanelToskWriters writers = epanels::EPanelToskWriters())
        : m_doc(doc), m_writers(std::move(writers))
    {
    }

    // --- the user's commands ---------------------------------------------------------------------------------
    void DownloadSetup();
    void ExportToFolder();
    bool UploadConfig(const std::string& localPath);
    // The Export button of the special interface list for a BrintelE interface.
    void ExportSystemTosk(model::CFrame& frame);

    // --- the file set ----------------------------------------------------------------------------------------
    // The folder of the setting "File Paths"/"BrintelE Folder" (created when missing), ending in a separator;
    // empty when the user gave up choosing one.
    std::string GetTransferFolder();
    // Writes the whole set; false (after naming the files in a message) when any file of it was not written.
    bool CreateFiles(const std::string& folder);
    bool WriteFrameFiles(const std::string& folder, model::CFrame& frame);
    bool WriteSystemFile(const std::string& folder, model::CFrame& frame);
    bool WriteRouterFile(const std::string& folder, const model::CFrame& frame);
    bool WritePanelFile(const std::string& folder, model::CPanel& panel);
    bool WritePanelToskFile(model::CPanel& panel, const std::string& path);
    bool WritePanelImageFile(model::CPanel& panel, const std::string& path);
    bool WriteNamesFile(const std::string& folder, const std::string& fileName, bool displayNames);

    // --- trees -----------------------------------------------------------------------------------------------
    bool BuildSystemTree(model::CFrame& frame, util::CToskObject* root, util::CToskTextBuffer* buffer);
    bool WriteBarredRoutes(util::CToskObject* root);
    bool WriteSpecialRouteMaps(util::CToskObject* root);
    static const model::LudrinDevice* FindDeviceBinding(const model::CFrame& frame, int address);

    // The files written by the last run, in the order written.
    const std::vector<std::string>& GetFiles() const { return m_files; }
    // The files of the last run that could not be written.
    const std::vector<std::string>& GetFailedFiles() const { return m_failed; }

private:
    bool WriteTreeFile(const util::CToskObject& root, const std::string& path);
    void Failed(const std::string& path);

    model::CDaventorDoc& m_doc;
    compile::PanelToskWriters m_writers;
    std::vector<std::string> m_files;
    std::vector<std::string> m_failed;
};

// "%02x" names of the set.
std::string LudrinFileName(const char* stem, int address, const char* extension);

} // namespace frames
