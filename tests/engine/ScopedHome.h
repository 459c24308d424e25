#pragma once

#include "tests/core/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"
#include <juce_core/juce_core.h>

namespace valtrune::test
{
/** Points every road to the user and application data folders (HOME, XDG_DATA_HOME and the
    plug-in's own overrides) at a temporary folder for the object's lifetime, so that a whole
    plug-in can be built without reading or writing the real user folders or an installed package. */
struct ScopedHome
{
    ScopedTempFolder temp;
    ScopedEnvironment home { "HOME", temp.folder().getFullPathName() };
    ScopedEnvironment dataHome { "XDG_DATA_HOME", temp.folder().getChildFile (".local/share").getFullPathName() };
    ScopedEnvironment userData { "VALTRUNE_USERDATA_DIR", temp.folder().getChildFile ("user").getFullPathName() };
    ScopedEnvironment appData { "VALTRUNE_APPDATA_DIR", temp.folder().getChildFile ("app").getFullPathName() };
};
}
