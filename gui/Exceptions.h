// The program's failures: one base class carrying the message, and the classes the
// message loop, the error box and the last-chance handler know by name.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace gui {

// Of its own rather than std::runtime_error, whose copy-on-write strings would come into the
// program only for this.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message)
      : message_(std::move(message)), address_(__builtin_return_address(0)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  // Where the failure was raised, as the last-chance box reports it.
  const void* Address() const { return address_; }
  // The class name as the last-chance box reports it.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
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
