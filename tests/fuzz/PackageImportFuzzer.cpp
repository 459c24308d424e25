#include "tests/browser/PackageImportFuzz.h"

#include <cstdlib>

// libFuzzer entry: any bytes as a package, read by the import's own reader into a folder source (with the
// replacing and renaming paths) and then imported through the browser as the Import button does. A stray
// file, or an import that never ends, is a finding, like a crash.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::File root = []
    {
        auto f = juce::File::createTempFile ("vtzip-fuzz");
        f.createDirectory();
        return f;
    }();

    if (valtrune::fuzz::importPackageBytes (data, size, root).strayFiles)
        std::abort();

    if (valtrune::fuzz::importThroughBrowser (data, size).strayFiles)
        std::abort();

    return 0;
}
