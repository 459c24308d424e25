#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    One skin being made: "skin.xml" with its main panel, and the resources it names. Writes the
    ".zorskin" archive the plug-in reads: "<Name>.skin" (an archive of the description, the images and
    the fonts) beside "<Name>.md5", the lower-case MD5 of that inner archive.

    The helpers below write the elements every control shares, so the skin layouts read as a list of
    controls rather than as XML plumbing.
*/
class SkinPackage
{
public:
    explicit SkinPackage (const juce::String& skinName);

    const juce::String& getName() const noexcept           { return name; }

    /** The root "PluginEditor" element. */
    juce::XmlElement& getDescription() noexcept             { return *description; }

    /** The main panel's "controls" element. */
    juce::XmlElement& getMainControls() noexcept            { return *mainControls; }

    /** Makes the main panel draw the named image. */
    void setMainPanelImage (const juce::String& resource);

    /** Adds an image as a PNG resource; a name used twice keeps the first image. */
    void addImage (const juce::String& resource, const juce::Image& image);

    /** Adds a file's bytes under the resource name. */
    void addResource (const juce::String& resource, const juce::MemoryBlock& data);

    /** Adds a "font" entry to "Fonts" and its file. */
    void addFont (const juce::String& typeface, bool isBold, const juce::String& resource, const juce::MemoryBlock& data);

    bool hasResource (const juce::String& resource) const   { return resourceNames.contains (resource); }

    /** The inner archive's bytes: "skin.xml" first, then the resources in the order added. */
    juce::MemoryBlock createInnerArchive() const;

    /** Writes "<Name>.zorskin" into the folder; false when the file could not be written whole. */
    bool writeArchive (const juce::File& folder) const;

    //==============================================================================
    /** Appends a control element with its "name". */
    static juce::XmlElement& addControl (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName);
    static void setPosition (juce::XmlElement& control, juce::Point<int> topLeft);
    static void setSize (juce::XmlElement& control, int width, int height);
    static void setImage (juce::XmlElement& control, const juce::String& resource, int framesNum);
    static void linkParameter (juce::XmlElement& control, const juce::String& parameterName);
    static void addAction (juce::XmlElement& control, const juce::String& type, const juce::String& eventName);
    static juce::String colourText (juce::Colour colour);

private:
    juce::String name;
    std::unique_ptr<juce::XmlElement> description;
    juce::XmlElement* mainPanel = nullptr;
    juce::XmlElement* mainControls = nullptr;
    juce::StringArray resourceNames;
    juce::Array<juce::MemoryBlock> resources;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinPackage)
};
