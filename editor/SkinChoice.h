#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** Which skin an editor shows and which it is to show: the user's stored choice, the one shown
    now, the one waiting to be built, and whether the editor follows the display or waits for its
    next opening. It holds names only: the editor checks them against the installed skins, builds
    the panels and tells it what happened. Names compare without regard to case.

    Message thread only.
*/
class SkinChoice
{
public:
    /** What the editor does when a host window opens around it. */
    struct Opening
    {
        /** A skin to ask for first (the choice made in the options, or the display's), or empty. */
        juce::String skinToLoad;
        /** Whether the skin asked for follows the display. */
        bool forDisplay = false;
        /** Whether the skin waiting is to be built now; false when nothing changes. */
        bool apply = false;
    };

    /** The user's choice as the settings hold it: unchecked until `start`. */
    void setStored (const juce::String& name) { stored = name; }

    /** Start-up: the stored choice as installed (empty when it is not installed or there is none)
        and the skin the display suits; gives the skin to ask for first, empty for none. */
    juce::String start (const juce::String& installedStored, const juce::String& forDisplay);

    /** The user chose a skin in the options: it is stored, and it waits for the next opening when
        another skin is shown. True when it waits. */
    bool choose (const juce::String& name);

    /** The settings, read again, hold this choice (another instance's, made since): when it is
        not the one held, it is taken as the user's choice made here. True when it waits for the
        next opening. */
    bool chosenElsewhere (const juce::String& name);

    /** What asking for a skin comes to. */
    enum class Request
    {
        notInstalled,   ///< no installed skin has that name: nothing changes
        alreadyShown,   ///< it is the skin shown, and nothing else waits
        keptShown,      ///< it is the skin shown, and the other skin that waited is dropped
        waiting         ///< it waits to be built
    };

    /** A skin asked for now (a host's state, the status bar's skin page), by its installed name
        (the built-in skin's is empty): it wins over a choice waiting for the next opening and,
        unless it is the display's own, over the display. */
    Request request (const juce::String& installedName, bool installed, bool panelShown, bool forDisplay = false);

    /** A host window opened; the display's skin is asked for only when the editor follows it. */
    Opening open (const std::function<juce::String()>& skinForDisplay);

    /** Whether the skin waiting still has to be built. */
    bool isPending (bool panelShown) const;

    /** The waiting skin was built and is shown. */
    void applied (const juce::String& name) { current = requested = name; }

    /** The waiting skin could not be built: the one shown stays. */
    void refused() { requested = current; }

    const juce::String& getStored() const noexcept { return stored; }
    const juce::String& getCurrent() const noexcept { return current; }
    const juce::String& getRequested() const noexcept { return requested; }
    bool hasBeenShown() const noexcept { return shownOnce; }
    bool followsDisplay() const noexcept { return followingDisplay; }
    bool isWaitingForNextOpening() const noexcept { return chosenForNextOpen; }

private:
    juce::String stored, current, requested;
    // A skin picked in the options shows the next time a host opens the editor.
    bool chosenForNextOpen = false;
    // No skin was asked for: the one that suits the display is chosen at each opening.
    bool followingDisplay = false;
    bool shownOnce = false;
};
