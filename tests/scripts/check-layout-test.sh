#!/usr/bin/env bash
# Runs the include-order check on a small tree of its own, once for each way an include can run
# the wrong way (and for includes that must pass), and fails when the check misjudges any.
set -euo pipefail

checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layout.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# The files the includes below reach.
for file in core/platform/Files.h core/content/Preset.h core/pluginbase/Local.h engine/Core.h \
            widgets/Window.h skin/archive/SkinSource.h skin/archive/SkinSource.cpp \
            skin/panel/BaseGFXController.h skin/panel/GFXPanel.h skin/panel/GFXPanel.cpp \
            skin/knobs/GFXKnob.h skin/modulation/Matrix.h editor/Editor.h plugin/Plugin.h; do
    mkdir -p "$tree/$(dirname "$file")"
    : > "$tree/$file"
done

failures=0
checked=0

# expect (fail|pass), the file that includes, the line it holds: the file is written, the check
# run over the tree, and the file removed again.
check() {
    local expect="$1" file="$2" line="$3" output verdict
    local existed=0
    [ -e "$tree/$file" ] && existed=1
    mkdir -p "$tree/$(dirname "$file")"
    printf '%b\n' "$line" > "$tree/$file"

    if output=$("$checker" "$tree" 2>&1); then verdict=pass; else verdict=fail; fi
    checked=$((checked + 1))

    if [ "$verdict" != "$expect" ]; then
        echo "FAILED: $file holding [$line] should $expect the check, it did $verdict:"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    elif [ "$expect" = fail ] && ! grep -q "^$file" <<< "$output"; then
        echo "FAILED: the check refused [$line] without naming $file:"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi

    if [ "$existed" -eq 1 ]; then : > "$tree/$file"; else rm -f "$tree/$file"; fi
}

# The tree as it stands runs down the order: every refusal below is the case's own.
check pass core/platform/Files.h ''

# A folder reached from one before it, in every form the compiler reads.
check fail core/pluginbase/A.cpp '#include "editor/Editor.h"'
check fail core/pluginbase/A.cpp '#include <editor/Editor.h>'
check fail core/pluginbase/A.cpp '#include "../../editor/Editor.h"'
check fail core/pluginbase/A.cpp '#include"editor/Editor.h"'
check fail engine/A.h '#  include "widgets/Window.h"'
check fail engine/A.h '  \t#\tinclude\t<widgets/Window.h>'
check fail engine/A.h '#include "widgets/Window.h" // for the meters'
check fail engine/A.h '#include "widgets/Window.h"\r'
check fail core/binding/A.h '#include "../../skin/panel/GFXPanel.h"'
check fail core/binding/A.h '#include "./../.././skin/panel/GFXPanel.h"'
check fail engine/A.h '#include "../plugin/Plugin.h"'

# The order inside core/ and skin/.
check fail core/parameters/A.h '#include "../content/Preset.h"'
check fail core/platform/A.h '#include "core/pluginbase/Local.h"'
check fail skin/archive/SkinLimits.cpp '#include "skin/knobs/GFXKnob.h"'
check fail skin/archive/SkinLimits.cpp '#include "../panel/GFXPanel.h"'
check fail skin/panel/BaseGFXController.cpp '#include "../knobs/GFXKnob.h"'
check fail skin/knobs/A.h '#include "skin/modulation/Matrix.h"'
check fail skin/modulation/A.cpp '#include "skin/panel/GFXPanel.cpp"'
check fail skin/knobs/A.cpp '#include "../archive/SkinSource.cpp"'

# A folder the order does not name.
check fail skin/meters/Meter.h '#include "skin/panel/BaseGFXController.h"'
check fail core/Loose.h ''

# What runs down the order.
check pass skin/panel/GFXPanel.cpp '#include "skin/knobs/GFXKnob.h"\n#include "../modulation/Matrix.h"'
check pass skin/archive/SkinSource.cpp '#include "skin/panel/GFXPanel.h"'
check pass skin/knobs/A.cpp '#include "../panel/BaseGFXController.h"\n#include "GFXKnob.h"\n#include <skin/archive/SkinSource.h>'
check pass skin/modulation/A.cpp '#include "skin/knobs/GFXKnob.h"'
check pass editor/A.cpp '#include <skin/panel/GFXPanel.h>\n#include "../widgets/Window.h"'
check pass plugin/A.cpp '#include "../editor/Editor.h"\n#include "core/content/Preset.h"'
check pass core/pluginbase/A.cpp '#include "Local.h"\n#include "../content/Preset.h"\n#include <juce_core/juce_core.h>\n#include <map>'
check pass engine/A.cpp '// #include "editor/Editor.h"\n/* #include "editor/Editor.h" */'
check pass core/content/A.h '#include "../../../outside/editor/Editor.h"'

echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
