#pragma once
// "PC Communications": a terminal on the link that the profile's "Communications" section selects. It shows every
// received byte as text or hexadecimal, sends what is typed, logs the received stream with time stamps, and turns
// its row of protocol buttons into a tester for the protocol chosen in its list.

#include "link/terminal/ProtocolPresets.h"
#include "link/terminal/TerminalCore.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}
class QPlainTextEdit;
namespace Ui {
class CPCCommsForm;
}

namespace links {

// The terminal edit: shows bytes (text or hexadecimal) and sends them on the link it is attached to.
class CCommsEdit : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTrimStart = 22000;
    static constexpr int kTrimLines = 10;

    explicit CCommsEdit(QPlainTextEdit* edit);
    void Attach(CScInterface* link) { m_link = link; }
    // Shows one byte; with transmit, also sends it once.
    void AddByte(uint8_t byte, bool transmit);
    void ClearDisplay();
    void SetHex(bool hex) { m_hex = hex; }
    bool IsHex() const { return m_hex; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Trim();
    QPlainTextEdit* m_edit;
    CScInterface* m_link = nullptr;
    links::terminal::CHexLineFormatter m_hexLine;
    bool m_hex = false;
};

class CPCComms : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSources = 2310;
    static constexpr int kDestinations = 2048;
    static constexpr int kReadsPerTick = 1999;

    // The document gives the names of the source and destination lists; the clock (not owned) stamps the log.
    explicit CPCComms(const model::CDaventorDoc& doc, QWidget* parent = nullptr,
                      links::terminal::IClock* clock = nullptr);
    ~CPCComms() override;

    bool IsLinkOpen() const { return m_linkOpen; }
    int TimerInterval() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    // What the Dataman "Download" button runs (the device programmer download of the document).
    void SetProgrammerDownload(std::function<void()> run) { m_programmerDownload = std::move(run); }

    // One timer tick: drains what the link received.
    void OnTimer();
    void OnProtocolButton(links::presets::Button button);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void OnInitDialog();
    void ApplyPreset(int index);
    void ShowChunk(const std::string& chunk);
    void OnStop();
    void OnLog();
    void OnOptions();
    void OnHex();
    void Advance(links::presets::Advance advance);
    void CloseLink();
    void RunProbelSimpleReset();

    const model::CDaventorDoc& m_doc;
    std::unique_ptr<Ui::CPCCommsForm> m_ui;
    std::unique_ptr<links::terminal::SystemClock> m_ownClock;
    links::terminal::IClock* m_clock;
    std::unique_ptr<CCommsEdit> m_commsEdit;
    std::unique_ptr<CScInterface> m_link;
    std::unique_ptr<links::terminal::CTerminalLog> m_log;
    links::terminal::StampSettings m_stampSettings;
    links::terminal::CClearScreenDetector m_clear;
    QTimer m_timer;
    QTimer m_resetTimer;
    int m_resetRounds = 0;
    int m_portNumber = 2;
    bool m_linkOpen = false;
    bool m_stopped = false;
    bool m_logging = false;
    std::function<void()> m_programmerDownload;
};

} // namespace links
