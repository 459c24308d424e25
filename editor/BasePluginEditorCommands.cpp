// The skin's commands and mouse gestures, the status bar's messages and the preset-change warning.

#include "editor/BasePluginEditor.h"

#include "core/binding/ParameterController.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StringParameter.h"
#include "core/pluginbase/BasePlugin.h"
#include "editor/PresetChangedAlert.h"
#include "editor/PresetSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/StatusBar.h"


//==============================================================================
void BasePluginEditor::showStatusMessage (const juce::String& text)
{
    if (statusBar != nullptr)
        statusBar->showTemporaryMessage (text, skinMessagePriority, true);
}

void BasePluginEditor::showParameterInStatusBar (Parameter* parameter, int priority)
{
    if (parameter == nullptr || statusBar == nullptr)
        return;

    const auto name = processor.getParameterName (parameter->getIndex());
    shownParameterIndex = parameter->getIndex();

    // The marker is in the stored value text; what is shown is the text the controls show.
    if (parameter->getValueStringWithUnit() == "@")
    {
        statusBar->showTemporaryMessage (name, priority, false);
        return;
    }

    const auto text = parameter->getText();

    if (text.isNotEmpty())
        statusBar->showTemporaryMessage (name + ": " + text, priority, false);
}

void BasePluginEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press on the build information label hides it and lays the editor out again, so the rest
    // of the layout follows the change; the press goes no further.
    if (e.eventComponent == &buildInfoLabel)
    {
        buildInfoLabel.setVisible (false);
        layout();
        return;
    }

    // Only the field itself: while a name is typed, presses in its editing field place the caret.
    auto* nameDisplay = presetNameDisplay.getComponent();
    // Pressing the preset name display acts as the browse command: it opens the browser, or closes
    // it when it is open outside save-as mode.
    if (nameDisplay != nullptr && e.eventComponent == nameDisplay)
    {
        // The field's own press may have begun an edit; opening or closing the browser takes the
        // keyboard focus, and a name being typed must keep it.
        const bool editing = nameDisplay->isBeingEdited();
        // The browser's opening or closing takes the keyboard focus. So if the press had already
        // begun a name edit, the edit is reopened afterwards, and the typed name keeps the keys.
        handleEvent (nullptr, browsePresetsEvent);
        if (editing && presetNameDisplay != nullptr && ! presetNameDisplay->isBeingEdited())
            presetNameDisplay->showEditor();
        return;
    }

    // The gestures below apply only to components inside the skin panel. Presses on the status
    // bar, the generic controls or pop-ups stop here.
    if (skinPanel == nullptr || ! skinPanel->isParentOf (e.eventComponent))
        return;

    // Shift with the left button restores the parameter whatever the control's reset flag says,
    // while a double-click (mouseDoubleClick) respects that flag.
    if (e.mods.isLeftButtonDown() && e.mods.isShiftDown())
    {
        restoreParameter (e, true);
        return;
    }

    if (! e.mods.isRightButtonDown())
        return;

    // The control may be the clicked component or hold it (a display's cell, a picture's part).
    Parameter* parameter = nullptr;
    juce::Component* control = e.eventComponent;

    // Walks up from the clicked component to the skin panel. The first ancestor bound to a
    // parameter wins: a GUIController's parameter, else a ParameterController's first one. That
    // ancestor becomes the pop-up's anchor.
    for (; control != nullptr && control != skinPanel.get(); control = control->getParentComponent())
    {
        if (auto* controller = dynamic_cast<GUIController*> (control))
            parameter = controller->getParameter();
        else if (auto* bound = dynamic_cast<ParameterController*> (control))
            parameter = bound->getParameter (0);

        if (parameter != nullptr)
            break;
    }

    // String parameters never get the information pop-up.
    if (parameter == nullptr || dynamic_cast<StringParameter*> (parameter) != nullptr)
        return;

    // A right-click on the parameter whose pop-up is already the floating one leaves it as it is
    // instead of opening it again.
    if (parameterInfo != nullptr && parameterInfo->getShownParameter() == parameter && getFloatingComponent() == parameterInfo.get())
        return;

    showParameterInfo (parameter, control);
}

void BasePluginEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (skinPanel != nullptr && e.mods.isLeftButtonDown() && skinPanel->isParentOf (e.eventComponent))
        restoreParameter (e, false);
}

