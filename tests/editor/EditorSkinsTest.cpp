/*
 * Runs the product editor against the skin archives the build produces and against archives made
 * on the fly. It checks window sizing, skin switching, knob interaction, the text shown for
 * parameter values, and each way a skin load is refused. The fixture installs the built Big and
 * Small archives before every test. The helpers in the middle namespace turn a file list and a
 * controls XML string into a nested zip with a checksum, so tests can craft oversized, damaged or
 * odd archives. Refusal tests load Small first, keep its panel pointer, then load the bad skin and
 * expect the same panel, the name Small and a reason in the status bar.
 */
#include "tests/editor/EditorTestRig.h"
#include "plugin/AudioProcessorEditorWrapper.h"
#include "editor/OptionsWindow.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/SkinSource.h"
#include "skin/displays/TextInput.h"
#include "tests/support/FifoWatchdog.h"

#include <juce_cryptography/juce_cryptography.h>
#include <sys/stat.h>

using namespace editortest;

namespace
{
/** The product's editor on the skins the build draws. */
struct EditorOnProductSkins : EditorFixture
{
    // Runs before every test body, so each test starts with Big and Small installed under the file
    // names the editor later looks up by skin name.
    EditorOnProductSkins()
    {
        // The folder is created first so the copies below have a destination.
        skinsFolder().createDirectory();
        for (auto* name : { "Big", "Small" })
            builtSkin (name).copyFileTo (skinsFolder().getChildFile (juce::String (name) + ".zorskin"));
    }

    // Path of an archive as built, read from the VALTRUNE_SKINS_DIR definition rather than from
    // the per-test skins folder, so it stays undamaged when a test overwrites the installed copy.
    static juce::File builtSkin (const juce::String& name)
    {
        return juce::File (VALTRUNE_SKINS_DIR).getChildFile (name + ".zorskin");
    }

    // Reads a skin's panel size straight from the built archive, with no editor involved. An
    // unloadable skin yields an empty rectangle, which the first test's ASSERT_FALSE catches for
    // Big.
    static juce::Rectangle<int> panelSize (const juce::String& name)
    {
        SkinSource source (nullptr, SkinSource::ArchiveFile, juce::File (VALTRUNE_SKINS_DIR), name);
        auto panel = source.createMainPanel();
        return panel != nullptr ? panel->getLocalBounds() : juce::Rectangle<int>();
    }

    // Creates the processor and returns its editor. The stored-skin test calls this again after
    // processor.reset() to model a fresh start.
    BasePluginEditor& productEditor()
    {
        makeProcessor();
        return *BasePluginEditor::of (plugin());
    }

    /** The first skin control bound to the named parameter. */
    static juce::Component* controlOf (juce::Component& root, const juce::String& parameterName)
    {
        // Depth-first search: a child is tested before its descendants, and the first match in
        // child order wins. Controllers with no parameter are passed over.
        for (auto* child : root.getChildren())
        {
            if (auto* controller = dynamic_cast<GUIController*> (child))
                if (controller->getParameter() != nullptr && controller->getParameter()->getName() == parameterName)
                    return child;
            if (auto* found = controlOf (*child, parameterName))
                return found;
        }
        return nullptr;
    }

    /** The value field that captions the named parameter's knob, or null for a control without one. */
    static TextInput* captionOf (juce::Component& root, const juce::String& parameterName)
    {
        // Matches by component name, so the caption of "Drive" is the TextInput named "Drive
        // Value". The first one found in depth-first order is returned.
        for (auto* child : root.getChildren())
        {
            if (auto* field = dynamic_cast<TextInput*> (child))
                if (field->getName() == parameterName + " Value")
                    return field;
            if (auto* found = captionOf (*child, parameterName))
                return found;
        }
        return nullptr;
    }
};
}

