#!/usr/bin/env bash
# Builds the plug-in in Release and installs it where Linux VST hosts look.
# VST_DIR overrides the plug-in folder (default ~/.vst); BUILD_DIR the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir="${BUILD_DIR:-build/release}"
vst_dir="${VST_DIR:-$HOME/.vst}"
# The factory presets package and the skins "Big" and "Small" go into the user's application data
# folder, under "Presets" and "Skins" (APPDATA_DIR overrides).
appdata_dir="${APPDATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Zor Group/Valtrune 2}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVALTRUNE_VST_DIR="$vst_dir" \
      -DVALTRUNE_APPDATA_DIR="$appdata_dir" \
      -DVALTRUNE_BUILD_TESTS=OFF -DVALTRUNE_BUILD_BENCH=OFF
cmake --build "$build_dir" --parallel "$(nproc)" --target Valtrune2_VST valtrune_factory_package valtrune_skins
cmake --install "$build_dir"
