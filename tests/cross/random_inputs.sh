#!/bin/sh
# Deterministic random input for the cross-build comparisons.
#   random_inputs.sh radii N        N radii over every magnitude a double's area can hold, each
#                                   answered with S, then N and the final line: one long dialogue
#   random_inputs.sh conversions N  N lines for conversion_trace: extended values in every layout
#                                   and type, and number tokens of every shape
set -eu
kind=$1 count=$2
case $kind in
  radii)
    awk -v n="$count" 'BEGIN {
      srand(20261214)
      for (i = 0; i < n; i++) {
        # Up to 17 digits, a point somewhere, and an exponent from -420 up: every radius below the
        # first one whose area overflows, down to those stored as zero.
        digits = int(rand() * 17) + 1; m = ""
        for (d = 0; d < digits; d++) m = m int(rand() * 10)
        p = int(rand() * (digits + 1)); if (p < digits) m = substr(m, 1, p) "." substr(m, p + 1)
        if (m == ".") m = "0"
        # The integer digits count too: the value stays below 10^153.
        e = int(rand() * (574 - p)) - 420
        sign = rand() < 0.5 ? "-" : ""
        printf "%s%se%d\nS\n", sign, m, e
      }
      printf "7.564545572282617e153\nN\n\n"
    }' ;;
  conversions)
    awk -v n="$count" 'BEGIN {
      srand(7)
      split("0 1 2 3 4 5 6 7 8 9 a b c d e f", hex, " ")
      for (i = 0; i < n; i++) {
        if (rand() < 0.6) {
          se = int(rand() * 65536); if (rand() < 0.7) se = (se >= 32768 ? 32768 : 0) + 16383 - 200 + int(rand() * 400)
          sig = (rand() < 0.9 ? hex[9 + int(rand() * 8)] : hex[1 + int(rand() * 16)])
          for (d = 1; d < 16; d++) sig = sig hex[1 + int(rand() * 16)]
          len = rand() < 0.2 ? -32767 : int(rand() * 40) - 1
          printf "S %x %s %d %d %d\n", se, sig, len, int(rand() * 42) - 1, int(rand() * 6)
        } else {
          t = rand() < 0.5 ? "-" : ""
          digits = int(rand() * 25) + 1
          for (d = 0; d < digits; d++) t = t int(rand() * 10)
          if (rand() < 0.5) t = t "." int(rand() * 1000)
          if (rand() < 0.7) t = t "e" (rand() < 0.5 ? "-" : "") int(rand() < 0.1 ? 4900 + rand() * 100 : rand() * 400)
          printf "V %s\n", t
        }
      }
    }' ;;
  *) echo "usage: random_inputs.sh radii|conversions N" >&2; exit 2 ;;
esac
