// What lives on disk: the user and application data folders, the preset sources, the user settings
// file, and the host parameters map files.

#include "core/pluginbase/BasePlugin.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/NumberText.h"
#include "core/content/PresetChangeDetector.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "core/platform/BundleResources.h"
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/FileNameBytes.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/ScopedFileLock.h"
#include "core/platform/UntrustedXml.h"
#include "core/content/SettingsMerge.h"
#include "core/content/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace
{
juce::File revisionFolder (const juce::File& folder, const juce::String& revision)
{
    const auto sub = folder.getChildFile (revision);
    return revision.isNotEmpty() && sub.isDirectory() ? sub : folder;
}

const char* yesNo (bool flag) { return flag ? "yes" : "no"; }
bool readYes (const juce::XmlElement& e) { return e.getStringAttribute ("default").equalsIgnoreCase ("yes"); }

juce::File readMapFile (const juce::XmlElement& e)
{
    const auto path = e.getStringAttribute ("file");
    return juce::File::isAbsolutePath (path) ? findFileReadBack (path) : juce::File();
}

/** How long a write waits for other processes to finish theirs. A holder that is not stopped
    keeps the lock a few milliseconds. While the plug-in runs, the user's click waits on the message
    thread: past that, the changes are written from a timer once the holder lets go. At close there
    is no later, but the host waits on its message thread, where much past a quarter of a second
    reads as a hang. */
constexpr int settingsLockWaitMs = 30;
constexpr int settingsLockWaitAtCloseMs = 300;

/** How many unreadable settings files are kept aside; the oldest goes to make room. */
constexpr int maxUnreadableSettingsKept = 5;

/** How many names are tried for them: a name taken by what is not ours (a folder, a link) is
    passed over, so more names than copies are needed. */
constexpr int unreadableSettingsNames = 20;

juce::File keptAsideName (const juce::File& file, int number)
{
    return file.getSiblingFile (file.getFileName() + ".unreadable" + (number > 1 ? "-" + juce::String (number) : juce::String()));
}

/** Moves an unreadable settings file aside under a name of its own ("<name>.unreadable",
    "<name>.unreadable-2", ...), so no later broken file takes the place of an earlier one. Only a
    regular file at such a name is an earlier copy, ours to replace; a folder, a link or anything
    else there is the user's and stays. False, with the reason in words, when the file could not
    be moved. */
bool keepUnreadableAside (const juce::File& file, juce::String& reason)
{
    juce::File free, oldest;
    int kept = 0;

    for (int i = 1; i <= unreadableSettingsNames; ++i)
    {
        const auto place = keptAsideName (file, i);
        struct stat status {};

        if (::lstat (place.getFullPathName().toRawUTF8(), &status) != 0)
        {
            if (errno == ENOENT && free == juce::File())
                free = place;
        }
        else if (S_ISREG (status.st_mode))
        {
            ++kept;
            if (oldest == juce::File() || place.getLastModificationTime() < oldest.getLastModificationTime())
                oldest = place;
        }
    }

    const bool replacing = free == juce::File() || (kept >= maxUnreadableSettingsKept && oldest != juce::File());
    const auto place = replacing ? oldest : free;

    if (place == juce::File())
    {
        reason = "\"" + keptAsideName (file, 1).getFileName() + "\" and the " + juce::String (unreadableSettingsNames - 1)
               + " names after it are taken by folders or other things not ours to replace";
        return false;
    }

    // A free name is taken only while it is free: whatever appears there meanwhile stays. A file
    // system that cannot promise that gets the plain move, the name having been free a moment ago.
    const auto from = file.getFullPathName().toRawUTF8();
    const auto to = place.getFullPathName().toRawUTF8();
    int moved = replacing ? ::rename (from, to) : ::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    if (moved != 0 && ! replacing && (errno == EINVAL || errno == ENOSYS))
        moved = ::rename (from, to);

    if (moved == 0)
        return true;

    const auto error = errno;
    reason = "it could not be moved to \"" + place.getFileName() + "\" (" + juce::String (std::strerror (error)) + ")";
    return false;
}

/** The document element of the settings file, or null: with `unreadable` set when the file is
    there but does not parse. It is read again a few times first, since a program that writes in
    place may be half-way; a missing file is simply missing. */
std::unique_ptr<juce::XmlElement> readSettingsDocument (const juce::File& file, bool& unreadable)
{
    unreadable = false;

    for (int attempt = 0;; ++attempt)
    {
        if (! file.exists())
            return nullptr;

        if (auto xml = parseUntrustedXmlFile (file))
            return xml;

        if (attempt == 3)
        {
            unreadable = true;
            return nullptr;
        }

       #ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // A fuzzed input never changes meanwhile: the waits would only slow the hunt.
        juce::Thread::sleep (5 << attempt);
       #endif
    }
}
}

