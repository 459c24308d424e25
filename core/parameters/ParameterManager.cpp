/*
 * Builds and owns the plug-in's parameters and finds them by index or by name. loadFromXml walks
 * the "param" children of a "PluginParameters" element, createParameter picks a class from each
 * entry's "type", and addParameterLocked puts each parameter into an owning list and two lookup
 * maps, refusing a repeated index or name. Lookups take the read side of one read-write lock;
 * loading, clearing and adding take the write side. Recorded defaults live in a separate map that
 * clear leaves alone. The constructor starts a timer that calls flushDeferredAsyncUpdates on the
 * message thread.
 */
#include "core/parameters/ParameterManager.h"
#include "core/parameters/NumberText.h"
#include "core/parameters/AnswerParameter.h"
#include "core/platform/BundleResources.h"
#include "core/platform/UntrustedXml.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "core/parameters/LogicParameter.h"
#include "core/parameters/NoteParameter.h"
#include "core/parameters/StateParameter.h"
#include "core/parameters/StringParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Used only for the float bounds. For example, an entry with no "max" gets 1.0, and so does a max
// whose text reads as NaN.
float readBound (const juce::XmlElement& element, const char* attribute, float fallback)
{
    // Read as a float straight away: narrowing a double beyond the float range is undefined.
    // A NaN bound would defeat every later clamp; treat it as absent.
    const auto v = element.hasAttribute (attribute) ? NumberText::readFloat (element.getStringAttribute (attribute)) : fallback;
    return std::isnan (v) ? fallback : v;
}
}

// The timer starts when it is built, so ticks can reach flushDeferredAsyncUpdates here, even
// before any parameter is loaded; they then walk an empty list.
ParameterManager::ParameterManager()
    : deferredUpdateTimer (std::make_unique<DeferredUpdateTimer> (*this))
{
}

ParameterManager::~ParameterManager()
{
    // The timer is stopped first so that no later tick walks the list while clear is deleting the
    // parameters.
    deferredUpdateTimer.reset();
    clear();
}

juce::String ParameterManager::getParameterText (Parameter* parameter)
{
    return parameter != nullptr ? parameter->getValueStringWithUnit() : juce::String();
}

// These are the base answers for derived managers: no parameter's changes are ignored, and every
// value is shown.
bool ParameterManager::isChangeIgnored (int) const   { return false; }
bool ParameterManager::isValueShown (int) const      { return true; }

std::unique_ptr<FloatParameter> ParameterManager::createFloatParameter (int index, const juce::String& name,
                                                                        float minimum, float maximum, float defaultValue)
{
    return std::make_unique<FloatParameter> (index, name, minimum, maximum, defaultValue);
}

Parameter::TextProvider* ParameterManager::getTextProvider (int)
{
    return nullptr;
}

//==============================================================================
void ParameterManager::loadFromResource (const juce::String& fileName)
{
    // When the text does not parse, loadFromXml is never reached, so the parameters already loaded
    // stay as they are.
    if (auto xml = parseUntrustedXml (getBundleResourceAsString (fileName)))
        loadFromXml (*xml);
}

void ParameterManager::loadFromXml (const juce::XmlElement& root)
{
    // One write lock covers the clear and every add, so a reader sees either the old set or the
    // complete new one. clear takes the same lock again, which works because a JUCE ReadWriteLock
    // lets the thread that holds the write side re-enter it.
    const juce::ScopedWriteLock sl (lock);

    // The clear and the "application" read both happen before the tag check, so a root with
    // another tag leaves the manager empty but still records that root's application attribute.
    clear();
    application = root.getStringAttribute ("application");

    if (! root.getTagName().equalsIgnoreCase ("PluginParameters"))
        return;

    for (auto* element : root.getChildIterator())
    {
        if (! element->getTagName().equalsIgnoreCase ("param"))
            continue;

        // -1 also marks "no index", so an entry written with index="-1" is skipped just like one
        // with no index.
        const auto index = NumberText::intAttribute (*element, "index", -1);
        const auto name = element->getStringAttribute ("name");

        if (index == -1 || name.isEmpty())
            continue;

        auto parameter = createParameter (*element, index, name);

        // An unknown type makes no parameter; the rest of the file still loads.
        if (parameter == nullptr)
            continue;

        // getBoolAttribute gives false when the attribute is absent, so "auto" and "meta" stay off
        // unless the entry states them.
        parameter->setAutomatable (element->getBoolAttribute ("auto"));
        parameter->setMeta (element->getBoolAttribute ("meta"));
        parameter->setUnit (element->getStringAttribute ("unit"));

        // Only an explicit format replaces the one the parameter was built with.
        if (element->hasAttribute ("format"))
            parameter->setFormat (Parameter::getFormatCode (element->getStringAttribute ("format")));

        // The hook is asked once per index; the base hook hands back null.
        parameter->setTextProvider (getTextProvider (index));
        // The write lock is already held, hence the Locked variant. A duplicate is deleted inside
        // it, so the first entry wins.
        addParameterLocked (std::move (parameter));
    }
}

