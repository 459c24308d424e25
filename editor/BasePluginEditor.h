#pragma once

#include "browser/ContentBrowser.h"
#include "core/binding/GUIController.h"
#include "core/content/Preset.h"
#include "core/parameters/Parameter.h"
#include "core/pluginbase/PluginEditorInterface.h"
#include "editor/AboutWindow.h"
#include "editor/GUISettingsComponent.h"
#include "editor/ParameterInfo.h"
#include "editor/SkinChoice.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/displays/TextInput.h"
#include "widgets/AlertWindow.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/FloatingComponentOwner.h"
#include "widgets/FocusKeeper.h"
#include "widgets/ModalComponent.h"

class BasePlugin;
class DefaultSettingsComponent;
class MidiSettingsComponent;
class OptionsWindow;
class PresetChangedAlert;
class PresetSettingsComponent;
class StatusBar;

/** The editor component the plug-in object creates once and keeps for its whole life; the
    host's editor windows wrap it (`AudioProcessorEditorWrapper`) and come and go around it.

    It owns everything around the skin: the status bar, the options window "Default Settings"
    with its pages, the preset browser, the about box, the tooltip window and the floating
    pop-ups (one at a time). It runs the skin's commands and mouse gestures, and asks before a
    changed preset is left for the next or previous one. It finds the skins in the "Skins"
    folder, loads the chosen one when first shown and takes its size, and keeps the user's skin
    choice in the user settings and in the host state.

    Message thread only.
*/
class BasePluginEditor : public PluginEditorInterface,
                         public juce::AsyncUpdater,
                         public Parameter::Listener,
                         public GUIController::Listener,
                         public ModalComponent::Desktop,
                         public juce::Timer,
                         public Zor::AlertWindow::Caller,
                         public GUISettingsComponent::Listener,
                         public ContentBrowser::Listener,
                         public ParameterInfo::Listener,
                         public FloatingComponentOwner,
                         public FloatingComponentHost,
                         public AboutWindow::Listener
{
public:
    /** Size of the area above the status bar when no skin gives one. */
    static constexpr int defaultWidth = 800;
    static constexpr int defaultContentHeight = 600;
    /** The priority of skin and diagnostic messages, and of parameter values. */
    static constexpr int skinMessagePriority = 0;
    static constexpr int parameterMessagePriority = 6;
    /** How long the MIDI lamp stays lit after a controller. */
    static constexpr int midiActivityMs = 175;

    BasePluginEditor (BasePlugin& processor, bool skinsSelectable);
    ~BasePluginEditor() override;

    /** The plug-in object's editor, or null while it has none; every editor it makes is one of these. */
    static BasePluginEditor* of (const BasePlugin& plugin);

    void startRefreshing (int intervalMs) override { startTimer (intervalMs); }
    void stopRefreshing() override { stopTimer(); }

    //==============================================================================
    // Start-up, driven by the plug-in object

    /** Builds the pages, reads the editor's global settings and chooses and requests the skin. */
    void initialise() override;
    /** Hook, called by the plug-in object after `initialise`. */
    void editorCreated() override {}
    /** Adds the debug panel: twelve knobs on the debug parameters and twelve buttons that fire
        the debug events (debug mode only). */
    void createDebugPanel() override;
    /** Hook, the last step of `initialise`. */
    virtual void editorInitialised() {}
    /** Called each time a host editor window wraps this component; the first call applies the
        skin that is waiting, a later one the skin chosen in the options since the last, here or
        in another instance (the settings are read again). Until a skin is chosen or asked for,
        each call takes the largest skin the display holds. */
    virtual void editorShown();
    /** Called when a host shows its window again after hiding it without closing the editor: a
        skin chosen in the options since, here or in another instance, applies now, as at an
        opening, and what had the keys gets them back. */
    void editorReshown();
    /** Called when a host editor window closes around this component: every file chooser and
        alert still open ends as its Cancel would, the other windows, the menus and the open
        pop-up close (the browser stays as it is), so none waits for the next window. */
    virtual void editorHidden();
    /** From the 25 ms timer with the editor's visibility: the MIDI activity lamp. */
    virtual void periodicUpdate (bool visible);

    //==============================================================================
    // Size and layout

    /** Sizes the editor to the content area plus the status bar, and the host's frame with it. */
    void setEditorSize (int width, int contentHeight);
    /** The height of the area above the status bar. */
    int getContentHeight() const;
    virtual bool isStatusBarShown() const { return true; }
    virtual int getPresetNameParameterIndex() const { return -1; }
    juce::Rectangle<int> getDesktopArea() override;

    /** The first child named so (exactly), searched depth-first through the children when
        `recursive`; null when none. */
    juce::Component* findControl (const juce::String& name, bool recursive) const;
    /** The recursive search, typed; null when the hit is of another type. */
    TextInput* findTextInput (const juce::String& name) const;
    GFXAnimation* findAnimation (const juce::String& name) const;
    /** The skin's "PresetNameDisplay" and "MIDIActivity" controls, or null. */
    TextInput* getPresetNameDisplay() const noexcept { return presetNameDisplay.getComponent(); }
    GFXAnimation* getMidiActivityControl() const noexcept { return midiActivityControl.getComponent(); }

    //==============================================================================
    // Skins and the editor's state elements

    /** Asks for a skin by name (case ignored); it is applied at the first show or at once after
        it. True when it is already the current skin. A name that is no installed skin changes
        nothing and says so in the status bar. */
    bool loadSkin (const juce::String& name);
    /** Builds and shows the skin now; a skin that fails to build leaves the previous one. */
    void applySkin (const juce::String& name);
    /** Hook: a skin was applied. */
    virtual void skinApplied() {}
    /** Whether the editor shows a plain control per host parameter when no skin loads. */
    virtual bool wantsGenericControls() const { return false; }
    /** Columns the generic grid leaves free after a parameter's control. */
    virtual int getGridColumnSkip (int /*parameterIndex*/) const { return 0; }
    /** Whether the generic grid starts a new row after a parameter. */
    virtual bool isGridRowBreak (int /*parameterIndex*/) const { return false; }

    const juce::String& getCurrentSkinName() const noexcept { return skinChoice.getCurrent(); }
    const juce::String& getStoredSkinName() const noexcept { return skinChoice.getStored(); }
    const juce::String& getRequestedSkinName() const noexcept { return skinChoice.getRequested(); }
    const SkinChoice& getSkinChoice() const noexcept { return skinChoice; }
    const juce::File& getSkinsFolder() const noexcept { return skinsFolder; }
    int getSkinSourceKind() const noexcept { return skinSourceKind; }
    /** The skin archives found in the skins folder at start-up. */
    const juce::Array<juce::File>& getSkinFiles() const noexcept { return skinFiles; }
    /** The installed skin of that name (case ignored), or a non-existent file. */
    juce::File findSkinFile (const juce::String& name) const;
    bool areSkinsSelectable() const noexcept { return skinsSelectable; }

    /** A skin's main panel, or null when it fails to build (then skinLoadProblem may say why). */
    virtual std::unique_ptr<juce::Component> createSkinPanel (const juce::String& name);
    /** A skin's preview picture ("Thumbnail.png", else "Background.png"), or a null image. */
    virtual juce::Image loadSkinPicture (const juce::String& name);

    /** The tag of the editor's elements in the user settings and in the host state. */
    juce::String getEditorElementName() const override { return "Editor"; }
    virtual bool isEditorElement (const juce::XmlElement& element) const;
    /** The editor's global choices, kept in the user settings. */
    std::unique_ptr<juce::XmlElement> createGlobalSettingsElement() override;
    bool loadGlobalSettingsElement (const juce::XmlElement& element) override;
    /** Takes the choices every instance shares as the settings file holds them now (another
        instance may have changed them), into the pages too; before they are used or shown. */
    void takeSharedChoices();
    /** The editor's choices for this instance, kept in the host state. */
    std::unique_ptr<juce::XmlElement> createStateElement() override;
    /** Message thread only. */
    bool loadStateElement (const juce::XmlElement& element) override;
    /** Shown in the status bar. */
    void settingsNotSaved (const juce::String& message) override { showStatusMessage (message); }

    virtual GUISettingsComponent* createGUISettingsComponent();
    void skinSelected (GUISettingsComponent*) override;

    //==============================================================================
    // Floating pop-ups

    /** Open a pop-up through the editor among `origin`'s parents; false when there is none. */
    static bool showFloatingComponent (juce::Component* origin, juce::Component* floating, juce::Point<int> position,
                                       juce::Component* relativeTo, FloatingComponentOwner* owner);
    static bool hideFloatingComponent (juce::Component* origin, juce::Component* floating);

    bool showFloating (juce::Component* floating, juce::Point<int> position, juce::Component* relativeTo,
                       FloatingComponentOwner* owner) override;
    bool hideFloating (juce::Component* floating) override;
    /** 80 percent of the editor's width and of its content height. */
    virtual void getFloatingComponentMaxSize (int& width, int& height) const;
    juce::Component* getFloatingComponent() const noexcept { return floatingComponent.getComponent(); }
    void floatingComponentClosed (juce::Component* floating, juce::Component* clicked) override;

    /** Opens the parameter information pop-up for the parameter, anchored at the control. */
    void showParameterInfo (Parameter* parameter, juce::Component* control);
    ParameterInfo* getParameterInfo() const noexcept { return parameterInfo.get(); }
    void parameterInfoResized (ParameterInfo*) override;
    void parameterInfoClosed (ParameterInfo*) override;

    //==============================================================================
    // The preset browser and the about box

    /** Makes the "Presets" browser over the plug-in's factory and user presets, hidden. */
    void createContentBrowser();
    ContentBrowser* getContentBrowser() const noexcept { return contentBrowser.get(); }
    /** The settings taken when the browser opened; loaded back when it is cancelled. */
    const Preset& getBrowserSnapshot() const noexcept { return browserSnapshot; }
    void browserOpened (ContentBrowser*) override;
    void browserClosed (ContentBrowser*, int previousMode, bool accepted) override;
    void browserEditModeChanged (ContentBrowser*, bool) override {}

    /** Opens the about box over the editor, replacing one that is open. */
    void showAboutWindow();
    virtual AboutWindow* createAboutWindow();
    AboutWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }
    void aboutWindowClosed (AboutWindow*) override;

    //==============================================================================
    // Commands, gestures and the preset-change warning

    /** Runs an event fired by a skin control (null when the editor fires it itself): the
        editor's own events, every other uid goes to the plug-in object. */
    void handleEvent (GUIController* controller, int uid);
    /** Asks whether to save a modified preset before moving to the next or previous one. */
    void askPresetChange (bool next);
    PresetChangedAlert* getPresetChangedAlert() const noexcept { return presetChangedAlert.get(); }
    /** Sets the parameter of the clicked control back to its value in the stored current preset;
        unless forced, only for controls whose skin allows it. */
    void restoreParameter (const juce::MouseEvent&, bool forced);
    /** Hook: a parameter was restored by a mouse gesture. */
    virtual void parameterRestored (int /*parameterIndex*/) {}

    //==============================================================================
    // Parts

    BasePlugin& getProcessor() const noexcept { return processor; }
    bool hasBeenShown() const noexcept { return skinChoice.hasBeenShown(); }
    StatusBar* getStatusBar() const noexcept { return statusBar.get(); }
    OptionsWindow* getOptionsWindow() const noexcept { return optionsWindow.get(); }
    DefaultSettingsComponent* getProcessingQualityPage() const noexcept { return processingQualityPage.get(); }
    PresetSettingsComponent* getPresetsPage() const noexcept { return presetsPage.get(); }
    MidiSettingsComponent* getMidiPage() const noexcept { return midiPage.get(); }
    GUISettingsComponent* getUserInterfacePage() const noexcept { return userInterfacePage.get(); }
    juce::Component* getSkinPanel() const noexcept { return skinPanel.get(); }
    juce::Component* getDebugPanel() const noexcept { return debugPanel.get(); }
    const juce::OwnedArray<juce::Component>& getGenericControls() const noexcept { return genericControls; }
    DefaultLookAndFeel& getEditorLookAndFeel() noexcept { return lookAndFeel; }
    const juce::Image& getMakerLogo() const noexcept { return makerLogo; }
    const juce::Image& getPluginLogo() const noexcept { return pluginLogo; }

    /** A temporary message at the skin priority. */
    void showStatusMessage (const juce::String& text);
    /** The parameter's name and value as a temporary message. */
    void showParameterInStatusBar (Parameter* parameter, int priority);
    /** The same for the parameter of an index, unless the parameter information is open. */
    void showParameterInStatusBarByIndex (int index);

    //==============================================================================
    void parameterChanged (Parameter*) override;
    void controllerValueChanged (GUIController*) override;
    void controllerEventFired (GUIController*, int uid) override;
    void alertWindowResult (Zor::AlertWindow*, int code) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void visibilityChanged() override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    /** Closes the open pop-up when a press lands outside it; armed by the release of the press
        that opened it, so that press does not close it at once. */
    class FloatingComponentHider : public juce::MouseListener
    {
    public:
        explicit FloatingComponentHider (BasePluginEditor& e) : editor (e) {}
        void mouseUp (const juce::MouseEvent&) override { armed = true; }
        void mouseDown (const juce::MouseEvent&) override;

        bool armed = false;

    private:
        BasePluginEditor& editor;
    };

    void scanSkins();
    /** loadSkin, for a skin that follows the display when `forDisplay`. */
    bool requestSkin (const juce::String& name, bool forDisplay);
    /** What an opening does with the skin: the choice waiting, the display's, or the first. */
    void showChosenSkin();
    /** The installed skin to show when the one asked for first cannot be built: the display's,
        else the first by name that was not refused yet; empty when none is left. */
    juce::String findFallbackSkin();
    /** Why a stored skin is not among the installed ones when an entry of its name is there (a
        folder, say); empty otherwise. */
    juce::String describeUnlistedSkin (const juce::String& storedName) const;
    /** The largest skin the main display holds as things stand now. */
    juce::String skinForDisplay();
    void createGenericControls();
    /** A control made by the skin's factory from an element, as a skin would describe it; null
        when this build has no control of that kind. */
    std::unique_ptr<juce::Component> makeControl (const juce::XmlElement& element);
    void closeFloating (juce::Component* floating, juce::Component* clicked);
    void clampInside (juce::Component& c) const;
    void layout();
    void addPage (const juce::String& title, juce::Component* page);
    /** Whether leaving the current preset should ask first. */
    bool wantsPresetChangeWarning();
    void forwardEvent (GUIController* controller, int uid);
    /** Takes a pop-up off the editor now and deletes it from the message loop. */
    void retire (std::unique_ptr<juce::Component> popup);

    BasePlugin& processor;
    // Before every child, so it outlives the focus changes their teardown makes.
    FocusKeeper focusKeeper { *this };
    juce::File skinsFolder;
    int skinSourceKind = 0;
    juce::String skinLoadProblem;   // why the last createSkinPanel gave nothing, when it knows
    bool factoryPackageProblemTold = false;
    juce::Array<juce::File> skinFiles;
    juce::Component::SafePointer<GFXAnimation> midiActivityControl;
    juce::Image makerLogo, pluginLogo;
    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<StatusBar> statusBar;
    int contentHeight = defaultContentHeight;
    juce::Component::SafePointer<TextInput> presetNameDisplay;
    juce::Label buildInfoLabel;
    SkinChoice skinChoice;
    // The skins that failed to build while nothing was shown yet.
    juce::StringArray refusedSkins;
    // Why the skin shown is not the one asked for, said once it is shown.
    juce::String skinNotice;
    bool skinsSelectable;
    std::unique_ptr<juce::Component> skinPanel;
    juce::OwnedArray<juce::Component> genericControls;
    std::unique_ptr<juce::Component> debugPanel;
    juce::OwnedArray<juce::Component> debugControls;
    std::unique_ptr<ParameterInfo> parameterInfo;
    juce::Component::SafePointer<juce::Component> parameterInfoControl;
    bool parameterInfoExpanded = false;
    FloatingComponentHider floatingHider { *this };
    juce::Component::SafePointer<juce::Component> floatingComponent;
    FloatingComponentOwner* floatingOwner = nullptr;
    bool listeningForFloating = false;
    std::unique_ptr<ContentBrowser> contentBrowser;
    Preset browserSnapshot;
    bool browserShownBeforeSaveAs = false;
    std::unique_ptr<AboutWindow> aboutWindow;
    std::unique_ptr<PresetChangedAlert> presetChangedAlert;
    // Pop-ups closed from inside their own callbacks, deleted once the callback has returned.
    juce::OwnedArray<juce::Component> retiredPopups;
    bool previousPresetChangeIsNext = true;
    // The parameter whose value the status bar was last asked to show.
    int shownParameterIndex = -1;

    // Pages before the window that shows them, so the window goes first.
    std::unique_ptr<DefaultSettingsComponent> processingQualityPage;
    std::unique_ptr<PresetSettingsComponent> presetsPage;
    std::unique_ptr<MidiSettingsComponent> midiPage;
    std::unique_ptr<GUISettingsComponent> userInterfacePage;
    std::unique_ptr<OptionsWindow> optionsWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditor)
};
