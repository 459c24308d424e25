// Every text of the editor readable in full and every window wholly in view: the product's editor,
// as the plug-in object builds it and a host's window holds it (no look-and-feel made the process
// default), with each window, panel, page and pop-up open in turn on both skins and without skins.
// A label's or button's text that needs more room than it is drawn in fails, unless it is meant
// to elide; so does a window that reaches past the area above the status bar.

#include "plugin/AudioProcessorEditorWrapper.h"
#include "core/pluginbase/BasePlugin.h"
#include "plugin/PluginAudioProcessor.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StringParameter.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "browser/ContentBrowser.h"
#include "editor/AboutWindow.h"
#include "editor/BasePluginEditor.h"
#include "editor/OptionsWindow.h"
#include "editor/ParameterInfo.h"
#include "editor/StatusBar.h"
#include "skin/displays/TextInput.h"
#include "tests/core/ScopedResourceFolder.h"
#include "tests/engine/ScopedHome.h"
#include "widgets/CheckBox_V2.h"
#include "widgets/ModalComponent.h"
#include "widgets/TextButtonWithIcon.h"

#include <gtest/gtest.h>

namespace
{
/** A text that needs more room than it has, and where. */
struct Misfit
{
    // Where is the path from the editor down to the component; text is the whole text that was
    // measured.
    juce::String where, text;
    // The widest line's width in the font, and the font's height; the height is not a measured
    // height of the whole text.
    float neededWidth, neededHeight;
    // The area the text is drawn in, in the component's own coordinates.
    juce::Rectangle<int> space;
};

// Builds the path from the root down to c, the root itself left out, so c being the root gives an
// empty path; each step is the part of its type's name after the last "N", then its component name
// in quotes if it has one, then a slash.
juce::String pathOf (juce::Component& c, juce::Component& root)
{
    juce::String path;
    // Walking upward and prepending puts the step nearest the root first; a component outside
    // root's tree walks to the top and names every ancestor.
    for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
        path = juce::String (typeid (*p).name()).fromLastOccurrenceOf ("N", false, false)
               + (p->getName().isNotEmpty() ? "\"" + p->getName() + "\"" : juce::String()) + "/" + path;
    return path;
}

/** True when the text fits the space in the font: on one line, or wrapped on as many lines as the
    space holds when it holds more than one, without being squeezed or cut. */
bool fits (const juce::String& text, const juce::Font& font, juce::Rectangle<int> space, float& neededWidth)
{
    // Explicit line breaks give separate lines, and the widest of them sets neededWidth, which
    // callers report even when the text fits.
    const auto lines = juce::StringArray::fromLines (text);
    neededWidth = 0.0f;
    for (const auto& line : lines)
        neededWidth = juce::jmax (neededWidth, font.getStringWidthFloat (line));

    // A font taller than the space fails even for a single short line; half a pixel of rounding is
    // allowed here and on the width below.
    if (font.getHeight() > (float) space.getHeight() + 0.5f)
        return false;

    // The number of whole lines the space holds, at least one: with a 40 px space and a 15 px font
    // that is 2, and a 14.6 px space with that font passes the height check but holds 0, which is
    // raised to 1.
    const int maxLines = juce::jmax (1, (int) ((float) space.getHeight() / font.getHeight()));
    // Fits without wrapping: the explicit lines are few enough and the widest fits the width.
    if (lines.size() <= maxLines && neededWidth <= (float) space.getWidth() + 0.5f)
        return true;
    // A one-line space cannot wrap, so a text too wide for it fails here.
    if (maxLines == 1)
        return false;

    // Otherwise the text is laid out wrapped into the space, with a minimum horizontal scale of
    // 1.0 so it may not be squeezed to fit.
    juce::GlyphArrangement arrangement;
    arrangement.addFittedText (font, text, 0.0f, 0.0f, (float) space.getWidth(), (float) space.getHeight(),
                               juce::Justification::topLeft, maxLines, 1.0f);
    juce::String laidOut;
    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
        laidOut << juce::String::charToString (arrangement.getGlyph (i).getCharacter());
    // Whitespace is ignored because wrapping moves or drops spaces and breaks; any visible
    // character that the layout drops or replaces makes the strings differ.
    const auto solid = [] (const juce::String& s) { return s.removeCharacters (" \t\r\n"); };
    return solid (laidOut) == solid (text);
}

void check (const juce::String& text, const juce::Font& font, juce::Rectangle<int> space, juce::Component& c,
            juce::Component& root, std::vector<Misfit>& misfits)
{
    // Blank or whitespace-only texts are never misfits.
    if (text.trim().isEmpty())
        return;
    float width = 0.0f;
    if (! fits (text, font, space, width))
        misfits.push_back ({ pathOf (c, root), text, width, font.getHeight(), space });
}

/** Walks the visible components under the root. */
void collectMisfits (juce::Component& c, juce::Component& root, std::vector<Misfit>& misfits)
{
    // A hidden or zero-sized component is skipped along with all of its children.
    if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
        return;

    // Only the first matching kind is checked, so the order of branches decides which measure a
    // component gets. A label being edited is skipped, and its space is its bounds less its
    // border.
    if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && ! label->isBeingEdited())
        check (label->getText(), label->getLookAndFeel().getLabelFont (*label),
               label->getBorderSize().subtractedFrom (label->getLocalBounds()), c, root, misfits);
    else if (auto* link = dynamic_cast<juce::HyperlinkButton*> (&c))
    {
        // The framework keeps a link's font to itself; the about box's address is the only link.
        EXPECT_NE (dynamic_cast<AboutWindow*> (link->getParentComponent()), nullptr) << pathOf (c, root);
        // A link is measured in the about box's address font against its full bounds.
        check (link->getButtonText(), AboutWindow::getAddressFont(), link->getLocalBounds(), c, root, misfits);
    }
    else if (auto* input = dynamic_cast<TextInput*> (&c); input != nullptr && ! input->isBeingEdited())
        check (input->getShownText(), input->getFont(), input->getLocalBounds().reduced (input->getIndent(), 0), c, root,
               misfits);
    else if (auto* box = dynamic_cast<CheckBox_V2*> (&c))
        check (box->getButtonText(), box->getLookAndFeel().getTextButtonFont (*box, box->getHeight()),
               box->getLocalBounds().withTrimmedLeft ((int) (1.2 * box->getHeight())), c, root, misfits);
    else if (auto* iconButton = dynamic_cast<TextButtonWithIcon*> (&c))
        check (iconButton->getButtonText(), iconButton->getLookAndFeel().getTextButtonFont (*iconButton, iconButton->getHeight()),
               iconButton->getTextArea(), c, root, misfits);
    else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
        check (button->getButtonText(), button->getLookAndFeel().getTextButtonFont (*button, button->getHeight()),
               button->getLocalBounds(), c, root, misfits);

