// The Qt message box and file dialog behind the prompt seams.
#include "framework/ui/QtFileChooser.h"
#include "framework/ui/QtPrompter.h"
#include "framework/ui/QtText.h"

#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

using namespace fw;

namespace {

// Runs each action on the next modal window that opens, in order, from inside its event loop.
class ModalDriver
{
public:
    // Holds the actions in order and polls every 5 ms for the active modal window. A QTimer fires
    // only while an event loop runs, so each action runs inside the dialog's own modal loop or a
    // processEvents call, on the interface thread. The driver must be built before the call that
    // opens the dialog.
    explicit ModalDriver(std::deque<std::function<void(QWidget*)>> actions) : m_actions(std::move(actions))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Between dialogs there is no modal window, so those ticks do nothing.
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog re-opened in a loop may sit at the address of the one before; mark each one handled.
            if (!modal || modal->property("daventorDriven").toBool() || m_actions.empty()) return;
            // Without the mark, every 5 ms tick while the same dialog stays open would spend
            // another action on it.
            modal->setProperty("daventorDriven", true);
            // The action is taken off the queue before it runs. If it starts a nested event loop,
            // ticks inside that loop then see the next action, not this one again.
            auto action = std::move(m_actions.front());
            m_actions.pop_front();
            action(modal);
        });
        // Polling starts at once, so a dialog opened right after construction is picked up on the
        // first tick after its loop starts.
        m_timer.start(5);
    }
    // Leftover actions mean fewer modal windows opened than were scripted. Tests scope each driver
    // to the calls it covers, so the check runs at the end of that scope.
    ~ModalDriver() { EXPECT_TRUE(m_actions.empty()) << m_actions.size() << " modal windows never opened"; }

private:
    // QTimer cannot be copied, so neither can the driver. The timer's lambda captures `this`, and
    // that object must stay put.
    QTimer m_timer;
    std::deque<std::function<void(QWidget*)>> m_actions;
};

} // namespace

// Program strings are read as Windows-1252, so 0xE9 is é and 0x80 is €. Going back, a character
// outside the code page becomes '?'. Paths take the UTF-8 route instead, so a non-ASCII file name
// keeps its bytes.
TEST(QtText, ConvertsWindows1252BothWays)
{
    EXPECT_EQ(fw::ToQString("Caf\xE9 \x80"), QString::fromUtf8("Café €"));
    EXPECT_EQ(fw::FromQString(QString::fromUtf8("Café € 一")), "Caf\xE9 \x80 ?");
    EXPECT_EQ(fw::PathFromQString(fw::PathToQString("/tmp/é")), "/tmp/é"); // paths stay UTF-8
}

TEST(QtPrompter, BoxCarriesCaptionTextButtonsAndIcon)
{
    using B = QMessageBox;
    struct Case
    {
        fw::Buttons buttons;
        fw::Icon icon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton first;
        QMessageBox::Icon qtIcon;
    };
    // Each row is one fw button set and icon, with the Qt buttons, the default button and the Qt
    // icon expected for it. Icon::Error is shown as Critical.
    const Case cases[] = {
        {fw::Buttons::Ok, fw::Icon::None, B::Ok, B::Ok, B::NoIcon},
        {fw::Buttons::OkCancel, fw::Icon::Information, B::Ok | B::Cancel, B::Ok, B::Information},
        {fw::Buttons::YesNo, fw::Icon::Question, B::Yes | B::No, B::Yes, B::Question},
        {fw::Buttons::YesNoCancel, fw::Icon::Warning, B::Yes | B::No | B::Cancel, B::Yes, B::Warning},
        {fw::Buttons::RetryCancel, fw::Icon::Error, B::Retry | B::Cancel, B::Retry, B::Critical},
        {fw::Buttons::AbortRetryIgnore, fw::Icon::Error, B::Abort | B::Retry | B::Ignore, B::Abort, B::Critical},
    };
    for (const Case& c : cases) {
        // The text holds markup and a raw 0x80 byte. The box must show the markup literally as
        // plain text and turn the byte into €.
        auto box = fw::QtPrompter::CreateBox("Save changes to <b>\x80.klw</b>?\nNow", c.buttons, c.icon);
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(fw::kPromptCaption));
        EXPECT_EQ(box->text(), QString::fromUtf8("Save changes to <b>€.klw</b>?\nNow"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), c.qtButtons);
        // The default is the first button of the set. Both sides are cast to QAbstractButton
        // because defaultButton and button return different pointer types.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.first));
        EXPECT_EQ(box->icon(), c.qtIcon);
    }
}

