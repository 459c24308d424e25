#pragma once

#include "widgets/ComponentRow.h"
#include "widgets/WindowComponent.h"

namespace Zor
{
/** An in-editor question: a message, a row of buttons each standing for a result code, an escape
    and a default button, and a caller that receives the chosen code.

    The code reaches the caller asynchronously, after the click has been handled, so a caller may
    delete the alert in its callback. The alert never deletes itself; its creator owns it.
*/
class AlertWindow : public WindowComponent,
                    public juce::AsyncUpdater
{
public:
    /** The result codes shared by every alert; each has a default button label. */
    enum ResultCode
    {
        cancelCode = 0,
        noCode = 1,
        yesCode = 2,
        okCode = 3,
        overwriteCode = 4,
        saveAsCode = 5,
        discardCode = 6,
        replaceCode = 7,
        skipCode = 8,
        replaceAllCode = 9,
        skipAllCode = 10,
        renameCode = 11
    };

    /** Receives the code an alert was answered with (0 when it was closed). */
    struct Caller
    {
        virtual ~Caller() = default;
        virtual void alertWindowResult (AlertWindow* alert, int code) = 0;
    };

    AlertWindow (Caller* caller, const juce::String& title, const juce::String& message);
    ~AlertWindow() override;

    /** The default button label of a result code; empty for unknown codes. */
    static juce::String getLabelForCode (int code);

    /** Creates an alert with one button per code (in order, up to the first negative value), puts it in
        the parent (or the caller itself when that is a component) and shows it. The creator owns it. */
    static std::unique_ptr<AlertWindow> show (Caller* caller, const juce::String& title, const juce::String& message,
                                              std::initializer_list<int> codes, int escapeCode, int defaultCode,
                                              juce::Component* parent = nullptr);

    /** An alert with an OK button. */
    static std::unique_ptr<AlertWindow> showOk (Caller*, const juce::String& title, const juce::String& message,
                                                juce::Component* parent = nullptr);

    /** An alert with Yes and No; No is the escape, Yes the default. */
    static std::unique_ptr<AlertWindow> showYesNo (Caller*, const juce::String& title, const juce::String& message,
                                                   juce::Component* parent = nullptr);

    /** Shows an alert already built in the given parent. With no parent there is nowhere to ask the
        question, so the caller is answered with code 0 rather than left waiting. */
    void showIn (juce::Component* parent);

    void setMessage (const juce::String& message);
    juce::String getMessage() const { return messageLabel.getText(); }

    /** Adds a button for a code; an empty text takes the code's label. */
    juce::TextButton* addButton (int code, bool isEscape, bool isDefault, const juce::String& text = {});

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }
    int getButtonCode (int index) const noexcept { return codes[index]; }
    juce::TextButton* getDefaultButton() const noexcept { return defaultButton; }
    juce::TextButton* getEscapeButton() const noexcept { return escapeButton; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    ComponentRow& getButtonRow() noexcept { return buttonRow; }
    Caller* getCaller() const noexcept { return caller; }

    virtual void showWindow();
    virtual void fitToMessage();
    /** Hides the alert and answers the caller with the code of the button at that index (0 when invalid). */
    virtual void finish (int buttonIndex);
    virtual void focusDefaultButton();

    /** Answers the caller without hiding. */
    void notifyCaller (int code);

    /** Closes an open alert as its close button does: hidden, and the caller answered 0. */
    void dismiss();

    /** Keeps the shown alert off an area (in relativeTo's coordinates), such as the rows it asks
        about: centred when that leaves the area visible, else above, below or beside it, as long
        as it stays inside the desktop area. */
    void keepClearOf (juce::Rectangle<int> area, juce::Component* relativeTo);
    void updatePosition() override;

    bool dimsBackground() const override { return true; }
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void buttonClicked (juce::Button*) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void parentHierarchyChanged() override;
    void handleAsyncUpdate() override;

    /** Tab order of an alert: round its buttons. */
    class FocusTraverser : public juce::ComponentTraverser
    {
    public:
        explicit FocusTraverser (AlertWindow& alertToUse) : alert (alertToUse) {}

        juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
        juce::Component* getNextComponent (juce::Component* current) override;
        juce::Component* getPreviousComponent (juce::Component* current) override;
        std::vector<juce::Component*> getAllComponents (juce::Component*) override;

    private:
        AlertWindow& alert;
    };

protected:
    /** The part of the content area above the button row and its gap. */
    juce::Rectangle<int> getMessageArea() const;

    /** Puts the button row at the bottom right of the content area. */
    void placeButtonRow();

    /** Refits the buttons to their texts in the current look-and-feel. */
    void fitButtons();

private:
    ComponentRow buttonRow;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> codes;
    juce::Label messageLabel;
    Caller* caller = nullptr;
    juce::TextButton* defaultButton = nullptr;
    juce::TextButton* escapeButton = nullptr;
    juce::Rectangle<int> areaToKeepClear;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AlertWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindow)
};
}
