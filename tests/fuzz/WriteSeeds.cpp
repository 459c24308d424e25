#include "tests/browser/PackageImportFuzz.h"

#include <iostream>

// Writes the seed packages into the folder given, as the fuzzer's starting corpus.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    const auto seeds = valtrune::fuzz::seedPackages();
    for (int i = 0; i < seeds.size(); ++i)
        if (! folder.getChildFile ("seed" + juce::String (i) + ".vtzip").replaceWithData (seeds[i].getData(), seeds[i].getSize()))
            return 1;

    return 0;
}
