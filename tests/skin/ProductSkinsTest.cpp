// The skins the build draws, loaded as the editor loads them: through SkinSource, bound to a real
// plug-in object.

#include "core/parameters/ParameterManager.h"
#include "plugin/Valtrune.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/buttons/GFXButton.h"
#include "skin/displays/GFXDisplay.h"
#include "skin/displays/GFXDisplayFloat.h"
#include "skin/knobs/GFXKnob.h"
#include "skin/displays/GFXMidiChannelDisplay.h"
#include "skin/buttons/GFXMultiStateButton.h"
#include "skin/panel/GFXPanel.h"
#include "skin/buttons/GFXRocker.h"
#include "skin/knobs/GFXSwitch.h"
#include "skin/buttons/GFXToggleButton.h"
#include "skin/choosers/ImageComboBox.h"
#include "skin/keyboard/ImageMidiKeyboard.h"
#include "skin/knobs/MixerController.h"
#include "skin/keyboard/ModWheel.h"
#include "skin/modulation/ModulationMatrixComponent.h"
#include "skin/displays/NoteDisplay.h"
#include "skin/displays/NumericDisplay.h"
#include "skin/displays/PatternNumberDisplay.h"
#include "skin/keyboard/PitchBender.h"
#include "skin/archive/SkinSource.h"
#include "skin/displays/TextInput.h"
#include "tests/support/TestSupport.h"
#include "tools/skins/SkinArchiveCheck.h"

#include <gtest/gtest.h>

namespace
{
// Both folders come from paths fixed when the tests are built, not from the working directory.
const juce::File skinsFolder (VALTRUNE_SKINS_DIR);
const juce::File testSkinsFolder (VALTRUNE_TEST_SKINS_DIR);

juce::Component* findControl (juce::Component& root, const juce::String& name)
{
    // The search descends into nested panels, since "NestedKnob" is found inside "NestedPanel" in
    // the last test.
    return SkinArchiveCheck::findControl (root, name);
}

/** The controls of a panel in document order, nested ones after their panel. */
void collectControls (juce::Component& root, juce::Array<juce::Component*>& controls)
{
    for (auto* child : root.getChildren())
    {
        controls.add (child);
        if (dynamic_cast<GFXPanel*> (child) != nullptr)
            collectControls (*child, controls);
    }
}

// A plain function template, so an instance can be stored as a function pointer in the kind table
// below.
template <typename Control>
bool is (juce::Component* component)
{
    return dynamic_cast<Control*> (component) != nullptr;
}

struct LoadedSkin
{
    LoadedSkin (BasePlugin& plugin, const juce::File& folder, const juce::String& name)
        : source (&plugin, SkinSource::ArchiveFile, folder, name),
          panel (source.createMainPanel())
    {
    }

    // Declared before panel, so it is built first and createMainPanel in the initialiser list runs
    // on a ready source.
    SkinSource source;
    std::unique_ptr<GFXPanel> panel;
};

class ProductSkins : public ::testing::Test
{
protected:
    // A real plug-in object supplies the parameters the skins link to.
    Valtrune plugin;
};
}

TEST_F (ProductSkins, LoadWholeWithEverythingTheEditorLooksUp)
{
    SkinArchiveCheck check (plugin);
    for (auto* name : { "Big", "Small" })
    {
        const auto archive = skinsFolder.getChildFile (juce::String (name) + ".zorskin");
        ASSERT_TRUE (archive.existsAsFile()) << archive.getFullPathName();
        // An empty joined string means the check found no problems in the archive.
        EXPECT_EQ (check.checkProductSkin (archive).joinIntoString ("\n"), "") << name;
    }
}

