#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of their own, replays each on its seeds and its saved inputs (tests/fuzz/regressions,
# tests/fuzz/skin-regressions), then fuzzes them all side by side.
#
#   scripts/fuzz.sh [seconds]      fuzzing time of the side-by-side run (default 60; 0 replays only)
#
# By hand the exploration is random: each run starts from a new seed and goes where it goes. In CI
# (CI=true) a run must not fail a submission for something the submission did not touch, so each target
# starts from a fixed seed of its own and makes at most FUZZ_CI_RUNS inputs (default 5000), still
# within the given time: the same tree meets the same inputs. A finding prints its seed; FUZZ_SEED=...
# sets one for a hand run.
#
# FUZZ_BUILD_DIR overrides the build folder, FUZZ_JOBS the number of build jobs. A finding stops the
# script with the input left as crash-*, timeout-* or oom-* in the target's folder under
# "$FUZZ_BUILD_DIR/runs"; the target followed by that file replays it. Put it, with its mend, in
# tests/fuzz/regressions/<target> (tests/fuzz/skin-regressions for the skin target).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build_dir="${FUZZ_BUILD_DIR:-build/fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
source_dir="$PWD"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

readers=(state_chunk preset package package_swap host_map cc_map settings settings_merge parameters events folder_files xml_write)
targets=(valtrune_fuzz_skin_archive package_import_fuzzer package_import_fuzz_seeds)
for r in "${readers[@]}"; do targets+=("valtrune_fuzz_$r"); done

# Only the fuzz targets and what they link: no tests, benchmarks or plug-in module.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVALTRUNE_FUZZ=ON -DVALTRUNE_BUILD_TESTS=OFF -DVALTRUNE_BUILD_BENCH=OFF > /dev/null
mkdir -p "$build_dir"
cmake --build "$build_dir" --parallel "$jobs" --target "${targets[@]}" > "$build_dir/fuzz-build.log" 2>&1 \
    || { tail -50 "$build_dir/fuzz-build.log"; exit 1; }

bin="$build_dir/tests/fuzz"
runs="$(realpath "$build_dir")/runs"
rm -rf "$runs"
mkdir -p "$runs"

# Every target's folder: its starting corpus, written by the target itself, and its crash files.
declare -A command corpora
for r in "${readers[@]}"; do
    mkdir -p "$runs/$r/corpus"
    command[$r]="$(realpath "$bin/valtrune_fuzz_$r")"
    corpora[$r]="$runs/$r/corpus"
    saved="$source_dir/tests/fuzz/regressions/$r"
    [ -d "$saved" ] && corpora[$r]+=" $saved"
done
mkdir -p "$runs/skin/corpus" "$runs/package_import/corpus"
command[skin]="$(realpath "$bin/valtrune_fuzz_skin_archive") --write-seeds=$runs/skin/corpus"
corpora[skin]="$runs/skin/corpus $source_dir/tests/fuzz/skin-regressions"
"$bin/package_import_fuzz_seeds" "$runs/package_import/corpus"
command[package_import]="$(realpath "$bin/package_import_fuzzer")"
corpora[package_import]="$runs/package_import/corpus"
saved="$source_dir/tests/fuzz/regressions/package_import"
[ -d "$saved" ] && corpora[package_import]+=" $saved"

common=(-rss_limit_mb=2048 -timeout=10)
# Inputs as large as the real ones: packages of a few hundred presets; the rest are small files.
declare -A max_len dict
for name in "${!command[@]}"; do max_len[$name]=65536; done
max_len[package_import]=1048576
dict[package_import]="-dict=$source_dir/tests/fuzz/package_import.dict"
# Whole skins (the product's are near 900 KB), with the words and extreme numbers of skin.xml.
max_len[skin]=1048576
dict[skin]="-dict=$source_dir/tests/fuzz/skin.dict"

# A fixed seed per target in CI, from its name; a random one (libFuzzer's own) by hand.
seed_of() {
    if [ -n "${FUZZ_SEED:-}" ]; then
        echo "-seed=$FUZZ_SEED"
    elif [ "${CI:-}" = "true" ]; then
        echo "-seed=$(( $(printf '%s' "$1" | cksum | cut -d' ' -f1) % 2147483647 + 1 ))"
    fi
}
budget=(-max_total_time="$seconds")
[ "${CI:-}" = "true" ] && budget+=(-runs="${FUZZ_CI_RUNS:-5000}")

echo "== replaying seeds and saved inputs"
for name in "${!command[@]}"; do
    seeds=()
    [[ "$name" != skin && "$name" != package_import ]] && seeds=("--write-seeds=${corpora[$name]%% *}")
    ( cd "$runs/${name}" && ${command[$name]} "${seeds[@]}" "${common[@]}" -max_len="${max_len[$name]}" -runs=0 ${corpora[$name]} \
          > replay.log 2>&1 ) || { cat "$runs/$name/replay.log"; echo "fuzz: $name failed on a seed or saved input"; exit 1; }
done

[ "$seconds" -gt 0 ] || exit 0

echo "== fuzzing ${#command[@]} targets side by side for $seconds s${CI:+ (CI: fixed seeds, at most ${FUZZ_CI_RUNS:-5000} inputs each)}"
pids=()
names=()
for name in "${!command[@]}"; do
    ( cd "$runs/$name" && exec ${command[$name]} "${common[@]}" -max_len="${max_len[$name]}" ${dict[$name]:-} \
          $(seed_of "$name") "${budget[@]}" -print_final_stats=1 ${corpora[$name]%% *} > fuzz.log 2>&1 ) &
    pids+=($!)
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "fuzz: ${names[$i]} found a fault ($(grep -m1 -o 'Seed: [0-9]*' "$runs/${names[$i]}/fuzz.log" || echo 'seed unknown')):"
        tail -40 "$runs/${names[$i]}/fuzz.log"
        failed=1
    else
        echo "fuzz: ${names[$i]} $(grep -m1 'stat::number_of_executed_units' "$runs/${names[$i]}/fuzz.log" || true)"
    fi
done
exit "$failed"
