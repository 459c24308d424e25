/*
 * Passes product and engine to the family editor unchanged.
 */
#include "editor/ValtruneEditor.h"

ValtruneEditor::ValtruneEditor (BasePlugin& product, const CorvaneEffectCoreSource& engine)
    : CorvaneEffectEditor (product, engine)
{
}
