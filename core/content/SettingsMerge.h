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
    `ours` never knew included, stays as `onDisk` has it.

    Children are matched by tag name (case ignored); where one of the parents holds several of a tag, by
    their "name" attribute too, so a list read by name may come in any order or lose entries, and
    children alike in that go by position among their like. Where the file repeats an entry that
    `ours` holds once, `ours` goes with the last repeat, the one a reader taking entries in order
    ends on, and when `ours` changed it the earlier repeats go. The time grows with the size of
    the trees, not with its square. */
std::unique_ptr<juce::XmlElement> mergeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours,
                                                        const juce::XmlElement& onDisk);

/** Of `numRepeats` entries that stand for one setting, the position of the one that counts: the
    last, as readers that take entries in order end on it. Every reader and the merge ask here. */
constexpr int repeatThatCounts (int numRepeats) noexcept { return numRepeats - 1; }

/** The child of that tag (case ignored) that counts where settings repeat it (repeatThatCounts), and
    the one the merge writes into. Null when there is none. */
const juce::XmlElement* lastSettingsChild (const juce::XmlElement& parent, juce::StringRef tag);

/** The part of `onDisk` that this plug-in's own settings `ours` have a place for: attributes `ours`
    has on the same element, and children matched as the merge matches them (a list's entries by
    name, any other child by tag, the repeat that counts). It is never larger, deeper or richer in
    attribute names than `ours` itself, so a merge over it always fits what the reader takes. */
std::unique_ptr<juce::XmlElement> partOfSettingsKnownTo (const juce::XmlElement& ours, const juce::XmlElement& onDisk);

/** What `ours` changed against `base`, one line for each element changed, added or removed, named
    by its path from the root (a list's entries by their name) with the attributes that differ:
    `DefaultProcessingQuality/Preset/Parameters/param "Default Offline Processing Quality": value="Ultra"`.
    Elements are matched as the merge matches them. For the log, where changes that could not be
    written are named. */
juce::StringArray describeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours);
