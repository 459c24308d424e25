/*
 * Implements the base editor. The constructor sets up the look-and-feel, the tooltips, the status
 * bar and the hidden options window, and listens to every parameter; on any branch but "master" it
 * also places a build-info label beside the status bar. initialise fills the options pages,
 * applies the saved global settings, builds the preset browser when there are presets, scans
 * skins, and falls back to generic controls when no skin panel results. Generic and debug controls
 * are built through makeControl from the same XML a skin holds. The editor's height is the content
 * height plus the status bar when shown.
 */
#include "editor/BasePluginEditor.h"

#include "core/content/SettingsMerge.h"
#include "core/parameters/BoolParameter.h"
#include "core/parameters/EnumParameter.h"
#include "core/parameters/IntParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/platform/BundleResources.h"
#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"
#include "editor/DefaultSettingsComponent.h"
#include "editor/MidiSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetChangedAlert.h"
#include "editor/PresetSettingsComponent.h"
#include "editor/StatusBar.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "widgets/TypingField.h"

BasePluginEditor::BasePluginEditor (BasePlugin& owner, bool canSelectSkins)
    : processor (owner),
      makerLogo (getBundleResourceImage ("ZorLogo.png")),
      pluginLogo (getBundleResourceImage ("PluginLogo.png")),
      skinsSelectable (canSelectSkins)
{
    setOpaque (true);
    // The destructor detaches this look-and-feel again as its last step.
    setLookAndFeel (&lookAndFeel);

    // Tooltips appear after 850 ms over this editor.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 850);
    tooltipWindow->setOpaque (false);

    statusBar = std::make_unique<StatusBar> (processor);
    addAndMakeVisible (*statusBar);
    // The bar's height comes from the look-and-feel; childBoundsChanged resizes the editor if that
    // height changes.
    statusBar->setSize (defaultWidth, lookAndFeel.getStatusBarHeight());

    optionsWindow = std::make_unique<OptionsWindow>();
    optionsWindow->setTitle ("Default Settings");
    optionsWindow->setSize (560, 250);
    // The window is added hidden; initialise adds its pages.
    addChildComponent (*optionsWindow);

    processor.getParameterManager().addAsyncListenerToAll (this);

    setEditorSize (defaultWidth, defaultContentHeight);

    // When skins are not selectable, applySkin is called at once with an empty value.
    if (! skinsSelectable)
        applySkin ({});

    if (processor.getBranch() != "master")
    {
        const auto version = processor.getVersionString();
        // A branch containing "release" shows the version string when there is one; any other
        // branch shows its own name. Branch "release-2" with version "2.1" shows "2.1", and branch
        // "dev" shows "dev".
        const auto tag = processor.getBranch().contains ("release") && version.isNotEmpty() ? version : processor.getBranch();
        buildInfoLabel.setText (juce::StringArray { processor.getFormatName(), processor.getArchitecture(), tag,
                                                    processor.getBuildDate(), processor.getRevision() }
                                    .joinIntoString (" | "),
                                juce::dontSendNotification);
        buildInfoLabel.setJustificationType (juce::Justification::centredRight);
        buildInfoLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (buildInfoLabel, -1);
        buildInfoLabel.addMouseListener (this, false);
        // layout runs again now that the label exists, so the status bar gives up the label's
        // width.
        layout();
    }
}

BasePluginEditor* BasePluginEditor::of (const BasePlugin& plugin)
{
    return dynamic_cast<BasePluginEditor*> (plugin.getEditor());
}

BasePluginEditor::~BasePluginEditor()
{
    // The timer and pending async updates stop before the parameter listeners go, so no callback
    // reaches a half-destroyed editor.
    stopTimer();
    cancelPendingUpdate();
    processor.getParameterManager().removeAsyncListenerFromAll (this);

    if (listeningForFloating)
        removeMouseListener (&floatingHider);

    // The children are released one by one, and the look-and-feel is detached only after all of
    // them.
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

    // The quality page exists only when there is a quality parameter. Its parameters are set only
    // when both default-quality parameters are enum parameters.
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

    // Global settings are applied only when the user settings can be read and hold an element
    // under the editor's name; otherwise the editor keeps its defaults.
    if (const auto settings = processor.readUserSettings())
        if (const auto* element = lastSettingsChild (*settings, getEditorElementName()))
            loadGlobalSettingsElement (*element);

    if (processor.hasPresets())
        createContentBrowser();

    scanSkins();

    // Generic controls are built only when the skin scan left no skin panel.
    if (skinPanel == nullptr && wantsGenericControls())
        createGenericControls();

    editorInitialised();
}

