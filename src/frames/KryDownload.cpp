/*
 * Turns a Kry frame into configuration text, writes a local copy of it, sends it by FTP to each of
 * the first four target addresses and, when activation is asked for, asks each controller that
 * received it to reconfigure over its control port. RunKryDownload runs the steps in a fixed
 * order: build the text, check TCP/IP, write the local copy, send, request reconfiguration, then
 * summarise. Any failure before the sends returns a result with no targets and reachedSummary left
 * false. Progress goes to an optional reporter, and messages go through the framework's message
 * box.
 */
#include "frames/KryDownload.h"

#include <fstream>
#include <system_error>

#include "families/KryData.h"
#include "families/KryTosk.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "link/ftp/FtpClient.h"
#include "link/options/CommsProfile.h"
#include "model/DaventorDoc.h"
#include "model/FrameTypes.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

using namespace families;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace frames {

namespace {

// Targets past the fourth are not sent to and get no result entry.
constexpr size_t kMaxTargets = 4;

void Say(const std::string& text, fw::Icon icon = fw::Icon::None)
{
    fw::MessageBox(text, fw::Buttons::Ok, icon);
}

// A null reporter simply drops every update.
void Progress(IKryDownloadProgress* progress, int percent, const std::string& message)
{
    if (progress) progress->Update(percent, message);
}

// Sends the text; empty on success, else what went wrong (without the login).
std::string SendFile(const std::string& address, const std::string& text)
{
    const links::comms::FtpLogin login = links::comms::ReadKryFtpLogin(fw::Profile::Default());
    CFtpClient client;
    // A refused login is told apart from no connection by whether the client recorded refusal
    // text.
    if (!client.Connect(address, login.port, login.user.c_str(), login.password.c_str()))
        return client.GetLoginRefusal().empty() ? "could not connect (FTP)" : "the login was refused (FTP)";
    std::string problem;
    // The file is stored only after the switch to binary mode gets reply 200, and the connection
    // is closed whichever step failed.
    if (!client.SendCommand("TYPE I", 200))
        problem = "could not switch to binary mode (FTP)";
    else if (!client.PutBuffer(text.data(), static_cast<long long>(text.size()), kKryConfigFileName))
        problem = "could not store the file (FTP)";
    client.Close();
    return problem;
}

// Polls the target on its control port and, when it answers, asks it to reconfigure.
bool RequestReconfigure(const std::string& address, const KryDownloadOptions& options)
{
    CScInterface link;
    if (!link.ConnectToTargets(false, address, "", options.controlPort)) return false;
    link.FlushInput();
    bool accepted = false;
    // The request ".#01\r" must be answered by a reply beginning ".A\r"; only then is ".#12\r"
    // sent, and whether that send succeeds is the result.
    if (link.SendString(".#01\r")) {
        std::string reply;
        // Replies are read until one matches or a read gets nothing within replyWaitMs.
        while (link.ReadReply(reply, options.replyWaitMs) > 0)
            if (reply.rfind(".A\r", 0) == 0) {
                accepted = true;
                break;
            }
    }
    // The request is not answered: the controller goes away to reconfigure.
    if (accepted) accepted = link.SendString(".#12\r");
    link.ClosePort();
    return accepted;
}

std::string Summary(const std::vector<KryTargetResult>& results, bool activate)
{
    // allSent turns false for any unsent target, and failed collects, comma separated, the
    // addresses whose reconfigure request failed. For example, targets A and B are both sent with
    // activate, and B's request fails: the text is "Successfully downloaded.\n Error: Request
    // reconfigure to B failed".
    bool allSent = true;
    std::string failed;
    for (const KryTargetResult& r : results) {
        allSent = allSent && r.sent;
        if (r.reconfigureAsked && !r.reconfigured) failed += (failed.empty() ? "" : ",") + r.address;
    }
    if (allSent) {
        if (!activate) return "Successfully downloaded.\n";
        if (failed.empty()) return "Successfully downloaded config and sent request to reconfigure";
        return "Successfully downloaded.\n Error: Request reconfigure to " + failed + " failed";
    }
    // When any send failed, each target gets a line of its own, with the FTP problem for the
    // unsent ones.
    std::string text = "The configuration did not reach every frame controller:";
    for (const KryTargetResult& r : results) {
        text += "\n" + r.address + ": ";
        if (!r.sent)
            text += "not downloaded, " + r.problem;
        else if (!r.reconfigureAsked)
            text += "downloaded";
        else
            text += r.reconfigured ? "downloaded, reconfigure requested" : "downloaded, reconfigure request failed";
    }
    return text;
}

bool WriteLocalCopy(const std::filesystem::path& path, const std::string& text)
{
    // Any earlier file at the path is truncated and replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Say("Failed to open file");
        return false;
    }
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // A write or flush failure removes the partial file, ignoring any error from the removal, so
    // no truncated copy is left behind.
    if (!file) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        Say("Save failed!");
        return false;
    }
    return true;
}

} // namespace

