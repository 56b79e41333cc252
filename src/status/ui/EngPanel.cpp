/*
 * Builds the engineering panel and forwards every user action to the EngineeringPanel core in
 * m_core, which owns the router link and the per-level state. The constructor only lays out and
 * wires the widgets. OnInitDialog, which exec runs once, connects, reads settings and fills the
 * level boxes and the destination and salvo choosers, and it starts the 25 ms timer only when a
 * link was made. ShowDestination is the central refresh: the core switches to the chosen
 * destination, the panel swaps between the source and monitor choosers and refills the presets,
 * and then it redraws the level fields. Closing, through done or the destructor, stops the timer
 * and closes the core.
 */
#include "status/ui/EngPanel.h"

#include "framework/Profile.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColorButton.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {

// Moves a chooser one entry on; past the last entry it is left without a selection.
void SelectNext(QComboBox* box)
{
    // With count 3, index 2 becomes -1 and index 0 becomes 1. With no current entry (-1) the
    // chooser is left as it is.
    const int index = box->currentIndex();
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index + 1 < box->count() ? index + 1 : -1);
}

} // namespace

CEngPanel::CEngPanel(const CDaventorDoc& doc, bool compact, QWidget* parent) : QDialog(parent), m_doc(doc), m_core(doc)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Helmor Engineering Panel"));
    setObjectName(QStringLiteral("engineeringPanel"));
    auto* layout = new QVBoxLayout(this);
    if (compact) layout->setSpacing(2);

    auto* levels = new QGroupBox(QStringLiteral("LEVEL STATUS WINDOWS"), this);
    auto* grid = new QGridLayout(levels);
    for (int k = 0; k < kLevelCount; ++k) {
        auto* box = new QCheckBox(QStringLiteral("Level %1").arg(k + 1), levels);
        box->setObjectName(QStringLiteral("levelBox%1").arg(k + 1));
        auto* field = new CColEdit(levels);
        field->setObjectName(QStringLiteral("levelField%1").arg(k + 1));
        field->setReadOnly(true);
        auto* io = new QLabel(QStringLiteral("o=000 i=000"), levels);
        io->setObjectName(QStringLiteral("ioLabel%1").arg(k + 1));
        // Each level takes one column of three grid rows (check box, field, I/O label), four
        // levels per band: k=5 gives column 1 and rows 3 to 5.
        const int column = (k % 4) * 1;
        const int row = (k / 4) * 3;
        grid->addWidget(box, row, column);
        grid->addWidget(field, row + 1, column);
        grid->addWidget(io, row + 2, column);
        m_levelBoxes[static_cast<size_t>(k)] = box;
        m_fields[static_cast<size_t>(k)] = field;
        m_ioLabels[static_cast<size_t>(k)] = io;
        // Every toggle rebuilds the whole mask from all the boxes, so the core never sees a partly
        // updated set.
        connect(box, &QCheckBox::toggled, this, [this] { m_core.SetCheckedLevels(CheckedLevels()); });
    }
    layout->addWidget(levels);

    // The helpers parent each widget to the dialog and give it an object name, so the layouts
    // below need not own them.
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(180);
        return c;
    };
    auto check = [this](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    auto* row = new QHBoxLayout;
    auto* destinationColumn = new QVBoxLayout;
    destinationColumn->addWidget(new QLabel(QStringLiteral("CURRENT DESTINATION"), this));
    m_destinations = combo("destinationChooser");
    destinationColumn->addWidget(m_destinations);
    auto* moves = new QHBoxLayout;
    auto* previous = button("previousButton", "&Previous");
    auto* next = button("nextButton", "&Next");
    moves->addWidget(previous);
    moves->addWidget(next);
    destinationColumn->addLayout(moves);
    m_destAutoIncrement = check("destinationAutoIncrement", "Auto-Increment on Take");
    destinationColumn->addWidget(m_destAutoIncrement);
    row->addLayout(destinationColumn);

    auto* sourceColumn = new QVBoxLayout;
    sourceColumn->addWidget(new QLabel(QStringLiteral("PRESET SOURCE"), this));
    m_sources = combo("presetSourceChooser");
    m_monitorPresets = combo("monitorChooser");
    // Stays hidden until ShowDestination finds the current destination in monitor mode; the two
    // choosers then trade places.
    m_monitorPresets->hide();
    sourceColumn->addWidget(m_sources);
    sourceColumn->addWidget(m_monitorPresets);
    m_sourceAutoIncrement = check("sourceAutoIncrement", "Auto-Increment on Take");
    m_autoTake = check("autoTakeCheck", "Auto-Take on change");
    sourceColumn->addWidget(m_sourceAutoIncrement);
    sourceColumn->addWidget(m_autoTake);
    m_take = button("takeButton", "&TAKE");
    sourceColumn->addWidget(m_take);
    row->addLayout(sourceColumn);

    auto* salvoColumn = new QVBoxLayout;
    salvoColumn->addWidget(new QLabel(QStringLiteral("Salvos"), this));
    m_salvos = combo("salvoChooser");
    salvoColumn->addWidget(m_salvos);
    m_fire = button("fireButton", "&FIRE");
    // Stays disabled until OnSalvoChanged sees a salvo chosen on a live link.
    m_fire->setEnabled(false);
    salvoColumn->addWidget(m_fire);
    m_fireAsTakes = check("fireAsTakesCheck", "Fire as multiple takes");
    salvoColumn->addWidget(m_fireAsTakes);
    row->addLayout(salvoColumn);
    layout->addLayout(row);

    auto* options = new QHBoxLayout;
    m_takeToAll = check("takeToAllCheck", "Take To All Destinations");
    // Shown by OnInitDialog; the Test button below is shown only when the profile key is set.
    m_takeToAll->hide();
    m_showIo = check("showIoCheck", "Display I/O numbers");
    auto* defaults = button("defaultButton", compact ? "&Default" : "&Default Dest/Level");
    m_test = button("testButton", "Te&st");
    m_test->hide();
    auto* ok = button("okButton", "OK");
    options->addWidget(m_takeToAll);
    options->addWidget(m_showIo);
    options->addStretch(1);
    options->addWidget(defaults);
    options->addWidget(m_test);
    options->addWidget(ok);
    layout->addLayout(options);

    connect(m_destinations, &QComboBox::activated, this, &CEngPanel::ShowDestination);
    connect(m_sources, &QComboBox::activated, this, &CEngPanel::OnPresetChanged);
    connect(m_monitorPresets, &QComboBox::activated, this, &CEngPanel::OnPresetChanged);
    connect(m_salvos, &QComboBox::activated, this, &CEngPanel::OnSalvoChanged);
    connect(m_take, &QPushButton::clicked, this, &CEngPanel::OnTake);
    connect(m_fire, &QPushButton::clicked, this, &CEngPanel::OnFire);
    connect(previous, &QPushButton::clicked, this, &CEngPanel::OnPrevious);
    connect(next, &QPushButton::clicked, this, &CEngPanel::OnNext);
    connect(m_showIo, &QCheckBox::clicked, this, &CEngPanel::OnShowIoNumbers);
    connect(defaults, &QPushButton::clicked, this, &CEngPanel::OnSaveDefaults);
    connect(m_test, &QPushButton::clicked, this, &CEngPanel::OnTest);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // m_takeLockTicks counts these 25 ms ticks.
    m_timer.setInterval(25);
    connect(&m_timer, &QTimer::timeout, this, &CEngPanel::OnTimer);
}

