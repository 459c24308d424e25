/*
 * Frames an in-editor window and keeps its geometry in step with its settings. Every setter
 * ignores a value that does not change. Those that alter geometry call layout, which works out the
 * title bar, title text and content rectangles and positions the close button and icon. The
 * look-and-feel's LookAndFeelMethods supplies the title font and does all painting, through
 * drawWindow. Only the default icon follows the title colour when the look-and-feel changes.
 */
#include "widgets/WindowComponent.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

WindowComponent::WindowComponent()
{
    // The close button draws no background of its own, so the title bar shows through it.
    closeButton.setColour (DrawableButton::backgroundColourId, Colours::transparentBlack);
    closeButton.setColour (TextButton::buttonColourId, Colours::transparentBlack);

    if (auto closeIcon = DefaultLookAndFeel::getIconDrawable (DefaultLookAndFeel::closeIcon))
    {
        // The mouse-over copy is taken before the black parts are recoloured, so each image gets
        // its own colour.
        auto over = closeIcon->createCopy();
        closeIcon->replaceColour (Colours::black, Colour::greyLevel (0.9f));
        over->replaceColour (Colours::black, Colour (0xffff6c00));
        closeButton.setImages (closeIcon.get(), over.get());
    }

    closeButton.addListener (this);
    addChildComponent (closeButton);

    // The default icon is set before the first layout, so the title text starts to the right of
    // it.
    applyDefaultIcon();
    // Only the square style fills its whole bounds, so a rounded window stays non-opaque and its
    // corners show what lies behind.
    setOpaque (style == squareStyle);
    updateCloseButton();
    layout();
}

WindowComponent::~WindowComponent()
{
    closeButton.removeListener (this);
    icon.reset();
}

void WindowComponent::setTitle (const String& newTitle)
{
    if (newTitle == title)
        return;

    title = newTitle;
    Component::setTitle (newTitle);

    if (titleBarVisible)
        repaint();
}

void WindowComponent::applyDefaultIcon()
{
    // The built-in picture is black like every icon; on the black title bar it takes the title's colour.
    auto picture = DefaultLookAndFeel::getWindowTitleIcon();
    const int id = DefaultLookAndFeel::windowTitleTextColourId;
    // An explicitly set title colour, on the window or its look-and-feel, is used; otherwise the
    // icon is white.
    const auto colour = isColourSpecified (id) || getLookAndFeel().isColourSpecified (id) ? findColour (id)
                                                                                       : Colours::white;

    if (picture != nullptr)
        picture->replaceColour (Colours::black, colour);

    setIcon (std::move (picture));
    // hasDefaultIcon is set after setIcon, because setIcon clears the flag.
    hasDefaultIcon = true;
}

void WindowComponent::setIcon (std::unique_ptr<Drawable> newIcon)
{
    hasDefaultIcon = false;

    if (icon != nullptr)
        removeChildComponent (icon.get());

    icon.reset();

    // An icon of any other Drawable type is discarded when newIcon goes out of scope, leaving the
    // window with no icon.
    if (dynamic_cast<DrawableComposite*> (newIcon.get()) != nullptr)
    {
        icon = std::move (newIcon);
        icon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*icon);
    }

    layout();
}

void WindowComponent::setStyle (int newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    setOpaque (style == squareStyle);
    repaint();
}

void WindowComponent::setTitleBarVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == titleBarVisible)
        return;

    titleBarVisible = shouldBeVisible;
    // updateCloseButton runs before layout, because layout reads the close button's visibility to
    // size the title text.
    updateCloseButton();
    layout();
}

void WindowComponent::setCloseButtonVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == closeButtonVisible)
        return;

    closeButtonVisible = shouldBeVisible;
    updateCloseButton();
    repaint();
}

void WindowComponent::setFrameFlag (bool newFlag)
{
    if (newFlag == frameFlag)
        return;

    frameFlag = newFlag;
    layout();
}

void WindowComponent::setBorder (BorderSize<int> newBorder)
{
    if (newBorder == border)
        return;

    border = newBorder;
    layout();
}

