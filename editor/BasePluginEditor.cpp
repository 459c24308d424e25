#include "editor/BasePluginEditor.h"

#include "core/binding/ParameterController.h"
#include "core/content/SettingsMerge.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StringParameter.h"
#include "core/platform/BundleResources.h"
#include "core/platform/UntrustedXml.h"
#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "editor/DefaultSettingsComponent.h"
#include "editor/MidiSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetChangedAlert.h"
#include "editor/PresetSettingsComponent.h"
#include "editor/StatusBar.h"
#include "widgets/FileChooserWindow.h"
#include "widgets/PopupMenuEx.h"
#include "widgets/TypingField.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinLimits.h"
#include "skin/archive/SkinSource.h"
#include "skin/displays/TextInput.h"

namespace
{
const juce::String skinFileExtension (".zorskin");
}

BasePluginEditor::BasePluginEditor (BasePlugin& owner, bool canSelectSkins)
    : processor (owner),
      makerLogo (getBundleResourceImage ("ZorLogo.png")),
      pluginLogo (getBundleResourceImage ("PluginLogo.png")),
      skinsSelectable (canSelectSkins)
{
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 850);
    tooltipWindow->setOpaque (false);

    statusBar = std::make_unique<StatusBar> (processor);
    addAndMakeVisible (*statusBar);
    statusBar->setSize (defaultWidth, lookAndFeel.getStatusBarHeight());

    optionsWindow = std::make_unique<OptionsWindow>();
    optionsWindow->setTitle ("Default Settings");
    optionsWindow->setSize (560, 250);
    addChildComponent (*optionsWindow);

    processor.getParameterManager().addAsyncListenerToAll (this);

    setEditorSize (defaultWidth, defaultContentHeight);

    if (! skinsSelectable)
        applySkin ({});

    if (processor.getBranch() != "master")
    {
        const auto version = processor.getVersionString();
        const auto tag = processor.getBranch().contains ("release") && version.isNotEmpty() ? version : processor.getBranch();
        buildInfoLabel.setText (juce::StringArray { processor.getFormatName(), processor.getArchitecture(), tag,
                                                    processor.getBuildDate(), processor.getRevision() }
                                    .joinIntoString (" | "),
                                juce::dontSendNotification);
        buildInfoLabel.setJustificationType (juce::Justification::centredRight);
        buildInfoLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (buildInfoLabel, -1);
        buildInfoLabel.addMouseListener (this, false);
        layout();
    }
}

BasePluginEditor* BasePluginEditor::of (const BasePlugin& plugin)
{
    return dynamic_cast<BasePluginEditor*> (plugin.getEditor());
}

