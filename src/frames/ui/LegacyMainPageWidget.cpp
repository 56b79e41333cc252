/*
 * Builds the main page for frames with fixed level rows. The page holds the identity edits from
 * MainPageWidget, a split-count choice and a level-count choice, and one row per part of
 * CFrameMainPage::kParts with a level, a letter and output and input ranges. Load copies the page
 * into the controls under m_loading and decides which rows and controls are visible. Store writes
 * the identity and every row back. Changing the split or level count, or pressing Change Frame,
 * runs the page's handler inside Rework.
 */
#include "frames/ui/LegacyMainPageWidget.h"

#include "frames/FrameMainPages.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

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

LegacyMainPageWidget::LegacyMainPageWidget(CNewFrame& page, QWidget* parent)
    : MainPageWidget(page, parent), m_page(page)
{
    setObjectName("legacyMainPage");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The identity edits must exist before they are placed in the form below, since the form rows
    // use them.
    MakeIdentityEdits(0);
    // m_secondHex is kept as a member so Load can hide it together with the second address. The
    // first "Hex." label is never hidden.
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
    m_splitCount = fw::MakeCombo(this, "splitCountCombo", SplitTexts());
    m_levelCount = fw::MakeCombo(this, "levelCountCombo");
    form->addRow("Split Frame", m_splitCount);
    // The level count sits under the split row with an empty label. Load shows it only when the
    // page asks for it.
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
        // Object names carry the 1-based row number, so row k = 0 gives levelCombo1 and
        // outputFromEdit1. The letter edit is limited to one character.
        Row row{fw::MakeCombo(group, "levelCombo" + n),  fw::MakeEdit(group, "letterEdit" + n, 1),
                NumberEdit(group, "outputFromEdit" + n), NumberEdit(group, "outputToEdit" + n),
                NumberEdit(group, "inputFromEdit" + n),  NumberEdit(group, "inputToEdit" + n)};
        grid->addWidget(row.level, k + 1, 0);
        grid->addWidget(row.letter, k + 1, 1);
        grid->addWidget(row.outFrom, k + 1, 2);
        grid->addWidget(row.outTo, k + 1, 3);
        grid->addWidget(row.inFrom, k + 1, 4);
        grid->addWidget(row.inTo, k + 1, 5);
        // Entry k of m_rows matches m_page.m_parts[k], and both Load and Store rely on that.
        m_rows.push_back(row);
    }
    KeepRowsUnderHeads(grid);
    layout->addWidget(group);
    layout->addStretch();

    ConnectIdentity(changeFrame);
    connect(m_splitCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { Rework([&] { m_page.OnSplitCountChanged(index); }); });
    connect(m_levelCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { Rework([&] { m_page.OnLevelCountChanged(index); }); });
}

void LegacyMainPageWidget::Load()
{
    // m_loading marks that the setText and setCurrentIndex calls below come from the page, not
    // from the user.
    m_loading = true;
    LoadIdentity();
    m_secondHex->setVisible(m_page.IsSecondAddressShown());
    // The level-count entries are refilled on every Load rather than once in the constructor, so
    // they follow the page's current state.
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
        // A hidden part hides its whole row. A shown part can still hide its level combo when the
        // page shows no level list for it.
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
    StoreIdentity();
    for (int k = 0; k < CFrameMainPage::kParts; ++k) {
        const Row& row = m_rows[static_cast<size_t>(k)];
        CNewFrame::Part& part = m_page.m_parts[static_cast<size_t>(k)];
        // The level is stored as the combo index, which is -1 when nothing is selected. Hidden
        // rows are written back too, with whatever their controls held since the last Load.
        part.level = row.level->currentIndex();
        part.letter = fw::FromQString(row.letter->text());
        part.outFrom = Number(row.outFrom);
        part.outTo = Number(row.outTo);
        part.inFrom = Number(row.inFrom);
        part.inTo = Number(row.inTo);
    }
}

} // namespace frames
