#pragma once

#include "widgets/ModalComponent.h"

/** The frame of every in-editor window: a title bar with an optional icon, the title and a close
    button, an outer border and an inner content border around the area subclasses fill.
    The look-and-feel draws it through WindowComponent::LookAndFeelMethods. */
class WindowComponent : public ModalComponent,
                        public juce::Button::Listener
{
public:
    /** Hooks a look-and-feel implements to draw windows. */
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual juce::Font getWindowTitleFont() = 0;
        virtual void drawWindow (juce::Graphics&, WindowComponent&) = 0;
    };

    enum Style
    {
        squareStyle = 0,
        roundedStyle = 1
    };

    WindowComponent();
    ~WindowComponent() override;

    /** Sets the title text; also given to the framework as the accessible title. */
    void setTitle (const juce::String& newTitle);
    const juce::String& getWindowTitle() const noexcept { return title; }

    /** Takes ownership of the icon; only a DrawableComposite is used, anything else means no icon.
        The icon is drawn as given; only the default icon takes the title text colour. */
    void setIcon (std::unique_ptr<juce::Drawable> newIcon);
    juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void setStyle (int newStyle);
    int getStyle() const noexcept { return style; }

    void setTitleBarVisible (bool shouldBeVisible);
    bool isTitleBarVisible() const noexcept { return titleBarVisible; }

    void setCloseButtonVisible (bool shouldBeVisible);
    bool isCloseButtonVisible() const noexcept { return closeButtonVisible; }

    void setFrameFlag (bool newFlag);
    bool getFrameFlag() const noexcept { return frameFlag; }

    void setBorder (juce::BorderSize<int> newBorder);
    juce::BorderSize<int> getBorder() const noexcept { return border; }

    void setContentBorder (juce::BorderSize<int> newBorder);
    juce::BorderSize<int> getContentBorder() const noexcept { return contentBorder; }

    int getTitleBarHeight() const noexcept { return titleBarHeight; }
    const juce::Font& getTitleFont() const noexcept { return titleFont; }

    /** Sizes the window so that its content area is about the given size (at least 250 x 120 overall). */
    virtual void setWindowSize (int contentWidth, int contentHeight);

    juce::Rectangle<int> getTitleBarBounds() const noexcept { return titleBarBounds; }
    juce::Rectangle<int> getTitleTextBounds() const noexcept { return titleTextBounds; }
    juce::Rectangle<int> getContentBounds() const noexcept { return contentBounds; }

    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }

    void buttonClicked (juce::Button*) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateCloseButton();
    void applyDefaultIcon();
    void layout();

    int style = squareStyle;
    bool frameFlag = true, titleBarVisible = true, closeButtonVisible = true;
    int titleBarHeight = 31, titleIndent = 3;
    juce::String title;
    juce::Font titleFont;
    juce::DrawableButton closeButton { "CloseButton", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> icon;
    bool hasDefaultIcon = false;
    juce::BorderSize<int> contentBorder { 6, 6, 9, 6 };
    juce::BorderSize<int> border { 3, 3, 3, 3 };
    juce::Rectangle<int> titleBarBounds, titleTextBounds, contentBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowComponent)
};
