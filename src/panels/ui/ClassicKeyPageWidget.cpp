#include "panels/ui/ClassicKeyPageWidget.h"

#include "framework/Text.h"
#include "framework/ui/RefusedInput.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "panels/ClassicKeyPage.h"
#include "panels/KeyTypes.h"
#include "util/ui/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace panels {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(fw::Cp1252ToUtf8(text));
}

std::string S(const QString& text)
{
    return fw::Utf8ToCp1252(text.toStdString());
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

void Fill(QComboBox* combo, const std::vector<std::string>& items)
{
    QStringList texts;
    for (const std::string& item : items)
        texts << Q(item);
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    if (current == texts) return;
    combo->clear();
    combo->addItems(texts);
}

QColor Colour(const KeyColour& colour, QPalette::ColorRole role)
{
    if (colour.IsSystem()) return QPalette().color(role);
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

ClassicKeyPageWidget::ClassicKeyPageWidget(CTamselPanel& page, QWidget* parent) : PanelPageWidget(parent), m_page(page)
{
    setObjectName("classicKeyPage");
    auto* layout = new QHBoxLayout(this);

    // Keys and the parked key.
    auto* keyBox = new QVBoxLayout;
    auto* grid = new QGridLayout;
    for (int k = 0; k < CTamselPanel::kKeys; ++k) {
        auto* button = new CColorButton(this);
        button->setObjectName(QString("key%1").arg(k));
        button->setMinimumSize(56, 44);
        m_keys[static_cast<size_t>(k)] = button;
        grid->addWidget(button, k / 4, k % 4);
    }
    keyBox->addLayout(grid);
    auto* parking = new QHBoxLayout;
    parking->addWidget(new QLabel("Parking Position", this));
    m_parked = new CColorButton(this);
    m_parked->setObjectName("parkedKey");
    m_parked->setMinimumSize(56, 44);
    parking->addWidget(m_parked);
    keyBox->addLayout(parking);
    m_copy = new QPushButton("&Copy Menu", this);
    m_copy->setObjectName("copyMenuButton");
    m_paste = new QPushButton("P&aste Menu", this);
    m_paste->setObjectName("pasteMenuButton");
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_copy);
    copyRow->addWidget(m_paste);
    keyBox->addLayout(copyRow);
    layout->addLayout(keyBox);

    // Panel and key controls.
    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const char* label, QWidget* widget) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(widget, row++, 1);
    };
    m_name = new QLineEdit(this);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(16);
    add("Name", m_name);
    m_description = new QLineEdit(this);
    m_description->setObjectName("descriptionEdit");
    m_description->setMaxLength(32);
    add("Description", m_description);
    m_address = new QLineEdit(this);
    m_address->setObjectName("addressEdit");
    m_address->setMaxLength(2);
    m_address->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), m_address));
    fw::BeepOnRefusedInput(m_address);
    add("Hemlin Address (Hex.)", m_address);
    m_useEthernet = new QCheckBox("Use Ethernet", this);
    m_useEthernet->setObjectName("useEthernetCheck");
    form->addWidget(m_useEthernet, row++, 1);
    m_ip = new QLineEdit(this);
    m_ip->setObjectName("ipAddressEdit");
    add("IP Address", m_ip);
    const bool ethernet = m_page.eVariant != 0;
    m_useEthernet->setVisible(ethernet);
    m_ip->setVisible(ethernet);
    form->itemAtPosition(row - 1, 0)->widget()->setVisible(ethernet);

    m_configureMenu = Combo(this, "configureMenuCombo");
    add("Configure Menu", m_configureMenu);
    m_type = Combo(this, "keyTypeCombo");
    for (int r = 0; r < kKeyTypeRows; ++r)
        m_type->addItem(Q(KeyTypeTable(r).name));
    add("Key Type", m_type);
    auto* values = new QVBoxLayout;
    m_sources = Combo(this, "sourceCombo");
    m_destinations = Combo(this, "destinationCombo");
    m_levels = Combo(this, "levelCombo");
    m_locks = Combo(this, "lockCombo");
    m_menus = Combo(this, "menuCombo");
    m_salvos = Combo(this, "salvoCombo");
    for (QComboBox* combo : {m_sources, m_destinations, m_levels, m_locks, m_menus, m_salvos})
        values->addWidget(combo);
    auto* numberRow = new QHBoxLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName("numberEdit");
    m_number->setMaxLength(4);
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), m_number));
    fw::BeepOnRefusedInput(m_number);
    m_decimal = new QLabel("Decimal", this);
    numberRow->addWidget(m_number);
    numberRow->addWidget(m_decimal);
    values->addLayout(numberRow);
    form->addWidget(new QLabel("Value", this), row, 0);
    form->addLayout(values, row++, 1);
    m_legend = new QPlainTextEdit(this);
    m_legend->setObjectName("legendEdit");
    m_legend->setTabChangesFocus(true);
    m_legend->setMaximumHeight(48);
    add("Legend", m_legend);
    m_changedByMenu = new QCheckBox("Key changed by Menu", this);
    m_changedByMenu->setObjectName("keyChangedByMenuCheck");
    form->addWidget(m_changedByMenu, row++, 1);
    m_autoLegend = new QCheckBox("Auto Legend", this);
    m_autoLegend->setObjectName("autoLegendCheck");
    form->addWidget(m_autoLegend, row++, 1);

    auto* defaults = new QGroupBox("Default Parameters", this);
    auto* defaultsLayout = new QGridLayout(defaults);
    m_subPanel = Combo(defaults, "subPanelCombo");
    for (int s = 1; s <= 8; ++s)
        m_subPanel->addItem(QString("Sub-panel %1").arg(s));
    m_defaultDestination = Combo(defaults, "defaultDestinationCombo");
    m_defaultLevels = new QListWidget(defaults);
    m_defaultLevels->setObjectName("defaultLevelsList");
    m_defaultLevels->setSelectionMode(QAbstractItemView::MultiSelection);
    defaultsLayout->addWidget(new QLabel("Sub-Panel", defaults), 0, 0);
    defaultsLayout->addWidget(m_subPanel, 0, 1);
    defaultsLayout->addWidget(new QLabel("Destination", defaults), 1, 0);
    defaultsLayout->addWidget(m_defaultDestination, 1, 1);
    defaultsLayout->addWidget(new QLabel("Levels", defaults), 2, 0);
    defaultsLayout->addWidget(m_defaultLevels, 2, 1);
    form->addWidget(defaults, row++, 0, 1, 2);
    layout->addLayout(form);

    // Events.
    for (int k = 0; k < CTamselPanel::kKeys; ++k) {
        CColorButton* button = m_keys[static_cast<size_t>(k)];
        connect(button, &CColorButton::keySetFocus, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnKeySetFocus(KeyOf(b)); }); });
        connect(button, &CColorButton::keyPressed, this,
                [this](CColorButton* b, int code) { Handle([&] { m_page.OnKeyPressed(KeyOf(b), code); }); });
        connect(button, &CColorButton::middlePressed, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnMiddlePressed(KeyOf(b)); }); });
        connect(button, &CColorButton::rightPressed, this,
                [this](CColorButton* b) { Handle([&] { m_page.OnRightPressed(KeyOf(b)); }); });
    }
    connect(m_type, &QComboBox::activated, this, [this](int r) { Handle([&] { m_page.OnKeyTypeChanged(r); }); });
    const std::pair<QComboBox*, ValueControl> valueCombos[] = {
        {m_sources, ValueControl::Source}, {m_destinations, ValueControl::Destination},
        {m_levels, ValueControl::Level},   {m_locks, ValueControl::Lock},
        {m_menus, ValueControl::Menu},     {m_salvos, ValueControl::Salvo}};
    for (auto [combo, control] : valueCombos)
        connect(combo, &QComboBox::activated, this,
                [this, control](int item) { Handle([&] { m_page.OnKeyValueChanged(control, item); }); });
    connect(m_number, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnNumberChanged(S(text)); }); });
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { Handle([&] { m_page.OnAddressChanged(S(text)); }); });
    connect(m_legend, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading) return;
        // The record keeps line breaks as CR LF.
        Handle([&] { m_page.OnLegendChanged(fw::ToCrLf(S(m_legend->toPlainText()))); });
    });
    connect(m_configureMenu, &QComboBox::activated, this,
            [this](int menu) { Handle([&] { m_page.OnShownMenuChanged(menu); }); });
    connect(m_subPanel, &QComboBox::activated, this, [this](int s) { Handle([&] { m_page.OnSubPanelChanged(s); }); });
    connect(m_changedByMenu, &QCheckBox::clicked, this,
            [this](bool checked) { Handle([&] { m_page.OnKeyChangedByMenu(checked); }); });
    connect(m_copy, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnCopyKeypad(); }); });
    connect(m_paste, &QPushButton::clicked, this, [this] { Handle([&] { m_page.OnPasteKeypad(); }); });
    connect(m_useEthernet, &QCheckBox::clicked, this,
            [this](bool checked) { Handle([&] { m_page.OnUseEthernet(checked); }); });
}