//==============================================================================
void BasePlugin::initialiseUserFolders()
{
    userDataFolder = revisionFolder (UserFolders::getUserDataFolder (getName()), getRevision());
    appDataFolder = revisionFolder (UserFolders::getAppDataFolder (getName()), getRevision());

    registerFolder ("AppData", appDataFolder, false);
    registerFolder ("UserData", userDataFolder, true);
    registerFolder ("UserStore", getFolder ("UserData").getChildFile ("UserStore"), true);

    if (isDebugMode())
        createDebugParameters();

    parameterManager->addListenerToAll (this);

    if (hasPresets())
    {
        if (mapsHostParametersAutomatically())
            mapHostParametersAutomatically();

        juce::Array<int> ranges;
        ranges.add (0);
        ranges.add (juce::jmax (getNumPresetParameters(), 0));
        setPresetParameterRanges (ranges, presetNameIndex, 0);

        presetChangeDetector = std::make_unique<PresetChangeDetector> (ranges, *parameterManager);

        storeSettingsInPreset (&defaultPreset, 0);
        storeSettingsInPreset (&storedCurrentPreset, 0);

        parameterManager->storeDefaultValues();

        registerFolder ("UserPresets", getFolder ("UserStore").getChildFile ("Presets"), true);
        userPresets = std::make_unique<PresetsDirectoryContent<Preset>> (*this, "User", getUserPresetsFolder (0),
                                                                         getPresetFileExtension(), 0);

        openFactoryPackage();
    }

    loadUserSettings();

    midiControlMap.setName (getName());
    midiControlMap.loadDefaultFile();

    loadHostParametersMap();
}

juce::Array<juce::File> BasePlugin::findFactoryPackages() const
{
    // Taken in name order, so the choice does not depend on the directory's listing order.
    auto packages = getFolder ("AppData").getChildFile ("Presets")
                        .findChildFiles (juce::File::findFiles, false, "*Factory*.zorpkg");
    // A FIFO or a device under a package's name would hide the real package after it.
    packages.removeIf ([] (const juce::File& file) { return ! RegularFile::isRegular (file); });
    std::sort (packages.begin(), packages.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });
    return packages;
}

namespace
{
// A package without the maker's signature is refused for a file read and one key operation (about
// 2 ms); one with the signature but other content costs inflating and digesting up to 16 MB, so only
// a few such are tried, and a folder of thousands is looked into only so far.
constexpr int maxFactoryPackagesLookedAt = 1024;
constexpr int maxFactoryPackagesInflated = 8;
constexpr int maxPackagesNamed = 3;

juce::String describePassedOver (const juce::StringArray& refused, int notTried)
{
    juce::String text;

    if (refused.size() == 1)
        text = "The preset package " + refused[0] + " is damaged or not signed and was passed over.";
    else if (refused.size() > 1)
    {
        juce::StringArray named (refused.begin(), juce::jmin (refused.size(), maxPackagesNamed));
        text = "The preset packages " + named.joinIntoString (", ")
               + (refused.size() > maxPackagesNamed ? " and " + juce::String (refused.size() - maxPackagesNamed) + " more" : juce::String())
               + " are damaged or not signed and were passed over.";
    }

    if (notTried > 0)
        text << (text.isEmpty() ? "" : " ")
             << (notTried == 1 ? juce::String ("One more package was not tried.")
                               : juce::String (notTried) + " more packages were not tried.");

    return text;
}
}