BasePluginEditor::~BasePluginEditor()
{
    stopTimer();
    cancelPendingUpdate();
    processor.getParameterManager().removeAsyncListenerFromAll (this);

    if (listeningForFloating)
        removeMouseListener (&floatingHider);

    optionsWindow.reset();
    aboutWindow.reset();
    floatingOwner = nullptr;
    parameterInfo.reset();
    skinPanel.reset();
    contentBrowser.reset();
    debugControls.clear();
    debugPanel.reset();
    statusBar.reset();
    tooltipWindow.reset();
    genericControls.clear();
    presetChangedAlert.reset();
    retiredPopups.clear();
    userInterfacePage.reset();
    midiPage.reset();
    presetsPage.reset();
    processingQualityPage.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void BasePluginEditor::addPage (const juce::String& title, juce::Component* page)
{
    optionsWindow->addPanel (title, page);
}

void BasePluginEditor::initialise()
{
    auto& manager = processor.getParameterManager();

    if (processor.getQualityParameter() != nullptr)
    {
        auto* realtime = dynamic_cast<EnumParameter*> (manager.getParameter (BasePlugin::defaultRealtimeQualityIndex));
        auto* offline = dynamic_cast<EnumParameter*> (manager.getParameter (BasePlugin::defaultOfflineQualityIndex));
        processingQualityPage = std::make_unique<DefaultSettingsComponent>();
        if (realtime != nullptr && offline != nullptr)
            processingQualityPage->setParameters (realtime, offline);
        addPage ("PROCESSING QUALITY", processingQualityPage.get());
    }

    presetsPage = std::make_unique<PresetSettingsComponent> (processor);
    addPage ("PRESETS", presetsPage.get());

    midiPage = std::make_unique<MidiSettingsComponent> (processor);
    addPage ("MIDI", midiPage.get());

    if (const auto settings = processor.readUserSettings())
        if (const auto* element = lastSettingsChild (*settings, getEditorElementName()))
            loadGlobalSettingsElement (*element);

    if (processor.hasPresets())
        createContentBrowser();

    scanSkins();

    if (skinPanel == nullptr && wantsGenericControls())
        createGenericControls();

    editorInitialised();
}

void BasePluginEditor::scanSkins()
{
    if (! skinsSelectable)
    {
        skinSourceKind = SkinSource::BundleResources;
        return;
    }

    skinsFolder = processor.getAppDataFolder().getChildFile ("Skins");
    skinFiles = skinsFolder.findChildFiles (juce::File::findFiles, false, "*" + skinFileExtension);
    skinFiles.sort();
    skinSourceKind = SkinSource::ArchiveFile;

    userInterfacePage.reset (createGUISettingsComponent());
    if (userInterfacePage != nullptr)
    {
        userInterfacePage->addListener (this);
        if (skinFiles.size() >= 2)
            addPage ("USER INTERFACE", userInterfacePage.get());
    }

    // A stored name is only a name: it must match an installed skin, and it resolves to that
    // skin's own spelling, so nothing from a settings file reaches the file system unchecked.
    const auto stored = findSkinFile (storedSkinName);
    storedSkinName = stored.existsAsFile() ? stored.getFileNameWithoutExtension() : juce::String();

    // Without a choice of the user's the skin follows the display, which a host's scan or an
    // offline render may not have: it is worked out again when the editor opens, never stored.
    const auto first = storedSkinName.isNotEmpty() ? storedSkinName : skinForDisplay();

    if (userInterfacePage != nullptr)
        userInterfacePage->selectSkin (first, false);

    if (first.isNotEmpty())
    {
        loadSkin (first);
        skinFollowsDisplay = storedSkinName.isEmpty();
    }
    else
        statusBar->showPermanentMessage ("Plugin skins not found in directory: '" + skinsFolder.getFullPathName()
                                             + "'. Please reinstall to repair.",
                                         skinMessagePriority, false);
}

//==============================================================================
std::unique_ptr<juce::Component> BasePluginEditor::makeControl (const juce::XmlElement& element)
{
    SkinSource source (&processor, SkinSource::BundleResources, {}, {});
    return GFXPanel::createControl (element, source);
}

namespace
{
/** A control's element as a skin writes it: name, size, position and the parameter it shows. */
std::unique_ptr<juce::XmlElement> controlElement (const juce::String& tag, const juce::String& name,
                                                  juce::Rectangle<int> bounds, const Parameter* parameter)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->setAttribute ("name", name);

    auto* size = element->createNewChildElement ("size");
    size->setAttribute ("width", bounds.getWidth());
    size->setAttribute ("height", bounds.getHeight());
    auto* pos = element->createNewChildElement ("pos");
    pos->setAttribute ("left", bounds.getX());
    pos->setAttribute ("top", bounds.getY());

    if (parameter != nullptr)
    {
        auto* link = element->createNewChildElement ("links")->createNewChildElement ("link");
        link->setAttribute ("param", parameter->getName());
        link->setAttribute ("as", "connectedTo");
    }

    return element;
}

juce::String genericControlTag (const Parameter& parameter)
{
    if (dynamic_cast<const BoolParameter*> (&parameter) != nullptr)
        return "ToggleButton";
    if (dynamic_cast<const EnumParameter*> (&parameter) != nullptr || dynamic_cast<const IntParameter*> (&parameter) != nullptr)
        return "Switch";
    return "Knob";
}
}

void BasePluginEditor::createGenericControls()
{
    const int columns = (getWidth() - 10) / 64;
    auto& manager = processor.getParameterManager();
    int column = 0, row = 0;

    for (int index = 0; index < processor.getNumHostParameters(); ++index)
    {
        auto* parameter = manager.getParameter (index);
        int next = column + getGridColumnSkip (index);

        if (parameter != nullptr)
        {
            const juce::Rectangle<int> bounds (column * 64 + 5, row * 120 + 30, 50, 80);
            const auto element = controlElement (genericControlTag (*parameter), parameter->getName(), bounds, parameter);

            if (auto control = makeControl (*element))
            {
                control->setBounds (bounds);
                if (auto* controller = dynamic_cast<GUIController*> (control.get()))
                    controller->addListener (this);
                addAndMakeVisible (*control, 1);
                genericControls.add (control.release());
            }

            ++next;
        }

        column = next;
        if (isGridRowBreak (index) || column >= columns)
        {
            column = 0;
            ++row;
        }
    }
}

