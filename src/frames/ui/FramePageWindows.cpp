#include "frames/ui/FramePageWindows.h"

#include "families/ui/KryDialogs.h"
#include "frames/KryPages.h"
#include "frames/ui/PageControls.h"

#include "frames/AddaPage.h"
#include "frames/FrameMainPages.h"
#include "frames/FramePortPages.h"
#include "frames/FramePropertyPages.h"
#include "frames/OmbFcGeneralPage.h"
#include "frames/OmbFcSlotsPage.h"
#include "frames/VelFcReferencePage.h"
#include "frames/VelFcSetupPage.h"
#include "frames/VeltoAudioPage.h"
#include "frames/ui/AudioExceptionArea.h"
#include "frames/ui/OmbFcPageWidgets.h"
#include "frames/ui/VelFcReferencePageWidget.h"
#include "frames/ui/VelFcSetupPageWidget.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "panels/PanelSheet.h"
#include "panels/ui/PanelWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace page_controls;

void SetItems(QComboBox* combo, const std::vector<std::string>& texts, int current)
{
    const QStringList list = ToList(texts);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    if (shown != list) {
        combo->clear();
        combo->addItems(list);
    }
    combo->setCurrentIndex(current < combo->count() ? current : -1);
}

// A refused edit gets the focus back once the event that left it is over.
void Refocus(QWidget* widget)
{
    QTimer::singleShot(0, widget, [widget] { widget->setFocus(); });
}

const QStringList kSplitTexts = {"No",         "Two parts", "Three parts", "Four parts",
                                 "Five parts", "Six parts", "Seven parts", "Eight parts"};
} // namespace

namespace {

// A Kry page's widget (families/ui) in the sheet: it shows and reads the page's model.
template <typename Widget> class KryPageHost : public FramePageWidget
{
public:
    KryPageHost(Widget* inner, QWidget* parent) : FramePageWidget(parent), m_inner(inner)
    {
        setObjectName(inner->objectName() + "Host");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        inner->setParent(this);
        layout->addWidget(inner);
    }
    void Load() override { m_inner->Load(); }
    void Store() override { m_inner->Store(); }

private:
    Widget* m_inner;
};

} // namespace

FramePageWidget* CreateFramePageWindow(CFramePage& page, QWidget* parent)
{
    if (auto* p = dynamic_cast<CNewFrame*>(&page)) return new LegacyMainPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CAFramDlg*>(&page)) return new AdvancedMainPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFrameProperty*>(&page)) return new PropertiesPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFrameData*>(&page)) return new DataPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CFramePortsPage*>(&page)) return new PortProtocolPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelDADialog*>(&page)) return new VeltoAudioPageWidget(*p, parent); // both variants
    if (auto* p = dynamic_cast<CAddaPro*>(&page)) return new AddaPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelFcFrameSetupDlg*>(&page)) return new VelFcSetupPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CVelFcReferenceDlg*>(&page)) return new VelFcReferencePageWidget(*p, parent);
    if (auto* p = dynamic_cast<COmbFcGeneralSetupDlg*>(&page)) return new OmbFcGeneralPageWidget(*p, parent);
    if (auto* p = dynamic_cast<COmbFcFrameSetupDlg*>(&page)) return new OmbFcSlotsPageWidget(*p, parent);
    if (auto* p = dynamic_cast<CKRY*>(&page); p && p->GetFrame())
        return new KryPageHost<KryConfigWidget>(new KryConfigWidget(p->Model(), *p->GetFrame()), parent);
    if (auto* p = dynamic_cast<CKRYSlot*>(&page); p && p->GetFrame())
        return new KryPageHost<KryRouteSettingsWidget>(new KryRouteSettingsWidget(p->Model(), *p->GetFrame()), parent);
    if (auto* p = dynamic_cast<CKryCroltLumo*>(&page))
        return new KryPageHost<KryCroltLumoWidget>(new KryCroltLumoWidget(p->Model()), parent);
    return nullptr;
}

// --- legacy main page ---------------------------------------------------------------------------------------

LegacyMainPageWidget::LegacyMainPageWidget(CNewFrame& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("legacyMainPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_partNumber = Edit(this, "partNumberEdit");
    m_partNumber->setReadOnly(true);
    m_typeCode = Edit(this, "frameTypeEdit");
    m_typeCode->setReadOnly(true);
    m_name = Edit(this, "nameEdit", static_cast<int>(CFrameMainPage::kNameLength));
    m_description = Edit(this, "descriptionEdit");
    m_address = HexEdit(this, "addressEdit");
    m_secondAddress = HexEdit(this, "secondAddressEdit");
    m_secondHex = new QLabel("Hex.", this);
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(m_address);
    addresses->addWidget(new QLabel("Hex.", this));
    addresses->addWidget(m_secondAddress);
    addresses->addWidget(m_secondHex);
    auto* changeFrame = new QPushButton("Change Frame", this);
    changeFrame->setObjectName("changeFrameButton");
    form->addRow("Part Number", m_partNumber);
    form->addRow("Frame Type", m_typeCode);
    form->addRow("Name", m_name);
    form->addRow("Description", m_description);
    form->addRow("Hemlin Address", addresses);
    m_splitCount = Combo(this, "splitCountCombo", kSplitTexts);
    m_levelCount = Combo(this, "levelCountCombo");
    form->addRow("Split Frame", m_splitCount);
    form->addRow(QString(), m_levelCount);
    form->addRow(QString(), changeFrame);
    layout->addLayout(form);

    auto* group = new QGroupBox("Level Allocation", this);
    auto* grid = new QGridLayout(group);
    const char* heads[] = {"Level", "Name", "Output From", "Output To", "Input From", "Input To"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(heads[c], group), 0, c);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const QString n = QString::number(k + 1);
        Row row{Combo(group, "levelCombo" + n),          Edit(group, "letterEdit" + n, 1),
                NumberEdit(group, "outputFromEdit" + n), NumberEdit(group, "outputToEdit" + n),
                NumberEdit(group, "inputFromEdit" + n),  NumberEdit(group, "inputToEdit" + n)};
        grid->addWidget(row.level, k + 1, 0);
        grid->addWidget(row.letter, k + 1, 1);
        grid->addWidget(row.outFrom, k + 1, 2);
        grid->addWidget(row.outTo, k + 1, 3);
        grid->addWidget(row.inFrom, k + 1, 4);
        grid->addWidget(row.inTo, k + 1, 5);
        m_rows.push_back(row);
    }
    layout->addWidget(group);

    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_page.OnNameChanged(fw::FromQString(text)); });
    connect(m_splitCount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        Store();
        m_page.OnSplitCountChanged(index);
        Load();
    });
    connect(m_levelCount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        Store();
        m_page.OnLevelCountChanged(index);
        Load();
    });
    connect(changeFrame, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnChangeFrame();
        Load();
    });
}

