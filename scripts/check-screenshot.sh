#!/usr/bin/env bash
# Makes docs/check.png: the alignment check over the main window with docs/check-demo.kvd
# loaded, in a virtual X server with a window manager. Needs a built build/kelvane.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(xvfb xauth openbox xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp docs/check-demo.kvd "$work/"
xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
  set -e
  openbox >/dev/null 2>&1 &
  sleep 1
  (cd "$1" && exec "$2/build/kelvane") >/dev/null 2>&1 &
  sleep 2
  xdotool key Return                # 打开/创建: the file dialog
  sleep 1
  xdotool type --delay 20 check-demo.kvd
  xdotool key Return
  sleep 1
  xdotool key F7                    # 工具 → 检查线形
  sleep 1
  # Below and right of the main window, so that the selected record shows in its list.
  xdotool search --name "线形检查" windowmove 560 420
  sleep 1
  xdotool key Down Down             # the second finding, which selects its record
  sleep 1
  import -window root "$3"
  kill %2 2>/dev/null || true
' _ "$work" "$PWD" "$work/screen.png"
convert "$work/screen.png" -trim +repage docs/check.png
echo "docs/check.png written"
