/*
 * Builds the audio page over a CVelDADialog: primary and secondary mode groups, gains, delays,
 * clock and MADI options, eight router slot combos, and an AudioExceptionArea with a value combo
 * or value edit. Load copies the page's fields into the controls with m_loading set, and Store
 * copies every control back, including the area's own. When the page is a frame controller, the
 * same widget hides the rows that do not apply and takes another object name. Gain edits and the
 * value edit store on finishing, then ask the page whether the entry is accepted, and call Refocus
 * on the edit if it is not.
 */
#include "frames/ui/VeltoAudioPageWidget.h"

#include "frames/VeltoAudioPage.h"
#include "frames/ui/AudioExceptionArea.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

namespace {
// The labels of the eight slot combos, in the same order as m_slots.
const char* const kSlotNames[8] = {"Slot1 IP", "Slot2 OP", "Slot3 OP", "Slot4 IP",
                                   "Slot5 IP", "Slot6 OP", "Slot7 OP", "Slot8 IP"};

} // namespace

VeltoAudioPageWidget::VeltoAudioPageWidget(CVelDADialog& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("veltoAudioPage");
    auto* layout = new QGridLayout(this);

    auto* primary = new QGroupBox("Primary Settings", this);
    auto* p = new QFormLayout(primary);
    m_primaryMode = fw::MakeCombo(primary, "primaryModeCombo", {"SRC", "Bypass", "Fifo"});
    m_primarySwap = fw::MakeCheck(primary, "primaryAutoSwapCheck", "Auto Swap");
    m_primaryGain = fw::MakeCheck(primary, "primaryUseGainCheck", "Use IP Gain");
    p->addRow("Mode", m_primaryMode);
    p->addRow(m_primarySwap, m_primaryGain);
    layout->addWidget(primary, 0, 0);

    m_secondary = new QGroupBox("Secondary Settings", this);
    m_secondary->setObjectName("secondaryGroup");
    auto* sec = new QFormLayout(m_secondary);
    m_secondaryMode = fw::MakeCombo(m_secondary, "secondaryModeCombo", {"SRC", "Fifo"});
    m_secondarySwap = fw::MakeCheck(m_secondary, "secondaryAutoSwapCheck", "Auto Swap");
    m_secondaryGain = fw::MakeCheck(m_secondary, "secondaryUseGainCheck", "Use IP Gain");
    sec->addRow("Mode", m_secondaryMode);
    sec->addRow(m_secondarySwap, m_secondaryGain);
    layout->addWidget(m_secondary, 1, 0);

    auto* general = new QGroupBox("General", this);
    auto* g = new QFormLayout(general);
    m_autoMute = fw::MakeCheck(general, "autoMuteCheck", "Auto Mute");
    g->addRow(m_autoMute);
    // Index i is Left Input, Right Input, Left Output, then Right Output gain; the same i is
    // passed to OnGainKillFocus.
    const char* gainLabels[4] = {"Left Input Gain", "Right Input Gain", "Left Output Gain", "Right Output Gain"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = fw::MakeEdit(general, "gainEdit" + QString::number(i));
        m_gains[static_cast<size_t>(i)] = edit;
        g->addRow(gainLabels[i], edit);
        // Store runs first so the page checks the text the user just typed; the m_loading guard
        // skips edits finished while Load is running.
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            if (m_loading) return;
            Store();
            if (!m_page.OnGainKillFocus(i)) Refocus(edit);
        });
    }
    m_softSwitch = fw::MakeCombo(general, "softSwitchCombo");
    for (const char* name : CVelDADialog::kRateNames)
        m_softSwitch->addItem(name);
    // Both take delays accept 27 to 2452.
    m_delay1 = RangeEdit(general, "takeDelay1Edit", 27, 2452);
    m_delay2 = RangeEdit(general, "takeDelay2Edit", 27, 2452);
    m_clockRate = fw::MakeCombo(general, "clockRateCombo");
    for (const char* name : CVelDADialog::kClockRates)
        m_clockRate->addItem(name);
    m_madiIn = fw::MakeCheck(general, "madiInputsCheck", "Use MADI IPs");
    m_madiOut = fw::MakeCheck(general, "madiOutputsCheck", "Use MADI OPs");
    m_doubleDensity = fw::MakeCheck(general, "doubleDensityCheck", "Double Density Extension");
    g->addRow("Output Soft Switch Rate", m_softSwitch);
    g->addRow("Take Delay Ref 1 (uS)", m_delay1);
    g->addRow("Take Delay Ref 2 (uS)", m_delay2);
    g->addRow("Reference", m_clockRate);
    g->addRow(m_madiIn, m_madiOut);
    g->addRow(m_doubleDensity);
    // General spans rows 0 and 1 in column 1, beside the primary and secondary groups; the slots
    // take column 2 the same way.
    layout->addWidget(general, 0, 1, 2, 1);

    auto* slotGroup = new QGroupBox("Router Slots", this);
    auto* sl = new QFormLayout(slotGroup);
    for (int i = 0; i < 8; ++i) {
        m_slots[static_cast<size_t>(i)] =
            fw::MakeCombo(slotGroup, "slotCombo" + QString::number(i + 1), {"SV", "AU", "NU"});
        sl->addRow(kSlotNames[i], m_slots[static_cast<size_t>(i)]);
    }
    layout->addWidget(slotGroup, 0, 2, 2, 1);

    m_advanced = fw::MakeCheck(this, "advancedCheck", "Use Advanced Settings");
    auto* swap = new QPushButton("Swap Reference Cards", this);
    swap->setObjectName("swapReferenceButton");
    layout->addWidget(m_advanced, 2, 0);
    layout->addWidget(swap, 2, 1);
    if (page.IsFrameController()) {
        // The frame controller has no take delays, MADI, router slots or reference card swap.
        setObjectName("velFcAudioPage");
        g->setRowVisible(m_delay1, false);
        g->setRowVisible(m_delay2, false);
        g->setRowVisible(m_madiIn, false);
        // qobject_cast yields null if the row label is not a QLabel, and the rename is then
        // skipped.
        if (auto* label = qobject_cast<QLabel*>(g->labelForField(m_clockRate))) label->setText("Ref / Clock Rate");
        slotGroup->hide();
        swap->hide();
    }

    // The exception types come from the page; the value edit is placed in the area's value row
    // beside the value combo, and Load shows only one of the two.
    m_area = new AudioExceptionArea("Advanced Setting", "New Exceptions", fw::ToQStringList(page.TypeItems()), this);
    m_type = m_area->TypeBox();
    m_valueCombo = m_area->ValueBox();
    m_valueEdit = fw::MakeEdit(m_area, "valueEdit");
    m_area->ValueRow()->addWidget(m_valueEdit);
    layout->addWidget(m_area, 3, 0, 1, 3);

    auto act = [this](auto&& handler) { return [this, handler] { Rework([&] { handler(); }); }; };
    connect(m_advanced, &QCheckBox::clicked, this, act([this] { m_page.OnAdvancedToggled(m_advanced->isChecked()); }));
    // The handler is empty, so a MADI input click has no effect beyond running inside Rework.
    connect(m_madiIn, &QCheckBox::clicked, this, act([] {}));
    connect(m_type, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnExceptionTypeChanged(m_type->currentIndex()); }));
    m_area->Connect(this, m_page, act);
    // The reference card swap calls the page directly, without the act wrapper.
    connect(swap, &QPushButton::clicked, this, [this] { m_page.OnSwapReferenceCards(); });
    connect(m_valueEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnValueGainKillFocus()) Refocus(m_valueEdit);
    });
}