CFrame* FindKryFrame(CDaventorDoc& doc)
{
    // The first frame with the Kry type code is returned, skipping empty entries; nullptr when
    // there is none.
    for (const auto& frame : doc.Frames())
        if (frame && frame->m_typeCode == frame_type::kKry) return frame.get();
    return nullptr;
}

bool BuildKryConfigText(const CDaventorDoc& doc, const CFrame& frame, const std::string& programVersion,
                        const KryHardwareData& data, std::string& text, std::string& problem)
{
    // When WriteKryRouterTosk fails, text is left untouched and the problem it gives is returned
    // for the caller to show.
    CToskObject root;
    root.SetName("Configsettings()");
    root.AddTextAttribute("fromDaventor", programVersion);
    if (!doc.m_systemName.empty()) root.AddTextAttribute("systemName", doc.m_systemName);
    if (!WriteKryRouterTosk(root, frame, data, problem)) return false;
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    text = buffer.GetText();
    return true;
}

KryDownloadResult RunKryDownload(const CDaventorDoc& doc, const CFrame& frame, const std::vector<std::string>& targets,
                                 bool activate, const std::string& programVersion, IKryDownloadProgress* progress,
                                 const KryDownloadOptions& options)
{
    KryDownloadResult result;
    Progress(progress, 0, "Reading data..");
    std::string text;
    std::string problem;
    Progress(progress, 20, "Reading data..");
    // The hardware data is loaded from its file again on every run.
    if (!BuildKryConfigText(doc, frame, programVersion, LoadKryHardwareData(KryHardwareDataPath()), text, problem)) {
        Say(problem, fw::Icon::Error);
        return result;
    }
    Progress(progress, 30, "Reading data..");
    // A false check ends the run before the local copy is written or anything is sent.
    if (!CFtpTransfer::CheckUseTcpip()) return result;

    // Without a given file, the copy goes into the folder of the default profile file.
    const std::filesystem::path local =
        options.localFile.empty() ? fw::Profile::DefaultPath().parent_path() / kKryConfigFileName : options.localFile;
    if (!WriteLocalCopy(local, text)) return result;
    Progress(progress, 40, "Reading data..");

    int percent = 40;
    for (size_t i = 0; i < targets.size() && i < kMaxTargets; ++i) {
        KryTargetResult r;
        r.address = targets[i];
        // Targets 0 to 3 report 40, 50, 60 and 70 percent, and the reconfigure steps reuse the
        // last of these values.
        percent = 40 + 10 * static_cast<int>(i);
        Progress(progress, percent, "Sending files to " + r.address);
        r.problem = SendFile(r.address, text);
        r.sent = r.problem.empty();
        Progress(progress, percent, r.sent ? "Send done" : "Send failed");
        result.targets.push_back(std::move(r));
    }
    // A target that did not receive the file is not asked to load it.
    if (activate)
        for (KryTargetResult& r : result.targets) {
            if (!r.sent) continue;
            Progress(progress, percent, "Request reconfigure to " + r.address);
            r.reconfigureAsked = true;
            r.reconfigured = RequestReconfigure(r.address, options);
        }
    Progress(progress, 100, "");
    result.summary = Summary(result.targets, activate);
    // Only a run that gets this far marks the summary as reached.
    result.reachedSummary = true;
    Say(result.summary);
    return result;
}

} // namespace frames
