/*
 * Tests for the editor's StatusBar: message priorities and the temporary-message timer, the
 * quality button's text following the two quality parameters, and the right-aligned button layout.
 * They also cover the pages that open as the editor's floating component, and the quality page's
 * choice lists. Most tests reach the bar through the fixture's editor. The last group builds a
 * plug-in whose parameter definitions lack a quality parameter, to check the layout without the
 * quality button and the build label beside the bar.
 */
#include "tests/editor/EditorTestRig.h"

using namespace editortest;

namespace
{
struct StatusBarTest : EditorFixture
{
    StatusBar& bar() { return *makeEditor().getStatusBar(); }
};
}

TEST_F (StatusBarTest, MessagesFollowTheirPriority)
{
    auto& b = bar();
    b.clearMessage (-1);

    // Priority 6 is set first, so the later message at priority 0 must not displace it.
    b.setMessage ("value", 6, 0);
    b.setMessage ("skin", 0, 0);
    EXPECT_EQ (b.getMessage(), "value") << "a lower priority is dropped";

    b.setMessage ("other value", 6, 0);
    EXPECT_EQ (b.getMessage(), "other value") << "the same priority replaces";

    b.clearMessage (0);
    EXPECT_EQ (b.getMessage(), "other value") << "clearing at a lower priority leaves it";
    // Clearing at the message's own priority empties it and drops the priority back to 0.
    b.clearMessage (6);
    EXPECT_EQ (b.getMessage(), "");
    EXPECT_EQ (b.getPriority(), 0);
}

TEST_F (StatusBarTest, TemporaryMessagesGoAfterTheirTimeAndPermanentOnesStay)
{
    auto& b = bar();
    b.showTemporaryMessage ("Drive: 3.0 dB", 6, true);
    EXPECT_TRUE (b.isTimerRunning());
    // A temporary message starts the bar's timer at temporaryMessageMs.
    EXPECT_EQ (b.getTimerInterval(), StatusBar::temporaryMessageMs);

    // The same text again does not restart the clock.
    b.startTimer (40);
    b.showTemporaryMessage ("Drive: 3.0 dB", 6, false);
    EXPECT_EQ (b.getTimerInterval(), 40);
    // The 40 ms interval left in place still clears the message. The loop waits up to 1000 ms for
    // that.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return b.getMessage().isEmpty(); }, 1000));

    b.showPermanentMessage ("Loading skin...", 0, true);
    // A permanent message stops the timer. The 60 ms wait then shows that nothing removes the
    // text.
    EXPECT_FALSE (b.isTimerRunning());
    valtrune::test::runMessageLoopFor (60);
    EXPECT_EQ (b.getMessage(), "Loading skin...");
}

TEST_F (StatusBarTest, TheQualityButtonShowsTheRealQualityFromTheStart)
{
    makeProcessor();
    // Both values are set before the bar is built, so the first text "High / Ultra" comes from
    // construction and not from a change notice.
    plugin().getParameterManager().setParameterValue (BasePlugin::realtimeQualityIndex, "High");
    plugin().getParameterManager().setParameterValue (BasePlugin::offlineQualityIndex, "Ultra");

    StatusBar fresh (plugin());
    EXPECT_EQ (fresh.getQualityButton().getButtonText(), "High / Ultra");

    plugin().getParameterManager().setParameterValue (BasePlugin::realtimeQualityIndex, "Very High");
    // A later change reaches the button only while the message loop runs, so the test polls for it
    // instead of reading at once.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return fresh.getQualityButton().getButtonText() == "Very High / Ultra"; }));
}

TEST_F (StatusBarTest, ButtonsSitAtTheRightEdgeGuiLast)
{
    auto& b = bar();
    EXPECT_EQ (b.getHeight(), 16);
    // Buttons are laid out from the right edge with a one-pixel gap: gui ends at width - 1, midi
    // ends one pixel left of gui, and quality ends one pixel left of midi.
    EXPECT_EQ (b.getGuiButton().getRight(), b.getWidth() - 1);
    EXPECT_EQ (b.getMidiButton().getRight(), b.getGuiButton().getX() - 1);
    EXPECT_EQ (b.getQualityButton().getRight(), b.getMidiButton().getX() - 1);
    EXPECT_EQ (b.getQualityButton().getWidth(), 130);
}

