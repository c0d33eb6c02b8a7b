#pragma once
// Where the mix goes: the system's sound output (SdlAudioDevice) or nowhere (NullAudioDevice,
// always used headless and whenever no output opens). A device pulls buffers from one mixer and
// must be closed before that mixer is destroyed.

#include <memory>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// False for the silent device.
  virtual bool audible() const = 0;
  /// Stops or resumes pulling from the mixer (the app going to the background); voices keep
  /// their place while paused.
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  /// Called once a frame with the real (unscaled) seconds since the last. A device with no clock
  /// of its own pulls that much of the mix, so one-shots still end on time in headless runs.
  virtual void update(double seconds) = 0;

  /// The system's output unless `headless`; if it cannot be opened the reason is logged and the
  /// silent device is returned instead. Never null.
  static std::unique_ptr<AudioDevice> open(Mixer& mixer, bool headless);
};

}  // namespace engine
