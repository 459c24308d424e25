#pragma once

#include "core/binding/GUIController.h"
#include <juce_gui_basics/juce_gui_basics.h>

class SkinSource;

/** An integer parameter as four segment-display cells in note form: "P.", the note letter, a
    sharp or dash, and the octave (note 61 reads "P.", "C", "#", "5"). Each cell is a film strip
    of the skin, or a drawn text box. Takes no mouse or keyboard input. */
class PatternNumberDisplay : public GUIController,
                             public juce::Component
{
public:
    class PatternNumberDisplayDigit;
    class PatternNumberDisplayFirstDigit;
    class PatternNumberDisplaySecondDigit;
    class PatternNumberDisplayThirdDigit;
    class PatternNumberDisplayFourthDigit;

    explicit PatternNumberDisplay (const juce::String& name = {});
    ~PatternNumberDisplay() override;

    using GUIController::configure;
    /** Reads the element "PatternNumberDisplay" (any other tag configures nothing but the binding). */
    void configure (const juce::XmlElement& element, SkinSource& source);

    /** Shows the value clamped to the note range; the cells change only when the stored value does. */
    void setValue (int newValue);
    int getValue() const noexcept { return value; }

    /** Sets the four cells' frames from the value (all blank while disabled). */
    void refresh();

    void parameterValueChanged (Parameter*) override;
    void enablementChanged() override;

    int getNumCells() const noexcept { return cells.size(); }
    PatternNumberDisplayDigit* getCell (int index) const noexcept { return cells[index]; }

    int getNotePatternMin() const noexcept { return notePatternMin; }
    int getNotePatternMax() const noexcept { return notePatternMax; }
    int getSlotMax() const noexcept { return slotMax; }

private:
    juce::OwnedArray<PatternNumberDisplayDigit> cells;
    int value = 0;
    int notePatternMin = 0, notePatternMax = 127;
    // Read and kept for skins written for other forms; only the note form is shown.
    int numericPatternMin = 1, numericPatternMax = 16;
    int bankAndSlotPatternMin = 1, bankAndSlotPatternMax = 96;
    int slotMax = 12;
    int form = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternNumberDisplay)
};
