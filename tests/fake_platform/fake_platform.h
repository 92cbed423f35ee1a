// A scripted stand-in for the platform's handle calls: reads deliver chosen pieces or fail with
// a chosen error, writes can be cut short or refused, and every call is recorded. Used by the
// channel tests and the channel fuzz target.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace fake {

struct Read {
  std::string bytes;        // delivered by one ReadFile call
  std::uint32_t error = 0;  // nonzero: the call fails with this error and delivers nothing
};

struct Write {
  std::uint32_t accepted;   // bytes that get out; fewer than offered makes the call fail
  std::uint32_t error = 0;  // the error of a failing call
};

struct Platform {
  platform::Handle std_handles[3] = {20, 21, 22};  // answers to GetStdHandle(-10, -11, -12)
  std::map<platform::Handle, std::uint32_t> file_types;  // handles not listed are pipes
  std::deque<Read> reads;    // once used up, every read is end of input
  std::deque<Write> writes;  // once used up, every write succeeds

  int read_calls = 0;
  std::vector<std::string> written;  // the bytes offered to each WriteFile call
  std::vector<platform::Handle> file_type_queries;
  std::vector<platform::Handle> closed;
  std::uint32_t last_error = 0;

  // Under AddressSanitizer: the part of a read's buffer that the read did not fill is poisoned
  // until the next read or Unguard(), so a reader that looks past the delivered bytes is caught at
  // once. Off by default: a channel record must not be set up anew while its buffer is poisoned.
  bool guard_undelivered = false;
};

// The state the fake calls work on; tests assign a fresh Platform before each case.
extern Platform state;

// Makes the buffer part that the last read guarded addressable again; nothing if there is none.
void Unguard();

}  // namespace fake
