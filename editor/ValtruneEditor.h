#pragma once

#include "editor/CorvaneEffectEditor.h"

class Valtrune;

/** The editor of Valtrune 2: the family's editor, knowing its product. */
class ValtruneEditor : public CorvaneEffectEditor
{
public:
    explicit ValtruneEditor (Valtrune& product);

    Valtrune& getProduct() const noexcept { return product; }

private:
    Valtrune& product;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValtruneEditor)
};
