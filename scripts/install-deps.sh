#!/usr/bin/env bash
# Installs the Debian packages Skemio needs to build, test and run, only when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libcurl4-openssl-dev librsvg2-dev librsvg2-bin libcairo2-dev libpango1.0-dev libwebp-dev libpng-dev libexpat1-dev
  # Pastes read other programs' clipboard offers over an X connection of their own.
  libx11-dev
  # The input tests read the pointer's shape (XFixes) and press keys through the server (XTest).
  libxfixes-dev libxtst-dev
  # The few places that reach past the toolkit into GTK and GDK use their own headers,
  # so the compiler checks every name and number they use.
  libgtk-3-dev
  # The toolkit's own texts (print preview, standard dialogs) in the user's language.
  wx3.2-i18n
  libgtest-dev libgmock-dev libbenchmark-dev
  # The tests' https server (its own certificates) uses the TLS library libcurl uses.
  libssl-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
  # The installed program's test: the desktop's tools for entries, file types and opening
  # files, and window lookup on the display.
  desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin x11-utils
  # Small fonts for the scripts the text tests measure (Devanagari, CJK, emoji).
  fonts-lohit-deva fonts-wqy-microhei fonts-noto-color-emoji
  clang libclang-rt-14-dev
  # The symbolizer clang's sanitizers name the frames of their reports with: the leak
  # check's suppressions and its probe go by those names.
  llvm
  # The export tests draw the PDF files they write with poppler's pdftoppm.
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
