#include "editor/CorvaneEffectEditor.h"

#include "core/plugin/CorvaneEffect.h"
#include "engine/CorvaneEffectCore.h"

CorvaneEffectEditor::CorvaneEffectEditor (CorvaneEffect& e)
    : BasePluginEditor (e, true),
      effect (e)
{
}

CorvaneEffectEditor::~CorvaneEffectEditor() = default;

//==============================================================================
void CorvaneEffectEditor::skinApplied()
{
    skinHeight = getContentHeight();
    leftMeter = findAnimation ("LeftVUMeter");
    rightMeter = findAnimation ("RightVUMeter");
}

//==============================================================================
void CorvaneEffectEditor::getFloatingComponentMaxSize (int& width, int& height) const
{
    width = juce::jmax (getWidth() - 60, 780);
    height = juce::jmax (skinHeight - 60, 250);
}

//==============================================================================
void CorvaneEffectEditor::periodicUpdate (bool visible)
{
    BasePluginEditor::periodicUpdate (visible);

    const bool prepared = effect.getPreparedFlag().load() == 1;
    if (prepared)
        if (auto* core = effect.getCore())
        {
            leftLevel = core->getMeterLeft();
            rightLevel = core->getMeterRight();
        }

    if (leftMeter != nullptr)
        leftMeter->setValue (leftLevel);
    if (rightMeter != nullptr)
        rightMeter->setValue (rightLevel);

    // A stopped host sends no more audio: the meters fall instead of freezing at the last block.
    if (! prepared)
        for (auto* level : { &leftLevel, &rightLevel })
            *level = *level > meterFloor ? *level * meterFall : 0.0f;
}
