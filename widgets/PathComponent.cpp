/*
 * A path field with a Browse button. setFile stores the file and caches the width of its path.
 * lookAndFeelChanged picks the font and measures again. resized puts the button at the right and
 * splits the rest into a box and an inset text area. paint shows the whole path, or when it is
 * wider than the box less 8, a cut path followed by a half-faint "[...]". Browse opens a chooser
 * as a child, and its choice comes back through setFile with notification on.
 */
#include "widgets/PathComponent.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

PathComponent::PathComponent()
{
    browseButton.setWantsKeyboardFocus (false);
    browseButton.addListener (this);
    addAndMakeVisible (browseButton);
    // Sets the font and the measured widths before the first paint.
    lookAndFeelChanged();
}

PathComponent::~PathComponent()
{
    browseButton.removeListener (this);
}

void PathComponent::setFile (const File& newFile, bool notify)
{
    // The file system decides what is the same file: on a case-sensitive one "Map" and "map"
    // are two files, and choosing the other must be heard.
    if (newFile == file)
        return;

    file = newFile;
    // Caching the width lets paint and isPathCut compare it without measuring the path again.
    textWidth = font.getStringWidth (file.getFullPathName());
    repaint();

    if (notify)
        listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.pathChanged (this); });
}

void PathComponent::addListener (Listener* l) { listeners.add (l); }
void PathComponent::removeListener (Listener* l) { listeners.remove (l); }

void PathComponent::parentHierarchyChanged()
{
    if (look.changed (*this))
        lookAndFeelChanged();
}

void PathComponent::lookAndFeelChanged()
{
    // Recording the look here means a later parent change with the same look does not measure
    // everything again.
    look.changed (*this);
    if (auto* laf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
        font = laf->getRegularFont();
    else
        font = DefaultLookAndFeel::getDefaultFont();

    ellipsisWidth = font.getStringWidth (ellipsis);
    textWidth = font.getStringWidth (file.getFullPathName());
    repaint();
    resized();
}

void PathComponent::resized()
{
    browseButton.changeWidthToFitText (getHeight());
    browseButton.setTopRightPosition (getWidth(), 0);
    // Example: 300 wide with a 70 px button gives a box 224 wide, after the 6 px gap. The text
    // area then starts at x 4 and is 216 wide.
    boxArea = { 0, 0, getWidth() - (gap + browseButton.getWidth()), getHeight() };
    textArea = boxArea.withTrimmedLeft (4).withWidth (jmax (0, boxArea.getWidth() - 8));
}

void PathComponent::enablementChanged()
{
    browseButton.setEnabled (isEnabled());
    repaint();
}

void PathComponent::paint (Graphics& g)
{
    const float alpha = isEnabled() ? 1.0f : 0.5f;
    const auto outline = findColour (DefaultLookAndFeel::pathFieldOutlineColourId);

    // With a transparent outline, neither the box nor its background is drawn.
    if (! outline.isTransparent())
        DefaultLookAndFeel::drawRoundedBox (g, boxArea,
                                            findColour (DefaultLookAndFeel::pathFieldBackgroundColourId).withMultipliedAlpha (alpha),
                                            outline.withMultipliedAlpha (alpha), 1.5f, 1.0f);

    const auto textColour = findColour (DefaultLookAndFeel::pathFieldTextColourId).withMultipliedAlpha (alpha);
    g.setColour (textColour);
    g.setFont (font);

    const auto path = file.getFullPathName();

    // The 8 matches the text area's 4 px insets on each side, and isPathCut uses the same test.
    if (textWidth <= boxArea.getWidth() - 8)
    {
        g.drawText (path, textArea, Justification::centredLeft, false);
    }
    else
    {
        g.drawText (path, textArea.withTrimmedRight (ellipsisWidth), Justification::centredLeft, false);
        g.setColour (textColour.withMultipliedAlpha (0.5f));
        // The ellipsis takes the text area's last ellipsisWidth pixels, the same width that was
        // kept free of the path.
        g.drawText (ellipsis, textArea.withTrimmedLeft (jmax (0, textArea.getWidth() - ellipsisWidth)),
                    Justification::centredLeft, false);
    }
}

void PathComponent::buttonClicked (Button*)
{
    // The editor's own chooser: no window outside the host's, and it goes with this field.
    const auto start = initialFile != File() ? initialFile : file;
    // The chooser starts in the start file when that is a folder, and otherwise in its parent
    // folder. A new chooser replaces the old one, which the unique_ptr destroys, and the
    // callback's this lives at least as long as the chooser it owns.
    chooser = std::make_unique<FileChooserWindow> (chooserTitle, FileChooserWindow::openMode,
                                                   start.isDirectory() ? start : start.getParentDirectory(), String(),
                                                   [this] (const File& chosen) { setFile (chosen, true); }, pattern);
    addChildComponent (*chooser);
    chooser->show();
}
