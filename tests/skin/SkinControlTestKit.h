#pragma once

#include "tests/widgets/WidgetTestHelpers.h"
#include "core/binding/GUIController.h"
#include "core/parameters/Parameter.h"
#include "skin/SkinSource.h"
#include "tests/skin/SkinArchiveForTests.h"

/*  What the tests of the skin controls share: which frame of a test strip a rendering shows, a
    skin folder to load strips from, synthetic mouse events, and records of what the host and the
    editor hear.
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
}
