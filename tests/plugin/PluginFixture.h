#pragma once

#include "tests/plugin/VstHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace valtrune::test
{
/** The built plug-in module, loaded once per test process as a host loads it. */
const VstModule& pluginModule();

/** Where the built module lies. */
std::string pluginModulePath();

/** Each test gets a fresh instance of the plug-in from the shared module. */
class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    vst2::AEffect& effect() { return *host->getEffect(); }

    /** True once the product's engine shapes the sound (the bare engine frame passes it through). */
    static bool hasProductEngine();

    std::unique_ptr<VstHost> host;
};

/** Skips the rest of a test that needs the product's signal chain. */
#define VALTRUNE_REQUIRE_PRODUCT_ENGINE() \
    if (! hasProductEngine()) GTEST_SKIP() << "the module's engine does not shape the sound yet"

/** True when no sample is a NaN or an infinity. */
bool allFinite (const std::vector<std::vector<float>>& channels);

/** A stereo or mono speaker arrangement as a host fills it in. */
vst2::VstSpeakerArrangement makeArrangement (int type);
}
