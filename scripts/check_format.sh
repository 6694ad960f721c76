#!/usr/bin/env bash
# Fails if a C++ file of the tree is not as clang-format (.clang-format) has it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as clang-format has them"