void BasePlugin::openFactoryPackage()
{
    // A browser names a repeated download "... Factory (1).zorpkg", which sorts first: a damaged or cut
    // copy must not hide the real package after it, nor many of them hold the start for long.
    juce::StringArray refused;
    const auto packages = findFactoryPackages();
    int lookedAt = 0, inflated = 0;

    for (const auto& package : packages)
    {
        if (lookedAt == maxFactoryPackagesLookedAt || inflated == maxFactoryPackagesInflated)
            break;

        ++lookedAt;
        auto candidate = std::make_unique<PresetsPackageContent<Preset>> (*this, "Factory", package, 0);
        const bool valid = candidate->getReader().isValid();
        inflated += candidate->getReader().wasContentInflated() ? 1 : 0;

        if (! valid)
            refused.add ("\"" + package.getFileName() + "\"");

        // When none verifies, the first stays as an empty source, so the browser still shows "Factory".
        if (valid || factoryPresets == nullptr)
            factoryPresets = std::move (candidate);

        if (valid)
            break;
    }

    const auto valid = factoryPresets != nullptr && factoryPresets->getReader().isValid();
    factoryPackageProblem = describePassedOver (refused, valid ? 0 : packages.size() - lookedAt);

    if (factoryPresets != nullptr && ! valid)
        factoryPackageProblem << " No factory presets could be loaded. Please reinstall to repair.";
}

juce::File BasePlugin::getUserPresetsFolder (int) const
{
    return hasPresets() ? getFolder ("UserPresets") : juce::File();
}

juce::File BasePlugin::getSettingsFile() const
{
    return userDataFolder.getChildFile (getName() + ".ini");
}

bool BasePlugin::isValidSettings (const juce::XmlElement& xml) const
{
    return isValidXmlForPlugin (xml, "UserSettings");
}

void BasePlugin::loadUserSettings()
{
    // What a write killed half-way left of the settings or the state dump.
    removeLeftoverTemporaries (userDataFolder, { getSettingsFile(), getDebugStateFile() });

    const auto settings = readSettingsDocument (getSettingsFile(), settingsUnreadable);
    if (settings != nullptr && isValidSettings (*settings))
    {
        applySharedSettings (*settings, true);
        userSettingsLoaded (*settings);
    }

    if (qualityParameter != nullptr)
    {
        parameterManager->copyValue (realtimeQualityIndex, defaultRealtimeQualityIndex);
        parameterManager->copyValue (offlineQualityIndex, defaultOfflineQualityIndex);
    }

    settingsBaseline = createUserSettingsXml();
    userSettingsApplied();
}

void BasePlugin::applySharedSettings (const juce::XmlElement& settings, bool withHostMap)
{
    if (const auto* midi = lastSettingsChild (settings, "MidiControlMap"))
    {
        midiControlMap.setDefault (readYes (*midi));
        midiControlMap.setMapFile (readMapFile (*midi));
    }

    if (withHostMap)
        if (const auto* hostMap = lastSettingsChild (settings, "HostParametersMap"))
        {
            hostMapIsDefault = readYes (*hostMap);
            hostMapFile = readMapFile (*hostMap);
        }

    if (const auto* quality = lastSettingsChild (settings, "DefaultProcessingQuality"))
        applyPresetEntries (lastSettingsChild (*quality, "Preset"), { defaultRealtimeQualityIndex, defaultOfflineQualityIndex });
}

void BasePlugin::refreshSharedSettings()
{
    if (! writeUserSettings())
        return;

    const auto settings = readUserSettings();
    if (settings == nullptr)
        return;

    // The host map's records stay: they describe the map this instance loaded at its start.
    applySharedSettings (*settings, false);

    if (editor != nullptr)
        if (const auto* element = lastSettingsChild (*settings, editor->getEditorElementName()))
            editor->loadGlobalSettingsElement (*element);

    // Taken, not changed: none of it is this instance's to write back.
    settingsBaseline = createUserSettingsXml();
}

std::unique_ptr<juce::XmlElement> BasePlugin::createUserSettingsXml()
{
    auto root = createRootElement ("UserSettings");
    root->createNewChildElement ("Presets")->createNewChildElement ("Author");

    auto* midi = root->createNewChildElement ("MidiControlMap");
    midi->setAttribute ("default", yesNo (midiControlMap.isDefault()));
    if (midiControlMap.getMapFile() != juce::File())
        midi->setAttribute ("file", midiControlMap.getMapFile().getFullPathName());

    auto* hostMap = root->createNewChildElement ("HostParametersMap");
    hostMap->setAttribute ("default", yesNo (hostMapIsDefault));
    if (hostMapFile != juce::File())
        hostMap->setAttribute ("file", hostMapFile.getFullPathName());

    if (qualityParameter != nullptr)
        root->createNewChildElement ("DefaultProcessingQuality")
            ->addChildElement (createPresetOf ({ defaultRealtimeQualityIndex, defaultOfflineQualityIndex }).release());

    if (editor != nullptr)
        if (auto element = editor->createGlobalSettingsElement())
            root->addChildElement (element.release());

    userSettingsSaving (*root);
    return root;
}

