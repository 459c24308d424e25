#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "tests/support/TestSupport.h"
#include "tests/support/UnseenXWindow.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/ModalComponent.h"

namespace valtrune::test
{
/** Makes a DefaultLookAndFeel the process default for one test, as the editor's own look. */
struct ScopedDefaultLookAndFeel
{
    ScopedDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (&laf); }
    ~ScopedDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    DefaultLookAndFeel laf;
};

/** Stands in for the editor: a plain area that modal components cover. */
struct TestDesktop : public juce::Component,
                     public ModalComponent::Desktop
{
    TestDesktop (int w = 400, int h = 300)
    {
        setSize (w, h);
        setOpaque (true);
    }

    juce::Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
    void paint (juce::Graphics& g) override { g.fillAll (background); }

    juce::Colour background { juce::Colours::black };
};

/** Renders a component with its children into an ARGB image. */
inline juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** True when the pixel matches within a small tolerance per channel; saves the image when not. */
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    const auto file = saveImageForInspection (image, "_" + juce::String (x) + "_" + juce::String (y));
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                         << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true) << "; image: "
                                         << file.getFullPathName();
}

/** A mouse event at a position in the component, as the framework would deliver it. */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> pos,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto p = pos.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, false);
}
}

namespace valtrune::test
{
/** A window system peer that shows nothing, so that a component tree counts as on screen
    (isShowing) with or without a display, as an open editor does in a host. Its window, when a
    display is there, is one that is never mapped. */
class NullPeer : public juce::ComponentPeer
{
public:
    NullPeer (juce::Component& c, int windowStyle) : juce::ComponentPeer (c, windowStyle) {}

    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;

    void* getNativeHandle() const override { return window.handle(); }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& r, bool) override { bounds = r; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
    UnseenXWindow window;
};

/** A TestDesktop put "on screen" through a NullPeer. */
struct OnScreenTestDesktop : public TestDesktop
{
    OnScreenTestDesktop (int w = 400, int h = 300) : TestDesktop (w, h)
    {
        setVisible (true);
        addToDesktop (0);
    }

    ~OnScreenTestDesktop() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new NullPeer (*this, windowStyle); }
};
}
