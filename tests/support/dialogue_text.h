// The dialogue's texts, as the program writes them, named once for every suite: the byte-exact
// ones compare whole lines with their CR LF, the screen-rendering ones compare the text alone.
#pragma once

#include <string>
#include <string_view>

namespace support {

inline const std::string kCrLf = "\r\n";
inline const std::string kPrompt = "Inserisci il raggio del cerchio:  ";
inline const std::string kAreaLabel = "L'area del cerchio risulta:  ";
inline const std::string kPerimeterLabel = "Il perimetro del cerchio risulta:  ";
inline const std::string kQuestionText = "Effettuare un calcolo con un nuovo raggio ?";
inline const std::string kFinalPromptText = "Premi un tasto per uscire del programma...";

inline const std::string kQuestion = kQuestionText + kCrLf;
inline const std::string kFinalPrompt = kFinalPromptText + kCrLf;
// The empty line and the closing prompt written after an "N".
inline const std::string kClosing = kCrLf + kFinalPrompt;

// The radius prompt and the two result lines of one pass.
inline std::string pass(std::string_view area, std::string_view perimeter) {
  return kPrompt + kAreaLabel + std::string(area) + kCrLf + kPerimeterLabel + std::string(perimeter) + kCrLf;
}

}  // namespace support