TEST_F (ProductSkins, SmallIsTheSameLayoutAtThreeQuarters)
{
    LoadedSkin big (plugin, skinsFolder, "Big");
    LoadedSkin small (plugin, skinsFolder, "Small");
    ASSERT_NE (big.panel, nullptr);
    ASSERT_NE (small.panel, nullptr);

    // Small must be three quarters of Big within one pixel in each direction.
    EXPECT_NEAR (small.panel->getWidth(), big.panel->getWidth() * 0.75, 1.0);
    EXPECT_NEAR (small.panel->getHeight(), big.panel->getHeight() * 0.75, 1.0);

    juce::Array<juce::Component*> bigControls, smallControls;
    collectControls (*big.panel, bigControls);
    collectControls (*small.panel, smallControls);
    // Both skins must hold the same controls in the same order for the pairwise comparison to
    // hold.
    ASSERT_EQ (bigControls.size(), smallControls.size());

    for (int i = 0; i < bigControls.size(); ++i)
    {
        const auto b = bigControls[i]->getBounds().toDouble();
        const auto s = smallControls[i]->getBounds().toDouble();
        EXPECT_EQ (bigControls[i]->getName(), smallControls[i]->getName());
        EXPECT_NEAR (s.getX(), b.getX() * 0.75, 1.0) << bigControls[i]->getName();
        EXPECT_NEAR (s.getY(), b.getY() * 0.75, 1.0) << bigControls[i]->getName();
        // Sizes get 1.5 pixels of slack against 1 for positions, since both scaled edges may
        // round.
        EXPECT_NEAR (s.getWidth(), b.getWidth() * 0.75, 1.5) << bigControls[i]->getName();
        EXPECT_NEAR (s.getHeight(), b.getHeight() * 0.75, 1.5) << bigControls[i]->getName();
    }
}

TEST_F (ProductSkins, MetersLightFromTheBottomUpGreenToRed)
{
    LoadedSkin big (plugin, skinsFolder, "Big");
    ASSERT_NE (big.panel, nullptr);
    auto* meter = dynamic_cast<GFXAnimation*> (findControl (*big.panel, "LeftVUMeter"));
    ASSERT_NE (meter, nullptr);

    // Sets the meter level and takes a snapshot of it, so each image shows that one level.
    const auto render = [meter] (float level)
    {
        meter->setValue (level);
        return meter->createComponentSnapshot (meter->getLocalBounds(), true, 1.0f);
    };
    const auto centre = meter->getWidth() / 2;
    const auto nearTop = 4;
    // Rows 4 from the top and 5 from the bottom sit inside the first and last segments.
    const auto nearBottom = meter->getHeight() - 5;

    const auto silent = render (0.0f);
    const auto half = render (0.5f);
    const auto full = render (1.0f);

    // Samples only the centre column, where the segments are lit.
    const auto brightness = [centre] (const juce::Image& image, int y) { return image.getPixelAt (centre, y).getBrightness(); };
    EXPECT_LT (brightness (silent, nearBottom), 0.3f);
    EXPECT_GT (brightness (half, nearBottom), 0.6f);
    EXPECT_LT (brightness (half, nearTop), 0.3f);

    // The engine puts full scale at 0.8 of the travel: there the red segments above stay dark.
    const auto atFullScale = render (0.8f);
    // The row 12% down the meter lies above the 0.8 mark, in the red segments that light only past
    // full scale.
    const auto overFullScale = juce::roundToInt ((float) meter->getHeight() * 0.12f);
    EXPECT_LT (brightness (atFullScale, overFullScale), 0.3f);
    EXPECT_GT (full.getPixelAt (centre, overFullScale).getRed(), 200);

    const auto bottom = full.getPixelAt (centre, nearBottom);
    const auto top = full.getPixelAt (centre, nearTop);
    EXPECT_GT (bottom.getGreen(), bottom.getRed()) << "the lowest segment is green";
    EXPECT_GT (top.getRed(), top.getGreen()) << "the highest segment is red";
    if (HasFailure())
        valtrune::test::saveImageForInspection (full, "meter");
}

