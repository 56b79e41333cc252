/*
 * Builds the main page for frames split into level rows: identity edits, split count and cascade
 * options above a grid with one row per part. Each row's twelve number edits are driven by the
 * kAdvancedFields table, which gives every edit its object name, its CAFramDlg::Part member, its
 * grid column and the page handler it calls. Load copies m_page into the controls and sets each
 * control's visibility from the page's Is...Shown queries; Store copies the values back. Edits,
 * checks and the split box call page handlers through Rework.
 */
#include "frames/ui/AdvancedMainPageWidget.h"

#include "frames/FrameMainPages.h"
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
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

namespace {
// The number edits of an advanced row, in the order of AdvancedMainPageWidget::Row::numbers.
struct AdvancedField
{
    const char* name;
    // Pointer to the Part member this edit shows, so Load and Store read and write all twelve
    // through one loop.
    int CAFramDlg::Part::*member;
    int side; // 0 none, 1 input side, 2 output side
    // Each read-only entry has side 0, so no handler is connected to it.
    bool readOnly;
};
// Index f is both the slot in Row::numbers and the column choice in the constructor. Entries 0 to
// 9 go to columns 2 to 11, while 10 and 11 skip the level and downstream columns and land at 14
// and 15, under m_upstreamLabel.
const AdvancedField kAdvancedFields[12] = {
    {"inputSize", &CAFramDlg::Part::inSize, 1, false},      {"outputSize", &CAFramDlg::Part::outSize, 2, false},
    {"inputMin", &CAFramDlg::Part::inMin, 1, false},        {"inputMax", &CAFramDlg::Part::inMax, 0, true},
    {"outputMin", &CAFramDlg::Part::outMin, 2, false},      {"outputMax", &CAFramDlg::Part::outMax, 0, true},
    {"sourceMin", &CAFramDlg::Part::srcMin, 1, false},      {"sourceMax", &CAFramDlg::Part::srcMax, 0, true},
    {"destinationMin", &CAFramDlg::Part::dstMin, 2, false}, {"destinationMax", &CAFramDlg::Part::dstMax, 0, true},
    {"upstreamInput", &CAFramDlg::Part::upIn, 1, false},    {"upstreamOutput", &CAFramDlg::Part::upOut, 0, true},
};
} // namespace

AdvancedMainPageWidget::AdvancedMainPageWidget(CAFramDlg& page, QWidget* parent)
    : MainPageWidget(page, parent), m_page(page)
{
    setObjectName("advancedMainPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Called before any of the inherited identity edits is placed in the form below.
    MakeIdentityEdits(static_cast<int>(CAFramDlg::kDescriptionLength));
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(m_address);
    addresses->addWidget(m_secondAddress);
    m_splitCount = fw::MakeCombo(this, "splitCountCombo", SplitTexts());
    m_automatic = fw::MakeCheck(this, "automaticCheck", "Automatic Settings");
    m_cascade = fw::MakeCheck(this, "cascadeCheck", "Cascade Frame");
    m_nullSourceBox = fw::MakeCheck(this, "nullSourceCheck", "NULL Source");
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
    // Thirteen heads fill columns 0 to 12. Columns 13 to 15 get the two labels below, which Load
    // shows only for a cascade frame.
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
        // Value-initialised so every pointer starts null before the controls are made.
        Row row{};
        row.kind = fw::MakeCombo(group, "kindCombo" + n);
        row.letter = fw::MakeEdit(group, "letterEdit" + n, 1);
        grid->addWidget(row.kind, k + 1, 0);
        grid->addWidget(row.letter, k + 1, 1);
        for (int f = 0; f < 12; ++f) {
            QLineEdit* edit =
                NumberEdit(group, QString(kAdvancedFields[f].name) + "Edit" + n, kAdvancedFields[f].readOnly);
            row.numbers[static_cast<size_t>(f)] = edit;
            // For example, f = 10 (upstreamInput) gives column 14, and f = 9 gives column 11.
            grid->addWidget(edit, k + 1, f < 10 ? f + 2 : f + 4);
            const int side = kAdvancedFields[f].side;
            if (side != 0)
                connect(edit, &QLineEdit::editingFinished, this, [this, k, side] {
                    Rework([&] {
                        if (side == 1)
                            m_page.OnInputKillFocus(k);
                        else
                            m_page.OnOutputKillFocus(k);
                    });
                });
        }
        row.level = fw::MakeCombo(group, "levelCombo" + n);
        grid->addWidget(row.level, k + 1, 12);
        row.downstream = fw::MakeCheck(group, "downstreamCheck" + n, QString());
        grid->addWidget(row.downstream, k + 1, 13);
        // toggled also fires when Load calls setChecked, unlike clicked.
        connect(row.downstream, &QCheckBox::toggled, this, [this, k] { Rework([&] { m_page.OnDownstream(k); }); });
        m_rows.push_back(row);
    }
    KeepRowsUnderHeads(grid);
    layout->addWidget(group);
    layout->addStretch();

    ConnectIdentity(changeFrame);
    connect(m_splitCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { Rework([&] { m_page.OnSplitCountChanged(index); }); });
    connect(m_cascade, &QCheckBox::toggled, this, [this] { Rework([&] { m_page.OnCascadeFrame(); }); });
    connect(m_nullSourceBox, &QCheckBox::toggled, this, [this] { Rework([&] { m_page.OnNullSource(); }); });
}

void AdvancedMainPageWidget::Load()
{
    m_loading = true;
    LoadIdentity();
    m_automatic->setChecked(m_page.m_automatic != 0);
    m_cascade->setChecked(m_page.m_cascade != 0);
    m_nullSourceBox->setChecked(m_page.m_nullSourceBox != 0);
    // The null source check and edit are shown or hidden separately, each by its own page query.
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
        // The kind box follows IsKindShown, while the letter, level and first ten numbers follow
        // IsPartShown, so a kind can stay visible on a part whose other fields are hidden.
        row.kind->setVisible(m_page.IsKindShown(k));
        row.letter->setVisible(shown);
        row.level->setVisible(shown);
        for (int f = 0; f < 10; ++f)
            row.numbers[static_cast<size_t>(f)]->setVisible(shown);
        row.downstream->setVisible(m_page.IsDownstreamShown(k));
        // Slots 10 and 11 are the upstream sizes, each shown by the same upstream query.
        row.numbers[10]->setVisible(m_page.IsUpstreamShown(k));
        row.numbers[11]->setVisible(m_page.IsUpstreamShown(k));
    }
    m_loading = false;
}

void AdvancedMainPageWidget::Store()
{
    StoreIdentity();
    m_page.m_automatic = m_automatic->isChecked() ? 1 : 0;
    m_page.m_cascade = m_cascade->isChecked() ? 1 : 0;
    m_page.m_nullSourceBox = m_nullSourceBox->isChecked() ? 1 : 0;
    m_page.m_nullSource = Number(m_nullSource);
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        CAFramDlg::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        // With no kind selected, the stored kind is kept. The level is copied as is, so an empty
        // level box stores -1.
        part.kind = row.kind->currentIndex() < 0 ? part.kind : row.kind->currentIndex();
        part.level = row.level->currentIndex();
        part.letter = fw::FromQString(row.letter->text());
        for (int f = 0; f < 12; ++f)
            part.*(kAdvancedFields[f].member) = Number(row.numbers[static_cast<size_t>(f)]);
        part.downstream = row.downstream->isChecked() ? 1 : 0;
    }
}

} // namespace frames