TEST_F (StatusBarTest, PagesOpenAboveTheirButtonAndCloseOnTheNextClick)
{
    auto& e = makeEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    auto& b = *e.getStatusBar();
    auto& midi = b.getMidiButton();

    click (e, centreIn (e, midi));
    ASSERT_TRUE (midi.getToggleState());
    auto& page = b.getMidiMapPage();
    ASSERT_EQ (e.getFloatingComponent(), &page);
    // The page lives in the editor, so the button's bounds are converted from the bar's
    // coordinates before the edges are compared.
    const auto buttonInEditor = e.getLocalArea (&b, midi.getBounds());
    EXPECT_EQ (page.getRight(), buttonInEditor.getRight());
    // The page's right edge lines up with the button, and its bottom sits one pixel above the
    // button's top.
    EXPECT_EQ (page.getBottom(), buttonInEditor.getY() - 1);

    // A click on the page itself keeps it.
    click (e, page.getBounds().getTopLeft() + juce::Point<int> (3, 3));
    EXPECT_EQ (e.getFloatingComponent(), &page);

    // Clicking the button again closes the page and leaves the button off.
    click (e, centreIn (e, midi));
    EXPECT_EQ (e.getFloatingComponent(), nullptr);
    EXPECT_FALSE (midi.getToggleState());

    // Opening another page closes the first and turns its button off.
    click (e, centreIn (e, midi));
    click (e, centreIn (e, b.getGuiButton()));
    EXPECT_EQ (e.getFloatingComponent(), &b.getGuiPickerPage());
    EXPECT_FALSE (midi.getToggleState());
    EXPECT_TRUE (b.getGuiButton().getToggleState());

    // A click elsewhere closes it.
    click (e, { 400, 200 });
    EXPECT_EQ (e.getFloatingComponent(), nullptr);
    EXPECT_FALSE (b.getGuiButton().getToggleState());
    e.removeFromDesktop();
}

TEST_F (StatusBarTest, AChoiceOnTheQualityPageSetsTheQualityAndClosesThePage)
{
    auto& e = makeEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    auto& b = *e.getStatusBar();

    click (e, centreIn (e, b.getQualityButton()));
    auto& page = b.getQualityPage();
    ASSERT_EQ (e.getFloatingComponent(), &page);
    EXPECT_TRUE (page.getRealtimeChoices().isVisible());
    EXPECT_FALSE (page.getOfflineChoices().isVisible());
    // Only the realtime list shows at first. The page height is that list plus 50 pixels.
    EXPECT_EQ (page.getHeight(), page.getRealtimeChoices().getHeight() + 50);

    // Index 1 of the realtime list is the button that the parameter then reads back as "High".
    auto* high = page.getRealtimeChoices().getButton (1);
    click (e, centreIn (e, *high));
    EXPECT_EQ (plugin().getParameterManager().getValueString (BasePlugin::realtimeQualityIndex), "High");
    EXPECT_EQ (e.getFloatingComponent(), nullptr);
    EXPECT_FALSE (b.getQualityButton().getToggleState());
    e.removeFromDesktop();
}

TEST_F (StatusBarTest, TheOfflineHeadingSwapsTheChoiceLists)
{
    makeProcessor();
    QualitySettingsComponent page (plugin());
    page.getOfflineButton().triggerClick();
    // triggerClick posts the click asynchronously, so the message loop must run before the state
    // is read.
    valtrune::test::runMessageLoopFor (20);

    EXPECT_TRUE (page.getOfflineButton().getToggleState());
    EXPECT_FALSE (page.getRealtimeButton().getToggleState());
    EXPECT_TRUE (page.getOfflineChoices().isVisible());
    EXPECT_FALSE (page.getRealtimeChoices().isVisible());
    // The offline heading sits at y 24, with its choice list below it at 48.
    EXPECT_EQ (page.getOfflineButton().getY(), 24);
    EXPECT_EQ (page.getOfflineChoices().getY(), 48);
}

