// A second unit of the probe: its code must never be described as the probe unit's.
volatile int probe_sink;

[[gnu::noinline]] int OtherUnitRoutine(int value) {
  probe_sink = value;
  return probe_sink + 3;
}