void BasePluginEditor::restoreParameter (const juce::MouseEvent& e, bool forced)
{
    // Only the clicked component itself is checked here, unlike the right-click walk, so a press
    // on a part inside a control restores nothing.
    auto* controller = dynamic_cast<GUIController*> (e.eventComponent);
    if (controller == nullptr || ! (forced || controller->getParamReset()))
        return;

    auto* parameter = controller->getParameter();
    if (parameter == nullptr)
        return;

    const int index = parameter->getIndex();
    processor.restoreParameterFromCurrentPreset (index);
    parameterRestored (index);
    // The value is shown only while no ParameterInfo exists, as showParameterInStatusBarByIndex
    // checks.
    showParameterInStatusBarByIndex (index);
}

void BasePluginEditor::browserOpened (ContentBrowser* browser)
{
    if (browser == nullptr || browser != contentBrowser.get())
        return;

    // Cleared first, so no parameter from an earlier opening survives in the snapshot.
    browserSnapshot.clearParameters();
    processor.storeSettingsInPreset (&browserSnapshot, 0);
}

void BasePluginEditor::browserClosed (ContentBrowser* browser, int previousMode, bool accepted)
{
    if (browser == nullptr || browser != contentBrowser.get())
        return;

    // Only a cancelled browse reloads the snapshot; an accepted browse keeps what was auditioned.
    if (previousMode == ContentBrowser::browseMode && ! accepted)
    {
        // Undo what was auditioned while browsing.
        processor.loadPreset (&browserSnapshot, 0, true);
        browserSnapshot.clearParameters();
    }
    else if (previousMode == ContentBrowser::saveAsMode && browserShownBeforeSaveAs)
    {
        // Leaving save-as mode brings the browser back through the browse command when it was
        // visible before the save started.
        handleEvent (nullptr, browsePresetsEvent);
    }
}

//==============================================================================
void BasePluginEditor::showParameterInStatusBarByIndex (int index)
{
    // While a ParameterInfo object exists, the status bar shows no parameter values.
    if (parameterInfo == nullptr)
        if (auto* parameter = processor.getParameterManager().getParameter (index))
            showParameterInStatusBar (parameter, parameterMessagePriority);
}

void BasePluginEditor::controllerValueChanged (GUIController* controller)
{
    auto* parameter = controller != nullptr ? controller->getParameter() : nullptr;
    if (parameter == nullptr)
        return;

    const auto diagnostic = processor.getDiagnosticString();
    // When the preset name parameter holds exactly that word and the diagnostic string is not "0",
    // the status bar shows the diagnostic instead of the value.
    if (parameter->getIndex() == getPresetNameParameterIndex() && diagnostic != "0"
        && parameter->getValueString() == "vandrix")
    {
        statusBar->showTemporaryMessage ("vandrix: " + diagnostic, skinMessagePriority, false);
        return;
    }

    if (parameterInfo == nullptr)
        showParameterInStatusBar (parameter, parameterMessagePriority);
}

void BasePluginEditor::controllerEventFired (GUIController* controller, int uid)
{
    handleEvent (controller, uid);
}

