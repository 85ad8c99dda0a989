#pragma once
// Sets the process-wide number format for one test and restores the previous one afterwards.

#include "monitor/number_format.h"

namespace velorin::monitor::testing {

class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const std::string& decimalSeparator,
                                const std::string& timeSeparator = ":")
      : saved_(CurrentFormatSettings()) {
    SetFormatSettings({decimalSeparator, timeSeparator});
  }
  ~ScopedFormatSettings() { SetFormatSettings(saved_); }
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  FormatSettings saved_;
};

}  // namespace velorin::monitor::testing
