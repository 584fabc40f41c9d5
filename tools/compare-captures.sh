#!/usr/bin/env bash
# Compares two folders of run records made by the test suite with
# TMM_CAPTURE_DIR set (see tests/support/capture.h):
#   TMM_CAPTURE_DIR=/tmp/before ctest ...   (on the old build)
#   TMM_CAPTURE_DIR=/tmp/after  ctest ...   (on the new build)
#   tools/compare-captures.sh /tmp/before /tmp/after
# A record is named <program>-<digest of the run's input>-<digest of its
# outcome>.rec. A run whose input appears in both folders must have the same
# set of outcomes; runs that only one folder has (tests added or removed) are
# counted, not compared. Exit status 1 when an outcome differs.
set -euo pipefail
before=${1:?usage: compare-captures.sh BEFORE AFTER}
after=${2:?usage: compare-captures.sh BEFORE AFTER}
key() { sed -E 's/-[0-9a-f]+\.rec$//'; }
ls "$before" | grep '\.rec$' | key | sort -u >/tmp/cmp-keys-before.$$
ls "$after" | grep '\.rec$' | key | sort -u >/tmp/cmp-keys-after.$$
common=$(comm -12 /tmp/cmp-keys-before.$$ /tmp/cmp-keys-after.$$)
only_before=$(comm -23 /tmp/cmp-keys-before.$$ /tmp/cmp-keys-after.$$ | wc -l)
only_after=$(comm -13 /tmp/cmp-keys-before.$$ /tmp/cmp-keys-after.$$ | wc -l)
rm -f /tmp/cmp-keys-before.$$ /tmp/cmp-keys-after.$$
differ=0
same=0
for k in $common; do
  b=$(cd "$before" && ls "$k"-*.rec | sed -E 's/.*-([0-9a-f]+)\.rec$/\1/' | sort | tr '\n' ' ')
  a=$(cd "$after" && ls "$k"-*.rec | sed -E 's/.*-([0-9a-f]+)\.rec$/\1/' | sort | tr '\n' ' ')
  if [ "$a" == "$b" ]; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFERS: $k"
    first_b=$(cd "$before" && ls "$k"-*.rec | head -1)
    first_a=$(cd "$after" && ls "$k"-*.rec | head -1)
    diff <(cat "$before/$first_b") <(cat "$after/$first_a") | head -20 || true
  fi
done
echo "runs compared: $((same + differ)), the same: $same, different: $differ;" \
     "only before: $only_before, only after: $only_after"
[ "$differ" -eq 0 ]
