#include "tests/plugin/PluginFixture.h"
#include "tests/support/FifoWatchdog.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using namespace valtrune::test;

// A FIFO named like the factory package or a skin once held the host's loading for ever: the
// plug-in opened it to read, and the open waited for a writer.
TEST (PluginSpecialFiles, AFifoInTheDataFolderDoesNotHoldTheHostsLoading)
{
    ASSERT_NE (nullptr, pluginModule().getEntry()) << pluginModule().getError();
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    ASSERT_NE (dataHome, nullptr);

    const auto appData = std::filesystem::path (dataHome) / "Zor Group" / "Valtrune 2";
    std::filesystem::create_directories (appData / "Presets");
    std::filesystem::create_directories (appData / "Skins");
    const std::filesystem::path package (VALTRUNE_FACTORY_PACKAGE);
    std::filesystem::copy_file (package, appData / "Presets" / package.filename(),
                                std::filesystem::copy_options::overwrite_existing);

    // Named to come first among the packages and the skins.
    const auto fifoPackage = appData / "Presets" / "A Factory.zorpkg";
    const auto fifoSkin = appData / "Skins" / "Aaa.zorskin";
    ASSERT_EQ (::mkfifo (fifoPackage.c_str(), 0644), 0);
    ASSERT_EQ (::mkfifo (fifoSkin.c_str(), 0644), 0);

    {
        FifoWatchdog watchdog ({ fifoPackage.string(), fifoSkin.string() });
        {
            VstHost host (pluginModule());
            ASSERT_NE (nullptr, host.getEffect());
            // The real package beside the FIFO is the factory source: its start-up preset drives harder
            // than the definitions' defaults.
            EXPECT_EQ (host.getText (vst2::effGetParamDisplay, host.findSlot ("Drive")), "45%");
        }
        EXPECT_EQ (watchdog.getUnblocked(), 0) << "a FIFO was waited on";
    }

    std::error_code ignored;
    std::filesystem::remove_all (appData, ignored);
}
