// The program's failures: one base class carrying the message, and the classes the
// message loop, the error box and the last-chance handler know by name.
#pragma once

#include <stdexcept>
#include <string>

namespace gui {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message), address_(__builtin_return_address(0)) {}
  std::string Message() const { return what(); }
  // Where the failure was raised, as the last-chance box reports it.
  const void* Address() const { return address_; }
  // The class name as the last-chance box reports it.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  const void* address_;
};

#define DABRELLE_EXCEPTION_CLASS(Name, Base)                     \
  class Name : public Base {                                     \
   public:                                                       \
    explicit Name(const std::string& message) : Base(message) {} \
    const char* ClassName() const override { return #Name; }     \
  }

DABRELLE_EXCEPTION_CLASS(EInvalidOp, Exception);
DABRELLE_EXCEPTION_CLASS(EIniFileException, Exception);
DABRELLE_EXCEPTION_CLASS(EOleSysError, Exception);
DABRELLE_EXCEPTION_CLASS(EIntfCastError, Exception);
DABRELLE_EXCEPTION_CLASS(EInvalidOperation, Exception);
DABRELLE_EXCEPTION_CLASS(EOutOfResources, Exception);
DABRELLE_EXCEPTION_CLASS(EResNotFound, Exception);
DABRELLE_EXCEPTION_CLASS(EReadError, Exception);

#undef DABRELLE_EXCEPTION_CLASS

}  // namespace gui
