// The state the host keeps in its project: "PluginState" in the framework's binary XML wrapper.

#include "core/pluginbase/BasePlugin.h"
#include "core/parameters/ParameterManager.h"
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"

namespace
{
const juce::String qualityStateTag ("ProcessingQuality");
const juce::String parametersStateTag ("ParametersState");
}

void BasePlugin::getStateInformation (juce::MemoryBlock& block)
{
    const bool isAAXBeforeFirstRestore = owningProcessor != nullptr
                                      && owningProcessor->wrapperType == juce::AudioProcessor::wrapperType_AAX
                                      && setStateCount == 0;

    std::unique_ptr<juce::XmlElement> xml;

    if (! isAAXBeforeFirstRestore)
        xml = getStateAsXml();

    if (xml == nullptr)
    {
        // One zero byte stands for "no state".
        block.setSize (1);
        block.fillWith (0);
        return;
    }

    // The framework's own copy writes what our reader refuses (see CompactXmlWriter).
    writeCompactXmlToBinary (*xml, block);
}

void BasePlugin::setStateInformation (const void* data, int size)
{
    // The host is giving back what it stored; echoing it as automation would mark the project
    // changed, or write automation points in a pass that records.
    const ScopedHostCall hostCall (hostCallThread);

    // A truncated, foreign, empty or malformed block gives no element and changes nothing.
    if (data != nullptr && size >= 2)
        if (auto xml = parseUntrustedXmlFromBinary (data, size))
            setStateFromXml (*xml);

    ++setStateCount;
}

std::unique_ptr<juce::XmlElement> BasePlugin::getStateAsXml()
{
    auto root = createRootElement ("PluginState");

    if (qualityParameter != nullptr)
        root->createNewChildElement (qualityStateTag)
            ->addChildElement (createPresetOf ({ realtimeQualityIndex, offlineQualityIndex }).release());

    root->createNewChildElement (parametersStateTag)->addChildElement (getCurrentSettings().release());
    root->addChildElement (midiControlMap.createXml().release());

    if (editor != nullptr)
        if (auto element = editor->createStateElement())
            root->addChildElement (element.release());

    return root;
}

void BasePlugin::setStateFromXml (const juce::XmlElement& xml)
{
    if (! isValidState (xml))
        return;

    // Only the two stored choices; a state never changes the quality itself or its defaults.
    if (const auto* quality = xml.getChildByName (qualityStateTag))
        applyPresetEntries (quality->getChildByName ("Preset"), { realtimeQualityIndex, offlineQualityIndex });

    if (const auto* parameters = xml.getChildByName (parametersStateTag))
        if (const auto* presetElement = parameters->getChildByName ("Preset"))
            loadSettingsFromPreset (*presetElement);

    if (auto* map = xml.getChildByName ("MidiControlMap"))
        midiControlMap.loadFromXml (map);

    if (editor != nullptr)
        if (const auto* element = xml.getChildByName (editor->getEditorElementName()))
            giveStateToEditor (*element);
}

void BasePlugin::giveStateToEditor (const juce::XmlElement& element)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        editor->loadStateElement (element);
        return;
    }

    // Hosts restore state on threads of their own; components are only touched on the message thread.
    juce::Component::SafePointer<PluginEditorInterface> target (editor.get());
    auto copy = std::make_shared<juce::XmlElement> (element);
    juce::MessageManager::callAsync ([target, copy]
    {
        if (auto* e = target.getComponent())
            e->loadStateElement (*copy);
    });
}

std::unique_ptr<juce::XmlElement> BasePlugin::createPresetOf (std::initializer_list<int> indices) const
{
    Preset preset;
    for (const int index : indices)
        preset.addParameter (parameterManager->getParameter (index));
    return preset.createXml (*parameterManager, true);
}

void BasePlugin::applyPresetEntries (const juce::XmlElement* presetElement, std::initializer_list<int> indices)
{
    if (presetElement == nullptr)
        return;

    Preset preset;
    preset.loadFromXml (presetElement, *parameterManager, false);
    for (int i = 0; i < preset.getNumEntries(); ++i)
    {
        const auto* entry = preset.getEntry (i);
        if (std::find (indices.begin(), indices.end(), entry->index) != indices.end())
            parameterManager->setParameterValue (entry->index, entry->value);
    }
}

bool BasePlugin::isValidState (const juce::XmlElement& xml) const
{
    return isValidXmlForPlugin (xml, "PluginState");
}

bool BasePlugin::isValidXmlForPlugin (const juce::XmlElement& xml, const juce::String& tag) const
{
    return xml.getTagName().equalsIgnoreCase (tag)
        && xml.getStringAttribute ("application").equalsIgnoreCase (getName());
}

std::unique_ptr<juce::XmlElement> BasePlugin::createRootElement (const juce::String& tag) const
{
    auto root = std::make_unique<juce::XmlElement> (tag);
    root->setAttribute ("application", getName());
    return root;
}

juce::File BasePlugin::getDebugStateFile() const
{
    return userDataFolder.getChildFile (getName() + ".dump");
}

void BasePlugin::saveDebugState()
{
    if (auto xml = getStateAsXml())
        writeXmlSafely (*xml, getDebugStateFile());
}

void BasePlugin::loadDebugState()
{
    if (const auto xml = parseUntrustedXmlFile (getDebugStateFile()))
        setStateFromXml (*xml);
}
