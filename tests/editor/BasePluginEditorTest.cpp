/*
 * Tests the plugin editor shell through EditorFixture, where skins are FakeSkinEditor panels
 * installed as files. No skin panel is built until editorShown, and later skin requests are
 * resolved to installed files, built from the message loop, and applied or rejected while the
 * previous panel is kept. Other tests cover the AudioProcessorEditorWrapper taking the editor's
 * size and a state restored on another thread arriving on the message thread. The rest cover the
 * single floating pop-up, the parameter pop-up opened by right-clicks, status bar messages, and
 * fitting a window into the area above the status bar.
 */
#include "tests/editor/EditorTestRig.h"
#include "plugin/AudioProcessorEditorWrapper.h"
#include "editor/OptionsWindow.h"
#include "core/pluginbase/PresetsPackageContent.h"

#include <thread>

using namespace editortest;

namespace
{
struct Owner : FloatingComponentOwner
{
    // Records the most recently closed pop-up and the component whose click closed it, which is
    // null when no click was involved.
    void floatingComponentClosed (juce::Component* f, juce::Component* c) override
    {
        closed = f;
        clicked = c;
        ++calls;
    }

    juce::Component* closed = nullptr;
    juce::Component* clicked = nullptr;
    int calls = 0;
};

struct EditorShell : EditorFixture
{
    // Stands in for the host showing the editor and returns the same editor, so a test can write
    // shown (makeEditor()).
    FakeSkinEditor& shown (FakeSkinEditor& e)
    {
        e.editorShown();
        return e;
    }
};
}

TEST_F (EditorShell, WithoutSkinsItKeepsItsDefaultSizeAndSaysWhy)
{
    auto& e = makeEditor();
    // 800 by 616 is the 600-pixel content height plus the 16-pixel status bar under it.
    EXPECT_EQ (e.getWidth(), 800);
    EXPECT_EQ (e.getHeight(), 616);
    EXPECT_EQ (e.getContentHeight(), 600);
    EXPECT_EQ (e.getSkinPanel(), nullptr);
    EXPECT_TRUE (e.getStatusBar()->getMessage().startsWith ("Plugin skins not found in directory: '"
                                                              + skinsFolder().getFullPathName() + "'"));
    EXPECT_EQ (e.getStatusBar()->getBounds(), juce::Rectangle<int> (0, 600, 800, 16)) << "no build label on master";

    // The message is also the editor's face, not an empty black box.
    const auto image = valtrune::test::render (e);
    // Scans row 300 from x = 100 to 699 and stops at the first pixel brighter than one half.
    bool anyLight = false;
    for (int x = 100; x < 700 && ! anyLight; ++x)
        anyLight = image.getPixelAt (x, 300).getBrightness() > 0.5f;
    EXPECT_TRUE (anyLight) << valtrune::test::saveImageForInspection (image).getFullPathName();
}

TEST_F (EditorShell, TheStoredSkinLoadsAtTheFirstShowAndSizesTheEditor)
{
    installSkins ({ "Big", "Small" });
    auto& e = makeEditor();
    EXPECT_EQ (e.getSkinPanel(), nullptr) << "nothing is built before the host shows the editor";
    EXPECT_EQ (e.getStatusBar()->getMessage(), "Loading skin...");

    shown (e);
    ASSERT_NE (e.getSkinPanel(), nullptr);
    const auto expected = FakeSkinEditor::sizeOf (e.getCurrentSkinName());
    EXPECT_EQ (e.getWidth(), expected.getWidth());
    // The editor is the skin's height plus 16 for the status bar.
    EXPECT_EQ (e.getHeight(), expected.getHeight() + 16);
    EXPECT_EQ (e.getStatusBar()->getMessage(), "");
    EXPECT_EQ (e.findControl ("MIDIActivity", false), nullptr);
    EXPECT_NE (e.findControl ("MIDIActivity", true), nullptr);
    // Four fifths of the skin height, truncated: a 350-pixel skin gives 280.
    EXPECT_EQ (e.getOptionsWindow()->getHeight(), (int) (expected.getHeight() * 0.8));
}

