/*
 * Supplies the editor's look: two embedded typefaces, SVG icons and pictures looked up by file
 * name in the compiled resource table, four arrow paths, a colour table, and static drawing
 * helpers that other widgets call directly. The typefaces live in a singleton created on first
 * request. Both fonts this look-and-feel keeps come from that singleton, as does any font whose
 * name maps to the embedded face. The framework's drawing and layout overrides below reuse the
 * rounded-rectangle helpers, the fonts and the arrows, and mostly read colours from the component
 * being drawn, so colours set on a component win over the table.
 */
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/TextButtonWithIcon.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <WidgetBinaryData.h>

using namespace juce;

namespace
{
// A linear search by original file name; when no entry matches, size is set to 0 and null is
// returned, which both callers treat as a missing resource.
const char* findResource (const char* originalFileName, int& size)
{
    for (int i = 0; i < WidgetBinaryData::namedResourceListSize; ++i)
        if (std::strcmp (WidgetBinaryData::originalFilenames[i], originalFileName) == 0)
            return WidgetBinaryData::getNamedResource (WidgetBinaryData::namedResourceList[i], size);

    size = 0;
    return nullptr;
}

std::unique_ptr<Drawable> loadSvgResource (const char* originalFileName)
{
    int size = 0;

    // A missing resource gives an empty pointer instead of an attempt to parse nothing.
    if (auto* data = findResource (originalFileName, size))
        return DefaultLookAndFeel::loadSvgDrawable (data, (size_t) size);

    return {};
}

// The icon table's pictures by id; 17 and 18 share one picture.
const char* const iconFiles[DefaultLookAndFeel::numIcons] = {
    "icon00-close.svg",         "icon01-tick.svg",           "icon02-minus.svg",
    "icon03-plus.svg",          "icon04-arrow-left.svg",     "icon05-arrow-down.svg",
    "icon06-arrow-up.svg",      "icon07-arrow-right.svg",    "icon08-search.svg",
    "icon09-star.svg",          "icon10-star-outline.svg",   "icon11-save.svg",
    "icon12-refresh.svg",       "icon13-add-row.svg",        "icon14-delete-row.svg",
    "icon15-triangle-right.svg", "icon16-triangle-left.svg", "icon17-info.svg",
    "icon17-info.svg",          "icon19-warning.svg",        "icon20-question.svg",
    "icon21-lock.svg",          "icon22-trash.svg",          "icon23-edit.svg",
    "icon24-import.svg",        "icon25-export.svg",         "icon26-list.svg",
    "icon27-grid.svg",          "icon28-circle.svg"
};

// Created on first use rather than at static initialisation: the font engine may not be ready
// then, and a host that only scans the plug-in never needs them. Released with the framework at
// shutdown, before static destruction, so nothing outlives the font engine.
class EmbeddedTypefaces : public DeletedAtShutdown
{
public:
    EmbeddedTypefaces()
        : regular (load ("DejaVuSansCondensed.ttf")),
          bold (load ("DejaVuSansCondensed-Bold.ttf"))
    {
    }

    // Clearing the singleton pointer lets a later getInstance create a fresh instance instead of
    // returning the deleted one.
    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    const Typeface::Ptr regular, bold;

    JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

private:
    static Typeface::Ptr load (const char* fileName)
    {
        int size = 0;
        auto* data = findResource (fileName, size);
        // A missing file gives a null typeface pointer, with no fallback face.
        return data != nullptr ? Typeface::createSystemTypefaceFor (data, (size_t) size) : Typeface::Ptr();
    }
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)

Typeface::Ptr embeddedTypeface (bool bold)
{
    // The first call creates the singleton and loads both faces; later calls reuse them.
    auto* faces = EmbeddedTypefaces::getInstance();
    return bold ? faces->bold : faces->regular;
}

Path makeUpArrow()
{
    Path p;
    // The arrow fits a 13 x 13 box: tip at (6.5, 1.6), a head 9.5 px wide ending at y = 8, and a
    // stem 5 px wide down to y = 11.
    p.startNewSubPath (4.0f, 11.0f);
    p.lineTo (4.0f, 8.0f);
    p.lineTo (1.75f, 8.0f);
    p.lineTo (6.5f, 1.6f);
    p.lineTo (11.25f, 8.0f);
    p.lineTo (9.0f, 8.0f);
    p.lineTo (9.0f, 11.0f);
    p.closeSubPath();
    return p;
}

Path rotatedArrow (const Path& up, int quarterTurns)
{
    Path p (up);
    // Turning about (6.5, 6.5), the centre of that box, keeps every rotated arrow inside the same
    // 13 x 13 square that drawScrollbarButton fits to the button.
    p.applyTransform (AffineTransform::rotation ((float) quarterTurns * MathConstants<float>::halfPi, 6.5f, 6.5f));
    return p;
}
}

