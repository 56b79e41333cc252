/*
 * Runs the KRY configuration download from the user's side. It finds the document's KRY frame,
 * offers that frame's controller addresses in a download list, and hands the chosen addresses to
 * RunKryDownload together with a modeless progress window. The window lives on
 * RunKryDownloadRoad's stack for the whole download, and every progress update pumps the event
 * loop so the window keeps drawing.
 */
#include "frames/ui/KryDownloadRoad.h"

#include <QApplication>

#include "families/KryAddresses.h"
#include "frames/KryDownload.h"
#include "framework/Prompt.h"
#include "framework/Version.h"
#include "link/ui/DownloadListDlg.h"
#include "model/DaventorDoc.h"
#include "util/ui/ProgressDlg.h"

using namespace families;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace frames {

namespace {

class ProgressWindow final : public IKryDownloadProgress
{
public:
    ProgressWindow() : m_dialog(nullptr, nullptr, nullptr)
    {
        m_dialog.CreateModeless(nullptr);
        m_dialog.SetTitle("Config download");
        m_dialog.show();
    }
    void Update(int percent, const std::string& message) override
    {
        m_dialog.SetPercent(static_cast<uint32_t>(percent));
        if (!message.empty()) m_dialog.SetMessage(message);
        // Processing events after each update lets the window repaint between updates.
        QApplication::processEvents();
    }

private:
    CProgressDlg m_dialog;
};

} // namespace

bool RunKryDownloadRoad(CDaventorDoc& doc, QWidget* parent)
{
    CFrame* frame = FindKryFrame(doc);
    if (!frame) {
        fw::MessageBox("No KRY frame defined!");
        return false;
    }
    CDownloadListDlg list(parent);
    const std::vector<std::string> offered = KryFrameControllerAddresses(*frame);
    // Each offered address goes into the list slot of its own index, so the first address takes
    // slot 0.
    for (size_t i = 0; i < offered.size(); ++i)
        list.SetTarget(offered[i], static_cast<int>(i));
    if (list.exec() != QDialog::Accepted) return false;
    int count = 0;
    std::array<std::string, CDownloadListDlg::kSlots> chosen;
    list.GetSelectedTargets(count, chosen);
    if (count <= 0) {
        fw::MessageBox("Please select list of IP addresses to download!");
        return false;
    }
    // Only the first count entries of the fixed-size array hold choices. For example, count 2
    // gives the targets {chosen[0], chosen[1]}.
    const std::vector<std::string> targets(chosen.begin(), chosen.begin() + count);
    ProgressWindow progress;
    // The result is true only when the download reached its summary. A missing frame, a cancelled
    // list or an empty selection each return false before any download starts.
    return RunKryDownload(doc, *frame, targets, list.IsActivateChecked(), GetProgramFileVersion(), &progress)
        .reachedSummary;
}

} // namespace frames
