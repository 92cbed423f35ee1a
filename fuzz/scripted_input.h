// A platform for the input channel alone: each ReadFile delivers the next scripted piece of a byte
// stream, an end of input, or a failure. Under AddressSanitizer the part of the buffer a refill
// did not fill is poisoned, so a read past the delivered bytes is caught at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scripted {

struct Step {
  enum Kind { Bytes, End, Fail } kind;
  std::uint32_t count = 0;   // Bytes: how many of the stream's next bytes arrive
  std::uint32_t error = 0;   // Fail: the platform error
};

// Sets the stream and its refill script; once the script is used up the rest of the stream
// arrives in pieces of the buffer's size, then end of input for ever.
void Start(std::string stream, std::vector<Step> script);

// Makes the whole buffer addressable again, as it must be between runs.
void Finish(void* buffer, std::size_t size);

}  // namespace scripted
