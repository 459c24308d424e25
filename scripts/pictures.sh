#!/usr/bin/env bash
# Pictures of the editor as a user sees it in a host: builds the plug-in and the picture taker, then
# opens the built module in the test host's X window under Xvfb and writes what the X server shows
# into "$BUILD_DIR/pictures" (each product skin; the options window with each panel open; the
# parameter pop-up; the docked browser with a filter tag on; Save As with a typed name; the about
# box; the editor without skins). Then refreshes the README's picture, docs/editor.png, from them.
# BUILD_DIR overrides the build folder (build/test).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build/test}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$(nproc)" --target valtrune_window_pictures

xvfb-run -a --server-args="-screen 0 1600x1000x24" \
    "$build_dir/tools/hostwindow/valtrune_window_pictures" "$build_dir/pictures"

mkdir -p docs
cp "$build_dir/pictures/editor-big.png" docs/editor.png
echo "docs/editor.png refreshed"
