// The effect family's editor on the product: the editor the plug-in object makes, the level
// meters (following the engine while the host plays, falling when it stops), the floating size
// rule and the browser docked under the skin.

#include "tests/editor/EditorTestRig.h"
#include "plugin/CorvaneEffect.h"
#include "editor/ValtruneEditor.h"
#include "engine/CorvaneEffectCore.h"

#include <cmath>

using namespace editortest;

namespace
{
/** The family's editor with a plain component of a given size for every skin, so sizes are
    chosen freely and no skin control (no meter) exists. */
class PlainSkinEditor : public CorvaneEffectEditor
{
public:
    // Keeps the size every later skin panel is given; the fields are public so a test can change
    // them before loading another skin.
    PlainSkinEditor (CorvaneEffect& e, int w, int h) : CorvaneEffectEditor (e, e), width (w), height (h) {}

    // Ignores the skin's name and returns an empty component of the stored size, so the editor
    // lays itself out around exactly width by height whatever skin is asked for.
    std::unique_ptr<juce::Component> createSkinPanel (const juce::String&) override
    {
        auto panel = std::make_unique<juce::Component> ("MainEditorPanel");
        panel->setSize (width, height);
        return panel;
    }

    int width, height;
};

struct CorvaneEffectEditorTest : EditorFixture
{
    /** The plug-in's own familyEditor, shown on the drawn "Big" skin. */
    CorvaneEffectEditor& productEditorOnBig()
    {
        // The shipped "Big" skin is copied into the fixture's skins folder before the processor
        // exists, so the editor it makes can find the skin when loadSkin asks for it by name.
        skinsFolder().createDirectory();
        juce::File (VALTRUNE_SKINS_DIR).getChildFile ("Big.zorskin").copyFileTo (skinsFolder().getChildFile ("Big.zorskin"));
        makeProcessor();
        // The editor comes from the plug-in object itself; the cast gives null if the product
        // makes any other editor type.
        auto* familyEditor = dynamic_cast<CorvaneEffectEditor*> (plugin().getEditor());
        EXPECT_NE (familyEditor, nullptr);
        // The skin is loaded before editorShown, the same order the plain helper uses, and the
        // name check confirms the load took effect.
        familyEditor->loadSkin ("Big");
        familyEditor->editorShown();
        EXPECT_EQ (familyEditor->getCurrentSkinName(), "Big");
        return *familyEditor;
    }

    /** A second family familyEditor on the product, with a plain skin of that size applied. */
    PlainSkinEditor& plainEditor (int width, int height)
    {
        // A processor made earlier is reused, so a test can call this helper several times with
        // different sizes over one product.
        if (processor == nullptr)
            makeProcessor();
        installSkins ({ "Plain", "Other" });
        // Assigning a new editor destroys the previous plain one, so at most one plain editor
        // exists at a time.
        plain = std::make_unique<PlainSkinEditor> (effect(), width, height);
        // Setup runs initialise, a look-and-feel change, the skin, then editorShown; after that
        // the panel size from createSkinPanel is in place.
        plain->initialise();
        plain->sendLookAndFeelChange();
        plain->loadSkin ("Plain");
        plain->editorShown();
        return *plain;
    }

    CorvaneEffect& effect() { return dynamic_cast<CorvaneEffect&> (plugin()); }

    /** One block of a loud sine through the whole audio path, as the host plays. */
    void playLoudBlock()
    {
        // Two channels of 512 samples of 0.9 × sin (0.05 i): one period is about 2π / 0.05 ≈ 126
        // samples, so the block holds about four cycles peaking near 0.9.
        juce::AudioBuffer<float> buffer (2, 512);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.9f * std::sin (0.05f * (float) i));
        juce::MidiBuffer midi;
        // The block runs with an empty MIDI buffer, so only the audio moves the engine's meter
        // values.
        processor->processBlock (buffer, midi);
    }

    std::unique_ptr<PlainSkinEditor> plain;

    // The plain editor is destroyed first, while the product it was built over still exists.
    ~CorvaneEffectEditorTest() override { plain.reset(); }
};
}

TEST_F (CorvaneEffectEditorTest, TheProductMakesItsOwnEditorWithSelectableSkins)
{
    makeProcessor();
    auto* familyEditor = dynamic_cast<ValtruneEditor*> (plugin().getEditor());
    ASSERT_NE (familyEditor, nullptr);
    EXPECT_EQ (&familyEditor->getProcessor(), &plugin());
    EXPECT_TRUE (familyEditor->areSkinsSelectable());
}

