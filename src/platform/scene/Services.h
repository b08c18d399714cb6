#pragma once

namespace engine {

class AdvertisingClient;
class Application;
class AudioBackend;
struct Automation;
class Clock;
class EventLog;
class FrameGrabber;
class GameServicesClient;
class Input;
class ModelRegistry;
class StoreClient;
class PictureRegistry;
class Preferences;
class Resources;

// The outside world as the game sees it. The headless and window backends fill these in;
// a null entry means the service is absent (tests that do not need it leave it so).
struct Services {
    Clock* clock = nullptr;
    Input* input = nullptr;
    EventLog* events = nullptr;
    Preferences* preferences = nullptr;
    Resources* resources = nullptr;
    AudioBackend* audio = nullptr;
    Application* application = nullptr;
    GameServicesClient* gameServices = nullptr;
    AdvertisingClient* advertising = nullptr;
    StoreClient* store = nullptr;         // in-app purchases with real money
    Automation* automation = nullptr;     // targets, snapshot sections and ad behaviour for automation
    ModelRegistry* models = nullptr;      // the models MeshRenderers name (null where nothing draws)
    PictureRegistry* pictures = nullptr;  // the pictures Images name (null where nothing draws)
    FrameGrabber* frames = nullptr;       // what is on screen, as pictures (null where nothing draws)
};

}  // namespace engine