void LegacyMainPageWidget::Load()
{
    m_loading = true;
    m_name->setText(fw::ToQString(m_page.m_name));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_partNumber->setText(fw::ToQString(m_page.m_partNumber));
    m_typeCode->setText(QString::number(m_page.m_typeCode));
    m_address->setText(Hex(m_page.m_address));
    m_secondAddress->setText(Hex(m_page.m_secondAddress));
    m_secondAddress->setVisible(m_page.IsSecondAddressShown());
    m_secondHex->setVisible(m_page.IsSecondAddressShown());
    m_splitCount->setCurrentIndex(m_page.m_splitIndex);
    SetItems(m_levelCount, m_page.LevelCountEntries(), m_page.m_levelCount);
    m_levelCount->setVisible(m_page.IsLevelCountShown());
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        const CNewFrame::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        SetItems(row.level, m_page.LevelNames(), part.level);
        row.letter->setText(fw::ToQString(part.letter));
        row.outFrom->setText(QString::number(part.outFrom));
        row.outTo->setText(QString::number(part.outTo));
        row.inFrom->setText(QString::number(part.inFrom));
        row.inTo->setText(QString::number(part.inTo));
        const bool shown = m_page.IsPartShown(k);
        row.level->setVisible(shown && m_page.IsLevelListShown(k));
        for (QWidget* w :
             {static_cast<QWidget*>(row.letter), static_cast<QWidget*>(row.outFrom), static_cast<QWidget*>(row.outTo),
              static_cast<QWidget*>(row.inFrom), static_cast<QWidget*>(row.inTo)})
            w->setVisible(shown);
    }
    m_loading = false;
}

void LegacyMainPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_description = fw::FromQString(m_description->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_secondAddress = FromHex(m_secondAddress);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        CNewFrame::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        part.level = row.level->currentIndex();
        part.letter = fw::FromQString(row.letter->text());
        part.outFrom = Number(row.outFrom);
        part.outTo = Number(row.outTo);
        part.inFrom = Number(row.inFrom);
        part.inTo = Number(row.inTo);
    }
}

// --- advanced main page -------------------------------------------------------------------------------------

namespace {
// The number edits of an advanced row, in the order of AdvancedMainPageWidget::Row::numbers.
struct AdvancedField
{
    const char* name;
    int CAFramDlg::Part::*member;
    int side; // 0 none, 1 input side, 2 output side
    bool readOnly;
};
const AdvancedField kAdvancedFields[12] = {
    {"inputSize", &CAFramDlg::Part::inSize, 1, false},      {"outputSize", &CAFramDlg::Part::outSize, 2, false},
    {"inputMin", &CAFramDlg::Part::inMin, 1, false},        {"inputMax", &CAFramDlg::Part::inMax, 0, true},
    {"outputMin", &CAFramDlg::Part::outMin, 2, false},      {"outputMax", &CAFramDlg::Part::outMax, 0, true},
    {"sourceMin", &CAFramDlg::Part::srcMin, 1, false},      {"sourceMax", &CAFramDlg::Part::srcMax, 0, true},
    {"destinationMin", &CAFramDlg::Part::dstMin, 2, false}, {"destinationMax", &CAFramDlg::Part::dstMax, 0, true},
    {"upstreamInput", &CAFramDlg::Part::upIn, 1, false},    {"upstreamOutput", &CAFramDlg::Part::upOut, 0, true},
};
} // namespace

AdvancedMainPageWidget::AdvancedMainPageWidget(CAFramDlg& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("advancedMainPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_partNumber = Edit(this, "partNumberEdit");
    m_partNumber->setReadOnly(true);
    m_typeCode = Edit(this, "frameTypeEdit");
    m_typeCode->setReadOnly(true);
    m_name = Edit(this, "nameEdit", static_cast<int>(CFrameMainPage::kNameLength));
    m_description = Edit(this, "descriptionEdit", static_cast<int>(CAFramDlg::kDescriptionLength));
    m_address = HexEdit(this, "addressEdit");
    m_secondAddress = HexEdit(this, "secondAddressEdit");
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(m_address);
    addresses->addWidget(m_secondAddress);
    m_splitCount = Combo(this, "splitCountCombo", kSplitTexts);
    m_automatic = Check(this, "Automatic Settings", "automaticCheck");
    m_cascade = Check(this, "Cascade Frame", "cascadeCheck");
    m_nullSourceBox = Check(this, "NULL Source", "nullSourceCheck");
    m_nullSource = NumberEdit(this, "nullSourceEdit");
    auto* nullRow = new QHBoxLayout;
    nullRow->addWidget(m_nullSourceBox);
    nullRow->addWidget(m_nullSource);
    auto* changeFrame = new QPushButton("Change Frame", this);
    changeFrame->setObjectName("changeFrameButton");
    form->addRow("Part Number", m_partNumber);
    form->addRow("Frame Type", m_typeCode);
    form->addRow("Name", m_name);
    form->addRow("Description", m_description);
    form->addRow("Hemlin Address (Hex.)", addresses);
    form->addRow("Split Frame", m_splitCount);
    form->addRow(m_automatic, m_cascade);
    form->addRow(nullRow);
    form->addRow(QString(), changeFrame);
    layout->addLayout(form);

    auto* group = new QGroupBox("Physical Frame / Control System", this);
    auto* grid = new QGridLayout(group);
    const char* heads[] = {"Kind",    "Letter",  "In Size", "Out Size", "In Min",  "In Max", "Out Min",
                           "Out Max", "Src Min", "Src Max", "Dst Min",  "Dst Max", "Level"};
    for (int c = 0; c < 13; ++c)
        grid->addWidget(new QLabel(heads[c], group), 0, c);
    m_downstreamLabel = new QLabel("Downstream\nFrame", group);
    m_upstreamLabel = new QLabel("Upstream\nInput   Output\nSize     Size", group);
    grid->addWidget(m_downstreamLabel, 0, 13);
    grid->addWidget(m_upstreamLabel, 0, 14, 1, 2);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const QString n = QString::number(k + 1);
        Row row{};
        row.kind = Combo(group, "kindCombo" + n);
        row.letter = Edit(group, "letterEdit" + n, 1);
        grid->addWidget(row.kind, k + 1, 0);
        grid->addWidget(row.letter, k + 1, 1);
        for (int f = 0; f < 12; ++f) {
            QLineEdit* edit =
                NumberEdit(group, QString(kAdvancedFields[f].name) + "Edit" + n, kAdvancedFields[f].readOnly);
            row.numbers[static_cast<size_t>(f)] = edit;
            grid->addWidget(edit, k + 1, f < 10 ? f + 2 : f + 4);
            const int side = kAdvancedFields[f].side;
            if (side != 0)
                connect(edit, &QLineEdit::editingFinished, this, [this, k, side] {
                    if (m_loading) return;
                    Store();
                    if (side == 1)
                        m_page.OnInputKillFocus(k);
                    else
                        m_page.OnOutputKillFocus(k);
                    Load();
                });
        }
        row.level = Combo(group, "levelCombo" + n);
        grid->addWidget(row.level, k + 1, 12);
        row.downstream = Check(group, QString(), "downstreamCheck" + n);
        grid->addWidget(row.downstream, k + 1, 13);
        connect(row.downstream, &QCheckBox::toggled, this, [this, k] {
            if (m_loading) return;
            Store();
            m_page.OnDownstream(k);
            Load();
        });
        m_rows.push_back(row);
    }
    layout->addWidget(group);

    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_page.OnNameChanged(fw::FromQString(text)); });
    connect(m_splitCount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        Store();
        m_page.OnSplitCountChanged(index);
        Load();
    });
    connect(m_cascade, &QCheckBox::toggled, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnCascadeFrame();
        Load();
    });
    connect(m_nullSourceBox, &QCheckBox::toggled, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnNullSource();
        Load();
    });
    connect(changeFrame, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnChangeFrame();
        Load();
    });
}

