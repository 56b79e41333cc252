/*
 * Runs a byte terminal over a link opened from the profile. CCommsEdit watches the text edit,
 * sends typed keys and appends each shown byte. CPCComms owns the link, polls it from a timer and
 * feeds received bytes to the edit. The protocol list picks a preset whose layout shows, hides and
 * relabels the buttons and lists, and each protocol button builds messages that go byte by byte
 * through AddByte with transmit set. The edit keeps a raw pointer to the link, so CloseLink
 * detaches it before deleting the link, and OnOptions closes and reopens the link around the
 * settings window.
 */
#include "link/ui/PCComms.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "link/options/CommsProfile.h"
#include "link/ui/CommsParameters.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "ui_PCComms.h"
#include "util/ui/ScreenFit.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <filesystem>

using namespace fw;
using namespace model;
using namespace util;

namespace links {

using links::presets::Button;

// --- CCommsEdit ----------------------------------------------------------------------------------------------

CCommsEdit::CCommsEdit(QPlainTextEdit* edit) : m_edit(edit)
{
    // Key presses on the edit reach eventFilter before the edit handles them.
    m_edit->installEventFilter(this);
}

// The base result (false for QObject) lets the edit still handle the key, so a typed character is
// both shown locally and sent.
bool CCommsEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Typed characters are shown by the edit and sent as they are, whatever the display mode.
    if (watched == m_edit && event->type() == QEvent::KeyPress && m_link) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter both send a single carriage return. Keys with no text, such as Shift
        // alone, give an empty string and send nothing.
        std::string bytes = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? std::string("\r")
                                                                                        : fw::FromQString(key->text());
        if (!bytes.empty()) m_link->SendBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
    return QObject::eventFilter(watched, event);
}

// The byte is sent before it is shown, so it reaches the link even when the display branches below
// drop it.
void CCommsEdit::AddByte(uint8_t byte, bool transmit)
{
    if (transmit && m_link) m_link->SendBytes(&byte, 1);
    QTextCursor cursor(m_edit->document());
    cursor.movePosition(QTextCursor::End);
    if (m_hex) {
        bool lineEnded = false;
        // In hex mode the formatter reports when this byte completed a line. The last character of
        // that text becomes a newline, so each hex line is one text block, and trimming is checked
        // only at those line ends.
        std::string text = m_hexLine.Format(byte, lineEnded);
        if (lineEnded) text.back() = '\n';
        cursor.insertText(QString::fromLatin1(text.c_str()));
        if (lineEnded) Trim();
    } else if (byte == '\r') {
        cursor.insertText(QStringLiteral("\n"));
        Trim();
    } else if (byte == '\b')
        cursor.deletePreviousChar();
    else if (byte >= 0x20 || byte == '\t')
        cursor.insertText(fw::ToQString(std::string(1, static_cast<char>(byte))));
    // Moving the edit's cursor to the end and scrolling after each byte keeps the newest byte in
    // view.
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CCommsEdit::Trim()
{
    QTextDocument* document = m_edit->document();
    // kTrimStart is compared with the character offset where the last line begins. A last line
    // starting at 22001 removes the first kTrimLines (10) lines, while one at 22000 removes none,
    // so the text stays near that size.
    if (document->lastBlock().position() <= kTrimStart) return;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, kTrimLines);
    cursor.removeSelectedText();
    // After the removal, the visible cursor is put back at the end of the text.
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    m_edit->setTextCursor(end);
}

void CCommsEdit::ClearDisplay()
{
    m_edit->clear();
    // Restarting the formatter makes the next hex byte begin a fresh line instead of continuing a
    // line that was just cleared.
    m_hexLine.Restart();
}

// --- CPCComms ------------------------------------------------------------------------------------------------

