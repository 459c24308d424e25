#include "tests/plugin/PluginFixture.h"

using namespace valtrune::test;

TEST_F (PluginTest, EditorSizeCanBeAskedRepeatedly)
{
    // A host asks for the editor's size before it makes a window for it; no window is opened here.
    for (int i = 0; i < 3; ++i)
    {
        vst2::ERect* rect = nullptr;
        EXPECT_NE (0, host->dispatch (vst2::effEditGetRect, 0, 0, &rect));
        ASSERT_NE (nullptr, rect);
        EXPECT_GT (rect->right - rect->left, 0);
        EXPECT_GT (rect->bottom - rect->top, 0);
        host->dispatch (vst2::effEditIdle);
        host->dispatch (vst2::effEditClose);
    }
}

TEST_F (PluginTest, TheEditorAsksForTheKeyboard)
{
    // Hosts that keep the keyboard for themselves hand it over only to plug-ins that say they need it.
    EXPECT_EQ (1, host->dispatch (vst2::effKeysRequired));
}