CEngPanel::~CEngPanel()
{
    // done also calls OnDestroy, so a panel closed through done stops and closes twice.
    OnDestroy();
}

int CEngPanel::CheckedLevels() const
{
    // Bit k is set for each checked level box: boxes k=0 and k=2 checked give 0b101 = 5.
    int mask = 0;
    for (int k = 0; k < kLevelCount; ++k)
        if (m_levelBoxes[static_cast<size_t>(k)]->isChecked()) mask |= 1 << k;
    return mask;
}

bool CEngPanel::OnInitDialog()
{
    // Set before anything can fail, so exec does not run this a second time after a failed
    // connect.
    m_initialised = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QLabel* label : m_ioLabels)
        label->clear();
    // Without a link the panel still shows the document's levels, destinations, sources and salvos; the controls
    // that would talk to the router are disabled and say why.
    const bool connected = m_core.Connect();
    if (connected) m_core.Poll();
    // Runs before the level loop, which reads the level mask from the settings loaded here.
    m_core.ReadSettings();
    for (int k = 0; k < kLevelCount; ++k) {
        const CLevel* level = m_doc.GetLevel(k);
        QCheckBox* box = m_levelBoxes[static_cast<size_t>(k)];
        if (level && level->m_enabled != 0) {
            box->setText(fw::ToQString(level->m_name));
            // A disabled or absent level hides its box and field but keeps its I/O label.
            box->setChecked(m_core.GetLevelMask() & (1 << k));
        } else {
            box->hide();
            m_fields[static_cast<size_t>(k)]->hide();
        }
    }
    // Sent once more after all boxes are set, because setChecked emits toggled only when a box's
    // state changes.
    m_core.SetCheckedLevels(CheckedLevels());
    if (connected) m_core.PollRouterType();
    m_takeToAll->show();

    for (const auto& d : m_doc.Destinations())
        m_destinations->addItem(fw::ToQString(d->m_name));
    // A stored -1 picks the first destination (or none if the list is empty); any other value
    // outside the list picks none. With 5 destinations, a stored 7 gives -1 and ShowDestination
    // then returns at once.
    const int stored = m_core.GetStoredDestination();
    m_destinations->setCurrentIndex(stored == -1 ? (m_destinations->count() > 0 ? 0 : -1)
                                                 : (stored >= 0 && stored < m_destinations->count() ? stored : -1));
    for (const auto& s : m_doc.Salvos())
        m_salvos->addItem(fw::ToQString(s->m_name));
    // No salvo chosen, so FIRE stays disabled.
    m_salvos->setCurrentIndex(-1);
    m_fireAsTakes->setChecked(false);

    if (connected) m_timer.start();
    QApplication::restoreOverrideCursor();
    ShowDestination();
    // Any stored value other than -1 shows the Test button.
    if (fw::Profile::Default().GetInt("Default", "Show Tembry test", -1) != -1) m_test->show();
    ShowRouterControls();
    return connected;
}

