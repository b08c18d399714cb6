#include "app/Application.h"

int main(int argc, char** argv) { return holdfast::runApplication(argc, argv); }
