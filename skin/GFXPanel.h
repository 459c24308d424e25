#pragma once

#include "skin/BaseGFXController.h"

/** The container of a skin: the main panel built from the "Panel" element named "MainPanel", or
    a nested "Panel" control. Its configure is the control factory: one control per child
    element of its "controls" element, made by tag, configured from that element and added on
    top of the earlier ones.

    Skin element: the image control's own ("gfx", "size", "pos", binding), "bkgCol" (hexadecimal
    ARGB, filled when the panel has no picture) and "controls" with "ofsX"/"ofsY", which shift
    every child after all are made.
*/
class GFXPanel : public BaseGFXController,
                 public juce::Component
{
public:
    /** The colour the panel fills itself with when it has no picture; transparent by default. */
    static constexpr int backgroundColourId = 0x1000f00;

    /** Panels nested deeper than this are skipped, so a hostile skin cannot exhaust the stack. */
    static constexpr int maxNestingDepth = 32;

    explicit GFXPanel (const juce::String& name = {});
    ~GFXPanel() override;

    using BaseGFXController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    /** Adds the listener to the panel and to every child control present now, nested panels
        passing it on to their own children. */
    void addListener (Listener* listener) override;

    void paint (juce::Graphics& g) override;

    /** Makes the control of a skin tag (ignoring case), configured from its element and named
        after its "name" attribute; null for a tag that is not a control. */
    static std::unique_ptr<juce::Component> createControl (const juce::XmlElement& element, SkinSource& source);

private:
    std::vector<std::unique_ptr<juce::Component>> ownedControls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXPanel)
};
