#pragma once
// The configuration document: every record of the routing system being edited, a few document-wide values, the
// device address table of the device link and the system generation, and its KLW file with the new, open and
// save steps. Plain C++: the windows reach it through DocumentHost, questions go through fw::Prompter.

#include "framework/Archive.h"
#include "model/ControllerRecords.h"
#include "model/DataTable.h"
#include "model/DocumentHost.h"
#include "model/DownloadChangeFlags.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace model {
class CFrame;
class CPanel;
} // namespace model

namespace model {

// The keys last copied from a keypad or menu, for the paste commands of the key definition pages.
struct KeypadCopyBuffer
{
    static constexpr int kMaxKeys = 80;
    int32_t typeCode = 0;
    int32_t keyCount = 0;
    std::array<int32_t, kMaxKeys> keyType{};
    std::array<int32_t, kMaxKeys> keyValue{};
    std::array<std::string, kMaxKeys> firstText;
    std::array<int32_t, kMaxKeys> secondValue{};
    std::array<std::string, kMaxKeys> secondText;
};

// The system controller's own settings kept with the document.
struct ControllerSettings
{
    std::array<std::string, 5> texts;
    int32_t present = 0;
    uint32_t word = 0;
};

// Shared helpers.
int CountToLastNonZero(const int32_t* values, int count);
int CountToLastNonEmpty(const std::string* texts, int count);
int CompareInts(int a, int b);
// Copies width characters of text into field, padding with spaces; no terminator.
void CopyPaddedName(char* field, const std::string& text, int width);
// Writable buffer of a text and its length.
char* GetTextBuffer(std::string& holder, int& length);

class CDaventorDoc
{
public:
    static constexpr int kKlwVersionMax = 53;
    static constexpr float kDefaultRouterVersion = 10.0f; // a new document's generation
    static constexpr int kLevelCount = 8;
    static constexpr int kMinDataTables = 3;
    static constexpr int kInputSlots = 1024;
    static constexpr int kMaxDeviceAddresses = 240;
    static constexpr int kMaxNames = 2310;
    // More controller users than any controller setup holds (its user ids are one byte). Each user carries two
    // bar tables of kMaxNames bytes, so the bound also keeps a small file from claiming much memory.
    static constexpr int kMaxScUsers = 1024;

    using SpecialInterfaces = std::vector<std::unique_ptr<fw::Serializable>>; // CFrame, CPanel or CParallelPort

    CDaventorDoc();
    ~CDaventorDoc();
    CDaventorDoc(const CDaventorDoc&) = delete;
    CDaventorDoc& operator=(const CDaventorDoc&) = delete;

    // --- surroundings ---------------------------------------------------------------------------------------
    void SetHost(DocumentHost* host) { m_host = host; }
    DocumentHost* GetHost() const { return m_host; }
    // The format version that saving writes (the application's "Default"/"KLW Version", 1 to 53).
    void SetKlwVersion(int version);
    int GetKlwVersion() const { return m_klwVersion; }

    // --- the framework's document state ---------------------------------------------------------------------
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& path); // also sets the title from the file name
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // --- transfers ------------------------------------------------------------------------------------------
    // A download, upload or compare with the running system keeps the windows processing events while it runs.
    // Every such road holds a TransferGuard for its whole length; while one is held the main window refuses its
    // commands (File Open, New, Close and a second transfer among them), so the document is never replaced or
    // freed under a running transfer.
    class TransferGuard
    {
    public:
        explicit TransferGuard(CDaventorDoc& doc);
        ~TransferGuard();
        TransferGuard(const TransferGuard&) = delete;
        TransferGuard& operator=(const TransferGuard&) = delete;

    private:
        CDaventorDoc& m_doc;
    };
    bool IsTransferRunning() const { return m_transfers > 0; }

    // --- document-wide values -------------------------------------------------------------------------------
    std::string m_systemName, m_systemVersion, m_author, m_notes, m_job;
    KeypadCopyBuffer m_keypadCopyBuffer;
    // The next source, destination and level that the S, D and L shortcuts of each E-series key page class give;
    // they start afresh with each document.
    std::map<std::string, std::array<int, 3>> m_keyShortcutCounters;
    CSchedulerSettings m_schedulerSettings;
    std::array<uint16_t, 8> m_levelMap{1, 2, 4, 8, 16, 32, 64, 128}; // external-controller level map
    ControllerSettings m_controllerSettings;
    std::unordered_map<std::string, int> m_nameMap; // scratch of the controller setup writer

