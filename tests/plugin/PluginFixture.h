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

    std::unique_ptr<VstHost> host;
};

/** True when no sample is a NaN or an infinity. */
bool allFinite (const std::vector<std::vector<float>>& channels);

/** A stereo or mono speaker arrangement as a host fills it in. */
vst2::VstSpeakerArrangement makeArrangement (int type);
}
