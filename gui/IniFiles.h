// The settings-file class: every read and write goes straight to the system's profile
// routines; the object keeps no copy of the file.
#pragma once

#include <cstdint>
#include <string>

namespace gui {

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  // Asks the system to write out its cached copy of the file.
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // A missing file, section or key, or a value that is no integer, gives the default.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;
  // Throws EIniFileException "Unable to write to <file name>" when the system refuses.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);

 private:
  std::string fileName_;
};

}  // namespace gui
