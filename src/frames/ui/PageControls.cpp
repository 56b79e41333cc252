#include "frames/ui/PageControls.h"

#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace frames::page_controls {

QLineEdit* Edit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* NumberEdit(QWidget* parent, const QString& name, bool readOnly)
{
    auto* edit = Edit(parent, name);
    edit->setValidator(new QIntValidator(-99999, 999999, edit));
    fw::BeepOnRefusedInput(edit);
    edit->setReadOnly(readOnly);
    return edit;
}

QLineEdit* HexEdit(QWidget* parent, const QString& name)
{
    auto* edit = Edit(parent, name, 2);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QCheckBox* Check(QWidget* parent, const QString& text, const QString& name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* Radio(QWidget* parent, const QString& text, const QString& name)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    return radio;
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QString Hex(int value)
{
    return value < 0 ? QString() : QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

int FromHex(const QLineEdit* edit, int empty)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 16);
    return ok ? value : empty;
}

QLineEdit* RangeEdit(QWidget* parent, const QString& name, int low, int high)
{
    QLineEdit* edit = Edit(parent, name);
    edit->setValidator(new QIntValidator(low, high, edit));
    fw::BeepOnRefusedInput(edit);
    return edit;
}

int Number(const QLineEdit* edit)
{
    return edit->text().toInt();
}

QStringList ToList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const auto& text : texts)
        list << fw::ToQString(text);
    return list;
}

} // namespace frames::page_controls
