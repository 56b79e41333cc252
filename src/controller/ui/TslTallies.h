/*
 * Declares the Tallies dialog. It edits two `UmdTallyDefinition` objects held by reference and
 * keeps copies of them from opening so that Cancel can restore them.
 */
#pragma once
// "Tallies": when the two tally lights of one UMD display are lit, with the logic explained as it is edited.

#include "controller/UmdDefinitions.h"

#include <QDialog>

namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace controller {

class CTslTallies : public QDialog
{
    Q_OBJECT
public:
    CTslTallies(model::CDaventorDoc& doc, UmdTallyDefinition& a, UmdTallyDefinition& b, bool rightDisplay,
                QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    // The widgets of one definition. The dialog keeps one set for A and one for B.
    struct Controls
    {
        QCheckBox* use = nullptr;
        QCheckBox* left = nullptr;
        QCheckBox* right = nullptr;
        QComboBox* destination = nullptr;
        QComboBox* level = nullptr;
        QLineEdit* checkList = nullptr;
    };
    QWidget* BuildDefinition(const char* suffix, Controls& controls);
    void Show(const UmdTallyDefinition& definition, Controls& controls);
    TallyChoice Choice(const Controls& controls) const;
    void Store(UmdTallyDefinition& definition, const Controls& controls) const;
    void Refresh();

    // `m_a` and `m_b` refer to the caller's definitions, which must outlive the dialog because the
    // Use handlers and `accept` write into them.
    UmdTallyDefinition& m_a;
    UmdTallyDefinition& m_b;
    UmdTallyDefinition m_openedA, m_openedB;
    // When true, the Left and Right boxes map to bits 2–3 of `lights` instead of bits 0–1.
    bool m_rightDisplay;
    UmdNames m_names;
    Controls m_controlsA, m_controlsB;
    QPlainTextEdit* m_explanation;
};

} // namespace controller
