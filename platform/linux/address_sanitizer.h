// Whether this build runs under the address sanitizer, which must be told about every stack the
// program switches to by itself.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CERCHIO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CERCHIO_ASAN)
#define CERCHIO_ASAN 1
#endif
