#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

class Parameter;
class ParameterManager;

/** Ties MIDI continuous controllers 0..127 to parameters, with MIDI learn and map files.

    The audio thread hands every controller message to `handleController`; the message thread
    assigns, learns, loads and saves. The slots and the learned parameter are atomics, so neither
    side takes a lock.
*/
class MidiControlMap
{
public:
    static constexpr int numControllers = 128;

    explicit MidiControlMap (ParameterManager& manager);

    /** The plug-in name a map file must carry; empty accepts a map of any name. */
    void setName (const juce::String& newName) { name = newName; }
    const juce::String& getName() const noexcept { return name; }

    /** Puts the parameter on the controller (-1 takes it off) and returns the controller it held
        before, or -1. A controller outside -1..127, or no parameter, changes nothing and returns -1. */
    int assign (Parameter* parameter, int controller);

    /** The controller holding the parameter, or -1. */
    int getControllerOf (const Parameter* parameter) const;

    /** The parameter on a controller, or null. */
    Parameter* getParameterOf (int controller) const;

    /** Arms a learn: the next controller to arrive takes the parameter. Arming again, also for
        the same parameter, starts a fresh learn. */
    void beginLearn (Parameter* parameter);

    /** Disarms the learn; without `keep`, every controller gets back what it held before. */
    void endLearn (bool keep);

    /** The parameter being learned, or null. */
    Parameter* getLearnedParameter() const noexcept { return learned.load(); }

    /** Applies one controller message: completes a learn, then sets the controller's parameter
        to value / 127. Audio thread only; allocates nothing. */
    void handleController (const juce::MidiMessage& message);

    /** Set to 1 on every controller message; the editor's MIDI indicator reads and clears it. */
    std::atomic<int>& getActivityFlag() noexcept { return activity; }

    static bool isValidXml (const juce::XmlElement* xml);
    bool isValidMap (const juce::XmlElement* xml) const;
    /** Replaces every assignment by the map's; a map for another plug-in changes nothing. */
    void loadFromXml (const juce::XmlElement* xml);
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** Loads a map file; false, with the map unchanged, when it is no map for this plug-in. */
    bool loadFromFile (const juce::File& file);
    /** Writes the map through a temporary file, so a failed write leaves the old file whole. */
    bool saveToFile (const juce::File& file) const;
    /** Loads the map file chosen in the user settings, when the default flag is set. */
    void loadDefaultFile();

    bool isDefault() const noexcept { return defaultFlag; }
    void setDefault (bool shouldBeDefault) noexcept { defaultFlag = shouldBeDefault; }
    const juce::File& getMapFile() const noexcept { return mapFile; }
    void setMapFile (const juce::File& file) { mapFile = file; }

private:
    static bool isController (int controller) noexcept { return controller >= 0 && controller < numControllers; }

    ParameterManager& parameterManager;
    juce::String name;
    std::atomic<int> activity { 0 };
    std::atomic<Parameter*> learned { nullptr };
    std::atomic<Parameter*> slots[numControllers];

    // A new learn is told apart by its number, not by its parameter, so that arming the same
    // parameter again does not continue the bookkeeping of the learn before.
    std::atomic<juce::uint32> learnNumber { 0 };

    // Audio thread only.
    Parameter* learnSeen = nullptr;
    juce::uint32 learnNumberSeen = 0;
    int learnController = -1;
    Parameter* displaced = nullptr;

    Parameter* backup[numControllers] {};

    bool defaultFlag = false;
    juce::File mapFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControlMap)
};
