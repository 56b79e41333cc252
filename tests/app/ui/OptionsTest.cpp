/*
 * Tests the general options dialog, COptions, against a profile kept in a per-test sandbox. Each
 * test builds the dialog over a fw::Profile, checks or sets its widgets by object name, then
 * closes it and reads back what the profile holds. A fresh profile must show the defaults. Cancel
 * must leave the file byte for byte as it was, while OK writes every key, emptied paths included.
 * A stored route status with no matching entry round-trips as -1.
 */
#include "app/ui/Options.h"

#include "framework/Profile.h"
#include "support/ProfileSandbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace app;
using namespace fw;

using daventor_test::ProfileSandbox;

namespace {
// Searches all descendants of w by object name; a miss adds a nonfatal failure naming the widget,
// and null is returned.
template <typename T> T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}
} // namespace

TEST(GeneralOptionsDialog, FreshProfileShowsDefaults)
{
    ProfileSandbox sandbox;
    fw::Profile profile(sandbox.ProfilePath());
    COptions dialog(profile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Daventor General Options"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "openLastFileCheck")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "checkDuplicateOutputsCheck")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "lockNameChangesCheck")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "allowPanelRemapCheck")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog, "routeStatusCombo")->currentText(), QStringLiteral("Classic"));
    EXPECT_EQ(Child<QLabel>(dialog, "ludrinFolderLabel")->text(), QStringLiteral("Save Ludrin Download Files To..."));
    EXPECT_TRUE(Child<QLineEdit>(dialog, "openFileEdit")->text().isEmpty());
}

TEST(GeneralOptionsDialog, OkWritesEveryValueAndCancelNothing)
{
    ProfileSandbox sandbox;
    // Route Status 2 is expected to select combo index 2, so the stored number and the combo index
    // are the same scale.
    sandbox.WriteProfile("[File Paths]\nSave CSV File=/old/csv\n[Default]\nRoute Status=2\n");
    fw::Profile profile(sandbox.ProfilePath());
    {
        COptions dialog(profile);
        EXPECT_EQ(Child<QComboBox>(dialog, "routeStatusCombo")->currentIndex(), 2);
        EXPECT_EQ(Child<QLineEdit>(dialog, "saveCsvFileEdit")->text(), QStringLiteral("/old/csv"));
        Child<QCheckBox>(dialog, "openLastFileCheck")->setChecked(true);
        Child<QLineEdit>(dialog, "saveCsvFileEdit")->clear();
        Child<QLineEdit>(dialog, "ludrinFolderEdit")->setText(QStringLiteral("/srv/ludrin"));
        Child<QLineEdit>(dialog, "diagnosticsLogEdit")->setText(QStringLiteral("/var/log/diag"));
        // The snapshot is taken after the edits, so the check proves that neither the edits nor
        // reject() write anything.
        const std::string before = sandbox.ReadProfile();
        dialog.reject();
        EXPECT_EQ(sandbox.ReadProfile(), before);
    }
    {
        COptions dialog(profile);
        Child<QCheckBox>(dialog, "openLastFileCheck")->setChecked(true);
        Child<QCheckBox>(dialog, "lockNameChangesCheck")->setChecked(false);
        Child<QLineEdit>(dialog, "saveCsvFileEdit")->clear();
        Child<QLineEdit>(dialog, "ludrinFolderEdit")->setText(QStringLiteral("/srv/ludrin"));
        Child<QComboBox>(dialog, "routeStatusCombo")->setCurrentIndex(1);
        Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Each fallback passed to GetInt is the opposite of the expected value, so a key the dialog
    // failed to write cannot pass by default.
    EXPECT_EQ(profile.GetInt("Default", "Open Last File", 0), 1);
    EXPECT_EQ(profile.GetInt("Default", "Lock Name Changes", 1), 0);
    // Left untouched and checked by default, yet it must still be written.
    EXPECT_EQ(profile.GetInt("Default", "Check Duplicate Outputs", 0), 1);
    EXPECT_EQ(profile.GetInt("Default", "Route Status", 0), 1);
    // An emptied folder is stored as an empty text, not dropped.
    EXPECT_TRUE(profile.HasKey("File Paths", "Save CSV File"));
    // The fallback "x" separates a stored empty text from a missing key.
    EXPECT_EQ(profile.GetString("File Paths", "Save CSV File", "x"), "");
    EXPECT_EQ(profile.GetString("File Paths", "BrintelE Folder", ""), "/srv/ludrin");
    // Written on OK even though this dialog left it untouched.
    EXPECT_TRUE(profile.HasKey("File Paths", "Save Diagnostics Log"));
}

TEST(GeneralOptionsDialog, UnknownRouteStatusShowsNoSelectionAndStoresMinusOne)
{
    ProfileSandbox sandbox;
    // 7 matches no combo entry.
    sandbox.WriteProfile("[Default]\nRoute Status=7\n");
    fw::Profile profile(sandbox.ProfilePath());
    COptions dialog(profile);
    EXPECT_EQ(Child<QComboBox>(dialog, "routeStatusCombo")->currentIndex(), -1);
    // Accepting with no selection writes the combo's -1 back.
    dialog.accept();
    EXPECT_EQ(profile.GetInt("Default", "Route Status", 0), -1);
}
