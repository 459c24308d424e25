#include "widgets/HardLabel.h"

using namespace juce;

HardLabel::HardLabel (const String& componentName, const String& labelText)
    : Label (componentName, labelText)
{
}

void HardLabel::changeWidthToFitText (int height)
{
    if (height < 0)
        height = getHeight();

    const auto border = getBorderSize();
    const auto font = getLookAndFeel().getLabelFont (*this);
    const int width = font.getStringWidth (getText())
                      + border.getLeft() + border.getRight();
    setSize (width, height);
}

void HardLabel::paint (Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawHardLabel (g, *this);
    else
        getLookAndFeel().drawLabel (g, *this);
}