int ClassicKeyPageWidget::KeyOf(CColorButton* button) const
{
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == button) return static_cast<int>(k);
    return -2;
}

QComboBox* ClassicKeyPageWidget::ValueCombo(ValueControl control) const
{
    switch (control) {
    case ValueControl::Source:
        return m_sources;
    case ValueControl::Destination:
        return m_destinations;
    case ValueControl::Level:
        return m_levels;
    case ValueControl::Lock:
        return m_locks;
    case ValueControl::Menu:
        return m_menus;
    case ValueControl::Salvo:
        return m_salvos;
    default:
        return nullptr;
    }
}

void ClassicKeyPageWidget::Handle(const std::function<void()>& action)
{
    if (m_loading) return;
    Store();
    action();
    Load();
    OpenRequestedList();
}

// The window opens a requested list in place rather than moving it under the key; once open, nothing stays
// "moved", so the next request opens it again.
void ClassicKeyPageWidget::OpenRequestedList()
{
    QComboBox* combo = nullptr;
    if (m_page.typeDropped)
        combo = m_type;
    else if (m_page.droppedValue != ValueControl::None)
        combo = ValueCombo(m_page.droppedValue);
    else if (m_page.openedList != ValueControl::None)
        combo = ValueCombo(m_page.openedList);
    if (m_page.focusedControl == ValueControl::Number && m_number->isVisible()) m_number->setFocus();
    if (m_page.ipFocused && m_ip->isVisible()) m_ip->setFocus();
    m_page.openedList = m_page.focusedControl = ValueControl::None;
    m_page.ipFocused = false;
    m_page.RestoreDroppedCombo();
    if (combo && combo->isVisible()) {
        combo->setFocus();
        combo->showPopup();
    }
}

