#!/usr/bin/env bash
# cpack -G DEB from the build folder: one package of this version holding the
# programs, the desktop entry and the icons, with dependencies read from the
# programs (the distribution's Qt 6 libraries) and the note about the serial group,
# that lintian finds clean.
#   debian_package.sh BUILD VERSION
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1 version=$2
need cpack
need dpkg-deb
need dpkg-shlibdeps
need lintian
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
            ./usr/share/icons/hicolor/256x256/apps/kavrin-terminal.png \
            ./usr/share/man/man1/kavrin-terminal.1.gz ./usr/share/man/man1/kavrin-comport.1.gz \
            ./usr/share/man/man1/kavrin-meter-sim.1.gz ./usr/share/man/man1/kavrin-cli.1.gz \
            ./usr/bin/kavrin-gateway ./usr/share/man/man1/kavrin-gateway.1.gz \
            ./usr/lib/systemd/system/kavrin-gateway@.service ./usr/lib/sysusers.d/kavrin-gateway.conf \
            ./usr/share/doc/kavrin-terminal/copyright; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package:
$contents"
done

[ "$(dpkg-deb -f "$deb" Package)" = kavrin-terminal ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libqt6serialport6 libmosquitto1; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# Each field is read into a variable before it is searched: under pipefail, grep -q
# leaving at its first match can end the writer with SIGPIPE and fail the pipeline.
description=$(dpkg-deb -f "$deb" Description)
grep -q dialout <<<"$description" || fail "the description says nothing of the dialout group"
# The copyright file is machine-readable (DEP-5): its format line, then a Files
# paragraph with its copyright and licence.
unpacked="$out/root"
dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x"
copyright="$unpacked/usr/share/doc/kavrin-terminal/copyright"
[ "$(head -n1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file does not start with its DEP-5 format line"
for field in Files Copyright License; do
  grep -q "^$field: " "$copyright" || fail "the copyright file has no $field field"
done
# Every manual page reads without a warning from man.
for page in kavrin-terminal kavrin-cli kavrin-comport kavrin-meter-sim kavrin-gateway; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>/dev/null)
  grep -q "^NAME" <<<"$shown" || fail "man $page shows no NAME section"
done
# The gateway's service: its own system user in dialout, restarted on failure, its
# queue under the state directory; the user made when the package is configured.
unit="$unpacked/usr/lib/systemd/system/kavrin-gateway@.service"
for line in 'User=kavrin-gateway' 'SupplementaryGroups=dialout' 'Restart=on-failure' \
            'StateDirectory=kavrin-gateway/%i' 'ExecStart=/usr/bin/kavrin-gateway --name %i'; do
  grep -qxF "$line" "$unit" || fail "the unit has no line $line"
done
control="$out/control"
dpkg-deb -e "$deb" "$control" || fail "dpkg-deb -e"
[ -x "$control/postinst" ] || fail "the package makes no gateway user (no postinst)"
grep -q 'sysusers.d/kavrin-gateway.conf' "$control/postinst" || fail "postinst does not make the gateway's user"
# lintian finds no error and no warning, and none of the build hardening it looks
# for is missing (fortified functions, relocations bound at start, PIE).
report=$(lintian --info --tag-display-limit 0 "$deb" 2>&1)
problems=$(grep -E '^(E|W): |hardening-' <<<"$report")
[ -z "$problems" ] || fail "lintian: $problems"
changelog="$unpacked/usr/share/doc/kavrin-terminal/changelog.Debian.gz"
[ "$(zcat "$changelog" | head -n1)" = "kavrin-terminal ($version-1) unstable; urgency=medium" ] \
  || fail "the changelog does not start with this version: $(zcat "$changelog" | head -n1)"
echo "package holds: $(basename "$deb")"
