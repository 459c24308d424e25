/*
 * Drives the browser's filter columns and sources panel through BrowserFixture, with user presets
 * written before the browser opens. Their tags are given as text such as
 * "Destination:Bass|Guitar", with '|' between tags of one category. One test ticks tags and
 * switches a column between all and any modes, then checks which rows remain. Another moves
 * columns and checks that a rescan after deleting a preset keeps their order but drops the ticks
 * and the mode. The last two check the source buttons: their text and icons, their lock while
 * editing, and the collapsed panel's width.
 */
#include "tests/browser/BrowserTestRig.h"

using namespace browsertest;

TEST_F (BrowserFixture, FilterModesAndUntaggedItems)
{
    // The empty braces give this preset no tags, so it can only show while no tag is ticked.
    addUserPreset ("Untagged", {});
    addUserPreset ("Two Places", "Destination:Bass|Guitar");
    openBrowser();
    auto& filters = browser->getFilters();
    auto& map = browser->getTagIdMap();

    // Nothing selected hides nothing, in either mode.
    filters.setCategoryMode (1, ContentFilters::allMode);
    EXPECT_EQ (rowNames().size(), 29);

    // Column index 1 is Destination, since the default order puts Strength first; in all mode a
    // row must carry both ticked tags to stay.
    filters.setTagSelected (map.getId ("Destination", "Bass"), true);
    filters.setTagSelected (map.getId ("Destination", "Guitar"), true);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Two Places" }));
    // Any mode keeps both ticks but lets a row through with either tag, so the count becomes 3 + 8
    // + 1 = 12.
    filters.setCategoryMode (1, ContentFilters::anyMode);
    EXPECT_EQ (rowNames().size(), 3 + 8 + 1);   // factory bass, factory guitar, and the user preset
    // Even in any mode the untagged preset stays hidden, because a row needs at least one ticked
    // tag.
    EXPECT_EQ (rowNames().indexOf ("Untagged"), -1);
}

TEST_F (BrowserFixture, ColumnsMoveAndARescanKeepsTheirOrderButNotTheirSelection)
{
    addUserPreset ("Gone", "Strength:Fuzz");
    openBrowser();
    auto& filters = browser->getFilters();
    auto* strength = filters.getContainer().findColumn ("Strength");
    ASSERT_NE (strength, nullptr);
    // Strength starts as the first column, so moving it right swaps it with Destination.
    click (strength->getHeader().getMoveRightButton());
    settle();
    EXPECT_EQ (filters.getCategoryNames(), juce::StringArray ({ "Destination", "Strength" }));
    click (filters.getContainer().getColumn (0)->getHeader().getMoveLeftButton());   // first: nothing
    EXPECT_EQ (filters.getCategoryNames(), juce::StringArray ({ "Destination", "Strength" }));

    clickFilterTag ("Strength", "Fuzz");
    // After the move, index 1 is Strength, so this all mode lands on the column holding the ticked
    // tag.
    filters.setCategoryMode (1, ContentFilters::allMode);
    EXPECT_EQ (filters.getSelectedTags().toString(), "Strength:Fuzz");

    // Deleting a preset rescans the source.
    click (browser->getEditModeButton());
    clickRow ("Gone");
    click (browser->getDeleteButton());
    // The delete asks for confirmation; answering yes removes the file, and removing it is what
    // starts the rescan.
    answer (browser->getOpenAlert(), Zor::AlertWindow::yesCode);
    click (browser->getEditModeButton());
    EXPECT_EQ (filters.getCategoryNames(), juce::StringArray ({ "Destination", "Strength" }));
    // After the rescan the column order survives, but every tick is gone and the moved column is
    // back in any mode.
    EXPECT_EQ (filters.getSelectedTags().getNumCategories(), 0);
    EXPECT_EQ (filters.getFilter (1)->mode, ContentFilters::anyMode);
    EXPECT_FALSE (userFile ("Gone").exists());
}

TEST_F (BrowserFixture, SourceButtonsShowTheirSourcesAndLockWhileEditing)
{
    openBrowser();
    auto& panel = browser->getSourcesPanel();
    EXPECT_EQ (panel.getSourceButton (0)->getButtonText(), "Factory");
    EXPECT_NE (panel.getSourceButton (0)->getShownIcon(), nullptr);
    EXPECT_NE (panel.getSourceButton (1)->getShownIcon(), nullptr);

    // Edit mode leaves only the second source ticked and disables its button, so it can't be
    // switched off while editing.
    click (browser->getEditModeButton());
    EXPECT_FALSE (panel.getSourceButton (0)->getToggleState());
    EXPECT_TRUE (panel.getSourceButton (1)->getToggleState());
    EXPECT_FALSE (panel.getSourceButton (1)->isEnabled());
    // Leaving edit mode unticks that source and enables its button again.
    click (browser->getEditModeButton());
    EXPECT_FALSE (panel.getSourceButton (1)->getToggleState());
    EXPECT_TRUE (panel.getSourceButton (1)->isEnabled());

    // Collapsed, the panel is a narrow strip without its title.
    click (panel.getExpandButton());
    EXPECT_EQ (panel.getWidth(), 30);
    EXPECT_FALSE (panel.getHeader().getTitleLabel().isVisible());
    click (panel.getExpandButton());
    EXPECT_EQ (panel.getWidth(), 140);
}

namespace
{
// A source with only a name, used to see which icon the panel picks from that name.
struct NamedSource : ContentSource
{
    using ContentSource::ContentSource;
    // Returns false for every item name, so nothing loads from this source.
    bool loadItem (const juce::String&) override { return false; }
};
}

TEST_F (BrowserFixture, SourceIconsFollowTheSourceNames)
{
    openBrowser();
    // A name holding FACTORY in capitals still gets an icon, while a lower-case "user" gets none.
    NamedSource other ("Third-Party FACTORY set"), lowerUser ("user");
    browser->addContentSource (&other);
    browser->addContentSource (&lowerUser);
    browser->addContentSource (&lowerUser);   // once only
    auto& panel = browser->getSourcesPanel();
    // The two sources present when the browser opens plus the two distinct added ones; the
    // repeated add of lowerUser is not counted.
    ASSERT_EQ (panel.getNumSources(), 4);
    EXPECT_NE (panel.getSourceButton (2)->getShownIcon(), nullptr);
    EXPECT_EQ (panel.getSourceButton (3)->getShownIcon(), nullptr);
    // Destroys the browser while the local sources handed to it by pointer are still alive.
    browser.reset();
}
