/*
 * Tests how the plug-in processor writes its state into a binary block and reads it back. Fixture
 * tests set parameters through the processor and the manager, save with getStateInformation, and
 * then either parse the block as XML to check its layout or feed it to setStateInformation on the
 * same or a fresh instance and compare presetValues. Broken, foreign and hand-built blocks show
 * which parts of a state are applied and which leave the sound untouched. A recording editor shows
 * that editor state restored on another thread reaches the editor later, on the message thread.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"
#include "editor/BasePluginEditor.h"
#include "core/content/ContentItem.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "tests/core/ByteNames.h"

#include <thread>

using namespace presets;

namespace
{
struct PluginState : ValtruneFixture
{
    // Wraps getStateInformation so a test gets the saved chunk as a value it can copy and edit.
    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        return block;
    }
};
}

TEST_F (PluginState, RoundTripThroughTheChunkRestoresTheSound)
{
    param (*processor, "Preamp Gain").setValue (42.0f, true);
    param (*processor, "Compressor").setBoolValue (true, true);
    param (*processor, "Middle Frequency").setValue (1234.0f, true);
    // The preset name and the real-time quality are set by index through the manager, not as host
    // parameters, and both must come back after the round trip.
    manager.setParameterValue (BasePlugin::presetNameIndex, "My Sound");
    manager.setParameterValue (BasePlugin::realtimeQualityIndex, "High");
    // Binds Drive to controller 21 so the MidiControlMap child has an entry to write and read
    // back.
    plugin.getMidiControlMap().assign (&param (*processor, "Drive"), 21);

    // Values taken before saving are what the other instance must reproduce.
    const auto saved = presetValues (plugin);
    const auto block = saveState();

    // getXmlFromBinary returns null unless the block has JUCE's binary XML header and length, so a
    // non-null result shows the block is in that form.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PluginState");
    EXPECT_EQ (xml->getStringAttribute ("application"), "Valtrune 2");
    juce::StringArray children;
    for (const auto* child : xml->getChildIterator())
        children.add (child->getTagName());
    // The child order is fixed: quality, then parameters, MIDI map and editor. Any change to the
    // order the writer uses fails here.
    EXPECT_EQ (children, juce::StringArray ({ "ProcessingQuality", "ParametersState", "MidiControlMap", "Editor" }));
    ASSERT_NE (xml->getChildByName ("ParametersState"), nullptr);
    EXPECT_EQ (xml->getChildByName ("ParametersState")->getChildByName ("Preset")->getStringAttribute ("name"), "My Sound");

    // Another instance gets the same sound back.
    auto other = makeValtrune();
    other->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (presetValues (other->getPlugin()), saved);
    EXPECT_EQ (other->getPlugin().getPresetName (0), "My Sound");
    EXPECT_EQ (other->getPlugin().getParameterManager().getValueString (BasePlugin::realtimeQualityIndex), "High");
    EXPECT_EQ (other->getPlugin().getMidiControlMap().getControllerOf (&param (*other, "Drive")), 21);
    // A freshly restored state must not count as a modified preset.
    EXPECT_FALSE (other->getPlugin().isPresetModified (0));
}

// Each bad block is applied after Preamp Gain has moved from 33 to 1. The sound must stay at 1,
// which shows each block was refused whole rather than partly applied.
TEST_F (PluginState, BrokenOrForeignBlocksChangeNothing)
{
    param (*processor, "Preamp Gain").setValue (33.0f, true);
    const auto before = presetValues (plugin);
    const auto good = saveState();

    auto truncated = good;
    // Halving the size keeps the header but cuts the XML text short.
    truncated.setSize (good.getSize() / 2);
    auto wrongMagic = good;
    // XOR on the first byte breaks the magic number that starts JUCE's binary XML.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;
    auto shortLength = good;
    // The header is 8 bytes: the magic, then a 32-bit text length. Writing half the text size at
    // offset 4 makes the stored length disagree with the bytes that follow. For a 208-byte block
    // the text is 200 bytes and the written length is 100.
    const auto halfLength = (juce::uint32) (good.getSize() - 8) / 2;
    shortLength.copyFrom (&halfLength, 4, 4);

    juce::MemoryBlock foreign;
    // Well-formed state whose application attribute names another product. Its Preamp Gain of 1
    // must not be applied.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (R"(<PluginState application="Other Plug-in">
        <ParametersState><Preset><Parameters><param name="Preamp Gain" value="1"/></Parameters></Preset></ParametersState>
        </PluginState>)"), foreign);
    juce::MemoryBlock notXml;
    // Valid binary XML whose root is not PluginState.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Whatever"), notXml);
    const char text[] = "VC2!garbage that is not a state block at all";

    // The change comes after the good block was saved, so no block in the cases holds the changed
    // value.
    param (*processor, "Preamp Gain").setValue (1.0f, true);
    const auto changed = presetValues (plugin);

    struct Case { const char* what; const void* data; int size; };
    // "empty" points at a real byte with size 0, to keep a zero size apart from a null pointer.
    const char zero = 0;
    const Case cases[] = {
        { "null", nullptr, 0 },
        { "empty", &zero, 0 },
        { "one zero byte", &zero, 1 },
        { "truncated", truncated.getData(), (int) truncated.getSize() },
        { "wrong magic", wrongMagic.getData(), (int) wrongMagic.getSize() },
        { "length short of the text", shortLength.getData(), (int) shortLength.getSize() },
        { "another plug-in", foreign.getData(), (int) foreign.getSize() },
        { "another root", notXml.getData(), (int) notXml.getSize() },
        { "text", text, (int) sizeof (text) },
        { "eight bytes", good.getData(), 8 },
    };

    for (const auto& c : cases)
    {
        processor->setStateInformation (c.data, c.size);
        EXPECT_EQ (presetValues (plugin), changed) << c.what;
    }
    // Checks that the change at the top took effect, so the loop above cannot pass just because
    // nothing ever moved.
    EXPECT_NE (before, changed);
}

// Upper-case root tag and application name are expected to be accepted. From ProcessingQuality,
// real-time and offline quality are applied, while the stored default real-time quality is not.
TEST_F (PluginState, ApplicationNameInOtherCaseIsAcceptedAndQualityDefaultsAreNot)
{
    const auto xml = juce::parseXML (R"(<PLUGINSTATE application="VALTRUNE 2">
        <ProcessingQuality><Preset><Parameters>
          <param name="Real-time Processing Quality" value="Ultra"/>
          <param name="Default Real-time Processing Quality" value="Ultra"/>
          <param name="Processing Quality" value="Ultra"/>
          <param name="Offline Processing Quality" value="Very High"/>
        </Parameters></Preset></ProcessingQuality>
        <ParametersState><Preset name="Loud"><Parameters><param name="Preamp Gain" value="77"/></Parameters></Preset></ParametersState>
        </PLUGINSTATE>)");
    // Captured before the restore, to prove the default quality entry in the XML was not applied.
    const auto defaultQuality = manager.getValueString (BasePlugin::defaultRealtimeQualityIndex);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (manager.getValueString (BasePlugin::realtimeQualityIndex), "Ultra");
    EXPECT_EQ (manager.getValueString (BasePlugin::offlineQualityIndex), "Very High");
    EXPECT_EQ (manager.getValueString (BasePlugin::defaultRealtimeQualityIndex), defaultQuality);
    EXPECT_EQ (param (*processor, "Preamp Gain").getValueString(), "77");
    EXPECT_EQ (plugin.getPresetName (0), "Loud");
}

// Two entries for the same quality parameter are applied in document order, so the later value
// stays.
TEST_F (PluginState, QualityEntriesApplyInOrderSoTheLastOfTwoWins)
{
    const auto xml = juce::parseXML (R"(<PluginState application="Valtrune 2">
        <ProcessingQuality><Preset><Parameters>
          <param name="Real-time Processing Quality" value="Ultra"/>
          <param name="Real-time Processing Quality" value="Very High"/>
        </Parameters></Preset></ProcessingQuality></PluginState>)");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (manager.getValueString (BasePlugin::realtimeQualityIndex), "Very High");
}

// An absent MidiControlMap element leaves the assignments as they were. A present but empty one
// replaces the map, so Drive's controller reads -1.
TEST_F (PluginState, MidiMapMissingKeepsTheMapAndEmptyClearsIt)
{
    plugin.getMidiControlMap().assign (&param (*processor, "Drive"), 7);

    const auto apply = [this] (const char* text)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), block);
        processor->setStateInformation (block.getData(), (int) block.getSize());
    };

    apply (R"(<PluginState application="Valtrune 2"/>)");
    EXPECT_EQ (plugin.getMidiControlMap().getControllerOf (&param (*processor, "Drive")), 7);
    apply (R"(<PluginState application="Valtrune 2"><MidiControlMap name="Valtrune 2"/></PluginState>)");
    EXPECT_EQ (plugin.getMidiControlMap().getControllerOf (&param (*processor, "Drive")), -1);
}

namespace
{
/** An editor that notes on which thread it was handed its state. */
class RecordingEditor : public BasePluginEditor
{
public:
    using BasePluginEditor::BasePluginEditor;

