/*
 * Tests the modulation matrix, an ordered list of source, destination and amount routes kept
 * alongside groupings by source and by destination that must follow each add, set and remove. A
 * recording listener attached in the fixture logs each notification as text, so tests can assert
 * both the count and the exact old and new values. A false notify flag must leave the log empty.
 */
#include "core/modulation/ModulationMatrix.h"

#include <gtest/gtest.h>

namespace
{
using Route = ModulationMatrix::Route;

struct RecordingListener : ModulationMatrix::Listener
{
    juce::StringArray calls;

    static juce::String text (const Route& r)
    {
        return juce::String (r.source) + ">" + juce::String (r.destination) + "@" + juce::String (r.amount);
    }
    void routeAdded (ModulationMatrix&, const Route& r) override { calls.add ("added " + text (r)); }
    void routeRemoved (ModulationMatrix&, const Route& r) override { calls.add ("removed " + text (r)); }
    void routeChanged (ModulationMatrix&, const Route& o, const Route& n) override
    {
        calls.add ("changed " + text (o) + " to " + text (n));
    }
};

// Reduces routes to their destinations so that groupings can be compared as plain int arrays.
juce::Array<int> destinationsOf (const juce::Array<const Route*>& routes)
{
    juce::Array<int> result;
    for (auto* r : routes)
        result.add (r->destination);
    return result;
}

class ModulationMatrixTest : public ::testing::Test
{
protected:
    // Attaching the listener here means each test's log covers every call made in its body.
    void SetUp() override { matrix.addListener (&listener); }
    void TearDown() override { matrix.removeListener (&listener); }

    ModulationMatrix matrix;
    RecordingListener listener;
};
} // namespace

TEST_F (ModulationMatrixTest, GroupsRoutesBySourceAndByDestinationKeepingVelocityAndPitchApart)
{
    // Sources 3 and 4 fall in the true grouping of getDestinations and getRoutesToDestination, and
    // sources 0 and 1 in the false one. Destination 5 is reached from both sides, with two routes
    // on one side and one on the other.
    matrix.addRoute ({ 0, 5, 0.5f }, -1, true);
    matrix.addRoute ({ 0, 5, 0.25f }, -1, true);
    matrix.addRoute ({ 3, 5, 1.0f }, -1, true);
    matrix.addRoute ({ 4, 7, -1.0f }, -1, true);
    matrix.addRoute ({ 1, 2, 0.1f }, -1, true);

    // Routes of a source keep duplicates, while its destinations list 5 only once; destinations
    // come in order of first appearance, so 5 comes before 2.
    EXPECT_EQ (destinationsOf (matrix.getRoutesOfSource (0)), juce::Array<int> ({ 5, 5 }));
    EXPECT_EQ (matrix.getDestinationsOfSource (0), juce::Array<int> ({ 5 }));
    EXPECT_EQ (matrix.getDestinations (false), juce::Array<int> ({ 5, 2 }));
    EXPECT_EQ (matrix.getDestinations (true), juce::Array<int> ({ 5, 7 }));
    EXPECT_EQ (matrix.getRoutesToDestination (5, false).size(), 2);
    EXPECT_EQ (matrix.getRoutesToDestination (5, true).size(), 1);
    EXPECT_TRUE (matrix.getRoutesToDestination (7, false).isEmpty());
    EXPECT_EQ (listener.calls.size(), 5);
}

TEST_F (ModulationMatrixTest, RoutesWithoutValidSourceOrDestinationAreListedButInNoGrouping)
{
    // Source 9 lies past the last named source and -3 is no destination; such routes still count
    // toward getNumRoutes but join no grouping.
    matrix.addRoute ({ 9, 1, 0.5f }, -1, true);
    matrix.addRoute (matrix.getRoute (99), -1, true); // the view's new, not yet chosen row
    matrix.addRoute ({ 2, -3, 0.5f }, -1, true);

    EXPECT_EQ (matrix.getNumRoutes(), 3);
    // Asking for row 99 of a one-row matrix gave a route with source -1, as this added row shows.
    EXPECT_EQ (matrix.getRoute (1).source, -1);
    for (int s = 0; s < ModulationMatrix::numSources; ++s)
        EXPECT_TRUE (matrix.getRoutesOfSource (s).isEmpty()) << s;
    EXPECT_TRUE (matrix.getDestinations (false).isEmpty());
    EXPECT_TRUE (matrix.getDestinations (true).isEmpty());
}

