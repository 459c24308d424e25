#pragma once

#include "core/parameters/Parameter.h"

class ParameterManager;
class Preset;

/**
    Tells whether the user has changed any preset parameter since the last preset was applied, so that
    switching presets can warn first. Moving a control away and back again clears the change.

    Listens asynchronously: flags and snapshot live on the message thread; the count may be read anywhere.
    A reset asked for on another thread (a host restoring its state) clears the count at once and takes
    the snapshot on the message thread.
*/
class PresetChangeDetector : public Parameter::Listener,
                             private juce::AsyncUpdater
{
public:
    /** Watches every index of the [from, to) pairs in ranges. */
    PresetChangeDetector (const juce::Array<int>& ranges, ParameterManager& manager);
    ~PresetChangeDetector() override;

    void parameterChanged (Parameter* parameter) override;

    /** True when at least one watched parameter differs from the snapshot. */
    virtual bool isChanged() const;
    /** Clears every flag and takes a new snapshot; nothing for a null preset. */
    virtual void reset (Preset* preset);

private:
    void handleAsyncUpdate() override;
    void takeSnapshot();

    ParameterManager& manager;
    juce::HashMap<int, int> positions;
    juce::Array<juce::var> snapshot;
    juce::Array<juce::uint8> changed;
    juce::Array<Parameter*> parameters;
    std::atomic<int> numChanged { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChangeDetector)
};
