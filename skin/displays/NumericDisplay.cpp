/*
 * Shows a parameter's plain value as digit cells, with a sign cell in front when the range goes
 * below zero. configure fixes the digit count, the exponent of the leftmost place, and a range
 * limited to what those digits can show. It then rebuilds the cells and sizes the component around
 * them. setDisplayValue clamps and stores a value, can write it to the parameter and listeners,
 * and updateCells splits it into digits per cell. A press picks a step size; dragging moves the
 * value one step per 10 pixels.
 */
#include "skin/displays/NumericDisplay.h"
#include "skin/archive/SkinLimits.h"
#include "skin/archive/SkinSource.h"

using namespace juce;

namespace
{
// The first child whose tag matches, ignoring case; null if there is none.
const XmlElement* childNamed (const XmlElement& parent, StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

// Repeated multiplication: an exponent of 0 or less gives 1, and 10 gives 10^10, which fits int64.
int64 powerOfTen (int exponent)
{
    int64 result = 1;

    while (--exponent >= 0)
        result *= 10;

    return result;
}

// Keeps every power of ten the display computes finite, whatever order a skin names.
const int largestExponent = 290;
}

NumericDisplay::NumericDisplay (const String& name)
    : Component (name)
{
}

NumericDisplay::~NumericDisplay() = default;

int NumericDisplay::exponentForOrder (double firstDigitOrder)
{
    // log10 of zero or less has no meaning: such an order counts as the default 1.
    if (! (firstDigitOrder > 0.0) || ! std::isfinite (firstDigitOrder))
        firstDigitOrder = 1.0;

    const double logarithm = std::log10 (firstDigitOrder);
    // Examples: an order of 100 gives log 2, so 2; an order of 50 gives 1.69, so 1; an order of 1
    // gives 0, which drops to -1; an order of 0.01 gives -2, which drops to -3.
    const int exponent = (int) logarithm - (logarithm <= 0.0 ? 1 : 0);
    return jlimit (-largestExponent, largestExponent, exponent);
}

void NumericDisplay::configure (const XmlElement& element, SkinSource& source)
{
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    if (! element.getTagName().equalsIgnoreCase ("NumericDisplay"))
        return;

    digitsNum = jlimit (1, 10, element.getIntAttribute ("digitsNum", 1));
    firstDigitExponent = exponentForOrder (element.getDoubleAttribute ("firstDigitOrder", 1.0));

    // The largest value the digits hold. With exponent 1 and 3 digits the places are 10, 1 and
    // 0.1, so 100 - 0.1 = 99.9.
    const double largest = std::pow (10.0, firstDigitExponent + 1) - std::pow (10.0, firstDigitExponent + 1 - digitsNum);
    minValue = jlimit (-largest, largest, element.getDoubleAttribute ("minValue", 0.0));
    // Both bounds default to 0, and the maximum never falls below the minimum.
    maxValue = jlimit (minValue, largest, element.getDoubleAttribute ("maxValue", 0.0));
    continuous = element.getStringAttribute ("control").equalsIgnoreCase ("continous");

    if (auto* size = childNamed (element, "size"))
    {
        // Ten cells of the largest side side by side still fit an int.
        cellWidth = SkinLimits::side (size->getIntAttribute ("width") / (digitsNum + (minValue < 0.0 ? 1 : 0)));
        cellHeight = SkinLimits::side (size->getIntAttribute ("height"));
    }

    // Each configure rebuilds the cells from scratch.
    signCell.reset();
    digitCells.clear();

    if (minValue < 0.0)
    {
        Image strip;

        if (auto* sign = childNamed (element, "sign"))
            if (auto* gfx = childNamed (*sign, "gfx"))
                strip = source.loadImage (gfx->getStringAttribute ("resource"));

        // A sign strip holds two frames stacked; without one, the cell takes the configured cell
        // size.
        signCell = strip.isValid() ? std::make_unique<NumericDisplaySign> (strip, strip.getWidth(), strip.getHeight() / 2)
                                   : std::make_unique<NumericDisplaySign> (Image(), cellWidth, cellHeight);
        addAndMakeVisible (*signCell);
    }

    if (auto* digits = childNamed (element, "digits"))
    {
        // One gfx per digit, with any beyond digitsNum ignored. A single resource is shared by all
        // cells, and without a "digits" child the cells have no strip.
        if (digits->getNumChildElements() > 0)
        {
            for (auto* gfx : digits->getChildIterator())
                if (gfx->getTagName().equalsIgnoreCase ("gfx") && digitCells.size() < digitsNum)
                    addDigitCell (source.loadImage (gfx->getStringAttribute ("resource")));
        }
        else if (digits->hasAttribute ("resource"))
        {
            const auto strip = source.loadImage (digits->getStringAttribute ("resource"));

            for (int i = 0; i < digitsNum; ++i)
                addDigitCell (strip);
        }
    }
    else
    {
        for (int i = 0; i < digitsNum; ++i)
            addDigitCell ({});
    }

    int right = 0, bottom = 0;

    // The component is just big enough for all its cells.
    for (auto* cell : getChildren())
    {
        right = jmax (right, cell->getRight());
        bottom = jmax (bottom, cell->getBottom());
    }

    if (auto* pos = childNamed (element, "pos"))
        setTopLeftPosition (SkinLimits::position (*pos));

    setSize (right, bottom);
    // Starts at the minimum without writing the parameter; updateCells runs even when the value
    // does not change.
    setDisplayValue (false, minValue);
}

void NumericDisplay::addDigitCell (const Image& strip)
{
    const int x = digitCells.isEmpty() ? (signCell != nullptr ? signCell->getWidth() : 0)
                                       : digitCells.getLast()->getRight();

    // A digit strip holds 11 frames stacked.
    auto* cell = strip.isValid() ? new NumericDisplayDigit (strip, strip.getWidth(), strip.getHeight() / 11)
                                 : new NumericDisplayDigit ({}, cellWidth, cellHeight);
    digitCells.add (cell);
    cell->setTopLeftPosition (x, 0);
    addAndMakeVisible (cell);
}

void NumericDisplay::setDisplayValue (bool notify, double value)
{
    // NaN is ignored, since clamping it has no meaning.
    if (std::isnan (value))
        return;

    const double clamped = jlimit (minValue, maxValue, value);

    if (clamped != displayValue)
    {
        displayValue = clamped;

        if (auto* parameter = getParameter(); parameter != nullptr && notify)
        {
            parameter->setValue ((float) clamped, true);

            // A listener may delete the display, so the cells are not touched after that.
            const SafePointer<Component> self (this);
            callListeners ([this] (Listener& l) { l.controllerValueChanged (this); });

            if (self == nullptr)
                return;
        }
    }

    updateCells();
}

void NumericDisplay::updateCells()
{
    // Ten digits do not fit 32 bits.
    const int64 largest = powerOfTen (digitsNum) - 1;
    // Example: 3 digits, exponent 1, value 12.34. That is 12.34 × 10^(3-1-1) = 123.4, rounded to
    // 123, giving 1, 2 and 3.
    const double scaled = std::round (std::abs (displayValue) * std::pow (10.0, digitsNum - 1 - firstDigitExponent));
    // Values past the digits show as all nines; a non-finite value shows as 0.
    int64 rest = std::isfinite (scaled) ? (int64) jlimit (0.0, (double) largest, scaled) : 0;
    int64 place = powerOfTen (digitsNum - 1);
    bool leading = true;

    for (int i = 0; i < digitsNum; ++i, place /= 10)
    {
        const int digit = (int) jlimit ((int64) 0, (int64) 9, rest / place);
        rest -= digit * place;

        // Cell i holds the place 10^(firstDigitExponent - i), so from the ones place on, zeros
        // always show. Before that, zeros are leading until the first non-zero digit. With
        // exponent 2 and value 5, the cells read 0, 0, 5.
        if (i >= firstDigitExponent || digit > 0)
            leading = false;

        if (auto* cell = digitCells[i])
            cell->setDigit (digit, digit == 0 && leading);
    }

    if (signCell != nullptr)
        signCell->setNegative (displayValue < 0.0);
}

void NumericDisplay::parameterValueChanged (Parameter* parameter)
{
    setDisplayValue (false, parameter->getValue());
}

void NumericDisplay::mouseDown (const MouseEvent& e)
{
    // Shift and the right button belong to the editor (reset, parameter information).
    if (! isEnabled() || e.mods.isShiftDown() || e.mods.isPopupMenu())
        return;

    // A press while a drag is still open ends that drag first.
    endDrag();
    dragStartY = e.position.y;
    dragStartValue = displayValue;

    // The cell under the mouse, by its share of the width. Width 30, 3 digits and x 25 give cell
    // 2; continuous mode always takes cell 1.
    const int stepCell = continuous ? 1
                                    : (getWidth() > 0 ? jlimit (0, digitsNum - 1, (int) ((float) digitsNum * e.position.x / (float) getWidth()))
                                                      : 0);
    // Exponent 1 and cell 2 give a step of 0.1.
    dragStep = std::pow (10.0, firstDigitExponent - stepCell);

    beginDrag();
}

void NumericDisplay::mouseDrag (const MouseEvent& e)
{
    if (! isDragging())
        return;

    const int dy = roundToInt (e.position.y - dragStartY);
    // Division truncates toward zero: 25 pixels up gives dy -25, which is 2 steps; 9 pixels gives
    // none.
    const int steps = -(dy / 10);
    // Measured from the value at the press, so steps never add up across events; setDisplayValue
    // clamps the result.
    setDisplayValue (true, dragStartValue + steps * dragStep);
}

void NumericDisplay::mouseUp (const MouseEvent&)
{
    // Whatever buttons or keys are held now: a drag begun is ended.
    endDrag();
}
