#!/bin/sh
# Adds one fuzzing run to the campaign table of fuzz/README.md: the target's CPU hours and
# executions grow by the run's, its corpus size and open findings become the run's. The
# last column (findings and their fixes) is written by hand and kept. A target without a
# row gets one.
# Usage: campaign_table.sh README TARGET CPU_SECONDS EXECUTIONS CORPUS OPEN_FINDINGS
set -eu
readme=$1 target=$2 cpu_seconds=$3 executions=$4 corpus=$5 open=$6
begin='<!-- campaign table -->'
end='<!-- end of campaign table -->'
grep -qF "$begin" "$readme" && grep -qF "$end" "$readme" || { echo "no campaign table in $readme" >&2; exit 1; }
updated=$(mktemp)
awk -v begin="$begin" -v end="$end" -v target="$target" -v cpu="$cpu_seconds" -v runs="$executions" \
    -v corpus="$corpus" -v open="$open" '
  function row(name, hours, execs, notes) {
    printf "| %s | %.2fh | %.0f | %s | %d | %s |\n", name, hours, execs, corpus, open, notes
  }
  $0 == begin { inside = 1; print; next }
  inside && $0 == end {
    if (!found) row(target, cpu / 3600, runs, "none")
    inside = 0; print; next
  }
  inside && $0 ~ "^\\| " target " \\|" {
    split($0, cell, " \\| ")
    hours = cell[2]; sub(/h$/, "", hours)
    notes = cell[6]; sub(/ \|$/, "", notes)
    row(target, hours + cpu / 3600, cell[3] + runs, notes)
    found = 1; next
  }
  { print }
' "$readme" >"$updated"
cat "$updated" >"$readme"
rm -f "$updated"
