#pragma once
// The client of the controller's text-line protocol, spoken by system controllers, router cards, frame
// controllers and link devices. Every window or command that talks to the running system makes its own link,
// connects it, exchanges command lines and replies, and deletes it when done.
//
// Commands are lines that begin with "." and end with a carriage return. Replies: ".A\r" accepted, ".E\r"
// rejected, ".&WAIT\r" busy (another reply follows), server answers ".&KEY,value\r", device replies that echo
// the address and command. Every wait is a budget of milliseconds. Replies are untrusted: they are never used
// as format strings and every count taken from them is bounded.

#include "link/controller/ScProgress.h"
#include "link/ports/GenericPort.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace links {

// What the link needs of the document it works for.
struct CScDocumentInfo
{
    std::string title;      // the document's title ("My System 2.klw")
    int routerVersion = 10; // the system generation
    int salvoToFire = 0;    // salvo to fire after a download (1-based), 0 none
    int salvoCount = 0;     // number of salvos of the document
};

// One crosspoint set read from the controller. Rows and columns count from 0 and lie below kSize. Only the
// rectangle of cells the controller has reported on is stored (one byte a cell), so a set costs what its
// replies describe, not the whole grid.
class CCrosspointSet
{
public:
    static constexpr int kSize = 2048;

    explicit CCrosspointSet(int index);
    // -1 not reported, 0 clear, 1 set.
    int32_t Cell(int row, int column) const;
    // Clears the block of cells rowFrom..rowTo x columnFrom..columnTo (inclusive); the part outside the grid is
    // ignored.
    void ClearBlock(int rowFrom, int rowTo, int columnFrom, int columnTo);
    // A cell outside the grid is ignored.
    void SetCell(int row, int column);
    // Cells held in memory.
    size_t StoredCells() const { return m_cells.size(); }

    int32_t firstColumn = kSize;
    int32_t lastColumn = 0;
    int32_t firstRow = kSize;
    int32_t lastRow = 0;
    int32_t setIndex = 0;

private:
    // Grows the stored rectangle to take in the block.
    void Cover(int rowFrom, int rowTo, int columnFrom, int columnTo);
    int8_t& At(int row, int column)
    {
        return m_cells[static_cast<size_t>(row - m_row) * static_cast<size_t>(m_columns) +
                       static_cast<size_t>(column - m_column)];
    }

    int m_row = 0;
    int m_column = 0;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<int8_t> m_cells; // m_rows x m_columns from (m_row, m_column), row by row
};

// One name of the controller's stored-setup tree, in insertion order; parent is an index into the same list,
// -1 for the root.
struct SetupTreeItem
{
    std::string name;
    int parent = -1;
    int image = 0; // 1 for the active setup
};

class CScInterface
{
public:
    static constexpr int kNoAddress = 0xFFFF;
    // Ample for the largest tables a controller reports.
    static constexpr int kCrosspointReadBudgetMs = 60000;

    explicit CScInterface(PortNotify owner = {}, CScDocumentInfo document = {});
    ~CScInterface();
    CScInterface(const CScInterface&) = delete;
    CScInterface& operator=(const CScInterface&) = delete;

    // --- connection ------------------------------------------------------------------------------------------
    bool ConnectFromProfile(bool report);
    bool OpenLinkFromProfile(bool report);
    bool ConnectToAddress(const std::string& address, int port);
    bool ConnectToTargets(bool report, const std::string& master, const std::string& slave, int port);
    bool ConnectSerial(bool report, int portIndex);
    // A serial link to a peer kept in memory (tests and fuzzing): the same exchanges without a device.
    bool ConnectInMemory(CSerialPort::MemoryPeer peer);
    bool ClosePort();

