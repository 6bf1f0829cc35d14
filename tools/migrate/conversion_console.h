// The console plinda's passes run on inside mardo-migrate: no prompt, no
// pauses, no screen control; each pass's counter becomes a progress line
// (on a terminal only).
#pragma once

#include <string>

#include "prep/console.h"
#include "tools/migrate/progress_line.h"
#include "tools/migrate/stop_signals.h"

namespace kit::migrate {

class ConversionConsole final : public prep::Console {
 public:
  explicit ConversionConsole(ProgressLine& progress) : progress_(progress) {}

  void ClearScreen() override {}
  // The last text written names the counter that follows it
  // ("Klanten worden aangepast:").
  void Write(std::string_view text) override { step_ = text; }
  void WriteLineEnd() override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  void Pause(int) override {}
  void MarkCounterPosition() override {}
  // Called once per record: where a stop ends the conversion.
  void ShowCounter(std::int64_t position, std::int64_t last) override {
    ThrowIfStopped();
    progress_.Show(step_, position, last);
  }
  void ReportRunTimeError(std::string_view) override {}

 private:
  ProgressLine& progress_;
  std::string step_;
};

}  // namespace kit::migrate
