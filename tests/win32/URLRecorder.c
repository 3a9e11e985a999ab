/* Stands in for a web browser in the tests: writes the arguments it was started with, one a
   line, to the file that the environment variable DABRELLE_URL_RECORD names. The text goes
   to a side file first and is renamed into place, so a reader never sees half of it. Built
   as a windowed program: a console program started through the shell gets a console window
   of its own, which would lie over the windows under test. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const char* target = getenv("DABRELLE_URL_RECORD");
  char part[1024];
  FILE* out;
  int i;
  if (!target || strlen(target) + 6 > sizeof part) return 2;
  strcpy(part, target);
  strcat(part, ".part");
  out = fopen(part, "w");
  if (!out) return 3;
  for (i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
  fclose(out);
  remove(target);
  return rename(part, target) == 0 ? 0 : 4;
}
