#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace app {

// "About Daventor": the program's file version, its build and the legal notice.
class CAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);

    QString VersionText() const;
    QString BuildText() const;
    QString LegalText() const;

private:
    QLabel* m_version;
    QLabel* m_build;
    QLabel* m_legal;
};

// The window shown over the main window while the program starts: the picture, with the version and build kept
// for whoever asks (the picture does not show them).
class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CSplashWnd(QWidget* parent = nullptr);
    QString Version() const { return m_version; }
    QString Build() const { return m_build; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_version;
    QString m_build;
    QPixmap m_picture;
};

} // namespace app