TEST_F (EditorOnProductSkins, TheHostWindowTakesTheSkinSizePlusTheStatusBarAndFollowsASwitch)
{
    // Big must be strictly wider than Small, otherwise the size checks after each switch could
    // pass with no resize at all.
    const auto big = panelSize ("Big"), small = panelSize ("Small");
    ASSERT_FALSE (big.isEmpty());
    ASSERT_GT (big.getWidth(), small.getWidth());

    auto& e = productEditor();
    ASSERT_NE (e.getUserInterfacePage(), nullptr);
    EXPECT_EQ (e.getOptionsWindow()->getPanelContainer().getNumPanels(), 4);
    // Every record on the user interface page must carry a non-empty preview size taken from its
    // skin.
    for (const auto& record : e.getUserInterfacePage()->getRecords())
        EXPECT_FALSE (record.bounds.isEmpty()) << record.name << ": the preview comes from the skin";

    e.loadSkin ("Big");
    // The wrapper stands in for the host window and is created after Big is loaded. It is expected
    // to be the panel size plus 16 pixels of height for the status bar, e.g. a 600 x 400 panel
    // gives a 600 x 416 window.
    AudioProcessorEditorWrapper window (*processor, e);
    EXPECT_EQ (e.getCurrentSkinName(), "Big");
    EXPECT_EQ (window.getWidth(), big.getWidth());
    EXPECT_EQ (window.getHeight(), big.getHeight() + 16);
    EXPECT_NE (e.getMidiActivityControl(), nullptr);

    e.loadSkin ("Small");
    // With a window present, the name change is waited for on the message loop before the window
    // size is compared.
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; }));
    EXPECT_EQ (window.getWidth(), small.getWidth());
    EXPECT_EQ (window.getHeight(), small.getHeight() + 16);

    // The skin-size page loads the other skin at once.
    auto& picker = e.getStatusBar()->getGuiPickerPage();
    // The picker's big button must load Big at once, and the window width must follow back.
    picker.getBigButton().triggerClick();
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Big"; }));
    EXPECT_EQ (window.getWidth(), big.getWidth());
}

TEST_F (EditorOnProductSkins, ADamagedArchiveKeepsThePreviousSkin)
{
    auto& e = productEditor();
    e.loadSkin ("Small");
    // editorShown runs before the damaged load, so the Small panel is showing and the later
    // isVisible check means something.
    e.editorShown();
    ASSERT_EQ (e.getCurrentSkinName(), "Small");
    auto* before = e.getSkinPanel();

    // Same archive, one byte changed: the checksum no longer matches.
    juce::MemoryBlock bytes;
    builtSkin ("Big").loadFileAsData (bytes);
    // XOR with the non-zero mask 0x5a always changes the middle byte, so the file keeps its size
    // but no longer matches its stored checksum.
    static_cast<char*> (bytes.getData())[bytes.getSize() / 2] ^= 0x5a;
    // The damaged copy replaces the installed Big, so loadSkin("Big") below reads it and not the
    // built file.
    skinsFolder().getChildFile ("Big.zorskin").replaceWithData (bytes.getData(), bytes.getSize());

    e.loadSkin ("Big");
    // A refused load has no completion condition to wait on, so the loop runs for a fixed 50 ms
    // before the checks that nothing changed.
    valtrune::test::runMessageLoopFor (50);
    EXPECT_EQ (e.getSkinPanel(), before);
    EXPECT_TRUE (before->isVisible());
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
    EXPECT_TRUE (e.getStatusBar()->getMessage().contains ("could not be loaded"));
}

TEST_F (EditorOnProductSkins, ARightClickOnAKnobOpensItsParameterAndTheLampFollowsMidi)
{
    auto& e = productEditor();
    e.loadSkin ("Big");
    e.editorShown();
    // The editor goes on the desktop so the synthetic right-click is delivered to real components.
    e.addToDesktop (0);
    e.setVisible (true);

    auto* knob = controlOf (*e.getSkinPanel(), "Drive");
    ASSERT_NE (knob, nullptr);
    // The right button is held while clicking at the knob's centre in editor coordinates.
    click (e, centreIn (e, *knob), juce::ModifierKeys::rightButtonModifier);
    ASSERT_NE (e.getParameterInfo(), nullptr);
    EXPECT_EQ (e.getParameterInfo()->getShownParameter()->getName(), "Drive");
    // The parameter pop-up must lie wholly inside the editor's bounds.
    EXPECT_TRUE (e.getLocalBounds().contains (e.getParameterInfo()->getBounds()));

    // A controller lights the MIDI lamp at the next tick.
    auto* lamp = e.getMidiActivityControl();
    ASSERT_NE (lamp, nullptr);
    // A controller event on channel 1, controller 1, value 1 passes through the MIDI control map,
    // which is expected to raise the activity flag.
    plugin().getMidiControlMap().handleController (juce::MidiMessage::controllerEvent (1, 1, 1));
    // periodicUpdate consumes the flag: afterwards the flag reads 0 and the lamp shows frame 1.
    e.periodicUpdate (true);
    EXPECT_EQ (plugin().getMidiActivityFlag().load(), 0);
    EXPECT_EQ (lamp->getFrame(), 1);
    // The lamp must fall back to frame 0 on its own; up to 1000 ms is allowed for an expected 175
    // ms.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return lamp->getFrame() == 0; }, 1000)) << "out after 175 ms";
    e.removeFromDesktop();
}

