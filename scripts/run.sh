#!/usr/bin/env bash
# Builds the setup program (and only what it runs: the emulated machine's
# msiexec and the pins of the demo installers) and starts it on the emulated
# Windows machine, with the bundled demo download server on the loopback
# interface, so the whole wizard can be clicked through.
#
#   scripts/run.sh [program options]     e.g. scripts/run.sh --quiet --log /tmp/setup.log
#
# The machine lives in build/demo-machine (created on first start; edit its
# machine.ini or delete the folder to start afresh). CORVANE_DEMO_PORT picks
# the server's port (default 8471), CORVANE_DEMO_RATE slows transfers down to
# that many bytes per second so the progress bar can be watched, and
# CORVANE_DEMO_FAULTS passes the server's fault options ("--drop-at 0.4
# --fail-once 503", see scripts/demo_server.py).
# Without a display the window runs under a virtual X server for a few
# seconds and a screenshot of it is written to build/screenshot.png; --quiet
# needs no display and ends with the program's exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

"$root/scripts/bootstrap.sh"
# A checkout in another folder reuses the compiler cache: paths are taken
# relative to the checkout and the working folder is not part of the key.
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR=$root CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# The program and what it runs, not the tests and benchmarks.
cmake --build "$build" --parallel "$(nproc)" --target corvane-setup msiexec corvane_demo_pins

port=${CORVANE_DEMO_PORT:-8471}
server_log=$(mktemp)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -f "$server_log"
}
trap cleanup EXIT

# shellcheck disable=SC2086 # the fault options are words
python3 "$root/scripts/demo_server.py" --port "$port" --rate "${CORVANE_DEMO_RATE:-0}" \
    ${CORVANE_DEMO_FAULTS:-} >"$server_log" 2>&1 &
server_pid=$!
base=
for _ in $(seq 50); do
    base=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$server_log" || true)
    if [ -n "$base" ] || ! kill -0 "$server_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$base" ]; then
    echo "run: the demo download server did not start:" >&2
    cat "$server_log" >&2
    exit 1
fi
echo "run: demo download server at $base"

export CORVANE_DOWNLOAD_BASE=$base
export CORVANE_MACHINE_PROFILE=$build/demo-machine
echo "run: emulated machine in $CORVANE_MACHINE_PROFILE"

program=$build/setup/corvane-setup
quiet=
for argument in "$@"; do
    case $argument in
    --quiet | --help | -h) quiet=1 ;;
    esac
done
if [ -n "${DISPLAY:-}" ] || [ -n "$quiet" ]; then
    status=0
    "$program" "$@" || status=$?
    exit "$status"
fi

screenshot=$build/screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    program=$1 screenshot=$2
    shift 2
    "$program" "$@" &
    pid=$!
    sleep 4
    import -window root "$screenshot"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' run "$program" "$screenshot" "$@"
echo "run: screenshot of the window: $screenshot"