void BasePluginEditor::createDebugPanel()
{
    auto panel = std::make_unique<GFXPanel> ("DebugPanel");
    panel->setBounds (getWidth() - 610, getHeight() - 150, 600, 140);
    auto& manager = processor.getParameterManager();

    for (int i = 0; i < 12; ++i)
    {
        const auto number = juce::String (i);
        auto* parameter = manager.getParameter (BasePlugin::firstDebugParameterIndex + i);
        const auto knobElement = controlElement ("Knob", "Debug Knob " + number, { 50 * i, 0, 40, 90 }, parameter);

        auto buttonElement = controlElement ("Button", "Debug Button " + number, { 30 * i, 100, 20, 20 }, nullptr);
        auto* action = buttonElement->createNewChildElement ("actions")->createNewChildElement ("action");
        action->setAttribute ("type", "onClick");
        action->setAttribute ("event", "Debug Event " + number);

        for (auto* element : { knobElement.get(), buttonElement.get() })
        {
            if (auto control = makeControl (*element))
            {
                if (auto* controller = dynamic_cast<GUIController*> (control.get()))
                    controller->addListener (this);
                panel->addAndMakeVisible (*control);
                debugControls.add (control.release());
            }
        }
    }

    debugPanel = std::move (panel);
    addAndMakeVisible (*debugPanel);
    debugPanel->toFront (false);
}

juce::File BasePluginEditor::findSkinFile (const juce::String& name) const
{
    if (name.isNotEmpty())
        for (const auto& file : skinFiles)
            if (file.getFileNameWithoutExtension().equalsIgnoreCase (name))
                return file;

    return {};
}

GUISettingsComponent* BasePluginEditor::createGUISettingsComponent()
{
    return new GUISettingsComponent (*this);
}

void BasePluginEditor::skinSelected (GUISettingsComponent* page)
{
    const auto* record = page->getSelectedRecord();
    if (record == nullptr)
        return;

    storedSkinName = record->name;
    skinFollowsDisplay = false;
    skinChosenForNextOpen = ! storedSkinName.equalsIgnoreCase (currentSkinName);
    if (skinChosenForNextOpen)
        showStatusMessage ("The skin \"" + storedSkinName + "\" applies the next time the editor opens.");

    // Instances opened from now on start with it too.
    processor.writeUserSettings();
}

//==============================================================================
bool BasePluginEditor::loadSkin (const juce::String& requested)
{
    // A skin asked for since the choice in the options (a state, the skin-size page) wins over it.
    skinChosenForNextOpen = false;
    skinFollowsDisplay = false;
    juce::String name;

    if (skinsSelectable)
    {
        const auto file = findSkinFile (requested);
        if (! file.existsAsFile())
        {
            if (requested.isNotEmpty())
                showStatusMessage ("The skin \"" + requested + "\" is not installed.");
            return false;
        }
        name = file.getFileNameWithoutExtension();
    }

    if (name.equalsIgnoreCase (currentSkinName) && skinPanel != nullptr)
    {
        // A request for another skin may still be waiting: the current one stays after all.
        if (! requestedSkinName.equalsIgnoreCase (currentSkinName))
        {
            requestedSkinName = currentSkinName;
            skinPanel->setVisible (true);
            statusBar->clearMessage (skinMessagePriority);
        }
        return true;
    }

    requestedSkinName = name;
    // A value or a name half typed into the old skin is not committed by its going.
    TypingField::dropEditsInPlace (*this);
    optionsWindow->hide();
    if (skinPanel != nullptr)
        skinPanel->setVisible (false);
    // Save As stays with the name typed so far; the new skin docks it again.
    if (processor.hasPresets() && contentBrowser != nullptr && contentBrowser->isVisible()
        && contentBrowser->getMode() != ContentBrowser::saveAsMode)
        contentBrowser->close (true);

    statusBar->showPermanentMessage ("Loading skin...", skinMessagePriority, false);
    repaint();

    if (shownOnce)
        triggerAsyncUpdate();

    return false;
}

void BasePluginEditor::editorShown()
{
    focusKeeper.rootShown();

    if (skinChosenForNextOpen)
    {
        loadSkin (storedSkinName);
    }
    else if (skinFollowsDisplay)
    {
        // The display this window opens on, not the one (or none) the editor was made with.
        if (const auto name = skinForDisplay(); name.isNotEmpty())
        {
            loadSkin (name);
            if (userInterfacePage != nullptr)
                userInterfacePage->selectSkin (name, false);
        }
        skinFollowsDisplay = true;
    }
    else if (shownOnce)
    {
        return;
    }

    // Applied now, so the host's new window opens at the skin's size.
    shownOnce = true;
    cancelPendingUpdate();
    handleAsyncUpdate();
}

juce::String BasePluginEditor::skinForDisplay()
{
    return userInterfacePage != nullptr ? userInterfacePage->workOutDefaultSkinName() : juce::String();
}

