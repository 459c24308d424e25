/*
 * Keeps skin names and flags and answers what the editor should ask for. choose and
 * chosenElsewhere record a user choice. request records a skin wanted now and clears the waiting
 * flags. open turns the flags into one Opening when a host window appears.
 */
#include "editor/SkinChoice.h"

juce::String SkinChoice::start (const juce::String& installedStored, const juce::String& forDisplay)
{
    stored = installedStored;
    // A stored choice that is installed wins; otherwise the display's skin is used.
    return stored.isNotEmpty() ? stored : forDisplay;
}

bool SkinChoice::choose (const juce::String& name)
{
    stored = name;
    followingDisplay = false;
    // The choice waits only when it differs from the skin shown, ignoring case.
    chosenForNextOpen = ! stored.equalsIgnoreCase (current);
    return chosenForNextOpen;
}

bool SkinChoice::chosenElsewhere (const juce::String& name)
{
    // A name equal to the stored one stops here and leaves every flag as it was.
    return ! name.equalsIgnoreCase (stored) && choose (name);
}

SkinChoice::Request SkinChoice::request (const juce::String& installedName, bool installed, bool panelShown, bool forDisplay)
{
    // Cleared even for a name that is not installed.
    chosenForNextOpen = false;
    followingDisplay = false;

    if (! installed)
        return Request::notInstalled;

    followingDisplay = forDisplay;

    // The skin asked for is already on screen.
    if (installedName.equalsIgnoreCase (current) && panelShown)
    {
        if (requested.equalsIgnoreCase (current))
            return Request::alreadyShown;

        requested = current;
        return Request::keptShown;
    }

    requested = installedName;
    return Request::waiting;
}

SkinChoice::Opening SkinChoice::open (const std::function<juce::String()>& skinForDisplay)
{
    Opening opening;

    // Order of precedence: a waiting choice, then the display, then the first opening.
    if (chosenForNextOpen)
        opening.skinToLoad = stored;
    else if (followingDisplay)
    {
        // The display this window opens on, not the one (or none) the editor was made with.
        opening.skinToLoad = skinForDisplay != nullptr ? skinForDisplay() : juce::String();
        opening.forDisplay = true;
    }
    else if (shownOnce)
        return opening;

    // Applied now, so the host's new window opens at the skin's size.
    shownOnce = true;
    // Reached on the first opening even with nothing to load, so the waiting skin gets built.
    opening.apply = true;
    return opening;
}

bool SkinChoice::isPending (bool panelShown) const
{
    // Nothing is pending once the requested skin is the current one and its panel is shown.
    return requested.isNotEmpty() && ! (requested.equalsIgnoreCase (current) && panelShown);
}
