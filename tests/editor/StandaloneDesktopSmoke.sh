#!/usr/bin/env bash
# Starts the built standalone program on a virtual screen of its own, clicks the BANOR tab and
# the language button with real X events, checks the screen after each click and quits the
# program through its window's close button. Screenshots stay in the output folder.
#
#   StandaloneDesktopSmoke.sh <standalone program> <output folder>
set -euo pipefail

program=$1
output=$2

# A screen of our own, so no other test's window can cover this one.
if [ -z "${VEMLA_SMOKE_SCREEN:-}" ]; then
    export VEMLA_SMOKE_SCREEN=1
    exec bash "$(dirname "$0")/../../tools/with-display.sh" --new-screen "$0" "$@"
fi

mkdir -p "$output"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset XDG_CONFIG_HOME LANGUAGE LC_ALL LC_MESSAGES LANG

fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The colour of a screen pixel as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

shoot() { import -window root "$output/$1.png"; }

# A Swedish user: the editor opens in Swedish.
LC_ALL=sv_SE.UTF-8 "$program" > "$output/standalone.log" 2>&1 &
pid=$!

window=
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "VEMLA-DEMO" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended at start"
    sleep 0.2
done
[ -n "$window" ] || fail "no VEMLA-DEMO window appeared"

# The editor fills the window below the title bar; the borders left, right and below are equal.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(( (WIDTH - 1260) / 2 ))
left=$(( X + border ))
top=$(( Y + HEIGHT - 820 - border ))
[ "$border" -ge 0 ] && [ "$HEIGHT" -ge 820 ] || fail "window ${WIDTH}x${HEIGHT} cannot hold the 1260x820 editor"

# Clicks at a point of the editor, then moves the mouse off every control so nothing is lit.
click() { xdotool mousemove "$(( left + $1 ))" "$(( top + $2 ))" click 1 mousemove "$(( left + 5 ))" "$(( top + 5 ))"; }
expect_colour() {
    local actual
    actual=$(pixel "$output/$1.png" "$(( left + $2 ))" "$(( top + $3 ))")
    [ "${actual^^}" = "$4" ] || fail "$1: $5 at editor ($2, $3) is $actual, expected $4"
}
# On a busy machine the window paints late: shoots again until the point shows the colour,
# for up to 30 seconds, and keeps the last screenshot.
await_colour() {
    local actual
    for _ in $(seq 1 120); do
        shoot "$1"
        actual=$(pixel "$output/$1.png" "$(( left + $2 ))" "$(( top + $3 ))")
        [ "${actual^^}" = "$4" ] && return 0
        sleep 0.25
    done
    fail "$1: $5 at editor ($2, $3) is $actual, expected $4"
}

await_colour 1-opened 5 5 121314 "background"
await_colour 1-opened 29 478 C96A16 "DIRIGENT tab"

click 176 478
await_colour 2-lanes-page 131 478 C96A16 "BANOR tab"
expect_colour 2-lanes-page 29 478 232527 "DIRIGENT tab"

# The first tab as it looks in a screenshot.
first_tab() { convert "$output/$1.png" -crop "96x22+$(( left + 26 ))+$(( top + 467 ))" +repage "$output/$1-tab.png"; }
same_tab() { compare -metric AE "$output/$1-tab.png" "$output/$2-tab.png" null: 2>/dev/null; }

# The panel as it is just before the language click: the BANOR page, so its first tab already
# differs from the opened window's. The rebuilt panel's first tab must differ from this shot.
shoot 2-before-language
first_tab 2-before-language
click 449 29
for _ in $(seq 1 120); do
    grep -q 'name="sprak" val="en"' "$home/.config/Torvik/BRASKLUND.settings" 2>/dev/null && break
    sleep 0.25
done
# The rebuild is posted after the choice is stored: wait until the first tab has changed from
# the shot before the click, then until two shots in a row agree, so a half-painted panel is
# never judged.
changed=false
for _ in $(seq 1 120); do
    shoot 3-english
    first_tab 3-english
    if $changed && same_tab 3-english 3-previous; then break; fi
    same_tab 3-english 2-before-language || changed=true
    cp "$output/3-english-tab.png" "$output/3-previous-tab.png"
    sleep 0.25
done
$changed || fail "the panel did not change after the language button was clicked"
grep -q 'name="sprak" val="en"' "$home/.config/Torvik/BRASKLUND.settings" || fail "the language choice was not stored"
expect_colour 3-english 29 478 C96A16 "first tab of the rebuilt panel"
# The tab reads CONDUCTOR now instead of DIRIGENT.
if compare -metric AE -crop "96x22+$(( left + 26 ))+$(( top + 467 ))" "$output/1-opened.png" "$output/3-english.png" null: 2>/dev/null; then
    fail "the first tab's text did not change language"
fi

# Quit through the close button at the right end of the title bar.
xdotool mousemove "$(( X + WIDTH - border - 14 ))" "$(( Y + border + 12 ))" click 1
for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    shoot 4-not-closed
    fail "the program did not quit after its close button was clicked"
fi
wait "$pid" || fail "the program quit with status $?"
echo "standalone window smoke test passed; screenshots in $output"
