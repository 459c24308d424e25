// What lives on disk: the user and application data folders, the preset sources, the user settings
// file, and the host parameters map files.

#include "core/pluginbase/BasePlugin.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/NumberText.h"
#include "core/content/PresetChangeDetector.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "core/platform/BundleResources.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/ScopedFileLock.h"
#include "core/platform/UntrustedXml.h"
#include "core/content/SettingsMerge.h"
#include "core/content/UserFolders.h"

#include <limits>

namespace
{
juce::File revisionFolder (const juce::File& folder, const juce::String& revision)
{
    const auto sub = folder.getChildFile (revision);
    return revision.isNotEmpty() && sub.isDirectory() ? sub : folder;
}

const char* yesNo (bool flag) { return flag ? "yes" : "no"; }
bool readYes (const juce::XmlElement& e) { return e.getStringAttribute ("default").equalsIgnoreCase ("yes"); }

/** How long a write waits for other processes to finish theirs: while the plug-in runs, a write
    that gives up keeps its changes for the next; at close there is no next. */
constexpr int settingsLockWaitMs = 1000;
constexpr int settingsLockWaitAtCloseMs = 5000;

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

        juce::Thread::sleep (5 << attempt);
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

        const auto factoryPackage = findFactoryPackage();
        if (factoryPackage != juce::File())
            factoryPresets = std::make_unique<PresetsPackageContent<Preset>> (*this, "Factory", factoryPackage, 0);
    }

    loadUserSettings();

    midiControlMap.setName (getName());
    midiControlMap.loadDefaultFile();

    loadHostParametersMap();
}

juce::File BasePlugin::findFactoryPackage() const
{
    // Several matches are taken in name order, so the choice does not depend on the directory's listing order.
    auto packages = getFolder ("AppData").getChildFile ("Presets")
                        .findChildFiles (juce::File::findFiles, false, "*Factory*.zorpkg");
    // A FIFO or a device under a package's name would hide the real package after it.
    packages.removeIf ([] (const juce::File& file) { return ! RegularFile::isRegular (file); });
    std::sort (packages.begin(), packages.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });
    return packages.isEmpty() ? juce::File() : packages.getFirst();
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
    removeLeftoverTemporaries (userDataFolder);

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
    for (const auto* child : settings.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("MidiControlMap"))
        {
            midiControlMap.setDefault (readYes (*child));
            midiControlMap.setMapFile (juce::File::isAbsolutePath (child->getStringAttribute ("file"))
                                           ? juce::File (child->getStringAttribute ("file")) : juce::File());
        }
        else if (withHostMap && child->getTagName().equalsIgnoreCase ("HostParametersMap"))
        {
            hostMapIsDefault = readYes (*child);
            hostMapFile = juce::File::isAbsolutePath (child->getStringAttribute ("file"))
                              ? juce::File (child->getStringAttribute ("file")) : juce::File();
        }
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
    return writeSettingsFile (false, settingsLockWaitMs);
}

bool BasePlugin::writeSettingsFile (bool evenWhenUnchanged, int lockWaitMs)
{
    // Instances in one process wait here; those in other processes at the lock file.
    static juce::CriticalSection fileLock;
    const juce::ScopedLock sl (fileLock);

    auto ours = createUserSettingsXml();
    if (! evenWhenUnchanged && settingsBaseline != nullptr && ours->isEquivalentTo (settingsBaseline.get(), false))
        return true;

    // Whatever goes wrong below, the baseline stays: this instance's changes since it are written
    // by its next write.
    const auto file = getSettingsFile();
    userDataFolder.createDirectory();
    const ScopedFileLock acrossProcesses (file, lockWaitMs);

    if (! acrossProcesses.isLocked())
        return false;

    bool unreadable = false;
    auto onDisk = readSettingsDocument (file, unreadable);

    if (unreadable)
    {
        // Once may be a writer half-way; a file that still does not parse at a later look is
        // broken. It is kept aside, not lost, and the settings are written anew.
        if (! settingsUnreadable)
        {
            settingsUnreadable = true;
            return false;
        }

        if (! file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable")))
            return false;
    }

    if (onDisk != nullptr && ! isValidSettings (*onDisk))
        onDisk.reset();

    // Another instance may have written since this one read the file: only this one's own
    // changes go over what the file holds now.
    auto merged = onDisk != nullptr && settingsBaseline != nullptr ? mergeSettingsChanges (*settingsBaseline, *ours, *onDisk)
                                                                   : std::make_unique<juce::XmlElement> (*ours);

    if (onDisk == nullptr || ! merged->isEquivalentTo (onDisk.get(), false))
    {
        // Written through a hidden temporary file: a failed write keeps the previous settings.
        if (! writeXmlSafely (*merged, file))
            return false;
    }

    settingsBaseline = std::move (ours);
    settingsUnreadable = false;
    return true;
}

void BasePlugin::saveUserSettings()
{
    // A missing or foreign file is written anew even when this instance changed nothing.
    writeSettingsFile (true, settingsLockWaitAtCloseMs);

    if (usesDebugState())
        saveDebugState();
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
