/*
 * Turns the program's arguments into LaunchOptions, or into an Exit with a text and a code. CLI11
 * fills raw strings and numbers and runs the check functions on them; collect then converts the
 * raw values to typed options, and checkCombination refuses options that make no sense together. A
 * check and the later conversion use the same parsing function where there is one, so a text that
 * passed the check also converts. Options that were not given stay empty instead of taking a
 * default, which lets later code tell "absent" from "zero".
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <system_error>

namespace holdfast {

namespace {

// The number must fill the whole text: from_chars stops at the first foreign character, so "12x"
// fails the end test. For an unsigned type it takes no sign or leading space, and
// 18446744073709551616, one past the largest value, reports an error instead of wrapping.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

// CLI11 calls a check function with the raw text: an empty answer accepts it, and any other answer
// becomes the complaint shown to the user.
std::string checkIsoTime(const std::string& text) {
    DateTime parsed;
    if (DateTime::parseIso(text, DateTime::Kind::Local, parsed)) return "";
    return "expects a local time YYYY-MM-DDTHH:MM:SS, got '" + text + "'";
}

// Capitals pass here, and collect lowers them. The size test also refuses the empty text, for
// which all_of alone would answer true. Taking the character as unsigned matters because isalpha
// is undefined for negative values.
std::string checkLanguageCode(const std::string& text) {
    const bool letters =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
    if (text.size() == 2 && letters) return "";
    return "expects a two-letter language code such as en or fr, got '" + text + "'";
}

std::string checkSeed(const std::string& text) {
    if (parseSeed(text)) return "";
    return "expects a whole number from 0 to 18446744073709551615, got '" + text + "'";
}

// A signed from_chars reads a minus sign, hence the separate test that refuses "-5". Zero is
// accepted.
std::string checkFrames(const std::string& text) {
    std::int64_t frames = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() && frames >= 0) return "";
    return "expects a whole number of frames, got '" + text + "'";
}

// Runs follow the same rules as frames, so only the wording of the complaint differs.
std::string checkRuns(const std::string& text) {
    if (checkFrames(text).empty()) return "";
    return "expects a whole number of runs, got '" + text + "'";
}

// A screen from a phone's up to a large monitor's, either way round.
constexpr int LeastScreenSide = 100;
// checkScreenSize spells both limits out in its message, so a change to either has to be made
// there as well.
constexpr int GreatestScreenSide = 8192;

// Splits at the first small 'x' and requires each number to fill its side exactly. "1080x1920"
// gives 1080 and 1920; "1080x1920x2" fails because the height stops at the second 'x', and "x960"
// fails because its width is empty.
std::optional<glm::ivec2> parseScreenSize(const std::string& text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    glm::ivec2 size(0);
    const char* first = text.data();
    const char* middle = first + cross;
    const char* last = first + text.size();
    const auto width = std::from_chars(first, middle, size.x);
    const auto height = std::from_chars(middle + 1, last, size.y);
    if (width.ec != std::errc() || width.ptr != middle || height.ec != std::errc() || height.ptr != last)
        return std::nullopt;
    for (const int side : {size.x, size.y})
        if (side < LeastScreenSide || side > GreatestScreenSide) return std::nullopt;
    return size;
}

std::string checkScreenSize(const std::string& text) {
    if (parseScreenSize(text)) return "";
    return "expects WIDTHxHEIGHT in pixels, each from 100 to 8192, got '" + text + "'";
}

std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A check that keeps --help to one line per option: the option's type name says what it takes.
CLI::Validator quiet(CLI::Validator check) {
    check.description("");
    return check;
}

// The options as CLI11 declares and fills them, before they become LaunchOptions.
class Declared {
public:
    // CLI11 keeps references to the raw fields and flags and writes through them during parse, so
    // this object must stay where it was built. The option pointers belong to app_ and are kept to
    // ask later whether an option was given.
    Declared() {
        app_.add_flag("--headless", headless_,
                      "Run without a window, audio device or real clock (automation)");
        dataDir_ = app_.add_option("--data-dir", raw_.dataDir,
                                   "Folder for the profile and preferences (in a window: the per-user data "
                                   "folder when not given); one game at a time may use it")
                       ->type_name("DIR");
        script_ = app_.add_option("--script", raw_.script,
                                  "Automation script, headless or in a window; exit 0 if all lines hold")
                      ->type_name("FILE")
                      ->check(quiet(CLI::ExistingFile));
        events_ =
            app_.add_option("--events", raw_.events, "Write every outside effect as one JSON line to FILE")
                ->type_name("FILE");
        seed_ = app_.add_option("--seed", raw_.seed, "Seed every random generator from N (reproducible runs)")
                    ->type_name("N")
                    ->check(checkSeed);
        now_ = app_.add_option("--now", raw_.now, "Start the device clock at this local time (virtual clock)")
                   ->type_name("ISO-TIME")
                   ->check(checkIsoTime);
        language_ = app_.add_option("--system-language", raw_.language,
                                    "Device language as a two-letter code (en, fr, it)")
                        ->type_name("CODE")
                        ->check(checkLanguageCode);
        // The words allowed here must match those AdsSetting::parse knows: one that passed here
        // but not there would silently become Ready in collect. The store option below depends on
        // StoreSetting::parse in the same way.
        app_.add_option("--ads", raw_.ads, "How the local advertising client answers")
            ->type_name("ready|never|fail|skip")
            ->check(quiet(CLI::IsMember({"ready", "never", "fail", "skip"})));
        app_.add_option(
                "--store", raw_.store,
                "How the local store answers a coin pack: ask (its purchase sheet waits for Confirm or "
                "Cancel), approve, cancel, fail")
            ->type_name("ask|approve|cancel|fail")
            ->check(quiet(CLI::IsMember({"ask", "approve", "cancel", "fail"})));
        screenshot_ =
            app_.add_option("--screenshot", raw_.screenshot, "Save the last frame as a PNG (window mode)")
                ->type_name("FILE");
        recordAudio_ = app_.add_option("--record-audio", raw_.recordAudio,
                                       "Record everything played into a WAV file (window mode, real time)")
                           ->type_name("FILE");
        app_.add_flag("--draw-only-shots", drawOnlyShots_,
                      "Window mode: run every frame but draw only the pictures the script's shot lines and "
                      "--screenshot keep, written quickly rather than small (screen checks)");
        screenSize_ = app_.add_option("--screen-size", raw_.screenSize,
                                      "Screen size in pixels (default: a 540x960 window, 1080x1920 headless)")
                          ->type_name("WxH")
                          ->check(checkScreenSize);
        app_.add_flag("--autoplay", autoplay_, "Let a bot play the game");
        runs_ = app_.add_option("--runs", raw_.runs, "With --autoplay: stop after N finished runs")
                    ->type_name("N")
                    ->check(checkRuns);
        report_ = app_.add_option("--report", raw_.report, "With --autoplay: write the bot's report as JSON")
                      ->type_name("FILE");
        frames_ = app_.add_option("--frames", raw_.frames, "Run N frames, then exit (benchmarks, demos)")
                      ->type_name("N")
                      ->check(checkFrames);
        assets_ = app_.add_option("--assets", raw_.assets,
                                  "Asset folder (default: the build's, else ./assets beside the executable)")
                      ->type_name("DIR")
                      ->check(quiet(CLI::ExistingDirectory));
    }

    // Parses the arguments after the program name; throws CLI::ParseError.
    void parse(std::vector<std::string> rest) {
        // CLI11 takes a vector of arguments last one first. Unreversed, "--seed 7" would be read
        // as "7 --seed".
        std::reverse(rest.begin(), rest.end());
        app_.parse(rest);
    }
    std::string help() const { return app_.help(); }

    // Call after parse, as it reads what CLI11 has filled in. The program name serves only to find
    // the default asset folder.
    LaunchOptions collect(const std::string& program) const {
        LaunchOptions options;
        options.headless = headless_;
        options.autoplay = autoplay_;
        options.drawOnlyShots = drawOnlyShots_;
        // A count of zero means the option was not on the command line, and the field stays empty.
        // So "--frames 0" sets a limit of zero, while leaving it out sets no limit.
        if (dataDir_->count()) options.dataDir = raw_.dataDir;
        if (script_->count()) options.script = raw_.script;
        if (events_->count()) options.events = raw_.events;
        if (seed_->count()) options.seed = parseSeed(raw_.seed);
        // emplace creates the time inside the optional and parseIso fills it in place. Its result
        // can be dropped because checkIsoTime has already accepted the same text.
        if (now_->count()) DateTime::parseIso(raw_.now, DateTime::Kind::Local, options.now.emplace());
        if (language_->count()) options.systemLanguage = lowercase(raw_.language);
        options.ads = engine::AdsSetting::parse(raw_.ads).value_or(engine::AdsSetting::Mode::Ready);
        options.store = engine::StoreSetting::parse(raw_.store).value_or(engine::StoreSetting::Mode::Ask);
        if (screenshot_->count()) options.screenshot = raw_.screenshot;
        if (recordAudio_->count()) options.recordAudio = raw_.recordAudio;
        if (frames_->count()) options.frames = raw_.frames;
        if (screenSize_->count()) options.screenSize = parseScreenSize(raw_.screenSize);
        if (runs_->count()) options.runs = raw_.runs;
        if (report_->count()) options.report = raw_.report;
        options.assets =
            assets_->count() ? std::filesystem::path(raw_.assets) : CommandLine::defaultAssetFolder(program);
        return options;
    }

private:
    struct Raw {
        // collect reads ads and store without asking whether they were given, so their defaults
        // here must be words that the settings can parse.
        std::string dataDir, script, events, seed, now, language, ads = "ready", screenshot, recordAudio,
                                                                  assets;
        std::string report, screenSize, store = "ask";
        std::int64_t frames = 0;
        std::int64_t runs = 0;
    };

    CLI::App app_{"Holdfast: keep your finger on the block. Runs in a window, or headless for automation.",
                  "holdfast"};
    Raw raw_;
    bool headless_ = false;
    bool autoplay_ = false;
    bool drawOnlyShots_ = false;
    CLI::Option* dataDir_ = nullptr;
    CLI::Option* script_ = nullptr;
    CLI::Option* events_ = nullptr;
    CLI::Option* seed_ = nullptr;
    CLI::Option* now_ = nullptr;
    CLI::Option* language_ = nullptr;
    CLI::Option* screenshot_ = nullptr;
    CLI::Option* recordAudio_ = nullptr;
    CLI::Option* frames_ = nullptr;
    CLI::Option* screenSize_ = nullptr;
    CLI::Option* runs_ = nullptr;
    CLI::Option* report_ = nullptr;
    CLI::Option* assets_ = nullptr;
};

std::string usageError(const std::string& complaint) {
    return "holdfast: " + complaint + "\nRun 'holdfast --help' for the options.\n";
}

}  // namespace

// Prefers the folder fixed at build time if it exists on this machine, else takes "assets" beside
// the executable: /opt/game/holdfast gives /opt/game/assets. That second folder is returned
// without a look at whether it exists.
std::filesystem::path CommandLine::defaultAssetFolder(const std::string& program) {
    std::error_code error;
    const std::filesystem::path built = HOLDFAST_ASSET_DIR;
    if (std::filesystem::is_directory(built, error)) return built;
    // This link exists on Linux only. Elsewhere the program name is resolved against the current
    // directory, which finds the executable only if the name holds its path. The error code
    // overloads keep a failed lookup from throwing.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) executable = std::filesystem::absolute(program, error);
    return executable.parent_path() / "assets";
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments) {
    Declared declared;
    try {
        // Skips the program name. With an empty list begin() + 1 would lie past the end, so the
        // range then starts at end() and is empty.
        declared.parse({arguments.size() > 1 ? arguments.begin() + 1 : arguments.end(), arguments.end()});
    } catch (const CLI::ParseError& error) {
        // CLI11 reports a request for help by throwing as well, with exit code 0; that is no usage
        // error and gets the help text.
        if (error.get_exit_code() == 0) return Exit{0, declared.help()};
        return Exit{UsageError, usageError(error.what())};
    }
    LaunchOptions options = declared.collect(arguments.empty() ? "holdfast" : arguments.front());
    if (const std::string complaint = checkCombination(options); !complaint.empty())
        return Exit{UsageError, usageError(complaint)};
    return options;
}

// Returns the first complaint found, or an empty text if the options fit together. The rules
// before the headless test hold in both modes, the ones after it for headless runs alone.
std::string CommandLine::checkCombination(const LaunchOptions& options) {
    if (!options.autoplay && (options.runs || options.report))
        return "--runs and --report go with --autoplay";
    if (options.autoplay && options.script) return "--autoplay and --script do not go together: one finger";
    if (options.script && options.frames)
        return "--script and --frames do not go together: the script sets the pace";
    if (options.drawOnlyShots && !options.script && !options.screenshot)
        return "--draw-only-shots goes with --script or --screenshot: it draws only the pictures they keep";
    if (!options.headless) return "";
    if (!options.dataDir) return "--headless needs --data-dir DIR (a folder for the profile and preferences)";
    // Without either limit the bot's loop would go on until a signal stopped it, as a headless run
    // has no window to close.
    if (options.autoplay && !options.frames && !options.runs)
        return "--headless --autoplay needs --runs N or --frames N";
    // With none of the three there would be nothing to play: the frame count would fall back to
    // zero.
    if (!options.script && !options.frames && !options.autoplay)
        return "--headless needs --script FILE or --frames N";
    if (options.screenshot) return "--screenshot needs a window: a headless run draws nothing";
    if (options.recordAudio) return "--record-audio needs a window: a headless run outpaces the mixer";
    // Reached when a script is given too: the earlier rule on this option accepts it with
    // --script, so headless runs need their own refusal.
    if (options.drawOnlyShots) return "--draw-only-shots needs a window: a headless run draws nothing";
    return "";
}

}  // namespace holdfast