std::unique_ptr<Parameter> ParameterManager::createParameter (const juce::XmlElement& element, int index,
                                                              const juce::String& name)
{
    // The value text is the default for every type: int and float parse it, the other kinds
    // receive it as it stands.
    const auto valueText = element.getStringAttribute ("value");
    // An entry without a "type" attribute becomes a float.
    const auto type = element.getStringAttribute ("type", "float");

    // For example, an entry with index="3", name="Gain", max="10" and value="2" becomes a float
    // over 0..10 with default 2, since min falls back to 0.
    if (type == "float")
        return createFloatParameter (index, name, readBound (element, "min", 0.0f), readBound (element, "max", 1.0f),
                                     NumberText::readFloat (valueText));

    // Int bounds fall back to 0 and 1 like the float ones, but they are read as integers, so no
    // NaN check applies.
    if (type == "int")
        return std::make_unique<IntParameter> (index, name, NumberText::intAttribute (element, "min", 0),
                                               NumberText::intAttribute (element, "max", 1), NumberText::readInt (valueText));

    // Type names are compared with ==, which is case-sensitive, unlike the tag checks. So "Float"
    // or "INT" makes no parameter.
    if (type == "string")   return std::make_unique<StringParameter> (index, name, valueText);
    if (type == "bool")     return std::make_unique<BoolParameter> (index, name, valueText);
    if (type == "state")    return std::make_unique<StateParameter> (index, name, valueText);
    if (type == "logic")    return std::make_unique<LogicParameter> (index, name, valueText);
    if (type == "answer")   return std::make_unique<AnswerParameter> (index, name, valueText);
    if (type == "note")     return std::make_unique<NoteParameter> (index, name, valueText);

    // Only the enum type reads an extra attribute, "enum", which is passed to EnumParameter along
    // with the value text.
    if (type == "enum")
        return std::make_unique<EnumParameter> (index, name, element.getStringAttribute ("enum"), valueText);

    return nullptr;
}

void ParameterManager::clear()
{
    // The maps are emptied before the owning array deletes the parameters, so by then no map still
    // points at a parameter being deleted.
    const juce::ScopedWriteLock sl (lock);
    parametersByIndex.clear();
    parametersByName.clear();
    parameters.clear();
}

Parameter* ParameterManager::addParameter (std::unique_ptr<Parameter> parameter)
{
    const juce::ScopedWriteLock sl (lock);
    return addParameterLocked (std::move (parameter));
}

Parameter* ParameterManager::addParameterLocked (std::unique_ptr<Parameter> parameter)
{
    if (parameter == nullptr)
        return nullptr;

    // Already ours: the list keeps owning it, so it must not be deleted here.
    if (parameters.contains (parameter.get()))
    {
        // release gives up the unique_ptr's claim without deleting; the object stays in the list,
        // and the caller gets null just as for any refusal.
        parameter.release();
        return nullptr;
    }

    // A clash on either key refuses the whole parameter, and returning here lets the unique_ptr
    // delete it. For example, a second entry with a new index but an existing name is dropped.
    if (parametersByIndex.contains (parameter->getIndex()) || parametersByName.contains (parameter->getName()))
        return nullptr;

    // The OwnedArray takes ownership first; both maps only borrow the pointer it returns.
    auto* added = parameters.add (parameter.release());
    parametersByIndex.set (added->getIndex(), added);
    parametersByName.set (added->getName(), added);
    return added;
}

juce::String ParameterManager::getApplication() const
{
    const juce::ScopedReadLock sl (lock);
    return application;
}

int ParameterManager::getNumParameters() const
{
    const juce::ScopedReadLock sl (lock);
    return parameters.size();
}

Parameter* ParameterManager::getParameterAt (int position) const
{
    const juce::ScopedReadLock sl (lock);
    // OwnedArray's operator[] returns null for a position out of range.
    return parameters[position];
}