void ClassicKeyPageWidget::ShowButton(CColorButton* button, int key)
{
    const KeyButton& entry =
        key == CTamselPanel::kParkedKey ? m_page.parkedKey : m_page.keyButtons[static_cast<size_t>(key)];
    button->SetBkColor(Colour(entry.background, QPalette::Button));
    button->SetTextColor(Colour(entry.text, QPalette::ButtonText));
    button->SetText(entry.caption);
    button->SetPushedState(entry.pushed ? 1 : 0);
    button->m_keyFunction = entry.keyType;
    button->m_keyNumber = entry.keyIndex;
    button->update();
}

void ClassicKeyPageWidget::Load()
{
    m_loading = true;
    for (int k = 0; k < CTamselPanel::kKeys; ++k)
        ShowButton(m_keys[static_cast<size_t>(k)], k);
    ShowButton(m_parked, CTamselPanel::kParkedKey);

    if (m_name->text() != Q(m_page.name)) m_name->setText(Q(m_page.name));
    if (m_description->text() != Q(m_page.description)) m_description->setText(Q(m_page.description));
    const QString address = m_page.hemlinAddress < 0 ? QString() : QString::number(m_page.hemlinAddress, 16).toUpper();
    if (m_address->text().toInt(nullptr, 16) != m_page.hemlinAddress ||
        m_address->text().isEmpty() != address.isEmpty())
        m_address->setText(address);
    m_useEthernet->setChecked(m_page.useEthernet);
    m_useEthernet->setEnabled(m_page.eVariant == 0);
    m_ip->setEnabled(m_page.ipEditEnabled);
    if (m_ip->text() != Q(m_page.ipText)) m_ip->setText(Q(m_page.ipText));

    Fill(m_sources, m_page.Items(ValueControl::Source));
    Fill(m_destinations, m_page.Items(ValueControl::Destination));
    Fill(m_levels, m_page.Items(ValueControl::Level));
    Fill(m_locks, m_page.Items(ValueControl::Lock));
    Fill(m_menus, m_page.menuItems);
    Fill(m_salvos, m_page.Items(ValueControl::Salvo));
    Fill(m_configureMenu, m_page.configureMenuItems);
    m_configureMenu->setCurrentIndex(m_page.shownMenu);

    m_type->setCurrentIndex(m_page.typeSelection);
    for (QComboBox* combo : {m_sources, m_destinations, m_levels, m_locks, m_menus, m_salvos})
        combo->setVisible(false);
    m_number->setVisible(m_page.shownControl == ValueControl::Number);
    m_decimal->setVisible(m_page.shownControl == ValueControl::Number);
    if (m_page.shownControl == ValueControl::Number && m_number->text() != Q(m_page.numberText))
        m_number->setText(Q(m_page.numberText));
    if (QComboBox* combo = ValueCombo(m_page.shownControl)) {
        combo->setVisible(true);
        combo->setCurrentIndex(m_page.valueSelection);
    }
    const QString legend = Q(fw::FromCrLf(m_page.legendText));
    if (m_legend->toPlainText() != legend) m_legend->setPlainText(legend);
    m_changedByMenu->setChecked(m_page.keyChangedByMenuChecked);
    m_changedByMenu->setEnabled(m_page.keyChangedByMenuEnabled);
    m_autoLegend->setChecked(m_page.autoLegend);
    m_paste->setEnabled(m_page.pasteEnabled);

    m_subPanel->setCurrentIndex(m_page.subPanelIndex);
    Fill(m_defaultDestination, m_page.Items(ValueControl::Destination));
    m_defaultDestination->setCurrentIndex(m_page.destinationSelection);
    const std::vector<std::string>& levels = m_page.Items(ValueControl::Level);
    if (m_defaultLevels->count() != static_cast<int>(levels.size())) {
        m_defaultLevels->clear();
        for (const std::string& level : levels)
            m_defaultLevels->addItem(Q(level));
    }
    for (int i = 0; i < m_defaultLevels->count(); ++i)
        m_defaultLevels->item(i)->setSelected((m_page.levelMask >> m_page.LevelNumbers()[static_cast<size_t>(i)]) & 1);
    if (m_page.currentKey >= 0 && !m_keys[static_cast<size_t>(m_page.currentKey)]->hasFocus() && isVisible())
        m_keys[static_cast<size_t>(m_page.currentKey)]->setFocus();
    m_loading = false;
}

void ClassicKeyPageWidget::Store()
{
    m_page.name = S(m_name->text());
    m_page.description = S(m_description->text());
    m_page.OnAddressChanged(S(m_address->text()));
    if (m_page.ipEditEnabled) m_page.ipText = S(m_ip->text());
    m_page.autoLegend = m_autoLegend->isChecked();
    // A default destination the list cannot show stays as it is.
    if (m_defaultDestination->currentIndex() >= 0) m_page.destinationSelection = m_defaultDestination->currentIndex();
    int mask = 0;
    for (int i = 0; i < m_defaultLevels->count(); ++i)
        if (m_defaultLevels->item(i)->isSelected()) mask |= 1 << m_page.LevelNumbers()[static_cast<size_t>(i)];
    // Levels the list cannot show (not in use) keep their bits.
    int shown = 0;
    for (int n : m_page.LevelNumbers())
        shown |= 1 << n;
    m_page.levelMask = (m_page.levelMask & ~shown) | mask;
}

} // namespace panels