void BasePluginEditor::parameterChanged (Parameter* parameter)
{
    if (parameter == nullptr)
        return;

    const int index = parameter->getIndex();
    // The preset name parameter changes when another preset arrives. For example, a message still
    // showing a cutoff value from the previous preset is cleared, unless the message shown is
    // about the name parameter itself.
    if (index == processor.getPresetNameParameterIndex (0))
    {
        if (contentBrowser != nullptr)
            contentBrowser->selectLoadedItem();

        // Another preset: a value shown from the one before no longer holds.
        if (statusBar != nullptr && statusBar->getPriority() == parameterMessagePriority && shownParameterIndex != index)
            statusBar->clearMessage (parameterMessagePriority);
    }

    // Changes to the default qualities are written to the user settings at once, so other
    // instances can read them.
    if (index == BasePlugin::defaultRealtimeQualityIndex || index == BasePlugin::defaultOfflineQualityIndex)
        processor.writeUserSettings();

    // A preset setting here means a non-automatable parameter inside the preset ranges. Hosts are
    // told only that parameter info changed.
    const bool presetSetting = ! parameter->isAutomatable() && processor.isInPresetRanges (index, 0);

    // Only the display: a claimed latency change would have the host's wrapper rewrite the latency
    // here while the host may be switching the plug-in on; the plug-in object reports a real one.
    if (presetSetting || index == BasePlugin::realtimeQualityIndex || index == BasePlugin::offlineQualityIndex)
        if (auto* host = processor.getOwningProcessor())
            host->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

bool BasePluginEditor::wantsPresetChangeWarning()
{
    if (! processor.isPresetModified (0))
        return false;

    // Re-reads the shared choices first, so a warning switched off in another instance is
    // honoured. Without a presets page the warning always applies.
    takeSharedChoices();
    return presetsPage == nullptr || presetsPage->isWarningOn();
}

void BasePluginEditor::handleEvent (GUIController* controller, int uid)
{
    if (uid == optionsEvent)
    {
        // The pages are refreshed from the settings file before the window shows them.
        takeSharedChoices();
        optionsWindow->show();
        statusBar->clearMessage (-1);
        return;
    }

    if (uid == aboutEvent)
    {
        showAboutWindow();
        return;
    }

    // The MIDI learn toggle is swallowed here and never reaches the plug-in object.
    if (uid == toggleMidiLearnEvent)
        return;

    // With no presets or no browser, every remaining event, preset commands included, goes to the
    // plug-in object.
    if (! processor.hasPresets() || contentBrowser == nullptr)
    {
        forwardEvent (controller, uid);
        return;
    }

    auto& browser = *contentBrowser;

    switch (uid)
    {
        case selectNextPresetEvent:
        case selectPreviousPresetEvent:
        {
            const bool next = uid == selectNextPresetEvent;
            if (wantsPresetChangeWarning())
                askPresetChange (next);
            else
                browser.selectItemNextToLoaded (next);
            return;
        }

        case browsePresetsEvent:
            // In save-as mode the browse command returns to browsing instead of closing; otherwise
            // it toggles the browser.
            if (browser.getMode() == ContentBrowser::saveAsMode)
                browser.open();
            else if (browser.isVisible())
                browser.close (true);
            else
                browser.open();
            return;

        case savePresetEvent:
            if (browser.getMode() != ContentBrowser::saveAsMode)
            {
                // Remembered so that browserClosed can reopen the browser after the save. A second
                // save command while already in save-as mode changes nothing.
                browserShownBeforeSaveAs = browser.isVisible();
                browser.enterSaveAsMode();
            }
            return;

        case restoreDefaultPresetEvent:
            // The selection is dropped, so no browser item stays marked for a preset that is no
            // longer loaded.
            browser.getResults().clearSelection();
            processor.restoreDefaultPreset (0);
            return;

        case restoreCurrentPresetEvent:
            processor.restoreCurrentPreset (0);
            return;

        default:
            forwardEvent (controller, uid);
            return;
    }
}

void BasePluginEditor::forwardEvent (GUIController* controller, int uid)
{
    // The plug-in object runs the event first, so the status bar then shows the parameter's new
    // value.
    processor.handleEvent (uid);

    if (controller != nullptr && parameterInfo == nullptr)
        if (auto* parameter = controller->getParameter())
            showParameterInStatusBar (parameter, parameterMessagePriority);
}

void BasePluginEditor::askPresetChange (bool next)
{
    previousPresetChangeIsNext = next;
    // The earlier alert may be the one whose callback is running, so it is retired and deleted
    // from the message loop rather than destroyed here.
    retire (std::move (presetChangedAlert));
    presetChangedAlert = std::make_unique<PresetChangedAlert> (*this, nullptr);
    presetChangedAlert->sendLookAndFeelChange();
}

void BasePluginEditor::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    // Results from other alerts are ignored. Codes other than yes and no, such as cancel, leave
    // the preset as it is.
    if (alert == nullptr || alert != presetChangedAlert.get())
        return;

    if (code == Zor::AlertWindow::yesCode)
    {
        // Once saved, the move the user asked for goes on; a cancelled save stays.
        if (contentBrowser != nullptr)
            contentBrowser->loadAfterSaving (contentBrowser->getItemNextToLoaded (previousPresetChangeIsNext));
        handleEvent (nullptr, savePresetEvent);
    }
    else if (code == Zor::AlertWindow::noCode)
    {
        if (presetsPage != nullptr)
        {
            // Ticking "don't show again" switches the warning box off, and the choice is written
            // to the settings at once.
            presetsPage->getWarningBox().setChecked (! presetChangedAlert->isDontShowAgainTicked(), juce::dontSendNotification);
            processor.writeUserSettings();
        }

        // Clearing the modified flag makes the repeated command pass wantsPresetChangeWarning. For
        // example, "no" on a next request resends selectNextPresetEvent, and the browser then
        // moves straight to the next item.
        processor.resetPresetModified (0);
        handleEvent (nullptr, previousPresetChangeIsNext ? selectNextPresetEvent : selectPreviousPresetEvent);
    }
}