void AdvancedMainPageWidget::Load()
{
    m_loading = true;
    m_name->setText(fw::ToQString(m_page.m_name));
    m_description->setText(fw::ToQString(m_page.m_description));
    m_partNumber->setText(fw::ToQString(m_page.m_partNumber));
    m_typeCode->setText(QString::number(m_page.m_typeCode));
    m_address->setText(Hex(m_page.m_address));
    m_secondAddress->setText(Hex(m_page.m_secondAddress));
    m_secondAddress->setVisible(m_page.IsSecondAddressShown());
    m_splitCount->setCurrentIndex(m_page.m_splitIndex);
    m_automatic->setChecked(m_page.m_automatic != 0);
    m_cascade->setChecked(m_page.m_cascade != 0);
    m_nullSourceBox->setChecked(m_page.m_nullSourceBox != 0);
    m_nullSourceBox->setVisible(m_page.IsNullSourceBoxShown());
    m_nullSource->setText(QString::number(m_page.m_nullSource));
    m_nullSource->setVisible(m_page.IsNullSourceShown());
    m_downstreamLabel->setVisible(m_page.m_cascade != 0);
    m_upstreamLabel->setVisible(m_page.m_cascade != 0);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        const CAFramDlg::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        SetItems(row.kind, m_page.KindNames(k), part.kind);
        SetItems(row.level, m_page.LevelNames(), part.level);
        row.letter->setText(fw::ToQString(part.letter));
        for (int f = 0; f < 12; ++f)
            row.numbers[static_cast<size_t>(f)]->setText(QString::number(part.*(kAdvancedFields[f].member)));
        row.downstream->setChecked(part.downstream != 0);
        const bool shown = m_page.IsPartShown(k);
        row.kind->setVisible(m_page.IsKindShown(k));
        row.letter->setVisible(shown);
        row.level->setVisible(shown);
        for (int f = 0; f < 10; ++f)
            row.numbers[static_cast<size_t>(f)]->setVisible(shown);
        row.downstream->setVisible(m_page.IsDownstreamShown(k));
        row.numbers[10]->setVisible(m_page.IsUpstreamShown(k));
        row.numbers[11]->setVisible(m_page.IsUpstreamShown(k));
    }
    m_loading = false;
}

void AdvancedMainPageWidget::Store()
{
    m_page.m_name = fw::FromQString(m_name->text());
    m_page.m_description = fw::FromQString(m_description->text());
    m_page.m_address = FromHex(m_address);
    m_page.m_secondAddress = FromHex(m_secondAddress);
    m_page.m_automatic = m_automatic->isChecked() ? 1 : 0;
    m_page.m_cascade = m_cascade->isChecked() ? 1 : 0;
    m_page.m_nullSourceBox = m_nullSourceBox->isChecked() ? 1 : 0;
    m_page.m_nullSource = Number(m_nullSource);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        CAFramDlg::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        part.kind = row.kind->currentIndex() < 0 ? part.kind : row.kind->currentIndex();
        part.level = row.level->currentIndex();
        part.letter = fw::FromQString(row.letter->text());
        for (int f = 0; f < 12; ++f)
            part.*(kAdvancedFields[f].member) = Number(row.numbers[static_cast<size_t>(f)]);
        part.downstream = row.downstream->isChecked() ? 1 : 0;
    }
}

// --- properties page ----------------------------------------------------------------------------------------

