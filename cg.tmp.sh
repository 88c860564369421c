#!/bin/sh
# usage: cg.tmp.sh
for spec in 101:200 150:200 200:100 300:100 1000:20 100000:1 1000000:1; do
  n=${spec%:*}; it=${spec#*:}
  for pair in "FastRule:quorix::roots_legendre(unsigned long)" "CorrectlyRoundedRule:quorix::roots_legendre_correctly_rounded(unsigned long)"; do
    bm=${pair%%:*}; fn=${pair#*:}
    out=$(OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null "--toggle-collect=$fn" build/bench/quorix_bench --benchmark_filter="BM_$bm/n:$n/threads:1/" --benchmark_min_time=${it}x 2>&1 | grep -E "Collected" | awk '{print $4}')
    echo "$n $bm $it $out"
  done
done
