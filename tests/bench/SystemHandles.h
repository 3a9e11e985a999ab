// The kernel handles a process holds, from the system-wide handle table
// (NtQuerySystemInformation, information class 16). Under Wine GetProcessHandleCount is a
// stub that answers 0, but this table lists every process's handles, and any process of the
// same prefix can read it.
#pragma once

#include <windows.h>

#include <vector>

namespace bench {

// One snapshot of the system's handle table: its entries' owners, or nothing when the system
// does not answer. Process ids are kept in their low 16 bits, which is what the table holds.
class HandleTableSnapshot {
 public:
  HandleTableSnapshot() {
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return;
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<unsigned char> buffer(1 << 16);
    LONG status;
    ULONG needed = 0;
    while ((status = query(kSystemHandleInformation, buffer.data(),
                           static_cast<ULONG>(buffer.size()), &needed)) == kInfoLengthMismatch) {
      buffer.resize(buffer.size() * 2);
    }
    if (status < 0) return;
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    owners_.reserve(table->count);
    for (ULONG i = 0; i < table->count; ++i) owners_.push_back(table->entries[i].processId);
    answered_ = true;
  }

  // The handles of the process; -1 when the system lists none.
  long CountOf(DWORD pid) const {
    if (!answered_) return -1;
    long count = 0;
    for (USHORT owner : owners_) count += owner == static_cast<USHORT>(pid);
    return count;
  }

 private:
  // The layout of one entry of the table.
  struct Entry {
    USHORT processId;
    USHORT creatorBackTraceIndex;
    UCHAR objectType;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ULONG grantedAccess;
  };
  struct Table {
    ULONG count;
    Entry entries[1];
  };

  std::vector<USHORT> owners_;
  bool answered_ = false;
};

}  // namespace bench
