# Helpers of the install tests, sourced by them. Each test runs in a folder of its own ($work)
# and ends what it started in its EXIT trap.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Fails on the first of the given programs that is not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "missing tool: $tool"
    done
}

# Runs the command given until it succeeds, at most $1 times, a fifth of a second apart.
wait_for() {
    local tries=$1
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}

# Starts an X server of its own on a free display: sets xvfb_pid and DISPLAY.
start_xvfb() {
    local numberFile="$work/xvfb.display"
    rm -f "$numberFile"
    Xvfb -displayfd 5 -nolisten tcp -screen 0 1280x800x24 5>"$numberFile" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 100 test -s "$numberFile" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(cat "$numberFile")"
    export DISPLAY
}

# Ends the process $1 (a pid) if it still runs, and waits for it.
stop_process() {
    if [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; then
        kill -TERM "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
