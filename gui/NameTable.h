// A small table from names to values, looked up by going through it: the tables of the
// program (a form's fields and handlers, the component classes) hold a few dozen names at
// most, and are read when a form is made.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gui {

template <typename V>
class NameTable {
 public:
  // The value of that name, or null.
  V* Find(const std::string& name) {
    for (auto& entry : entries_) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }
  const V* Find(const std::string& name) const { return const_cast<NameTable*>(this)->Find(name); }
  // Gives the name its value, replacing what it had.
  void Set(const char* name, V value) {
    if (V* existing = Find(name)) {
      *existing = std::move(value);
    } else {
      entries_.emplace_back(name, std::move(value));
    }
  }
  const std::vector<std::pair<std::string, V>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, V>> entries_;
};

}  // namespace gui
