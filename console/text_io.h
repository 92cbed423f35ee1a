// The operations on text channels. None of them raises: a failure is recorded in InOutRes and
// every operation does nothing while InOutRes is nonzero (WriteEnd excepted).
#pragma once

#include <cstdint>
#include <string_view>

#include "console/inout_res.h"
#include "conversions/real_text.h"
#include "console/text_rec.h"

namespace console {

// Items of a write statement.
void WriteString(std::int32_t width, TextRec& t, std::string_view text);  // text: at most 255
void WriteReal(conversions::treal_type type, std::int32_t decimals, std::int32_t width, TextRec& t, extended::Extended value);
void WriteUnsigned(std::int32_t width, TextRec& t, std::uint32_t value);
// Statement ends: on a console they hand the buffered text to the handle.
void WriteEnd(TextRec& t);
void WritelnEnd(TextRec& t);
// Empties an output channel's buffer (the run end).
void Flush(TextRec& t);

// Items of a read statement, and its end, which discards the rest of the line.
extended::Extended ReadReal(TextRec& t);
char ReadChar(TextRec& t);
void ReadlnEnd(TextRec& t);

// True when `answer`, just read from `t`, is the end of an input that can never deliver another
// line (an exhausted file or a closed pipe): asking again would repeat the question without end.
// A console can always deliver another line, so there it is false.
bool InputExhausted(const TextRec& t, char answer);

}  // namespace console
