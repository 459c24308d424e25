/*
 * Checks SkinCensus::findExcess, which reads a description's raw bytes and reports which cap, if
 * any, it breaks. It then shows a SkinSource refusing skins one past each cap with the matching
 * reason. The refusal texts name the caps: 4096 controls in a skin, 1024 in one panel's list, and
 * 65536 elements.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/archive/SkinCensus.h"
#include "skin/archive/SkinLimits.h"
#include "skin/knobs/GFXKnob.h"
#include "skin/panel/GFXPanel.h"

#include <string>

using namespace valtrune::test;
using Excess = SkinCensus::Excess;

namespace
{
juce::String repeated (const juce::String& element, int count)
{
    // Appending to a framework string measures it first: built as bytes, it stays linear.
    const auto one = element.toStdString();
    std::string text;
    for (int i = 0; i < count; ++i)
        text += one;
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

/** A main panel of `panels` nested panels, each with `perPanel` of the element in its list. */
juce::String nestedPanels (int panels, int perPanel, const juce::String& element = "<x/>")
{
    // Each nested panel is itself one control of the main list, so p panels holding k controls
    // each make p * (k + 1) controls in all.
    juce::String nested;
    for (int p = 0; p < panels; ++p)
        nested << "<Panel><controls>" << repeated (element, perPanel) << "</controls></Panel>";
    return skinXml ("<size width=\"300\" height=\"200\"/><controls>" + nested + "</controls>");
}

Excess excessOf (const juce::String& text)
{
    return SkinCensus::findExcess (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

int countKnobs (const juce::Component& root)
{
    int knobs = 0;
    // Counts knobs at every depth, because the knobs sit inside nested panels.
    for (auto* child : root.getChildren())
        knobs += (dynamic_cast<GFXKnob*> (child) != nullptr ? 1 : 0) + countKnobs (*child);
    return knobs;
}
}

TEST (SkinCensus, CountsTheControlsOfEachListAndOfTheSkinAndEveryElement)
{
    constexpr int panelCap = SkinLimits::maxPanelControls;
    // The main panel's list holds the nested panels, which count as its controls.
    constexpr int fullPanels = SkinLimits::maxControls / panelCap;
    // With the 4096 and 1024 caps this gives 4096 / 1024 = 4 panels of (4096 - 4) / 4 = 1023
    // controls each, so 4 * (1023 + 1) = 4096 exactly while no list passes 1024.
    constexpr int perPanelAtSkinCap = (SkinLimits::maxControls - fullPanels) / fullPanels;
    static_assert (fullPanels * (perPanelAtSkinCap + 1) == SkinLimits::maxControls);

    // A knob's own elements are elements, not controls; beside them: PluginEditor, Panel, controls, Knob.
    const auto knobOf = [] (int parts) { return skinXml ("<controls><Knob>" + repeated ("<a/>", parts) + "</Knob></controls>"); };

    // knobOf(n) has n + 4 elements, so maxElements - 4 parts sit at the cap and one more passes
    // it. The bare run of maxElements - 2 reaches the cap with PluginEditor and Panel, and since
    // it is in no list it counts no controls.
    const struct
    {
        const char* name;
        juce::String text;
        Excess expected;
    } cases[] = {
        { "a list at the panel cap", skinXml ("<controls>" + repeated ("<x/>", panelCap) + "</controls>"), Excess::none },
        { "a list past it", skinXml ("<controls>" + repeated ("<x/>", panelCap + 1) + "</controls>"), Excess::panelControls },
        { "a list past it, tag in capitals", skinXml ("<CONTROLS>" + repeated ("<x/>", panelCap + 1) + "</CONTROLS>"), Excess::panelControls },
        { "a skin at the cap", nestedPanels (fullPanels, perPanelAtSkinCap), Excess::none },
        { "a skin past it", nestedPanels (fullPanels, perPanelAtSkinCap) .replace ("</controls></Panel></controls>", "<x/></controls></Panel></controls>"),
          Excess::controls },
        { "elements at the cap", knobOf (SkinLimits::maxElements - 4), Excess::none },
        { "elements past it", knobOf (SkinLimits::maxElements - 3), Excess::elements },
        { "many elements outside any list", skinXml (repeated ("<x/>", SkinLimits::maxElements - 2)), Excess::none },
        { "half a million bare knobs", skinXml ("<controls>" + repeated ("<Knob/>", 500000) + "</controls>"), Excess::panelControls },
        { "not well-formed", "<PluginEditor><controls><x/>", Excess::none },
    };

    // The replace matches only the last panel's end, since the others are followed by another
    // Panel. One control is added there, bringing that list to 1024 and the skin to 4097. Half a
    // million knobs are reported as a list excess, not the skin or element excess they also cause.
    // A text that is not well-formed breaks no cap here.
    for (const auto& c : cases)
        EXPECT_EQ (excessOf (c.text), c.expected) << c.name;
}

TEST (SkinCensus, ASkinAtTheCapsLoadsAndOnePastThemIsRefusedWithItsReason)
{
    constexpr int fullPanels = SkinLimits::maxControls / SkinLimits::maxPanelControls;
    // This is the same split as above: 4 panels of 1023 knobs give 4092 knobs, which with the 4
    // panels make 4096 controls.
    constexpr int perPanel = (SkinLimits::maxControls - fullPanels) / fullPanels;
    const juce::String knob = "<Knob><gfx resource=\"k.png\" framesNum=\"4\"/><links><link param=\"Drive\" as=\"connectedTo\"/></links></Knob>";
    // Four 8 x 8 frames, matching framesNum, so every knob's picture loads.
    const auto strip = makeStrip (8, 8, 4);

    // The knobs link to Drive, and passing these maps binds the source to them.
    SkinTestMaps maps;
    InMemorySkin atCap (SkinFiles().add ("skin.xml", nestedPanels (fullPanels, perPanel, knob)).add ("k.png", strip), &maps);
    const auto panel = atCap.source.createMainPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (countKnobs (*panel), fullPanels * perPanel);
    EXPECT_EQ (atCap.source.getDescriptionExcess(), Excess::none);
    // A skin that loads has an empty reason.
    EXPECT_EQ (atCap.source.getRefusalReason(), "");

    const struct
    {
        juce::String description;
        Excess excess;
        juce::String reason;
    } refused[] = {
        { nestedPanels (fullPanels, perPanel, knob).replace ("</controls></Panel></controls>", knob + "</controls></Panel></controls>"),
          Excess::controls, "it has more than 4096 controls." },
        { skinXml ("<controls>" + repeated ("<Knob/>", 500000) + "</controls>"),
          Excess::panelControls, "one of its panels has more than 1024 controls." },
        { skinXml ("<controls><Knob>" + repeated ("<a/>", SkinLimits::maxElements) + "</Knob></controls>"),
          Excess::elements, "its description has more than 65536 elements." },
    };

    // Each refused skin must give no panel, the matching excess, and a reason naming that cap's
    // number.
    for (const auto& r : refused)
    {
        InMemorySkin skin (SkinFiles().add ("skin.xml", r.description).add ("k.png", strip), &maps);
        EXPECT_EQ (skin.source.createMainPanel(), nullptr) << r.reason;
        EXPECT_EQ (skin.source.getDescriptionExcess(), r.excess) << r.reason;
        EXPECT_EQ (skin.source.getRefusalReason(), r.reason);
    }
}
