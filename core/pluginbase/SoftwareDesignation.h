#pragma once

#include <juce_core/juce_core.h>

/** The description texts of the software, as the editor and the about box show them. */
class SoftwareDesignation
{
public:
    virtual ~SoftwareDesignation() = default;

    virtual juce::String getName() const = 0;
    /** One line saying what the software does. */
    virtual juce::String getDescription() const = 0;
    virtual juce::String getVersion() const = 0;
    virtual juce::String getWebAddress() const = 0;
    virtual juce::String getYear() const = 0;
    /** The full path of the software's own file. */
    virtual juce::String getPluginFile() const = 0;
    virtual juce::String getBuildDate() const = 0;
    /** Kept for products that show a build tag beside the date; empty everywhere here. */
    virtual juce::String getBuildTag() const { return {}; }
    virtual juce::String getRevision() const { return {}; }
    /** The plug-in format, e.g. "VST". */
    virtual juce::String getFormatName() const = 0;
    virtual juce::String getArchitecture() const { return "64bit"; }
    virtual juce::String getBranch() const { return {}; }
    virtual juce::String getVersionString() const { return {}; }
    virtual juce::String getDiagnosticString() const { return {}; }
};
