#include "link/controller/ScInterface.h"

#include "link/controller/ScCommandText.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/options/CommsProfile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace fw;

namespace links {

namespace {

using Clock = std::chrono::steady_clock;

// A controller busy when a wait ended may still answer it: a route-update line has been seen answered 200 ms
// after its 1500 ms. Before the next line goes out, that answer is waited for until the line has been quiet for
// 500 ms (as long as a server command's answer is given), and no longer than 1500 ms in all (the route-update
// wait again), so that a controller that keeps talking holds the next line only so long.
constexpr std::chrono::milliseconds kLateAnswerQuiet{500};
constexpr std::chrono::milliseconds kLateAnswerLongest{1500};

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string ProgramFolder()
{
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) return {};
    return exe.parent_path().string();
}

} // namespace

CCrosspointSet::CCrosspointSet(int index) : setIndex(index) {}

int32_t CCrosspointSet::Cell(int row, int column) const
{
    if (row < m_row || row >= m_row + m_rows || column < m_column || column >= m_column + m_columns) return -1;
    return m_cells[static_cast<size_t>(row - m_row) * static_cast<size_t>(m_columns) +
                   static_cast<size_t>(column - m_column)];
}

void CCrosspointSet::Cover(int rowFrom, int rowTo, int columnFrom, int columnTo)
{
    if (m_rows > 0 && rowFrom >= m_row && rowTo < m_row + m_rows && columnFrom >= m_column &&
        columnTo < m_column + m_columns)
        return;
    int top = rowFrom, bottom = rowTo, left = columnFrom, right = columnTo;
    if (m_rows > 0) {
        // A side that has to move goes at least as far again as the stored extent, so a set that grows a line
        // at a time is copied a few times, not once a line.
        const int oldBottom = m_row + m_rows - 1, oldRight = m_column + m_columns - 1;
        top = rowFrom < m_row ? std::max(0, std::min(rowFrom, m_row - m_rows)) : m_row;
        bottom = rowTo > oldBottom ? std::min(kSize - 1, std::max(rowTo, oldBottom + m_rows)) : oldBottom;
        left = columnFrom < m_column ? std::max(0, std::min(columnFrom, m_column - m_columns)) : m_column;
        right = columnTo > oldRight ? std::min(kSize - 1, std::max(columnTo, oldRight + m_columns)) : oldRight;
    }
    const int rows = bottom - top + 1, columns = right - left + 1;
    std::vector<int8_t> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), -1);
    for (int r = 0; r < m_rows; ++r)
        std::copy_n(m_cells.begin() + static_cast<ptrdiff_t>(r) * m_columns, m_columns,
                    cells.begin() + static_cast<ptrdiff_t>(m_row + r - top) * columns + (m_column - left));
    m_cells.swap(cells);
    m_row = top;
    m_column = left;
    m_rows = rows;
    m_columns = columns;
}

void CCrosspointSet::ClearBlock(int rowFrom, int rowTo, int columnFrom, int columnTo)
{
    // Only the part inside the grid is stored: a block reaching outside it must not size or index the cells.
    rowFrom = std::max(rowFrom, 0);
    columnFrom = std::max(columnFrom, 0);
    rowTo = std::min(rowTo, kSize - 1);
    columnTo = std::min(columnTo, kSize - 1);
    if (rowFrom > rowTo || columnFrom > columnTo) return;
    Cover(rowFrom, rowTo, columnFrom, columnTo);
    for (int row = rowFrom; row <= rowTo; ++row)
        std::fill_n(&At(row, columnFrom), columnTo - columnFrom + 1, 0);
}

void CCrosspointSet::SetCell(int row, int column)
{
    if (row < 0 || row >= kSize || column < 0 || column >= kSize) return;
    Cover(row, row, column, column);
    At(row, column) = 1;
}

std::string CScInterface::MakeSetupName(const std::string& title)
{
    std::string base = title;
    if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    std::string name;
    for (char c : base) {
        const auto u = static_cast<unsigned char>(c);
        // A setup name travels inside protocol lines and names a folder: no spaces, separators or controls.
        if (c == ' ' || u < 0x20 || u == 0x7F || c == ',' || c == '/' || c == '\\') continue;
        name.push_back(static_cast<char>(std::toupper(u)));
    }
    if (name.size() > 8) name.resize(8);
    if (name.find_first_not_of('.') == std::string::npos) name.clear();
    return name;
}

