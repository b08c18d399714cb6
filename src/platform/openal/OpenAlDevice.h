#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One open sound device with its mixing context. Either a real output (the default one or one named),
// which mixes by itself in real time, or a loopback device that mixes only when asked, into memory, so
// that tests can hear what was played without a sound card.
class OpenAlDevice {
    // Only the openers make devices: they hand over handles they have checked.
    struct Key {
        explicit Key() = default;
    };

public:
    // Loopback output: interleaved left/right float samples.
    static constexpr int LoopbackChannels = 2;

    struct Opened {
        std::unique_ptr<OpenAlDevice> device;  // null on failure
        std::string error;                     // why, when device is null
        explicit operator bool() const { return device != nullptr; }
    };

    // An empty name opens the system's default output.
    static Opened open(const std::string& name = {});
    static Opened openLoopback(int sampleRate);

    // Takes ownership of both handles; only the openers above can call it.
    OpenAlDevice(Key, ALCdevice* device, ALCcontext* context, bool loopback);

    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    ~OpenAlDevice();

    // Every mixer call acts on the current context; this makes ours current if it is not.
    void makeCurrent() const;
    bool isLoopback() const { return loopback_; }
    // Frames per second the device mixes at.
    int sampleRate() const;
    // Mixes that many frames and returns them interleaved; empty on a device that plays by itself.
    std::vector<float> render(std::size_t frames);

private:
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
};

}  // namespace engine