TEST_F (CorvaneEffectEditorTest, TheMetersFollowTheEngineWhileTheHostPlays)
{
    auto& familyEditor = productEditorOnBig();
    ASSERT_NE (familyEditor.getLeftMeter(), nullptr);
    ASSERT_NE (familyEditor.getRightMeter(), nullptr);

    // prepareToPlay puts the processor in the playing state these meter checks depend on;
    // releaseResources at the end leaves it.
    processor->prepareToPlay (44100.0, 512);
    playLoudBlock();
    auto* core = effect().getCore();
    ASSERT_NE (core, nullptr);
    ASSERT_GT (core->getMeterLeft(), 0.0f) << "a loud block moves the engine's meters";

    // One update copies the engine's current left and right levels into the editor exactly, and a
    // nonzero level moves the meter off frame 0.
    familyEditor.periodicUpdate (true);
    EXPECT_EQ (familyEditor.getLeftLevel(), core->getMeterLeft());
    EXPECT_EQ (familyEditor.getRightLevel(), core->getMeterRight());
    EXPECT_GT (familyEditor.getLeftMeter()->getFrame(), 0);

    // While the host plays, levels only change with the audio: no fall between blocks.
    core->setMeterLevels (1.0f, 0.25f);
    // Levels set straight on the core, with no audio, must survive two updates unchanged, because
    // no fall applies while the processor is prepared.
    familyEditor.periodicUpdate (true);
    familyEditor.periodicUpdate (true);
    EXPECT_EQ (familyEditor.getLeftLevel(), 1.0f);
    EXPECT_EQ (familyEditor.getRightLevel(), 0.25f);
    const int frames = familyEditor.getLeftMeter()->getFramesNum();
    // A level of 1.0 maps to frame getFramesNum () − 1, the top of the meter's range.
    EXPECT_EQ (familyEditor.getLeftMeter()->getFrame(), frames - 1) << "full scale shows the last frame";
    processor->releaseResources();
}

TEST_F (CorvaneEffectEditorTest, TheMetersFallToZeroOnTheThirteenthTickAfterTheHostStops)
{
    auto& familyEditor = productEditorOnBig();
    processor->prepareToPlay (44100.0, 512);
    effect().getCore()->setMeterLevels (1.0f, 0.5f);
    familyEditor.periodicUpdate (true);
    // Released after one update, the core still holds 1.0 and 0.5.
    processor->releaseResources();

    // The core still holds the last levels; a stopped host must not keep showing them.
    float expected = 1.0f;
    // Each update multiplies the shown level by meterFall, so after tick n the left level is
    // meterFall to the n, checked within float tolerance.
    for (int tick = 1; tick <= 12; ++tick)
    {
        familyEditor.periodicUpdate (true);
        expected *= CorvaneEffectEditor::meterFall;
        EXPECT_FLOAT_EQ (familyEditor.getLeftLevel(), expected) << "tick " << tick;
    }
    // Twelve ticks bring 1.0 to or below meterFloor while it stays above zero.
    EXPECT_LE (familyEditor.getLeftLevel(), CorvaneEffectEditor::meterFloor);
    EXPECT_GT (familyEditor.getLeftLevel(), 0.0f);

    // On the thirteenth tick a level at or below the floor drops straight to zero instead of being
    // multiplied again.
    familyEditor.periodicUpdate (true);
    EXPECT_EQ (familyEditor.getLeftLevel(), 0.0f);
    // The meter's frame is checked only after one further update.
    familyEditor.periodicUpdate (true);
    EXPECT_EQ (familyEditor.getLeftMeter()->getFrame(), 0) << "the meter shows the zero it reached";
    // The right side started at 0.5, so 0.5 × meterFall to the n crosses the floor in fewer ticks
    // and is already zero.
    EXPECT_EQ (familyEditor.getRightLevel(), 0.0f) << "the lower level reached zero first";
}

TEST_F (CorvaneEffectEditorTest, ASkinWithoutMetersStillTracksTheLevels)
{
    // A plain panel holds no meter controls, so both meter pointers are null, yet levels are still
    // read from the core.
    auto& familyEditor = plainEditor (500, 300);
    EXPECT_EQ (familyEditor.getLeftMeter(), nullptr);
    EXPECT_EQ (familyEditor.getRightMeter(), nullptr);

    processor->prepareToPlay (44100.0, 512);
    effect().getCore()->setMeterLevels (0.5f, 0.75f);
    familyEditor.periodicUpdate (true);
    EXPECT_EQ (familyEditor.getLeftLevel(), 0.5f);
    EXPECT_EQ (familyEditor.getRightLevel(), 0.75f);

    processor->releaseResources();
    // After release, a single update with false already scales the held 0.5 down by one meterFall
    // step.
    familyEditor.periodicUpdate (false);
    EXPECT_FLOAT_EQ (familyEditor.getLeftLevel(), 0.5f * CorvaneEffectEditor::meterFall);
}