PropertiesPageWidget::PropertiesPageWidget(CFrameProperty& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("propertiesPage");
    auto* layout = new QGridLayout(this);

    auto* general = new QGroupBox("General", this);
    auto* g = new QFormLayout(general);
    m_master = Check(general, "Master Frame", "masterFrameCheck");
    m_boot = Check(general, "Boot with specific source", "bootWithSourceCheck");
    m_bootSource = NumberEdit(general, "bootSourceEdit");
    m_sourceLabel = new QLabel("Source number", general);
    m_computer = Check(general, "Computer Interface In Use", "computerInterfaceCheck");
    m_protocol = Combo(general, "protocolCombo");
    m_protocolLabel = new QLabel("Protocol", general);
    m_override = Check(general, "Override default comms. parameters", "overrideCheck");
    m_statusHeader = Edit(general, "statusHeaderEdit", static_cast<int>(CFrameProperty::kStatusLength));
    m_statusHeader->setVisible(false);
    g->addRow(m_master);
    g->addRow(m_boot);
    g->addRow(m_sourceLabel, m_bootSource);
    g->addRow(m_computer);
    g->addRow(m_protocolLabel, m_protocol);
    g->addRow(m_override);
    layout->addWidget(general, 0, 0);

    m_comms = new QGroupBox("Communications", this);
    auto* c = new QFormLayout(m_comms);
    m_baud = Combo(m_comms, "baudCombo", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"});
    m_dataBits = Combo(m_comms, "dataBitsCombo", {"7", "8"});
    m_parity = Combo(m_comms, "parityCombo", {"None", "Odd", "Even", "Space", "Mark"});
    m_stopBits = Combo(m_comms, "stopBitsCombo", {"1", "2"});
    c->addRow("Baud Rate", m_baud);
    c->addRow("Data Bits", m_dataBits);
    c->addRow("Parity", m_parity);
    c->addRow("Stop Bits", m_stopBits);
    layout->addWidget(m_comms, 1, 0);

    auto* panel = new QGroupBox("Local Panel", this);
    auto* p = new QHBoxLayout(panel);
    const char* panelTexts[4] = {"Brenik", "BrenikA", "Ivrel", "None"};
    const char* panelNames[4] = {"brenikRadio", "brenikARadio", "ivrelRadio", "noPanelRadio"};
    for (int i = 0; i < 4; ++i) {
        m_panels[static_cast<size_t>(i)] = Radio(panel, panelTexts[i], panelNames[i]);
        p->addWidget(m_panels[static_cast<size_t>(i)]);
        connect(m_panels[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            Store();
            m_page.OnLocalPanel(i);
            Load();
        });
    }
    m_configure = new QPushButton("Configure", panel);
    m_configure->setObjectName("configureButton");
    p->addWidget(m_configure);
    layout->addWidget(panel, 2, 0);

    auto* ordel = new QGroupBox("Ordel Parameters", this);
    auto* o = new QFormLayout(ordel);
    m_bind = Check(ordel, "Bind to Port", "bindToPortCheck");
    m_ports = Combo(ordel, "boundPortCombo");
    m_autoOnline = Check(ordel, "Auto-Online", "autoOnlineCheck");
    m_ref1 = Combo(ordel, "reference1Combo");
    m_ref2 = Combo(ordel, "reference2Combo");
    for (const char* name : CFrameProperty::kStandardNames) {
        m_ref1->addItem(name);
        m_ref2->addItem(name);
    }
    m_ref1Label = new QLabel("Ref1 Std", ordel);
    m_ref2Label = new QLabel("Ref2 Std", ordel);
    m_outputs = Edit(ordel, "reference2OutputsEdit");
    m_outputsLabel = new QLabel(ordel);
    m_outputsLabel->setObjectName("outputsLabel");
    m_freeText = new QPlainTextEdit(ordel);
    m_freeText->setObjectName("extraInformationEdit");
    m_freeText->setTabChangesFocus(true);
    o->addRow(m_bind, m_ports);
    o->addRow(m_autoOnline);
    o->addRow(m_ref1Label, m_ref1);
    o->addRow(m_ref2Label, m_ref2);
    o->addRow(m_outputsLabel, m_outputs);
    o->addRow("Extra Information", m_freeText);
    layout->addWidget(ordel, 0, 1, 3, 1);

    m_advanced = new QGroupBox("Advanced Configuration", this);
    auto* a = new QGridLayout(m_advanced);
    m_monitoring = Check(m_advanced, "Monitoring Card", "monitoringCardCheck");
    m_redPsu = Check(m_advanced, "Redundant PSU", "redundantPsuCheck");
    m_redControl = Check(m_advanced, "Redundant Control", "redundantControlCheck");
    m_fieldSwitch = Check(m_advanced, "Field Switching", "fieldSwitchingCheck");
    m_redRef = Check(m_advanced, "Redundant References", "redundantReferencesCheck");
    m_frameType = new QGroupBox("Frame Type", m_advanced);
    auto* ft = new QHBoxLayout(m_frameType);
    m_small = Radio(m_frameType, "8U", "smallFrameRadio");
    m_large = Radio(m_frameType, "16U", "largeFrameRadio");
    ft->addWidget(m_small);
    ft->addWidget(m_large);
    a->addWidget(m_monitoring, 0, 0);
    a->addWidget(m_redPsu, 1, 0);
    a->addWidget(m_redControl, 2, 0);
    a->addWidget(m_fieldSwitch, 0, 1);
    a->addWidget(m_redRef, 1, 1);
    a->addWidget(m_frameType, 2, 1);
    m_diagnostics = new QGroupBox("Diagnostics Monitoring Configuration", m_advanced);
    auto* d = new QHBoxLayout(m_diagnostics);
    m_ethernet = Radio(m_diagnostics, "Use Ethernet", "useEthernetRadio");
    m_serial = Radio(m_diagnostics, "Use Serial", "useSerialRadio");
    m_addressLabel = new QLabel(m_diagnostics);
    m_addressLabel->setObjectName("diagnosticsAddressLabel");
    m_address = Edit(m_diagnostics, "diagnosticsAddressEdit");
    m_comPorts = Combo(m_diagnostics, "diagnosticsComCombo", {"COM1", "COM2", "COM3", "COM4"});
    d->addWidget(m_ethernet);
    d->addWidget(m_serial);
    d->addWidget(m_addressLabel);
    d->addWidget(m_address);
    d->addWidget(m_comPorts);
    a->addWidget(m_diagnostics, 3, 0, 1, 2);
    layout->addWidget(m_advanced, 3, 0, 1, 2);

    auto refresh = [this] {
        if (m_loading) return;
        Store();
        Load();
    };
    connect(m_master, &QCheckBox::toggled, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnMasterFrame();
        Load();
    });
    connect(m_boot, &QCheckBox::toggled, this, refresh);
    connect(m_bind, &QCheckBox::toggled, this, refresh);
    connect(m_computer, &QCheckBox::toggled, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnComputerInterface();
        Load();
    });
    connect(m_override, &QCheckBox::toggled, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnOverride();
        Load();
    });
    connect(m_protocol, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnProtocolChanged();
        Load();
    });
    m_page.SetLocalPanelRunner([this](panels::CPanelSheet& sheet) {
        panels::PanelSheetDialog dialog(sheet, this);
        return dialog.exec() == QDialog::Accepted;
    });
    connect(m_configure, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnConfigure();
        Load();
    });
    connect(m_ethernet, &QRadioButton::clicked, this, [this] {
        Store();
        m_page.OnUseEthernet();
        Load();
    });
    connect(m_serial, &QRadioButton::clicked, this, [this] {
        Store();
        m_page.OnUseSerial();
        Load();
    });
    connect(m_comPorts, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        Store();
        m_page.OnComPortChanged(index);
        Load();
    });
    connect(m_address, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnAddressKillFocus()) Refocus(m_address);
    });
}

