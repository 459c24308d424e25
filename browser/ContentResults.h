#pragma once

#include "browser/HeaderComponent.h"
#include "widgets/AlertWindow.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/TypingField.h"

class ContentBrowser;
class ContentItem;

/**
    The RESULTS panel: the shown items that the filters leave visible, as a grid of name buttons in
    natural name order that scrolls sideways. Keeps a single or multiple selection, moves it with
    mouse and arrow keys, and renames an item in place.
*/
class ContentResults : public juce::Component,
                       public juce::AsyncUpdater,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public Zor::AlertWindow::Caller
{
public:
    /** What the results tell the browser. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void selectionChanged (ContentResults*) {}
        /** Code 0 arrow keys, 1 left click, 2 right click, 3 Return with Autoplay, 4 Command+Return with Autoplay. */
        virtual void itemClicked (ContentResults*, int /*code*/) {}
        virtual void itemDoubleClicked (ContentResults*) {}
    };

    enum SelectMode { singleSelect = 0, toggleSelect = 1, rangeSelect = 2 };
    enum ClickCode { arrowKeyCode = 0, leftClickCode = 1, rightClickCode = 2, autoplayCode = 3, autoplayCommandCode = 4 };

    static constexpr int rowHeight = 20;
    static constexpr int minColumnWidth = 160;

    /** One row: an item and its name button. */
    class Result
    {
    public:
        /** Orange when selected; bold text for read-only items. */
        class LF : public DefaultLookAndFeel
        {
        public:
            void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
            void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
        };

        class ResultButton : public juce::TextButton
        {
        public:
            ResultButton (Result& row);
            Result& row;
        };

        Result (ContentResults& owner, ContentItem* item);
        ~Result();

        ContentItem* item;
        /** The panel's one row look: a look-and-feel is far too heavy to make per row of ten thousand. */
        LF& lf;
        std::unique_ptr<ResultButton> button;
    };

    explicit ContentResults (ContentBrowser& browser);
    ~ContentResults() override;

    void addListener (Listener* l)           { listeners.add (l); }
    void removeListener (Listener* l)        { listeners.remove (l); }

    /** Rows anew for the browser's visible shown items, keeping the selection of items still shown. */
    virtual void rebuild();
    void setItems (const juce::Array<ContentItem*>& items);
    void addItem (ContentItem* item);
    void removeItemRow (ContentItem* item);
    void removeReadOnlyRows();
    void clearRows();

    void clearSelection();
    juce::Array<ContentItem*> getSelectedItems() const;
    ContentItem* getSelectedItem() const noexcept  { return selectedItem; }
    int getNumSelected() const noexcept            { return selectedCount; }
    void selectItem (ContentItem* item, bool clearFirst, bool notify);
    /** Turns the rows of the items on, without notification, in one walk however many there are; the last
        item that has a row becomes the selected item and the anchor. Items without a row are passed over. */
    void addToSelection (const juce::Array<ContentItem*>& items);
    void selectIndex (int index, int mode, int code, bool notify);
    void setMultipleSelection (bool shouldBeMultiple);
    bool isMultipleSelection() const noexcept      { return multipleSelection; }

    bool selectNextItem (bool shift);
    bool selectPreviousItem (bool shift);
    void selectNextColumn (bool shift);
    void selectPreviousColumn (bool shift);

    void startRename (bool keepText);
    void commitRename (bool commit);
    bool isRenaming() const                        { return renameEditor.isVisible(); }

    void setExpandButtonState (bool on, juce::NotificationType notification);
    juce::DrawableButton& getExpandButton() noexcept { return expandButton; }
    HeaderComponent& getHeader() noexcept          { return header; }
    juce::Viewport& getViewport() noexcept         { return viewport; }
    juce::TextEditor& getRenameEditor() noexcept   { return renameEditor; }
    Zor::AlertWindow* getRenameWarning() const noexcept { return renameWarning.get(); }

    int getNumRows() const noexcept                { return rows.size(); }
    ContentItem* getRowItem (int index) const      { return rows[index] != nullptr ? rows[index]->item : nullptr; }
    juce::TextButton* getRowButton (int index) const;
    int getRowIndex (const ContentItem* item) const;
    int getRowsPerColumn() const noexcept          { return rowsPerColumn; }

    /** The order of the rows: natural name order, then the exact text, so equal names keep one order. */
    static bool comesBefore (const ContentItem* a, const ContentItem* b);

    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void alertWindowResult (Zor::AlertWindow*, int code) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** Moves the selection by rows or by whole columns; the first row when nothing is selected. */
    bool moveSelection (int step, bool shift, bool byColumn);
    void addRow (ContentItem* item);
    void sortRows();
    void layoutRows();
    void scrollToSelectedRow();
    void setRowOn (int index, bool on);
    int indexOfButton (const juce::Component* c) const;

    ContentBrowser& browser;
    Result::LF rowLook;
    juce::OwnedArray<Result> rows;
    ContentItem* selectedItem = nullptr;
    ContentItem* renamingItem = nullptr;
    int selectedCount = 0;
    int anchorIndex = -1, rangeEndIndex = -1;
    int rowsPerColumn = 0, columnWidth = 0;
    bool multipleSelection = false;
    juce::DrawableButton expandButton { "Expand / Collapse", juce::DrawableButton::ImageFitted };
    HeaderComponent header { "RESULTS", &expandButton };
    juce::Viewport viewport;
    juce::Component content;
    TypingField renameEditor;
    std::unique_ptr<Zor::AlertWindow> renameWarning;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentResults)
};
