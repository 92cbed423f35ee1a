// A terminal screen rendered from the bytes a program wrote to a pseudo-terminal, through
// libvterm. A console under Wine wraps its text in cursor and erase sequences, so what a person
// sees is compared, not the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace screen_test {

class Screen {
 public:
  Screen(int rows, int columns);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Renders more output of the program.
  void Feed(std::string_view bytes);

  // The text of one row of the visible screen, trailing blanks removed.
  std::string Row(int row) const;
  // Every row that scrolled off the top, then the visible rows, with the trailing empty rows
  // of the screen left out: the whole session as a person would scroll back through it.
  std::vector<std::string> Lines() const;
  // Row and column of the cursor on the visible screen.
  int cursor_row() const;
  int cursor_column() const;

  // What the terminal answers to the program's queries (a cursor position report, say), to be
  // written back to the pseudo-terminal; taken out by the call.
  std::string TakeReplies();

 private:
  static int PushLine(int columns, const void* cells, void* self);
  static void Output(const char* bytes, std::size_t length, void* self);

  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  std::vector<std::string> scrolled_;
  std::string replies_;
};

}  // namespace screen_test
