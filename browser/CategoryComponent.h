#pragma once

#include "widgets/DefaultLookAndFeel.h"
#include "widgets/TextToggleButton.h"

/**
    One column of tag buttons under a category header, used by the filters and by the tag editor.
    A tag button has one to three states (fixed; off/on; off/mixed/on); clicking steps it through them.
*/
class CategoryComponent : public juce::Component,
                          public juce::Button::Listener
{
public:
    /** Told about clicks in the column. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tagClicked (CategoryComponent*, int /*index*/) {}
        virtual void categoryClicked (CategoryComponent*) {}
        virtual void modeChanged (CategoryComponent*, bool /*all*/) {}
        virtual void addTagClicked (CategoryComponent*) {}
        virtual void moveLeftClicked (CategoryComponent*) {}
        virtual void moveRightClicked (CategoryComponent*) {}
    };

    /** The column header: the category name in capitals, move buttons, an add-tag button and the ALL/ANY toggle. */
    class CategoryButton : public juce::Component
    {
    public:
        CategoryButton (const juce::String& categoryName, int categoryId);
        ~CategoryButton() override;

        /** Gives the header label its bold font. */
        class LF : public DefaultLookAndFeel
        {
        public:
            juce::Font getLabelFont (juce::Label&) override;
        };

        /** The ALL/ANY toggle: on looks like off, so only the text tells the state. */
        class AnyAllButtonLF : public DefaultLookAndFeel
        {
        public:
            AnyAllButtonLF();
            juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        };

        const juce::String& getCategoryName() const noexcept { return categoryName; }
        int getCategoryId() const noexcept                  { return categoryId; }

        juce::Label& getLabel() noexcept                    { return label; }
        juce::DrawableButton& getMoveLeftButton() noexcept  { return moveLeftButton; }
        juce::DrawableButton& getMoveRightButton() noexcept { return moveRightButton; }
        juce::DrawableButton& getAddTagButton() noexcept    { return addTagButton; }
        TextToggleButton& getAnyAllButton() noexcept        { return anyAllButton; }

        void enablementChanged() override;
        void resized() override;

    private:
        juce::String categoryName;
        int categoryId;
        // Shared: columns are made anew after every filter click, and a look-and-feel is heavy to make.
        juce::SharedResourcePointer<LF> lf;
        juce::SharedResourcePointer<AnyAllButtonLF> anyAllLf;
        juce::Label label;
        juce::DrawableButton moveLeftButton { "Move Left", juce::DrawableButton::ImageFitted };
        juce::DrawableButton moveRightButton { "Move Right", juce::DrawableButton::ImageFitted };
        juce::DrawableButton addTagButton { "Add Tag", juce::DrawableButton::ImageFitted };
        TextToggleButton anyAllButton { "ALL", "ANY" };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryButton)
    };

    /** One tag of the column. */
    class ItemButton : public juce::TextButton
    {
    public:
        ItemButton (const juce::String& text, int tagId, int state, int stateCount, bool showChangeMarker);
        ~ItemButton() override;

        int getTagId() const noexcept         { return tagId; }
        int getState() const noexcept         { return state; }
        int getStateCount() const noexcept    { return stateCount; }
        int getInitialState() const noexcept  { return initialState; }
        /** Colours the button for its new state and shows the marker when it differs from the first. */
        void setState (int newState);

        juce::Drawable* getChangeMarker() const noexcept { return changeMarker.get(); }

        void resized() override;
        void lookAndFeelChanged() override;
        void parentHierarchyChanged() override;

    private:
        void updateColours();

        int tagId, state, stateCount, initialState;
        bool showChangeMarker;
        std::unique_ptr<juce::Drawable> changeMarker;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemButton)
    };

    CategoryComponent (const juce::String& categoryName, int categoryId, bool showChangeMarkers);
    ~CategoryComponent() override;

    void addListener (Listener* l)           { listeners.add (l); }
    void removeListener (Listener* l)        { listeners.remove (l); }

    void addItem (const juce::String& text, int tagId, int state, int stateCount);
    /** Orders the tag buttons by text, case-sensitive. */
    void sortItems();

    int getNumItems() const noexcept         { return items.size(); }
    ItemButton* getItem (int index) const noexcept { return items[index]; }
    /** 0 for an index out of range. */
    int getTagId (int index) const;
    int getTagState (int index) const;

    const juce::String& getCategoryName() const noexcept { return header.getCategoryName(); }
    int getCategoryId() const noexcept       { return header.getCategoryId(); }
    CategoryButton& getHeader() noexcept     { return header; }

    void setAllMode (bool all);
    void setHeaderButtonsVisible (bool shouldBeVisible);
    void setAddTagButtonVisible (bool shouldBeVisible);

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void layoutItems();

    CategoryButton header;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<ItemButton> items;
    juce::ListenerList<Listener> listeners;
    bool showChangeMarkers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryComponent)
};