Parameter* ParameterManager::getParameter (int index) const
{
    const juce::ScopedReadLock sl (lock);
    // HashMap's operator[] gives a default-constructed value, here null, for an unknown key.
    return parametersByIndex[index];
}

Parameter* ParameterManager::findParameterByName (const juce::String& name) const
{
    const juce::ScopedReadLock sl (lock);
    return parametersByName[name];
}

int ParameterManager::getParameterIndex (const juce::String& name) const
{
    const juce::ScopedReadLock sl (lock);
    auto* p = parametersByName[name];
    return p != nullptr ? p->getIndex() : -1;
}

juce::String ParameterManager::getParameterName (int index) const
{
    const juce::ScopedReadLock sl (lock);
    auto* p = parametersByIndex[index];
    return p != nullptr ? p->getName() : juce::String();
}

juce::String ParameterManager::getValueString (int index) const
{
    const juce::ScopedReadLock sl (lock);
    auto* p = parametersByIndex[index];
    return p != nullptr ? p->getValueString() : juce::String();
}

void ParameterManager::setParameterValue (int index, const juce::String& text)
{
    // The read side is enough because the set of parameters does not change here; the value itself
    // is left to the parameter's own setter.
    const juce::ScopedReadLock sl (lock);

    if (auto* p = parametersByIndex[index])
        p->setValueFromString (text, true);
}

void ParameterManager::copyValue (int destinationIndex, int sourceIndex)
{
    const juce::ScopedReadLock sl (lock);
    auto* destination = parametersByIndex[destinationIndex];
    auto* source = parametersByIndex[sourceIndex];

    if (destination != nullptr && source != nullptr)
        destination->copyValueFrom (*source, true);
}

juce::Array<Parameter*> ParameterManager::getParametersInRanges (const juce::Array<int>& ranges) const
{
    const juce::ScopedReadLock sl (lock);
    juce::Array<Parameter*> result;

    // Entries are read in pairs [from, to), and an odd last entry is ignored. For example, {10,
    // 20, 0, 5} yields indices 10..19 ascending, then 0..4.
    for (int i = 0; i + 1 < ranges.size(); i += 2)
    {
        juce::Array<Parameter*> inRange;

        for (auto* p : parameters)
            if (p->getIndex() >= ranges[i] && p->getIndex() < ranges[i + 1])
                inRange.add (p);

        // Sorting is needed because the list is in definition order. Ranges are not merged, so a
        // parameter that lies in two overlapping ranges appears twice.
        std::sort (inRange.begin(), inRange.end(),
                   [] (const Parameter* a, const Parameter* b) { return a->getIndex() < b->getIndex(); });
        result.addArray (inRange);
    }

    return result;
}

template <typename Function>
void ParameterManager::forEachParameter (Function&& function) const
{
    // The read lock is held for the whole walk, so the list cannot be cleared or grown in the
    // middle of it.
    const juce::ScopedReadLock sl (lock);

    for (auto* p : parameters)
        function (*p);
}

void ParameterManager::flushDeferredAsyncUpdates()
{
    forEachParameter ([] (Parameter& p) { p.flushDeferredAsyncUpdate(); });
}

void ParameterManager::addListenerToAll (Parameter::Listener* listener)
{
    forEachParameter ([listener] (Parameter& p) { p.addListener (listener); });
}

void ParameterManager::addAsyncListenerToAll (Parameter::Listener* listener)
{
    forEachParameter ([listener] (Parameter& p) { p.addAsyncListener (listener); });
}

void ParameterManager::removeAsyncListenerFromAll (Parameter::Listener* listener)
{
    forEachParameter ([listener] (Parameter& p) { p.removeAsyncListener (listener); });
}

void ParameterManager::addListener (int index, Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);

    if (auto* p = parametersByIndex[index])
        p->addListener (listener);
}

void ParameterManager::addAsyncListener (int index, Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);

    if (auto* p = parametersByIndex[index])
        p->addAsyncListener (listener);
}

void ParameterManager::notifyAll()
{
    forEachParameter ([] (Parameter& p) { p.notifyValueChanged(); });
}

void ParameterManager::storeDefaultValues()
{
    // set overwrites by index, so a second call replaces the earlier defaults with the values
    // current at that moment.
    forEachParameter ([this] (Parameter& p) { defaultValues.set (p.getIndex(), p.getNormalisedValue()); });
}

float ParameterManager::getDefaultValue (int index) const
{
    return defaultValues.contains (index) ? defaultValues[index] : 0.0f;
}
