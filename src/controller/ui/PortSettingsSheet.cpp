/*
 * Edits a controller port's settings as tabbed pages. Each page is a PortSettingsPageWidget over a
 * CPortProp that takes its share of a shared line vector. The sheet loads every page's lines when
 * it is built, but fills a page's controls only the first time its tab is shown. On OK, only the
 * pages that were shown validate and apply their values. After the dialog closes, the caller uses
 * StoreLines to write the lines back. CPortStdConPage moves a CPortStdCon into its controls in
 * InitPage and back in ApplyPage.
 */
#include "controller/ui/PortSettingsSheet.h"

#include "controller/UmdDefinitions.h"
#include "controller/ui/TslDefinePage.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

namespace {

// The framework's validation of an integer edit: a message and the focus on the edit when it fails.
bool ReadInt(QLineEdit* edit, int low, int high, int& out)
{
    // Text is trimmed first, and the range is inclusive. Empty or non-numeric text fails toInt.
    // For example, " 12 " with the range 0 to 10 reads as 12, which is above 10, so the warning is
    // shown and the edit gets focus.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok || value < low || value > high) {
        fw::MessageBox("Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".",
                       fw::Buttons::Ok, fw::Icon::Warning);
        edit->setFocus();
        return false;
    }
    out = value;
    return true;
}

// The limit is checked against size() of the std::string returned by fw::FromQString, not against
// the edit's QChar count.
bool ReadText(QLineEdit* edit, size_t maxChars, std::string& out)
{
    const std::string text = fw::FromQString(edit->text());
    if (text.size() > maxChars) {
        fw::MessageBox("Enter no more than " + std::to_string(maxChars) + " characters.", fw::Buttons::Ok,
                       fw::Icon::Warning);
        edit->setFocus();
        return false;
    }
    out = text;
    return true;
}
} // namespace

CPortStdConPage::CPortStdConPage(CDaventorDoc& doc, QWidget* parent) : PortSettingsPageWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("commonSettingsPage"));
    auto* refresh = new QGroupBox(QStringLiteral("Refresh Messages"), this);
    auto* refreshForm = new QFormLayout(refresh);
    m_refreshRate = fw::MakeEdit(refresh, "refreshRateEdit");
    m_refreshStart = new QComboBox(refresh);
    m_refreshStart->setObjectName(QStringLiteral("refreshStartCombo"));
    m_refreshEnd = new QComboBox(refresh);
    m_refreshEnd->setObjectName(QStringLiteral("refreshEndCombo"));
    m_refreshLevels = fw::MakeEdit(refresh, "refreshLevelsEdit");
    auto* range = new QWidget(refresh);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(m_refreshStart);
    rangeLayout->addWidget(new QLabel(QStringLiteral("to"), range));
    rangeLayout->addWidget(m_refreshEnd);
    refreshForm->addRow(QStringLiteral("Refresh Rate"), m_refreshRate);
    refreshForm->addRow(QStringLiteral("Refresh Range"), range);
    refreshForm->addRow(QStringLiteral("Refresh Levels"), m_refreshLevels);

    auto* remap = new QGroupBox(QStringLiteral("Remapping"), this);
    auto* remapForm = new QFormLayout(remap);
    m_sourceOffset = fw::MakeEdit(remap, "sourceOffsetEdit");
    m_destinationOffset = fw::MakeEdit(remap, "destinationOffsetEdit");
    m_levelMap = fw::MakeEdit(remap, "levelMappingEdit");
    remapForm->addRow(QStringLiteral("Source Offset"), m_sourceOffset);
    remapForm->addRow(QStringLiteral("Dest. Offset"), m_destinationOffset);
    remapForm->addRow(QStringLiteral("Level Mapping"), m_levelMap);

    auto* protocol = new QGroupBox(QStringLiteral("Protocol Settings"), this);
    auto* protocolLayout = new QVBoxLayout(protocol);
    m_protocolControl = new QCheckBox(QStringLiteral("Controlling Protocol"), protocol);
    m_protocolControl->setObjectName(QStringLiteral("protocolControlCheck"));
    // Disabled here, and enabled only by InitPage when m_enableProtocolControl is set. Nothing
    // disables it again afterwards.
    m_protocolControl->setEnabled(false);
    protocolLayout->addWidget(m_protocolControl);

    auto* extra = new QGroupBox(QStringLiteral("Extra Information"), this);
    auto* extraLayout = new QVBoxLayout(extra);
    m_extraInformation = new QPlainTextEdit(extra);
    m_extraInformation->setObjectName(QStringLiteral("extraInformationEdit"));
    // With Tab moving focus and no wrapping, each visible line is one stored line.
    m_extraInformation->setTabChangesFocus(true);
    m_extraInformation->setLineWrapMode(QPlainTextEdit::NoWrap);
    extraLayout->addWidget(m_extraInformation);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(refresh);
    layout->addWidget(remap);
    layout->addWidget(protocol);
    layout->addWidget(extra);
}

