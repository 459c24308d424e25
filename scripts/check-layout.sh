#!/usr/bin/env bash
# Fails when a source file includes one that comes after it in the house's order: each layer
# stands only on those before it, and plugin/ is the one place that knows them all.
# Usage: scripts/check-layout.sh [TREE]   (TREE defaults to this checkout)
set -euo pipefail

tree="${1:-$(dirname "$0")/..}"
cd "$tree"

# The order, first to last. A file belongs to the longest entry its path starts with and may
# include only files of its own entry and of those above it. Inside skin/, the controls stand on
# the archive and the panel's controller bases; the panel's control factory and the loader that
# builds the main panel are the two files that know every control, so they come after them all.
layers=(
    core/platform         # the services the platform gives
    core/parameters
    core/content
    core/pluginbase
    core/modulation
    core/binding
    engine
    widgets
    skin/archive          # skin archives, their limits and the loader's interface
    skin/panel            # the panel and the bases every control builds on
    skin/knobs
    skin/keyboard         # the pitch bender and mod wheel are knobs
    skin/buttons
    skin/displays
    skin/choosers
    skin/modulation       # the matrix view edits its amounts in a text input
    skin/panel/GFXPanel.cpp
    skin/archive/SkinSource.cpp
    browser
    editor
    plugin
)

# Every file under these folders must have a place in the order.
roots=()
for layer in "${layers[@]}"; do
    top="${layer%%/*}"
    [[ " ${roots[*]-} " == *" $top "* ]] || roots+=("$top")
done

existing=()
for top in "${roots[@]}"; do
    [ -d "$top" ] && existing+=("$top")
done
[ "${#existing[@]}" -eq 0 ] && { echo "No source folder found in $PWD" >&2; exit 2; }

mapfile -t sources < <(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' \
    -o -name '*.ipp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.c' -o -name '*.mm' \) | LC_ALL=C sort)

# The awk program first reads the layers and the list of files (to place each file and to resolve
# quoted includes as the compiler does: beside the including file first, then from the tree's
# top), then each source in turn.
status=0
awk '
function normalise (path,    parts, n, i, out, depth, stack) {
    n = split (path, parts, "/")
    depth = 0
    for (i = 1; i <= n; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") {
            if (depth == 0) return ""     # above the tree: not one of ours
            --depth
            continue
        }
        stack[++depth] = parts[i]
    }
    out = ""
    for (i = 1; i <= depth; ++i) out = out (i > 1 ? "/" : "") stack[i]
    return out
}
function layerOf (path,    i, best, bestLength) {
    best = 0; bestLength = 0
    for (i = 1; i <= numLayers; ++i)
        if ((path == layer[i] || index (path, layer[i] "/") == 1) && length (layer[i]) > bestLength) {
            best = i; bestLength = length (layer[i])
        }
    return best
}
function folderOf (path) {
    return sub (/\/[^\/]*$/, "", path) ? path : ""
}
FNR == NR {
    if ($0 == "--files--") { readingFiles = 1; next }
    if (! readingFiles) { if ($1 != "") layer[++numLayers] = $1; next }
    if ($0 == "") next
    known[$0] = 1
    if (layerOf ($0) == 0) {
        print $0 ": its folder has no place in the order (scripts/check-layout.sh lists it)"
        failed = 1
    }
    next
}
FNR == 1 {
    file = FILENAME; sub (/^\.\//, "", file)
    own = layerOf (file)
}
{
    line = $0
    sub (/\r$/, "", line)
    if (own == 0 || line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) next

    text = line
    sub (/^[ \t]*#[ \t]*include[ \t]*/, "", text)
    close_ = substr (text, 1, 1) == "<" ? ">" : "\""
    text = substr (text, 2)
    end = index (text, close_)
    if (end == 0) next
    name = substr (text, 1, end - 1)

    target = ""
    if (close_ == "\"") {
        beside = normalise (folderOf (file) "/" name)
        if (beside in known) target = beside
    }
    if (target == "") target = normalise (name)
    if (target == "") next

    theirs = layerOf (target)
    if (theirs > own) {
        print file ":" FNR ": " line
        print "    reaches " target " (" layer[theirs] "), which comes after " layer[own]
        failed = 1
    }
}
END { exit failed }
' - "${sources[@]}" < <(printf '%s\n' "${layers[@]}" --files-- "${sources[@]}") || status=$?

if [ "$status" -eq 0 ]; then
    echo "Every include runs down the order: ${layers[*]}"
fi
exit "$status"