std::unique_ptr<juce::XmlElement> BasePlugin::readUserSettings() const
{
    bool unreadable = false;
    auto settings = readSettingsDocument (getSettingsFile(), unreadable);
    return settings != nullptr && isValidSettings (*settings) ? std::move (settings) : nullptr;
}

bool BasePlugin::writeUserSettings()
{
    const auto result = writeSettingsFile (false, settingsLockWaitMs);

    // Another process keeps the file (a scanner stuck on it, say): the click does not wait for it.
    if (result.outcome == SettingsWrite::lockHeldElsewhere)
        settingsWriteRetry.start();
    else
        settingsWriteRetry.stop();

    tellSettingsNotSaved (result);
    return result.outcome == SettingsWrite::written;
}

void BasePlugin::tellSettingsNotSaved (const SettingsWrite& result)
{
    juce::String after;
    switch (result.outcome)
    {
        case SettingsWrite::lockHeldElsewhere: after = "Saving once it lets go."; break;
        case SettingsWrite::noLock:            after = "They are saved with the next change."; break;
        case SettingsWrite::notKeptAside:      after = "Once it is moved away, they are saved with the next change."; break;
        case SettingsWrite::written:
        case SettingsWrite::failed:            return;
    }

    const auto message = "The settings were not saved: \"" + getSettingsFile().getFileName() + "\" " + result.problem + ". " + after;

    // The choices are not lost without a word: the closing write names them in the log too.
    if (result.outcome == SettingsWrite::notKeptAside)
        juce::Logger::writeToLog (getName() + ": " + message);

    if (editor != nullptr)
        editor->settingsNotSaved (message);
}

void BasePlugin::SettingsWriteRetry::timerCallback()
{
    const auto result = plugin.writeSettingsFile (false, 0);

    // The wait was told of by the write that started it; what ends it otherwise is told now.
    if (result.outcome != SettingsWrite::lockHeldElsewhere)
    {
        stopTimer();
        plugin.tellSettingsNotSaved (result);
    }
}

BasePlugin::SettingsWrite BasePlugin::writeSettingsFile (bool evenWhenUnchanged, int lockWaitMs)
{
    // Instances in one process wait here; those in other processes at the lock file.
    static juce::CriticalSection fileLock;
    const juce::ScopedLock sl (fileLock);

    auto ours = createUserSettingsXml();
    if (! evenWhenUnchanged && settingsBaseline != nullptr && ours->isEquivalentTo (settingsBaseline.get(), false))
        return { SettingsWrite::written, {} };

    // Whatever goes wrong below, the baseline stays: this instance's changes since it are written
    // by its next write.
    const auto file = getSettingsFile();
    userDataFolder.createDirectory();
    const ScopedFileLock acrossProcesses (file, lockWaitMs, *settingsWaitClock);

    if (! acrossProcesses.isLocked())
        return { acrossProcesses.isHeldElsewhere() ? SettingsWrite::lockHeldElsewhere : SettingsWrite::noLock,
                 acrossProcesses.getFailure() };

    bool unreadable = false;
    auto onDisk = readSettingsDocument (file, unreadable);

    if (unreadable)
    {
        // Once may be a writer half-way; a file that still does not parse at a later look is
        // broken. It is kept aside, not lost, and the settings are written anew.
        if (! settingsUnreadable)
        {
            settingsUnreadable = true;
            return { SettingsWrite::failed, "does not parse (another program may be writing it)" };
        }

        juce::String reason;
        if (! keepUnreadableAside (file, reason))
            return { SettingsWrite::notKeptAside, "cannot be read and could not be kept aside: " + reason };
    }

    if (onDisk != nullptr && ! isValidSettings (*onDisk))
        onDisk.reset();

    // Another instance may have written since this one read the file: only this one's own
    // changes go over what the file holds now.
    const auto mergeOver = [&] (const juce::XmlElement* disk) {
        return disk != nullptr && settingsBaseline != nullptr ? mergeSettingsChanges (*settingsBaseline, *ours, *disk)
                                                              : std::make_unique<juce::XmlElement> (*ours);
    };
    auto merged = mergeOver (onDisk.get());
    auto text = writeCompactXml (*merged);
    juce::String refusal;
    const auto readsBack = [this, &refusal] (const juce::MemoryBlock& bytes) {
        if (bytes.getSize() > (size_t) maxXmlFileBytes)
        {
            refusal = "it would be longer than " + juce::String (maxXmlFileBytes / (1024 * 1024)) + " MiB";
            return false;
        }

        const auto xml = parseUntrustedXml (bytes.getData(), bytes.getSize(), XmlScope::wholeDocument, refusal);

        if (xml == nullptr)
            return false;

        if (isValidSettings (*xml))
            return true;

        refusal = "it would not be taken for this plug-in's settings";
        return false;
    };

    // A file the next start refuses would lose every choice in it: past a reader limit, what this
    // plug-in does not know of the file is left out, and at worst all but its own settings.
    if (! readsBack (text))
    {
        juce::Logger::writeToLog (getName() + ": the settings file would not be read back, as " + refusal
                                  + "; what this version does not know of it is left out");
        const auto known = onDisk != nullptr ? partOfSettingsKnownTo (*ours, *onDisk) : nullptr;
        merged = mergeOver (known.get());
        text = writeCompactXml (*merged);

        if (! readsBack (text))
        {
            merged = std::make_unique<juce::XmlElement> (*ours);
            text = writeCompactXml (*merged);

            if (! readsBack (text))
            {
                juce::Logger::writeToLog (getName() + ": the settings were not written: they would not be read back, as " + refusal);
                return { SettingsWrite::failed, "would not be read back, as " + refusal };
            }
        }
    }

    if (onDisk == nullptr || ! merged->isEquivalentTo (onDisk.get(), false))
    {
        // Written through a hidden temporary file: a failed write keeps the previous settings.
        if (! writeBytesSafely (text, file))
            return { SettingsWrite::failed, "could not be written" };
    }

    settingsBaseline = std::move (ours);
    settingsUnreadable = false;
    return { SettingsWrite::written, {} };
}

