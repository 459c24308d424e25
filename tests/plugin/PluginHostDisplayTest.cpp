#include "tests/plugin/PluginFixture.h"
#include "tests/plugin/StateChunk.h"

using namespace valtrune::test;

// The framework's wrapper answers a claimed latency change by rewriting the instance's latency
// record on the thread that claims it, while a host may be switching the instance on from its
// own. The product's latency never changes, so neither loading nor a restored project (another
// preset, other quality choices) may claim one; the parameter display is still refreshed.
TEST_F (PluginTest, LoadingAndRestoringAProjectRefreshTheDisplayWithoutClaimingALatencyChange)
{
    // Idle calls run what the instance left for the message thread, the host's callbacks included.
    host->dispatch (vst2::effEditIdle);
    EXPECT_EQ (0, host->getCallCount (vst2::audioMasterIOChanged)) << "at load";
    const int displayRefreshes = host->getCallCount (vst2::audioMasterUpdateDisplay);

    host->setChunk (wrapXmlAsChunk (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<PluginState application=\"Valtrune 2\">"
        "<ProcessingQuality><Preset name=\"Quality\"><Parameters>"
        "<param name=\"Real-time Processing Quality\" value=\"Ultra\"/>"
        "<param name=\"Offline Processing Quality\" value=\"High\"/>"
        "</Parameters></Preset></ProcessingQuality>"
        "<ParametersState><Preset name=\"Session\"><Parameters/></Preset></ParametersState>"
        "</PluginState>"));
    host->resume (48000.0, 256);
    host->dispatch (vst2::effEditIdle);
    host->suspend();
    host->dispatch (vst2::effEditIdle);

    EXPECT_EQ (0, host->getCallCount (vst2::audioMasterIOChanged)) << "after a project's state";
    EXPECT_GT (host->getCallCount (vst2::audioMasterUpdateDisplay), displayRefreshes);
    EXPECT_EQ (0, effect().initialDelay);
}
