#pragma once

#include <juce_core/juce_core.h>

/*  The package import path driven by arbitrary bytes: the bytes are read as a package, every entry the
    reader hands out is imported into a preset folder, and the folder is checked afterwards. Shared by the
    libFuzzer target and by the deterministic mutation test that runs with the ordinary tests.
*/
namespace valtrune::fuzz
{
struct ImportOutcome
{
    /** Items the first pass over the package made. */
    int imported = 0;
    /** Items the second pass made, replacing or renamed beside the first pass's items of the same name. */
    int replacedOrRenamed = 0;
    /** A file appeared that is not an imported item directly inside the preset folder (a leftover
        temporary file, a file under another name, a subfolder, anything beside the folder): must never
        be true. */
    bool strayFiles = false;
};

/** Imports the package bytes into a preset folder made inside the root, which must be empty; checks that
    nothing but the imported items appeared anywhere under the root, and empties it again afterwards.
    The package is read twice: the second pass finds every name taken and, as the bytes choose, replaces
    the item (under the name in other letter case, too) or imports beside it under the source's unique name. */
ImportOutcome importPackageBytes (const void* data, size_t size, const juce::File& root);

/** The browser's import of the package bytes, as the Import button runs it: the editor's own limits, the
    prompts answered as the bytes choose, into the user folder of a plug-in made once. Checks the folder
    and the browser's rows against the user source afterwards, then empties the folder. */
ImportOutcome importThroughBrowser (const void* data, size_t size);

/** Seed packages: an honest export, and packages with the hostile entries the import must withstand. */
juce::Array<juce::MemoryBlock> seedPackages();
}
