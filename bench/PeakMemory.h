#pragma once

#include <sys/resource.h>

// The most memory this process has held at once so far, in megabytes: the figure the memory budget
// is about.
inline double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
