#pragma once

#include "core/parameters/FloatParameter.h"
#include <memory>

/** Owns every parameter of the plug-in, builds the product's parameters from the bundle's
    `parameters.xml`, and finds them by index or by name for the host mapping, presets, MIDI maps
    and skin links.

    Lookups take the read side of a read-write lock and may run on any thread; loading and adding
    take the write side. Calls that set values under the read lock run listeners under it, so a
    listener must not call back into a writing operation of the manager.
*/
class ParameterManager : public Parameter::TextProvider
{
public:
    ParameterManager();
    ~ParameterManager() override;

    /** The parameter's value text followed by its unit; lets the manager serve as a text provider. */
    juce::String getParameterText (Parameter* parameter) override;

    /** True keeps the parameter out of applied presets and the preset change detector from counting its changes. */
    virtual bool isChangeIgnored (int index) const;

    /** True when the parameter information pop-up shows the parameter's value. */
    virtual bool isValueShown (int index) const;

    /** Makes the float parameter for a `parameters.xml` entry; products return curved kinds. */
    virtual std::unique_ptr<FloatParameter> createFloatParameter (int index, const juce::String& name,
                                                                  float minimum, float maximum, float defaultValue);

    /** The text provider for a new parameter of that index; none by default. */
    virtual Parameter::TextProvider* getTextProvider (int index);

    //==============================================================================
    /** Reads the named bundle resource and loads it when it parses as XML. */
    void loadFromResource (const juce::String& fileName);

    /** Replaces every parameter with those of a "PluginParameters" element (see parameters.xml). */
    void loadFromXml (const juce::XmlElement& root);

    /** Deletes every parameter (the recorded defaults stay). */
    void clear();

    /** Takes the parameter and returns it, or returns null when its index or name is taken (the
        first definition wins; the refused parameter is deleted, so the caller keeps only the
        returned pointer). */
    Parameter* addParameter (std::unique_ptr<Parameter> parameter);

    /** The "application" attribute of the last loaded definition. */
    juce::String getApplication() const;

    /** The number of parameters. */
    int getNumParameters() const;

    /** The parameter at a list position (definition order), or null. */
    Parameter* getParameterAt (int position) const;

    /** The parameter with that index, or null. */
    Parameter* getParameter (int index) const;

    /** The parameter with exactly that name, or null. */
    Parameter* findParameterByName (const juce::String& name) const;

    /** The index of the named parameter, or -1. */
    int getParameterIndex (const juce::String& name) const;

    /** The name of the parameter with that index, or an empty text. */
    juce::String getParameterName (int index) const;

    /** The parameter's raw value text, or an empty text when there is none. */
    juce::String getValueString (int index) const;

    /** Sets the parameter from a value text, with notification; nothing when it is absent. */
    void setParameterValue (int index, const juce::String& text);

    /** Copies the source parameter's value into the destination, with notification, when both exist. */
    void copyValue (int destinationIndex, int sourceIndex);

    /** The parameters whose indices lie in the ranges, given as pairs [from, to): in range order
        and ascending index within a range (what a preset stores). */
    juce::Array<Parameter*> getParametersInRanges (const juce::Array<int>& ranges) const;

    void addListenerToAll (Parameter::Listener* listener);
    void addAsyncListenerToAll (Parameter::Listener* listener);
    void removeAsyncListenerFromAll (Parameter::Listener* listener);

    /** Adds a synchronous listener to one parameter, when it exists. */
    void addListener (int index, Parameter::Listener* listener);

    /** Adds an asynchronous listener to one parameter, when it exists. */
    void addAsyncListener (int index, Parameter::Listener* listener);

    /** Tells every listener of every parameter its current value (the end of start-up). */
    void notifyAll();

    /** Records every parameter's normalised value as its default for the host. Call once, before
        any preset or state is applied. */
    void storeDefaultValues();

    /** The recorded normalised default, 0 when none. */
    float getDefaultValue (int index) const;

    /** Hands on the asynchronous updates that changes on the audio thread deferred; a timer of
        the manager calls it on the message thread every few milliseconds. */
    void flushDeferredAsyncUpdates();

private:
    /** Drives flushDeferredAsyncUpdates from the message thread. */
    class DeferredUpdateTimer : private juce::Timer
    {
    public:
        explicit DeferredUpdateTimer (ParameterManager& m) : manager (m) { startTimer (intervalMs); }
        ~DeferredUpdateTimer() override { stopTimer(); }

    private:
        // Short enough that a controller moved by MIDI redraws smoothly.
        static constexpr int intervalMs = 10;

        void timerCallback() override { manager.flushDeferredAsyncUpdates(); }

        ParameterManager& manager;
    };

    template <typename Function>
    void forEachParameter (Function&& function) const;

    Parameter* addParameterLocked (std::unique_ptr<Parameter> parameter);
    std::unique_ptr<Parameter> createParameter (const juce::XmlElement& element, int index, const juce::String& name);

    juce::OwnedArray<Parameter> parameters;
    juce::String application;
    juce::HashMap<int, Parameter*> parametersByIndex { 10000 };
    juce::HashMap<juce::String, Parameter*> parametersByName { 10000 };
    juce::HashMap<int, float> defaultValues;
    juce::ReadWriteLock lock;
    std::unique_ptr<DeferredUpdateTimer> deferredUpdateTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterManager)
};
