/*
 * Checks a skin archive by loading it through SkinSource the way the editor does, then walking
 * every element of its "skin.xml". check() opens the archive, parses the description and builds
 * the main panel, and returns one problem at the first of these steps that fails; otherwise
 * checkElement runs on each element in document order and each font entry is tried as a typeface.
 * checkProductSkin runs check() first and, only when it finds nothing, loads the archive again to
 * test the named controls, command buttons, parameter links, thumbnail size and both font styles.
 * Problems are collected as lines of text, and any number can be listed once the panel exists.
 */
#include "tools/skins/SkinArchiveCheck.h"

#include "core/parameters/ParameterManager.h"
#include "core/pluginbase/BasePlugin.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "skin/displays/TextInput.h"

namespace
{
// Only the parameters at indices 0 to 25 must each have a linked control in a product skin;
// parameters at higher indices are not required.
constexpr int numSoundParameters = 26;

// Gives null both when the archive has no "skin.xml" and when its text does not parse, so the
// caller reports both cases with one message.
std::unique_ptr<juce::XmlElement> readDescription (SkinSource& source)
{
    if (auto bytes = source.loadResource ("skin.xml"))
        return juce::parseXML (bytes->toString());
    return nullptr;
}

// Visits an element before its children, depth first, so problems come out in document order;
// recursion depth follows the XML nesting.
template <typename Visit>
void forEachElement (const juce::XmlElement& element, Visit&& visit)
{
    visit (element);
    for (auto* child : element.getChildIterator())
        forEachElement (*child, visit);
}

// Any attribute value ending this way, case ignored, is taken as a picture reference whatever the
// attribute is called; other image endings are not checked.
bool isPictureName (const juce::String& value)
{
    return value.endsWithIgnoreCase (".png") || value.endsWithIgnoreCase (".jpg") || value.endsWithIgnoreCase (".gif");
}
}

SkinArchiveCheck::SkinArchiveCheck (BasePlugin& p)
    : plugin (p)
{
}

// Depth first in child order: a child's own subtree is searched before its next sibling, so the
// first match in that order wins. The root itself is never compared.
juce::Component* SkinArchiveCheck::findControl (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findControl (*child, name))
            return found;
    }
    return nullptr;
}

// checkProductSkin requires each of these names to match, exactly, the event of some onClick
// action on a Button.
juce::StringArray SkinArchiveCheck::commandEvents()
{
    return { "Options", "About", "Browse Presets", "Save Preset", "Select Previous Preset", "Select Next Preset" };
}

juce::StringArray SkinArchiveCheck::check (const juce::File& archive)
{
    juce::StringArray problems;
    // SkinSource takes the folder and the base name apart, so the extension of the archive's file
    // name is dropped here.
    SkinSource source (&plugin, SkinSource::ArchiveFile, archive.getParentDirectory(), archive.getFileNameWithoutExtension());
    // Each of these early returns gives exactly one problem and skips the element walk, which
    // needs both the description and the panel.
    if (! source.hasValidArchive())
        return { "the archive does not open or its checksum does not match" };

    const auto description = readDescription (source);
    if (description == nullptr)
        return { "skin.xml is missing or not XML" };

    auto panel = source.createMainPanel();
    if (panel == nullptr)
        return { "no main panel" };

    // The panel is built once and shared by every element check, so control lookups search the
    // component tree the factory really made.
    forEachElement (*description, [&] (const juce::XmlElement& e) { checkElement (e, *panel, source, problems); });

    // Only "font" elements directly under a top-level "Fonts" element are tried.
    if (auto* fonts = description->getChildByName ("Fonts"))
        for (auto* font : fonts->getChildWithTagNameIterator ("font"))
        {
            const auto file = font->getStringAttribute ("file");
            const auto bytes = source.loadResource (file);
            // A file that loads but gives no typeface is reported the same way as a missing file.
            if (bytes == nullptr || juce::Typeface::createSystemTypefaceFor (bytes->getData(), bytes->getSize()) == nullptr)
                problems.add ("font file \"" + file + "\" does not give a typeface");
        }

    return problems;
}

