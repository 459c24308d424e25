/*
 * Builds and lays out the about box. The constructor wires the close button, the web link, the
 * optional credits and the logo. resized derives the right column and central area that paint and
 * the credits use. Closing, by the button or by Escape, goes through notifyClosed to the
 * listeners. The credits run only while the window is visible, started and stopped in
 * visibilityChanged.
 */
#include "editor/AboutWindow.h"

#include "core/platform/BundleResources.h"
#include "core/pluginbase/BasePlugin.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
const Colour infoTextColour (0xffd3d3d3);
constexpr int centralTop = 45;
constexpr int buttonRowReserve = 35;
constexpr int versionGap = 8;
} // namespace

AboutWindow::AboutWindow (BasePlugin& pluginToShow)
    : plugin (pluginToShow),
      credits (pluginToShow.getCreditsText())
{
    setTitleBarVisible (false);
    setCloseButtonVisible (false);
    // Shown, it takes the keys, so Escape closes it.
    setWantsKeyboardFocus (true);

    // The button takes no focus, so the window keeps the keys and Escape still reaches keyPressed.
    closeButton.setWantsKeyboardFocus (false);
    closeButton.addListener (this);
    buttonRow.setAlignment (ComponentRow::alignStart);
    buttonRow.setSpacing (12);
    buttonRow.addAndMakeVisible (closeButton);
    addAndMakeVisible (buttonRow);

    const auto address = plugin.getWebAddress();
    webLink.setButtonText (address);
    webLink.setURL (URL (address));
    webLink.setTooltip ({});
    webLink.setWantsKeyboardFocus (false);
    webLink.setColour (HyperlinkButton::textColourId, infoTextColour);
    // Its box is as high as the font, descenders included.
    webLink.setFont (getAddressFont(), false, Justification::centredLeft);
    // The height is set first; changeWidthToFitText then adjusts only the width.
    webLink.setSize (webLink.getWidth(), (int) std::ceil (getAddressFont().getHeight()));
    webLink.changeWidthToFitText();
    addAndMakeVisible (webLink);

    // The credits are added hidden; visibilityChanged shows them together with the window.
    if (plugin.hasCredits())
        addChildComponent (credits);

    logoImage = getBundleResourceImage ("PluginLogo.png");
    logo.setImage (logoImage);
    logo.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (logo);
}

AboutWindow::~AboutWindow()
{
    closeButton.removeListener (this);
    // Clearing the master first makes any WeakReference still held, such as the one in
    // notifyClosed, read null from here on.
    masterReference.clear();
}

void AboutWindow::addListener (Listener* l)    { listeners.add (l); }
void AboutWindow::removeListener (Listener* l) { listeners.remove (l); }

void AboutWindow::hideButtons()
{
    buttonsHidden = true;
    buttonRow.setVisible (false);
    resized();
}

void AboutWindow::buttonClicked (Button* button)
{
    if (button != &closeButton)
    {
        // Any other button is left to WindowComponent.
        WindowComponent::buttonClicked (button);
        return;
    }

    notifyClosed();
}

void AboutWindow::notifyClosed()
{
    // A listener may delete the window: stop at once when it has.
    WeakReference<AboutWindow> self (this);
    // The listeners are walked from last to first by index, and the weak reference is checked
    // before each call, so the loop ends as soon as a listener has deleted the window.
    for (int i = listeners.size(); --i >= 0 && self != nullptr;)
        if (auto* l = listeners.getListeners()[i])
            l->aboutWindowClosed (this);
}

bool AboutWindow::keyPressed (const KeyPress& key)
{
    if (key != KeyPress::escapeKey)
        return false;

    notifyClosed();
    return true;
}

void AboutWindow::visibilityChanged()
{
    if (! plugin.hasCredits())
        return;

    credits.setVisible (isVisible());
    if (isVisible())
        credits.start();
    else
        credits.stop();
}

void AboutWindow::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    if (auto* laf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
    {
        // The window takes colour ids 0 and 1 of the product look-and-feel as its background and
        // title-bar colours.
        setColour (DefaultLookAndFeel::windowBackgroundColourId, laf->findColour (0));
        setColour (DefaultLookAndFeel::windowTitleBarColourId, laf->findColour (1));
    }

    // The button's width and the row's layout depend on the font, so they are redone here,
    // followed by a full resized.
    closeButton.changeWidthToFitText (30);
    buttonRow.layout();
    resized();
}

Font AboutWindow::getInfoFont() const
{
    return DefaultLookAndFeel::getDefaultFont().withHeight (14.5f);
}

Font AboutWindow::getAddressFont()
{
    return DefaultLookAndFeel::getDefaultFont().withHeight (15.0f);
}

String AboutWindow::getFormatText() const
{
    return plugin.getFormatName() + " " + plugin.getArchitecture();
}

Rectangle<float> AboutWindow::getFormatTextArea() const
{
    return rightColumnArea.toFloat().withTrimmedTop (16.0f).withHeight (getInfoFont().getHeight());
}

Rectangle<float> AboutWindow::getVersionTextArea() const
{
    const auto formatWidth = getInfoFont().getStringWidthFloat (getFormatText());
    // The version box is the format box with the format text's width plus the 8-pixel gap cut off
    // its right side. With a format text 60 pixels wide, the version's right edge lies 68 pixels
    // left of the format's.
    return getFormatTextArea().withTrimmedRight (formatWidth + (float) versionGap);
}

void AboutWindow::paint (Graphics& g)
{
    WindowComponent::paint (g);

    // The line is drawn at y 46, one pixel below where the central area starts.
    DefaultLookAndFeel::drawHorizontalLine (g, 46, (float) centralArea.getX(), (float) centralArea.getRight(),
                                            infoTextColour);

    g.setColour (infoTextColour);
    g.setFont (getInfoFont());
    g.drawText (getFormatText(), getFormatTextArea(), Justification::topRight, true);
    g.drawText ("Version " + plugin.getVersion(), getVersionTextArea(), Justification::topRight, true);
}

void AboutWindow::resized()
{
    WindowComponent::resized();

    const auto content = getContentBounds();
    const int cx = content.getX(), cy = content.getY(), cw = content.getWidth(), ch = content.getHeight();

    if (logoImage.isValid())
        logo.setTransformToFit (Rectangle<float> (8.0f, 8.0f, (float) cw, 30.0f),
                                RectanglePlacement::xMid | RectanglePlacement::yTop);

    webLink.setTopLeftPosition (cx, cy + 16);
    // The right column is the right half of the content, starting 4 pixels past the centre, and is
    // 40 high; the format and version texts are drawn in it.
    rightColumnArea = { cx + cw / 2 + 4, cy, cw - cw / 2 - 4, 40 };

    // The central area starts at the fixed y of 45 and runs to the content's bottom, less 35
    // pixels for the button row unless that row is hidden. With content from y 10 and 300 high, it
    // is 265 high, or 230 with the buttons. The jmin keeps it from going negative.
    auto centralHeight = jmax (cy + ch - centralTop, 0);
    if (! buttonsHidden)
        centralHeight -= jmin (buttonRowReserve, centralHeight);
    centralArea = { cx, centralTop, cw, centralHeight };
    credits.setBounds (centralArea);

    // The button row is centred horizontally and sits on the content's bottom edge.
    buttonRow.setTopLeftPosition (cx + (cw - buttonRow.getWidth()) / 2, cy + ch - buttonRow.getHeight());
}
