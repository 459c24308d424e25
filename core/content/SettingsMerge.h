#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  Every open instance of the plug-in keeps a copy of the user settings and writes the one shared
    file. An instance that writes its whole copy would undo what another instance chose since this
    one read the file, so it writes only what it changed itself, over what the file holds now.
*/

/** A three-way merge of XML trees: `onDisk` with every difference between `base` (the settings as
    this instance last read or wrote them) and `ours` (its settings now) carried over. An attribute
    or child that `ours` changed, added or removed is taken from `ours`; everything else, things
    `ours` never knew included, stays as `onDisk` has it. Children are matched by tag name (case
    ignored) and their position among the siblings of that tag. */
std::unique_ptr<juce::XmlElement> mergeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours,
                                                        const juce::XmlElement& onDisk);
