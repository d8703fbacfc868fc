#!/usr/bin/env bash
# Runs a command with an X display for the windows it opens:
#   tools/with-display.sh <command> [arguments...]               the caller's display if there
#                                                                 is one, else a virtual screen
#   tools/with-display.sh --new-screen <command> [arguments...]  always a virtual screen of its own
#
# A virtual screen also gets a settings daemon that names the desktop's theme, as a desktop's
# own does. Without one the framework asks gsettings for the theme through a forked child
# whenever it sets up its desktop; under the sanitizers such a child, forked from a program
# running threads, can hang in the sanitizer's allocator before it starts gsettings, and with
# it the test that waits for the answer, while the child spins on after the test is ended.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

case "${1:-}" in
    --on-virtual-screen)
        shift
        settings=$(mktemp -d)
        daemon=
        trap 'if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi; rm -rf "$settings"' EXIT
        printf 'Net/ThemeName "Adwaita"\n' > "$settings/xsettingsd.conf"
        xsettingsd -c "$settings/xsettingsd.conf" 2> "$settings/log" &
        daemon=$!
        for _ in $(seq 1 300); do
            grep -q "Took ownership of selection" "$settings/log" && break
            kill -0 "$daemon" 2>/dev/null || break
            sleep 0.1
        done
        if ! grep -q "Took ownership of selection" "$settings/log"; then
            echo "with-display.sh: the settings daemon did not start:" >&2
            cat "$settings/log" >&2
            exit 1
        fi
        status=0
        "$@" || status=$?
        exit "$status"
        ;;
    --new-screen)
        shift
        ;;
    "")
        echo "usage: tools/with-display.sh [--new-screen] <command> [arguments...]" >&2
        exit 2
        ;;
    *)
        if [ -n "${DISPLAY:-}" ]; then
            exec "$@"
        fi
        ;;
esac

exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$here/with-display.sh" --on-virtual-screen "$@"
