/*
 * A modal dialog that edits two tally definitions, A and B, of one UMD display. The constructor
 * keeps copies of both definitions as they were on opening, builds a group box of controls for
 * each, and fills them through `Show`. Every control then leads to `Refresh`, which enables B only
 * while A is used and rewrites the explanation from `ExplainTallies` over the unsaved choices.
 * `accept` writes the controls back through `Store`, and `reject` restores the opening copies. The
 * `rightDisplay` flag chooses which pair of bits in `lights` the Left and Right boxes stand for.
 */
#include "controller/ui/TslTallies.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

// `m_openedA` and `m_openedB` are copied before anything changes. The Use handlers below write
// `used` into `a` and `b` at once, and Cancel must undo that too.
CTslTallies::CTslTallies(CDaventorDoc& doc, UmdTallyDefinition& a, UmdTallyDefinition& b, bool rightDisplay,
                         QWidget* parent)
    : QDialog(parent), m_a(a), m_b(b), m_openedA(a), m_openedB(b), m_rightDisplay(rightDisplay),
      m_names(UmdNames::FromDocument(doc))
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Tallies"));
    m_explanation = new QPlainTextEdit(this);
    m_explanation->setObjectName(QStringLiteral("explanationEdit"));
    m_explanation->setReadOnly(true);
    auto* buttons = fw::OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildDefinition("A", m_controlsA));
    layout->addWidget(BuildDefinition("B", m_controlsB));
    layout->addWidget(m_explanation);
    layout->addWidget(buttons);

    // The controls are filled before the signals are connected, so setting the initial values
    // fires no `Refresh`. One explicit `Refresh` follows instead.
    Show(a, m_controlsA);
    Show(b, m_controlsB);
    Refresh();
    for (Controls* controls : {&m_controlsA, &m_controlsB}) {
        connect(controls->left, &QCheckBox::toggled, this, &CTslTallies::Refresh);
        connect(controls->right, &QCheckBox::toggled, this, &CTslTallies::Refresh);
        connect(controls->destination, &QComboBox::currentIndexChanged, this, &CTslTallies::Refresh);
        connect(controls->level, &QComboBox::currentIndexChanged, this, &CTslTallies::Refresh);
        connect(controls->checkList, &QLineEdit::textChanged, this, &CTslTallies::Refresh);
    }
    // B's `used` flag follows A. Clearing A clears B, and checking A makes B used only if B's own
    // box is already checked, matching the rule in `accept`.
    connect(m_controlsA.use, &QCheckBox::clicked, this, [this](bool on) {
        Refresh();
        m_a.used = on;
        m_b.used = on && m_controlsB.use->isChecked();
    });
    // B's box is enabled only while A's box is checked (see `Refresh`), so this handler only runs
    // while A is used.
    connect(m_controlsB.use, &QCheckBox::clicked, this, [this](bool on) {
        Refresh();
        m_b.used = on;
    });
}