TEST_F (ProductSkins, KnobsTurnWithTheirParameters)
{
    LoadedSkin big (plugin, skinsFolder, "Big");
    ASSERT_NE (big.panel, nullptr);
    auto* knob = dynamic_cast<GFXKnob*> (findControl (*big.panel, "Drive"));
    ASSERT_NE (knob, nullptr);
    auto* drive = plugin.getParameterManager().findParameterByName ("Drive");
    ASSERT_NE (drive, nullptr);

    // The knob updates through the message loop, so each call waits until it shows the new
    // normalised value before taking the snapshot.
    const auto render = [&] (float normalised)
    {
        drive->setNormalisedValue (normalised, true);
        valtrune::test::runMessageLoopUntil ([&] { return std::abs (knob->getValue() - normalised) < 1.0e-6; });
        return knob->createComponentSnapshot (knob->getLocalBounds(), true, 1.0f);
    };

    // The pointer stands on the left at the minimum and on the right at the maximum.
    const auto atMinimum = render (0.0f);
    const auto atMaximum = render (1.0f);
    const auto w = knob->getWidth();
    const auto h = knob->getHeight();
    // Sums brightness over the lower middle of the knob, rows h/2 to 3h/4, on the left (w/4 to
    // w/2) or right (w/2 to 3w/4); for a 40 by 40 knob that is rows 20..29 and columns 10..19 or
    // 20..29.
    const auto pointerArea = [w, h] (const juce::Image& image, bool leftSide)
    {
        float sum = 0.0f;
        for (int y = h / 2; y < h * 3 / 4; ++y)
            for (int x = leftSide ? w / 4 : w / 2; x < (leftSide ? w / 2 : w * 3 / 4); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum;
    };
    EXPECT_GT (pointerArea (atMinimum, true), pointerArea (atMinimum, false));
    EXPECT_GT (pointerArea (atMaximum, false), pointerArea (atMaximum, true));
}

TEST_F (ProductSkins, TheTestSkinHoldsEveryControlKind)
{
    const auto archive = testSkinsFolder.getChildFile ("TestSkin.zorskin");
    // The test skin must pass the general archive check before its controls are looked up.
    EXPECT_EQ (SkinArchiveCheck (plugin).check (archive).joinIntoString ("\n"), "");

    LoadedSkin skin (plugin, testSkinsFolder, "TestSkin");
    ASSERT_NE (skin.panel, nullptr);

    // Each name the test skin must contain, paired with the check for the control kind it must
    // build as.
    const std::pair<const char*, bool (*) (juce::Component*)> controls[] = {
        { "Knob", &is<GFXKnob> },
        { "RotarySwitch", &is<GFXSwitch> },
        { "HorizontalSwitch", &is<GFXSwitch> },
        { "VerticalSwitch", &is<GFXSwitch> },
        { "Button", &is<GFXButton> },
        { "ToggleButton", &is<GFXToggleButton> },
        { "MultiStateButton", &is<GFXMultiStateButton> },
        { "Rocker", &is<GFXRocker> },
        { "Animation", &is<GFXAnimation> },
        { "Display", &is<GFXDisplay> },
        { "DisplayFloat", &is<GFXDisplayFloat> },
        { "NumericDisplay", &is<NumericDisplay> },
        { "NoteDisplay", &is<NoteDisplay> },
        { "PatternNumberDisplay", &is<PatternNumberDisplay> },
        { "MidiKeyboard", &is<ImageMidiKeyboard> },
        { "PitchBender", &is<PitchBender> },
        { "ModWheel", &is<ModWheel> },
        { "MidiChannelDisplay", &is<GFXMidiChannelDisplay> },
        { "TextInput", &is<TextInput> },
        { "ImageComboBox", &is<ImageComboBox> },
        { "Mixer", &is<MixerController> },
        { "ModulationMatrix", &is<ModulationMatrixComponent> },
        { "NestedPanel", &is<GFXPanel> },
        { "NestedKnob", &is<GFXKnob> },
    };

    for (const auto& [name, isExpectedKind] : controls)
    {
        auto* control = findControl (*skin.panel, name);
        ASSERT_NE (control, nullptr) << name;
        EXPECT_TRUE (isExpectedKind (control)) << name;
        // An empty rectangle would mean the skin left the control unsized or unplaced.
        EXPECT_FALSE (control->getBounds().isEmpty()) << name;
    }

    // The nested panel's offset moves its knob inside it.
    auto* nestedKnob = findControl (*skin.panel, "NestedKnob");
    // getPosition is relative to the parent, so this is the knob's place inside the nested panel.
    EXPECT_EQ (nestedKnob->getPosition(), juce::Point<int> (30, 30));
}
