#pragma once

#include "tests/widgets/WidgetTestHelpers.h"
#include "tests/skin/SkinArchiveForTests.h"
#include "skin/SkinSource.h"
#include "widgets/FloatingComponentOwner.h"

/*  What the tests of the skin's displays, fields, pickers and sliders share: a skin folder of
    synthetic strips, the host's view of a
    parameter, a stand-in for the editor's floating pop-ups and a repaint counter.
*/
namespace valtrune::test
{
/** What the host would see of a parameter, in order: "begin", "set <value>", "end". */
struct HostView : public Parameter::Listener
{
    // Parameters keep their synchronous listeners for life: a view must outlive its parameter's changes.
    explicit HostView (Parameter& p) { p.addListener (this); }

    void parameterChanged (Parameter* p) override { events.add ("set " + p->getValueString()); }
    void parameterGestureBegan (Parameter*) override { events.add ("begin"); }
    void parameterGestureEnded (Parameter*) override { events.add ("end"); }

    juce::String str() const { return events.joinIntoString (", "); }

    juce::StringArray events;
};

/** The colour frame k of a synthetic strip is filled with: opaque and distinct for k below 256,
    as a bitmap font's two halves of glyphs need. */
inline juce::Colour colourOfFrame (int frame)
{
    return juce::Colour ((juce::uint8) frame, (juce::uint8) (255 - frame), (juce::uint8) ((frame * 37 + 90) & 0xff));
}

/** A strip of equal frames stacked from top to bottom, frame k filled with colourOfFrame (k). */
inline juce::Image stripOf (int frameWidth, int frameHeight, int frames)
{
    juce::Image image (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (image);

    for (int k = 0; k < frames; ++k)
    {
        g.setColour (colourOfFrame (k));
        g.fillRect (0, k * frameHeight, frameWidth, frameHeight);
    }

    return image;
}

/** The frame of a synthetic strip whose colour the pixel shows; -1 for none. */
inline int frameAt (const juce::Image& rendered, int x, int y, int maxFrames = 256)
{
    const auto pixel = rendered.getPixelAt (x, y);

    for (int k = 0; k < maxFrames; ++k)
        if (pixel == colourOfFrame (k))
            return k;

    return -1;
}

/** How many pixels of the area satisfy the test: ink of text, a ring, an icon. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

inline bool isOpaqueInk (juce::Colour c) { return c.getAlpha() > 128; }
inline bool isDarkInk (juce::Colour c) { return c.getBrightness() < 0.5f; }

/** A skin in a temporary folder ("<folder>/Test/"): write pictures, then read through a source. */
struct SkinFolder
{
    SkinFolder() { temp.folder().getChildFile ("Test").createDirectory(); }

    void add (const juce::String& name, const juce::Image& image)
    {
        auto file = temp.folder().getChildFile ("Test").getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** A source of this folder, binding controls to the maps when given. */
    std::unique_ptr<SkinSource> source (SkinTestMaps* maps = nullptr) const
    {
        auto s = std::make_unique<SkinSource> (nullptr, SkinSource::Directory, temp.folder(), "Test");

        if (maps != nullptr)
            s->setBindingMaps (&maps->parameters, &maps->events);

        return s;
    }

    ScopedTempFolder temp;
};

/** Parses a control's element written in a test. */
inline std::unique_ptr<juce::XmlElement> element (const juce::String& xml)
{
    auto parsed = juce::parseXML (xml);
    EXPECT_NE (parsed, nullptr) << xml;
    return parsed;
}

/** Stands in for the editor: shows one floating pop-up at a time over itself. */
struct FloatingHostForTests : public juce::Component,
                              public FloatingComponentHost
{
    FloatingHostForTests (int w = 400, int h = 300) { setSize (w, h); }
    ~FloatingHostForTests() override { removeFromDesktop(); }

    /** Puts the host "on screen" through a peer that does nothing, so input can come through it. */
    void putOnScreen()
    {
        setVisible (true);
        addToDesktop (0);
    }

    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new NullPeer (*this, windowStyle); }

    bool showFloating (juce::Component* floating, juce::Point<int> position, juce::Component* relativeTo,
                       FloatingComponentOwner* newOwner) override
    {
        if (shown != nullptr)
            hideFloating (shown.getComponent());

        addAndMakeVisible (floating);
        floating->setTopLeftPosition (relativeTo != nullptr ? getLocalPoint (relativeTo, position) : position);
        shown = floating;
        owner = newOwner;
        return true;
    }

    bool hideFloating (juce::Component* floating) override
    {
        if (floating == nullptr || floating != shown.getComponent())
            return false;

        removeChildComponent (floating);
        shown = nullptr;
        ++closed;

        if (auto* o = std::exchange (owner, nullptr))
            o->floatingComponentClosed (floating, nullptr);

        return true;
    }

    juce::Component::SafePointer<juce::Component> shown;
    FloatingComponentOwner* owner = nullptr;
    int closed = 0;
};

/** A window peer that counts the repaints asked of anything inside its component. */
class RepaintCountingPeer : public NullPeer
{
public:
    RepaintCountingPeer (juce::Component& c, int windowStyle, int& counter) : NullPeer (c, windowStyle), count (counter) {}
    void repaint (const juce::Rectangle<int>&) override { ++count; }

private:
    int& count;
};

/** An on-screen stand-in for the editor whose repaints are counted. */
struct RepaintCountingDesktop : public TestDesktop
{
    RepaintCountingDesktop (int w = 400, int h = 300) : TestDesktop (w, h)
    {
        setVisible (true);
        addToDesktop (0);
    }

    ~RepaintCountingDesktop() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new RepaintCountingPeer (*this, windowStyle, repaints); }

    int repaints = 0;
};

/** A mouse event with another press position than the current one, as in a drag. */
inline juce::MouseEvent dragEvent (juce::Component& c, juce::Point<int> down, juce::Point<int> now,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto t = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, t, down.toFloat(), t, 1, true);
}

/** Input through the window peer of an on-screen component, as the window system delivers it:
    the framework finds the component under the mouse, moves the keyboard focus and sends keys
    to the focused component. */
struct PeerInput
{
    explicit PeerInput (juce::Component& onScreen) : component (onScreen) {}

    /** A press and release; presses far apart in time, so two clicks never make a double click. */
    void click (juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        clock += 1000;
        send (at, button, clock);
        send (at, {}, clock + 10);
    }

    void doubleClick (juce::Point<int> at)
    {
        click (at);
        send (at, juce::ModifierKeys::leftButtonModifier, clock + 60);
        send (at, {}, clock + 70);
        clock += 100;
    }

    void press (juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        clock += 1000;
        send (at, button, clock);
    }

    void moveTo (juce::Point<int> at, juce::ModifierKeys buttons = {}) { send (at, buttons, clock += 10); }
    void release (juce::Point<int> at) { send (at, {}, clock += 10); }

    bool key (const juce::KeyPress& k) { return peer().handleKeyPress (k); }

    void type (const juce::String& text)
    {
        for (auto c : text)
            peer().handleKeyPress ((int) c, c);
    }

    /** The peer of the component as it is now (it may go on screen after this object is made). */
    juce::ComponentPeer& peer() const
    {
        auto* p = component.getPeer();
        jassert (p != nullptr);
        return *p;
    }

private:
    juce::Component& component;

    void send (juce::Point<int> at, juce::ModifierKeys mods, juce::int64 time)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    static inline juce::int64 clock = juce::Time::currentTimeMillis();
};
}
