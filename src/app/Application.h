#pragma once

namespace holdfast {

// The holdfast executable: parses the command line, picks the backend and runs the game.
int runApplication(int argc, char** argv);

}  // namespace holdfast