TEST_F (EditorShell, SwitchingSkinsResizesTheHostWindowThroughTheWrapper)
{
    installSkins ({ "Big", "Small" });
    auto& processorRef = makeProcessor();
    juce::ignoreUnused (processorRef);
    auto& e = makeEditor();
    // Asked for before any show, the request only records which skin the first show should build.
    e.loadSkin ("Small");

    juce::AudioProcessorEditor* raw = nullptr;
    {
        // The wrapper shows the editor and takes its size, as the host's first size request reads it.
        AudioProcessorEditorWrapper wrapper (*processor, e);
        raw = &wrapper;
        // 366 is a 350-pixel skin plus the 16-pixel status bar; the switch to Big below gives 900
        // by 516.
        EXPECT_EQ (wrapper.getWidth(), 600);
        EXPECT_EQ (wrapper.getHeight(), 366);

        // false means a different skin was asked for and is built later on the message loop; "BIG"
        // still resolves to the installed "Big".
        EXPECT_FALSE (e.loadSkin ("BIG"));
        EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Big"; }));
        EXPECT_EQ (wrapper.getWidth(), 900);
        EXPECT_EQ (wrapper.getHeight(), 516);
        EXPECT_TRUE (e.loadSkin ("big")) << "the current skin in any letter case";
    }
    juce::ignoreUnused (raw);
    // Destroying the wrapper detaches the editor, which stays alive under the fixture.
    EXPECT_EQ (e.getParentComponent(), nullptr);
}

TEST_F (EditorShell, AskingForTheCurrentSkinWhileAnotherWaitsKeepsTheCurrentOne)
{
    installSkins ({ "Big", "Small" });
    auto& e = shown (makeEditor());
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });
    // The build count is taken so the test can prove that the pending Big request below was
    // dropped without any build.
    const int builds = e.builds;

    // Asking for the current skin after Big cancels the Big request still waiting; after 50 ms
    // nothing has been built and Small is still shown.
    EXPECT_FALSE (e.loadSkin ("Big"));
    EXPECT_TRUE (e.loadSkin ("small"));
    valtrune::test::runMessageLoopFor (50);
    EXPECT_EQ (e.builds, builds);
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
    EXPECT_TRUE (e.getSkinPanel()->isVisible());
    EXPECT_EQ (e.getStatusBar()->getMessage(), "");
}

// A damaged copy of the factory package sorted first used to leave the browser's Factory list empty
// without a word.
TEST_F (EditorShell, AFactoryPackagePassedOverIsToldWhenTheFirstSkinIsUp)
{
    // The real factory package is copied in, together with an empty file of a similar name that
    // cannot be read as a package.
    const juce::File package (VALTRUNE_FACTORY_PACKAGE);
    const auto presets = appData().getChildFile ("Presets");
    ASSERT_TRUE (presets.createDirectory().wasOk());
    ASSERT_TRUE (package.copyFileTo (presets.getChildFile (package.getFileName())));
    ASSERT_TRUE (presets.getChildFile ("Valtrune 2 Factory (1).zorpkg").create().wasOk());
    installSkins ({ "Big", "Small" });

    auto& e = shown (makeEditor());
    ASSERT_NE (e.getSkinPanel(), nullptr);
    EXPECT_EQ (e.getStatusBar()->getMessage(),
               "The preset package \"Valtrune 2 Factory (1).zorpkg\" is damaged or not signed and was passed over.");
    // Presets still come from the intact copy, so the damaged file only produces a message.
    EXPECT_EQ (plugin().getPresetName (0), "Hot Rod");
    EXPECT_GE (plugin().getFactoryPresetSource()->getNumItems(), 24);

    // Told once: another skin clears it.
    const juce::String other = e.getCurrentSkinName() == "Big" ? "Small" : "Big";
    e.loadSkin (other);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == other; }));
    EXPECT_EQ (e.getStatusBar()->getMessage(), "");
}

TEST_F (EditorShell, ASkinThatFailsToBuildLeavesThePreviousOneAndSaysSo)
{
    installSkins ({ "Big", "Small", "Broken", "Huge", "Empty" });
    auto& e = shown (makeEditor());
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });
    auto* before = e.getSkinPanel();

    // No panel at all, a panel too large for any window, a panel of no size.
    for (auto* name : { "Broken", "Huge", "Empty" })
    {
        // The bar is cleared before each attempt so the wait below can only be satisfied by this
        // attempt's failure message.
        e.getStatusBar()->clearMessage (-1);
        e.loadSkin (name);
        // The old panel is hidden as soon as a different skin is requested, and shown again once
        // the build fails.
        EXPECT_FALSE (before->isVisible()) << "hidden while the new skin is waited for";
        EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getStatusBar()->getMessage().contains ("could not be loaded"); }))
            << name;
        EXPECT_EQ (e.getSkinPanel(), before);
        EXPECT_TRUE (before->isVisible());
        EXPECT_EQ (e.getCurrentSkinName(), "Small");
        // The width stays Small's 600, so no resize happened.
        EXPECT_EQ (e.getWidth(), 600);
    }
}

