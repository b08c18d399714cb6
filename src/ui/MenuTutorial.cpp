// The first launch's guided run: the finger hint after the colour choice, and the two forward
// moves of the track before the clock starts and the run becomes an ordinary one.
#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"
#include "vocabulary/MusicState.h"

namespace holdfast {

namespace {

// The second forward move of the track ends the tutorial.
constexpr std::int32_t LastTutorialStep = 2;
// The clock's repeating call, as an ordinary run starts it.
constexpr float TutorialClockDelay = 0.5f;
constexpr float TutorialClockPeriod = 0.1f;

}  // namespace

void Menu::Tutorial() {
    Sound::PlayMusic(MusicState::Neutral);
    tutostate = 0;
    placeFinger();
    showFingerChoice(false);
    StartCoroutine("RemoveFingerTutorial");
}

engine::Routine Menu::RemoveFingerTutorial() {
    // The press that chose the colour must not reach the playfield.
    while (input().pointerHeld()) co_await engine::NextFrame{};
    SetDeadZone(false);
}

void Menu::TutoNext() {
    tutostate += 1;
    screens().SetTrigger("Next");
    if (tutostate == LastTutorialStep) {
        // The tutorial run becomes an ordinary run: the clock starts and the flag goes.
        runController().InvokeRepeating("ClockTicking", TutorialClockDelay, TutorialClockPeriod);
        Params::profile.first = false;
    }
}

}  // namespace holdfast
