#!/usr/bin/env bash
# Lays out the sample medium from a Windows build folder: its setup.exe, the sample product as
# the shipped program and uninstaller, the sample library (registered through SYSTEM.TXT) and a
# font with FONT.TXT.
set -euo pipefail
build=${1:?usage: sample-medium.sh BUILD_DIR MEDIUM_DIR}
medium=${2:?usage: sample-medium.sh BUILD_DIR MEDIUM_DIR}
cd "$(dirname "$0")/.."
args=(--setup "$build/setup.exe" --product "$build/sample_product.exe"
      --uninstaller "$build/sample_product.exe")
if [ -f "$build/sample_library.dll" ]; then
    args+=(--system-dll "$build/sample_library.dll" --register sample_library.dll)
fi
python3 tools/make_medium.py "$medium" "${args[@]}"
