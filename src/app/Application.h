#pragma once

namespace holdfast {

// The holdfast executable: parses the command line, picks the backend (headless or window) and
// runs the game; the process's exit code.
int runApplication(int argc, char** argv);

}  // namespace holdfast
