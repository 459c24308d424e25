/*
 * configure reads the range attributes, position and size, and builds the four cells only when a
 * "gfx" element is present. setValue clamps the value to the note range, and refresh turns it into
 * one frame for each cell. Parameter changes and enablement changes both lead to refresh, which
 * does nothing until the cells exist.
 */
#include "skin/PatternNumberDisplay.h"
#include "skin/PatternNumberDisplayDigit.h"
#include "skin/SkinLimits.h"
#include "skin/SkinSource.h"
#include "core/parameters/NoteNames.h"

using namespace juce;

PatternNumberDisplay::PatternNumberDisplay (const String& name)
    : Component (name)
{
}

PatternNumberDisplay::~PatternNumberDisplay() = default;

void PatternNumberDisplay::configure (const XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    if (! element.getTagName().equalsIgnoreCase ("PatternNumberDisplay"))
        return;

    notePatternMin = element.getIntAttribute ("notePatternMin", 0);
    notePatternMax = element.getIntAttribute ("notePatternMax", 127);
    numericPatternMin = element.getIntAttribute ("numericPatternMin", 1);
    numericPatternMax = element.getIntAttribute ("numericPatternMax", 16);
    bankAndSlotPatternMin = element.getIntAttribute ("bankAndSlotPatternMin", 1);
    bankAndSlotPatternMax = element.getIntAttribute ("bankAndSlotPatternMax", 96);
    // Held to 4..16 whatever the skin writes.
    slotMax = jlimit (4, 16, element.getIntAttribute ("slotMax", 12));

    // Re-applies the stored value to the range just read: a stored 120 with notePatternMax 100
    // becomes 100.
    setValue (value);

    Point<int> position, size (100, 40);

    if (auto* pos = BaseGFXController::findChild (element, "pos"))
        position = SkinLimits::position (*pos);

    if (auto* sizeElement = BaseGFXController::findChild (element, "size"))
        size = SkinLimits::size (*sizeElement);

    // Each configure rebuilds the cells, so a second call never stacks a new set on top of the old
    // one.
    cells.clear();

    if (auto* gfx = BaseGFXController::findChild (element, "gfx"))
    {
        cells.add (new PatternNumberDisplayFirstDigit());
        cells.add (new PatternNumberDisplaySecondDigit());
        cells.add (new PatternNumberDisplayThirdDigit());
        cells.add (new PatternNumberDisplayFourthDigit());

        const char* const stripNames[] = { "firstDigit", "secondDigit", "thirdDigit", "fourthDigit" };
        int x = 0;

        for (int i = 0; i < cells.size(); ++i)
        {
            auto* cell = cells[i];

            // When the strip does not load, the cell takes a quarter of the display's width and
            // its full height: 100 x 40 gives 25 x 40 cells. Each cell starts at the previous
            // cell's right edge.
            if (! cell->setImage (source.loadImage (gfx->getStringAttribute (stripNames[i])), cell->getNumFrames()))
                cell->setSize (size.x / 4, size.y);

            // Clicks reach the display, the control the editor knows as bound to the parameter.
            cell->setInterceptsMouseClicks (false, false);
            cell->setTopLeftPosition (x, 0);
            addAndMakeVisible (cell);
            x = cell->getRight();
        }
    }

    // size is used as the offset from the top left to the bottom right.
    setBounds ({ position, position + size });
    // The cells are new, so they are refreshed even when the value has not changed.
    refresh();
}

void PatternNumberDisplay::setValue (int newValue)
{
    const int previous = value;
    // A skin whose range is upside down still gives one value, never an assertion.
    value = jmax (notePatternMin, jmin (notePatternMax, newValue));

    if (value != previous)
        refresh();
}

void PatternNumberDisplay::refresh()
{
    // Without a "gfx" element there are no cells to set.
    if (cells.size() < 4)
        return;

    if (! isEnabled())
    {
        for (auto* cell : cells)
            cell->setFrame (0);

        return;
    }

    // A skin may allow notes below zero: the octave and the semitone come out as on the keyboard.
    const int semitone = ((value % 12) + 12) % 12;
    // Floor division, so negative notes fall into the lower octave: -1 gives semitone 11 and
    // octave -1, and frame 0 leaves the octave cell blank.
    const int octave = value / 12 - (value % 12 < 0 ? 1 : 0);

    // Frame 11 is "P." in the first cell; in the second, 11 plus the letter index gives the
    // letters from C. In the third, 11 is "#" for a black key and 12 is "-". In the fourth, octave
    // o uses frame o + 1: note 61 gives octave 5 and frame 6.
    cells[0]->setFrame (11);
    cells[1]->setFrame (11 + getLetterIndex (semitone));
    cells[2]->setFrame (isBlackKey (semitone) ? 11 : 12);
    cells[3]->setFrame (octave + 1);
}

void PatternNumberDisplay::parameterValueChanged (Parameter* parameter)
{
    setValue (parameter->getIntValue());
}

void PatternNumberDisplay::enablementChanged()
{
    refresh();
}