void VeltoAudioPageWidget::Load()
{
    m_loading = true;
    CVelDADialog& p = m_page;
    m_primaryMode->setCurrentIndex(p.m_primaryMode);
    m_primarySwap->setChecked(p.m_primaryAutoSwap != 0);
    m_primaryGain->setChecked(p.m_primaryUseGain != 0);
    m_secondaryMode->setCurrentIndex(p.m_secondaryMode);
    m_secondarySwap->setChecked(p.m_secondaryAutoSwap != 0);
    m_secondaryGain->setChecked(p.m_secondaryUseGain != 0);
    // The secondary group is shown or hidden on every load, as IsSecondaryShown reports.
    m_secondary->setVisible(p.IsSecondaryShown());
    m_autoMute->setChecked(p.m_autoMute != 0);
    for (int i = 0; i < 4; ++i)
        m_gains[static_cast<size_t>(i)]->setText(fw::ToQString(p.m_gainText[static_cast<size_t>(i)]));
    m_softSwitch->setCurrentIndex(p.m_softSwitchRate);
    m_delay1->setText(QString::number(p.m_takeDelay1));
    m_delay2->setText(QString::number(p.m_takeDelay2));
    m_clockRate->setCurrentIndex(p.m_clockRate);
    m_madiIn->setChecked(p.m_madiInputs != 0);
    m_madiOut->setChecked(p.m_madiOutputs != 0);
    m_doubleDensity->setChecked(p.m_doubleDensity != 0);
    for (int i = 0; i < 8; ++i)
        m_slots[static_cast<size_t>(i)]->setCurrentIndex(p.m_slots[static_cast<size_t>(i)]);

    // The page keeps its flags as integers: any nonzero value loads as checked, and Store writes 1
    // or 0.
    m_advanced->setChecked(p.m_advanced != 0);
    m_area->Load(p, p.m_typePosition);
    SetItems(m_valueCombo, p.ValueItems(), p.m_valueItem);
    // The combo and the edit are both filled on every load and both stored, whichever one is
    // visible.
    m_valueCombo->setVisible(!p.IsValueEdit());
    m_valueEdit->setVisible(p.IsValueEdit());
    m_valueEdit->setText(fw::ToQString(p.m_valueText));
    m_loading = false;
}

