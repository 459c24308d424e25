/*
 * Keeps a snapshot of the watched parameters' values, a flag for each one that now differs from
 * it, and an atomic count of set flags that isChanged reads. The constructor gives each watched
 * index one slot, at the same position in snapshot, changed and parameters. parameterChanged
 * recomputes one slot's flag and moves the count only when that flag flips. reset clears the count
 * and retakes the snapshot: directly on the message thread, otherwise through the async update.
 */
#include "core/content/PresetChangeDetector.h"
#include "core/parameters/ParameterManager.h"

PresetChangeDetector::PresetChangeDetector (const juce::Array<int>& ranges, ParameterManager& m)
    : manager (m)
{
    for (int r = 0; r + 1 < ranges.size(); r += 2)
    {
        for (int index = ranges[r]; index < ranges[r + 1]; ++index)
        {
            positions.set (index, snapshot.size());
            snapshot.add ({});
            parameters.add (manager.getParameter (index));
            manager.addAsyncListener (index, this);
        }
    }

    changed.insertMultiple (0, 0, snapshot.size());
}

PresetChangeDetector::~PresetChangeDetector()
{
    cancelPendingUpdate();
    manager.removeAsyncListenerFromAll (this);
}

void PresetChangeDetector::parameterChanged (Parameter* parameter)
{
    if (parameter == nullptr || manager.isChangeIgnored (parameter->getIndex()))
        return;

    const int position = positions.contains (parameter->getIndex()) ? positions[parameter->getIndex()] : 0;
    if (! juce::isPositiveAndBelow (position, changed.size()))
        return;

    const bool isDifferent = parameter->getValueAsVar() != snapshot.getReference (position);
    const bool wasDifferent = changed[position] != 0;
    changed.set (position, isDifferent ? 1 : 0);

    // The count moves only on a flip, so it always equals the number of set flags. Moving a
    // control away twice adds 1 once, and moving it back subtracts it.
    if (isDifferent != wasDifferent)
        numChanged.fetch_add (isDifferent ? 1 : -1);
}

bool PresetChangeDetector::isChanged() const
{
    return numChanged.load() > 0;
}

void PresetChangeDetector::reset (Preset* preset)
{
    if (preset == nullptr)
        return;

    numChanged.store (0);
    if (juce::MessageManager::existsAndIsCurrentThread())
        takeSnapshot();
    else
        triggerAsyncUpdate();
}

void PresetChangeDetector::handleAsyncUpdate()
{
    takeSnapshot();
}

void PresetChangeDetector::takeSnapshot()
{
    changed.fill (0);
    numChanged.store (0);
    for (int i = 0; i < parameters.size(); ++i)
        snapshot.set (i, parameters[i] != nullptr ? parameters[i]->getValueAsVar() : juce::var());
}
