// The steps the reading operations are built from; shared between the character and line
// operations and the number reader.
#pragma once

#include <cstdint>

#include "fixed_text/short_string.h"
#include "console/text_rec.h"

namespace console {

inline bool UsedUp(const TextRec& t) { return t.BufferPos >= t.BufferEnd; }

// Only meaningful while the buffer is not used up.
inline bool AtStopChar(const TextRec& t) {
  return CtrlZMarksEOF && static_cast<unsigned char>(t.BufferPtr[t.BufferPos]) == static_cast<unsigned char>(kStopChar);
}

// Whether the channel may be read; refills a used-up buffer. Yes also when the refill delivered
// nothing or failed: end of input is not remembered, so every read asks the platform again.
bool CheckRead(TextRec& t);

// Takes the next byte into `token` (dropped once the token holds `limit`) and refills a buffer
// that it used up. No at end of input and at a stop character.
bool NextChar(TextRec& t, fixed_text::ShortString& token, std::size_t limit);

// Skips bytes 0 to 32, across line ends and refills. No when there was nothing to skip over:
// end of input or a stop character right away.
bool IgnoreSpaces(TextRec& t);

// Collects a token up to the next blank, stop character or end of input, or `limit` characters.
void ReadNumeric(TextRec& t, fixed_text::ShortString& token, std::size_t limit);

}  // namespace console