void CEngPanel::ShowRouterControls()
{
    // An empty reason means the router accepts takes; the same string then clears the tooltips.
    const QString takesOff = fw::ToQString(RouterControlsOffReason(m_core.IsConnected(), m_core.IsProtected()));
    for (QWidget* control :
         {static_cast<QWidget*>(m_take), static_cast<QWidget*>(m_autoTake), static_cast<QWidget*>(m_test)}) {
        control->setEnabled(takesOff.isEmpty());
        control->setToolTip(takesOff);
    }
    // A salvo fired as one command is the router's own: only the connection matters (FIRE is enabled by choosing a
    // salvo).
    m_fire->setToolTip(fw::ToQString(RouterControlsOffReason(m_core.IsConnected(), false)));
}

int CEngPanel::exec()
{
    if (!m_initialised) OnInitDialog();
    return QDialog::exec();
}

void CEngPanel::done(int result)
{
    // Stops the timer before the core closes, so no tick reads replies from a closed link.
    OnDestroy();
    QDialog::done(result);
}

void CEngPanel::OnDestroy()
{
    m_timer.stop();
    m_core.Close();
}

void CEngPanel::ShowFields()
{
    for (int k = 0; k < kLevelCount; ++k) {
        // Fills every level, including hidden ones, from text the core has already formatted.
        m_fields[static_cast<size_t>(k)]->setText(fw::ToQString(m_core.LevelField(k)));
        m_ioLabels[static_cast<size_t>(k)]->setText(fw::ToQString(m_core.IoLabel(k)));
    }
}

void CEngPanel::OnTimer()
{
    // ReadReplies reporting a change is the only reason to redraw the fields here.
    if (m_core.IsConnected() && m_core.ReadReplies()) ShowFields();
    // After a take-to-all, TAKE comes back when the count reaches zero: kTakeAllLockTicks ticks of
    // 25 ms. It comes back through ShowRouterControls, so it stays off if the link is lost or the
    // router is protected.
    if (m_takeLockTicks > 0 && --m_takeLockTicks == 0) ShowRouterControls();
}

void CEngPanel::ShowDestination()
{
    const int d = m_destinations->currentIndex();
    if (d < 0) return;
    // Kept so the source chooser is restored only on the change from monitor mode to normal mode.
    const bool wasMonitor = m_core.IsMonitorMode();
    m_core.SetShowIoNumbers(m_showIo->isChecked());
    m_core.ShowDestination(d);
    if (m_core.IsMonitorMode()) {
        m_sources->hide();
        m_monitorPresets->show();
        m_monitorPresets->clear();
        // In monitor mode each entry's data is a destination index; in normal mode it is a source
        // index.
        for (int j : m_core.PresetEntries())
            m_monitorPresets->addItem(fw::ToQString(m_doc.Destinations()[static_cast<size_t>(j)]->m_name), j);
    } else {
        if (wasMonitor) {
            m_sources->show();
            m_monitorPresets->hide();
        }
        // The source index, not the row, is remembered so the choice survives the refill. If
        // source 12 was chosen and is now the fourth entry, row 3 is selected; if it is gone, row
        // 0 is selected. With nothing chosen, source index 0 is looked for.
        const int remembered = m_sources->currentIndex() >= 0 ? m_sources->currentData().toInt() : 0;
        m_sources->clear();
        for (int s : m_core.PresetEntries())
            m_sources->addItem(fw::ToQString(m_doc.Sources()[static_cast<size_t>(s)]->m_name), s);
        const int found = m_sources->findData(remembered);
        m_sources->setCurrentIndex(found >= 0 ? found : (m_sources->count() > 0 ? 0 : -1));
    }
    ShowFields();
}