//==============================================================================
DefaultLookAndFeel::DefaultLookAndFeel()
    : regularFont (getDefaultFont()),
      boldFont (getDefaultBoldFont())
{
    // Either picture may be absent; a file row then shows its framework icon if it has one, or no
    // icon.
    folderImage = loadSvgResource ("folder.svg");
    documentImage = loadSvgResource ("document.svg");

    // The up arrow is made first because the other three are rotated copies of it: one quarter
    // turn gives right, two down, three left.
    upArrow = makeUpArrow();
    rightArrow = rotatedArrow (upArrow, 1);
    downArrow = rotatedArrow (upArrow, 2);
    leftArrow = rotatedArrow (upArrow, 3);

    // Reads colours already set in this table, so each mixed entry below must come after the two
    // ids it blends halfway.
    const auto mix = [this] (int a, int b) { return findColour (a).interpolatedWith (findColour (b), 0.5f); };

    setColour (DirectoryContentsDisplayComponent::textColourId, Colour (0xff000000));
    setColour (DirectoryContentsDisplayComponent::highlightColourId, Colour (0xffeb6e2a));
    setColour (0x0e000000, Colour (0xffffa35f));
    setColour (0x0e000001, Colour (0xffff6c00));
    setColour (0x0e000002, Colour (0xffffffff));
    setColour (0x0e000003, Colour (0xff000000));
    setColour (0x0f006000, Colour (0xffffffff));
    setColour (0x0f006001, Colour (0xff000000));
    setColour (TextEditor::backgroundColourId, Colour (0xffffffff));
    setColour (TextEditor::outlineColourId, Colour (0xff000000));
    setColour (TextEditor::highlightColourId, Colour (0xffeb6e2a));
    setColour (TextEditor::highlightedTextColourId, Colour (0xff000000));
    setColour (TextButton::buttonColourId, Colour (0xff5d5d5d));
    setColour (TextButton::textColourOffId, Colour (0xffe0e0e0));
    setColour (TextButton::buttonOnColourId, Colour (0xffb84a00));
    setColour (TextButton::textColourOnId, Colour (0xffe0e0e0));
    setColour (0x0f007000, Colour (0xffbbbbbb));
    setColour (0x0f007001, Colour (0xff000000));
    setColour (0x0f007003, Colour (0xffa2a2a2));
    setColour (0x0f007005, Colour (0xff000000));
    setColour (0x0f007009, Colour (0xff828282));
    setColour (0x0f007006, Colour::greyLevel (0.9f));
    setColour (0x0f00700a, Colour (0xff4a6171));
    setColour (0x0f007007, Colour (0xffffffff));
    setColour (0x0f00700b, mix (0x0f007009, 0x0f00700a));
    setColour (0x0f007008, mix (0x0f007006, 0x0f007007));
    setColour (DrawableButton::backgroundColourId, Colour (0xfff0f0f0));
    setColour (DrawableButton::backgroundOnColourId, Colour (0xfff0f0f0));
    setColour (DrawableButton::textColourId, Colour (0xff000000));
    setColour (TooltipWindow::outlineColourId, Colour (0xff444444));
    setColour (TooltipWindow::textColourId, Colour (0xff000000));
    setColour (windowBackgroundColourId, Colour (0xffc5c5c5));
    setColour (windowTitleBarColourId, Colour (0xff000000));
    setColour (windowTitleTextColourId, Colour (0xffffffff));
    setColour (0, Colour (0xff000000));
    setColour (1, Colour (0xff808080));
    setColour (2, Colour (0xffffffff));
    setColour (3, Colour (0xffffff00));
    setColour (0x0f005000, Colour (0xff7c7c7c));
    setColour (ScrollBar::thumbColourId, Colour (0xff6e6e6e));
    setColour (ScrollBar::trackColourId, Colour (0xffcccccc));
    setColour (pathFieldBackgroundColourId, Colour (0xffd0d0d0));
    setColour (pathFieldTextColourId, Colour (0xff000000));
    setColour (pathFieldOutlineColourId, Colour (0xffd0d0d0));
    setColour (tabBarColourId, Colour (0xffc5c5c5));
    setColour (frontTabTextColourId, Colour (0xff000000));
    setColour (tabOutlineColourId, Colour (0xff5b5b5b));
    setColour (statusBarBackgroundColourId, Colour (0xff444444));
    setColour (statusBarTextColourId, Colour (0xffffffff));
    setColour (0x0f000000, Colour (0xffe3e3e3));
    setColour (MidiKeyboardComponent::mouseOverKeyOverlayColourId, Colour (0xffffa35f));
    setColour (MidiKeyboardComponent::keyDownOverlayColourId, Colour (0xffff6c00));
}

