#!/usr/bin/env bash
# Formats every tracked C++ source and header in place with the repository's
# .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2; exit 2; }
git ls-files -z '*.cpp' '*.h' | xargs -0 --no-run-if-empty clang-format -i
