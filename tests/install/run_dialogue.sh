# Sourced by the install and package tests. run_dialogue DIR COMMAND...: runs COMMAND (the program,
# or an emulator or Wine with the program) with its standard input and output on pipes and
# compares the exact output bytes and the exit status; then a radius that is not a number must
# end the run with status 106 and the report, whose location line names the dialogue's source
# line (so the installed file still carries its debug information).
run_dialogue() {
  dir=$1
  shift
  (st=0; printf '5\nn\n\n' | "$@" || st=$?; echo "$st" >"$dir/status") | cat >"$dir/out"
  printf "Inserisci il raggio del cerchio:  L'area del cerchio risulta:  78.540\r\nIl perimetro del cerchio risulta:  31.416\r\nEffettuare un calcolo con un nuovo raggio ?\r\n\r\nPremi un tasto per uscire del programma...\r\n" >"$dir/expected"
  if ! cmp "$dir/expected" "$dir/out"; then
    echo "FAIL: $* printed other bytes than the dialogue:"; od -c "$dir/out" | head -30
    return 1
  fi
  [ "$(cat "$dir/status")" = 0 ] || { echo "FAIL: $* ended with status $(cat "$dir/status")"; return 1; }
  echo "radius 5: the dialogue's $(wc -c <"$dir/out") bytes, status 0"

  (st=0; printf 'abc\n' | "$@" || st=$?; echo "$st" >"$dir/status") | cat >"$dir/report"
  [ "$(cat "$dir/status")" = 106 ] || { echo "FAIL: a bad radius ended with status $(cat "$dir/status")"; return 1; }
  cr=$(printf '\r')
  # The report continues the prompt's line, then the location line and one frame line.
  if ! grep -q "^Inserisci il raggio del cerchio:  Runtime error 106 at \$[0-9A-F]\{8\}$cr\$" "$dir/report" ||
     ! grep -q "^  \$[0-9A-F]\{8\}  main,  line 12 of cerchio.cpp$cr\$" "$dir/report" ||
     [ "$(wc -l <"$dir/report")" -ne 4 ]; then
    echo "FAIL: the report of a bad radius is not as expected:"; od -c "$dir/report" | head -30
    return 1
  fi
  echo "radius abc: status 106, report:"
  tr -d '\r' <"$dir/report" | sed 's/^/  | /'
  return 0
}
