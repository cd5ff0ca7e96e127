# Timing helpers of the benchmark scripts, sourced after they set $work (a scratch
# folder) and $runs (how many runs to take the median of).

# Median wall seconds and the CPU seconds (user + system) of that run, over $runs runs
# (the output folder emptied each time). On a loaded machine the CPU seconds are the
# steadier figure.
median() { # outdir command...
  out=$1; shift
  i=0
  while [ $i -lt "$runs" ]; do
    rm -rf "$out"; mkdir -p "$out"
    if ! /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/err"; then
      echo "failed: $*" >&2; cat "$work/err" >&2; echo "nan nan"; return
    fi
    awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
    i=$((i + 1))
  done | sort -n | awk '{ w[NR] = $1; c[NR] = $2 } END { m = int((NR + 1) / 2); print w[m], c[m] }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b <= 0) print "n/a"; else printf "%.2fx", a / b }'; }
