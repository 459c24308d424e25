#pragma once

#include "core/binding/GUIController.h"
#include "skin/displays/NumericDisplayDigit.h"
#include "skin/displays/NumericDisplaySign.h"

class SkinSource;

/** A parameter's plain value as a row of digit cells, with a minus-sign cell in front when the
    range goes below zero. Dragging up or down changes the value by one step every 10 pixels:
    the place value of the cell under the mouse, or in continuous mode always the second cell's.
*/
class NumericDisplay : public GUIController,
                       public juce::Component
{
public:
    explicit NumericDisplay (const juce::String& name = {});
    /** Ends a drag still open, so the host's touch never stays latched. */
    ~NumericDisplay() override;

    using GUIController::configure;
    /** Reads the element "NumericDisplay" (any other tag configures nothing but the binding). */
    void configure (const juce::XmlElement& element, SkinSource& source);

    /** Shows the value clamped to the range; with notify a change is written to the parameter
        and reported to the listeners. */
    void setDisplayValue (bool notify, double value);
    double getDisplayValue() const noexcept { return displayValue; }

    void parameterValueChanged (Parameter*) override;

    int getDigitsNum() const noexcept { return digitsNum; }
    /** The power of ten of the leftmost digit's place. */
    int getFirstDigitExponent() const noexcept { return firstDigitExponent; }
    double getMinValue() const noexcept { return minValue; }
    double getMaxValue() const noexcept { return maxValue; }
    bool isContinuous() const noexcept { return continuous; }
    double getDragStep() const noexcept { return dragStep; }
    using GUIController::isDragging;

    int getNumDigitCells() const noexcept { return digitCells.size(); }
    NumericDisplayDigit* getDigitCell (int index) const noexcept { return digitCells[index]; }
    NumericDisplaySign* getSignCell() const noexcept { return signCell.get(); }

    /** The exponent of the leftmost place for a "firstDigitOrder": log10 truncated toward zero,
        one less when the logarithm is not positive. A non-positive order counts as 1. */
    static int exponentForOrder (double firstDigitOrder);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override {}
    void blinkStateChanged() override { repaint(); }
    void enablementChanged() override { repaint(); }

private:
    void updateCells();
    void addDigitCell (const juce::Image& strip);

    std::unique_ptr<NumericDisplaySign> signCell;
    juce::OwnedArray<NumericDisplayDigit> digitCells;
    int digitsNum = 1;
    int firstDigitExponent = -1;
    double minValue = 0.0, maxValue = 1.0;
    double displayValue = 0.0;
    int cellWidth = 10, cellHeight = 16;
    bool continuous = false;
    double dragStartValue = 0.0, dragStep = 0.0;
    float dragStartY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplay)
};