void PropertiesPageWidget::Load()
{
    m_loading = true;
    CFrameProperty& p = m_page;
    m_master->setChecked(p.m_masterFrame != 0);
    m_boot->setChecked(p.m_bootWithSource != 0);
    m_boot->setEnabled(p.IsBootEnabled());
    m_bootSource->setText(QString::number(p.m_bootSource));
    m_bootSource->setEnabled(p.IsBootSourceEnabled());
    m_sourceLabel->setEnabled(p.IsBootSourceEnabled());
    m_computer->setChecked(p.m_computerInterface != 0);
    SetItems(m_protocol, p.ProtocolItems(), p.m_protocol);
    m_protocol->setEnabled(p.IsProtocolEnabled());
    m_protocolLabel->setEnabled(p.IsOverrideEnabled());
    m_override->setChecked(p.m_override != 0);
    m_override->setEnabled(p.IsOverrideEnabled());
    m_comms->setEnabled(p.IsCommsEnabled());
    m_baud->setCurrentIndex(p.m_baud);
    m_dataBits->setCurrentIndex(p.m_dataBits);
    m_parity->setCurrentIndex(p.m_parity);
    m_stopBits->setCurrentIndex(p.m_stopBits);
    for (int i = 0; i < 4; ++i) {
        m_panels[static_cast<size_t>(i)]->setChecked(p.m_localPanel == i);
        if (i < 3) m_panels[static_cast<size_t>(i)]->setEnabled(p.IsPanelChoiceEnabled(i));
    }
    m_configure->setEnabled(p.IsConfigureEnabled());
    m_statusHeader->setText(fw::ToQString(p.m_statusHeader));
    m_bind->setChecked(p.m_bindToPort != 0);
    m_bind->setEnabled(p.IsBindEnabled());
    SetItems(m_ports, p.PortItems(), p.m_portItem);
    m_ports->setEnabled(p.IsPortListEnabled());
    m_autoOnline->setChecked(p.m_autoOnline != 0);
    m_ref1->setCurrentIndex(p.m_reference1);
    m_ref2->setCurrentIndex(p.m_reference2);
    m_ref1->setEnabled(p.AreStandardsEnabled());
    m_ref2->setEnabled(p.AreStandardsEnabled());
    m_ref1Label->setEnabled(p.AreStandardLabelsEnabled());
    m_ref2Label->setEnabled(p.AreStandardLabelsEnabled());
    m_outputs->setText(fw::ToQString(p.m_reference2Outputs));
    m_outputs->setEnabled(p.IsOutputsEnabled());
    m_outputsLabel->setText(p.OutputsLabel());
    m_outputsLabel->setEnabled(p.IsOutputsEnabled());
    if (m_freeText->toPlainText() != fw::ToQString(p.m_freeText)) {
        QString text = fw::ToQString(p.m_freeText);
        text.replace("\r\n", "\n");
        if (text != m_freeText->toPlainText()) m_freeText->setPlainText(text);
    }
    m_advanced->setEnabled(p.IsFamilyEnabled());
    m_monitoring->setChecked(p.m_monitoringCard != 0);
    m_monitoring->setEnabled(p.IsMonitoringEnabled());
    m_redPsu->setChecked(p.m_redundantPsu != 0);
    m_redControl->setChecked(p.m_redundantControl != 0);
    m_fieldSwitch->setChecked(p.m_fieldSwitching != 0);
    m_fieldSwitch->setEnabled(p.IsVeltoOptionsEnabled());
    m_redRef->setChecked(p.m_redundantReferences != 0);
    m_redRef->setEnabled(p.IsVeltoOptionsEnabled());
    m_small->setText(p.FrameTypeSmall());
    m_large->setText(p.FrameTypeLarge());
    m_small->setChecked(p.m_largeFrame == 0);
    m_large->setChecked(p.m_largeFrame != 0);
    m_ethernet->setChecked(p.m_useEthernet != 0);
    m_serial->setChecked(p.m_useEthernet == 0);
    m_addressLabel->setText(p.AddressLabel());
    m_address->setText(fw::ToQString(p.m_diagAddress));
    m_address->setVisible(p.m_useEthernet != 0);
    m_comPorts->setVisible(p.m_useEthernet == 0);
    m_comPorts->setCurrentIndex(p.m_comPort);
    m_loading = false;
}

void PropertiesPageWidget::Store()
{
    CFrameProperty& p = m_page;
    p.m_masterFrame = m_master->isChecked() ? 1 : 0;
    p.m_bootWithSource = m_boot->isChecked() ? 1 : 0;
    p.m_bootSource = Number(m_bootSource);
    p.m_computerInterface = m_computer->isChecked() ? 1 : 0;
    p.m_protocol = m_protocol->currentIndex();
    p.m_override = m_override->isChecked() ? 1 : 0;
    p.m_baud = m_baud->currentIndex();
    p.m_dataBits = m_dataBits->currentIndex();
    p.m_parity = m_parity->currentIndex();
    p.m_stopBits = m_stopBits->currentIndex();
    p.m_statusHeader = fw::FromQString(m_statusHeader->text());
    p.m_bindToPort = m_bind->isChecked() ? 1 : 0;
    p.m_portItem = m_ports->currentIndex();
    p.m_autoOnline = m_autoOnline->isChecked() ? 1 : 0;
    p.m_reference1 = m_ref1->currentIndex();
    p.m_reference2 = m_ref2->currentIndex();
    p.m_reference2Outputs = fw::FromQString(m_outputs->text());
    p.m_freeText = fw::FromQString(m_freeText->toPlainText());
    p.m_monitoringCard = m_monitoring->isChecked() ? 1 : 0;
    p.m_redundantPsu = m_redPsu->isChecked() ? 1 : 0;
    p.m_redundantControl = m_redControl->isChecked() ? 1 : 0;
    p.m_fieldSwitching = m_fieldSwitch->isChecked() ? 1 : 0;
    p.m_redundantReferences = m_redRef->isChecked() ? 1 : 0;
    p.m_largeFrame = m_large->isChecked() ? 1 : 0;
    p.m_useEthernet = m_ethernet->isChecked() ? 1 : 0;
    if (p.m_useEthernet) p.m_diagAddress = fw::FromQString(m_address->text());
    p.m_comPort = m_comPorts->currentIndex();
}