DefaultLookAndFeel::~DefaultLookAndFeel() = default;

//==============================================================================
Font DefaultLookAndFeel::getDefaultFont()
{
    // Both defaults are 14 high and carry the embedded face directly.
    return Font (embeddedTypeface (false)).withHeight (14.0f);
}

Font DefaultLookAndFeel::getDefaultBoldFont()
{
    return Font (embeddedTypeface (true)).withHeight (14.0f);
}

Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont (const Font& font)
{
    const auto name = font.getTypefaceName();

    // Fonts asking for Tahoma, the platform's default sans-serif name or the embedded face's own
    // name get the embedded face, bold or regular by the font's flag; any other name goes to the
    // base class.
    if (name == "Tahoma" || name == Font::getDefaultSansSerifFontName()
        || name == embeddedTypeface (false)->getName())
        return embeddedTypeface (font.isBold());

    return DefaultSliderLAF::getTypefaceForFont (font);
}

std::unique_ptr<Drawable> DefaultLookAndFeel::getIconDrawable (int iconId)
{
    // Ids below 0 or from numIcons up give an empty pointer; each valid call loads a new drawable
    // owned by the caller.
    if (! isPositiveAndBelow (iconId, (int) numIcons))
        return {};

    return loadSvgResource (iconFiles[iconId]);
}

void DefaultLookAndFeel::setButtonIcon (DrawableButton& button, int iconId)
{
    // The framework refuses a null image; a button given an id outside the table keeps none.
    if (auto icon = getIconDrawable (iconId))
        button.setImages (icon.get());
}

std::unique_ptr<Drawable> DefaultLookAndFeel::loadSvgDrawable (const char* svgText, size_t numBytes)
{
    // Null or empty input, text that does not parse, or XML whose root is not an svg element all
    // give an empty pointer.
    if (svgText == nullptr || numBytes == 0)
        return {};

    auto xml = parseXML (String::fromUTF8 (svgText, (int) numBytes));

    if (xml != nullptr && xml->hasTagName ("svg"))
        return Drawable::createFromSVG (*xml);

    return {};
}

std::unique_ptr<Drawable> DefaultLookAndFeel::getWindowTitleIcon()
{
    return loadSvgResource ("window-title.svg");
}

std::unique_ptr<Drawable> DefaultLookAndFeel::getTickDrawable()
{
    return loadSvgResource ("checkbox-tick.svg");
}

//==============================================================================
void DefaultLookAndFeel::fillRoundedRectangle (Graphics& g, Rectangle<int> r, Colour colour, float corner)
{
    g.setColour (colour);
    g.fillRoundedRectangle (r.toFloat(), corner);
}

void DefaultLookAndFeel::fillRoundedEdgeRectangle (Graphics& g, Rectangle<int> r, int edge, Colour colour, float corner)
{
    // Edge 1 rounds the two left corners, 2 the right ones, 16 the bottom ones, and any other
    // value the top ones; drawWindow passes 0 so that only the title bar's top is rounded.
    const bool left = edge == 1, right = edge == 2, bottom = edge == 16;
    const bool top = ! (left || right || bottom);
    const auto f = r.toFloat();

    Path p;
    p.addRoundedRectangle (f.getX(), f.getY(), f.getWidth(), f.getHeight(), corner, corner,
                           top || left, top || right, bottom || left, bottom || right);
    g.setColour (colour);
    g.fillPath (p);
}

void DefaultLookAndFeel::drawRoundedRectangle (Graphics& g, Rectangle<int> r, Colour colour, float corner, float thickness)
{
    // Insetting by half the stroke keeps the line inside r: with thickness 1.5 the path runs 0.75
    // px in, and its corner radius shrinks by the same amount.
    const float half = thickness * 0.5f;
    g.setColour (colour);
    g.drawRoundedRectangle (r.toFloat().reduced (half), corner - half, thickness);
}

