/*
 * Feed hands a program's bytes to libvterm, which calls back into PushLine for rows leaving the
 * top and into Output for the terminal's answers. Lines puts those saved rows before the ones read
 * from the cell grid, and TakeReplies hands the answers over. Both callbacks receive `this` as a
 * plain pointer, so a Screen has to stay at one address while its terminal lives.
 */
#include "tests/windows/screen.h"

#include <vterm.h>

namespace screen_test {

namespace {

std::string CellsText(int columns, const VTermScreenCell* cells) {
  std::string text;
  for (int i = 0; i < columns; ++i) {
    const std::uint32_t c = cells[i].chars[0];
    // The program writes 8-bit text; anything wider is shown as '?' rather than encoded.
    text.push_back(c == 0 ? ' ' : (c < 0x80 ? static_cast<char>(c) : '?'));
  }
  // "ab" and two blanks give end 1 and size 2; a wholly blank row gives npos and becomes empty.
  const auto end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

Screen::Screen(int rows, int columns) : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  // With UTF-8 off, a byte from 0x80 up is a character by itself, not part of a sequence.
  vterm_set_utf8(vterm_, 0);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table, not a copy, so the table is static and outlives
  // every Screen.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.sb_pushline = [](int columns, const VTermScreenCell* cells, void* self) {
      return PushLine(columns, cells, self);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_output_set_callback(vterm_, &Screen::Output, this);
  vterm_screen_reset(screen_, 1);
}

Screen::~Screen() { vterm_free(vterm_); }

int Screen::PushLine(int columns, const void* cells, void* self) {
  static_cast<Screen*>(self)->scrolled_.push_back(CellsText(columns, static_cast<const VTermScreenCell*>(cells)));
  return 1;
}

void Screen::Output(const char* bytes, std::size_t length, void* self) {
  static_cast<Screen*>(self)->replies_.append(bytes, length);
}

void Screen::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string Screen::Row(int row) const {
  std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns_));
  for (int column = 0; column < columns_; ++column) {
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cells[static_cast<std::size_t>(column)]);
  }
  return CellsText(columns_, cells.data());
}

std::vector<std::string> Screen::Lines() const {
  // The trimming below runs on into the scrolled rows when the visible screen is blank; empty rows
  // between texts stay.
  std::vector<std::string> lines = scrolled_;
  for (int row = 0; row < rows_; ++row) lines.push_back(Row(row));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

int Screen::cursor_row() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

int Screen::cursor_column() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

std::string Screen::TakeReplies() {
  std::string replies;
  // The swap leaves replies_ empty, so no answer is sent twice.
  replies.swap(replies_);
  return replies;
}

}  // namespace screen_test
