#pragma once

#include "widgets/InputTextWindow.h"

namespace Zor
{
/** Asks what to do about a name that already exists: replace, skip (each once or for all),
    cancel, or rename, which asks for a new name in a second window. */
class ReplaceAlertWindow : public AlertWindow,
                           public AlertWindow::Caller
{
public:
    ReplaceAlertWindow (AlertWindow::Caller* caller, const juce::String& title, const juce::String& itemName,
                        const juce::String& proposedNewName);
    ~ReplaceAlertWindow() override;

    /** Creates and shows the alert in the parent (or the caller when that is a component). */
    static std::unique_ptr<ReplaceAlertWindow> show (AlertWindow::Caller* caller, const juce::String& title,
                                                     const juce::String& itemName,
                                                     const juce::String& proposedNewName,
                                                     juce::Component* parent = nullptr);

    /** The name the user chose; valid after the caller received the rename code. */
    const juce::String& getNewName() const noexcept { return newName; }

    InputTextWindow* getRenameWindow() const noexcept { return renameWindow.get(); }

    void finish (int buttonIndex) override;
    void alertWindowResult (AlertWindow* alert, int code) override;

private:
    juce::String newName;
    std::unique_ptr<InputTextWindow> renameWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplaceAlertWindow)
};
}
