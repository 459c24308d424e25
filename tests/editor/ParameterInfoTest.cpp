/*
 * Tests ParameterInfo, the pop-up that shows a parameter's name, value and MIDI controller,
 * against the plug-in's MidiControlMap. Tests build the pop-up for "Drive", press its buttons
 * through buttonClicked, and check labels, the map and a Recorder's counts of resize and close
 * notices. Controller messages reach the map either directly through sendController or inside a
 * processed block through sendThroughHost. The pop-up picks up a learned controller by polling on
 * the message loop, so tests run the loop until the label changes. OK keeps a clear or a learn and
 * closes; Cancel and Escape give back the assignments the unconfirmed action changed.
 */
#include "tests/editor/EditorTestRig.h"
#include "editor/EditorIcons.h"

using namespace editortest;

namespace
{
struct Recorder : ParameterInfo::Listener
{
    void parameterInfoResized (ParameterInfo*) override { ++resized; }
    void parameterInfoClosed (ParameterInfo*) override { ++closed; }
    // Counts start at zero, and each test compares them with exact numbers of notices.
    int resized = 0, closed = 0;
};

/** A point on the MIDI icon's socket key, in the expanded pop-up of a shown value. */
const juce::Point<int> iconPoint { 6 + 12, 58 + 6 + 19 };

struct ParameterInfoTest : EditorFixture
{
    ParameterInfoTest()
    {
        // The processor is made before param looks the parameters up by name.
        makeProcessor();
        drive = &param ("Drive");
        cutoff = &param ("Low Cut");
    }

    MidiControlMap& map() { return plugin().getMidiControlMap(); }

    /** A controller message as the audio thread hands it on. */
    void sendController (int cc, int value = 64)
    {
        // Hands the message straight to the map's handler without going through processBlock.
        map().handleController (juce::MidiMessage::controllerEvent (1, cc, value));
    }

    /** A controller message through the host's MIDI input, in a processed block. */
    void sendThroughHost (int cc, int value)
    {
        // Prepares only before a test's first block, at 44100 Hz and 256 samples to match the
        // buffer below.
        if (! prepared)
            processor->prepareToPlay (44100.0, 256);
        prepared = true;

        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        // Sample offset 17 puts the event inside the 256-sample block.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, value), 17);
        processor->processBlock (audio, midi);
    }

    Parameter* drive = nullptr;
    Parameter* cutoff = nullptr;
    bool prepared = false;
};
}

TEST_F (ParameterInfoTest, ShowsNameValueAndController)
{
    ParameterInfo info (&plugin(), drive);
    EXPECT_EQ (info.getValueLabel().getText(), drive->getText());
    EXPECT_EQ (info.getCollapsedCcLabel().getText(), "# --");
    EXPECT_EQ (info.getCcLabel().getText(), "unassigned");

    map().assign (drive, 7);
    // A second pop-up, made after the assignment, shows "#7" both collapsed and expanded, where an
    // unassigned parameter showed "# --" and "unassigned".
    ParameterInfo assigned (&plugin(), drive);
    EXPECT_EQ (assigned.getCollapsedCcLabel().getText(), "#7");
    EXPECT_EQ (assigned.getCcLabel().getText(), "#7");
}

TEST_F (ParameterInfoTest, ExpandingChangesTheHeightAndTellsListeners)
{
    ParameterInfo info (&plugin(), drive);
    Recorder recorder;
    info.addListener (&recorder);
    ASSERT_TRUE (info.isValueShown());
    EXPECT_EQ (info.getWidth(), 128);
    // Collapsed with a value shown, the pop-up is 128 by 109; expanding adds 53 to reach 162.
    EXPECT_EQ (info.getHeight(), 109);

    info.setExpanded (true, true);
    EXPECT_EQ (info.getHeight(), 162);
    EXPECT_EQ (recorder.resized, 1);
    // Setting the state it already has sends no notice, so the count stays at 1.
    info.setExpanded (true, true);
    EXPECT_EQ (recorder.resized, 1) << "the current state again does nothing";

    info.getExpandButton().triggerClick();
    // triggerClick posts the click, so the loop runs before its effect is read.
    valtrune::test::runMessageLoopFor (20);
    EXPECT_FALSE (info.isExpanded());
    EXPECT_EQ (info.getHeight(), 109);
    EXPECT_EQ (recorder.resized, 2);
    // Collapsed, the expand button lies along the bottom, inset by 1 on each side of the 128
    // width, which leaves 126.
    EXPECT_EQ (info.getExpandButton().getBounds(), juce::Rectangle<int> (1, 89, 126, 19));
    info.removeListener (&recorder);
}

TEST_F (ParameterInfoTest, LearnThenOkWithoutAControllerKeepsTheMapAndCloses)
{
    map().assign (drive, 7);
    ParameterInfo info (&plugin(), drive);
    info.setExpanded (true, false);
    Recorder recorder;
    info.addListener (&recorder);

    // Learning swaps Learn for OK and turns the key of the MIDI icon red at iconPoint.
    info.buttonClicked (&info.getLearnButton());
    EXPECT_TRUE (info.isLearning());
    EXPECT_TRUE (info.getOkButton().isVisible());
    EXPECT_FALSE (info.getLearnButton().isVisible());
    EXPECT_TRUE (valtrune::test::pixelIs (valtrune::test::render (info), iconPoint.x, iconPoint.y, juce::Colours::red, 40));

    info.buttonClicked (&info.getOkButton());
    // OK with nothing learned ends learning in the map and keeps the old controller 7.
    EXPECT_EQ (map().getLearnedParameter(), nullptr);
    EXPECT_EQ (map().getControllerOf (drive), 7);
    EXPECT_EQ (recorder.closed, 1);
    EXPECT_FALSE (info.isLearning());
    EXPECT_TRUE (valtrune::test::pixelIs (valtrune::test::render (info), iconPoint.x, iconPoint.y, juce::Colours::black, 40));
    info.removeListener (&recorder);
}

