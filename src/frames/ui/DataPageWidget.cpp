/*
 * Shows a CFrameData page as sixteen labelled byte edits and, unless the page is in plain mode, a
 * port group with a multi-select port list and a type box. Push copies the page's labels, byte
 * texts, editable flags, ports and selection into the controls. Store copies the editable bytes,
 * the selected rows and the type back. Each handler stores first, lets the page react, then pushes
 * the result.
 */
#include "frames/ui/DataPageWidget.h"

#include "frames/FramePropertyPages.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

DataPageWidget::DataPageWidget(CFrameData& page, QWidget* parent) : FramePageWidget(parent), m_page(page)
{
    setObjectName("frameDataPage");
    auto* layout = new QHBoxLayout(this);
    auto* bytes = new QGroupBox("System Data Bytes", this);
    auto* grid = new QGridLayout(bytes);
    for (int b = 0; b < 16; ++b) {
        m_labels[static_cast<size_t>(b)] = new QLabel(bytes);
        m_labels[static_cast<size_t>(b)]->setObjectName("byteLabel" + QString::number(b));
        m_bytes[static_cast<size_t>(b)] = HexEdit(bytes, "byteEdit" + QString::number(b));
        // Bytes 0 to 7 fill the first column pair and 8 to 15 the second. For example, byte 9
        // lands in row 1, with its label at column 2 and its edit at column 3.
        grid->addWidget(m_labels[static_cast<size_t>(b)], b % 8, (b / 8) * 2);
        grid->addWidget(m_bytes[static_cast<size_t>(b)], b % 8, (b / 8) * 2 + 1);
    }
    auto* defaults = new QPushButton("Use Defaults", bytes);
    defaults->setObjectName("useDefaultsButton");
    // Row 8 is the first free row under the eight byte rows, and the button spans both column
    // pairs.
    grid->addWidget(defaults, 8, 0, 1, 4);
    layout->addWidget(bytes);

    m_group = new QGroupBox(this);
    m_group->setObjectName("portConfigurationGroup");
    auto* g = new QVBoxLayout(m_group);
    m_portLabel = new QLabel(m_group);
    m_portList = new QListWidget(m_group);
    m_portList->setObjectName("portList");
    m_portList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_typeLabel = new QLabel(m_group);
    m_portType = fw::MakeCombo(m_group, "portTypeCombo");
    g->addWidget(m_portLabel);
    g->addWidget(m_portList);
    g->addWidget(m_typeLabel);
    g->addWidget(m_portType);
    layout->addWidget(m_group);

    connect(defaults, &QPushButton::clicked, this, [this] {
        Store();
        m_page.OnUseDefaults();
        Push();
    });
    connect(m_portList, &QListWidget::itemSelectionChanged, this, [this] {
        // Push selects rows and may refill the list, which emits this signal; the flag keeps that
        // from storing and re-running the handler.
        if (m_loading) return;
        Store();
        m_page.OnPortListChanged();
        Push();
    });
    connect(m_portType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading) return;
        Store();
        m_page.OnPortTypeChanged();
        Push();
    });
}

void DataPageWidget::Load()
{
    // The page prepares itself before its state is shown.
    m_page.OnSetActive();
    Push();
}

void DataPageWidget::Push()
{
    m_loading = true;
    for (int b = 0; b < 16; ++b) {
        const QString label = fw::ToQString(m_page.Labels()[static_cast<size_t>(b)]);
        if (m_labels[static_cast<size_t>(b)]->text() != label) m_labels[static_cast<size_t>(b)]->setText(label);
        m_bytes[static_cast<size_t>(b)]->setText(fw::ToQString(m_page.ByteText(b)));
        m_bytes[static_cast<size_t>(b)]->setEnabled(m_page.IsByteEditable(b));
    }
    const bool packed = m_page.GetMode() != CFrameData::kPlain;
    m_group->setVisible(packed);
    m_group->setTitle(fw::ToQString(m_page.GroupTitle()));
    m_portLabel->setText(fw::ToQString(m_page.PortLabel()));
    m_typeLabel->setText(fw::ToQString(m_page.TypeLabel()));
    // The list is rebuilt only when the item count changes, so the same ports keep their items and
    // only the selection is redone below.
    if (m_portList->count() != static_cast<int>(m_page.PortItems().size())) {
        m_portList->clear();
        m_portList->addItems(fw::ToQStringList(m_page.PortItems()));
    }
    for (int i = 0; i < m_portList->count(); ++i) {
        const auto& selected = m_page.m_selectedPorts;
        // A row is selected when its index is in m_selectedPorts; rows not in it are deselected.
        m_portList->item(i)->setSelected(std::find(selected.begin(), selected.end(), i) != selected.end());
    }
    SetItems(m_portType, m_page.TypeItems(), m_page.m_portType);
    m_loading = false;
}

void DataPageWidget::Store()
{
    // Bytes 0 to 3 are never stored from the edits, and the rest only while the page calls them
    // editable.
    for (int b = 4; b < 16; ++b)
        if (m_page.IsByteEditable(b)) m_page.SetByteText(b, fw::FromQString(m_bytes[static_cast<size_t>(b)]->text()));
    m_page.m_selectedPorts.clear();
    for (int i = 0; i < m_portList->count(); ++i)
        if (m_portList->item(i)->isSelected()) m_page.m_selectedPorts.push_back(i);
    // An empty type box stores -1.
    m_page.m_portType = m_portType->currentIndex();
}

} // namespace frames
