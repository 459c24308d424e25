/*
 * Sets the display text from a parameter's plain value; with four cells, "123.5" has its point in
 * the last cell, so it becomes " 123.5".
 */
#include "skin/GFXDisplayFloat.h"

void GFXDisplayFloat::parameterValueChanged (Parameter* parameter)
{
    auto valueText = juce::String (parameter->getValue());
    const int cells = getVisibleCells();

    if (cells > 0 && valueText.length() >= cells && valueText[cells - 1] == '.')
        valueText = " " + valueText;

    setText (valueText);
}