void BasePlugin::saveUserSettings()
{
    // The closing write takes over what waits; after it nothing is tried again.
    settingsWriteRetry.stop();

    // A missing or foreign file is written anew even when this instance changed nothing.
    const auto result = writeSettingsFile (true, settingsLockWaitAtCloseMs);

    if (result.outcome != SettingsWrite::written)
        logSettingsLostAtClose (result.problem);

    if (usesDebugState())
        saveDebugState();
}

void BasePlugin::logSettingsLostAtClose (const juce::String& problem)
{
    const auto ours = createUserSettingsXml();
    const auto lost = settingsBaseline != nullptr ? describeSettingsChanges (*settingsBaseline, *ours) : juce::StringArray ("all of them");

    juce::Logger::writeToLog (getName() + ": the settings were not saved at close: \"" + getSettingsFile().getFileName() + "\" "
                              + problem + "; " + (lost.isEmpty() ? juce::String ("none of this instance's choices waited to be written")
                                                                 : "lost: " + lost.joinIntoString ("; ")));
}

//==============================================================================
void BasePlugin::loadHostParametersMap()
{
    if (hostMapIsDefault)
    {
        loadHostParametersMapFile (hostMapFile);
        return;
    }

    const auto builtIn = "default." + getProductCode().toLowerCase() + "hpmap";
    if (const auto xml = parseUntrustedXml (getBundleResourceAsString (builtIn)))
        applyHostParametersMap (xml.get());
}

void BasePlugin::loadHostParametersMapFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    if (const auto xml = parseUntrustedXmlFile (file))
        applyHostParametersMap (xml.get());
}

bool BasePlugin::isValidHostParametersMap (const juce::XmlElement* xml) const
{
    return xml != nullptr && xml->getTagName().equalsIgnoreCase ("HostParametersMap")
        && xml->getStringAttribute ("name").equalsIgnoreCase (getName());
}

void BasePlugin::applyHostParametersMap (const juce::XmlElement* xml)
{
    if (! isValidHostParametersMap (xml))
        return;

    clearHostParametersMap();
    for (const auto* assign : xml->getChildWithTagNameIterator ("assign"))
    {
        // Files count slots from 1; the lowest int would wrap on the way down, and is no slot anyway.
        const int number = NumberText::intAttribute (*assign, "hostParam", 0);
        assignHostSlot (number > std::numeric_limits<int>::min() ? number - 1 : -1,
                        parameterManager->findParameterByName (assign->getStringAttribute ("pluginParam")), true);
    }

    hostMapBroadcaster.sendChangeMessage();
}

void BasePlugin::setHostParametersMapDefault (bool shouldLoadFile, const juce::File& file)
{
    hostMapIsDefault = shouldLoadFile;
    hostMapFile = file;
}
