/*
 * Turns script lines into work for the coming frames. nextFrame() first uses up what earlier lines
 * left behind (queued pointer changes, counted frames, a timed wait) and only then starts the next
 * line through the run() overload for its type. An overload either acts at once, leaving no frame
 * due, or fills one of those three stores. The first reason returned by an overload is kept in
 * failure_ and ends the script for good.
 */
#include "app/ScriptRunner.h"

#include "automation/Snapshot.h"
#include "persistence/Params.h"
#include "platform/automation/Automation.h"
#include "platform/automation/FrameGrabber.h"
#include "platform/headless/ScriptedPointer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Clock.h"

namespace holdfast {

namespace {

// Without automation an empty resolver stands in; it is static because callers receive a
// reference.
const engine::TargetResolver& targetsOf(const engine::Scene& scene) {
    static const engine::TargetResolver none;
    const auto* automation = scene.services().automation;
    return automation ? automation->targets : none;
}

}  // namespace

// The held flag starts from the pointer's real state, so a first press on a pointer already down
// is still preceded by a release.
ScriptRunner::ScriptRunner(const Script& script, engine::Scene& scene, engine::ScriptedPointer& pointer)
    : script_(script), scene_(scene), pointer_(pointer), pointerHeldAfterQueue_(pointer.held()) {}

// Each true stands for exactly one frame. After a wait of 2 frames, two calls return true while
// framesLeft_ goes 2, 1, 0, and the third call moves on to the next line. Lines that leave nothing
// pending are run one after another within a single call.
bool ScriptRunner::nextFrame() {
    for (;;) {
        if (failure_) return false;
        if (!pointerFrames_.empty()) {
            pointerFrames_.front()();
            pointerFrames_.pop_front();
            return true;
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
            return true;
        }
        if (waitUntil_) {
            // Thirty frames of 1/60 s may add up to slightly less than 0.5; without the tolerance,
            // a wait of 0.5 seconds would then take a 31st frame.
            if (scene_.time() + WaitTolerance < *waitUntil_) return true;
            waitUntil_.reset();
        }
        if (next_ >= script_.lines.size()) return false;
        const Script::Line& line = script_.lines[next_++];
        // A failure is not returned here: the loop comes round and its first check ends the
        // script.
        if (auto reason = start(line.command)) failure_ = script_.where(line.number) + *reason;
    }
}

std::optional<std::string> ScriptRunner::start(const ScriptCommand& command) {
    // Lines such as a clock change can alter the state without a frame passing, so the frame
    // number alone would not show that the snapshot is stale.
    if (!std::holds_alternative<script::Expect>(command)) snapshot_.reset();
    return std::visit([this](const auto& line) { return run(line); }, command);
}

std::optional<std::string> ScriptRunner::run(const script::WaitSeconds& wait) {
    waitUntil_ = scene_.time() + wait.seconds;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::WaitFrames& frames) {
    framesLeft_ = frames.count;
    return std::nullopt;
}

// The flag describes the pointer as it will be once the queue has run, not as it is now.
void ScriptRunner::releaseIfHeld() {
    if (pointerHeldAfterQueue_) pointerFrames_.push_back([this] { pointer_.release(); });
    pointerHeldAfterQueue_ = false;
}

// The target is located when the line starts and the point is copied into the queued step. If a
// release has to go first, the press lands one frame later, still at that point.
std::optional<std::string> ScriptRunner::run(const script::Down& down) {
    const auto at = down.target.locate(targetsOf(scene_));
    if (!at.point) return "down " + down.target.describe() + ": " + at.error;
    pointer_.stopFollowing();
    releaseIfHeld();
    pointerFrames_.push_back([this, point = *at.point] { pointer_.press(point); });
    pointerHeldAfterQueue_ = true;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::Move& move) {
    const auto at = move.target.locate(targetsOf(scene_));
    if (!at.point) return "move " + move.target.describe() + ": " + at.error;
    pointer_.stopFollowing();
    pointerFrames_.push_back([this, point = *at.point] { pointer_.moveTo(point); });
    return std::nullopt;
}

// The located point serves only to fail early on a bad target; what the pointer gets is the track,
// from the queued frame on.
std::optional<std::string> ScriptRunner::run(const script::Follow& follow) {
    const auto& targets = targetsOf(scene_);
    const auto at = follow.target.locate(targets);
    if (!at.point) return "follow " + follow.target.describe() + ": " + at.error;
    pointerFrames_.push_back([this, track = follow.target.track(targets)] { pointer_.follow(track); });
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::Up&) {
    pointer_.stopFollowing();
    pointerFrames_.push_back([this] { pointer_.release(); });
    pointerHeldAfterQueue_ = false;
    return std::nullopt;
}

// Takes two frames, press then release, or three when the pointer was held: release, press,
// release. It ends up in either case, so the flag stays false.
std::optional<std::string> ScriptRunner::run(const script::Click& click) {
    const auto at = ScriptTarget::named(click.name).locate(targetsOf(scene_));
    if (!at.point) return "click " + click.name + ": " + at.error;
    pointer_.stopFollowing();
    releaseIfHeld();
    pointerFrames_.push_back([this, point = *at.point] { pointer_.press(point); });
    pointerFrames_.push_back([this] { pointer_.release(); });
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::ClockAdvance& advance) {
    engine::Clock* clock = scene_.services().clock;
    if (!clock) return "clock: the game has no device clock";
    clock->advance(advance.by);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::ClockSet& set) {
    engine::Clock* clock = scene_.services().clock;
    if (!clock) return "clock: the game has no device clock";
    clock->set(set.instant);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::Ads& ads) {
    engine::Automation* automation = scene_.services().automation;
    if (!automation) return "ads: nothing in this run reads the advertising mode";
    automation->ads.set(ads.mode);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::Store& store) {
    engine::Automation* automation = scene_.services().automation;
    if (!automation) return "store: nothing in this run reads the store mode";
    automation->store.set(store.mode);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const script::Dump& dump) {
    // A script looks at what is on storage: every save handed over is finished first.
    Params::finishSaves();
    if (!Snapshot::write(Snapshot::of(scene_), dump.file))
        return "dump: cannot write '" + dump.file.string() + "'";
    return std::nullopt;
}

// With no frame grabber the line is skipped without failing, so a script with shots can still run
// where nothing is drawn.
std::optional<std::string> ScriptRunner::run(const script::Shot& shot) {
    engine::FrameGrabber* frames = scene_.services().frames;
    if (!frames) return std::nullopt;
    if (const auto error = frames->writeFrame(shot.file)) return "shot: " + *error;
    return std::nullopt;
}

// Sections are added as they are asked for, so several expectations in a row on one section build
// it once. The returned reference holds only until the next reset of snapshot_.
const nlohmann::json& ScriptRunner::snapshot(const std::string& section) {
    if (!snapshot_ || snapshotFrame_ != scene_.frameCount()) {
        snapshot_ = nlohmann::json::object();
        snapshotFrame_ = scene_.frameCount();
    }
    // A section the game does not have is asked again: nothing is built for it.
    if (!snapshot_->contains(section)) snapshot_->update(Snapshot::section(scene_, section));
    return *snapshot_;
}

std::optional<std::string> ScriptRunner::run(const script::Expect& expect) {
    Params::finishSaves();
    return expect.expectation.failureOn(snapshot(expect.expectation.path().section()));
}

}  // namespace holdfast
