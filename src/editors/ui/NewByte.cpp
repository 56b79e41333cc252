/*
 * Asks for a byte count, a starting byte value, whether to increment and by how much. In mode 1 it
 * is titled Delete Bytes and only the count can be edited. The fields show m_values each time the
 * window is prepared. Only an OK whose three entries all pass their checks replaces m_values, so
 * the caller reads the result there after exec.
 */
#include "editors/ui/NewByte.h"

#include "editors/ui/MappingControls.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

using namespace mapping_controls;

CNewByte::CNewByte(QWidget* parent, int mode) : QDialog(parent), m_mode(mode)
{
    FitToScreen(this);
    setObjectName("newByteDialog");
    auto* grid = new QGridLayout(this);
    m_count = new QLineEdit(this);
    m_count->setObjectName("countEdit");
    m_value = new QLineEdit(this);
    m_value->setObjectName("valueEdit");
    m_increment = fw::MakeCheck(this, "incrementCheck", QStringLiteral("Increment value"));
    m_increment->setChecked(true);
    m_step = new QLineEdit(this);
    m_step->setObjectName("stepEdit");
    grid->addWidget(new QLabel(QStringLiteral("Number of bytes"), this), 0, 0);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Byte value"), this), 1, 0);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(m_increment, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Increment by..."), this), 3, 0);
    grid->addWidget(m_step, 3, 1);
    grid->addLayout(fw::OkCancelRow(this), 4, 0, 1, 2);
    Prepare();
}

void CNewByte::Prepare()
{
    // Mode 1 disables the value, increment and step controls but still shows their current values.
    setWindowTitle(m_mode == 1 ? QStringLiteral("Delete Bytes") : QStringLiteral("New Bytes"));
    m_count->setText(QString::number(m_values.count));
    m_value->setText(QString::number(m_values.value));
    m_increment->setChecked(m_values.increment);
    m_step->setText(QString::number(m_values.step));
    const bool values = m_mode != 1;
    m_increment->setEnabled(values);
    m_value->setEnabled(values);
    m_step->setEnabled(values);
}

int CNewByte::exec()
{
    // Refills the fields from m_values on every showing, so values the caller set after
    // construction, or kept from a previous OK, appear.
    Prepare();
    return QDialog::exec();
}

void CNewByte::accept()
{
    NewByteValues v;
    v.increment = m_increment->isChecked();
    // All three checks run before any is reported, and each writes its parsed number into v. The
    // warning, focus and selection go to the first failing field in count, value, step order. For
    // example, a count of "x" and a step of "y" report only the count.
    const std::pair<QLineEdit*, std::optional<std::string>> checks[] = {
        {m_count, CheckNewByteCount(fw::FromQString(m_count->text()), v.count)},
        {m_value, CheckByteValue(fw::FromQString(m_value->text()), v.value)},
        {m_step, CheckByteValue(fw::FromQString(m_step->text()), v.step)},
    };
    for (const auto& [field, message] : checks) {
        if (message) {
            fw::MessageBox(*message, fw::Buttons::Ok, fw::Icon::Warning);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // m_values changes only here, after every check passed, so a refused OK leaves the last
    // accepted values in place.
    m_values = v;
    QDialog::accept();
}

} // namespace editors