void VeltoAudioPageWidget::Store()
{
    CVelDADialog& p = m_page;
    // Every control is written back, hidden ones included, so the frame controller's hidden delays
    // and slots store whatever Load last put in them.
    p.m_primaryMode = m_primaryMode->currentIndex();
    p.m_primaryAutoSwap = m_primarySwap->isChecked() ? 1 : 0;
    p.m_primaryUseGain = m_primaryGain->isChecked() ? 1 : 0;
    p.m_secondaryMode = m_secondaryMode->currentIndex();
    p.m_secondaryAutoSwap = m_secondarySwap->isChecked() ? 1 : 0;
    p.m_secondaryUseGain = m_secondaryGain->isChecked() ? 1 : 0;
    p.m_autoMute = m_autoMute->isChecked() ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        p.m_gainText[static_cast<size_t>(i)] = fw::FromQString(m_gains[static_cast<size_t>(i)]->text());
    p.m_softSwitchRate = m_softSwitch->currentIndex();
    p.m_takeDelay1 = Number(m_delay1);
    p.m_takeDelay2 = Number(m_delay2);
    p.m_clockRate = m_clockRate->currentIndex();
    p.m_madiInputs = m_madiIn->isChecked() ? 1 : 0;
    p.m_madiOutputs = m_madiOut->isChecked() ? 1 : 0;
    p.m_doubleDensity = m_doubleDensity->isChecked() ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        p.m_slots[static_cast<size_t>(i)] = m_slots[static_cast<size_t>(i)]->currentIndex();
    // The area stores its own fields before the value combo and edit are stored.
    m_area->Store(p);
    p.m_valueItem = m_valueCombo->currentIndex();
    p.m_valueText = fw::FromQString(m_valueEdit->text());
}

} // namespace frames
