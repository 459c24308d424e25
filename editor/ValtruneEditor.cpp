#include "editor/ValtruneEditor.h"

#include "core/plugin/Valtrune.h"

ValtruneEditor::ValtruneEditor (Valtrune& p)
    : CorvaneEffectEditor (p),
      product (p)
{
}
