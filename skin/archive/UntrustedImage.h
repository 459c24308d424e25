#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Decoding pictures that come from outside (skins). The framework's PNG and JPEG loaders, built
    on the system's libpng and libjpeg, return from the libraries' fatal-error handlers instead of
    jumping out of them, so one damaged byte crashes the host, and its GIF decoder reads outside
    its tables on damaged data. These decoders use the libraries as they require (and decode GIF
    with every index checked), and refuse a picture that claims more pixels than the limits
    before allocating anything.
*/

/** The most pixels a decoded picture may have, whatever its shape (film strips are tall). */
constexpr juce::int64 maxUntrustedImagePixels = 16 * 1024 * 1024;

/** The PNG, JPEG or GIF picture in the bytes, or a null image when it is damaged, too large or
    of another format. */
juce::Image decodeUntrustedImage (const void* data, size_t numBytes);

/** A picture decoded within a budget of pixels, and whether it was refused only for the budget. */
struct UntrustedImage
{
    juce::Image image;
    bool overBudget = false;
};

/** As decodeUntrustedImage, also refusing a picture of more pixels than the budget. */
UntrustedImage decodeUntrustedImageWithin (const void* data, size_t numBytes, juce::int64 pixelBudget);
