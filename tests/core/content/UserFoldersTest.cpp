/*
 * Checks how the user and app data folders resolve: under XDG_DATA_HOME with a vendor and product
 * subfolder, back to the home folder's .local/share when that variable is relative, and to the
 * override variables' paths as given.
 */
#include <gtest/gtest.h>
#include "core/content/UserFolders.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

TEST (UserFolders, FollowXdgDataHomeAndOverrides)
{
    valtrune::test::ScopedTempFolder temp;
    const auto xdg = temp.folder().getChildFile ("xdg");
    // Both overrides are emptied first, so values in the runner's environment cannot mask the XDG
    // path.
    ScopedEnvironment noUser ("VALTRUNE_USERDATA_DIR", {});
    ScopedEnvironment noApp ("VALTRUNE_APPDATA_DIR", {});
    ScopedEnvironment home ("XDG_DATA_HOME", xdg.getFullPathName());

    const auto expected = xdg.getChildFile ("Zor Group/Valtrune 2");
    EXPECT_EQ (UserFolders::getUserDataFolder ("Valtrune 2"), expected);
    // Nothing installed anywhere (the system roots do not hold this test name): the user's root is the answer.
    EXPECT_EQ (UserFolders::getAppDataFolder ("Valtrune Test Nowhere"),
               xdg.getChildFile ("Zor Group/Valtrune Test Nowhere"));

    {
        ScopedEnvironment relative ("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ (UserFolders::getUserDataRoot(),
                   juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share"));
    }

    const auto user = temp.folder().getChildFile ("user");
    const auto app = temp.folder().getChildFile ("app");
    // With the overrides set, no vendor or product subfolder is appended.
    ScopedEnvironment userDir ("VALTRUNE_USERDATA_DIR", user.getFullPathName());
    ScopedEnvironment appDir ("VALTRUNE_APPDATA_DIR", app.getFullPathName());
    EXPECT_EQ (UserFolders::getUserDataFolder ("Valtrune 2"), user);
    EXPECT_EQ (UserFolders::getAppDataFolder ("Valtrune 2"), app);
}
