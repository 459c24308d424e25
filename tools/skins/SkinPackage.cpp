/*
 * Builds a skin description in memory and writes it as an archive nested inside another. The
 * constructor makes the "PluginEditor" root with a "MainPanel" and its "controls" list; the static
 * helpers append "pos", "size", "gfx", "links" and "actions" children to any control element.
 * Resources are kept as a list of names and a parallel list of bytes. writeArchive packs
 * "skin.xml" and the resources into an inner zip, takes the MD5 hex of exactly those bytes, and
 * stores both as entries of an outer zip written to "<Name>.zorskin".
 */
#include "tools/skins/SkinPackage.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
// A fixed entry date keeps rebuilt archives byte-identical.
const juce::Time entryTime (2018, 9, 15, 12, 0, 0, 0, false);

// The input stream keeps its own copy of the bytes, so the entry does not depend on the caller's
// block; the builder owns the stream until it writes.
void addEntry (juce::ZipFile::Builder& zip, const juce::String& entryName, const juce::MemoryBlock& data, int level)
{
    zip.addEntry (new juce::MemoryInputStream (data, true), level, entryName, entryTime);
}

// Writes every entry added so far into memory in one pass, with no progress reporting.
juce::MemoryBlock zipBytes (juce::ZipFile::Builder& zip)
{
    juce::MemoryOutputStream out;
    zip.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
}

SkinPackage::SkinPackage (const juce::String& skinName)
    : name (skinName),
      description (std::make_unique<juce::XmlElement> ("PluginEditor"))
{
    // mainPanel and mainControls point into the tree owned by description, so they stay valid for
    // the package's whole life.
    mainPanel = description->createNewChildElement ("Panel");
    mainPanel->setAttribute ("name", "MainPanel");
    mainControls = mainPanel->createNewChildElement ("controls");
}

void SkinPackage::setMainPanelImage (const juce::String& resource)
{
    // The panel background is a single picture, one frame.
    setImage (*mainPanel, resource, 1);
}

void SkinPackage::addImage (const juce::String& resource, const juce::Image& image)
{
    // An invalid image is skipped silently, and a name already present keeps its first image.
    if (hasResource (resource) || ! image.isValid())
        return;

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    addResource (resource, png.getMemoryBlock());
}

void SkinPackage::addResource (const juce::String& resource, const juce::MemoryBlock& data)
{
    // Names are matched exactly; a duplicate leaves the first bytes in place. Both lists grow
    // together here, keeping names and bytes at the same indices, which createInnerArchive relies
    // on.
    if (hasResource (resource))
        return;
    resourceNames.add (resource);
    resources.add (data);
}

void SkinPackage::addFont (const juce::String& typeface, bool isBold, const juce::String& resource,
                           const juce::MemoryBlock& data)
{
    // "Fonts" is made on the first font and inserted as the root's first child, ahead of the main
    // panel; later fonts join the same element.
    auto* fonts = description->getChildByName ("Fonts");
    if (fonts == nullptr)
    {
        fonts = new juce::XmlElement ("Fonts");
        description->insertChildElement (fonts, 0);
    }

    auto* font = fonts->createNewChildElement ("font");
    font->setAttribute ("style", isBold ? "bold" : "plain");
    font->setAttribute ("typeface", typeface);
    font->setAttribute ("file", resource);
    // Each call adds a "font" entry even when its file name is already a resource, while the
    // file's bytes are kept only once.
    addResource (resource, data);
}

juce::MemoryBlock SkinPackage::createInnerArchive() const
{
    juce::XmlElement::TextFormat format;
    // Wraps long runs of attributes onto further lines, keeping the stored description readable.
    format.lineWrapLength = 60;
    const auto xmlText = description->toString (format);

    // Images and fonts are stored as they are: PNG is compressed already, and a stored entry can be
    // read straight out of memory.
    juce::ZipFile::Builder zip;
    addEntry (zip, "skin.xml", juce::MemoryBlock (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8()), 9);
    // Resources whose names end in ".png" get level 0; every other resource, fonts included, gets
    // level 9.
    for (int i = 0; i < resourceNames.size(); ++i)
        addEntry (zip, resourceNames[i], resources.getReference (i),
                  resourceNames[i].endsWithIgnoreCase (".png") ? 0 : 9);
    return zipBytes (zip);
}

bool SkinPackage::writeArchive (const juce::File& folder) const
{
    const auto inner = createInnerArchive();
    // The digest covers the exact inner bytes, so any change to the description or a resource
    // changes the ".md5" entry.
    const auto digest = juce::MD5 (inner).toHexString();

    juce::ZipFile::Builder zip;
    // Both outer entries are stored uncompressed, the digest first and the inner archive second.
    addEntry (zip, name + ".md5", juce::MemoryBlock (digest.toRawUTF8(), digest.getNumBytesAsUTF8()), 0);
    addEntry (zip, name + ".skin", inner, 0);
    const auto bytes = zipBytes (zip);

    // Also true when the folder already exists.
    if (! folder.createDirectory())
        return false;

    // Written beside the target and moved over it, so a failed build never leaves half an archive.
    const auto target = folder.getChildFile (name + ".zorskin");
    // The temporary file is made next to the target, so the final move stays within one folder.
    juce::TemporaryFile temporary (target);
    return temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize())
        && temporary.overwriteTargetFileWithTemporary();
}

//==============================================================================
juce::XmlElement& SkinPackage::addControl (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName)
{
    auto* control = parent.createNewChildElement (tag);
    control->setAttribute ("name", controlName);
    return *control;
}

void SkinPackage::setPosition (juce::XmlElement& control, juce::Point<int> topLeft)
{
    auto* pos = control.createNewChildElement ("pos");
    pos->setAttribute ("left", topLeft.x);
    pos->setAttribute ("top", topLeft.y);
}

void SkinPackage::setSize (juce::XmlElement& control, int width, int height)
{
    auto* size = control.createNewChildElement ("size");
    size->setAttribute ("width", width);
    size->setAttribute ("height", height);
}

void SkinPackage::setImage (juce::XmlElement& control, const juce::String& resource, int framesNum)
{
    auto* gfx = control.createNewChildElement ("gfx");
    gfx->setAttribute ("resource", resource);
    gfx->setAttribute ("framesNum", framesNum);
}

void SkinPackage::linkParameter (juce::XmlElement& control, const juce::String& parameterName)
{
    // An existing "links" list is reused, so several calls give one control several linked
    // parameters.
    auto* links = control.getChildByName ("links");
    if (links == nullptr)
        links = control.createNewChildElement ("links");
    auto* link = links->createNewChildElement ("link");
    link->setAttribute ("as", "connectedTo");
    link->setAttribute ("param", parameterName);
}

void SkinPackage::addAction (juce::XmlElement& control, const juce::String& type, const juce::String& eventName)
{
    // As with links, repeated calls gather all actions under one "actions" element.
    auto* actions = control.getChildByName ("actions");
    if (actions == nullptr)
        actions = control.createNewChildElement ("actions");
    auto* action = actions->createNewChildElement ("action");
    action->setAttribute ("type", type);
    action->setAttribute ("event", eventName);
}

juce::String SkinPackage::colourText (juce::Colour colour)
{
    // Gives ARGB as eight upper-case hex digits, padded on the left: green 0x0000ff00 gives
    // "ff00", padded to "0000FF00"; the cast keeps the bit pattern when alpha is high, so
    // 0xff18191c gives "FF18191C".
    return juce::String::toHexString ((int) colour.getARGB()).paddedLeft ('0', 8).toUpperCase();
}
