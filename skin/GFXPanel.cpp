#include "skin/GFXPanel.h"
#include "skin/SkinSource.h"

// The controls the factory makes, in families; each family keeps its headers and rows together.

#include "skin/GFXAnimation.h"
#include "skin/GFXMidiChannelDisplay.h"

// #include "skin/GFXKnob.h"
// #include "skin/GFXSwitch.h"
// #include "skin/GFXButton.h"
// #include "skin/GFXToggleButton.h"
// #include "skin/GFXMultiStateButton.h"
// #include "skin/GFXRocker.h"
// #include "skin/ImageMidiKeyboard.h"
// #include "skin/PitchBender.h"
// #include "skin/ModWheel.h"
// #include "skin/NoteDisplay.h"
// #include "skin/MixerController.h"

#include "skin/GFXDisplay.h"
#include "skin/GFXDisplayFloat.h"
#include "skin/NumericDisplay.h"
#include "skin/PatternNumberDisplay.h"
#include "skin/TextInput.h"
#include "skin/ImageComboBox.h"

namespace
{
int panelDepth = 0;   // message thread only, like all of the skin

/** The usual way a control is made: named, configured from its element (with the skin source),
    then showing its parameter's value at once. */
template <typename Control>
std::unique_ptr<juce::Component> makeConfigured (const juce::XmlElement& element, SkinSource& source)
{
    auto control = std::make_unique<Control>();
    control->setName (element.getStringAttribute ("name"));
    control->configure (element, source);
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
    control->configure (juce::ValueTree::fromXml (element), source);
    return control;
}

std::unique_ptr<juce::Component> makePanel (const juce::XmlElement& element, SkinSource& source)
{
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

// "ModulationMatrix" belongs to the editor's modulation view; until it exists it is skipped
// like any tag that is not a control.
const ControlKind controlKinds[] = {
    { "Panel", &makePanel },
    { "Animation", &makeConfigured<GFXAnimation> },
    { "MidiChannelDisplay", &makeConfigured<GFXMidiChannelDisplay> },

    // { "Knob", &makeConfigured<GFXKnob> },
    // { "Switch", &makeConfigured<GFXSwitch> },
    // { "Button", &makeConfigured<GFXButton> },
    // { "ToggleButton", &makeConfigured<GFXToggleButton> },
    // { "MultiStateButton", &makeConfigured<GFXMultiStateButton> },
    // { "Rocker", &makeConfigured<GFXRocker> },
    // { "MidiKeyboard", &makeMidiKeyboard },   (on the plug-in's keyboard state, horizontal)
    // { "PitchBender", &makeConfigured<PitchBender> },
    // { "ModWheel", &makeConfigured<ModWheel> },
    // { "NoteDisplay", &makeConfigured<NoteDisplay> },
    // { "Mixer", &makeFromValueTree<MixerController> },

    { "Display", &makeConfigured<GFXDisplay> },
    { "DisplayFloat", &makeConfigured<GFXDisplayFloat> },
    { "NumericDisplay", &makeConfigured<NumericDisplay> },
    { "PatternNumberDisplay", &makeConfigured<PatternNumberDisplay> },
    { "TextInput", &makeConfigured<TextInput> },
    { "ImageComboBox", &makeFromValueTree<ImageComboBox> },

    // { "ModulationMatrix", &makeConfigured<ModulationMatrixComponent> },
};
}

GFXPanel::GFXPanel (const juce::String& name)
    : juce::Component (name)
{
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

    return nullptr;
}

void GFXPanel::configure (const juce::XmlElement& element, SkinSource& source)
{
    const juce::ScopedValueSetter<int> depth (panelDepth, panelDepth + 1);

    BaseGFXController::configure (element, source);

    if (element.hasAttribute ("bkgCol"))
        setColour (backgroundColourId,
                   juce::Colour ((juce::uint32) element.getStringAttribute ("bkgCol").getHexValue32()));

    if (auto* controlsElement = findChild (element, "controls"))
    {
        for (auto* child : controlsElement->getChildIterator())
        {
            if (auto control = createControl (*child, source))
            {
                addAndMakeVisible (*control);
                ownedControls.push_back (std::move (control));
            }
        }

        const int ofsX = controlsElement->getIntAttribute ("ofsX", 0);
        const int ofsY = controlsElement->getIntAttribute ("ofsY", 0);

        if (ofsX != 0 || ofsY != 0)
            for (auto* child : getChildren())
                child->setTopLeftPosition (child->getPosition().translated (ofsX, ofsY));
    }

    setBounds (left, top, width, height);
    repaint();
}

void GFXPanel::addListener (Listener* listener)
{
    BaseGFXController::addListener (listener);

    for (auto* child : getChildren())
        if (auto* controller = dynamic_cast<GUIController*> (child))
            controller->addListener (listener);
}

void GFXPanel::paint (juce::Graphics& g)
{
    if (hasImage())
    {
        drawFrame (g, 0);
        return;
    }

    const auto background = findColour (backgroundColourId);

    if (! background.isTransparent())
        g.fillAll (background);
}
