/*
 * Supplies the identity controls shared by the main page widgets over a CFrameMainPage. A subclass
 * calls MakeIdentityEdits, places the edits and creates m_splitCount itself, and then calls
 * ConnectIdentity. LoadIdentity and StoreIdentity copy the identity between the page and the
 * edits, and the subclass calls them from its own Load and Store.
 */
#include "frames/ui/MainPageWidget.h"

#include "frames/FrameMainPages.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

MainPageWidget::MainPageWidget(CFrameMainPage& page, QWidget* parent) : FramePageWidget(parent), m_identity(page) {}

void MainPageWidget::MakeIdentityEdits(int descriptionLength)
{
    m_partNumber = fw::MakeEdit(this, "partNumberEdit");
    fw::SetReadOnly(m_partNumber);
    m_typeCode = fw::MakeEdit(this, "frameTypeEdit");
    fw::SetReadOnly(m_typeCode);
    // The name is limited to CFrameMainPage::kNameLength characters. The part number and type code
    // are read-only, so StoreIdentity never writes them back.
    m_name = fw::MakeEdit(this, "nameEdit", static_cast<int>(CFrameMainPage::kNameLength));
    m_description = fw::MakeEdit(this, "descriptionEdit", descriptionLength);
    m_address = HexEdit(this, "addressEdit");
    m_secondAddress = HexEdit(this, "secondAddressEdit");
}

void MainPageWidget::ConnectIdentity(QPushButton* changeFrame)
{
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_identity.OnNameChanged(fw::FromQString(text)); });
    connect(changeFrame, &QPushButton::clicked, this, [this] { Rework([&] { m_identity.OnChangeFrame(); }); });
}

void MainPageWidget::LoadIdentity()
{
    m_name->setText(fw::ToQString(m_identity.m_name));
    m_description->setText(fw::ToQString(m_identity.m_description));
    m_partNumber->setText(fw::ToQString(m_identity.m_partNumber));
    m_typeCode->setText(QString::number(m_identity.m_typeCode));
    m_address->setText(Hex(m_identity.m_address));
    m_secondAddress->setText(Hex(m_identity.m_secondAddress));
    m_secondAddress->setVisible(m_identity.IsSecondAddressShown());
    // m_splitCount is created by the subclass, so the subclass must create it before LoadIdentity
    // runs.
    m_splitCount->setCurrentIndex(m_identity.m_splitIndex);
}

void MainPageWidget::StoreIdentity()
{
    m_identity.m_name = fw::FromQString(m_name->text());
    m_identity.m_description = fw::FromQString(m_description->text());
    m_identity.m_address = FromHex(m_address);
    m_identity.m_secondAddress = FromHex(m_secondAddress);
}

} // namespace frames