TEST_F (EditorShell, SkinNamesFromOutsideResolveOnlyToInstalledSkins)
{
    installSkins ({ "Big", "Small" });
    // A sub-folder inside the skins folder and a skin file outside it, both reachable only through
    // the paths tried below.
    skinsFolder().getChildFile ("sub").createDirectory();
    home.temp.folder().getChildFile ("Evil.zorskin").replaceWithText ("x");
    auto& e = shown (makeEditor());
    const int buildsBefore = e.builds;

    // Parent traversal, a path through a sub-folder, an absolute path, a name with its extension,
    // and an empty name.
    for (auto* name : { "../Evil", "sub/../Big", "/tmp/Big", "Big.zorskin", "" })
    {
        EXPECT_FALSE (e.loadSkin (name)) << name;
        // Gives any deferred build time to run before the build count is compared.
        valtrune::test::runMessageLoopFor (10);
    }
    EXPECT_EQ (e.builds, buildsBefore) << "nothing but an installed skin is built";

    // "big" from a state finds "Big.zorskin" and takes its spelling.
    const auto state = juce::parseXML (R"(<Editor><Skin name="big"/></Editor>)");
    e.loadStateElement (*state);
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Big"; }));
    // The skin is built under the file's own spelling, not the lower-case name from the state.
    EXPECT_EQ (e.lastBuilt, "Big");

    // So does a stored name in the settings.
    const auto settings = juce::parseXML (R"(<Editor><Skin name="../../Evil"/></Editor>)");
    FakeSkinEditor other (plugin(), true);
    other.loadGlobalSettingsElement (*settings);
    other.initialise();
    // The stored settings name is dropped, yet the name requested at startup still maps to an
    // existing skin file.
    EXPECT_EQ (other.getStoredSkinName(), "") << "a name that is no installed skin is no choice";
    EXPECT_TRUE (other.findSkinFile (other.getRequestedSkinName()).existsAsFile());
}

TEST_F (EditorShell, TheStateElementCarriesTheCurrentSkinAndAnEmptyNameChangesNothing)
{
    installSkins ({ "Big", "Small" });
    auto& e = shown (makeEditor());
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });

    const auto element = e.createStateElement();
    EXPECT_EQ (element->getTagName(), "Editor");
    EXPECT_EQ (element->getChildByName ("Skin")->getStringAttribute ("name"), "Small");

    const auto empty = juce::parseXML (R"(<Editor><Skin name=""/></Editor>)");
    // An empty name counts as accepted but keeps the current skin.
    EXPECT_TRUE (e.loadStateElement (*empty));
    valtrune::test::runMessageLoopFor (20);
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
}

namespace
{
class ValtruneWithFakeSkins : public Valtrune
{
public:
    // Makes the plugin create a fake-skin editor, so a processor built from it has an editor the
    // test can inspect.
    BasePluginEditor* createEditorComponent() override { return new FakeSkinEditor (*this, true); }
};
}

TEST_F (EditorShell, AStateRestoredOnAHostThreadReachesTheEditorOnTheMessageThread)
{
    installSkins ({ "Big", "Small" });
    processor = std::make_unique<PluginAudioProcessor> ([]() -> BasePlugin* { return new ValtruneWithFakeSkins(); });
    auto& p = *processor;
    auto* own = dynamic_cast<FakeSkinEditor*> (plugin().getEditor());
    ASSERT_NE (own, nullptr);
    own->loadSkin ("Big");
    own->editorShown();
    ASSERT_EQ (own->getCurrentSkinName(), "Big");

    const auto xml = juce::parseXML (R"(<PluginState application="Valtrune 2"><Editor><Skin name="Small"/></Editor></PluginState>)");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    // The state is restored on a separate thread, joined before checking, and the skin changes
    // only once the message loop runs.
    std::thread host ([&] { p.setStateInformation (block.getData(), (int) block.getSize()); });
    host.join();
    EXPECT_EQ (own->getCurrentSkinName(), "Big") << "nothing happens on the host's thread";
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return own->getCurrentSkinName() == "Small"; }));
    // 600 is Small's width, so the new size is applied along with the skin.
    EXPECT_EQ (own->getWidth(), 600);
}