// --- frame data page ----------------------------------------------------------------------------------------

DataPageWidget::DataPageWidget(CFrameData& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("frameDataPage");
    auto* layout = new QHBoxLayout(this);
    auto* bytes = new QGroupBox("System Data Bytes", this);
    auto* grid = new QGridLayout(bytes);
    for (int b = 0; b < 16; ++b) {
        m_labels[static_cast<size_t>(b)] = new QLabel(bytes);
        m_labels[static_cast<size_t>(b)]->setObjectName("byteLabel" + QString::number(b));
        m_bytes[static_cast<size_t>(b)] = HexEdit(bytes, "byteEdit" + QString::number(b));
        grid->addWidget(m_labels[static_cast<size_t>(b)], b % 8, (b / 8) * 2);
        grid->addWidget(m_bytes[static_cast<size_t>(b)], b % 8, (b / 8) * 2 + 1);
    }
    auto* defaults = new QPushButton("Use Defaults", bytes);
    defaults->setObjectName("useDefaultsButton");
    grid->addWidget(defaults, 8, 0, 1, 4);
    layout->addWidget(bytes);

    m_group = new QGroupBox(this);
    m_group->setObjectName("portConfigurationGroup");
    auto* g = new QVBoxLayout(m_group);
    m_portLabel = new QLabel(m_group);
    m_portList = new QListWidget(m_group);
    m_portList->setObjectName("portList");
    m_portList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_typeLabel = new QLabel(m_group);
    m_portType = Combo(m_group, "portTypeCombo");
    g->addWidget(m_portLabel);
    g->addWidget(m_portList);
    g->addWidget(m_typeLabel);
    g->addWidget(m_portType);
    layout->addWidget(m_group);

    connect(defaults, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnUseDefaults();
        Push();
    });
    connect(m_portList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnPortListChanged();
        Push();
    });
    connect(m_portType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnPortTypeChanged();
        Push();
    });
}

void DataPageWidget::Load()
{
    m_page.OnSetActive();
    Push();
}

void DataPageWidget::Push()
{
    m_loading = true;
    for (int b = 0; b < 16; ++b) {
        const QString label = fw::ToQString(m_page.Labels()[static_cast<size_t>(b)]);
        if (m_labels[static_cast<size_t>(b)]->text() != label) m_labels[static_cast<size_t>(b)]->setText(label);
        m_bytes[static_cast<size_t>(b)]->setText(fw::ToQString(m_page.ByteText(b)));
        m_bytes[static_cast<size_t>(b)]->setEnabled(m_page.IsByteEditable(b));
    }
    const bool packed = m_page.GetMode() != CFrameData::kPlain;
    m_group->setVisible(packed);
    m_group->setTitle(fw::ToQString(m_page.GroupTitle()));
    m_portLabel->setText(fw::ToQString(m_page.PortLabel()));
    m_typeLabel->setText(fw::ToQString(m_page.TypeLabel()));
    if (m_portList->count() != static_cast<int>(m_page.PortItems().size())) {
        m_portList->clear();
        m_portList->addItems(ToList(m_page.PortItems()));
    }
    for (int i = 0; i < m_portList->count(); ++i) {
        const auto& selected = m_page.m_selectedPorts;
        m_portList->item(i)->setSelected(std::find(selected.begin(), selected.end(), i) != selected.end());
    }
    SetItems(m_portType, m_page.TypeItems(), m_page.m_portType);
    m_loading = false;
}

void DataPageWidget::Store()
{
    for (int b = 4; b < 16; ++b)
        if (m_page.IsByteEditable(b)) m_page.SetByteText(b, fw::FromQString(m_bytes[static_cast<size_t>(b)]->text()));
    m_page.m_selectedPorts.clear();
    for (int i = 0; i < m_portList->count(); ++i)
        if (m_portList->item(i)->isSelected()) m_page.m_selectedPorts.push_back(i);
    m_page.m_portType = m_portType->currentIndex();
}

// --- port protocol page -------------------------------------------------------------------------------------

