/*
 * Builds the router status window around the grid core: button-and-field cells laid out column by
 * column and, in the take layout, choosers for destination, preset source and salvo with TAKE and
 * FIRE. OnInitDialog runs once, from exec if the caller has not run it already. It connects,
 * polls, fills every cell behind a progress window and loads the choosers from the document. A 50
 * ms timer then redraws only the cells that the core reports in its route change notices. Closing
 * stops the timer and closes the core's link.
 */
#include "status/ui/RouteStatus.h"

#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/ui/ScProgressDlg.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColorButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {
constexpr int kCellWidth = 150;
constexpr int kCellHeight = 24;
constexpr int kMargin = 8;

// Moves a chooser one entry on; past the last entry it is left without a selection.
void SelectNext(QComboBox* box)
{
    const int index = box->currentIndex();
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index + 1 < box->count() ? index + 1 : -1);
}
} // namespace

// The core learns from the template id whether this is the take layout, so any id other than
// kTakeTemplate gives the display layout.
CRouteStatus::CRouteStatus(const CDaventorDoc& doc, int templateId, QWidget* parent)
    : CScrollDialog(templateId, parent), m_doc(doc), m_templateId(templateId), m_core(doc, templateId == kTakeTemplate)
{
    setWindowTitle(QStringLiteral("Helmor Router Status"));
    setObjectName(QStringLiteral("routeStatus"));
    const int columns = IsTakeLayout() ? 7 : 8;
    // Cells fill whole columns: the take layout's 140 cells in 7 columns give 20 rows, and the
    // display layout's 256 cells in 8 columns give 32.
    const int rows = m_core.CellCount() / columns;
    BuildCells(columns, rows);
    // Height of the grid with a margin above and below it: 20 rows give 8 + 480 + 8 = 496.
    int bottom = kMargin + rows * kCellHeight + kMargin;
    if (IsTakeLayout()) {
        BuildTakeSection(bottom);
        // The take section's rows of controls take 130 pixels, so the OK button sits below them.
        bottom += 130;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // The button's right edge meets the last column: in the take layout its left edge is 8 + 7 ×
    // 150 − 80 = 978, and the window is 1066 wide.
    ok->setGeometry(kMargin + columns * kCellWidth - 80, bottom, 80, 26);
    connect(ok, &QPushButton::clicked, this, &CRouteStatus::OnOK);
    resize(kMargin * 2 + columns * kCellWidth, bottom + 26 + kMargin);

    // The timer is started only in OnInitDialog, and only when connecting succeeded.
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &CRouteStatus::OnTimer);
}

CRouteStatus::~CRouteStatus()
{
    OnDestroy();
}

void CRouteStatus::BuildCells(int columns, int rows)
{
    // Cells are counted column by column from the top left.
    for (int i = 0; i < m_core.CellCount(); ++i) {
        // With 20 rows, cell 25 is in column 1, row 5, so it sits at x = 8 + 150 = 158 and y = 8 +
        // 5 × 24 = 128.
        const int x = kMargin + (i / rows) * kCellWidth;
        const int y = kMargin + (i % rows) * kCellHeight;
        auto* button = new QPushButton(fw::ToQString(m_core.GetCell(i).button), this);
        button->setObjectName(QStringLiteral("cellButton%1").arg(i + 1));
        // The button and its source field share one 150-pixel cell: 70 pixels for the button, a
        // 2-pixel gap, then 74 pixels for the field.
        button->setGeometry(x, y, 70, kCellHeight - 2);
        auto* field = new CColEdit(this);
        field->setObjectName(QStringLiteral("cellSource%1").arg(i + 1));
        field->setReadOnly(true);
        field->setGeometry(x + 72, y, 74, kCellHeight - 2);
        // Buttons and fields are kept in cell order so ShowCell can index both by the core's cell
        // number.
        m_buttons.push_back(button);
        m_fields.push_back(field);
    }
    (void)columns;
    // Only the first cell gets a handler, in both layouts; OnFirstCellClicked ignores the click
    // outside the take layout.
    if (!m_buttons.empty()) connect(m_buttons.front(), &QPushButton::clicked, this, &CRouteStatus::OnFirstCellClicked);
}

