/*
 * Builds a skin panel and its child controls from the skin XML. createControl looks up each
 * element's tag, ignoring case, in a fixed table of maker functions; each maker creates, names and
 * configures one control. configure reads the panel's own picture and position and an optional
 * background colour. It then creates each child of "controls", shifts every child by the
 * container's offset and passes it through SkinLimits before setting the panel's own bounds. A
 * file-wide depth counter, raised while each configure runs, stops nested panels at
 * maxNestingDepth. Listeners added to the panel are passed on to the controllers among its
 * children.
 */
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "skin/archive/SkinLimits.h"

// The controls the factory makes, in families; each family keeps its headers and rows together.

#include "skin/displays/GFXAnimation.h"
#include "skin/displays/GFXMidiChannelDisplay.h"

#include "skin/knobs/GFXKnob.h"
#include "skin/knobs/GFXSwitch.h"
#include "skin/buttons/GFXButton.h"
#include "skin/buttons/GFXToggleButton.h"
#include "skin/buttons/GFXMultiStateButton.h"
#include "skin/buttons/GFXRocker.h"
#include "skin/keyboard/ImageMidiKeyboard.h"
#include "skin/keyboard/PitchBender.h"
#include "skin/keyboard/ModWheel.h"
#include "skin/displays/NoteDisplay.h"
#include "skin/knobs/MixerController.h"
#include "core/pluginbase/BasePlugin.h"

#include "skin/displays/GFXDisplay.h"
#include "skin/displays/GFXDisplayFloat.h"
#include "skin/displays/NumericDisplay.h"
#include "skin/displays/PatternNumberDisplay.h"
#include "skin/displays/TextInput.h"
#include "skin/choosers/ImageComboBox.h"

#include "skin/modulation/ModulationMatrixComponent.h"

namespace
{
// The number of panel configure calls running at this moment, counting nested ones.
int panelDepth = 0;   // message thread only, like all of the skin

/** The usual way a control is made: named, configured from its element (with the skin source),
    then showing its parameter's value at once. */
template <typename Control>
std::unique_ptr<juce::Component> makeConfigured (const juce::XmlElement& element, SkinSource& source)
{
    auto control = std::make_unique<Control>();
    control->setName (element.getStringAttribute ("name"));
    control->configure (element, source);
    // Runs after configure, which reads the binding, so the control shows its linked parameter's
    // value from the start.
    control->refreshFromParameter();
    return control;
}

/** The controls whose element is read as a value tree (attributes become properties, children
    child trees, their type names compared with case). */
template <typename Control>
std::unique_ptr<juce::Component> makeFromValueTree (const juce::XmlElement& element, SkinSource& source)
{
    auto control = std::make_unique<Control>();
    control->setName (element.getStringAttribute ("name"));
    // Unlike makeConfigured, no refreshFromParameter follows.
    control->configure (juce::ValueTree::fromXml (element), source);
    return control;
}

/** The keyboard plays into the plug-in's keyboard state. Tools and tests that build a skin
    without a plug-in get a keyboard whose notes go nowhere. */
std::unique_ptr<juce::Component> makeMidiKeyboard (const juce::XmlElement& element, SkinSource& source)
{
    // A function-local static lives for the whole program, so every unbound keyboard can keep a
    // reference to it; all of them share it.
    static juce::MidiKeyboardState unheardKeys;
    auto* plugin = source.getOwner();

    auto keyboard = std::make_unique<ImageMidiKeyboard> (plugin != nullptr ? plugin->getKeyboardState() : unheardKeys,
                                                         juce::KeyboardComponentBase::horizontalKeyboard,
                                                         element.getStringAttribute ("name"));
    keyboard->configure (element, source);
    keyboard->refreshFromParameter();
    return keyboard;
}

std::unique_ptr<juce::Component> makePanel (const juce::XmlElement& element, SkinSource& source)
{
    // At the limit a nested "Panel" yields no control, and configure skips it just like an unknown
    // tag.
    if (panelDepth >= GFXPanel::maxNestingDepth)
        return nullptr;

    return makeConfigured<GFXPanel> (element, source);
}

using ControlMaker = std::unique_ptr<juce::Component> (*) (const juce::XmlElement&, SkinSource&);

struct ControlKind
{
    const char* tag;
    ControlMaker make;
};

// Each tag appears once, and createControl compares tags ignoring case, so "knob" also makes a
// GFXKnob.
const ControlKind controlKinds[] = {
    { "Panel", &makePanel },
    { "Animation", &makeConfigured<GFXAnimation> },
    { "MidiChannelDisplay", &makeConfigured<GFXMidiChannelDisplay> },

    { "Knob", &makeConfigured<GFXKnob> },
    { "Switch", &makeConfigured<GFXSwitch> },
    { "Button", &makeConfigured<GFXButton> },
    { "ToggleButton", &makeConfigured<GFXToggleButton> },
    { "MultiStateButton", &makeConfigured<GFXMultiStateButton> },
    { "Rocker", &makeConfigured<GFXRocker> },
    { "MidiKeyboard", &makeMidiKeyboard },
    { "PitchBender", &makeConfigured<PitchBender> },
    { "ModWheel", &makeConfigured<ModWheel> },
    { "NoteDisplay", &makeConfigured<NoteDisplay> },
    { "Mixer", &makeFromValueTree<MixerController> },

    { "Display", &makeConfigured<GFXDisplay> },
    { "DisplayFloat", &makeConfigured<GFXDisplayFloat> },
    { "NumericDisplay", &makeConfigured<NumericDisplay> },
    { "PatternNumberDisplay", &makeConfigured<PatternNumberDisplay> },
    { "TextInput", &makeConfigured<TextInput> },
    { "ImageComboBox", &makeFromValueTree<ImageComboBox> },

    { "ModulationMatrix", &makeConfigured<ModulationMatrixComponent> },
};
}

