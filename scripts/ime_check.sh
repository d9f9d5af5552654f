#!/usr/bin/env bash
# Japanese input through a real input method: ibus with anthy on a private
# X server and session bus. After the open dialog has been opened and
# closed, types "nihongo" into a document on its second
# line, converts, commits and saves, then checks the saved bytes (日本語 in
# Shift-JIS: 93 FA 96 7B 8C EA). Screenshots go to the folder given (default
# ./ime-shots): the composition inline, the candidate window beside the caret.
#
#   scripts/ime_check.sh [build folder] [screenshot folder]
set -euo pipefail

build=${1:-build}
shots=${2:-ime-shots}
program="$build/bin/quorvane-creator"
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 2; }

need=()
for cmd in ibus-daemon:ibus /usr/lib/ibus/ibus-engine-anthy:ibus-anthy Xvfb:xvfb xdotool:xdotool import:imagemagick dbus-daemon:dbus; do
    command -v "${cmd%%:*}" >/dev/null 2>&1 || [ -x "${cmd%%:*}" ] || need+=("${cmd##*:}")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

# The engine is a Python program of the system: its python3 comes first.
export PATH="/usr/bin:/bin:$PATH"

mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
work=$(mktemp -d)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

pids=()
cleanup() {
    ibus exit >/dev/null 2>&1 || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    sleep 0.5
    # The document portal may have mounted itself in the runtime folder.
    fusermount -u "$XDG_RUNTIME_DIR/doc" >/dev/null 2>&1 || true
    rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
pids+=("$(echo "$bus" | sed -n 2p)")

ibus-daemon --xim --cache=refresh --replace --daemonize
# (Setting the engine answers 1 even when it worked: ask which one is set.)
useAnthy() {
    for _ in $(seq 50); do
        ibus engine anthy >/dev/null 2>&1 || true
        [ "$(ibus engine 2>/dev/null)" = anthy ] && return 0
        sleep 0.2
    done
    echo "ibus did not take the anthy engine" >&2
    return 1
}
useAnthy

doc="$work/doc.txt"
printf 'first line\r\n' >"$doc"
QT_IM_MODULE=ibus QT_QPA_PLATFORM=xcb "$program" "$doc" >"$work/program.log" 2>&1 &
pids+=($!)
win=""
for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "Quorvane Creator" 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "the program did not show its window" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 2
xdotool windowfocus --sync "$win" 2>/dev/null || true
useAnthy
sleep 0.5

# The open dialog first: once it has closed, the editor must be the input
# method's client again.
xdotool key ctrl+o
sleep 1.5
import -window root "$shots/0-open-dialog.png"
xdotool key Escape
sleep 1

# The caret to the second line; anthy starts in Latin mode: Ctrl+J turns the
# kana input on. Then the typing.
xdotool key ctrl+End
sleep 0.5
xdotool key ctrl+j
sleep 1
xdotool type --delay 200 "nihongo"
sleep 1
import -window root "$shots/1-composition.png"
xdotool key space
sleep 2
import -window root "$shots/2a-converted.png"
# A second Space opens the candidate window beside the caret and moves on
# in its list (whose order anthy varies); Escape goes back to the kana, and
# Space converts again to the first candidate, 日本語, which Return commits.
xdotool key space
sleep 1.5
import -window root "$shots/2-candidates.png"
xdotool key Escape
sleep 0.5
xdotool key space
sleep 1
xdotool key Return
sleep 0.5
import -window root "$shots/3-committed.png"
xdotool key ctrl+s
sleep 1

expected="66 69 72 73 74 20 6c 69 6e 65 0d 0a 93 fa 96 7b 8c ea"
got=$(od -An -tx1 "$doc" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
echo "saved: $got"
if [ "$got" = "$expected" ]; then
    echo "ime check: passed (screenshots in $shots)"
else
    echo "ime check: FAILED, expected $expected" >&2
    exit 1
fi
