#!/usr/bin/env bash
# Renders the application icon (shell/pages/art/icon.svg) into the icon files of
# the embedded pages. Run by hand after changing the drawing; the results are committed.
set -euo pipefail
cd "$(dirname "$0")/.."
art=shell/pages/art/icon.svg
site=shell/pages/site
render() { convert -background none -density 384 "$art" -resize "$1x$1" "$2"; }
render 512 "$site/icon-512.png"
render 512 "$site/apple-touch-icon.png"
render 32 "$site/favicon-32x32.png"
render 16 "$site/favicon-16x16.png"
tmp=$(mktemp -d)
for size in 16 32 64 128 256; do render "$size" "$tmp/$size.png"; done
convert "$tmp"/16.png "$tmp"/32.png "$tmp"/64.png "$tmp"/128.png "$tmp"/256.png "$site/favicon.ico"
rm -rf "$tmp"
