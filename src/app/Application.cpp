#include "app/Application.h"

#include <iostream>

namespace holdfast {

int runApplication(int, char**) {
    std::cout << "Holdfast\n";
    return 0;
}

}  // namespace holdfast