CScInterface::CScInterface(PortNotify owner, CScDocumentInfo document)
    : m_owner(std::move(owner)), m_document(std::move(document)), m_progress(CreateScProgress())
{
    m_setupName = MakeSetupName(m_document.title);
    if (m_document.routerVersion != 10) SetupDirectory();
}

CScInterface::~CScInterface()
{
    m_port.reset();
}

void CScInterface::SetStatus(const char* format, ...)
{
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_status = text;
    if (m_port) {
        const std::string lost = m_port->GetLostText();
        if (!lost.empty()) m_status += "\n" + lost;
    }
}

bool CScInterface::ClosePort()
{
    if (!m_port) return false;
    m_port.reset();
    return true;
}

std::string CScInterface::GetPortDescription() const
{
    return m_port ? m_port->GetDescription() : std::string("not open");
}

int CScInterface::SetupDirectory()
{
    fw::Profile& profile = fw::Profile::Default();
    std::string folder = profile.GetString("File Paths", "Ordel File", "");
    if (folder.empty()) {
        std::string program = ProgramFolder();
        folder = program.empty() ? std::string("/opt/Helmor/Ordel") : program + "/Ordel";
        profile.WriteString("File Paths", "Ordel File", folder);
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error && !std::filesystem::is_directory(folder)) {
        char question[1200];
        std::snprintf(question, sizeof question,
                      "Failed to find path for Ordel files\n%s\nDo you wish to change the path?", folder.c_str());
        if (fw::MessageBox(question, fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes) {
            fw::FileRequest request;
            request.save = true;
            request.defaultExtension = "ini";
            request.filter = "Initialisation Files (*.ini)||";
            request.initialName = folder;
            request.initialFolder = fw::StartFolder(folder);
            request.overwritePrompt = false;
            if (auto chosen = fw::GetFileChooser().ChooseFile(request)) {
                auto slash = chosen->rfind('/');
                if (slash != std::string::npos) {
                    folder = chosen->substr(0, slash);
                    profile.WriteString("File Paths", "Ordel File", folder);
                }
            }
        }
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    m_setupDirectory = folder;
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Connecting

bool CScInterface::ConnectFromProfile(bool report)
{
    ConnectRequest request;
    request.report = report;
    request.showProgress = true;
    return Connect(request);
}

bool CScInterface::OpenLinkFromProfile(bool report)
{
    ConnectRequest request;
    request.report = report;
    request.showProgress = true;
    request.skipSetupQuery = true;
    return Connect(request);
}

bool CScInterface::ConnectToAddress(const std::string& address, int port)
{
    ConnectRequest request;
    request.report = true;
    request.showProgress = true;
    request.explicitAddresses = true;
    request.master = address;
    request.port = port;
    return Connect(request);
}

bool CScInterface::ConnectToTargets(bool report, const std::string& master, const std::string& slave, int port)
{
    ConnectRequest request;
    request.report = report;
    request.explicitAddresses = true;
    request.master = master;
    request.slave = slave;
    request.port = port;
    return Connect(request);
}

bool CScInterface::ConnectInMemory(CSerialPort::MemoryPeer peer)
{
    m_lateAnswerExpected = false;
    m_port = std::make_unique<CGenericPort>(m_owner);
    m_port->OpenInMemory(std::move(peer));
    m_tcpMode = 0;
    m_open = 1;
    m_cancelled = false;
    m_lastWriteFailed = false;
    m_packetPayload = 200;
    return true;
}

bool CScInterface::ConnectSerial(bool report, int portIndex)
{
    ConnectRequest request;
    request.report = report;
    request.explicitAddresses = true;
    request.master = "SERIAL";
    request.slave = "SERIAL";
    request.port = portIndex;
    return Connect(request);
}

// Waits while the port is connecting: `steps` steps of 60 ms, checked every few ms so that a connection is
// taken as soon as it is up.
void CScInterface::WaitWhileConnecting(int steps, int showAtStep, const char* text, bool showProgress, bool& cancelled,
                                       bool serial)
{
    for (int step = 1; step <= steps; ++step) {
        if (m_port->GetState() != CGenericPort::kConnecting) return;
        if (showProgress && step == showAtStep) {
            if (serial)
                m_progress->SetDetailString(text);
            else
                m_progress->SetDetailText("Connecting to Server %s on Port %s", m_port->GetAddressText().c_str(),
                                          m_port->GetPortText().c_str());
            m_progress->SetProgressPos(0);
            m_progress->Show();
            SleepMs(10);
        }
        if (showProgress) m_progress->SetProgressPos(serial ? 100 - (steps - step) : step);
        const auto stepEnd = Clock::now() + std::chrono::milliseconds(60);
        while (Clock::now() < stepEnd && m_port->GetState() == CGenericPort::kConnecting)
            SleepMs(2);
        if (showProgress && !serial && m_progress->IsAborted()) {
            cancelled = true;
            return;
        }
    }
}

bool CScInterface::Connect(const ConnectRequest& request)
{
    m_port.reset();
    m_lateAnswerExpected = false;
    m_open = 0;
    m_cancelled = false;
    m_lastWriteFailed = false;
    fw::Profile& profile = fw::Profile::Default();
    const bool useTcpip = profile.GetInt(links::comms::kSection, links::comms::kUseTcpip, 0) != 0;
    if (request.showProgress) m_progress->SetCaptionString("Connecting...");

    const bool tcpRoad = (useTcpip || request.explicitAddresses) && request.master != "SERIAL";
    if (!tcpRoad) return ConnectSerialRoad(request);

    m_tcpMode = 1;
    std::string addresses[2] = {request.master, request.slave};
    int port = request.port;
    if (!request.explicitAddresses) {
        addresses[0] = profile.GetString(links::comms::kSection, links::comms::kTcpipMaster, "");
        addresses[1] = profile.GetString(links::comms::kSection, links::comms::kTcpipSlave, "");
        port = profile.GetInt(links::comms::kSection, links::comms::kTcpipPort, links::comms::kDefaultTcpipPortForLink);
    }

    bool tried[2] = {false, false};
    bool cancelled = false;
    bool reserveSeen = false;
    bool rightSide = false;
    // The wait for a connection can be long (6 s for each address): the user may abort it.
    if (request.showProgress) m_progress->EnableAbort(true);
    for (int index = 0; index < 2 && !cancelled && !m_open; ++index) {
        const std::string& address = addresses[index];
        if (address.empty()) continue;
        tried[index] = true;
        m_port = std::make_unique<CGenericPort>(m_owner);
        m_port->Open(CGenericPort::kTcp, address, port);
        WaitWhileConnecting(100, index == 0 ? 10 : 1, nullptr, request.showProgress, cancelled, false);

        // A controller may greet a new connection with a prompt; take what is waiting up to it.
        std::string reply;
        for (int i = 0; i < 50; ++i) {
            if (ReadReply(reply, 20) == 0 || reply == ".P\r") break;
        }

        m_open = m_port->GetState() == CGenericPort::kOpen ? 1 : 0;
        if (m_open && !cancelled && !request.skipSetupQuery) {
            std::string answer;
            if (SendServerCommand("SETUP", &answer, "SETUPIS", 75) && !request.skipCardCheck) {
                if (!SendServerCommand("CARDSTATUS", &answer, "", 500)) {
                    // A controller that does not say which card it is: this connection is the one we have, and
                    // no second one is opened beside it.
                } else if (answer != "MAINCARD") {
                    reserveSeen = true;
                    std::string side;
                    if (SendServerCommand("SIDE", &side, "", 500) && side == "RIGHT") rightSide = true;
                    m_open = 0;
                }
            }
        }
        if (!m_open) m_port.reset();
    }

    m_packetPayload = 1000;
    m_cancelled = cancelled;
    if (request.showProgress) {
        m_progress->EnableAbort(false);
        m_progress->Hide();
    }
    if (!m_open && !cancelled && request.showProgress) {
        if (reserveSeen) {
            const char* side = rightSide ? "right" : "left";
            char question[300];
            if (tried[0] && tried[1])
                std::snprintf(question, sizeof question,
                              "Unable to connect to master device in either slot\nCard on %s hand side responded "
                              "that it is the reserve.\nConnect to reserve card?",
                              side);
            else
                std::snprintf(question, sizeof question,
                              "Unable to connect to master device\nCard on %s hand side responded that it is the "
                              "reserve.\nConnect to reserve card?",
                              side);
            if (fw::MessageBox(question, fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes) {
                ConnectRequest again;
                again.report = request.report;
                again.showProgress = true;
                again.skipCardCheck = true;
                again.explicitAddresses = true;
                again.master = addresses[0];
                again.slave = addresses[1];
                again.port = port;
                return Connect(again);
            }
        } else {
            std::string text = "Unable to Connect to;\n";
            for (int index = 0; index < 2; ++index)
                if (tried[index]) text += "        " + addresses[index].substr(0, 200) + "\n";
            // A wrong port looks just like a missing controller; say which one was tried.
            text += "Port: " + std::to_string(port) + "\n";
            m_status = text;
            if (request.report) fw::MessageBox(m_status, fw::Buttons::Ok, fw::Icon::Error);
        }
    }
    return m_open != 0;
}

bool CScInterface::ConnectSerialRoad(const ConnectRequest& request)
{
    m_tcpMode = 0;
    m_port = std::make_unique<CGenericPort>(m_owner);
    const bool opened =
        request.master == "SERIAL" ? m_port->OpenSerialFixed(request.port) : m_port->Open(CGenericPort::kSerial, {}, 0);
    if (!opened) {
        // The port says which one could not be opened; the user hears it rather than nothing.
        m_status = m_port->GetErrorText();
        m_port.reset();
        if (request.showProgress) m_progress->Hide();
        if (request.report) fw::MessageBox(m_status, fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    bool cancelled = false;
    WaitWhileConnecting(100, 10, "Connecting via serial port...", request.showProgress, cancelled, true);
    m_open = m_port->GetState() == CGenericPort::kOpen ? 1 : 0;
    m_packetPayload = 200;
    if (request.showProgress) m_progress->Hide();
    if (!m_open) {
        SetStatus("Unable to Open Comm Port");
        if (request.report) fw::MessageBox(m_status, fw::Buttons::Ok, fw::Icon::Error);
    }
    return m_open != 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Line exchange

bool CScInterface::SendString(const std::string& text)
{
    return SendBytes(text.data(), static_cast<int>(text.size()));
}

CScInterface::Exchange::Exchange(CScInterface& link) : m_link(link)
{
    if (m_link.m_exchangeDepth++ > 0) return;
    m_link.m_exchangeWriteFailure.clear();
    m_link.m_routeUpdatesLeftOff = false;
}

CScInterface::Exchange::~Exchange()
{
    --m_link.m_exchangeDepth;
}

void CScInterface::NoteRouteUpdatesLeftOff(std::string& message, bool leftOff)
{
    // Said once and last: taken out wherever an earlier step put it, and put back at the end while it holds.
    const std::string line = kRouteUpdatesLeftOffText;
    std::string kept;
    bool first = true;
    for (size_t start = 0; !message.empty() && start <= message.size();) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        if (message.compare(start, end - start, line) != 0) {
            kept += (first ? "" : "\n") + message.substr(start, end - start);
            first = false;
        }
        start = end + 1;
    }
    if (leftOff) kept += (kept.empty() ? "" : "\n") + line;
    message = kept;
}

bool CScInterface::SendBytes(const void* bytes, int length)
{
    m_status.clear();
    if (!LinkOpen()) {
        SetStatus("Comm port is not open.");
        return false;
    }
    // The user of an exchange hears once that the line takes no data.
    const bool told = m_exchangeDepth > 0 && !m_exchangeWriteFailure.empty();
    if (told) m_port->SetWriteFailureReports(false);
    m_lastWriteFailed = !m_port->WriteBytes(bytes, length);
    if (told) m_port->SetWriteFailureReports(true);
    if (!m_lastWriteFailed) return true;
    // The line that went away says so itself; any other failure names the port's reason.
    const std::string lost = m_port->GetLostText();
    if (!lost.empty())
        m_status = lost;
    else {
        const std::string why = m_port->GetWriteError();
        m_status = "Sending failed" + (why.empty() ? std::string(".") : ": " + why);
    }
    if (m_exchangeDepth > 0 && m_exchangeWriteFailure.empty()) m_exchangeWriteFailure = m_status;
    return false;
}

void CScInterface::FailedToSend(const char* text)
{
    m_status = m_status.empty() ? std::string(text) : text + ("\n" + m_status);
}

int CScInterface::ReadReply(std::string& text, int polls)
{
    text.clear();
    m_status.clear();
    if (!LinkOpen()) {
        SetStatus("Comm port is not open.");
        return 0;
    }
    return m_port->ReadReplyWithin(text, polls);
}

int CScInterface::ReadReceived(std::string& text, int polls)
{
    text.clear();
    m_status.clear();
    if (!LinkOpen()) {
        SetStatus("Comm port is not open.");
        return 0;
    }
    return m_port->ReadReceived(text, polls);
}

int CScInterface::ReadWithBudget(std::string& text, int& budget)
{
    text.clear();
    if (!LinkOpen()) return 0;
    return m_port->ReadReply(text, budget);
}

int CScInterface::ReadWithProgress(std::string& text, int polls)
{
    text.clear();
    if (!LinkOpen()) return 0;
    return m_port->ReadReplyWithProgress(text, polls, m_progress->GetProgressCtrl());
}

int CScInterface::FlushInput()
{
    if (!LinkOpen()) {
        SetStatus("Comm port is not open.");
        return 0;
    }
    if (m_lateAnswerExpected) DropLateAnswer();
    return m_port->FlushInput();
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void CScInterface::ExpectLateAnswer()
{
    m_lateAnswerExpected = true;
    m_lateAnswerWaitEnded = Clock::now();
}

void CScInterface::DropLateAnswer()
{
    // The flush alone removes only what has arrived: an answer still on its way would be read as the reply to
    // the next line, and every reply after it one step late. The answer itself (".A" or a NAK) ends the wait at
    // once; any other line (a take notice) starts the quiet time again.
    m_lateAnswerExpected = false;
    const auto latest = m_lateAnswerWaitEnded + kLateAnswerLongest;
    auto quietUntil = m_lateAnswerWaitEnded + kLateAnswerQuiet;
    std::string reply;
    for (;;) {
        int budget = MillisecondsLeft(std::min(quietUntil, latest));
        if (budget == 0) return;
        if (m_port->ReadReply(reply, budget) == 0 || reply == ".A\r" || reply == ".E\r") return;
        quietUntil = Clock::now() + kLateAnswerQuiet;
    }
}

std::string CScInterface::ReadAvailableText()
{
    std::string text;
    if (LinkOpen() && m_open) m_port->ReadLine(text);
    return text;
}

bool CScInterface::ReadAck(int polls)
{
    std::string reply;
    int length = ReadReply(reply, polls);
    return length >= 3 && reply == ".A\r";
}

bool CScInterface::ReadAckWithProgress(int polls)
{
    std::string reply;
    int length = ReadWithProgress(reply, polls);
    return length >= 3 && reply == ".A\r";
}

bool CScInterface::ReadAckPastOtherLines(int polls)
{
    // The controller reports takes until it has acted on OFF, and again as soon as it has acted on ON: a take
    // notice from a panel may come before the ".A" that answers either. Such lines (and the tail of an earlier
    // reply, or ".&WAIT") are passed over; a NAK ends the wait. Every read after the first takes only what is left
    // of the wait's own budget, so a controller that keeps talking holds it no longer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(polls);
    std::string reply;
    for (int left = polls; left > 0;) {
        if (ReadWithProgress(reply, left) == 0) break;
        if (reply == ".E\r") return false;
        if (reply == ".A\r") return true;
        left = MillisecondsLeft(deadline);
    }
    ExpectLateAnswer();
    return false;
}

bool ReadAcknowledge(CScInterface& link, int polls)
{
    std::string reply;
    int length = link.ReadReply(reply, polls);
    return length >= 3 && reply == ".A\r";
}

bool CScInterface::PollController()
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    m_status.clear();
    std::string reply;
    for (int i = 0; i < 10; ++i) {
        if (ReadReply(reply, 10) == 0) break;
        m_port->Pause(5);
    }
    bool acknowledged = false;
    int polls = 0;
    while (polls < 2 && !acknowledged) {
        ++polls;
        FlushInput();
        // A poll the line did not take has no answer to wait for, and a second one would only stall again: the
        // port's reason is the message.
        if (!SendString(PollCommand("01"))) return false;
        acknowledged = ReadReply(reply, 100) >= 3 && reply == ".A\r";
    }
    if (!acknowledged) {
        SetStatus("No response to poll.");
        return false;
    }
    if (!SendString(".&SETUP\r")) return false;
    int budget = 150;
    ReadWithBudget(reply, budget);
    // The first poll's answer may have come late (after a long line, say): the second poll's own answer is then
    // still to come, ahead of the setup's.
    if (polls == 2 && reply == ".A\r") ReadWithBudget(reply, budget);
    if (reply.compare(0, 7, ".&SETUP") != 0) {
        SetStatus("Not connected to Ordel.");
        return false;
    }
    // Whatever else the controller says now belongs to no request; bounded so a chatty peer cannot hold us.
    for (int i = 0; i < 50 && ReadReply(reply, 10) > 0; ++i)
        m_port->Pause(10);
    m_status.clear();
    return true;
}

int CScInterface::PollRouterType()
{
    if (!LinkOpen()) {
        SetStatus("Comm port is not open.");
        return 0;
    }
    m_progress->SetCaptionString("Connecting...");
    m_progress->SetDetailString("Polling Router...");
    const int budget = m_tcpMode ? 500 : 50;
    std::string reply;
    bool acknowledged = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        FlushInput();
        SendString(PollCommand("01"));
        if (ReadReply(reply, budget) > 2 && reply == ".A\r") {
            acknowledged = true;
            break;
        }
        m_progress->Show();
        m_progress->SetProgressPos(33 * (attempt + 1));
    }
    int result = 0;
    if (!acknowledged)
        SetStatus("Router did not acknowledge Poll");
    else {
        m_progress->SetDetailString("Polling Router to Find Type...");
        for (int attempt = 0; attempt < 3 && result == 0; ++attempt) {
            FlushInput();
            SendString(".&SETUP\r");
            int length = ReadReply(reply, budget);
            if (length > 2 && reply.compare(0, 9, ".&SETUPIS") == 0)
                result = 2;
            else if (length > 2 && reply == ".E\r")
                result = 1;
            else {
                m_progress->Show();
                m_progress->SetProgressPos(45 * (attempt + 1));
            }
        }
        if (result == 0) SetStatus("No response to router type request");
    }
    m_progress->Hide();
    return result;
}

bool CScInterface::ExtractAfterPrefix(const std::string& reply, const std::string& prefix, std::string* result) const
{
    auto at = reply.find(prefix);
    if (at == std::string::npos) return false;
    auto start = at + prefix.size();
    auto cr = reply.find('\r', start);
    if (cr == std::string::npos) return false;
    if (result) *result = reply.substr(start, cr - start);
    return true;
}

bool CScInterface::SendServerCommand(const std::string& command, std::string* result, const std::string& replyKey,
                                     int polls)
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    FlushInput();
    if (result) result->clear();
    if (!SendString(ServerCommand(command))) return false;
    const std::string prefix = (replyKey.empty() ? command : replyKey) + ",";
    int budget = polls;
    std::string reply;
    while (budget > 0) {
        if (ReadWithBudget(reply, budget) < 3) return false;
        if (ExtractAfterPrefix(reply, prefix, result)) return true;
    }
    return false;
}

bool CScInterface::ReadDeviceReplies(int address, const std::string& command, std::string* result,
                                     const std::string& echoKey, int budget, bool bothForms)
{
    const bool echo = echoKey == "NULL";
    char withAddress[600];
    if (echo)
        std::snprintf(withAddress, sizeof withAddress, ".@%03d,%s,", address, command.c_str());
    else
        std::snprintf(withAddress, sizeof withAddress, ".@%03d,%s", address, echoKey.c_str());
    const std::string withoutAddress = echo ? "." + command + "," : "." + echoKey;

    std::vector<std::string> prefixes;
    if (address == kNoAddress)
        prefixes = {withoutAddress};
    else if (bothForms)
        prefixes = {withAddress, withoutAddress};
    else
        prefixes = {withAddress};

    std::string reply;
    do {
        if (ReadWithBudget(reply, budget) < 3) return false;
        for (const std::string& prefix : prefixes)
            if (ExtractAfterPrefix(reply, prefix, result)) return true;
    } while (budget > 0 && bothForms);
    return false;
}

bool CScInterface::SendDeviceCommand(int address, const std::string& command, std::string* result,
                                     const std::string& echoKey, int polls)
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    FlushInput();
    if (result) result->clear();
    const std::string line = address == kNoAddress ? "." + command + "\r" : DeviceCommand(address, command);
    if (!SendString(line)) return false;
    return ReadDeviceReplies(address, command, result, echoKey, polls, true);
}

bool CScInterface::WaitDeviceReply(int address, const std::string& command, std::string* result,
                                   const std::string& echoKey)
{
    if (!LinkOpen()) {
        SetStatus("Could not open connection");
        return false;
    }
    FlushInput();
    if (result) result->clear();
    return ReadDeviceReplies(address, command, result, echoKey, 500, false);
}

} // namespace links
