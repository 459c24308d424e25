/*
 * Tests the three-way settings merge. Given the XML this instance started from (base), what it
 * holds now (ours) and what is on disk, mergeSettingsChanges returns the disk version with only
 * this instance's changes applied, and describeSettingsChanges lists those changes one per line.
 * The cases pin how elements are matched up. An element alone of its tag matches whatever its
 * name. List entries match by their name attribute and unnamed ones by position. Of an element
 * repeated on disk, the last copy takes the change.
 */
#include <gtest/gtest.h>
#include "core/content/SettingsMerge.h"

namespace
{
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    // Reports which literal failed to parse.
    auto e = juce::parseXML (juce::String (text));
    EXPECT_NE (e, nullptr) << text;
    return e;
}
}

TEST (SettingsMerge, KeepsWhatTheFileGainedAndCarriesOverOnlyThisInstancesChanges)
{
    // Base is what this instance loaded, ours is what it holds now, onDisk is what another
    // instance wrote in the meantime, and expected is the result to be written.
    struct Case { const char* what; const char* base; const char* ours; const char* onDisk; const char* expected; };
    const Case cases[] = {
        { "nothing changed here: the file stays as another instance wrote it",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)" },
        { "one attribute changed here, a sibling element changed there",
          R"(<S><Editor warning="1"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Small"/></Editor></S>)",
          R"(<S><Editor warning="1"><Skin name="Big"/></Editor></S>)",
          R"(<S><Editor warning="0"><Skin name="Big"/></Editor></S>)" },
        { "entries of one list matched by position: each side keeps its own change",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/><p name="b" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="3"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/><p name="b" value="3"/></Q></S>)" },
        { "an attribute removed here goes, one added there stays",
          R"(<S><Map default="yes" file="/a"/></S>)",
          R"(<S><Map default="yes"/></S>)",
          R"(<S><Map default="yes" file="/a" extra="x"/></S>)",
          R"(<S><Map default="yes" extra="x"/></S>)" },
        { "an element this instance never knew stays; one it added arrives",
          R"(<S><A/></S>)",
          R"(<S><A/><B v="1"/></S>)",
          R"(<S><A/><Newer/></S>)",
          R"(<S><A/><B v="1"/><Newer/></S>)" },
        { "the same change on both sides is written once",
          R"(<S><Skin name="Small"/></S>)",
          R"(<S><Skin name="Big"/></S>)",
          R"(<S><Skin name="Big"/></S>)",
          R"(<S><Skin name="Big"/></S>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Differences between base and ours are this instance's changes, and only those are
        // applied onto the disk version. In the second case, ours changed warning from 1 to 0 and
        // the disk changed Skin from Small to Big, so the result has both.
        const auto merged = mergeSettingsChanges (*xml (c.base), *xml (c.ours), *xml (c.onDisk));
        ASSERT_NE (merged, nullptr);
        // Passing false makes attribute order count as well as element order.
        EXPECT_TRUE (merged->isEquivalentTo (xml (c.expected).get(), false))
            << merged->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
}

namespace
{
juce::String singleLine (const juce::XmlElement& e)
{
    // One line without a header keeps failure messages short.
    return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
}

// Entries went by their position among same-tag siblings: a list in another order or with an entry
// fewer lost or resurrected a choice, and a repeated element took a change no reader looked at.
TEST (SettingsMerge, ListsGoByNameAndRepeatsByTheOneReadersEndOn)
{
    // In the repeated Map case, ours changed default from no to yes. The last Map on disk takes
    // that change and keeps file="/b", and the first Map is dropped.
    struct Case { const char* what; const char* base; const char* ours; const char* onDisk; const char* expected; };
    const Case cases[] = {
        { "the file holds the list in another order",
          R"(<S><Q><p name="rt" value="1"/><p name="off" value="1"/></Q></S>)",
          R"(<S><Q><p name="rt" value="2"/><p name="off" value="1"/></Q></S>)",
          R"(<S><Q><p name="off" value="3"/><p name="rt" value="1"/></Q></S>)",
          R"(<S><Q><p name="rt" value="2"/><p name="off" value="3"/></Q></S>)" },
        { "this instance holds the list in another order",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/></Q></S>)",
          R"(<S><Q><p name="b" value="1"/><p name="a" value="2"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="3"/></Q></S>)",
          R"(<S><Q><p name="b" value="3"/><p name="a" value="2"/></Q></S>)" },
        { "another instance removed an entry: it stays removed",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/><p name="c" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/><p name="c" value="2"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="c" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="c" value="2"/></Q></S>)" },
        { "this instance removed an entry: it goes, the others keep the file's values",
          R"(<S><Q><p name="a" value="1"/><p name="b" value="1"/><p name="c" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="1"/><p name="c" value="2"/></Q></S>)",
          R"(<S><Q><p name="a" value="3"/><p name="b" value="1"/><p name="c" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="3"/><p name="c" value="2"/></Q></S>)" },
        { "unnamed entries still go by position",
          R"(<S><i v="1"/><i v="2"/><i v="3"/></S>)",
          R"(<S><i v="1"/><i v="9"/></S>)",
          R"(<S><i v="0"/><i v="2"/><i v="3"/></S>)",
          R"(<S><i v="0"/><i v="9"/></S>)" },
        { "a changed element the file holds twice: the last takes the change, the first goes",
          R"(<S><Map default="no"/></S>)",
          R"(<S><Map default="yes"/></S>)",
          R"(<S><Map default="no" file="/a"/><Map default="no" file="/b"/></S>)",
          R"(<S><Map default="yes" file="/b"/></S>)" },
        { "an unchanged element the file holds twice stays as it is, in its order",
          R"(<S><A v="1"/><Map default="no"/></S>)",
          R"(<S><A v="2"/><Map default="no"/></S>)",
          R"(<S><A v="1"/><Map file="/a"/><Map file="/b"/></S>)",
          R"(<S><A v="2"/><Map file="/a"/><Map file="/b"/></S>)" },
        { "a changed entry the file repeats by name",
          R"(<S><Q><p name="a" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/></Q></S>)",
          R"(<S><Q><p name="a" value="3"/><p name="b" value="1"/><p name="a" value="1"/></Q></S>)",
          R"(<S><Q><p name="a" value="2"/><p name="b" value="1"/></Q></S>)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The expected results show that list order follows ours where ours reordered the list,
        // while entries ours never touched keep the disk's values.
        const auto merged = mergeSettingsChanges (*xml (c.base), *xml (c.ours), *xml (c.onDisk));
        ASSERT_NE (merged, nullptr);
        EXPECT_TRUE (merged->isEquivalentTo (xml (c.expected).get(), false)) << singleLine (*merged);
    }
}

// One Preset has name="" and the other has no name attribute, yet each is alone of its tag, so
// they match. The result keeps the disk's form, with no name attribute.
TEST (SettingsMerge, AnElementAloneOfItsTagIsTheSameSettingWhateverItsName)
{
    // A hand-written file's preset has no name; the plug-in writes one.
    const auto merged = mergeSettingsChanges (*xml (R"(<S><Q><Preset name=""><p v="1"/></Preset></Q></S>)"),
                                              *xml (R"(<S><Q><Preset name=""><p v="2"/></Preset></Q></S>)"),
                                              *xml (R"(<S><Q><Preset><p v="1"/></Preset></Q></S>)"));
    ASSERT_NE (merged, nullptr);
    EXPECT_TRUE (merged->isEquivalentTo (xml (R"(<S><Q><Preset><p v="2"/></Preset></Q></S>)").get(), false))
        << singleLine (*merged);
}

// What the closing write could not keep is named in the log, one line per change.
TEST (SettingsMerge, ChangesAreNamedByTheirPathAndTheAttributesThatDiffer)
{
    // Only base and ours are compared here, and expected holds the log lines in order.
    struct Case { const char* what; const char* base; const char* ours; juce::StringArray expected; };
    const Case cases[] = {
        { "nothing changed", R"(<S><M default="no"/></S>)", R"(<S><M default="no"/></S>)", {} },
        { "attributes changed, added and removed",
          R"(<S><M default="no" file="/a"/></S>)", R"(<S><M default="yes" extra="1"/></S>)",
          { R"(S/M: default="yes", extra="1", file removed)" } },
        { "a list entry goes by its name",
          R"(<S><Q><p name="Real-time" value="High"/><p name="Offline" value="High"/></Q></S>)",
          R"(<S><Q><p name="Offline" value="Ultra"/><p name="Real-time" value="High"/></Q></S>)",
          { R"(S/Q/p "Offline": value="Ultra")" } },
        { "elements added and removed",
          R"(<S><Editor warning="1"><Skin name="Big"/></Editor></S>)", R"(<S><Editor warning="1"/><M default="yes"/></S>)",
          { R"(S/Editor/Skin "Big" removed)", R"(S/M added: default="yes")" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Joining the lines shows the whole list when there is a mismatch. A path is tags joined
        // by slashes, a list entry adds its name in quotes, and attributes appear as name="value"
        // or as "removed".
        EXPECT_EQ (describeSettingsChanges (*xml (c.base), *xml (c.ours)).joinIntoString ("\n"), c.expected.joinIntoString ("\n"));
    }
}
