#!/bin/sh
# run_fuzzer.sh TARGET CORPUS RUNS ARTIFACTS: runs a libFuzzer target over its seed
# corpus for RUNS inputs. New inputs go to a scratch folder (the seeds in the
# repository stay as they are); an input that fails is kept in ARTIFACTS.
set -eu
target=$1 corpus=$2 runs=$3 artifacts=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"
"$target" -runs="$runs" -seed=1 -max_len=16384 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$scratch" "$corpus"
