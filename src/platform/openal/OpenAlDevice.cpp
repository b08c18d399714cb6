/*
 * Opens a mixer device together with its context, on a sound output or on a loopback device, and
 * closes both when the object goes. When a later step fails, an opener closes the device it had
 * opened and returns the reason as text, so an object is built only around two valid handles. The
 * constructor makes the new context current.
 */
#include "platform/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

std::string deviceLabel(const std::string& name) {
    return name.empty() ? std::string("the default sound device") : "sound device '" + name + "'";
}

template <typename Function>
Function extension(ALCdevice* device, const char* name) {
    // The lookup returns an untyped pointer, null for an unknown name. Function has to match the
    // real signature, since the compiler cannot check the cast.
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

}  // namespace

OpenAlDevice::OpenAlDevice(Key, ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
    makeCurrent();
}

OpenAlDevice::~OpenAlDevice() {
    // Lets go of the context only if it is ours, so another device's context stays current. The
    // order below matters too: a device cannot be closed while it still has a context.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

OpenAlDevice::Opened OpenAlDevice::open(const std::string& name) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) return {nullptr, "cannot open " + deviceLabel(name)};
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return {nullptr, "cannot mix on " + deviceLabel(name)};
    }
    return {std::make_unique<OpenAlDevice>(Key{}, device, context, false), {}};
}

OpenAlDevice::Opened OpenAlDevice::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return {nullptr, "no loopback mixing"};
    const auto openDevice = extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (!openDevice) return {nullptr, "no loopback mixing"};
    ALCdevice* device = openDevice(nullptr);
    if (!device) return {nullptr, "cannot open a loopback device"};

    // Float output: no dither, so silence renders as exact zeros.
    const auto supported =
        extension<LPALCISRENDERFORMATSUPPORTEDSOFT>(device, "alcIsRenderFormatSupportedSOFT");
    // The null test on supported has to come before the call through it.
    if (sampleRate <= 0 || !supported || !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return {nullptr, "loopback cannot mix stereo float at " + std::to_string(sampleRate) + " Hz"};
    }
    // Pairs of attribute and value, ended by the 0. Stereo float has to agree with render, which
    // sizes its output as LoopbackChannels floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return {nullptr, "cannot mix on a loopback device"};
    }
    return {std::make_unique<OpenAlDevice>(Key{}, device, context, true), {}};
}

void OpenAlDevice::makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

int OpenAlDevice::sampleRate() const {
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    return rate;
}

std::vector<float> OpenAlDevice::render(std::size_t frames) {
    const auto renderSamples = extension<LPALCRENDERSAMPLESSOFT>(device_, "alcRenderSamplesSOFT");
    if (!loopback_ || !renderSamples) return {};
    std::vector<float> out(frames * LoopbackChannels);
    // The mixer takes an int count: long requests go in pieces.
    constexpr std::size_t Piece = std::numeric_limits<ALCsizei>::max() / LoopbackChannels;
    // With a 32-bit count a piece is at most 1073741823 frames. The write position counts floats,
    // not frames: after 1000 frames the next piece starts at index 2000.
    for (std::size_t done = 0; done < frames;) {
        const std::size_t now = std::min(Piece, frames - done);
        renderSamples(device_, out.data() + done * LoopbackChannels, static_cast<ALCsizei>(now));
        done += now;
    }
    return out;
}

}  // namespace engine
