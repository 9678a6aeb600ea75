#pragma once

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quenlo {

// Throws when an ICU call failed, naming what failed and ICU's reason.
inline void CheckIcu(UErrorCode status, const std::string& what) {
  if (U_FAILURE(status)) throw std::runtime_error(what + ": " + u_errorName(status));
}

struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
// An ICU converter, closed with its owner.
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// Opens the converter of a code page; throws when ICU lacks it.
inline Converter OpenConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  CheckIcu(status, std::string("converter ") + name + " unavailable");
  return converter;
}

}  // namespace quenlo
