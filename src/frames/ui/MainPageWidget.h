#pragma once
// What the two main page widgets share: the identity edits (part number, type, name, description, the two
// addresses) over the page's identity, and the name and "Change Frame" answers.

#include "frames/ui/FramePageWidgets.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace frames {
class CFrameMainPage;
}

namespace frames {

class MainPageWidget : public FramePageWidget
{
    Q_OBJECT
protected:
    MainPageWidget(CFrameMainPage& page, QWidget* parent);

    // Makes the identity edits; descriptionLength 0: the description is not limited.
    void MakeIdentityEdits(int descriptionLength);
    // The name typed in goes to the page at once; "Change Frame" reworks the page.
    void ConnectIdentity(QPushButton* changeFrame);
    // The identity and the split choice from the page, and the identity back into it.
    void LoadIdentity();
    void StoreIdentity();

    QLineEdit *m_name = nullptr, *m_description = nullptr, *m_partNumber = nullptr, *m_typeCode = nullptr;
    QLineEdit *m_address = nullptr, *m_secondAddress = nullptr;
    QComboBox* m_splitCount = nullptr;

private:
    CFrameMainPage& m_identity;
};

} // namespace frames