void DefaultLookAndFeel::drawRoundedBox (Graphics& g, Rectangle<int> r, Colour fill, Colour outline,
                                         float corner, float thickness)
{
    // The fill sits 1 px inside the outline on every side; jmax keeps the size at zero for boxes
    // under 2 px.
    const Rectangle<int> inner (r.getX() + 1, r.getY() + 1, jmax (0, r.getWidth() - 2), jmax (0, r.getHeight() - 2));
    fillRoundedRectangle (g, inner, fill, corner);
    drawRoundedRectangle (g, r, outline, corner, thickness);
}

void DefaultLookAndFeel::drawRoundedFrame (Graphics& g, Rectangle<int> r, Colour fill, Colour outline,
                                           float corner, float thickness)
{
    Path frame;
    frame.addRectangle (r.toFloat());
    frame.addRoundedRectangle (r.toFloat().reduced (1.0f), corner);
    // Even-odd filling makes the rounded inner shape a hole, so only the band between r and the
    // rounded rectangle 1 px inside it is painted before the outline goes over it.
    frame.setUsingNonZeroWinding (false);
    g.setColour (fill);
    g.fillPath (frame);
    drawRoundedRectangle (g, r, outline, corner, thickness);
}

void DefaultLookAndFeel::fillRectangle (Graphics& g, Rectangle<int> r, Colour colour)
{
    g.setColour (colour);
    g.fillRect (r);
}

void DefaultLookAndFeel::drawRectangle (Graphics& g, Rectangle<int> r, Colour colour, int thickness)
{
    g.setColour (colour);
    g.drawRect (r, thickness);
}

void DefaultLookAndFeel::drawHorizontalLine (Graphics& g, int y, float left, float right, Colour colour)
{
    g.setColour (colour);
    g.drawHorizontalLine (y, left, right);
}

const Path& DefaultLookAndFeel::getArrowPath (int direction) const
{
    switch (direction)
    {
        // Any direction other than 1, 2 or 3, including 0, gives the up arrow.
        case 1:  return rightArrow;
        case 2:  return downArrow;
        case 3:  return leftArrow;
        default: return upArrow;
    }
}

//==============================================================================
bool DefaultLookAndFeel::areScrollbarButtonsVisible() { return false; }
int DefaultLookAndFeel::getDefaultScrollbarWidth() { return 10; }
int DefaultLookAndFeel::getScrollbarButtonSize (ScrollBar&) { return 12; }

void DefaultLookAndFeel::drawScrollbarButton (Graphics& g, ScrollBar& bar, int width, int height, int buttonDirection,
                                              bool, bool isMouseOver, bool)
{
    // Hover shows black; a disabled bar overrides both with the thumb colour at half alpha.
    auto colour = isMouseOver ? Colours::black : bar.findColour (ScrollBar::thumbColourId);

    if (! bar.isEnabled())
        colour = bar.findColour (ScrollBar::thumbColourId).withAlpha (0.5f);

    g.setColour (colour);
    // Maps the 13 x 13 arrow box onto the button, centred and scaled with its proportions kept.
    g.fillPath (getArrowPath (buttonDirection),
                RectanglePlacement (RectanglePlacement::centred)
                    .getTransformToFit ({ 0.0f, 0.0f, 13.0f, 13.0f }, { 0.0f, 0.0f, (float) width, (float) height }));
}

void DefaultLookAndFeel::drawScrollbar (Graphics& g, ScrollBar& bar, int x, int y, int width, int height,
                                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                        bool isMouseOver, bool)
{
    const auto background = bar.findColour (ScrollBar::backgroundColourId);

    if (! background.isTransparent())
    {
        g.setColour (background);
        g.fillRect (x, y, width, height);
    }

    // The thumb is inset 3 px on each side across the bar; at the default width of 10 it is 4 px
    // thick.
    const auto thumb = isScrollbarVertical ? Rectangle<int> (x + 3, thumbStartPosition, width - 6, thumbSize)
                                           : Rectangle<int> (thumbStartPosition, y + 3, thumbSize, height - 6);

    auto colour = isMouseOver ? Colours::black : bar.findColour (ScrollBar::thumbColourId);

    // A disabled bar halves the alpha of whichever colour was chosen, so a hovered disabled thumb
    // is half-alpha black.
    if (! bar.isEnabled())
        colour = colour.withAlpha (0.5f);

    fillRoundedRectangle (g, thumb, colour, 1.5f);
}