TEST_F (ModulationMatrixTest, InsertsAtPositionAndAppendsBeyondTheEnd)
{
    // Position -1 and any position past the end append, while 0 inserts at the front.
    matrix.addRoute ({ 0, 1, 0 }, -1, false);
    matrix.addRoute ({ 0, 2, 0 }, 0, false);
    matrix.addRoute ({ 0, 3, 0 }, 50, false);

    EXPECT_EQ (matrix.getRoute (0).destination, 2);
    EXPECT_EQ (matrix.getRoute (1).destination, 1);
    EXPECT_EQ (matrix.getRoute (2).destination, 3);
    EXPECT_TRUE (listener.calls.isEmpty()) << "added without notification";
}

TEST_F (ModulationMatrixTest, SetRouteNotifiesRealChangesAndRegroupsOnlyForSourceOrDestination)
{
    matrix.addRoute ({ 0, 4, 0.5f }, -1, false);
    // Keeps the address of the stored route to show that a change of amount alone updates it in
    // place, within the same grouping.
    const auto* stored = &matrix.getRoute (0);

    matrix.setRoute (0, { 0, 4, 0.5f });
    EXPECT_TRUE (listener.calls.isEmpty()) << "identical values send nothing";

    matrix.setRoute (0, { 0, 4, -0.5f });
    EXPECT_EQ (listener.calls.joinIntoString ("|"), "changed 0>4@0.5 to 0>4@-0.5");
    ASSERT_EQ (matrix.getRoutesOfSource (0).size(), 1);
    EXPECT_EQ (matrix.getRoutesOfSource (0)[0], stored);

    // A new source and destination move the route out of source 0's grouping; source 3 lists under
    // true, giving {6}.
    matrix.setRoute (0, { 3, 6, -0.5f });
    EXPECT_TRUE (matrix.getRoutesOfSource (0).isEmpty());
    EXPECT_EQ (matrix.getDestinations (true), juce::Array<int> ({ 6 }));

    // Index 1 is past the only row and -1 is negative, so the log still holds just the two earlier
    // changes.
    matrix.setRoute (1, { 1, 1, 1 });
    matrix.setRoute (-1, { 1, 1, 1 });
    EXPECT_EQ (listener.calls.size(), 2) << "out of range is ignored";
}

TEST_F (ModulationMatrixTest, RemovingTheLastRouteEmptiesEveryGrouping)
{
    matrix.addRoute ({ 3, 2, 0.75f }, -1, false);
    matrix.removeRoute (1);
    matrix.removeRoute (-1);
    EXPECT_TRUE (listener.calls.isEmpty());

    matrix.removeRoute (0);
    EXPECT_EQ (listener.calls.joinIntoString ("|"), "removed 3>2@0.75");
    EXPECT_EQ (matrix.getNumRoutes(), 0);
    EXPECT_TRUE (matrix.getRoutesOfSource (3).isEmpty());
    EXPECT_TRUE (matrix.getDestinationsOfSource (3).isEmpty());
    EXPECT_TRUE (matrix.getDestinations (true).isEmpty());
    EXPECT_TRUE (matrix.getRoutesToDestination (2, true).isEmpty());
}

TEST_F (ModulationMatrixTest, MoveRouteReordersSilently)
{
    for (int d = 0; d < 3; ++d)
        matrix.addRoute ({ 0, d, 0 }, -1, false);

    // A target past the end moves the row to the last place; moving it back to 0 restores the
    // first place.
    matrix.moveRoute (0, 10);
    EXPECT_EQ (matrix.getRoute (2).destination, 0);
    matrix.moveRoute (2, 0);
    EXPECT_EQ (matrix.getRoute (0).destination, 0);
    EXPECT_TRUE (listener.calls.isEmpty());
}

TEST (ModulationMatrixSources, NamesAndValues)
{
    // Sources 0 to 8 are named, while 9 and -1 give an empty name; a new matrix reports 0 for
    // every source, out-of-range ones included.
    const std::pair<int, const char*> cases[] = { { 0, "Modulation" }, { 2, "Pitch Bend" }, { 5, "Channel Pressure" },
                                                  { 8, "Arpe Tie" },   { 9, "" },           { -1, "" } };
    ModulationMatrix matrix;
    for (auto [source, name] : cases)
    {
        EXPECT_EQ (ModulationMatrix::getModulationSourceName (source), juce::String (name)) << source;
        EXPECT_EQ (matrix.getSourceValue (source), 0.0f) << source;
    }
}