    // --- exchanges --------------------------------------------------------------------------------------------
    // What one action of the user says to the controller, from its first command to its clean-up. A write the
    // line does not take ends the exchange but for its clean-up, and the user is told of it once: the port's box
    // for the first such failure is the only one, later failures of the same exchange are not boxed again.
    // Exchanges nest (a download that activates its setup); the outermost one is the exchange.
    class Exchange
    {
    public:
        explicit Exchange(CScInterface& link);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        CScInterface& m_link;
    };
    // Why the first write of the running (or last) exchange that the line did not take failed; empty when every
    // write went out.
    const std::string& GetExchangeWriteFailure() const { return m_exchangeWriteFailure; }
    // Route updates on again after a command or transfer that switched them off, keeping the status; also after
    // a failed step. False when the controller did not answer it (the line did not take it, or was lost before
    // the answer) after a line that switched route updates off went out: they may then still be off, and
    // RouteUpdatesLeftOff() says so until the next exchange begins. When no such line went out, the controller
    // was never told to switch them off, whatever this line met.
    bool RestoreRouteUpdates();
    bool RouteUpdatesLeftOff() const { return m_routeUpdatesLeftOff; }
    // Ends `message` with the line that says route updates may still be off on the controller when `leftOff`,
    // once and last wherever earlier steps put it, and takes that line away when they were switched on after all.
    static void NoteRouteUpdatesLeftOff(std::string& message, bool leftOff);
    static constexpr const char* kRouteUpdatesLeftOffText = "Route updates may still be off on the controller.";

    // --- line exchange ---------------------------------------------------------------------------------------
    bool SendString(const std::string& text);
    bool SendBytes(const void* bytes, int length);
    // True when the last line written did not go out (the line stalled, hung up or closed); the status then says
    // why. A command the line did not take is not waited on for an answer.
    bool LastWriteFailed() const { return m_lastWriteFailed; }
    int ReadReply(std::string& text, int polls);
    // What a terminal shows: see CGenericPort::ReadReceived.
    int ReadReceived(std::string& text, int polls);
    // Discards what has been received before the next line goes out. After a route-update line, a deletion or an
    // activation whose wait ended without its answer, it first reads and drops what still comes, so that a late
    // answer is never read as the next line's.
    int FlushInput();
    std::string ReadAvailableText();

    bool PollController();
    int PollRouterType();

    bool SendServerCommand(const std::string& command, std::string* result, const std::string& replyKey, int polls);
    bool SendDeviceCommand(int address, const std::string& command, std::string* result, const std::string& echoKey,
                           int polls);
    bool WaitDeviceReply(int address, const std::string& command, std::string* result, const std::string& echoKey);

    // --- commands --------------------------------------------------------------------------------------------
    bool SetRouteUpdates(bool on);
    bool CommitServer();
    bool StopSchedule();
    bool StartSchedule();
    std::string GetScheduleState();
    std::string GetSoftwareVersion();
    bool ActivateSetup(const std::string& name);
    // Whether the last ActivateSetup's command went out, acknowledged or not. What follows an activation (the
    // salvo of a download) depends on that, not on the clean-up after it.
    bool ActivationWentOut() const { return m_activationWentOut; }
    bool GetActiveSetup();
    bool CheckActiveSetup();
    bool DeleteSetup(const std::string& name);
    bool ReloadSchedule();
    bool SetEventNotify(bool on);
    bool GetEvents(int& count, std::string& text);
    std::time_t GetControllerTime(bool query);
    bool GetSetupTree(std::vector<SetupTreeItem>* tree, bool show);
    // Reads the controller's crosspoint sets into `sets`; a controller that keeps talking is listened to for
    // at most `budgetMs` in all.
    int SetCrosspoints(std::vector<std::unique_ptr<CCrosspointSet>>& sets, int budgetMs = kCrosspointReadBudgetMs);
    // Offers the document's salvo to fire after a download and fires it on Yes; true when fired. Nothing is offered
    // on a line known to be lost. With `notFired`, a salvo that was not fired but for the user's No is said there
    // ("Salvo 3 was not fired: " and why) for the caller's message, which is then the only word of it; without it,
    // a lost line or a router that did not respond is told in a box.
    bool FireSalvoAfterDownload(std::string* notFired = nullptr);