// Ask blocks in the box's modal loop, and the driver clicks from inside that loop.
TEST(QtPrompter, AskReturnsTheClickedButton)
{
    fw::QtPrompter prompter;
    {
        ModalDriver driver({[](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::No)->click();
        }});
        EXPECT_EQ(prompter.Ask("Save?", fw::Buttons::YesNoCancel, fw::Icon::Question), fw::Answer::No);
    }
    {
        // Closing the box without a button returns Cancel, even for a Retry/Cancel set.
        ModalDriver driver({[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        // Closed without a button: the cautious answer.
        EXPECT_EQ(prompter.Ask("Retry?", fw::Buttons::RetryCancel, fw::Icon::Warning), fw::Answer::Cancel);
    }
}

// The worker blocks in Ask while the main thread keeps pumping events. That pumping delivers the
// prompter's request to the interface thread and drives the driver's timer.
TEST(QtPrompter, AQuestionFromAWorkerThreadIsShownOnTheInterfaceThread)
{
    fw::QtPrompter prompter;
    ModalDriver driver({[](QWidget* w) {
        // The box must belong to the application's thread, not the worker's.
        EXPECT_EQ(w->thread(), QApplication::instance()->thread());
        static_cast<QMessageBox*>(w)->button(QMessageBox::Retry)->click();
    }});
    // Atomic because the worker writes it and the main loop reads it. `answer` is plain: it is
    // read only after join, which orders the two.
    std::atomic<bool> done = false;
    // The starting value is not the expected Retry, so an answer that never arrives fails the
    // check.
    fw::Answer answer = fw::Answer::Ok;
    std::thread worker([&] {
        answer = prompter.Ask("Port busy", fw::Buttons::RetryCancel, fw::Icon::Warning);
        done = true;
    });
    // Pumps in 10 ms slices until the worker's Ask returns.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, fw::Answer::Retry);
}

TEST(QtFileChooser, ParsesTheProgramsFilterForm)
{
    // The filter is description|patterns pairs. "*.*" becomes "*", patterns split by ';' are
    // listed space-separated in brackets, and a bracket already in the description is replaced by
    // the patterns part. The trailing "||" is optional, and an empty filter gives no entries.
    const std::pair<std::string, QStringList> cases[] = {
        {"Config Files (*.klw)|*.klw|All Files (*.*)|*.*||", {"Config Files (*.klw)", "All Files (*)"}},
        {"Hex Files|*.hex;*.h86||", {"Hex Files (*.hex *.h86)"}},
        {"Old (*.txt)|*.lst||", {"Old (*.lst)"}}, // the patterns part wins over the description's bracket
        {"Caf\xE9 (*.c)|*.c", {QString::fromUtf8("Café (*.c)")}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(fw::QtFileChooser::ParseFilter(filter), expected) << filter;
}

TEST(QtFileChooser, AddsTheDefaultExtensionOnlyToANameWithout)
{
    // An extension is added only when the last name has none. A dot in a folder name does not
    // count, a different extension is kept, and an empty default extension adds nothing.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/a/Site", "klw", "/a/Site.klw"},
        {"/a/Site.klw", "klw", "/a/Site.klw"},
        {"/a/Site.old", "klw", "/a/Site.old"},
        {"/a.b/Site", "klw", "/a.b/Site.klw"},
        {"/a/Site", "", "/a/Site"},
    };
    for (const auto& [path, ext, expected] : cases)
        EXPECT_EQ(fw::QtFileChooser::AddDefaultExtension(path, ext), expected);
}

TEST(QtFileChooser, ConfiguresTheDialogFromTheRequest)
{
    daventor_test::TempDir dir;
    fw::FileRequest r;
    r.save = true;
    r.title = "Save Config";
    r.defaultExtension = "klw";
    r.initialName = "Studio";
    r.initialFolder = dir.Path().string();
    r.filter = "Config Files (*.klw)|*.klw|All Files (*.*)|*.*||";
    QFileDialog save;
    // Configure copies the request's mode, title, suffix, filters and folder onto a dialog the
    // caller owns, so it can be tested without showing anything.
    fw::QtFileChooser::Configure(save, r);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.windowTitle(), "Save Config");
    EXPECT_EQ(save.defaultSuffix(), "klw");
    EXPECT_EQ(save.nameFilters(), QStringList({"Config Files (*.klw)", "All Files (*)"}));
    EXPECT_EQ(save.directory().absolutePath(), QString::fromStdString(dir.Path().string()));
    // Qt's own replace question is off even here. The chooser asks through the prompter instead,
    // as the replace test below shows.
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));

    fw::FileRequest o;
    o.fileMustExist = true;
    QFileDialog open;
    // A default request opens a file rather than saving one.
    fw::QtFileChooser::Configure(open, o);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    o.multiSelect = true;
    // Configuring the same dialog again switches the file mode, so Configure sets the mode each
    // time and does not just add to it.
    fw::QtFileChooser::Configure(open, o);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFiles);
}

