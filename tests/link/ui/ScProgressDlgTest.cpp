// The progress window: abort rules, Escape, texts, and port notices arriving on the window's thread.
#include "link/ui/ScProgressDlg.h"
#include "framework/Services.h"
#include "link/controller/ScInterface.h"
#include "link/ui/PortNotifier.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using namespace frames;
using namespace fw;
using namespace links;

// An abort counts at most once for each EnableAbort(true). The accepted click disables the button,
// and enabling again clears the flag.
TEST(ScProgressDlg, AbortOnlyWhileAllowedAndOnlyOnce)
{
    CScProgressDlg window;
    window.Show();
    // ASSERT stops the test here, so a missing button is never dereferenced below.
    auto* abort = window.findChild<QPushButton*>("abortButton");
    ASSERT_NE(abort, nullptr);
    EXPECT_FALSE(abort->isEnabled());

    // Not allowed: neither the button nor Escape aborts.
    window.OnAbort();
    // Escape is delivered straight to the window with sendEvent, the same key event Qt would send
    // for a real key press.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.IsAborted());
    EXPECT_TRUE(window.isVisible()); // Escape never closes it

    window.EnableAbort(true);
    EXPECT_TRUE(abort->isEnabled());
    abort->click();
    EXPECT_TRUE(window.IsAborted());
    EXPECT_FALSE(abort->isEnabled());

    window.EnableAbort(true); // the next transfer starts clean
    EXPECT_FALSE(window.IsAborted());
    // Once abort is allowed, Escape aborts just as the button does.
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.IsAborted());
    window.Hide();
    EXPECT_FALSE(window.isVisible());
}

TEST(ScProgressDlg, TextsAndBarReachTheControls)
{
    CScProgressDlg window;
    // Caption and detail take a printf-style format followed by its arguments.
    window.SetCaptionText("Activating Setup '%s'", "SITE");
    window.SetDetailText("Setup File Size: %dKb", 12);
    window.SetFooterString("footer");
    // 135 is past the top of the bar, and the bar shows 100. SetProgressPos therefore keeps the
    // value within the bar's range.
    window.SetProgressPos(135);
    EXPECT_EQ(window.findChild<QLabel*>("stageText")->text(), "Activating Setup 'SITE'");
    EXPECT_EQ(window.findChild<QLabel*>("detailText")->text(), "Setup File Size: 12Kb");
    EXPECT_EQ(window.findChild<QLabel*>("footerText")->text(), "footer");
    EXPECT_EQ(window.findChild<QProgressBar*>("progressBar")->value(), 100);

    // A 600-character caption comes out as 511 characters, so captions are cut to that length.
    window.SetCaptionString(std::string(600, 'x'));
    EXPECT_EQ(window.findChild<QLabel*>("stageText")->text().size(), 511);
}

TEST(ScProgressDlg, AbortStaysWithinReachUnderAModalWindow)
{
    QDialog manager;
    manager.setModal(true);
    manager.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &manager);
    CScProgressDlg window;
    // Show makes this window the active modal one above the manager, and Hide hands modality back
    // to the manager.
    window.Show();
    // The modal manager would otherwise swallow every click meant for Abort.
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    window.Hide();
    EXPECT_EQ(QApplication::activeModalWidget(), &manager);
}

TEST(ScProgressDlg, LinksMakeWindowsOnceInstalled)
{
    // The program's services make the window; without them links run windowless.
    fw::ProgressWindows windows;
    // The controller factory makes a real progress window. ExchangeProgressWindows installs the
    // factory and returns the previous one, which is put back afterwards so later tests see the
    // old state.
    windows.controller = [] { return std::make_unique<CScProgressDlg>(); };
    const fw::ProgressWindows* previous = fw::ExchangeProgressWindows(&windows);
    {
        // The inner scope destroys the link before the local factory is uninstalled.
        CScInterface link;
        EXPECT_NE(dynamic_cast<CScProgressDlg*>(&link.GetProgress()), nullptr);
    }
    fw::ExchangeProgressWindows(previous);
    // This link is created after the previous services are restored, and its progress object is
    // not a CScProgressDlg.
    CScInterface headless;
    EXPECT_EQ(dynamic_cast<CScProgressDlg*>(&headless.GetProgress()), nullptr);
}

TEST(PortNotifier, NoticesArriveOnTheWindowThread)
{
    CPortNotifier notifier;
    std::vector<std::tuple<unsigned, unsigned, int>> seen;
    QObject::connect(&notifier, &CPortNotifier::portMessage, [&](unsigned m, unsigned w, int l) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        seen.emplace_back(m, w, l);
    });
    PortNotify notify = notifier.Callback();
    // notify is called from a second thread; join ensures the call has returned before the check
    // that follows.
    std::thread([&] { notify(kPortLineEnd, 13, 5); }).join();
    EXPECT_TRUE(seen.empty()); // queued, not called on the port's thread
    QElapsedTimer timer;
    timer.start();
    // Pumps events for at most one second, until the queued notice is delivered.
    while (seen.empty() && timer.elapsed() < 1000)
        QApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_tuple(kPortLineEnd, 13u, 5));
}