//==============================================================================
void DefaultLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool isMouseOver, bool)
{
    // Covers the whole button; CheckBox_V2 calls drawButtonBackgroundIn directly with its small
    // box instead.
    drawButtonBackgroundIn (g, button, button.getLocalBounds(), isMouseOver);
}

void DefaultLookAndFeel::drawButtonBackgroundIn (Graphics& g, Button& button, Rectangle<int> area, bool isMouseOver)
{
    // The colour passed in by the framework is ignored: the button's own colours decide.
    auto colour = button.findColour (button.getToggleState() ? TextButton::buttonOnColourId
                                                             : TextButton::buttonColourId);

    // A transparent button colour means nothing is drawn, not even the focus outline.
    if (colour.isTransparent())
        return;

    if (button.isEnabled())
    {
        // Hover moves the colour a quarter of the way toward the fixed hover colour; disabled
        // buttons ignore hover and are drawn at half alpha.
        if (isMouseOver)
            colour = colour.interpolatedWith (Colour (0xffff6c00), 0.25f);
    }
    else
    {
        colour = colour.withAlpha (0.5f);
    }

    fillRoundedRectangle (g, area, colour, 1.5f);

    if (button.hasKeyboardFocus (false))
        drawRectangle (g, area, Colours::white, 1);
}

Font DefaultLookAndFeel::getTextButtonFont (TextButton&, int)
{
    // Every text button gets the bold font, whatever the height asked for.
    return boldFont;
}

void DefaultLookAndFeel::drawButtonText (Graphics& g, TextButton& button, bool isMouseOver, bool)
{
    auto colour = button.findColour (button.getToggleState() ? TextButton::textColourOnId
                                                             : TextButton::textColourOffId);

    // Disabled text is drawn at half alpha; hovered enabled text is raised to full brightness and
    // keeps its hue.
    if (! button.isEnabled())
        colour = colour.withAlpha (0.5f);
    else if (isMouseOver)
        colour = colour.withBrightness (1.0f);

    g.setFont (boldFont);
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), Justification::centred, false);
}

void DefaultLookAndFeel::drawDrawableButton (Graphics& g, DrawableButton& button, bool isMouseOver, bool isButtonDown)
{
    drawButtonBackground (g, button, {}, isMouseOver, isButtonDown);
}

void DefaultLookAndFeel::drawImageButton (Graphics& g, Image* image, int imageX, int imageY, int imageW, int imageH,
                                          const Colour& overlayColour, float imageOpacity, ImageButton& button)
{
    if (! button.isEnabled())
        imageOpacity *= 1.4f;

    DefaultSliderLAF::drawImageButton (g, image, imageX, imageY, imageW, imageH, overlayColour, imageOpacity, button);
}

//==============================================================================
void DefaultLookAndFeel::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor& editor)
{
    auto colour = editor.findColour (TextEditor::backgroundColourId);

    // A disabled editor's background is darkened, while its outline is faded to half alpha.
    if (! editor.isEnabled())
        colour = colour.darker (0.5f);

    g.setColour (colour);
    g.fillRect (0, 0, width, height);
}

void DefaultLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    auto colour = editor.findColour (TextEditor::outlineColourId);

    if (! editor.isEnabled())
        colour = colour.withAlpha (0.5f);

    g.setColour (colour);
    g.drawRect (0, 0, width, height, 1);
}

//==============================================================================
const Drawable* DefaultLookAndFeel::getDefaultFolderImage() { return folderImage.get(); }
const Drawable* DefaultLookAndFeel::getDefaultDocumentFileImage() { return documentImage.get(); }