CPCComms::CPCComms(const CDaventorDoc& doc, QWidget* parent, links::terminal::IClock* clock)
    : QDialog(parent), m_doc(doc), m_ui(std::make_unique<Ui::CPCCommsForm>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    // Without a given clock the window makes and owns a system clock. m_clock points at whichever
    // clock the logs will stamp with.
    if (!clock) {
        m_ownClock = std::make_unique<links::terminal::SystemClock>();
        clock = m_ownClock.get();
    }
    m_clock = clock;
    // The edit object must exist before OnInitDialog, which attaches the link to it.
    m_commsEdit = std::make_unique<CCommsEdit>(m_ui->terminalEdit);
    connect(&m_timer, &QTimer::timeout, this, &CPCComms::OnTimer);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &CPCComms::accept);
    connect(m_ui->hexButton, &QPushButton::clicked, this, &CPCComms::OnHex);
    connect(m_ui->clearButton, &QPushButton::clicked, this, [this] { m_commsEdit->ClearDisplay(); });
    connect(m_ui->stopButton, &QPushButton::clicked, this, &CPCComms::OnStop);
    connect(m_ui->logButton, &QPushButton::clicked, this, &CPCComms::OnLog);
    connect(m_ui->optionsButton, &QPushButton::clicked, this, &CPCComms::OnOptions);
    const std::pair<QPushButton*, Button> buttons[] = {{m_ui->setXptButton, Button::SetXpt},
                                                       {m_ui->getXptButton, Button::GetXpt},
                                                       {m_ui->acknowledgeButton, Button::Acknowledge},
                                                       {m_ui->resetButton, Button::Reset},
                                                       {m_ui->escapeButton, Button::Escape},
                                                       {m_ui->queryLockButton, Button::QueryLock},
                                                       {m_ui->ackButton, Button::Ack}};
    for (const auto& [widget, button] : buttons) {
        // The binding is copied into b because structured bindings cannot be captured by a lambda
        // before C++20.
        const Button b = button;
        connect(widget, &QPushButton::clicked, this, [this, b] { OnProtocolButton(b); });
    }
    connect(&m_resetTimer, &QTimer::timeout, this, &CPCComms::RunProbelSimpleReset);
    // OnInitDialog runs before the protocol list's index signal is connected. Filling and
    // selecting the list therefore does not call ApplyPreset, and OnInitDialog calls it once
    // itself.
    OnInitDialog();
    connect(m_ui->protocolList, &QComboBox::currentIndexChanged, this, &CPCComms::ApplyPreset);
}

CPCComms::~CPCComms()
{
    CloseLink();
}

void CPCComms::OnInitDialog()
{
    fw::Profile& profile = fw::Profile::Default();
    // The port number kept is one more than the profile's stored port value.
    m_portNumber = profile.GetInt(links::comms::kSection, links::comms::kPort, links::comms::kDefaultPort) + 1;
    m_stampSettings = links::terminal::LoadStampSettings(profile);

    m_link = std::make_unique<CScInterface>();
    m_linkOpen = m_link->OpenLinkFromProfile(true);
    // The title is set from the port description whether or not the link opened. The edit is
    // attached only to an open link, so typing on a failed link sends nothing.
    setWindowTitle(QStringLiteral("PC Communications - ") + fw::ToQString(m_link->GetPortDescription()));
    m_commsEdit->Attach(m_linkOpen ? m_link.get() : nullptr);

    for (const std::string& entry : links::terminal::BuildProtocolList(profile))
        m_ui->protocolList->addItem(fw::ToQString(entry));
    int index = profile.GetInt("Default", "PCComms Protocol", 0);
    // A stored entry that no longer exists selects the first one.
    if (index < 0 || index >= m_ui->protocolList->count()) index = 0;
    m_ui->protocolList->setCurrentIndex(index);
    ApplyPreset(index);

    // Polls every 50 ms; OnTimer returns at once while the link is not open.
    m_timer.start(50);

    const auto& sources = m_doc.Sources();
    // The lists hold kSources (2310) and kDestinations (2048) entries. Names come from the
    // document as far as it has them, and the rest are numbered from one; with three document
    // sources, index 3 reads "SRC-4".
    for (int i = 0; i < kSources; ++i)
        m_ui->sourceList->addItem(i < static_cast<int>(sources.size())
                                      ? fw::ToQString(sources[static_cast<size_t>(i)]->m_name)
                                      : QStringLiteral("SRC-%1").arg(i + 1));
    const auto& destinations = m_doc.Destinations();
    for (int i = 0; i < kDestinations; ++i)
        m_ui->destinationList->addItem(i < static_cast<int>(destinations.size())
                                           ? fw::ToQString(destinations[static_cast<size_t>(i)]->m_name)
                                           : QStringLiteral("DST-%1").arg(i + 1));
    m_ui->sourceList->setCurrentIndex(0);
    m_ui->destinationList->setCurrentIndex(0);
}

