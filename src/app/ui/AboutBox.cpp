/*
 * Builds the About dialog and the start-up splash window. Both take the same splash picture, the
 * file version from GetProgramFileVersion and kBuildNumber. The dialog stacks the picture, a grid
 * of caption and value labels, and an OK button. Its accessors return the label texts as shown.
 * The splash window is sized to the picture and paints only the picture, keeping the version and
 * build as strings.
 */
#include "app/ui/AboutBox.h"

#include "app/ui/AppText.h"
#include "app/ui/Pictures.h"
#include "framework/Version.h"
#include "util/ui/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace fw;
using namespace util;

namespace app {

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("About Daventor"));
    setObjectName(QStringLiteral("aboutBox"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("pictureLabel"));
    picture->setPixmap(app::MakeSplashPicture());

    m_version = new QLabel(app::ToUi(GetProgramFileVersion()), this);
    m_version->setObjectName(QStringLiteral("versionLabel"));
    m_build = new QLabel(QString::fromLatin1(kBuildNumber), this);
    m_build->setObjectName(QStringLiteral("buildLabel"));
    // The notice falls back to kDefaultLegalNotice when the version table has no "LegalCopyright"
    // key.
    m_legal = new QLabel(app::ToUi(GetVersionInfoString("LegalCopyright", kDefaultLegalNotice)), this);
    m_legal->setObjectName(QStringLiteral("legalLabel"));

    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(QStringLiteral("Version "), this), 0, 0);
    texts->addWidget(m_version, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("Build "), this), 1, 0);
    texts->addWidget(m_build, 1, 1);
    // The legal notice spans both columns. Column 1 stretches, so the value labels take any extra
    // width.
    texts->addWidget(m_legal, 2, 0, 1, 2);
    texts->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(texts);
    layout->addWidget(buttons);
    // A fixed-size constraint sizes the dialog to the layout's size hint and keeps it from being
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutBox::VersionText() const
{
    return m_version->text();
}
QString CAboutBox::BuildText() const
{
    return m_build->text();
}
QString CAboutBox::LegalText() const
{
    return m_legal->text();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_version(app::ToUi(GetProgramFileVersion())), m_build(QString::fromLatin1(kBuildNumber)),
      m_picture(app::MakeSplashPicture())
{
    setObjectName(QStringLiteral("splashWindow"));
    // The picture covers the whole widget because the widget is sized to it next. That lets Qt
    // skip erasing the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(m_picture.size());
    // Centred over the main window when there is one, else on the screen.
    QRect over = parent ? parent->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    // For example, over a frame at (0,0) sized 800x600, the centre is (399,299). A 400x300 splash
    // has its centre at (199,149), so it moves to (200,150).
    if (over.isValid()) move(over.center() - rect().center());
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace app