namespace
{
/** A plug-in object whose definitions have no "Processing Quality". */
struct PluginWithoutQuality : public BasePlugin
{
    // The plug-in has its own empty ParameterManager. Only format, branch and revision return
    // text, and these feed the build label checked further down.
    PluginWithoutQuality() : BasePlugin (new ParameterManager()) {}
    bool hasPresets() const override { return false; }
    juce::String getDescription() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getWebAddress() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormatName() const override { return "VST"; }
    juce::String getBranch() const override { return "feature-x"; }
    juce::String getRevision() const override { return "abc123"; }
};

/** Definitions without a quality parameter in a resource folder of their own. */
struct ResourcesWithoutQuality
{
    ResourcesWithoutQuality()
    {
        // The definitions hold a single "Drive" parameter, so no quality parameter is created.
        folder.folder().getChildFile ("parameters.xml").replaceWithText (
            R"(<PluginParameters application="Test"><param index="0" name="Drive" type="float" min="0" max="1" value="0.5"/></PluginParameters>)");
    }

    valtrune::test::ScopedTempFolder folder;
    // This is declared after the folder, so it is built once the folder exists and destroyed
    // before the folder goes.
    ScopedResourceFolder resources { folder.folder().getFullPathName() };
};
}

TEST (StatusBarWithoutQuality, HasNoQualityButtonAndKeepsGuiAtTheRightWithMidiBeside)
{
    valtrune::test::ScopedDefaultLookAndFeel laf;
    ResourcesWithoutQuality resources;
    PluginWithoutQuality plugin;
    ASSERT_EQ (plugin.getQualityParameter(), nullptr);
    StatusBar bar (plugin);
    bar.sendLookAndFeelChange();
    bar.setSize (500, 16);

    EXPECT_FALSE (bar.getQualityButton().isVisible());
    // Without a quality parameter the button is never added to the bar, and gui takes the right
    // edge: 499 for a width of 500.
    EXPECT_EQ (bar.getQualityButton().getParentComponent(), nullptr);
    EXPECT_EQ (bar.getGuiButton().getRight(), 499);
    EXPECT_EQ (bar.getMidiButton().getRight(), bar.getGuiButton().getX() - 1);
}

TEST (EditorBuildLabel, OffMasterTheBuildShowsBesideTheStatusBarUntilClicked)
{
    valtrune::test::ScopedDefaultLookAndFeel laf;
    ResourcesWithoutQuality resources;
    PluginWithoutQuality plugin;
    BasePluginEditor editor (plugin, false);

    juce::Label* label = nullptr;
    // Every child is scanned and the last Label found is kept. The test expects this to be the
    // build label.
    for (auto* child : editor.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    // The fields are joined with " | ". An empty string from the plug-in leaves an empty field
    // between the two separators.
    EXPECT_EQ (label->getText(), "VST | 64bit | feature-x |  | abc123");
    auto& bar = *editor.getStatusBar();
    EXPECT_LT (bar.getWidth(), editor.getWidth());
    EXPECT_EQ (label->getX(), bar.getRight());

    // A click on the label hides it, and the bar widens to the full editor width.
    editor.mouseDown (valtrune::test::mouseAt (*label, { 2, 2 }));
    EXPECT_FALSE (label->isVisible());
    EXPECT_EQ (bar.getWidth(), editor.getWidth());
}

// A title that runs up to the page's black edge reads as cut off.
TEST_F (StatusBarTest, EachPagesTitleKeepsClearOfItsRightEdge)
{
    auto& b = bar();
    b.sendLookAndFeelChange();
    StatusBarPage* pages[] = { &b.getMidiMapPage(), &b.getGuiPickerPage() };
    for (auto* page : pages)
    {
        auto& title = page->getTitleLabel();
        const auto font = title.getLookAndFeel().getLabelFont (title);
        // The right end of the text is the label's x plus its left border plus the width of the
        // string in the label's own font.
        const float textRight = (float) (title.getX() + title.getBorderSize().getLeft()) + font.getStringWidthFloat (title.getText());
        EXPECT_LE (textRight, (float) (page->getWidth() - StatusBarPage::titleRightMargin)) << title.getText();
    }
}