TEST_F (CorvaneEffectEditorTest, FloatingComponentsGetTheEditorLessAMarginButNeverBelow780By250)
{
    // Each case gives a skin size and the expected pop-up limit: skin width less 60 but at least
    // 780, skin height less 60 but at least 250; so 1126 × 394 gives 1066 × 334 and 900 × 280
    // gives 840 × 250.
    struct Case { int skinWidth, skinHeight, width, height; };
    for (const auto& c : { Case { 300, 200, 780, 250 }, Case { 1126, 394, 1066, 334 }, Case { 900, 280, 840, 250 },
                           Case { 700, 600, 780, 540 } })
    {
        auto& familyEditor = plainEditor (c.skinWidth, c.skinHeight);
        ASSERT_EQ (familyEditor.getSkinHeight(), c.skinHeight);
        int width = 0, height = 0;
        familyEditor.getFloatingComponentMaxSize (width, height);
        EXPECT_EQ (width, c.width) << c.skinWidth << " x " << c.skinHeight;
        EXPECT_EQ (height, c.height) << c.skinWidth << " x " << c.skinHeight;
    }
}

//==============================================================================
TEST_F (CorvaneEffectEditorTest, TheBrowserIsDockedWithoutAFrame)
{
    // The browser exists from the start as a hidden child of the editor rather than a window, with
    // a one-pixel content border and a two-pixel outer border, both on the top edge only.
    auto& familyEditor = plainEditor (600, 480);
    auto* browser = familyEditor.getContentBrowser();
    ASSERT_NE (browser, nullptr) << "the family always has presets";
    EXPECT_FALSE (browser->isWindowed());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (browser->getContentBorder(), juce::BorderSize<int> (1, 0, 0, 0));
    EXPECT_EQ (browser->getBorder(), juce::BorderSize<int> (2, 0, 0, 0));
    EXPECT_EQ (browser->getParentComponent(), &familyEditor);
}

TEST_F (CorvaneEffectEditorTest, TheOpenBrowserSitsUnderTheSkinAndGrowsTheEditorUntilClosed)
{
    auto& familyEditor = plainEditor (600, 480);
    // The editor is the skin with a status bar below it, so its height less the skin's height is
    // the status bar's.
    const int statusBarHeight = familyEditor.getHeight() - 480;
    auto* browser = familyEditor.getContentBrowser();
    ASSERT_NE (browser, nullptr);
    // Even while hidden, the browser starts at y = 480, directly under the skin, and spans the
    // skin's width.
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (0, 480, 600, 519)) << "480 / 20 x 20 + 39";

    // The browse event toggles the browser: this call opens it and the same event near the end
    // closes it.
    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    ASSERT_TRUE (browser->isVisible());
    // Open, the content area is skin plus browser and the editor grows by the browser's height,
    // with the status bar moved below both.
    EXPECT_EQ (familyEditor.getContentHeight(), 480 + 519);
    EXPECT_EQ (familyEditor.getHeight(), 480 + 519 + statusBarHeight);
    EXPECT_EQ (familyEditor.getStatusBar()->getY(), 480 + 519) << "the status bar moves under the browser";
    EXPECT_EQ (familyEditor.getSkinHeight(), 480);

    int width = 0, height = 0;
    // The pop-up limit stays 480 − 60 = 420 even though the editor is now taller.
    familyEditor.getFloatingComponentMaxSize (width, height);
    EXPECT_EQ (height, 420) << "pop-ups keep to the skin's height";

    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (familyEditor.getHeight(), 480 + statusBarHeight);
    // After closing, no component keeps keyboard focus.
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
}

