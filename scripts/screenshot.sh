#!/usr/bin/env bash
# Retakes docs/main-window.png and docs/plan-view.png: the built program under a virtual X
# server with openbox, the sample alignment opened, a range computed, then the plan view with a
# reverse-computed point. Needs the tools of
# `scripts/deps.sh --tools`.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in xvfb-run openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/deps.sh --tools as root)" >&2; exit 1; }
done
[ -x build/kelvane ] || { echo "build first: cmake --build build" >&2; exit 1; }
if [ -z "${KELVANE_IN_XVFB:-}" ]; then
  KELVANE_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0"
fi

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cp examples/sample-road.kvd "$work/"
openbox >/dev/null 2>&1 &
sleep 1
(cd "$work" && exec "$OLDPWD/build/kelvane" sample-road.kvd) 2>/dev/null &
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '道路中/边桩计算' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1

# Places in pixels of the dialog area (dialog units x 6/4, y 12/8), below the menu bar.
menu=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p') - 446 ))
click() { xdotool mousemove --window "$window" "$1" $(( $2 + menu )) click 1; sleep 0.2; }
type_into() {
  click "$1" "$2"
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" "$3"
}
type_into 123 268 690  # 终止里程
type_into 123 292 10   # 桩 间 距
click 54 352           # 计算
sleep 1

# The window with the title bar that openbox draws around it.
import -frame -window "$window" +repage docs/main-window.png
identify -format 'docs/main-window.png: %wx%h\n' docs/main-window.png

# A reverse-computed point beside the road (F8: X, Y, 反算, 关闭), then the plan view (F9).
# The dialog takes the keyboard when it opens; keys go to the focused window.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key F8
sleep 1
xdotool type 3456262
xdotool key Tab
xdotool type 512560
xdotool key Tab space
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key F9
plan=""
for _ in $(seq 50); do
  plan=$(xdotool search --name '线形图' 2>/dev/null | head -1) && [ -n "$plan" ] && break
  sleep 0.1
done
[ -n "$plan" ] || { echo "the plan view did not appear" >&2; exit 1; }
xdotool windowmove "$plan" 250 120 windowsize "$plan" 760 560
sleep 1
xdotool mousemove --window "$plan" 330 250
sleep 0.5
import -window root +repage docs/plan-view.png
identify -format 'docs/plan-view.png: %wx%h\n' docs/plan-view.png
