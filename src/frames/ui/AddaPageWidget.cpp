#include "frames/ui/AddaPageWidget.h"

#include "frames/AddaPage.h"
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

using namespace frames::page_controls;

AddaPageWidget::AddaPageWidget(CAddaPro& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("addaPage");
    auto* layout = new QGridLayout(this);
    auto* settings = new QGroupBox("Converter", this);
    auto* s = new QFormLayout(settings);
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

    m_advancedArea = new QGroupBox("Advanced", this);
    m_advancedArea->setObjectName("advancedArea");
    auto* a = new QHBoxLayout(m_advancedArea);
    auto* current = new QGroupBox("Current Exceptions", m_advancedArea);
    auto* c = new QVBoxLayout(current);
    m_list = new QTreeWidget(current);
    m_list->setObjectName("exceptionList");
    m_list->setHeaderLabels({"Type", "Value", "Ip Range", "Op Range"});
    m_list->setRootIsDecorated(false);
    auto* add = new QPushButton("New Exception", current);
    add->setObjectName("newExceptionButton");
    m_delete = new QPushButton("Delete Exception", current);
    m_delete->setObjectName("deleteExceptionButton");
    c->addWidget(m_list);
    c->addWidget(add);
    c->addWidget(m_delete);
    a->addWidget(current);
    m_editor = new QWidget(m_advancedArea);
    m_editor->setObjectName("exceptionEditor");
    auto* e = new QFormLayout(m_editor);
    m_type = fw::MakeCombo(m_editor, "exceptionTypeCombo");
    for (const char* name : CAddaPro::kTypeNames)
        m_type->addItem(name);
    m_inputRow = new QWidget(m_editor);
    auto* in = new QHBoxLayout(m_inputRow);
    m_inFirst = RangeEdit(m_inputRow, "inputFirstEdit", 1, 1024);
    m_inLast = RangeEdit(m_inputRow, "inputLastEdit", 1, 1024);
    in->addWidget(new QLabel("Inputs", m_inputRow));
    in->addWidget(m_inFirst);
    in->addWidget(m_inLast);
    m_outputRow = new QWidget(m_editor);
    auto* out = new QHBoxLayout(m_outputRow);
    m_outFirst = RangeEdit(m_outputRow, "outputFirstEdit", 1, 1024);
    m_outLast = RangeEdit(m_outputRow, "outputLastEdit", 1, 1024);
    out->addWidget(new QLabel("Outputs", m_outputRow));
    out->addWidget(m_outFirst);
    out->addWidget(m_outLast);
    m_value = fw::MakeCombo(m_editor, "valueCombo");
    auto* ok = new QPushButton("OK", m_editor);
    ok->setObjectName("editorOkButton");
    auto* cancel = new QPushButton("Cancel", m_editor);
    cancel->setObjectName("editorCancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    e->addRow("Exception Type", m_type);
    e->addRow(m_inputRow);
    e->addRow(m_outputRow);
    e->addRow("Value", m_value);
    e->addRow(buttons);
    a->addWidget(m_editor);
    layout->addWidget(m_advancedArea, 2, 0, 1, 2);

    auto act = [this](auto&& handler) {
        return [this, handler] {
            if (m_loading) return;
            Store();
            handler();
            Load();
        };
    };
    connect(m_advanced, &QCheckBox::clicked, this, act([this] { m_page.OnAdvancedToggled(m_advanced->isChecked()); }));
    connect(m_type, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnExceptionTypeChanged(m_type->currentIndex()); }));
    ConnectExceptionEditor(this, m_page, m_list, add, m_delete, ok, cancel, act);
}

void AddaPageWidget::Load()
{
    m_loading = true;
    CAddaPro& p = m_page;
    for (int i = 0; i < 6; ++i)
        m_settings[static_cast<size_t>(i)]->setCurrentIndex(p.m_settings[static_cast<size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        m_monitors[static_cast<size_t>(i)]->setCurrentIndex(p.m_monitors[static_cast<size_t>(i)]);
    m_clickFree->setChecked(p.m_clickFree != 0);
    m_resetShuffle->setChecked(p.m_resetShuffle != 0);
    m_advanced->setChecked(p.m_advanced != 0);
    m_advancedArea->setVisible(p.m_advanced != 0);
    m_list->clear();
    for (const auto& line : p.Lines())
        new QTreeWidgetItem(m_list, {fw::ToQString(line.type), fw::ToQString(line.value), fw::ToQString(line.inputs),
                                     fw::ToQString(line.outputs)});
    if (p.m_selected >= 0 && p.m_selected < m_list->topLevelItemCount())
        m_list->topLevelItem(p.m_selected)->setSelected(true);
    m_delete->setEnabled(p.m_selected >= 0);
    m_editor->setEnabled(p.m_editorEnabled != 0);
    m_type->setCurrentIndex(p.m_type);
    SetItems(m_value, CAddaPro::ValuesOf(p.m_type), p.m_valueItem);
    m_inFirst->setText(QString::number(p.m_inFirst));
    m_inLast->setText(QString::number(p.m_inLast));
    m_outFirst->setText(QString::number(p.m_outFirst));
    m_outLast->setText(QString::number(p.m_outLast));
    m_inputRow->setVisible(p.IsInputRangeShown());
    m_outputRow->setVisible(p.IsOutputRangeShown());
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
    p.m_valueItem = m_value->currentIndex() < 0 ? 0 : m_value->currentIndex();
    p.m_inFirst = Number(m_inFirst);
    p.m_inLast = Number(m_inLast);
    p.m_outFirst = Number(m_outFirst);
    p.m_outLast = Number(m_outLast);
}