//==============================================================================
std::unique_ptr<juce::Component> BasePluginEditor::makeControl (const juce::XmlElement& element)
{
    // Controls are created from the bundle resources rather than from a skin archive.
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
    // Bool parameters become toggle buttons, enum and int parameters become switches, and every
    // other parameter becomes a knob.
    if (dynamic_cast<const BoolParameter*> (&parameter) != nullptr)
        return "ToggleButton";
    if (dynamic_cast<const EnumParameter*> (&parameter) != nullptr || dynamic_cast<const IntParameter*> (&parameter) != nullptr)
        return "Switch";
    return "Knob";
}
}

void BasePluginEditor::createGenericControls()
{
    // Columns are 64 pixels wide after a 10-pixel margin: an editor 650 wide gives (650 - 10) / 64
    // = 10 columns.
    const int columns = (getWidth() - 10) / 64;
    auto& manager = processor.getParameterManager();
    int column = 0, row = 0;

    for (int index = 0; index < processor.getNumHostParameters(); ++index)
    {
        auto* parameter = manager.getParameter (index);
        // next starts at the column plus this index's skip. A present parameter takes its own cell
        // as well, so with a skip of 1 the next control lands two columns on. A null parameter
        // only skips cells.
        int next = column + getGridColumnSkip (index);

        if (parameter != nullptr)
        {
            // Each cell is 64 by 120, and the 50 by 80 control sits 5 from its left and 30 from
            // its top, so column 2, row 1 is at (133, 150).
            const juce::Rectangle<int> bounds (column * 64 + 5, row * 120 + 30, 50, 80);
            const auto element = controlElement (genericControlTag (*parameter), parameter->getName(), bounds, parameter);

            if (auto control = makeControl (*element))
            {
                control->setBounds (bounds);
                if (auto* controller = dynamic_cast<GUIController*> (control.get()))
                    controller->addListener (this);
                addAndMakeVisible (*control, 1);
                // The owned array takes the control over from the unique_ptr.
                genericControls.add (control.release());
            }

            ++next;
        }

        column = next;
        // A row ends where isGridRowBreak says so, or when the next column no longer fits.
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
    // The panel's right and bottom edges sit 10 pixels in from the editor's bottom-right corner.
    panel->setBounds (getWidth() - 610, getHeight() - 150, 600, 140);
    auto& manager = processor.getParameterManager();

    // Twelve knobs are tied to the parameters from firstDebugParameterIndex on, and twelve buttons
    // each fire their own "Debug Event n". The knobs are 50 pixels apart and the buttons 30.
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

    // The member takes the panel only once all its controls are in. toFront without focus keeps it
    // above the other children.
    debugPanel = std::move (panel);
    addAndMakeVisible (*debugPanel);
    debugPanel->toFront (false);
}

void BasePluginEditor::focusOfChildComponentChanged (FocusChangeType)
{
    // Every focus change below the editor is passed to focusKeeper.
    focusKeeper.rootFocusChanged();
}

std::unique_ptr<juce::ComponentTraverser> BasePluginEditor::createKeyboardFocusTraverser()
{
    // Keyboard traversal uses the typing fields' traverser.
    return std::make_unique<TypingField::FocusTraverser>();
}

//==============================================================================
void BasePluginEditor::setEditorSize (int width, int newContentHeight)
{
    contentHeight = newContentHeight;
    // With the status bar shown, it sits below the content: a content height of 400 and a bar of
    // 20 make the editor 420 high.
    const int height = contentHeight + (statusBar != nullptr && isStatusBarShown() ? statusBar->getHeight() : 0);

    setSize (width, height);
    layout();

    // The parent, when there is one, is given the same size.
    if (auto* parent = getParentComponent())
        parent->setSize (width, height);
}

int BasePluginEditor::getContentHeight() const
{
    return getHeight() - (statusBar != nullptr && isStatusBarShown() ? statusBar->getHeight() : 0);
}

juce::Rectangle<int> BasePluginEditor::getDesktopArea()
{
    // With the bar shown, the desktop area is the content alone, without the bar.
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

    // The label is measured only if it was added to this editor. Its text width plus 8 pixels is
    // taken from the status bar's right end.
    const int labelWidth = buildInfoLabel.isVisible() && buildInfoLabel.getParentComponent() == this
                               ? buildInfoLabel.getFont().getStringWidth (buildInfoLabel.getText()) + 8
                               : 0;
    const int barHeight = statusBar->getHeight();
    statusBar->setBounds (0, contentHeight, juce::jmax (0, getWidth() - labelWidth), barHeight);
    buildInfoLabel.setBounds (statusBar->getRight(), contentHeight, labelWidth, barHeight);
}

// Only a status bar at its place below the content, whose height disagrees with the editor's,
// triggers a resize. Afterwards the heights agree, so the resize does not repeat.
void BasePluginEditor::childBoundsChanged (juce::Component* child)
{
    // The status bar takes its height from the look-and-feel; the editor grows with it.
    if (child == statusBar.get() && statusBar->getY() == contentHeight
        && getHeight() != contentHeight + statusBar->getHeight())
        setEditorSize (getWidth(), contentHeight);
}

juce::Component* BasePluginEditor::findControl (const juce::String& name, bool recursive) const
{
    // Direct children are checked first, so a match at the top level wins over a deeper one with
    // the same name.
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;

    if (! recursive)
        return nullptr;

    // The search is depth-first and takes the first match in child order.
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
    // Null when no component has the name, or when it is not a TextInput.
    return dynamic_cast<TextInput*> (findControl (name, true));
}

GFXAnimation* BasePluginEditor::findAnimation (const juce::String& name) const
{
    return dynamic_cast<GFXAnimation*> (findControl (name, true));
}

//==============================================================================
void BasePluginEditor::periodicUpdate (bool visible)
{
    // Nothing happens while the editor is hidden or has no MIDI activity control, and the flag
    // keeps its value for the next visible refresh.
    if (! visible || midiActivityControl == nullptr)
        return;

    // exchange reads and clears the flag in one step, so activity since the last refresh shows
    // frame 1 for midiActivityMs.
    if (processor.getMidiActivityFlag().exchange (0) == 1)
        midiActivityControl->showFrameFor (1, midiActivityMs);
}

void BasePluginEditor::timerCallback()
{
    periodicUpdate (isVisible());
}


void BasePluginEditor::visibilityChanged()
{
    // Becoming visible triggers an immediate refresh instead of waiting for the timer.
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
        // The message may take up to four lines, centred in the desktop area less 40 pixels on
        // every side.
        g.drawFittedText (statusBar->getMessage(), getDesktopArea().reduced (40), juce::Justification::centred, 4);
    }
}

//==============================================================================
void BasePluginEditor::createContentBrowser()
{
    contentBrowser = std::make_unique<ContentBrowser> (processor, "Presets", processor.getPackageFileExtension());
    // The category order comes as one string split at semicolons.
    contentBrowser->setCategoryOrder (juce::StringArray::fromTokens (processor.getTagCategoryOrder(), ";", {}));

    // The factory source is added only when there is one; the user source is set as returned.
    if (auto* factory = processor.getFactoryPresetSource())
        contentBrowser->addContentSource (factory);
    contentBrowser->setUserContentSource (processor.getUserPresetSource());

    contentBrowser->selectLoadedItem();

    addChildComponent (*contentBrowser);
    // The browser gets 90% of the width and of the content height, or of the full height when no
    // status bar is shown: 800 by 500 gives 720 by 450.
    const int height = isStatusBarShown() ? getContentHeight() : getHeight();
    contentBrowser->setSize ((int) (getWidth() * 0.9), (int) (height * 0.9));
    contentBrowser->addListener (this);
}
