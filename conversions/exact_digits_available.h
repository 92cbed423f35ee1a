// Whether str_real's digits can be made in whole numbers here: they need 128-bit integers, which
// 32-bit targets lack; there the steps alone make them.
#pragma once

#if defined(__SIZEOF_INT128__)
#define CERCHIO_EXACT_DIGITS 1
#else
#define CERCHIO_EXACT_DIGITS 0
#endif
