#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BasePlugin;

/**
    Loads a skin archive the way the editor does (through SkinSource, bound to a plug-in object) and
    lists what is wrong with it: a checksum that does not match, a control of "skin.xml" that did not
    come out of the factory, a picture or font that does not resolve, a parameter or event name the
    plug-in does not know. The build runs it on every skin it makes and fails on the first problem.
*/
class SkinArchiveCheck
{
public:
    explicit SkinArchiveCheck (BasePlugin& plugin);

    /** Problems of any skin; empty when it loads whole. */
    juce::StringArray check (const juce::File& archive);

    /** check() plus what the editor and the product need of "Big" and "Small": the named controls,
        the six command buttons, a control for every sound parameter, the thumbnail and the fonts. */
    juce::StringArray checkProductSkin (const juce::File& archive);

    /** The first component of that name in the panel's tree, or null. */
    static juce::Component* findControl (juce::Component& panel, const juce::String& name);

    /** The events the product skins must offer as buttons. */
    static juce::StringArray commandEvents();

private:
    void checkElement (const juce::XmlElement& element, juce::Component& panel, class SkinSource& source,
                       juce::StringArray& problems);

    BasePlugin& plugin;
};