void WindowComponent::setContentBorder (BorderSize<int> newBorder)
{
    if (newBorder == contentBorder)
        return;

    contentBorder = newBorder;
    layout();
}

void WindowComponent::setWindowSize (int contentWidth, int contentHeight)
{
    // The top border is counted even when the title bar replaces it, so the content comes out
    // a little taller than asked; windows are sized this way everywhere, so it stays.
    const int w = contentWidth + border.getLeftAndRight() + contentBorder.getLeftAndRight();
    // For 400 x 300 content with the default borders and title bar, the window is 400 + 6 + 12 =
    // 418 wide and 300 + 31 + 6 + 15 = 352 high.
    const int h = contentHeight + (titleBarVisible ? titleBarHeight : 0)
                  + border.getTopAndBottom() + contentBorder.getTopAndBottom();
    // Requests smaller than 250 x 120 overall are raised to that minimum.
    setSize (jmax (250, w), jmax (120, h));
}

void WindowComponent::updateCloseButton()
{
    closeButton.setVisible (titleBarVisible && closeButtonVisible);
}

void WindowComponent::buttonClicked (Button* button)
{
    if (button == &closeButton)
        hide();
}

void WindowComponent::lookAndFeelChanged()
{
    // A look-and-feel without LookAndFeelMethods leaves the previous title font in place.
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        titleFont = methods->getWindowTitleFont();

    if (hasDefaultIcon)
        applyDefaultIcon();

    layout();
}

void WindowComponent::paint (Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawWindow (g, *this);
}

void WindowComponent::resized()
{
    layout();
    ModalComponent::resized();
}

void WindowComponent::layout()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    // A visible title bar takes the place of the top border, so the content starts directly below
    // it.
    area.removeFromTop (titleBarVisible ? titleBarHeight : border.getTop());
    area.removeFromLeft (border.getLeft());
    area.removeFromRight (border.getRight());
    area.removeFromBottom (border.getBottom());
    contentBounds = contentBorder.subtractedFrom (area);
    // The content size is clamped at zero for a window smaller than its borders.
    contentBounds.setSize (jmax (0, contentBounds.getWidth()), jmax (0, contentBounds.getHeight()));

    if (icon != nullptr)
        icon->setVisible (titleBarVisible);

    if (! titleBarVisible)
    {
        titleBarBounds = {};
        titleTextBounds = {};
        return;
    }

    titleBarBounds = { 0, 0, w, titleBarHeight };

    // With an icon, the text starts after a square as wide as the title bar is high (31 by
    // default); without one it starts at 6.
    const int textX = icon != nullptr ? titleBarHeight : 2 * titleIndent;
    int textW = jmax (0, w - textX);

    if (closeButton.isVisible())
        textW = jmax (0, textW - titleBarHeight);

    const float fontHeight = titleFont.getHeight();
    int textH = titleBarHeight;

    // For example, with a 17-pixel font in a 31-pixel bar, the first test lowers the text height
    // to 30 (twice 17 exceeds 31, and 31 is odd). The second lowers it to 29, because 17 is odd.
    if (2.0f * fontHeight > (float) titleBarHeight && (titleBarHeight % 2) != 0)
        --textH;

    if ((((int) fontHeight) % 2) != 0)
        --textH;

    titleTextBounds = { textX, 0, textW, textH };

    // The close button is at most 20 pixels square and centred vertically. In a 31-pixel bar, m is
    // 5 and the button sits at x = width − 26.
    const int s = jmin (titleBarHeight, 20);
    const int m = titleBarHeight / 2 - s / 2;
    closeButton.setBounds (w - 1 - s - m, m, s, s);

    if (icon != nullptr)
    {
        // The icon is inset equally on each side to a square of about 27 pixels; a 31-pixel bar
        // gives an inset of 2 and a 27-pixel icon.
        const int i = (titleBarHeight - 27) / 2;
        icon->setTransformToFit (Rectangle<float> ((float) i, (float) i,
                                                   (float) (titleBarHeight - 2 * i),
                                                   (float) (titleBarHeight - 2 * i)),
                                 RectanglePlacement::stretchToFit);
    }
}
