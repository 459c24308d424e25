/*
 * Holds one atomic parameter pointer per controller: the message thread writes slots through
 * assign, learn and map loading, and the audio thread reads them in handleController. A learn is
 * armed by beginLearn and disarmed by endLearn, while handleController moves the learned parameter
 * onto each controller that arrives. The learned pointer and learnNumber are the only signals
 * between the two threads. Map files go through createXml and loadFromXml, checked by isValidMap.
 */
#include "core/pluginbase/MidiControlMap.h"
#include "core/parameters/NumberText.h"

#include "core/parameters/Parameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"

MidiControlMap::MidiControlMap (ParameterManager& manager)
    : parameterManager (manager)
{
    // The loop gives every slot a defined null before any thread reads it.
    for (auto& slot : slots)
        slot.store (nullptr);
}

int MidiControlMap::getControllerOf (const Parameter* parameter) const
{
    if (parameter == nullptr)
        return -1;

    // A linear scan is enough, since assign keeps each parameter on at most one controller.
    for (int n = 0; n < numControllers; ++n)
        if (slots[n].load() == parameter)
            return n;

    return -1;
}

Parameter* MidiControlMap::getParameterOf (int controller) const
{
    return isController (controller) ? slots[controller].load() : nullptr;
}

int MidiControlMap::assign (Parameter* parameter, int controller)
{
    if (parameter == nullptr || (controller != -1 && ! isController (controller)))
        return -1;

    const int old = getControllerOf (parameter);

    // Re-assigning the same controller leaves the slots untouched; for example, assign (p, 5) with
    // p already on 5 returns 5.
    if (old == controller)
        return old;

    if (old != -1)
        slots[old].store (nullptr);

    // The parameter that held the target slot is dropped. Example: p on 3 and q on 7; assign (p,
    // 7) empties 3, puts p on 7 and returns 3, and q then has no controller.
    if (controller != -1)
        slots[controller].exchange (parameter);

    return old;
}

void MidiControlMap::beginLearn (Parameter* parameter)
{
    ++learnNumber;

    // The backup is taken only when no learn was armed, so arming again keeps the state from
    // before the first learn, and endLearn (false) restores that state.
    if (learned.exchange (parameter) == nullptr)
        for (int n = 0; n < numControllers; ++n)
            backup[n] = slots[n].load();
}

void MidiControlMap::endLearn (bool keep)
{
    if (learned.load() == nullptr)
        return;

    learned.exchange (nullptr);
    // Bumping the number after disarming makes the audio thread drop its learn bookkeeping on the
    // next message.
    ++learnNumber;

    if (! keep)
        for (int n = 0; n < numControllers; ++n)
            slots[n].store (backup[n]);
}

void MidiControlMap::handleController (const juce::MidiMessage& message)
{
    // Set before the range check, so every message lights the indicator.
    activity.store (1);

    const int n = message.getControllerNumber();

    if (! isController (n))
        return;

    auto* target = learned.load();
    const auto number = learnNumber.load();

    // A changed target or number means a new or ended learn: the walk restarts from the controller
    // the target sits on now, with nothing displaced yet.
    if (target != learnSeen || number != learnNumberSeen)
    {
        learnSeen = target;
        learnNumberSeen = number;
        learnController = target != nullptr ? getControllerOf (target) : -1;
        displaced = nullptr;
    }

    if (target != nullptr && learnController != n)
    {
        // While learning, each controller the parameter passes over gets back what it held.
        if (learnController != -1)
            slots[learnController].store (displaced);

        // Trace: p learned from controller 3; CC 10 holding q empties 3, puts p on 10 and keeps q;
        // CC 12 holding r then gives 10 back to q, puts p on 12 and keeps r.
        displaced = slots[n].exchange (target);
        learnController = n;
    }

    if (auto* parameter = slots[n].load())
        parameter->setNormalisedValue ((float) message.getControllerValue() / 127.0f, true);
}

bool MidiControlMap::isValidXml (const juce::XmlElement* xml)
{
    return xml != nullptr
        && (xml->getTagName().equalsIgnoreCase ("MidiControlMap") || xml->getTagName().equalsIgnoreCase ("MidiCCMap"));
}

bool MidiControlMap::isValidMap (const juce::XmlElement* xml) const
{
    if (! isValidXml (xml))
        return false;

    // Either attribute may carry the name, compared without regard to case.
    return name.isEmpty()
        || xml->getStringAttribute ("name").equalsIgnoreCase (name)
        || xml->getStringAttribute ("application").equalsIgnoreCase (name);
}

void MidiControlMap::loadFromXml (const juce::XmlElement* xml)
{
    if (! isValidMap (xml))
        return;

    // Slots are cleared only after the map is accepted, so a rejected map changes nothing.
    for (auto& slot : slots)
        slot.store (nullptr);

    for (auto* child : xml->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("assign"))
            continue;

        auto* parameter = parameterManager.findParameterByName (child->getStringAttribute ("param"));

        if (parameter == nullptr || ! parameter->isAutomatable())
            continue;

        const int controller = NumberText::intAttribute (*child, "CC", 0);

        // Through assign, a parameter listed twice ends on its last controller, and a later entry
        // for the same controller replaces the earlier one.
        if (isController (controller))
            assign (parameter, controller);
    }
}

std::unique_ptr<juce::XmlElement> MidiControlMap::createXml() const
{
    // The tag and name written here are those isValidMap checks, so a saved map loads back under
    // the same name.
    auto xml = std::make_unique<juce::XmlElement> ("MidiControlMap");
    xml->setAttribute ("name", name);

    for (int n = 0; n < numControllers; ++n)
    {
        if (auto* parameter = slots[n].load())
        {
            auto* assignment = xml->createNewChildElement ("assign");
            assignment->setAttribute ("CC", n);
            assignment->setAttribute ("param", parameter->getName());
        }
    }

    return xml;
}

bool MidiControlMap::loadFromFile (const juce::File& file)
{
    auto xml = parseUntrustedXmlFile (file);

    // Checked here because loadFromXml ignores a rejected map silently, and the caller needs the
    // false.
    if (! isValidMap (xml.get()))
        return false;

    loadFromXml (xml.get());
    return true;
}

bool MidiControlMap::saveToFile (const juce::File& file) const
{
    removeLeftoverTemporariesBeside (file);
    return writeXmlSafely (*createXml(), file);
}

void MidiControlMap::loadDefaultFile()
{
    if (! defaultFlag)
        return;

    // What a save killed half-way left beside the map.
    removeLeftoverTemporariesBeside (mapFile);
    // The result is not checked, so a file that is no map for this plug-in leaves the assignments
    // as they were.
    loadFromFile (mapFile);
}