void CPCComms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With no link object at all (after a failed reopen in OnOptions) the window stays. A link
    // object that failed to open rejects the window, and the zero-delay shot runs that rejection
    // after the show completes rather than inside showEvent.
    if (!m_linkOpen && !m_link) return;
    if (!m_linkOpen) QTimer::singleShot(0, this, &CPCComms::reject);
}

void CPCComms::done(int result)
{
    // Timers stop before the link is closed, so no tick or reset round uses it as it goes. The
    // clear-screen detector is reset so a half-matched sequence does not carry into the next
    // opening.
    hide();
    m_timer.stop();
    m_resetTimer.stop();
    CloseLink();
    m_clear.Reset();
    QDialog::done(result);
}

void CPCComms::CloseLink()
{
    // The edit keeps a raw link pointer, so it is detached before the link object is deleted.
    m_commsEdit->Attach(nullptr);
    m_link.reset();
    m_linkOpen = false;
}

void CPCComms::ApplyPreset(int index)
{
    // An index out of range, such as -1 from an empty list, becomes 0. The choice is stored so the
    // next opening selects it.
    if (index < 0 || index >= m_ui->protocolList->count()) index = 0;
    fw::Profile::Default().WriteInt("Default", "PCComms Protocol", index);
    const links::presets::Layout layout =
        links::presets::LayoutFor(links::presets::PresetForEntry(fw::FromQString(m_ui->protocolList->itemText(index))));
    // Each preset starts from the lists, the increment checks and five of the buttons hidden. The
    // set and get crosspoint buttons and the two groups keep whatever the previous preset left
    // unless this layout names them.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->destinationList), static_cast<QWidget*>(m_ui->sourceList),
                       static_cast<QWidget*>(m_ui->sourceIncCheck), static_cast<QWidget*>(m_ui->destinationIncCheck),
                       static_cast<QWidget*>(m_ui->queryLockButton), static_cast<QWidget*>(m_ui->acknowledgeButton),
                       static_cast<QWidget*>(m_ui->resetButton), static_cast<QWidget*>(m_ui->escapeButton),
                       static_cast<QWidget*>(m_ui->ackButton)})
        w->setVisible(false);
    QPushButton* const buttons[] = {m_ui->setXptButton, m_ui->getXptButton, m_ui->acknowledgeButton,
                                    m_ui->resetButton,  m_ui->escapeButton, m_ui->queryLockButton,
                                    m_ui->ackButton};
    // Layout entry i belongs to buttons[i], in the order of the array above. A caption relabels
    // and shows the button, and a visibility other than Keep then overrides that, so a captioned
    // button can still be hidden.
    for (int i = 0; i < links::presets::kButtonCount; ++i) {
        if (const auto& caption = layout.captions[static_cast<size_t>(i)]) {
            buttons[i]->setText(fw::ToQString(*caption));
            buttons[i]->setVisible(true);
        }
        if (layout.buttons[static_cast<size_t>(i)] != links::presets::Visibility::Keep)
            buttons[i]->setVisible(layout.buttons[static_cast<size_t>(i)] == links::presets::Visibility::Show);
    }
    // Keep leaves a widget as it stands, which for the lists and checks means hidden by the reset
    // above.
    auto apply = [](QWidget* w, links::presets::Visibility v) {
        if (v != links::presets::Visibility::Keep) w->setVisible(v == links::presets::Visibility::Show);
    };
    apply(m_ui->sourceList, layout.sourceList);
    apply(m_ui->destinationList, layout.destinationList);
    apply(m_ui->sourceIncCheck, layout.sourceInc);
    apply(m_ui->destinationIncCheck, layout.destinationInc);
    apply(m_ui->sourceGroup, layout.sourceGroup);
    apply(m_ui->destinationGroup, layout.destinationGroup);
    // The hex button names the mode it switches to, so it reads "ASCII" while hex is shown.
    if (layout.display != links::presets::Display::Unchanged) {
        m_commsEdit->SetHex(layout.display == links::presets::Display::Hex);
        m_ui->hexButton->setText(m_commsEdit->IsHex() ? QStringLiteral("ASCII") : QStringLiteral("Hex."));
    }
}

