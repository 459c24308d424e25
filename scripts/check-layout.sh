#!/usr/bin/env bash
# Fails when a source folder includes one that comes after it in the house's order: each folder
# stands only on those before it, and plugin/ is the one place that knows them all.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(core engine widgets skin browser editor plugin)
status=0

for i in "${!order[@]}"; do
    folder="${order[$i]}"
    above=("${order[@]:$((i + 1))}")
    [ "${#above[@]}" -eq 0 ] && continue
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${above[*]}"))/"
    if hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$folder"); then
        echo "$folder/ includes a folder above it:"
        echo "$hits"
        status=1
    fi
done

if [ "$status" -eq 0 ]; then
    echo "Every include runs down the order: ${order[*]}"
fi
exit "$status"