TEST_F (EditorShell, FloatingPopUpsOpenOneAtATimeAndCloseOnAClickOutside)
{
    auto& e = makeEditor();
    // Put on the desktop so the synthesised clicks are delivered to the editor.
    e.addToDesktop (0);
    e.setVisible (true);

    juce::Component first, second, inner;
    first.setSize (100, 50);
    first.addAndMakeVisible (inner);
    inner.setBounds (10, 10, 20, 20);
    second.setSize (100, 50);
    Owner owner;

    // Started from the status bar, the pop-up is placed on the editor found above it.
    EXPECT_TRUE (BasePluginEditor::showFloatingComponent (e.getStatusBar(), &first, { 100, 100 }, nullptr, &owner));
    EXPECT_EQ (first.getParentComponent(), &e);

    // The release of the opening click arms the hider; a press inside keeps the pop-up.
    click (e, { 110, 110 });
    click (e, { 120, 120 });
    EXPECT_EQ (e.getFloatingComponent(), &first);

    // Opening a second pop-up closes the first and tells the owner, with no clicked component.
    EXPECT_TRUE (BasePluginEditor::showFloatingComponent (&e, &second, { 10, 10 }, nullptr, &owner));
    EXPECT_EQ (owner.closed, &first);
    EXPECT_EQ (owner.clicked, nullptr);
    EXPECT_EQ (first.getParentComponent(), nullptr);

    // Opened without a click: the first release arms the hider, the next press outside closes.
    click (e, { 500, 300 });
    EXPECT_EQ (e.getFloatingComponent(), &second);
    click (e, { 500, 300 });
    EXPECT_EQ (owner.closed, &second);
    EXPECT_EQ (owner.clicked, &e);
    EXPECT_EQ (e.getFloatingComponent(), nullptr);

    juce::Component loose;
    EXPECT_FALSE (BasePluginEditor::showFloatingComponent (&loose, &first, {}, nullptr, &owner)) << "no editor above";
    // first was already closed, so asking to hide it returns false.
    EXPECT_FALSE (BasePluginEditor::hideFloatingComponent (&e, &first)) << "only the open one closes";
    e.removeFromDesktop();
}

TEST_F (EditorShell, PopUpsAreClampedInsideTheEditor)
{
    auto& e = makeEditor();
    juce::Component popup;
    popup.setSize (200, 100);

    // A 200 by 100 pop-up asked for at (750, 580) is pulled back until it fits within 800 by 616.
    e.showFloating (&popup, { 750, 580 }, nullptr, nullptr);
    EXPECT_TRUE (e.getLocalBounds().contains (popup.getBounds()));
    e.showFloating (&popup, { -50, -20 }, nullptr, nullptr);
    // Negative coordinates are raised to the top-left corner.
    EXPECT_EQ (popup.getPosition(), juce::Point<int> (0, 0));
    e.hideFloating (&popup);

    int w = 0, h = 0;
    e.getFloatingComponentMaxSize (w, h);
    // 640 by 480 equals 0.8 times the 800 by 600 content area.
    EXPECT_EQ (w, 640);
    EXPECT_EQ (h, 480);
}

