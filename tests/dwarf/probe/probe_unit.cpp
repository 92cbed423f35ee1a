// The unit the line table reader is checked on: routines of the shapes a compiler lays out in
// different ways (a namespace, a class member defined apart from its class, a lambda taken in
// inline, a routine split into a hot and a cold part, code inlined from a header) and a main.
#include "probe_inline.h"

int OtherUnitRoutine(int value);

namespace shapes {

struct Square {
  int side;
  int Area() const;
};

int Square::Area() const {
  probe_sink = side;
  return side * probe_sink;
}

[[gnu::noinline]] int Sum(int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) {
    total += probe_sink;
    total ^= i;
  }
  return total;
}

}  // namespace shapes

namespace {

[[gnu::noinline, gnu::cold]] void Rare(int value) {
  probe_sink = value;
  probe_sink = value + 1;
}

[[gnu::noinline]] int MostlyFast(int value) {
  if (__builtin_expect(value == 12345, 0)) {
    Rare(value);
    probe_sink = value * 3;
    return OtherUnitRoutine(value) + 1;
  }
  return value + 2;
}

}  // namespace

[[gnu::noinline]] int WithLambda(int value) {
  auto twice = [&](int x) {
    probe_sink = x;
    return x + value;
  };
  return twice(value) + twice(value + 1);
}

[[gnu::noinline]] int WithHeaderCode(int value) {
  const int scaled = ScaledByHeader(value);
  probe_sink = scaled;
  return scaled + 1;
}

int main() {
  const shapes::Square square{probe_sink};
  int result = square.Area();
  result += shapes::Sum(probe_sink);
  result += MostlyFast(probe_sink);
  result += WithLambda(probe_sink);
  result += WithHeaderCode(probe_sink);
  result += OtherUnitRoutine(result);
  probe_sink = result;
  return 0;
}
