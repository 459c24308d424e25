/*
 * Checks how a skin's main panel is built from its XML: where its size and position come from,
 * background fill, which child tags make controls, control offsets, stacking and hit order,
 * listener spread, parameter binding and a nesting limit. PanelSkin packs the given XML and two
 * picture strips into an in-memory skin, creates the main panel and finds direct children by name.
 * animation() writes an Animation element with a size and a position. Each test builds a panel
 * this way and then reads bounds, rendered pixels or the child list.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/GFXAnimation.h"
#include "skin/GFXPanel.h"

using namespace valtrune::test;

namespace
{
/** Builds the main panel of a skin whose main panel holds the given XML. */
struct PanelSkin
{
    // back.png holds two 50 x 40 frames and dot.png three 10 x 10 frames, and the tests read these
    // sizes back: a pictured panel comes out 50 x 40.
    PanelSkin (const juce::String& mainPanelContent, const juce::String& attributes = {})
        : skin (SkinFiles()
                    .add ("skin.xml", skinXml (mainPanelContent, attributes))
                    .add ("back.png", makeStrip (50, 40, 2))
                    .add ("dot.png", makeStrip (10, 10, 3)),
                &maps),
          panel (skin.source.createMainPanel())
    {
    }

    // Looks only at direct children and returns the first with that name, or nullptr, so controls
    // inside nested panels are not found here.
    juce::Component* child (const juce::String& name) const
    {
        for (auto* c : panel->getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    // Members are built in declaration order. skin takes the address of maps, and panel comes from
    // skin's source, so this order must stay.
    SkinTestMaps maps;
    InMemorySkin skin;
    std::unique_ptr<GFXPanel> panel;
};

// The size defaults to 10 x 10, so a test can predict bounds from left and top alone.
juce::String animation (const juce::String& name, int left, int top, int w = 10, int h = 10)
{
    return "<Animation name=\"" + name + "\"><size width=\"" + juce::String (w) + "\" height=\"" + juce::String (h)
           + "\"/><pos left=\"" + juce::String (left) + "\" top=\"" + juce::String (top) + "\"/></Animation>";
}
}

// The picture wins over the size element: back.png's 50 x 40 frame replaces the 5 x 5, while pos
// still places the panel at (7, 8). Without a picture the size element holds and the position
// stays at (0, 0).
TEST (GFXPanel, APanelWithoutControlsTakesItsSizeFromItsPictureOrSize)
{
    PanelSkin pictured ("<gfx resource=\"back.png\" framesNum=\"2\"/><size width=\"5\" height=\"5\"/><pos left=\"7\" top=\"8\"/>");
    ASSERT_NE (pictured.panel, nullptr);
    EXPECT_EQ (pictured.panel->getNumChildComponents(), 0);
    EXPECT_EQ (pictured.panel->getBounds(), juce::Rectangle<int> (7, 8, 50, 40));

    const auto image = render (*pictured.panel);
    EXPECT_TRUE (pixelIs (image, 49, 39, frameColour (0)));

    PanelSkin sized ("<size width=\"33\" height=\"22\"/>");
    ASSERT_NE (sized.panel, nullptr);
    EXPECT_EQ (sized.panel->getBounds(), juce::Rectangle<int> (0, 0, 33, 22));
}

TEST (GFXPanel, BackgroundColourFillsOnlyWhenGiven)
{
    PanelSkin black ("<size width=\"8\" height=\"8\"/>", "bkgCol=\"FF000000\"");
    EXPECT_TRUE (pixelIs (render (*black.panel), 4, 4, juce::Colours::black));

    // Hex digits are read and other characters dropped, so "#ff-00 80 ff zz" leaves ff0080ff.
    // Without bkgCol nothing is painted and the pixel stays transparent.
    PanelSkin skipped ("<size width=\"8\" height=\"8\"/>", "bkgCol=\"#ff-00 80 ff zz\"");
    EXPECT_TRUE (pixelIs (render (*skipped.panel), 4, 4, juce::Colour (0xff0080ffu)));

    PanelSkin unfilled ("<size width=\"8\" height=\"8\"/>");
    EXPECT_TRUE (pixelIs (render (*unfilled.panel), 4, 4, juce::Colours::transparentBlack));
}

// Animation matches in any letter case. Unknown, ModulationMatrix and the loose text give no child
// here, a Panel becomes a nested GFXPanel, and the children keep their XML order.
TEST (GFXPanel, TagsIgnoreCaseAndUnknownTagsAreSkipped)
{
    PanelSkin skin ("<size width=\"100\" height=\"100\"/><controls>" + animation ("a", 0, 0)
                    + "<ANIMATION name=\"b\"/><animation name=\"c\"/><Unknown name=\"d\"/>"
                      "<ModulationMatrix name=\"e\"/><Panel name=\"f\"/>text</controls>");
    ASSERT_NE (skin.panel, nullptr);

    juce::StringArray names;
    for (auto* c : skin.panel->getChildren())
        names.add (c->getName());

    EXPECT_EQ (names, juce::StringArray ({ "a", "b", "c", "f" }));
    EXPECT_NE (dynamic_cast<GFXAnimation*> (skin.child ("b")), nullptr);
    EXPECT_NE (dynamic_cast<GFXPanel*> (skin.child ("f")), nullptr);
    EXPECT_TRUE (skin.child ("a")->isVisible());
}

// An offset moves only the controls of its own controls element. a goes from (1, 20) to (11, 15)
// and inner from (30, 40) to (40, 35). b takes just inner's offset, going from (5, 6) to (7, 9),
// so the outer offset moves b only by moving inner.
TEST (GFXPanel, OffsetsShiftEveryChildAndNestedPanelsAsBlocks)
{
    PanelSkin skin ("<size width=\"200\" height=\"200\"/><controls ofsX=\"10\" ofsY=\"-5\">" + animation ("a", 1, 20)
                    + "<Panel name=\"inner\"><size width=\"60\" height=\"60\"/><pos left=\"30\" top=\"40\"/>"
                      "<controls ofsX=\"2\" ofsY=\"3\">"
                    + animation ("b", 5, 6) + "</controls></Panel></controls>");

    EXPECT_EQ (skin.child ("a")->getBounds(), juce::Rectangle<int> (11, 15, 10, 10));

    auto* inner = skin.child ("inner");
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (40, 35, 60, 60));
    ASSERT_EQ (inner->getNumChildComponents(), 1);
    EXPECT_EQ (inner->getChildComponent (0)->getBounds(), juce::Rectangle<int> (7, 9, 10, 10));
}