void CPortStdConPage::InitPage()
{
    m_page.SetInitialised();
    QString extra;
    // Each stored line is followed by CRLF. ApplyPage splits on LF and drops the trailing CR, so
    // the lines come back unchanged.
    for (const std::string& line : m_page.m_extraLines)
        extra += fw::ToQString(line) + QStringLiteral("\r\n");
    m_extraInformation->setPlainText(extra);

    const auto& destinations = m_doc.Destinations();
    m_refreshStart->clear();
    m_refreshEnd->clear();
    // The item data is the destination's index. A null destination keeps its slot with an empty
    // name, so indexes still line up.
    for (size_t i = 0; i < destinations.size(); ++i) {
        const QString name = destinations[i] ? fw::ToQString(destinations[i]->m_name) : QString();
        m_refreshStart->addItem(name, static_cast<int>(i));
        m_refreshEnd->addItem(name, static_cast<int>(i));
    }
    // Only the end combo has the extra entry carrying kLastDestination.
    m_refreshEnd->addItem(QStringLiteral("Last Destination"), CPortStdCon::kLastDestination);
    m_page.LimitRange(static_cast<int>(destinations.size()));
    // The stored values are matched against the item data, not the row.
    SelectComboItemByData(m_refreshStart, m_page.m_refreshStart);
    SelectComboItemByData(m_refreshEnd, m_page.m_refreshEnd);

    m_refreshRate->setText(QString::number(m_page.m_refreshRate));
    m_refreshLevels->setText(fw::ToQString(m_page.m_refreshBitmap));
    m_sourceOffset->setText(QString::number(m_page.m_sourceOffset));
    m_destinationOffset->setText(QString::number(m_page.m_destinationOffset));
    m_levelMap->setText(fw::ToQString(m_page.m_levelMap));
    m_protocolControl->setChecked(m_page.m_protocolControl != 0);
    if (m_page.m_enableProtocolControl) m_protocolControl->setEnabled(true);
}

