/*
 * Builds the Scheduler Settings dialog from the document's scheduler settings and writes the
 * settings back on OK. The constructor reads the four values through GetSchedulerValues and shows
 * each in an integer-validated line edit, keeping the edits in m_edits in the same order as the
 * values. accept parses the edits in that order and, only when all four parse, hands them to
 * ApplySchedulerValues before closing.
 */
#include "controller/ui/CmdSchDlg.h"

#include "controller/SchedulerSettings.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/RefusedInput.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

CCmdSchDlg::CCmdSchDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Scheduler Settings"));
    auto* group = new QGroupBox(QStringLiteral("Command Timings"), this);
    auto* grid = new QGridLayout(group);
    // These three tables follow the order of SchedulerValues: row i gets labels[i], an edit for
    // values[i] and units[i], so the loop bound 4 must match their length and the size of m_edits.
    const char* labels[] = {"Early Time", "Late Time", "Processing Delay", "Time Change window"};
    const char* units[] = {"sec", "sec", "ms", "sec"};
    const char* names[] = {"earlyTimeEdit", "lateTimeEdit", "processDelayEdit", "timeChangeWindowEdit"};
    const SchedulerValues values = GetSchedulerValues(doc.m_schedulerSettings);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(QString::number(values[static_cast<size_t>(i)]), group);
        edit->setObjectName(QString::fromLatin1(names[i]));
        // The validator only stops non-integer typing, so text such as an empty field or a lone
        // "-" can still remain; accept checks for that.
        edit->setValidator(new QIntValidator(edit));
        fw::BeepOnRefusedInput(edit);
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), group), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(units[i]), group), i, 2);
        m_edits[static_cast<size_t>(i)] = edit;
    }
    auto* buttons = fw::OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CCmdSchDlg::accept()
{
    SchedulerValues values{};
    for (size_t i = 0; i < values.size(); ++i) {
        bool ok = false;
        // trimmed() allows spaces around the number, and toInt fails on empty text. The first edit
        // that fails stops the loop, shows a warning and takes focus, and the dialog stays open.
        values[i] = m_edits[i]->text().trimmed().toInt(&ok);
        if (!ok) {
            fw::MessageBox("Please enter an integer.", fw::Buttons::Ok, fw::Icon::Warning);
            m_edits[i]->setFocus();
            return;
        }
    }
    // The values reach the document only after all four have parsed, so a bad entry leaves the
    // settings untouched.
    ApplySchedulerValues(m_doc, values);
    QDialog::accept();
}

} // namespace controller
