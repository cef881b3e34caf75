// The backend without a window: nothing is shown, no person types, and time is virtual, so a
// pause or a tune takes no real time and a scripted run is as fast as the machine allows.
#include <memory>

#include "device/backend.h"

namespace device {
namespace {

class HeadlessBackend final : public Backend {
 public:
  const char* name() const override { return "headless"; }
  bool hasLiveInput() const override { return false; }
  void poll(const Screen&, LiveInput&) override {}
  double now() override { return seconds_; }
  void sleep(double seconds, const Screen&, LiveInput&) override {
    if (seconds > 0) seconds_ += seconds;
  }
  void queueTone(double, double) override {}
  double queuedSoundSeconds() override { return 0; }
  void suspendForChild() override {}
  void resumeAfterChild() override {}
  void warpPointer(int, int) override {}

 private:
  double seconds_ = 0;   // virtual time since the start of the run
};

}  // namespace

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace device
