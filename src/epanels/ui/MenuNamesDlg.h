#pragma once
// "Menu Names": names the primary and secondary menus of an LCD panel. It edits copies of the names; after OK the
// caller copies them into its working record (CopyNamesToPanel), after Cancel nothing changes.

#include "epanels/LcdMenus.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace epanels {

class CMenuNamesDlg : public QDialog
{
public:
    CMenuNamesDlg(int primaryMenuCount, int secondaryMenuCount, const model::CPanel& workingPanel,
                  QWidget* parent = nullptr);

    void CopyNamesToPanel(model::CPanel& panel) const { m_names.CopyNamesToPanel(panel); }
    const epanels::CMenuNames& Names() const { return m_names; }

private:
    void OnMenuTypeChanged();
    void OnMenuNumberChanged();
    void OnMenuNameChanged();

    epanels::CMenuNames m_names;
    QComboBox* m_type = nullptr;
    QComboBox* m_number = nullptr;
    QPlainTextEdit* m_name = nullptr;
    bool m_showing = false;
};

} // namespace epanels
