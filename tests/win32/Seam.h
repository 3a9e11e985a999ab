// Puts a stand-in into one of the function pointers through which the program reaches the
// system (a seam), for as long as it lives. The tests and the benchmark replace seams only
// this way.
#pragma once

namespace testsupport {

template <typename F>
class Replacement {
 public:
  Replacement(F& slot, F standIn) : slot_(slot), previous_(slot) { slot_ = standIn; }
  ~Replacement() { slot_ = previous_; }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

 private:
  F& slot_;
  F previous_;
};

}  // namespace testsupport