bool CPortStdConPage::ApplyPage()
{
    int rate = 0, sourceOffset = 0, destinationOffset = 0;
    std::string levels, levelMap;
    // Every field is checked before anything is written to m_page. The short-circuit stops at the
    // first failure, so only one warning appears and m_page stays untouched.
    if (!ReadInt(m_refreshRate, 0, CPortStdCon::kMaxRefreshRate, rate) ||
        !ReadInt(m_sourceOffset, -CPortStdCon::kMaxOffset, CPortStdCon::kMaxOffset, sourceOffset) ||
        !ReadInt(m_destinationOffset, -CPortStdCon::kMaxOffset, CPortStdCon::kMaxOffset, destinationOffset) ||
        !ReadText(m_refreshLevels, CPortStdCon::kMaxTextChars, levels) ||
        !ReadText(m_levelMap, CPortStdCon::kMaxTextChars, levelMap))
        return false;
    m_page.m_extraLines.clear();
    // For example, "a\r\n\r\nb" splits into "a\r", "\r" and "b". After the CR is dropped, the
    // empty middle line is discarded, which leaves "a" and "b". Lines longer than
    // kMaxExtraLineChars are cut, not rejected.
    const QStringList lines = m_extraInformation->toPlainText().split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        std::string text = fw::FromQString(line);
        if (text.size() > CPortStdCon::kMaxExtraLineChars) text.resize(CPortStdCon::kMaxExtraLineChars);
        if (!text.empty()) m_page.m_extraLines.push_back(text);
    }
    m_page.m_refreshRate = rate;
    m_page.m_sourceOffset = sourceOffset;
    m_page.m_destinationOffset = destinationOffset;
    m_page.m_refreshBitmap = levels;
    m_page.m_levelMap = levelMap;
    m_page.m_protocolControl = m_protocolControl->isChecked() ? 1 : 0;
    // The current stored value is passed as the second argument of GetComboSelData.
    m_page.m_refreshStart = GetComboSelData(m_refreshStart, m_page.m_refreshStart);
    m_page.m_refreshEnd = GetComboSelData(m_refreshEnd, m_page.m_refreshEnd);
    return true;
}

// m_lines refers to the caller's vector, which must outlive the sheet.
CPortSettingsSheet::CPortSettingsSheet(CDaventorDoc& doc, const std::string& label, const std::string& tag,
                                       std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), m_lines(lines)
{
    FitToScreen(this);
    setWindowTitle(fw::ToQString(label + " Settings"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    // The UMD page, when present, is added first, so it loads its lines before the standard page.
    if (IsUmdProtocol(tag)) {
        m_umd = new CTslDefinePage(tag, doc, this);
        m_pages.push_back(m_umd);
    }
    m_standard = new CPortStdConPage(doc, this);
    // Protocol control can be edited only for the "HELMOR" tag.
    m_standard->Settings().m_enableProtocolControl = tag == "HELMOR" ? 1 : 0;
    m_pages.push_back(m_standard);
    // Parallel to m_pages: one flag per page, telling whether InitPage has run for it.
    m_shown.assign(m_pages.size(), false);
    for (PortSettingsPageWidget* page : m_pages) {
        page->Prop().LoadLines(&m_lines);
        m_tabs->addTab(page, page->PageTitle());
    }
    auto* buttons = fw::OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // The connection is made after the tabs are added, so the first tab's currentChanged is not
    // received. ShowPage(0) fills that tab explicitly.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPortSettingsSheet::ShowPage);
    ShowPage(0);
}

void CPortSettingsSheet::ShowPage(int index)
{
    // Ignores out-of-range indexes, such as the -1 QTabWidget reports with no current tab, and
    // pages already filled.
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || m_shown[static_cast<size_t>(index)]) return;
    m_shown[static_cast<size_t>(index)] = true;
    m_pages[static_cast<size_t>(index)]->InitPage();
}

void CPortSettingsSheet::accept()
{
    // Pages that were never shown are skipped and keep the values they loaded. When one fails, the
    // pages before it have already applied their values; its tab is brought forward and the sheet
    // stays open.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_shown[i]) continue;
        if (!m_pages[i]->ApplyPage()) {
            m_tabs->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    QDialog::accept();
}

void CPortSettingsSheet::StoreLines(bool ok)
{
    // Lines are written back in the reverse of loading order (standard first, then UMD), with ok
    // passed as 1 or 0.
    m_standard->Prop().StoreLines(ok ? 1 : 0);
    if (m_umd) m_umd->Prop().StoreLines(ok ? 1 : 0);
    // Anything beyond CScPort::kMaxLines is cut from the end.
    if (m_lines.size() > static_cast<size_t>(CScPort::kMaxLines)) m_lines.resize(CScPort::kMaxLines);
}

} // namespace controller
