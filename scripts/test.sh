#!/bin/sh
# Installs what is missing, builds, and runs every test on SQLite and on a
# throwaway PostgreSQL cluster.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
./scripts/with-postgres.sh sh -c 'cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600'
