/*
 * Tests the grid of generic controls an editor builds when it has no skin panel, and the debug
 * panel of a plug-in in debug mode. Each test first checks that the skin factory makes knobs,
 * switches and buttons, and skips otherwise. GridEditor sets a free column and a row break that
 * are then found in the control positions; the debug test swaps in a plug-in subclass that records
 * the event uids it receives and clicks its buttons through a peer.
 */
#include "tests/editor/EditorTestRig.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"

using namespace editortest;

namespace
{
/** Whether this build's skin factory makes the control kinds the grid and the debug panel use. */
bool factoryMakesControls()
{
    SkinSource source (nullptr, SkinSource::BundleResources, {}, {});
    // Any one kind missing means no grid or debug panel can be built.
    for (auto* tag : { "Knob", "Switch", "ToggleButton", "Button" })
        if (GFXPanel::createControl (juce::XmlElement (tag), source) == nullptr)
            return false;
    return true;
}

/** An editor that wants the grid, leaves a column free after the first parameter and breaks the
    row after the third. */
struct GridEditor : public FakeSkinEditor
{
    using FakeSkinEditor::FakeSkinEditor;
    bool wantsGenericControls() const override { return true; }
    // The column after control 0 is left free.
    int getGridColumnSkip (int index) const override { return index == 0 ? 1 : 0; }
    // A new row starts after control 2.
    bool isGridRowBreak (int index) const override { return index == 2; }
};

struct GenericControls : EditorFixture {};

class ValtruneInDebugMode : public Valtrune
{
public:
    bool isDebugMode() const override { return true; }
    // Events are recorded instead of handled, so the test can compare uids.
    void handleEvent (int uid) override { handled.add (uid); }
    juce::Array<int> handled;
};
}

TEST_F (GenericControls, WithoutASkinTheGridHasAControlPerParameter)
{
    if (! factoryMakesControls())
        GTEST_SKIP() << "this build's skin factory makes no knobs, switches or buttons";

    makeProcessor();
    // Built directly on the fixture's plug-in with no skins installed, so no skin panel is made.
    GridEditor e (plugin(), true);
    e.initialise();
    ASSERT_EQ (e.getSkinPanel(), nullptr);

    const auto& controls = e.getGenericControls();
    ASSERT_EQ (controls.size(), plugin().getNumHostParameters());
    EXPECT_EQ (controls[0]->getName(), plugin().getParameterName (0));
    EXPECT_EQ (controls[0]->getBounds(), juce::Rectangle<int> (5, 30, 50, 80));
    // Cells are 64 px apart from a 5 px margin, and the free column moves control 1 to column 2,
    // at x 133.
    EXPECT_EQ (controls[1]->getPosition(), juce::Point<int> (2 * 64 + 5, 30)) << "a column left free after the first";
    EXPECT_EQ (controls[2]->getPosition(), juce::Point<int> (3 * 64 + 5, 30));
    // Rows are 120 px apart, from y 30 to y 150.
    EXPECT_EQ (controls[3]->getPosition(), juce::Point<int> (5, 150)) << "a new row after the third";

    // (800 - 10) / 64 = 12 columns: the fourth row begins after twelve more.
    EXPECT_EQ (controls[15]->getPosition(), juce::Point<int> (5, 270));

    auto* drive = dynamic_cast<GUIController*> (e.findControl ("Drive", false));
    ASSERT_NE (drive, nullptr);
    EXPECT_EQ (drive->getParameter(), &param ("Drive"));
}

TEST_F (GenericControls, TheDebugPanelFiresTheDebugEvents)
{
    if (! factoryMakesControls())
        GTEST_SKIP() << "this build's skin factory makes no knobs, switches or buttons";

    // The factory hands the processor the debug-mode plug-in object instead of the usual one.
    processor = std::make_unique<PluginAudioProcessor> ([]() -> BasePlugin* { return new ValtruneInDebugMode(); });
    auto& e = *BasePluginEditor::of (plugin());
    auto* panel = e.getDebugPanel();
    ASSERT_NE (panel, nullptr);
    // The 600 x 140 panel sits 10 px from the editor's right and bottom edges.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (e.getWidth() - 610, e.getHeight() - 150, 600, 140));

    auto* knob = dynamic_cast<GUIController*> (e.findControl ("Debug Knob 3", true));
    ASSERT_NE (knob, nullptr);
    // Knob n shows the debug parameter n places after the first one.
    EXPECT_EQ (knob->getParameter(), plugin().getParameterManager().getParameter (BasePlugin::firstDebugParameterIndex + 3));

    // The editor is put on the desktop so click has a peer to drive.
    e.addToDesktop (0);
    e.setVisible (true);
    for (int i : { 0, 11 })
    {
        auto* button = e.findControl ("Debug Button " + juce::String (i), true);
        ASSERT_NE (button, nullptr);
        // Buttons sit 30 px apart at y 100, so button 11 is at x 330.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (30 * i, 100, 20, 20));
        click (e, centreIn (e, *button));
    }
    // Each button fires uid 10000 plus its number.
    EXPECT_EQ (static_cast<ValtruneInDebugMode&> (plugin()).handled, juce::Array<int> ({ 10000, 10011 }));
    EXPECT_EQ (plugin().getEventsMap().getUid ("Debug Event 11"), 10011);
    e.removeFromDesktop();
}
