#include "tests/widgets/WidgetTestHelpers.h"
#include "core/parameters/FloatParameter.h"
#include "skin/SliderController.h"
#include "skin/VolumeSlider.h"

using namespace valtrune::test;
using namespace juce;

TEST (SliderController, Placeholder)
{
    SliderController slider;
    EXPECT_EQ (slider.getMinimum(), 0.0);
}