void DefaultLookAndFeel::drawFileBrowserRow (Graphics& g, int width, int height, const File&, const String& filename,
                                             Image* icon, const String& fileSizeDescription,
                                             const String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                                             int, DirectoryContentsDisplayComponent& dcc)
{
    auto* list = dynamic_cast<Component*> (&dcc);
    // Colours come from the list when it is a Component, so colours set on it take precedence;
    // otherwise they come from this look-and-feel.
    const auto colourOf = [this, list] (int id) { return list != nullptr ? list->findColour (id) : findColour (id); };

    if (isItemSelected)
        g.fillAll (colourOf (DirectoryContentsDisplayComponent::highlightColourId));

    const int x = 32;
    const auto placement = RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize;

    // An icon from the framework wins; otherwise the folder or document picture is drawn, and
    // nothing is drawn when that picture did not load.
    if (icon != nullptr && icon->isValid())
        g.drawImageWithin (*icon, 2, 2, x - 4, height - 4, placement, false);
    else if (auto* d = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
        d->drawWithin (g, Rectangle<float> (2.0f, 2.0f, (float) x - 4.0f, (float) height - 4.0f), placement, 1.0f);

    g.setColour (colourOf (DirectoryContentsDisplayComponent::textColourId));
    g.setFont (regularFont.withHeight ((float) height * 0.7f));

    // Wide rows of files get size and time columns. Example: width 500 puts the name in 32 to 350,
    // the size right-aligned in 350 to 392 and the time in 400 to 492; directories and rows up to
    // 450 wide show only the name.
    if (width > 450 && ! isDirectory)
    {
        const auto sizeX = roundToInt ((float) width * 0.7f);
        const auto dateX = roundToInt ((float) width * 0.8f);

        g.drawFittedText (filename, x, 0, sizeX - x, height, Justification::centredLeft, 1);

        g.setFont (regularFont.withHeight ((float) height * 0.5f));
        g.setColour (Colours::darkgrey);
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, Justification::centredRight, 1);
    }
    else
    {
        g.drawFittedText (filename, x, 0, width - x, height, Justification::centredLeft, 1);
    }
}

Button* DefaultLookAndFeel::createFileBrowserGoUpButton()
{
    auto* button = new TextButtonWithIcon();

    // Without the arrow picture the button is left without an icon.
    if (auto icon = getIconDrawable (moveUpIcon))
        button->setIcon (*icon);

    button->setWantsKeyboardFocus (false);
    return button;
}

void DefaultLookAndFeel::layoutFileBrowserComponent (FileBrowserComponent& browser,
                                                     DirectoryContentsDisplayComponent* fileListComponent,
                                                     FilePreviewComponent* previewComp, ComboBox* currentPathBox,
                                                     TextEditor*, Button* goUpButton)
{
    int w = browser.getWidth();
    const int h = browser.getHeight();

    if (previewComp != nullptr)
    {
        // The preview takes the right third, and the rest shrinks by that plus a 4 px gap.
        // Example: width 600 puts the preview at 400 to 600 and leaves 396 px, with a path box 340
        // wide, the up button at 346 to 396 and the list below y = 26.
        previewComp->setBounds (w - w / 3, 0, w / 3, h);
        w -= w / 3 + 4;
    }

    if (currentPathBox != nullptr)
        currentPathBox->setBounds (0, 0, w - 56, 22);

    if (goUpButton != nullptr)
        goUpButton->setBounds (w - 50, 0, 50, 22);

    if (auto* list = dynamic_cast<Component*> (fileListComponent))
        list->setBounds (0, 26, w, h - 26);
}

//==============================================================================
Font DefaultLookAndFeel::getComboBoxFont (ComboBox&) { return regularFont; }

void DefaultLookAndFeel::positionComboBoxText (ComboBox& box, Label& label)
{
    // Leaves the right 20 px of the box free of the text label.
    label.setBounds (0, 0, box.getWidth() - 20, box.getHeight());
}

Font DefaultLookAndFeel::getLabelFont (Label& label)
{
    // Returns one of the two stored fonts, so only the label font's bold flag is used, not its
    // height or face.
    return label.getFont().isBold() ? boldFont : regularFont;
}

//==============================================================================
void DefaultLookAndFeel::drawCornerResizer (Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    Path triangle;
    // A right triangle in the bottom-right corner, with 3 px margins at the right and bottom and
    // its far points 4 px in from the top and left.
    triangle.addTriangle (4.0f, (float) h - 3.0f, (float) w - 3.0f, 4.0f, (float) w - 3.0f, (float) h - 3.0f);

    const bool active = isMouseOver || isMouseDragging;
    g.setColour (active ? Colour (0xffccff52) : Colours::grey);
    g.fillPath (triangle);
    g.setColour (active ? Colours::black : Colours::grey);
    g.strokePath (triangle, PathStrokeType (1.0f));
}

void DefaultLookAndFeel::drawProgressBar (Graphics&, ProgressBar&, int, int, double, const String&) {}
void DefaultLookAndFeel::drawLevelMeter (Graphics&, int, int, float) {}