void BasePluginEditor::editorHidden()
{
    focusKeeper.rootHidden();
    TypingField::dropEditsInPlace (*this);

    // The overlays of shown windows are this component's children, the last shown on top:
    // the top ones end first, as a rename prompt ends before the question that opened it.
    juce::Array<juce::Component::SafePointer<juce::Component>> shown;
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ModalComponent::CoveringWindow*> (getChildComponent (i)))
            if (overlay->isVisible())
                for (auto* c : overlay->getChildren())
                    shown.add (c);

    for (auto& c : shown)
    {
        if (auto* chooser = dynamic_cast<FileChooserWindow*> (c.getComponent()))
            chooser->cancel();
        else if (auto* alert = dynamic_cast<Zor::AlertWindow*> (c.getComponent()))
            alert->dismiss();
        else if (auto* window = dynamic_cast<WindowComponent*> (c.getComponent()); window != nullptr && window != contentBrowser.get())
            window->hide();
        else if (auto* menu = dynamic_cast<PopupMenuEx::PopupMenuComponent*> (c.getComponent()))
            menu->getTopMenu().close();
    }

    if (auto* floating = floatingComponent.getComponent())
        closeFloating (floating, nullptr);
}

void BasePluginEditor::focusOfChildComponentChanged (FocusChangeType)
{
    focusKeeper.rootFocusChanged();
}

void BasePluginEditor::handleAsyncUpdate()
{
    if (requestedSkinName.isNotEmpty() && ! (requestedSkinName.equalsIgnoreCase (currentSkinName) && skinPanel != nullptr))
        applySkin (requestedSkinName);
}

void BasePluginEditor::applySkin (const juce::String& name)
{
    skinLoadProblem.clear();
    auto panel = createSkinPanel (name);

    // The host's window takes the skin's size: an empty or outsized skin is no skin.
    if (panel != nullptr && (panel->getWidth() < 1 || panel->getHeight() < 1
                             || panel->getWidth() > SkinLimits::largestSide || panel->getHeight() > SkinLimits::largestSide))
        panel.reset();

    if (panel == nullptr)
    {
        // Said before the request is reset: the name may be that request itself.
        const auto message = "The skin \"" + name + "\" could not be loaded" + (skinLoadProblem.isEmpty() ? "." : ": " + skinLoadProblem);

        // Keep what was there: the previous skin, shown again, and say what went wrong.
        requestedSkinName = currentSkinName;
        if (skinPanel != nullptr)
            skinPanel->setVisible (true);

        statusBar->clearMessage (-1);
        statusBar->showPermanentMessage (message, skinMessagePriority, false);
        return;
    }

    if (skinPanel != nullptr)
        removeChildComponent (skinPanel.get());

    if (floatingComponent != nullptr)
        closeFloating (floatingComponent.getComponent(), nullptr);

    skinPanel = std::move (panel);
    addChildComponent (*skinPanel, 1);
    skinPanel->setTopLeftPosition (0, 0);
    setEditorSize (skinPanel->getWidth(), skinPanel->getHeight());

    if (auto* controller = dynamic_cast<GUIController*> (skinPanel.get()))
        controller->addListener (this);
    skinPanel->addMouseListener (this, true);

    presetNameDisplay = findTextInput ("PresetNameDisplay");
    midiActivityControl = findAnimation ("MIDIActivity");

    currentSkinName = name;
    requestedSkinName = name;
    skinApplied();
    skinPanel->setVisible (true);
    statusBar->clearMessage (-1);

    optionsWindow->setSize (560, (int) (skinPanel->getHeight() * 0.8));
}

std::unique_ptr<juce::Component> BasePluginEditor::createSkinPanel (const juce::String& name)
{
    SkinSource source (&processor, skinSourceKind, skinsFolder, name);
    auto panel = source.createMainPanel();

    skinLoadProblem = source.getRefusalReason();

    return panel;
}

juce::Image BasePluginEditor::loadSkinPicture (const juce::String& name)
{
    SkinSource source (&processor, skinSourceKind, skinsFolder, name);
    auto picture = source.loadImage ("Thumbnail.png");
    return picture.isValid() ? picture : source.loadImage ("Background.png");
}

//==============================================================================
bool BasePluginEditor::isEditorElement (const juce::XmlElement& element) const
{
    return element.hasTagName (getEditorElementName());
}

std::unique_ptr<juce::XmlElement> BasePluginEditor::createGlobalSettingsElement()
{
    auto element = std::make_unique<juce::XmlElement> (getEditorElementName());
    const bool warning = presetsPage == nullptr || presetsPage->isWarningOn();
    element->setAttribute ("presetChangeWarning", warning ? "1" : "0");

    // Only a skin the user chose: the display's default is no choice to pass on.
    if (skinsSelectable && storedSkinName.isNotEmpty())
        element->createNewChildElement ("Skin")->setAttribute ("name", storedSkinName);

    return element;
}

