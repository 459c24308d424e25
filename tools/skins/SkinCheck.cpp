// Loads skin archives with the plug-in's own skin loader, bound to a plug-in object, and fails when
// a control is missing or a resource does not resolve. The build runs it on every skin it makes.
//
//   valtrune_skincheck [--product] <archive.zorskin>...
//
// --product adds what "Big" and "Small" must hold for the editor (named controls, command buttons,
// a control for every sound parameter, thumbnail, fonts).

#include "plugin/Valtrune.h"
#include "tools/skins/SkinArchiveCheck.h"
#include "tools/skins/SkinToolSupport.h"

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray args (argv + 1, argc - 1);
    const bool product = args.contains ("--product");
    args.removeString ("--product");
    if (args.isEmpty())
    {
        std::cerr << "usage: valtrune_skincheck [--product] <archive.zorskin>...\n";
        return 2;
    }

    const SkinToolEnvironment environment;

    int failures = 0;
    {
        Valtrune plugin;
        SkinArchiveCheck checker (plugin);
        for (const auto& path : args)
        {
            const auto archive = juce::File::getCurrentWorkingDirectory().getChildFile (path);
            const auto problems = product ? checker.checkProductSkin (archive) : checker.check (archive);
            for (const auto& problem : problems)
                std::cerr << archive.getFileName() << ": " << problem << "\n";
            failures += problems.isEmpty() ? 0 : 1;
        }
    }
    return failures == 0 ? 0 : 1;
}