void CPCComms::OnTimer()
{
    // Nothing is read while stopped, so received bytes wait in the link until Start flushes them.
    if (!m_linkOpen || m_stopped || !m_link) return;
    // At most kReadsPerTick (1999) reads happen per tick, so one tick cannot hold the window while
    // data keeps arriving. The loop ends on the first read that gives nothing.
    for (int i = 0; i < kReadsPerTick; ++i) {
        std::string chunk;
        // Every byte is shown as it came, line feeds and prompts without a line end included.
        if (m_link->ReadReceived(chunk, 1) <= 0 || chunk.empty()) break;
        // A failed write turns logging off and relabels the button. The log object is kept until
        // the next Log press replaces it.
        if (m_logging && m_log && !m_log->Write(chunk)) {
            m_logging = false; // a rotated log could not be created
            m_ui->logButton->setText(QStringLiteral("Logging Off"));
        }
        ShowChunk(chunk);
    }
}

void CPCComms::ShowChunk(const std::string& chunk)
{
    for (char c : chunk) {
        const auto byte = static_cast<uint8_t>(c);
        m_commsEdit->AddByte(byte, false);
        // Only text mode feeds the clear-screen detector, so in hex mode a clear sequence is shown
        // as bytes and clears nothing. A detected sequence clears the display after its last byte
        // was shown.
        if (!m_commsEdit->IsHex() && m_clear.Feed(byte)) m_commsEdit->ClearDisplay();
    }
}

void CPCComms::OnHex()
{
    m_commsEdit->SetHex(!m_commsEdit->IsHex());
    m_ui->hexButton->setText(m_commsEdit->IsHex() ? QStringLiteral("ASCII") : QStringLiteral("Hex."));
}

void CPCComms::OnStop()
{
    m_stopped = !m_stopped;
    m_ui->stopButton->setText(m_stopped ? QStringLiteral("S&tart") : QStringLiteral("S&top"));
    if (!m_stopped && m_link && m_linkOpen) m_link->FlushInput(); // what arrived while stopped is not shown
}

void CPCComms::OnLog()
{
    // Pressing while logging closes the log; otherwise a file is chosen and a new log is opened.
    if (m_logging) {
        m_log.reset();
        m_logging = false;
        m_ui->logButton->setText(QStringLiteral("Logging Off"));
        return;
    }
    fw::Profile& profile = fw::Profile::Default();
    const std::string folder = profile.GetString("File Paths", "Log File", "");
    fw::FileRequest request;
    request.save = false;
    request.overwritePrompt = true;
    // The default extension follows the display mode at the time of choosing, but OnTimer writes
    // raw received chunks to the log whatever the mode.
    request.defaultExtension = m_commsEdit->IsHex() ? "hex" : "txt";
    // The start folder comes from the stored log folder, else from the document's path.
    request.initialFolder = fw::StartFolder(folder, m_doc.GetPathName());
    request.filter = "All Files (*.*)|*.*||";
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    // Cancelling the chooser leaves logging off.
    if (!chosen) return;
    m_log = std::make_unique<links::terminal::CTerminalLog>(*m_clock, m_stampSettings);
    if (!m_log->Open(*chosen)) {
        m_log.reset();
        return; // logging stays off
    }
    m_logging = true;
    m_ui->logButton->setText(QStringLiteral("Logging On"));
    // The chosen folder is remembered only while none is stored, so later choices elsewhere do not
    // replace it.
    if (folder.empty())
        profile.WriteString("File Paths", "Log File", std::filesystem::path(*chosen).parent_path().string());
}