    // Writes the current skin, so a save and restore can be seen by comparing skins.
    std::unique_ptr<juce::XmlElement> createStateElement() override
    {
        auto e = std::make_unique<juce::XmlElement> ("Editor");
        e->setAttribute ("skin", skin);
        return e;
    }

    bool loadStateElement (const juce::XmlElement& element) override
    {
        // Records whether the state arrived on the message thread, and counts each load.
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        skin = element.getStringAttribute ("skin");
        ++loads;
        return true;
    }

    juce::String skin { "Default" };
    // Atomic because these are set by whichever thread hands the editor its state and read by the
    // test body afterwards.
    std::atomic<bool> onMessageThread { false };
    std::atomic<int> loads { 0 };
};

class ValtruneWithRecordingEditor : public Valtrune
{
public:
    // Makes the processor build a RecordingEditor, so the cast on the editor below gets a
    // RecordingEditor.
    BasePluginEditor* createEditorComponent() override { return new RecordingEditor (*this, true); }
};
}

TEST (PluginStateEditor, RestoreOnAHostThreadReachesTheEditorOnTheMessageThread)
{
    Folders folders;
    PluginAudioProcessor processor ([]() -> BasePlugin* { return new ValtruneWithRecordingEditor(); });
    auto& editor = *dynamic_cast<RecordingEditor*> (processor.getPlugin().getEditor());

    // The state is saved with "Dark" and then the skin is changed to "Light", so only a restore
    // can bring back "Dark".
    editor.skin = "Dark";
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    editor.skin = "Light";

    // Restores from a separate thread. A load count of 0 after join shows the editor part was
    // deferred, not applied on the host thread.
    std::thread host ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); });
    host.join();
    EXPECT_EQ (editor.loads.load(), 0);

    // Running the message loop delivers the deferred element exactly once.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return editor.loads.load() == 1; }));
    EXPECT_TRUE (editor.onMessageThread.load());
    EXPECT_EQ (editor.skin, "Dark");

    // On the message thread the editor gets its element at once.
    processor.setStateInformation (block.getData(), (int) block.getSize());
    // The count reaches 2 without running the loop, so on the message thread the load happens
    // inside setStateInformation.
    EXPECT_EQ (editor.loads.load(), 2);
}

