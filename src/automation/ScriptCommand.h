#pragma once

#include <cstdint>
#include <filesystem>
#include <variant>

#include "automation/Expectation.h"
#include "automation/ScriptTarget.h"
#include "base/DateTime.h"
#include "base/Duration.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/StoreSetting.h"

namespace holdfast {

// The lines of an automation script, one type per command.
namespace script {

struct WaitSeconds {
    double seconds = 0.0;
};
struct WaitFrames {
    std::int64_t count = 0;
};
struct Down {
    ScriptTarget target;
};
struct Move {
    ScriptTarget target;
};
struct Follow {
    ScriptTarget target;
};
struct Up {};
struct Click {
    std::string name;
};
struct ClockAdvance {
    Duration by;
};
struct ClockSet {
    DateTime instant;
};
struct Ads {
    engine::AdsSetting::Mode mode = engine::AdsSetting::Mode::Ready;
};
struct Store {
    engine::StoreSetting::Mode mode = engine::StoreSetting::Mode::Ask;
};
struct Dump {
    std::filesystem::path file;
};
// The frame on screen as a PNG; nothing where nothing draws (headless), so a script holds both ways.
struct Shot {
    std::filesystem::path file;
};
struct Expect {
    Expectation expectation;
};

}  // namespace script

using ScriptCommand =
    std::variant<script::WaitSeconds, script::WaitFrames, script::Down, script::Move, script::Follow,
                 script::Up, script::Click, script::ClockAdvance, script::ClockSet, script::Ads,
                 script::Store, script::Dump, script::Shot, script::Expect>;

}  // namespace holdfast