    // --- state -----------------------------------------------------------------------------------------------
    int SetupDirectory();
    const std::string& GetErrorText() const { return m_status; }
    std::string GetPortDescription() const;
    bool IsOpen() const { return m_open != 0; }
    // True when the user aborted the last connect from its progress window.
    bool WasCancelled() const { return m_cancelled; }
    bool IsTcpMode() const { return m_tcpMode != 0; }
    int GetPacketPayload() const { return m_packetPayload; }
    const std::string& GetSetupName() const { return m_setupName; }
    const std::string& GetSetupDirectoryText() const { return m_setupDirectory; }
    const std::string& GetActiveSetupName() const { return m_activeSetup; }
    const std::string& GetStoredSoftwareVersion() const { return m_softwareVersion; }
    const std::string& GetStorageWarning() const { return m_storageWarning; }
    bool IsStorageLow() const { return m_storageLow != 0; }
    std::time_t GetStoredControllerTime() const { return m_controllerTime; }
    IScProgress& GetProgress() { return *m_progress; }
    CGenericPort* GetPort() { return m_port.get(); }

    // The setup name for a document title: the text before the last ".", without spaces, in upper case, at
    // most 8 characters; characters that cannot stand in a protocol field or a folder name are left out.
    static std::string MakeSetupName(const std::string& title);
    // Whether two setup names name the same setup: the controller does not tell case apart.
    static bool SameSetupName(const std::string& a, const std::string& b);

private:
    // A command's text after the command itself could not be written: `text`, with the port's reason below it.
    void FailedToSend(const char* text);
    struct ConnectRequest
    {
        bool report = false;
        bool showProgress = false;
        bool skipCardCheck = false;
        bool explicitAddresses = false;
        std::string master;
        std::string slave;
        int port = 0;
        bool skipSetupQuery = false;
    };
    bool Connect(const ConnectRequest& request);
    bool ConnectSerialRoad(const ConnectRequest& request);
    void WaitWhileConnecting(int steps, int showAtStep, const char* text, bool showProgress, bool& cancelled,
                             bool serial);

    bool LinkOpen() const { return m_port != nullptr; }
    int ReadWithBudget(std::string& text, int& budget);
    int ReadWithProgress(std::string& text, int polls);
    bool ReadAck(int polls);
    bool ReadAckWithProgress(int polls);
    // ".A\r" found past other lines within `polls` ms in all; false for a NAK (".E\r") or none within the wait,
    // which leaves the answer expected late.
    bool ReadAckPastOtherLines(int polls);
    // The wait for a command's answer has just ended with nothing: the answer may still come, and the next flush
    // waits for it (or for a quiet line) so that it is not taken as the next command's.
    void ExpectLateAnswer();
    void DropLateAnswer();
    void SetStatus(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool ExtractAfterPrefix(const std::string& reply, const std::string& prefix, std::string* result) const;
    bool ReadDeviceReplies(int address, const std::string& command, std::string* result, const std::string& echoKey,
                           int budget, bool bothForms);

    std::time_t m_controllerTime = 0;
    int m_packetPayload = 10;
    PortNotify m_owner;
    std::unique_ptr<CGenericPort> m_port;
    std::string m_setupDirectory = "DEFPATH";
    CScDocumentInfo m_document;
    int m_tcpMode = 0;
    std::string m_status;
    std::unique_ptr<IScProgress> m_progress;
    int m_open = 0;
    std::string m_softwareVersion;
    std::string m_activeSetup = "DEFSETUP";
    std::string m_setupName;
    std::string m_storageWarning;
    int m_storageLow = 0;
    bool m_cancelled = false;
    bool m_lastWriteFailed = false;
    int m_exchangeDepth = 0;
    std::string m_exchangeWriteFailure;
    bool m_routeUpdatesLeftOff = false;
    // A route-update line that switched them off went out, and no ON has been answered since.
    bool m_routeUpdatesOff = false;
    bool m_activationWentOut = false;
    bool m_lateAnswerExpected = false;
    std::chrono::steady_clock::time_point m_lateAnswerWaitEnded{};
};

// Reads one reply; true when it is ".A\r".
bool ReadAcknowledge(CScInterface& link, int polls);

// What is left of a wait that ends at `deadline`, in whole milliseconds, 0 once it has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

} // namespace links