void CEngPanel::OnTake()
{
    const int d = m_destinations->currentIndex();
    // Take-to-all sends the source without using the destination and does not advance it; TAKE is
    // locked until the timer counts the lock down.
    if (m_takeToAll->isChecked()) {
        if (m_sources->currentIndex() < 0) return;
        m_core.TakeToAll(m_sources->currentData().toInt());
        if (m_sourceAutoIncrement->isChecked()) SelectNext(m_sources);
        m_take->setEnabled(false);
        m_takeLockTicks = EngineeringPanel::kTakeAllLockTicks;
        return;
    }
    // A monitor take moves only the preset chooser; destination auto-increment does not apply.
    if (m_core.IsMonitorMode()) {
        if (m_monitorPresets->currentIndex() >= 0) m_core.Take(m_monitorPresets->currentData().toInt(), d);
        if (m_sourceAutoIncrement->isChecked()) SelectNext(m_monitorPresets);
        return;
    }
    if (m_sources->currentIndex() >= 0) m_core.Take(m_sources->currentData().toInt(), d);
    if (m_sourceAutoIncrement->isChecked()) SelectNext(m_sources);
    // On the last destination SelectNext leaves no selection, so ShowDestination returns early:
    // with 4 destinations, d=3 becomes -1.
    if (m_destAutoIncrement->isChecked() && d >= 0 && d < m_destinations->count()) {
        SelectNext(m_destinations);
        ShowDestination();
    }
}

// Reached only from a user choice (activated), not from the refills in ShowDestination, so a
// refill never takes. Source auto-increment does not apply here.
void CEngPanel::OnPresetChanged()
{
    const int d = m_destinations->currentIndex();
    if (m_core.IsMonitorMode()) {
        if (m_autoTake->isChecked() && m_monitorPresets->currentIndex() >= 0)
            m_core.Take(m_monitorPresets->currentData().toInt(), d);
        return;
    }
    if (m_sources->currentIndex() < 0 || !m_autoTake->isChecked()) return;
    m_core.Take(m_sources->currentData().toInt(), d);
    if (m_destAutoIncrement->isChecked() && d >= 0 && d < m_destinations->count()) {
        SelectNext(m_destinations);
        ShowDestination();
    }
}

void CEngPanel::OnFire()
{
    const int salvo = m_salvos->currentIndex();
    if (!m_core.IsConnected() || salvo < 0) return;
    // Sending the salvo as a series of takes can block, hence the wait cursor.
    if (m_fireAsTakes->isChecked()) {
        // A salvo sent as takes is a series of takes, which the protect flag forbids.
        if (m_core.IsProtected()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_core.FireSalvoAsTakes(salvo);
        QApplication::restoreOverrideCursor();
    } else
        m_core.FireSalvo(salvo);
    // FIRE is disabled after each firing and returns only when a salvo is chosen again.
    m_fire->setEnabled(false);
}

void CEngPanel::OnSalvoChanged(int index)
{
    // The protect flag is not checked here; OnFire checks it for the as-takes path.
    m_fire->setEnabled(index >= 0 && m_core.IsConnected());
}

void CEngPanel::OnPrevious()
{
    // Stops at the first destination; there is no wrap.
    if (m_destinations->currentIndex() > 0) {
        m_destinations->setCurrentIndex(m_destinations->currentIndex() - 1);
        ShowDestination();
    }
}

void CEngPanel::OnNext()
{
    const int d = m_destinations->currentIndex();
    // Stops at the last destination; there is no wrap.
    if (d >= 0 && d < m_destinations->count() - 1) {
        m_destinations->setCurrentIndex(d + 1);
        ShowDestination();
    }
}

void CEngPanel::OnShowIoNumbers()
{
    m_core.SetShowIoNumbers(m_showIo->isChecked());
    // Turning the numbers on re-shows the destination so the core recomputes the labels; turning
    // them off only clears them.
    if (m_showIo->isChecked())
        ShowDestination();
    else {
        m_core.ClearIoLabels();
        ShowFields();
    }
}

void CEngPanel::OnSaveDefaults()
{
    fw::Profile& profile = fw::Profile::Default();
    // Stores -1 when no destination is chosen, which OnInitDialog turns into the first
    // destination.
    profile.WriteInt("Default", "Engineering Destination", m_destinations->currentIndex());
    profile.WriteInt("Default", "Engineering Level", CheckedLevels());
}

void CEngPanel::OnTest()
{
    if (m_sources->currentIndex() < 0) return;
    const int s = m_sources->currentData().toInt();
    const int d = m_destinations->currentIndex();
    // Takes source s-1 to the current destination, unless s is 0, then moves to the next
    // destination and takes s there. For s=5 and d=2: source 4 to destination 2, then source 5 to
    // destination 3.
    if (s != 0) m_core.Take(s - 1, d);
    if (d + 1 < static_cast<int>(m_doc.Destinations().size())) {
        m_destinations->setCurrentIndex(d + 1);
        m_core.Take(s, d + 1);
    }
}

} // namespace status