    // Children are walked whether or not this component was checked, so texts inside buttons or
    // labels are reached too.
    for (auto* child : c.getChildren())
        collectMisfits (*child, root, misfits);
}

/** The product's editor in a host's window, on a skin (or none), in folders of its own. */
struct EditorTextFit : ::testing::Test
{
    // Prepares the folders, builds the product's editor as its plug-in object builds it, loads the
    // skin if one is named, and puts the editor in the host window. An empty name copies no skins
    // and loads none.
    void open (const juce::String& skin)
    {
        // The Skins folder is made even when it stays empty, so the run without skins still has a
        // skin folder to scan.
        const auto skins = appData().getChildFile ("Skins");
        skins.createDirectory();
        if (skin.isNotEmpty())
            for (auto* name : { "Big", "Small" })
                juce::File (VALTRUNE_SKINS_DIR).getChildFile (juce::String (name) + ".zorskin")
                    .copyFileTo (skins.getChildFile (juce::String (name) + ".zorskin"));

        // The factory preset package is copied into Presets so the browser and preset pages have
        // real content.
        const juce::File package (VALTRUNE_FACTORY_PACKAGE);
        appData().getChildFile ("Presets").createDirectory();
        package.copyFileTo (appData().getChildFile ("Presets").getChildFile (package.getFileName()));

        processor = std::make_unique<PluginAudioProcessor>();
        // The editor belongs to the plug-in object; this pointer does not own it.
        editor = BasePluginEditor::of (processor->getPlugin());
        ASSERT_NE (editor, nullptr);
        if (skin.isNotEmpty())
            editor->loadSkin (skin);
        window = std::make_unique<AudioProcessorEditorWrapper> (*processor, *editor);
        // The message loop runs before the skin name is compared, so queued work from the load and
        // from opening the window is done first.
        settle();
        if (skin.isNotEmpty())
        {
            // A skin that failed to load would leave the editor on another layout, so the walk
            // stops here.
            ASSERT_EQ (editor->getCurrentSkinName(), skin);
        }
    }

