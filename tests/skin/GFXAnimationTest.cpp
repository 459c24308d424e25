/*
 * Tests GFXAnimation, a control showing one frame of a strip, chosen by a value, a frame number, a
 * timed flash or blinking. A linked animation follows its parameter through the message loop.
 * Without a picture it draws a square with a dot that grows with the frame. AnimationSkin builds
 * an in-memory skin holding "meter.png" and configures the animation from XML; shownFrame renders
 * it and finds which frame's colour appears.
 */
#include "tests/skin/SkinTestRig.h"
#include "skin/GFXAnimation.h"

using namespace valtrune::test;

namespace
{
struct AnimationSkin
{
    // The default of 11 frames matches framesNum in the meter skin; each frame is 6 x 4.
    explicit AnimationSkin (const juce::String& xml, int frames = 11)
        : skin (SkinFiles().add ("meter.png", makeStrip (6, 4, frames)), &maps)
    {
        const auto element = juce::parseXML (xml);
        animation.configure (*element, skin.source);
    }

    /** The frame the animation draws, read back from its picture. */
    int shownFrame()
    {
        // Pixel (3, 2) lies inside every 6 x 4 frame; -1 means no frame colour matched.
        const auto image = render (animation);
        for (int k = 0; k < animation.getFramesNum(); ++k)
            if (image.getPixelAt (3, 2) == frameColour (k))
                return k;
        return -1;
    }

    SkinTestMaps maps;
    InMemorySkin skin;
    GFXAnimation animation;
};

const juce::String meter = "<Animation><gfx resource=\"meter.png\" framesNum=\"11\"/><pos left=\"9\" top=\"8\"/></Animation>";
}

TEST (GFXAnimation, SizesAndPlacesItselfFromTheSkin)
{
    AnimationSkin skin (meter);
    // The bounds take the 6 x 4 frame size at the pos element's (9, 8).
    EXPECT_EQ (skin.animation.getBounds(), juce::Rectangle<int> (9, 8, 6, 4));
    EXPECT_EQ (skin.shownFrame(), 0);
}

TEST (GFXAnimation, ValuesSelectFramesClampedToTheStrip)
{
    AnimationSkin skin (meter);
    // With 11 frames the frame is floor (10 * value + 0.5): 0.96 gives 10.1, so 10, and 0.94 gives
    // 9.9, so 9; 1.7 and -0.2 land on the last and first frames.
    const std::pair<float, int> cases[] = { { 0.5f, 5 }, { 1.7f, 10 }, { -0.2f, 0 }, { 0.96f, 10 }, { 0.94f, 9 } };

    for (const auto& [value, frame] : cases)
    {
        skin.animation.setValue (value);
        EXPECT_EQ (skin.animation.getFrame(), frame) << value;
        EXPECT_EQ (skin.shownFrame(), frame) << value;
    }

    skin.animation.setFrame (3);
    EXPECT_EQ (skin.shownFrame(), 3);
}

TEST (GFXAnimation, ALitFrameGoesOutAfterTheLastRequestsTime)
{
    AnimationSkin skin (meter);
    // The second request, 100 ms after the first, starts the 175 ms again. So 220 ms after the
    // first it is still lit, and it goes dark about 295 ms after the first, inside the 500 ms
    // wait.
    skin.animation.showFrameFor (1, 175);
    runMessageLoopFor (100);
    skin.animation.showFrameFor (1, 175);
    runMessageLoopFor (120);
    EXPECT_EQ (skin.animation.getFrame(), 1);   // 220 ms after the first request
    EXPECT_TRUE (runMessageLoopUntil ([&] { return skin.animation.getFrame() == 0; }, 500));
}

TEST (GFXAnimation, ALinkedAnimationFollowsItsParameter)
{
    AnimationSkin skin ("<Animation><gfx resource=\"meter.png\" framesNum=\"11\"/>"
                        "<links><link param=\"Drive\" as=\"connectedTo\"/></links></Animation>");
    // 0.3 gives floor (3 + 0.5) = 3; the parameter's later change to 0.8 reaches the animation
    // only while the message loop runs, giving frame 8.
    skin.animation.setValue (0.3f);
    EXPECT_EQ (skin.animation.getFrame(), 3);

    skin.maps.drive->setNormalisedValue (0.8f, true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return skin.animation.getFrame() == 8; }));
}

TEST (GFXAnimation, BlinkingShowsFrameZeroInTheDarkPhases)
{
    AnimationSkin skin (meter);
    skin.animation.setFrame (7);
    skin.animation.startBlinking (20);

    bool sawDark = false, sawLit = false;
    // Each pass counts the current phase as seen only when it shows its expected frame, 7 when lit
    // and 0 when dark, and the wait ends once both phases have been seen.
    runMessageLoopUntil ([&] {
        (skin.animation.isBlinkOn() ? sawLit : sawDark) |= skin.shownFrame() == (skin.animation.isBlinkOn() ? 7 : 0);
        return sawDark && sawLit;
    });
    EXPECT_TRUE (sawDark);
    EXPECT_TRUE (sawLit);

    skin.animation.stopBlinking();
    EXPECT_EQ (skin.shownFrame(), 7);
}

TEST (GFXAnimation, WithoutAPictureADotGrowsWithTheFrame)
{
    // The picture is missing, so the size element gives the 30 x 20 bounds. The centre (15, 10)
    // shows the light fill at frame 0 and turns black at frame 2. The last argument of pixelIs is
    // the allowed difference.
    AnimationSkin skin ("<Animation><gfx resource=\"absent.png\" framesNum=\"3\"/><size width=\"30\" height=\"20\"/></Animation>");
    EXPECT_EQ (skin.animation.getBounds(), juce::Rectangle<int> (0, 0, 30, 20));

    const auto empty = render (skin.animation);
    EXPECT_TRUE (pixelIs (empty, 10, 5, juce::Colour::greyLevel (0.9f), 2));   // inside the square
    EXPECT_TRUE (pixelIs (empty, 15, 10, juce::Colour::greyLevel (0.9f), 2));  // no dot at frame 0
    EXPECT_TRUE (pixelIs (empty, 7, 10, juce::Colours::black, 40));            // the outline
    EXPECT_TRUE (pixelIs (empty, 3, 10, juce::Colours::transparentBlack));

    skin.animation.setFrame (2);
    EXPECT_TRUE (pixelIs (render (skin.animation), 15, 10, juce::Colours::black, 40));
}
