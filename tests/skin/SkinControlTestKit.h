#pragma once

#include "tests/widgets/WidgetTestHelpers.h"
#include "core/binding/GUIController.h"
#include "core/parameters/Parameter.h"
#include "skin/archive/SkinSource.h"
#include "widgets/FloatingComponentOwner.h"
#include "tests/skin/SkinArchiveForTests.h"

/*  What the tests of the skin controls share: which frame of a test strip a rendering shows,
    skin folders to load strips from, synthetic mouse events and input through a window peer,
    records of what the host and the editor hear, and a stand-in for the editor's pop-ups.
*/
namespace valtrune::test
{
/** The number of the test-strip frame (frameColour) drawn at a point of an image, or -1 when
    the pixel is no frame's colour. */
inline int frameAt (const juce::Image& image, juce::Point<int> at = { 1, 1 })
{
    const auto pixel = image.getPixelAt (at.x, at.y);

    for (int k = 0; k < 120; ++k)
        if (pixel == frameColour (k))
            return k;

    return -1;
}

/** Renders the component and reads which frame it shows at a point. */
inline int frameShown (juce::Component& c, juce::Point<int> at = { 1, 1 })
{
    return frameAt (render (c), at);
}

/** A skin folder ("Test" in a temporary folder) with a source reading it. */
struct TestSkin
{
    TestSkin() { folder().createDirectory(); }

    juce::File folder() const { return temp.folder().getChildFile ("Test"); }

    void addImage (const juce::String& name, const juce::Image& image)
    {
        auto file = folder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    ScopedTempFolder temp;
    SkinSource source { nullptr, SkinSource::Directory, temp.folder(), "Test" };
};

inline std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    return juce::parseXML (juce::String (text));
}

/** A mouse event at pos for a press that began at downPos, as the framework would deliver it. */
inline juce::MouseEvent dragEvent (juce::Component& c, juce::Point<int> downPos, juce::Point<int> pos,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    static int tick = 0;
    const auto now = juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (++tick);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPos.toFloat(), now, 1,
                             pos != downPos);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys shiftLeft { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys commandLeft { juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys altLeft { juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier };

/** Press at from, drag through the points, release at the last one. */
inline void dragThrough (juce::Component& c, juce::Point<int> from, std::initializer_list<juce::Point<int>> points,
                         juce::ModifierKeys mods = leftButton)
{
    c.mouseDown (dragEvent (c, from, from, mods));
    auto last = from;

    for (auto p : points)
    {
        c.mouseDrag (dragEvent (c, from, p, mods));
        last = p;
    }

    c.mouseUp (dragEvent (c, from, last, mods));
}

/** A wheel move over the component, one notch up (positive) or down. */
inline void wheel (juce::Component& c, float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    c.mouseWheelMove (dragEvent (c, { 2, 2 }, { 2, 2 }, {}), details);
}

/** A control configured from a skin element and shown, as the panel makes it. */
template <typename Control>
std::unique_ptr<Control> fromSkin (TestSkin& skin, const juce::String& text)
{
    auto element = xml (text.toRawUTF8());
    auto control = std::make_unique<Control>();
    control->configure (*element, skin.source);
    control->setVisible (true);
    return control;
}

/** The pointer enters the control, as before every click. */
inline void hover (juce::Component& c)
{
    c.mouseEnter (mouseAt (c, { 2, 2 }, {}));
}

/** Press, then release, over the point, with the modifiers given for each. */
inline void click (juce::Component& c, juce::Point<int> at = { 2, 2 }, juce::ModifierKeys down = leftButton,
                   juce::ModifierKeys up = leftButton)
{
    c.mouseEnter (dragEvent (c, at, at, {}));
    c.mouseDown (dragEvent (c, at, at, down));
    c.mouseUp (dragEvent (c, at, at, up));
}

/** A knob (or bender, or wheel) on a strip of 20 x 20 frames read from a skin, at (7, 9). */
template <typename Knob>
std::unique_ptr<Knob> knobWithStrip (TestSkin& skin, int frames)
{
    skin.addImage ("knob.png", makeStrip (20, 20, frames));
    auto element = xml (("<Knob name=\"k\"><gfx resource=\"knob.png\" framesNum=\"" + juce::String (frames)
                         + "\"/><pos left=\"7\" top=\"9\"/></Knob>").toRawUTF8());
    auto knob = std::make_unique<Knob>();
    knob->configure (*element, skin.source);
    return knob;
}

/** Drags a knob up by the given number of pixels (250 pixels cover its whole range). */
inline void dragUp (juce::Component& c, int pixels, juce::ModifierKeys mods = leftButton)
{
    dragThrough (c, { 10, 200 }, { { 10, 200 - pixels / 2 }, { 10, 200 - pixels } }, mods);
}

/** What the host hears of a parameter, in order: "begin", "set <value>", "end". */
struct HostView : public Parameter::Listener
{
    // Parameters keep their synchronous listeners for life: declare the view after its
    // parameter and before the controls that change it.
    explicit HostView (Parameter& p) { p.addListener (this); }

    void parameterChanged (Parameter* p) override { events.add ("set " + p->getValueString()); }
    void parameterGestureBegan (Parameter*) override { events.add ("begin"); }
    void parameterGestureEnded (Parameter*) override { events.add ("end"); }

    int count (const juce::String& event) const
    {
        int n = 0;
        for (auto& e : events)
            n += e == event ? 1 : 0;
        return n;
    }

    /** True when every begin has its end and none is nested. */
    bool gesturesBalanced() const
    {
        int open = 0;
        for (auto& e : events)
        {
            open += e == "begin" ? 1 : e == "end" ? -1 : 0;
            if (open < 0 || open > 1)
                return false;
        }
        return open == 0;
    }

    juce::String joined() const { return events.joinIntoString (", "); }
    juce::String str() const { return joined(); }

    juce::StringArray events;
};

/** What the editor hears of a control, in order. */
struct ControllerLog : public GUIController::Listener
{
    void controllerDragStarted (GUIController*) override { calls.add ("drag started"); }
    void controllerDragEnded (GUIController*) override { calls.add ("drag ended"); }
    void controllerValueChanged (GUIController*) override { calls.add ("value"); }
    void controllerEventFired (GUIController*, int id) override { calls.add ("event " + juce::String (id)); }

    juce::String joined() const { return calls.joinIntoString (", "); }

    juce::StringArray calls;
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
