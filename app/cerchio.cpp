// The circle calculator: reads a radius, prints the area and the perimeter of its circle, and asks
// whether to go on. Run-time error reports name the lines of this file, so each statement keeps
// the line it stands on.
#include "app/dialogue.h"
namespace app { volatile double RAGGIO, AREA, PERIMETRO; char SCELTA;
[[noreturn]] CERCHIO_DIALOGUE_CODE void main() { InitializeUnits();
  SCELTA = 'S';
  while (SCELTA == 'S' || SCELTA == 's') {
    // The radius is typed on the prompt's line; the rest of that line is discarded. A value
    // beyond a double is caught by its store and reported where RAGGIO is next read.
    WriteString(0, Output, "Inserisci il raggio del cerchio:  "); IOCheck(); WriteEnd(Output); IOCheck();
    const long double raggio = ReadReal(Input); IOCheck(); RAGGIO = static_cast<double>(raggio); ReadlnEnd(Input); IOCheck();

    // Each result is rounded twice: to the 64-bit significand of every intermediate product,
    // then to a double when stored.

    AREA = static_cast<double>(static_cast<long double>(RAGGIO) * RAGGIO * kPi);
    WriteString(0, Output, "L'area del cerchio risulta:  "); IOCheck(); WriteReal(treal_type::double_, 3, 6, Output, AREA); IOCheck(); WritelnEnd(Output); IOCheck();


    PERIMETRO = static_cast<double>(2.0L * RAGGIO * kPi);
    WriteString(0, Output, "Il perimetro del cerchio risulta:  "); IOCheck(); WriteReal(treal_type::double_, 3, 6, Output, PERIMETRO); IOCheck(); WritelnEnd(Output); IOCheck();

    SCELTA = ' ';
    while (SCELTA != 'S' && SCELTA != 's' && SCELTA != 'N' && SCELTA != 'n' && !InputExhausted(Input, SCELTA)) {
      // Only the first character of the answer counts.
      WriteString(0, Output, "Effettuare un calcolo con un nuovo raggio ?"); IOCheck(); WritelnEnd(Output); IOCheck();
      SCELTA = ReadChar(Input); IOCheck(); ReadlnEnd(Input); IOCheck();
    }
  }

  WritelnEnd(Output); IOCheck();
  WriteString(0, Output, "Premi un tasto per uscire del programma..."); IOCheck(); WritelnEnd(Output); IOCheck();
  ReadlnEnd(Input); IOCheck();
  do_exit();
}
}  // namespace app