TEST(QtFileChooser, EveryDialogOpensInARealFolder)
{
    // A folder of another system, or none, must not leave the dialog wherever the toolkit's last one was (the
    // root, after a missing folder): it opens in the home folder. A proposed name whose folder is missing keeps
    // its name.
    daventor_test::ProfileSandbox sandbox;
    const QString home = QString::fromStdString(sandbox.Home().string());
    fw::FileRequest windows;
    windows.save = true;
    // A Windows-form folder does not exist on this system.
    windows.initialFolder = "C:\\Helmor\\Halvicon";
    windows.initialName = "Pellorn.ini";
    fw::FileRequest none;
    none.save = true;
    none.initialName = "Nametable.tosk";
    fw::FileRequest missing;
    missing.save = true;
    missing.initialName = "/no/such/folder/Site.klw";
    // Each request must start in the sandbox home with only the file-name part of its proposed
    // name selected.
    for (const fw::FileRequest* request : {&windows, &none, &missing}) {
        QFileDialog dialog;
        fw::QtFileChooser::Configure(dialog, *request);
        EXPECT_EQ(dialog.directory().absolutePath(), home) << request->initialName;
        const QString name = QFileInfo(QString::fromStdString(request->initialName)).fileName();
        // value(0) gives an empty string when nothing is selected, so a missing selection fails
        // the comparison instead of indexing past the end.
        EXPECT_EQ(dialog.selectedFiles().value(0), home + "/" + name);
    }
    fw::QtFileChooser chooser;
    ModalDriver driver({[&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), home);
        dialog->reject();
    }});
    // A rejected folder dialog gives no value.
    EXPECT_EQ(chooser.ChooseFolder("", "c:\\temp"), std::nullopt);
}

TEST(QtFileChooser, SaveAsksBeforeReplacingAndReturnsToTheDialogOnNo)
{
    daventor_test::TempDir dir;
    dir.Write("Site.klw", "old");
    daventor_test::ScriptedPrompter prompts;
    // The prompter is scripted to answer No to the replace question, whose text is the full path
    // followed by the question.
    prompts.Expect(dir.File("Site.klw").string() + " already exists.\nDo you want to replace it?", fw::Answer::No);

    fw::FileRequest r;
    r.save = true;
    r.overwritePrompt = true;
    r.defaultExtension = "klw";
    r.initialFolder = dir.Path().string();
    r.filter = "Config Files (*.klw)|*.klw||";
    // Returns an action that types a name into the dialog and accepts it. accept is reached by
    // name through the meta-object.
    auto typeAndAccept = [](QString name) {
        return [name](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept");
        };
    };
    fw::QtFileChooser chooser;
    // "Site" gains the default extension and names the existing file, so the question comes up.
    // The No answer brings the dialog back, where the second action types "Other".
    ModalDriver driver({typeAndAccept("Site"), [&](QWidget* w) {
                            // Back in the dialog, the refused name is proposed again.
                            auto* dialog = qobject_cast<QFileDialog*>(w);
                            ASSERT_NE(dialog, nullptr);
                            EXPECT_EQ(dialog->selectedFiles().value(0),
                                      QString::fromStdString(dir.File("Site.klw").string()));
                            typeAndAccept("Other")(w);
                        }});
    // The default extension is added to the accepted name too.
    EXPECT_EQ(chooser.ChooseFile(r), dir.File("Other.klw").string());
    // Other.klw does not exist, so it raises no second question.
    EXPECT_EQ(prompts.Texts().size(), 1u);
}

TEST(QtFileChooser, CancelAndFolderChoice)
{
    daventor_test::TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    fw::QtFileChooser chooser;
    {
        ModalDriver driver({[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        // A default request whose dialog is rejected gives no file.
        EXPECT_EQ(chooser.ChooseFile({}), std::nullopt);
    }
    {
        ModalDriver driver({[&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Pick");
            EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(dir.Path().string()));
            // Selecting the subfolder and accepting returns its full path. The title and starting
            // folder come from the arguments.
            dialog->selectFile(QString::fromStdString(dir.File("sub").string()));
            QMetaObject::invokeMethod(dialog, "accept");
        }});
        EXPECT_EQ(chooser.ChooseFolder("Pick", dir.Path().string()), dir.File("sub").string());
    }
}