TEST_F (EditorOnProductSkins, TheDefaultSkinIsTheLargestThatFitsTheScreen)
{
    auto* page = productEditor().getUserInterfacePage();
    ASSERT_NE (page, nullptr);
    // Each record's bounds must equal the size read from the built archive, so a thumbnail is the
    // size that skin opens at.
    for (const auto& record : page->getRecords())
        EXPECT_EQ (record.bounds, panelSize (record.name)) << record.name << ": its thumbnail is the size it opens at";

    struct Case { juce::Rectangle<int> userArea; const char* expected; };
    // A 1920 x 1200 work area is expected to choose Big, and a 1000 x 700 one to fall back to
    // Small.
    for (const auto& c : { Case { { 0, 0, 1920, 1200 }, "Big" }, Case { { 0, 0, 1000, 700 }, "Small" } })
        EXPECT_EQ (GUISettingsComponent::chooseDefaultSkin (page->getRecords(), c.userArea), c.expected)
            << c.userArea.toString();
}

// A user reads one number: the knob's caption, the status bar while it moves and the parameter
// pop-up all show the same display text, never the stored value's digits.
TEST_F (EditorOnProductSkins, TheCaptionTheStatusBarAndThePopUpShowTheSameText)
{
    // Each case gives a raw value string and the display text all three views must show. captioned
    // is false for the two switches, which have no " Value" field.
    struct Case { const char* parameter; const char* value; const char* shown; bool captioned; };
    const Case cases[] {
        { "Output Volume",        "-3.420437", "-3.4 dB", true },
        { "Bass Gain",            "9.68",      "+9.7 dB", true },
        { "Bass Frequency",       "109.99",    "109Hz",   true },
        { "Hi Cut Frequency",     "5432.1",    "5.4kHz",  true },
        { "Preamp Gain",          "20.588236", "20.6 dB", true },
        { "Tone",                 "0.14",      "86/14",   true },
        { "Middle Q",             "1.234567",  "1.23",    true },
        { "Drive",                "42.7",      "42%",     true },
        { "Compressor",           "true",      "On",      false },
        { "Low Cut",              "false",     "Off",     false },
    };

    auto& e = productEditor();
    e.loadSkin ("Big");
    e.editorShown();
    ASSERT_NE (e.getSkinPanel(), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        auto& parameter = param (c.parameter);
        auto* control = dynamic_cast<GUIController*> (controlOf (*e.getSkinPanel(), c.parameter));
        ASSERT_NE (control, nullptr);

        // Any pop-up left from the previous case is hidden first, so the showParameterInfo check
        // below sees one built for this parameter.
        if (auto* info = e.getParameterInfo())
            e.hideFloating (info);
        ASSERT_EQ (e.getParameterInfo(), nullptr);

        parameter.setValueFromString (c.value, true);
        auto* caption = captionOf (*e.getSkinPanel(), c.parameter);
        // The presence of a caption must match the case exactly, so an unexpected caption on a
        // switch fails just as a missing one on a knob does.
        ASSERT_EQ (caption != nullptr, c.captioned);
        if (caption != nullptr)
        {
            // The caption may update only after the message loop runs, so it is polled.
            EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return caption->getText() == c.shown; }))
                << "the caption shows " << caption->getText();
        }

        // The status bar is emptied so that the message compared next can only come from
        // controllerValueChanged.
        e.getStatusBar()->clearMessage (-1);
        e.controllerValueChanged (control);
        // Expected form is the name, a colon and the display text, e.g. "Drive: 42%".
        EXPECT_EQ (e.getStatusBar()->getMessage(), juce::String (c.parameter) + ": " + c.shown);

        e.showParameterInfo (&parameter, dynamic_cast<juce::Component*> (control));
        ASSERT_NE (e.getParameterInfo(), nullptr);
        EXPECT_EQ (e.getParameterInfo()->getValueLabel().getText(), c.shown);
    }
}

