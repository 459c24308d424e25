/*
 * Tests for SkinChoice that drive it through the calls an editor makes: start, request, open,
 * applied, and the later choose, chosenElsewhere and refused. They check the stored, current and
 * requested names and the flags that come out. describe flattens the whole state into one string,
 * so a table case can state its expected result as text. shownWith builds the usual starting
 * point: a choice that was started, requested, opened once and applied. The last test checks the
 * Request value that each request returns.
 */
#include "editor/SkinChoice.h"

#include <gtest/gtest.h>

namespace
{
using Request = SkinChoice::Request;

/** The choice's whole state on one line, so a case shows at once what went wrong. */
std::string describe (const SkinChoice& c)
{
    // Each flag is appended only when it is true, so an expected string names exactly the flags
    // that are set. An empty "current=" means nothing has been applied yet.
    return ("stored=" + c.getStored() + " current=" + c.getCurrent() + " requested=" + c.getRequested()
            + (c.followsDisplay() ? " follows" : "") + (c.isWaitingForNextOpening() ? " waits" : "")
            + (c.hasBeenShown() ? " shown" : ""))
        .toStdString();
}

/** An editor that started with the stored skin (or the display's) and opened once, showing it. */
SkinChoice shownWith (const juce::String& stored, const juce::String& display)
{
    SkinChoice c;
    // start returns the name to request first. In the cases this is the stored name, or the
    // display's skin when nothing is stored.
    const auto first = c.start (stored, display);
    // The fourth argument is true only when nothing is stored. The cases show that this turns on
    // following the display.
    c.request (first, true, false, stored.isEmpty());
    c.open ([display] { return display; });
    // Applying the same name that was requested is what turns current into it and sets shown.
    // shownWith ("Big", "Small") ends as "stored=Big current=Big requested=Big shown".
    c.applied (first);
    return c;
}
}

TEST (SkinChoiceStates, FollowTheEditorsStepsFromStartToEachOpening)
{
    struct Case
    {
        const char* what;
        std::function<void (SkinChoice&)> steps;
        const char* expected;
    };

    // Names are compared without case: choosing "big" while "Big" is shown waits for nothing, yet
    // stored keeps the spelling as given.
    const Case cases[] = {
        { "a stored choice waits for the first opening, unbuilt",
          [] (SkinChoice& c) { c.request (c.start ("Big", "Small"), true, false); },
          "stored=Big current= requested=Big" },
        { "without a stored choice the display's skin is asked for, and followed",
          [] (SkinChoice& c) { c.request (c.start ("", "Small"), true, false, true); },
          "stored= current= requested=Small follows" },
        { "built at the first opening",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); },
          "stored=Big current=Big requested=Big shown" },
        { "a choice in the options waits for the next opening",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.choose ("Small"); },
          "stored=Small current=Big requested=Big waits shown" },
        { "choosing the skin shown waits for nothing",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.choose ("big"); },
          "stored=big current=Big requested=Big shown" },
        { "a choice ends following the display",
          [] (SkinChoice& c) { c = shownWith ("", "Small"); c.choose ("Big"); },
          "stored=Big current=Small requested=Small waits shown" },
        { "a host's request wins over a choice waiting",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.choose ("Small"); c.request ("Big", true, true); },
          "stored=Small current=Big requested=Big shown" },
        { "a request for another skin waits to be built",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.request ("Small", true, true); },
          "stored=Big current=Big requested=Small shown" },
        { "a refused skin leaves the one shown",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.request ("Small", true, true); c.refused(); },
          "stored=Big current=Big requested=Big shown" },
        { "another instance's choice, read from the settings, waits for the next opening",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.chosenElsewhere ("Small"); },
          "stored=Small current=Big requested=Big waits shown" },
        { "the settings read again with the choice held change nothing",
          [] (SkinChoice& c) { c = shownWith ("Big", "Small"); c.request ("Small", true, true); c.chosenElsewhere ("big"); },
          "stored=Big current=Big requested=Small shown" },
        { "another instance's choice of the skin shown waits for nothing",
          [] (SkinChoice& c) { c = shownWith ("", "Small"); c.chosenElsewhere ("Small"); },
          "stored=Small current=Small requested=Small shown" },
        { "a skin not installed leaves the names and ends following the display",
          [] (SkinChoice& c) { c = shownWith ("", "Small"); c.request ("", false, true); },
          "stored= current=Small requested=Small shown" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a fresh choice. Cases that assign shownWith replace it completely,
        // so no state leaks from one case to the next.
        SkinChoice choice;
        c.steps (choice);
        EXPECT_EQ (describe (choice), c.expected) << c.what;
    }
}

// An opening returns what to load, whether that load is for the display, and whether to apply. In
// the first case a stored choice loads "" with apply true. A choice that follows the display loads
// the display's skin, for example "Big".
TEST (SkinChoiceStates, AnOpeningAsksForWhatWaitsAndAppliesOnlyWhenSomethingChanges)
{
    struct Case
    {
        const char* what;
        std::function<SkinChoice()> make;
        const char* display;
        const char* skinToLoad;
        bool forDisplay, apply;
    };

    const Case cases[] = {
        { "first opening", [] { SkinChoice c; c.request (c.start ("Big", "Small"), true, false); return c; }, "Small", "", false, true },
        { "first opening, following the display", [] { SkinChoice c; c.request (c.start ("", "Small"), true, false, true); return c; },
          "Big", "Big", true, true },
        { "a later opening with nothing chosen", [] { return shownWith ("Big", "Small"); }, "Small", "", false, false },
        { "a later opening after a choice", [] { auto c = shownWith ("Big", "Small"); c.choose ("Small"); return c; },
          "Big", "Small", false, true },
        { "a later opening on another display", [] { return shownWith ("", "Small"); }, "Big", "Big", true, true },
    };

    for (const auto& c : cases)
    {
        auto choice = c.make();
        // The lambda captures the case by reference. That is valid because open is called within
        // this loop iteration.
        const auto opening = choice.open ([&c] { return juce::String (c.display); });
        EXPECT_EQ (opening.skinToLoad, c.skinToLoad) << c.what;
        EXPECT_EQ (opening.forDisplay, c.forDisplay) << c.what;
        EXPECT_EQ (opening.apply, c.apply) << c.what;
        // Every opening marks the choice as shown, whether or not it applies anything.
        EXPECT_TRUE (choice.hasBeenShown()) << c.what;
    }
}

TEST (SkinChoiceStates, ARequestForTheSkinShownDropsTheOneWaiting)
{
    auto choice = shownWith ("Big", "Small");
    // "big" matches the shown "Big" without case, so nothing is queued.
    EXPECT_EQ (choice.request ("big", true, true), Request::alreadyShown);
    EXPECT_EQ (choice.request ("Small", true, true), Request::waiting);
    EXPECT_TRUE (choice.isPending (true));
    // Asking again for the shown skin cancels the waiting "Small", which is why isPending turns
    // false.
    EXPECT_EQ (choice.request ("Big", true, true), Request::keptShown);
    EXPECT_FALSE (choice.isPending (true));
    // With no panel shown, even the current skin is built again.
    EXPECT_EQ (choice.request ("Big", true, false), Request::waiting);
    EXPECT_TRUE (choice.isPending (false));
}
