#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shift and the right button belong to the editor (restore the value, parameter information),
    so a skin control leaves such a press alone, and with it the drag and release that follow.

    The choice is made once per press: a modifier pressed in the middle of a drag neither stops
    the drag nor swallows its release, so a gesture the control began is always ended.
*/
class EditorPressFilter
{
public:
    /** True for a press the editor uses. */
    static bool isEditorPress (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isShiftDown() || e.mods.isPopupMenu();
    }

    /** Call on mouse-down: true when the control should handle this press. */
    bool pressBegins (const juce::MouseEvent& e) noexcept
    {
        ignored = isEditorPress (e);
        return ! ignored;
    }

    /** True while the current press belongs to the control (drags, double-clicks). */
    bool isHandlingPress() const noexcept { return ! ignored; }

    /** Call on mouse-up: true when the control handled the press now ending. */
    bool pressEnds() noexcept { return ! std::exchange (ignored, false); }

private:
    bool ignored = false;
};
