#pragma once

#include <juce_core/juce_core.h>

/*  Writing files the user keeps (presets, settings, maps) so that a write that fails or is killed
    half-way never damages the file or leaves anything that looks like one: the text goes to a
    hidden temporary beside the target, which then replaces it. A temporary left behind by a killed
    write is hidden, so no folder scan lists it, and the next scan or start-up removes it.
*/

/** The hidden temporary a write of the target goes through, beside it. Its name is short whatever
    the target's ("." + a hash of the name + "_temp" + hex digits + the extension): one named after the
    target, as the framework names them, would pass the file system's 255-byte limit for a target
    near it. */
juce::TemporaryFile makeTemporaryFor (const juce::File& target);

/** Writes the XML as writeCompactXml does (UTF-8, one line) through a hidden temporary;
    false, with the old file untouched, when any step fails. */
bool writeXmlSafely (const juce::XmlElement& xml, const juce::File& file);

/** Writes the bytes as they are through a hidden temporary, under the same rule. */
bool writeBytesSafely (const juce::MemoryBlock& bytes, const juce::File& file);

/** True for a hidden temporary of an earlier write ("." name or hash "_temp" hex digits, any extension). */
bool isTemporaryOfWrite (const juce::File& file);

/** Deletes the temporaries of earlier writes in the folder whose names match the wildcard. Ones
    younger than a minute are left alone: another instance may be writing right now. */
void removeLeftoverTemporaries (const juce::File& folder, const juce::String& wildcard = "*");

/** Deletes what killed writes of this one target left beside it (named as makeTemporaryFor names
    them), under the same rule. */
void removeLeftoverTemporariesOf (const juce::File& target);

/** Deletes what killed writes of any target of the same extension left in the target's folder,
    under the same rule: a folder the user picks (a map, an export) is not one a start-up scans,
    so it is cleared where the next save goes into it. */
void removeLeftoverTemporariesBeside (const juce::File& target);
