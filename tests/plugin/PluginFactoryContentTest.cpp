#include "tests/plugin/PluginFixture.h"

#include <cstdlib>
#include <filesystem>

using namespace valtrune::test;

namespace
{
/** Puts the built factory package where the install step puts it, for as long as it lives. */
class InstalledFactoryPackage
{
public:
    InstalledFactoryPackage()
    {
        const char* dataHome = std::getenv ("XDG_DATA_HOME");
        if (dataHome == nullptr)
            return;

        folder = std::filesystem::path (dataHome) / "Zor Group" / "Valtrune 2" / "Presets";
        std::filesystem::create_directories (folder);
        const std::filesystem::path package (VALTRUNE_FACTORY_PACKAGE);
        std::filesystem::copy_file (package, folder / package.filename(),
                                    std::filesystem::copy_options::overwrite_existing);
    }

    ~InstalledFactoryPackage()
    {
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder.parent_path(), ignored);
    }

    bool installed() const { return ! folder.empty(); }

private:
    std::filesystem::path folder;
};
}

// After the install step a host that loads the plug-in gets the factory start-up preset.
TEST_F (PluginTest, StartsOnHotRodWhenTheFactoryPackageIsInstalled)
{
    const int drive = host->findSlot ("Drive");
    const int preamp = host->findSlot ("Preamp Gain");
    ASSERT_GE (drive, 0);
    ASSERT_GE (preamp, 0);
    const auto driveWithoutPackage = host->getText (vst2::effGetParamDisplay, drive);

    InstalledFactoryPackage package;
    ASSERT_TRUE (package.installed());
    VstHost withPackage (pluginModule());
    ASSERT_NE (nullptr, withPackage.getEffect());

    // "Hot Rod" drives harder than the definitions' defaults.
    EXPECT_EQ ("45%", withPackage.getText (vst2::effGetParamDisplay, drive));
    EXPECT_EQ ("20.0 dB", withPackage.getText (vst2::effGetParamDisplay, preamp));
    EXPECT_NE (driveWithoutPackage, withPackage.getText (vst2::effGetParamDisplay, drive));
}
