#pragma once

#include <juce_core/juce_core.h>

/*  Writing files the user keeps (presets, settings, maps) so that a write that fails or is killed
    half-way never damages the file or leaves anything that looks like one: the text goes to a
    hidden temporary beside the target, which then replaces it. A temporary left behind by a killed
    write is hidden, so no folder scan lists it, and a later scan, save or start-up removes it.
    Only our own temporaries are removed: they carry a name no user's file has by chance.
*/

/** The hidden temporary a write of the target goes through, beside it: ".valtrune-tmp-" + 16
    random hex digits (64 bits) + the target's extension. Short whatever the target's name, so a
    target near the file system's 255-byte limit still has one. */
juce::TemporaryFile makeTemporaryFor (const juce::File& target);

/** Writes the XML as writeCompactXml does (UTF-8, one line) through a hidden temporary;
    false, with the old file untouched, when any step fails. */
bool writeXmlSafely (const juce::XmlElement& xml, const juce::File& file);

/** Writes the bytes as they are through a hidden temporary, under the same rule. */
bool writeBytesSafely (const juce::MemoryBlock& bytes, const juce::File& file);

/** True for a temporary named as makeTemporaryFor names them, whatever its extension. */
bool isTemporaryOfWrite (const juce::File& file);

/** Deletes the temporaries of earlier writes in the folder, and what killed writes of the given
    targets left there under the name an earlier release gave them ("." + a hash of the target's
    name + "_temp" + hex digits + its extension, a name only that target's write makes). Ones
    younger than a minute are left alone: another instance may be writing right now. */
void removeLeftoverTemporaries (const juce::File& folder, const juce::Array<juce::File>& targets = {});

/** The same in the target's folder, for that target and for our temporaries of files of its
    extension: a folder the user picks (a map, an export) is not one a start-up scans, so it is
    cleared where the next save goes into it. */
void removeLeftoverTemporariesBeside (const juce::File& target);
