#include "tests/browser/PackageImportFuzz.h"

#include <cstdlib>

// libFuzzer entry: any bytes as a package. A stray file is a finding, like a crash.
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

    return 0;
}