GFXPanel::GFXPanel (const juce::String& name)
    : juce::Component (name)
{
    // Transparent by default, so paint fills nothing unless "bkgCol" is given.
    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setInterceptsMouseClicks (true, true);
}

GFXPanel::~GFXPanel() = default;

std::unique_ptr<juce::Component> GFXPanel::createControl (const juce::XmlElement& element, SkinSource& source)
{
    const auto tag = element.getTagName();

    for (const auto& kind : controlKinds)
        if (tag.equalsIgnoreCase (kind.tag))
            return kind.make (element, source);

    // For an unknown tag the caller gets nothing and skips the element.
    return nullptr;
}

void GFXPanel::configure (const juce::XmlElement& element, SkinSource& source)
{
    // Stays raised while the child controls are created, so a Panel nested inside sees the deeper
    // count; the setter restores the old value when configure ends.
    const juce::ScopedValueSetter<int> depth (panelDepth, panelDepth + 1);

    BaseGFXController::configure (element, source);

    // The value is read as 32-bit ARGB hex: "FF336699" is opaque, while "336699" has alpha 0,
    // counts as transparent and is not painted.
    if (element.hasAttribute ("bkgCol"))
        setColour (backgroundColourId,
                   juce::Colour ((juce::uint32) element.getStringAttribute ("bkgCol").getHexValue32()));

    if (auto* controlsElement = findChild (element, "controls"))
    {
        for (auto* child : controlsElement->getChildIterator())
        {
            // A null result (unknown tag or nesting limit) is skipped.
            if (auto control = createControl (*child, source))
            {
                // Moving the unique_ptr keeps the same object, so the child just added stays valid
                // while ownedControls owns it.
                addAndMakeVisible (*control);
                ownedControls.push_back (std::move (control));
            }
        }

        const int ofsX = SkinLimits::coordinate (controlsElement->getIntAttribute ("ofsX", 0));
        const int ofsY = SkinLimits::coordinate (controlsElement->getIntAttribute ("ofsY", 0));

        // Every control passes here: a size its pictures gave, or an offset added, stays in the limits.
        for (auto* child : getChildren())
            child->setBounds (SkinLimits::bounds (child->getBounds().translated (ofsX, ofsY)));
    }

    // left, top, width and height come from BaseGFXController::configure: the position from "pos",
    // and the size from the picture or "size".
    setBounds (SkinLimits::bounds ({ left, top, width, height }));
    repaint();
}

void GFXPanel::addListener (Listener* listener)
{
    // Only children present now get the listener, so call this after configure has created them.
    BaseGFXController::addListener (listener);

    for (auto* child : getChildren())
        if (auto* controller = dynamic_cast<GUIController*> (child))
            controller->addListener (listener);
}

void GFXPanel::paint (juce::Graphics& g)
{
    if (hasImage())
    {
        // With a picture, its first frame covers the panel and the background colour is not used.
        drawFrame (g, 0);
        return;
    }

    const auto background = findColour (backgroundColourId);

    if (! background.isTransparent())
        g.fillAll (background);
}