void SkinArchiveCheck::checkElement (const juce::XmlElement& element, juce::Component& panel, SkinSource& source,
                                     juce::StringArray& problems)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto value = element.getAttributeValue (i);
        if (isPictureName (value) && ! source.loadImage (value).isValid())
            problems.add ("picture \"" + value + "\" of <" + element.getTagName() + "> does not resolve");
    }

    // Only links of kind "connectedTo" are checked; the "param" of any other link kind is not
    // looked up.
    if (element.hasTagName ("link") && element.getStringAttribute ("as") == "connectedTo"
        && plugin.getParameterManager().findParameterByName (element.getStringAttribute ("param")) == nullptr)
        problems.add ("unknown parameter \"" + element.getStringAttribute ("param") + "\"");

    // An event id of -1 from the events map is taken to mean the name is unknown.
    if (element.hasTagName ("action") && plugin.getEventsMap().getUid (element.getStringAttribute ("event")) == -1)
        problems.add ("unknown event \"" + element.getStringAttribute ("event") + "\"");

    // One "name" may hold several parameter names separated by ";", and each is looked up on its
    // own.
    if (element.hasTagName ("param") && element.hasAttribute ("name"))
        for (const auto& name : juce::StringArray::fromTokens (element.getStringAttribute ("name"), ";", {}))
            if (plugin.getParameterManager().findParameterByName (name) == nullptr)
                problems.add ("unknown parameter \"" + name + "\"");

    // Every element of a "controls" list is a control the factory must have made.
    if (element.hasTagName ("controls"))
        for (auto* control : element.getChildIterator())
        {
            // A control with no name is reported as such and is not searched for, so findControl
            // is never asked for an empty name.
            const auto name = control->getStringAttribute ("name");
            if (name.isEmpty())
                problems.add ("a <" + control->getTagName() + "> has no name");
            else if (findControl (panel, name) == nullptr)
                problems.add ("control \"" + name + "\" (<" + control->getTagName() + ">) was not made");
        }
}

juce::StringArray SkinArchiveCheck::checkProductSkin (const juce::File& archive)
{
    // The product checks assume a loaded description and panel, so any problem from the general
    // check is returned before them.
    auto problems = check (archive);
    if (! problems.isEmpty())
        return problems;

    // With check() passed, this second load is relied on to give a description and a panel; both
    // are dereferenced below without a null test.
    SkinSource source (&plugin, SkinSource::ArchiveFile, archive.getParentDirectory(), archive.getFileNameWithoutExtension());
    const auto description = readDescription (source);
    auto panel = source.createMainPanel();

    // The cast means a control of this name that is not a text field fails as well.
    if (dynamic_cast<TextInput*> (findControl (*panel, "PresetNameDisplay")) == nullptr)
        problems.add ("no text field \"PresetNameDisplay\"");

    auto* lamp = dynamic_cast<GFXAnimation*> (findControl (*panel, "MIDIActivity"));
    if (lamp == nullptr || lamp->getFramesNum() != 2)
        problems.add ("no two-frame animation \"MIDIActivity\"");

    for (auto* meterName : { "LeftVUMeter", "RightVUMeter" })
    {
        auto* meter = dynamic_cast<GFXAnimation*> (findControl (*panel, meterName));
        if (meter == nullptr || meter->getFramesNum() < 16)
            problems.add ("no many-frame animation \"" + juce::String (meterName) + "\"");
    }

    juce::StringArray firedEvents, linkedParameters;
    // Events are taken only from onClick actions of Button elements, but parameters are taken from
    // every link, whatever its "as" kind.
    forEachElement (*description, [&] (const juce::XmlElement& e)
    {
        if (e.hasTagName ("Button"))
            if (auto* actions = e.getChildByName ("actions"))
                for (auto* action : actions->getChildWithTagNameIterator ("action"))
                    if (action->getStringAttribute ("type") == "onClick")
                        firedEvents.add (action->getStringAttribute ("event"));
        if (e.hasTagName ("link"))
            linkedParameters.add (e.getStringAttribute ("param"));
    });

    for (const auto& event : commandEvents())
        if (! firedEvents.contains (event))
            problems.add ("no button fires \"" + event + "\"");

    auto& parameters = plugin.getParameterManager();
    // Parameters are looked up by index, so the names required are whatever the manager holds at
    // indices 0 to 25.
    for (int index = 0; index < numSoundParameters; ++index)
        if (! linkedParameters.contains (parameters.getParameterName (index)))
            problems.add ("no control for \"" + parameters.getParameterName (index) + "\"");

    const auto thumbnail = source.loadImage ("Thumbnail.png");
    // The editor picks its default skin by the thumbnail's size, as the size the skin opens at.
    if (! thumbnail.isValid() || thumbnail.getBounds() != panel->getLocalBounds())
        problems.add ("no thumbnail of the panel's size");

    for (int style : { 0, 1 })
    {
        const auto font = source.getTypeface ("DejaVu Sans Condensed", style);
        // A typeface pointer equal to that of a default juce::Font is taken to mean the skin did
        // not supply the face and the loader fell back.
        if (font.getTypefacePtr() == juce::Font().getTypefacePtr())
            problems.add (juce::String ("no ") + (style == 0 ? "plain" : "bold") + " DejaVu Sans Condensed in \"Fonts\"");
    }
    return problems;
}
