#!/usr/bin/env bash
# cpack -G DEB from the build folder: one package of this version holding the three
# programs, the desktop entry and the icons, with dependencies read from the
# programs (the distribution's Qt 6 libraries) and the note about the serial group.
#   debian_package.sh BUILD VERSION
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1 version=$2
need cpack
need dpkg-deb
need dpkg-shlibdeps
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack -G DEB"; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}
[[ "$(basename "$deb")" == kavrin-terminal_"$version"-1_*.deb ]] || fail "package name $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kavrin-terminal ./usr/bin/kavrin-meter-sim ./usr/bin/kavrin-comport ./usr/bin/kavrin-cli \
            ./usr/share/applications/kavrin-terminal.desktop \
            ./usr/share/icons/hicolor/16x16/apps/kavrin-terminal.png \
            ./usr/share/icons/hicolor/256x256/apps/kavrin-terminal.png; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package:
$contents"
done

[ "$(dpkg-deb -f "$deb" Package)" = kavrin-terminal ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libqt6serialport6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
dpkg-deb -f "$deb" Description | grep -q dialout || fail "the description says nothing of the dialout group"
echo "package holds: $(basename "$deb")"