bool BasePluginEditor::loadGlobalSettingsElement (const juce::XmlElement& element)
{
    if (! isEditorElement (element))
        return false;

    if (presetsPage != nullptr)
        presetsPage->getWarningBox().setChecked (element.getBoolAttribute ("presetChangeWarning", true),
                                                 juce::dontSendNotification);

    if (const auto* skin = lastSettingsChild (element, "Skin"))
        storedSkinName = skin->getStringAttribute ("name");

    return true;
}

std::unique_ptr<juce::XmlElement> BasePluginEditor::createStateElement()
{
    auto element = std::make_unique<juce::XmlElement> (getEditorElementName());

    if (skinsSelectable)
        element->createNewChildElement ("Skin")->setAttribute ("name", currentSkinName);

    return element;
}

bool BasePluginEditor::loadStateElement (const juce::XmlElement& element)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! isEditorElement (element))
        return false;

    if (skinsSelectable)
        if (const auto* skin = element.getChildByName ("Skin"))
        {
            const auto name = skin->getStringAttribute ("name");
            if (name.isNotEmpty())
                loadSkin (name);
        }

    return true;
}

//==============================================================================
void BasePluginEditor::setEditorSize (int width, int newContentHeight)
{
    contentHeight = newContentHeight;
    const int height = contentHeight + (statusBar != nullptr && isStatusBarShown() ? statusBar->getHeight() : 0);

    setSize (width, height);
    layout();

    if (auto* parent = getParentComponent())
        parent->setSize (width, height);
}

int BasePluginEditor::getContentHeight() const
{
    return getHeight() - (statusBar != nullptr && isStatusBarShown() ? statusBar->getHeight() : 0);
}

juce::Rectangle<int> BasePluginEditor::getDesktopArea()
{
    return isStatusBarShown() ? juce::Rectangle<int> (0, 0, getWidth(), contentHeight) : getLocalBounds();
}

void BasePluginEditor::resized()
{
    layout();
}

void BasePluginEditor::layout()
{
    if (statusBar == nullptr)
        return;

    statusBar->setVisible (isStatusBarShown());

    if (! isStatusBarShown())
        return;

    const int labelWidth = buildInfoLabel.isVisible() && buildInfoLabel.getParentComponent() == this
                               ? buildInfoLabel.getFont().getStringWidth (buildInfoLabel.getText()) + 8
                               : 0;
    const int barHeight = statusBar->getHeight();
    statusBar->setBounds (0, contentHeight, juce::jmax (0, getWidth() - labelWidth), barHeight);
    buildInfoLabel.setBounds (statusBar->getRight(), contentHeight, labelWidth, barHeight);
}

void BasePluginEditor::childBoundsChanged (juce::Component* child)
{
    // The status bar takes its height from the look-and-feel; the editor grows with it.
    if (child == statusBar.get() && statusBar->getY() == contentHeight
        && getHeight() != contentHeight + statusBar->getHeight())
        setEditorSize (getWidth(), contentHeight);
}

juce::Component* BasePluginEditor::findControl (const juce::String& name, bool recursive) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;

    if (! recursive)
        return nullptr;

    std::function<juce::Component* (const juce::Component&)> search = [&] (const juce::Component& parent) -> juce::Component*
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = search (*child))
                return found;
        }
        return nullptr;
    };

    for (auto* child : getChildren())
        if (auto* found = search (*child))
            return found;

    return nullptr;
}

TextInput* BasePluginEditor::findTextInput (const juce::String& name) const
{
    return dynamic_cast<TextInput*> (findControl (name, true));
}

GFXAnimation* BasePluginEditor::findAnimation (const juce::String& name) const
{
    return dynamic_cast<GFXAnimation*> (findControl (name, true));
}

//==============================================================================
bool BasePluginEditor::showFloatingComponent (juce::Component* origin, juce::Component* floating, juce::Point<int> position,
                                              juce::Component* relativeTo, FloatingComponentOwner* owner)
{
    return FloatingComponentHost::show (origin, floating, position, relativeTo, owner);
}

bool BasePluginEditor::hideFloatingComponent (juce::Component* origin, juce::Component* floating)
{
    return FloatingComponentHost::hide (origin, floating);
}

