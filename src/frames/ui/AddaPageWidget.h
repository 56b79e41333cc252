#pragma once
// The advanced audio properties page: converter settings, monitors and the exception list.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CAddaPro;

class AddaPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    AddaPageWidget(CAddaPro& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CAddaPro& m_page;
    std::array<QComboBox*, 6> m_settings;
    std::array<QComboBox*, 5> m_monitors;
    QCheckBox *m_clickFree, *m_resetShuffle, *m_advanced;
    QWidget *m_advancedArea, *m_editor, *m_inputRow, *m_outputRow;
    QTreeWidget* m_list;
    QPushButton* m_delete;
    QComboBox *m_type, *m_value;
    QLineEdit *m_inFirst, *m_inLast, *m_outFirst, *m_outLast;
    bool m_loading = false;
};