void CRouteStatus::BuildTakeSection(int top)
{
    // Each control is parented to the dialog, which owns and deletes it.
    auto label = [this](const char* text, int x, int y) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setGeometry(x, y, 200, 18);
    };
    auto combo = [this](const char* name, int x, int y) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, 180, 24);
        return c;
    };
    auto check = [this](const char* name, const char* text, int x, int y) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, 180, 22);
        return c;
    };
    auto button = [this](const char* name, const char* text, int x, int y) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 86, 26);
        return b;
    };
    const int x = kMargin;
    label("CURRENT DESTINATION", x, top);
    m_destinations = combo("destinationChooser", x, top + 20);
    auto* previous = button("previousButton", "&Previous", x, top + 48);
    auto* next = button("nextButton", "&Next", x + 94, top + 48);
    m_destAutoIncrement = check("destinationAutoIncrement", "Auto-Increment on Take", x, top + 78);

    label("PRESET SOURCE", x + 200, top);
    m_sources = combo("presetSourceChooser", x + 200, top + 20);
    m_sourceAutoIncrement = check("sourceAutoIncrement", "Auto-Increment on Take", x + 200, top + 48);
    m_autoTake = check("autoTakeCheck", "Auto-Take on change", x + 200, top + 72);
    m_take = button("takeButton", "&TAKE", x + 400, top + 20);

    label("Salvos", x + 520, top);
    m_salvos = combo("salvoChooser", x + 520, top + 20);
    m_fire = button("fireButton", "&FIRE", x + 520, top + 48);
    // FIRE stays off until the user chooses a salvo, and goes off again after each salvo is fired.
    m_fire->setEnabled(false);

    connect(previous, &QPushButton::clicked, this, &CRouteStatus::OnPrevious);
    connect(next, &QPushButton::clicked, this, &CRouteStatus::OnNext);
    connect(m_take, &QPushButton::clicked, this, &CRouteStatus::OnTake);
    connect(m_fire, &QPushButton::clicked, this, &CRouteStatus::OnFire);
    // activated is emitted only for a user's choice, so when SelectNext moves a chooser in code it
    // neither sets off an auto-take nor enables FIRE.
    connect(m_sources, &QComboBox::activated, this, &CRouteStatus::OnSourceChanged);
    connect(m_salvos, &QComboBox::activated, this, &CRouteStatus::OnSalvoChanged);
}

bool CRouteStatus::OnInitDialog()
{
    // Set first so exec does not initialise the window a second time.
    m_initialised = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a link the cells and choosers still show the document's names, as after a router that does not
    // answer; the take controls are disabled and say why.
    const bool linked = m_core.Connect();
    if (linked) m_core.Poll();
    {
        // The progress window lives only for the fill, so it is gone before the cells are drawn.
        CScProgressDlg progress(this);
        m_core.FillAll(progress);
    }
    for (int i = 0; i < m_core.CellCount(); ++i)
        ShowCell(i);
    if (IsTakeLayout()) {
        const auto& destinations = m_doc.Destinations();
        for (const auto& d : destinations)
            m_destinations->addItem(fw::ToQString(d->m_name));
        for (const auto& s : m_doc.Salvos())
            m_salvos->addItem(fw::ToQString(s->m_name));
        const auto& sources = m_doc.Sources();
        // Each source item carries its index in the document's source list, and takes send that
        // index rather than the chooser's position.
        for (size_t s = 0; s < sources.size(); ++s)
            m_sources->addItem(fw::ToQString(sources[s]->m_name), static_cast<int>(s));
        // Each chooser starts on its first entry, or with no selection when the document has none.
        m_destinations->setCurrentIndex(m_destinations->count() > 0 ? 0 : -1);
        m_sources->setCurrentIndex(m_sources->count() > 0 ? 0 : -1);
        m_salvos->setCurrentIndex(m_salvos->count() > 0 ? 0 : -1);
        m_fire->setEnabled(false);
    }
    if (linked) m_timer.start();
    QApplication::restoreOverrideCursor();
    // Connect succeeded, but after the first poll the core reports no connection.
    if (linked && !m_core.IsConnected()) fw::MessageBox("Router did not respond");
    // The protect flag is read before ShowTakeControls because the reason it shows depends on it.
    m_core.ReadProtectFlag();
    ShowTakeControls();
    // The result reports only whether connecting succeeded, not whether the router then answered.
    return linked;
}

QString CRouteStatus::TakesOffReason() const
{
    return fw::ToQString(RouterControlsOffReason(m_core.IsConnected(), m_core.IsProtected()));
}