PortProtocolPageWidget::PortProtocolPageWidget(CFramePortsPage& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("portProtocolPage");
    auto* layout = new QGridLayout(this);
    auto* general = new QGroupBox("General Setup", this);
    auto* g = new QFormLayout(general);
    m_portIndex = Combo(general, "portIndexCombo", ToList(page.PortIndexItems()));
    m_protocol = Combo(general, "protocolCombo");
    auto* defaults = new QPushButton("Default", general);
    defaults->setObjectName("defaultButton");
    g->addRow("Port Index", m_portIndex);
    g->addRow("Protocol", m_protocol);
    g->addRow(QString(), defaults);
    layout->addWidget(general, 0, 0);

    m_serialGroup = new QGroupBox(this);
    m_serialGroup->setObjectName("serialGroup");
    auto* s = new QFormLayout(m_serialGroup);
    QStringList bauds;
    for (const char* b : CFramePortsPage::kBaudRates)
        bauds << b;
    m_baud = Combo(m_serialGroup, "baudCombo", bauds);
    m_dataBits = Combo(m_serialGroup, "dataBitsCombo", {"7", "8"});
    m_stopBits = Combo(m_serialGroup, "stopBitsCombo", {"1", "2"});
    m_parity = Combo(m_serialGroup, "parityCombo", {"None", "Odd", "Even", "Space", "Mark"});
    s->addRow("Baud Rate", m_baud);
    s->addRow("Data Bits", m_dataBits);
    s->addRow("Stop Bits", m_stopBits);
    s->addRow("Parity", m_parity);
    layout->addWidget(m_serialGroup, 1, 0);

    m_ethernetGroup = new QGroupBox(this);
    m_ethernetGroup->setObjectName("ethernetGroup");
    auto* e = new QFormLayout(m_ethernetGroup);
    m_portNumber = NumberEdit(m_ethernetGroup, "portNumberEdit");
    m_address = Edit(m_ethernetGroup, "ipAddressEdit", 15);
    m_mode = Combo(m_ethernetGroup, "modeCombo", {"Client", "Server", "UDP"});
    m_maxConns = Combo(m_ethernetGroup, "maxConnsCombo");
    for (int i = 0; i <= 10; ++i)
        m_maxConns->addItem(QString::number(i));
    m_maxConnsLabel = new QLabel("Max Conns", m_ethernetGroup);
    e->addRow("Eth Port Num", m_portNumber);
    e->addRow("IP Address 1", m_address);
    e->addRow("Client / Server", m_mode);
    e->addRow(m_maxConnsLabel, m_maxConns);
    layout->addWidget(m_ethernetGroup, 2, 0);

    auto* extra = new QGroupBox("Extra Data", this);
    auto* x = new QFormLayout(extra);
    for (int b = 0; b < 16; ++b) {
        m_extraLabels[static_cast<size_t>(b)] = new QLabel(extra);
        m_extraLabels[static_cast<size_t>(b)]->setObjectName("extraLabel" + QString::number(b));
        auto* edit = Edit(extra, "extraEdit" + QString::number(b), 3);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
        fw::BeepOnRefusedInput(edit);
        m_extraEdits[static_cast<size_t>(b)] = edit;
        x->addRow(m_extraLabels[static_cast<size_t>(b)], edit);
    }
    layout->addWidget(extra, 0, 1, 3, 1);

    connect(m_portIndex, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        const int shown = m_page.m_portIndex;
        Store();
        m_page.m_portIndex = shown;
        m_page.OnPortIndexChanged(index);
        Load();
    });
    connect(m_protocol, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_loading) return;
        Store();
        m_page.OnProtocolChanged(item);
        Load();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnDefault();
        Load();
    });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        Store();
        Load();
    });
    connect(m_portNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnPortNumberKillFocus())
            Refocus(m_portNumber);
        else
            Load();
    });
    connect(m_address, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnAddressKillFocus()) Refocus(m_address);
    });
}

void PortProtocolPageWidget::Load()
{
    m_loading = true;
    CFramePortsPage& p = m_page;
    m_portIndex->setCurrentIndex(p.m_portIndex);
    SetItems(m_protocol, p.ProtocolItems(), p.m_protocolItem);
    m_serialGroup->setVisible(p.IsSerialShown());
    m_ethernetGroup->setVisible(p.IsEthernetShown());
    m_serialGroup->setTitle(fw::ToQString(p.GroupTitle()));
    m_ethernetGroup->setTitle(fw::ToQString(p.GroupTitle()));
    m_baud->setCurrentIndex(p.m_baud);
    m_dataBits->setCurrentIndex(p.m_dataBits);
    m_stopBits->setCurrentIndex(p.m_stopBits);
    m_parity->setCurrentIndex(p.m_parity);
    for (QComboBox* list : {m_baud, m_dataBits, m_stopBits, m_parity})
        list->setEnabled(p.AreSerialListsEnabled());
    m_portNumber->setText(QString::number(p.m_portNumber));
    m_address->setText(fw::ToQString(p.m_addressText));
    m_mode->setCurrentIndex(p.m_mode);
    m_address->setEnabled(p.IsAddressEnabled());
    m_maxConns->setCurrentIndex(p.m_maxConnections);
    m_maxConns->setVisible(p.IsMaxConnectionsShown());
    m_maxConnsLabel->setVisible(p.IsMaxConnectionsShown());
    for (int b = 0; b < 16; ++b) {
        const bool shown = p.IsExtraRowShown(b);
        QLabel* label = m_extraLabels[static_cast<size_t>(b)];
        const QString text = fw::ToQString(p.ExtraLabel(b));
        if (shown && label->text() != text) label->setText(text);
        label->setVisible(shown);
        m_extraEdits[static_cast<size_t>(b)]->setVisible(shown);
        m_extraEdits[static_cast<size_t>(b)]->setText(fw::ToQString(p.m_extraText[static_cast<size_t>(b)]));
    }
    m_loading = false;
}

void PortProtocolPageWidget::Store()
{
    CFramePortsPage& p = m_page;
    p.m_portIndex = m_portIndex->currentIndex();
    p.m_protocolItem = m_protocol->currentIndex();
    p.m_baud = m_baud->currentIndex();
    p.m_dataBits = m_dataBits->currentIndex();
    p.m_stopBits = m_stopBits->currentIndex();
    p.m_parity = m_parity->currentIndex();
    p.m_portNumber = Number(m_portNumber);
    p.m_addressText = fw::FromQString(m_address->text());
    p.m_mode = m_mode->currentIndex();
    p.m_maxConnections = m_maxConns->currentIndex();
    for (int b = 0; b < 16; ++b)
        p.m_extraText[static_cast<size_t>(b)] = fw::FromQString(m_extraEdits[static_cast<size_t>(b)]->text());
}

// --- audio configuration page -------------------------------------------------------------------------------

namespace {
const char* const kSlotNames[8] = {"Slot1 IP", "Slot2 OP", "Slot3 OP", "Slot4 IP",
                                   "Slot5 IP", "Slot6 OP", "Slot7 OP", "Slot8 IP"};

} // namespace

