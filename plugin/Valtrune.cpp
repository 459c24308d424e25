/*
 * Builds the Valtrune plug-in object: its parameter manager, its editor, its engine and its
 * credits text, plus the factory that the default processor constructor uses.
 */
#include "plugin/Valtrune.h"

#include "core/parameters/ValtruneParameterManager.h"
#include "editor/ValtruneEditor.h"
#include "engine/ValtruneCore.h"

Valtrune::Valtrune()
    : Valtrune (new ValtruneParameterManager())
{
}

// The base takes ownership of the manager, and the kept reference stays valid as long as the base
// holds it.
Valtrune::Valtrune (ValtruneParameterManager* manager)
    : CorvaneEffect (manager),
      valtruneParameterManager (*manager)
{
}

Valtrune::~Valtrune() = default;

PluginEditorInterface* Valtrune::createEditorComponent()
{
    return new ValtruneEditor (*this, *this);
}

CorvaneEffectCore* Valtrune::createCore()
{
    return new ValtruneCore (this, &getSampleRateInfo());
}

BasePlugin* createPluginObject()
{
    return new Valtrune();
}

juce::String Valtrune::getCreditsText() const
{
    // The empty strings give blank lines between the groups, and the framework version comes from
    // its macros at build time.
    return juce::StringArray {
        getName() + " " + getVersion(),
        getDescription(),
        "Zor Group Audio Software",
        "",
        "Built with JUCE " + juce::String (JUCE_MAJOR_VERSION) + "." + juce::String (JUCE_MINOR_VERSION) + "."
            + juce::String (JUCE_BUILDNUMBER),
        "by Raw Material Software,",
        "used under the GNU General Public License v3",
        "",
        "Text set in DejaVu Sans Condensed",
        "Bitstream Vera fonts (c) 2003 Bitstream, Inc.;",
        "DejaVu changes in the public domain.",
        "Used under the Bitstream Vera font licence.",
    }.joinIntoString ("\n");
}
