// The calculator's dialogue written the plain way, with C stdio: scanf for the radius, printf's
// "%6.3f" for the results, the library's own buffering. It is what bench/whole-run measures the
// calculator's speed and memory against; its digits may differ from the calculator's at decimal
// ties, and a radius that is not a number just ends it with status 106.
#include <cmath>
#include <cstdio>

namespace {

void SkipLine() {
  int c;
  do c = std::getchar(); while (c != '\n' && c != EOF);
}

}  // namespace

int main() {
  char scelta = 'S';
  while (scelta == 'S' || scelta == 's') {
    std::fputs("Inserisci il raggio del cerchio:  ", stdout);
    double raggio = 0;
    if (std::scanf("%lf", &raggio) != 1) return 106;
    SkipLine();
    const double area = raggio * raggio * M_PI;
    std::printf("L'area del cerchio risulta:  %6.3f\r\n", area);
    const double perimetro = 2.0 * raggio * M_PI;
    std::printf("Il perimetro del cerchio risulta:  %6.3f\r\n", perimetro);
    scelta = ' ';
    while (scelta != 'S' && scelta != 's' && scelta != 'N' && scelta != 'n') {
      std::fputs("Effettuare un calcolo con un nuovo raggio ?\r\n", stdout);
      const int c = std::getchar();
      if (c == EOF) {
        scelta = 'n';
        break;
      }
      scelta = static_cast<char>(c);
      if (c != '\n') SkipLine();
    }
  }
  std::fputs("\r\nPremi un tasto per uscire del programma...\r\n", stdout);
  SkipLine();
  return 0;
}
