#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them on all cores. Needs no display and no sound device.
# An argument picks some of them, as a GoogleTest filter: ./test.sh 'AppState*'
set -euo pipefail
cd "$(dirname "$0")"
scripts/build check
exec scripts/run-tests build/check/quendrix-tests "${1:-*}"
