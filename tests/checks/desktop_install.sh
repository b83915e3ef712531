#!/usr/bin/env bash
# The installed program as the desktop sees it. Installs the build into a temporary prefix
# and checks what lands there, the desktop entry (desktop-file-validate), the file types
# and default application the desktop's tools answer for that prefix alone, and that the
# installed program, started by the desktop or from any folder, finds its resources
# without SKEMIO_RESOURCES. HOME and every XDG folder point into the temporary folder:
# nothing touches the machine's own desktop folders.
#   desktop_install.sh <build folder> <source folder>      (needs a display)
set -euo pipefail
build=$1
source=$2

work=$(mktemp -d -t skemio-install.XXXXXX)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/run
export XDG_DATA_DIRS=$prefix/share
# xdg-mime asks GIO (which reads the shared MIME database) on this desktop; without one it
# asks file(1), which knows nothing of that database.
export XDG_CURRENT_DESKTOP=GNOME
export SKEMIO_NO_SPLASH=1
unset SKEMIO_RESOURCES
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$work/docs"
chmod 700 "$XDG_RUNTIME_DIR"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }

# --- What lands where.
[ -x "$prefix/bin/skemio" ] || fail "no program in bin/"
for file in share/applications/skemio.desktop share/mime/packages/skemio.xml \
            share/skemio/language/skemio_language_de.xml share/skemio/doc/index.html \
            share/skemio/shapes/basic-shapes.xml share/skemio/res/logo.bmp \
            share/icons/hicolor/scalable/apps/skemio.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-skemio-document.svg; do
  [ -s "$prefix/$file" ] || fail "missing $file"
done
for gone in share/skemio/res-src share/skemio/desktop; do
  [ ! -e "$prefix/$gone" ] || fail "$gone is installed: sources only"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 24 32 48 64 128 256; do
  for icon in apps/skemio mimetypes/application-x-skemio-document; do
    png=$prefix/share/icons/hicolor/${size}x$size/$icon.png
    [ -s "$png" ] || fail "missing icon $png"
    [ "$(png_size "$png")" = "${size}x$size" ] || fail "$png is $(png_size "$png"), not ${size}x$size"
  done
done

# --- The desktop entry.
entry=$prefix/share/applications/skemio.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qxF "Exec=$prefix/bin/skemio %F" "$entry" || fail "Exec does not name the installed program: $(grep ^Exec= "$entry")"
grep -qxF "MimeType=application/x-skemio-document;application/x-skemio-template;" "$entry" || fail "MimeType line"
grep -qxF "Icon=skemio" "$entry" || fail "Icon line"
# A prefix with characters the Exec line reserves is quoted there. The entry's install
# step alone, staged (DESTDIR), so it updates no cache.
odd='/opt/My "Apps" $x`y`%z'
DESTDIR=$work/staged cmake -DCMAKE_INSTALL_PREFIX="$odd" \
  -DSKEMIO_DESKTOP_ENTRY_TEMPLATE="$source/resources/desktop/skemio.desktop.in" \
  -DSKEMIO_DESKTOP_ENTRY_WORK="$work/entry" -P "$source/resources/desktop/install-desktop-entry.cmake" >/dev/null
staged="$work/staged$odd/share/applications/skemio.desktop"
desktop-file-validate "$staged" || fail "desktop-file-validate refuses the entry for an odd prefix"
grep -qxF 'Exec="/opt/My \\"Apps\\" \\$x\\`y\\`%%z/bin/skemio" %F' "$staged" || fail "odd prefix: $(grep ^Exec= "$staged")"
grep -qxF 'TryExec=/opt/My "Apps" $x`y`%z/bin/skemio' "$staged" || fail "odd prefix: $(grep ^TryExec= "$staged")"

# --- File types and the default application, as the install's cache updates left them.
# A real document (the fuzzing corpus keeps small ones) under each name, and one known
# only by its first bytes.
cp "$source/tests/fuzz/corpus/document_load/one_page" "$work/docs/installed-check.skmd"
cp "$work/docs/installed-check.skmd" "$work/docs/template.skmt"
cp "$work/docs/installed-check.skmd" "$work/docs/no-extension"
expect() { [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"; }
expect "type of .skmd" "$(xdg-mime query filetype "$work/docs/installed-check.skmd")" application/x-skemio-document
expect "type of .skmt" "$(xdg-mime query filetype "$work/docs/template.skmt")" application/x-skemio-template
expect "type by content" "$(xdg-mime query filetype "$work/docs/no-extension")" application/x-skemio-document
expect "default for documents" "$(xdg-mime query default application/x-skemio-document)" skemio.desktop
expect "default for templates" "$(xdg-mime query default application/x-skemio-template)" skemio.desktop

# --- The installed program, started by the desktop and from elsewhere. The toolkit reads
# the system's MIME database for its own icons.
export XDG_DATA_DIRS=$prefix/share:/usr/share
# The process showing a window with this title, once it shows; 60 seconds at most, far
# above a start on a busy machine.
window_pid() {
  local id
  for _ in $(seq 600); do
    id=$(xwininfo -root -tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }')
    if [ -n "$id" ]; then
      xprop -id "$id" _NET_WM_PID | awk '{ print $NF }'
      return 0
    fi
    sleep 0.1
  done
  return 1
}
gio open "$work/docs/installed-check.skmd"
pid=$(window_pid "Skemio - installed-check.skmd") || fail "gio open did not start Skemio on the document"
started+=("$pid")
kill "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
# From the root folder in German: the title's text comes from the installed translation.
(cd / && exec env LC_ALL=de_DE.UTF-8 "$prefix/bin/skemio") &
started+=("$!")
window_pid "Skemio - Ungespeichertes Dokument" >/dev/null ||
  fail "the installed program did not find its German texts (its resources)"
echo "desktop install: all checks passed"