VeltoAudioPageWidget::VeltoAudioPageWidget(CVelDADialog& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("veltoAudioPage");
    auto* layout = new QGridLayout(this);

    auto* primary = new QGroupBox("Primary Settings", this);
    auto* p = new QFormLayout(primary);
    m_primaryMode = Combo(primary, "primaryModeCombo", {"SRC", "Bypass", "Fifo"});
    m_primarySwap = Check(primary, "Auto Swap", "primaryAutoSwapCheck");
    m_primaryGain = Check(primary, "Use IP Gain", "primaryUseGainCheck");
    p->addRow("Mode", m_primaryMode);
    p->addRow(m_primarySwap, m_primaryGain);
    layout->addWidget(primary, 0, 0);

    m_secondary = new QGroupBox("Secondary Settings", this);
    m_secondary->setObjectName("secondaryGroup");
    auto* sec = new QFormLayout(m_secondary);
    m_secondaryMode = Combo(m_secondary, "secondaryModeCombo", {"SRC", "Fifo"});
    m_secondarySwap = Check(m_secondary, "Auto Swap", "secondaryAutoSwapCheck");
    m_secondaryGain = Check(m_secondary, "Use IP Gain", "secondaryUseGainCheck");
    sec->addRow("Mode", m_secondaryMode);
    sec->addRow(m_secondarySwap, m_secondaryGain);
    layout->addWidget(m_secondary, 1, 0);

    auto* general = new QGroupBox("General", this);
    auto* g = new QFormLayout(general);
    m_autoMute = Check(general, "Auto Mute", "autoMuteCheck");
    g->addRow(m_autoMute);
    const char* gainLabels[4] = {"Left Input Gain", "Right Input Gain", "Left Output Gain", "Right Output Gain"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = Edit(general, "gainEdit" + QString::number(i));
        m_gains[static_cast<size_t>(i)] = edit;
        g->addRow(gainLabels[i], edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            if (m_loading) return;
            Store();
            if (!m_page.OnGainKillFocus(i)) Refocus(edit);
        });
    }
    m_softSwitch = Combo(general, "softSwitchCombo");
    for (const char* name : CVelDADialog::kRateNames)
        m_softSwitch->addItem(name);
    m_delay1 = RangeEdit(general, "takeDelay1Edit", 27, 2452);
    m_delay2 = RangeEdit(general, "takeDelay2Edit", 27, 2452);
    m_clockRate = Combo(general, "clockRateCombo");
    for (const char* name : CVelDADialog::kClockRates)
        m_clockRate->addItem(name);
    m_madiIn = Check(general, "Use MADI IPs", "madiInputsCheck");
    m_madiOut = Check(general, "Use MADI OPs", "madiOutputsCheck");
    m_doubleDensity = Check(general, "Double Density Extension", "doubleDensityCheck");
    g->addRow("Output Soft Switch Rate", m_softSwitch);
    g->addRow("Take Delay Ref 1 (uS)", m_delay1);
    g->addRow("Take Delay Ref 2 (uS)", m_delay2);
    g->addRow("Reference", m_clockRate);
    g->addRow(m_madiIn, m_madiOut);
    g->addRow(m_doubleDensity);
    layout->addWidget(general, 0, 1, 2, 1);

    auto* slotGroup = new QGroupBox("Router Slots", this);
    auto* sl = new QFormLayout(slotGroup);
    for (int i = 0; i < 8; ++i) {
        m_slots[static_cast<size_t>(i)] = Combo(slotGroup, "slotCombo" + QString::number(i + 1), {"SV", "AU", "NU"});
        sl->addRow(kSlotNames[i], m_slots[static_cast<size_t>(i)]);
    }
    layout->addWidget(slotGroup, 0, 2, 2, 1);

    m_advanced = Check(this, "Use Advanced Settings", "advancedCheck");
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
        if (auto* label = qobject_cast<QLabel*>(g->labelForField(m_clockRate))) label->setText("Ref / Clock Rate");
        slotGroup->hide();
        swap->hide();
    }

    m_area = new AudioExceptionArea("Advanced Setting", "New Exceptions", ToList(page.TypeItems()), this);
    m_type = m_area->TypeBox();
    m_valueCombo = m_area->ValueBox();
    m_valueEdit = Edit(m_area, "valueEdit");
    m_area->ValueRow()->addWidget(m_valueEdit);
    layout->addWidget(m_area, 3, 0, 1, 3);

    auto act = [this](auto&& handler) {
        return [this, handler] {
            if (m_loading) return;
            Store();
            handler();
            Load();
        };
    };
    connect(m_advanced, &QCheckBox::clicked, this, act([this] { m_page.OnAdvancedToggled(m_advanced->isChecked()); }));
    connect(m_madiIn, &QCheckBox::clicked, this, act([] {}));
    connect(m_type, &QComboBox::currentIndexChanged, this,
            act([this] { m_page.OnExceptionTypeChanged(m_type->currentIndex()); }));
    m_area->Connect(this, m_page, act);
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

    m_advanced->setChecked(p.m_advanced != 0);
    m_area->Load(p, p.m_typePosition);
    SetItems(m_valueCombo, p.ValueItems(), p.m_valueItem);
    m_valueCombo->setVisible(!p.IsValueEdit());
    m_valueEdit->setVisible(p.IsValueEdit());
    m_valueEdit->setText(fw::ToQString(p.m_valueText));
    m_loading = false;
}

void VeltoAudioPageWidget::Store()
{
    CVelDADialog& p = m_page;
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
    m_area->Store(p);
    p.m_valueItem = m_valueCombo->currentIndex();
    p.m_valueText = fw::FromQString(m_valueEdit->text());
}

// --- advanced audio properties page -------------------------------------------------------------------------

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
            Combo(settings, "settingCombo" + QString::number(i), ToList(CAddaPro::SettingItems(i)));
        s->addRow(settingLabels[i], m_settings[static_cast<size_t>(i)]);
    }
    layout->addWidget(settings, 0, 0);
    auto* monitors = new QGroupBox("Monitoring", this);
    auto* m = new QFormLayout(monitors);
    const char* monitorLabels[5] = {"Front Headphone Jack", "Rear Headphone Jack", "Analogue Output",
                                    "Front Headphone Gain", "Rear Headphone Gain"};
    for (int i = 0; i < 5; ++i) {
        m_monitors[static_cast<size_t>(i)] =
            Combo(monitors, "monitorCombo" + QString::number(i), ToList(CAddaPro::MonitorItems(i)));
        m->addRow(monitorLabels[i], m_monitors[static_cast<size_t>(i)]);
    }
    m_clickFree = Check(monitors, "Click Free Monitoring", "clickFreeCheck");
    m_resetShuffle = Check(monitors, "Reset Shuffle on Download", "resetShuffleCheck");
    m->addRow(m_clickFree);
    m->addRow(m_resetShuffle);
    layout->addWidget(monitors, 0, 1);
    m_advanced = Check(this, "Use Advanced Settings", "advancedCheck");
    layout->addWidget(m_advanced, 1, 0);

    QStringList types;
    for (const char* name : CAddaPro::kTypeNames)
        types << name;
    m_area = new AudioExceptionArea("Advanced", {}, types, this);
    m_type = m_area->TypeBox();
    m_value = m_area->ValueBox();
    layout->addWidget(m_area, 2, 0, 1, 2);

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
    m_area->Connect(this, m_page, act);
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
    p.m_valueItem = m_value->currentIndex() < 0 ? 0 : m_value->currentIndex();
    m_area->Store(p);
}
