#include "gui/IniFiles.h"

#include <windows.h>

#include <vector>

#include "gui/ErrorText.h"
#include "gui/Exceptions.h"
#include "gui/StrToInt.h"

namespace gui {

TIniFile::~TIniFile() {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  // Room for 2047 characters and the closing null. A longer value comes back cut to that length,
  // and n counts the characters without the null.
  std::vector<char> buffer(2048);
  DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                     static_cast<DWORD>(buffer.size()), fileName_.c_str());
  return std::string(buffer.data(), n);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t fallback) const {
  return StrToIntDef(ReadString(section, key, ""), fallback);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str())) {
    throw EIniFileException(Join({"Unable to write to ", fileName_}));
  }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

}  // namespace gui
