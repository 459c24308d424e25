#include "plugin/PluginAudioProcessor.h"

/** The factory the framework's VST 2.4 client calls when the host instantiates the plug-in. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginAudioProcessor();
}