void DefaultLookAndFeel::drawDocumentWindowTitleBar (DocumentWindow& window, Graphics& g, int w, int h,
                                                     int titleSpaceX, int, const Image*, bool)
{
    g.fillAll (Colour (0xffcbcbcb));
    g.setColour (Colours::black);
    // The title font scales with the bar at 65 % of its height, so a 30 px bar gives 19.5.
    g.setFont (regularFont.withHeight ((float) h * 0.65f));
    g.drawText (window.getName(), titleSpaceX, 0, w - titleSpaceX, h, Justification::centredLeft, true);
}

void DefaultLookAndFeel::positionDocumentWindowButtons (DocumentWindow&, int, int, int titleBarW, int titleBarH,
                                                        Button*, Button*, Button* closeButton, bool)
{
    // Only the close button is placed: 1 px from the right end, centred in the bar and then moved
    // 3 px down; the other buttons keep their positions.
    if (closeButton != nullptr)
        closeButton->setTopLeftPosition (titleBarW - 1 - closeButton->getWidth(),
                                         (titleBarH - closeButton->getHeight()) / 2 + 3);
}

//==============================================================================
Rectangle<int> DefaultLookAndFeel::getTooltipBounds (const String& tipText, Point<int> screenPos, Rectangle<int>)
{
    // Placed at the mouse position, with the parent area passed over, and sized to one line of
    // text plus 12 px across and 7 px down, so 100 px of text in a 14 high font gives 112 x 21.
    return { screenPos.x, screenPos.y, regularFont.getStringWidth (tipText) + 12,
             (int) regularFont.getHeight() + 7 };
}

void DefaultLookAndFeel::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    drawRoundedBox (g, { 0, 0, width, height }, findColour (TooltipWindow::backgroundColourId),
                    findColour (TooltipWindow::outlineColourId), 4.0f, 1.2f);
    g.setColour (findColour (TooltipWindow::textColourId));
    g.setFont (regularFont);
    g.drawText (text, 0, 0, width, height, Justification::centred, false);
}

//==============================================================================
int DefaultLookAndFeel::getTabButtonSpaceAroundImage() { return 1; }
int DefaultLookAndFeel::getTabButtonOverlap (int) { return 4; }

int DefaultLookAndFeel::getTabButtonBestWidth (TabBarButton& button, int)
{
    // A tab is its text width plus 30, so a name 60 px wide gives a tab 90 px wide.
    return getTabFont().getStringWidth (button.getButtonText()) + 30;
}

void DefaultLookAndFeel::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    Path shape;
    createTabButtonShape (button, shape, isMouseOver, isMouseDown);
    const auto active = button.getActiveArea();
    // The shape is built at the origin, so it is moved onto the active area before it is filled
    // and outlined.
    shape.applyTransform (AffineTransform::translation ((float) active.getX(), (float) active.getY()));
    fillTabButtonShape (button, g, shape, isMouseOver, isMouseDown);
    drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

void DefaultLookAndFeel::drawTabButtonText (TabBarButton& button, Graphics& g, bool, bool)
{
    // Back tabs draw their text in the outline colour; disabled tabs draw it at half alpha.
    auto colour = button.findColour (button.isFrontTab() ? frontTabTextColourId : tabOutlineColourId);

    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.setFont (getTabFont());
    g.drawText (button.getButtonText(), button.getTextArea(), Justification::centred, false);
}

void DefaultLookAndFeel::drawTabAreaBehindFrontButton (TabbedButtonBar& bar, Graphics& g, int w, int h)
{
    fillRoundedRectangle (g, { 0, h - 1, w, 1 }, bar.findColour (tabOutlineColourId), 4.0f);
}

void DefaultLookAndFeel::createTabButtonShape (TabBarButton& button, Path& p, bool, bool)
{
    const auto area = button.getActiveArea();
    const float overlap = (float) getTabButtonOverlap (area.getHeight());
    const float w = (float) area.getWidth(), h = (float) area.getHeight();

    Path outline;
    // Half-pixel coordinates put the 1 px stroke on pixel centres. The outline starts after the 4
    // px overlap on the left and runs 4 px below the area, so its lower corners, rounded like all
    // four, fall beyond the tab's bottom edge.
    outline.startNewSubPath (overlap + 0.5f, 0.5f);
    outline.lineTo (w + 0.5f, 0.5f);
    outline.lineTo (w + 0.5f, h + 4.5f);
    outline.lineTo (overlap + 0.5f, h + 4.5f);
    outline.closeSubPath();
    p = outline.createPathWithRoundedCorners (4.0f);
}