namespace
{
// Builds a zip in memory. The builder takes ownership of each stream, the true flag makes each
// stream keep its own copy of the bytes, and every entry uses compression level 9.
juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** A skin archive of the files and a main panel of the size (300 x 200 unless given) holding the
    controls XML. */
juce::MemoryBlock skinArchive (const juce::String& name, std::vector<std::pair<juce::String, juce::MemoryBlock>> files,
                               const std::string& controls, int width = 300, int height = 200)
{
    // The controls string is inserted unescaped inside a single MainPanel, e.g. the defaults give
    // <size width="300" height="200"/>.
    const std::string description = "<PluginEditor><Panel name=\"MainPanel\"><size width=\"" + std::to_string (width)
                                    + "\" height=\"" + std::to_string (height) + "\"/><controls>" + controls
                                    + "</controls></Panel></PluginEditor>";
    // skin.xml is appended after the caller's files, so it is the last entry of the inner zip.
    files.emplace_back ("skin.xml", juce::MemoryBlock (description.data(), description.size()));

    const auto inner = zipOf (files);
    // The hex MD5 of the whole inner zip goes beside it, so the outer archive holds exactly two
    // entries, name.md5 and name.skin. The renamed case later shows the loader looking for an .md5
    // entry under the skin's own name.
    const auto digest = juce::MD5 (inner).toHexString();
    return zipOf ({ { name + ".md5", juce::MemoryBlock (digest.toRawUTF8(), (size_t) digest.length()) },
                    { name + ".skin", inner } });
}

/** A skin whose three pictures of 4096 x 4096 pixels (a few bytes each, as GIFs that leave every
    pixel to the decoder) need more memory than a skin may take. */
juce::MemoryBlock pictureHeavySkin (const juce::String& name)
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> files;
    std::string controls;

    // Three files named p0.gif to p2.gif, each used by one Animation control, so all three count
    // against the picture budget.
    for (juce::uint8 i = 0; i < 3; ++i)
    {
        const juce::uint8 gif[] = { 'G', 'I', 'F', '8', '9', 'a', 0, 16, 0, 16, 0, i, 0,
                                    0x2c, 0, 0, 0, 0, 0, 16, 0, 16, 0, 2, 1, 0x2c, 0, 0x3b };
        const auto resource = "p" + juce::String (i) + ".gif";
        files.emplace_back (resource, juce::MemoryBlock (gif, sizeof (gif)));
        controls += "<Animation><gfx resource=\"" + resource.toStdString() + "\"/></Animation>";
    }

    return skinArchive (name, files, controls);
}

/** A skin whose main panel holds the given controls XML, its text built as bytes (a framework
    string measures itself on every append). */
juce::MemoryBlock manyControlsSkin (const juce::String& name, const std::string& controls)
{
    // No extra files, so the archive holds only skin.xml and the default 300 x 200 panel.
    return skinArchive (name, {}, controls);
}
}

TEST_F (EditorOnProductSkins, ASkinPastThePictureBudgetKeepsThePreviousSkinAndSaysWhy)
{
    // The name has a colon and a space and is used unchanged both as the file name and inside the
    // expected message.
    const auto heavy = pictureHeavySkin ("Heavy: Pictures");
    ASSERT_TRUE (skinsFolder().getChildFile ("Heavy: Pictures.zorskin").replaceWithData (heavy.getData(), heavy.getSize()));

    auto& e = productEditor();
    e.loadSkin ("Small");
    e.editorShown();
    ASSERT_EQ (e.getCurrentSkinName(), "Small");
    auto* before = e.getSkinPanel();

    e.loadSkin ("Heavy: Pictures");
    valtrune::test::runMessageLoopFor (50);
    EXPECT_EQ (e.getSkinPanel(), before);
    EXPECT_TRUE (before->isVisible());
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
    EXPECT_EQ (e.getStatusBar()->getMessage(),
               "The skin \"Heavy: Pictures\" could not be loaded: its pictures need more than 128 MB of memory.");
}

