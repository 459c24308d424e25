/*
 * Provides the rig behind the plug-in tests: the default parameter description, temporary resource
 * folders, an engine core that records what the audio path hands it, an effect that logs each
 * start and stop step, and a processor owning that effect. TestProcessor writes the resources
 * before building the processor, so the effect finds them while it is constructed. Every engine
 * call on RecordingCore holds an Inside guard, which counts overlapping calls from different
 * threads. TestEffect's log and flags are static, so they persist across instances and tests in
 * one process.
 */
#include "tests/core/PluginTestRig.h"

#include "core/parameters/ParameterManager.h"
#include "editor/BasePluginEditor.h"

#include <limits>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace rig
{
// One log for every TestEffect and every core it creates, so construction, initialisation and
// deletion of all of them interleave here in order.
juce::StringArray TestEffect::log;
int TestEffect::latencyPerQualityStep = 0;
bool TestEffect::throwOnInitialise = false;
bool TestEffect::throwOnSaveSettings = false;

juce::String defaultParametersXml()
{
    juce::XmlElement root ("PluginParameters");
    root.setAttribute ("application", "Test Effect");

    for (int i = 0; i < 26; ++i)
    {
        auto* param = root.createNewChildElement ("param");
        param->setAttribute ("index", i);
        param->setAttribute ("name", "Param " + juce::String (i));
        param->setAttribute ("type", "float");
        param->setAttribute ("min", 0);
        param->setAttribute ("max", 1);
        param->setAttribute ("value", 0.5);
        param->setAttribute ("auto", i == 5 ? "no" : "yes");

        // Index 0's attributes are set after the common ones, so setAttribute replaces name, max
        // and value: "Drive" ranges 0 to 10 and starts at 2.5.
        if (i == 0)
        {
            param->setAttribute ("name", "Drive");
            param->setAttribute ("max", 10);
            param->setAttribute ("value", 2.5);
            param->setAttribute ("unit", " dB");
            param->setAttribute ("format", "decimal.1");
        }

        if (i == 7)
            param->setAttribute ("meta", "yes");
    }

    // Sits right after the 26 preset parameters; getLatencySamples multiplies its integer value by
    // latencyPerQualityStep.
    auto* quality = root.createNewChildElement ("param");
    quality->setAttribute ("index", 26);
    quality->setAttribute ("name", "Processing Quality");
    quality->setAttribute ("type", "enum");
    quality->setAttribute ("enum", "Low;Medium;High");
    quality->setAttribute ("value", "Medium");

    return root.toString();
}

UniqueTempFolder::UniqueTempFolder()
    : dir (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("valtrune-test-" + juce::Uuid().toString()))
{
    dir.createDirectory();
}

UniqueTempFolder::~UniqueTempFolder()
{
    dir.deleteRecursively();
}

TestResources::TestResources (const juce::String& parametersXml, const juce::String& eventsXml)
{
    folder.folder().getChildFile ("parameters.xml").replaceWithText (parametersXml);

    if (eventsXml.isNotEmpty())
        folder.folder().getChildFile ("events.xml").replaceWithText (eventsXml);

    // Made last, once the files exist. Because scope is declared after folder, it is destroyed
    // before the folder is deleted.
    scope = std::make_unique<ScopedResourceFolder> (folder.folder().getFullPathName());
}

//==============================================================================
RecordingCore::RecordingCore (CorvaneEffect* effect, const SampleRateInfo* rate, juce::StringArray* logToUse)
    : CorvaneEffectCore (effect, rate), log (logToUse)
{
    // NaN marks a parameter the engine has never heard, so it differs from a real value of 0.
    lastValues.fill (std::numeric_limits<float>::quiet_NaN());
}

RecordingCore::~RecordingCore()
{
    if (log != nullptr)
        log->add ("core deleted");
}

void RecordingCore::prepare (bool rateChanged, bool blockSizeChanged)
{
    const Inside inEngine (*this);
    ++prepares;
    lastRateChanged = rateChanged;
    lastBlockSizeChanged = blockSizeChanged;
}

void RecordingCore::parameterChanged (Parameter* parameter)
{
    const Inside inEngine (*this);
    ++parameterChanges;
    lastChanged = parameter;

    const int index = parameter->getIndex();

    // Indices 0 to 26 keep their value; 100000 to 100004 set one bit each (100002 sets bit 2,
    // value 4); any other index is ignored.
    if (juce::isPositiveAndBelow (index, (int) lastValues.size()))
        lastValues[(size_t) index] = parameter->getNormalisedValue();
    else if (juce::isPositiveAndBelow (index - 100000, 5))
        specialsHeard |= 1 << (index - 100000);

    // As in processStereo: long enough to be caught by a call from another thread.
    for (volatile int i = 0; i < 64; ++i) {}
}

void RecordingCore::record (int numSamples, bool stereo, bool sameInput, bool bypass, float first)
{
    // Past 64 segments further calls are dropped, keeping storage fixed so recording never
    // allocates.
    if (numSegments >= (int) segments.size())
        return;

    auto& segment = segments[(size_t) numSegments++];
    segment.numSamples = numSamples;
    segment.stereo = stereo;
    segment.sameInput = sameInput;
    segment.bypass = bypass;
    segment.firstSample = first;
    segment.watchedValue = watched != nullptr ? watched->getNormalisedValue() : -1.0f;
    // Compares what the engine last heard through parameterChanged with the parameter's own value
    // read above; -1 when nothing is watched or its index is outside 0 to 26.
    segment.heardValue = watched != nullptr && juce::isPositiveAndBelow (watched->getIndex(), (int) lastValues.size())
                           ? lastValues[(size_t) watched->getIndex()] : -1.0f;
   #if JUCE_INTEL
    // Keeps the SSE control register so tests can check the floating-point modes in force during
    // processing.
    segment.controlWord = _mm_getcsr();
   #endif
}

void RecordingCore::processStereo (const float* inL, const float* inR, float* outL, float*, int numSamples, bool bypass)
{
    const Inside inEngine (*this);
    // Equal pointers mean both sides were fed from one channel.
    record (numSamples, true, inL == inR, bypass, inL[0]);

    // Some real work, so that a call from another thread has time to collide with this one.
    for (int i = 0; i < numSamples; ++i)
        outL[i] = inL[i] * 0.5f + inR[i] * 0.5f;
}

void RecordingCore::processMono (float* data, int numSamples, bool bypass)
{
    const Inside inEngine (*this);
    record (numSamples, false, false, bypass, data[0]);
}

//==============================================================================
TestEffect::TestEffect (ParameterManager* manager)
    : CorvaneEffect (manager != nullptr ? manager : new ParameterManager())
{
    // "constructed" is logged only after the base class is built.
    log.add ("constructed");
}

TestEffect::~TestEffect()
{
    log.add ("plug-in deleted");
}

CorvaneEffectCore* TestEffect::createCore()
{
    return new RecordingCore (this, &getSampleRateInfo(), &log);
}

void TestEffect::initialise()
{
    // Logs the state found on entry, and throws before the base initialise runs, so a failed start
    // never reaches it.
    log.add (juce::String ("initialise") + (getOwningProcessor() != nullptr ? " (linked)" : " (unlinked)")
             + (getHostSlotParameter (0) != nullptr ? " (mapped)" : ""));
    if (throwOnInitialise)
        throw std::runtime_error ("engine failed");

    CorvaneEffect::initialise();
}

int TestEffect::getLatencySamples() const
{
    auto* quality = getQualityParameter();
    // With a quality value of 2 and 32 samples per step this gives 64; 0 without a quality
    // parameter.
    return quality != nullptr ? quality->getIntValue() * latencyPerQualityStep : 0;
}

void TestEffect::saveUserSettings()
{
    // The call is logged before any throw, so a failed save still shows in the log.
    log.add (juce::String ("save settings") + (getEditor() != nullptr ? " (editor alive)" : "")
             + (isClosing() ? " (closing)" : ""));

    if (throwOnSaveSettings)
        throw std::runtime_error ("settings not written");
}

PluginEditorInterface* TestEffect::createEditorComponent()
{
    log.add (juce::String ("create editor") + (getCore() != nullptr ? " (engine exists)" : ""));
    return CorvaneEffect::createEditorComponent();
}

//==============================================================================
TestProcessor::TestProcessor()
{
    // Lives only while the processor is constructed; afterwards the folder is deleted.
    TestResources resources;
    processor = std::make_unique<PluginAudioProcessor> ([]() -> BasePlugin* { return new TestEffect(); });
}

Parameter* TestProcessor::parameter (int index)
{
    return effect().getParameterManager().getParameter (index);
}

void addController (juce::MidiBuffer& midi, int controller, int value, int samplePosition)
{
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), samplePosition);
}
}
