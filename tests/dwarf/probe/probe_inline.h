// Code of another file that the probe's routines take in inline: its rows are not the unit's.
#pragma once

extern volatile int probe_sink;

[[gnu::always_inline]] inline int ScaledByHeader(int value) {
  probe_sink = value;
  return value * 7 + probe_sink;
}