bool BasePluginEditor::showFloating (juce::Component* floating, juce::Point<int> position, juce::Component* relativeTo,
                                     FloatingComponentOwner* owner)
{
    if (floating == nullptr)
        return false;

    if (floatingComponent != nullptr)
        closeFloating (floatingComponent.getComponent(), nullptr);

    addAndMakeVisible (floating);
    floating->toFront (false);
    floating->sendLookAndFeelChange();
    floating->setTopLeftPosition (relativeTo != nullptr ? getLocalPoint (relativeTo, position) : position);
    clampInside (*floating);

    floatingComponent = floating;
    floatingOwner = owner;
    floatingHider.armed = false;

    if (! listeningForFloating)
    {
        addMouseListener (&floatingHider, true);
        listeningForFloating = true;
    }

    return true;
}

bool BasePluginEditor::hideFloating (juce::Component* floating)
{
    if (floating == nullptr || floating != floatingComponent.getComponent())
        return false;

    closeFloating (floating, nullptr);
    return true;
}

void BasePluginEditor::closeFloating (juce::Component* floating, juce::Component* clicked)
{
    if (listeningForFloating)
    {
        removeMouseListener (&floatingHider);
        listeningForFloating = false;
    }

    if (floating == nullptr || floating != floatingComponent.getComponent())
        return;

    floating->setVisible (false);
    removeChildComponent (floating);
    floatingComponent = nullptr;

    auto* owner = std::exchange (floatingOwner, nullptr);
    if (owner != nullptr)
        owner->floatingComponentClosed (floating, clicked);
}

void BasePluginEditor::clampInside (juce::Component& c) const
{
    // A pop-up anchored near an edge would hang outside the host's window and be cut off; one
    // larger than the editor is cut to it first, so it still starts at the editor's corner.
    const auto area = getLocalBounds();
    const auto bounds = c.getBounds();
    const auto fitted = bounds.withSize (juce::jmin (bounds.getWidth(), area.getWidth()),
                                         juce::jmin (bounds.getHeight(), area.getHeight()));
    c.setBounds (fitted.constrainedWithin (area));
}

void BasePluginEditor::FloatingComponentHider::mouseDown (const juce::MouseEvent& e)
{
    auto* floating = editor.floatingComponent.getComponent();

    if (! armed || floating == nullptr)
        return;

    auto* clicked = e.eventComponent;
    if (clicked == floating || floating->isParentOf (clicked))
        return;

    // A right-click on the control whose parameter the open pop-up shows keeps it.
    auto* control = editor.parameterInfoControl.getComponent();
    if (floating == editor.parameterInfo.get() && e.mods.isPopupMenu() && control != nullptr
        && (clicked == control || control->isParentOf (clicked)))
        return;

    editor.closeFloating (floating, clicked);
}

void BasePluginEditor::getFloatingComponentMaxSize (int& width, int& height) const
{
    width = (int) (getWidth() * 0.8);
    height = (int) ((isStatusBarShown() ? getContentHeight() : getHeight()) * 0.8);
}

void BasePluginEditor::floatingComponentClosed (juce::Component* floating, juce::Component*)
{
    if (parameterInfo != nullptr && floating == parameterInfo.get())
    {
        processor.getMidiControlMap().endLearn (false);
        // This may run inside the pop-up's own button callback.
        retire (std::move (parameterInfo));
    }
}

void BasePluginEditor::retire (std::unique_ptr<juce::Component> popup)
{
    if (popup == nullptr)
        return;

    // A window takes its veil over the editor down with it.
    if (auto* modal = dynamic_cast<ModalComponent*> (popup.get()))
        modal->hide();
    popup->setVisible (false);
    if (auto* parent = popup->getParentComponent())
        parent->removeChildComponent (popup.get());

    retiredPopups.add (popup.release());
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<BasePluginEditor> (this)]
    {
        if (self != nullptr)
            self->retiredPopups.clear();
    });
}

//==============================================================================
void BasePluginEditor::showParameterInfo (Parameter* parameter, juce::Component* control)
{
    if (parameter == nullptr)
        return;

    auto& map = processor.getMidiControlMap();
    if (map.getLearnedParameter() != nullptr)
        map.endLearn (false);

    if (parameterInfo != nullptr)
    {
        closeFloating (parameterInfo.get(), nullptr);
        parameterInfo.reset();
    }

    parameterInfo = std::make_unique<ParameterInfo> (&processor, parameter);
    parameterInfoControl = control;
    parameterInfo->addListener (this);
    parameterInfo->setExpanded (parameterInfoExpanded, false);
    showFloating (parameterInfo.get(), {}, nullptr, this);
    parameterInfoResized (parameterInfo.get());
    // So that Escape closes it.
    if (parameterInfo->isShowing())
        parameterInfo->grabKeyboardFocus();
    statusBar->showTemporaryMessage ({}, parameterMessagePriority, false);
}