TEST_F (EditorShell, ARightClickOnAControlOpensItsParameterInformationBesideIt)
{
    installSkins ({ "Big", "Small" });
    auto& e = shown (makeEditor());
    e.addToDesktop (0);
    e.setVisible (true);

    // A bound widget inside the skin.
    struct Knob : juce::Component, ParameterController
    {
        void parameterValueChanged (Parameter*) override {}
    };
    auto* knob = new Knob();
    e.owned.add (knob);
    knob->setBounds (100, 100, 40, 40);
    knob->addParameter (&param ("Drive"));
    e.getSkinPanel()->addAndMakeVisible (knob);

    // The press lands on the centre of the knob, which covers 100..140 by 100..140.
    click (e, { 120, 120 }, juce::ModifierKeys::rightButtonModifier);
    auto* info = e.getParameterInfo();
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getShownParameter(), &param ("Drive"));
    // The pop-up opens 20 pixels right of the click and 10 pixels above it.
    EXPECT_EQ (info->getPosition(), juce::Point<int> (120 + 20, 120 - 10));

    // The same control again keeps the pop-up; the expanded state carries to the next one.
    click (e, { 120, 120 }, juce::ModifierKeys::rightButtonModifier);
    // A second right-click on the same control reuses the open pop-up instead of building a new
    // one.
    EXPECT_EQ (e.getParameterInfo(), info);

    // A part inside the control counts as the control.
    auto* part = new juce::Component();
    e.owned.add (part);
    part->setBounds (5, 5, 10, 10);
    knob->addAndMakeVisible (part);
    // (110, 110) falls inside part, which covers knob-relative 5..15, that is 105..115 in the
    // editor.
    click (e, { 110, 110 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (e.getParameterInfo(), info);
    // Hidden again so the part no longer covers the knob.
    part->setVisible (false);

    info->setExpanded (true, true);
    // A left click away from the control closes the pop-up.
    click (e, { 300, 200 });
    EXPECT_EQ (e.getParameterInfo(), nullptr);
    e.showParameterInfo (&param ("Drive"), knob);
    // The expanded state set before closing carries over to the newly opened pop-up.
    EXPECT_TRUE (e.getParameterInfo()->isExpanded());
    e.removeFromDesktop();
}

TEST_F (EditorShell, TheBuildLabelAppearsOnlyOffMaster)
{
    // The product is on "master": no label, the status bar spans the editor.
    auto& e = makeEditor();
    // With no build label, nothing takes width from the status bar.
    EXPECT_EQ (e.getStatusBar()->getWidth(), e.getWidth());
}

TEST_F (EditorShell, ControlsReportValuesToTheStatusBarAndTheOptionsEventOpensTheWindow)
{
    auto& e = makeEditor();

    // A bare controller tied to the Drive parameter, enough to report value changes to the editor.
    struct Control : GUIController {} control;
    control.connectToParameter (&param ("Drive"));
    e.controllerValueChanged (&control);
    EXPECT_EQ (e.getStatusBar()->getMessage(), "Drive: " + param ("Drive").getText());
    EXPECT_EQ (e.getStatusBar()->getPriority(), BasePluginEditor::parameterMessagePriority);

    // While the parameter pop-up is open the bar stays quiet.
    e.getStatusBar()->clearMessage (-1);
    // Opening the parameter pop-up keeps value changes off the bar.
    e.showParameterInfo (&param ("Drive"), e.getStatusBar());
    e.controllerValueChanged (&control);
    EXPECT_EQ (e.getStatusBar()->getMessage(), "");
    e.hideFloating (e.getParameterInfo());

    e.controllerEventFired (&control, 1000);
    EXPECT_TRUE (e.getOptionsWindow()->isVisible());
}

// A window made for a larger editor (a chooser, a question with a long text) would hang over the
// edges of a small one, its title bar and close button out of reach.
TEST_F (EditorShell, AWindowLargerThanTheEditorIsFittedIntoTheAreaAboveTheStatusBar)
{
    installSkins ({ "Big", "Small" });
    auto& e = shown (makeEditor());
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });

    WindowComponent window;
    window.setTitle ("Too large");
    window.setSize (e.getWidth() + 200, e.getHeight() + 100);
    e.addChildComponent (window);
    window.show();
    // The window's bounds are mapped from whatever parent it ended up in into editor coordinates,
    // so they can be compared with the desktop area.
    EXPECT_EQ (e.getLocalArea (window.getParentComponent(), window.getBounds()), e.getDesktopArea());

    // One that fits stays as it is, centred.
    window.hide();
    window.setSize (300, 200);
    window.show();
    EXPECT_EQ (window.getBounds().getCentre(), e.getDesktopArea().getCentre());
    window.hide();

    // Cut for the small skin, a window takes its own size back on the big one.
    const auto small = e.getDesktopArea();
    e.loadSkin ("Big");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Big"; });
    const auto big = e.getDesktopArea();
    ASSERT_GT (big.getHeight(), small.getHeight());
    e.loadSkin ("Small");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; });

    // Too tall for Small's desktop area but exactly as tall as Big's, and narrow enough for both.
    window.setSize (juce::jmin (small.getWidth(), big.getWidth()), big.getHeight());
    window.show();
    EXPECT_EQ (window.getHeight(), small.getHeight());
    window.hide();
    e.loadSkin ("Big");
    valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Big"; });
    window.show();
    // The height cut on Small is not kept; on Big the window is shown at the height it asked for.
    EXPECT_EQ (window.getHeight(), big.getHeight());
    window.hide();
}
