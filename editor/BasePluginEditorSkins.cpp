// Finding, choosing and building skins, and the editor's elements in the settings and the host state.

#include "editor/BasePluginEditor.h"

#include "core/content/SettingsMerge.h"
#include "core/pluginbase/BasePlugin.h"
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/FileNameBytes.h"
#include "editor/MidiSettingsComponent.h"
#include "editor/OptionsWindow.h"
#include "editor/PresetSettingsComponent.h"
#include "editor/StatusBar.h"
#include "widgets/TypingField.h"
#include "skin/archive/SkinLimits.h"
#include "skin/archive/SkinSource.h"
#include "skin/panel/GFXPanel.h"
#include "skin/displays/GFXAnimation.h"
#include "skin/displays/TextInput.h"

namespace
{
const juce::String skinFileExtension (".zorskin");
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
    const auto storedAsWritten = skinChoice.getStored();
    const auto stored = findSkinFile (storedAsWritten);
    const auto installedStored = stored.existsAsFile() ? fileNameWithoutExtension (stored) : juce::String();

    refusedSkins.clear();
    skinNotice.clear();
    if (installedStored.isEmpty())
        skinNotice = describeUnlistedSkin (storedAsWritten);

    // Without a choice of the user's the skin follows the display, which a host's scan or an
    // offline render may not have: it is worked out again when the editor opens, never stored.
    const auto first = skinChoice.start (installedStored, installedStored.isEmpty() ? skinForDisplay() : juce::String());

    if (userInterfacePage != nullptr)
        userInterfacePage->selectSkin (first, false);

    if (skinNotice.isNotEmpty())
    {
        // The user's choice stands: what lies under its name may be mended.
        skinChoice.setStored (storedAsWritten);
        if (first.isNotEmpty())
            skinNotice << " Showing \"" << first << "\".";
    }

    if (first.isNotEmpty())
        requestSkin (first, installedStored.isEmpty());
    else
        statusBar->showPermanentMessage ("Plugin skins not found in directory: '" + skinsFolder.getFullPathName()
                                             + "'. Please reinstall to repair.",
                                         skinMessagePriority, false);
}

juce::File BasePluginEditor::findSkinFile (const juce::String& name) const
{
    if (name.isNotEmpty())
    {
        for (const auto& file : skinFiles)
            if (fileNameWithoutExtension (file).equalsIgnoreCase (name))
                return file;

        // A name read back from the settings holds U+FFFD where the file's name is no UTF-8.
        for (const auto& file : skinFiles)
            if (asReadBack (fileNameWithoutExtension (file)).equalsIgnoreCase (name))
                return file;
    }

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

    if (skinChoice.choose (record->name))
        showStatusMessage ("The skin \"" + record->name + "\" applies the next time the editor opens.");

    // Instances opened from now on start with it too.
    processor.writeUserSettings();
}

//==============================================================================
bool BasePluginEditor::loadSkin (const juce::String& requested)
{
    return requestSkin (requested, false);
}

bool BasePluginEditor::requestSkin (const juce::String& requested, bool forDisplay)
{
    // The built-in skin has no name: it is the one skin there is.
    juce::String name;
    bool installed = true;

    if (skinsSelectable)
    {
        const auto file = findSkinFile (requested);
        installed = file.existsAsFile();
        name = fileNameWithoutExtension (file);
    }

    switch (skinChoice.request (name, installed, skinPanel != nullptr, forDisplay))
    {
        case SkinChoice::Request::notInstalled:
            if (requested.isNotEmpty())
                showStatusMessage ("The skin \"" + requested + "\" is not installed.");
            return false;

        case SkinChoice::Request::alreadyShown:
            return true;

        case SkinChoice::Request::keptShown:
            // A request for another skin was still waiting: the current one stays after all.
            skinPanel->setVisible (true);
            statusBar->clearMessage (skinMessagePriority);
            return true;

        case SkinChoice::Request::waiting:
            break;
    }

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

    if (skinChoice.hasBeenShown())
        triggerAsyncUpdate();

    return false;
}

void BasePluginEditor::editorShown()
{
    focusKeeper.rootShown();
    takeSharedChoices();
    showChosenSkin();
}

void BasePluginEditor::editorReshown()
{
    takeSharedChoices();
    if (skinChoice.isWaitingForNextOpening())
        showChosenSkin();

    // Last: a new skin may have taken what had the keys.
    focusKeeper.rootReshown();
}

void BasePluginEditor::showChosenSkin()
{
    const auto opening = skinChoice.open ([this] { return skinForDisplay(); });

    if (opening.skinToLoad.isNotEmpty())
    {
        requestSkin (opening.skinToLoad, opening.forDisplay);
        if (opening.forDisplay && userInterfacePage != nullptr)
            userInterfacePage->selectSkin (opening.skinToLoad, false);
    }

    if (! opening.apply)
        return;

    cancelPendingUpdate();
    handleAsyncUpdate();
}

