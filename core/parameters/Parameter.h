#pragma once

#include <juce_events/juce_events.h>
#include <atomic>

/** One plug-in parameter: the single road through which every value of the plug-in changes.

    The host, skin controls, MIDI controllers, presets and links all call the same setters. A
    parameter keeps its value atomically, notifies only on a real change (synchronous listeners at
    once on the calling thread, asynchronous listeners later on the message thread, one coalesced
    call per burst), tracks the host's edit gesture and renders its display text by format code.
    The value itself lives in the subclasses (FloatParameter, IntParameter, BoolParameter, ...).
*/
class Parameter : public juce::AsyncUpdater
{
public:
    /** Receives value changes and edit gestures of parameters. All operations are optional
        except parameterChanged. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The parameter's value has changed. */
        virtual void parameterChanged (Parameter* parameter) = 0;

        /** A host edit gesture began (synchronous listeners only). */
        virtual void parameterGestureBegan (Parameter*) {}

        /** The host edit gesture ended (synchronous listeners only). */
        virtual void parameterGestureEnded (Parameter*) {}
    };

    /** Something that renders a parameter's display text for format code 0 (the parameter
        manager can serve as one). */
    class TextProvider
    {
    public:
        virtual ~TextProvider() = default;

        /** The display text of the given parameter. */
        virtual juce::String getParameterText (Parameter* parameter) = 0;
    };

    /** Display format codes; `parameters.xml` names them by the texts of getFormatCode. */
    enum Format
    {
        formatDefault = 0,
        formatInteger,
        formatDecimalNoSign1,
        formatDecimalNoSign2,
        formatDecimal,
        formatDecimal1,
        formatDecimal2,
        formatDecimal3,
        formatDecimal1Inf,
        formatDecimalKilo1,
        formatDecimalKilo2,
        formatDecimalOrKilo,
        formatDecimalOrKilo1,
        formatDecimalOrKilo2,
        formatCrossfade
    };

    /** An unnamed parameter with index -1. */
    Parameter();

    /** A parameter with the given index and name. */
    Parameter (int index, const juce::String& name);

    /** A copy of source's text provider, flags and format under a new index and name; the unit
        stays empty and no listeners are copied. */
    Parameter (const Parameter& source, int newIndex, const juce::String& newName);

    /** Copies the text provider, index, name, flags and format code (not the value, the unit or
        the listeners). */
    Parameter& operator= (const Parameter& other);

    ~Parameter() override;

    void handleAsyncUpdate() override;

    /** A new parameter of the same kind, bounds and current value under another index and name. */
    virtual Parameter* clone (int newIndex, const juce::String& newName) const = 0;

    virtual float getValue() const = 0;
    /** The value on the 0..1 scale that hosts, knobs and MIDI controllers use. */
    virtual float getNormalisedValue() const = 0;
    virtual int getIntValue() const = 0;
    virtual bool getBoolValue() const = 0;
    /** The raw value text without unit; this is what presets and state store. */
    virtual juce::String getValueString() const = 0;
    virtual juce::var getValueAsVar() const = 0;

    // Every setter clamps as its kind requires and notifies only when the value really changed
    // and notify is true. A NaN never enters a parameter: the old value is kept.
    virtual void setValue (float value, bool notify) = 0;
    virtual void setNormalisedValue (float value, bool notify) = 0;
    virtual void setIntValue (int value, bool notify) = 0;
    virtual void setBoolValue (bool value, bool notify) = 0;
    /** Reads a value text as written by getValueString (or a normalised number). */
    virtual void setValueFromString (const juce::String& text, bool notify) = 0;
    virtual void copyValueFrom (const Parameter& other, bool notify) = 0;

    //==============================================================================
    /** Adds a synchronous listener (called on the thread that made the change). Null and
        duplicates are ignored. Members stay for the parameter's lifetime. */
    void addListener (Listener* listener);

    /** Adds a listener called later on the message thread, once per burst of changes. */
    void addAsyncListener (Listener* listener);

    /** Removes an asynchronous listener. */
    void removeAsyncListener (Listener* listener);

    /** Tells every listener about the current value, changed or not. */
    void notifyValueChanged();

    /** Hands on an asynchronous update that a change on the audio thread deferred (see
        RealtimeThread); call on the message thread. */
    void flushDeferredAsyncUpdate();

    /** Starts a host edit gesture; nested begins collapse into one. */
    void beginChangeGesture();

    /** Ends the host edit gesture; an end without a begin is silent. */
    void endChangeGesture();

    /** True between beginChangeGesture and endChangeGesture. */
    bool isInGesture() const noexcept           { return gesture.load() != 0; }

    /** getValueString followed directly by the unit. */
    juce::String getValueStringWithUnit() const;

    /** The display text according to the format code. */
    juce::String getText() const;

    //==============================================================================
    int getIndex() const noexcept                           { return index; }
    const juce::String& getName() const noexcept            { return name; }

    bool isAutomatable() const noexcept                     { return automatable; }
    void setAutomatable (bool shouldBeAutomatable) noexcept { automatable = shouldBeAutomatable; }

    bool isMeta() const noexcept                            { return meta; }
    void setMeta (bool shouldBeMeta) noexcept               { meta = shouldBeMeta; }

    const juce::String& getUnit() const noexcept            { return unit; }
    void setUnit (const juce::String& newUnit)              { unit = newUnit; }

    int getFormat() const noexcept                          { return format; }
    void setFormat (int newFormat) noexcept                 { format = newFormat; }

    TextProvider* getTextProvider() const noexcept          { return textProvider; }
    void setTextProvider (TextProvider* provider) noexcept  { textProvider = provider; }

    /** The format code of a `parameters.xml` format name (exact match), 0 when it is none. */
    static int getFormatCode (const juce::String& formatName);

protected:
    /** The tail of every setter once its value has really changed. */
    void valueChanged (bool notify);

    /** Limits a normalised value to 0..1; NaN (an undefined mapping) gives 0. */
    static float clampNormalised (float normalised) noexcept;

private:
    void callSynchronousListeners (void (Listener::*callback) (Parameter*));

    TextProvider* textProvider = nullptr;
    int index = -1;
    juce::String name;
    bool automatable = false;
    bool meta = false;
    juce::String unit;
    int format = formatDefault;
    juce::ListenerList<Listener> listeners;
    juce::ListenerList<Listener> asyncListeners;
    std::atomic<int> gesture { 0 };
    std::atomic<bool> asyncUpdateDeferred { false };

    JUCE_LEAK_DETECTOR (Parameter)
};