    float GetRouterVersion() const { return m_routerVersion; }
    void SetRouterVersion(float generation);
    int32_t GetKrySystemFlag() const { return m_krySystem; }
    void SetKrySystemFlag(int32_t flag) { m_krySystem = flag; }
    int GetFileVersion() const { return m_fileVersion; }
    int GetLoadVersionOverride() const { return m_loadVersionOverride; }
    int GetIgnoreErrorVersion() const { return m_ignoreErrorVersion; }
    bool GetLoadFailed() const { return m_loadFailed != 0; }
    uint32_t GetAdvancedFrameWord() const { return m_advancedFrame; }
    void SetAdvancedFrameWord(uint32_t word) { m_advancedFrame = word & 0xFFFF; }
    int32_t GetSalvoToFire() const { return m_salvoToFire; }
    void SetSalvoToFire(int32_t salvo) { m_salvoToFire = salvo; }

    // --- generation rules -----------------------------------------------------------------------------------
    int GetNameTableSize() const;
    int GetDeviceAddressLimit() const;
    int32_t IsKrySystem() const;
    bool IsRouterVersion10() const { return m_routerVersion == 10.0f; }

    // --- change flags since the last download ----------------------------------------------------------------
    void MarkAddressChanged(int address, int mark);
    void MarkSourcesChanged(int flag);
    void MarkDestinationsChanged(int flag);
    void MarkControlLevelsChanged(int flag);
    void MarkPhysicalInputsChanged(int flag);
    DownloadChangeFlags& DownloadChanges() { return m_downloadChanges; }
    const DownloadChangeFlags& DownloadChanges() const { return m_downloadChanges; }

    // --- running-system state of this document's session -----------------------------------------------------
    // Where the device status polling stopped (0xFFFF before the first poll): the next status window of the
    // document goes on from there.
    int GetStatusPollPosition() const { return m_statusPollPosition; }
    void SetStatusPollPosition(int address) { m_statusPollPosition = address; }
    // The route status check that runs once, when the form first shows a system name.
    bool IsRouteStatusCheckPending() const { return m_routeStatusCheckPending; }
    void SetRouteStatusCheckPending(bool pending) { m_routeStatusCheckPending = pending; }

    // --- device address table -------------------------------------------------------------------------------
    int FindFreeDeviceAddress(int start) const;
    int ClaimDeviceAddress(int address);
    int ReleaseDeviceAddress(int address);
    bool IsDeviceAddressFree(int address) const;
    void MarkUsedDeviceAddresses();
    void ClearDeviceAddresses() { m_deviceAddresses.fill(0); }

    // --- arrays ---------------------------------------------------------------------------------------------
    std::vector<std::unique_ptr<CTieLine>>& TieLines() { return m_tieLines; }
    std::vector<std::unique_ptr<CScPort>>& ScPorts() { return m_scPorts; }
    std::vector<std::unique_ptr<CScUser>>& ScUsers() { return m_scUsers; }
    std::vector<std::unique_ptr<CScheduleEvent>>& ScheduleEvents() { return m_scheduleEvents; }
    std::vector<std::unique_ptr<CFrame>>& Frames() { return m_frames; }
    std::vector<std::unique_ptr<CLevel>>& Levels() { return m_levels; }
    std::vector<std::unique_ptr<CSource>>& Sources() { return m_sources; }
    std::vector<std::unique_ptr<CDestination>>& Destinations() { return m_destinations; }
    std::vector<std::unique_ptr<CPanel>>& Panels() { return m_panels; }
    SpecialInterfaces& SpecialInterfaceList() { return m_specialInterfaces; }
    std::vector<std::unique_ptr<CSalvo>>& Salvos() { return m_salvos; }
    std::vector<std::unique_ptr<CXpt>>& CrosspointMappings() { return m_crosspointMappings; }
    std::vector<std::unique_ptr<CDataTable>>& DataTables() { return m_dataTables; }
    std::vector<std::unique_ptr<CInput>>& Inputs() { return m_inputs; } // slots; empty ones hold null
    std::vector<std::unique_ptr<CXpt>>& RouteMappings() { return m_routeMappings; }
    const std::vector<std::unique_ptr<CTieLine>>& TieLines() const { return m_tieLines; }
    const std::vector<std::unique_ptr<CScPort>>& ScPorts() const { return m_scPorts; }
    const std::vector<std::unique_ptr<CScUser>>& ScUsers() const { return m_scUsers; }
    const std::vector<std::unique_ptr<CScheduleEvent>>& ScheduleEvents() const { return m_scheduleEvents; }
    const std::vector<std::unique_ptr<CFrame>>& Frames() const { return m_frames; }
    const std::vector<std::unique_ptr<CLevel>>& Levels() const { return m_levels; }
    const std::vector<std::unique_ptr<CSource>>& Sources() const { return m_sources; }
    const std::vector<std::unique_ptr<CDestination>>& Destinations() const { return m_destinations; }
    const std::vector<std::unique_ptr<CPanel>>& Panels() const { return m_panels; }
    const SpecialInterfaces& SpecialInterfaceList() const { return m_specialInterfaces; }
    const std::vector<std::unique_ptr<CSalvo>>& Salvos() const { return m_salvos; }
    const std::vector<std::unique_ptr<CXpt>>& CrosspointMappings() const { return m_crosspointMappings; }
    const std::vector<std::unique_ptr<CDataTable>>& DataTables() const { return m_dataTables; }
    const std::vector<std::unique_ptr<CInput>>& Inputs() const { return m_inputs; }
    const std::vector<std::unique_ptr<CXpt>>& RouteMappings() const { return m_routeMappings; }

