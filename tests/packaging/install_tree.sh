#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR: exactly the files the install rules
# name, each where they put it; the icons at their own sizes; a desktop entry that
# desktop-file-validate passes and whose program and icon are installed; programs
# that run from the installed tree.
#   install_tree.sh BUILD SOURCE VERSION
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1 source=$2 version=$3
need desktop-file-validate
need file
dest=$(mktemp -d); trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 || { cat "$dest.log"; fail "cmake --install"; }
rm -f "$dest.log"

sizes=(16 22 24 32 48 64 128 256)
expected=(usr/bin/kavrin-terminal usr/bin/kavrin-meter-sim usr/bin/kavrin-comport usr/bin/kavrin-cli
          usr/bin/kavrin-gateway usr/lib/systemd/system/kavrin-gateway@.service usr/lib/sysusers.d/kavrin-gateway.conf
          usr/share/doc/kavrin-terminal/gateway-example.conf
          usr/share/applications/kavrin-terminal.desktop usr/share/doc/kavrin-terminal/README.md
          usr/share/doc/kavrin-terminal/copyright usr/share/doc/kavrin-terminal/changelog.Debian.gz
          usr/share/lintian/overrides/kavrin-terminal)
for program in kavrin-terminal kavrin-cli kavrin-comport kavrin-meter-sim kavrin-gateway; do expected+=("usr/share/man/man1/$program.1.gz"); done
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kavrin-terminal.png"); done
for picture in "$source"/docs/*.png; do expected+=("usr/share/doc/kavrin-terminal/docs/$(basename "$picture")"); done
differences=$(diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | sort))
[ -z "$differences" ] || fail "installed files differ from the rules (< expected, > installed):
$differences"

for program in kavrin-terminal kavrin-meter-sim kavrin-comport kavrin-cli kavrin-gateway; do
  [ -x "$dest/usr/bin/$program" ] || fail "$program is not executable"
  out=$("$dest/usr/bin/$program" --version) || fail "installed $program --version failed"
  [[ "$out" == *" $version" ]] || fail "installed $program --version: $out"
done

for size in "${sizes[@]}"; do
  icon="$dest/usr/share/icons/hicolor/${size}x${size}/apps/kavrin-terminal.png"
  kind=$(file -b "$icon")
  [[ "$kind" == "PNG image data, $size x $size,"* ]] || fail "icon $size: $kind"
done

entry="$dest/usr/share/applications/kavrin-terminal.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$dest/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$dest/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "Icon=$icon_name is not installed"
grep -q '^Categories=.*Electronics;' "$entry" || fail "the entry is not among the electronics tools"
echo "installed tree holds"