void DefaultLookAndFeel::fillTabButtonShape (TabBarButton& button, Graphics& g, const Path& path, bool, bool)
{
    auto colour = button.getTabBackgroundColour();

    // Back tabs are darkened by 0.2, leaving the front tab in its own colour.
    if (! button.isFrontTab())
        colour = colour.darker (0.2f);

    g.setColour (colour);
    g.fillPath (path);

    auto outline = button.findColour (tabOutlineColourId);

    if (! button.isEnabled())
        outline = outline.withAlpha (0.5f);

    g.setColour (outline);
    g.strokePath (path, PathStrokeType (1.0f));
}

//==============================================================================
void DefaultLookAndFeel::drawDisclosureTriangle (Graphics& g, int x, int y, int width, int height, bool open)
{
    Path p;

    // With open true the triangle points right, otherwise it points down; both sit inside the
    // given rectangle with a few pixels of margin.
    if (open)
        p.addTriangle ((float) x + 4, (float) y + 3, (float) x + 4, (float) (y + height - 3),
                       (float) (x + width - 2), (float) (y + height / 2));
    else
        p.addTriangle ((float) x + 3, (float) y + 4, (float) (x + width - 1), (float) y + 4,
                       (float) (x + width / 2 + 1), (float) (y + height - 4));

    g.setColour (Colour (0xff808080));
    g.fillPath (p);
}

Font DefaultLookAndFeel::getPopupFont() { return boldFont; }

void DefaultLookAndFeel::drawHardLabel (Graphics& g, HardLabel& label)
{
    const auto border = label.getBorderSize();
    // Text goes inside the label's border; a disabled label halves the text alpha.
    const Rectangle<int> area (border.getLeft(), border.getTop(),
                               label.getWidth() - border.getLeftAndRight(),
                               label.getHeight() - border.getTopAndBottom());

    g.setFont (getLabelFont (label));
    g.setColour (label.findColour (Label::textColourId)
                     .withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.drawText (label.getText(), area, label.getJustificationType(), false);
}

Font DefaultLookAndFeel::getHeadingFont() { return boldFont; }
Font DefaultLookAndFeel::getEmphasisFont() { return boldFont; }
Font DefaultLookAndFeel::getWindowTitleFont() { return boldFont.withHeight (15.0f); }

void DefaultLookAndFeel::drawWindow (Graphics& g, WindowComponent& window)
{
    const auto bounds = window.getLocalBounds();
    const auto titleBar = window.getTitleBarBounds();
    const auto background = window.findColour (windowBackgroundColourId);
    const auto frame = window.findColour (windowTitleBarColourId);

    // The square style fills the background, then the title bar when visible, then each non-empty
    // border strip in the title bar colour; the other style draws the background with 8 px rounded
    // corners and a title bar rounded only at the top.
    if (window.getStyle() == WindowComponent::squareStyle)
    {
        fillRectangle (g, bounds, background);

        if (window.isTitleBarVisible())
            fillRectangle (g, titleBar, frame);

        const auto b = window.getBorder();
        const int w = bounds.getWidth(), h = bounds.getHeight();

        // The strips take their sizes from the border: top and bottom span the full width and left
        // and right the full height, so they overlap at the corners.
        for (auto strip : { Rectangle<int> (0, 0, w, b.getTop()), Rectangle<int> (0, h - b.getBottom(), w, b.getBottom()),
                            Rectangle<int> (0, 0, b.getLeft(), h), Rectangle<int> (w - b.getRight(), 0, b.getRight(), h) })
            if (! strip.isEmpty())
                fillRectangle (g, strip, frame);
    }
    else
    {
        fillRoundedRectangle (g, bounds, background, 8.0f);

        if (window.isTitleBarVisible())
            fillRoundedEdgeRectangle (g, titleBar, 0, frame, 8.0f);
    }

    // The title text goes on top in both styles, in the window's own title font and text area.
    g.setColour (window.findColour (windowTitleTextColourId));
    g.setFont (window.getTitleFont());
    g.drawText (window.getWindowTitle(), window.getTitleTextBounds(), Justification::centredLeft, false);
}

Font DefaultLookAndFeel::getTabFont() { return boldFont; }
int DefaultLookAndFeel::getToolbarHeight() { return 23; }
int DefaultLookAndFeel::getToolbarSpacing() { return 8; }
Font DefaultLookAndFeel::getStatusBarFont() { return regularFont; }
int DefaultLookAndFeel::getStatusBarHeight() { return 16; }
Font DefaultLookAndFeel::getPanelFont() { return boldFont; }