TEST_F (CorvaneEffectEditorTest, SaveAsOverTheOpenBrowserKeepsTheEditorGrownAndShrinksOnlyAtTheEnd)
{
    auto& familyEditor = plainEditor (600, 300);
    const int statusBarHeight = familyEditor.getHeight() - 300;
    // For a 300-high skin the browser is 300 / 20 × 20 + 39 = 339 high, so the grown editor is 639
    // plus the status bar.
    const int grown = 300 + 339 + statusBarHeight;
    auto* browser = familyEditor.getContentBrowser();
    ASSERT_NE (browser, nullptr);

    // From a closed browser: Save As opens it, its end closes it again.
    familyEditor.handleEvent (nullptr, BasePluginEditor::savePresetEvent);
    // Save As on a closed browser opens it in save mode; ending that mode without saving hides it
    // and shrinks the editor back.
    ASSERT_EQ (browser->getMode(), ContentBrowser::saveAsMode);
    EXPECT_EQ (familyEditor.getHeight(), grown);
    browser->close (false);
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (familyEditor.getHeight(), 300 + statusBarHeight);

    // From an open one: leaving Save As goes back to browsing, still docked and grown.
    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    // This time the browser was opened first, so leaving Save As returns it to browse mode and the
    // editor stays grown.
    familyEditor.handleEvent (nullptr, BasePluginEditor::savePresetEvent);
    ASSERT_EQ (browser->getMode(), ContentBrowser::saveAsMode);
    browser->close (false);
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (browser->getMode(), ContentBrowser::browseMode);
    EXPECT_EQ (familyEditor.getHeight(), grown);
}

TEST_F (CorvaneEffectEditorTest, ASkinSwitchWithTheBrowserOpenClosesItAndTakesTheNewSkinsSize)
{
    auto& familyEditor = plainEditor (600, 480);
    const int statusBarHeight = familyEditor.getHeight() - 480;
    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    ASSERT_TRUE (familyEditor.getContentBrowser()->isVisible());

    // The next panel createSkinPanel builds will be 800 by 200.
    familyEditor.width = 800;
    familyEditor.height = 200;
    familyEditor.loadSkin ("Other");
    // Queued messages are run for 50 ms before the results of the switch are checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    ASSERT_EQ (familyEditor.getCurrentSkinName(), "Other");
    EXPECT_FALSE (familyEditor.getContentBrowser()->isVisible());
    EXPECT_EQ (familyEditor.getWidth(), 800);
    // The switch closed the browser, and its hidden bounds are worked out again for the new skin:
    // 200 / 20 × 20 + 39 = 239 under a panel 800 wide.
    EXPECT_EQ (familyEditor.getHeight(), 200 + statusBarHeight);
    EXPECT_EQ (familyEditor.getContentBrowser()->getBounds(), juce::Rectangle<int> (0, 200, 800, 239));

    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    EXPECT_EQ (familyEditor.getHeight(), 200 + 239 + statusBarHeight);
}

TEST_F (CorvaneEffectEditorTest, WithoutASkinTheBrowserDocksUnderTheEmptyAreaAndGivesItBack)
{
    // No skin is installed here, so the product's editor has no skin panel and the whole content
    // area counts as the skin's height.
    makeProcessor();
    auto& familyEditor = *dynamic_cast<CorvaneEffectEditor*> (plugin().getEditor());
    familyEditor.editorShown();
    ASSERT_EQ (familyEditor.getSkinPanel(), nullptr) << "no skin is installed";
    const auto closed = familyEditor.getBounds();
    const int area = familyEditor.getContentHeight();
    EXPECT_EQ (familyEditor.getSkinHeight(), area);

    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    ASSERT_TRUE (familyEditor.getContentBrowser()->isVisible());
    EXPECT_EQ (familyEditor.getContentBrowser()->getY(), area);
    // The docked height for that area comes from the static dockedBrowserHeight, the same rule the
    // skinned cases show.
    EXPECT_EQ (familyEditor.getContentHeight(), area + CorvaneEffectEditor::dockedBrowserHeight (area));

    familyEditor.handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
    // Closing gives back exactly the bounds the editor had before.
    EXPECT_EQ (familyEditor.getBounds(), closed);
}

TEST_F (CorvaneEffectEditorTest, TheEditorsOwnTimerMovesTheMetersAndLetsThemFall)
{
    auto& familyEditor = productEditorOnBig();
    processor->prepareToPlay (44100.0, 512);
    effect().getCore()->setMeterLevels (0.8f, 0.8f);
    // No update is called by hand here; only the editor's own timer, run inside the message loop,
    // can move the meter within one second.
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return familyEditor.getLeftMeter()->getFrame() > 0; }, 1000));

    processor->releaseResources();
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] {
        return familyEditor.getLeftMeter()->getFrame() == 0 && familyEditor.getRightMeter()->getFrame() == 0;
    }, 2000)) << "13 ticks of 25 ms bring a stopped host's meters down";
}