TEST_F (EditorOnProductSkins, ASkinPastTheControlCapsKeepsThePreviousSkinAndSaysWhy)
{
    // Joins count copies of element; 500000 copies of the seven-character "<Knob/>" make a string
    // of 3.5 million characters.
    const auto repeated = [] (const std::string& element, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += element;
        return text;
    };

    // The second case stays within the per-panel cap, since each nested panel holds 1000 knobs,
    // not more than 1024. Its five panels total 5000 knobs, past the overall 4096.
    const struct
    {
        const char* name;
        std::string controls;
        const char* reason;
    } cases[] = {
        { "Half a Million Knobs", repeated ("<Knob/>", 500000), "one of its panels has more than 1024 controls." },
        { "Five Full Panels", repeated ("<Panel><controls>" + repeated ("<Knob/>", 1000) + "</controls></Panel>", 5),
          "it has more than 4096 controls." },
    };

    // The editor finds the skins installed when it opens.
    for (const auto& c : cases)
    {
        // Every archive is installed before the editor is created.
        const auto archive = manyControlsSkin (c.name, c.controls);
        ASSERT_TRUE (skinsFolder().getChildFile (juce::String (c.name) + ".zorskin").replaceWithData (archive.getData(), archive.getSize()));
    }

    auto& e = productEditor();
    e.loadSkin ("Small");
    e.editorShown();
    ASSERT_EQ (e.getCurrentSkinName(), "Small");
    auto* before = e.getSkinPanel();

    for (const auto& c : cases)
    {
        e.loadSkin (c.name);
        const auto expected = "The skin \"" + juce::String (c.name) + "\" could not be loaded: " + c.reason;
        // Polled because the refusal message may appear after loadSkin returns.
        EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getStatusBar()->getMessage() == expected; }))
            << e.getStatusBar()->getMessage();
        EXPECT_EQ (e.getSkinPanel(), before) << c.name;
        EXPECT_TRUE (before->isVisible()) << c.name;
        EXPECT_EQ (e.getCurrentSkinName(), "Small");
    }
}

TEST_F (EditorOnProductSkins, ASkinArchiveThatIsAFifoKeepsThePreviousSkinAndSaysWhy)
{
    // A named pipe carries the skin extension. Opening one for reading blocks until a writer
    // appears.
    const auto fifo = skinsFolder().getChildFile ("Zzz.zorskin").getFullPathName().toStdString();
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0644), 0);
    // The watchdog is given the pipe's path, and the test reads a non-zero getUnblocked() as the
    // pipe having been waited on.
    valtrune::test::FifoWatchdog watchdog ({ fifo });

    auto& e = productEditor();
    e.loadSkin ("Small");
    e.editorShown();
    ASSERT_EQ (e.getCurrentSkinName(), "Small");
    auto* before = e.getSkinPanel();

    const juce::String reason = "The skin \"Zzz\" could not be loaded: its archive cannot be opened (not a regular file).";
    e.loadSkin ("Zzz");
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getStatusBar()->getMessage() == reason; }))
        << e.getStatusBar()->getMessage();
    EXPECT_EQ (e.getSkinPanel(), before);
    EXPECT_TRUE (before->isVisible());
    EXPECT_EQ (e.getCurrentSkinName(), "Small");
    EXPECT_EQ (watchdog.getUnblocked(), 0) << "the FIFO was waited on";
}

