#!/usr/bin/env bash
# Makes the Debian package from an installed copy of the build: make-deb.sh BUILD_DIR VERSION OUTPUT_FILE.
# The programs are stripped, the dependencies are what dpkg-shlibdeps finds the programs linked against plus the
# X11 platform plugin Qt loads at run time, and every file belongs to root.
set -euo pipefail
build="$1" version="$2" output="$3"
here="$(cd "$(dirname "$0")" && pwd)"
root="$build/deb-root"

rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for program in "$root"/usr/bin/*; do
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
done
doc="$root/usr/share/doc/orvo95"
install -m 644 "$here/copyright" "$doc/copyright"
gzip -9n -c "$here/changelog" >"$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"
find "$root" -type d -exec chmod 755 {} +

arch="$(dpkg --print-architecture)"
mkdir -p "$root/DEBIAN" "$build/deb-shlibs/debian"
# dpkg-shlibdeps reads the package's name from a debian/control of its working folder.
printf 'Source: orvo95\n\nPackage: orvo95\nArchitecture: any\n' >"$build/deb-shlibs/debian/control"
depends="$(cd "$build/deb-shlibs" && dpkg-shlibdeps -O "$root"/usr/bin/*)"
depends="${depends#shlibs:Depends=}, qt6-qpa-plugins"
size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" \
    "$here/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