void BasePluginEditor::parameterInfoResized (ParameterInfo* info)
{
    if (info == nullptr)
        return;

    parameterInfoExpanded = info->isExpanded();

    const auto controlBounds = parameterInfoControl != nullptr
                                   ? getLocalArea (parameterInfoControl->getParentComponent(), parameterInfoControl->getBounds())
                                   : juce::Rectangle<int>();
    const auto centre = controlBounds.getCentre();
    const int areaWidth = skinPanel != nullptr ? skinPanel->getWidth() : getWidth();
    const int areaHeight = skinPanel != nullptr ? skinPanel->getHeight() : getContentHeight();

    int x = centre.x + controlBounds.getWidth() / 2;
    if (x + info->getWidth() >= areaWidth)
        x = centre.x - controlBounds.getWidth() / 2 - info->getWidth();

    int y = centre.y - controlBounds.getHeight() / 4;
    if (y + info->getHeight() >= areaHeight)
        y = areaHeight - info->getHeight();

    info->setTopLeftPosition (x, y);
    clampInside (*info);
}

void BasePluginEditor::parameterInfoClosed (ParameterInfo* info)
{
    hideFloating (info);
}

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
    if (e.eventComponent == &buildInfoLabel)
    {
        buildInfoLabel.setVisible (false);
        layout();
        return;
    }

    // Only the field itself: while a name is typed, presses in its editing field place the caret.
    auto* nameDisplay = presetNameDisplay.getComponent();
    if (nameDisplay != nullptr && e.eventComponent == nameDisplay)
    {
        // The field's own press may have begun an edit; opening or closing the browser takes the
        // keyboard focus, and a name being typed must keep it.
        const bool editing = nameDisplay->isBeingEdited();
        handleEvent (nullptr, browsePresetsEvent);
        if (editing && presetNameDisplay != nullptr && ! presetNameDisplay->isBeingEdited())
            presetNameDisplay->showEditor();
        return;
    }

    if (skinPanel == nullptr || ! skinPanel->isParentOf (e.eventComponent))
        return;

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

    for (; control != nullptr && control != skinPanel.get(); control = control->getParentComponent())
    {
        if (auto* controller = dynamic_cast<GUIController*> (control))
            parameter = controller->getParameter();
        else if (auto* bound = dynamic_cast<ParameterController*> (control))
            parameter = bound->getParameter (0);

        if (parameter != nullptr)
            break;
    }

    if (parameter == nullptr || dynamic_cast<StringParameter*> (parameter) != nullptr)
        return;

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
    auto* controller = dynamic_cast<GUIController*> (e.eventComponent);
    if (controller == nullptr || ! (forced || controller->getParamReset()))
        return;

    auto* parameter = controller->getParameter();
    if (parameter == nullptr)
        return;

    const int index = parameter->getIndex();
    processor.restoreParameterFromCurrentPreset (index);
    parameterRestored (index);
    showParameterInStatusBarByIndex (index);
}

//==============================================================================
void BasePluginEditor::periodicUpdate (bool visible)
{
    if (! visible || midiActivityControl == nullptr)
        return;

    if (processor.getMidiActivityFlag().exchange (0) == 1)
        midiActivityControl->showFrameFor (1, midiActivityMs);
}

void BasePluginEditor::timerCallback()
{
    periodicUpdate (isVisible());
}


void BasePluginEditor::visibilityChanged()
{
    periodicUpdate (isVisible());
}

void BasePluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // Without a skin the status bar's message (why there is none) is also the editor's face.
    if (skinPanel == nullptr && statusBar != nullptr && statusBar->getMessage().isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (lookAndFeel.getRegularFont().withHeight (15.0f));
        g.drawFittedText (statusBar->getMessage(), getDesktopArea().reduced (40), juce::Justification::centred, 4);
    }
}

//==============================================================================
void BasePluginEditor::createContentBrowser()
{
    contentBrowser = std::make_unique<ContentBrowser> (processor, "Presets", processor.getPackageFileExtension());
    contentBrowser->setCategoryOrder (juce::StringArray::fromTokens (processor.getTagCategoryOrder(), ";", {}));

    if (auto* factory = processor.getFactoryPresetSource())
        contentBrowser->addContentSource (factory);
    contentBrowser->setUserContentSource (processor.getUserPresetSource());

    contentBrowser->selectLoadedItem (processor.getPresetName (0));

    addChildComponent (*contentBrowser);
    const int height = isStatusBarShown() ? getContentHeight() : getHeight();
    contentBrowser->setSize ((int) (getWidth() * 0.9), (int) (height * 0.9));
    contentBrowser->addListener (this);
}

void BasePluginEditor::browserOpened (ContentBrowser* browser)
{
    if (browser == nullptr || browser != contentBrowser.get())
        return;

    browserSnapshot.clearParameters();
    processor.storeSettingsInPreset (&browserSnapshot, 0);
}

