#!/bin/sh
# Configures and builds everything into build/ (the program folder is build/bin).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Headers that appear through the folder globs are only seen by moc when its
# step runs again, so let it check every time.
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -j "${BUILD_JOBS:-$(nproc)}"
