/*
 * Builds the advanced audio page from three parts: a converter group of six boxes, a monitoring
 * group of five boxes with two checks, and an AudioExceptionArea under an advanced check. Load
 * copies a CAddaPro's arrays and flags into these controls, and Store copies them back. As the
 * user acts, the advanced check, the type box and the area's list and buttons call the page's
 * handlers inside Rework.
 */
#include "frames/ui/AddaPageWidget.h"

#include "frames/AddaPro.h"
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

AddaPageWidget::AddaPageWidget(CAddaPro& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("addaPage");
    auto* layout = new QGridLayout(this);
    auto* settings = new QGroupBox("Converter", this);
    auto* s = new QFormLayout(settings);
    // The six labels pair by index with m_settings and with CAddaPro::SettingItems(i), so all
    // three must keep the same order and count.
    const char* settingLabels[6] = {"Reference",        "Output Rate",         "Phase Change",
                                    "Softswitch/Crash", "Input ADC Alignment", "Output DAC Alignment"};
    for (int i = 0; i < 6; ++i) {
        m_settings[static_cast<size_t>(i)] =
            fw::MakeCombo(settings, "settingCombo" + QString::number(i), fw::ToQStringList(CAddaPro::SettingItems(i)));
        s->addRow(settingLabels[i], m_settings[static_cast<size_t>(i)]);
    }
    layout->addWidget(settings, 0, 0);
    auto* monitors = new QGroupBox("Monitoring", this);
    auto* m = new QFormLayout(monitors);
    // Index i here matches m_monitors and MonitorItems(i), as with the converter labels.
    const char* monitorLabels[5] = {"Front Headphone Jack", "Rear Headphone Jack", "Analogue Output",
                                    "Front Headphone Gain", "Rear Headphone Gain"};
    for (int i = 0; i < 5; ++i) {
        m_monitors[static_cast<size_t>(i)] =
            fw::MakeCombo(monitors, "monitorCombo" + QString::number(i), fw::ToQStringList(CAddaPro::MonitorItems(i)));
        m->addRow(monitorLabels[i], m_monitors[static_cast<size_t>(i)]);
    }
    m_clickFree = fw::MakeCheck(monitors, "clickFreeCheck", "Click Free Monitoring");
    m_resetShuffle = fw::MakeCheck(monitors, "resetShuffleCheck", "Reset Shuffle on Download");
    m->addRow(m_clickFree);
    m->addRow(m_resetShuffle);
    layout->addWidget(monitors, 0, 1);
    m_advanced = fw::MakeCheck(this, "advancedCheck", "Use Advanced Settings");
    layout->addWidget(m_advanced, 1, 0);

    QStringList types;
    for (const char* name : CAddaPro::kTypeNames)
        types << name;
    // An empty editor title leaves the exception editor without its own frame. The type names are
    // added in the order of kTypeNames, so the type box's index is the page's type number.
    m_area = new AudioExceptionArea("Advanced", {}, types, this);
    m_type = m_area->TypeBox();
    m_value = m_area->ValueBox();
    layout->addWidget(m_area, 2, 0, 1, 2);

    // Wraps a handler into a slot that runs it inside Rework. The outer lambda keeps its own copy
    // of handler, so the reference the inner lambda takes stays alive for the call.
    auto act = [this](auto&& handler) { return [this, handler] { Rework([&] { handler(); }); }; };
    // clicked is emitted only by a user's click, not by setChecked in Load, so loading never calls
    // OnAdvancedToggled.
    connect(m_advanced, &QCheckBox::clicked, this, act([this] { m_page.OnAdvancedToggled(m_advanced->isChecked()); }));
    connect(m_type, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnExceptionTypeChanged(m_type->currentIndex()); }));
    m_area->Connect(this, m_page, act);
}

void AddaPageWidget::Load()
{
    // Raised before any control is set, since setCurrentIndex emits currentIndexChanged and the
    // type box's handler is connected to that signal.
    m_loading = true;
    CAddaPro& p = m_page;
    for (int i = 0; i < 6; ++i)
        m_settings[static_cast<size_t>(i)]->setCurrentIndex(p.m_settings[static_cast<size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        m_monitors[static_cast<size_t>(i)]->setCurrentIndex(p.m_monitors[static_cast<size_t>(i)]);
    m_clickFree->setChecked(p.m_clickFree != 0);
    m_resetShuffle->setChecked(p.m_resetShuffle != 0);
    m_advanced->setChecked(p.m_advanced != 0);
    // The area sets the type box first; the value box is then refilled from the values of
    // p.m_type, with m_valueItem as its choice.
    m_area->Load(p, p.m_type);
    SetItems(m_value, CAddaPro::ValuesOf(p.m_type), p.m_valueItem);
    m_loading = false;
}

void AddaPageWidget::Store()
{
    CAddaPro& p = m_page;
    // A stored value a list cannot show stays as it was.
    for (int i = 0; i < 6; ++i)
        if (m_settings[static_cast<size_t>(i)]->currentIndex() >= 0)
            p.m_settings[static_cast<size_t>(i)] = m_settings[static_cast<size_t>(i)]->currentIndex();
    for (int i = 0; i < 5; ++i)
        if (m_monitors[static_cast<size_t>(i)]->currentIndex() >= 0)
            p.m_monitors[static_cast<size_t>(i)] = m_monitors[static_cast<size_t>(i)]->currentIndex();
    p.m_clickFree = m_clickFree->isChecked() ? 1 : 0;
    p.m_resetShuffle = m_resetShuffle->isChecked() ? 1 : 0;
    // An empty value box gives -1, which is stored as 0.
    p.m_valueItem = m_value->currentIndex() < 0 ? 0 : m_value->currentIndex();
    // m_advanced is not copied back here; the page hears of it only through OnAdvancedToggled.
    m_area->Store(p);
}

} // namespace frames