void BasePluginEditor::browserClosed (ContentBrowser* browser, int previousMode, bool accepted)
{
    if (browser == nullptr || browser != contentBrowser.get())
        return;

    if (previousMode == ContentBrowser::browseMode && ! accepted)
    {
        // Undo what was auditioned while browsing.
        processor.loadPreset (&browserSnapshot, 0, true);
        browserSnapshot.clearParameters();
    }
    else if (previousMode == ContentBrowser::saveAsMode && browserShownBeforeSaveAs)
    {
        handleEvent (nullptr, browsePresetsEvent);
    }
}

//==============================================================================
AboutWindow* BasePluginEditor::createAboutWindow()
{
    return new AboutWindow (processor);
}

void BasePluginEditor::showAboutWindow()
{
    if (aboutWindow != nullptr)
        retire (std::move (aboutWindow));

    aboutWindow.reset (createAboutWindow());
    if (aboutWindow == nullptr)
        return;

    int width = 0, height = 0;
    getFloatingComponentMaxSize (width, height);
    aboutWindow->setSize (width, height);
    aboutWindow->addListener (this);
    addChildComponent (*aboutWindow);
    aboutWindow->sendLookAndFeelChange();
    // Only added, it would sit hidden behind the skin: it goes on its overlay over the editor.
    aboutWindow->show();
}

void BasePluginEditor::aboutWindowClosed (AboutWindow* window)
{
    if (window != nullptr && window == aboutWindow.get())
    {
        // Told from inside its own "Close" button.
        retire (std::move (aboutWindow));
    }
}

//==============================================================================
void BasePluginEditor::showParameterInStatusBarByIndex (int index)
{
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
    if (index == processor.getPresetNameParameterIndex (0))
    {
        if (contentBrowser != nullptr)
            contentBrowser->selectLoadedItem (parameter->getValueString());

        // Another preset: a value shown from the one before no longer holds.
        if (statusBar != nullptr && statusBar->getPriority() == parameterMessagePriority && shownParameterIndex != index)
            statusBar->clearMessage (parameterMessagePriority);
    }

    if (index == BasePlugin::defaultRealtimeQualityIndex || index == BasePlugin::defaultOfflineQualityIndex)
        processor.writeUserSettings();

    const bool presetSetting = ! parameter->isAutomatable() && processor.isInPresetRanges (index, 0);

    // Only the display: a claimed latency change would have the host's wrapper rewrite the latency
    // here while the host may be switching the plug-in on; the plug-in object reports a real one.
    if (presetSetting || index == BasePlugin::realtimeQualityIndex || index == BasePlugin::offlineQualityIndex)
        if (auto* host = processor.getOwningProcessor())
            host->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

bool BasePluginEditor::wantsPresetChangeWarning() const
{
    return processor.isPresetModified (0) && (presetsPage == nullptr || presetsPage->isWarningOn());
}

void BasePluginEditor::handleEvent (GUIController* controller, int uid)
{
    if (uid == optionsEvent)
    {
        optionsWindow->show();
        statusBar->clearMessage (-1);
        return;
    }

    if (uid == aboutEvent)
    {
        showAboutWindow();
        return;
    }

    if (uid == toggleMidiLearnEvent)
        return;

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
                browserShownBeforeSaveAs = browser.isVisible();
                browser.enterSaveAsMode();
            }
            return;

        case restoreDefaultPresetEvent:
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
    processor.handleEvent (uid);

    if (controller != nullptr && parameterInfo == nullptr)
        if (auto* parameter = controller->getParameter())
            showParameterInStatusBar (parameter, parameterMessagePriority);
}

void BasePluginEditor::askPresetChange (bool next)
{
    previousPresetChangeIsNext = next;
    retire (std::move (presetChangedAlert));
    presetChangedAlert = std::make_unique<PresetChangedAlert> (*this, nullptr);
    presetChangedAlert->sendLookAndFeelChange();
}

void BasePluginEditor::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    if (alert == nullptr || alert != presetChangedAlert.get())
        return;

    if (code == Zor::AlertWindow::yesCode)
    {
        handleEvent (nullptr, savePresetEvent);
    }
    else if (code == Zor::AlertWindow::noCode)
    {
        if (presetsPage != nullptr)
        {
            presetsPage->getWarningBox().setChecked (! presetChangedAlert->isDontShowAgainTicked(), juce::dontSendNotification);
            processor.writeUserSettings();
        }

        processor.resetPresetModified (0);
        handleEvent (nullptr, previousPresetChangeIsNext ? selectNextPresetEvent : selectPreviousPresetEvent);
    }
}
