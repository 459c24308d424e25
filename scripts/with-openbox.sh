#!/usr/bin/env bash
# Runs a command on the X display in $DISPLAY under openbox, a window manager that frames every
# window and takes the focus on every click, once openbox manages the screen; ends openbox after
# it and exits with the command's status.
#
#   xvfb-run -a --server-args="-screen 0 1600x1000x24" scripts/with-openbox.sh COMMAND [ARGS...]
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
    shift
    # openbox starts it in another folder.
    cd "$WITH_OPENBOX_FOLDER"
    status=0
    "$@" || status=$?
    echo "$status" > "$WITH_OPENBOX_STATUS"
    openbox --exit
    exit 0
fi

WITH_OPENBOX_STATUS="$(mktemp)"
WITH_OPENBOX_FOLDER="$PWD"
export WITH_OPENBOX_STATUS WITH_OPENBOX_FOLDER
trap 'rm -f "$WITH_OPENBOX_STATUS"' EXIT
echo 1 > "$WITH_OPENBOX_STATUS"
# openbox starts the command once it has taken the screen.
openbox --startup "$(printf '%q ' "$(realpath "$0")" --inside "$@")"
exit "$(cat "$WITH_OPENBOX_STATUS")"