// A host may name the program with any bytes: a character XML cannot carry must not cost the project the sound.
TEST_F (PluginState, ANameXmlCannotCarryStillRestoresTheSound)
{
    param (*processor, "Preamp Gain").setValue (42.0f, true);
    // The literal is split so the hex escape ends after 01 instead of also taking the "2".
    plugin.setPresetName ("Take\x01" "2", 0);
    const auto saved = presetValues (plugin);
    const auto block = saveState();

    auto other = makeValtrune();
    other->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (presetValues (other->getPlugin()), saved);
    // The control character comes back as U+FFFD, the Unicode replacement character, while the
    // rest of the name and all values survive.
    EXPECT_EQ (other->getPlugin().getPresetName (0), "Take" + juce::String::charToString (0xfffd) + "2");
}

// A user preset whose file name is bytes that are no UTF-8, loaded from the browser: its name went
// into the state as it stood, the next load refused the state, and the project reopened on "Hot Rod".
TEST (PluginStateNames, APresetWhoseFileNameIsNoUtf8StillRestoresItsSound)
{
    Folders folders;
    // A package with Hot Rod alone makes each fresh instance start on Hot Rod with Drive at 45,
    // which the asserts below rely on.
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg"),
                               { shippedPresetsFolder().getChildFile ("Hot Rod.vtprs2") }));
    const auto processor = makeValtrune();
    auto& user = *processor->getPlugin().getUserPresetSource();

    for (const auto& name : bytenames::all)
    {
        SCOPED_TRACE (name.shape);
        // Names the file with the raw bytes of this table entry.
        const auto file = folders.userPresetsFolder().getChildFile (bytenames::bytes (name.raw) + ".vtprs2");
        ASSERT_TRUE (bytenames::writeFile (file, R"(<Preset><Parameters><param name="Drive" value="77"/></Parameters></Preset>)"));
        // The count of 1 depends on the file being deleted at the end of each pass.
        user.refresh();
        ASSERT_EQ (user.getNumItems(), 1);
        ASSERT_TRUE (user.getItem (0)->load (0));
        ASSERT_EQ (param (*processor, "Drive").getValueString(), "77");

        juce::MemoryBlock block;
        processor->getStateInformation (block);
        auto other = makeValtrune();
        ASSERT_EQ (other->getPlugin().getPresetName (0), "Hot Rod");
        ASSERT_EQ (param (*other, "Drive").getValueString(), "45");
        other->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (param (*other, "Drive").getValueString(), "77");
        // The expected name is the entry's readBack bytes decoded as UTF-8.
        EXPECT_EQ (other->getPlugin().getPresetName (0), juce::String::fromUTF8 (name.readBack));
        EXPECT_EQ (presetValues (other->getPlugin()), presetValues (processor->getPlugin()));

        ASSERT_TRUE (file.deleteFile());
    }
}