    // Add operations create a record with its defaults, append it and return it.
    CFrame* AddFrame();
    CLevel* AddLevel();
    CSource* AddSource();
    CDestination* AddDestination();
    CPanel* AddPanel();
    void AddSpecialInterface(std::unique_ptr<fw::Serializable> object);
    CSalvo* AddSalvo();
    CXpt* AddCrosspointMapping();
    CXpt* AddRouteMapping();
    CDataTable* AddDataTable();
    CScheduleEvent* AddScheduleEvent();
    CTieLine* AddTieLine();
    CScPort* AddScPort();
    CScUser* AddScUser();

    // Remove-one operations delete the record; 1, or 0 when it is not in its array.
    int RemoveFrame(const CFrame* frame);
    int RemovePanel(const CPanel* panel);
    // The index the user had; -1 when it is not in the array.
    int RemoveScUser(const CScUser* user);
    // Takes the object out without deleting it; null when it is not in the array.
    std::unique_ptr<fw::Serializable> DetachSpecialInterface(const fw::Serializable* object);

    void RemoveAllFrames();
    void RemoveAllLevels();
    void RemoveAllSources();
    void RemoveAllDestinations();
    void RemoveAllPanels();
    void RemoveAllSpecialInterfaces();
    void RemoveAllSalvos();
    void RemoveAllCrosspointMappings();
    void RemoveAllRouteMappings();
    void RemoveAllDataTables();
    void RemoveAllScheduleEvents();
    void RemoveAllTieLines();
    void RemoveAllScPorts();
    void RemoveAllScUsers();
    void RemoveAllInputs();

    CInput* CreateInputAt(int index); // null when the slot does not exist
    int DeleteInputAt(int index);
    void AppendEmptyInputSlot();
    void ResetInputs();

    CLevel* GetLevel(int index) const;
    CTieLine* FindTieLine(int word1, int word2, int first, int second, int& position) const;
    CScPort* FindScPort(int number) const;
    CScUser* FindScUserById(int id, int fallback) const;
    CScUser* FindScUserByName(const std::string& name) const;

    int CountDefinedLevels() const;
    int GetDefinedLevelMask() const;
    void RebuildLevelFrameRefs();
    MenuState GetMenuState() const;
    void UpdateMenuStates();
    // Brings the built-in controller users of the document up to date (fixed users, one user per panel, one per
    // device-link port), adding and removing users.
    void UpdateDefaultUsers();
    // The same refresh on copies of the controller users, linked among themselves; the document's own users stay
    // as they are. Whatever only reads the users (a file written from them, a window showing them) works on
    // these, so that reading never changes the document.
    ScUserList RefreshedDefaultUsers() const;
    int ValidateSourceName(const std::string& name, const CSource* source) const;
    int ValidateDestinationName(const std::string& name, const CDestination* destination) const;
    bool IsKryFrameLevelFlagged(const CFrame& frame, int level) const;
    int GetAddressOwnerKind(int address) const;

