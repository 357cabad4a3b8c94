#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (when run as root),
# or prints the apt-get line to run.
set -euo pipefail

packages=(g++ cmake make qt6-base-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-arphic-uming xvfb xauth locales
          qt6-translations-l10n qt6-qpa-plugins dpkg-dev file desktop-file-utils appstream
          python3-ezdxf)
# With --tools, also what the maintainer scripts use: scripts/screenshot.sh and
# scripts/render-icons.sh.
if [ "${1:-}" = "--tools" ]; then
  packages+=(openbox xdotool imagemagick librsvg2-bin)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# A decimal-comma locale for the locale tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
  fi
fi
