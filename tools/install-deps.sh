#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Works as root and as an ordinary user with sudo.
set -euo pipefail
packages=(g++ clang cmake make libgtest-dev libgmock-dev libpng-dev zlib1g-dev console-data tmux python3 python3-dbfread libsdl2-dev libxtst-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
