/*
 * Declares Valtrune, the product's plug-in object on top of the effect family. It fixes the
 * identity and preset strings and the parameter counts, and overrides the makers of the editor and
 * the engine. Its public constructor makes its own parameter manager, and the private one receives
 * it.
 */
#pragma once

#include "plugin/CorvaneEffect.h"

class ValtruneParameterManager;

/** Valtrune 2, the product: a tube distortion of the Corvane effect family. */
class Valtrune : public CorvaneEffect
{
public:
    Valtrune();
    ~Valtrune() override;

    juce::String getName() const override { return "Valtrune 2"; }
    juce::String getDescription() const override { return "Tube distortion with oversampled arctangent saturation"; }
    juce::String getVersion() const override { return "2.0.1"; }
    juce::String getWebAddress() const override { return "https://www.zorgroup-audio.com/valtrune2"; }
    juce::String getYear() const override { return "2018"; }
    juce::String getBuildDate() const override { return "2018-10-15"; }
    juce::String getRevision() const override { return "7c1e0a2"; }
    juce::String getFormatName() const override { return "VST"; }
    juce::String getArchitecture() const override { return "64bit"; }
    juce::String getBranch() const override { return "master"; }
    juce::String getVersionString() const override { return "2.0.1"; }
    juce::String getDiagnosticString() const override { return "0"; }

    bool hasCredits() const override { return true; }
    juce::String getCreditsText() const override;

    juce::String getProductCode() const override { return "VT"; }
    juce::String getDefaultPresetName() const override { return "Hot Rod"; }
    /* The tag categories form one string, separated by semicolons, in the order given. */
    juce::String getTagCategoryOrder() const override { return "Strength;Destination"; }
    juce::String getPresetFileExtension() const override { return ".vtprs2"; }
    int getNumPresetParameters() const override { return 26; }
    /* Equals the preset count: the processor's index-based parameter calls see 26 slots, so only
       indices 0 to 25 count as automatable. */
    int getNumHostParameters() const override { return 26; }

    PluginEditorInterface* createEditorComponent() override;
    CorvaneEffectCore* createCore() override;

    ValtruneParameterManager& getValtruneParameterManager() const noexcept { return valtruneParameterManager; }

private:
    /* Reached only through the public constructor, which passes a new manager. */
    explicit Valtrune (ValtruneParameterManager* manager);

    /* Refers to the manager that the base owns, so this class is not a second owner. */
    ValtruneParameterManager& valtruneParameterManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Valtrune)
};

/** The product factory: a new `Valtrune`, seen as the plug-in object. */
BasePlugin* createPluginObject();
