#pragma once

#include "widgets/DefaultSliderLAF.h"
#include "widgets/HardLabel.h"
#include "widgets/WindowComponent.h"
#include "widgets/PanelLookAndFeelMethods.h"

/** The one look-and-feel of the editor and everything inside it: the palette, the two embedded
    typefaces, the icon table and the drawing of framework widgets and of the toolkit's own
    windows, labels and panels. Paint code elsewhere uses its static drawing routines.

    Text in the face "Tahoma" (the system's default face) or the default sans-serif face is
    rendered with the embedded typefaces, so nothing depends on the fonts a machine has; for that
    to reach fonts that are only named, the instance must be the process's default look-and-feel.
*/
class DefaultLookAndFeel : public DefaultSliderLAF,
                           public WindowComponent::LookAndFeelMethods,
                           public HardLabel::LookAndFeelMethods,
                           public PanelLookAndFeelMethods
{
public:
    /** Icon ids of the icon table that code asks for by role. */
    enum IconId
    {
        closeIcon = 0,
        moveDownIcon = 5,
        moveUpIcon = 6,
        addRowIcon = 13,
        deleteRowIcon = 14,
        numIcons = 29
    };

    /** Own colour ids. */
    enum ColourIds
    {
        accentLightColourId       = 0x0e000000,
        accentColourId            = 0x0e000001,
        windowBackgroundColourId  = 0x0f001000,
        windowTitleBarColourId    = 0x0f001001,
        windowTitleTextColourId   = 0x0f001002,
        pathFieldBackgroundColourId = 0x0f002200,
        pathFieldTextColourId     = 0x0f002201,
        pathFieldOutlineColourId  = 0x0f002202,
        tabBarColourId            = 0x0f003000,
        frontTabTextColourId      = 0x0f003001,
        tabOutlineColourId        = 0x0f003002,
        statusBarBackgroundColourId = 0x0f004001,
        statusBarTextColourId     = 0x0f004002,
        panelHeaderBackgroundColourId = 0x0f006000,
        panelHeaderTextColourId   = 0x0f006001
    };

    DefaultLookAndFeel();
    ~DefaultLookAndFeel() override;

    //==============================================================================
    /** A 14-point font of the embedded regular typeface. */
    static juce::Font getDefaultFont();
    /** A 14-point font of the embedded bold typeface. */
    static juce::Font getDefaultBoldFont();

    /** A new drawable of the icon table, or null for an id outside it. */
    static std::unique_ptr<juce::Drawable> getIconDrawable (int iconId);
    /** Sets the button's normal image to the given icon (none for an id outside the table). */
    static void setButtonIcon (juce::DrawableButton&, int iconId);
    /** Parses SVG text; null unless the root element is "svg". */
    static std::unique_ptr<juce::Drawable> loadSvgDrawable (const char* svgText, size_t numBytes);

    /** The default icon of a window's title bar. */
    static std::unique_ptr<juce::Drawable> getWindowTitleIcon();
    /** The tick of a ticked check box. */
    static std::unique_ptr<juce::Drawable> getTickDrawable();

    //==============================================================================
    static void fillRoundedRectangle (juce::Graphics&, juce::Rectangle<int>, juce::Colour, float corner);
    /** Edge 1 rounds the left corners, 2 the right, 16 the bottom, anything else the top. */
    static void fillRoundedEdgeRectangle (juce::Graphics&, juce::Rectangle<int>, int edge, juce::Colour, float corner);
    static void drawRoundedRectangle (juce::Graphics&, juce::Rectangle<int>, juce::Colour, float corner, float thickness);
    static void drawRoundedBox (juce::Graphics&, juce::Rectangle<int>, juce::Colour fill, juce::Colour outline,
                                float corner, float thickness);
    static void drawRoundedFrame (juce::Graphics&, juce::Rectangle<int>, juce::Colour fill, juce::Colour outline,
                                  float corner, float thickness);
    /** The button background drawing (rounded fill in the button's own colour, the mouse-over
        tint and the focus outline) within an area of the button. */
    static void drawButtonBackgroundIn (juce::Graphics&, juce::Button&, juce::Rectangle<int> area, bool isMouseOver);
    static void fillRectangle (juce::Graphics&, juce::Rectangle<int>, juce::Colour);
    static void drawRectangle (juce::Graphics&, juce::Rectangle<int>, juce::Colour, int thickness);
    static void drawHorizontalLine (juce::Graphics&, int y, float left, float right, juce::Colour);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOver, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isMouseOver, bool isButtonDown) override;
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool isMouseOver,
                             bool isMouseDown) override;

    //==============================================================================
    /** A grey triangle pointing right when open is true, down when false. */
    virtual void drawDisclosureTriangle (juce::Graphics&, int x, int y, int width, int height, bool open);
    /** The font of popup menus and alert messages. */
    virtual juce::Font getPopupFont();
    void drawHardLabel (juce::Graphics&, HardLabel&) override;
    virtual juce::Font getHeadingFont();
    virtual juce::Font getEmphasisFont();
    juce::Font getWindowTitleFont() override;
    void drawWindow (juce::Graphics&, WindowComponent&) override;
    /** The font of tab texts and tab widths. */
    virtual juce::Font getTabFont();
    virtual int getToolbarHeight();
    virtual int getToolbarSpacing();
    /** The font of the status bar. */
    virtual juce::Font getStatusBarFont();
    /** The height of the status bar. */
    virtual int getStatusBarHeight();

    juce::Font getPanelFont() override;

    const juce::Font& getRegularFont() const noexcept { return regularFont; }
    const juce::Font& getBoldFont() const noexcept { return boldFont; }

    /** The scroll-bar arrow shapes, in a 13 x 13 box: 0 up, 1 right, 2 down, 3 left. */
    const juce::Path& getArrowPath (int direction) const;

private:
    std::unique_ptr<juce::Drawable> folderImage, documentImage;
    juce::Path upArrow, downArrow, leftArrow, rightArrow;
    juce::Font regularFont, boldFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};
