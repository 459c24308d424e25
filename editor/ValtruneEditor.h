#pragma once

#include "editor/CorvaneEffectEditor.h"

/** The editor of Valtrune 2: the family's editor, with the product's skins. */
class ValtruneEditor : public CorvaneEffectEditor
{
public:
    ValtruneEditor (BasePlugin& product, const CorvaneEffectCoreSource& engine);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValtruneEditor)
};
