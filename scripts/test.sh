#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then runs the host test of the plug-in module
# again under AddressSanitizer, then replays and briefly runs the fuzz targets (scripts/fuzz.sh).
# BUILD_DIR, ASAN_BUILD_DIR and FUZZ_BUILD_DIR override the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --fuzz

build_dir="${BUILD_DIR:-build/test}"
asan_dir="${ASAN_BUILD_DIR:-build/asan}"
jobs="$(nproc)"
# Lets separate checkouts of the project share one compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"

# The editor in a real X window as a host embeds it: typing (clicks and keys come from the X
# server through XTest), the host window following the skin, the product's editor end to end
# (next preset, the docked browser growing the window, a preset saved under a typed name), every
# file chooser and question closing with the editor and the plug-in, keys going where the last
# click put them under a window manager that takes the focus on every click, the browser's keys,
# questions and Save As, pop-ups ended with the window, a value typed with its unit, keys going on
# where they went after the host hid and showed its window, and the
# pictures of every window read as a user reads them (no tag drawn black, no text in the colour of
# what it sits on).
# The editor, skin, widget and browser programs run whole there, as in a desktop's terminal:
# their on-screen stand-ins must also hold with a display (the widget program's watch on the
# editor's X window runs only there: a window the host shows again, and X errors of the
# framework's connection kept from the host's handler).
for suite in editor skin widgets browser; do
    xvfb-run -a --server-args="-screen 0 1600x1000x24" "$build_dir/tests/${suite}_tests"
done
xvfb-run -a --server-args="-screen 0 1600x1000x24" \
    "$build_dir/tests/plugin_tests" --gtest_filter='*Window.*:RealWindowPictures.*'
# A few of them again under a real window manager, which frames the host's window and takes the
# focus on every click (and destroys the frame when the host hides it): what the window shows must
# still be read back, and an edit in place must live through the window losing the keys just
# before a click.
xvfb-run -a --server-args="-screen 0 1600x1000x24" scripts/with-openbox.sh \
    "$build_dir/tests/plugin_tests" --gtest_filter='EditorPopUpsWindow.*:PluginEditorWindow.*:TypedValueWindow.*:EditorDialogsWindow.KeysGoWhere*:PresetBrowserWindow.*:HostHiddenWindow.*'

# The pictures for people to look at, in "$build_dir/pictures": the editor as the X server shows
# it in a host's window (each skin, every window; the module built above, nothing set process-wide),
# then what no host window shows: the test skin (every control kind once) and the browser in Edit Mode.
xvfb-run -a --server-args="-screen 0 1600x1000x24" \
    "$build_dir/tools/hostwindow/valtrune_window_pictures" "$build_dir/pictures"
cmake --build "$build_dir" --target valtrune_skin_pictures
"$build_dir/tools/browser/valtrune_browser_picture" "$build_dir/pictures"

# The host test loads the module as a sequencer does; under the sanitizer any read or write past
# a record the host hands over, or memory the plug-in loses, fails the run.
cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALTRUNE_ASAN=ON -DVALTRUNE_BUILD_BENCH=OFF
cmake --build "$asan_dir" --parallel "$jobs" --target Valtrune2_VST plugin_tests
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}" \
    ctest --test-dir "$asan_dir" --output-on-failure --parallel "$jobs" --tests-regex '^plugin\.'

# Every reader of outside files, the skin loader and the package import under libFuzzer: each target
# replays its seeds and saved inputs, then all fuzz side by side for a minute.
FUZZ_JOBS="$jobs" ./scripts/fuzz.sh 60
