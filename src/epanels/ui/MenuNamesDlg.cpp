/*
 * Edits menu names held in a CMenuNames copy. Choosing a type refills the number combo, choosing a
 * number shows that menu's name, and editing the text writes it back into the copy. The m_showing
 * flag marks updates made by the dialog itself, so the signals they raise neither select a menu
 * nor store a name.
 */
#include "epanels/ui/MenuNamesDlg.h"

#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "util/ui/ScreenFit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace epanels {

namespace {

// Names keep their line break as CR LF, as every two-line legend of the record does.
QString ToEditText(const std::string& name)
{
    QString text = fw::ToQString(name);
    text.replace("\r\n", "\n");
    return text;
}

std::string FromEditText(QString text)
{
    // Any CR LF is folded to LF first so the next replacement cannot produce CR CR LF; "a\r\nb"
    // and "a\nb" both end as "a\r\nb".
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    return fw::FromQString(text);
}

} // namespace

CMenuNamesDlg::CMenuNamesDlg(int primaryMenuCount, int secondaryMenuCount, const CPanel& workingPanel, QWidget* parent)
    : QDialog(parent), m_names(workingPanel, primaryMenuCount, secondaryMenuCount)
{
    setObjectName("menuNamesDlg");
    setWindowTitle("Menu Names");
    FitToScreen(this);

    m_type = new QComboBox(this);
    m_type->setObjectName("menuType");
    for (size_t i = 0; i < epanels::CMenuNames::MenuTypeItems().size(); ++i)
        m_type->addItem(epanels::CMenuNames::MenuTypeItems()[i], static_cast<int>(i) + 1);
    m_number = new QComboBox(this);
    m_number->setObjectName("menuNumber");
    m_name = new QPlainTextEdit(this);
    m_name->setObjectName("menuName");
    m_name->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_name->setTabChangesFocus(true);
    const QFontMetrics metrics(m_name->font());
    // Room for two text lines plus 12 pixels.
    m_name->setFixedHeight(metrics.lineSpacing() * 2 + 12);

    auto* form = new QFormLayout;
    form->addRow("Menu Type", m_type);
    form->addRow("Menu Number", m_number);
    form->addRow("Legend / Name", m_name);
    auto* buttons = fw::OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { OnMenuTypeChanged(); });
    connect(m_number, &QComboBox::currentIndexChanged, this, [this] { OnMenuNumberChanged(); });
    connect(m_name, &QPlainTextEdit::textChanged, this, [this] { OnMenuNameChanged(); });

    m_type->setCurrentIndex(0);
    // With items present, index 0 became current when the first item was added, before the signals
    // were connected, so setCurrentIndex(0) emits nothing and the first type must be shown by
    // hand.
    OnMenuTypeChanged();
}

void CMenuNamesDlg::OnMenuTypeChanged()
{
    if (m_type->currentIndex() < 0) return;
    m_names.SelectMenuType(m_type->currentIndex());
    m_showing = true;
    // Clearing and refilling emit currentIndexChanged; m_showing keeps OnMenuNumberChanged out
    // until the list is complete, and it then runs once below.
    m_number->clear();
    for (const std::string& item : m_names.MenuNumberItems())
        m_number->addItem(fw::ToQString(item));
    m_number->setCurrentIndex(m_number->count() > 0 ? 0 : -1);
    m_showing = false;
    OnMenuNumberChanged();
}

void CMenuNamesDlg::OnMenuNumberChanged()
{
    if (m_showing || m_type->currentIndex() < 0) return;
    m_names.SelectMenuNumber(m_number->currentIndex());
    m_showing = true;
    m_name->setPlainText(ToEditText(m_names.Name()));
    m_showing = false;
}

void CMenuNamesDlg::OnMenuNameChanged()
{
    if (m_showing || m_type->currentIndex() < 0) return;
    m_names.SetName(FromEditText(m_name->toPlainText()));
}

} // namespace epanels