TEST_F (ParameterInfoTest, LearnAControllerThenCancelRestoresEveryAssignment)
{
    map().assign (cutoff, 20);
    ParameterInfo info (&plugin(), drive);
    info.setExpanded (true, false);

    info.buttonClicked (&info.getLearnButton());
    // Controller 20 belongs to cutoff before the learn, so the checks after Cancel cover both
    // parameters.
    sendController (20);
    // The label changes only once the pop-up's poll has run on the message loop; the wait is
    // bounded at 500.
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return info.getCcLabel().getText() == "#20"; }, 500))
        << "the poll shows the learned controller";
    EXPECT_EQ (info.getCollapsedCcLabel().getText(), "#20");

    info.buttonClicked (&info.getCancelButton());
    EXPECT_EQ (map().getControllerOf (drive), -1);
    EXPECT_EQ (map().getControllerOf (cutoff), 20);
    EXPECT_EQ (info.getCcLabel().getText(), "unassigned");
    EXPECT_TRUE (info.getLearnButton().isVisible());
}

TEST_F (ParameterInfoTest, ClearThenCancelGivesTheControllerBackAndClearThenOkDropsIt)
{
    map().assign (drive, 11);
    ParameterInfo info (&plugin(), drive);
    Recorder recorder;
    info.addListener (&recorder);

    // Clear unassigns in the map at once; Cancel then gives 11 back without closing, so closed
    // stays at 0.
    info.buttonClicked (&info.getClearButton());
    EXPECT_EQ (map().getControllerOf (drive), -1);
    EXPECT_EQ (info.getCcLabel().getText(), "unassigned");
    info.buttonClicked (&info.getCancelButton());
    EXPECT_EQ (map().getControllerOf (drive), 11);
    EXPECT_EQ (recorder.closed, 0);

    info.buttonClicked (&info.getClearButton());
    // Clear followed by OK keeps the unassignment and closes exactly once.
    info.buttonClicked (&info.getOkButton());
    EXPECT_EQ (map().getControllerOf (drive), -1);
    EXPECT_EQ (recorder.closed, 1);
    info.removeListener (&recorder);
}

TEST_F (ParameterInfoTest, ALearnedControllerMovesTheParameterAndSurvivesTheHostState)
{
    auto& e = makeEditor();
    // Opened by the editor, the pop-up becomes its floating component until OK closes it.
    e.showParameterInfo (drive, e.getStatusBar());
    auto* info = e.getParameterInfo();
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (e.getFloatingComponent(), info);

    info->buttonClicked (&info->getLearnButton());
    // The value is 0 while learning; the controller number is what gets learned.
    sendThroughHost (33, 0);
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return info->getCcLabel().getText() == "#33"; }, 500));
    info->buttonClicked (&info->getOkButton());
    EXPECT_EQ (e.getParameterInfo(), nullptr) << "OK closes the pop-up";
    EXPECT_EQ (e.getFloatingComponent(), nullptr);

    // 127, the top of the 7-bit controller range, drives the normalised value to 1.
    sendThroughHost (33, 127);
    EXPECT_FLOAT_EQ (drive->getNormalisedValue(), 1.0f);

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // A separate processor restored from the saved state must still map controller 33 to its own
    // "Drive".
    PluginAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), (int) state.getSize());
    auto* reopenedDrive = reopened.getPlugin().getParameterManager().findParameterByName ("Drive");
    EXPECT_EQ (reopened.getPlugin().getMidiControlMap().getControllerOf (reopenedDrive), 33);
}

// Escape leaves the pop-up as the user found it: a clear or a learn not confirmed is undone.
TEST_F (ParameterInfoTest, EscapeUndoesWhatWasNotConfirmedAndCloses)
{
    map().assign (drive, 11);
    map().assign (cutoff, 20);
    ParameterInfo info (&plugin(), drive);
    Recorder recorder;
    info.addListener (&recorder);
    // It wants keyboard focus, and it passes on keys other than Escape by returning false.
    EXPECT_TRUE (info.getWantsKeyboardFocus()) << "the keys reach it while it is open";
    EXPECT_FALSE (info.keyPressed (juce::KeyPress ('a'))) << "other keys go on to the editor";

    info.buttonClicked (&info.getClearButton());
    // Escape after an unconfirmed Clear is taken, gives 11 back and closes.
    EXPECT_TRUE (info.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (map().getControllerOf (drive), 11);
    EXPECT_EQ (recorder.closed, 1);

    info.buttonClicked (&info.getLearnButton());
    sendController (20);
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([&] { return info.getCcLabel().getText() == "#20"; }, 500));
    // Escape during a learn also ends learning in the map, so no parameter is left waiting for a
    // controller.
    info.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (map().getControllerOf (drive), 11);
    EXPECT_EQ (map().getControllerOf (cutoff), 20);
    EXPECT_EQ (map().getLearnedParameter(), nullptr);
    EXPECT_EQ (recorder.closed, 2);
    info.removeListener (&recorder);
}