void CRouteStatus::ShowTakeControls()
{
    if (!IsTakeLayout()) return;
    const QString reason = TakesOffReason();
    // An empty reason both enables TAKE and auto-take and clears their tooltips.
    for (QWidget* control : {static_cast<QWidget*>(m_take), static_cast<QWidget*>(m_autoTake)}) {
        control->setEnabled(reason.isEmpty());
        control->setToolTip(reason);
    }
    m_fire->setToolTip(reason); // FIRE is enabled by choosing a salvo
}

int CRouteStatus::exec()
{
    if (!m_initialised) OnInitDialog();
    return CScrollDialog::exec();
}

void CRouteStatus::ShowCell(int i)
{
    // A cell number outside the built cells is ignored.
    if (i < 0 || static_cast<size_t>(i) >= m_buttons.size()) return;
    m_buttons[static_cast<size_t>(i)]->setText(fw::ToQString(m_core.GetCell(i).button));
    m_fields[static_cast<size_t>(i)]->setText(fw::ToQString(m_core.GetCell(i).source));
}

void CRouteStatus::OnTimer()
{
    // The timer keeps running after the core reports no connection; it just redraws nothing.
    if (!m_core.IsConnected()) return;
    for (int cell : m_core.ReadNotices())
        ShowCell(cell);
}

void CRouteStatus::DestinationAutoIncrement()
{
    if (m_destAutoIncrement->isChecked()) SelectNext(m_destinations);
}

void CRouteStatus::OnTake()
{
    // The destination is the chooser's position, which follows the document's destination order
    // that the chooser was filled in.
    if (!IsTakeLayout() || m_sources->currentIndex() < 0) return;
    m_core.Take(m_sources->currentData().toInt(), m_destinations->currentIndex());
    // The source moves on first, then the destination. Past the last entry a chooser is cleared,
    // and SelectNext then leaves it cleared.
    if (m_sourceAutoIncrement->isChecked()) SelectNext(m_sources);
    DestinationAutoIncrement();
}

void CRouteStatus::OnSourceChanged(int index)
{
    if (!IsTakeLayout() || index < 0) return;
    if (m_autoTake->isChecked()) {
        // Auto-take may advance the destination but never the source the user just picked.
        m_core.Take(m_sources->itemData(index).toInt(), m_destinations->currentIndex());
        DestinationAutoIncrement();
    }
}

void CRouteStatus::OnFire()
{
    if (!IsTakeLayout()) return;
    // FIRE goes off only when the core reports that the salvo fired; after a failed fire it stays
    // enabled.
    if (m_core.Fire(m_salvos->currentIndex())) m_fire->setEnabled(false);
}

void CRouteStatus::OnSalvoChanged(int index)
{
    // m_fire is null in the display layout. FIRE is enabled only when a salvo is chosen and takes
    // are not blocked.
    if (m_fire) m_fire->setEnabled(index >= 0 && TakesOffReason().isEmpty());
}

void CRouteStatus::OnPrevious()
{
    // Does nothing at the first destination or when no destination is selected.
    if (m_destinations && m_destinations->currentIndex() > 0)
        m_destinations->setCurrentIndex(m_destinations->currentIndex() - 1);
}

void CRouteStatus::OnNext()
{
    // With no selection (index −1) and at least one entry, Next moves to the first destination.
    if (m_destinations && m_destinations->currentIndex() < m_destinations->count() - 1)
        m_destinations->setCurrentIndex(m_destinations->currentIndex() + 1);
}

void CRouteStatus::OnFirstCellClicked()
{
    // Only the take layout has a preset source to take.
    if (!IsTakeLayout() || m_sources->currentIndex() < 0) return;
    // The first cell is destination 0, so clicking it takes the preset source there.
    m_core.Take(m_sources->currentData().toInt(), 0);
}

void CRouteStatus::OnOK()
{
    ResetScrollPosition();
    accept();
}

void CRouteStatus::done(int result)
{
    // The destructor also calls OnDestroy, so a window destroyed without going through done still
    // stops polling and closes its link.
    OnDestroy();
    CScrollDialog::done(result);
}

void CRouteStatus::OnDestroy()
{
    // The timer stops before the link closes, so no tick reads notices while the link is closing.
    m_timer.stop();
    m_core.Close();
}

} // namespace status