void CPCComms::OnOptions()
{
    // The tick and the link stop before the settings window opens, so the port is free while it is
    // changed. The braces destroy that window before the new settings are read.
    m_timer.stop();
    CloseLink();
    {
        CCommsParameters options(fw::Profile::Default(), this);
        options.exec();
    }
    m_portNumber =
        fw::Profile::Default().GetInt(links::comms::kSection, links::comms::kPort, links::comms::kDefaultPort) + 1;
    m_link = std::make_unique<CScInterface>();
    m_linkOpen = m_link->OpenLinkFromProfile(true);
    // On failure the timer stays stopped and the edit stays detached, so the window does nothing
    // until closed. The next showEvent finds no link object and leaves the window open.
    if (!m_linkOpen) {
        m_link.reset();
        return; // the window stays, without a link
    }
    m_commsEdit->Attach(m_link.get());
    // The timer restarts at 25 ms, half the 50 ms set at opening.
    m_timer.start(25);
    setWindowTitle(QStringLiteral("PC Communications - ") + fw::ToQString(m_link->GetPortDescription()));
}

void CPCComms::OnProtocolButton(Button button)
{
    if (!m_linkOpen || !m_link) return;
    const links::presets::Preset preset =
        links::presets::PresetForEntry(fw::FromQString(m_ui->protocolList->currentText()));
    links::presets::Selection s;
    // An empty selection (-1) is sent as index 0.
    s.source = std::max(0, m_ui->sourceList->currentIndex());
    s.destination = std::max(0, m_ui->destinationList->currentIndex());
    s.levels = static_cast<uint32_t>(fw::Profile::Default().GetInt("Default", "Engineering Level", 0));
    s.sourceText = fw::FromQString(m_ui->sourceList->currentText());
    s.destinationText = fw::FromQString(m_ui->destinationList->currentText());

    // The Dataman Acknowledge button runs the download and then still sends the preset's messages.
    // The Probel Simple Reset is the only case that sends nothing here.
    if (preset == links::presets::Preset::Dataman && button == Button::Acknowledge) {
        if (m_programmerDownload) m_programmerDownload();
    } else if (preset == links::presets::Preset::ProbelSimple && button == Button::Reset) {
        // 2000 rounds 10 ms apart, run from a timer so the window keeps answering meanwhile.
        m_resetRounds = 0;
        m_resetTimer.start(links::presets::kProbelSimpleResetPauseMs);
        return;
    }
    // Each message byte is shown and sent one at a time through AddByte.
    for (const links::presets::Message& message : links::presets::BuildMessages(preset, button, s))
        for (uint8_t byte : message)
            m_commsEdit->AddByte(byte, true);
    Advance(links::presets::AdvanceAfter(preset, button));
    if (links::presets::FocusTerminalAfter(preset, button)) m_ui->terminalEdit->setFocus();
}

void CPCComms::RunProbelSimpleReset()
{
    // The rounds also end when the link closes, and done stops this timer as well.
    if (!m_linkOpen || m_resetRounds >= links::presets::kProbelSimpleResetRounds) {
        m_resetTimer.stop();
        return;
    }
    int source = std::max(0, m_ui->sourceList->currentIndex());
    const int destination = std::max(0, m_ui->destinationList->currentIndex());
    for (uint8_t byte : links::presets::ProbelSimpleSixTakes(source, destination))
        m_commsEdit->AddByte(byte, true);
    // The source alternates between 0 and 32 for the next round. Starting at 5, the rounds send
    // with 5, then 0, then 32, then 0.
    source = source == 0 ? 32 : 0;
    m_ui->sourceList->setCurrentIndex(source);
    ++m_resetRounds;
}

void CPCComms::Advance(links::presets::Advance advance)
{
    if (advance == links::presets::Advance::None) return;
    const int source = m_ui->sourceList->currentIndex();
    const int destination = m_ui->destinationList->currentIndex();
    // This advance moves only the source and may pass 255 once: index 255 becomes 256, where it
    // stops.
    if (advance == links::presets::Advance::SourceBelow256) {
        if (m_ui->sourceIncCheck->isChecked() && source < 256) m_ui->sourceList->setCurrentIndex(source + 1);
        return;
    }
    // Otherwise each list moves on only if its increment box is checked and it is not at its last
    // entry.
    if (m_ui->sourceIncCheck->isChecked() && source < m_ui->sourceList->count() - 1)
        m_ui->sourceList->setCurrentIndex(source + 1);
    if (m_ui->destinationIncCheck->isChecked() && destination < m_ui->destinationList->count() - 1)
        m_ui->destinationList->setCurrentIndex(destination + 1);
}

} // namespace links
