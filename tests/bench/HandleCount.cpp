// Prints the number of kernel handles that each process named on the command line holds,
// one "PID COUNT" line per process id; COUNT is -1 when the system lists no handles.
// Under Wine GetProcessHandleCount is a stub that answers 0, but the system-wide handle
// table (NtQuerySystemInformation, class 16) does list every process's handles, and it can
// be read from any process of the same prefix.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One entry of the system's handle table (information class 16).
struct HandleEntry {
  ULONG ownerPid;
  UCHAR objectType;
  UCHAR flags;
  USHORT handle;
  PVOID object;
  ULONG grantedAccess;
};
struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// The system's handle table, or an empty buffer when the system does not answer.
std::vector<unsigned char> SystemHandleTable() {
  auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return {};
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<unsigned char> buffer(1 << 16);
  LONG status;
  ULONG needed = 0;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         &needed)) == kInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status < 0) return {};
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: handle_count PID...\n");
    return 2;
  }
  // One snapshot for all the processes, so that their counts are of the same moment.
  const std::vector<unsigned char> buffer = SystemHandleTable();
  const auto* table =
      buffer.empty() ? nullptr : reinterpret_cast<const HandleTable*>(buffer.data());
  for (int i = 1; i < argc; ++i) {
    const ULONG pid = std::strtoul(argv[i], nullptr, 0);
    long count = -1;
    if (table) {
      count = 0;
      for (ULONG e = 0; e < table->count; ++e) {
        if (table->entries[e].ownerPid == pid) ++count;
      }
    }
    std::printf("%lu %ld\n", pid, count);
  }
  return 0;
}
