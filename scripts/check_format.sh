#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the tree's .clang-format.
#   check_format.sh [ROOT]     exit 0 clean, 1 drift, 77 when it cannot check
# scripts/pre-commit formats the lines a commit touches, so the tree stays clean.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 1
if ! command -v clang-format > /dev/null; then
  echo "clang-format is not installed: format not checked"
  exit 77
fi
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "not a git work tree: format not checked"
  exit 77
fi
# A quick pass over batches of files; only when it finds drift, one clang-format per
# file, so that every file that drifts is named, not only the first of its batch.
if git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run --Werror --ferror-limit=1 > /dev/null 2>&1; then
  exit 0
fi
drift=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 1 -P "$(nproc)" sh -c 'clang-format --dry-run --Werror "$0" > /dev/null 2>&1 || echo "$0"' | sort)
if [ -n "$drift" ]; then
  echo "$drift"
  echo "$(echo "$drift" | wc -l) files differ from .clang-format; format them with: clang-format -i FILE..."
  exit 1
fi