// under covers 0 to 9 and over covers 5 to 14, so (2, 2) shows only under and (7, 7) lies in both.
// There over's frame 2 must show and over must take the hit. The panel is made visible because
// getComponentAt finds nothing in a hidden component.
TEST (GFXPanel, ALaterControlIsDrawnOverAndGetsTheClicks)
{
    PanelSkin skin ("<size width=\"40\" height=\"40\"/><controls>"
                    "<Animation name=\"under\"><gfx resource=\"dot.png\" framesNum=\"3\"/><pos left=\"0\" top=\"0\"/></Animation>"
                    "<Animation name=\"over\"><gfx resource=\"dot.png\" framesNum=\"3\"/><pos left=\"5\" top=\"5\"/></Animation>"
                    "</controls>");

    dynamic_cast<GFXAnimation*> (skin.child ("over"))->setFrame (2);
    skin.panel->setVisible (true);
    const auto image = render (*skin.panel);
    EXPECT_TRUE (pixelIs (image, 2, 2, frameColour (0)));
    EXPECT_TRUE (pixelIs (image, 7, 7, frameColour (2)));
    EXPECT_EQ (skin.panel->getComponentAt (7, 7), skin.child ("over"));
    EXPECT_EQ (skin.panel->getComponentAt (2, 2), skin.child ("under"));
}

// A listener added to the outer panel must reach the panel itself, the nested panel, the nested
// panel's control and the direct control. Counter is only registered and is never fired.
TEST (GFXPanel, ListenersReachEveryControlPresentNow)
{
    struct Counter : public GUIController::Listener
    {
        void controllerEventFired (GUIController*, int) override { ++fired; }
        int fired = 0;
    };

    PanelSkin skin ("<size width=\"40\" height=\"40\"/><controls>" + animation ("a", 0, 0)
                    + "<Panel name=\"inner\"><controls>" + animation ("b", 0, 0) + "</controls></Panel></controls>");

    Counter counter;
    skin.panel->addListener (&counter);

    auto* inner = dynamic_cast<GFXPanel*> (skin.child ("inner"));
    ASSERT_NE (inner, nullptr);
    EXPECT_TRUE (skin.panel->getListeners().contains (&counter));
    EXPECT_TRUE (inner->getListeners().contains (&counter));
    EXPECT_TRUE (dynamic_cast<GUIController*> (inner->getChildComponent (0))->getListeners().contains (&counter));
    EXPECT_TRUE (dynamic_cast<GUIController*> (skin.child ("a"))->getListeners().contains (&counter));
}

// Drive is set to its top before the skin is read, so the meter must show the last of its three
// frames as soon as it is bound. A link to an unknown parameter name leaves that control unbound.
TEST (GFXPanel, ControlsAreBoundAndShowTheirParameterAtOnce)
{
    SkinTestMaps maps;
    maps.drive->setNormalisedValue (1.0f, false);
    InMemorySkin skin (SkinFiles()
                           .add ("skin.xml", skinXml ("<controls><Animation name=\"meter\"><gfx resource=\"dot.png\" framesNum=\"3\"/>"
                                                      "<links><link param=\"Drive\" as=\"connectedTo\"/></links></Animation>"
                                                      "<Animation name=\"loose\"><links><link param=\"Nothing\" as=\"connectedTo\"/>"
                                                      "</links></Animation></controls>"))
                           .add ("dot.png", makeStrip (10, 10, 3)),
                       &maps);
    const auto panel = skin.source.createMainPanel();
    ASSERT_NE (panel, nullptr);

    auto* meter = dynamic_cast<GFXAnimation*> (panel->getChildComponent (0));
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getParameter(), maps.drive);
    EXPECT_EQ (meter->getFrame(), 2);
    EXPECT_EQ (dynamic_cast<GFXAnimation*> (panel->getChildComponent (1))->getParameter(), nullptr);
}

TEST (GFXPanel, PanelsNestedTooDeeplyAreSkipped)
{
    juce::String nested = animation ("leaf", 0, 0);

    // One hundred panels wrap the leaf, with p99 outermost.
    for (int i = 0; i < 100; ++i)
        nested = "<Panel name=\"p" + juce::String (i) + "\"><controls>" + nested + "</controls></Panel>";

    PanelSkin skin ("<controls>" + nested + "</controls>");
    ASSERT_NE (skin.panel, nullptr);

    // The walk follows first children from the main panel and counts each component that has a
    // child, so it stops at the deepest panel kept. The expected count ties that depth to
    // GFXPanel::maxNestingDepth.
    int depth = 0;
    for (juce::Component* c = skin.panel.get(); c->getNumChildComponents() > 0; c = c->getChildComponent (0))
        ++depth;

    EXPECT_EQ (depth, GFXPanel::maxNestingDepth - 1);
}