    // --- KLW file and lifecycle -----------------------------------------------------------------------------
    // Stores (format version: the KLW version) or loads (the file's) the document. A load failure raises
    // fw::ArchiveError after its message has been shown.
    void Serialize(fw::Archive& ar);
    bool OnNewDocument();
    // Loads the file into a fresh document and takes its contents only on success; a failed open leaves this
    // document, its path and its file as they were. A classic panel the system no longer supports is offered for
    // conversion; convert makes the E-series record (without it the panel stays classic, as after No).
    bool OnOpenDocument(const std::string& path, const PanelConverter& convert = {});
    // The converter of the load this document is read by (empty when none): records reached through the archive
    // consult it.
    const PanelConverter& GetLoadPanelConverter() const { return m_loadPanelConverter; }
    void SetLoadPanelConverter(PanelConverter convert) { m_loadPanelConverter = std::move(convert); }
    void DeleteContents();
    // Puts a document built elsewhere (a setup read back from a controller) in place of this one's contents,
    // after offering to save them; false, with nothing changed, when the user cancelled. The result is untitled
    // and modified, and `imported` is left empty.
    bool OpenImportedDocument(CDaventorDoc& imported);
    bool SaveModified();
    // path empty: ask for a name. replace: the document takes the new path.
    bool DoSave(const std::string& path, bool replace = true);
    bool OnFileSave();
    bool OnFileSaveAs();
    // A copy of the document at a path; the document's path, title and modified flag stay as they are.
    bool SaveToPath(const std::string& path);
    void OnCloseDocument() { DeleteContents(); }

    // The bytes of the document as saving would write them (storing also sets the generation to 10).
    std::vector<uint8_t> StoreToBytes();

private:
    struct StagingTag
    {
    };
    explicit CDaventorDoc(StagingTag);
    // False with the system's reason when the file could not be written.
    bool WriteFileSafely(const std::string& path, std::string& reason);
    void TakeContentsFrom(CDaventorDoc& other);
    void SerializeFramesAndPanels(fw::Archive& ar, bool panelsOnly);
    void PadAfterOpen();
    void RemoveOpenedPanels();
    fw::ArchiveContext MakeContext(int formatVersion);

    DocumentHost* m_host = nullptr;
    PanelConverter m_loadPanelConverter;
    int m_klwVersion = kKlwVersionMax;

    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    int m_transfers = 0; // TransferGuards held

    float m_routerVersion = kDefaultRouterVersion;
    DownloadChangeFlags m_downloadChanges;
    int m_statusPollPosition = 0xFFFF;
    bool m_routeStatusCheckPending = true;
    int32_t m_krySystem = 0;
    int32_t m_fileVersion = 1;
    int32_t m_loadVersionOverride = -1;
    int32_t m_ignoreErrorVersion = -1;
    int32_t m_loadFailed = 0;
    uint32_t m_advancedFrame = 0;
    int32_t m_salvoToFire = 0;
    // The retry values above are armed for a second open of this path only.
    std::string m_retryPath;

    std::array<int32_t, kMaxDeviceAddresses> m_deviceAddresses{};

    std::vector<std::unique_ptr<CTieLine>> m_tieLines;
    std::vector<std::unique_ptr<CScPort>> m_scPorts;
    std::vector<std::unique_ptr<CScUser>> m_scUsers;
    std::vector<std::unique_ptr<CScheduleEvent>> m_scheduleEvents;
    std::vector<std::unique_ptr<CFrame>> m_frames;
    std::vector<std::unique_ptr<CLevel>> m_levels;
    std::vector<std::unique_ptr<CSource>> m_sources;
    std::vector<std::unique_ptr<CDestination>> m_destinations;
    std::vector<std::unique_ptr<CPanel>> m_panels;
    SpecialInterfaces m_specialInterfaces;
    std::vector<std::unique_ptr<CSalvo>> m_salvos;
    std::vector<std::unique_ptr<CXpt>> m_crosspointMappings;
    std::vector<std::unique_ptr<CDataTable>> m_dataTables;
    std::vector<std::unique_ptr<CInput>> m_inputs;
    std::vector<std::unique_ptr<CXpt>> m_routeMappings;
};

} // namespace model