    ~EditorTextFit() override
    {
        // The window goes first, while the processor and its editor still exist.
        window.reset();
        processor.reset();
    }

    juce::File appData() const { return juce::File (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_APPDATA_DIR", {})); }

    // Runs the message loop briefly so queued updates, layouts and repaints happen before anything
    // is measured.
    void settle() { valtrune::test::runMessageLoopFor (60); }

    /** Every misfit of the editor as it stands, named by what is open. */
    void expectAllTextsFit (const juce::String& state, bool settleFirst = true)
    {
        // Callers pass false when they have just changed the state themselves and measure it at
        // once.
        if (settleFirst)
            settle();
        std::vector<Misfit> misfits;
        // The editor is both the start and the root, so misfit paths are relative to it.
        collectMisfits (*editor, *editor, misfits);
        for (const auto& m : misfits)
            ADD_FAILURE() << state << ": \"" << m.text << "\" needs " << m.neededWidth << " x " << m.neededHeight
                          << " px but has " << m.space.getWidth() << " x " << m.space.getHeight() << " in " << m.where;
        // The window check runs with every text check, on the same state.
        expectEveryWindowInView (state);
    }

    /** The shown windows, alerts and menus (each on its overlay) and the open pop-up lie wholly
        in the area above the status bar, where nothing covers or cuts them. */
    void expectEveryWindowInView (const juce::String& state)
    {
        // Only visible children of the covering overlays count as shown windows; hidden overlays
        // and the editor's other children are left out.
        std::vector<juce::Component*> shown;
        for (auto* child : editor->getChildren())
            if (child->isVisible() && dynamic_cast<ModalComponent::CoveringWindow*> (child) != nullptr)
                for (auto* inOverlay : child->getChildren())
                    if (inOverlay->isVisible())
                        shown.push_back (inOverlay);
        // The open pop-up is the floating component and sits outside the overlays, so it is added
        // separately.
        if (auto* floating = editor->getFloatingComponent())
            shown.push_back (floating);

        const auto area = editor->getDesktopArea();
        for (auto* inView : shown)
        {
            // Bounds are taken from the parent's coordinates into the editor's, to compare with
            // the editor's desktop area.
            const auto bounds = editor->getLocalArea (inView->getParentComponent(), inView->getBounds());
            EXPECT_TRUE (area.contains (bounds)) << state << ": " << pathOf (*inView, *editor) << " at "
                                                 << bounds.toString() << " reaches out of " << area.toString();
        }
    }

    /** The pop-up a right-click opens on each control of the skin, collapsed and expanded. */
    void walkEveryParameterPopUp()
    {
        // Each parameter is opened once, however many controls show it.
        juce::Array<Parameter*> done;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            auto* controller = dynamic_cast<GUIController*> (&c);
            auto* parameter = controller != nullptr ? controller->getParameter() : nullptr;
            // Controls without a parameter and controls of string parameters are not opened.
            if (parameter != nullptr && dynamic_cast<StringParameter*> (parameter) == nullptr && ! done.contains (parameter))
            {
                done.add (parameter);
                // The pop-up is opened for the control itself, as a right-click on it would.
                editor->showParameterInfo (parameter, &c);
                auto* info = editor->getParameterInfo();
                ASSERT_NE (info, nullptr);
                for (const bool expanded : { false, true })
                {
                    info->setExpanded (expanded, true);
                    expectAllTextsFit ("the parameter information of " + parameter->getName()
                                           + (expanded ? ", expanded" : ""), false);
                }
                // The pop-up is collapsed again before it is hidden.
                info->setExpanded (false, true);
                BasePluginEditor::hideFloatingComponent (editor, editor->getFloatingComponent());
            }
            for (auto* child : c.getChildren())
                visit (*child);
        };
        // Only the skin panel is walked, so this is reached only on a skin; the caller returns
        // earlier when there is no skin panel.
        visit (*editor->getSkinPanel());
        // Fewer than 20 distinct parameters means controls were missed or had no parameter.
        EXPECT_GE (done.size(), 20) << "every sound parameter has its control";
    }

    /** The preset display with the widest name a user can save: as many of the widest letter
        as a preset's name may hold. */
    void showTheLongestPresetName()
    {
        auto* display = editor->getPresetNameDisplay();
        // No preset display, no check.
        if (display == nullptr)
            return;

        auto& plugin = processor->getPlugin();
        auto* name = plugin.getParameterManager().getParameter (BasePlugin::presetNameIndex);
        const auto before = name->getValueString();
        // The name is filled to the preset source's byte limit with "W", one byte each, so it is
        // as long as a name may be.
        const auto longest = juce::String::repeatedString ("W", plugin.getUserPresetSource()->getMaxItemNameBytes());
        // The name must also pass the source's own rule for names, or it is not one a user could
        // save.
        ASSERT_TRUE (plugin.getUserPresetSource()->isUsableItemName (longest));

        name->setValueFromString (longest, true);
        settle();
        // The parameter holds the whole name, while the shown text below is expected to be cut
        // with an ellipsis.
        ASSERT_EQ (display->getText(), longest);
        expectAllTextsFit ("the preset display with the longest name");
        EXPECT_TRUE (display->getShownText().endsWith ("...")) << "a cut name says it is cut";

        // The former name is restored so the later pages are measured with it.
        name->setValueFromString (before, true);
        settle();
    }

    void walkEveryWindow()
    {
        expectAllTextsFit ("the editor");
        showTheLongestPresetName();

        auto* bar = editor->getStatusBar();
        // Each visible status-bar button opens its page as the floating component, which is hidden
        // again before the next one.
        for (auto* button : { &bar->getQualityButton(), &bar->getMidiButton(), &bar->getGuiButton() })
        {
            if (! button->isVisible())
                continue;
            button->triggerClick();
            expectAllTextsFit ("the status bar's page of " + button->getButtonText());
            BasePluginEditor::hideFloatingComponent (editor, editor->getFloatingComponent());
        }

        auto* options = editor->getOptionsWindow();
        editor->handleEvent (nullptr, BasePluginEditor::optionsEvent);
        // Each panel is expanded in turn and earlier ones are left expanded, so the last check
        // sees them all open.
        auto& panels = options->getPanelContainer();
        for (int i = 0; i < panels.getNumPanels(); ++i)
        {
            panels.getPanel (i)->setExpanded (true, true);
            expectAllTextsFit ("options, panel " + panels.getPanel (i)->getTitle());
        }
        options->hide();

        editor->handleEvent (nullptr, BasePluginEditor::aboutEvent);
        expectAllTextsFit ("the about box");
        // The about box is closed only if one was made.
        if (auto* about = editor->getAboutWindow())
            editor->aboutWindowClosed (about);

        // The rest of the walk needs controls, so it ends here without a skin.
        if (editor->getSkinPanel() == nullptr)
            return;

        auto* drive = processor->getPlugin().getParameterManager().findParameterByName ("Drive");
        // The pop-up for Drive is anchored on the whole skin panel rather than on a control.
        editor->showParameterInfo (drive, editor->getSkinPanel());
        expectAllTextsFit ("the parameter information");
        if (auto* info = editor->getParameterInfo())
        {
            info->setExpanded (true, true);
            expectAllTextsFit ("the parameter information, expanded");
        }
        BasePluginEditor::hideFloatingComponent (editor, editor->getFloatingComponent());
        walkEveryParameterPopUp();

        editor->handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
        expectAllTextsFit ("the browser");
        // Save As opens while the browser is still open.
        editor->handleEvent (nullptr, BasePluginEditor::savePresetEvent);
        expectAllTextsFit ("Save As");
        editor->handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);
        editor->handleEvent (nullptr, BasePluginEditor::browsePresetsEvent);

        // The preset-change warning is checked last, over whatever the browser events left open.
        editor->askPresetChange (true);
        expectAllTextsFit ("the preset-change warning");
    }

    // The home and resource folders are built before the processor and outlive it, as members are
    // destroyed in reverse order.
    valtrune::test::ScopedHome home;
    ScopedResourceFolder resources { VALTRUNE_SOURCE_RESOURCES };
    std::unique_ptr<PluginAudioProcessor> processor;
    BasePluginEditor* editor = nullptr;
    std::unique_ptr<AudioProcessorEditorWrapper> window;
};
}

TEST_F (EditorTextFit, EveryTextFitsOnTheBigSkin)
{
    open ("Big");
    walkEveryWindow();
}

TEST_F (EditorTextFit, EveryTextFitsOnTheSmallSkin)
{
    open ("Small");
    walkEveryWindow();
}

TEST_F (EditorTextFit, EveryTextFitsWithoutSkins)
{
    // An empty name copies and loads no skins, so the editor runs on its skinless layout.
    open ({});
    ASSERT_EQ (editor->getSkinPanel(), nullptr);
    walkEveryWindow();
}