juce::String BasePluginEditor::skinForDisplay()
{
    return userInterfacePage != nullptr ? userInterfacePage->workOutDefaultSkinName() : juce::String();
}

void BasePluginEditor::handleAsyncUpdate()
{
    if (skinChoice.isPending (skinPanel != nullptr))
        applySkin (skinChoice.getRequested());
}

void BasePluginEditor::applySkin (const juce::String& name)
{
    skinLoadProblem.clear();
    auto panel = createSkinPanel (name);

    // The host's window takes the skin's size: an empty or outsized skin is no skin.
    if (panel != nullptr && (panel->getWidth() < 1 || panel->getHeight() < 1))
        panel.reset();

    if (panel != nullptr && ! SkinLimits::fitsLargestEditor (panel->getWidth(), panel->getHeight()))
    {
        skinLoadProblem = SkinSource::describeOversizedPanel (panel->getWidth(), panel->getHeight());
        panel.reset();
    }

    if (panel == nullptr)
    {
        // Said before the request is reset: the name may be that request itself.
        const auto message = "The skin \"" + name + "\" could not be loaded" + (skinLoadProblem.isEmpty() ? "." : ": " + skinLoadProblem);

        // Keep what was there: the previous skin, shown again, and say what went wrong.
        skinChoice.refused();
        if (skinPanel != nullptr)
            skinPanel->setVisible (true);

        // With nothing shown yet, another installed skin takes its place, and the reason stays.
        if (skinPanel == nullptr && skinsSelectable)
        {
            refusedSkins.addIfNotAlreadyThere (name, true);
            if (const auto fallback = findFallbackSkin(); fallback.isNotEmpty())
            {
                skinNotice = message + " Showing \"" + fallback + "\".";
                skinChoice.request (fallback, true, false);
                applySkin (fallback);
                return;
            }
        }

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

    skinChoice.applied (name);
    skinApplied();
    skinPanel->setVisible (true);
    statusBar->clearMessage (-1);
    // A factory package passed over at start-up is told once, when a skin leaves the bar free; it
    // stays until the user's first change. A skin's own notice goes first.
    if (skinNotice.isNotEmpty())
        statusBar->showPermanentMessage (std::exchange (skinNotice, {}), skinMessagePriority, false);
    else if (! std::exchange (factoryPackageProblemTold, true) && processor.getFactoryPackageProblem().isNotEmpty())
        statusBar->showPermanentMessage (processor.getFactoryPackageProblem(), skinMessagePriority, false);

    optionsWindow->setSize (560, (int) (skinPanel->getHeight() * 0.8));
}

juce::String BasePluginEditor::findFallbackSkin()
{
    juce::StringArray candidates { skinForDisplay() };
    for (const auto& file : skinFiles)
        candidates.add (fileNameWithoutExtension (file));

    for (const auto& name : candidates)
        if (name.isNotEmpty() && ! refusedSkins.contains (name, true) && findSkinFile (name).existsAsFile())
            return name;

    return {};
}

juce::String BasePluginEditor::describeUnlistedSkin (const juce::String& storedName) const
{
    if (storedName.isEmpty())
        return {};

    // Only an entry of the folder, in its own spelling, is looked at: a stored name is only a name.
    for (const auto& entry : skinsFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*" + skinFileExtension))
    {
        const auto stem = fileNameWithoutExtension (entry);
        if (! stem.equalsIgnoreCase (storedName) && ! asReadBack (stem).equalsIgnoreCase (storedName))
            continue;

        SkinSource probe (nullptr, SkinSource::ArchiveFile, skinsFolder, stem);
        probe.hasValidArchive();
        const auto reason = probe.getRefusalReason();
        return "The skin \"" + stem + "\" could not be loaded"
               + (reason.isEmpty() ? "." : ": " + reason);
    }

    return {};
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
    if (skinsSelectable && skinChoice.getStored().isNotEmpty())
        element->createNewChildElement ("Skin")->setAttribute ("name", skinChoice.getStored());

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
    {
        const auto name = skin->getStringAttribute ("name");
        const auto file = findSkinFile (name);

        // Read again once the skins are known: the page shows the choice as another instance left
        // it, and the next opening takes it as it takes a choice made here.
        if (userInterfacePage != nullptr && file.existsAsFile())
        {
            skinChoice.chosenElsewhere (fileNameWithoutExtension (file));
            userInterfacePage->selectSkin (fileNameWithoutExtension (file), false);
        }
        else
            skinChoice.setStored (name);
    }

    return true;
}

void BasePluginEditor::takeSharedChoices()
{
    processor.refreshSharedSettings();

    if (midiPage != nullptr)
        midiPage->getMapBox().setFile (processor.getMidiControlMap().getMapFile(), false);
}

std::unique_ptr<juce::XmlElement> BasePluginEditor::createStateElement()
{
    auto element = std::make_unique<juce::XmlElement> (getEditorElementName());

    if (skinsSelectable)
        element->createNewChildElement ("Skin")->setAttribute ("name", skinChoice.getCurrent());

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
