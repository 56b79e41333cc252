/*
 * Shows a CVelFcFrameSetupDlg's chassis size and eight card slots as combos whose item data carry
 * the codes, plus six read-only monitoring fields. Any combo change outside Load calls Store,
 * which writes the chosen codes to the page and then calls ShowRules; Load also ends with
 * ShowRules. ShowRules hides the third and fourth slot of each side unless the page reports upper
 * slots, and shows the video or audio monitoring fields as the page's Monitoring result says.
 */
#include "frames/ui/VelFcSetupPageWidget.h"

#include "frames/VelFcFrameSetupDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

namespace {
const char* const kMonitorLabels[6] = {"Video Output Monitor", "Video Input Monitor", "Audio Output Monitor",
                                       "Audio Input Monitor",  "Audio Mute Sources",  "Audio Tone Sources"};
} // namespace

VelFcSetupPageWidget::VelFcSetupPageWidget(CVelFcFrameSetupDlg& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("velFcSetupPage");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Frame Type", this), 0, 0);
    m_chassis = new QComboBox(this);
    m_chassis->setObjectName("chassisBox");
    m_chassis->addItem("4U Chassis", 0);
    m_chassis->addItem("8U Chassis", 1);
    grid->addWidget(m_chassis, 0, 1);
    // Indexes 0 to 3 are input slots 1 to 4 and indexes 4 to 7 are output slots 1 to 4; for
    // example, i = 6 gives "Output Slot 3" at grid row 3, columns 2 and 3.
    for (int i = 0; i < 8; ++i) {
        const bool output = i >= 4;
        const int slot = i % 4;
        m_cardLabels[static_cast<size_t>(i)] =
            new QLabel(QString("%1 Slot %2").arg(output ? "Output" : "Input").arg(slot + 1), this);
        auto* box = new QComboBox(this);
        box->setObjectName(QString("%1Slot%2Box").arg(output ? "output" : "input").arg(slot + 1));
        for (const VelFcCardChoice& c : VelFcCardChoices(output))
            box->addItem(c.label, c.code);
        m_cards[static_cast<size_t>(i)] = box;
        grid->addWidget(m_cardLabels[static_cast<size_t>(i)], 1 + slot, output ? 2 : 0);
        grid->addWidget(box, 1 + slot, output ? 3 : 1);
        // The m_loading guard keeps Load's own setCurrentIndex calls from storing half-loaded
        // values.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_loading) Store();
        });
    }
    connect(m_chassis, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) Store();
    });
    layout->addLayout(grid);

    auto* monitoring = new QGroupBox("Monitoring Destinations - Tone / Mute Sources", this);
    auto* form = new QGridLayout(monitoring);
    for (int i = 0; i < 6; ++i) {
        m_monitorLabels[static_cast<size_t>(i)] = new QLabel(kMonitorLabels[i], monitoring);
        auto* field = new QLineEdit(monitoring);
        field->setReadOnly(true);
        field->setObjectName(QString("monitor%1Edit").arg(i));
        m_monitors[static_cast<size_t>(i)] = field;
        form->addWidget(m_monitorLabels[static_cast<size_t>(i)], i, 0);
        form->addWidget(field, i, 1);
    }
    layout->addWidget(monitoring);
    layout->addStretch();
}

void VelFcSetupPageWidget::Load()
{
    m_loading = true;
    // findData gives -1 when no item carries the page's code, which leaves the box blank.
    m_chassis->setCurrentIndex(m_chassis->findData(m_page.FrameSize()));
    for (int i = 0; i < 8; ++i) {
        QComboBox* box = m_cards[static_cast<size_t>(i)];
        box->setCurrentIndex(box->findData(m_page.Card(i >= 4, i % 4)));
    }
    m_loading = false;
    ShowRules();
}

void VelFcSetupPageWidget::Store()
{
    // A box without a choice keeps the page's value (a code no longer offered, such as one from an old file).
    if (m_chassis->currentIndex() >= 0) m_page.SetFrameSize(m_chassis->currentData().toInt());
    for (int i = 0; i < 8; ++i) {
        QComboBox* box = m_cards[static_cast<size_t>(i)];
        if (box->currentIndex() >= 0) m_page.SetCard(i >= 4, i % 4, box->currentData().toInt());
    }
    ShowRules();
}

void VelFcSetupPageWidget::ShowRules()
{
    const bool upper = m_page.ShowsUpperSlots();
    for (int i = 0; i < 8; ++i) {
        // Slots 1 and 2 of each side are always shown; i = 6 (output slot 3) is shown only when
        // upper is true.
        const bool shown = i % 4 < 2 || upper;
        m_cards[static_cast<size_t>(i)]->setVisible(shown);
        m_cardLabels[static_cast<size_t>(i)]->setVisible(shown);
    }
    const CVelFcFrameSetupDlg::Monitoring m = m_page.GetMonitoring();
    // These pointers refer into the local copy m, which lives until the end of this method.
    const std::string* texts[6] = {&m.videoOutput, &m.videoInput,  &m.audioOutput,
                                   &m.audioInput,  &m.muteSources, &m.toneSources};
    for (int i = 0; i < 6; ++i) {
        // The first two fields are video monitors and the other four are audio; each field's text
        // is set even when it is hidden.
        const bool shown = i < 2 ? m.video : m.audio;
        m_monitors[static_cast<size_t>(i)]->setText(QString::fromStdString(*texts[i]));
        m_monitors[static_cast<size_t>(i)]->setVisible(shown);
        m_monitorLabels[static_cast<size_t>(i)]->setVisible(shown);
    }
}

} // namespace frames
