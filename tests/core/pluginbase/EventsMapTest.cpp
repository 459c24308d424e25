/*
 * Tests two lookup tables: IdNameMap, a two-way id/name table that refuses any pair reusing an id
 * or a name already present, and EventsMap, which fills such a table from XML text or a resource
 * file and derives display titles from the names. The xml helper parses a literal and reports a
 * parse failure through EXPECT_NE before the caller dereferences it. The expected values set the
 * lookup conventions: -1 for an unknown name and an empty string for an unknown id.
 */
#include <gtest/gtest.h>
#include "core/pluginbase/EventsMap.h"
#include "tests/support/TestSupport.h"
#include "tests/core/ScopedResourceFolder.h"

namespace
{
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    auto e = juce::parseXML (juce::String (text));
    EXPECT_NE (e, nullptr);
    return e;
}
}

TEST (IdNameMap, PairsAreUniqueBothWays)
{
    IdNameMap map;
    EXPECT_TRUE (map.add (1, "One"));
    // Id 1 and the name "One" are both taken, so both reuses fail; names compare case-sensitively,
    // so "one" counts as a new name.
    EXPECT_FALSE (map.add (1, "Uno"));
    EXPECT_FALSE (map.add (2, "One"));
    EXPECT_TRUE (map.add (2, "one"));

    EXPECT_EQ (map.getId ("One"), 1);
    EXPECT_EQ (map.getId ("one"), 2);
    EXPECT_EQ (map.getId ("Uno"), -1);
    EXPECT_EQ (map.getName (1), "One");
    EXPECT_EQ (map.getName (3), "");
    EXPECT_EQ (map.size(), 2);

    map.clear();
    EXPECT_EQ (map.getId ("One"), -1);
    EXPECT_EQ (map.getName (1), "");
}

TEST (EventsMap, FirstOfDuplicateUidsOrNamesWins)
{
    EventsMap events;
    events.loadFromXml (*xml (R"(<eventsmap>
        <event name="Panic" uid="5"/>
        <event name="Reset" uid="5"/>
        <EVENT name="NoUid"/>
        <event name="AlsoNoUid"/>
        <event name="Panic" uid="6"/>
        <event uid="7"/>
        <other name="Ignored" uid="8"/>
    </eventsmap>)"));

    // First element wins: Panic keeps uid 5, Reset is dropped for reusing 5, and Panic with uid 6
    // is dropped for reusing the name. The tag matches regardless of case, so EVENT counts. A
    // missing uid gives 0, so AlsoNoUid collides with NoUid. An event without a name and an
    // element that is not an event add nothing.
    EXPECT_EQ (events.getUid ("Panic"), 5);
    EXPECT_EQ (events.getUid ("Reset"), -1);
    EXPECT_EQ (events.getUid ("NoUid"), 0);
    EXPECT_EQ (events.getUid ("AlsoNoUid"), -1);
    EXPECT_EQ (events.getName (6), "");
    EXPECT_EQ (events.getName (7), "");
    EXPECT_EQ (events.getUid (""), -1);
    EXPECT_EQ (events.getUid ("Ignored"), -1);
}

TEST (EventsMap, ForeignRootEmptiesTheMapButLaterAddsStillWork)
{
    EventsMap events;
    events.add ("Old", 1);
    // The root differs from "eventsmap"/"EventsMap", so the load only empties the map and "Old" is
    // lost with it.
    events.loadFromXml (*xml (R"(<Events><event name="New" uid="2"/></Events>)"));
    EXPECT_EQ (events.size(), 0);

    events.add ("Options", 1000);
    // A duplicate name is ignored without replacing the first pair, so 1000 stays and 1001 gets no
    // name.
    events.add ("Options", 1001);
    EXPECT_EQ (events.getUid ("Options"), 1000);
    EXPECT_EQ (events.getUid ("options"), -1);
    EXPECT_EQ (events.getName (1001), "");
}

TEST (EventsMap, TitlesCapitaliseOnlyTheFirstLetter)
{
    EventsMap events;
    events.add ("Select Next Preset", 1002);
    events.add ("save preset as", 1006);
    // The first character is upper-cased and the rest lowered, so "Select Next Preset" becomes
    // "Select next preset".
    EXPECT_EQ (events.getEventTitle (1002), "Select next preset");
    EXPECT_EQ (events.getEventTitle (1006), "Save preset as");
    EXPECT_EQ (events.getEventTitle (42), "");
}

TEST (EventsMap, LoadsFromTheResourceFolder)
{
    valtrune::test::ScopedTempFolder temp;
    // Points resource lookups at the temp folder for the lifetime of this object.
    ScopedResourceFolder scoped (temp.folder().getFullPathName());
    temp.folder().getChildFile ("events.xml").replaceWithText (R"(<EventsMap><event name="Bypass" uid="2000"/></EventsMap>)");

    EventsMap events;
    events.add ("Stale", 1);
    // A successful load replaces the whole map, so "Stale" disappears.
    events.loadFromResource ("events.xml");
    EXPECT_EQ (events.getUid ("Bypass"), 2000);
    EXPECT_EQ (events.getUid ("Stale"), -1);

    // A missing file leaves the map as it was.
    events.loadFromResource ("missing.xml");
    EXPECT_EQ (events.getUid ("Bypass"), 2000);
}
