// divide_wide (wide_unsigned.h) on x86-64, which divides 128 by 64 bits in one instruction.
// Included inside namespace extended, by wide_unsigned.h alone.
#if !defined(__x86_64__)
#error "extended/wide_divide_x86_64.h is the x86-64 port's, and this compiler builds for another processor"
#endif

inline std::uint64_t divide_wide(uint128 n, std::uint64_t d, std::uint64_t& remainder) {
  std::uint64_t quotient;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(static_cast<std::uint64_t>(n)),
      "d"(static_cast<std::uint64_t>(n >> 64)), "rm"(d) : "cc");
  return quotient;
}