// Object names are built from the suffix. For example, "A" gives "useACheck",
// "mainDestinationACombo" and "checkListAEdit". The combo rows follow the document's order, so a
// row index is the stored number itself.
QWidget* CTslTallies::BuildDefinition(const char* suffix, Controls& c)
{
    const QString s = QString::fromLatin1(suffix);
    auto* box = new QGroupBox(QStringLiteral("Definition ") + s, this);
    c.use = new QCheckBox(QStringLiteral("Use Definition ") + s, box);
    c.use->setObjectName(QStringLiteral("use") + s + QStringLiteral("Check"));
    c.left = new QCheckBox(QStringLiteral("Left"), box);
    c.left->setObjectName(QStringLiteral("left") + s + QStringLiteral("Check"));
    c.right = new QCheckBox(QStringLiteral("Right"), box);
    c.right->setObjectName(QStringLiteral("right") + s + QStringLiteral("Check"));
    c.destination = new QComboBox(box);
    c.destination->setObjectName(QStringLiteral("mainDestination") + s + QStringLiteral("Combo"));
    for (const auto& name : m_names.destinations)
        c.destination->addItem(fw::ToQString(name));
    c.level = new QComboBox(box);
    c.level->setObjectName(QStringLiteral("level") + s + QStringLiteral("Combo"));
    for (const auto& name : m_names.levels)
        c.level->addItem(fw::ToQString(name));
    c.checkList = new QLineEdit(box);
    c.checkList->setObjectName(QStringLiteral("checkList") + s + QStringLiteral("Edit"));
    c.checkList->setMaxLength(static_cast<int>(UmdTallyDefinition::kMaxCheckList));
    auto* grid = new QGridLayout(box);
    grid->addWidget(c.use, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tally Lights"), box), 1, 0);
    auto* lights = new QHBoxLayout;
    lights->addWidget(c.left);
    lights->addWidget(c.right);
    grid->addLayout(lights, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Main Destination"), box), 2, 0);
    grid->addWidget(c.destination, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Level"), box), 3, 0);
    grid->addWidget(c.level, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Destination Check List"), box), 4, 0);
    grid->addWidget(c.checkList, 4, 1);
    return box;
}

void CTslTallies::Show(const UmdTallyDefinition& d, Controls& c)
{
    // Each display owns two bits of `lights`: bits 0–1 for the left display and bits 2–3 for the
    // right. Within the pair, 1 is the Left light and 2 is the Right light. For example, `lights`
    // 9 on the right display gives 9 >> 2 = 2, so Left is off and Right is on. On the left
    // display, 9 & 1 turns Left on and 9 & 2 leaves Right off.
    const int shift = m_rightDisplay ? 2 : 0;
    c.use->setChecked(d.used);
    c.left->setChecked((d.lights >> shift) & 1);
    c.right->setChecked((d.lights >> shift) & 2);
    // A stored number past the end of the list gives index -1, which leaves the combo blank.
    // `Store` then keeps the stored number.
    c.destination->setCurrentIndex(d.mainDestination < c.destination->count() ? d.mainDestination : -1);
    c.level->setCurrentIndex(d.level < c.level->count() ? d.level : -1);
    // The text is cut to `kMaxCheckList` characters, the same limit as the edit's maximum length.
    c.checkList->setText(fw::ToQString(d.checkList.substr(0, UmdTallyDefinition::kMaxCheckList)));
}

// Reads the controls as they stand, not the stored definitions, so the explanation reflects
// unsaved edits. A blank combo passes on -1.
TallyChoice CTslTallies::Choice(const Controls& c) const
{
    TallyChoice choice;
    choice.used = c.use->isChecked();
    choice.left = c.left->isChecked();
    choice.right = c.right->isChecked();
    choice.mainDestination = c.destination->currentIndex();
    choice.level = c.level->currentIndex();
    choice.checkList = fw::FromQString(c.checkList->text());
    return choice;
}

void CTslTallies::Refresh()
{
    const bool aUsed = m_controlsA.use->isChecked();
    // B counts as used only while A is used, which is the same rule `accept` applies to
    // `m_b.used`.
    const bool bUsed = aUsed && m_controlsB.use->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_controlsA.left), static_cast<QWidget*>(m_controlsA.right),
                       static_cast<QWidget*>(m_controlsA.destination), static_cast<QWidget*>(m_controlsA.level),
                       static_cast<QWidget*>(m_controlsA.checkList)})
        w->setEnabled(aUsed);
    m_controlsB.use->setEnabled(aUsed);
    for (QWidget* w : {static_cast<QWidget*>(m_controlsB.left), static_cast<QWidget*>(m_controlsB.right),
                       static_cast<QWidget*>(m_controlsB.destination), static_cast<QWidget*>(m_controlsB.level),
                       static_cast<QWidget*>(m_controlsB.checkList)})
        w->setEnabled(bUsed);
    // Line ends "\r\n" in the explanation are turned into "\n" before the text goes into the plain
    // text edit.
    m_explanation->setPlainText(
        fw::ToQString(ExplainTallies(Choice(m_controlsA), Choice(m_controlsB), m_names)).replace("\r\n", "\n"));
}

void CTslTallies::Store(UmdTallyDefinition& d, const Controls& c) const
{
    // Left adds 1 and Right adds 2, so both lights give 3. On the right display that 3 is shifted
    // to 12.
    const int lights = (c.right->isChecked() ? 2 : 0) | (c.left->isChecked() ? 1 : 0);
    d.lights = m_rightDisplay ? lights << 2 : lights;
    // A number the lists cannot show (beyond the document's destinations or levels) is kept as it was.
    if (c.destination->currentIndex() >= 0) d.mainDestination = c.destination->currentIndex();
    if (c.level->currentIndex() >= 0) d.level = c.level->currentIndex();
    d.checkList = fw::FromQString(c.checkList->text()).substr(0, UmdTallyDefinition::kMaxCheckList);
}

// The `used` flags are set first, with B only while A is used. Then both definitions take the
// control values.
void CTslTallies::accept()
{
    m_a.used = m_controlsA.use->isChecked();
    m_b.used = m_a.used && m_controlsB.use->isChecked();
    Store(m_a, m_controlsA);
    Store(m_b, m_controlsB);
    QDialog::accept();
}

void CTslTallies::reject()
{
    // Cancel leaves the definitions as they were when the dialog opened, used flags included.
    m_a = m_openedA;
    m_b = m_openedB;
    QDialog::reject();
}

// Edits `a` and `b` in place and returns true only on OK. On Cancel, `reject` puts both back as
// they were when the dialog opened.
bool RunTallies(CDaventorDoc& doc, UmdTallyDefinition& a, UmdTallyDefinition& b, bool rightDisplay, QWidget* parent)
{
    CTslTallies dialog(doc, a, b, rightDisplay, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace controller
