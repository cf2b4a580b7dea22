#pragma once

#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/translation.h"

namespace dorvena {

// What Generate, the results store and the work on it throw when memory or
// the shared ceiling runs out.
class OutOfMemoryError final : public Exception {
 public:
  OutOfMemoryError()
      : Exception(TranslatedText("ResultsStore",
                                 "Nincs elég memória az összes megoldás megtartásához")) {}
  explicit OutOfMemoryError(const std::string& message) : Exception(message) {}
};

}  // namespace dorvena
