#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as .clang-format
# says. Names each file that is not and exits with status 1; scripts/format.sh
# fixes them. Exits with status 2 when clang-format is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2; exit 2; }

misformatted=()
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    misformatted+=("$file")
  fi
done < <(git ls-files -z '*.cpp' '*.h')

if [ ${#misformatted[@]} -gt 0 ]; then
  echo "check-format: ${#misformatted[@]} file(s) not formatted as .clang-format says (run scripts/format.sh):" >&2
  printf '  %s\n' "${misformatted[@]}" >&2
  exit 1
fi
echo "check-format: every C++ file is formatted"