TEST_F (EditorOnProductSkins, AMainPanelLargerThanTheLargestScreenKeepsThePreviousSkinAndSaysWhy)
{
    // The limit is 7680 x 4320 in either orientation. A side of 7681 fails. 4321 x 4321 also fails
    // because both sides pass the shorter limit of 4320, though neither reaches 7680.
    const struct
    {
        const char* name;
        int width, height;
        bool fits;
    } cases[] = {
        { "Square 16384", 16384, 16384, false },
        { "Square 8192", 8192, 8192, false },
        { "Wider than 8K", 7681, 400, false },
        { "Taller than 8K turned", 400, 7681, false },
        { "Both sides past the short one", 4321, 4321, false },
        { "8K", 7680, 4320, true },
        { "8K turned", 4320, 7680, true },
    };

    for (const auto& c : cases)
    {
        const auto archive = skinArchive (c.name, {}, "<Knob/>", c.width, c.height);
        ASSERT_TRUE (skinsFolder().getChildFile (juce::String (c.name) + ".zorskin").replaceWithData (archive.getData(), archive.getSize()));
    }

    auto& e = productEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Small is loaded and awaited again on each round, since a case that fits leaves its own
        // skin loaded.
        e.loadSkin ("Small");
        e.editorShown();
        ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == "Small"; }));
        auto* before = e.getSkinPanel();

        e.loadSkin (c.name);
        if (c.fits)
        {
            EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getCurrentSkinName() == c.name; }));
            // The content height must equal the panel height, e.g. 7680 for the turned 8K skin.
            EXPECT_EQ (e.getContentHeight(), c.height);
            continue;
        }

        const auto expected = "The skin \"" + juce::String (c.name) + "\" could not be loaded: its " + juce::String (c.width)
                              + " x " + juce::String (c.height) + " panel is larger than an 8K screen.";
        EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return e.getStatusBar()->getMessage() == expected; }))
            << e.getStatusBar()->getMessage();
        EXPECT_EQ (e.getSkinPanel(), before);
        EXPECT_TRUE (before->isVisible());
        EXPECT_EQ (e.getCurrentSkinName(), "Small");
        // After a refusal the editor keeps Small's width.
        EXPECT_EQ (e.getWidth(), panelSize ("Small").getWidth());
    }
}

namespace
{
/** The user settings as a session that chose the named skin left them. */
void storeSkinChoice (const juce::String& name)
{
    // The settings file sits in the directory named by the VALTRUNE_USERDATA_DIR environment
    // variable. Its XML names the skin to open at start.
    const auto file = juce::File (juce::SystemStats::getEnvironmentVariable ("VALTRUNE_USERDATA_DIR", {})).getChildFile ("Valtrune 2.ini");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<UserSettings application=\"Valtrune 2\"><Editor><Skin name=\"" + name + "\"/></Editor></UserSettings>");
}
}

TEST_F (EditorOnProductSkins, AStoredSkinOfTheWrongKindFallsBackToAWorkingSkinAndSaysWhyAtEachStart)
{
    // Three wrong kinds are set up: a named pipe, a directory, and a valid archive copied under
    // another name so its inner entries no longer match the file name.
    const auto fifo = skinsFolder().getChildFile ("Pipe.zorskin").getFullPathName().toStdString();
    ASSERT_EQ (::mkfifo (fifo.c_str(), 0644), 0);
    valtrune::test::FifoWatchdog watchdog ({ fifo });
    ASSERT_TRUE (skinsFolder().getChildFile ("Folder.zorskin").createDirectory());
    ASSERT_TRUE (builtSkin ("Big").copyFileTo (skinsFolder().getChildFile ("Renamed.zorskin")));

    const struct
    {
        const char* stored;
        const char* reason;
    } cases[] = {
        { "Pipe", "its archive cannot be opened (not a regular file)." },
        { "Folder", "its archive cannot be opened (not a regular file)." },
        { "Renamed", "its archive has no \"Renamed.md5\" (was it renamed?)." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        storeSkinChoice (c.stored);
        // The choice is stored once per case, yet both starts must report it, so the fallback must
        // leave the stored choice naming the bad skin.
        for (int start = 0; start < 2; ++start)
        {
            auto& e = productEditor();
            e.editorShown();
            const auto shown = e.getCurrentSkinName();
            // The fallback may be either built skin, and the status bar must name the one actually
            // shown.
            EXPECT_TRUE (shown == "Big" || shown == "Small") << shown;
            ASSERT_NE (e.getSkinPanel(), nullptr);
            EXPECT_TRUE (e.getSkinPanel()->isVisible());
            EXPECT_EQ (e.getStatusBar()->getMessage(), "The skin \"" + juce::String (c.stored) + "\" could not be loaded: " + c.reason
                                                           + " Showing \"" + shown + "\".");
            // Releasing the processor lets productEditor build a fresh processor and editor on the
            // next pass.
            processor.reset();
        }
    }

    // Across all starts the pipe must never have been waited on.
    EXPECT_EQ (watchdog.getUnblocked(), 0) << "the FIFO was waited on";
}
