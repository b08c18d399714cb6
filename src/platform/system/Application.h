#pragma once

#include <filesystem>
#include <string>

namespace engine {

class EventLog;

// The application's side of the device: version, system language, data folder, frame pacing and
// the few effects outside the game (a web page, a vibration pulse). The headless backend uses it as
// it is; the window backend overrides the hooks to reach the system.
class Application {
public:
    static constexpr int SleepNever = -1;   // sleep time-out: the screen never dims
    static constexpr int SleepSystem = -2;  // sleep time-out: as the system is set

    explicit Application(EventLog* events = nullptr) : events_(events) {}
    virtual ~Application() = default;

    const std::string& version() const { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }
    // Two-letter code of the device language ("en", "fr" …); empty if unknown.
    const std::string& systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

    // Frame pacing the window backend applies; the game sets it once at boot.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count; }
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    // Opens a web page: writes the "url" event, then hands the address to the system.
    void OpenURL(const std::string& url);
    // One vibration pulse: writes the "vibrate" event, then asks the device for it.
    void Vibrate();

    void setEventLog(EventLog* events) { events_ = events; }

protected:
    // Shows the page in the system's browser; the headless application does nothing.
    virtual void openInBrowser(const std::string& url) { (void)url; }
    // Gives one short pulse of the device's vibrator; the headless application does nothing.
    virtual void pulseVibrator() {}

private:
    EventLog* events_;
    std::string version_;
    std::string systemLanguage_;
    std::filesystem::path dataFolder_;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    int sleepTimeout_ = SleepSystem;
};

}  // namespace engine
