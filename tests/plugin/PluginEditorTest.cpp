#include "tests/plugin/PluginFixture.h"

using namespace valtrune::test;

namespace
{
struct EditorSize
{
    int left, top, width, height;
    bool operator== (const EditorSize& o) const { return left == o.left && top == o.top && width == o.width && height == o.height; }

    friend void PrintTo (const EditorSize& s, std::ostream* os)
    {
        *os << s.width << " x " << s.height << " at " << s.left << ", " << s.top;
    }
};

EditorSize askEditorSize (VstHost& host)
{
    vst2::ERect* rect = nullptr;
    EXPECT_NE (0, host.dispatch (vst2::effEditGetRect, 0, 0, &rect));
    if (rect == nullptr)
        return { -1, -1, -1, -1 };

    return { rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top };
}
}

TEST_F (PluginTest, EditorSizeCanBeAskedRepeatedly)
{
    // A host sizes its window from this answer before it opens the editor, and asks again after
    // closing it; a wrong or changing answer leaves the editor clipped. With no skin installed
    // (the tests' home holds none) the editor keeps its default size of 800 by 616.
    const EditorSize expected { 0, 0, 800, 616 };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (askEditorSize (*host), expected) << "ask " << i;
        EXPECT_EQ (askEditorSize (*host), expected) << "ask " << i << " again";
        host->dispatch (vst2::effEditIdle);
        host->dispatch (vst2::effEditClose);
    }

    // Another instance of the same module gives the same answer.
    VstHost second (pluginModule());
    ASSERT_NE (nullptr, second.getEffect());
    EXPECT_EQ (askEditorSize (second), expected);
}

TEST_F (PluginTest, TheEditorAsksForTheKeyboard)
{
    // Hosts that keep the keyboard for themselves hand it over only to plug-ins that say they need it.
    EXPECT_EQ (1, host->dispatch (vst2::effKeysRequired));
}
