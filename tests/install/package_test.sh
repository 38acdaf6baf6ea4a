#!/usr/bin/env bash
# The Debian package, checked by lintian (no error, no warning), installed into a temporary root
# with dpkg -x and run from there with the source and build trees hidden (empty folders mounted
# over them in a private mount namespace), so nothing can reach back into them: every replay
# gives its expected dump, a screenshot draws the installed pictures and fonts, and the game
# itself starts and stops. A plain `cmake --install --prefix`, moved elsewhere, runs the same.
#   tests/install/package_test.sh SOURCE_DIR BUILD_DIR [sanitized]
# A sanitizer build names its source files in the programs (for its reports); it is not one to
# install, so there the search of the installed files for the trees' paths is left out.
# Exit status 77 (skipped) when no private mount namespace can be made here.
set -euo pipefail
src="$(realpath "$1")"
build="$(realpath "$2")"
sanitized="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

unshare_cmd=()
for try in "unshare --mount" "unshare --mount --map-root-user"; do
  if $try true 2>/dev/null; then read -r -a unshare_cmd <<<"$try"; break; fi
done
[ ${#unshare_cmd[@]} -gt 0 ] || { echo "package test: no private mount namespace here, skipped"; exit 77; }

echo "== the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/pkg/*.deb)"
dpkg-deb --field "$deb" Package Version Installed-Size Depends
depends="$(dpkg-deb --field "$deb" Depends)"
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

echo "== lintian"
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
lintian "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian reports the errors or warnings above"; fi

root="$work/root"
dpkg -x "$deb" "$root"
# Laid out as Debian lays out its games.
for f in usr/games/miravela usr/games/miravela-replay usr/share/games/miravela/sprites.json \
         usr/share/games/miravela/rooms usr/share/games/miravela/sprites usr/share/games/miravela/sounds \
         usr/share/man/man6/miravela.6.gz usr/share/man/man6/miravela-replay.6.gz \
         usr/share/doc/miravela/copyright usr/share/doc/miravela/changelog.Debian.gz \
         usr/share/applications/org.miravela.miravela.desktop usr/share/metainfo/org.miravela.miravela.metainfo.xml; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ ! -e "$root/usr/bin" ] || fail "the package has programs in /usr/bin: $(ls "$root/usr/bin")"
if [ -d "$build/assets/icons" ]; then
  for n in 16 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${n}x$n/apps/miravela.png" ] || fail "the package lacks the ${n}x$n icon"
  done
  [ -f "$root/usr/share/games/miravela/icons/miravela-128.png" ] || fail "the package lacks the window's icon"
fi
links="$(find "$root" -type l)"
[ -z "$links" ] || fail "the package holds links: $links"
for tree in "$src" "$build"; do
  [ -z "$sanitized" ] || break
  hits="$(grep -rlF "$tree" "$root" || true)"
  [ -z "$hits" ] || fail "installed files name $tree: $hits"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml || fail "appstreamcli validate"
fi

# A plain install into a folder of one's own, then moved elsewhere.
cmake --install "$build" --prefix "$work/plain" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for f in games/miravela games/miravela-replay share/games/miravela/sprites.json; do
  [ -e "$work/plain/$f" ] || fail "cmake --install puts no $f in its prefix"
done
mv "$work/plain" "$work/moved"

echo "== the installed game, the trees out of reach"
mkdir -p "$work/replays" "$work/out"
cp "$src"/tests/replays/*.script "$src"/tests/replays/*.expected "$work/replays/"
cat >"$work/run.sh" <<'RUN'
set -eu
work="$1"; shift
# A tree inside another one is gone once the outer one is hidden.
for tree in "$@"; do [ ! -d "$tree" ] || mount -t tmpfs -o ro,size=4k none "$tree"; done
for tree in "$@"; do [ ! -d "$tree" ] || [ -z "$(ls -A "$tree")" ] || { echo "$tree is still visible"; exit 1; }; done
cd /
for games in "$work/root/usr/games" "$work/moved/games"; do
  echo "-- $games"
  n=0
  for script in "$work"/replays/*.script; do
    args="$(sed -n 's/^# args://p' "$script" | tr '\n' ' ')"
    save="$(mktemp -d "$work/save.XXXXXX")"
    # shellcheck disable=SC2086
    "$games/miravela-replay" --save-dir "$save" --script "$script" --dump $args >"$work/out/dump" \
      || { echo "$(basename "$script"): the installed driver failed"; exit 1; }
    cmp -s "$work/out/dump" "${script%.script}.expected" \
      || { echo "$(basename "$script"): the dump differs"; diff "${script%.script}.expected" "$work/out/dump" | head; exit 1; }
    n=$((n + 1))
  done
  echo "$n replays give their expected dumps"
  "$games/miravela-replay" --save-dir "$(mktemp -d "$work/save.XXXXXX")" --frames 3 \
    --screenshot "2:$work/out/launch.png" || { echo "the installed driver drew no screenshot"; exit 1; }
  [ "$(stat -c %s "$work/out/launch.png")" -gt 20000 ] || { echo "the screenshot is nearly blank"; exit 1; }
  echo "a screenshot of the launcher: $(stat -c %s "$work/out/launch.png") bytes"
  # (SDL keeps a few small blocks to the end: a sanitizer build must not call that a leak here)
  ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$games/miravela" --frames 5 \
    --save-dir "$(mktemp -d "$work/save.XXXXXX")" || { echo "the installed game did not run"; exit 1; }
  echo "the installed game ran 5 frames"
done
RUN
env -i PATH=/usr/bin:/bin HOME="$work" TMPDIR="$work" \
  "${unshare_cmd[@]}" sh "$work/run.sh" "$work" "$src" "$build" || fail "the installed game failed"
echo "== passed"
