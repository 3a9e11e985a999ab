// Prints the number of kernel handles that each process named on the command line holds,
// one "PID COUNT" line per process id; COUNT is -1 when the system lists no handles.
#include <cstdio>
#include <cstdlib>

#include "tests/bench/SystemHandles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: handle_count PID...\n");
    return 2;
  }
  // One snapshot for all the processes, so that their counts are of the same moment.
  const bench::HandleTableSnapshot table;
  for (int i = 1; i < argc; ++i) {
    const ULONG pid = std::strtoul(argv[i], nullptr, 0);
    std::printf("%lu %ld\n", pid, table.CountOf(pid));
  }
  return 0;
}
